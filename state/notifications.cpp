/*
 * Fills the shared text buffers and then sends the main window the notification whose handler
 * reads them.
 */
#include "state/notifications.h"

#include <cstdarg>

#include "platform/user/win_user.h"
#include "state/scan_state.h"

// The header's raw values must stay equal to the Windows messages the main window handles.
static_assert(ReportNotification == win::WM_SETREDRAW);
static_assert(ProgressNotification == win::WM_ENABLE);

void SendReportNotification() {
    if (scanState.mainWindow) win::SendMessageA(scanState.mainWindow, ReportNotification, 0, 0);
}

void SendProgressNotification() {
    if (scanState.mainWindow) win::SendMessageA(scanState.mainWindow, ProgressNotification, 0, 0);
}

void ReportLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The fit result is ignored: a line too long is simply cut.
    scanState.reportLine.FormatV(format, args);
    va_end(args);
    SendReportNotification();
}

void ShowProgressPath(const char* text) {
    // A null text shows as an empty label.
    scanState.displayPath.Set(text ? text : "");
    SendProgressNotification();
}
