// System colours of the classic Windows scheme. Its three greys (shadow 128, face 192,
// light 223) are exactly the ones LR_LOADMAP3DCOLORS looks for in colour tables, so with the
// default scheme a mapped bitmap looks as drawn; SetSysColors changes them as Windows does.
#include <array>

#include "platform/gdi/objects.h"
#include "platform/gdi/paint_objects.h"
#include "platform/gdi/win_gdi.h"

namespace platform::gdi {
namespace {

constexpr int kColorCount = 31;

std::array<win::COLORREF, kColorCount>& Colors() {
    using win::RGB;
    static std::array<win::COLORREF, kColorCount> colors = {
        RGB(192, 192, 192), // COLOR_SCROLLBAR
        RGB(0, 128, 128),   // COLOR_BACKGROUND
        RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
        RGB(128, 128, 128), // COLOR_INACTIVECAPTION
        RGB(192, 192, 192), // COLOR_MENU
        RGB(255, 255, 255), // COLOR_WINDOW
        RGB(0, 0, 0),       // COLOR_WINDOWFRAME
        RGB(0, 0, 0),       // COLOR_MENUTEXT
        RGB(0, 0, 0),       // COLOR_WINDOWTEXT
        RGB(255, 255, 255), // COLOR_CAPTIONTEXT
        RGB(192, 192, 192), // COLOR_ACTIVEBORDER
        RGB(192, 192, 192), // COLOR_INACTIVEBORDER
        RGB(128, 128, 128), // COLOR_APPWORKSPACE
        RGB(0, 0, 128),     // COLOR_HIGHLIGHT
        RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
        RGB(192, 192, 192), // COLOR_BTNFACE
        RGB(128, 128, 128), // COLOR_BTNSHADOW
        RGB(128, 128, 128), // COLOR_GRAYTEXT
        RGB(0, 0, 0),       // COLOR_BTNTEXT
        RGB(192, 192, 192), // COLOR_INACTIVECAPTIONTEXT
        RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
        RGB(0, 0, 0),       // COLOR_3DDKSHADOW
        RGB(223, 223, 223), // COLOR_3DLIGHT
        RGB(0, 0, 0),       // COLOR_INFOTEXT
        RGB(255, 255, 225), // COLOR_INFOBK
        RGB(192, 192, 192), // (25, unused)
        RGB(0, 0, 255),     // COLOR_HOTLIGHT
        RGB(16, 132, 208),  // COLOR_GRADIENTACTIVECAPTION
        RGB(181, 181, 181), // COLOR_GRADIENTINACTIVECAPTION
        RGB(0, 0, 128),     // COLOR_MENUHILIGHT
        RGB(192, 192, 192), // COLOR_MENUBAR
    };
    return colors;
}

bool ValidIndex(int index) { return index >= 0 && index < kColorCount; }

} // namespace
} // namespace platform::gdi

namespace win {

DWORD GetSysColor(int index) {
    using namespace platform::gdi;
    return ValidIndex(index) ? Colors()[static_cast<std::size_t>(index)] : 0;
}

HBRUSH GetSysColorBrush(int index) {
    using namespace platform::gdi;
    if (!ValidIndex(index)) return nullptr;
    static std::array<HGDIOBJ, kColorCount> brushes{};
    HGDIOBJ& slot = brushes[static_cast<std::size_t>(index)];
    if (!slot) {
        auto brush = std::make_unique<BrushObject>();
        brush->stock = true;
        brush->sysColorIndex = index;
        slot = Register(std::move(brush));
    }
    return As<HBRUSH>(slot);
}

BOOL SetSysColors(int count, const INT* indexes, const COLORREF* colors) {
    using namespace platform::gdi;
    if (count < 0 || (count > 0 && (!indexes || !colors))) return FALSE;
    for (int i = 0; i < count; ++i) {
        if (ValidIndex(indexes[i])) Colors()[static_cast<std::size_t>(indexes[i])] = colors[i] & 0xFFFFFF;
    }
    return TRUE;
}

} // namespace win
