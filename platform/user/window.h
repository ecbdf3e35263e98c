// The window manager's own record of a window and the process-wide window table.
// A window handle is a number handed out once; the record lives in the table until the
// window is destroyed, so a stale handle is simply "not a window".
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/user/win_user.h"

namespace platform::user {

struct WindowClass {
    std::string name;
    win::WNDPROC proc = nullptr;
    win::UINT style = 0;
    win::HCURSOR cursor = nullptr;
    win::HBRUSH background = nullptr; // a brush, or a COLOR_* index + 1 as Windows allows
    win::HICON icon = nullptr;
    bool dialog = false; // dialog windows keep DWL_* longs
};

// State a window class keeps per window (list box lines, dialog data, ...).
struct WindowData {
    virtual ~WindowData() = default;
};

struct ScrollBarState {
    int min = 0, max = 0, page = 0, pos = 0;
    bool shown = false;
};

struct Window {
    win::HWND handle = nullptr;
    const WindowClass* cls = nullptr;
    win::WNDPROC proc = nullptr;
    win::DWORD style = 0;
    win::DWORD exStyle = 0;
    win::LONG_PTR id = 0;
    win::LONG_PTR userData = 0;
    win::HINSTANCE instance = nullptr;
    std::string text;
    win::RECT rect{}; // window rectangle in screen coordinates
    win::HWND parent = nullptr;
    win::HWND owner = nullptr;
    std::vector<win::HWND> children; // z-order, topmost first
    win::HRGN region = nullptr;      // owned, in window coordinates
    win::HFONT font = nullptr;
    win::HICON bigIcon = nullptr;
    win::HICON smallIcon = nullptr;
    // Pending paint: the invalid part of the client area, in client coordinates.
    bool needsPaint = false;
    bool needsErase = false;
    bool needsFramePaint = false;
    Region update;
    // When the window last painted (paint_pacing.cpp): the frame interval's number, and the time.
    std::uint64_t paintedInInterval = 0;
    std::uint64_t paintedAtMs = 0;
    bool destroying = false;
    std::array<win::LONG_PTR, 3> dialogLongs{}; // DWL_MSGRESULT, DWL_DLGPROC, DWL_USER
    ScrollBarState hscroll, vscroll;
    std::unique_ptr<WindowData> data;

    bool visible() const { return (style & win::WS_VISIBLE) != 0; }
    bool enabled() const { return (style & win::WS_DISABLED) == 0; }
    bool isChild() const { return (style & win::WS_CHILD) != 0; }
};

// A handle for a new window.
win::HWND NewWindowHandle();
// Null when the handle names no live window.
Window* Find(win::HWND hwnd);
Window& AddWindow(std::unique_ptr<Window> w);
void RemoveWindow(win::HWND hwnd);
std::vector<win::HWND> AllWindowHandles();
// Every live top-level window, topmost first.
std::vector<win::HWND>& TopLevelWindows();
// Parent's child list or the top-level list the window stands in.
std::vector<win::HWND>& SiblingList(const Window& w);
// Visible on screen: it and every ancestor have WS_VISIBLE.
bool IsShownOnScreen(const Window& w);

// Frame thicknesses that separate the window rectangle from the client area.
struct Frame {
    int left = 0, top = 0, right = 0, bottom = 0;
    int caption = 0; // height of the caption bar inside the top frame
};
Frame FrameOf(const Window& w);
inline constexpr int kCaptionHeight = 19;  // caption bar with its separating line
inline constexpr int kDialogFrame = 3;
inline constexpr int kScrollBarSize = 16;
// Client area in screen coordinates.
win::RECT ClientRectOnScreen(const Window& w);

// Registered classes (built-in control classes are registered on first use).
const WindowClass* FindClass(const char* name);
void RegisterBuiltinClass(WindowClass cls);

// Sends a message to a window's procedure (synchronously, in the caller).
win::LRESULT Send(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);

// Destroys every window (tests start from an empty desktop).
void DestroyAllWindows();

} // namespace platform::user
