/*
 * Painting helpers shared by the built-in controls. DrawEdge3D draws the two-pixel classic edge as
 * eight one-pixel strips in system colours. ControlColors asks the control's parent for a brush
 * with a WM_CTLCOLOR* message and falls back to the default window procedure. SelectControlFont
 * selects the control's font, or the stock system font, and returns the previous object so the
 * caller can select it back.
 */
#include "platform/user/control_paint.h"

namespace platform::user {

namespace {
// Fills [l, r) by [t, b): right and bottom are exclusive, so a one-pixel line has r = l + 1.
void Line(win::HDC dc, int l, int t, int r, int b, int color) {
    win::RECT rc{l, t, r, b};
    win::FillRect(dc, &rc, win::GetSysColorBrush(color));
}
} // namespace

void DrawEdge3D(win::HDC dc, win::RECT r, bool sunken) {
    // Sunken swaps the light and dark colours of each pair.
    const int outerLight = sunken ? win::COLOR_3DDKSHADOW : win::COLOR_BTNHIGHLIGHT;
    const int outerDark = sunken ? win::COLOR_BTNHIGHLIGHT : win::COLOR_3DDKSHADOW;
    const int innerLight = sunken ? win::COLOR_BTNSHADOW : win::COLOR_3DLIGHT;
    const int innerDark = sunken ? win::COLOR_3DLIGHT : win::COLOR_BTNSHADOW;
    // The light top and left strips stop one pixel short. The dark bottom and right strips, drawn
    // after them, then own the far corners. For r {0,0,10,5}, the top strip covers x 0 to 8, and
    // the right strip covers x 9 on every row.
    Line(dc, r.left, r.top, r.right - 1, r.top + 1, outerLight);
    Line(dc, r.left, r.top, r.left + 1, r.bottom - 1, outerLight);
    Line(dc, r.left, r.bottom - 1, r.right, r.bottom, outerDark);
    Line(dc, r.right - 1, r.top, r.right, r.bottom, outerDark);
    Line(dc, r.left + 1, r.top + 1, r.right - 2, r.top + 2, innerLight);
    Line(dc, r.left + 1, r.top + 1, r.left + 2, r.bottom - 2, innerLight);
    Line(dc, r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1, innerDark);
    Line(dc, r.right - 2, r.top + 1, r.right - 1, r.bottom - 1, innerDark);
}

win::HBRUSH ControlColors(win::HWND control, win::HDC dc, win::UINT msg) {
    Window* w = Find(control);
    // A top-level control has no parent to ask.
    win::HWND parent = w && w->isChild() ? w->parent : nullptr;
    win::LRESULT r = 0;
    if (parent) r = Send(parent, msg, reinterpret_cast<win::WPARAM>(dc), reinterpret_cast<win::LPARAM>(control));
    // A zero answer from the parent means it supplied no brush, so the default handler answers
    // instead.
    if (!r) r = win::DefWindowProcA(control, msg, reinterpret_cast<win::WPARAM>(dc), reinterpret_cast<win::LPARAM>(control));
    return reinterpret_cast<win::HBRUSH>(r);
}

win::HGDIOBJ SelectControlFont(win::HWND control, win::HDC dc) {
    Window* w = Find(control);
    win::HGDIOBJ font = w && w->font ? static_cast<win::HGDIOBJ>(w->font) : win::GetStockObject(win::SYSTEM_FONT);
    return win::SelectObject(dc, font);
}

} // namespace platform::user
