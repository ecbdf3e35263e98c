// The encoded-file check on files held in memory, against tables of the test's own (patterns in
// clear, as the program holds them after unscrambling).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/encoded_matcher.h"
#include "engine/memory_file_view.h"

namespace {

using engine::EncodedWindows;

// A table built record by record, patterns stored in clear.
class ClearTable {
  public:
    // Add takes patternLength from the text only when the caller left it 0, so an explicit length
    // is kept. It copies at most EncodedPatternCapacity bytes into clearPattern, encodes the
    // record, runs ToggleEncodedPattern on it and appends it. It returns *this so records chain,
    // as the two-record table test does.
    ClearTable& Add(EncodedFileSignatureFields f, const std::string& pattern) {
        f.patternLength = f.patternLength ? f.patternLength : static_cast<std::uint16_t>(pattern.size());
        std::memcpy(f.clearPattern, pattern.data(), std::min(pattern.size(), EncodedPatternCapacity));
        unsigned char record[EncodedFileSignatureSize];
        // EXPECT rather than ASSERT: a record that fails to encode marks the test failed without
        // leaving Add.
        EXPECT_TRUE(EncodeEncodedFileSignature(f, record));
        ToggleEncodedPattern(record);
        bytes_.insert(bytes_.end(), record, record + EncodedFileSignatureSize);
        return *this;
    }
    std::vector<unsigned char>& bytes() { return bytes_; }

  private:
    // Records lie end to end, EncodedFileSignatureSize bytes each. MatchEncodedTable walks them in
    // this order and returns the index of the first that matches, as the two-record test's
    // expected 1 shows.
    std::vector<unsigned char> bytes_;
};

// Anywhere is the base record: search the whole chosen window, the head one by default. The size
// cases below show that a record with sizeKind 18 still matches with declaredSize 1 on a 3000-byte
// file.
EncodedFileSignatureFields Anywhere(std::int16_t window = EncodedHeadWindow) {
    EncodedFileSignatureFields f;
    f.name = "W32/Test.Worm";
    f.window = window;
    f.matchKind = EncodedMatchAnywhere;
    f.sizeKind = 18;
    return f;
}

// matchKind 0 makes a fixed-position record. The pattern must start at `position` counted from the
// head window's start, or for the tail window counted back from its end.
EncodedFileSignatureFields AtPosition(std::int16_t window, std::int16_t position) {
    EncodedFileSignatureFields f = Anywhere(window);
    f.matchKind = 0;
    f.position = position;
    return f;
}

// Counts the reads the check asks for.
class CountingView final : public engine::FileView {
  public:
    // bytes_ is declared before inner_, so it is built first and inner_ is built over a filled
    // vector; C++ initialises members in declaration order, not in the order of this list.
    explicit CountingView(const std::string& text) : bytes_(text.begin(), text.end()), inner_(bytes_) {}
    std::int32_t Seek(std::int32_t offset) override { return inner_.Seek(offset); }
    // Each requested count is logged before the read is forwarded, so a test can compare the exact
    // read sizes, e.g. {5, 4095}: five bytes for the begin test, then the whole file.
    std::int32_t Read(void* buffer, std::uint32_t count) override {
        reads.push_back(count);
        return inner_.Read(buffer, count);
    }
    std::int32_t Length() override { return inner_.Length(); }
    std::vector<std::uint32_t> reads;

