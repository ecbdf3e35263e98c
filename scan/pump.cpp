#include "scan/pump.h"

#include "platform/user/win_user.h"
#include "state/scan_state.h"
#include "ui/show_message.h"

namespace {
constexpr win::WORD EscapeKeyCode = 27;
constexpr win::UINT YesNoQuestion = 36; // MB_YESNO | MB_ICONQUESTION
constexpr int AnswerNo = 7;
} // namespace

void PumpMessages() {
    win::MSG msg;
    if (!win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) return;
    // A message of any kind that carries 27 is taken for Esc, except a key's release: the Esc
    // that has just answered the question in the message dialog is released here, and must
    // not ask it again. The release is swallowed all the same.
    if (win::LOWORD(msg.wParam) == EscapeKeyCode) {
        if (msg.message == win::WM_KEYUP || msg.message == win::WM_SYSKEYUP) return;
        if (ShowMessage("Terminate the Scan now?", AppTitle, YesNoQuestion) != AnswerNo) {
            scanState.stopRequested = true;
        }
        return;
    }
    if (msg.message == win::WM_QUIT || msg.message == win::WM_DESTROY) {
        scanState.stopRequested = true;
        return;
    }
    win::TranslateMessage(&msg);
    win::DispatchMessageA(&msg);
}
