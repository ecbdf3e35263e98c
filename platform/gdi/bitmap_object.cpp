/*
 * Bitmap objects each own one zero-filled buffer of 32-bit pixels and a pixman image over it.
 * MakeBitmap builds both, and Row maps a visible row to its stored row. The destructor releases
 * both, so an object dropped halfway through MakeBitmap frees whatever it already held.
 */
#include "platform/gdi/bitmap_object.h"

#include <cstdlib>
#include <cstring>

namespace platform::gdi {

BitmapObject::~BitmapObject() {
    if (image) pixman_image_unref(image);
    std::free(memory);
}

std::uint32_t* BitmapObject::Row(int y) {
    // For bottom-up storage with height 4, visible row 0 is stored row 3.
    const int stored = bottomUp ? height - 1 - y : y;
    return reinterpret_cast<std::uint32_t*>(memory + static_cast<std::size_t>(stored) * strideBytes);
}

std::unique_ptr<BitmapObject> MakeBitmap(int width, int height, bool dibSection, bool bottomUp) {
    if (width <= 0 || height <= 0) return nullptr;
    // Checked in long long before any multiply, so width * 4 * height then fits in size_t.
    if (static_cast<long long>(width) * height > kMaxBitmapPixels) return nullptr;
    auto bm = std::make_unique<BitmapObject>();
    bm->width = width;
    bm->height = height;
    bm->strideBytes = width * 4;
    bm->dibSection = dibSection;
    bm->bottomUp = bottomUp;
    const std::size_t bytes = static_cast<std::size_t>(bm->strideBytes) * height;
    bm->memory = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
    // Returning here destroys bm, whose destructor frees anything already allocated.
    if (!bm->memory) return nullptr;
    // pixman reads a bottom-up buffer through a negative stride from its last stored row.
    std::uint8_t* top = bottomUp ? bm->memory + bytes - bm->strideBytes : bm->memory;
    const int stride = bottomUp ? -bm->strideBytes : bm->strideBytes;
    bm->image = pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height,
                                         reinterpret_cast<std::uint32_t*>(top), stride);
    if (!bm->image) return nullptr;
    return bm;
}

win::HBITMAP DefaultBitmap() {
    // Built on the first call only and marked stock.
    static win::HGDIOBJ handle = [] {
        auto bm = MakeBitmap(1, 1, false, false);
        bm->stock = true;
        return Register(std::move(bm));
    }();
    return As<win::HBITMAP>(handle);
}

} // namespace platform::gdi
