// ShellExecuteA on a host without a display (the tests run offscreen): the request is kept
// in the machine folder.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/kernel/clock.h"
#include "platform/machine/builder.h"
#include "platform/shell/win_shell.h"
#include "platform/support/host_file.h"

namespace platform::testing {
namespace {

TEST(ShellExecuteTest, WithoutADisplayRequestsAreRecordedInTheMachineFolder) {
    UseVirtualClock();
    auto machine = MachineBuilder().Install();
    const auto answer = [](win::HINSTANCE h) { return reinterpret_cast<std::uintptr_t>(h); };
    EXPECT_GT(answer(win::ShellExecuteA(nullptr, "open", "http://www.example.com/download", nullptr, nullptr, 1)), 32u);
    EXPECT_GT(answer(win::ShellExecuteA(nullptr, nullptr, "C:\\readme.txt", "/x", nullptr, 1)), 32u);
    EXPECT_LE(answer(win::ShellExecuteA(nullptr, "open", "", nullptr, nullptr, 1)), 32u);
    auto text = ReadHostFile(machine.folder() / "shell-requests.txt");
    ASSERT_TRUE(text) << text.error();
    EXPECT_EQ(*text, "open http://www.example.com/download\nopen C:\\readme.txt /x\n");
}

} // namespace
} // namespace platform::testing
