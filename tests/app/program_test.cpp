// The program as its start-up runs it, driven by script files as a person would drive it:
// results printed as the list holds them, a step that cannot happen ending the run with its
// reason, Esc reaching the terminate question and Enter doing nothing, one window a machine.
#include "app/run_end.h"
#include "platform/kernel/win_files.h"
#include "platform/machine/builder.h"
#include "platform/support/write_faults.h"
#include "platform/user/win_user.h"
#include "state/scan_state.h"
#include "tests/app/program_run.h"
#include "tests/scan/scan_samples.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using app_testing::kTrojan;
using app_testing::ProgramRun;
using app_testing::SmallMachine;

int FilesOn(const platform::BuiltMachine& machine) {
    int n = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(machine.Host("C:\\")))
        if (e.is_regular_file()) ++n;
    return n;
}

bool Exists(const std::string& path) {
    return win::GetFileAttributesA(path.c_str()) != win::INVALID_FILE_ATTRIBUTES;
}

TEST(ScriptedRun, PrintsTheResultsAsTheListHoldsThemAndSavesTheScreen) {
    auto machine = SmallMachine(3);
    const int files = FilesOn(machine);
    const std::filesystem::path shot =
        machine.folder().parent_path() / (machine.folder().filename().string() + ".png");
    ProgramRun run;
    run.Run("# a person's run\nclick SCAN\nwait-label Scanning completed\nprint-list\nscreenshot " +
            shot.string() + "\nclick OK\n");
    EXPECT_TRUE(run.script.Failures().empty()) << run.script.Failures().front();
    EXPECT_TRUE(run.script.Done());
    const std::vector<std::string> expected = {
        RemovedLine(kTrojan),
        " ",
        "Scanning statistics",
        "------------------------------",
        "Total files scanned\t\t:  " + std::to_string(files),
        "Total files infected\t\t:  1",
        "Total files removed\t\t:  1",
    };
    EXPECT_EQ(run.OutputLines(), expected);
    EXPECT_FALSE(Exists(kTrojan));
    std::ifstream png(shot, std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::filesystem::remove(shot);
}

// A full disk: the Run value that cannot be deleted is a line of the list, the file whose copy
// the quarantine cannot keep stays (nothing is lost) and says so, and the run's end says that
// the machine could not be saved, and fails.
TEST(ScriptedRun, AFullDiskLeavesNoFailureUnsaid) {
    auto machine =
        platform::MachineBuilder()
            .File(kTrojan, TrojanFile())
            .RegValue("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Loader", kTrojan)
            .Install();
    ProgramRun run;
    std::ostringstream err;
    {
        platform::ScopedWriteFault full({platform::WriteFaultKind::DiskFull, "", 0, 0});
        run.Run("click SCAN\nwait-label Scanning completed\nprint-list\nclick OK\n");
        EXPECT_EQ(app::CheckMachineSaved(0, err), 1);
    }
    ASSERT_GE(run.OutputLines().size(), 2u);
    EXPECT_EQ(run.OutputLines()[0], "System Registry     W32/Crypt.Trojan Remove failed");
    EXPECT_EQ(run.OutputLines()[1], kTrojan + "     " + TrojanName() + " Unable to remove");
    EXPECT_TRUE(Exists(kTrojan));
    const std::string said = err.str();
    EXPECT_EQ(said.rfind("scrubwell: the machine could not be saved (", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
    std::ostringstream none;
    EXPECT_EQ(app::CheckMachineSaved(2, none), 2) << "a run that failed otherwise keeps its status";
}

TEST(ScriptedRun, AStepThatCannotHappenEndsTheRunWithItsReason) {
    auto machine = SmallMachine(0);
    ProgramRun run;
    run.Run("click NOSUCH\nclick SCAN\n");
    ASSERT_FALSE(run.script.Failures().empty());
    EXPECT_NE(run.script.Failures().front().find("\"NOSUCH\""), std::string::npos)
        << run.script.Failures().front();
    EXPECT_TRUE(Exists(kTrojan)) << "the steps after the failed one do not run";
}

TEST(ScriptedRun, EscAsksBeforeTerminatingAndEnterDoesNothing) {
    auto machine = SmallMachine(200);
    ProgramRun run;
    // No to the question: the scan goes on to its end; Enter then leaves the window up.
    run.Run("click SCAN\nkey ESC\nanswer NO\nwait-label Scanning completed\nkey "
            "ENTER\nprint-list\nclick OK\n");
    EXPECT_TRUE(run.script.Failures().empty()) << run.script.Failures().front();
    EXPECT_TRUE(run.script.Done());
    EXPECT_FALSE(Exists(kTrojan));
    ASSERT_FALSE(run.OutputLines().empty());
    EXPECT_EQ(run.OutputLines().back(), "Total files removed\t\t:  1");
}

TEST(ScriptedRun, DefaultStepsScanAndAnswerTheRestartQuestion) {
    // A trojan library the shell holds: only the restart removes it, and the default steps
    // answer the restart question Yes.
    const std::string library = app_testing::HeldLibrary;
    auto machine = app_testing::MachineWithAHeldTrojan();
    ProgramRun run;
    run.Run("");
    EXPECT_TRUE(run.script.Failures().empty()) << run.script.Failures().front();
    EXPECT_TRUE(run.script.Done());
    ASSERT_FALSE(run.OutputLines().empty());
    EXPECT_EQ(run.OutputLines().front(), library + "     " + TrojanName() + " Unable to remove");
    EXPECT_FALSE(Exists(library)) << "the restart removed it";
}

struct BadLine {
    const char* text;
    const char* reason;
};

class BadScriptTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadScriptTest, IsRefusedWithItsLineNumber) {
    platform::automation::Script script;
    std::ostringstream out;
    auto added =
        app::AddScriptSteps(std::string("click SCAN\n\n") + GetParam().text + "\n", script, out);
    ASSERT_FALSE(added.ok());
    EXPECT_EQ(added.error().rfind("line 3: ", 0), 0u) << added.error();
    EXPECT_NE(added.error().find(GetParam().reason), std::string::npos) << added.error();
}

INSTANTIATE_TEST_SUITE_P(Lines, BadScriptTest,
                         ::testing::Values(BadLine{"jump 3", "no such step"},
                                           BadLine{"key F1", "ESC, ENTER, TAB or ALT+SPACE"},
                                           BadLine{"answer MAYBE", "YES, NO, OK or CANCEL"},
                                           BadLine{"print-list now", "no such step"},
                                           BadLine{"click", "no such step"},
                                           BadLine{"screenshot", "no such step"}));

class SingleInstanceTest : public ::testing::TestWithParam<bool> {};

TEST_P(SingleInstanceTest, ASecondRunEndsSilentlyWhileTheWindowIsUp) {
    const bool otherWindow = GetParam();
    auto machine = SmallMachine(0);
    ProgramRun run;
    if (otherWindow) {
        // The main window of another run, as FindWindowA sees it.
        ASSERT_NE(win::CreateWindowExA(0, "STATIC", AppTitle, win::WS_POPUP | win::WS_VISIBLE, 0, 0,
                                       50, 50, nullptr, nullptr, nullptr, nullptr),
                  nullptr);
    }
    // The close button "X", by its number.
    run.Run("click 1054\n");
    EXPECT_TRUE(run.script.Failures().empty());
    // The script's click needs the main window: it runs only when this run opened one.
    EXPECT_EQ(run.script.Done(), !otherWindow);
    EXPECT_TRUE(Exists(kTrojan));
}

INSTANTIATE_TEST_SUITE_P(Runs, SingleInstanceTest, ::testing::Values(false, true),
                         [](const auto& info) {
                             return info.param ? "AnotherWindowIsUp" : "Alone";
                         });

} // namespace
