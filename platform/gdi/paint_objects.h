// Brushes and pens. A system-colour brush (GetSysColorBrush) and the DC brush (DC_BRUSH) have
// no colour of their own: they paint whatever the system colour or the DC says at the time.
#pragma once

#include <memory>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/objects.h"

namespace platform::gdi {

struct DcObject;

struct BrushObject final : Object {
    static constexpr Kind kKind = Kind::Brush;
    BrushObject() : Object(kKind) {}
    win::UINT style = win::BS_SOLID;
    win::COLORREF color = 0;
    int sysColorIndex = -1; // >= 0: follows GetSysColor(index)
    bool dcBrush = false;   // follows SetDCBrushColor
};

struct PenObject final : Object {
    static constexpr Kind kKind = Kind::Pen;
    PenObject() : Object(kKind) {}
    int style = win::PS_SOLID;
    int width = 1;
    win::COLORREF color = 0;
};

// The colour a brush paints with in a DC; nullopt for a hollow brush or a bad handle. Also
// takes the small numbers "system colour index + 1" that FillRect accepts for a brush.
struct BrushPaint {
    bool paints = false;
    win::COLORREF color = 0;
};
BrushPaint ResolveBrush(win::HBRUSH brush, const DcObject* dc);

std::unique_ptr<BrushObject> MakeSolidBrush(win::COLORREF color);

} // namespace platform::gdi
