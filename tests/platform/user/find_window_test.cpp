#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/machine/builder.h"
#include "tests/platform/user/user_fixture.h"

namespace platform::user::testing {
namespace {

using FindWindowTest = UserTest;

TEST_F(FindWindowTest, FindsOwnTopLevelWindowsByCaptionWithoutRegardToCase) {
    win::HWND w = win::CreateWindowExA(0, "Recorder", "Scrubwell Ver 1.0", win::WS_POPUP, 0, 0, 10, 10, nullptr,
                                       nullptr, nullptr, nullptr);
    EXPECT_EQ(win::FindWindowA(nullptr, "SCRUBWELL ver 1.0"), w); // hidden windows count too
    EXPECT_EQ(win::FindWindowA(nullptr, "Scrubwell Ver 1.1"), nullptr);
    win::SetWindowTextA(w, "Renamed");
    EXPECT_EQ(win::FindWindowA(nullptr, "Scrubwell Ver 1.0"), nullptr);
    // Children are not top-level windows.
    Child(w, 5, 0, 0, 5, 5);
    EXPECT_EQ(win::FindWindowA(nullptr, "child"), nullptr);
}

TEST_F(FindWindowTest, FindsTheWindowOfAnotherRunOnTheSameMachineUntilThatRunEnds) {
    BuiltMachine machine = MachineBuilder().Install();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // The other run: shows its window, says so, and waits to be ended.
        win::CreateWindowExA(0, "Recorder", "Other Run", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 10, 10, nullptr,
                             nullptr, nullptr, nullptr);
        char c = 1;
        if (write(ready[1], &c, 1) != 1) _exit(2);
        for (;;) pause();
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_NE(win::FindWindowA(nullptr, "other run"), nullptr);
    EXPECT_EQ(win::FindWindowA(nullptr, "Another"), nullptr);
    // The other run ends without tidying up, as a crash would: its window is gone all the same.
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
    EXPECT_EQ(win::FindWindowA(nullptr, "Other Run"), nullptr);
    close(ready[0]);
    close(ready[1]);
}

// A run killed while it wrote its record leaves the half-written file behind: the next run's
// search takes it away with the other records of runs that ended, and never reads windows from it.
TEST_F(FindWindowTest, AHalfWrittenRecordOfARunThatEndedIsTakenAway) {
    BuiltMachine machine = MachineBuilder().Install();
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) _exit(0);
    waitpid(other, nullptr, 0); // a process id that no longer runs
    const std::filesystem::path run = machine.folder() / "run";
    std::filesystem::create_directories(run);
    const std::string name = "windows-" + std::to_string(other) + ".txt";
    for (const std::string& file : {name + ".new", name + ".old"}) {
        std::ofstream(run / file) << "started 1\n#32770\tOther Run\n";
    }
    EXPECT_EQ(win::FindWindowA(nullptr, "Other Run"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(run / (name + ".new")));
    EXPECT_TRUE(std::filesystem::exists(run / (name + ".old"))); // not a file of the records
}

} // namespace
} // namespace platform::user::testing
