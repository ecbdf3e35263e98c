// Feeds arbitrary bytes to the bitmap loader (as a .bmp file and as a bitmap resource), then
// uses whatever bitmap comes out the way the program does: select it, read its size, copy it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/gdi/bitmap_load.h"
#include "platform/gdi/win_gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace win;
    if (size < 1) return 0;
    // The first byte picks the load flags; the rest is the bitmap.
    const UINT flags = (data[0] & 1 ? LR_LOADMAP3DCOLORS : 0) | (data[0] & 2 ? LR_LOADTRANSPARENT : 0);
    const int stretch = data[0] & 4 ? 3 : 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    HBITMAP bm = platform::gdi::BitmapFromDib(bytes, flags, stretch, stretch);
    if (!bm) return 0;
    BITMAP info{};
    GetObjectA(bm, sizeof(info), &info);
    HDC src = CreateCompatibleDC(nullptr);
    HDC dest = CreateCompatibleDC(nullptr);
    HBITMAP target = CreateCompatibleBitmap(dest, 16, 16);
    HGDIOBJ oldSrc = SelectObject(src, bm);
    HGDIOBJ oldDest = SelectObject(dest, target);
    BitBlt(dest, 0, 0, 16, 16, src, info.bmWidth / 2, info.bmHeight / 2, SRCCOPY);
    SelectObject(dest, oldDest);
    SelectObject(src, oldSrc);
    DeleteDC(dest);
    DeleteDC(src);
    DeleteObject(target);
    DeleteObject(bm);
    return 0;
}
