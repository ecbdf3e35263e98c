// The pixels are read straight from a 32-bit DIB section that the bitmap is copied into, never
// one by one through GetPixel: the program's skin is 527 x 338 pixels.
#include "ui/region_from_bitmap.h"

using namespace win;

namespace {

// A 32-bit BI_RGB pixel is stored blue, green, red and a byte without colour; a COLORREF
// holds red in its low byte. Each colour is compared with its own kind, so any key works,
// not only keys whose red and blue are equal (such as the magenta the program uses).
bool EqualsKey(const unsigned char* pixel, COLORREF key) {
    return pixel[0] == GetBValue(key) && pixel[1] == GetGValue(key) && pixel[2] == GetRValue(key);
}

// Adds one rectangle per run of inside pixels in row y.
void AddRuns(RegionBatch& batch, const unsigned char* row, int width, int y, COLORREF key, bool keepOthers) {
    int x = 0;
    while (x < width) {
        const int start = x;
        while (x < width && EqualsKey(row + 4 * x, key) != keepOthers) ++x;
        if (x > start) batch.Add(start, y, x, y + 1);
        ++x; // the pixel that ended the run is outside
    }
}

} // namespace

HRGN MakeRegionFromBitmap(HBITMAP bitmap, COLORREF key, int mode) { return MakeRegionFromBitmap(bitmap, key, mode, nullptr); }

HRGN MakeRegionFromBitmap(HBITMAP bitmap, COLORREF key, int mode, RegionBuildTrace* trace) {
    if (!bitmap) return nullptr;
    HDC pixelsDc = CreateCompatibleDC(nullptr);
    if (!pixelsDc) return nullptr;
    BITMAP source{};
    if (!GetObjectA(bitmap, sizeof source, &source) || source.bmWidth <= 0 || source.bmHeight <= 0) {
        DeleteDC(pixelsDc);
        return nullptr;
    }
    const int width = source.bmWidth, height = source.bmHeight;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height; // positive: rows stored bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(pixelsDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib) {
        DeleteDC(pixelsDc);
        return nullptr;
    }
    HGDIOBJ pixelsOld = SelectObject(pixelsDc, dib);

    HRGN result = nullptr;
    if (HDC sourceDc = CreateCompatibleDC(pixelsDc)) {
        BITMAP dibInfo{};
        GetObjectA(dib, sizeof dibInfo, &dibInfo);
        const long rowBytes = (dibInfo.bmWidthBytes + 3) & ~3L;
        HGDIOBJ sourceOld = SelectObject(sourceDc, bitmap);
        const auto* pixels = static_cast<const unsigned char*>(dibInfo.bmBits);
        if (sourceOld && pixels && rowBytes >= 4L * width) {
            BitBlt(pixelsDc, 0, 0, width, height, sourceDc, 0, 0, SRCCOPY);
            RegionBatch batch(trace);
            if (batch.ok()) {
                // Image row 0 (the top) is the last row stored.
                const unsigned char* row = pixels + static_cast<long>(height - 1) * rowBytes;
                for (int y = 0; y < height; ++y, row -= rowBytes) AddRuns(batch, row, width, y, key, mode != 0);
                result = batch.Finish();
            }
        }
        if (sourceOld) SelectObject(sourceDc, sourceOld);
        DeleteDC(sourceDc);
    }
    SelectObject(pixelsDc, pixelsOld);
    DeleteDC(pixelsDc);
    DeleteObject(dib);
    return result;
}
