// OpenProcess and TerminateProcess: who may open a process, and what ending one frees.
#include <gtest/gtest.h>

#include "platform/kernel/clock.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/win_kernel.h"
#include "platform/crt/win_crt.h"
#include "tests/platform/kernel/process_machine.h"

namespace platform::testing {
namespace {

// kImage is the running process's image; kHeld is a file that the process locks in one test.
constexpr char kImage[] = "C:\\WINDOWS\\evil.exe";
constexpr char kHeld[] = "C:\\WINDOWS\\evil.dat";

class ProcessCallsTest : public ::testing::Test {
  protected:
    void SetUp() override { UseVirtualClock(); }
};

// Without SeDebugPrivilege, opening a protected process fails with ERROR_ACCESS_DENIED on both Nt4
// and Nt5. Enabling the privilege opens it on Nt5, and Win9x opens it with no privilege at all.
TEST_F(ProcessCallsTest, AProtectedProcessOpensOnlyWithTheDebugPrivilegeEnabled) {
    struct Case {
        Family family;
        bool enableDebug;
        bool opens;
    };
    for (const Case c : {Case{Family::Nt5, false, false}, Case{Family::Nt5, true, true},
                         Case{Family::Nt4, false, false}, Case{Family::Win9x, false, true}}) {
        // Each row gets a fresh machine with a protected process of id 400 running kImage.
        auto machine = MachineBuilder().Family(c.family).File(kImage, "MZ").Process(Protected(Running(kImage, 400))).Install();
        if (c.enableDebug) {
            ASSERT_EQ(EnablePrivilege("SeDebugPrivilege"), 0u);
        }
        const win::HANDLE process = win::OpenProcess(win::PROCESS_QUERY_INFORMATION, win::FALSE, 400);
        // The family name and privilege flag say which row failed.
        EXPECT_EQ(process != nullptr, c.opens) << FamilyName(c.family) << c.enableDebug;
        if (process) {
            win::CloseHandle(process);
        } else {
            EXPECT_EQ(win::GetLastError(), win::ERROR_ACCESS_DENIED);
        }
    }
}

// Both id 0 and an id with no process fail with ERROR_INVALID_PARAMETER.
TEST_F(ProcessCallsTest, AnIdThatRunsNothingDoesNotOpen) {
    auto machine = MachineBuilder().File(kImage, "MZ").Process(Running(kImage, 400)).Install();
    for (const win::DWORD id : {0u, 404u}) {
        EXPECT_EQ(win::OpenProcess(win::PROCESS_TERMINATE, win::FALSE, id), nullptr);
        EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_PARAMETER);
    }
}

TEST_F(ProcessCallsTest, TerminationFreesTheImageAndTheHeldFilesAndStopsTheService) {
    MachineService service;
    service.name = "evilsvc";
    // Process 400 holds kHeld under an Exclusive lock, and evilsvc is tied to that process.
    auto machine = MachineBuilder()
                       .File(kImage, "MZ")
                       .File(kHeld, "data")
                       .Process(Running(kImage, 400), {{kHeld, LockKind::Exclusive, 0}})
                       .Service(service, 400)
                       .Install();
    // While 400 runs, its image cannot be deleted and the held file cannot even be read.
    EXPECT_FALSE(win::DeleteFileA(kImage));
    EXPECT_EQ(win::GetLastError(), win::ERROR_ACCESS_DENIED);
    EXPECT_EQ(win::_open(kHeld, win::_O_RDONLY), -1);

    const std::size_t handles = OpenHandleCount();
    const win::HANDLE queryOnly = win::OpenProcess(win::PROCESS_QUERY_INFORMATION, win::FALSE, 400);
    ASSERT_NE(queryOnly, nullptr);
    // A handle opened only for query lacks PROCESS_TERMINATE and is refused.
    EXPECT_FALSE(win::TerminateProcess(queryOnly, 0));
    EXPECT_EQ(win::GetLastError(), win::ERROR_ACCESS_DENIED);
    const win::HANDLE process = win::OpenProcess(win::PROCESS_TERMINATE, win::FALSE, 400);
    EXPECT_TRUE(win::TerminateProcess(process, 0));
    // Ending the process also stops the service tied to it.
    EXPECT_FALSE(IsRunning(400));
    EXPECT_EQ(CurrentMachine().FindService("evilsvc")->state, ServiceState::Stopped);
    // Ended is ended: the handle still names the process, which can no longer be terminated.
    EXPECT_FALSE(win::TerminateProcess(process, 0));
    EXPECT_EQ(win::GetLastError(), win::ERROR_ACCESS_DENIED);
    win::CloseHandle(queryOnly);
    win::CloseHandle(process);
    // Closing both handles returns the count to what it was before either was opened.
    EXPECT_EQ(OpenHandleCount(), handles);

    // After termination the lock is gone, so kHeld opens and the image can be deleted.
    const int fd = win::_open(kHeld, win::_O_RDONLY);
    EXPECT_NE(fd, -1);
    win::_close(fd);
    EXPECT_TRUE(win::DeleteFileA(kImage));
    // Written through: the machine as the next program start sees it.
    auto reloaded = machine.Reload();
    ASSERT_TRUE(reloaded) << reloaded.error();
    // The reloaded machine has no processes and no locks, so the termination was saved.
    EXPECT_TRUE((*reloaded)->processes().empty());
    EXPECT_TRUE((*reloaded)->locks().empty());
}

// An unkillable process still opens with PROCESS_TERMINATE, but terminating it is refused with
// ERROR_ACCESS_DENIED, and its image stays in use.
TEST_F(ProcessCallsTest, AnUnkillableProcessStaysWithItsFiles) {
    auto machine = MachineBuilder().File(kImage, "MZ").Process(Unkillable(Running(kImage, 400))).Install();
    const win::HANDLE process = win::OpenProcess(win::PROCESS_TERMINATE, win::FALSE, 400);
    ASSERT_NE(process, nullptr);
    EXPECT_FALSE(win::TerminateProcess(process, 0));
    EXPECT_EQ(win::GetLastError(), win::ERROR_ACCESS_DENIED);
    win::CloseHandle(process);
    EXPECT_TRUE(IsRunning(400));
    EXPECT_FALSE(win::DeleteFileA(kImage));
}

} // namespace
} // namespace platform::testing
