// The run without its window: which drives are walked, the Program Files follow-up, a run
// over one folder, and the closing words.
#include "platform/kernel/clock.h"
#include "platform/machine/builder.h"
#include "scan/scan_run.h"
#include "scan/walker.h"
#include "tests/scan/scan_samples.h"
#include "tests/state/notification_log.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::DriveType;
using platform::MachineBuilder;

// Runs RunScan, and the walker's two calls for the follow-up, on a machine that MachineBuilder
// builds and installs. Each test then checks what a NotificationLog recorded: the paths shown, the
// report lines and the scan state left behind. A NotificationLog resets scanState both when it is
// made and when it is destroyed. So every test sets scanState fields only after making its log,
// and a second log in one test starts from a fresh state.
class ScanRunTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::UseVirtualClock(); }
    // The drive letters of the entries shown.
    static std::set<char> DrivesShown(const NotificationLog& log) {
        std::set<char> drives;
        // Only entries with a colon at index 1 and more than two characters count, so "Scanning
        // completed" and a bare "C:" add no letter, while "G:\g.txt" adds 'G'.
        for (const std::string& shown : log.shown())
            if (shown.size() > 2 && shown[1] == ':') drives.insert(shown[0]);
        return drives;
    }
};

// A and B are fixed but lie below C, and D, E and F are not fixed, so G and Z are the only drives
// added here that get walked; C is expected even though this test adds no C drive.
TEST_F(ScanRunTest, WalksTheFixedDrivesFromCToZOnly) {
    auto machine = MachineBuilder()
                       .Drive('A', DriveType::Fixed)
                       .Drive('B', DriveType::Fixed)
                       .Drive('D', DriveType::Removable)
                       .Drive('E', DriveType::Cdrom)
                       .Drive('F', DriveType::Remote)
                       .Drive('G', DriveType::Fixed)
                       .Drive('Z', DriveType::Fixed)
                       .File("A:\\a.txt", CleanFile)
                       .File("B:\\b.txt", CleanFile)
                       .File("D:\\d.txt", CleanFile)
                       .File("E:\\e.txt", CleanFile)
                       .File("F:\\f.txt", CleanFile)
                       .File("G:\\g.txt", CleanFile)
                       .File("Z:\\z.txt", CleanFile)
                       .Install();
    NotificationLog log;
    // Set only after the log exists, because its constructor resets scanState.
    scanState.scanRoot.Set("!:");
    EXPECT_EQ(RunScan(), 1);
    EXPECT_EQ(DrivesShown(log), (std::set<char>{'C', 'G', 'Z'}));
    EXPECT_EQ(log.shown().back(), "Scanning completed");
    EXPECT_TRUE(scanState.keepReportList);
    EXPECT_FALSE(scanState.memoryMode);
}

struct FollowUpCase {
    const char* name;
    const char* folder;
    int timesWalked; // the file inside it
};

class FollowUpTest : public ScanRunTest, public ::testing::WithParamInterface<FollowUpCase> {};

// With the name as written, the drive walk visits the folder and the follow-up adds nothing, so
// x.txt is shown once. In capitals, the walk does not take the folder for Program Files, so the
// follow-up walks it again and x.txt is shown twice.
TEST_P(FollowUpTest, WalksAProgramFilesFolderTheWalkDidNotRecognise) {
    auto machine = MachineBuilder()
                       .Drive('D', DriveType::Fixed)
                       .File(std::string("D:\\") + GetParam().folder + "\\app\\x.txt", CleanFile)
                       .Install();
    NotificationLog log;
    // The walk of the drive, then its follow-up, as the run does them for every fixed drive.
    WalkDirectory("D:\\*.*");
    WalkProgramFilesFollowUp();
    // Counts shown paths on D: that end in "\x.txt"; the length test keeps compare inside the
    // string.
    int walked = 0;
    for (const std::string& shown : log.shown())
        if (shown.size() > 6 && shown.compare(shown.size() - 6, 6, "\\x.txt") == 0 &&
            shown[0] == 'D')
            ++walked;
    EXPECT_EQ(walked, GetParam().timesWalked);
    // Each showing of x.txt is one scan of it.
    EXPECT_EQ(scanState.filesScanned, GetParam().timesWalked);
}

INSTANTIATE_TEST_SUITE_P(Names, FollowUpTest,
                         ::testing::Values(FollowUpCase{"AsWritten", "Program Files", 1},
                                           FollowUpCase{"InCapitals", "PROGRAM FILES", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScanRunTest, ARootFolderIsWalkedAloneAndATooLongOneNotAtAll) {
    auto machine = MachineBuilder()
                       .File("C:\\data\\in.txt", CleanFile)
                       .File("C:\\other\\out.txt", CleanFile)
                       .Install();
    {
        NotificationLog log;
        scanState.scanRoot.Set("C:\\data");
        RunScan();
        EXPECT_EQ(scanState.filesScanned, 1);
        // Index 2, because the first two shown entries are the folder's "." and "..", and out.txt
        // in C:\other never appears.
        EXPECT_EQ(log.shown()[2], "C:\\data\\in.txt");
    }
    NotificationLog log;
    // With "\*.*" it would not fit the 260-byte pattern: cut, it would name another folder.
    scanState.scanRoot.Set("C:\\data\\" + std::string(250, 'x'));
    RunScan();
    EXPECT_EQ(scanState.filesScanned, 0);
    // Nothing is walked or shown except the closing words.
    EXPECT_EQ(log.shown(), (std::vector<std::string>{"Scanning completed"}));
}

TEST_F(ScanRunTest, WithoutARootOnlyTheStatisticsAreWritten) {
    auto machine = MachineBuilder().File("C:\\data\\in.txt", CleanFile).Install();
    NotificationLog log;
    scanState.memoryMode = true; // as at load
    // The log's reset leaves scanRoot empty, so the run writes only the five statistic lines, all
    // of them zero.
    RunScan();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "Scanning statistics",
                               "------------------------------",
                               "Total files scanned\t\t:  0",
                               "Total files infected\t\t:  0",
                               "Total files removed\t\t:  0",
                           }));
    EXPECT_TRUE(scanState.memoryMode) << "not even the memory pass runs";
}

// The statistics gain one line, in their own format, only when the scan passed over something.
TEST_F(ScanRunTest, SaysHowManyEntriesItSkippedOnlyWhenItSkippedAny) {
    // Each pass builds its own machine and log, and the log's destruction at the end of a pass
    // resets scanState for the next pass.
    for (const bool locked : {false, true}) {
        MachineBuilder builder;
        builder.File("C:\\data\\a.txt", CleanFile).File("C:\\data\\b.txt", CleanFile);
        // The locked b.txt cannot be opened, so it is not counted as scanned: the total is 1
        // instead of 2.
        if (locked) builder.Lock("C:\\data\\b.txt");
        auto machine = builder.Install();
        NotificationLog log;
        scanState.scanRoot.Set("C:\\data");
        RunScan();
        std::vector<std::string> expected = {
            "Scanning statistics", "------------------------------",
            locked ? "Total files scanned\t\t:  1" : "Total files scanned\t\t:  2",
            "Total files infected\t\t:  0", "Total files removed\t\t:  0"};
        // The skipped line comes after the removed line, and appears only when something was
        // skipped.
        if (locked) expected.push_back("Total files skipped\t\t:  1");
        EXPECT_EQ(log.lines(), expected) << locked;
    }
}

} // namespace
