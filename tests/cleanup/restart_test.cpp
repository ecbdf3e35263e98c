// RestartWindows, and what the restart then does to a machine the scan has worked on: the
// scheduled files are gone, and a trojan whose Run entry was left behind runs again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cleanup/process_kill.h"
#include "cleanup/reboot_removal.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/program_process.h"
#include "platform/kernel/win_kernel.h"
#include "tests/platform/kernel/process_machine.h"

namespace {

using platform::Family;
using platform::MachineBuilder;
using platform::testing::Running;
using platform::testing::Unkillable;

constexpr char kProgram[] = "C:\\scrubwell.exe";
constexpr char kRun[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::vector<std::string> RunningImages() {
    std::vector<std::string> images;
    for (const platform::MachineProcess& p : platform::CurrentMachine().processes()) images.push_back(p.image);
    return images;
}

bool Exists(const char* path) { return win::GetFileAttributesA(path) != win::INVALID_FILE_ATTRIBUTES; }

class RestartTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::UseVirtualClock(); }
};

TEST_F(RestartTest, WithoutTheShutdownPrivilegeNothingRestarts) {
    auto machine = MachineBuilder().Family(Family::Nt5).NoPrivileges().File(kProgram, "MZ").Install();
    const win::DWORD program = platform::BeginProgramProcess(kProgram);
    EXPECT_EQ(RestartWindows(), static_cast<std::int32_t>(win::ERROR_NOT_ALL_ASSIGNED));
    EXPECT_TRUE(platform::testing::IsRunning(program));
    EXPECT_FALSE(platform::CurrentMachine().run().exitRequest);
}

TEST_F(RestartTest, AProgramThatCannotOpenItsTokenDoesNotRestart) {
    auto machine = MachineBuilder().Family(Family::Nt6).TokenDenied().Install();
    EXPECT_EQ(RestartWindows(), 0);
    EXPECT_FALSE(platform::CurrentMachine().run().exitRequest);
}

// A scan's end on each family: one trojan file could not be deleted (its process cannot be
// ended) and is scheduled; another was left with its Run entry. After the restart the first
// is gone and the second runs again.
TEST_F(RestartTest, TheRestartRemovesTheScheduledFileAndBringsBackWhatTheRunKeyNames) {
    struct Case {
        Family family;
        const char* scheduled;
        const char* left;
    };
    for (const Case c : {Case{Family::Win9x, "C:\\WINDOWS\\SYSTEM\\scheduled32.exe", "C:\\WINDOWS\\SYSTEM\\left32.exe"},
                         Case{Family::Nt5, "C:\\WINDOWS\\system32\\scheduled32.exe", "C:\\WINDOWS\\system32\\left32.exe"}}) {
        auto machine = MachineBuilder()
                           .Family(c.family)
                           .File(kProgram, "MZ")
                           .File(c.scheduled, "MZ")
                           .File(c.left, "MZ")
                           .Process(Unkillable(Running(c.scheduled)))
                           .RegValue(kRun, "left", std::string(c.left) + " /background")
                           .Install();
        platform::BeginProgramProcess(kProgram);
        ASSERT_FALSE(win::DeleteFileA(c.scheduled));
        ASSERT_EQ(ScheduleDeleteAtReboot(c.scheduled), 1) << platform::FamilyName(c.family);
        ASSERT_EQ(RestartWindows(), 1) << platform::FamilyName(c.family);
        EXPECT_EQ(RunningImages(), std::vector<std::string>{c.scheduled}); // the program has left
        platform::FinishProgram();
        EXPECT_FALSE(Exists(c.scheduled)) << platform::FamilyName(c.family);
        EXPECT_EQ(RunningImages(), std::vector<std::string>{c.left}) << platform::FamilyName(c.family);
    }
}

} // namespace
