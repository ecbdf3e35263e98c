/*
 * RunWatch registers an idle handler when built, so Look runs each time the message loops go idle,
 * and removes it when destroyed. Look rereads the main window's results list only when its count
 * or last line changed, tracks whether the restart question is on the front window and whether the
 * machine was asked to restart, and drives the progress line from scanState. End clears the line;
 * the destructor removes the handler and then calls End.
 */
#include "app/run_watch.h"

#include "app/program_windows.h"
#include "platform/display/automation.h"
#include "platform/machine/machine.h"
#include "platform/user/queue.h"
#include "scan/main_window_controls.h"
#include "state/scan_state.h"

#include <chrono>

namespace app {
namespace {

constexpr char kRestartWords[] = "has to be restarted";

std::uint64_t RealMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The list's lines change only at its end (or all at once when it is emptied): its count and
// last line tell whether it must be read again.
bool SameList(win::HWND list, const std::vector<std::string>& lines) {
    // A count that differs from the lines kept, or a failed query, forces a full read; with equal
    // counts only the last line is compared, e.g. 5 kept lines, a count of 5 and the same last
    // text skip the read.
    const auto count = win::SendMessageA(list, win::LB_GETCOUNT, 0, 0);
    if (count < 0 || static_cast<std::size_t>(count) != lines.size()) return false;
    if (lines.empty()) return true;
    const auto length =
        win::SendMessageA(list, win::LB_GETTEXTLEN, static_cast<win::WPARAM>(count - 1), 0);
    if (length < 0) return false;
    // One byte more for the terminating null that LB_GETTEXT writes, then cut back to the text's
    // length.
    std::string last(static_cast<std::size_t>(length) + 1, '\0');
    win::SendMessageA(list, win::LB_GETTEXT, static_cast<win::WPARAM>(count - 1),
                      reinterpret_cast<win::LPARAM>(last.data()));
    last.resize(static_cast<std::size_t>(length));
    return last == lines.back();
}

} // namespace

RunWatch::RunWatch(std::unique_ptr<ProgressLine> progress) : progress_(std::move(progress)) {
    idleId_ = platform::user::AddIdleHandler([this] {
        Look();
        return false;
    });
}

RunWatch::~RunWatch() {
    platform::user::RemoveIdleHandler(idleId_);
    End();
}

void RunWatch::Look() {
    if (win::HWND main = MainWindow()) {
        win::HWND list = win::GetDlgItem(main, main_window::ResultsList);
        // Once the main window is gone, the lines last read stay in the record.
        if (!SameList(list, record_.lines)) record_.lines = platform::automation::ListLines(list);
    }
    win::HWND front = FrontWindow();
    // restartShowing is worked out afresh at each look, while restartAsked and restartRequested
    // only ever turn true, so a dismissed question stays recorded as asked.
    record_.restartShowing = front && !IsMainWindow(front) && ShowsText(front, kRestartWords);
    record_.restartAsked = record_.restartAsked || record_.restartShowing;
    if (platform::Machine* machine = platform::CurrentMachineOrNull())
        record_.restartRequested =
            record_.restartRequested || machine->run().exitRequest == platform::SystemExit::Restart;

    if (!progress_) return;
    if (scanState.scanRunning && !scanState.keepReportList) {
        const std::uint64_t now = RealMs();
        // The elapsed time counts from the first look that saw the scan running, not from the
        // scan's own start.
        if (!scanSeen_) scanStartMs_ = now;
        scanSeen_ = true;
        progress_->Show(scanState.filesScanned, scanState.filesInfected, now - scanStartMs_,
                        scanState.displayPath.view(), now);
    } else {
        // Before and after the scan the line is cleared; Clear does nothing when no line is shown.
        progress_->Clear();
    }
}

void RunWatch::End() {
    if (progress_) progress_->Clear();
}

} // namespace app
