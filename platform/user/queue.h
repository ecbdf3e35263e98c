// The thread's message queue as the window manager keeps it: posted messages, raw input from
// the presenter or from automation, the quit request, and the idle handlers that run while a
// message loop waits (the presenter's event pump, scripted automation steps).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/user/win_user.h"

namespace platform::user {

// One event of the mouse or the keyboard, in screen coordinates, as a person produces it.
struct RawInput {
    enum class Kind { MouseMove, MouseDown, MouseUp, Wheel, KeyDown, KeyUp };
    Kind kind = Kind::MouseMove;
    win::POINT pt{};
    int button = 0;     // 0 left, 1 right
    int wheelDelta = 0; // multiples of WHEEL_DELTA, positive away from the user
    win::UINT vk = 0;
};
// Queues input; it becomes messages when a message loop reaches it.
void PostInput(const RawInput& input);
bool HasPendingInput();
// Takes the next raw input event without turning it into messages (modal tracking loops:
// window dragging, scroll bar tracking), after updating the key and button state.
std::optional<RawInput> TakeRawInput();
// While a tracking loop runs, input that arrives (from the presenter or a scripted step, both
// taken in when the loop peeks for its other messages) stays raw for the loop's TakeRawInput;
// turned into window messages, the button's release would go to a window and the loop would
// never end.
class RawInputScope {
  public:
    RawInputScope();
    ~RawInputScope();
    RawInputScope(const RawInputScope&) = delete;
    RawInputScope& operator=(const RawInputScope&) = delete;
};

// Called while a message loop waits, and when a peek finds nothing queued (a busy task that
// pumps between its steps is idle in between) unless that peek comes from an idle handler. A
// handler returns true when it did something (queued input, changed windows), so the loop
// looks at the queue again before time passes.
using IdleHandler = std::function<bool()>;
int AddIdleHandler(IdleHandler handler);
void RemoveIdleHandler(int id);
// Runs the idle handlers once; true when one of them did something.
bool RunIdleHandlers();
// Something a handler waits for has just happened: the next peek that finds nothing runs the
// handlers, even within the millisecond in which they last ran.
void RequestIdlePoll();
// One idle step of a waiting loop: runs the idle handlers and, when they had nothing to do,
// lets time pass up to the next timer (at most a short slice).
void IdleWait();

// Messages posted to a window that is destroyed are dropped.
void DropPostedMessagesFor(win::HWND hwnd);
// Empties the queue and the quit request (tests start from a clean queue).
void ResetQueue();

// Timers (timers.cpp).
bool TakeDueTimer(win::HWND filter, win::MSG* out, bool remove);
std::optional<std::uint64_t> NextTimerDueMs();
void KillTimersOf(win::HWND hwnd);
void ResetTimers();

// Painting (paint.cpp): the next window with a pending paint, parents before children; none
// while the first of them is held back (paint_pacing.cpp).
win::HWND NextWindowToPaint(win::HWND filter);

// Pacing (paint_pacing.cpp): a window's repaint comes at most once a frame interval; the
// presenter has the held ones carried out before a frame and before a screenshot.
struct Window;
// True when the window has painted in this frame interval already: its repaint waits.
bool PaintIsHeld(const Window& w);
// The window paints now (BeginPaint).
void NotePainted(Window& w);
// The queue goes idle: held repaints are due at once. True when there were any.
bool ReleaseHeldPaints();
// Nothing held, every window due (tests start afresh).
void ResetPaintPacing();

// Input translation (input.cpp): turns one raw event into at most one message.
std::optional<win::MSG> TranslateRawInput(const RawInput& input);
void UpdateKeyState(const RawInput& input);

// Current time of the machine's clock, as MSG.time carries it.
win::DWORD MessageTimeNow();

} // namespace platform::user
