// The dialog manager's keyboard: Tab and Shift-Tab between tab stops, arrows within a group,
// Enter as the default command (IDOK unless a default push button says otherwise), Esc as
// IDCANCEL. Controls that want a key say so with WM_GETDLGCODE.
#include <algorithm>

#include "platform/user/dialog.h"
#include "platform/user/window_state.h"

namespace platform::user {
namespace {

// A control can take focus or a key only while it is both visible and enabled.
bool Usable(const Window* w) { return w && w->visible() && w->enabled(); }

// The direct child of `dlg` that holds `hwnd` (or is it).
win::HWND ChildOfDialog(win::HWND dlg, win::HWND hwnd) {
    Window* w = Find(hwnd);
    while (w && w->isChild() && w->parent != dlg) w = Find(w->parent);
    // Example: an edit inside a group box inside the dialog yields the group box; a chain that
    // reaches some other top-level window yields null.
    return w && w->parent == dlg ? w->handle : nullptr;
}

} // namespace
} // namespace platform::user

namespace win {

using namespace platform::user;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    Window* d = Find(dialog);
    if (!d) return nullptr;
    std::vector<HWND> stops;
    for (HWND c : d->children) {
        Window* cw = Find(c);
        if (Usable(cw) && (cw->style & WS_TABSTOP)) stops.push_back(c);
    }
    if (stops.empty()) return nullptr;
    // After reversal front() is the last tab stop, so Shift-Tab with no starting control lands
    // there.
    if (previous) std::reverse(stops.begin(), stops.end());
    // A control outside the dialog, or none at all, starts from the first stop in the chosen
    // direction.
    HWND from = control ? ChildOfDialog(dialog, control) : nullptr;
    if (!from) return stops.front();
    // Walk the z-order from the control, so a control that is not a tab stop still has a next.
    const auto& all = d->children;
    auto pos = std::find(all.begin(), all.end(), from);
    if (pos == all.end()) return stops.front();
    const int n = static_cast<int>(all.size());
    const int start = static_cast<int>(pos - all.begin());
    // Step n comes back to the start, so a lone tab stop returns itself.
    for (int step = 1; step <= n; ++step) {
        // Example: with n 5, start 0 and step 1 going back, ((0 - 1) % 5 + 5) % 5 = 4, the last
        // child.
        int i = previous ? ((start - step) % n + n) % n : (start + step) % n;
        Window* cw = Find(all[static_cast<size_t>(i)]);
        if (Usable(cw) && (cw->style & WS_TABSTOP)) return cw->handle;
    }
    return from;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    Window* d = Find(dialog);
    HWND from = control ? ChildOfDialog(dialog, control) : nullptr;
    if (!d || !from) return nullptr;
    const auto& all = d->children;
    auto pos = std::find(all.begin(), all.end(), from);
    if (pos == all.end()) return nullptr;
    // The group runs from a WS_GROUP control up to the next WS_GROUP control.
    size_t first = static_cast<size_t>(pos - all.begin());
    // `first` stops at the nearest WS_GROUP control at or before the control, or at index 0;
    // `last` stops just before the next WS_GROUP control.
    while (first > 0) {
        Window* cw = Find(all[first]);
        if (cw && (cw->style & WS_GROUP)) break;
        --first;
    }
    size_t last = static_cast<size_t>(pos - all.begin());
    while (last + 1 < all.size()) {
        Window* cw = Find(all[last + 1]);
        if (cw && (cw->style & WS_GROUP)) break;
        ++last;
    }
    // Example: children A (WS_GROUP), B, C, D (WS_GROUP) with control C give the group A, B, C,
    // since D starts the next group.
    std::vector<HWND> group(all.begin() + static_cast<long>(first), all.begin() + static_cast<long>(last) + 1);
    if (previous) std::reverse(group.begin(), group.end());
    auto it = std::find(group.begin(), group.end(), from);
    // Wraps within the group and needs no WS_TABSTOP, only a usable control.
    for (size_t step = 1; step <= group.size(); ++step) {
        HWND h = group[(static_cast<size_t>(it - group.begin()) + step) % group.size()];
        if (Usable(Find(h))) return h;
    }
    return from;
}

BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
    if (!msg || !Find(dialog)) return FALSE;
    // Messages for other windows return FALSE and are left to the caller.
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    if (msg->message == WM_KEYDOWN) {
        const UINT vk = static_cast<UINT>(msg->wParam);
        // The control gets the whole MSG as lParam and answers with DLGC_* flags; WANTALLKEYS or
        // WANTMESSAGE lets every key through to it.
        LRESULT code = SendMessageA(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
        if (!(code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))) {
            switch (vk) {
            case VK_TAB:
                if (code & DLGC_WANTTAB) break;
                // GetKeyState's sign bit is set while Shift is down, which turns Tab into a
                // backward step. Handled keys return TRUE without dispatch, so the control never
                // sees them.
                if (HWND next = GetNextDlgTabItem(dialog, GetFocus(), GetKeyState(VK_SHIFT) < 0)) SetFocus(next);
                return TRUE;
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN:
                if (code & DLGC_WANTARROWS) break;
                if (HWND next = GetNextDlgGroupItem(dialog, GetFocus(), vk == VK_LEFT || vk == VK_UP)) SetFocus(next);
                return TRUE;
            case VK_RETURN: {
                LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
                // DM_GETDEFID answers with DC_HASDEFID in the high word and the id in the low
                // word; any other answer falls back to IDOK.
                int id = HIWORD(static_cast<WPARAM>(def)) == DC_HASDEFID ? LOWORD(static_cast<WPARAM>(def)) : IDOK;
                HWND button = GetDlgItem(dialog, id);
                // A disabled default button swallows Enter; a missing one still sends WM_COMMAND,
                // with a null control handle.
                if (button && !IsWindowEnabled(button)) return TRUE;
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                             reinterpret_cast<LPARAM>(button));
                return TRUE;
            }
            case VK_ESCAPE: {
                HWND cancel = GetDlgItem(dialog, IDCANCEL);
                if (cancel && !IsWindowEnabled(cancel)) return TRUE;
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
                return TRUE;
            }
            default: break;
            }
        }
    }
    // Every other message for the dialog is translated and dispatched here, so a caller that gets
    // TRUE must not dispatch it again.
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}

BOOL MapDialogRect(HWND dialog, LPRECT rc) {
    DialogData* d = DialogDataOf(dialog);
    if (!d || !rc) return FALSE;
    // For non-negative values this rounds like the creation code's MulDiv: 10 units at baseX 7
    // give (70 + 2) / 4 = 18.
    auto x = [&](LONG v) { return static_cast<LONG>((static_cast<long long>(v) * d->baseX + 2) / 4); };
    auto y = [&](LONG v) { return static_cast<LONG>((static_cast<long long>(v) * d->baseY + 4) / 8); };
    *rc = RECT{x(rc->left), y(rc->top), x(rc->right), y(rc->bottom)};
    return TRUE;
}

LONG GetDialogBaseUnits() {
    int bx = 8, by = 16;
    // FontBaseUnits always overwrites both values by measuring the system font; the result packs x
    // in the low word and y in the high word.
    FontBaseUnits(nullptr, &bx, &by);
    return MAKELONG(static_cast<WORD>(bx), static_cast<WORD>(by));
}

} // namespace win
