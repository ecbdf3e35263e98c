// scrubwell-sigtool's commands, run in the process on real files in a temporary folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/signature_table.h"
#include "tools/scrubwell-sigtool/sigtool.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string out, err;
};

// Runs the tool in this process and keeps its status and both output streams as text.
Outcome Sigtool(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = sigtool::RunSigtool(args, out, err);
    return {status, out.str(), err.str()};
}

// Splits the text at each LF and drops the LF; a last line without an LF is still kept.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class SigtoolFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random seed and the test name give each test a folder of its own, and TearDown
        // removes it with everything inside.
        folder_ = fs::temp_directory_path() /
                  ("sigtool-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string Path(const char* name) const { return (folder_ / name).string(); }
    fs::path folder_;
};

TEST(Sigtool, ListsTheTableWithAHeaderLine) {
    const Outcome run = Sigtool({"list"});
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string> lines = Lines(run.out);
    // 807 lines: the header plus one line for each of the 806 records, starting at index 0.
    ASSERT_EQ(lines.size(), 807u);
    EXPECT_EQ(lines[0], "index\tname\tfileSize\tsizeMode\tprobe1Offset\tprobe1Pattern\t"
                        "probe2Offset\tprobe2Pattern");
    EXPECT_EQ(lines[1], "0\tW32/Crypt.T.Trojan\t581632\t1\t-258789\t"
                        "25001f3080488cafd04339a7c20b27ea1ab3a7ec\t-80003\t"
                        "219010b784fd9428bc8442ef21d164a8220711c5");
}

TEST(Sigtool, DumpsTheCompiledBytes) {
    const Outcome run = Sigtool({"dump"});
    ASSERT_EQ(run.status, 0);
    // 806 records of 108 bytes plus 108 bytes more, compared byte for byte with
    // EntryPointSignatureTable.
    ASSERT_EQ(run.out.size(), 806u * 108 + 108);
    EXPECT_EQ(std::memcmp(run.out.data(), EntryPointSignatureTable, run.out.size()), 0);
}

TEST(Sigtool, StatsNameEachProperty) {
    const Outcome run = Sigtool({"stats"});
    ASSERT_EQ(run.status, 0);
    // Each property line is a tab-separated name and count; the last line is the row for a single
    // name.
    for (const char* line :
         {"records\t806\n", "distinct names\t275\n", "names in more than one run\t31\n",
          "distinct sizes\t372\n", "sizes shared by different names\t59\n",
          "probe1 before the entry point\t527\n", "probe2 before the entry point\t323\n",
          "W32/Crypt.Da.Trojan\t74\t2\n"}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    }
}

TEST_F(SigtoolFiles, SampleThenMatch) {
    // Record 713 gives a 139264-byte file, which the match below names.
    ASSERT_EQ(Sigtool({"sample", "713", Path("da.exe")}).status, 0);
    EXPECT_EQ(fs::file_size(Path("da.exe")), 139264u);
    {
        std::ofstream text(Path("notes.txt"));
        text << "not a program\n";
    }
    // A sample with its patterns wiped: a PE image that matches nothing.
    std::vector<char> bytes;
    {
        std::ifstream in(Path("da.exe"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The first 0x200 bytes are kept, so the file still reads as a PE image while nothing after
    // them can match.
    std::fill(bytes.begin() + 0x200, bytes.end(), 0);
    {
        std::ofstream out(Path("clean.exe"), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const Outcome run = Sigtool({"match", Path("da.exe"), Path("notes.txt"), Path("clean.exe")});
    EXPECT_EQ(run.status, 0);
    // One line per file, in the order given: the path, the record index or '-', then the name or
    // the reason nothing matched.
    EXPECT_EQ(run.out, Path("da.exe") + "\t713\tW32/Crypt.Da.Trojan\n" + Path("notes.txt") +
                           "\t-\tnot a PE image\n" + Path("clean.exe") + "\t-\tclean\n");
}

TEST_F(SigtoolFiles, PeMapShowsTheHeadersAndEachMapping) {
    ASSERT_EQ(Sigtool({"sample", "507", Path("gw.exe")}).status, 0);
    // Two RVAs to map, one in decimal and one in hex.
    const Outcome run = Sigtool({"pe-map", Path("gw.exe"), "0", "0x7fffffff"});
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("entry=0x", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" headers=0x00000200 sections=2"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "0x00000000 -> 0x00000200"); // offset 0 becomes SizeOfHeaders
    EXPECT_EQ(lines[2], "0x7fffffff -> 0x7fffffff"); // past the file: the RVA itself

    {
        std::ofstream text(Path("notes.txt"));
        text << "MZ but nothing more\n";
    }
    // A file that starts with MZ but has nothing after it is refused with status 1, and the reason
    // goes to out rather than err.
    const Outcome refused = Sigtool({"pe-map", Path("notes.txt"), "1000"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "not a PE image\n");
}

// The cases are: no command, an unknown command, an extra argument, record 806 (past the last
// index, 805), a negative or non-numeric record, sample without a path, match without files,
// pe-map without an RVA, and an RVA that is not a number.
TEST(Sigtool, BadArgumentsGiveTheUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"list", "extra"},
        {"sample", "806", "x.exe"},
        {"sample", "-1", "x.exe"},
        {"sample", "twelve", "x.exe"},
        {"sample", "12"},
        {"match"},
        {"pe-map", "x.exe"},
        {"pe-map", "x.exe", "zz"},
    };
    for (const auto& args : cases) {
        const Outcome run = Sigtool(args);
        EXPECT_EQ(run.status, 2) << testing::PrintToString(args);
        EXPECT_NE(run.err.find("usage:"), std::string::npos) << testing::PrintToString(args);
        // A refusal writes nothing to out.
        EXPECT_TRUE(run.out.empty());
    }
}

// A file that cannot be opened gives status 1, not the usage status 2.
TEST(Sigtool, AFileThatCannotBeOpenedIsAnError) {
    const Outcome run = Sigtool({"match", "/nonexistent/file.exe"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot be opened"), std::string::npos);
}

} // namespace
