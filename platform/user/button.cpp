// The BUTTON class: push buttons (plain, default and owner-drawn) and group boxes. A click is
// a press and a release inside the button; BN_CLICKED goes to the parent on the release.
#include "platform/user/builtin_classes.h"
#include "platform/user/control_paint.h"
#include "platform/user/window_state.h"

namespace platform::user {

namespace {

// Per-button state kept in Window::data. pushed drives the drawing. tracking and spaceDown record
// whether the mouse or the space key started the press. focused draws the focus rectangle and the
// outer frame.
struct ButtonData : WindowData {
    bool pushed = false;   // drawn pressed
    bool tracking = false; // the mouse button went down on us and we hold the capture
    bool spaceDown = false;
    bool focused = false;
};

// Creates the ButtonData on first use. The cast relies on this window's data having been made
// here.
ButtonData& DataOf(Window& w) {
    if (!w.data) w.data = std::make_unique<ButtonData>();
    return static_cast<ButtonData&>(*w.data);
}

// Keeps only the type bits, so other style flags do not change the kind.
win::DWORD Kind(const Window& w) { return w.style & win::BS_TYPEMASK; }

// The background is not erased; the paint code fills the whole button itself.
void Redraw(win::HWND h) { win::InvalidateRect(h, nullptr, win::FALSE); }

// Sends the parent WM_COMMAND with the control id in the low word and BN_CLICKED in the high word,
// and the button as lParam. A top-level or vanished button sends nothing.
void Click(win::HWND h) {
    Window* w = Find(h);
    if (!w || !w->isChild()) return;
    Send(w->parent, win::WM_COMMAND, win::MAKEWPARAM(static_cast<win::WORD>(w->id), win::BN_CLICKED),
         reinterpret_cast<win::LPARAM>(h));
}

void PaintGroupBox(win::HWND h, Window& w, win::HDC dc) {
    win::HBRUSH brush = ControlColors(h, dc, win::WM_CTLCOLORSTATIC);
    win::HGDIOBJ oldFont = SelectControlFont(h, dc);
    win::TEXTMETRICA tm{};
    win::GetTextMetricsA(dc, &tm);
    win::RECT rc;
    win::GetClientRect(h, &rc);
    // The frame starts half a text line down, so the caption sits across its top edge.
    const int lineY = rc.top + tm.tmHeight / 2;
    win::RECT frame{rc.left, lineY, rc.right, rc.bottom};
    if (w.style & win::BS_FLAT) {
        win::FrameRect(dc, &frame, win::GetSysColorBrush(win::COLOR_WINDOWFRAME));
    } else {
        // Etched: a shadow line with a highlight line just inside it.
        win::RECT outer{frame.left, frame.top, frame.right - 1, frame.bottom - 1};
        // The highlight frame is drawn one pixel down and right, and the shadow frame is drawn
        // over it, giving the etched look.
        win::RECT inner{frame.left + 1, frame.top + 1, frame.right, frame.bottom};
        win::FrameRect(dc, &inner, win::GetSysColorBrush(win::COLOR_BTNHIGHLIGHT));
        win::FrameRect(dc, &outer, win::GetSysColorBrush(win::COLOR_BTNSHADOW));
    }
    if (!w.text.empty()) {
        win::SIZE size{};
        win::GetTextExtentPoint32A(dc, w.text.c_str(), static_cast<int>(w.text.size()), &size);
        // The caption box starts 8 pixels in and has 4 pixels of padding. Filling it with the
        // parent's brush hides the frame line behind the text.
        win::RECT textRect{rc.left + 8, rc.top, rc.left + 8 + size.cx + 4, rc.top + tm.tmHeight};
        if (brush) win::FillRect(dc, &textRect, brush);
        if (!w.enabled()) win::SetTextColor(dc, win::GetSysColor(win::COLOR_GRAYTEXT));
        win::TextOutA(dc, textRect.left + 2, textRect.top, w.text.c_str(), static_cast<int>(w.text.size()));
    }
    win::SelectObject(dc, oldFont);
}

void PaintPushButton(win::HWND h, Window& w, win::HDC dc) {
    ButtonData& d = DataOf(w);
    ControlColors(h, dc, win::WM_CTLCOLORBTN);
    win::RECT rc;
    win::GetClientRect(h, &rc);
    win::FillRect(dc, &rc, win::GetSysColorBrush(win::COLOR_BTNFACE));
    win::RECT body = rc;
    // A default or focused button gets a one-pixel outer frame, and the body shrinks by one pixel
    // inside it.
    if (Kind(w) == win::BS_DEFPUSHBUTTON || d.focused) {
        win::FrameRect(dc, &body, win::GetSysColorBrush(win::COLOR_WINDOWFRAME));
        win::InflateRect(&body, -1, -1);
    }
    // A pushed button is drawn flat, with a shadow frame instead of a raised edge.
    if (d.pushed) {
        win::FrameRect(dc, &body, win::GetSysColorBrush(win::COLOR_BTNSHADOW));
    } else {
        DrawEdge3D(dc, body, false);
    }
    win::HGDIOBJ oldFont = SelectControlFont(h, dc);
    win::SetBkMode(dc, win::TRANSPARENT);
    win::SetTextColor(dc, win::GetSysColor(w.enabled() ? win::COLOR_BTNTEXT : win::COLOR_GRAYTEXT));
    win::RECT textRect = body;
    // The caption moves one pixel down and right while pushed.
    if (d.pushed) win::OffsetRect(&textRect, 1, 1);
    win::DrawTextA(dc, w.text.c_str(), static_cast<int>(w.text.size()), &textRect,
                   win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE);
    win::SelectObject(dc, oldFont);
    if (d.focused) {
        win::RECT focus = body;
        win::InflateRect(&focus, -4, -4);
        win::DrawFocusRect(dc, &focus);
    }
}

void PaintOwnerDrawn(win::HWND h, Window& w, win::HDC dc) {
    ButtonData& d = DataOf(w);
    win::DRAWITEMSTRUCT dis{};
    dis.CtlType = win::ODT_BUTTON;
    dis.CtlID = static_cast<win::UINT>(w.id);
    dis.itemAction = win::ODA_DRAWENTIRE;
    if (d.pushed) dis.itemState |= win::ODS_SELECTED;
    if (d.focused) dis.itemState |= win::ODS_FOCUS;
    // The button's own state: a button whose dialog is disabled under a modal box still draws
    // as it is (input is what the disabled dialog refuses).
    if (!w.enabled()) dis.itemState |= win::ODS_DISABLED;
    dis.hwndItem = h;
    dis.hDC = dc;
    win::GetClientRect(h, &dis.rcItem);
    // The parent draws the button; wParam carries the control id.
    Send(w.parent, win::WM_DRAWITEM, static_cast<win::WPARAM>(w.id), reinterpret_cast<win::LPARAM>(&dis));
}

} // namespace

win::LRESULT ButtonProc(win::HWND h, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
    Window* w = Find(h);
    if (!w) return 0;
    // Creates the state before any message, so every case below can use d.
    ButtonData& d = DataOf(*w);
    const bool group = Kind(*w) == win::BS_GROUPBOX;
    switch (msg) {
    case win::WM_GETDLGCODE:
        // A group box reports DLGC_STATIC. Other push buttons also report whether they are the
        // default.
        if (group) return win::DLGC_STATIC;
        if (Kind(*w) == win::BS_OWNERDRAW) return win::DLGC_BUTTON;
        return win::DLGC_BUTTON | (Kind(*w) == win::BS_DEFPUSHBUTTON ? win::DLGC_DEFPUSHBUTTON : win::DLGC_UNDEFPUSHBUTTON);
    case win::WM_NCHITTEST:
        // A group box passes hit tests through to the windows beneath it.
        if (group) return win::HTTRANSPARENT;
        return win::DefWindowProcA(h, msg, wp, lp);
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK:
        if (group) return 0;
        if (win::GetFocus() != h) win::SetFocus(h);
        // SetFocus can run other windows' handlers, and the button may be gone afterwards. In that
        // case d is not touched.
        if (!Find(h)) return 0;
        win::SetCapture(h);
        d.tracking = true;
        d.pushed = true;
        Redraw(h);
        return 0;
    case win::WM_MOUSEMOVE:
        // While tracking, pushed follows whether the cursor is inside the client area, and the
        // button is redrawn only on a change. Dragging off the button unpresses it, so releasing
        // there sends no click.
        if (d.tracking && win::GetCapture() == h) {
            win::RECT rc;
            win::GetClientRect(h, &rc);
            bool inside = win::PtInRect(&rc, win::POINT{win::GET_X_LPARAM(lp), win::GET_Y_LPARAM(lp)});
            if (inside != d.pushed) {
                d.pushed = inside;
                Redraw(h);
            }
        }
        return 0;
    case win::WM_LBUTTONUP: {
        if (!d.tracking) return 0;
        // The press result is read before the reset. tracking is cleared before ReleaseCapture, so
        // the WM_CAPTURECHANGED this may cause finds nothing to cancel.
        const bool clicked = d.pushed;
        d.tracking = false;
        d.pushed = false;
        Redraw(h);
        win::ReleaseCapture();
        if (clicked) Click(h);
        return 0;
    }
    case win::WM_CAPTURECHANGED:
        // Losing the capture to another window cancels the press without a click.
        if (d.tracking && reinterpret_cast<win::HWND>(lp) != h) {
            d.tracking = false;
            d.pushed = false;
            Redraw(h);
        }
        return 0;
    case win::WM_KEYDOWN:
        if (wp == win::VK_SPACE && !group) {
            d.spaceDown = true;
            d.pushed = true;
            Redraw(h);
        }
        return 0;
    case win::WM_KEYUP:
        // Only a key-up that follows a key-down on this button clicks. WM_KILLFOCUS clears
        // spaceDown, so releasing the space key after the focus has moved clicks nothing.
        if (wp == win::VK_SPACE && d.spaceDown) {
            d.spaceDown = false;
            d.pushed = false;
            Redraw(h);
            Click(h);
        }
        return 0;
    case win::WM_SETFOCUS:
        d.focused = true;
        Redraw(h);
        return 0;
    case win::WM_KILLFOCUS:
        d.focused = false;
        d.spaceDown = false;
        // A mouse press still being tracked stays pushed when the focus leaves.
        if (d.pushed && !d.tracking) d.pushed = false;
        Redraw(h);
        return 0;
    case win::WM_ENABLE: Redraw(h); return 0;
    case win::WM_SETTEXT: {
        win::LRESULT r = win::DefWindowProcA(h, msg, wp, lp);
        win::InvalidateRect(h, nullptr, win::TRUE);
        return r;
    }
    case win::WM_SETFONT:
        w->font = reinterpret_cast<win::HFONT>(wp);
        // A non-zero lParam asks for a redraw.
        if (lp) Redraw(h);
        return 0;
    case win::WM_GETFONT: return reinterpret_cast<win::LRESULT>(w->font);
    case win::BM_GETSTATE: return (d.pushed ? win::BST_PUSHED : 0) | (d.focused ? win::BST_FOCUS : 0);
    case win::BM_SETSTATE:
        d.pushed = wp != 0;
        Redraw(h);
        return 0;
    case win::BM_SETSTYLE:
        // Replaces only the low 16 style bits, which hold the button style, and keeps the
        // window-style bits. Setting BS_DEFPUSHBUTTON here changes what Kind reports.
        w->style = (w->style & ~0xFFFFu) | (static_cast<win::DWORD>(wp) & 0xFFFFu);
        if (lp) Redraw(h);
        return 0;
    case win::BM_CLICK: Click(h); return 0;
    case win::WM_ERASEBKGND: return 1; // the button paints all of itself
    case win::WM_PAINT: {
        win::PAINTSTRUCT ps;
        win::HDC dc = win::BeginPaint(h, &ps);
        // Picks the painter: group box, owner-drawn (the parent draws), or push button.
        if (Window* again = Find(h)) {
            if (group) PaintGroupBox(h, *again, dc);
            else if (Kind(*again) == win::BS_OWNERDRAW) PaintOwnerDrawn(h, *again, dc);
            else PaintPushButton(h, *again, dc);
        }
        win::EndPaint(h, &ps);
        return 0;
    }
    default: return win::DefWindowProcA(h, msg, wp, lp);
    }
}

} // namespace platform::user
