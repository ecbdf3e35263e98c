// Pens at work: MoveToEx, LineTo, Polyline, Rectangle.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/gdi/dc.h"
#include "platform/gdi/paint_objects.h"
#include "platform/gdi/win_gdi.h"

namespace platform::gdi {
namespace {

// Whether the n-th pixel of a styled line is drawn (cosmetic dash and dot patterns).
bool StyleOn(int style, int n) {
    switch (style) {
    case win::PS_DASH: return n % 24 < 18;
    case win::PS_DOT: return n % 6 < 3;
    default: return true;
    }
}

// Draws from (x0, y0) up to, not including, (x1, y1), in DC coordinates.
void DrawLine(DcObject& dc, int x0, int y0, int x1, int y1) {
    const auto* pen = LookupAs<PenObject>(dc.state.pen);
    if (!pen || pen->style == win::PS_NULL) return;
    const win::COLORREF color = pen->color;
    const int w = pen->width;
    if (x0 == x1 && y0 == y1) return;
    if (pen->style == win::PS_SOLID && (x0 == x1 || y0 == y1)) {
        // Straight solid lines are one rectangle: the run without its end point, as thick as
        // the pen across it.
        const auto run = [](int a, int b) { return b > a ? std::pair{a, b} : std::pair{b + 1, a + 1}; };
        win::RECT r;
        if (y0 == y1) {
            auto [l, rr] = run(x0, x1);
            r = {l, y0 - w / 2, rr, y0 - w / 2 + w};
        } else {
            auto [t, bb] = run(y0, y1);
            r = {x0 - w / 2, t, x0 - w / 2 + w, bb};
        }
        FillArea(dc, Region(ToSurface(dc, r)), color);
        return;
    }
    Region on;
    Region off;
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0, y = y0;
    for (int n = 0; x != x1 || y != y1; ++n) {
        const win::POINT p = ToSurface(dc, x - w / 2, y - w / 2);
        (StyleOn(pen->style, n) ? on : off).Union(win::RECT{p.x, p.y, p.x + w, p.y + w});
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    FillArea(dc, on, color);
    // The gaps of a styled line take the background colour in OPAQUE mode.
    if (dc.state.bkMode == win::OPAQUE && !off.IsEmpty()) FillArea(dc, off, dc.state.bkColor);
}

} // namespace
} // namespace platform::gdi

namespace win {

using namespace platform::gdi;

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
    DcObject* d = LookupDc(hdc);
    if (!d) return FALSE;
    if (previous) *previous = d->state.penPos;
    d->state.penPos = {x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DcObject* d = LookupDc(hdc);
    if (!d) return FALSE;
    DrawLine(*d, d->state.penPos.x, d->state.penPos.y, x, y);
    d->state.penPos = {x, y};
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    DcObject* d = LookupDc(hdc);
    if (!d || !points || count < 2) return FALSE;
    for (int i = 1; i < count; ++i) {
        DrawLine(*d, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    }
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DcObject* d = LookupDc(hdc);
    if (!d) return FALSE;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const auto* pen = LookupAs<PenObject>(d->state.pen);
    const bool outline = pen && pen->style != PS_NULL;
    // Without a pen the filled area is one pixel smaller on the right and at the bottom.
    const RECT inside = outline ? RECT{left + 1, top + 1, right - 1, bottom - 1}
                                : RECT{left, top, right - 1, bottom - 1};
    const BrushPaint paint = ResolveBrush(As<HBRUSH>(d->state.brush), d);
    if (paint.paints) FillArea(*d, platform::Region(ToSurface(*d, inside)), paint.color);
    if (outline) {
        DrawLine(*d, left, top, right - 1, top);
        DrawLine(*d, right - 1, top, right - 1, bottom - 1);
        DrawLine(*d, right - 1, bottom - 1, left, bottom - 1);
        DrawLine(*d, left, bottom - 1, left, top);
    }
    return TRUE;
}

} // namespace win
