// A clean desktop on the virtual clock for each test, a host window whose owner-drawn buttons
// are reflected to their objects, and small readers of bitmaps and of the screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/automation.h"
#include "platform/display/screen.h"
#include "platform/framework/framework.h"
#include "platform/kernel/clock.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "ui/high_dpi.h"
#include "ui/main_dialog_window.h"

namespace ui_testing {

inline void ResetDesktop() {
    platform::user::DestroyAllWindows();
    platform::user::ResetQueue();
    platform::user::ResetTimers();
    HighDpi = false;
    MainDialogWindow = nullptr;
}

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clock_ = &platform::UseVirtualClock();
        ResetDesktop();
    }
    void TearDown() override { ResetDesktop(); }
    platform::VirtualClock* clock_ = nullptr;
};

// A window object that records the commands its children send.
class RecordingWnd : public win::CWnd {
  public:
    win::BOOL OnCommand(win::WPARAM wParam, win::LPARAM) override {
        commands.push_back(win::LOWORD(wParam));
        return win::TRUE;
    }
    std::vector<int> commands;
};

// A visible top-level window at the screen origin, bound to an object: the framework reflects
// its buttons' drawing requests to the buttons' own objects.
class Host {
  public:
    Host(int width, int height) {
        static bool registered = false;
        if (!registered) {
            registered = true;
            win::WNDCLASSA wc{};
            wc.lpfnWndProc = win::DefWindowProcA;
            wc.lpszClassName = "SkinHost";
            // The desktop's teal: neither white nor grey, so nothing a control paints is mistaken
            // for the host's background.
            wc.hbrBackground = reinterpret_cast<win::HBRUSH>(static_cast<std::uintptr_t>(win::COLOR_BACKGROUND + 1));
            win::RegisterClassA(&wc);
        }
        win::HWND h = win::CreateWindowExA(0, "SkinHost", "host", win::WS_POPUP | win::WS_VISIBLE, 0, 0, width, height,
                                           nullptr, nullptr, nullptr, nullptr);
        wnd.SubclassWindow(h);
    }
    win::HWND AddButton(int id, const char* caption, int x, int y, int w, int h) {
        return win::CreateWindowExA(0, "Button", caption, win::WS_CHILD | win::WS_VISIBLE | win::WS_TABSTOP | win::BS_OWNERDRAW,
                                    x, y, w, h, wnd.m_hWnd,
                                    reinterpret_cast<win::HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    }
    RecordingWnd wnd;
};

inline win::SIZE SizeOf(win::HWND h) {
    win::RECT r{};
    win::GetWindowRect(h, &r);
    return {r.right - r.left, r.bottom - r.top};
}

inline win::SIZE BitmapSize(win::HBITMAP b) {
    win::BITMAP bm{};
    win::GetObjectA(b, sizeof bm, &bm);
    return {bm.bmWidth, bm.bmHeight};
}

// Every pixel of a bitmap (COLORREF), row by row from the top.
inline std::vector<win::COLORREF> PixelsOf(win::HBITMAP b) {
    const win::SIZE s = BitmapSize(b);
    std::vector<win::COLORREF> out;
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    win::HGDIOBJ old = win::SelectObject(dc, b);
    for (int y = 0; y < s.cy; ++y)
        for (int x = 0; x < s.cx; ++x) out.push_back(win::GetPixel(dc, x, y));
    win::SelectObject(dc, old);
    win::DeleteDC(dc);
    return out;
}

// The screen's pixels in a rectangle of the given size at a screen point.
inline std::vector<win::COLORREF> ScreenPixels(win::POINT at, win::SIZE size) {
    std::vector<win::COLORREF> out;
    const platform::Screen& s = platform::CurrentScreen();
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) out.push_back(s.ColorAt(at.x + x, at.y + y));
    return out;
}

inline win::COLORREF ScreenColour(int x, int y) { return platform::CurrentScreen().ColorAt(x, y); }

inline win::POINT ScreenTopLeft(win::HWND h) {
    win::RECT r{};
    win::GetWindowRect(h, &r);
    return {r.left, r.top};
}

// A program bitmap as the buttons load it.
inline win::HBITMAP ProgramBitmap(win::LPCSTR name) {
    return static_cast<win::HBITMAP>(win::LoadImageA(nullptr, name, win::IMAGE_BITMAP, 0, 0, win::LR_LOADMAP3DCOLORS));
}

// Where the pictures of a test run go: <build>/gallery, beside the test programs' folder.
inline std::filesystem::path GalleryFolder() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "gallery";
}

// Real input, as a person gives it, handled at once.
inline void MouseTo(win::POINT screen) {
    platform::user::RawInput in;
    in.kind = platform::user::RawInput::Kind::MouseMove;
    in.pt = screen;
    platform::user::PostInput(in);
    platform::automation::PumpPending();
}

inline void MouseButton(win::POINT screen, bool down) {
    platform::user::RawInput in;
    in.kind = down ? platform::user::RawInput::Kind::MouseDown : platform::user::RawInput::Kind::MouseUp;
    in.pt = screen;
    platform::user::PostInput(in);
    platform::automation::PumpPending();
}

} // namespace ui_testing
