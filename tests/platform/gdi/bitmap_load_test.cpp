/*
 * Tests turning DIB bytes into GDI bitmaps with platform::gdi::BitmapFromDib and LoadImageA.
 * Inputs are built byte by byte with MakeBmp (4, 8 or 24 bits per pixel, with or without the
 * 14-byte file header), decoded, and read back pixel by pixel through a memory DC by PixelsOf;
 * expected colours come from the same pixel function and colour table that built the input.
 * Further cases cover replacing table greys with the current 3D system colours, refusing malformed
 * headers, decoding RLE8 runs, and finding bitmaps by resource name, by number and as a file on an
 * installed machine.
 */
#include <vector>

#include "platform/gdi/bitmap_load.h"
#include "platform/machine/builder.h"
#include "platform/resources/resource_table.h"
#include "tests/platform/gdi/bmp_maker.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace {

using namespace win;
using gdi_test::BmpSpec;
using gdi_test::MakeBmp;

// Turns 0x00RRGGBB into a COLORREF: 0x123456 becomes RGB(0x12, 0x34, 0x56).
COLORREF AsColorRef(std::uint32_t rgb) {
    return RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
}

// Reads every pixel of a bitmap back through a memory DC.
std::vector<COLORREF> PixelsOf(HBITMAP bm, int width, int height) {
    HDC dc = CreateCompatibleDC(nullptr);
    // The previous object is selected back before DeleteDC, so the bitmap is no longer held by a
    // DC when the caller deletes it.
    HGDIOBJ old = SelectObject(dc, bm);
    std::vector<COLORREF> out;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) out.push_back(GetPixel(dc, x, y));
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return out;
}

class BitmapLoadTest : public gdi_test::GdiTest {};

TEST_F(BitmapLoadTest, ColourTablesAndTrueColourDecodeToTheirPixels) {
    const std::vector<std::uint32_t> sixteen = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                                0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                                0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    std::vector<std::uint32_t> ramp;
    // Red rises with i, green falls and blue steps by 7: for i = 40 the entry is 0x28D718 (280 %
    // 256 = 24).
    for (std::uint32_t i = 0; i < 256; ++i) ramp.push_back((i << 16) | ((255 - i) << 8) | (i * 7 % 256));
    struct Case {
        int bpp;
        std::vector<std::uint32_t> palette;
        bool fileHeader;
    };
    // Both indexed depths are tried with and without the file header; the true-colour case only as
    // a .bmp file.
    const Case cases[] = {{4, sixteen, true}, {8, ramp, true}, {24, {}, true}, {8, ramp, false}, {4, sixteen, false}};
    for (const Case& c : cases) {
        BmpSpec spec;
        // Rows are padded to 4 bytes: 13 pixels take 8 bytes at 4 bits, 16 at 8 bits and 40 at 24
        // bits.
        spec.width = 13; // odd widths exercise the row padding
        spec.height = 5;
        spec.bpp = c.bpp;
        spec.palette = c.palette;
        spec.fileHeader = c.fileHeader;
        spec.pixel = [&](int x, int y) -> std::uint32_t {
            if (c.bpp == 24) return static_cast<std::uint32_t>((x * 19) << 16 | (y * 50) << 8 | (x + y));
            // The modulo keeps every index inside the table: at (4, 3) with sixteen entries, 27 %
            // 16 = 11.
            return static_cast<std::uint32_t>(x * 3 + y * 5) % static_cast<std::uint32_t>(c.palette.size());
        };
        const auto bytes = MakeBmp(spec);
        HBITMAP bm = platform::gdi::BitmapFromDib(bytes, 0, 0, 0);
        ASSERT_NE(bm, nullptr) << c.bpp;
        const auto pixels = PixelsOf(bm, spec.width, spec.height);
        for (int y = 0; y < spec.height; ++y) {
            for (int x = 0; x < spec.width; ++x) {
                const std::uint32_t v = spec.pixel(x, y);
                // Indexed images are expected to show the table entry, true-colour images the
                // value itself.
                const COLORREF expected = AsColorRef(c.bpp == 24 ? v : c.palette[v]);
                ASSERT_EQ(pixels[static_cast<std::size_t>(y * spec.width + x)], expected)
                    << c.bpp << " bpp at " << x << "," << y;
            }
        }
        BITMAP info{};
        ASSERT_EQ(GetObjectA(bm, sizeof(info), &info), static_cast<int>(sizeof(info)));
        EXPECT_EQ(info.bmWidth, 13);
        EXPECT_EQ(info.bmHeight, 5);
        EXPECT_EQ(info.bmBits, nullptr); // a plain bitmap keeps its pixels to itself
        DeleteObject(bm);
    }
}

