/*
 * Checks region creation from RGNDATA blocks and the combine, offset, box and hit-test calls.
 * RegionData lays out a block by hand with a declared count and a capacity that may disagree.
 * FromBlock passes that block to ExtCreateRegion with a size the caller picks, so a test can hand
 * in cut-off or inconsistent blocks. Results are checked point by point with PtInRegion, or
 * compared with a plain rectangle region through EqualRgn and GetRgnBox.
 */
#include <cstring>
#include <random>
#include <vector>

#include "platform/gdi/region.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace {

using namespace win;

// An RGNDATA block as a program lays one out: 32-byte header, then the rectangles.
std::vector<unsigned char> RegionData(const std::vector<RECT>& rects, DWORD declaredCount,
                                      std::size_t capacity) {
    // The block is 32 header bytes plus 16 bytes per RECT (four 32-bit LONGs), so a capacity of 7
    // gives 144 bytes. Unused rectangle slots stay zero.
    std::vector<unsigned char> block(32 + 16 * capacity, 0);
    // The header fields in order are: size 32, type RDH_RECTANGLES, rectangle count, buffer size 0
    // and an empty bounds rectangle. The count is taken as given rather than from rects, so a
    // caller can declare more rectangles than it stores.
    RGNDATAHEADER h{32, RDH_RECTANGLES, declaredCount, 0, {0, 0, 0, 0}};
    std::memcpy(block.data(), &h, sizeof(h));
    if (!rects.empty()) std::memcpy(block.data() + 32, rects.data(), rects.size() * sizeof(RECT));
    return block;
}

// The size is passed apart from the block, so a test can claim fewer bytes than the vector holds.
HRGN FromBlock(const std::vector<unsigned char>& block, DWORD size) {
    return ExtCreateRegion(nullptr, size, reinterpret_cast<const RGNDATA*>(block.data()));
}

TEST(RegionTest, BatchesMergedWithOrCoverExactlyTheUnionOfTheirRectangles) {
    // Overlapping rectangles in batches of 7, merged the way a program builds a window shape.
    std::mt19937 random(7);
    std::vector<RECT> all;
    for (int i = 0; i < 60; ++i) {
        const int x = static_cast<int>(random() % 50), y = static_cast<int>(random() % 50);
        // Origins run from 0 to 49, widths from 1 to 12 and heights from 1 to 3. Right edges
        // therefore reach at most 61 and bottoms at most 52, and the scan up to 65 covers them
        // with a margin.
        all.push_back({x, y, x + 1 + static_cast<int>(random() % 12), y + 1 + static_cast<int>(random() % 3)});
    }
    HRGN result = nullptr;
    // Sixty rectangles make eight batches of 7 and a last batch of 4. Every block has room for 7,
    // but it declares only the rectangles it holds.
    for (std::size_t start = 0; start < all.size(); start += 7) {
        std::vector<RECT> batch(all.begin() + start, all.begin() + std::min(all.size(), start + 7));
        auto block = RegionData(batch, static_cast<DWORD>(batch.size()), 7);
        HRGN part = FromBlock(block, static_cast<DWORD>(block.size()));
        ASSERT_NE(part, nullptr);
        // The first part becomes the result. Each later part is ORed into it and then deleted,
        // because CombineRgn writes into result and leaves part with this code.
        if (!result) {
            result = part;
        } else {
            EXPECT_NE(CombineRgn(result, result, part, RGN_OR), ERROR);
            DeleteObject(part);
        }
    }
    // Every point from -1 to 65 on both axes is compared with the union computed directly from the
    // rectangles, including the row and column just outside them.
    for (int y = -1; y < 66; ++y) {
        for (int x = -1; x < 66; ++x) {
            bool covered = false;
            for (const RECT& r : all) covered |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            ASSERT_EQ(PtInRegion(result, x, y) != 0, covered) << x << "," << y;
        }
    }
    DeleteObject(result);
}

TEST(RegionTest, RowsOfOnePixelMakeTheSameRegionAsTheWholeRectangle) {
    std::vector<RECT> rows;
    // The rows are twenty strips 30 pixels wide and one pixel tall, stacked without gaps from y=0
    // to y=20.
    for (int y = 0; y < 20; ++y) rows.push_back({0, y, 30, y + 1});
    auto block = RegionData(rows, 20, 20);
    HRGN fromRows = FromBlock(block, static_cast<DWORD>(block.size()));
    HRGN whole = CreateRectRgn(0, 0, 30, 20);
    EXPECT_TRUE(EqualRgn(fromRows, whole));
    RECT box{};
    // SIMPLEREGION means a single rectangle, so the twenty rows must have been merged into one.
    EXPECT_EQ(GetRgnBox(fromRows, &box), SIMPLEREGION);
    const RECT expected{0, 0, 30, 20};
    EXPECT_TRUE(EqualRect(&box, &expected));
    DeleteObject(fromRows);
    DeleteObject(whole);
}

TEST(RegionTest, AnEmptyBatchIsAnEmptyRegionNotAFailure) {
    // The block has no rectangles, a declared count of 0 and room for 100.
    auto block = RegionData({}, 0, 100);
    HRGN empty = FromBlock(block, static_cast<DWORD>(block.size()));
    ASSERT_NE(empty, nullptr);
    RECT box{1, 1, 1, 1};
    EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
    EXPECT_FALSE(PtInRegion(empty, 0, 0));
    // A rectangle of zero width is empty, so EqualRgn must treat it as equal to the empty region
    // whatever its coordinates.
    HRGN other = CreateRectRgn(5, 5, 5, 9); // zero width
    EXPECT_TRUE(EqualRgn(empty, other));
    DeleteObject(empty);
    DeleteObject(other);
}

