// Drawing helpers the standard controls share: the classic raised and sunken edges, the
// parent's colours for a control (WM_CTLCOLOR*), and the control's font.
#pragma once

#include "platform/user/window.h"

namespace platform::user {

// Raised (button) or sunken (pressed button) 3D frame, two pixels on each side.
void DrawEdge3D(win::HDC dc, win::RECT r, bool sunken);
// Asks the parent for the control's colours with `msg` (a WM_CTLCOLOR* message); falls back to
// the default answer when the parent has none.
win::HBRUSH ControlColors(win::HWND control, win::HDC dc, win::UINT msg);
// The control's font selected into dc (system font when it has none); returns the old font.
win::HGDIOBJ SelectControlFont(win::HWND control, win::HDC dc);

} // namespace platform::user
