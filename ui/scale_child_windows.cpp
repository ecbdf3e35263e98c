#include "ui/scale_child_windows.h"

using namespace win;

namespace {

struct Ratios {
    HWND window;
    double horizontal; // client width ÷ design width
    double vertical;   // client height ÷ design height
};

RECT Scaled(const RECT& r, const Ratios& k) {
    // Each coordinate on its own, truncated toward zero.
    return RECT{static_cast<LONG>(r.left / k.horizontal), static_cast<LONG>(r.top / k.vertical),
                static_cast<LONG>(r.right / k.horizontal), static_cast<LONG>(r.bottom / k.vertical)};
}

BOOL ScaleOne(HWND child, LPARAM param) {
    const Ratios& k = *reinterpret_cast<const Ratios*>(param);
    HWND parent = GetParent(child);
    RECT r{};
    GetWindowRect(child, &r);
    if (parent != k.window) {
        // A control inside a control: its parent has been scaled already and took it along,
        // so its place inside that parent is what scales (its screen place would be scaled
        // twice).
        MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&r), 2);
        const RECT s = Scaled(r, k);
        MoveWindow(child, s.left, s.top, s.right - s.left, s.bottom - s.top, TRUE);
        return TRUE;
    }
    const RECT s = Scaled(r, k);
    POINT topLeft{s.left, s.top};
    ScreenToClient(parent, &topLeft);
    MoveWindow(child, topLeft.x, topLeft.y, s.right - s.left, s.bottom - s.top, TRUE);
    return TRUE;
}

} // namespace

BOOL ScaleChildWindows(HWND window, int designWidth, int designHeight) {
    RECT client{};
    if (!GetClientRect(window, &client)) return FALSE;
    // Dividing by a zero ratio would throw every control out to infinity.
    if (designWidth <= 0 || designHeight <= 0 || client.right <= 0 || client.bottom <= 0) return FALSE;
    Ratios k{window, static_cast<double>(client.right) / designWidth, static_cast<double>(client.bottom) / designHeight};
    return EnumChildWindows(window, &ScaleOne, reinterpret_cast<LPARAM>(&k));
}
