#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

} // namespace
} // namespace platform::user::testing
