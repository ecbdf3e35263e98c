/*
 * Tests MakeRegionFromBitmap, which turns a bitmap into the region of its non-key pixels in mode
 * 1, and in mode 0 into a region sharing no pixel with that one and covering the rest of the
 * bitmap. Bitmaps are drawn from rows of characters and results are compared with regions built
 * pixel by pixel. A trace reports how many rectangles were made, how many batches were flushed
 * into the region, how many flushes were empty and how far the rectangle buffer grew.
 */
#include <string>
#include <vector>

#include "tests/ui/ui_fixture.h"
#include "ui/region_from_bitmap.h"

namespace ui_testing {
namespace {

constexpr win::COLORREF kMagenta = win::RGB(255, 0, 255);
constexpr win::COLORREF kInk = win::RGB(10, 120, 200);

// A 32-bit bitmap from rows of characters: '.' is `key`, 'r' red, 'b' blue, anything else kInk.
win::HBITMAP Picture(const std::vector<std::string>& rows, win::COLORREF key = kMagenta) {
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    win::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(win::BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    // A negative height puts row 0 at the top, so rows[y] is scan line y without flipping.
    info.bmiHeader.biHeight = -h; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    win::HBITMAP b = win::CreateDIBSection(nullptr, &info, win::DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* px = static_cast<unsigned char*>(bits);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            const win::COLORREF col = c == '.' ? key : c == 'r' ? win::RGB(255, 0, 0) : c == 'b' ? win::RGB(0, 0, 255) : kInk;
            // Each pixel is four bytes, blue, green, red, then unused, and rows of 32-bit pixels
            // need no padding, so pixel (x, y) starts at byte (y * w + x) * 4.
            unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 4;
            p[0] = win::GetBValue(col);
            p[1] = win::GetGValue(col);
            p[2] = win::GetRValue(col);
            p[3] = 0;
        }
    }
    return b;
}

// The region the rows describe, pixel by pixel: every `inside` character.
win::HRGN PixelRegion(const std::vector<std::string>& rows, const std::string& inside) {
    // Starts empty and ORs in one 1x1 rectangle for each matching pixel, so the expected region
    // does not depend on the code under test.
    win::HRGN r = win::CreateRectRgn(0, 0, 0, 0);
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        for (int x = 0; x < static_cast<int>(rows[0].size()); ++x) {
            if (inside.find(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]) == std::string::npos) continue;
            win::HRGN px = win::CreateRectRgn(x, y, x + 1, y + 1);
            win::CombineRgn(r, r, px, win::RGN_OR);
            win::DeleteObject(px);
        }
    }
    return r;
}

bool IsEmptyRegion(win::HRGN r) {
    win::RECT box{};
    // GetRgnBox reports NULLREGION for a region with no area, which tells a valid empty region
    // apart from a null handle.
    return win::GetRgnBox(r, &box) == win::NULLREGION;
}

class RegionTest : public UiTest {};

struct RegionCase {
    const char* name;
    std::vector<std::string> rows;
    int rectangles; // runs of inside pixels, mode 1
};

class RegionShapeTest : public RegionTest, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(RegionShapeTest, OneRectanglePerRunAndModeZeroIsTheComplement) {
    const RegionCase& c = GetParam();
    win::HBITMAP bmp = Picture(c.rows);
    RegionBuildTrace trace;
    win::HRGN outline = MakeRegionFromBitmap(bmp, kMagenta, 1, &trace);
    ASSERT_NE(outline, nullptr);
    win::HRGN expected = PixelRegion(c.rows, "#");
    EXPECT_TRUE(win::EqualRgn(outline, expected));
    // Rectangles count horizontal runs; for Scattered the rows hold 3, 2, 1 and 2 runs, giving 8,
    // and for KeyAtBothEndsAndInTheMiddle 2 plus 1 give 3.
    EXPECT_EQ(trace.rectangles, c.rectangles);
    // All these shapes stay far below one batch, so the rectangles reach the region in a single
    // flush.
    EXPECT_EQ(trace.flushes, 1);

