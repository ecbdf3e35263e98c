// Decoding of device-independent bitmaps: a .bmp file (with its 14-byte file header) or the
// bare DIB that a bitmap resource holds (header, colour table, pixels). The bytes come from
// files and resources anybody may have made, so every field is read on its own, little-endian,
// with bounds checked, and sizes are checked before anything is allocated.
//
// Read: BITMAPCOREHEADER (12 bytes) and BITMAPINFOHEADER with its later extensions (40, 52,
// 56, 108, 124 bytes); 1, 4 and 8 bits per pixel with colour tables, uncompressed or RLE;
// 16 and 32 bits BI_RGB or BI_BITFIELDS; 24 bits; bottom-up and top-down rows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace platform::gdi {

struct DecodedBitmap {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<std::uint32_t> pixels; // top row first, 0x00RRGGBB
};

struct DecodeOptions {
    // LR_LOADMAP3DCOLORS: colour-table entries 128,128,128 / 192,192,192 / 223,223,223 become
    // the system's COLOR_3DSHADOW / COLOR_3DFACE / COLOR_3DLIGHT.
    bool map3dColors = false;
    // LR_LOADTRANSPARENT: the colour-table entry of the first pixel becomes COLOR_WINDOW.
    bool transparentFirstPixel = false;
};

struct DecodeResult {
    std::optional<DecodedBitmap> bitmap;
    std::string error; // why it was refused, when it was
};

DecodeResult DecodeDib(std::span<const std::uint8_t> bytes, const DecodeOptions& options);

} // namespace platform::gdi
