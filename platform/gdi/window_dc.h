// How the window system gets a DC to paint a window with (GetDC, GetWindowDC, BeginPaint).
// The window system knows where the window is and which part of it shows; it hands both in
// screen coordinates, and the DC draws onto the screen through them:
//   DC point (x, y)  ->  screen point (clientOrigin.x + x, clientOrigin.y + y),
//   and only where `visible` (screen coordinates) says.
// A new window DC has Windows' defaults: the system font (SYSTEM_FONT), black text on a white
// background in OPAQUE mode, WHITE_BRUSH, BLACK_PEN, text aligned top-left, no clip of the
// program's own. The DC belongs to the window system, which destroys it on ReleaseDC/EndPaint.
#pragma once

#include "platform/gdi/region.h"
#include "platform/win_types.h"

namespace platform::gdi {

struct WindowDcTarget {
    win::HWND hwnd = nullptr;
    // Screen coordinates of the DC's (0, 0): the client area's top-left corner for GetDC and
    // BeginPaint, the window's top-left corner for GetWindowDC, (0, 0) for the screen's DC.
    win::POINT origin{0, 0};
    // Where the DC may draw, in screen coordinates: the window's visible part (its rectangle
    // or region, less what covers it), for BeginPaint also cut to the update region.
    Region visible;
};

win::HDC CreateWindowDc(const WindowDcTarget& target);
// A window moved or was uncovered while one of its DCs is out: the DC follows.
void UpdateWindowDc(win::HDC hdc, const WindowDcTarget& target);
// Releases the DC and every selection in it (the selected objects themselves stay).
void DestroyWindowDc(win::HDC hdc);
// The window a DC paints, null for memory DCs and unknown handles.
win::HWND WindowFromDc(win::HDC hdc);
bool IsWindowDc(win::HDC hdc);

} // namespace platform::gdi
