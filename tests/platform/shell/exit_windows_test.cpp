// ExitWindowsEx: the program ends first (its process leaves, its loop gets WM_QUIT), and
// when it has ended the machine restarts: pending removals are done, and what the Run key
// names starts again.
#include <gtest/gtest.h>

#include "platform/kernel/clock.h"
#include "platform/kernel/program_process.h"
#include "platform/kernel/win_kernel.h"
#include "platform/shell/win_shell.h"
#include "platform/user/win_user.h"
#include "tests/platform/kernel/process_machine.h"

namespace platform::testing {
namespace {

// kProgram is the image started as the program under test; kTrojan is installed as running process
// 400 in the first and last tests, and kScheduled is the file marked for removal at the next
// start.
constexpr char kProgram[] = "C:\\scrubwell.exe";
constexpr char kTrojan[] = "C:\\WINDOWS\\system32\\trojan.exe";
constexpr char kScheduled[] = "C:\\WINDOWS\\system32\\dropper.exe";
constexpr char kRun[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Takes every waiting message off this thread's queue with PM_REMOVE and reports whether any was
// WM_QUIT; the queue is empty afterwards, so a later call sees only messages posted since.
bool QuitQueued() {
    win::MSG m{};
    bool quit = false;
    while (win::PeekMessageA(&m, nullptr, 0, 0, win::PM_REMOVE)) quit = quit || m.message == win::WM_QUIT;
    return quit;
}

class ExitWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UseVirtualClock();
        // Empties the queue so that a WM_QUIT left behind by an earlier test cannot make a later
        // QuitQueued check pass.
        QuitQueued();
    }
};

TEST_F(ExitWindowsTest, ARestartEndsTheProgramThenBootsTheMachine) {
    auto machine = MachineBuilder()
                       .File(kProgram, "MZ")
                       .File(kTrojan, "MZ")
                       .File(kScheduled, "MZ")
                       .Process(Running(kTrojan, 400))
                       .RegValue(kRun, "trojan", "trojan.exe -hide")
                       .Install();
    BeginProgramProcess(kProgram);
    // With a null destination, MOVEFILE_DELAY_UNTIL_REBOOT marks kScheduled for deletion at the
    // next start, so the file must still exist right after this call.
    ASSERT_TRUE(win::MoveFileExA(kScheduled, nullptr, win::MOVEFILE_DELAY_UNTIL_REBOOT));
    // The NT family refuses the restart unless this privilege is enabled, as the second test
    // shows.
    ASSERT_EQ(EnablePrivilege("SeShutdownPrivilege"), 0u);
    ASSERT_TRUE(win::ExitWindowsEx(win::EWX_REBOOT | win::EWX_FORCE, 0));
    EXPECT_EQ(RunningIds(), std::vector<win::DWORD>{400}); // the program is gone, nothing else yet
    EXPECT_TRUE(QuitQueued());
    // The removal waits for the restart, and the restart waits until FinishProgram says the
    // program has ended.
    EXPECT_NE(win::GetFileAttributesA(kScheduled), win::INVALID_FILE_ATTRIBUTES);

    FinishProgram(); // what the run-time does when the program's main returns
    // The restart has now run: the pending deletion is carried out and the Run key's command line
    // starts kTrojan again, so exactly one process is left.
    EXPECT_EQ(win::GetFileAttributesA(kScheduled), win::INVALID_FILE_ATTRIBUTES);
    ASSERT_EQ(CurrentMachine().processes().size(), 1u);
    EXPECT_EQ(CurrentMachine().processes()[0].image, kTrojan); // back from the Run key
    // The delete fails while the trojan runs again; in the shutdown test nothing restarts and the
    // same delete succeeds.
    EXPECT_FALSE(win::DeleteFileA(kTrojan));
    FinishProgram(); // nothing is asked any more: no second restart
    EXPECT_EQ(CurrentMachine().processes().size(), 1u);
}

TEST_F(ExitWindowsTest, TheNtFamilyNeedsTheShutdownPrivilegeEnabled) {
    auto machine = MachineBuilder().Family(Family::Nt4).File(kProgram, "MZ").Install();
    const win::DWORD program = BeginProgramProcess(kProgram);
    // Without the privilege the call fails with ERROR_PRIVILEGE_NOT_HELD and changes nothing: the
    // program keeps running, no WM_QUIT is queued and the machine records no exit request.
    EXPECT_FALSE(win::ExitWindowsEx(win::EWX_REBOOT | win::EWX_FORCE, 0));
    EXPECT_EQ(win::GetLastError(), win::ERROR_PRIVILEGE_NOT_HELD);
    EXPECT_TRUE(IsRunning(program));
    EXPECT_FALSE(QuitQueued());
    EXPECT_FALSE(CurrentMachine().run().exitRequest);
}

TEST_F(ExitWindowsTest, NinetyFiveRestartsWithoutPrivilegesAndCarriesOutWininit) {
    auto machine = MachineBuilder()
                       .Family(Family::Win9x)
                       .File(kScheduled, "MZ")
                       .File("C:\\WINDOWS\\wininit.ini", "[rename]\r\nNUL=C:\\WINDOWS\\system32\\DROPPER.EXE\r\n")
                       .Install();
    ASSERT_TRUE(win::ExitWindowsEx(win::EWX_REBOOT | win::EWX_FORCE, 0));
    FinishProgram();
    // Once the restart has carried out wininit.ini, the file is gone and wininit.bak is left in
    // its place.
    EXPECT_EQ(win::GetFileAttributesA(kScheduled), win::INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(win::GetFileAttributesA("C:\\WINDOWS\\wininit.ini"), win::INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(win::GetFileAttributesA("C:\\WINDOWS\\wininit.bak"), win::INVALID_FILE_ATTRIBUTES);
}

TEST_F(ExitWindowsTest, AShutdownStopsEveryProcessAndLeavesTheRestForTheNextStart) {
    auto machine = MachineBuilder()
                       .Family(Family::Win9x)
                       .File(kTrojan, "MZ")
                       .Process(Running(kTrojan, 400))
                       .RegValue(kRun, "trojan", kTrojan)
                       .Install();
    // EWX_SHUTDOWN does not restart, so every process stops and nothing from the Run key starts
    // again; the trojan's image is free to delete.
    ASSERT_TRUE(win::ExitWindowsEx(win::EWX_SHUTDOWN, 0));
    FinishProgram();
    EXPECT_TRUE(RunningIds().empty());
    EXPECT_TRUE(win::DeleteFileA(kTrojan));
}

} // namespace
} // namespace platform::testing
