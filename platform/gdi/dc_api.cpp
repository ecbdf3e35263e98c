// Creating, selecting into and configuring device contexts.
#include "platform/display/screen.h"
#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font_object.h"
#include "platform/gdi/paint_objects.h"
#include "platform/gdi/win_gdi.h"

namespace platform::gdi {

// Selects the stock white brush, black pen and system font and counts each selection; the DcObject
// destructor later drops those counts.
void InitDcState(DcState& s) {
    s.brush = win::GetStockObject(win::WHITE_BRUSH);
    s.pen = win::GetStockObject(win::BLACK_PEN);
    s.font = win::GetStockObject(win::SYSTEM_FONT);
    for (win::HGDIOBJ h : {s.brush, s.pen, s.font}) AddSelection(h);
}

namespace {

// Puts `next` into `slot`, keeping the selection counts; returns what was there.
win::HGDIOBJ Swap(win::HGDIOBJ& slot, win::HGDIOBJ next) {
    win::HGDIOBJ previous = slot;
    // Adding before dropping keeps the count from reaching zero when next is the object already in
    // the slot.
    AddSelection(next);
    slot = next;
    // The previous object may be deleted here (DeleteObject came while it was selected);
    // its handle still goes back to the caller, who may only compare it or select it again.
    DropSelection(previous);
    return previous;
}

} // namespace
} // namespace platform::gdi

namespace win {

using namespace platform::gdi;

HDC CreateCompatibleDC(HDC hdc) {
    // A null reference DC is accepted; a non-null handle that is not a DC fails.
    if (hdc && !LookupDc(hdc)) return nullptr;
    auto dc = std::make_unique<DcObject>();
    dc->memory = true;
    InitDcState(dc->state);
    // New memory DCs start on the default bitmap rather than none, so TargetOf has a surface
    // before any SelectObject.
    dc->state.bitmap = DefaultBitmap();
    return As<HDC>(Register(std::move(dc)));
}

BOOL DeleteDC(HDC hdc) {
    DcObject* dc = LookupDc(hdc);
    // Only memory DCs are deleted here; a window DC returns FALSE and stays alive.
    if (!dc || !dc->memory) return FALSE;
    Destroy(hdc);
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    DcObject* dc = LookupDc(hdc);
    Object* o = Lookup(obj);
    if (!dc || !o) return nullptr;
    switch (o->kind) {
    case Kind::Brush: return Swap(dc->state.brush, obj);
    case Kind::Pen: return Swap(dc->state.pen, obj);
    case Kind::Font: return Swap(dc->state.font, obj);
    case Kind::Region:
        // Selecting a region sets the clip and returns the clip kind from SelectClipRgn, cast to a
        // handle-sized value, not a previously selected object.
        return reinterpret_cast<HGDIOBJ>(
            static_cast<std::intptr_t>(SelectClipRgn(hdc, As<HRGN>(obj))));
    case Kind::Bitmap: {
        auto* bm = static_cast<BitmapObject*>(o);
        // Bitmaps can only be selected into memory DCs.
        if (!dc->memory) return nullptr;
        if (dc->state.bitmap == obj) return obj;
        // A non-stock bitmap already selected into another DC is refused; stock bitmaps skip this
        // check and can be shared.
        if (!bm->stock && bm->selectedInto) return nullptr; // one DC at a time
        // The outgoing bitmap is released before the new one is claimed. Bitmaps carry no
        // selection count, only the selectedInto owner.
        if (auto* prev = LookupAs<BitmapObject>(dc->state.bitmap); prev && !prev->stock) {
            prev->selectedInto = nullptr;
        }
        if (!bm->stock) bm->selectedInto = hdc;
        HGDIOBJ old = dc->state.bitmap;
        dc->state.bitmap = obj;
        return old;
    }
    case Kind::Dc: return nullptr;
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    DcObject* dc = LookupDc(hdc);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_PEN: return dc->state.pen;
    case OBJ_FONT: return dc->state.font;
    // Window DCs report no bitmap.
    case OBJ_BITMAP: return dc->memory ? dc->state.bitmap : nullptr;
    default: return nullptr;
    }
}

namespace {
// The simple DC settings: each setter returns the previous value, `fail` for a bad DC.
template <typename T> T Exchange(HDC hdc, T DcState::*field, T value, T fail) {
    DcObject* dc = LookupDc(hdc);
    if (!dc) return fail;
    T old = dc->state.*field;
    dc->state.*field = value;
    return old;
}
template <typename T> T Read(HDC hdc, T DcState::*field, T fail) {
    DcObject* dc = LookupDc(hdc);
    return dc ? dc->state.*field : fail;
}
} // namespace

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    // The top byte is masked off before storing, so only the RGB value is kept.
    return Exchange(hdc, &DcState::textColor, color & 0xFFFFFF, CLR_INVALID);
}
COLORREF GetTextColor(HDC hdc) { return Read(hdc, &DcState::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC hdc, COLORREF color) {
    return Exchange(hdc, &DcState::bkColor, color & 0xFFFFFF, CLR_INVALID);
}
COLORREF GetBkColor(HDC hdc) { return Read(hdc, &DcState::bkColor, CLR_INVALID); }
int SetBkMode(HDC hdc, int mode) {
    // Modes other than TRANSPARENT and OPAQUE are rejected with 0, the same value a bad DC gives.
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return Exchange(hdc, &DcState::bkMode, mode, 0);
}
int GetBkMode(HDC hdc) { return Read(hdc, &DcState::bkMode, 0); }
UINT SetTextAlign(HDC hdc, UINT align) {
    return Exchange(hdc, &DcState::textAlign, align, GDI_ERROR);
}
UINT GetTextAlign(HDC hdc) { return Read(hdc, &DcState::textAlign, GDI_ERROR); }
COLORREF SetDCBrushColor(HDC hdc, COLORREF color) {
    return Exchange(hdc, &DcState::dcBrushColor, color & 0xFFFFFF, CLR_INVALID);
}

namespace {
// Shared by SetWindowOrgEx and SetViewportOrgEx through a member pointer. previous may be null,
// and the old origin is written out before the new one is stored.
BOOL SetOrigin(HDC hdc, POINT DcState::*field, int x, int y, LPPOINT previous) {
    DcObject* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    if (previous) *previous = dc->state.*field;
    dc->state.*field = {x, y};
    return TRUE;
}
} // namespace

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    return SetOrigin(hdc, &DcState::windowOrg, x, y, previous);
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    return SetOrigin(hdc, &DcState::viewportOrg, x, y, previous);
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin) {
    DcObject* dc = LookupDc(hdc);
    if (!dc || !origin) return FALSE;
    *origin = dc->state.viewportOrg;
    return TRUE;
}

