// BitBlt, StretchBlt, PatBlt, GetPixel, SetPixel.
#include <algorithm>

#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/paint_objects.h"
#include "platform/gdi/win_gdi.h"

namespace platform::gdi {
namespace {

// Only these four operations read a source DC; every other code goes to PatternOnly, which refuses
// codes it does not know.
bool NeedsSource(win::DWORD rop) {
    return rop == win::SRCCOPY || rop == win::SRCPAINT || rop == win::SRCAND ||
           rop == win::SRCINVERT;
}

// A private copy of a surface's pixels, for copies within one surface.
struct Snapshot {
    // An owned pixman reference, released when the Snapshot leaves scope.
    pixman_image_t* image = nullptr;
    ~Snapshot() {
        if (image) pixman_image_unref(image);
    }
};

// Applies an operation that needs no source to area, and returns false only for an operation it
// does not handle. The per-pixel cases clear each pixel's top byte.
bool PatternOnly(DcObject& dc, const Region& area, win::DWORD rop) {
    switch (rop) {
    case win::BLACKNESS: FillArea(dc, area, win::RGB(0, 0, 0)); return true;
    case win::WHITENESS: FillArea(dc, area, win::RGB(255, 255, 255)); return true;
    case win::DSTINVERT:
        ForEachPixel(dc, area, [](std::uint32_t& p, int, int) { p = ~p & 0x00FFFFFFu; });
        return true;
    case win::PATCOPY:
    case win::PATINVERT: {
        const BrushPaint paint = ResolveBrush(As<win::HBRUSH>(dc.state.brush), &dc);
        // A brush that does not paint leaves the area unchanged but still counts as success.
        if (!paint.paints) return true;
        if (rop == win::PATCOPY) {
            FillArea(dc, area, paint.color);
        } else {
            const std::uint32_t pat = PixelOf(paint.color);
            ForEachPixel(dc, area, [pat](std::uint32_t& p, int, int) { p = (p ^ pat) & 0x00FFFFFFu; });
        }
        return true;
    }
    default: return false;
    }
}

} // namespace
} // namespace platform::gdi

namespace win {

using namespace platform::gdi;
using platform::Region;

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    DcObject* d = LookupDc(dest);
    if (!d) return FALSE;
    // An empty or negative size draws nothing and still succeeds; unlike PatBlt, negative sizes
    // are not turned around.
    if (width <= 0 || height <= 0) return TRUE;
    const RECT destRect = ToSurface(*d, RECT{x, y, x + width, y + height});
    Region area(destRect);
    if (!NeedsSource(rop)) return PatternOnly(*d, area, rop) ? TRUE : FALSE;

    DcObject* s = LookupDc(src);
    if (!s) return FALSE;
    Target st = TargetOf(*s);
    const POINT from = ToSurface(*s, srcX, srcY);
    // Only pixels that have a source are written: the source surface, moved onto the
    // destination, limits the copy.
    const int dx = destRect.left - from.x;
    // dx and dy move source coordinates onto the destination. With destRect.left 50 and from.x 10,
    // dx is 40, so source columns 0..st.width cover destination columns 40..40+st.width.
    const int dy = destRect.top - from.y;
    area.Intersect(Region(0, 0, st.width, st.height).Offset(dx, dy));

    Target dt = TargetOf(*d);
    Snapshot copy;
    pixman_image_t* source = st.image;
    if (st.image == dt.image) {
        // Overlapping copies within one surface read the pixels as they were before.
        copy.image = pixman_image_create_bits(PIXMAN_x8r8g8b8, st.width, st.height, nullptr, 0);
        if (!copy.image) return FALSE;
        pixman_image_composite32(PIXMAN_OP_SRC, st.image, nullptr, copy.image, 0, 0, 0, 0, 0, 0,
                                 st.width, st.height);
        source = copy.image;
    }

