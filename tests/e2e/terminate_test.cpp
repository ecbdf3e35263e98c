// Ending a scan early, and closing the window, as a person does: "CANCEL", "X" and Esc while
// the drive walk runs (each question answered Yes and No), and "X" or Esc when no scan runs.
#include "platform/kernel/win_files.h"
#include "platform/machine/builder.h"
#include "tests/e2e/main_window_run.h"
#include "tests/scan/scan_samples.h"

namespace e2e {
namespace {

constexpr int kFolders = 8;
constexpr int kFilesPerFolder = 25;

// Enough files that a person can interrupt the walk: C:\tree\dNN\fMM.txt.
platform::BuiltMachine TreeMachine() {
    platform::MachineBuilder builder;
    for (int d = 0; d < kFolders; ++d)
        for (int f = 0; f < kFilesPerFolder; ++f)
            builder.File("C:\\tree\\d" + std::to_string(d) + "\\f" + std::to_string(f) + ".txt",
                         "text");
    return builder.Install();
}

// What the current-file label showed when "OK" appeared: a path while the walk still runs,
// or the run's closing words.
struct OkShownWatch {
    static std::string& LabelThen() {
        static std::string label;
        return label;
    }
    static win::WNDPROC& Previous() {
        static win::WNDPROC previous = nullptr;
        return previous;
    }
    static win::LRESULT Proc(win::HWND h, win::UINT msg, win::WPARAM w, win::LPARAM l) {
        if (msg == win::WM_SHOWWINDOW && w && LabelThen().empty())
            LabelThen() = scanState.displayPath.c_str();
        return win::CallWindowProcA(Previous(), h, msg, w, l);
    }
    static void Install(win::HWND ok) {
        LabelThen().clear();
        Previous() = reinterpret_cast<win::WNDPROC>(
            win::SetWindowLongPtrA(ok, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(&Proc)));
    }
};

enum class Way { CancelButton, CloseButton, EscKey };

struct TerminateCase {
    const char* name;
    Way way;
    bool yes;
};

class TerminateTest : public ::testing::TestWithParam<TerminateCase> {};

TEST_P(TerminateTest, AsksAndStopsOnlyOnYes) {
    const TerminateCase& c = GetParam();
    auto machine = TreeMachine();
    const int total = FilesOn(machine, "C:\\");
    ASSERT_GT(total, kFolders * kFilesPerFolder);
    MainWindowRun run;
    std::string title;
    int questions = 0;
    run.WaitForWindow().Do([&] { OkShownWatch::Install(run.Control(mw::OkButton)()); });
    run.script.Click(run.Control(mw::ScanButton));
    run.script.WaitUntil([] { return scanState.filesScanned >= 40; }, 60000, "40 files");
    switch (c.way) {
    case Way::CancelButton:
        run.script.Click(run.Control(mw::CancelButton));
        break;
    case Way::CloseButton:
        run.script.Click(run.Control(mw::CloseButton));
        break;
    case Way::EscKey:
        run.script.Key(win::VK_ESCAPE);
        break;
    }
    run.Answer(TerminateQuestion, c.yes ? MessageYesId : MessageNoId, [&](win::HWND question) {
        title = platform::automation::TextOf(question);
        ++questions;
    });
    run.script.Do([&] {
        // Any further question would be a second one for the same key or click.
        if (FindQuestion(TerminateQuestion)) ++questions;
    });
    run.WaitForScanEnd();
    run.Capture().Click(run.Control(mw::OkButton));
    EXPECT_EQ(run.Run(), win::IDOK);

    EXPECT_EQ(questions, 1);
    EXPECT_EQ(title, c.way == Way::CloseButton ? "DialogBoxTitle" : AppTitle);
    EXPECT_EQ(scanState.stopRequested, c.yes);
    // A terminate button swaps "CANCEL" for "OK" at once, while the walk still shows a path;
    // Esc leaves it to the end of the run.
    const bool swappedAtOnce = OkShownWatch::LabelThen().rfind("C:\\", 0) == 0;
    EXPECT_EQ(swappedAtOnce, c.yes && c.way != Way::EscKey) << OkShownWatch::LabelThen();
    const int scanned = scanState.filesScanned;
    if (c.yes) {
        EXPECT_LT(scanned, total);
        EXPECT_EQ(run.label, "Scanning terminated");
    } else {
        EXPECT_EQ(scanned, total);
        EXPECT_EQ(run.label, "Scanning completed");
    }
    // The statistics are written either way.
    EXPECT_EQ(run.lines, (std::vector<std::string>{
                             "Scanning statistics",
                             "------------------------------",
                             "Total files scanned\t\t:  " + std::to_string(scanned),
                             "Total files infected\t\t:  0",
                             "Total files removed\t\t:  0",
                         }));
}

INSTANTIATE_TEST_SUITE_P(Ways, TerminateTest,
                         ::testing::Values(TerminateCase{"CancelYes", Way::CancelButton, true},
                                           TerminateCase{"CancelNo", Way::CancelButton, false},
                                           TerminateCase{"CloseYes", Way::CloseButton, true},
                                           TerminateCase{"CloseNo", Way::CloseButton, false},
                                           TerminateCase{"EscYes", Way::EscKey, true},
                                           TerminateCase{"EscNo", Way::EscKey, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Esc answers the question No; its release, which the walk's pump then takes, does not ask
// again, and the scan goes on to its end.
TEST(TerminateByKeys, TheEscThatAnswersNoDoesNotAskAgain) {
    auto machine = TreeMachine();
    const int total = FilesOn(machine, "C:\\");
    MainWindowRun run;
    int questions = 0;
    run.WaitForWindow().Click(run.Control(mw::ScanButton));
    run.script.WaitUntil([] { return scanState.filesScanned >= 40; }, 60000, "40 files");
    run.script.Key(win::VK_ESCAPE);
    run.script.WaitUntil([] { return FindQuestion(TerminateQuestion) != nullptr; }, 60000,
                         "the question");
    run.script.Do([&] { ++questions; }).Key(win::VK_ESCAPE);
    run.script.Do([&] {
        if (win::HWND again = FindQuestion(TerminateQuestion)) {
            ++questions;
            win::SendMessageA(again, win::WM_COMMAND, MessageNoId, 0);
        }
    });
    run.WaitForScanEnd();
    run.Capture().Click(run.Control(mw::OkButton));
    EXPECT_EQ(run.Run(), win::IDOK);
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(scanState.stopRequested);
    EXPECT_EQ(scanState.filesScanned, total);
    EXPECT_EQ(run.label, "Scanning completed");
}

// "SCAN", then Esc and Yes before the run has begun: the run ends before any file is touched.
TEST(TerminateByKeys, AStopConfirmedBeforeTheRunBeginsIsKept) {
    auto machine = platform::MachineBuilder().File("C:\\data\\a.exe", TrojanFile()).Install();
    MainWindowRun run;
    run.WaitForWindow().Click(run.Control(mw::ScanButton));
    run.script.Key(win::VK_ESCAPE);
    run.Answer(TerminateQuestion, MessageYesId);
    run.WaitForScanEnd();
    run.Capture().Click(run.Control(mw::OkButton));
    EXPECT_EQ(run.Run(), win::IDOK);
    EXPECT_TRUE(win::GetFileAttributesA("C:\\data\\a.exe") != win::INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(run.label, "Scanning terminated");
    EXPECT_EQ(run.lines, (std::vector<std::string>{
                             "Scanning statistics",
                             "------------------------------",
                             "Total files scanned\t\t:  0",
                             "Total files infected\t\t:  0",
                             "Total files removed\t\t:  0",
                         }));
}

struct CloseCase {
    const char* name;
    bool afterScan;
    bool escKey; // else "X"
};

class CloseWhenIdleTest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseWhenIdleTest, EndsTheProgramWithoutAQuestion) {
    const CloseCase& c = GetParam();
    auto machine = platform::MachineBuilder().Install();
    MainWindowRun run;
    run.WaitForWindow();
    if (c.afterScan) run.script.Click(run.Control(mw::ScanButton));
    if (c.afterScan) run.WaitForScanEnd();
    if (c.escKey) {
        run.script.Key(win::VK_ESCAPE);
    } else {
        run.script.Click(run.Control(mw::CloseButton));
    }
    // A question would be answered No here, so that the test ends and can say so.
    int questions = 0;
    const int watcher = platform::user::AddIdleHandler([&] {
        win::HWND question = FindQuestion(TerminateQuestion);
        if (!question) return false;
        ++questions;
        win::SendMessageA(question, win::WM_COMMAND, MessageNoId, 0);
        return true;
    });
    EXPECT_EQ(run.Run(), win::IDCANCEL);
    platform::user::RemoveIdleHandler(watcher);
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(scanState.scanRunning, 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseWhenIdleTest,
                         ::testing::Values(CloseCase{"BeforeScanClose", false, false},
                                           CloseCase{"BeforeScanEsc", false, true},
                                           CloseCase{"AfterScanClose", true, false},
                                           CloseCase{"AfterScanEsc", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
