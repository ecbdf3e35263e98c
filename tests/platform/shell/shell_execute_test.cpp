// ShellExecuteA: a page in the host's browser where one can be opened, otherwise the request
// kept in the machine folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// A host with a display: the page goes to the opener on the PATH (here a script that notes
// its argument and ends with the status the case gives); without an opener, or when the opener
// fails, the request is recorded as on a host without a display.
struct OpenerCase {
    const char* name;
    const char* display; // SCRUBWELL_DISPLAY
    bool opener;         // an xdg-open on the PATH
    int status;          // its exit status
    bool recorded;
};

class ShellOpenerTest : public ::testing::TestWithParam<OpenerCase> {
  protected:
    void SetUp() override {
        for (const char* name : {"PATH", "SCRUBWELL_DISPLAY"}) {
            const char* v = std::getenv(name);
            saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_P(ShellOpenerTest, PageOpensOrLeavesItsRecord) {
    const OpenerCase c = GetParam();
    UseVirtualClock();
    auto machine = MachineBuilder().Install();
    const std::filesystem::path bin = machine.folder() / "host-bin";
    const std::filesystem::path opened = machine.folder() / "opened.txt";
    std::filesystem::create_directories(bin);
    if (c.opener) {
        const std::filesystem::path script = bin / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\necho \"$1\" >> '" << opened.string() << "'\nexit "
                              << c.status << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    ::setenv("PATH", bin.c_str(), 1);
    ::setenv("SCRUBWELL_DISPLAY", c.display, 1);
    const auto answer = reinterpret_cast<std::uintptr_t>(
        win::ShellExecuteA(nullptr, "open", "https://www.example.com/tools", nullptr, nullptr, 1));
    EXPECT_GT(answer, 32u);
    EXPECT_EQ(std::filesystem::exists(machine.folder() / "shell-requests.txt"), c.recorded);
    // The opener ran exactly when there was a display and one to run.
    const bool ran = c.opener && std::string(c.display) != "offscreen";
    EXPECT_EQ(std::filesystem::exists(opened), ran);
    if (ran) {
        auto text = ReadHostFile(opened);
        ASSERT_TRUE(text) << text.error();
        EXPECT_EQ(*text, "https://www.example.com/tools\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Hosts, ShellOpenerTest,
                         ::testing::Values(OpenerCase{"Opened", "sdl", true, 0, false},
                                           OpenerCase{"OpenerFails", "sdl", true, 3, true},
                                           OpenerCase{"NoOpener", "sdl", false, 0, true},
                                           OpenerCase{"OpenedFromTheWholeScreen", "desktop", true, 0, false},
                                           OpenerCase{"NoDisplay", "offscreen", true, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace platform::testing
