// Modal dialogs: a message loop of their own that runs until EndDialog, with the owner
// disabled meanwhile. Loops nest: a dialog opened from a handler inside another dialog's loop
// runs its own loop there and returns into the handler.
#include "platform/resources/resource_table.h"
#include "platform/user/dialog.h"
#include "platform/user/queue.h"
#include "platform/user/window_state.h"

namespace platform::user {

win::INT_PTR RunModalDialog(win::HWND dlg, win::HWND owner) {
    const bool disableOwner = owner && win::IsWindowEnabled(owner);
    if (disableOwner) win::EnableWindow(owner, win::FALSE);
    win::ShowWindow(dlg, win::SW_SHOW);
    for (;;) {
        DialogData* d = DialogDataOf(dlg);
        if (!d || d->ended) break;
        win::MSG m;
        if (!win::PeekMessageA(&m, nullptr, 0, 0, win::PM_REMOVE)) {
            IdleWait();
            continue;
        }
        if (m.message == win::WM_QUIT) {
            // The quit request belongs to the outermost loop; hand it on.
            win::PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (!win::IsDialogMessageA(dlg, &m)) {
            win::TranslateMessage(&m);
            win::DispatchMessageA(&m);
        }
    }
    DialogData* d = DialogDataOf(dlg);
    win::INT_PTR result = d ? d->result : -1;
    // The owner comes back before the dialog goes, so activation returns to it.
    if (disableOwner && win::IsWindow(owner)) win::EnableWindow(owner, win::TRUE);
    if (win::IsWindow(dlg)) win::DestroyWindow(dlg);
    if (owner && win::IsWindow(owner)) win::SetActiveWindow(RootWindowOf(owner));
    return result;
}

win::INT_PTR DialogBoxFromTemplate(win::HINSTANCE instance, const resources::DialogTemplate& tmpl, win::HWND owner,
                                   win::DLGPROC proc, win::LPARAM param) {
    if (owner) owner = RootWindowOf(owner);
    win::HWND dlg = CreateDialogFromTemplate(instance, tmpl, owner, proc, param);
    if (!dlg) return -1;
    return RunModalDialog(dlg, owner);
}

} // namespace platform::user

namespace win {

using namespace platform::user;

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    const auto* tmpl = platform::resources::FindDialogTemplate(instance, templateName);
    if (!tmpl) return -1;
    return DialogBoxFromTemplate(instance, *tmpl, owner, proc, param);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    const auto* tmpl = platform::resources::FindDialogTemplate(instance, templateName);
    if (!tmpl) return nullptr;
    return CreateDialogFromTemplate(instance, *tmpl, owner, proc, param);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogData* d = DialogDataOf(dialog);
    if (!d) return FALSE;
    d->ended = true;
    d->result = result;
    return TRUE;
}

} // namespace win
