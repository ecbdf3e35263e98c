// A bitmap: 32 bits per pixel in the screen's format (x8r8g8b8), as a bitmap compatible with a
// 32-bit screen is. A DIB section keeps its pixels where the program can read them: bottom-up
// rows for a positive height, pixel (x, y) at bits + (H-1-y)*stride + 4x, bytes B, G, R, x.
#pragma once

#include <pixman.h>

#include <memory>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/objects.h"

namespace platform::gdi {

struct BitmapObject final : Object {
    static constexpr Kind kKind = Kind::Bitmap;
    BitmapObject() : Object(kKind) {}
    ~BitmapObject() override;

    int width = 0;
    int height = 0;
    int strideBytes = 0;
    std::uint8_t* memory = nullptr; // height * strideBytes bytes, owned
    pixman_image_t* image = nullptr; // top-down view of `memory`
    bool dibSection = false;
    bool bottomUp = false;
    win::HDC selectedInto = nullptr;

    // The row that shows at y (0 = top), whatever the storage order.
    std::uint32_t* Row(int y);
};

// Largest bitmap anybody may make here: 64 M pixels (256 MB), far above any real window or
// resource, low enough that a forged header cannot exhaust memory.
inline constexpr long long kMaxBitmapPixels = 64ll * 1024 * 1024;

// A zero-filled bitmap; null when the size is not positive or too big.
std::unique_ptr<BitmapObject> MakeBitmap(int width, int height, bool dibSection, bool bottomUp);

// The stock 1x1 bitmap every new memory DC holds.
win::HBITMAP DefaultBitmap();

// 0x00RRGGBB pixel word <-> COLORREF 0x00BBGGRR.
inline std::uint32_t PixelOf(win::COLORREF c) {
    return (std::uint32_t{win::GetRValue(c)} << 16) | (std::uint32_t{win::GetGValue(c)} << 8) |
           win::GetBValue(c);
}
inline win::COLORREF ColorOf(std::uint32_t p) {
    return win::RGB(static_cast<win::BYTE>(p >> 16), static_cast<win::BYTE>(p >> 8),
                    static_cast<win::BYTE>(p));
}

} // namespace platform::gdi
