// CWnd: the handle-to-object map, binding, and the thin wrappers over the window calls.
#include "platform/framework/wnd.h"

#include <map>
#include <memory>

namespace win {

namespace {

// Holds each window that Attach bound, mapped to its object. An entry leaves only through
// UnsubclassWindow or the object's destructor. The map is function-local, so it exists before any
// static object uses it.
std::map<HWND, CWnd*>& Permanent() {
    static std::map<HWND, CWnd*> map;
    return map;
}

// Objects made to stand for windows that have none; dropped once their window is gone.
std::map<HWND, std::unique_ptr<CWnd>>& Temporary() {
    static std::map<HWND, std::unique_ptr<CWnd>> map;
    return map;
}

} // namespace

CWnd::~CWnd() {
    // Temporary objects are owned by the temporary map and are never in this one, so they skip
    // this step. The entry is removed only while it still names this object.
    if (m_hWnd && !m_temporary) {
        auto it = Permanent().find(m_hWnd);
        if (it != Permanent().end() && it->second == this) {
            // The window outlives its object: give it back its own procedure.
            if (m_oldProc && IsWindow(m_hWnd)) SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldProc));
            Permanent().erase(it);
        }
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    auto it = Permanent().find(hwnd);
    return it == Permanent().end() ? nullptr : it->second;
}

// Before handing out a temporary object, clears out those whose windows no longer exist, so dead
// handles do not pile up and a reused handle value gets a fresh object. A temporary pointer stays
// valid only until a later call here finds its window gone.
CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    if (CWnd* p = FromHandlePermanent(hwnd)) return p;
    auto& temp = Temporary();
    for (auto it = temp.begin(); it != temp.end();) {
        it = IsWindow(it->first) ? std::next(it) : temp.erase(it);
    }
    // operator[] inserts an empty slot the first time a handle is seen. The object is made once
    // and returned again for the same handle.
    auto& slot = temp[hwnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = hwnd;
        slot->m_temporary = true;
    }
    return slot.get();
}

CWnd* WndFromHandleForMessage(HWND hwnd) { return CWnd::FromHandle(hwnd); }

// Drops any temporary object for this handle, so a pointer FromHandle gave out earlier for it must
// not be used after binding. Later lookups return this object.
void CWnd::Attach(HWND hwnd) {
    m_hWnd = hwnd;
    Permanent()[hwnd] = this;
    Temporary().erase(hwnd);
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    // Refuses a handle that is not a window or that is already bound. This way a window has one
    // object, and the saved previous procedure is never the framework's own.
    if (!IsWindow(hwnd) || FromHandlePermanent(hwnd)) return FALSE;
    Attach(hwnd);
    // Attach comes first, so messages arriving once the procedure is swapped find this object.
    // PreSubclassWindow runs with m_hWnd set, before the framework's procedure is installed.
    PreSubclassWindow();
    m_oldProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameworkWndProc)));
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent) return FALSE;
    HWND item = ::win::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    return item ? SubclassWindow(item) : FALSE;
}

