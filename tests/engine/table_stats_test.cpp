// The table statistics on a small table whose numbers can be counted by hand.
#include <gtest/gtest.h>

#include <vector>

#include "tools/sigsample/table_stats.h"

namespace {

// Five records plus a zero terminator are built in memory with the same encoder the table uses.
// Every number asserted in CountsASmallTable can be read off these rows.
std::vector<unsigned char> SmallTable() {
    struct Row {
        const char* name;
        std::int32_t size, mode, p1, p2;
        unsigned char fill1, fill2;
    } rows[] = {
        {"W32/A", 4096, 1, -10, 20, 1, 0},  // all-zero second pattern
        {"W32/A", 8192, 1, 30, -40, 2, 3},
        {"W32/B", 4096, 2, -50, -60, 0, 4}, // all-zero first pattern; 4096 shared with W32/A
        {"W32/A", 8192, 1, 70, 70, 5, 6},   // a second run of W32/A; equal offsets
        {"W32/Long.Name", 100, 3, 0, 80, 7, 8},
    };
    std::vector<unsigned char> bytes;
    for (const Row& r : rows) {
        EntryPointSignatureFields f;
        f.name = r.name;
        f.fileSize = r.size;
        f.sizeMode = r.mode;
        f.probe1Offset = r.p1;
        f.probe2Offset = r.p2;
        // Each pattern is one byte repeated, so a fill of 0 gives the all-zero patterns the row
        // comments point out.
        std::fill(std::begin(f.probe1Pattern), std::end(f.probe1Pattern), r.fill1);
        std::fill(std::begin(f.probe2Pattern), std::end(f.probe2Pattern), r.fill2);
        unsigned char record[EntryPointSignatureSize];
        EXPECT_TRUE(EncodeEntryPointSignature(f, record));
        bytes.insert(bytes.end(), record, record + EntryPointSignatureSize);
    }
    // A zeroed record is appended as the terminator, so the table ends after row 4.
    bytes.resize(bytes.size() + EntryPointSignatureSize, 0);
    return bytes;
}

// The small table works out as follows. Sizes 4096, 8192 and 100 are distinct, giving 3.
// W32/Long.Name is 13 characters. Negative first offsets are -10 and -50, and negative second
// offsets are -40 and -60, giving 2 each. Row 4's zero first offset makes zeroOffsets 1.
TEST(TableStats, CountsASmallTable) {
    const std::vector<unsigned char> bytes = SmallTable();
    // The view is built over the vector's bytes, which live until the end of the test.
    const sigsample::TableStats s = sigsample::ComputeTableStats(SignatureTable(bytes.data()));
    EXPECT_EQ(s.records, 5);
    ASSERT_EQ(s.names.size(), 3u);
    EXPECT_EQ(s.names[0].name, "W32/A");
    EXPECT_EQ(s.names[0].records, 3);
    EXPECT_EQ(s.names[0].runs, 2);
    EXPECT_EQ(s.names[1].runs, 1);
    EXPECT_EQ(s.namesInSeveralRuns, 1);
    EXPECT_EQ(s.longestName, 13u);
    EXPECT_EQ(s.sizeModes, (std::map<std::int32_t, int>{{1, 3}, {2, 1}, {3, 1}}));
    EXPECT_EQ(s.minFileSize, 100);
    EXPECT_EQ(s.maxFileSize, 8192);
    EXPECT_EQ(s.distinctSizes, 3);
    EXPECT_EQ(s.sizesSharedByNames, 1);
    EXPECT_EQ(s.minProbe1, -50);
    EXPECT_EQ(s.maxProbe1, 70);
    EXPECT_EQ(s.minProbe2, -60);
    EXPECT_EQ(s.maxProbe2, 80);
    EXPECT_EQ(s.probe1BeforeEntry, 2);
    EXPECT_EQ(s.probe2BeforeEntry, 2);
    EXPECT_EQ(s.zeroOffsets, 1);
    EXPECT_EQ(s.equalOffsets, 1);
    EXPECT_EQ(s.zeroProbe1, std::vector<int>{2});
    EXPECT_EQ(s.zeroProbe2, std::vector<int>{0});
    EXPECT_TRUE(s.terminatorAllZero);
}

TEST(TableStats, NoticesATerminatorWithStrayBytes) {
    std::vector<unsigned char> bytes = SmallTable();
    // back() is the terminator's last byte, inside its mode field. The record count stays 5, but
    // the all-zero check fails.
    bytes.back() = 1; // the name's first byte is still 0: the table still ends there
    const sigsample::TableStats s = sigsample::ComputeTableStats(SignatureTable(bytes.data()));
    EXPECT_EQ(s.records, 5);
    EXPECT_FALSE(s.terminatorAllZero);
}

} // namespace
