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
    // Whatever the kind of message: the key press itself, and its release when the pump (not a
    // message dialog) is the one that removes it, both carry 27.
    if (win::LOWORD(msg.wParam) == EscapeKeyCode) {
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
