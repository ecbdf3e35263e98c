// Relations between windows, window longs and window texts.
#include <algorithm>
#include <cstring>

#include "platform/user/window.h"
#include "platform/user/window_state.h"

namespace platform::user {
namespace {

// Depth first, each child before its own children. The list is copied because proc may create or
// destroy windows. A child is looked up again after proc so that a window destroyed by the
// callback is not descended into. Once proc returns false, the whole walk stops.
bool EnumDescendants(const Window& w, win::WNDENUMPROC proc, win::LPARAM lParam) {
    for (win::HWND c : std::vector<win::HWND>(w.children)) {
        Window* cw = Find(c);
        if (!cw) continue;
        if (!proc(c, lParam)) return false;
        if (Window* again = Find(c)) {
            if (!EnumDescendants(*again, proc, lParam)) return false;
        }
    }
    return true;
}

// Only windows of a dialog class have the three extra longs; any other index, or any other class,
// gives null.
win::LONG_PTR* DialogLong(Window& w, int index) {
    if (!w.cls || !w.cls->dialog) return nullptr;
    switch (index) {
    case win::DWL_MSGRESULT: return &w.dialogLongs[0];
    case win::DWL_DLGPROC: return &w.dialogLongs[1];
    case win::DWL_USER: return &w.dialogLongs[2];
    default: return nullptr;
    }
}

} // namespace
} // namespace platform::user

namespace win {

using namespace platform::user;

HWND GetParent(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    // For a top-level window this gives the owner, which may be null.
    return w->isChild() ? w->parent : w->owner;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    // Every flag other than GA_PARENT goes to RootWindowOf.
    if (flags == GA_PARENT) return w->isChild() ? w->parent : GetDesktopWindow();
    return RootWindowOf(hwnd);
}

HWND GetDesktopWindow() {
    // The desktop is not a window of this program; a fixed handle stands for it.
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x10010));
}

// Follows only child-to-parent links, so an owner does not count; a window is never its own child.
BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = Find(hwnd);
    while (w && w->isChild()) {
        if (w->parent == parent) return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    // The first entry of the children list, in the list's own order.
    if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    if (cmd == GW_OWNER) return w->isChild() ? nullptr : w->owner;
    // A child whose parent cannot be found is looked up in the top-level list, where it is not
    // found, so the result is null.
    const auto& list = SiblingList(*w);
    auto it = std::find(list.begin(), list.end(), hwnd);
    if (it == list.end()) return nullptr;
    switch (cmd) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return it + 1 == list.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == list.begin() ? nullptr : *(it - 1);
    default: return nullptr;
    }
}

// Returns TRUE even when proc stopped the walk early.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    Window* w = Find(parent);
    if (!w || !proc) return FALSE;
    EnumDescendants(*w, proc, lParam);
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) return FALSE;
    // Iterates a copy, so that windows made or destroyed by proc do not disturb the walk; handles
    // that have gone are skipped.
    for (HWND h : std::vector<HWND>(TopLevelWindows())) {
        if (Find(h) && !proc(h, lParam)) break;
    }
    return TRUE;
}

// Searches only the direct children and returns the first one with a matching id.
HWND GetDlgItem(HWND dialog, int id) {
    Window* w = Find(dialog);
    if (!w) return nullptr;
    for (HWND c : w->children) {
        Window* cw = Find(c);
        if (cw && static_cast<int>(cw->id) == id) return c;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->isChild() ? static_cast<int>(w->id) : 0;
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (index) {
    // The cast through LONG sign-extends a style with its top bit set: 0x80000000 comes back
    // negative.
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWL_ID: return w->id;
    case GWL_USERDATA: return w->userData;
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(GetParent(hwnd));
    default:
        if (LONG_PTR* slot = DialogLong(*w, index)) return *slot;
        return 0;
    }
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    // Reads the old value before the switch changes it.
    LONG_PTR old = GetWindowLongPtrA(hwnd, index);
    switch (index) {
    case GWL_STYLE: {
        const DWORD before = w->style;
        w->style = static_cast<DWORD>(value);
        // Repainting happens only when the frame bits change; other style changes are just stored.
        if ((before ^ w->style) & (WS_BORDER | WS_DLGFRAME | WS_CAPTION)) InvalidateWholeWindow(hwnd);
        break;
    }
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    case GWL_ID: w->id = value; break;
    case GWL_USERDATA: w->userData = value; break;
    case GWL_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWL_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    // Any index not handled by this switch, and not one of the dialog longs, changes nothing and
    // returns 0.
    default:
        if (LONG_PTR* slot = DialogLong(*w, index)) {
            *slot = value;
            break;
        }
        return 0;
    }
    return old;
}

LONG GetWindowLongA(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrA(hwnd, index)); }

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
    if (index == GWL_STYLE || index == GWL_EXSTYLE) {
        // Style words are unsigned 32-bit values; keep them so, not sign-extended.
        return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
    }
    return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, value));
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!Find(hwnd)) return FALSE;
    return Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // The terminator is written before the handle is checked, so the caller sees an empty string
    // on failure.
    buffer[0] = '\0';
    if (!Find(hwnd)) return 0;
    // The size passed to WM_GETTEXT counts the terminator.
    return static_cast<int>(Send(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) { return static_cast<int>(Send(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

// A missing item gives a null handle, which Find rejects, so the call returns FALSE.
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) { return SetWindowTextA(GetDlgItem(dialog, id), text); }

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    return static_cast<UINT>(GetWindowTextA(GetDlgItem(dialog, id), buffer, size));
}

} // namespace win
