// The system's part of a window outside its client area: borders, caption bar with its close
// box, scroll bars; their hit-testing, their painting and the modal loops of the mouse on them
// (moving a window by its caption, pressing the close box, working a scroll bar).
#pragma once

#include "platform/user/window.h"

namespace platform::user {

win::LRESULT NonClientHitTest(const Window& w, win::POINT screenPt);
win::LRESULT NonClientButtonDown(win::HWND hwnd, win::WPARAM hit, win::LPARAM screenPt);
win::LRESULT SystemCommand(win::HWND hwnd, win::WPARAM cmd, win::LPARAM lParam);
void PaintNonClient(win::HWND hwnd);

// Screen rectangles of the parts of the frame.
win::RECT CaptionRect(const Window& w);
win::RECT CloseBoxRect(const Window& w);
win::RECT ScrollBarRect(const Window& w, int bar);

// Runs a modal mouse-tracking loop: `onInput` gets every raw mouse or key event until it
// returns false; messages other than input keep being dispatched meanwhile (painting, timers).
template <typename F> void TrackMouse(F onInput);

// Scroll bars (scrollbar.cpp).
void TrackScrollBar(win::HWND hwnd, int bar, win::POINT screenPt);
void PaintScrollBars(win::HWND hwnd, win::HDC windowDc);

} // namespace platform::user

#include "platform/user/queue.h"

namespace platform::user {

template <typename F> void TrackMouse(F onInput) {
    RawInputScope rawInput;
    for (;;) {
        if (auto in = TakeRawInput()) {
            if (!onInput(*in)) return;
            continue;
        }
        win::MSG m;
        if (win::PeekMessageA(&m, nullptr, 0, 0, win::PM_REMOVE)) {
            if (m.message == win::WM_QUIT) {
                win::PostQuitMessage(static_cast<int>(m.wParam));
                return;
            }
            win::TranslateMessage(&m);
            win::DispatchMessageA(&m);
            continue;
        }
        IdleWait();
    }
}

} // namespace platform::user
