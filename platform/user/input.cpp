// Mouse and keyboard input becomes messages here, when a message loop reaches it: the mouse
// goes to the window holding the capture or else to the window under the pointer (asked with
// WM_NCHITTEST and told to set its cursor with WM_SETCURSOR), the wheel to the window under
// the pointer too; keys go to the focus window.
#include <array>
#include <cctype>

#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "platform/user/window_state.h"

namespace platform::user {

namespace {

// down holds one flag per virtual key, indexed by the key's low byte. cursor is the last pointer
// position in screen coordinates, set by UpdateKeyState and SetCursorPos.
struct InputState {
    std::array<bool, 256> down{};
    win::POINT cursor{0, 0};
};

InputState& I() {
    static InputState s;
    return s;
}

win::WPARAM MouseKeyFlags() {
    win::WPARAM f = 0;
    if (I().down[win::VK_LBUTTON]) f |= win::MK_LBUTTON;
    if (I().down[win::VK_RBUTTON]) f |= win::MK_RBUTTON;
    if (I().down[win::VK_SHIFT]) f |= win::MK_SHIFT;
    if (I().down[win::VK_CONTROL]) f |= win::MK_CONTROL;
    return f;
}

// Each coordinate is cut to 16 bits, so -1 is stored as 0xFFFF.
win::LPARAM PointParam(win::POINT p) {
    return win::MAKELPARAM(static_cast<win::WORD>(p.x), static_cast<win::WORD>(p.y));
}

// A nonzero button means the right button. While a window holds the capture it gets every mouse
// message as a client-area message, with no hit test, no WM_SETCURSOR and no check that its root
// is enabled.
std::optional<win::MSG> MouseMessage(const RawInput& in) {
    using K = RawInput::Kind;
    win::UINT msg = win::WM_MOUSEMOVE;
    if (in.kind == K::MouseDown) msg = in.button ? win::WM_RBUTTONDOWN : win::WM_LBUTTONDOWN;
    if (in.kind == K::MouseUp) msg = in.button ? win::WM_RBUTTONUP : win::WM_LBUTTONUP;
    win::LRESULT hit = win::HTCLIENT;
    win::HWND target = win::GetCapture();
    const bool captured = target != nullptr;
    if (!captured) target = HitTestScreen(in.pt, &hit);
    if (!target) {
        win::SetCursor(win::LoadCursorA(nullptr, win::IDC_ARROW)); // the desktop's own cursor
        return std::nullopt;
    }
    win::HWND root = RootWindowOf(target);
    if (!captured) {
        Window* r = Find(root);
        if (r && !r->enabled()) {
            // A window disabled by a modal dialog takes no mouse input.
            win::SetCursor(win::LoadCursorA(nullptr, win::IDC_ARROW));
            return std::nullopt;
        }
        Send(target, win::WM_SETCURSOR, reinterpret_cast<win::WPARAM>(target),
             win::MAKELPARAM(static_cast<win::WORD>(hit), static_cast<win::WORD>(msg)));
        // The WM_SETCURSOR handler may have destroyed the target, and so may activation below;
        // each is checked before the message is built.
        if (!Find(target)) return std::nullopt;
    }
    // A press activates the clicked window's root before the press message is built, so one click
    // both activates and clicks.
    if (in.kind == K::MouseDown && root != win::GetActiveWindow()) win::SetActiveWindow(root);
    if (!Find(target)) return std::nullopt;
    if (hit == win::HTCLIENT) {
        win::POINT p = in.pt;
        win::ScreenToClient(target, &p);
        return win::MSG{target, msg, MouseKeyFlags(), PointParam(p), 0, {}};
    }
    // This relies on the non-client mouse messages having the same order as the client ones:
    // WM_LBUTTONDOWN minus WM_MOUSEMOVE, added to WM_NCMOUSEMOVE, gives WM_NCLBUTTONDOWN. The hit
    // code goes in wParam, and the point stays in screen coordinates.
    const win::UINT nc = win::WM_NCMOUSEMOVE + (msg - win::WM_MOUSEMOVE);
    return win::MSG{target, nc, static_cast<win::WPARAM>(hit), PointParam(in.pt), 0, {}};
}

// Keys go to the focus window, or the active window when nothing has focus. While Alt is down they
// become the SYS variants. lParam carries a repeat count of 1 and the key's low byte in bits 16 to
// 23; bit 29 marks Alt, and bits 30 and 31 are set on release.
std::optional<win::MSG> KeyMessage(const RawInput& in) {
    win::HWND target = win::GetFocus();
    if (!target) target = win::GetActiveWindow();
    if (!target) return std::nullopt;
    const bool alt = I().down[win::VK_MENU];
    const bool up = in.kind == RawInput::Kind::KeyUp;
    win::UINT msg = up ? (alt ? win::WM_SYSKEYUP : win::WM_KEYUP) : (alt ? win::WM_SYSKEYDOWN : win::WM_KEYDOWN);
    win::LPARAM lp = 1 | (static_cast<win::LPARAM>(in.vk & 0xFF) << 16);
    if (alt) lp |= (1 << 29);
    if (up) lp |= (static_cast<win::LPARAM>(1) << 30) | (static_cast<win::LPARAM>(1) << 31);
    return win::MSG{target, msg, static_cast<win::WPARAM>(in.vk), lp, 0, {}};
}

// The character a key produces, for TranslateMessage; 0 for keys without one.
char CharOfKey(win::UINT vk, bool shift) {
    // Letters are lower case unless Shift is down; digits ignore Shift.
    if (vk >= 'A' && vk <= 'Z') return static_cast<char>(shift ? vk : std::tolower(static_cast<int>(vk)));
    if (vk >= '0' && vk <= '9') return static_cast<char>(vk);
    switch (vk) {
    case win::VK_SPACE: return ' ';
    case win::VK_RETURN: return '\r';
    case win::VK_ESCAPE: return 27;
    case win::VK_TAB: return '\t';
    case win::VK_BACK: return '\b';
    default: return 0;
    }
}

} // namespace

// The cursor is asked for at the stored pointer position, with WM_MOUSEMOVE as the mouse message;
// with nothing there or a disabled root, the arrow is shown.
void SetCursorForMousePosition() {
    win::LRESULT hit = win::HTNOWHERE;
    win::HWND target = HitTestScreen(I().cursor, &hit);
    Window* root = target ? Find(RootWindowOf(target)) : nullptr;
    if (!target || !root || !root->enabled()) {
        win::SetCursor(win::LoadCursorA(nullptr, win::IDC_ARROW));
        return;
    }
    Send(target, win::WM_SETCURSOR, reinterpret_cast<win::WPARAM>(target),
         win::MAKELPARAM(static_cast<win::WORD>(hit), static_cast<win::WORD>(win::WM_MOUSEMOVE)));
}

// MouseKeyFlags and the Alt test in KeyMessage read this table, so the flags a message carries
// depend on whether this ran before TranslateRawInput for the same input.
void UpdateKeyState(const RawInput& in) {
    using K = RawInput::Kind;
    switch (in.kind) {
    case K::MouseMove: I().cursor = in.pt; break;
    case K::MouseDown:
        I().cursor = in.pt;
        I().down[in.button ? win::VK_RBUTTON : win::VK_LBUTTON] = true;
        break;
    case K::MouseUp:
        I().cursor = in.pt;
        I().down[in.button ? win::VK_RBUTTON : win::VK_LBUTTON] = false;
        break;
    case K::Wheel: I().cursor = in.pt; break;
    case K::KeyDown: I().down[in.vk & 0xFF] = true; break;
    case K::KeyUp: I().down[in.vk & 0xFF] = false; break;
    }
}

std::optional<win::MSG> TranslateRawInput(const RawInput& in) {
    using K = RawInput::Kind;
    switch (in.kind) {
    case K::MouseMove:
    case K::MouseDown:
    case K::MouseUp: return MouseMessage(in);
    case K::Wheel: {
        // The wheel scrolls what is under the mouse (a window that does not scroll hands the
        // message to its parent); with nothing there, the focus window gets it.
        win::LRESULT hit = win::HTNOWHERE;
        win::HWND target = HitTestScreen(in.pt, &hit);
        if (target) {
            Window* root = Find(RootWindowOf(target));
            if (root && !root->enabled()) return std::nullopt; // under a modal dialog
        } else {
            target = win::GetFocus() ? win::GetFocus() : win::GetActiveWindow();
        }
        if (!target) return std::nullopt;
        // The delta goes through SHORT so its sign survives in the high word; -120 is stored as
        // 0xFF88.
        win::WPARAM wp = win::MAKEWPARAM(static_cast<win::WORD>(MouseKeyFlags()),
                                         static_cast<win::WORD>(static_cast<win::SHORT>(in.wheelDelta)));
        return win::MSG{target, win::WM_MOUSEWHEEL, wp, PointParam(in.pt), 0, {}};
    }
    case K::KeyDown:
    case K::KeyUp: return KeyMessage(in);
    }
    return std::nullopt;
}

} // namespace platform::user

namespace win {

using namespace platform::user;

SHORT GetKeyState(int vk) {
    // Only the down bit 0x8000 is reported, never a toggle bit; vk is cut to its low byte.
    return I().down[static_cast<std::size_t>(vk) & 0xFF] ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int vk) { return GetKeyState(vk); }

BOOL GetCursorPos(LPPOINT pt) {
    if (!pt) return FALSE;
    *pt = I().cursor;
    return TRUE;
}

// Only the stored position changes; no mouse message is made and the cursor shape is not asked for
// again.
BOOL SetCursorPos(int x, int y) {
    I().cursor = POINT{x, y};
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    // Shift is read from the current key table, not as it was when the key message was made. The
    // character is posted with the key message's lParam.
    char c = CharOfKey(static_cast<UINT>(msg->wParam), I().down[VK_SHIFT]);
    if (!c) return FALSE;
    PostMessageA(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR,
                 static_cast<WPARAM>(static_cast<unsigned char>(c)), msg->lParam);
    return TRUE;
}

} // namespace win
