// Drawing, mouse and focus of the bitmap buttons. The pair (holds the capture, highlighted)
// makes three states: plain, hovered (the mouse took the capture over the button) and focused.
#include "ui/skin_button.h"

#include "ui/plain_button_face.h"

using namespace win;

BEGIN_MESSAGE_MAP(CSkinButton, CButton)
ON_WM_MOUSEMOVE()
ON_WM_KILLFOCUS()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CSkinButton::~CSkinButton() { DeleteStateBitmaps(); }

void CSkinButton::DeleteStateBitmaps() {
    for (HBITMAP* slot : {&focusBitmap, &notFocusBitmap, &disableBitmap}) {
        if (*slot) DeleteObject(*slot);
        *slot = nullptr;
    }
}

HBITMAP CSkinButton::BitmapFor(UINT itemState) const {
    // The highlight wins over the disabled state.
    if (highlighted) return focusBitmap;
    if (itemState & ODS_DISABLED) return disableBitmap;
    return notFocusBitmap;
}

void CSkinButton::DrawItem(LPDRAWITEMSTRUCT dis) {
    const RECT& r = dis->rcItem;
    HDC mem = CreateCompatibleDC(dis->hDC);
    if (!mem) return;
    const HBITMAP chosen = BitmapFor(dis->itemState);
    HGDIOBJ previous = chosen ? SelectObject(mem, chosen) : nullptr;
    if (previous) {
        // The bitmap is the whole face: no frame, text or focus rectangle; pressed looks like
        // not pressed.
        BitBlt(dis->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, mem, 0, 0, SRCCOPY);
        SelectObject(mem, previous);
    } else if (!notFocusBitmap) {
        // A button whose pictures never loaded would otherwise be an invisible hole that still
        // takes clicks; it shows a plain face with its caption instead. A disabled button that
        // merely lacks its "_DISABLE" picture (the usual case) draws nothing.
        DrawPlainButtonFace(dis->hDC, r, dis->hwndItem, highlighted != FALSE, (dis->itemState & ODS_DISABLED) != 0);
    }
    DeleteDC(mem);
}

void CSkinButton::OnMouseMove(UINT, POINT point) {
    // A button without bitmaps has no hot rectangle of its own: its whole client area counts,
    // or the highlight would flicker on every move.
    RECT hot = hotRect;
    if (IsRectEmpty(&hot)) GetClientRect(&hot);
    if (GetCapture() != m_hWnd) {
        SetFocus();
        highlighted = TRUE;
        SetCapture();
        InvalidateRect(nullptr, FALSE);
    } else if (!PtInRect(&hot, point) && GetCapture() == m_hWnd) {
        ReleaseCapture();
        highlighted = FALSE;
        InvalidateRect(nullptr, FALSE);
    }
    // The button's own press and release handling still sees every move.
    Default();
}

void CSkinButton::OnSetFocus(CWnd*) {
    Default();
    highlighted = TRUE;
    InvalidateRect(nullptr, FALSE);
}

void CSkinButton::OnKillFocus(CWnd*) {
    Default();
    highlighted = FALSE;
    InvalidateRect(nullptr, FALSE);
}