// Undoes SubclassWindow: restores the previous procedure and forgets the binding and the handle,
// leaving the window alive. Returns the handle, or null when nothing was bound.
HWND CWnd::UnsubclassWindow() {
    HWND h = m_hWnd;
    if (!h) return nullptr;
    if (m_oldProc) SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldProc));
    m_oldProc = nullptr;
    Permanent().erase(h);
    m_hWnd = nullptr;
    return h;
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::win::GetDlgItem(m_hWnd, id)); }
CWnd* CWnd::GetParent() const { return FromHandle(::win::GetParent(m_hWnd)); }
BOOL CWnd::ShowWindow(int cmd) { return ::win::ShowWindow(m_hWnd, cmd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::win::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowVisible() const { return ::win::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::win::IsWindowEnabled(m_hWnd); }
void CWnd::MoveWindow(int x, int y, int w, int h, BOOL repaint) { ::win::MoveWindow(m_hWnd, x, y, w, h, repaint); }
// A RECT holds edges, while MoveWindow wants a size. For example, {10, 20, 110, 70} becomes x 10,
// y 20, 100 wide and 50 high.
void CWnd::MoveWindow(const RECT* r, BOOL repaint) {
    ::win::MoveWindow(m_hWnd, r->left, r->top, r->right - r->left, r->bottom - r->top, repaint);
}
BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
    return ::win::SetWindowPos(m_hWnd, after ? after->m_hWnd : nullptr, x, y, cx, cy, flags);
}
void CWnd::GetWindowRect(LPRECT r) const { ::win::GetWindowRect(m_hWnd, r); }
void CWnd::GetClientRect(LPRECT r) const { ::win::GetClientRect(m_hWnd, r); }
void CWnd::ScreenToClient(LPPOINT pt) const { ::win::ScreenToClient(m_hWnd, pt); }
// A RECT is laid out as two POINTs, top-left and bottom-right, so mapping two points from the
// screen (null) converts the whole rectangle.
void CWnd::ScreenToClient(LPRECT r) const { ::win::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(r), 2); }
void CWnd::ClientToScreen(LPPOINT pt) const { ::win::ClientToScreen(m_hWnd, pt); }
void CWnd::SetWindowText(LPCSTR text) { ::win::SetWindowTextA(m_hWnd, text); }
int CWnd::GetWindowText(LPSTR buffer, int size) const { return ::win::GetWindowTextA(m_hWnd, buffer, size); }
// Makes room for the length plus the terminator, then cuts back to the count actually copied,
// which may be shorter if the text changed between the two calls.
std::string CWnd::GetWindowText() const {
    std::string s(static_cast<size_t>(GetWindowTextLength()) + 1, '\0');
    s.resize(static_cast<size_t>(::win::GetWindowTextA(m_hWnd, s.data(), static_cast<int>(s.size()))));
    return s;
}
int CWnd::GetWindowTextLength() const { return ::win::GetWindowTextLengthA(m_hWnd); }
void CWnd::SetFont(HFONT font, BOOL redraw) { ::win::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw); }
HFONT CWnd::GetFont() const { return reinterpret_cast<HFONT>(::win::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)); }
HICON CWnd::SetIcon(HICON icon, BOOL big) {
    return reinterpret_cast<HICON>(::win::SendMessageA(m_hWnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}
void CWnd::Invalidate(BOOL erase) { ::win::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(const RECT* r, BOOL erase) { ::win::InvalidateRect(m_hWnd, r, erase); }
void CWnd::UpdateWindow() { ::win::UpdateWindow(m_hWnd); }
// Returns the object for the window that had the focus before, possibly a temporary one, or null.
CWnd* CWnd::SetFocus() { return FromHandle(::win::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::win::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::win::SetCapture(m_hWnd)); }
HDC CWnd::GetDC() { return ::win::GetDC(m_hWnd); }
int CWnd::ReleaseDC(HDC dc) { return ::win::ReleaseDC(m_hWnd, dc); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
    DWORD style = GetStyle();
    // For example, style 0x0F with remove 0x03 and add 0x10 becomes 0x1C. When nothing changes,
    // the call answers FALSE without writing.
    DWORD next = (style & ~remove) | add;
    if (next == style) return FALSE;
    SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(next));
    return TRUE;
}
int CWnd::GetDlgCtrlID() const { return ::win::GetDlgCtrlID(m_hWnd); }
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) { return ::win::SetTimer(m_hWnd, id, elapse, proc); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::win::KillTimer(m_hWnd, id); }
LRESULT CWnd::SendMessage(UINT msg, WPARAM wp, LPARAM lp) { return ::win::SendMessageA(m_hWnd, msg, wp, lp); }
BOOL CWnd::PostMessage(UINT msg, WPARAM wp, LPARAM lp) { return ::win::PostMessageA(m_hWnd, msg, wp, lp); }
void CWnd::SetDlgItemText(int id, LPCSTR text) { ::win::SetDlgItemTextA(m_hWnd, id, text); }
BOOL CWnd::DestroyWindow() { return ::win::DestroyWindow(m_hWnd); }

// Centres on the owner's window rectangle, or on the primary screen when there is no owner. For
// example, a window 200 wide on a screen 1024 wide lands at x 412. Only the position changes;
// size, Z order and activation stay as they were.
void CWnd::CenterWindow(CWnd* alternateOwner) {
    RECT me;
    GetWindowRect(&me);
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HWND owner = alternateOwner ? alternateOwner->m_hWnd : ::win::GetWindow(m_hWnd, GW_OWNER);
    if (owner) ::win::GetWindowRect(owner, &area);
    const int w = me.right - me.left, h = me.bottom - me.top;
    ::win::SetWindowPos(m_hWnd, nullptr, area.left + (area.right - area.left - w) / 2,
                        area.top + (area.bottom - area.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace win
