// The two notifications that carry text to the main window. Both are synchronous sends within
// the one thread: the handler has run when the call returns. With no main window yet (before
// the Scan command) nothing is sent and the text just stays in its buffer.
//
// The main window handles them as its results list and current-file label: the messages are
// WM_SETREDRAW and WM_ENABLE with both parameters 0, whose standard meanings the main window
// does not use (the progress handler also answers the system's own WM_ENABLE, which only shows
// the current displayPath again).
#pragma once

#include "platform/win_types.h"

inline constexpr win::UINT ReportNotification = 0x000B;   // WM_SETREDRAW
inline constexpr win::UINT ProgressNotification = 0x000A; // WM_ENABLE

// Formats a line into scanState.reportLine (cut to 499 characters; the arguments may point into
// reportLine itself) and sends ReportNotification to scanState.mainWindow.
void ReportLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Copies `text` into scanState.displayPath (cut to 259 characters; it may be displayPath itself)
// and sends ProgressNotification to scanState.mainWindow.
void ShowProgressPath(const char* text);

// The sends alone, for a caller that has filled the buffer itself.
void SendReportNotification();
void SendProgressNotification();