  private:
    std::vector<unsigned char> bytes_;
    engine::MemoryFileView inner_;
};

// 17 bytes with no whitespace, so stripping never changes it and the 'a' filler cannot complete it
// by accident.
const std::string kPattern = "Q9x!kL#77uv%Pq@wZ";

// "begin" and filler without whitespace up to `size` bytes, `insert` placed at `at`.
std::string FileOf(std::size_t size, const std::string& insert = "", std::size_t at = 0) {
    std::string text(size, 'a');
    // The first five bytes become "begin" so IsBeginFile accepts the file; replace overwrites in
    // place and keeps the length at `size`.
    text.replace(0, 5, "begin");
    // The insert overwrites filler, so the text keeps `size` bytes as long as at + insert.size()
    // <= size.
    if (!insert.empty()) text.replace(at, insert.size(), insert);
    return text;
}

// Each call makes a fresh CountingView but reuses the caller's windows, so a later call runs over
// storage an earlier call filled; FixedPositionNeverReadsOutsideTheWindowsData depends on that.
int Match(const std::string& text, ClearTable& table, EncodedWindows& windows) {
    CountingView file(text);
    return engine::MatchEncodedTable(file, table.bytes(), windows);
}

class EncodedMatcher : public ::testing::Test {
  protected:
    // Shared by every Match call within one test; each test gets a new fixture and so new windows.
    std::unique_ptr<EncodedWindows> windows_ = std::make_unique<EncodedWindows>();
};

TEST_F(EncodedMatcher, BeginTestIgnoresCaseButNotWhatComesBefore) {
    const struct {
        std::string start;
        int expected;
    } cases[] = {
        {"begin 644 x", 1}, {"BEGIN 644 x", 1}, {"Begin", 1}, {" begin 644 x", 0},
        {"\xEF\xBB\xBF" "begin", 0}, {"begi", 0}, {std::string("beg\0n", 5), 0}, {"bogin", 0},
    };
    // IsBeginFile gives 1 only when the first five bytes spell begin in any letter case. A leading
    // blank, bytes before the word, a four-byte file, an embedded zero or one wrong letter all
    // give 0.
    for (const auto& c : cases) {
        CountingView file(c.start);
        EXPECT_EQ(engine::IsBeginFile(file), c.expected) << c.start;
    }
}

TEST_F(EncodedMatcher, StripsTheSixWhitespaceBytesOnly) {
    // Only bytes 9 through 13 and the blank go. The neighbours 8 and 14, zero, 0xA0 and 0x85 stay,
    // so 14 bytes shrink to 8 and the return is that kept count.
    const unsigned char source[] = {'a', 9, 'b', 10, 11, 12, 13, ' ', 'c', 0, 0xA0, 0x85, 8, 14};
    unsigned char target[sizeof source] = {};
    const std::size_t n = engine::StripWhitespace(source, target, sizeof source);
    const unsigned char expected[] = {'a', 'b', 'c', 0, 0xA0, 0x85, 8, 14};
    ASSERT_EQ(n, sizeof expected);
    EXPECT_EQ(std::memcmp(target, expected, n), 0);
}

TEST_F(EncodedMatcher, FindPatternRunsIntoTheZerosBehindTheDataButNotPastTheBuffer) {
    // FindPattern only starts a comparison below `length`, but the comparison may run on into the
    // buffer past `length`, up to its size. Here "xyz" sits at 12..14 and the buffer is 16 long.
    // withZero at 12 reads 12..15 and is found, tooLong would need byte 16, and with length 12 the
    // start 12 is no candidate.
    std::vector<unsigned char> buffer(16, 0);
    std::memcpy(buffer.data() + 12, "xyz", 3);
    const unsigned char withZero[] = {'x', 'y', 'z', 0};
    EXPECT_EQ(engine::FindPattern(buffer, 15, withZero, 4), 1);   // the 0 behind the data
    const unsigned char tooLong[] = {'x', 'y', 'z', 0, 0};
    EXPECT_EQ(engine::FindPattern(buffer, 15, tooLong, 5), 0);    // would run past the buffer
    EXPECT_EQ(engine::FindPattern(buffer, 12, withZero, 4), 0);   // candidate outside the length
    const unsigned char later[] = {'y', 'z'};
    EXPECT_EQ(engine::FindPattern(buffer, 15, later, 2), 1);
}

TEST_F(EncodedMatcher, PatternSplitByLineBreaksBlanksAndTabsStillMatches) {
    ClearTable table;
    table.Add(Anywhere(), kPattern);
    // CR LF, a tab and blanks inside the pattern are stripped before the search, so the split text
    // still matches. A changed last byte gives no match.
    const std::string split = "Q9x!kL\r\n#77u\t v%\r\n  Pq@wZ";
    EXPECT_EQ(Match(FileOf(2000, split, 700), table, *windows_), 0);
    EXPECT_EQ(Match(FileOf(2000, "Q9x!kL#77uv%Pq@wY", 700), table, *windows_), engine::NoEncodedMatch);
    // A capitalised begin line passes the begin test; with a leading blank the begin test fails,
    // and so does the whole check.
    EXPECT_EQ(Match("BEGIN 644 copy\r\n" + split + "\r\nend\r\n", table, *windows_), 0);
    EXPECT_EQ(Match(" begin 644 copy\r\n" + split, table, *windows_), engine::NoEncodedMatch);
}

TEST_F(EncodedMatcher, FileOf4095BytesIsReadOnceAndSearchedToItsEnd) {
    ClearTable table;
    table.Add(Anywhere(), kPattern);
    // The pattern ends on the file's last byte, at 4095 - 17 = 4078.
    const std::string text = FileOf(4095, kPattern, 4095 - kPattern.size());
    CountingView file(text);
    EXPECT_EQ(engine::MatchEncodedTable(file, table.bytes(), *windows_), 0);
    // Below 4096 bytes the file is read once whole after the five-byte begin test, and head and
    // tail both hold those 4095 bytes.
    EXPECT_EQ(file.reads, (std::vector<std::uint32_t>{5, 4095}));
    EXPECT_EQ(windows_->headLength, 4095u);
    EXPECT_EQ(windows_->tailLength, 4095u);
}

TEST_F(EncodedMatcher, FileOf4096BytesIsReadTwiceIntoBothWindowsWithoutWhitespace) {
    ClearTable table;
    table.Add(Anywhere(EncodedTailWindow), kPattern);
    std::string text = FileOf(4096, kPattern, 4000);
    text[100] = '\n';
    text[101] = ' ';
    CountingView file(text);
    EXPECT_EQ(engine::MatchEncodedTable(file, table.bytes(), *windows_), 0);
    // At 4096 bytes a second 4096-byte read fills the tail window as well.
    EXPECT_EQ(file.reads, (std::vector<std::uint32_t>{5, 4096, 4096}));
    // The newline and blank at 100 and 101 are stripped from both windows: 4096 - 2 = 4094.
    ASSERT_EQ(windows_->headLength, 4094u);
    ASSERT_EQ(windows_->tailLength, 4094u);
    EXPECT_EQ(std::memcmp(windows_->head, windows_->tail, 4094), 0);
}

TEST_F(EncodedMatcher, LargerFileShowsOnlyItsFirstAndLast4096Bytes) {
    ClearTable head, tail;
    head.Add(Anywhere(EncodedHeadWindow), kPattern);
    tail.Add(Anywhere(EncodedTailWindow), kPattern);
    const std::size_t size = 20000;
    const struct {
        std::size_t at;
        int inHead, inTail;
    } cases[] = {
        {3000, 0, engine::NoEncodedMatch},
        {10000, engine::NoEncodedMatch, engine::NoEncodedMatch},
        {size - 500, engine::NoEncodedMatch, 0},
        // Straddling the head window's end: its last bytes stand outside the window.
        {4096 - 8, engine::NoEncodedMatch, engine::NoEncodedMatch},
    };
    // For 20000 bytes only the first and last 4096 are searched. At 3000 only the head record
    // matches, at 10000 neither does, and at 19500 only the tail record matches. At 4088 the first
    // 8 pattern bytes lie in the head window and 9 past it, so neither matches.
    for (const auto& c : cases) {
        const std::string text = FileOf(size, kPattern, c.at);
        EXPECT_EQ(Match(text, head, *windows_), c.inHead) << c.at;
        EXPECT_EQ(Match(text, tail, *windows_), c.inTail) << c.at;
    }
}

// In the 3000-byte file with the pattern at 1000, head position 1000 matches. Tail position 2000
// also matches, since 3000 - 2000 = 1000. Head position 1001 misses by one byte.
TEST_F(EncodedMatcher, FixedPositionCountsFromTheHeadOrBackFromTheTailEnd) {
    const std::string text = FileOf(3000, kPattern, 1000);
    ClearTable atHead, fromTail, wrong;
    atHead.Add(AtPosition(EncodedHeadWindow, 1000), kPattern);
    fromTail.Add(AtPosition(EncodedTailWindow, 2000), kPattern);
    wrong.Add(AtPosition(EncodedHeadWindow, 1001), kPattern);
    EXPECT_EQ(Match(text, atHead, *windows_), 0);
    EXPECT_EQ(Match(text, fromTail, *windows_), 0);
    EXPECT_EQ(Match(text, wrong, *windows_), engine::NoEncodedMatch);
}

TEST_F(EncodedMatcher, FixedPositionNeverReadsOutsideTheWindowsData) {
    // A longer file first leaves its bytes in the windows' storage behind a shorter file's data.
    ClearTable table;
    table.Add(AtPosition(EncodedHeadWindow, 3000), kPattern);
    ASSERT_EQ(Match(FileOf(4000, kPattern, 3000), table, *windows_), 0);
    // Position 3000 is past this file's 1000 bytes, so no match is expected even though the
    // earlier file put the pattern there in storage.
    EXPECT_EQ(Match(FileOf(1000), table, *windows_), engine::NoEncodedMatch);

    // Positions at the data's end, past it, past the storage, before it: no match, no stray read
    // (the sanitizer build holds the reads to the storage).
    for (std::int16_t position : {std::int16_t{995}, std::int16_t{1000}, std::int16_t{4090},
                                  std::int16_t{32767}, std::int16_t{-1}, std::int16_t{-32768}}) {
        // Each position gets a head and a tail record. 995 leaves only 5 of the 17 bytes, 1000 is
        // the data's end, 4090 + 17 runs past 4096, and the other three are the int16 extremes.
        ClearTable head, tail;
        head.Add(AtPosition(EncodedHeadWindow, position), kPattern);
        tail.Add(AtPosition(EncodedTailWindow, position), kPattern);
        EXPECT_EQ(Match(FileOf(1000), head, *windows_), engine::NoEncodedMatch) << position;
        EXPECT_EQ(Match(FileOf(1000), tail, *windows_), engine::NoEncodedMatch) << position;
    }
    // A short pattern at the data's very end still matches: the copy stops at the data.
    ClearTable tailEnd;
    // Tail position 17 counts back to 1000 - 17 = 983, where FileOf places the pattern, so its
    // last byte is the data's last byte.
    tailEnd.Add(AtPosition(EncodedTailWindow, static_cast<std::int16_t>(kPattern.size())), kPattern);
    EXPECT_EQ(Match(FileOf(1000, kPattern, 1000 - kPattern.size()), tailEnd, *windows_), 0);
}

TEST_F(EncodedMatcher, RecordsThatCanNeverBeCandidates) {
    const std::string text = FileOf(3000, kPattern, 1000);
    // sized makes an Anywhere record with the given size kind and declared size.
    auto sized = [](std::int16_t kind, std::int32_t declared) {
        EncodedFileSignatureFields f = Anywhere();
        f.sizeKind = kind;
        f.declaredSize = declared;
        return f;
    };
    EncodedFileSignatureFields zeroLength = Anywhere();
    EncodedFileSignatureFields noWindow = Anywhere(2);
    const struct {
        EncodedFileSignatureFields fields;
        int expected;
    } cases[] = {
        {sized(EncodedSizeEqual, 3000), 0},
        {sized(EncodedSizeEqual, 3001), engine::NoEncodedMatch},
        {sized(EncodedSizeNear, 3000 + 4096), 0},
        {sized(EncodedSizeNear, 3000 - 4096), 0},
        {sized(EncodedSizeNear, 3000 + 4097), engine::NoEncodedMatch},
        {sized(18, 1), 0},
        {noWindow, engine::NoEncodedMatch},
    };
    // For the 3000-byte file, EncodedSizeEqual needs the exact length, so 3001 misses.
    // EncodedSizeNear accepts a declared size within 4096 either way: 7096 and -1096 match, 7097
    // does not. A record with window value 2 never matches.
    for (const auto& c : cases) {
        ClearTable table;
        table.Add(c.fields, kPattern);
        EXPECT_EQ(Match(text, table, *windows_), c.expected) << c.fields.sizeKind << " " << c.fields.declaredSize;
    }
    ClearTable empty;
    // A record with a zero-length pattern never matches.
    empty.Add(zeroLength, "");
    EXPECT_EQ(Match(text, empty, *windows_), engine::NoEncodedMatch);
    // A file shorter than the pattern.
    ClearTable table;
    // The pattern is 5 + 20 = 25 bytes. FileOf(24) is one byte short of it, while FileOf(25)
    // equals it exactly and matches.
    table.Add(Anywhere(), "begin" + std::string(20, 'a'));
    EXPECT_EQ(Match(FileOf(24), table, *windows_), engine::NoEncodedMatch);
    EXPECT_EQ(Match(FileOf(25), table, *windows_), 0);
}

TEST_F(EncodedMatcher, TableEndsWhereTheNextRecordWouldRunPastIt) {
    ClearTable table;
    table.Add(Anywhere(), "no such text").Add(Anywhere(), kPattern);
    const std::string text = FileOf(3000, kPattern, 1000);
    // The first record's text is absent, so the second record gives index 1.
    EXPECT_EQ(Match(text, table, *windows_), 1);
    // One byte short of two records leaves the second record incomplete, so the walk ends after
    // the first and nothing matches.
    table.bytes().resize(EncodedFileSignatureSize + EncodedFileSignatureSize - 1);
    EXPECT_EQ(Match(text, table, *windows_), engine::NoEncodedMatch);
}

TEST_F(EncodedMatcher, FilesTooShortForTheBeginTestNeverMatch) {
    ClearTable table;
    table.Add(Anywhere(), "b");
    // Each text is shorter than five bytes, so the begin test fails even where the one-byte
    // pattern is present.
    for (const std::string text : {"", "b", "begi"}) {
        EXPECT_EQ(Match(text, table, *windows_), engine::NoEncodedMatch) << text;
    }
}

} // namespace
