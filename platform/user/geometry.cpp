// Position, size, z-order and visibility of windows; coordinate conversions; hit-testing.
#include <algorithm>

#include "platform/display/presenter.h"
#include "platform/user/window.h"
#include "platform/user/window_state.h"

namespace platform::user {

namespace {

// Window rectangles are kept in screen coordinates, so moving a window must move every descendant
// by the same amount, recursively.
void ShiftDescendants(Window& w, int dx, int dy) {
    for (win::HWND c : w.children) {
        if (Window* cw = Find(c)) {
            win::OffsetRect(&cw->rect, dx, dy);
            ShiftDescendants(*cw, dx, dy);
        }
    }
}

// The rectangle test comes first; the region is then tested in coordinates relative to the
// window's top-left corner.
bool ContainsPoint(const Window& w, win::POINT pt) {
    if (!win::PtInRect(&w.rect, pt)) return false;
    return RegionContains(w, pt.x - w.rect.left, pt.y - w.rect.top);
}

// Searches `list` (topmost first) for the window that takes the point.
win::HWND HitTestIn(const std::vector<win::HWND>& list, win::POINT pt, win::LRESULT* hit) {
    // This loops over a copy because WM_NCHITTEST handlers may reorder or change the sibling list
    // while it is walked.
    for (win::HWND h : std::vector<win::HWND>(list)) {
        Window* w = Find(h);
        if (!w || !w->visible() || (w->style & win::WS_MINIMIZE) || !ContainsPoint(*w, pt)) continue;
        // Skipping a disabled child lets the search go on to siblings below it, or else return the
        // parent.
        if (w->isChild() && !w->enabled()) continue; // its parent gets the mouse
        win::RECT client = ClientRectOnScreen(*w);
        // Children are searched only for a point in the client area, so a point on the frame or
        // caption always goes to the window itself.
        if (win::PtInRect(&client, pt)) {
            if (win::HWND inner = HitTestIn(w->children, pt, hit)) return inner;
        }
        // The coordinates are truncated to 16 bits each. A window answering HTTRANSPARENT lets the
        // point fall through to the windows below it in the same list.
        win::LRESULT code = Send(h, win::WM_NCHITTEST, 0,
                                 win::MAKELPARAM(static_cast<win::WORD>(pt.x), static_cast<win::WORD>(pt.y)));
        if (code == win::HTTRANSPARENT) continue;
        *hit = code;
        return h;
    }
    return nullptr;
}

// The topmost top-level window on the screen that can be activated (not minimised, not
// disabled); null when only the desktop is left.
win::HWND NextWindowOnScreen() {
    for (win::HWND h : TopLevelWindows()) {
        const Window* t = Find(h);
        if (t && t->visible() && t->enabled() && !(t->style & win::WS_MINIMIZE)) return h;
    }
    return nullptr;
}

} // namespace

win::HWND HitTestScreen(win::POINT pt, win::LRESULT* hit) {
    win::LRESULT dummy = 0;
    return HitTestIn(TopLevelWindows(), pt, hit ? hit : &dummy);
}

// This climbs through parents while the window is a child; a child whose parent no longer exists
// is returned as its own root. An unknown handle gives null.
win::HWND RootWindowOf(win::HWND hwnd) {
    Window* w = Find(hwnd);
    while (w && w->isChild()) {
        Window* p = Find(w->parent);
        if (!p) break;
        w = p;
    }
    return w ? w->handle : nullptr;
}

} // namespace platform::user

