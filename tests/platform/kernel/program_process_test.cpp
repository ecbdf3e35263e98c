// The program as a process of its machine: in the table while it runs, gone however it ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/kernel/clock.h"
#include "platform/kernel/program_process.h"
#include "platform/kernel/win_kernel.h"
#include "platform/machine/machine_json.h"
#include "platform/support/host_file.h"
#include "tests/platform/kernel/process_machine.h"

namespace platform::testing {
namespace {

constexpr char kProgram[] = "C:\\Program Files\\Scrubwell\\scrubwell.exe";

struct ProgramEnded {
    int code;
};

class ProgramProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UseVirtualClock();
        SetProgramExitHandler([](int code) { throw ProgramEnded{code}; });
    }
    void TearDown() override { SetProgramExitHandler({}); }
};

TEST_F(ProgramProcessTest, TheProgramRunsAsAProcessAndReplacesOneACrashLeft) {
    auto machine = MachineBuilder().File(kProgram, "MZ").Install();
    BeginProgramProcess(kProgram);
    const win::DWORD id = BeginProgramProcess(kProgram);
    EXPECT_EQ(RunningIds(), std::vector<win::DWORD>{id});
    EXPECT_EQ(win::GetCurrentProcessId(), id);
    // Its own image is in use, as every running image is.
    EXPECT_FALSE(win::DeleteFileA(kProgram));
}

// A run killed while it waited for a service to stop leaves its process listed and the
// service stop-pending. The next run says it takes over; the service that stops by itself has
// stopped by then (its process ended, its files free), the one that never stops stays.
TEST_F(ProgramProcessTest, ARunThatWasKilledIsTakenOverAndItsServiceStopsFinish) {
    MachineProcess killed = Running(kProgram, 7);
    killed.program = true;
    MachineService slow{"slowsvc", ServiceStops::After, 3, ServiceState::StopPending, 2};
    MachineService hung{"hungsvc", ServiceStops::Never, 0, ServiceState::StopPending, 0};
    auto machine = MachineBuilder()
                       .File(kProgram, "MZ")
                       .File("C:\\WINDOWS\\slow.exe", "MZ")
                       .File("C:\\WINDOWS\\hung.exe", "MZ")
                       .Process(killed)
                       .Process(Running("C:\\WINDOWS\\slow.exe", 20))
                       .Process(Running("C:\\WINDOWS\\hung.exe", 21))
                       .Service(slow, 20)
                       .Service(hung, 21)
                       .Install();
    // Killed while it wrote the registry: the new copy is left half-written beside the file.
    const auto halfWritten = AtomicWriteTempPath(CurrentMachine().folder() / kRegistryFile);
    std::ofstream(halfWritten) << "Windows Registry Ed";
    ::testing::internal::CaptureStderr();
    const win::DWORD id = BeginProgramProcess(kProgram);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the last run of the program on this machine did not end (its process 7"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("service slowsvc, left stopping by that run, has stopped"), std::string::npos) << said;
    EXPECT_EQ(said.find("hungsvc"), std::string::npos) << said;
    EXPECT_NE(said.find("removed .registry.reg.new"), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(halfWritten));
    EXPECT_EQ(RunningIds(), (std::vector<win::DWORD>{21, id}));
    EXPECT_EQ(CurrentMachine().FindService("slowsvc")->state, ServiceState::Stopped);
    EXPECT_EQ(CurrentMachine().FindService("hungsvc")->state, ServiceState::StopPending);
    EXPECT_TRUE(win::DeleteFileA("C:\\WINDOWS\\slow.exe"));

    // A run that starts on a machine no run was cut short on says nothing.
    auto fresh = MachineBuilder().File(kProgram, "MZ").Install();
    ::testing::internal::CaptureStderr();
    BeginProgramProcess(kProgram);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(ProgramProcessTest, EveryWayOfEndingTakesItOutOfTheTable) {
    struct Way {
        const char* name;
        void (*end)();
        int code;
    };
    const Way ways[] = {
        {"exit", [] { win::exit(3); }, 3},
        {"ExitProcess", [] { win::ExitProcess(4); }, 4},
        {"TerminateProcess", [] { win::TerminateProcess(win::GetCurrentProcess(), 5); }, 5},
    };
    for (const Way& way : ways) {
        auto machine = MachineBuilder().File(kProgram, "MZ").Install();
        BeginProgramProcess(kProgram);
        try {
            way.end();
            ADD_FAILURE() << way.name << " returned";
        } catch (const ProgramEnded& ended) {
            EXPECT_EQ(ended.code, way.code) << way.name;
        }
        EXPECT_TRUE(RunningIds().empty()) << way.name;
        EXPECT_TRUE(win::DeleteFileA(kProgram)) << way.name;
    }
}

} // namespace
} // namespace platform::testing
