// Region handles and the region calls.
#include <cstring>
#include <utility>
#include <vector>

#include "platform/gdi/le_bytes.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/win_gdi.h"

namespace platform::gdi {

namespace {
// The handle-table entry for an HRGN; it holds its Region by value, so destroying the entry frees
// the region.
struct RegionObject final : Object {
    static constexpr Kind kKind = Kind::Region;
    explicit RegionObject(Region r) : Object(kKind), region(std::move(r)) {}
    Region region;
};
} // namespace

int RegionKind(const Region& r) {
    if (r.IsEmpty()) return win::NULLREGION;
    // One band rectangle is SIMPLEREGION; an L shape made of two rectangles counts 2 and is
    // COMPLEXREGION.
    return r.RectCount() == 1 ? win::SIMPLEREGION : win::COMPLEXREGION;
}

win::HRGN NewRegionHandle(Region region) {
    return As<win::HRGN>(Register(std::make_unique<RegionObject>(std::move(region))));
}

Region* RegionFromHandle(win::HRGN rgn) {
    auto* o = LookupAs<RegionObject>(Obj(rgn));
    return o ? &o->region : nullptr;
}

} // namespace platform::gdi

namespace win {

using platform::Region;
using platform::gdi::RegionFromHandle;

namespace {
// Windows accepts the corners in any order.
Region Normalized(int left, int top, int right, int bottom) {
    // Swapping makes (10, 10, 0, 0) the same region as (0, 0, 10, 10); equal corners still give an
    // empty region.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return Region(left, top, right, bottom);
}
} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return platform::gdi::NewRegionHandle(Normalized(left, top, right, bottom));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN ExtCreateRegion(const XFORM* xform, DWORD size, const RGNDATA* data) {
    // Only the identity transform, or none, is accepted; any scale, shear or offset makes the call
    // return null.
    if (xform && (xform->eM11 != 1.0f || xform->eM12 != 0.0f || xform->eM21 != 0.0f ||
                  xform->eM22 != 1.0f || xform->eDx != 0.0f || xform->eDy != 0.0f)) {
        return nullptr;
    }
    if (!data) return nullptr;
    const platform::gdi::LeBytes bytes(data, size);
    // The header is read as dwSize, iType and nCount at offsets 0, 4 and 8; any field that cannot
    // be read fails the call.
    const auto headerSize = bytes.U32(0);
    const auto type = bytes.U32(4);
    const auto count = bytes.U32(8);
    if (!headerSize || !type || !count) return nullptr;
    if (*headerSize < sizeof(RGNDATAHEADER) || *type != RDH_RECTANGLES) return nullptr;
    // The rectangles must lie inside the `size` bytes the caller vouched for.
    if (!bytes.Has(*headerSize, static_cast<std::size_t>(*count) * sizeof(RECT))) return nullptr;
    std::vector<RECT> rects;
    rects.reserve(*count);
    for (std::size_t i = 0; i < *count; ++i) {
        // The rectangles start at the header size the caller gave, so a header longer than
        // RGNDATAHEADER is skipped over.
        const std::size_t at = *headerSize + i * sizeof(RECT);
        rects.push_back({*bytes.I32(at), *bytes.I32(at + 4), *bytes.I32(at + 8), *bytes.I32(at + 12)});
    }
    // Rectangles are not normalized here: FromRects drops empty and inverted ones rather than
    // flipping them.
    return platform::gdi::NewRegionHandle(Region::FromRects(rects));
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    Region* d = RegionFromHandle(dest);
    Region* a = RegionFromHandle(src1);
    if (!d || !a) return ERROR;
    // The result is built apart and moved in last, so dest may be the same handle as src1 or src2.
    Region result;
    // RGN_COPY reads only src1, so src2 may be null or invalid for it.
    if (mode == RGN_COPY) {
        result = *a;
    } else {
        Region* b = RegionFromHandle(src2);
        if (!b) return ERROR;
        switch (mode) {
        case RGN_AND: result = *a & *b; break;
        case RGN_OR: result = *a | *b; break;
        case RGN_DIFF: result = *a - *b; break;
        // XOR as the union of both one-sided differences: the pixels in exactly one source.
        case RGN_XOR: result = (*a - *b) | (*b - *a); break;
        default: return ERROR;
        }
    }
    *d = std::move(result);
    return platform::gdi::RegionKind(*d);
}

BOOL EqualRgn(HRGN a, HRGN b) {
    Region* ra = RegionFromHandle(a);
    Region* rb = RegionFromHandle(b);
    if (!ra || !rb) return ERROR;
    return *ra == *rb ? TRUE : FALSE;
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    Region* r = RegionFromHandle(rgn);
    return r && r->Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN rgn, const RECT* rect) {
    Region* r = RegionFromHandle(rgn);
    if (!r || !rect) return FALSE;
    // The rectangle is normalized as in CreateRectRgn; a rectangle with no area never overlaps and
    // gives FALSE.
    Region overlap = Normalized(rect->left, rect->top, rect->right, rect->bottom);
    overlap.Intersect(*r);
    return overlap.IsEmpty() ? FALSE : TRUE;
}

int GetRgnBox(HRGN rgn, LPRECT rect) {
    Region* r = RegionFromHandle(rgn);
    if (!r || !rect) return ERROR;
    *rect = r->Bounds();
    return platform::gdi::RegionKind(*r);
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    Region* r = RegionFromHandle(rgn);
    if (!r) return ERROR;
    r->Offset(dx, dy);
    return platform::gdi::RegionKind(*r);
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
    Region* r = RegionFromHandle(rgn);
    if (!r) return FALSE;
    *r = Normalized(left, top, right, bottom);
    return TRUE;
}

DWORD GetRegionData(HRGN rgn, DWORD size, RGNDATA* data) {
    Region* r = RegionFromHandle(rgn);
    if (!r) return 0;
    const std::vector<RECT> rects = r->Rects();
    const DWORD needed = static_cast<DWORD>(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    // A null buffer is a size query: sizeof(RGNDATAHEADER) plus one RECT per band rectangle, so
    // two rectangles need the header and 2 * sizeof(RECT).
    if (!data) return needed;
    // A buffer that is too small gets nothing written and 0.
    if (size < needed) return 0;
    RGNDATAHEADER h{sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(rects.size()),
                    static_cast<DWORD>(rects.size() * sizeof(RECT)), r->Bounds()};
    auto* out = reinterpret_cast<unsigned char*>(data);
    std::memcpy(out, &h, sizeof(h));
    if (!rects.empty()) std::memcpy(out + sizeof(h), rects.data(), rects.size() * sizeof(RECT));
    return needed;
}

} // namespace win
