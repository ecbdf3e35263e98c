// CWnd: an object bound to a window. Binding a window to an object (SubclassWindow,
// SubclassDlgItem) routes the window's messages through the object's message table first;
// whatever the table leaves goes to the window's previous procedure (Default()).
#pragma once

#include <string>

#include "platform/framework/message_map.h"
#include "platform/resources/win_resources.h"

namespace win {

class CWnd {
  public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The object bound to a window, or a temporary one standing for it (null for null).
    static CWnd* FromHandle(HWND hwnd);
    // The bound object only; null when the window has none.
    static CWnd* FromHandlePermanent(HWND hwnd);

    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // Window operations on m_hWnd.
    CWnd* GetDlgItem(int id) const;
    CWnd* GetParent() const;
    BOOL ShowWindow(int cmd);
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowVisible() const;
    BOOL IsWindowEnabled() const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT* rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    void ScreenToClient(LPPOINT pt) const;
    void ScreenToClient(LPRECT rect) const;
    void ClientToScreen(LPPOINT pt) const;
    void SetWindowText(LPCSTR text);
    int GetWindowText(LPSTR buffer, int size) const;
    std::string GetWindowText() const;
    int GetWindowTextLength() const;
    void SetFont(HFONT font, BOOL redraw = TRUE);
    HFONT GetFont() const;
    HICON SetIcon(HICON icon, BOOL big);
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    void UpdateWindow();
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    HDC GetDC();
    int ReleaseDC(HDC dc);
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    int GetDlgCtrlID() const;
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);
    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    void SetDlgItemText(int id, LPCSTR text);
    void CenterWindow(CWnd* alternateOwner = nullptr);
    virtual BOOL DestroyWindow();

    // Message handling.
    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // A parent hands a child's notification (WM_DRAWITEM) to the child's object first.
    virtual BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual void PreSubclassWindow() {}
    virtual void PostNcDestroy() {}
    // The previous procedure's answer to the message being handled.
    LRESULT Default();

    // Default handlers: each lets the previous procedure have the message.
    void OnPaint() { Default(); }
    void OnTimer(UINT_PTR) { Default(); }
    void OnDestroy() { Default(); }
    void OnClose() { Default(); }
    void OnEnable(BOOL) { Default(); }
    void OnMove(int, int) { Default(); }
    void OnSize(UINT, int, int) { Default(); }
    void OnLButtonDown(UINT, POINT) { Default(); }
    void OnLButtonUp(UINT, POINT) { Default(); }
    void OnMouseMove(UINT, POINT) { Default(); }
    void OnSetFocus(CWnd*) { Default(); }
    void OnKillFocus(CWnd*) { Default(); }
    BOOL OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
    HBRUSH OnCtlColor(HDC, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
    BOOL OnEraseBkgnd(HDC) { return static_cast<BOOL>(Default()); }
    void OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
    void OnSysCommand(UINT, LPARAM) { Default(); }

    static const MessageMap* GetThisMessageMap();

  protected:
    virtual const MessageMap* GetMessageMap() const;
    WNDPROC m_oldProc = nullptr;
    bool m_temporary = false;

  private:
    void Attach(HWND hwnd);
    friend LRESULT FrameworkWndProc(HWND, UINT, WPARAM, LPARAM);
};

// The window procedure of every bound window.
LRESULT FrameworkWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace win
