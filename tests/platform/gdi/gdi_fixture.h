// What the graphics tests share: a virtual clock, a fresh default screen, and small helpers
// to make surfaces and read their pixels.
#pragma once

#include <gtest/gtest.h>

#include "platform/display/screen.h"
#include "platform/gdi/win_gdi.h"
#include "platform/kernel/clock.h"

namespace gdi_test {

class GdiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::UseVirtualClock();
        platform::ResetScreen();
    }
    void TearDown() override { platform::ResetScreen(); }
};

// A memory DC holding a new 32-bit bitmap filled with `fill`; both go with the object.
class Canvas {
  public:
    Canvas(int width, int height, win::COLORREF fill = win::RGB(255, 255, 255))
        : width_(width), height_(height) {
        dc_ = win::CreateCompatibleDC(nullptr);
        win::BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(win::BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        bitmap_ = win::CreateDIBSection(dc_, &info, win::DIB_RGB_COLORS, &bits_, nullptr, 0);
        old_ = win::SelectObject(dc_, bitmap_);
        Fill(fill);
    }
    ~Canvas() {
        win::SelectObject(dc_, old_);
        win::DeleteDC(dc_);
        win::DeleteObject(bitmap_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    win::HDC dc() const { return dc_; }
    void Fill(win::COLORREF color) {
        win::HBRUSH b = win::CreateSolidBrush(color);
        win::RECT all{0, 0, width_, height_};
        win::FillRect(dc_, &all, b);
        win::DeleteObject(b);
    }
    win::COLORREF At(int x, int y) const { return win::GetPixel(dc_, x, y); }
    // The smallest rectangle holding every pixel that is not `background`; empty when none.
    win::RECT InkBox(win::COLORREF background) const {
        win::RECT box{width_, height_, 0, 0};
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (At(x, y) == background) continue;
                box.left = std::min<int>(box.left, x);
                box.top = std::min<int>(box.top, y);
                box.right = std::max<int>(box.right, x + 1);
                box.bottom = std::max<int>(box.bottom, y + 1);
            }
        }
        return box.right > box.left ? box : win::RECT{0, 0, 0, 0};
    }
    bool SamePixels(const Canvas& other) const {
        if (other.width_ != width_ || other.height_ != height_) return false;
        return std::equal(static_cast<const std::uint32_t*>(bits_),
                          static_cast<const std::uint32_t*>(bits_) + width_ * height_,
                          static_cast<const std::uint32_t*>(other.bits_));
    }

  private:
    int width_;
    int height_;
    win::HDC dc_ = nullptr;
    win::HBITMAP bitmap_ = nullptr;
    win::HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
};

} // namespace gdi_test
