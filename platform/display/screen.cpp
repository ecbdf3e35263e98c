/*
 * Owns the simulated screen's framebuffer: a malloc'd x8r8g8b8 pixel block wrapped by a pixman
 * image, plus a dirty region that builds up and a change counter. CurrentScreen keeps one screen
 * in a process-wide slot and replaces it when the current machine or its sanitised settings
 * differ.
 */
#include "platform/display/screen.h"

#include <cstdlib>
#include <memory>
#include <new>

#include "platform/gdi/win_gdi.h"
#include "platform/machine/machine.h"

namespace platform {

namespace {
// Settings a machine may hold are checked by its loader; these bounds only keep a framebuffer
// allocation sane should a bad value get through.
constexpr int kMaxSide = 16384;

// An out-of-range value takes the fallback, not the bound: a width of 0 and a width of 20000 both
// become 1024.
int Sane(int value, int fallback, int max) { return value > 0 && value <= max ? value : fallback; }
} // namespace

Screen::Screen(int width, int height, int dpi)
    : width_(Sane(width, 1024, kMaxSide)), height_(Sane(height, 768, kMaxSide)),
      dpi_(Sane(dpi, 96, 2400)) {
    // At most 16384 * 16384 * 4 bytes; casting to size_t first keeps the product out of int
    // arithmetic.
    const std::size_t bytes = static_cast<std::size_t>(width_) * height_ * 4;
    pixels_ = static_cast<std::uint32_t*>(std::malloc(bytes));
    if (!pixels_) throw std::bad_alloc();
    image_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, width_, height_, pixels_, width_ * 4);
    if (!image_) {
        std::free(pixels_);
        throw std::bad_alloc();
    }
    const win::COLORREF desk = win::GetSysColor(win::COLOR_BACKGROUND);
    // The COLORREF's bytes are rearranged into the framebuffer's 0x00RRGGBB order.
    const std::uint32_t fill = (std::uint32_t{win::GetRValue(desk)} << 16) |
                               (std::uint32_t{win::GetGValue(desk)} << 8) | win::GetBValue(desk);
    for (std::size_t i = 0, n = bytes / 4; i < n; ++i) pixels_[i] = fill;
    // The whole screen starts dirty, so the first frame shows all of it.
    MarkDirty(Bounds());
}

Screen::~Screen() {
    pixman_image_unref(image_);
    std::free(pixels_);
}

std::uint32_t Screen::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // The top byte is masked off, so the unused byte of x8r8g8b8 never reaches callers.
    return pixels_[static_cast<std::size_t>(y) * width_ + x] & 0x00FFFFFFu;
}

win::COLORREF Screen::ColorAt(int x, int y) const {
    const std::uint32_t p = PixelAt(x, y);
    return win::RGB(static_cast<win::BYTE>(p >> 16), static_cast<win::BYTE>(p >> 8),
                    static_cast<win::BYTE>(p));
}

// changes_ counts only calls whose clipped area is non-empty; a rectangle wholly off the screen
// changes nothing.
void Screen::MarkDirty(const win::RECT& rect) {
    Region r(rect);
    r.Intersect(Bounds());
    if (r.IsEmpty()) return;
    dirty_.Union(r);
    ++changes_;
}

void Screen::MarkDirty(const Region& region) {
    Region r(region);
    r.Intersect(Bounds());
    if (r.IsEmpty()) return;
    dirty_.Union(r);
    ++changes_;
}

Region Screen::TakeDirty() {
    Region out = std::move(dirty_);
    // The region is reset explicitly, so HasDirty is false afterwards whatever a moved-from Region
    // holds.
    dirty_ = Region();
    return out;
}

namespace {
struct ScreenSlot {
    std::unique_ptr<Screen> screen;
    const Machine* machine = nullptr;
};
ScreenSlot& Slot() {
    static ScreenSlot slot;
    return slot;
}
} // namespace

Screen& CurrentScreen() {
    ScreenSlot& slot = Slot();
    const Machine* machine = CurrentMachineOrNull();
    const ScreenSettings settings = machine ? machine->screen() : ScreenSettings{};
    // The check compares against sanitised settings because the screen stores sanitised values; a
    // raw out-of-range setting would otherwise remake the screen on every call.
    const bool stale = !slot.screen || slot.machine != machine ||
                       slot.screen->width() != Sane(settings.width, 1024, kMaxSide) ||
                       slot.screen->height() != Sane(settings.height, 768, kMaxSide) ||
                       slot.screen->dpi() != Sane(settings.dpi, 96, 2400);
    if (stale) {
        slot.screen.reset(); // the old framebuffer goes before the new one is allocated
        slot.screen = std::make_unique<Screen>(settings.width, settings.height, settings.dpi);
        slot.machine = machine;
    }
    return *slot.screen;
}

void ResetScreen() {
    Slot().screen.reset();
    Slot().machine = nullptr;
}

} // namespace platform