namespace win {

using namespace platform::user;

// For a child, x and y are relative to the parent's client area; for a top-level window,
// parentClient stays zero and they are screen coordinates. With the parent's client area at
// (100,50) and x=10, the new left edge is 110. A negative cx or cy becomes zero.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    const RECT oldRect = w->rect;
    const bool wasShown = IsShownOnScreen(*w);
    RECT parentClient{0, 0, 0, 0};
    if (w->isChild()) {
        if (Window* p = Find(w->parent)) parentClient = ClientRectOnScreen(*p);
    }
    RECT r = w->rect;
    if (!(flags & SWP_NOMOVE)) {
        OffsetRect(&r, parentClient.left + x - r.left, parentClient.top + y - r.top);
    }
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + std::max(cx, 0);
        r.bottom = r.top + std::max(cy, 0);
    }
    if (!(flags & SWP_NOZORDER)) {
        auto& list = SiblingList(*w);
        // The window is removed before it is reinserted, so it never appears twice in the list.
        list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
        if (insertAfter == HWND_BOTTOM) {
            list.push_back(hwnd);
        } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST ||
                   insertAfter == HWND_NOTOPMOST) {
            // HWND_TOP, HWND_TOPMOST and HWND_NOTOPMOST all just put the window first; no separate
            // topmost band is kept.
            list.insert(list.begin(), hwnd);
        } else {
            auto it = std::find(list.begin(), list.end(), insertAfter);
            // An insertAfter that is not a sibling puts the window at the front.
            list.insert(it == list.end() ? list.begin() : it + 1, hwnd);
        }
    }
    const bool moved = r.left != oldRect.left || r.top != oldRect.top;
    const bool sized = (r.right - r.left) != (oldRect.right - oldRect.left) ||
                       (r.bottom - r.top) != (oldRect.bottom - oldRect.top);
    if (moved) ShiftDescendants(*w, r.left - oldRect.left, r.top - oldRect.top);
    w->rect = r;
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    const bool nowShown = IsShownOnScreen(*w);
    // A z-order change counts even when nothing moved, so the window is repainted where it now
    // overlaps others.
    const bool changed = moved || sized || wasShown != nowShown || !(flags & SWP_NOZORDER);
    if (changed && !(flags & SWP_NOREDRAW)) {
        // The old area is invalidated for whatever the window uncovered, then the whole window at
        // its new place.
        if (wasShown) InvalidateScreenArea(oldRect);
        if (nowShown) InvalidateWholeWindow(hwnd);
    }
    // The messages are sent after the rectangle is stored, so handlers see the new geometry.
    // WM_MOVE carries the client origin relative to the parent's client area, and WM_SIZE carries
    // the client size.
    if (moved || sized) {
        RECT client = ClientRectOnScreen(*w);
        if (moved) {
            POINT origin{client.left - parentClient.left, client.top - parentClient.top};
            Send(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
        }
        if (sized) {
            Send(hwnd, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(static_cast<WORD>(client.right - client.left),
                            static_cast<WORD>(client.bottom - client.top)));
        }
    }
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The result is the earlier visibility. Hiding an already hidden window returns FALSE and sends
// nothing; WM_SHOWWINDOW always goes out before the style changes.
BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    const BOOL wasVisible = w->visible() ? TRUE : FALSE;
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    switch (cmd) {
    case SW_HIDE:
        if (!wasVisible) return FALSE;
        Send(hwnd, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, keep | SWP_HIDEWINDOW);
        // The window is looked up again because the handlers that have just run may have destroyed
        // it.
        if (Find(hwnd) && !Find(hwnd)->isChild()) {
            FocusLeavesIfInside(hwnd);
            if (GetActiveWindow() == hwnd) ActivateAfterDestroy(hwnd);
        }
        return wasVisible;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        // Minimising only sets WS_MINIMIZE; WS_VISIBLE stays set.
        w->style |= WS_MINIMIZE;
        InvalidateScreenArea(w->rect);
        // A minimised window is no longer active: a dialog keeps its focused control for the
        // restore, and the next window on the screen becomes active.
        if (!w->isChild() && GetActiveWindow() == hwnd) SetActiveWindow(NextWindowOnScreen());
        FocusLeavesIfInside(hwnd);
        // When no activatable top-level window is left, the whole screen is minimised.
        if (Find(hwnd) && !Find(hwnd)->isChild() && !NextWindowOnScreen()) platform::MinimizeScreen();
        return wasVisible;
    default:
        break;
    }
    // Every command other than hide and minimise leaves the minimised state and shows the window.
    if (w->style & WS_MINIMIZE) {
        w->style &= ~WS_MINIMIZE;
        InvalidateWholeWindow(hwnd);
    }
    if (!wasVisible) {
        Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, keep | SWP_SHOWWINDOW);
    }
    w = Find(hwnd);
    // SW_SHOWNA and SW_SHOWNOACTIVATE show without activating, and a disabled window is never
    // activated here.
    const bool activate = cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE;
    if (w && !w->isChild() && activate && w->enabled()) SetActiveWindow(hwnd);
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && IsShownOnScreen(*w) ? TRUE : FALSE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rc) {
    Window* w = Find(hwnd);
    if (!w || !rc) return FALSE;
    *rc = w->rect;
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rc) {
    Window* w = Find(hwnd);
    if (!w || !rc) return FALSE;
    RECT c = ClientRectOnScreen(*w);
    *rc = RECT{0, 0, c.right - c.left, c.bottom - c.top};
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
    Window* w = Find(hwnd);
    if (!w || !pt) return FALSE;
    RECT c = ClientRectOnScreen(*w);
    pt->x -= c.left;
    pt->y -= c.top;
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
    Window* w = Find(hwnd);
    if (!w || !pt) return FALSE;
    RECT c = ClientRectOnScreen(*w);
    pt->x += c.left;
    pt->y += c.top;
    return TRUE;
}

// A null handle stands for the screen. The return value packs dx in the low word and dy in the
// high word: from a client origin of (110,60) to one of (10,20) it is dx=100, dy=40. An unknown
// handle returns 0 and leaves the points unchanged.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT origin{0, 0};
    if (from) {
        if (!Find(from)) return 0;
        ClientToScreen(from, &origin);
    }
    POINT target{0, 0};
    if (to) {
        if (!Find(to)) return 0;
        ClientToScreen(to, &target);
    }
    const int dx = origin.x - target.x;
    const int dy = origin.y - target.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

HWND WindowFromPoint(POINT pt) { return HitTestScreen(pt, nullptr); }

// The point is in the parent's client coordinates. Only direct children are tested, in list order,
// without regard to visibility or enabling; a point in the client area on no child gives the
// parent itself.
HWND ChildWindowFromPoint(HWND parent, POINT pt) {
    Window* p = Find(parent);
    if (!p) return nullptr;
    POINT screen = pt;
    ClientToScreen(parent, &screen);
    RECT client = ClientRectOnScreen(*p);
    if (!PtInRect(&client, screen)) return nullptr;
    for (HWND c : p->children) {
        Window* cw = Find(c);
        if (cw && PtInRect(&cw->rect, screen)) return c;
    }
    return parent;
}

} // namespace win
