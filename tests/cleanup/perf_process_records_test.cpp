// The performance-data way's readers on blocks of the platform's making and on blocks that
// end early or point outside themselves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cleanup/perf_process_records.h"
#include "platform/registry/perf_data_block.h"

namespace {

// A comparable copy of one record, its name cut at the first zero byte, so whole readings can be
// checked with a single EXPECT_EQ on vectors.
struct Record {
    std::int32_t id;
    std::string name;
    bool operator==(const Record&) const = default;
};

// Reads the first size bytes of the block with 784 as the ID counter's index. The name is measured
// with strnlen bounded by the array, so a name that fills the array without a zero byte is still
// copied, and never past it.
std::vector<Record> Read(const std::vector<std::uint8_t>& block, std::size_t size) {
    std::vector<Record> out;
    for (const PerfProcessRecord& r : ReadPerfProcessRecords(block.data(), size, 784)) {
        out.push_back({r.processId, std::string(r.name, strnlen(r.name, sizeof r.name))});
    }
    return out;
}

// Builds a block with the platform's own builder for the system "HOST", so the readers meet a
// well-formed layout.
std::vector<std::uint8_t> Block(std::vector<platform::perf::ProcessInstance> processes) {
    platform::perf::BlockContents contents;
    contents.systemName = u"HOST";
    contents.processes = std::move(processes);
    return platform::perf::BuildPerformanceBlock(contents);
}

TEST(PerfProcessRecordsTest, ReadsEveryInstanceNameAndId) {
    // Idle's id is expected to read as -2, not 0. The 17-character name reads as empty, while 16
    // characters fit. é becomes the single byte 0xE9, and each of the two CJK characters becomes
    // '?'.
    const auto block = Block({{u"Idle", 0}, {u"abc", 400}, {u"sixteen_chars_xx", 404}, {u"seventeen_chars_x", 408},
                              {u"caf\u00e9", 412}, {u"\u65e5\u672c", 416}});
    EXPECT_EQ(Read(block, block.size()), (std::vector<Record>{{-2, "Idle"},
                                                              {400, "abc"},
                                                              {404, "sixteen_chars_xx"},
                                                              {408, ""},
                                                              {412, "caf\xe9"},
                                                              {416, "??"}}));
}

TEST(PerfProcessRecordsTest, ABlockCutShortGivesTheRecordsBeforeTheCut) {
    const auto block = Block({{u"one", 400}, {u"two", 404}, {u"three", 408}});
    const std::vector<Record> all = Read(block, block.size());
    ASSERT_EQ(all.size(), 3u);
    // Every cut from 0 bytes up to one short of the whole must give a prefix of the full reading,
    // never more records or different ones.
    for (std::size_t size = 0; size < block.size(); ++size) {
        const std::vector<Record> some = Read(block, size);
        ASSERT_LE(some.size(), all.size()) << size;
        EXPECT_TRUE(std::equal(some.begin(), some.end(), all.begin())) << size;
    }
}

TEST(PerfProcessRecordsTest, NoSignatureOrNoIdCounterGivesNoRecords) {
    auto block = Block({{u"abc", 400}});
    // Index 785 names no counter in the block, and a changed first byte breaks the signature.
    // Either way the result is empty.
    EXPECT_TRUE(ReadPerfProcessRecords(block.data(), block.size(), 785).empty());
    block[0] = 'p';
    EXPECT_TRUE(ReadPerfProcessRecords(block.data(), block.size(), 784).empty());
}

TEST(PerfProcessRecordsTest, ANameRunningToTheEndIsUnknown) {
    auto block = Block({{u"abc", 400}});
    // The instance's name offset pointed at the block's last two bytes, which are not zero.
    const std::size_t object = block[24] | (block[25] << 8);
    const std::size_t instance = object + (block[object + 4] | (block[object + 5] << 8));
    const std::uint32_t last = static_cast<std::uint32_t>(block.size() - 2 - instance);
    std::memcpy(&block[instance + 16], &last, 4);
    block[block.size() - 2] = 'x';
    const auto records = ReadPerfProcessRecords(block.data(), block.size(), 784);
    ASSERT_EQ(records.size(), 1u);
    // A name with no terminator inside the block comes back as "unknown" instead of bytes read
    // past the end.
    EXPECT_EQ(std::string(records[0].name, 7), "unknown");
}

TEST(PerfProcessRecordsTest, CounterIndicesComeFromTheNamesLaterOnesWinning) {
    // The list alternates index and name. "PROCESS" and "id process" still match, so names compare
    // without regard to case. The later pair wins: 9230 over 230, and "0785" over 784, read as the
    // number 785.
    const char list[] = "1\0" "1847\0" "230\0" "Process\0" "784\0" "ID Process\0" "9230\0" "PROCESS\0" "0785\0" "id process";
    // Dropping the literal's implicit zero leaves "id process" unterminated.
    const PerfCounterIndices found = ReadCounterIndices(list, sizeof list - 1); // the last string unterminated
    EXPECT_EQ(found.processIndex, "9230");
    EXPECT_EQ(found.idProcessIndex, 785);
    // An empty list yields an empty process index.
    EXPECT_EQ(ReadCounterIndices(list, 0).processIndex, "");
}

} // namespace