int SaveDC(HDC hdc) {
    DcObject* dc = LookupDc(hdc);
    if (!dc) return 0;
    // The copy holds the same brush, pen and font handles, so each gets an extra selection count
    // that RestoreDC or the destructor drops. The return value is the new depth, 1 for the first
    // save.
    dc->saved.push_back(dc->state);
    for (HGDIOBJ h : {dc->state.brush, dc->state.pen, dc->state.font}) AddSelection(h);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int savedDc) {
    DcObject* dc = LookupDc(hdc);
    if (!dc) return FALSE;
    const int depth = static_cast<int>(dc->saved.size());
    // A negative level counts back from the top: with three saved states, -1 means level 3 and -3
    // means level 1.
    const int level = savedDc < 0 ? depth + 1 + savedDc : savedDc;
    if (level < 1 || level > depth) return FALSE;
    // Pops every state from the top down to the requested level. Only the state at that level
    // becomes current; the ones above it just drop their counts.
    while (static_cast<int>(dc->saved.size()) >= level) {
        DcState s = std::move(dc->saved.back());
        dc->saved.pop_back();
        if (static_cast<int>(dc->saved.size()) + 1 == level) {
            // Bring the saved state back; the selections it held move into the DC.
            for (HGDIOBJ h : {dc->state.brush, dc->state.pen, dc->state.font}) DropSelection(h);
            if (dc->memory && s.bitmap != dc->state.bitmap) {
                // The saved bitmap comes back only if no DC owns it now; the current non-stock
                // bitmap is then freed for other DCs.
                if (auto* bm = LookupAs<BitmapObject>(s.bitmap); bm && bm->selectedInto == nullptr) {
                    if (!bm->stock) bm->selectedInto = hdc;
                    if (auto* cur = LookupAs<BitmapObject>(dc->state.bitmap); cur && !cur->stock) {
                        cur->selectedInto = nullptr;
                    }
                } else if (!bm || bm->selectedInto != hdc) {
                    s.bitmap = dc->state.bitmap; // gone or taken meanwhile: keep the current one
                }
            }
            dc->state = std::move(s);
        } else {
            for (HGDIOBJ h : {s.brush, s.pen, s.font}) DropSelection(h);
        }
    }
    return TRUE;
}

