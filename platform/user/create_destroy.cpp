// CreateWindowExA and DestroyWindow: the life of a window record.
#include <algorithm>
#include <cstdint>

#include "platform/user/builtin_classes.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "platform/user/window_state.h"

namespace platform::user {

namespace {

// The destroying flag makes any nested call for the same window return at once. The order is:
// owned windows, hide, drop focus and capture, WM_DESTROY, children, WM_NCDESTROY, and only then
// removal of the record.
void DestroyRecursive(win::HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || w->destroying) return;
    w->destroying = true;
    // Owned top-level windows go first, as on Windows.
    for (win::HWND h : std::vector<win::HWND>(TopLevelWindows())) {
        Window* o = Find(h);
        if (o && o->owner == hwnd) DestroyRecursive(h);
    }
    // The window is looked up again, since destroying the owned windows may already have removed
    // it.
    if (Find(hwnd) && Find(hwnd)->visible()) {
        win::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                          win::SWP_HIDEWINDOW | win::SWP_NOMOVE | win::SWP_NOSIZE |
                              win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    }
    ForgetFocusAndCapture(hwnd);
    Send(hwnd, win::WM_DESTROY, 0, 0);
    // The WM_DESTROY handler may have removed the record; children are destroyed only if it still
    // exists.
    if (Window* again = Find(hwnd)) {
        for (win::HWND c : std::vector<win::HWND>(again->children)) DestroyRecursive(c);
    }
    Send(hwnd, win::WM_NCDESTROY, 0, 0);
    // After WM_NCDESTROY the record may be gone, and then there is nothing left to clean up.
    w = Find(hwnd);
    if (!w) return;
    KillTimersOf(hwnd);
    DropPostedMessagesFor(hwnd);
    auto& siblings = SiblingList(*w);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    if (w->region) DeleteWindowRegion(w->region);
    // Read before RemoveWindow, after which the record is no longer used.
    const bool topLevel = !w->isChild();
    RemoveWindow(hwnd);
    if (topLevel) {
        TopLevelWindowsChanged();
        ActivateAfterDestroy(hwnd);
    }
}

} // namespace

void DestroyAllWindows() {
    for (win::HWND h : std::vector<win::HWND>(TopLevelWindows())) DestroyRecursive(h);
    // The second pass reaches any window the first pass did not; handles already destroyed are
    // ignored by DestroyRecursive.
    for (win::HWND h : AllWindowHandles()) DestroyRecursive(h);
}

} // namespace platform::user

namespace win {

using namespace platform::user;

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    EnsureBuiltinClasses();
    const WindowClass* cls = FindClass(className);
    if (!cls) return nullptr;
    Window* parentWin = Find(parent);
    // A child style with no valid parent fails before any record is made.
    if ((style & WS_CHILD) && !parentWin) return nullptr;

    auto rec = std::make_unique<Window>();
    rec->handle = NewWindowHandle();
    rec->cls = cls;
    rec->proc = cls->proc;
    rec->style = style & ~WS_VISIBLE; // shown below, after WM_CREATE, as Windows does
    rec->exStyle = exStyle;
    rec->instance = instance;
    if (windowName && !IS_INTRESOURCE(windowName)) rec->text = windowName;
    // A default position gives (0, 0) and a default size gives 0 by 0; y and height are then
    // ignored.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
    RECT r{x, y, x + width, y + height};
    if (style & WS_CHILD) {
        rec->parent = parent;
        // For a child, the menu argument is its control id.
        rec->id = reinterpret_cast<LONG_PTR>(menu);
        RECT pc = ClientRectOnScreen(*parentWin);
        // Child coordinates are relative to the parent's client area; the stored rect is on
        // screen. With the client area at (100, 50) and x 10, left becomes 110.
        OffsetRect(&r, pc.left, pc.top);
    } else if (parentWin) {
        // The owner of a top-level window is always a top-level window.
        HWND root = parent;
        // Climbs from the given parent to its top-level ancestor.
        while (Window* pw = Find(root)) {
            if (!pw->isChild()) break;
            root = pw->parent;
        }
        rec->owner = root;
    }
    rec->rect = r;
    Window& w = AddWindow(std::move(rec));
    HWND hwnd = w.handle;
    if (w.isChild()) {
        parentWin->children.push_back(hwnd); // later children lie below earlier ones
    } else {
        // A new top-level window goes to the front of the list.
        TopLevelWindows().insert(TopLevelWindows().begin(), hwnd);
    }

    CREATESTRUCTA cs{param, instance, menu, parent, height, width, y, x,
                     static_cast<LONG>(style), windowName, className, exStyle};
    // A zero answer to WM_NCCREATE or -1 to WM_CREATE destroys the window and fails the call.
    if (!Send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // A handler may have destroyed the window during creation.
    if (!Find(hwnd)) return nullptr;
    if (!Find(hwnd)->isChild()) {
        ReportTopLevelViews();
        TopLevelWindowsChanged();
    }
    // Showing comes only now, after WM_CREATE has run.
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
    if (!Find(hwnd)) return FALSE;
    // Also returns TRUE when the window is already being destroyed.
    DestroyRecursive(hwnd);
    return TRUE;
}

} // namespace win
