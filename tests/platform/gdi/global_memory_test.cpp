/*
 * Checks the global-memory calls against how Windows treats movable, zero-initialised and fixed
 * blocks: their sizes, lock counts, growth with GlobalReAlloc, and freeing. Each test allocates
 * and frees its own block, so the tests share no state.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/global_memory.h"

namespace {

using namespace win;

TEST(GlobalMemoryTest, AMovableBlockKeepsItsContentsWhenItGrows) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 1632);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 1632u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 1632; ++i) p[i] = static_cast<unsigned char>(i * 7);
    EXPECT_FALSE(GlobalUnlock(h)); // lock count back to zero
    // The block is unlocked before it grows. With flags 0, a locked block that has to move is
    // refused, as the next test shows.
    HGLOBAL grown = GlobalReAlloc(h, 3232, GMEM_MOVEABLE);
    EXPECT_EQ(grown, h); // a movable block keeps its handle
    auto* q = static_cast<unsigned char*>(GlobalLock(grown));
    ASSERT_NE(q, nullptr);
    // Byte i holds i*7 cut to 8 bits. For example, i=40 gives 280, which is stored as 24, so a
    // shifted or truncated copy shows up at the index where it differs.
    for (int i = 0; i < 1632; ++i) ASSERT_EQ(q[i], static_cast<unsigned char>(i * 7)) << i;
    std::memset(q + 1632, 0xAB, 1600); // the new part is usable
    GlobalUnlock(grown);
    EXPECT_EQ(GlobalSize(grown), 3232u);
    EXPECT_EQ(GlobalFree(grown), nullptr);
    EXPECT_EQ(GlobalLock(grown), nullptr); // freed
}

TEST(GlobalMemoryTest, LocksCountAndALockedBlockMovesOnlyWhenAllowed) {
    HGLOBAL h = GlobalAlloc(GHND, 16);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_EQ(p[15], 0); // zero-initialised
    GlobalLock(h);
    EXPECT_TRUE(GlobalUnlock(h));  // still locked once
    // Flags 0 forbid moving the block. Growing from 16 to 64 bytes while it is still locked once
    // fails, and the size stays 16.
    EXPECT_EQ(GlobalReAlloc(h, 64, 0), nullptr);
    EXPECT_EQ(GlobalSize(h), 16u);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h)); // not locked any more
    // Once the lock count is zero, the same call with the same flags succeeds.
    EXPECT_NE(GlobalReAlloc(h, 64, 0), nullptr);
    GlobalFree(h);
}

TEST(GlobalMemoryTest, AFixedBlocksHandleIsItsAddress) {
    HGLOBAL h = GlobalAlloc(GPTR, 8);
    EXPECT_EQ(GlobalLock(h), h);
    EXPECT_EQ(static_cast<unsigned char*>(h)[7], 0);
    EXPECT_EQ(GlobalReAlloc(h, 100, 0), nullptr); // cannot grow in place
    EXPECT_EQ(GlobalFree(h), nullptr);
    int local = 0;
    // GlobalFree returns null on success and hands back the handle it was given on failure.
    EXPECT_EQ(GlobalFree(&local), static_cast<HGLOBAL>(&local)); // not a block: failure
}

} // namespace