// ---- clipping ------------------------------------------------------------------------------

namespace {
// The kind comes from the full effective clip, including the surface bounds and the system clip,
// not just the program's region.
int ClipKind(DcObject& dc) { return RegionKind(Clip(dc)); }
} // namespace

int SelectClipRgn(HDC hdc, HRGN rgn) {
    DcObject* dc = LookupDc(hdc);
    if (!dc) return ERROR;
    if (!rgn) {
        // A null rgn removes the program's clip, leaving only the system clip and the surface
        // bounds.
        dc->state.appClip.reset();
        return ClipKind(*dc);
    }
    platform::Region* r = RegionFromHandle(rgn);
    if (!r) return ERROR;
    dc->state.appClip = *r;
    return ClipKind(*dc);
}

namespace {
// A rectangle in the DC's logical coordinates, as device coordinates.
platform::Region DeviceRect(const DcObject& dc, int left, int top, int right, int bottom) {
    // Only viewport minus window origin is applied, not the DC's client origin, because appClip
    // stays relative to that origin and Clip adds it later. Example: viewport (0, 0) and window
    // (10, 10) turn logical (10, 10, 20, 20) into device (0, 0, 10, 10).
    const POINT o{dc.state.viewportOrg.x - dc.state.windowOrg.x,
                  dc.state.viewportOrg.y - dc.state.windowOrg.y};
    return platform::Region(left + o.x, top + o.y, right + o.x, bottom + o.y);
}
} // namespace

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DcObject* dc = LookupDc(hdc);
    if (!dc) return ERROR;
    platform::Region rect = DeviceRect(*dc, left, top, right, bottom);
    // The first rectangle becomes the program clip itself; each later one is intersected with it.
    if (dc->state.appClip) {
        dc->state.appClip->Intersect(rect);
    } else {
        dc->state.appClip = rect;
    }
    return ClipKind(*dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DcObject* dc = LookupDc(hdc);
    if (!dc) return ERROR;
    if (!dc->state.appClip) {
        // No clip of the program's own yet: start from all the DC can reach, in device units.
        platform::Region all = Clip(*dc);
        // Clip returns surface coordinates; subtracting the client origin turns them into the
        // device units appClip uses.
        all.Offset(-dc->origin.x, -dc->origin.y);
        dc->state.appClip = all;
    }
    dc->state.appClip->Subtract(DeviceRect(*dc, left, top, right, bottom));
    return ClipKind(*dc);
}

int GetClipBox(HDC hdc, LPRECT rect) {
    DcObject* dc = LookupDc(hdc);
    if (!dc || !rect) return ERROR;
    platform::Region clip = Clip(*dc);
    // The clip is moved back by the full surface offset, so the box comes out in the DC's logical
    // coordinates.
    const POINT o = SurfaceOffset(*dc);
    clip.Offset(-o.x, -o.y);
    *rect = clip.Bounds();
    return RegionKind(clip);
}

// ---- device capabilities -----------------------------------------------------------------------

int GetDeviceCaps(HDC hdc, int index) {
    // Apart from the DC check, every index reads the current screen, so a memory DC reports the
    // screen's values too.
    if (!LookupDc(hdc)) return 0;
    platform::Screen& s = platform::CurrentScreen();
    switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: return s.width();
    case VERTRES: return s.height();
    // Physical size in millimetres from pixels and dots per inch, with 254/10 as 25.4 mm per inch.
    // Example: 1920 pixels at 96 dpi give 1920*254/960 = 508.
    case HORZSIZE: return s.width() * 254 / (s.dpi() * 10);
    case VERTSIZE: return s.height() * 254 / (s.dpi() * 10);
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_DI_BITMAP;
    case LOGPIXELSX:
    case LOGPIXELSY: return s.dpi();
    default: return 0;
    }
}

} // namespace win
