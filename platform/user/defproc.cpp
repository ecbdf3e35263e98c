// DefWindowProcA: what a window does with a message its own procedure leaves alone.
#include <algorithm>
#include <cstring>

#include "platform/user/nonclient.h"
#include "platform/user/system_menu.h"
#include "platform/user/window.h"
#include "platform/user/window_state.h"

namespace platform::user {
namespace {

// Copies at most size - 1 characters and always terminates; returns the count copied, without the
// terminator. Example: text "Hello" with size 4 gives "Hel" and returns 3.
win::LRESULT CopyText(const std::string& text, win::WPARAM size, win::LPARAM buffer) {
    auto* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0) return 0;
    size_t n = std::min<size_t>(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<win::LRESULT>(n);
}

win::LRESULT SetCursorDefault(win::HWND hwnd, Window& w, win::LPARAM lParam) {
    // A child first asks its parent, which may set a cursor for all its children.
    if (w.isChild() && w.parent) {
        // The parent gets the child's handle as wParam; a nonzero answer means the parent chose a
        // cursor, and the child does nothing more.
        if (Send(w.parent, win::WM_SETCURSOR, reinterpret_cast<win::WPARAM>(hwnd), lParam)) return win::TRUE;
    }
    // The low word of lParam is the hit-test code; only the client area uses the class cursor.
    if (win::LOWORD(static_cast<win::WPARAM>(lParam)) == win::HTCLIENT) {
        win::HCURSOR c = (w.cls && w.cls->cursor) ? w.cls->cursor : win::LoadCursorA(nullptr, win::IDC_ARROW);
        win::SetCursor(c);
        return win::TRUE;
    }
    // Over borders, captions and the like the arrow is set, and FALSE tells the caller that no
    // cursor was claimed.
    win::SetCursor(win::LoadCursorA(nullptr, win::IDC_ARROW));
    return win::FALSE;
}

win::HBRUSH ClassBackground(const Window& w) {
    auto v = reinterpret_cast<std::uintptr_t>(w.cls ? w.cls->background : nullptr);
    if (v == 0) return nullptr;
    // Example: a class background of COLOR_WINDOW + 1 (value 6) becomes GetSysColorBrush(5);
    // values above 31 are used as real brushes.
    if (v <= 31) return win::GetSysColorBrush(static_cast<int>(v - 1)); // COLOR_* + 1
    return w.cls->background;
}

} // namespace
} // namespace platform::user

namespace win {

using namespace platform::user;

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    // Messages for unknown handles are answered with 0.
    if (!w) return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // An integer-resource name is an ordinal, not text, so it leaves the title untouched; TRUE
        // lets creation go on.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_SETTEXT: {
        const char* t = reinterpret_cast<const char*>(lParam);
        // A null lParam empties the title rather than leaving the old one.
        w->text = t ? t : "";
        if (!w->isChild()) TopLevelWindowsChanged();
        // The frame is redrawn only when both WS_CAPTION bits are set, that is, when there is a
        // title bar to show the text.
        if ((w->style & WS_CAPTION) == WS_CAPTION) {
            w->needsFramePaint = true;
            InvalidateWholeWindow(hwnd);
        }
        return TRUE;
    }
    case WM_GETTEXT: return CopyText(w->text, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT: return 0;
    case WM_SETICON: {
        // Any wParam other than ICON_BIG selects the small icon; the previous handle is returned
        // to the caller.
        HICON& slot = wParam == ICON_BIG ? w->bigIcon : w->smallIcon;
        HICON old = slot;
        slot = reinterpret_cast<HICON>(lParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON: return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->bigIcon : w->smallIcon);
    case WM_NCHITTEST: return NonClientHitTest(*w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_SETCURSOR: return SetCursorDefault(hwnd, *w, lParam);
    case WM_MOUSEACTIVATE: return 1; // MA_ACTIVATE
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            HWND focus = GetFocus();
            // Focus moves to the window only when it is not already on the window or one of its
            // descendants, so activation keeps a focused control.
            if (!focus || (focus != hwnd && !IsChild(hwnd, focus))) SetFocus(hwnd);
        }
        return 0;
    case WM_NCACTIVATE:
        w->needsFramePaint = true;
        if (IsShownOnScreen(*w)) InvalidateWholeWindow(hwnd);
        return TRUE;
    case WM_NCLBUTTONDOWN: return NonClientButtonDown(hwnd, wParam, lParam);
    case WM_SYSCOMMAND: return SystemCommand(hwnd, wParam, lParam);
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window the key was typed in, never the focused control;
        // Alt+Space opens that window's system menu.
        if (wParam == VK_F4) PostMessageA(RootWindowOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        if (wParam == VK_SPACE) Send(RootWindowOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return 0;
    case WM_NCRBUTTONUP:
        // lParam is passed through unchanged, so the context-menu request carries the same point.
        Send(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), lParam);
        return 0;
    case WM_CONTEXTMENU:
        // A child passes the request on; a top-level window shows its system menu when the
        // click was on its caption.
        if (w->isChild() && w->parent) return Send(w->parent, msg, wParam, lParam);
        // The hit test tells a caption click from one elsewhere; the system menu appears only for
        // a caption click on a window with WS_SYSMENU.
        if (NonClientHitTest(*w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == HTCAPTION &&
            (w->style & WS_SYSMENU)) {
            TrackSystemMenu(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, false);
        }
        return 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_MOUSEWHEEL:
        // The wheel climbs the parent chain until some window handles it; a top-level window that
        // does not handle it answers 0.
        if (w->isChild() && w->parent) return Send(w->parent, msg, wParam, lParam);
        return 0;
    case WM_NCPAINT: PaintNonClient(hwnd); return 0;
    case WM_ERASEBKGND: {
        HBRUSH b = ClassBackground(*w);
        // With no class background nothing is painted, and 0 tells the caller the background is
        // still unerased.
        if (!b) return 0;
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(reinterpret_cast<HDC>(wParam), &rc, b);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint are paired even though nothing is drawn, so a window without its
        // own WM_PAINT handler still goes through the paint cycle.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        // Edit and list box controls get the window colours; every other control, dialog and
        // message box gets the button-face colours. The returned brush is the background the
        // control paints with.
        const bool windowColours = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
        SetTextColor(dc, GetSysColor(windowColours ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
        SetBkColor(dc, GetSysColor(windowColours ? COLOR_WINDOW : COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(windowColours ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    default: return 0;
    }
}

} // namespace win
