// The walk's message pump. The whole scan runs inside one handler of the main window, so the
// walker calls this between directory entries: it handles at most one queued message, never
// waits, and turns the user's Esc, a quit request or the window's destruction into a stop
// request (scanState.stopRequested), which the walker tests right after every call.
#pragma once

// Any message whose wParam low word is 27 (the Esc key code), but a key's release, asks
// "Terminate the Scan now?" (Yes/No); anything but No sets the stop request. The message (the
// release too) is not dispatched.
// WM_QUIT and WM_DESTROY set the stop request and are not dispatched either. Every other
// message is translated and dispatched.
void PumpMessages();
