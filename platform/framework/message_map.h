// Per-class message tables. A class that handles messages declares DECLARE_MESSAGE_MAP() and
// defines its table with BEGIN_MESSAGE_MAP(Class, Base) ... END_MESSAGE_MAP(). Each entry
// names a message (and, for commands, a control number and notification code) and a small
// function that unpacks the message's parameters and calls the member handler. A message no
// entry of the class takes is looked for in the base class's table, and so on up to CWnd;
// what nobody takes goes to the window's previous procedure.
#pragma once

#include "platform/user/win_user.h"

namespace win {

class CWnd;

// The message being handled, as an entry's function receives it.
struct FrameworkMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // The ON_WM_CTLCOLOR entry passes this on as OnCtlColor's third argument, telling which kind
    // of control is asking.
    UINT ctlColor; // CTLCOLOR_* for WM_CTLCOLOR entries
};

// One row of a class's table. ON_COMMAND rows leave code at 0, and ON_BN_CLICKED expands to the
// very same row.
struct MessageEntry {
    UINT message;   // 0 ends the table
    UINT code;      // notification code for WM_COMMAND entries
    UINT id;        // control number for WM_COMMAND entries
    // Returns the message's result. Rows whose member handler returns nothing answer 0.
    LRESULT (*call)(CWnd* self, const FrameworkMessage& m);
};

// base is a function rather than a pointer, so a table can name its base class's table, a
// function-local static possibly in another file, without depending on static initialisation
// order.
struct MessageMap {
    const MessageMap* (*base)();
    const MessageEntry* entries;
};

// A free function, because this header sees CWnd only as an incomplete type. The focus, cursor and
// control-colour entries use it to turn a handle carried in a message into an object.
CWnd* WndFromHandleForMessage(HWND hwnd); // the object for a window handle (temporary if need be)

} // namespace win

// Leaves access at protected, so members written after the macro in a class body become protected.
// GetMessageMap overrides CWnd's virtual, so lookup starts from the most-derived class's table.
// GetThisMessageMap is static, so a derived table can name it as its base.
#define DECLARE_MESSAGE_MAP()                                                                      \
  public:                                                                                          \
    static const ::win::MessageMap* GetThisMessageMap();                                           \
                                                                                                   \
  protected:                                                                                       \
    const ::win::MessageMap* GetMessageMap() const override;

// Opens the body of GetThisMessageMap and its static array. The ThisClass and TheBase aliases it
// declares are what the entry macros and END_MESSAGE_MAP use, so entries only compile between
// BEGIN and END.
#define BEGIN_MESSAGE_MAP(Class, Base)                                                             \
    const ::win::MessageMap* Class::GetMessageMap() const { return GetThisMessageMap(); }          \
    const ::win::MessageMap* Class::GetThisMessageMap() {                                          \
        using ThisClass = Class;                                                                   \
        using TheBase = Base;                                                                      \
        static const ::win::MessageEntry entries[] = {

// Adds the row with message 0 that ends the table, then closes the array and the function. The map
// is built once and points at the base's GetThisMessageMap. For example,
// BEGIN_MESSAGE_MAP(CDialog, CWnd) gives CDialog a table whose base is CWnd's.
#define END_MESSAGE_MAP()                                                                          \
    { 0, 0, 0, nullptr }                                                                           \
    }                                                                                              \
    ;                                                                                              \
    static const ::win::MessageMap map{&TheBase::GetThisMessageMap, entries};                      \
    return &map;                                                                                   \
    }

// A lambda without captures converts to the plain function pointer the row needs. The static_cast
// to ThisClass assumes the row is only called with an object of that class or a class derived from
// it. (void)m keeps bodies that ignore the message free of warnings.
#define SW_MSG_ENTRY(msg, body)                                                                    \
    {msg, 0, 0, [](::win::CWnd* w, const ::win::FrameworkMessage& m) -> ::win::LRESULT {          \
         auto* self = static_cast<ThisClass*>(w);                                                  \
         (void)m;                                                                                  \
         body                                                                                      \
     }},

// The signed GET_X_LPARAM and GET_Y_LPARAM keep points left of or above the client area negative.
// For example, a low word of 0xFFF6 gives x = -10 rather than 65526.
#define SW_POINT_OF(lp) ::win::POINT{::win::GET_X_LPARAM(lp), ::win::GET_Y_LPARAM(lp)}

// The handler takes no arguments, and the row always answers 0.
#define ON_COMMAND(id, fn)                                                                         \
    {::win::WM_COMMAND, 0, static_cast<::win::UINT>(id),                                           \
     [](::win::CWnd* w, const ::win::FrameworkMessage&) -> ::win::LRESULT {                        \
         static_cast<ThisClass*>(w)->fn();                                                         \
         return 0;                                                                                 \
     }},
