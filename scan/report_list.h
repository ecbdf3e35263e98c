// The main window's two notification handlers: the results list receives scanState.reportLine
// (ReportNotification), the current-file label shows scanState.displayPath
// (ProgressNotification, also the system's own WM_ENABLE, which only repeats the text).
#pragma once

#include "platform/win_types.h"

// Lines the results list holds before the next one empties it, until the statistics begin
// (scanState.keepReportList).
inline constexpr int ReportListLimit = 150;

// Appends reportLine to `list` (emptying it first at ReportListLimit lines unless
// keepReportList), selects the last line from the third line on, then UpdateListExtent.
void AppendReportLine(win::HWND list);

// Widens the horizontal scroll range of `list` to 3/4 of its widest line, measured in the
// default font of the list window's own device context, once that line is wider than 560
// pixels and wider than the current range. Never narrows it.
void UpdateListExtent(win::HWND list);

// Sets the label's text to displayPath.
void ShowDisplayPath(win::HWND label);
