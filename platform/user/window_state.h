// Hooks between the window manager's own files: what one part of the window manager must tell
// another when a window appears, moves, changes or goes.
#pragma once

#include "platform/display/presenter.h"
#include "platform/user/window.h"

namespace platform::user {

// focus.cpp: a window about to be destroyed loses the focus, the capture and activation.
void ForgetFocusAndCapture(win::HWND hwnd);
void ActivateAfterDestroy(win::HWND destroyed);
// A window that is hidden or disabled while it (or a child) holds the focus gives it up.
void FocusLeavesIfInside(win::HWND hwnd);

// paint.cpp: an area of the screen must be painted again by whatever shows there now.
void InvalidateScreenArea(const win::RECT& screenRect);
// The window's whole frame and client area need painting (shown, moved, resized).
void InvalidateWholeWindow(win::HWND hwnd);

// geometry.cpp: the window under a screen point, as mouse input finds it: hidden windows and
// disabled children are passed over, and a window that answers WM_NCHITTEST with
// HTTRANSPARENT lets the windows beneath it have the point. `hit` gets the hit-test code.
win::HWND HitTestScreen(win::POINT pt, win::LRESULT* hit);
// Root (top-level) window of a window.
win::HWND RootWindowOf(win::HWND hwnd);

// input.cpp: the window under the mouse sets the cursor again (WM_SETCURSOR), as after the
// capture is released: a cursor set while the capture lasted does not outlive it.
void SetCursorForMousePosition();

// region glue: a window's region handle is the window's to delete.
void DeleteWindowRegion(win::HRGN region);
// Point in window coordinates inside the window's region (true when it has none).
bool RegionContains(const Window& w, int x, int y);

// find_window.cpp: top-level windows appeared, went or changed caption.
void TopLevelWindowsChanged();

// host_windows.cpp: the presenter learns the top-level windows from here (a top-level window
// was made); a person's request to a host window (InputEvent Quit, Activate, Moved,
// Restored) is carried out.
void ReportTopLevelViews();
void HandleHostRequest(const InputEvent& request);

} // namespace platform::user
