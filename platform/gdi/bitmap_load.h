// Bitmaps from DIB bytes (resources and .bmp files): what LoadImageA does once it has found
// the bytes. Also used directly by tests and the fuzz target.
#pragma once

#include <cstdint>
#include <span>

#include "platform/gdi/bmp_decode.h"
#include "platform/win_types.h"

namespace platform::gdi {

// A 32-bit bitmap of the decoded image, stretched (nearest pixel) to width x height when they
// are positive; null when the size is not possible.
win::HBITMAP BitmapFromDecoded(const DecodedBitmap& image, int width, int height);
// Decodes with the LR_LOADMAP3DCOLORS and LR_LOADTRANSPARENT flags of `flags` and makes the
// bitmap; null when the bytes are not a bitmap this decoder reads.
win::HBITMAP BitmapFromDib(std::span<const std::uint8_t> bytes, win::UINT flags, int width, int height);

} // namespace platform::gdi
