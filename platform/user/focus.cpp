// Keyboard focus, activation of top-level windows, mouse capture and enabling.
#include <algorithm>

#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "platform/user/window_state.h"

namespace platform::user {

namespace {

// The three handles every function in this file reads and writes: the window with the keyboard
// focus, the active top-level window and the window holding the mouse capture; each is null when
// there is none.
struct FocusState {
    win::HWND focus = nullptr;
    win::HWND active = nullptr;
    win::HWND capture = nullptr;
};

// A function-local static, so the state is built on first use and shared by every caller.
FocusState& F() {
    static FocusState f;
    return f;
}

// A null hwnd never matches, so a null focus or capture is never taken to be inside any window.
bool IsSelfOrDescendant(win::HWND ancestor, win::HWND hwnd) {
    return hwnd && (hwnd == ancestor || win::IsChild(ancestor, hwnd));
}

} // namespace

// Capture goes first, through ReleaseCapture, so its WM_CAPTURECHANGED and cursor update happen;
// the focus is cleared before WM_KILLFOCUS is sent, so the handler already sees no focus. Only an
// exact match clears the active window, because SetActiveWindow never makes a child active.
void ForgetFocusAndCapture(win::HWND hwnd) {
    if (IsSelfOrDescendant(hwnd, F().capture)) win::ReleaseCapture();
    if (IsSelfOrDescendant(hwnd, F().focus)) {
        win::HWND old = F().focus;
        F().focus = nullptr;
        Send(old, win::WM_KILLFOCUS, 0, 0);
    }
    if (F().active == hwnd) F().active = nullptr;
}

// The active window is kept when it is another window that still exists; otherwise the first
// top-level window in list order that is visible and enabled is activated, and with none the
// active window stays null.
void ActivateAfterDestroy(win::HWND destroyed) {
    if (F().active && F().active != destroyed && Find(F().active)) return;
    F().active = nullptr;
    for (win::HWND h : TopLevelWindows()) {
        Window* w = Find(h);
        if (w && w->visible() && w->enabled()) {
            win::SetActiveWindow(h);
            return;
        }
    }
}

void FocusLeavesIfInside(win::HWND hwnd) {
    if (IsSelfOrDescendant(hwnd, F().focus)) win::SetFocus(nullptr);
}

} // namespace platform::user

namespace win {

using namespace platform::user;

HWND GetFocus() { return F().focus; }
HWND GetActiveWindow() { return F().active; }
HWND GetForegroundWindow() { return F().active; }
HWND GetCapture() { return F().capture; }

// A child or unknown handle is refused with null; null itself deactivates everything. The active
// handle changes before any message, so both windows' handlers already see the new one from
// GetActiveWindow.
HWND SetActiveWindow(HWND hwnd) {
    HWND old = F().active;
    if (hwnd && (!Find(hwnd) || Find(hwnd)->isChild())) return nullptr;
    if (hwnd == old) return old;
    F().active = hwnd;
    if (old && Find(old)) {
        Send(old, WM_NCACTIVATE, FALSE, 0);
        Send(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
    }
    if (hwnd && Find(hwnd)) {
        BringWindowToTop(hwnd);
        Send(hwnd, WM_NCACTIVATE, TRUE, 0);
        Send(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    }
    return old;
}

BOOL SetForegroundWindow(HWND hwnd) {
    if (!Find(hwnd)) return FALSE;
    SetActiveWindow(RootWindowOf(hwnd));
    return TRUE;
}

// Focusing a window under another top-level window activates that root first, and its WM_ACTIVATE
// handlers run before the focus moves.
HWND SetFocus(HWND hwnd) {
    HWND old = F().focus;
    if (hwnd) {
        if (!Find(hwnd)) return nullptr;
        HWND root = RootWindowOf(hwnd);
        if (root != F().active) SetActiveWindow(root);
    }
    if (hwnd == F().focus) return old;
    F().focus = hwnd;
    if (old && Find(old)) Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The focus may have moved on inside the kill-focus handler; only the last move counts.
    if (hwnd && F().focus == hwnd && Find(hwnd)) {
        Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return old;
}

// An unknown window leaves the capture as it was and returns the current holder.
HWND SetCapture(HWND hwnd) {
    HWND old = F().capture;
    if (!Find(hwnd)) return old;
    F().capture = hwnd;
    if (old && old != hwnd) Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

// The pointer may now be over a different window than the one that held the capture, so the cursor
// is asked for again at the stored position.
BOOL ReleaseCapture() {
    HWND old = F().capture;
    F().capture = nullptr;
    if (old) {
        Send(old, WM_CAPTURECHANGED, 0, 0);
        SetCursorForMousePosition();
    }
    return TRUE;
}

// The result is the previous disabled state, so disabling an enabled window returns FALSE. A
// window already in the asked state gets no WM_ENABLE; a disabled one loses any capture and focus
// inside it.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    const BOOL wasDisabled = w->enabled() ? FALSE : TRUE;
    if (!!enable == !wasDisabled) return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        if (IsSelfOrDescendant(hwnd, F().capture)) ReleaseCapture();
        FocusLeavesIfInside(hwnd);
    }
    Send(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->enabled() ? TRUE : FALSE;
}

} // namespace win
