/*
 * Maps window handles to Window objects and keeps the registry of window classes. A handle comes
 * from NewWindowHandle and is then given to AddWindow, which works out its slot from the handle
 * without checking it. Find, RemoveWindow and the sibling walks then reach the window through that
 * slot. A removed window leaves its slot empty, and its handle is never handed out again. Class
 * names match without regard to case. The win:: functions register classes by name and answer
 * questions about them.
 */
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>

#include "platform/user/window.h"

namespace platform::user {

namespace {

// Handles are even numbers above 64K, never handed out twice in one run: the table is
// indexed by the handle's number, so that a look-up (the pump walks every window for
// each message it looks for) costs no hashing.
constexpr std::uintptr_t kFirstHandle = 0x10000;
// The first handle made is 0x10004, in slot 1, and the next is 0x10008, in slot 2; slot 0 is never
// filled, because SlotOf rejects kFirstHandle itself.
constexpr std::uintptr_t kHandleStep = 4;

struct Table {
    // Slots of removed windows hold null, and the vector never shrinks.
    std::vector<std::unique_ptr<Window>> windows; // by (handle - kFirstHandle) / kHandleStep
    // The last handle handed out; because it starts at kFirstHandle, the first handle made is
    // kFirstHandle + kHandleStep.
    std::uintptr_t lastHandle = kFirstHandle;
    std::vector<win::HWND> topLevel;
    std::vector<std::unique_ptr<WindowClass>> classes;
};

// Made before any code runs (and gone only after everything made later): a look-up needs
// no check that it exists.
constinit Table table;

Table& T() { return table; }

// Lengths are compared first; each byte goes through unsigned char because std::tolower must not
// be given a negative char.
bool SameName(const std::string& a, const char* b) {
    if (a.size() != std::char_traits<char>::length(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::optional<std::size_t> SlotOf(win::HWND hwnd) {
    const auto value = reinterpret_cast<std::uintptr_t>(hwnd);
    // Null, values at or below kFirstHandle, values off the step grid and slots past the table's
    // end all give no slot.
    if (value <= kFirstHandle || (value - kFirstHandle) % kHandleStep != 0) return std::nullopt;
    const std::size_t slot = (value - kFirstHandle) / kHandleStep;
    if (slot >= T().windows.size()) return std::nullopt;
    return slot;
}

} // namespace

win::HWND NewWindowHandle() {
    T().lastHandle += kHandleStep;
    return reinterpret_cast<win::HWND>(T().lastHandle);
}

Window* Find(win::HWND hwnd) {
    const auto slot = SlotOf(hwnd);
    return slot ? T().windows[*slot].get() : nullptr;
}

Window& AddWindow(std::unique_ptr<Window> w) {
    Window& ref = *w;
    // The handle is not checked here, so it must come from NewWindowHandle; the resize fills any
    // gap with null slots.
    const std::size_t slot = (reinterpret_cast<std::uintptr_t>(w->handle) - kFirstHandle) / kHandleStep;
    if (slot >= T().windows.size()) T().windows.resize(slot + 1);
    T().windows[slot] = std::move(w);
    return ref;
}

// An unknown or already removed handle does nothing; a stale handle then finds an empty slot,
// never a newer window.
void RemoveWindow(win::HWND hwnd) {
    if (const auto slot = SlotOf(hwnd)) T().windows[*slot].reset();
}

std::vector<win::HWND> AllWindowHandles() {
    std::vector<win::HWND> out;
    for (const auto& w : T().windows) {
        if (w) out.push_back(w->handle);
    }
    return out;
}

std::vector<win::HWND>& TopLevelWindows() { return T().topLevel; }

std::vector<win::HWND>& SiblingList(const Window& w) {
    if (w.isChild()) {
        if (Window* p = Find(w.parent)) return p->children;
    }
    return T().topLevel;
}

// Walks up through the parents; a hidden or minimized window anywhere on the way hides it, and a
// child whose parent cannot be found counts as not shown.
bool IsShownOnScreen(const Window& w) {
    const Window* cur = &w;
    while (cur) {
        if (!cur->visible() || (cur->style & win::WS_MINIMIZE)) return false;
        if (!cur->isChild()) return true;
        cur = Find(cur->parent);
    }
    return false;
}

const WindowClass* FindClass(const char* name) {
    if (!name) return nullptr;
    for (auto& c : T().classes) {
        if (SameName(c->name, name)) return c.get();
    }
    return nullptr;
}

// An existing class is overwritten in place, so every pointer FindClass gave out sees the new
// contents.
void RegisterBuiltinClass(WindowClass cls) {
    for (auto& c : T().classes) {
        if (SameName(c->name, cls.name.c_str())) {
            *c = std::move(cls);
            return;
        }
    }
    T().classes.push_back(std::make_unique<WindowClass>(std::move(cls)));
}

} // namespace platform::user

namespace win {

using platform::user::Find;

ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || IS_INTRESOURCE(wc->lpszClassName)) return 0;
    // Unlike RegisterBuiltinClass, this refuses a name that is already registered. The atom
    // returned is not stored with the class, so look-ups go by name only.
    if (platform::user::FindClass(wc->lpszClassName)) return 0; // already registered
    platform::user::WindowClass cls;
    cls.name = wc->lpszClassName;
    cls.proc = wc->lpfnWndProc;
    cls.style = wc->style;
    cls.cursor = wc->hCursor;
    cls.background = wc->hbrBackground;
    cls.icon = wc->hIcon;
    platform::user::RegisterBuiltinClass(std::move(cls));
    static ATOM next = 0xC000;
    return next++;
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* wc) {
    const auto* cls = platform::user::FindClass(className);
    if (!cls || !wc) return FALSE;
    *wc = WNDCLASSA{};
    wc->style = cls->style;
    wc->lpfnWndProc = cls->proc;
    wc->hCursor = cls->cursor;
    wc->hbrBackground = cls->background;
    wc->hIcon = cls->icon;
    wc->lpszClassName = cls->name.c_str();
    return TRUE;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
    auto* w = Find(hwnd);
    if (!w || !buffer || size <= 0) return 0;
    // Truncates to size - 1 characters; the count returned leaves out the terminator.
    int n = static_cast<int>(std::min<size_t>(w->cls->name.size(), static_cast<size_t>(size - 1)));
    std::copy_n(w->cls->name.data(), n, buffer);
    buffer[n] = '\0';
    return n;
}

BOOL IsWindow(HWND hwnd) { return Find(hwnd) ? TRUE : FALSE; }

} // namespace win
