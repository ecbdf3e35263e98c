// FillRect, FrameRect, InvertRect, DrawFocusRect, FillRgn, PaintRgn.
#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/paint_objects.h"
#include "platform/gdi/win_gdi.h"

namespace win {

using namespace platform::gdi;
using platform::Region;

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DcObject* d = LookupDc(hdc);
    if (!d || !rect) return 0;
    const BrushPaint paint = ResolveBrush(brush, d);
    // A brush that paints nothing still returns 1 if the handle is a real brush object, and 0
    // otherwise.
    if (!paint.paints) return LookupAs<BrushObject>(Obj(brush)) ? 1 : 0;
    FillArea(*d, Region(ToSurface(*d, *rect)), paint.color);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DcObject* d = LookupDc(hdc);
    if (!d || !rect) return 0;
    const BrushPaint paint = ResolveBrush(brush, d);
    if (!paint.paints) return 1;
    const RECT r = ToSurface(*d, *rect);
    // An empty or inverted rectangle draws nothing but still succeeds.
    if (r.right <= r.left || r.bottom <= r.top) return 1;
    Region frame(r);
    // The frame is one pixel wide: the rectangle minus its interior, shrunk by one pixel on every
    // side.
    frame.Subtract(Region(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1));
    FillArea(*d, frame, paint.color);
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
    DcObject* d = LookupDc(hdc);
    if (!d || !rect) return FALSE;
    ForEachPixel(*d, Region(ToSurface(*d, *rect)),
                 [](std::uint32_t& p, int, int) { p = ~p & 0x00FFFFFFu; });
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
    DcObject* d = LookupDc(hdc);
    if (!d || !rect) return FALSE;
    const RECT r = ToSurface(*d, *rect);
    if (r.right <= r.left || r.bottom <= r.top) return TRUE;
    Region frame(r);
    frame.Subtract(Region(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1));
    // Every other pixel of the frame, inverted, so that drawing it twice removes it.
    ForEachPixel(*d, frame, [](std::uint32_t& p, int x, int y) {
        // The checkerboard follows surface coordinates, so drawing the same rectangle again hits
        // the same pixels.
        if (((x + y) & 1) == 0) p = ~p & 0x00FFFFFFu;
    });
    return TRUE;
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
    DcObject* d = LookupDc(hdc);
    Region* r = RegionFromHandle(rgn);
    if (!d || !r) return FALSE;
    const BrushPaint paint = ResolveBrush(brush, d);
    if (!paint.paints) return TRUE;
    Region area = *r;
    const POINT o = SurfaceOffset(*d);
    // The region is in logical coordinates and is moved by the full surface offset before filling.
    area.Offset(o.x, o.y);
    FillArea(*d, area, paint.color);
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN rgn) {
    DcObject* d = LookupDc(hdc);
    // Paints with the brush currently selected into the DC.
    return d ? FillRgn(hdc, rgn, As<HBRUSH>(d->state.brush)) : FALSE;
}

} // namespace win
