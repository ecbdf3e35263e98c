// Paint scheduling and window device contexts. Windows draw straight into the screen, as on
// Windows: each window paints its own visible part when it gets WM_PAINT, which comes only
// when the queue is otherwise empty. A parent paints before its children, and siblings from
// the bottom up, so whatever lies on top is drawn last.
#include <algorithm>

#include "platform/display/screen.h"
#include "platform/gdi/window_dc.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "platform/user/window_state.h"

namespace platform::user {

namespace {

// Shape regions are kept relative to the window's top-left corner and are moved to the screen
// here. A handle that does not resolve leaves the whole rectangle.
Region RegionOfWindowShape(const Window& w) {
    Region r(w.rect);
    if (w.region) {
        if (Region* shape = gdi::RegionFromHandle(w.region)) {
            Region s = *shape;
            s.Offset(w.rect.left, w.rect.top);
            r.Intersect(s);
        }
    }
    return r;
}

// The part of the screen where a window (its client area or all of it) shows.
Region VisibleRegion(const Window& w, bool clientOnly) {
    Region vis = RegionOfWindowShape(w);
    if (clientOnly) vis.Intersect(ClientRectOnScreen(w));
    const Window* cur = &w;
    // Each ancestor clips to its shape and client area. With WS_CLIPSIBLINGS, only the siblings
    // ahead of cur in the list are cut away, because the loop stops at cur. FindPaintable treats
    // the end of the list as the bottom, so those siblings lie above cur.
    while (cur->isChild()) {
        const Window* p = Find(cur->parent);
        if (!p) break;
        vis.Intersect(RegionOfWindowShape(*p));
        vis.Intersect(ClientRectOnScreen(*p));
        if (cur->style & win::WS_CLIPSIBLINGS) {
            for (win::HWND s : p->children) {
                if (s == cur->handle) break;
                const Window* sw = Find(s);
                if (sw && sw->visible()) vis.Subtract(RegionOfWindowShape(*sw));
            }
        }
        cur = p;
    }
    // Top-level windows above the outermost ancestor are always cut away, with or without
    // WS_CLIPSIBLINGS.
    for (win::HWND s : TopLevelWindows()) {
        if (s == cur->handle) break;
        const Window* sw = Find(s);
        if (sw && IsShownOnScreen(*sw)) vis.Subtract(RegionOfWindowShape(*sw));
    }
    // With WS_CLIPCHILDREN every visible child is removed, whatever its order.
    if (w.style & win::WS_CLIPCHILDREN) {
        for (win::HWND c : w.children) {
            const Window* cw = Find(c);
            if (cw && cw->visible()) vis.Subtract(RegionOfWindowShape(*cw));
        }
    }
    vis.Intersect(CurrentScreen().Bounds());
    return vis;
}

win::POINT ClientOrigin(const Window& w) {
    win::RECT c = ClientRectOnScreen(w);
    return {c.left, c.top};
}

// screenArea is in screen coordinates, and update is stored in client coordinates. For example, a
// client origin of (100,50) and an area of (110,60)-(120,70) add (10,10)-(20,20).
void InvalidateClient(Window& w, const Region& screenArea, bool erase, bool children) {
    win::RECT c = ClientRectOnScreen(w);
    Region part = screenArea;
    part.Intersect(c);
    if (!part.IsEmpty()) {
        part.Offset(-c.left, -c.top);
        w.update.Union(part);
        w.needsPaint = true;
        if (erase) w.needsErase = true;
    }
    if (!children) return;
    for (win::HWND h : w.children) {
        Window* cw = Find(h);
        if (!cw || !cw->visible()) continue;
        Region sub = screenArea;
        sub.Intersect(cw->rect);
        if (sub.IsEmpty()) continue;
        win::RECT cc = ClientRectOnScreen(*cw);
        Region nc = sub;
        nc.Subtract(Region(cc));
        // A child whose overlap reaches outside its client area also needs its frame painted.
        // Children are always marked for erasing.
        if (!nc.IsEmpty()) cw->needsFramePaint = true;
        InvalidateClient(*cw, sub, true, true);
    }
}

void PaintDesktop(const Region& area) {
    Region uncovered = area;
    uncovered.Intersect(CurrentScreen().Bounds());
    for (win::HWND h : TopLevelWindows()) {
        Window* w = Find(h);
        if (w && IsShownOnScreen(*w)) uncovered.Subtract(RegionOfWindowShape(*w));
    }
    if (uncovered.IsEmpty()) return;
    gdi::WindowDcTarget t;
    t.visible = uncovered;
    // The DC clips to the uncovered part, so filling the whole screen paints only the exposed
    // desktop.
    win::HDC dc = gdi::CreateWindowDc(t);
    win::RECT all = CurrentScreen().Bounds();
    win::FillRect(dc, &all, win::GetSysColorBrush(win::COLOR_BACKGROUND));
    gdi::DestroyWindowDc(dc);
}

win::HWND FindPaintable(const std::vector<win::HWND>& list, win::HWND filter, bool inFilter) {
    // Bottom of the z-order first.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Window* w = Find(*it);
        if (!w || !w->visible() || (w->style & win::WS_MINIMIZE)) continue;
        const bool inside = inFilter || !filter || *it == filter;
        // A window that needs only its frame gets WM_NCPAINT here, because no WM_PAINT will come
        // for it. A window that also needs a client paint has its frame painted in BeginPaint
        // instead.
        if (inside && w->needsFramePaint && !w->needsPaint) {
            w->needsFramePaint = false;
            Send(*it, win::WM_NCPAINT, 1, 0);
            // The handler may have destroyed the window, so the handle is looked up again.
            w = Find(*it);
            if (!w) continue;
        }
        if (inside && w->needsPaint) return *it;
        // A parent that needs painting is returned before any of its children is searched. Once
        // the filter window is matched, inside stays true for all its descendants.
        if (win::HWND c = FindPaintable(w->children, filter, inside)) return c;
    }
    return nullptr;
}

} // namespace

