/*
 * Fills the main window's results list and current-file label from scanState. Each appended line
 * selects its entry and then remeasures every line so that the list's horizontal scroll range can
 * grow.
 */
#include "scan/report_list.h"

#include "platform/user/win_user.h"
#include "state/scan_state.h"

namespace {
constexpr int ExtentThreshold = 560;

int LineCount(win::HWND list) { return static_cast<int>(win::SendMessageA(list, win::LB_GETCOUNT, 0, 0)); }
} // namespace

void AppendReportLine(win::HWND list) {
    // Once keepReportList is set, the list is never emptied and grows without limit.
    if (LineCount(list) >= ReportListLimit && !scanState.keepReportList) {
        win::SendMessageA(list, win::LB_RESETCONTENT, 0, 0);
    }
    win::SendMessageA(list, win::LB_ADDSTRING, 0, reinterpret_cast<win::LPARAM>(scanState.reportLine.c_str()));
    const int n = LineCount(list);
    // Up to two lines, the index past the end leaves no line selected.
    const int select = n > 2 ? n - 1 : n;
    win::SendMessageA(list, win::LB_SETCURSEL, static_cast<win::WPARAM>(select), 0);
    UpdateListExtent(list);
}

void UpdateListExtent(win::HWND list) {
    win::HDC dc = win::GetDC(list);
    if (dc == nullptr) return;
    int widest = 0;
    const int n = LineCount(list);
    FixedText<500> line; // a line is a reportLine
    for (int i = 0; i < n; ++i) {
        const auto length = win::SendMessageA(list, win::LB_GETTEXTLEN, static_cast<win::WPARAM>(i), 0);
        // LB_ERR (negative) is skipped, and so is any line that would not fit with its terminator
        // in the 500-byte buffer.
        if (length < 0 || static_cast<std::size_t>(length) >= line.capacity()) continue;
        win::SendMessageA(list, win::LB_GETTEXT, static_cast<win::WPARAM>(i), reinterpret_cast<win::LPARAM>(line.data()));
        win::SIZE size{0, 0};
        if (win::GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(length), &size) && size.cx > widest) {
            widest = size.cx;
        }
    }
    win::ReleaseDC(list, dc);
    const auto extent = static_cast<int>(win::SendMessageA(list, win::LB_GETHORIZONTALEXTENT, 0, 0));
    // Both conditions must hold: a widest line of 800 over a range of 0 sets the range to 600.
    if (extent < widest && widest > ExtentThreshold) {
        win::SendMessageA(list, win::LB_SETHORIZONTALEXTENT, static_cast<win::WPARAM>(widest * 3 / 4), 0);
    }
}

void ShowDisplayPath(win::HWND label) { win::SetWindowTextA(label, scanState.displayPath.c_str()); }
