// The matching rule on small tables of the test's own: size modes, the order of the probes, the
// first match winning, patterns compared over all 20 bytes, the end of the table.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/memory_file_view.h"
#include "engine/pe_reader.h"
#include "engine/signature_matcher.h"
#include "tests/engine/pe_test_image.h"
#include "tests/engine/test_table.h"

namespace {

Pattern Filled(unsigned char first, unsigned char rest) {
    Pattern p;
    p.fill(rest);
    p[0] = first;
    return p;
}

// A 0x1000-byte image, entry point 0x1100 in one section mapped 1:1 from 0x1000 to file 0x400.
// Probe at entry + 0x10 is file 0x510, at entry - 0x80 is file 0x480.
constexpr std::int32_t ImageSize = 0x1000;
const Pattern A = Filled(0xA1, 0x11), B = Filled(0xB2, 0x22), C = Filled(0xC3, 0x33);

std::vector<unsigned char> Image() {
    PeTestImage image;
    image.size = ImageSize;
    image.entryPoint = 0x1100;
    image.sections = {{0x1000, 0xC00, 0x400}};
    std::vector<unsigned char> bytes = image.Bytes();
    Put(bytes, 0x510, {A.begin(), A.end()});
    Put(bytes, 0x480, {B.begin(), B.end()});
    return bytes;
}

// A FileView that counts reads, around another.
class CountingView final : public engine::FileView {
  public:
    explicit CountingView(engine::FileView& inner) : inner_(inner) {}
    std::int32_t Seek(std::int32_t offset) override { return inner_.Seek(offset); }
    std::int32_t Read(void* buffer, std::uint32_t count) override {
        ++reads;
        return inner_.Read(buffer, count);
    }
    std::int32_t Length() override { return inner_.Length(); }
    int reads = 0;

