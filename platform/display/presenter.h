// Presenters show the machine's screen to a person and bring back their input: each top-level
// window of the screen as a window of the host's desktop, the whole screen in one desktop
// window, or nothing at all (offscreen: tests, CI, machines without a display).
// The window system's idle wait calls PresentAndPoll; it shows what was painted, at most 60
// frames a second however often windows paint, and returns the input that arrived.
//
// Choice of presenter: SCRUBWELL_DISPLAY=sdl|desktop|offscreen (sdl: a host window per
// top-level window; desktop: the whole screen in one); without it, sdl when DISPLAY or
// WAYLAND_DISPLAY is set, offscreen otherwise (also when SDL cannot open a window).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/win_types.h"

namespace platform {

namespace resources {
struct IconImage;
}
class Screen;

// One raw input event of the person at the machine.
struct InputEvent {
    enum class Type {
        MouseMove,  // x, y
        MouseDown,  // x, y, button
        MouseUp,    // x, y, button
        MouseWheel, // x, y, wheelDelta
        KeyDown,    // vk, repeat, ch
        KeyUp,      // vk
        Quit,       // the person asked to close a host window (its close button): `window`, or
                    // the whole-screen window when 0
        SessionEnd, // the session ended: a stop signal, or the display went away (session_end.h)
        Restored,   // the person gave a minimised host window back (the host's taskbar)
        Activate,   // the person made `window`'s host window the one with the keyboard
        Moved,      // the host moved `window`'s host window: the window stands at x, y now
        Minimized,  // the host minimised `window`'s host window (its window manager's iconify)
    };
    Type type = Type::MouseMove;
    // The top-level window (TopLevelView::id) a host window's request is about.
    std::uintptr_t window = 0;
    int x = 0; // screen coordinates of the mouse, for every mouse event
    int y = 0;
    int button = 0;     // 0 left, 1 right, 2 middle
    int wheelDelta = 0; // multiples of 120, positive when turned away from the person
    // Windows virtual-key code: 8 Back, 9 Tab, 13 Return, 16 Shift, 17 Control, 18 Menu (Alt),
    // 27 Escape, 32 Space, 33-40 PageUp PageDown End Home Left Up Right Down, 46 Delete,
    // '0'-'9', 'A'-'Z', 112-123 F1-F12.
    win::UINT vk = 0;
    bool repeat = false; // a key held down
    // The ANSI character a KeyDown types with the modifiers held (0 when none), for WM_CHAR.
    char ch = 0;
    // Modifier keys held while the event happened.
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// The mouse cursor the machine shows: one of the system's standard shapes, or an image with
// its hot spot (a cursor loaded from a program's resources).
struct CursorShape {
    std::uintptr_t handle = 0; // the same handle always has the same shape
    int standard = 0;          // the system cursor's number (IDC_ARROW 32512, IDC_HAND 32649...)
    const resources::IconImage* image = nullptr; // otherwise; lives as long as the handle
};

// A top-level window of the screen as the window system reports it to the presenter, which may
// show it as a window of the host's own.
struct TopLevelView {
    std::uintptr_t id = 0;            // the window's handle
    std::string title;                // its caption text
    win::RECT rect{};                 // screen coordinates
    bool shaped = false;              // it has a window region: the pixels it owns are...
    std::vector<win::RECT> shape;     // ...these, in window coordinates
    bool visible = false;             // shown on the screen (also while minimised)
    bool minimized = false;
    bool caption = false;             // the window system draws a caption bar for it
    bool tool = false;                // a menu or tool window: never the one with the keyboard
    std::uintptr_t owner = 0;         // the top-level window it belongs to (0: none)
    bool modal = false;               // its owner is disabled while it is up: a question
};
// Every top-level window, topmost first.
using TopLevelViewsHook = std::vector<TopLevelView> (*)();
void SetTopLevelViewsHook(TopLevelViewsHook hook);
std::vector<TopLevelView> TopLevelViews();

class Presenter {
  public:
    virtual ~Presenter() = default;
    virtual const char* Name() const = 0;
    // Shows the `dirty` part of the screen.
    virtual void Present(const Screen& screen, const Region& dirty) = 0;
    // Waits at most `maxWaitMs` for input and appends what came. A presenter without a person
    // lets the clock idle for the whole wait (virtual time in tests).
    virtual void WaitForInput(std::uint32_t maxWaitMs, std::vector<InputEvent>& out) = 0;
    // Shows `shape` as the mouse cursor over the screen (nothing without a person to see it).
    virtual void ShowCursor(const CursorShape&) {}
    // Every window of the screen was minimised: the host windows go to the host's taskbar
    // (nothing without a person to see it).
    virtual void Minimize() {}
};

// No window: presenting only forgets the dirty area; waiting idles the clock.
std::unique_ptr<Presenter> MakeOffscreenPresenter();
// A desktop window of the screen's size; null when SDL cannot be loaded or cannot open one.
std::unique_ptr<Presenter> MakeSdlPresenter();
// A host window for each visible top-level window (TopLevelViews); null when SDL cannot be
// loaded or the host cannot shape windows.
std::unique_ptr<Presenter> MakeSdlWindowsPresenter();

// The process's presenter, chosen on first use as described above.
Presenter& CurrentPresenter();
void SetPresenter(std::unique_ptr<Presenter> presenter);

// Queues input as if the person had made it (automation); PresentAndPoll returns it first,
// without waiting.
void InjectInput(const InputEvent& event);
bool HasInjectedInput();

// The idle pump: presents the screen's dirty area when a frame is due (at most one every
// 1000/60 ms of the clock), waits up to `maxWaitMs` for input (0: just look; a due frame cuts
// the wait short so it is shown on time) and returns the input that came, oldest first.
std::vector<InputEvent> PresentAndPoll(std::uint32_t maxWaitMs);
// The window system's cursor changed: the presenter shows it from now on.
void ShowCursorShape(const CursorShape& shape);
// Nothing is left on the screen but the desktop: the presenter minimises its window.
void MinimizeScreen();

// Frames shown so far (for tests of the frame cap).
std::uint64_t PresentedFrames();

// The shortest time from one frame to the next (60 frames a second).
std::uint64_t FrameIntervalMs();

// The window system holds back repaints that come faster than frames can show them, and
// carries out the ones it holds when asked to: before a frame is shown (`frameBegins`: a new
// frame interval starts too) and before the screen is read for a screenshot. It registers how.
using HeldPaintsHook = void (*)(bool frameBegins);
void SetHeldPaintsHook(HeldPaintsHook hook);
void FinishHeldPaints(bool frameBegins);

} // namespace platform
