// KillProcessByPath on each family: which processes end, which pauses are made, and when the
// user is told "Could not kill process".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cleanup/process_kill.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/win_kernel.h"
#include "platform/registry/perf_query.h"
#include "platform/registry/performance_data.h"
#include "tests/cleanup/message_box_watch.h"
#include "tests/platform/kernel/process_machine.h"

namespace {

using platform::Family;
using platform::MachineBuilder;
using platform::testing::IsRunning;
using platform::testing::Running;
using platform::testing::RunningIds;
using Sleeps = std::vector<std::uint32_t>;

constexpr char kTrojan[] = "C:\\WINDOWS\\system32\\abc.exe";

class ProcessKillTest : public ::testing::Test {
  protected:
    void SetUp() override { clock_ = &platform::UseVirtualClock(); }
    // KillProcessByPath with the message box watched; the result, whether the box showed.
    std::int32_t Kill(const char* path) {
        MessageBoxWatch watch(path);
        clock_->ForgetSleeps();
        const std::int32_t result = KillProcessByPath(path);
        boxShown_ = watch.Shown();
        if (boxShown_) {
            EXPECT_EQ(watch.Text(), "Could not kill process");
        }
        return result;
    }
    platform::VirtualClock* clock_ = nullptr;
    bool boxShown_ = false;
};

// --- Windows 9x: the Toolhelp snapshot ---

TEST_F(ProcessKillTest, NinetyFiveEndsTheFirstProcessOfTheFileWithItsPauses) {
    auto machine = MachineBuilder()
                       .Family(Family::Win9x)
                       .File("C:\\WINDOWS\\explorer.exe", "MZ")
                       .File(kTrojan, "MZ")
                       .File("C:\\TEMP\\ABC.EXE", "MZ")
                       .Process(Running("C:\\WINDOWS\\explorer.exe", 400))
                       .Process(Running(kTrojan, 404))
                       .Process(Running("C:\\TEMP\\ABC.EXE", 408))
                       .Install();
    EXPECT_EQ(Kill(kTrojan), 1);
    EXPECT_FALSE(boxShown_);
    // Only the first process of that name ends, even one of another folder would be next.
    EXPECT_EQ(RunningIds(), (std::vector<win::DWORD>{400, 408}));
    // Load and snapshot; the one entry passed over; before and after the termination.
    EXPECT_EQ(clock_->Sleeps(), (Sleeps{100, 100, 100, 100, 50, 500}));
    EXPECT_TRUE(win::DeleteFileA(kTrojan));
}

TEST_F(ProcessKillTest, NinetyFiveTellsTheUserWhenNoProcessCouldBeEnded) {
    auto machine = MachineBuilder()
                       .Family(Family::Win9x)
                       .File(kTrojan, "MZ")
                       .File("C:\\WINDOWS\\explorer.exe", "MZ")
                       .Process(Running("C:\\WINDOWS\\explorer.exe", 400))
                       .Process(platform::testing::Unkillable(Running(kTrojan, 404)))
                       .Install();
    EXPECT_EQ(Kill(kTrojan), 0);
    EXPECT_TRUE(boxShown_);
    EXPECT_TRUE(IsRunning(404));
    EXPECT_EQ(Kill("C:\\WINDOWS\\other.exe"), 0);
    EXPECT_TRUE(boxShown_);
    // Every entry read with a pause before and after it, the failed read after the last.
    EXPECT_EQ(clock_->Sleeps(), (Sleeps{100, 100, 100, 100, 100}));
}

// --- NT 4 and NT 6: the performance data ---

TEST_F(ProcessKillTest, ThePerformanceDataWayEndsEveryProcessOfTheWholeName) {
    for (const Family family : {Family::Nt4, Family::Nt6}) {
        auto machine = MachineBuilder()
                           .Family(family)
                           .File(kTrojan, "MZ")
                           .File("C:\\TEMP\\abcdef.exe", "MZ")
                           .Process(Running(kTrojan, 400))
                           .Process(Running("C:\\TEMP\\abcdef.exe", 404))
                           .Process(Running(kTrojan, 408))
                           .Install();
        EXPECT_EQ(Kill("C:\\WINDOWS\\SYSTEM32\\ABC.EXE"), 1) << platform::FamilyName(family);
        EXPECT_FALSE(boxShown_);
        // abcdef merely begins with the name: it is another program and keeps running.
        EXPECT_EQ(RunningIds(), std::vector<win::DWORD>{404}) << platform::FamilyName(family);
        EXPECT_EQ(clock_->Sleeps(), (Sleeps{500, 500}));
    }
}

TEST_F(ProcessKillTest, ThePerformanceDataWayFailsVisiblyWhereItCannotMatch) {
    auto machine = MachineBuilder()
                       .Family(Family::Nt4)
                       .File("C:\\TEMP\\seventeen_chars_x.exe", "MZ")
                       .File(kTrojan, "MZ")
                       .Process(Running("C:\\TEMP\\seventeen_chars_x.exe", 400))
                       .Process(platform::testing::Unkillable(Running(kTrojan, 404)))
                       .Install();
    // An instance name of 17 characters never fits a record.
    EXPECT_EQ(Kill("C:\\TEMP\\seventeen_chars_x.exe"), 0);
    EXPECT_TRUE(boxShown_);
    EXPECT_TRUE(clock_->Sleeps().empty());
    // A match that cannot be ended still pauses.
    EXPECT_EQ(Kill(kTrojan), 0);
    EXPECT_TRUE(boxShown_);
    EXPECT_EQ(clock_->Sleeps(), Sleeps{500});
    // A path of four characters names no file: no query at all.
    platform::SetPerformanceDataSource([](auto...) -> win::LSTATUS {
        ADD_FAILURE() << "the performance data was asked for";
        return win::ERROR_MORE_DATA;
    });
    EXPECT_EQ(Kill("C:\\a"), 0);
    EXPECT_TRUE(boxShown_);
    platform::SetPerformanceDataSource(platform::perf::QueryProcessPerformanceData);
    EXPECT_EQ(RunningIds(), (std::vector<win::DWORD>{400, 404}));
}

TEST_F(ProcessKillTest, ThePerformanceDataWaySeesEveryProcessOfABusyMachine) {
    MachineBuilder builder;
    builder.Family(Family::Nt6).File("C:\\WINDOWS\\svchost.exe", "MZ").File(kTrojan, "MZ");
    // More than fit the first 51200-byte query and more than 254 instances.
    for (win::DWORD id = 1000; id < 1000 + 4 * 700; id += 4) builder.Process(Running("C:\\WINDOWS\\svchost.exe", id));
    builder.Process(Running(kTrojan, 9000));
    auto machine = builder.Install();
    EXPECT_EQ(Kill(kTrojan), 1);
    EXPECT_FALSE(IsRunning(9000));
    EXPECT_EQ(RunningIds().size(), 700u);
}

// --- NT 5.x: the module list ---

TEST_F(ProcessKillTest, TheModuleListEndsTheProcessesOfThatExactFileAndNeverTellsTheUser) {
    auto machine = MachineBuilder()
                       .Family(Family::Nt5)
                       .File(kTrojan, "MZ")
                       .File("C:\\WINDOWS\\system32\\abc.exe.bak", "MZ")
                       .Process(Running(kTrojan, 400))
                       .Process(Running("C:\\WINDOWS\\system32\\abc.exe.bak", 404))
                       .Process(Running(kTrojan, 408))
                       .Install();
    EXPECT_EQ(Kill("c:\\windows\\SYSTEM32\\ABC.EXE"), 1);
    EXPECT_FALSE(boxShown_);
    EXPECT_EQ(RunningIds(), std::vector<win::DWORD>{404});
    EXPECT_EQ(clock_->Sleeps(), (Sleeps{500, 500}));
    // Nothing of the file runs any more: still 1, still no message.
    EXPECT_EQ(Kill(kTrojan), 1);
    EXPECT_FALSE(boxShown_);
    EXPECT_TRUE(clock_->Sleeps().empty());
}

TEST_F(ProcessKillTest, TheModuleListPassesOverWhatItCannotOpen) {
    auto machine = MachineBuilder()
                       .Family(Family::Nt5)
                       .File(kTrojan, "MZ")
                       .Process(platform::testing::Protected(Running(kTrojan, 400)))
                       .Install();
    EXPECT_EQ(Kill(kTrojan), 1);
    EXPECT_FALSE(boxShown_);
    EXPECT_TRUE(IsRunning(400));
}

// --- other platforms ---

TEST_F(ProcessKillTest, AnotherPlatformLeavesEverythingAsItIs) {
    for (const Family family : {Family::Other, Family::Undetermined}) {
        auto machine = MachineBuilder().Family(family).File(kTrojan, "MZ").Process(Running(kTrojan, 400)).Install();
        EXPECT_EQ(Kill(kTrojan), 1);
        EXPECT_FALSE(boxShown_);
        EXPECT_TRUE(IsRunning(400));
        EXPECT_TRUE(clock_->Sleeps().empty());
    }
}

} // namespace
