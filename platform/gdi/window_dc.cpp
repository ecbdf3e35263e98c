/*
 * Creates, updates and destroys the DcObject behind a window DC. After creation, every call looks
 * the handle up and ignores unknown handles and memory DCs, so only DCs made here are changed or
 * destroyed.
 */
#include "platform/gdi/window_dc.h"

#include "platform/gdi/dc.h"

namespace platform::gdi {

win::HDC CreateWindowDc(const WindowDcTarget& target) {
    auto dc = std::make_unique<DcObject>();
    dc->memory = false;
    dc->hwnd = target.hwnd;
    dc->origin = target.origin;
    dc->systemClip = target.visible;
    // UpdateWindowDc later overwrites only hwnd, origin and systemClip, so the colours and
    // selections set up here survive a move.
    InitDcState(dc->state);
    return As<win::HDC>(Register(std::move(dc)));
}

void UpdateWindowDc(win::HDC hdc, const WindowDcTarget& target) {
    DcObject* dc = LookupDc(hdc);
    if (!dc || dc->memory) return;
    dc->hwnd = target.hwnd;
    dc->origin = target.origin;
    dc->systemClip = target.visible;
}

void DestroyWindowDc(win::HDC hdc) {
    DcObject* dc = LookupDc(hdc);
    if (!dc || dc->memory) return;
    Destroy(hdc);
}

win::HWND WindowFromDc(win::HDC hdc) {
    DcObject* dc = LookupDc(hdc);
    return dc && !dc->memory ? dc->hwnd : nullptr;
}

bool IsWindowDc(win::HDC hdc) {
    DcObject* dc = LookupDc(hdc);
    return dc && !dc->memory;
}

} // namespace platform::gdi
