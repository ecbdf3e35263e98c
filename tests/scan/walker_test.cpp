// The directory walk on a built machine: what the current-file label shows and what the checks
// report, in order; the counters; the Program Files preparation; paths past the 260-byte texts;
// the stop request.
#include "platform/kernel/clock.h"
#include "platform/kernel/win_files.h"
#include "platform/machine/builder.h"
#include "platform/user/win_user.h"
#include "scan/walker.h"
#include "tests/scan/scan_samples.h"
#include "tests/state/notification_log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using platform::DriveType;
using platform::MachineBuilder;

bool Exists(const std::string& path) {
    return win::GetFileAttributesA(path.c_str()) != win::INVALID_FILE_ATTRIBUTES;
}

class WalkerTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::UseVirtualClock(); }
};

TEST_F(WalkerTest, ShowsEveryEntryAndExaminesAFoldersFilesBeforeItsSubfolders) {
    auto machine = MachineBuilder()
                       .File("C:\\data\\a.exe", TrojanFile())
                       .File("C:\\data\\b.txt", CleanFile)
                       .File("C:\\data\\c.exe", TrojanFile())
                       .Folder("C:\\data\\empty")
                       .File("C:\\data\\sub\\d.exe", TrojanFile())
                       .Install();
    NotificationLog log;
    EXPECT_EQ(WalkDirectory("C:\\data\\*.*"), 4);
    EXPECT_EQ(log.entries(), (std::vector<std::string>{
                                 "show C:\\data\\.",
                                 "show C:\\data\\..",
                                 "show C:\\data\\a.exe",
                                 "line " + RemovedLine("C:\\data\\a.exe"),
                                 "show C:\\data\\b.txt",
                                 "show C:\\data\\c.exe",
                                 "line " + RemovedLine("C:\\data\\c.exe"),
                                 "show C:\\data\\empty",
                                 "show C:\\data\\sub",
                                 "show C:\\data\\empty\\.",
                                 "show C:\\data\\empty\\..",
                                 "show C:\\data\\sub\\.",
                                 "show C:\\data\\sub\\..",
                                 "show C:\\data\\sub\\d.exe",
                                 "line " + RemovedLine("C:\\data\\sub\\d.exe"),
                             }));
    EXPECT_EQ(scanState.filesScanned, 4);
    EXPECT_EQ(scanState.filesInfected, 3);
    EXPECT_FALSE(Exists("C:\\data\\sub\\d.exe"));
    EXPECT_TRUE(Exists("C:\\data\\b.txt"));
}

// Links in the drive: one that loops back meets its folder a second time, one that leads
// out of the drive would reach the host; the walk sees neither, and each folder once.
TEST_F(WalkerTest, MeetsEveryFolderOnceAndNeverLeavesTheDrive) {
    auto machine = MachineBuilder()
                       .File("C:\\data\\a.txt", CleanFile)
                       .File("C:\\WINDOWS\\b.txt", CleanFile)
                       .Install();
    const std::filesystem::path drive = machine->FindDrive('C')->hostFolder;
    const std::filesystem::path outside = machine.folder() / "outside";
    std::filesystem::create_directories(outside);
    const std::vector<unsigned char> trojan = TrojanFile();
    std::ofstream(outside / "v.exe", std::ios::binary)
        .write(reinterpret_cast<const char*>(trojan.data()),
               static_cast<std::streamsize>(trojan.size()));
    std::filesystem::create_symlink(".", drive / "loopself");
    std::filesystem::create_symlink("../..", drive / "WINDOWS" / "loopup");
    std::filesystem::create_symlink("data", drive / "alias");
    std::filesystem::create_symlink(outside, drive / "Shared");
    std::int32_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(drive)) {
        files += entry.is_regular_file() && !entry.is_symlink();
    }
    NotificationLog log;
    EXPECT_EQ(WalkDirectory("C:\\*.*"), files);
    EXPECT_EQ(scanState.filesInfected, 0);
    EXPECT_TRUE(std::filesystem::exists(outside / "v.exe"));
}

TEST_F(WalkerTest, ResultIsTheRunningTotalOfTheScan) {
    auto machine = MachineBuilder()
                       .File("C:\\one\\x.txt", CleanFile)
                       .File("C:\\two\\y.txt", CleanFile)
                       .Install();
    NotificationLog log;
    EXPECT_EQ(WalkDirectory("C:\\one\\*.*"), 1);
    EXPECT_EQ(WalkDirectory("C:\\two\\*.*"), 2);
    // A folder that does not exist: both searches find nothing.
    EXPECT_EQ(WalkDirectory("C:\\none\\*.*"), 2);
}

