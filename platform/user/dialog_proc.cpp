// DefDlgProcA: the window procedure of every dialog. It asks the dialog procedure first and
// does the dialog manager's default work with whatever that leaves.
#include "platform/user/builtin_classes.h"
#include "platform/user/dialog.h"
#include "platform/user/window_state.h"

namespace platform::user {
namespace {

bool ReturnsDirectly(win::UINT msg) {
    // The dialog procedure's own answer is the message's result for these, not DWL_MSGRESULT.
    return (msg >= win::WM_CTLCOLORMSGBOX && msg <= win::WM_CTLCOLORSTATIC) || msg == win::WM_INITDIALOG ||
           msg == win::WM_CTLCOLOR;
}

bool CanTakeFocus(win::HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->visible() && w->enabled();
}

void RestoreFocus(win::HWND dlg, DialogData* d) {
    // The saved control is reused only if it is still a usable child of this dialog; otherwise
    // focus goes to the first tab stop, if there is one.
    win::HWND target = d && CanTakeFocus(d->lastFocus) && win::IsChild(dlg, d->lastFocus) ? d->lastFocus : nullptr;
    if (!target) target = win::GetNextDlgTabItem(dlg, nullptr, win::FALSE);
    if (target) win::SetFocus(target);
}

win::HWND DefaultButton(win::HWND dlg) {
    Window* w = Find(dlg);
    if (!w) return nullptr;
    for (win::HWND c : w->children) {
        Window* cw = Find(c);
        // The first button in child order with the BS_DEFPUSHBUTTON style is the default.
        if (cw && cw->cls && cw->cls->name == "Button" && (cw->style & win::BS_TYPEMASK) == win::BS_DEFPUSHBUTTON) return c;
    }
    return nullptr;
}

} // namespace

win::LRESULT DialogClassProc(win::HWND h, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
    return win::DefDlgProcA(h, msg, wp, lp);
}

} // namespace platform::user

namespace win {

using namespace platform::user;

LRESULT DefDlgProcA(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    DialogData* d = DialogDataOf(dlg);
    if (d && d->proc) {
        Window* w = Find(dlg);
        // Slot 0 is cleared so a result left over from an earlier message is not returned for this
        // one.
        if (w) w->dialogLongs[0] = 0;
        INT_PTR r = d->proc(dlg, msg, wp, lp);
        // The window is looked up again because the procedure may have destroyed it, in which case
        // its own answer is returned.
        w = Find(dlg);
        if (!w) return r;
        if (ReturnsDirectly(msg)) {
            // A zero answer to a colour message falls through to the default colours;
            // WM_INITDIALOG's answer, the focus flag, is returned even when it is zero.
            if (r || msg == WM_INITDIALOG) return r;
        } else if (r) {
            // A nonzero answer means handled, and the result is whatever the procedure stored in
            // slot 0.
            return w->dialogLongs[0];
        }
        d = DialogDataOf(dlg);
    }
    switch (msg) {
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wp);
        // The dialog asks itself for its colour, so a procedure answering WM_CTLCOLORDLG picks the
        // brush; otherwise DefWindowProcA's button-face brush comes back.
        auto brush = reinterpret_cast<HBRUSH>(SendMessageA(dlg, WM_CTLCOLORDLG, wp, reinterpret_cast<LPARAM>(dlg)));
        if (!brush) brush = GetSysColorBrush(COLOR_BTNFACE);
        RECT rc;
        GetClientRect(dlg, &rc);
        FillRect(dc, &rc, brush);
        return 1;
    }
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(dlg, IDCANCEL);
        // Closing acts like pressing Cancel unless that button exists and is disabled; the dialog
        // is not destroyed here.
        if (!cancel || IsWindowEnabled(cancel)) {
            SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        }
        return 0;
    }
    case WM_GETFONT: return d ? reinterpret_cast<LRESULT>(d->font) : 0;
    case WM_SETFONT:
        if (d) {
            // Example: the template font that CreateDialogFromTemplate sends back matches, so it
            // stays owned; any other font frees the old one, and the new one is not owned.
            if (d->ownsFont && d->font && d->font != reinterpret_cast<HFONT>(wp)) {
                DeleteObject(d->font);
                d->ownsFont = false;
            }
            d->font = reinterpret_cast<HFONT>(wp);
        }
        return 0;
    case DM_GETDEFID: {
        HWND b = DefaultButton(dlg);
        // Packs the id in the low word and DC_HASDEFID in the high word, the form IsDialogMessageA
        // reads.
        return b ? MAKELONG(static_cast<WORD>(GetDlgCtrlID(b)), DC_HASDEFID) : 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) {
            RestoreFocus(dlg, d);
        } else if (d) {
            HWND f = GetFocus();
            // Deactivation remembers the focused control so that reactivation returns focus to it.
            if (f && IsChild(dlg, f)) d->lastFocus = f;
        }
        return 0;
    case WM_SETFOCUS: RestoreFocus(dlg, d); return 0;
    case WM_NEXTDLGCTL: {
        // A nonzero lParam makes wParam the control itself; otherwise a nonzero wParam steps
        // backward.
        HWND target = lp ? reinterpret_cast<HWND>(wp) : GetNextDlgTabItem(dlg, GetFocus(), wp ? TRUE : FALSE);
        if (target) SetFocus(target);
        return 0;
    }
    case WM_COMMAND:
    // Answered here with 0 so they never reach DefWindowProcA.
    case WM_INITDIALOG: return 0;
    default: return DefWindowProcA(dlg, msg, wp, lp);
    }
}

} // namespace win
