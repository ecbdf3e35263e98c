// CheckEncodedFile on the hosts file of a machine: the match, its counters and texts, each
// action's line, and the one unscrambling of the built-in pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/encoded_file_check.h"
#include "engine/encoded_file_table.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/win_files.h"
#include "platform/machine/builder.h"
#include "tests/engine/infected_samples.h"
#include "tests/engine/report_window.h"
#include "tools/encoded_sample/encoded_sample.h"

namespace {

// Each test runs CheckEncodedFile on a file holding the worm sample's text and checks the result:
// 1 for a match, 0 otherwise. It also checks the counters, the texts left in scanState, the report
// line for the chosen action, and whether the file remains. The name passed in is not the one
// reported; lines and threatName take the built-in record's name. That record is read from
// EncodedFileSignatureStored, and the process-wide EncodedFileSignatureTable has its pattern
// unscrambled in place on the first check only, which EncodedPatternsUnscrambled tracks.
const char kHosts[] = "C:\\WINDOWS\\system32\\drivers\\etc\\hosts";

// Returns a fresh copy of the sample text on each call, so every file gets its own.
std::string Sample() { return WormCopy(); }

bool Exists(const char* path) { return win::GetFileAttributesA(path) != win::INVALID_FILE_ATTRIBUTES; }

class EncodedFileCheck : public ::testing::Test {
  protected:
    void SetUp() override { platform::UseVirtualClock(); }
};

TEST_F(EncodedFileCheck, TheBuiltInRecordAsStored) {
    const EncodedFileSignature record(EncodedFileSignatureStored);
    ASSERT_EQ(EncodedFileSignatureTableSize, EncodedFileSignatureSize);
    EXPECT_EQ(record.name(), "W32/Nyxem.Worm");
    EXPECT_EQ(record.declaredSize(), 134042);
    EXPECT_EQ(record.position(), 1888);
    EXPECT_EQ(record.patternLength(), 100);
    EXPECT_EQ(record.window(), EncodedHeadWindow);
    EXPECT_EQ(record.matchKind(), EncodedMatchAnywhere);
    EXPECT_EQ(record.sizeKind(), 18);
    // In clear the pattern holds no whitespace byte (it could never match); stored, it is not
    // the clear text, so the table is not readable as it stands.
    const std::vector<unsigned char> clear = encsample::ClearPattern(
        std::span<const unsigned char>(EncodedFileSignatureStored, EncodedFileSignatureTableSize), 0);
    ASSERT_EQ(clear.size(), 100u);
    EXPECT_TRUE(std::none_of(clear.begin(), clear.end(), engine::IsEncodedWhitespace));
    EXPECT_FALSE(std::equal(clear.begin(), clear.end(), record.pattern()));
}

TEST_F(EncodedFileCheck, AMatchIsCountedAndRemovedUnderTheRecordsName) {
    auto machine = platform::MachineBuilder().File(kHosts, Sample()).Install();
    ReportWindow window;
    // The name passed below is "W32/Crypt.Trojan", but the line, threatName and the counters
    // follow the record that matched.
    scanState.action = ActionRemove;
    EXPECT_EQ(CheckEncodedFile("W32/Crypt.Trojan", kHosts), 1);
    EXPECT_EQ(window.lines(), (std::vector<std::string>{
                                  "C:\\WINDOWS\\system32\\drivers\\etc\\hosts     W32/Nyxem.Worm removed"}));
    EXPECT_FALSE(Exists(kHosts));
    EXPECT_EQ(scanState.filesInfected, 1);
    EXPECT_EQ(scanState.filesRemoved, 1);
    EXPECT_EQ(scanState.threatName.view(), "W32/Nyxem.Worm");
    EXPECT_EQ(scanState.displayPath.view(), kHosts);
}

TEST_F(EncodedFileCheck, EachActionHasItsOwnLine) {
    const struct {
        ActionCode action;
        bool readOnly;
        std::vector<std::string> lines;
        bool remains;
        int removed;
    } cases[] = {
        {ActionDelete, false, {"C:\\dir\\copy.uue     W32/Nyxem.Worm removed"}, false, 1},
        // One attempt, no attribute reset: a read-only copy stays.
        {ActionRemove, true, {"C:\\dir\\copy.uue     W32/Nyxem.Worm Remove failed"}, true, 0},
        {ActionRename, false, {"C:\\dir\\copy.uue     W32/Nyxem.Worm renamed"}, false, 0},
        {ActionLeave, false, {"C:\\dir\\copy.uue     W32/Nyxem.Worm Not Disinfected As Per User's Selection"},
         true, 0},
        {0, false, {}, true, 0},
        {104, false, {}, true, 0},
    };
    // Each row gets a fresh machine; only the Remove row makes the copy read-only, which the check
    // does not reset, so that copy stays.
    for (const auto& c : cases) {
        platform::MachineBuilder builder;
        builder.File("C:\\dir\\copy.uue", Sample());
        if (c.readOnly) builder.ReadOnly("C:\\dir\\copy.uue");
        auto machine = builder.Install();
        ReportWindow window;
        scanState.action = c.action;
        // Codes 0 and 104 still return 1 and count an infection, but they write no line and leave
        // the file.
        EXPECT_EQ(CheckEncodedFile("W32/Crypt.Trojan", "C:\\dir\\copy.uue"), 1) << c.action;
        EXPECT_EQ(window.lines(), c.lines) << c.action;
        EXPECT_EQ(Exists("C:\\dir\\copy.uue"), c.remains) << c.action;
        EXPECT_EQ(scanState.filesInfected, 1) << c.action;
        EXPECT_EQ(scanState.filesRemoved, c.removed) << c.action;
        if (c.action == ActionRename) {
            // Renaming replaces the character after the last dot with V, so "copy.uue" becomes
            // "copy.Vue".
            EXPECT_TRUE(Exists("C:\\dir\\copy.Vue"));
        }
    }
}

TEST_F(EncodedFileCheck, APlainOrMissingFileIsNoMatch) {
    auto machine = platform::MachineBuilder().File("C:\\dir\\begin.txt", "begin and nothing more\r\n").Install();
    ReportWindow window;
    scanState.action = ActionRemove;
    // This machine has no hosts file, the text file starts with "begin" but holds nothing encoded,
    // and the third path is missing: all three return 0 and count nothing.
    EXPECT_EQ(CheckEncodedFile("W32/Crypt.Trojan", kHosts), 0);
    EXPECT_EQ(CheckEncodedFile("W32/Crypt.Trojan", "C:\\dir\\begin.txt"), 0);
    EXPECT_EQ(CheckEncodedFile("W32/Crypt.Trojan", "C:\\dir\\missing"), 0);
    EXPECT_TRUE(window.lines().empty());
    EXPECT_EQ(scanState.filesInfected, 0);
    EXPECT_TRUE(Exists(kHosts));
}

TEST_F(EncodedFileCheck, ThePatternIsUnscrambledOnceInPlace) {
    auto machine = platform::MachineBuilder().File("C:\\a.uue", Sample()).File("C:\\b.uue", Sample()).Install();
    ReportWindow window;
    scanState.action = ActionLeave;
    // The table is shared by the whole process, so an earlier test may already have unscrambled
    // it; the expected bytes are the snapshot toggled once, and only if it was still scrambled.
    const bool before = EncodedPatternsUnscrambled();
    const std::vector<unsigned char> first(EncodedFileSignatureTable,
                                           EncodedFileSignatureTable + EncodedFileSignatureTableSize);
    EXPECT_EQ(CheckEncodedFile("W32/Crypt.Trojan", "C:\\a.uue"), 1);
    EXPECT_TRUE(EncodedPatternsUnscrambled());
    std::vector<unsigned char> expected = first;
    if (!before) ToggleEncodedPattern(expected.data());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), EncodedFileSignatureTable));
    // A second call leaves the table alone, and the pattern still matches.
    EXPECT_EQ(CheckEncodedFile("W32/Crypt.Trojan", "C:\\b.uue"), 1);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), EncodedFileSignatureTable));
    // Each matching call counts one infection, even though the leave action keeps both files.
    EXPECT_EQ(scanState.filesInfected, 2);
}

} // namespace
