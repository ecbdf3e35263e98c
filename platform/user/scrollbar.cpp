// The scroll bars a window gets with WS_VSCROLL / WS_HSCROLL: their state, geometry, painting
// and the mouse on them (arrows scroll a line, the track a page, the thumb follows the mouse).
#include <algorithm>

#include "platform/user/nonclient.h"
#include "platform/user/window_state.h"

namespace platform::user {

namespace {

// Maps SB_VERT and SB_HORZ to the window's own state. Any other bar, such as SB_CTL or SB_BOTH,
// gives null, which the win:: functions below treat as failure.
ScrollBarState* BarOf(Window& w, int bar) {
    if (bar == win::SB_VERT) return &w.vscroll;
    if (bar == win::SB_HORZ) return &w.hscroll;
    return nullptr;
}

// The last page must fit, so the thumb reaches at most max - (page - 1), never below min. For min
// 0, max 99 and page 10 that is 90; with page 0 it stays 99.
int MaxPos(const ScrollBarState& s) { return std::max(s.min, s.max - std::max(s.page - 1, 0)); }

// Positions along the bar's own axis only (y for a vertical bar, x for a horizontal one), so one
// routine serves both bars.
struct Parts {
    int start = 0, end = 0;           // whole bar along its axis, screen coordinates
    int thumbStart = 0, thumbEnd = 0; // empty when the bar has nothing to scroll
};

// The track is the bar less its two arrow squares. The thumb takes the share of the track that
// page has of the range (kScrollBarSize when page is 0), at least 8 pixels. Its offset is the
// share of the free travel that pos has of the span. For a 100-pixel track, range 0..99, page 10
// and pos 45: thumb 10, span 90, offset 90*45/90 = 45. When the page covers the whole range, the
// thumb stays empty.
Parts PartsOf(const Window& w, int bar) {
    win::RECT r = ScrollBarRect(w, bar);
    const ScrollBarState& s = bar == win::SB_VERT ? w.vscroll : w.hscroll;
    Parts p;
    p.start = bar == win::SB_VERT ? r.top : r.left;
    p.end = bar == win::SB_VERT ? r.bottom : r.right;
    const int track = p.end - p.start - 2 * kScrollBarSize;
    const int range = s.max - s.min + 1;
    if (track <= 0 || range <= 0 || s.page >= range) return p;
    int thumb = s.page > 0 ? track * s.page / range : kScrollBarSize;
    thumb = std::clamp(thumb, 8, track);
    const int span = MaxPos(s) - s.min;
    const int offset = span > 0 ? (track - thumb) * (s.pos - s.min) / span : 0;
    p.thumbStart = p.start + kScrollBarSize + offset;
    p.thumbEnd = p.thumbStart + thumb;
    return p;
}

// Draws a two-pixel raised bevel on a button-face fill. Light on the outer top and left, dark on
// the outer bottom and right, then shadow inside the bottom and right and highlight inside the top
// and left.
void Raised(win::HDC dc, win::RECT r) {
    win::FillRect(dc, &r, win::GetSysColorBrush(win::COLOR_BTNFACE));
    win::RECT t{r.left, r.top, r.right, r.top + 1}, l{r.left, r.top, r.left + 1, r.bottom};
    win::RECT b{r.left, r.bottom - 1, r.right, r.bottom}, rt{r.right - 1, r.top, r.right, r.bottom};
    win::FillRect(dc, &t, win::GetSysColorBrush(win::COLOR_3DLIGHT));
    win::FillRect(dc, &l, win::GetSysColorBrush(win::COLOR_3DLIGHT));
    win::FillRect(dc, &b, win::GetSysColorBrush(win::COLOR_3DDKSHADOW));
    win::FillRect(dc, &rt, win::GetSysColorBrush(win::COLOR_3DDKSHADOW));
    win::RECT b2{r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, r2{r.right - 2, r.top + 1, r.right - 1, r.bottom - 1};
    win::FillRect(dc, &b2, win::GetSysColorBrush(win::COLOR_BTNSHADOW));
    win::FillRect(dc, &r2, win::GetSysColorBrush(win::COLOR_BTNSHADOW));
    win::RECT t2{r.left + 1, r.top + 1, r.right - 2, r.top + 2}, l2{r.left + 1, r.top + 1, r.left + 2, r.bottom - 2};
    win::FillRect(dc, &t2, win::GetSysColorBrush(win::COLOR_BTNHIGHLIGHT));
    win::FillRect(dc, &l2, win::GetSysColorBrush(win::COLOR_BTNHIGHLIGHT));
}

// A small filled triangle pointing in direction d (0 up, 1 down, 2 left, 3 right).
void Arrow(win::HDC dc, win::RECT r, int d, bool enabled) {
    // Four one-pixel lines around the centre. Pointing up, the rows grow from width 1 at cy-2 to
    // width 7 at cy+1; pointing down, they shrink the other way.
    win::HBRUSH brush = win::GetSysColorBrush(enabled ? win::COLOR_BTNTEXT : win::COLOR_GRAYTEXT);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    for (int i = 0; i < 4; ++i) {
        win::RECT line{};
        switch (d) {
        case 0: line = {cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i}; break;
        case 1: line = {cx - 3 + i, cy - 1 + i, cx + 4 - i, cy + i}; break;
        case 2: line = {cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1}; break;
        default: line = {cx - 1 + i, cy - 3 + i, cx + i, cy + 4 - i}; break;
        }
        win::FillRect(dc, &line, brush);
    }
}

// The position rides in wParam's high word as a 16-bit value, and lParam is 0 as for a window's
// standard bars.
void SendScroll(win::HWND hwnd, int bar, win::WORD code, int pos) {
    Send(hwnd, bar == win::SB_VERT ? win::WM_VSCROLL : win::WM_HSCROLL,
         win::MAKEWPARAM(code, static_cast<win::WORD>(pos)), 0);
}

} // namespace

// edgeRight is the frame's right thickness less the bar's width when that bar is shown, so the bar
// sits just inside the border. Each bar spans only the client's extent, which leaves the corner
// square where both bars meet to PaintScrollBars.
win::RECT ScrollBarRect(const Window& w, int bar) {
    Frame f = FrameOf(w);
    const int edgeRight = f.right - (w.vscroll.shown ? kScrollBarSize : 0);
    const int edgeBottom = f.bottom - (w.hscroll.shown ? kScrollBarSize : 0);
    win::RECT client = ClientRectOnScreen(w);
    if (bar == win::SB_VERT) {
        return {w.rect.right - edgeRight - kScrollBarSize, client.top, w.rect.right - edgeRight, client.bottom};
    }
    return {client.left, w.rect.bottom - edgeBottom - kScrollBarSize, client.right, w.rect.bottom - edgeBottom};
}

void PaintScrollBars(win::HWND hwnd, win::HDC dc) {
    Window* w = Find(hwnd);
    if (!w) return;
    for (int bar : {win::SB_VERT, win::SB_HORZ}) {
        const ScrollBarState& s = bar == win::SB_VERT ? w->vscroll : w->hscroll;
        if (!s.shown) continue;
        win::RECT r = ScrollBarRect(*w, bar);
        // ScrollBarRect gives screen coordinates, but dc draws relative to the window's top-left
        // corner, hence the shift.
        win::OffsetRect(&r, -w->rect.left, -w->rect.top);
        win::FillRect(dc, &r, win::GetSysColorBrush(win::COLOR_3DLIGHT));
        Parts p = PartsOf(*w, bar);
        const bool vert = bar == win::SB_VERT;
        // With an empty thumb the arrows are drawn grey and no thumb is drawn.
        const bool enabled = p.thumbEnd > p.thumbStart;
        win::RECT first = vert ? win::RECT{r.left, r.top, r.right, r.top + kScrollBarSize}
                               : win::RECT{r.left, r.top, r.left + kScrollBarSize, r.bottom};
        win::RECT last = vert ? win::RECT{r.left, r.bottom - kScrollBarSize, r.right, r.bottom}
                              : win::RECT{r.right - kScrollBarSize, r.top, r.right, r.bottom};
        Raised(dc, first);
        Raised(dc, last);
        Arrow(dc, first, vert ? 0 : 2, enabled);
        Arrow(dc, last, vert ? 1 : 3, enabled);
        if (enabled) {
            // The thumb's bounds from PartsOf are screen coordinates, so o moves them into the
            // same window-relative space as r.
            const int o = vert ? -w->rect.top : -w->rect.left;
            win::RECT thumb = vert ? win::RECT{r.left, p.thumbStart + o, r.right, p.thumbEnd + o}
                                   : win::RECT{p.thumbStart + o, r.top, p.thumbEnd + o, r.bottom};
            Raised(dc, thumb);
        }
    }
    if (w->vscroll.shown && w->hscroll.shown) {
        win::RECT v = ScrollBarRect(*w, win::SB_VERT), h = ScrollBarRect(*w, win::SB_HORZ);
        win::RECT corner{v.left, h.top, v.right, h.bottom};
        win::OffsetRect(&corner, -w->rect.left, -w->rect.top);
        win::FillRect(dc, &corner, win::GetSysColorBrush(win::COLOR_BTNFACE));
    }
}

// Handles a left press at screen point pt. A press on the thumb drags it; a press anywhere else
// sends one line or page code and then waits for the left button's release. The bar's state is
// never changed here: the window hears WM_VSCROLL or WM_HSCROLL, ending with SB_ENDSCROLL, and
// sets the position itself.
void TrackScrollBar(win::HWND hwnd, int bar, win::POINT pt) {
    Window* w = Find(hwnd);
    if (!w) return;
    Parts p = PartsOf(*w, bar);
    if (p.thumbEnd <= p.thumbStart) return; // nothing to scroll
    const int at = bar == win::SB_VERT ? pt.y : pt.x;
    if (at >= p.thumbStart && at < p.thumbEnd) {
        // Every drag position is measured against the state at the press. grab keeps the same
        // point of the thumb under the mouse.
        const ScrollBarState start = bar == win::SB_VERT ? w->vscroll : w->hscroll;
        const int grab = at - p.thumbStart;
        int pos = start.pos;
        TrackMouse([&](const RawInput& in) {
            Window* cur = Find(hwnd);
            if (!cur) return false;
            if (in.kind == RawInput::Kind::MouseMove || in.kind == RawInput::Kind::MouseUp) {
                Parts now = PartsOf(*cur, bar);
                // track is the thumb's free travel and along is the thumb's wanted start within
                // it; clamped, along maps linearly onto the span. With 90 pixels of travel, a span
                // of 90 and the thumb's start 30 pixels in, pos = min + 30.
                const int track = now.end - now.start - 2 * kScrollBarSize - (now.thumbEnd - now.thumbStart);
                const int along = (bar == win::SB_VERT ? in.pt.y : in.pt.x) - grab - (now.start + kScrollBarSize);
                const int span = MaxPos(start) - start.min;
                pos = track > 0 ? start.min + std::clamp(along, 0, track) * span / track : start.pos;
                SendScroll(hwnd, bar, win::SB_THUMBTRACK, pos);
            }
            // Returning false ends the tracking, and only the left button's release does so.
            return !(in.kind == RawInput::Kind::MouseUp && in.button == 0);
        });
        if (Find(hwnd)) SendScroll(hwnd, bar, win::SB_THUMBPOSITION, pos);
    } else {
        // From the ends inward: an arrow square gives a line up or down, the track before the
        // thumb a page up, and the track after it a page down.
        win::WORD code = win::SB_PAGEDOWN;
        if (at < p.start + kScrollBarSize) code = win::SB_LINEUP;
        else if (at >= p.end - kScrollBarSize) code = win::SB_LINEDOWN;
        else if (at < p.thumbStart) code = win::SB_PAGEUP;
        SendScroll(hwnd, bar, code, 0);
        TrackMouse([&](const RawInput& in) { return !(in.kind == RawInput::Kind::MouseUp && in.button == 0); });
    }
    if (Find(hwnd)) SendScroll(hwnd, bar, win::SB_ENDSCROLL, 0);
}

} // namespace platform::user

namespace win {

using namespace platform::user;

// Applies only the fields that fMask names. It then clamps pos into min..MaxPos, or to min when
// the range is inverted, so a range or page change can move the position. Returns that position,
// or 0 for an unknown window or bar or a null info. redraw only marks the frame of a shown bar.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
    Window* w = Find(hwnd);
    ScrollBarState* s = w ? BarOf(*w, bar) : nullptr;
    if (!s || !info) return 0;
    if (info->fMask & SIF_RANGE) {
        s->min = info->nMin;
        s->max = info->nMax;
    }
    if (info->fMask & SIF_PAGE) s->page = static_cast<int>(info->nPage);
    if (info->fMask & SIF_POS) s->pos = info->nPos;
    s->pos = std::clamp(s->pos, s->min, std::max(s->min, MaxPos(*s)));
    if (redraw && s->shown) w->needsFramePaint = true;
    return s->pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
    Window* w = Find(hwnd);
    ScrollBarState* s = w ? BarOf(*w, bar) : nullptr;
    if (!s || !info) return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = s->min;
        info->nMax = s->max;
    }
    if (info->fMask & SIF_PAGE) info->nPage = static_cast<UINT>(s->page);
    if (info->fMask & SIF_POS) info->nPos = s->pos;
    // nTrackPos reports the stored position, because a thumb drag reaches the window only through
    // SB_THUMBTRACK messages.
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s->pos;
    return TRUE;
}

// Only SIF_POS is set, so the new position is clamped to the current range. Returns the position
// from before.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    int old = GetScrollPos(hwnd, bar);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &si, redraw);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    Window* w = Find(hwnd);
    ScrollBarState* s = w ? BarOf(*w, bar) : nullptr;
    return s ? s->pos : 0;
}

// SB_BOTH switches both bars. The window is repainted only when a bar really changed and the
// window is visible; any existing window gets TRUE.
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    bool changed = false;
    for (int b : {SB_VERT, SB_HORZ}) {
        if (bar != b && bar != SB_BOTH) continue;
        ScrollBarState* s = BarOf(*w, b);
        if (s->shown != !!show) {
            s->shown = !!show;
            changed = true;
        }
    }
    if (changed && IsShownOnScreen(*w)) InvalidateWholeWindow(hwnd);
    return TRUE;
}

} // namespace win