  private:
    engine::FileView& inner_;
};

int Match(const TestTable& table, const std::vector<unsigned char>& bytes, int* reads = nullptr) {
    engine::MemoryFileView memory(bytes);
    PeImageInfo info;
    EXPECT_TRUE(engine::ReadPeFileHeader(memory, info) && engine::ReadPeSectionTable(memory, info));
    CountingView file(memory);
    const int found = engine::FindMatchingSignature(table.table(), file, memory.Length(), info);
    if (reads) *reads = file.reads;
    return found;
}

TEST(SignatureMatcher, SizeModes) {
    struct Case {
        std::int32_t mode;
        std::int32_t sizeMinusLength;
        bool candidate;
    } cases[] = {
        {1, 0, true},     {1, 1, false},     {1, -1, false},    {2, 4095, true},
        {2, -4095, true}, {2, 4096, false},  {2, -4096, false}, {2, 0, true},
        {3, 123456, true}, {3, -9999, true}, {0, 0, false},     {-1, 0, false},
        {4, 0, false},    {100, 0, false},
    };
    const std::vector<unsigned char> bytes = Image();
    for (const Case& c : cases) {
        EXPECT_EQ(engine::SizeModeAccepts(c.mode, ImageSize + c.sizeMinusLength, ImageSize),
                  c.candidate)
            << "mode " << c.mode << ", size - length " << c.sizeMinusLength;
        TestTable table;
        table.Add("W32/Test", ImageSize + c.sizeMinusLength, c.mode, 0x10, A, -0x80, B);
        EXPECT_EQ(Match(table, bytes), c.candidate ? 0 : NoSignatureMatched)
            << "mode " << c.mode << ", size - length " << c.sizeMinusLength;
    }
}

TEST(SignatureMatcher, SizeDifferenceWrapsInThirtyTwoBits) {
    // INT32_MIN - INT32_MAX is 1 in 32-bit arithmetic: a candidate under the tolerance.
    EXPECT_TRUE(engine::SizeModeAccepts(SizeModeNear, INT32_MIN, INT32_MAX));
    EXPECT_FALSE(engine::SizeModeAccepts(SizeModeNear, INT32_MIN, 0));
}

TEST(SignatureMatcher, FirstMatchingRecordWins) {
    TestTable table;
    table.Add("W32/Wrong.Size", ImageSize + 1, 1, 0x10, A, -0x80, B)
        .Add("W32/Earlier", ImageSize, 1, 0x10, A, -0x80, B)
        .Add("W32/Later", ImageSize, 1, 0x10, A, -0x80, B);
    const int found = Match(table, Image());
    ASSERT_EQ(found, 1);
    EXPECT_EQ(table.table().Record(1).name(), "W32/Earlier");
}

TEST(SignatureMatcher, BothProbesMustMatch) {
    TestTable table;
    table.Add("W32/Second.Differs", ImageSize, 1, 0x10, A, -0x80, C)
        .Add("W32/First.Differs", ImageSize, 1, 0x10, C, -0x80, B)
        .Add("W32/Swapped", ImageSize, 1, -0x80, A, 0x10, B);
    EXPECT_EQ(Match(table, Image()), NoSignatureMatched);
}

TEST(SignatureMatcher, ReadsNothingForASizeMismatchAndProbeTwoOnlyAfterProbeOne) {
    int reads = 0;
    TestTable sizeOnly;
    sizeOnly.Add("W32/Other.Size", ImageSize + 512, 1, 0x10, A, -0x80, B);
    EXPECT_EQ(Match(sizeOnly, Image(), &reads), NoSignatureMatched);
    EXPECT_EQ(reads, 0);

    TestTable firstFails;
    firstFails.Add("W32/First.Differs", ImageSize, 1, 0x10, C, -0x80, B);
    EXPECT_EQ(Match(firstFails, Image(), &reads), NoSignatureMatched);
    EXPECT_EQ(reads, 1);
}

TEST(SignatureMatcher, ComparesAllTwentyBytesEvenAfterZeros) {
    // Zero bytes at the probe, then 0x02: a pattern of zeros then 0x01 must not match, as it
    // would if the pattern were taken as a NUL-terminated string.
    std::vector<unsigned char> bytes = Image();
    Pattern zeros{};
    Pattern zerosThenOne{};
    zerosThenOne[19] = 0x01;
    Pattern zerosThenTwo{};
    zerosThenTwo[19] = 0x02;
    Put(bytes, 0x480, {zerosThenTwo.begin(), zerosThenTwo.end()});
    TestTable table;
    table.Add("W32/Zeros.Then.One", ImageSize, 1, 0x10, A, -0x80, zerosThenOne)
        .Add("W32/All.Zero", ImageSize, 1, 0x10, A, -0x80, zeros)
        .Add("W32/Zeros.Then.Two", ImageSize, 1, 0x10, A, -0x80, zerosThenTwo);
    EXPECT_EQ(Match(table, bytes), 2);
}

TEST(SignatureMatcher, ProbeOffsetsWrapAroundTheAddressSpace) {
    // Entry point 0x1100 - 0x1110 wraps to 0xFFFFFFF0: past every section, so the last section
    // maps it (0xFFFFFFF0 + 0x400 - 0x1000 = 0xFFFFF3F0), which lies past the end of the file,
    // so the RVA itself is used: a seek to a negative 32-bit offset, which fails.
    TestTable table;
    table.Add("W32/Wraps", ImageSize, 3, -0x1110, A, 0x10, A);
    EXPECT_EQ(Match(table, Image()), NoSignatureMatched);
    TestTable exact;
    exact.Add("W32/Exact", ImageSize, 3, 0x10, A, -0x80, B);
    EXPECT_EQ(Match(exact, Image()), 0);
}

TEST(SignatureMatcher, ATableThatBeginsWithItsTerminatorHasNoCandidates) {
    TestTable empty;
    int reads = 0;
    EXPECT_EQ(Match(empty, Image(), &reads), NoSignatureMatched);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(empty.table().begin(), empty.table().end());
}

} // namespace
