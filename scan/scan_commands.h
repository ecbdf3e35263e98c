// The life of the one scan on the main window: the Scan command rearranges the window and
// arms a one-shot timer; the timer handler runs the whole scan; the terminate commands ("CANCEL",
// "X", the cancel key) ask before they stop a running scan.
#pragma once

#include "platform/win_types.h"

// Title of the question that the "X" button asks.
inline constexpr char CloseQuestionTitle[] = "DialogBoxTitle";
inline constexpr win::UINT ScanTimerDelayMs = 100;

// Disables "SCAN" for good, hides the links and the start-up texts, shows the scan's controls,
// sets the search label's text and bold font, sets the scan state (every fixed drive, action
// remove, `mainWindow` as the receiver of the notifications) and starts ScanTimerId. The
// search label's font is made here and handed to the caller, who keeps it as long as the
// label lives; a font handed over earlier is deleted first.
void ScanCommand(win::HWND mainWindow, win::HFONT& searchFont);

// The one-shot timer: kills it, runs the scan, then shows "OK" instead of "CANCEL" and hides
// the search label.
void ScanTimerHandler(win::HWND mainWindow);

// With a scan running: asks "Terminate the Scan now?" under `title` and, on Yes, swaps "CANCEL"
// for "OK" and requests the stop; returns true. With no scan running returns false at once:
// the caller then closes the window.
bool AskToTerminateScan(win::HWND mainWindow, const char* title);
