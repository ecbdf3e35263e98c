// The system's window classes: dialogs ("#32770") and the standard controls.
#pragma once

#include "platform/win_types.h"
#include "platform/user/win_messages.h"

namespace platform::user {

// Registers the built-in classes the first time it is called.
void EnsureBuiltinClasses();

// Window procedures of the built-in classes.
win::LRESULT DialogClassProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
win::LRESULT ButtonProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
win::LRESULT StaticProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
win::LRESULT ListBoxProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);

} // namespace platform::user
