// The program as a process of its machine: in the table while it runs, gone however it ends.
#include <gtest/gtest.h>

#include "platform/kernel/clock.h"
#include "platform/kernel/program_process.h"
#include "platform/kernel/win_kernel.h"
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