TEST_F(BitmapLoadTest, ThreeDColourMappingReplacesTheTableGreysOnly) {
    // The three system colours are saved here and restored at the end, so later tests see the
    // scheme they started with.
    const INT which[] = {COLOR_3DSHADOW, COLOR_3DFACE, COLOR_3DLIGHT};
    COLORREF saved[3];
    for (int i = 0; i < 3; ++i) saved[i] = GetSysColor(which[i]);
    const COLORREF scheme[] = {RGB(10, 20, 30), RGB(40, 50, 60), RGB(70, 80, 90)};
    SetSysColors(3, which, scheme);

    BmpSpec spec;
    spec.width = 4;
    spec.height = 1;
    spec.bpp = 8;
    // The first three entries are expected to become shadow, face and light; 0xC0C0C1 differs from
    // the face grey by one in blue and is expected to stay, so only exact greys are replaced.
    spec.palette = {0x808080, 0xC0C0C0, 0xDFDFDF, 0xC0C0C1};
    spec.pixel = [](int x, int) { return static_cast<std::uint32_t>(x); };
    const auto bytes = MakeBmp(spec);
    HBITMAP mapped = platform::gdi::BitmapFromDib(bytes, LR_LOADMAP3DCOLORS, 0, 0);
    HBITMAP plain = platform::gdi::BitmapFromDib(bytes, 0, 0, 0);
    const std::vector<COLORREF> expectMapped = {scheme[0], scheme[1], scheme[2], RGB(0xC0, 0xC0, 0xC1)};
    const std::vector<COLORREF> expectPlain = {RGB(128, 128, 128), RGB(192, 192, 192), RGB(223, 223, 223),
                                               RGB(0xC0, 0xC0, 0xC1)};
    EXPECT_EQ(PixelsOf(mapped, 4, 1), expectMapped);
    EXPECT_EQ(PixelsOf(plain, 4, 1), expectPlain);

    // A true-colour image has no colour table: its greys stay.
    BmpSpec rgb = spec;
    rgb.bpp = 24;
    rgb.palette.clear();
    rgb.pixel = [](int, int) { return 0xC0C0C0u; };
    // The same grey as a 24-bit pixel has no table entry to replace, so it comes back unchanged.
    HBITMAP truecolour = platform::gdi::BitmapFromDib(MakeBmp(rgb), LR_LOADMAP3DCOLORS, 0, 0);
    EXPECT_EQ(PixelsOf(truecolour, 1, 1)[0], RGB(192, 192, 192));

    SetSysColors(3, which, saved);
    DeleteObject(mapped);
    DeleteObject(plain);
    DeleteObject(truecolour);
}

TEST_F(BitmapLoadTest, MalformedBitmapsAreRefused) {
    BmpSpec spec;
    spec.bpp = 8;
    spec.palette = {0, 0xFFFFFF};
    spec.pixel = [](int x, int) { return static_cast<std::uint32_t>(x % 2); };
    const auto good = MakeBmp(spec);
    ASSERT_NE(platform::gdi::BitmapFromDib(good, 0, 0, 0), nullptr);

    // Copies the good file and overwrites one or two 32-bit fields; the info header starts at 14,
    // so 14 + 4 is the width, 14 + 8 the height, 14 + 16 the compression, 14 + 32 the colours
    // used, and 10 is the file header's pixel data offset.
    auto with = [&](std::size_t at, std::uint32_t v, std::size_t at2 = 0, std::uint32_t v2 = 0) {
        auto b = good;
        gdi_test::Put32(b, at, v);
        if (at2) gdi_test::Put32(b, at2, v2);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // The last case pairs BI_RLE8 with a negative height, which asks for a top-down image.
    const Case cases[] = {
        {"nothing", {}},
        {"file header only", {good.begin(), good.begin() + 14}},
        {"pixels cut short", {good.begin(), good.end() - 1}},
        {"zero width", with(14 + 4, 0)},
        {"negative width", with(14 + 4, 0xFFFFFFF0u)},
        {"huge image", with(14 + 8, 0x7FFFFFFF)},
        {"pixel data offset past the end", with(10, 0xFFFFFF00u)},
        {"colour table beyond the data", with(14 + 32, 0x40000000u)},
        {"unknown header size", with(14, 41 + 4096)},
        {"RLE top-down", with(14 + 16, BI_RLE8, 14 + 8, static_cast<std::uint32_t>(-3))},
    };
    for (const Case& c : cases) {
        // LR_LOADMAP3DCOLORS is passed so that the colour mapping step also receives each
        // malformed input.
        EXPECT_EQ(platform::gdi::BitmapFromDib(c.bytes, LR_LOADMAP3DCOLORS, 0, 0), nullptr) << c.what;
    }
}

TEST_F(BitmapLoadTest, RunLengthEncodedPixelsFollowTheirRuns) {
    // 5 x 2, RLE8: bottom row "3 x index 1, then 2 literal pixels 2, 0"; top row skipped by a
    // delta and left at index 0.
    std::vector<std::uint8_t> bytes(40 + 3 * 4, 0);
    // Info header fields by offset: size 40, width 5, height 2, planes at 12, bit count at 14,
    // compression at 16, colours used at 32; no file header, and the three table entries follow at
    // 40.
    gdi_test::Put32(bytes, 0, 40);
    gdi_test::Put32(bytes, 4, 5);
    gdi_test::Put32(bytes, 8, 2);
    bytes[12] = 1;
    bytes[14] = 8;
    gdi_test::Put32(bytes, 16, BI_RLE8);
    gdi_test::Put32(bytes, 32, 3);
    gdi_test::Put32(bytes, 40, 0x000000);
    // Put32 writes the low byte first, so 0x00RRGGBB lands as blue, green, red, reserved: this
    // entry is red and the next one blue.
    gdi_test::Put32(bytes, 44, 0xFF0000);
    gdi_test::Put32(bytes, 48, 0x0000FF);
    const std::uint8_t rle[] = {3, 1, 0, 3, 2, 0, 1, 0, 0, 0, 0, 1};
    bytes.insert(bytes.end(), std::begin(rle), std::end(rle));
    HBITMAP bm = platform::gdi::BitmapFromDib(bytes, 0, 0, 0);
    ASSERT_NE(bm, nullptr);
    // PixelsOf reads from the top row down, so the first five values are the top row, left at
    // index 0, and the last five are the bottom row the runs write.
    const std::vector<COLORREF> expected = {0, 0, 0, 0, 0, RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0),
                                            RGB(0, 0, 255), 0};
    EXPECT_EQ(PixelsOf(bm, 5, 2), expected);
    DeleteObject(bm);
}

