// DeleteObject, GetObjectA, GetObjectType.
#include <cstring>

#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font_object.h"
#include "platform/gdi/paint_objects.h"
#include "platform/gdi/win_gdi.h"

namespace platform::gdi {
namespace {

// Fills a BITMAP from the object: one plane and 32 bits per pixel for every bitmap, with
// bmWidthBytes taken from the stored stride rather than computed from the width.
win::BITMAP BitmapInfoOf(const BitmapObject& bm) {
    win::BITMAP out{};
    out.bmType = 0;
    out.bmWidth = bm.width;
    out.bmHeight = bm.height;
    out.bmWidthBytes = bm.strideBytes;
    out.bmPlanes = 1;
    out.bmBitsPixel = 32;
    // Only a DIB section shows its pixels to the program; a plain bitmap keeps them to GDI.
    out.bmBits = bm.dibSection ? bm.memory : nullptr;
    return out;
}

// The size-query and copy rule of GetObjectA: a null buffer gets the size back; a buffer smaller
// than size gets 0 and nothing written; otherwise all size bytes are copied, never only a part.
int Copy(const void* from, int size, int cbBuffer, void* buffer) {
    if (!buffer) return size;
    if (cbBuffer < size) return 0;
    std::memcpy(buffer, from, static_cast<std::size_t>(size));
    return size;
}

int BitmapObjectInfo(const BitmapObject& bm, int cbBuffer, void* buffer) {
    const win::BITMAP info = BitmapInfoOf(bm);
    // A DIB section with room for a DIBSECTION gets the longer record; a null or smaller buffer
    // falls through to the BITMAP record, so a size query reports sizeof(BITMAP).
    if (bm.dibSection && buffer && cbBuffer >= static_cast<int>(sizeof(win::DIBSECTION))) {
        win::DIBSECTION ds{};
        ds.dsBm = info;
        ds.dsBmih.biSize = sizeof(win::BITMAPINFOHEADER);
        ds.dsBmih.biWidth = bm.width;
        // A negative height marks a top-down DIB: a 100-row top-down section reports -100.
        ds.dsBmih.biHeight = bm.bottomUp ? bm.height : -bm.height;
        ds.dsBmih.biPlanes = 1;
        ds.dsBmih.biBitCount = 32;
        ds.dsBmih.biCompression = win::BI_RGB;
        // For example, a stride of 400 bytes and a height of 100 give 40000.
        ds.dsBmih.biSizeImage = static_cast<win::DWORD>(bm.strideBytes) * bm.height;
        return Copy(&ds, sizeof(ds), cbBuffer, buffer);
    }
    return Copy(&info, sizeof(info), cbBuffer, buffer);
}

} // namespace
} // namespace platform::gdi

namespace win {

using namespace platform::gdi;

// DC handles are refused and stock objects report success but stay. A selected bitmap cannot be
// deleted at all, while a selected brush, pen, font or region is only marked, and DropSelection
// frees it when its last selection ends.
BOOL DeleteObject(HGDIOBJ obj) {
    Object* o = Lookup(obj);
    if (!o || o->kind == Kind::Dc) return FALSE;
    if (o->stock) return TRUE;
    if (o->kind == Kind::Bitmap) {
        if (static_cast<BitmapObject*>(o)->selectedInto) return FALSE;
        Destroy(obj);
        return TRUE;
    }
    if (o->selections > 0) {
        o->deletePending = true; // goes when its DC lets it go
        return TRUE;
    }
    Destroy(obj);
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ obj) {
    Object* o = Lookup(obj);
    if (!o) return 0;
    switch (o->kind) {
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Pen: return OBJ_PEN;
    case Kind::Font: return OBJ_FONT;
    case Kind::Region: return OBJ_REGION;
    // A memory DC is told apart from a window DC by its memory flag.
    case Kind::Dc: return static_cast<DcObject*>(o)->memory ? OBJ_MEMDC : OBJ_DC;
    }
    return 0;
}

int GetObjectA(HGDIOBJ obj, int cbBuffer, LPVOID buffer) {
    Object* o = Lookup(obj);
    if (!o || cbBuffer < 0) return 0;
    switch (o->kind) {
    case Kind::Bitmap: return BitmapObjectInfo(*static_cast<BitmapObject*>(o), cbBuffer, buffer);
    case Kind::Font: {
        const LOGFONTA& lf = static_cast<FontObject*>(o)->logfont;
        return Copy(&lf, sizeof(lf), cbBuffer, buffer);
    }
    case Kind::Brush: {
        auto* b = static_cast<BrushObject*>(o);
        // A system-colour brush reports the colour it paints at the time of the call, not a stored
        // one.
        LOGBRUSH lb{b->style, b->sysColorIndex >= 0 ? GetSysColor(b->sysColorIndex) : b->color, 0};
        return Copy(&lb, sizeof(lb), cbBuffer, buffer);
    }
    case Kind::Pen: {
        auto* p = static_cast<PenObject*>(o);
        // The pen width goes in the x of lopnWidth; y stays 0.
        LOGPEN lp{static_cast<UINT>(p->style), {p->width, 0}, p->color};
        return Copy(&lp, sizeof(lp), cbBuffer, buffer);
    }
    // Regions, DCs and any other kind have no record here and give 0.
    default: return 0;
    }
}

} // namespace win
