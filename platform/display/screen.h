// The simulated machine's screen: one 32-bit framebuffer (pixman x8r8g8b8: each pixel a
// little-endian 0x00RRGGBB word, bytes B, G, R, unused) that every window DC draws into.
// Size and DPI come from the current machine's screen settings (1024 x 768 at 96 DPI when no
// machine is current). Drawing marks the areas it changed as dirty; a presenter takes the dirty
// area and shows it, so painting and presenting stay independent of each other.
#pragma once

#include <pixman.h>

#include <cstdint>

#include "platform/gdi/region.h"
#include "platform/win_types.h"

namespace platform {

class Screen {
  public:
    // The framebuffer starts in the desktop colour (COLOR_BACKGROUND), all of it dirty.
    Screen(int width, int height, int dpi);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int dpi() const { return dpi_; }
    win::RECT Bounds() const { return {0, 0, width_, height_}; }

    pixman_image_t* image() const { return image_; }
    // Row y starts at pixels() + y * stridePixels().
    std::uint32_t* pixels() { return pixels_; }
    const std::uint32_t* pixels() const { return pixels_; }
    int stridePixels() const { return width_; }
    // 0x00RRGGBB; 0 outside the screen.
    std::uint32_t PixelAt(int x, int y) const;
    // The same pixel as a COLORREF (0x00BBGGRR).
    win::COLORREF ColorAt(int x, int y) const;

    // Drawing code reports what it changed (screen coordinates; clipped to the screen).
    void MarkDirty(const win::RECT& rect);
    void MarkDirty(const Region& region);
    bool HasDirty() const { return !dirty_.IsEmpty(); }
    const Region& Dirty() const { return dirty_; }
    // Returns the dirty area and forgets it (the presenter's part).
    Region TakeDirty();
    // Grows with every MarkDirty that changed something; lets tests and benchmarks see whether
    // anything was drawn at all.
    std::uint64_t changeCount() const { return changes_; }

  private:
    int width_;
    int height_;
    int dpi_;
    std::uint32_t* pixels_ = nullptr;
    pixman_image_t* image_ = nullptr;
    Region dirty_;
    std::uint64_t changes_ = 0;
};

// The current machine's screen. It is made on first use and made again, fresh, whenever the
// current machine or its screen settings have changed since.
Screen& CurrentScreen();
// Drops the screen; the next CurrentScreen() makes a fresh one (tests).
void ResetScreen();

} // namespace platform
