// Stock objects, brushes and pens.
#include <array>
#include <cstring>

#include "platform/gdi/dc.h"
#include "platform/gdi/font_object.h"
#include "platform/gdi/paint_objects.h"
#include "platform/gdi/win_gdi.h"

namespace platform::gdi {

namespace {

// The width is clamped to at least 1, so 0 or -3 gives a one-pixel pen; the colour keeps only its
// low 24 bits.
std::unique_ptr<PenObject> MakePen(int style, int width, win::COLORREF color) {
    auto pen = std::make_unique<PenObject>();
    pen->style = style;
    pen->width = width < 1 ? 1 : width;
    pen->color = color & 0xFFFFFF;
    return pen;
}

std::unique_ptr<FontObject> MakeStockFont(int height, int width, int weight, win::BYTE charSet,
                                          win::BYTE pitchAndFamily, const char* face) {
    auto font = std::make_unique<FontObject>();
    win::LOGFONTA& lf = font->logfont;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = weight;
    lf.lfCharSet = charSet;
    lf.lfPitchAndFamily = pitchAndFamily;
    // At most LF_FACESIZE - 1 characters are copied, leaving room for the terminator.
    std::strncpy(lf.lfFaceName, face, win::LF_FACESIZE - 1);
    return font;
}

// Builds the object for one stock index; an index with no case returns null, which GetStockObject
// passes on.
std::unique_ptr<Object> MakeStock(int index) {
    using namespace win;
    switch (index) {
    case WHITE_BRUSH: return MakeSolidBrush(RGB(255, 255, 255));
    case LTGRAY_BRUSH: return MakeSolidBrush(RGB(192, 192, 192));
    case GRAY_BRUSH: return MakeSolidBrush(RGB(128, 128, 128));
    case DKGRAY_BRUSH: return MakeSolidBrush(RGB(64, 64, 64));
    case BLACK_BRUSH: return MakeSolidBrush(RGB(0, 0, 0));
    case NULL_BRUSH: {
        auto b = std::make_unique<BrushObject>();
        b->style = BS_NULL;
        return b;
    }
    case DC_BRUSH: {
        auto b = std::make_unique<BrushObject>();
        b->dcBrush = true;
        return b;
    }
    case WHITE_PEN: return MakePen(PS_SOLID, 1, RGB(255, 255, 255));
    case BLACK_PEN:
    // DC_PEN starts as a black solid pen like BLACK_PEN but is its own object.
    case DC_PEN: return MakePen(PS_SOLID, 1, RGB(0, 0, 0));
    case NULL_PEN: return MakePen(PS_NULL, 1, 0);
    // The system font of Windows is a bold raster face 16 pixels high, 7 wide on average.
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        return MakeStockFont(16, 7, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System");
    case DEFAULT_GUI_FONT:
        return MakeStockFont(-11, 0, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS,
                             "MS Shell Dlg");
    case ANSI_VAR_FONT:
        return MakeStockFont(13, 5, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS,
                             "MS Sans Serif");
    case ANSI_FIXED_FONT:
        return MakeStockFont(12, 9, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier");
    case OEM_FIXED_FONT:
        return MakeStockFont(12, 8, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "Terminal");
    case SYSTEM_FIXED_FONT:
        return MakeStockFont(15, 8, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Fixedsys");
    default: return nullptr;
    }
}

} // namespace

// Masking drops the top byte of the COLORREF, so only the RGB part is stored.
std::unique_ptr<BrushObject> MakeSolidBrush(win::COLORREF color) {
    auto brush = std::make_unique<BrushObject>();
    brush->color = color & 0xFFFFFF;
    return brush;
}

BrushPaint ResolveBrush(win::HBRUSH brush, const DcObject* dc) {
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    // FillRect takes "COLOR_xxx + 1" in place of a brush.
    if (value >= 1 && value <= 31) return {true, win::GetSysColor(static_cast<int>(value - 1))};
    const BrushObject* b = LookupAs<BrushObject>(Obj(brush));
    // A bad handle and a hollow brush both paint nothing.
    if (!b || b->style == win::BS_NULL) return {};
    // The system-colour case is checked before the DC-brush flag, and both read their colour at
    // paint time, so later SetSysColors or SetDCBrushColor calls show up.
    if (b->sysColorIndex >= 0) return {true, win::GetSysColor(b->sysColorIndex)};
    // Without a DC the DC brush falls back to white.
    if (b->dcBrush) return {true, dc ? dc->state.dcBrushColor : win::RGB(255, 255, 255)};
    return {true, b->color};
}

} // namespace platform::gdi

namespace win {

HGDIOBJ GetStockObject(int index) {
    using namespace platform::gdi;
    // One cached handle per index 0 to 19; each is made on first request and then returned on
    // every later call.
    static std::array<HGDIOBJ, 20> stock{};
    if (index < 0 || index >= static_cast<int>(stock.size())) return nullptr;
    HGDIOBJ& slot = stock[static_cast<std::size_t>(index)];
    if (!slot) {
        std::unique_ptr<Object> object = MakeStock(index);
        // Indices with no stock object leave the slot null, so they are tried again on each call
        // and keep returning null.
        if (!object) return nullptr;
        // Marking it stock makes DeleteObject report success and Destroy keep it.
        object->stock = true;
        slot = Register(std::move(object));
    }
    return slot;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return platform::gdi::As<HBRUSH>(platform::gdi::Register(platform::gdi::MakeSolidBrush(color)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    using namespace platform::gdi;
    if (!lb) return nullptr;
    // A hollow brush is the shared NULL_BRUSH stock object, so a later DeleteObject on it leaves
    // it in place.
    if (lb->lbStyle == BS_NULL) return As<HBRUSH>(GetStockObject(NULL_BRUSH));
    if (lb->lbStyle != BS_SOLID) return nullptr; // hatched and pattern brushes: not provided
    return CreateSolidBrush(lb->lbColor);
}

HPEN CreatePen(int style, int width, COLORREF color) {
    using namespace platform::gdi;
    // Only solid, dash, dot and null styles are made; any other style gives null.
    if (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL) return nullptr;
    return As<HPEN>(Register(MakePen(style, width, color)));
}

} // namespace win
