/*
 * Carries the main window through the one scan. ScanCommand rearranges the controls, fills in
 * scanState and arms ScanTimerId. The timer handler then runs the whole scan and puts the window
 * into its finished state. AskToTerminateScan sits between the two, and it is active only while
 * scanRunning is set.
 */
#include "scan/scan_commands.h"

#include "platform/user/win_user.h"
#include "scan/main_window_controls.h"
#include "scan/scan_run.h"
#include "state/scan_state.h"
#include "ui/show_message.h"

namespace {

constexpr win::UINT YesNoQuestion = 36; // MB_YESNO | MB_ICONQUESTION
constexpr int AnswerYes = 6;

// Searches only the main window's direct children.
win::HWND Control(win::HWND mainWindow, int id) {
    return win::GetDlgItem(mainWindow, id);
}

void Show(win::HWND mainWindow, int id, bool shown) {
    win::ShowWindow(Control(mainWindow, id), shown ? win::SW_SHOW : win::SW_HIDE);
}

void Enable(win::HWND mainWindow, int id, bool enabled) {
    win::EnableWindow(Control(mainWindow, id), enabled ? win::TRUE : win::FALSE);
}

void ShowOkInsteadOfCancel(win::HWND mainWindow) {
    Show(mainWindow, main_window::CancelButton, false);
    Show(mainWindow, main_window::OkButton, true);
}

} // namespace

void ScanCommand(win::HWND mainWindow, win::HFONT& searchFont) {
    using namespace main_window;
    // Set before anything else, so that from here on AskToTerminateScan treats the scan as
    // running.
    scanState.scanRunning = 1;
    // Nothing enables it again: there is one scan per program run.
    Enable(mainWindow, ScanButton, false);
    Enable(mainWindow, UtilitiesLink, false);
    Show(mainWindow, UtilitiesLink, false);
    Enable(mainWindow, DownloadLink, false);
    Show(mainWindow, DownloadLink, false);
    Enable(mainWindow, CancelButton, true);
    Show(mainWindow, CancelButton, true);
    Enable(mainWindow, OkButton, true); // still hidden until the run ends or is terminated
    for (int id : {HeadingLine, SuiteLine, NoticeLine})
        Show(mainWindow, id, false);
    for (int id : {SearchLabel, ResultsList, CurrentFileLabel, ProgressFrame, ResultsFrame})
        Show(mainWindow, id, true);
    win::SetWindowTextA(Control(mainWindow, ProgressFrame), "Scanning");

    FixedText<260> search;
    search.Set("Searching for ");
    search.Append(ThreatFamilyName);
    search.Append(" Trojan and its variants");
    win::SetWindowTextA(Control(mainWindow, SearchLabel), search.c_str());
    // The old font is deleted before the new one replaces it in the caller's variable.
    if (searchFont != nullptr) win::DeleteObject(searchFont);
    searchFont =
        win::CreateFontA(15, 0, 0, 0, win::FW_BOLD, 0, 0, 0, win::ANSI_CHARSET,
                         win::OUT_DEFAULT_PRECIS, win::CLIP_DEFAULT_PRECIS, win::DEFAULT_QUALITY,
                         win::DEFAULT_PITCH | win::FF_SWISS, "Arial");
    win::SendMessageA(Control(mainWindow, SearchLabel), win::WM_SETFONT,
                      reinterpret_cast<win::WPARAM>(searchFont), win::TRUE);

    scanState.scanRoot.Set("!:");
    scanState.mainWindow = mainWindow;
    scanState.action = ActionRemove;
    // The run starts here: a stop confirmed from now on, also before the timer fires, is kept.
    scanState.stopRequested = false;
    // The scan starts from the timer, after this command has returned and the rearranged
    // window has been painted.
    win::SetTimer(mainWindow, ScanTimerId, ScanTimerDelayMs, nullptr);
}

void ScanTimerHandler(win::HWND mainWindow) {
    using namespace main_window;
    // The timer is killed first: RunScan pumps messages, and a WM_TIMER dispatched during the walk
    // would start the scan again.
    win::KillTimer(mainWindow, ScanTimerId);
    // Blocks until the walk ends or a stop request ends it.
    RunScan();
    ShowOkInsteadOfCancel(mainWindow);
    Show(mainWindow, SearchLabel, false);
    win::SetWindowTextA(Control(mainWindow, ProgressFrame), "");
    // Cleared only after the window has been rearranged, so a terminate request during the run is
    // still asked about.
    scanState.scanRunning = 0;
}

bool AskToTerminateScan(win::HWND mainWindow, const char* title) {
    // On No nothing changes, yet the function still returns true, so the caller does not close the
    // window.
    if (scanState.scanRunning == 0) return false;
    if (ShowMessage("Terminate the Scan now?", title, YesNoQuestion) == AnswerYes) {
        ShowOkInsteadOfCancel(mainWindow);
        scanState.stopRequested = true;
    }
    return true;
}
