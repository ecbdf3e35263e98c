// The program's main window run as the program runs it - the application's main window, modal
// on template 141 - on the current machine, on the virtual clock and the offscreen screen,
// while a Script does what a person does: clicks, keys, answers to questions. The helpers find
// the window's controls and the questions the program asks, and read what the window shows.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cleanup/memory_scan.h"
#include "platform/display/automation.h"
#include "platform/framework/framework.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/program_process.h"
#include "platform/machine/builder.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "scan/main_window_controls.h"
#include "state/scan_state.h"
#include "tests/ui/ui_fixture.h"
#include "ui/message_dialog.h"
#include "ui/scan_dialog.h"

namespace e2e {

namespace mw = main_window;
using platform::automation::Script;

inline void ResetProgram() {
    ui_testing::ResetDesktop();
    scanState = ScanState{};
    memoryRestartNeeded = 0;
}

// The message dialog showing `text`, or null.
inline win::HWND FindQuestion(const std::string& text) {
    struct Search {
        const std::string* text;
        win::HWND found;
    } search{&text, nullptr};
    win::EnumWindows(
        [](win::HWND h, win::LPARAM lp) -> win::BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            win::HWND label = win::GetDlgItem(h, MessageTextId);
            if (label && win::IsWindowVisible(h) && platform::automation::TextOf(label) == *s->text) {
                s->found = h;
                return win::FALSE;
            }
            return win::TRUE;
        },
        reinterpret_cast<win::LPARAM>(&search));
    return search.found;
}

inline constexpr char TerminateQuestion[] = "Terminate the Scan now?";
inline constexpr char RestartQuestion[] =
    "The system has to be restarted to remove the virus completely from your system. \n\n Restart now?";

// The files below a drive's root ("C:\\"), counted on the host.
inline int FilesOn(const platform::BuiltMachine& machine, const char* root) {
    int n = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(machine.Host(root)))
        if (e.is_regular_file()) ++n;
    return n;
}

class MainWindowRun {
  public:
    MainWindowRun() {
        clock = &platform::UseVirtualClock();
        ResetProgram();
        // As at start-up: the program is a process of its machine, and the window is the
        // application's main window (the owner of its questions).
        platform::BeginProgramProcess("C:\\Scrubwell\\scrubwell.exe");
        app.m_pMainWnd = &dialog;
    }
    ~MainWindowRun() {
        app.m_pMainWnd = nullptr;
        ResetProgram();
    }
    MainWindowRun(const MainWindowRun&) = delete;
    MainWindowRun& operator=(const MainWindowRun&) = delete;

    std::function<win::HWND()> Control(int id) {
        return [this, id] { return win::GetDlgItem(dialog.m_hWnd, id); };
    }
    bool Shown(int id) const { return platform::automation::IsShown(win::GetDlgItem(dialog.m_hWnd, id)); }
    std::string Text(int id) const { return platform::automation::TextOf(win::GetDlgItem(dialog.m_hWnd, id)); }
    std::vector<std::string> Lines() const {
        return platform::automation::ListLines(win::GetDlgItem(dialog.m_hWnd, mw::ResultsList));
    }

    // The window is up and painted.
    Script& WaitForWindow() {
        return script.WaitUntil([this] { return dialog.m_hWnd && win::IsWindowVisible(dialog.m_hWnd); }, 5000,
                                "the main window");
    }
    // The question is asked; `look` runs on it; then the person clicks `button`.
    Script& Answer(const std::string& text, int button, std::function<void(win::HWND)> look = {}) {
        script.WaitUntil([text] { return FindQuestion(text) != nullptr; }, 60000, "the question \"" + text + "\"");
        if (look) script.Do([text, look] { look(FindQuestion(text)); });
        return script.Click([text, button] { return win::GetDlgItem(FindQuestion(text), button); });
    }
    // The run has ended: "OK" shows instead of "CANCEL".
    Script& WaitForScanEnd(std::uint32_t timeoutMs = 600000) {
        return script.WaitUntil([this] { return scanState.scanRunning == 0 && Shown(mw::OkButton); }, timeoutMs,
                                "the end of the scan");
    }
    // What the window shows once the run has ended, kept for after the window has gone.
    Script& Capture() {
        return script.Do([this] {
            lines = Lines();
            label = Text(mw::CurrentFileLabel);
        });
    }

    // Runs the window until it ends; its result.
    win::INT_PTR Run() {
        const win::INT_PTR result = dialog.DoModal();
        EXPECT_TRUE(script.Failures().empty()) << script.Failures().front();
        EXPECT_TRUE(script.Done()) << "the person had more to do";
        return result;
    }

    platform::VirtualClock* clock = nullptr;
    win::CWinApp app;
    CScanDialog dialog;
    Script script;
    std::vector<std::string> lines;
    std::string label;
};

} // namespace e2e