TEST_F(BitmapLoadTest, LoadImageFindsBitmapsInResourcesAndOnTheMachine) {
    BmpSpec spec;
    spec.width = 2;
    spec.height = 2;
    spec.bpp = 24;
    spec.pixel = [](int x, int y) { return x == 0 && y == 0 ? 0x123456u : 0xABCDEFu; };
    spec.fileHeader = false;
    const auto dib = MakeBmp(spec);
    // Both entries have resource type 2, the bitmap type, and share the same DIB: one is found by
    // name, the other by number 156.
    const platform::resources::ResourceEntry entries[] = {{2, 0, "SCAN_FOCUS", dib.data(), dib.size()},
                                                          {2, 156, nullptr, dib.data(), dib.size()}};
    const platform::resources::ResourceTable table{entries, 2, nullptr, 0};
    // The program's resource table is swapped for this one and the previous table is restored
    // below, so other tests keep theirs.
    const platform::resources::ResourceTable* previous = platform::resources::ProgramResources();
    platform::resources::SetProgramResources(&table);

    // "scan_focus" is expected to find the entry named "SCAN_FOCUS", so name lookup ignores case.
    for (LPCSTR name : {"scan_focus", MAKEINTRESOURCEA(156)}) {
        HANDLE image = LoadImageA(nullptr, name, IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(PixelsOf(static_cast<HBITMAP>(image), 1, 1)[0], RGB(0x12, 0x34, 0x56));
        DeleteObject(image);
    }
    EXPECT_EQ(LoadImageA(nullptr, "SCAN_DISABLE", IMAGE_BITMAP, 0, 0, 0), nullptr);
    // Entry 156 exists but only as a bitmap, so asking for an icon finds nothing.
    EXPECT_EQ(LoadImageA(nullptr, MAKEINTRESOURCEA(156), IMAGE_ICON, 0, 0, 0), nullptr);
    platform::resources::SetProgramResources(previous);

    spec.fileHeader = true;
    // The file is stored under a lower-case path and opened with an upper-case one.
    auto machine = platform::MachineBuilder().File("C:\\pics\\a.bmp", MakeBmp(spec)).Install();
    HANDLE fromFile = LoadImageA(nullptr, "C:\\PICS\\A.BMP", IMAGE_BITMAP, 4, 4, LR_LOADFROMFILE);
    ASSERT_NE(fromFile, nullptr);
    BITMAP info{};
    GetObjectA(fromFile, sizeof(info), &info);
    EXPECT_EQ(info.bmWidth, 4); // stretched to the size asked for
    // Doubling 2 x 2 to 4 x 4 makes index 5, pixel (1, 1), a copy of source pixel (0, 0), the
    // 0x123456 one.
    EXPECT_EQ(PixelsOf(static_cast<HBITMAP>(fromFile), 4, 4)[5], RGB(0x12, 0x34, 0x56));
    DeleteObject(fromFile);
}

} // namespace