TEST_F(WalkerTest, MemoryModeExaminesTheOneFileWithoutCountingIt) {
    auto machine = MachineBuilder()
                       .File("C:\\WINDOWS\\evil.exe", TrojanFile())
                       .File("C:\\WINDOWS\\good.exe", CleanFile)
                       .Install();
    NotificationLog log;
    scanState.memoryMode = true;
    EXPECT_EQ(WalkDirectory("C:\\WINDOWS\\evil.exe"), 0);
    EXPECT_TRUE(scanState.processInfected);
    EXPECT_EQ(WalkDirectory("C:\\WINDOWS\\good.exe"), 0);
    EXPECT_FALSE(scanState.processInfected) << "cleared at every call";
    EXPECT_EQ(log.shown(),
              (std::vector<std::string>{"C:\\WINDOWS\\evil.exe", "C:\\WINDOWS\\good.exe"}));
    EXPECT_EQ(scanState.filesScanned, 0);
    EXPECT_EQ(scanState.filesInfected, 1);
    // Found, not acted on: the memory pass decides what follows.
    EXPECT_TRUE(Exists("C:\\WINDOWS\\evil.exe"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(WalkerTest, ShowsLongPathsShortenedToSixtyCharacters) {
    const std::string folder = "C:\\a folder with a rather long name\\and another one below it";
    const std::string file = folder + "\\file.txt";
    auto machine = MachineBuilder().File(file, CleanFile).Install();
    NotificationLog log;
    WalkDirectory((folder + "\\*.*").c_str());
    ASSERT_EQ(log.shown().size(), 3u);
    EXPECT_EQ(log.shown()[2], "C:\\a folder with a rather lon..another one below it\\file.txt");
    EXPECT_EQ(log.shown()[2].size(), 60u);
}

TEST_F(WalkerTest, APatternWithoutADotCannotBeCut) {
    auto machine = MachineBuilder().File("C:\\data\\a.txt", CleanFile).Install();
    NotificationLog log;
    EXPECT_EQ(WalkDirectory("C:\\data\\*"), -1);
    EXPECT_EQ(scanState.filesScanned, 0);
}

// A chain of folders of 20-character names on drive D:, which stands on a host folder (the
// machine itself refuses paths Windows could not hold): the folder at depth k has a path of
// 2 + 21k characters and holds f.bin, a trojan file. Depth 11 is the last whose file path fits
// the 259 characters of a path text; depth 12's folder (254) still fits with its pattern
// "\*.*" (258), its file (260) does not; depth 13 and below cannot be reached.
constexpr int kDeepest = 14;
std::string DeepName(int k) {
    return "folder-at-depth-" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "--";
}
std::string DeepFolder(int depth) {
    std::string path = "D:";
    for (int k = 1; k <= depth; ++k)
        path += "\\" + DeepName(k);
    return path;
}

class DeepTree {
  public:
    DeepTree() {
        static int serial = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("scan-deep-tree-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        const auto trojan = TrojanFile();
        std::filesystem::path folder = root_;
        for (int k = 1; k <= kDeepest; ++k) {
            folder /= DeepName(k);
            std::filesystem::create_directories(folder);
            std::ofstream(folder / "f.bin", std::ios::binary)
                .write(reinterpret_cast<const char*>(trojan.data()),
                       static_cast<std::streamsize>(trojan.size()));
        }
        std::filesystem::create_directories(root_ / "zzz");
        std::ofstream(root_ / "zzz" / "last.txt") << CleanFile;
    }
    ~DeepTree() { std::filesystem::remove_all(root_); }
    // f.bin at depth k, on the host (the machine cannot name the deeper ones).
    bool TrojanLeft(int k) const {
        std::filesystem::path file = root_;
        for (int i = 1; i <= k; ++i)
            file /= DeepName(i);
        return std::filesystem::exists(file / "f.bin");
    }
    MachineBuilder Machine() const {
        MachineBuilder builder;
        builder.Drive('D', DriveType::Fixed, root_);
        return builder;
    }

  private:
    std::filesystem::path root_;
};

TEST_F(WalkerTest, SkipsWhatTheTwoHundredSixtyByteTextsCannotHoldAndGoesOn) {
    ASSERT_EQ(DeepFolder(1).size(), 23u);
    ASSERT_EQ(DeepFolder(12).size(), 254u);
    DeepTree tree;
    auto machine = tree.Machine().Install();
    NotificationLog log;
    EXPECT_EQ(WalkDirectory("D:\\*.*"), 11 + 1);
    EXPECT_EQ(scanState.filesInfected, 11);
    EXPECT_FALSE(tree.TrojanLeft(11));
    EXPECT_TRUE(tree.TrojanLeft(12));
    for (const std::string& shown : log.shown())
        EXPECT_LE(shown.size(), 60u);
    // After the deep branch the walk went on with the next folder of the root.
    EXPECT_EQ(log.shown().back(), "D:\\zzz\\last.txt");
}

// What the walk could not look at is counted and listed with its reason: the file and the
// folder past the 260-byte texts, a file that cannot be opened (not counted as scanned), a
// folder that cannot be listed. The folder pass, which repeats the search, adds nothing.
TEST_F(WalkerTest, CountsAndListsWhatItCouldNotLookAt) {
    DeepTree tree;
    auto machine = tree.Machine().Lock("D:\\zzz\\last.txt").Install();
    std::filesystem::create_directories(machine.Host("D:\\zzz") / "bad?name");
    NotificationLog log;
    EXPECT_EQ(WalkDirectory("D:\\*.*"), 11);
    EXPECT_EQ(scanState.filesInfected, 11);
    const auto& skipped = scanState.skipped.entries();
    ASSERT_EQ(skipped.size(), 4u);
    EXPECT_EQ(scanState.skipped.count(), 4);
    EXPECT_EQ(skipped[0].path, DeepFolder(12) + "\\f.bin");
    EXPECT_EQ(skipped[0].reason, SkipReason::PathTooLong);
    EXPECT_EQ(skipped[1].path, DeepFolder(13));
    EXPECT_EQ(skipped[1].reason, SkipReason::PathTooLong);
    EXPECT_EQ(skipped[2].path, "D:\\zzz\\last.txt");
    EXPECT_EQ(skipped[2].reason, SkipReason::FileUnreadable);
    EXPECT_EQ(skipped[3].path, "D:\\zzz\\bad?name\\");
    EXPECT_EQ(skipped[3].reason, SkipReason::FolderUnlisted);
    EXPECT_STREQ(SkipReasonText(skipped[1].reason), "path too long");
}

TEST(SkippedEntries, KeepsTheFirstThousandAndCountsThemAll) {
    SkippedEntries skipped;
    for (int i = 0; i < 1005; ++i)
        skipped.Add("C:\\f" + std::to_string(i), SkipReason::FileUnreadable);
    EXPECT_EQ(skipped.count(), 1005);
    ASSERT_EQ(skipped.entries().size(), SkippedEntries::KeptEntries);
    EXPECT_EQ(skipped.entries().back().path, "C:\\f999");
}

TEST_F(WalkerTest, StopRequestDuringADeepWalkEndsEveryLevelAtItsNextPump) {
    DeepTree tree;
    auto machine = tree.Machine().Install();
    NotificationLog log;
    int shown = 0;
    // A quit request arrives while the 30th entry is shown, deep in the tree.
    log.onShow = [&] {
        if (++shown == 30) win::PostQuitMessage(0);
    };
    EXPECT_EQ(WalkDirectory("D:\\*.*"), 0);
    EXPECT_TRUE(scanState.stopRequested);
    EXPECT_EQ(log.shown().size(), 30u) << "nothing is shown after the stop";
    const int examined = scanState.filesScanned;
    EXPECT_GT(examined, 0);
    EXPECT_EQ(scanState.filesInfected, examined)
        << "the entry shown at the stop was still examined, none after it";
}

struct ProgramFilesCase {
    const char* name;
    std::vector<std::string> folders; // on drive D:
    const char* pattern;
    int pending;
    int visited;
};

class ProgramFilesTest : public WalkerTest,
                         public ::testing::WithParamInterface<ProgramFilesCase> {};

TEST_P(ProgramFilesTest, DriveRootPreparesTheFollowUp) {
    const ProgramFilesCase& c = GetParam();
    MachineBuilder builder;
    builder.Drive('D', DriveType::Fixed);
    for (const std::string& f : c.folders)
        builder.File(f + "\\x.txt", CleanFile);
    auto machine = builder.Install();
    NotificationLog log;
    WalkDirectory("D:\\*.*");
    EXPECT_EQ(scanState.programFilesPattern.view(), c.pattern);
    EXPECT_EQ(scanState.programFilesPending, c.pending);
    EXPECT_EQ(scanState.programFilesVisited, c.visited);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ProgramFilesTest,
    ::testing::Values(
        ProgramFilesCase{"Present", {"D:\\Program Files\\app"}, "D:\\Program Files\\*.*", 1, 1},
        // Found by the existence test, which ignores case; not by the walk's own test.
        ProgramFilesCase{"InCapitals", {"D:\\PROGRAM FILES\\app"}, "D:\\Program Files\\*.*", 1, 0},
        ProgramFilesCase{"Missing", {"D:\\data"}, "D:\\Program Files", 0, 0},
        ProgramFilesCase{
            "OnlyDeeper", {"D:\\data\\Program Files\\app"}, "D:\\Program Files", 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkerTest, OnlyADriveRootPatternPreparesTheFollowUp) {
    auto machine = MachineBuilder()
                       .Drive('D', DriveType::Fixed)
                       .File("D:\\Program Files\\x.txt", CleanFile)
                       .Install();
    NotificationLog log;
    scanState.programFilesPattern.Set("kept");
    WalkDirectory("D:\\Program Files\\*.*");
    EXPECT_EQ(scanState.programFilesPattern.view(), "kept");
    EXPECT_EQ(scanState.programFilesPending, 0);
}

} // namespace
