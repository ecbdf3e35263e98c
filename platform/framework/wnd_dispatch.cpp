// How a bound window's message reaches its handler: the framework's window procedure finds
// the object, the object's tables are searched from its own class up to CWnd, and what no
// table takes goes to the window's previous procedure.
#include "platform/framework/wnd.h"

#include <vector>

namespace win {

namespace {

// The messages being handled, innermost last, for Default().
std::vector<FrameworkMessage>& Current() {
    static std::vector<FrameworkMessage> stack;
    return stack;
}

bool IsCtlColor(UINT msg) { return msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC; }

const MessageEntry* FindEntry(const MessageMap* map, UINT msg, UINT id, UINT code) {
    for (; map; map = map->base ? map->base() : nullptr) {
        for (const MessageEntry* e = map->entries; e && e->message; ++e) {
            if (e->message != msg) continue;
            if (msg == WM_COMMAND && (e->id != id || e->code != code)) continue;
            return e;
        }
        if (!map->base) break;
    }
    return nullptr;
}

} // namespace

const MessageMap* CWnd::GetThisMessageMap() {
    static const MessageEntry entries[] = {{0, 0, 0, nullptr}};
    static const MessageMap map{nullptr, entries};
    return &map;
}

const MessageMap* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

LRESULT FrameworkWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    CWnd* w = CWnd::FromHandlePermanent(hwnd);
    if (!w) return DefWindowProcA(hwnd, msg, wp, lp);
    Current().push_back({msg, wp, lp, 0});
    LRESULT r = w->WindowProc(msg, wp, lp);
    Current().pop_back();
    if (msg == WM_NCDESTROY) {
        // The window is gone; the object stays, unbound.
        if (CWnd* still = CWnd::FromHandlePermanent(hwnd); still == w) {
            w->UnsubclassWindow();
            w->PostNcDestroy();
        }
    }
    return r;
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT r = 0;
    if (!OnWndMsg(msg, wp, lp, &r)) r = DefWindowProc(msg, wp, lp);
    return r;
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (m_oldProc) return CallWindowProcA(m_oldProc, m_hWnd, msg, wp, lp);
    return DefWindowProcA(m_hWnd, msg, wp, lp);
}

LRESULT CWnd::Default() {
    if (Current().empty()) return 0;
    const FrameworkMessage m = Current().back();
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

BOOL CWnd::OnCommand(WPARAM wp, LPARAM lp) {
    const MessageEntry* e = FindEntry(GetMessageMap(), WM_COMMAND, LOWORD(wp), HIWORD(wp));
    if (!e) return FALSE;
    e->call(this, FrameworkMessage{WM_COMMAND, wp, lp, 0});
    return TRUE;
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

BOOL CWnd::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    if (msg == WM_COMMAND) {
        if (!OnCommand(wp, lp)) return FALSE;
        *result = 0;
        return TRUE;
    }
    if (msg == WM_DRAWITEM && lp) {
        // Owner drawing is reflected to the control's own object when it has one.
        auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        if (CWnd* child = FromHandlePermanent(dis->hwndItem); child && child != this) {
            if (child->OnChildNotify(msg, wp, lp, result)) return TRUE;
        }
    }
    FrameworkMessage m{msg, wp, lp, 0};
    UINT lookFor = msg;
    if (IsCtlColor(msg)) {
        // Every WM_CTLCOLOR* message reaches the one colour handler, with its kind.
        m.ctlColor = msg - WM_CTLCOLORMSGBOX;
        lookFor = WM_CTLCOLOR;
    }
    const MessageEntry* e = FindEntry(GetMessageMap(), lookFor, 0, 0);
    if (!e) return FALSE;
    *result = e->call(this, m);
    return TRUE;
}

} // namespace win
