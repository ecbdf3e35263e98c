/*
 * Implements the core of a device context: tearing a DC down, finding the DC behind a handle,
 * picking the surface it draws on, mapping logical coordinates to that surface, and building its
 * clip. Drawing code gets the pixman image from TargetOf, moves coordinates with SurfaceOffset or
 * ToSurface, and bounds the work with Clip. FillArea chains these steps and then reports the drawn
 * region through Touched, which marks screen damage only for window DCs. A memory DC draws into
 * its selected bitmap, or into the default bitmap if that handle no longer resolves.
 */
#include "platform/gdi/dc.h"

#include "platform/display/screen.h"
#include "platform/gdi/bitmap_object.h"

namespace platform::gdi {

namespace {
void Release(const DcState& s) {
    // Each of the three drawing objects in this state gives up one selection count, balancing the
    // AddSelection made when it was selected or saved.
    for (win::HGDIOBJ h : {s.brush, s.pen, s.font}) DropSelection(h);
}
} // namespace

// Drops the selection counts of every saved state and of the current one. For a memory DC it also
// clears selectedInto on each non-stock bitmap those states name, so another DC can select those
// bitmaps.
DcObject::~DcObject() {
    for (const DcState& s : saved) Release(s);
    Release(state);
    if (memory) {
        if (auto* bm = LookupAs<BitmapObject>(state.bitmap); bm && !bm->stock) bm->selectedInto = nullptr;
        for (const DcState& s : saved) {
            if (auto* bm = LookupAs<BitmapObject>(s.bitmap); bm && !bm->stock) bm->selectedInto = nullptr;
        }
    }
}

DcObject* LookupDc(win::HDC hdc) { return LookupAs<DcObject>(Obj(hdc)); }

Target TargetOf(DcObject& dc) {
    if (!dc.memory) {
        Screen& s = CurrentScreen();
        return {s.image(), s.width(), s.height(), true};
    }
    auto* bm = LookupAs<BitmapObject>(dc.state.bitmap);
    // If the bitmap handle no longer resolves, the DC falls back to the default bitmap, so a
    // memory DC still has an image to draw on.
    if (!bm) bm = LookupAs<BitmapObject>(Obj(DefaultBitmap()));
    return {bm->image, bm->width, bm->height, false};
}

win::POINT SurfaceOffset(const DcObject& dc) {
    // Example: client origin (10, 20), viewport origin (5, 0) and window origin (2, 3) give an
    // offset of (13, 17), so logical (0, 0) lands at surface (13, 17).
    return {dc.origin.x + dc.state.viewportOrg.x - dc.state.windowOrg.x,
            dc.origin.y + dc.state.viewportOrg.y - dc.state.windowOrg.y};
}

win::POINT ToSurface(const DcObject& dc, int x, int y) {
    const win::POINT o = SurfaceOffset(dc);
    return {x + o.x, y + o.y};
}

win::RECT ToSurface(const DcObject& dc, const win::RECT& r) {
    const win::POINT o = SurfaceOffset(dc);
    return {r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
}

Region Clip(DcObject& dc) {
    Target t = TargetOf(dc);
    Region clip(0, 0, t.width, t.height);
    // Only window DCs have a system clip; a memory DC is bounded just by its bitmap.
    if (!dc.memory) clip.Intersect(dc.systemClip);
    if (dc.state.appClip) {
        // The program's clip is in device units: relative to the DC's origin, not moved by the
        // window and viewport origins.
        Region app = *dc.state.appClip;
        app.Offset(dc.origin.x, dc.origin.y);
        clip.Intersect(app);
    }
    return clip;
}

void Touched(const Target& target, const Region& drawn) {
    if (target.screen) CurrentScreen().MarkDirty(drawn);
}

void FillArea(DcObject& dc, const Region& area, win::COLORREF color) {
    Region r = Clip(dc);
    r.Intersect(area);
    if (r.IsEmpty()) return;
    Target t = TargetOf(dc);
    // Multiplying each 8-bit channel by 257 spreads it over pixman's 16-bit range: 0 stays 0 and
    // 255 becomes 65535.
    const pixman_color_t c{static_cast<std::uint16_t>(win::GetRValue(color) * 257),
                           static_cast<std::uint16_t>(win::GetGValue(color) * 257),
                           static_cast<std::uint16_t>(win::GetBValue(color) * 257), 0xFFFF};
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(r.raw(), &n);
    // PIXMAN_OP_SRC replaces the pixels outright, with no blending.
    pixman_image_fill_boxes(PIXMAN_OP_SRC, t.image, &c, n, boxes);
    Touched(t, r);
}

} // namespace platform::gdi

namespace platform::gdi {
std::uint32_t PixelAt(const Target& t, int x, int y) {
    auto* base = reinterpret_cast<const std::uint8_t*>(pixman_image_get_data(t.image));
    const int stride = pixman_image_get_stride(t.image);
    // The mask drops the top byte, so only the colour is returned.
    return reinterpret_cast<const std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * stride)[x] &
           0x00FFFFFFu;
}
} // namespace platform::gdi
