// CreateCompatibleBitmap, CreateDIBSection, and bitmaps made from decoded DIBs.
#include <cstring>

#include "platform/gdi/bitmap_load.h"
#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/win_gdi.h"

namespace platform::gdi {

// A width or height of zero or less falls back to the image's own size, so BitmapFromDecoded(img,
// 0, 0) copies it unscaled into a plain top-down bitmap rather than a DIB section.
win::HBITMAP BitmapFromDecoded(const DecodedBitmap& image, int width, int height) {
    if (width <= 0) width = image.width;
    if (height <= 0) height = image.height;
    auto bm = MakeBitmap(width, height, false, false);
    if (!bm) return nullptr;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = bm->Row(y);
        // Nearest pixel when a size other than the natural one is asked for.
        const int sy = static_cast<int>(static_cast<long long>(y) * image.height / height);
        // Source row: with an image height of 10 and a height of 20, y = 5 gives sy = 5 * 10 / 20
        // = 2. The product is taken in long long so large sizes cannot overflow int, and sy always
        // stays below image.height.
        const std::uint32_t* src = image.pixels.data() + static_cast<std::size_t>(sy) * image.width;
        // At the natural width each row is copied whole, at 4 bytes per pixel.
        if (width == image.width) {
            std::memcpy(row, src, static_cast<std::size_t>(width) * 4);
            continue;
        }
        // Columns map the same way as rows: x * image.width / width, truncated.
        for (int x = 0; x < width; ++x) row[x] = src[static_cast<long long>(x) * image.width / width];
    }
    return As<win::HBITMAP>(Register(std::move(bm)));
}

win::HBITMAP BitmapFromDib(std::span<const std::uint8_t> bytes, win::UINT flags, int width, int height) {
    DecodeOptions options;
    // Only these two load flags reach the decoder; any other bits in flags are ignored here.
    options.map3dColors = (flags & win::LR_LOADMAP3DCOLORS) != 0;
    options.transparentFirstPixel = (flags & win::LR_LOADTRANSPARENT) != 0;
    const DecodeResult decoded = DecodeDib(bytes, options);
    if (!decoded.bitmap) return nullptr;
    return BitmapFromDecoded(*decoded.bitmap, width, height);
}

} // namespace platform::gdi

namespace win {

using namespace platform::gdi;

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    // The DC is only checked for validity; the new bitmap's format does not depend on it.
    if (!LookupDc(hdc) || width < 0 || height < 0) return nullptr;
    // A zero size gives the smallest bitmap there is, as on Windows.
    auto bm = MakeBitmap(width == 0 ? 1 : width, height == 0 ? 1 : height, false, false);
    return bm ? As<HBITMAP>(Register(std::move(bm))) : nullptr;
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
    // Cleared first, so every failed call leaves *bits null.
    if (bits) *bits = nullptr;
    // A null hdc is accepted; only a non-null handle that is not a DC fails.
    if (hdc && !LookupDc(hdc)) return nullptr;
    if (!info || section || offset || usage != DIB_RGB_COLORS) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biBitCount != 32) return nullptr;
    if (h.biCompression != BI_RGB) return nullptr;
    // INT32_MIN is refused because negating it for the row count would overflow.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return nullptr;
    const bool bottomUp = h.biHeight > 0;
    auto bm = MakeBitmap(h.biWidth, bottomUp ? h.biHeight : -h.biHeight, true, bottomUp);
    if (!bm) return nullptr;
    // The caller gets the bitmap's own pixel memory, bottom-up when biHeight was positive; it
    // lives as long as the bitmap object.
    if (bits) *bits = bm->memory;
    return As<HBITMAP>(Register(std::move(bm)));
}

} // namespace win
