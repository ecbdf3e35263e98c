// The system menu of a top-level window: Restore, Move, Minimize and Close, as the window's
// styles give them. Alt+Space opens it under the caption's left end, a right click on the
// caption where the click was; the mouse or the keys (arrows, Enter, the underlined letters,
// Esc) choose, and the choice reaches the window as WM_SYSCOMMAND.
#pragma once

#include <vector>

#include "platform/user/window.h"

namespace platform::user {

struct SystemMenuItem {
    const char* text = "";     // with '&' before the letter that chooses it; "" is a separator
    const char* shortcut = ""; // shown at the right
    win::WPARAM command = 0;   // SC_*
    bool enabled = false;
};

// The items a window's menu holds, top to bottom.
std::vector<SystemMenuItem> SystemMenuItems(const Window& w);

// Where Alt+Space opens the menu: under the caption's left end, or the window's top-left corner
// for a window that draws no caption of its own.
win::POINT SystemMenuOrigin(const Window& w);

// Opens the menu with its top-left corner at `at` (screen coordinates, moved inside the screen),
// tracks it until something is chosen or it is cancelled, then sends the choice to the window.
// Opened from the keyboard, the first item that can be chosen starts selected.
void TrackSystemMenu(win::HWND hwnd, win::POINT at, bool fromKeyboard);

// The menu's window class ("#32768").
win::LRESULT MenuProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);

} // namespace platform::user