    // Mode 0 without a trace; it must share no pixel with mode 1 and, together with it, cover the
    // whole bitmap.
    win::HRGN keyed = MakeRegionFromBitmap(bmp, kMagenta, 0);
    ASSERT_NE(keyed, nullptr);
    win::HRGN both = win::CreateRectRgn(0, 0, 0, 0);
    win::CombineRgn(both, outline, keyed, win::RGN_AND);
    EXPECT_TRUE(IsEmptyRegion(both));
    win::CombineRgn(both, outline, keyed, win::RGN_OR);
    win::HRGN whole = win::CreateRectRgn(0, 0, static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size()));
    EXPECT_TRUE(win::EqualRgn(both, whole));
    for (win::HGDIOBJ o : {static_cast<win::HGDIOBJ>(outline), static_cast<win::HGDIOBJ>(keyed), static_cast<win::HGDIOBJ>(both),
                           static_cast<win::HGDIOBJ>(whole), static_cast<win::HGDIOBJ>(expected), static_cast<win::HGDIOBJ>(bmp)})
        win::DeleteObject(o);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RegionShapeTest,
                         ::testing::Values(RegionCase{"NoKeyPixel", {"#####", "#####", "#####"}, 3},
                                           RegionCase{"KeyOnlyRowAddsNothing", {"####", "....", "####"}, 2},
                                           RegionCase{"KeyAtBothEndsAndInTheMiddle", {".##.##.", "#######"}, 3},
                                           RegionCase{"Scattered", {"#.#.#", ".#.#.", "..#..", "#...#"}, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegionTest, OnlyKeyPixelsGiveAnEmptyRegionNotNull) {
    win::HBITMAP bmp = Picture({"...", "..."});
    RegionBuildTrace trace;
    win::HRGN r = MakeRegionFromBitmap(bmp, kMagenta, 1, &trace);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(IsEmptyRegion(r));
    // Its one flush carries no rectangles, yet a valid empty region still comes back.
    EXPECT_EQ(trace.emptyFlushes, 1);
}

TEST_F(RegionTest, NullBitmapGivesNull) { EXPECT_EQ(MakeRegionFromBitmap(nullptr, kMagenta, 1), nullptr); }

// 2000 rectangles fill one batch exactly: it is flushed inside the loop, and the closing flush
// adds an empty region; one more rectangle puts it into the second batch instead.
struct BatchCase {
    int rows;
    int flushes;
    int emptyFlushes;
};

class RegionBatchTest : public RegionTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(RegionBatchTest, FullBatchesAreFlushedAndMergedIntoTheSameRegion) {
    // Two runs a row.
    std::vector<std::string> rows(static_cast<size_t>(GetParam().rows), "##.##.");
    win::HBITMAP bmp = Picture(rows);
    RegionBuildTrace trace;
    win::HRGN r = MakeRegionFromBitmap(bmp, kMagenta, 1, &trace);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(trace.rectangles, 2 * GetParam().rows);
    EXPECT_EQ(trace.flushes, GetParam().flushes);
    EXPECT_EQ(trace.emptyFlushes, GetParam().emptyFlushes);
    // The buffer grew in steps of 100 up to one batch and was reused after it.
    EXPECT_EQ(trace.capacity, std::min<win::DWORD>(2000, ((2 * GetParam().rows + 99) / 100) * 100));
    // The two runs stack into two columns, x 0 to 2 and x 3 to 5, over all rows.
    win::HRGN expected = win::CreateRectRgn(0, 0, 2, GetParam().rows);
    win::HRGN second = win::CreateRectRgn(3, 0, 5, GetParam().rows);
    win::CombineRgn(expected, expected, second, win::RGN_OR);
    EXPECT_TRUE(win::EqualRgn(r, expected));
}

INSTANTIATE_TEST_SUITE_P(Sizes, RegionBatchTest,
                         ::testing::Values(BatchCase{999, 1, 0}, BatchCase{1000, 2, 1}, BatchCase{1001, 2, 0},
                                           BatchCase{2500, 3, 0}));

TEST_F(RegionTest, TheKeyIsComparedColourByColour) {
    // Red is the key: red pixels fall out, blue ones stay, whatever the order of the bytes
    // of a pixel and of a colour value.
    const std::vector<std::string> rows{"rbrb", "bbrr"};
    win::HBITMAP bmp = Picture(rows);
    // RGB puts red in the low byte of a colour value while the bitmap stores blue first, so a
    // pixel's raw bytes and the key differ in order even for the same colour.
    win::HRGN r = MakeRegionFromBitmap(bmp, win::RGB(255, 0, 0), 1);
    win::HRGN expected = PixelRegion(rows, "b");
    EXPECT_TRUE(win::EqualRgn(r, expected));
}

TEST_F(RegionTest, TheSkinHasNoKeyPixelSoItsRegionIsItsWholeRectangle) {
    // The bitmap loaded as resource 156 holds no magenta pixel, so each of its rows is one run
    // across its full width.
    win::HBITMAP skin = ProgramBitmap(win::MAKEINTRESOURCEA(156));
    ASSERT_NE(skin, nullptr);
    RegionBuildTrace trace;
    win::HRGN r = MakeRegionFromBitmap(skin, kMagenta, 1, &trace);
    const win::SIZE s = BitmapSize(skin);
    win::HRGN whole = win::CreateRectRgn(0, 0, s.cx, s.cy);
    EXPECT_TRUE(win::EqualRgn(r, whole));
    EXPECT_EQ(trace.rectangles, s.cy); // one rectangle per row
}

} // namespace
} // namespace ui_testing
