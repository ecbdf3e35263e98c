/*
 * Tests CreateDIBSection for 32-bit sections: the memory handed back through bits is the same
 * storage GDI draws into, with each pixel stored as blue, green, red and a fourth byte, and rows
 * of width * 4 bytes, bottom row first for a positive height. Writes through GDI show in memory
 * and writes to memory show through GetPixel, including after a BitBlt. Other bit counts and a
 * zero width are refused; a negative height gives a top-down section.
 */
#include <cstring>

#include "tests/platform/gdi/gdi_fixture.h"

namespace {

using namespace win;

class DibSectionTest : public gdi_test::GdiTest {};

// An uncompressed 32-bit header of the given size; a negative height asks for a top-down section.
BITMAPINFO Info32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

TEST_F(DibSectionTest, PixelsAreStoredBottomUpAsBlueGreenRed) {
    const int W = 7, H = 5;
    HDC dc = CreateCompatibleDC(nullptr);
    const BITMAPINFO info = Info32(W, H);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    ASSERT_NE(bits, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(dib, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
    EXPECT_EQ(bm.bmBits, bits);
    // 7 pixels of 4 bytes make 28, already a multiple of 4, so the rows have no padding.
    EXPECT_EQ(bm.bmWidthBytes, W * 4);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    HGDIOBJ old = SelectObject(dc, dib);

    // Drawn through GDI, read from memory.
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) SetPixel(dc, x, y, RGB(x * 30, y * 40, 200 + x + y));
    }
    const auto* bytes = static_cast<const std::uint8_t*>(bm.bmBits);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Row y is memory row H - 1 - y: y = 0, the top, begins 4 * 28 = 112 bytes in.
            const std::uint8_t* p = bytes + (H - 1 - y) * bm.bmWidthBytes + 4 * x;
            EXPECT_EQ(p[0], 200 + x + y) << x << "," << y;
            EXPECT_EQ(p[1], y * 40);
            EXPECT_EQ(p[2], x * 30);
        }
    }
    // Written to memory, read through GDI.
    auto* row0 = static_cast<std::uint8_t*>(bm.bmBits); // the bottom row
    // Memory row 0 is y = H - 1, so pixel 3 of the bottom row gets blue 0x11, green 0x22, red
    // 0x33.
    row0[4 * 3 + 0] = 0x11;
    row0[4 * 3 + 1] = 0x22;
    row0[4 * 3 + 2] = 0x33;
    EXPECT_EQ(GetPixel(dc, 3, H - 1), RGB(0x33, 0x22, 0x11));

    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
}

TEST_F(DibSectionTest, ABlitIntoTheSectionLandsInItsMemory) {
    const int W = 6, H = 4;
    gdi_test::Canvas source(W, H, RGB(0, 0, 0));
    SetPixel(source.dc(), 5, 0, RGB(255, 0, 255)); // top-right corner
    HDC dc = CreateCompatibleDC(nullptr);
    const BITMAPINFO info = Info32(W, H);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, dib);
    BitBlt(dc, 0, 0, W, H, source.dc(), 0, 0, SRCCOPY);
    // The top row is the last in memory, (H - 1) * W * 4 = 72 bytes in.
    const auto* top = static_cast<const std::uint8_t*>(bits) + (H - 1) * W * 4;
    EXPECT_EQ(top[4 * 5 + 0], 255);
    EXPECT_EQ(top[4 * 5 + 1], 0);
    EXPECT_EQ(top[4 * 5 + 2], 255);
    // Byte 4 * 5 + 2 of memory row 0 is the red byte of the bottom-right pixel.
    EXPECT_EQ(static_cast<const std::uint8_t*>(bits)[4 * 5 + 2], 0); // bottom row stays black
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
}

TEST_F(DibSectionTest, OnlyThirtyTwoBitSectionsOfAPositiveWidthAreMade) {
    HDC dc = CreateCompatibleDC(nullptr);
    // A non-null value, so the test can see a failed call set bits to null.
    void* bits = reinterpret_cast<void*>(1);
    BITMAPINFO info = Info32(4, 4);
    info.bmiHeader.biBitCount = 24;
    EXPECT_EQ(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    info = Info32(0, 4);
    EXPECT_EQ(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    info = Info32(4, -4); // top-down
    HBITMAP topDown = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(topDown, nullptr);
    HGDIOBJ old = SelectObject(dc, topDown);
    SetPixel(dc, 1, 0, RGB(9, 8, 7));
    // In a top-down section memory row 0 is y = 0, so the red byte of pixel (1, 0) is at offset 4
    // + 2.
    EXPECT_EQ(static_cast<const std::uint8_t*>(bits)[4 + 2], 9);
    SelectObject(dc, old);
    DeleteObject(topDown);
    DeleteDC(dc);
}

} // namespace
