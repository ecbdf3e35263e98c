// Repaints no more often than frames can show them. A window that changes for every file of a
// scan asks for a repaint each time; nobody sees the pixels of all but the last before the next
// frame. So a window's first repaint in a frame interval comes as WM_PAINT as it always did,
// and a further one inside the same interval is held: the window stays invalid and the queue
// delivers no paint until the interval has passed. The held paints are carried out (in paint
// order, parents first) the moment anyone could look: before a frame is shown, before a
// screenshot, and when the queue goes idle (a loop would wait), where they are delivered as
// WM_PAINT once more. What a frame or a screenshot shows is therefore what it would show if
// every repaint had been delivered at once.
#include <set>

#include "platform/display/presenter.h"
#include "platform/kernel/clock.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace platform::user {

namespace {

struct Pacing {
    // Grows whenever a frame interval begins or held paints are released: a window painted in
    // an earlier one is due at once.
    std::uint64_t interval = 1;
    const Clock* clock = nullptr; // the clock the windows' paint times were read from
    bool held = false;            // a peek has held a paint back since the last release
    bool finishing = false;
};

void FinishHeld(bool frameBegins);

Pacing& P() {
    static Pacing pacing = [] {
        SetHeldPaintsHook(&FinishHeld);
        return Pacing{};
    }();
    return pacing;
}

// Delivers, synchronously, the paints the queue holds, parents before children, each window
// once: a window that does not validate itself would otherwise come back for ever.
void CarryOutPaints() {
    std::set<win::HWND> painted;
    while (win::HWND h = NextWindowToPaint(nullptr)) {
        if (!painted.insert(h).second) break;
        Send(h, win::WM_PAINT, 0, 0);
    }
}

void FinishHeld(bool frameBegins) {
    Pacing& p = P();
    if (p.finishing) return; // a window's paint that itself looks at the screen
    if (frameBegins) ++p.interval;
    if (!p.held) return;
    p.held = false;
    // The paints carried out now count for the new interval: the next change within it waits
    // for the next frame.
    if (!frameBegins) ++p.interval;
    p.finishing = true;
    CarryOutPaints();
    p.finishing = false;
}

} // namespace

bool PaintIsHeld(const Window& w) {
    Pacing& p = P();
    if (w.paintedInInterval != p.interval || p.finishing) return false;
    const Clock& clock = CurrentClock();
    if (p.clock != &clock) return false;
    // Frames end the interval; should none come (a loop that peeks only from inside an idle
    // handler never lets the presenter run), the paint comes all the same, a frame later.
    const std::uint64_t now = clock.NowMs();
    if (now < w.paintedAtMs || now - w.paintedAtMs >= 2 * FrameIntervalMs()) return false;
    p.held = true;
    return true;
}

void NotePainted(Window& w) {
    Pacing& p = P();
    p.clock = &CurrentClock();
    w.paintedInInterval = p.interval;
    w.paintedAtMs = p.clock->NowMs();
}

bool ReleaseHeldPaints() {
    Pacing& p = P();
    if (!p.held) return false;
    p.held = false;
    ++p.interval;
    return true;
}

void ResetPaintPacing() {
    Pacing& p = P();
    p.held = false;
    ++p.interval;
}

} // namespace platform::user
