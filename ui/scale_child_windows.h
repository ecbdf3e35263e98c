// Fits a dialog's controls to a fixed layout in pixels: whatever size the template came out
// at with the current dialog font, each control is scaled by design size ÷ client size.
#pragma once

#include "platform/user/win_user.h"

// The window must stand at the screen origin: the controls' screen coordinates are what is
// scaled. A client area of exactly the design size leaves every control where it is; a larger
// one shrinks the layout and a smaller one stretches it. Returns the child enumeration's
// result; FALSE, with nothing moved, when a size is zero or less.
win::BOOL ScaleChildWindows(win::HWND window, int designWidth, int designHeight);
