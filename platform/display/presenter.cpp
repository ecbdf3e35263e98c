/*
 * Runs the idle pump between the window system and the current presenter. One process-wide
 * PumpState holds the presenter, the queued injected input, the frame timing and the two hooks the
 * window system registers. PresentAndPoll presents through PresentIfDue, which first finishes held
 * paints and then hands the screen's dirty region to the presenter, at most once per frame
 * interval. It then returns a session end, the injected input or the input the presenter waited
 * for, in that order of priority.
 */
#include "platform/display/presenter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/display/screen.h"
#include "platform/display/session_end.h"
#include "platform/kernel/clock.h"

namespace platform {

namespace {

// 60 frames a second at most: a frame may follow the previous one after 17 ms (16.7 rounded up).
constexpr std::uint64_t kFrameIntervalMs = 17;

struct PumpState {
    std::unique_ptr<Presenter> presenter;
    std::deque<InputEvent> injected;
    bool presentedOnce = false;
    // FrameDue only compares this by address and never reads through it.
    const Clock* clock = nullptr; // the clock lastFrameMs was read from
    std::uint64_t lastFrameMs = 0;
    std::uint64_t frames = 0;
    HeldPaintsHook heldPaints = nullptr;
    TopLevelViewsHook topLevels = nullptr;
};

PumpState& State() {
    static PumpState state;
    return state;
}

enum class Choice { Offscreen, Windows, Desktop };

// Only an exact SCRUBWELL_DISPLAY value counts; any other value, like no value, falls through to
// the host's display variables, where an empty DISPLAY or WAYLAND_DISPLAY counts as absent.
Choice ChosenPresenter() {
    if (const char* choice = std::getenv("SCRUBWELL_DISPLAY")) {
        if (std::strcmp(choice, "sdl") == 0) return Choice::Windows;
        if (std::strcmp(choice, "desktop") == 0) return Choice::Desktop;
        if (std::strcmp(choice, "offscreen") == 0) return Choice::Offscreen;
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland) ? Choice::Windows : Choice::Offscreen;
}

// A new clock (tests install one each) starts the frame timing afresh.
bool FrameDue(const PumpState& s, std::uint64_t now) {
    // A frame is due on the first frame, after the clock object changed, when the clock went
    // backwards, or once the interval has passed: with lastFrameMs 100, a frame is due at 117 but
    // not at 116.
    return !s.presentedOnce || s.clock != &CurrentClock() || now < s.lastFrameMs ||
           now >= s.lastFrameMs + kFrameIntervalMs;
}

void PresentIfDue(PumpState& s) {
    const std::uint64_t now = CurrentClock().NowMs();
    if (!FrameDue(s, now)) return;
    // The frame shows every repaint asked for until now, also those held back meanwhile.
    FinishHeldPaints(true);
    Screen& screen = CurrentScreen();
    // With nothing changed the frame timing stays as it is, so the next repaint is shown as soon
    // as the interval since the last shown frame allows.
    if (!screen.HasDirty()) return;
    const Region dirty = screen.TakeDirty();
    s.presenter->Present(screen, dirty);
    s.presentedOnce = true;
    s.clock = &CurrentClock();
    s.lastFrameMs = now;
    ++s.frames;
}

} // namespace

Presenter& CurrentPresenter() {
    PumpState& s = State();
    if (!s.presenter) {
        switch (ChosenPresenter()) {
        case Choice::Windows:
            // A host that cannot shape windows still shows the whole screen.
            s.presenter = MakeSdlWindowsPresenter();
            if (!s.presenter) s.presenter = MakeSdlPresenter();
            break;
        case Choice::Desktop: s.presenter = MakeSdlPresenter(); break;
        case Choice::Offscreen: break;
        }
        if (!s.presenter) s.presenter = MakeOffscreenPresenter();
    }
    return *s.presenter;
}

void SetPresenter(std::unique_ptr<Presenter> presenter) { State().presenter = std::move(presenter); }

void InjectInput(const InputEvent& event) { State().injected.push_back(event); }

bool HasInjectedInput() { return !State().injected.empty(); }

std::vector<InputEvent> PresentAndPoll(std::uint32_t maxWaitMs) {
    PumpState& s = State();
    // Makes the presenter on first use, since PresentIfDue dereferences s.presenter without
    // checking it.
    CurrentPresenter();
    PresentIfDue(s);
    std::vector<InputEvent> events;
    auto sessionEnd = [&] {
        if (!TakeSessionEnd()) return false;
        events.push_back(InputEvent{InputEvent::Type::SessionEnd});
        return true;
    };
    // A session end comes before everything else and is returned alone, ahead of injected input
    // and any wait.
    if (sessionEnd()) return events;
    // Injected input is returned whole without asking the presenter, so automation never waits for
    // it.
    if (!s.injected.empty()) {
        events.assign(s.injected.begin(), s.injected.end());
        s.injected.clear();
        return events;
    }
    std::uint32_t wait = maxWaitMs;
    if (CurrentScreen().HasDirty()) {
        // Wake up in time for the next frame.
        const std::uint64_t now = CurrentClock().NowMs();
        const std::uint64_t due = s.lastFrameMs + kFrameIntervalMs;
        // With lastFrameMs 100, now 110 and maxWaitMs 500, untilDue is 7 and the wait shrinks to
        // 7; when a frame is already due the wait is 0, just a look.
        const std::uint64_t untilDue = FrameDue(s, now) ? 0 : due - now;
        wait = static_cast<std::uint32_t>(std::min<std::uint64_t>(wait, untilDue));
    }
    s.presenter->WaitForInput(wait, events);
    // Shows a frame that came due during the wait.
    PresentIfDue(s);
    sessionEnd(); // a stop signal that cut the wait short, a display lost during it
    return events;
}

void ShowCursorShape(const CursorShape& shape) { CurrentPresenter().ShowCursor(shape); }

void MinimizeScreen() { CurrentPresenter().Minimize(); }

std::uint64_t PresentedFrames() { return State().frames; }

std::uint64_t FrameIntervalMs() { return kFrameIntervalMs; }

void SetHeldPaintsHook(HeldPaintsHook hook) { State().heldPaints = hook; }

void SetTopLevelViewsHook(TopLevelViewsHook hook) { State().topLevels = hook; }

std::vector<TopLevelView> TopLevelViews() {
    TopLevelViewsHook hook = State().topLevels;
    return hook ? hook() : std::vector<TopLevelView>{};
}

void FinishHeldPaints(bool frameBegins) {
    if (HeldPaintsHook hook = State().heldPaints) hook(frameBegins);
}

} // namespace platform