win::HWND NextWindowToPaint(win::HWND filter) {
    win::HWND next = FindPaintable(TopLevelWindows(), filter, false);
    // Held as a whole: the windows after it in paint order wait with it, so paints keep their
    // order (a parent that paints late must not cover a child that painted early).
    if (next && PaintIsHeld(*Find(next))) return nullptr;
    return next;
}

void InvalidateScreenArea(const win::RECT& screenRect) {
    Region area(screenRect);
    for (win::HWND h : TopLevelWindows()) {
        Window* w = Find(h);
        if (!w || !IsShownOnScreen(*w)) continue;
        Region part = area;
        part.Intersect(RegionOfWindowShape(*w));
        if (part.IsEmpty()) continue;
        // Every shown top-level window that overlaps the area gets its frame and client marked.
        // The uncovered desktop is then painted at once, not deferred.
        w->needsFramePaint = true;
        InvalidateClient(*w, part, true, true);
    }
    PaintDesktop(area);
}

void InvalidateWholeWindow(win::HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return;
    w->needsFramePaint = true;
    InvalidateClient(*w, Region(w->rect), true, true);
}

void DeleteWindowRegion(win::HRGN region) { win::DeleteObject(region); }

bool RegionContains(const Window& w, int x, int y) {
    if (!w.region) return true;
    Region* r = gdi::RegionFromHandle(w.region);
    // x and y are tested against the region as stored, without the offset that RegionOfWindowShape
    // applies. A handle that does not resolve counts as containing every point.
    return !r || r->Contains(x, y);
}

} // namespace platform::user

