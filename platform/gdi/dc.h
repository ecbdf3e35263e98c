// Device contexts: a window DC draws onto the screen, through the window's client origin and
// clipped to the window's visible part; a memory DC draws onto the bitmap selected into it.
// Every drawing call turns the DC's coordinates into surface coordinates with ToSurface and
// clips with Clip (the system clip of the window, the program's own clip, the surface).
#pragma once

#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/region.h"

namespace platform::gdi {

// What SaveDC keeps and RestoreDC brings back.
struct DcState {
    win::HGDIOBJ brush = nullptr;
    win::HGDIOBJ pen = nullptr;
    win::HGDIOBJ font = nullptr;
    win::HGDIOBJ bitmap = nullptr;
    win::COLORREF textColor = win::RGB(0, 0, 0);
    win::COLORREF bkColor = win::RGB(255, 255, 255);
    int bkMode = win::OPAQUE;
    win::UINT textAlign = 0;
    win::COLORREF dcBrushColor = win::RGB(255, 255, 255);
    win::POINT windowOrg{0, 0};
    win::POINT viewportOrg{0, 0};
    win::POINT penPos{0, 0};
    std::optional<Region> appClip; // device coordinates
};

struct DcObject final : Object {
    static constexpr Kind kKind = Kind::Dc;
    DcObject() : Object(kKind) {}
    ~DcObject() override; // lets go of its selected objects

    bool memory = false;
    // Window DCs: the window, where its client (0, 0) is on the screen, and the part of the
    // screen it may draw on (screen coordinates).
    win::HWND hwnd = nullptr;
    win::POINT origin{0, 0};
    Region systemClip;
    DcState state;
    std::vector<DcState> saved;
};

DcObject* LookupDc(win::HDC hdc);
// A new DC's state: white brush, black pen, system font, selected.
void InitDcState(DcState& state);

// The surface a DC draws on.
struct Target {
    pixman_image_t* image = nullptr;
    int width = 0;
    int height = 0;
    bool screen = false;
};
Target TargetOf(DcObject& dc);

// DC (logical) coordinates -> surface coordinates.
win::POINT ToSurface(const DcObject& dc, int x, int y);
win::RECT ToSurface(const DcObject& dc, const win::RECT& r);
// Offset from logical to surface coordinates (x and y).
win::POINT SurfaceOffset(const DcObject& dc);
// Everything the DC may draw on, in surface coordinates.
Region Clip(DcObject& dc);
// Records that `drawn` (surface coordinates, already clipped) changed.
void Touched(const Target& target, const Region& drawn);

// Fills the part of `area` (surface coordinates) inside the DC's clip with one colour.
void FillArea(DcObject& dc, const Region& area, win::COLORREF color);
// Runs a pixman composite onto the DC's surface with its clip set, restricted to `area`
// (surface coordinates), and records the change.
template <typename Fn> void WithClip(DcObject& dc, const Region& area, Fn&& composite) {
    Target t = TargetOf(dc);
    Region clip = Clip(dc);
    clip.Intersect(area);
    if (clip.IsEmpty()) return;
    pixman_image_set_clip_region32(t.image, clip.raw());
    composite(t);
    pixman_image_set_clip_region32(t.image, nullptr);
    Touched(t, clip);
}

// Calls fn(pixel&, x, y) for every surface pixel of `area` inside the DC's clip (surface
// coordinates), for the raster operations pixman has no operator for; records the change.
template <typename Fn> void ForEachPixel(DcObject& dc, const Region& area, Fn&& fn) {
    Target t = TargetOf(dc);
    Region clip = Clip(dc);
    clip.Intersect(area);
    if (clip.IsEmpty()) return;
    auto* base = reinterpret_cast<std::uint8_t*>(pixman_image_get_data(t.image));
    const int stride = pixman_image_get_stride(t.image);
    for (const win::RECT& r : clip.Rects()) {
        for (int y = r.top; y < r.bottom; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = r.left; x < r.right; ++x) fn(row[x], x, y);
        }
    }
    Touched(t, clip);
}

// Reads the 0x00RRGGBB pixel at surface coordinates (no bounds check).
std::uint32_t PixelAt(const Target& t, int x, int y);

} // namespace platform::gdi