    if (rop == SRCCOPY) {
        WithClip(*d, area, [&](const Target& t) {
            // The composite reads from (from.x, from.y) and writes at destRect's corner; WithClip
            // keeps it inside area.
            pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, t.image, from.x, from.y, 0, 0,
                                     destRect.left, destRect.top, width, height);
        });
        return TRUE;
    }
    Target readable{source, st.width, st.height, false};
    ForEachPixel(*d, area, [&](std::uint32_t& p, int px, int py) {
        // Subtracting dx and dy turns a destination pixel back into its source coordinate.
        const std::uint32_t v = PixelAt(readable, px - dx, py - dy);
        if (rop == SRCPAINT) p = (p | v) & 0x00FFFFFFu;
        else if (rop == SRCAND) p = (p & v) & 0x00FFFFFFu;
        else p = (p ^ v) & 0x00FFFFFFu;
    });
    return TRUE;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop) {
    // Equal sizes, with any operation, go through BitBlt, which also handles copies within one
    // surface.
    if (width == srcWidth && height == srcHeight) {
        return BitBlt(dest, x, y, width, height, src, srcX, srcY, rop);
    }
    DcObject* d = LookupDc(dest);
    DcObject* s = LookupDc(src);
    if (!d || !s || rop != SRCCOPY) return FALSE; // mirroring and other operations: not provided
    if (width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return FALSE;
    Target st = TargetOf(*s);
    // A stretch within one surface is refused, because no snapshot is taken here.
    if (st.image == TargetOf(*d).image) return FALSE;
    const RECT destRect = ToSurface(*d, RECT{x, y, x + width, y + height});
    const POINT from = ToSurface(*s, srcX, srcY);
    // Nearest pixel, as the default stretch mode does: the centre of destination pixel i
    // reads source pixel from + (i + 0.5) * srcWidth / width.
    const double sx = double(srcWidth) / width;
    const double sy = double(srcHeight) / height;
    // The transform maps destination offsets to source coordinates: source = offset * scale +
    // from.
    pixman_transform_t t{};
    t.matrix[0][0] = pixman_double_to_fixed(sx);
    t.matrix[0][2] = pixman_double_to_fixed(from.x);
    t.matrix[1][1] = pixman_double_to_fixed(sy);
    t.matrix[1][2] = pixman_double_to_fixed(from.y);
    t.matrix[2][2] = pixman_fixed_1;
    pixman_image_set_transform(st.image, &t);
    pixman_image_set_filter(st.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    // Destination pixels whose source lies outside the source surface stay as they were.
    const auto destFor = [](double v, double scale) { return static_cast<int>(v / scale + 0.5); };
    const int left = std::max(0, destFor(-from.x, sx));
    const int top = std::max(0, destFor(-from.y, sy));
    const int right = std::min(width, destFor(st.width - from.x, sx));
    const int bottom = std::min(height, destFor(st.height - from.y, sy));
    Region area(destRect.left + left, destRect.top + top, destRect.left + right,
                destRect.top + bottom);
    WithClip(*d, area, [&](const Target& dt) {
        // The source origin is 0,0 because the transform already adds from.
        pixman_image_composite32(PIXMAN_OP_SRC, st.image, nullptr, dt.image, 0, 0, 0, 0,
                                 destRect.left, destRect.top, width, height);
    });
    // The transform is removed again, so later reads of the source surface are unscaled.
    pixman_image_set_transform(st.image, nullptr);
    return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DcObject* d = LookupDc(hdc);
    if (!d || NeedsSource(rop)) return FALSE;
    // A negative size extends the rectangle left or up: x 10 with width -4 becomes x 6 with width
    // 4.
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    Region area(ToSurface(*d, RECT{x, y, x + width, y + height}));
    return PatternOnly(*d, area, rop) ? TRUE : FALSE;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DcObject* d = LookupDc(hdc);
    if (!d) return CLR_INVALID;
    const POINT p = ToSurface(*d, x, y);
    // Points outside the DC's clipping region read as CLR_INVALID.
    if (!Clip(*d).Contains(p.x, p.y)) return CLR_INVALID;
    return ColorOf(PixelAt(TargetOf(*d), p.x, p.y));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DcObject* d = LookupDc(hdc);
    if (!d) return CLR_INVALID;
    const POINT p = ToSurface(*d, x, y);
    if (!Clip(*d).Contains(p.x, p.y)) return CLR_INVALID;
    FillArea(*d, Region(p.x, p.y, p.x + 1, p.y + 1), color);
    // Returns the requested colour with its top byte dropped, not the pixel read back.
    return color & 0xFFFFFF;
}

} // namespace win