TEST(RegionTest, RectanglesBeyondTheGivenSizeAreRefused) {
    const std::vector<RECT> rects{{0, 0, 4, 4}, {4, 0, 8, 4}};
    auto block = RegionData(rects, 2, 2);
    // The 32 header bytes plus two 16-byte rectangles are exactly enough.
    EXPECT_NE(FromBlock(block, 32 + 32), nullptr);
    EXPECT_EQ(FromBlock(block, 32 + 31), nullptr);                // second rectangle cut off
    EXPECT_EQ(FromBlock(block, 20), nullptr);                     // header cut off
    // At 16 bytes each, this count needs 0x100000010 bytes, which cut to 32 bits is just 16. The
    // call must still refuse it, even though the block is 64 bytes long.
    auto lying = RegionData(rects, 0x10000001u, 2);               // count far beyond the block
    EXPECT_EQ(FromBlock(lying, static_cast<DWORD>(lying.size())), nullptr);
    auto badType = RegionData(rects, 2, 2);
    // Byte 4 is the low byte of iType, so writing 2 there makes the type something other than
    // RDH_RECTANGLES.
    badType[4] = 2;
    EXPECT_EQ(FromBlock(badType, static_cast<DWORD>(badType.size())), nullptr);
}

TEST(RegionTest, CombineReportsTheKindOfItsResult) {
    struct Case {
        int mode;
        RECT a, b;
        int kind;
        POINT in, out;
    };
    // Each case gives a mode, two rectangles, the kind CombineRgn must return, a point that must
    // be inside and a point that must be outside. An inside x of -1 skips the inside check. For
    // example, OR of 0..10 and 10..20 makes one 20 by 10 rectangle (SIMPLEREGION), while XOR of
    // 0..10 and 5..15 leaves 0..5 and 10..15 (COMPLEXREGION).
    const Case cases[] = {
        {RGN_OR, {0, 0, 10, 10}, {10, 0, 20, 10}, SIMPLEREGION, {15, 5}, {25, 5}},
        {RGN_OR, {0, 0, 10, 10}, {5, 5, 20, 20}, COMPLEXREGION, {15, 15}, {15, 2}},
        {RGN_AND, {0, 0, 10, 10}, {5, 5, 20, 20}, SIMPLEREGION, {7, 7}, {2, 2}},
        {RGN_AND, {0, 0, 10, 10}, {20, 20, 30, 30}, NULLREGION, {-1, -1}, {5, 5}},
        {RGN_DIFF, {0, 0, 10, 10}, {0, 0, 5, 10}, SIMPLEREGION, {7, 5}, {2, 5}},
        {RGN_DIFF, {0, 0, 10, 10}, {3, 3, 6, 6}, COMPLEXREGION, {1, 1}, {4, 4}},
        {RGN_COPY, {2, 2, 4, 4}, {0, 0, 0, 0}, SIMPLEREGION, {3, 3}, {5, 5}},
        {RGN_XOR, {0, 0, 10, 10}, {5, 0, 15, 10}, COMPLEXREGION, {12, 5}, {7, 5}},
    };
    for (const Case& c : cases) {
        // d starts empty, and CombineRgn replaces its contents, so its first shape does not
        // matter.
        HRGN a = CreateRectRgnIndirect(&c.a), b = CreateRectRgnIndirect(&c.b), d = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.kind) << "mode " << c.mode;
        if (c.in.x >= 0) {
            EXPECT_TRUE(PtInRegion(d, c.in.x, c.in.y)) << "mode " << c.mode;
        }
        EXPECT_FALSE(PtInRegion(d, c.out.x, c.out.y)) << "mode " << c.mode;
        DeleteObject(a);
        DeleteObject(b);
        DeleteObject(d);
    }
    HRGN a = CreateRectRgn(0, 0, 1, 1);
    // A null source, an unknown mode and a deleted handle each must give ERROR.
    EXPECT_EQ(CombineRgn(a, a, nullptr, RGN_OR), ERROR);
    EXPECT_EQ(CombineRgn(a, a, a, 99), ERROR);
    DeleteObject(a);
    EXPECT_EQ(CombineRgn(a, a, a, RGN_COPY), ERROR); // deleted handle
}

TEST(RegionTest, OffsetMovesTheRegionAndItsBox) {
    // The corners are swapped here, and the region must come out as 0,5 to 10,20.
    HRGN r = CreateRectRgn(10, 20, 0, 5); // corners in any order
    // Offsetting by (3,-5) turns 0,5,10,20 into 3,0,13,15. The right edge 13 is exclusive, so
    // (13,0) lies outside.
    EXPECT_EQ(OffsetRgn(r, 3, -5), SIMPLEREGION);
    RECT box{};
    GetRgnBox(r, &box);
    const RECT expected{3, 0, 13, 15};
    EXPECT_TRUE(EqualRect(&box, &expected));
    EXPECT_TRUE(PtInRegion(r, 3, 0));
    EXPECT_FALSE(PtInRegion(r, 13, 0));
    DeleteObject(r);
}

} // namespace
