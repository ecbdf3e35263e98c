// Frame, caption and close box: hit-testing, painting and the caption drag.
#include "platform/user/nonclient.h"

#include <cstring>
#include <optional>

#include "platform/user/system_menu.h"
#include "platform/user/window_state.h"

namespace platform::user {

namespace {

// The whole of WS_CAPTION must be set, not just one of its bits, and WS_SYSMENU too. Hit-testing
// and painting both use this test, so a close box is never clickable where none is drawn.
bool HasCloseBox(const Window& w) {
    return (w.style & win::WS_CAPTION) == win::WS_CAPTION && (w.style & win::WS_SYSMENU);
}

// Created on the first call and kept in the static for every later caption paint. A negative
// height asks for the character height rather than the cell height, as CreateFontA defines it.
win::HFONT CaptionFont() {
    static win::HFONT font = win::CreateFontA(-11, 0, 0, 0, win::FW_BOLD, 0, 0, 0, win::ANSI_CHARSET, 0,
                                              0, 0, 0, "MS Sans Serif");
    return font;
}

// Moving from the system menu: the arrow keys move the window eight pixels a press, the mouse
// carries it; Enter or a click puts it down, Esc puts it back.
void KeyboardMoveLoop(win::HWND hwnd) {
    win::RECT origin;
    win::GetWindowRect(hwnd, &origin);
    win::POINT at{origin.left, origin.top};
    // Stays empty until the first mouse move, so that move only sets a reference point and does
    // not make the window jump.
    std::optional<win::POINT> lastMouse;
    auto place = [&](win::POINT p) {
        win::SetWindowPos(hwnd, nullptr, p.x, p.y, 0, 0, win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    };
    TrackMouse([&](const RawInput& in) {
        if (!Find(hwnd)) return false;
        switch (in.kind) {
        case RawInput::Kind::MouseMove:
            // Moves the window by the pointer's change since the last event. For example, a last
            // point of (100,100) and a new one of (105,98) shift `at` by (+5,-2).
            if (lastMouse) {
                at.x += in.pt.x - lastMouse->x;
                at.y += in.pt.y - lastMouse->y;
                place(at);
            }
            lastMouse = in.pt;
            return true;
        // Releasing any mouse button leaves the window where it is now.
        case RawInput::Kind::MouseUp: return false;
        case RawInput::Kind::KeyDown:
            switch (in.vk) {
            case win::VK_LEFT: at.x -= 8; break;
            case win::VK_RIGHT: at.x += 8; break;
            case win::VK_UP: at.y -= 8; break;
            case win::VK_DOWN: at.y += 8; break;
            case win::VK_RETURN: return false;
            // `origin` is in screen coordinates, which SetWindowPos takes as they are here, since
            // SystemCommand starts this loop only for windows that are not children.
            case win::VK_ESCAPE: place({origin.left, origin.top}); return false;
            // Other keys are swallowed and leave the window still.
            default: return true;
            }
            place(at);
            return true;
        default: return true;
        }
    });
}

void MoveLoop(win::HWND hwnd) {
    // GetKeyState's result is negative while the key is down, so zero or more means the button is
    // up.
    if (win::GetKeyState(win::VK_LBUTTON) >= 0) return; // the button was already released
    win::POINT start;
    win::GetCursorPos(&start);
    win::RECT origin;
    win::GetWindowRect(hwnd, &origin);
    win::POINT parentOrigin{0, 0};
    // SetWindowPos places a child in its parent's client coordinates, so the parent's client
    // origin on screen is subtracted from every screen position below.
    if (Window* w = Find(hwnd); w && w->isChild()) win::ClientToScreen(w->parent, &parentOrigin);
    TrackMouse([&](const RawInput& in) {
        if (!Find(hwnd)) return false;
        if (in.kind == RawInput::Kind::KeyDown && in.vk == win::VK_ESCAPE) {
            win::SetWindowPos(hwnd, nullptr, origin.left - parentOrigin.x, origin.top - parentOrigin.y, 0,
                              0, win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
            return false;
        }
        if (in.kind == RawInput::Kind::MouseMove || in.kind == RawInput::Kind::MouseUp) {
            // Each position is computed from the start point rather than step by step, so it
            // cannot drift. For example, origin.left 150, a cursor move of +10 and a parent client
            // origin of 50 give x = 150 + 10 - 50 = 110.
            int x = origin.left + (in.pt.x - start.x) - parentOrigin.x;
            int y = origin.top + (in.pt.y - start.y) - parentOrigin.y;
            win::SetWindowPos(hwnd, nullptr, x, y, 0, 0, win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
        }
        // The release of button 0 also moved the window above, so the window lands exactly where
        // the button was let go.
        return !(in.kind == RawInput::Kind::MouseUp && in.button == 0);
    });
}

void CloseBoxLoop(win::HWND hwnd) {
    // Tracks whether the pointer is over the close box. Only its value at the last event matters:
    // the window closes only if the button is released over the box.
    bool inside = true;
    TrackMouse([&](const RawInput& in) {
        Window* w = Find(hwnd);
        if (!w) return false;
        // The box is recomputed for each event, because the window can move or be destroyed while
        // other messages are dispatched.
        win::RECT box = CloseBoxRect(*w);
        inside = win::PtInRect(&box, in.pt);
        return !(in.kind == RawInput::Kind::MouseUp && in.button == 0);
    });
    if (inside && Find(hwnd)) Send(hwnd, win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
}

} // namespace

win::RECT CaptionRect(const Window& w) {
    Frame f = FrameOf(w);
    // Only the left thickness is used, for both the left and right insets.
    const int edge = f.left; // the frame is as thick on every side; scroll bars lie below
    // f.top includes the caption, so the caption is the lowest part of the top band. For example,
    // rect.top 100, f.top 22 and caption 19 give a top of 103 and a bottom of 103 + 18 = 121.
    const int top = w.rect.top + (f.top - f.caption);
    return {w.rect.left + edge, top, w.rect.right - edge, top + f.caption - 1};
}

win::RECT CloseBoxRect(const Window& w) {
    win::RECT cap = CaptionRect(w);
    // A 16-by-14 box, 2 pixels in from the caption's right edge and 2 pixels down from its top.
    return {cap.right - 18, cap.top + 2, cap.right - 2, cap.top + 16};
}

// The order of tests matters: client area, then scroll bars, then caption and close box. Any other
// point inside the window rectangle counts as border.
win::LRESULT NonClientHitTest(const Window& w, win::POINT pt) {
    if (!win::PtInRect(&w.rect, pt)) return win::HTNOWHERE;
    win::RECT client = ClientRectOnScreen(w);
    if (win::PtInRect(&client, pt)) return win::HTCLIENT;
    if (w.vscroll.shown) {
        win::RECT r = ScrollBarRect(w, win::SB_VERT);
        if (win::PtInRect(&r, pt)) return win::HTVSCROLL;
    }
    if (w.hscroll.shown) {
        win::RECT r = ScrollBarRect(w, win::SB_HORZ);
        if (win::PtInRect(&r, pt)) return win::HTHSCROLL;
    }
    if ((w.style & win::WS_CAPTION) == win::WS_CAPTION) {
        win::RECT cap = CaptionRect(w);
        if (win::PtInRect(&cap, pt)) {
            win::RECT box = CloseBoxRect(w);
            if (HasCloseBox(w) && win::PtInRect(&box, pt)) return win::HTCLOSE;
            return win::HTCAPTION;
        }
    }
    return win::HTBORDER;
}

win::LRESULT NonClientButtonDown(win::HWND hwnd, win::WPARAM hit, win::LPARAM lParam) {
    win::POINT pt{win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam)};
    switch (static_cast<win::LRESULT>(hit)) {
    // The low bits carry HTCAPTION, which SystemCommand reads as a mouse drag rather than a move
    // started from the menu.
    case win::HTCAPTION: Send(hwnd, win::WM_SYSCOMMAND, win::SC_MOVE | win::HTCAPTION, lParam); break;
    case win::HTCLOSE: CloseBoxLoop(hwnd); break;
    case win::HTVSCROLL: TrackScrollBar(hwnd, win::SB_VERT, pt); break;
    case win::HTHSCROLL: TrackScrollBar(hwnd, win::SB_HORZ, pt); break;
    default: break;
    }
    return 0;
}

win::LRESULT SystemCommand(win::HWND hwnd, win::WPARAM cmd, win::LPARAM) {
    // The low four bits hold extra information, as in Win32, so they are masked off to find the
    // command.
    switch (cmd & 0xFFF0) {
    case win::SC_MOVE:
        // Pressed on the caption (SC_MOVE | HTCAPTION) the mouse drags; from the menu, the keys.
        if ((cmd & 0x000F) == static_cast<win::WPARAM>(win::HTCAPTION)) {
            MoveLoop(hwnd);
        } else if (Window* w = Find(hwnd); w && !w->isChild()) {
            KeyboardMoveLoop(hwnd);
        }
        break;
    case win::SC_KEYMENU:
        // Only top-level windows that have a system menu open it from the keyboard.
        if (Window* w = Find(hwnd); w && !w->isChild() && (w->style & win::WS_SYSMENU)) {
            TrackSystemMenu(hwnd, SystemMenuOrigin(*w), true);
        }
        break;
    // Closing goes through WM_CLOSE, so the window itself decides whether it is destroyed.
    case win::SC_CLOSE: Send(hwnd, win::WM_CLOSE, 0, 0); break;
    case win::SC_MINIMIZE: win::ShowWindow(hwnd, win::SW_MINIMIZE); break;
    case win::SC_RESTORE: win::ShowWindow(hwnd, win::SW_RESTORE); break;
    default: break;
    }
    return 0;
}

void PaintNonClient(win::HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || !IsShownOnScreen(*w)) return;
    Frame f = FrameOf(*w);
    // Frameless windows have nothing to paint here and never get a DC.
    if (f.left == 0 && f.top == 0 && f.right == 0 && f.bottom == 0) return;
    // This DC's origin is the window's top-left corner, so the screen rectangles from CaptionRect
    // and CloseBoxRect are shifted by -rect.left and -rect.top before drawing.
    win::HDC dc = win::GetWindowDC(hwnd);
    const int width = w->rect.right - w->rect.left;
    const int height = w->rect.bottom - w->rect.top;
    const bool dialogFrame = (w->style & win::WS_DLGFRAME) || (w->exStyle & win::WS_EX_DLGMODALFRAME) ||
                             (w->style & win::WS_THICKFRAME);
    if (dialogFrame) {
        // The classic raised frame: light and white outside, grey and dark inside, face between.
        win::RECT r{0, 0, width, height};
        // Paints a one-pixel ring around r, then shrinks r by one so the next call paints just
        // inside it. Bottom and right are filled last, so two corners take the dark colour.
        auto edge = [&](int light, int dark) {
            win::RECT t{r.left, r.top, r.right, r.top + 1}, l{r.left, r.top, r.left + 1, r.bottom};
            win::RECT b{r.left, r.bottom - 1, r.right, r.bottom}, rt{r.right - 1, r.top, r.right, r.bottom};
            win::FillRect(dc, &t, win::GetSysColorBrush(light));
            win::FillRect(dc, &l, win::GetSysColorBrush(light));
            win::FillRect(dc, &b, win::GetSysColorBrush(dark));
            win::FillRect(dc, &rt, win::GetSysColorBrush(dark));
            win::InflateRect(&r, -1, -1);
        };
        edge(win::COLOR_3DLIGHT, win::COLOR_3DDKSHADOW);
        edge(win::COLOR_BTNHIGHLIGHT, win::COLOR_BTNSHADOW);
        // i starts at 2 to count the two bevel rings already drawn. The rings then total
        // kDialogFrame, or one more with WS_THICKFRAME.
        for (int i = 2; i < kDialogFrame + (w->style & win::WS_THICKFRAME ? 1 : 0); ++i) {
            edge(win::COLOR_BTNFACE, win::COLOR_BTNFACE);
        }
    } else if (w->style & win::WS_BORDER) {
        win::RECT r{0, 0, width, height};
        win::FrameRect(dc, &r, win::GetSysColorBrush(win::COLOR_WINDOWFRAME));
    }
    if (f.caption) {
        win::RECT cap = CaptionRect(*w);
        win::OffsetRect(&cap, -w->rect.left, -w->rect.top);
        const bool active = win::GetActiveWindow() == hwnd;
        win::FillRect(dc, &cap, win::GetSysColorBrush(active ? win::COLOR_ACTIVECAPTION : win::COLOR_INACTIVECAPTION));
        // The fill above stops short of cap.bottom, and CaptionRect ends one pixel early, so this
        // row is the last pixel row of the caption band.
        win::RECT line{cap.left, cap.bottom, cap.right, cap.bottom + 1};
        win::FillRect(dc, &line, win::GetSysColorBrush(win::COLOR_BTNFACE));
        win::HGDIOBJ oldFont = win::SelectObject(dc, CaptionFont());
        win::SetBkMode(dc, win::TRANSPARENT);
        win::SetTextColor(dc, win::GetSysColor(active ? win::COLOR_CAPTIONTEXT : win::COLOR_INACTIVECAPTIONTEXT));
        // Text stops 20 pixels before the right edge so it stays clear of the close box, which
        // starts 18 pixels in.
        win::RECT textRect{cap.left + 3, cap.top, cap.right - 20, cap.bottom};
        // DT_NOPREFIX draws '&' literally instead of underlining the next character.
        win::DrawTextA(dc, w->text.c_str(), static_cast<int>(w->text.size()), &textRect,
                       win::DT_LEFT | win::DT_VCENTER | win::DT_SINGLELINE | win::DT_NOPREFIX);
        win::SelectObject(dc, oldFont);
        if (HasCloseBox(*w)) {
            win::RECT box = CloseBoxRect(*w);
            win::OffsetRect(&box, -w->rect.left, -w->rect.top);
            win::FillRect(dc, &box, win::GetSysColorBrush(win::COLOR_BTNFACE));
            win::RECT b1{box.left, box.bottom - 1, box.right, box.bottom}, r1{box.right - 1, box.top, box.right, box.bottom};
            win::RECT t1{box.left, box.top, box.right, box.top + 1}, l1{box.left, box.top, box.left + 1, box.bottom};
            win::FillRect(dc, &t1, win::GetSysColorBrush(win::COLOR_BTNHIGHLIGHT));
            win::FillRect(dc, &l1, win::GetSysColorBrush(win::COLOR_BTNHIGHLIGHT));
            win::FillRect(dc, &b1, win::GetSysColorBrush(win::COLOR_3DDKSHADOW));
            win::FillRect(dc, &r1, win::GetSysColorBrush(win::COLOR_3DDKSHADOW));
            // The cross: two diagonals, two pixels thick.
            const int cx = (box.left + box.right) / 2 - 1, cy = (box.top + box.bottom) / 2;
            win::HBRUSH black = win::GetSysColorBrush(win::COLOR_BTNTEXT);
            for (int i = -3; i <= 3; ++i) {
                // p1 runs from top-left to bottom-right and p2 from bottom-left to top-right.
                win::RECT p1{cx + i, cy + i, cx + i + 2, cy + i + 1};
                win::RECT p2{cx + i, cy - i, cx + i + 2, cy - i + 1};
                win::FillRect(dc, &p1, black);
                win::FillRect(dc, &p2, black);
            }
        }
    }
    // Scroll bars are drawn into the same window DC, after the frame.
    PaintScrollBars(hwnd, dc);
    win::ReleaseDC(hwnd, dc);
}

} // namespace platform::user