namespace win {

using namespace platform::user;

BOOL InvalidateRect(HWND hwnd, const RECT* rc, BOOL erase) {
    if (!hwnd) {
        // A null window invalidates the whole screen, desktop included.
        InvalidateScreenArea(platform::CurrentScreen().Bounds());
        return TRUE;
    }
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    RECT c = ClientRectOnScreen(*w);
    RECT area = c;
    if (rc) {
        area = *rc;
        // rc is client-relative and is moved to screen coordinates before it is handed to
        // InvalidateClient.
        OffsetRect(&area, c.left, c.top);
    }
    // Children are invalidated too, unless the window clips them.
    InvalidateClient(*w, platform::Region(area), erase != FALSE, !(w->style & WS_CLIPCHILDREN));
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rc) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (rc) {
        // rc is taken in client coordinates, the same space as update.
        w->update.Subtract(platform::Region(*rc));
    } else {
        w->update.Clear();
    }
    // The paint and erase flags clear only once no invalid area is left.
    if (w->update.IsEmpty()) {
        w->needsPaint = false;
        w->needsErase = false;
    }
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rc, HRGN, UINT flags) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (flags & RDW_FRAME) w->needsFramePaint = true;
    if (flags & RDW_INVALIDATE) {
        RECT c = ClientRectOnScreen(*w);
        RECT area = c;
        if (rc) {
            area = *rc;
            OffsetRect(&area, c.left, c.top);
        }
        // RDW_ALLCHILDREN reaches the children even through WS_CLIPCHILDREN.
        InvalidateClient(*w, platform::Region(area), (flags & RDW_ERASE) != 0,
                         (flags & RDW_ALLCHILDREN) || !(w->style & WS_CLIPCHILDREN));
    }
    if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (w->needsPaint && IsShownOnScreen(*w)) Send(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rc, BOOL) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    // A window not marked for painting reports an empty rectangle and FALSE, even if update still
    // holds an area.
    RECT b = w->needsPaint ? w->update.Bounds() : RECT{0, 0, 0, 0};
    if (rc) *rc = b;
    return IsRectEmpty(&b) ? FALSE : TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
    Window* w = Find(hwnd);
    if (!w || !ps) return nullptr;
    *ps = PAINTSTRUCT{};
    if (w->needsFramePaint) {
        w->needsFramePaint = false;
        Send(hwnd, WM_NCPAINT, 1, 0);
        w = Find(hwnd);
        if (!w) return nullptr;
    }
    // The update area is taken, and the window marked valid, before WM_ERASEBKGND is sent.
    // NotePainted records the paint time that PaintIsHeld checks.
    platform::Region update = w->needsPaint ? w->update : platform::Region();
    const bool erase = w->needsErase;
    NotePainted(*w);
    w->update.Clear();
    w->needsPaint = false;
    w->needsErase = false;
    platform::gdi::WindowDcTarget t;
    t.hwnd = hwnd;
    t.origin = ClientOrigin(*w);
    t.visible = VisibleRegion(*w, true);
    platform::Region screenUpdate = update;
    screenUpdate.Offset(t.origin.x, t.origin.y);
    // Drawing is clipped to the visible client area inside the update area. For example, a client
    // origin of (100,50) and an update of (0,0)-(10,10) allow only screen (100,50)-(110,60), minus
    // any covered part.
    t.visible.Intersect(screenUpdate);
    HDC dc = platform::gdi::CreateWindowDc(t);
    ps->hdc = dc;
    ps->rcPaint = update.Bounds();
    ps->fErase = TRUE;
    // fErase becomes FALSE only when an erase was due and WM_ERASEBKGND returned nonzero.
    if (erase) ps->fErase = Send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
    if (ps && ps->hdc) platform::gdi::DestroyWindowDc(ps->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    platform::gdi::WindowDcTarget t;
    if (!hwnd) {
        t.visible = platform::Region(platform::CurrentScreen().Bounds());
        return platform::gdi::CreateWindowDc(t);
    }
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    t.hwnd = hwnd;
    t.origin = ClientOrigin(*w);
    // A window not shown on screen gets an empty visible region, so drawing through the DC changes
    // nothing.
    t.visible = IsShownOnScreen(*w) ? VisibleRegion(*w, true) : platform::Region();
    return platform::gdi::CreateWindowDc(t);
}

HDC GetWindowDC(HWND hwnd) {
    Window* w = Find(hwnd);
    // An unknown window falls back to a DC for the whole screen.
    if (!w) return GetDC(nullptr);
    platform::gdi::WindowDcTarget t;
    t.hwnd = hwnd;
    t.origin = POINT{w->rect.left, w->rect.top};
    t.visible = IsShownOnScreen(*w) ? VisibleRegion(*w, false) : platform::Region();
    return platform::gdi::CreateWindowDc(t);
}

int ReleaseDC(HWND, HDC dc) {
    // Only window DCs made here are destroyed; for any other DC the result is 0.
    if (!platform::gdi::IsWindowDc(dc)) return 0;
    platform::gdi::DestroyWindowDc(dc);
    return 1;
}

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    const RECT before = w->rect;
    // The window owns its region handle. The old one is deleted unless the same handle is set
    // again.
    if (w->region && w->region != region) DeleteWindowRegion(w->region);
    w->region = region;
    if (redraw && IsShownOnScreen(*w)) {
        // The old rectangle is invalidated first, so whatever the previous shape covered is
        // repainted. Then the whole window is invalidated, so its new shape is painted.
        InvalidateScreenArea(before);
        InvalidateWholeWindow(hwnd);
    }
    return 1;
}

int GetWindowRgn(HWND hwnd, HRGN region) {
    Window* w = Find(hwnd);
    // ERROR is returned when the window has no region or no target region is given.
    if (!w || !w->region || !region) return ERROR;
    return CombineRgn(region, w->region, nullptr, RGN_COPY);
}

} // namespace win