#define ON_BN_CLICKED(id, fn) ON_COMMAND(id, fn)
// The handler gets the raw wParam and lParam, and its return value is the message's result.
#define ON_MESSAGE(msg, fn) SW_MSG_ENTRY(msg, return self->fn(m.wParam, m.lParam);)
#define ON_WM_PAINT() SW_MSG_ENTRY(::win::WM_PAINT, self->OnPaint(); return 0;)
#define ON_WM_TIMER() SW_MSG_ENTRY(::win::WM_TIMER, self->OnTimer(static_cast<::win::UINT_PTR>(m.wParam)); return 0;)
#define ON_WM_DESTROY() SW_MSG_ENTRY(::win::WM_DESTROY, self->OnDestroy(); return 0;)
#define ON_WM_CLOSE() SW_MSG_ENTRY(::win::WM_CLOSE, self->OnClose(); return 0;)
#define ON_WM_ENABLE() SW_MSG_ENTRY(::win::WM_ENABLE, self->OnEnable(static_cast<::win::BOOL>(m.wParam)); return 0;)
#define ON_WM_MOVE()                                                                               \
    SW_MSG_ENTRY(::win::WM_MOVE, self->OnMove(::win::GET_X_LPARAM(m.lParam), ::win::GET_Y_LPARAM(m.lParam)); return 0;)
// lParam packs the width in its low word and the height in its high word. For example, 0x00C80140
// gives a width of 320 and a height of 200.
#define ON_WM_SIZE()                                                                               \
    SW_MSG_ENTRY(::win::WM_SIZE,                                                                   \
                 self->OnSize(static_cast<::win::UINT>(m.wParam), ::win::LOWORD(static_cast<::win::WPARAM>(m.lParam)), \
                              ::win::HIWORD(static_cast<::win::WPARAM>(m.lParam)));                \
                 return 0;)
#define ON_WM_LBUTTONDOWN()                                                                        \
    SW_MSG_ENTRY(::win::WM_LBUTTONDOWN, self->OnLButtonDown(static_cast<::win::UINT>(m.wParam), SW_POINT_OF(m.lParam)); return 0;)
#define ON_WM_LBUTTONUP()                                                                          \
    SW_MSG_ENTRY(::win::WM_LBUTTONUP, self->OnLButtonUp(static_cast<::win::UINT>(m.wParam), SW_POINT_OF(m.lParam)); return 0;)
#define ON_WM_MOUSEMOVE()                                                                          \
    SW_MSG_ENTRY(::win::WM_MOUSEMOVE, self->OnMouseMove(static_cast<::win::UINT>(m.wParam), SW_POINT_OF(m.lParam)); return 0;)
#define ON_WM_SETFOCUS()                                                                           \
    SW_MSG_ENTRY(::win::WM_SETFOCUS,                                                               \
                 self->OnSetFocus(::win::WndFromHandleForMessage(reinterpret_cast<::win::HWND>(m.wParam))); return 0;)
#define ON_WM_KILLFOCUS()                                                                          \
    SW_MSG_ENTRY(::win::WM_KILLFOCUS,                                                              \
                 self->OnKillFocus(::win::WndFromHandleForMessage(reinterpret_cast<::win::HWND>(m.wParam))); return 0;)
// wParam names the window under the cursor. lParam's low word is the hit-test code and its high
// word is the mouse message. The handler's BOOL becomes the result.
#define ON_WM_SETCURSOR()                                                                          \
    SW_MSG_ENTRY(::win::WM_SETCURSOR,                                                              \
                 return self->OnSetCursor(::win::WndFromHandleForMessage(reinterpret_cast<::win::HWND>(m.wParam)), \
                                          ::win::LOWORD(static_cast<::win::WPARAM>(m.lParam)),       \
                                          ::win::HIWORD(static_cast<::win::WPARAM>(m.lParam)));)
// The brush the handler returns is the message's result. The control's handle comes in lParam.
#define ON_WM_CTLCOLOR()                                                                           \
    SW_MSG_ENTRY(::win::WM_CTLCOLOR,                                                               \
                 return reinterpret_cast<::win::LRESULT>(self->OnCtlColor(                          \
                     reinterpret_cast<::win::HDC>(m.wParam),                                        \
                     ::win::WndFromHandleForMessage(reinterpret_cast<::win::HWND>(m.lParam)), m.ctlColor));)
#define ON_WM_ERASEBKGND()                                                                         \
    SW_MSG_ENTRY(::win::WM_ERASEBKGND, return self->OnEraseBkgnd(reinterpret_cast<::win::HDC>(m.wParam));)
// Answers TRUE after OnDrawItem, whatever the handler did.
#define ON_WM_DRAWITEM()                                                                           \
    SW_MSG_ENTRY(::win::WM_DRAWITEM,                                                               \
                 self->OnDrawItem(static_cast<int>(m.wParam), reinterpret_cast<::win::LPDRAWITEMSTRUCT>(m.lParam)); \
                 return ::win::TRUE;)
// The command comes in wParam, and lParam is passed through unchanged.
#define ON_WM_SYSCOMMAND()                                                                         \
    SW_MSG_ENTRY(::win::WM_SYSCOMMAND, self->OnSysCommand(static_cast<::win::UINT>(m.wParam), m.lParam); return 0;)
