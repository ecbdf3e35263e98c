/*
 * Scripts hold a queue of steps, each a closure that returns whether it has finished, and run at
 * most one step per idle call through the handler the constructor registers and the destructor
 * removes. A step that returns false stays first and is tried again on a later idle call. Input
 * steps post raw input through user::PostInput, so it goes through the same queue as other input.
 * A click with no window or a wait that times out records a failure, drops every remaining step
 * and posts a quit. Free functions pump messages, read window state and text, describe a window
 * tree and save screenshots bounded by windows' shown boxes.
 */
#include "platform/display/automation.h"

#include <cstdio>
#include <sstream>

#include "platform/display/screenshot.h"
#include "platform/gdi/win_gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/queue.h"

namespace platform::automation {

namespace {

// Keyboard events pass an empty point and mouse events a zero key.
void Input(user::RawInput::Kind kind, win::POINT pt, win::UINT vk = 0) {
    user::RawInput in;
    in.kind = kind;
    in.pt = pt;
    in.vk = vk;
    user::PostInput(in);
}

} // namespace

Script::Script() {
    // The handler captures this, so the Script must not be copied and must unregister before it
    // goes away.
    idleId_ = user::AddIdleHandler([this] { return RunOne(); });
}

Script::~Script() { user::RemoveIdleHandler(idleId_); }

bool Script::RunOne() {
    // With no steps left the handler reports that it did no work.
    if (steps_.empty()) return false;
    // A step that queued input or changed something lets the loop look at the queue first.
    if (user::HasPendingInput()) return false;
    // An unfinished step is not popped and runs again on the next idle call.
    if (!steps_.front().run()) return false;
    steps_.pop_front();
    return true;
}

Script& Script::MoveTo(win::POINT p) {
    steps_.push_back({[p] {
        Input(user::RawInput::Kind::MouseMove, p);
        return true;
    }});
    return *this;
}

Script& Script::Press(win::POINT p) {
    steps_.push_back({[p] {
        Input(user::RawInput::Kind::MouseDown, p);
        return true;
    }});
    return *this;
}

Script& Script::Release(win::POINT p) {
    steps_.push_back({[p] {
        Input(user::RawInput::Kind::MouseUp, p);
        return true;
    }});
    return *this;
}

// Three separate steps, so the input each queues is handled before the next one runs.
Script& Script::ClickAt(win::POINT p) { return MoveTo(p).Press(p).Release(p); }

Script& Script::Click(std::function<win::HWND()> target) {
    // The target is looked up when the click happens: the window may not exist yet now.
    auto point = std::make_shared<win::POINT>();
    // The shared point is filled by this first step and read by the press and release steps, so
    // all three act at the place found when the click began.
    steps_.push_back({[this, target, point] {
        win::HWND h = target();
        if (!h) {
            failures_.push_back("click: no window to click");
            // Clearing from inside a running step works because the step returns false, so RunOne
            // never reaches pop_front on the emptied queue.
            steps_.clear();
            win::PostQuitMessage(1);
            return false;
        }
        *point = CentreOf(h);
        Input(user::RawInput::Kind::MouseMove, *point);
        return true;
    }});
    steps_.push_back({[point] {
        Input(user::RawInput::Kind::MouseDown, *point);
        return true;
    }});
    steps_.push_back({[point] {
        Input(user::RawInput::Kind::MouseUp, *point);
        return true;
    }});
    return *this;
}

Script& Script::Key(win::UINT vk, bool shift, bool alt) {
    steps_.push_back({[vk, shift, alt] {
        // Modifiers go down before the key and come up after it in reverse order, all queued by
        // one step.
        if (alt) Input(user::RawInput::Kind::KeyDown, {}, win::VK_MENU);
        if (shift) Input(user::RawInput::Kind::KeyDown, {}, win::VK_SHIFT);
        Input(user::RawInput::Kind::KeyDown, {}, vk);
        Input(user::RawInput::Kind::KeyUp, {}, vk);
        if (shift) Input(user::RawInput::Kind::KeyUp, {}, win::VK_SHIFT);
        if (alt) Input(user::RawInput::Kind::KeyUp, {}, win::VK_MENU);
        return true;
    }});
    return *this;
}

Script& Script::WaitUntil(std::function<bool()> condition, std::uint32_t timeoutMs, std::string what) {
    // UINT64_MAX marks a wait not yet begun: the clock is read at the first run, not when queued,
    // so with timeoutMs 1000 and a first run at 300 the wait fails on the first run at or after
    // 1300.
    auto started = std::make_shared<std::uint64_t>(UINT64_MAX);
    steps_.push_back({[this, condition, timeoutMs, what, started] {
        const std::uint64_t now = CurrentClock().NowMs();
        if (*started == UINT64_MAX) *started = now;
        if (condition()) return true;
        if (now - *started >= timeoutMs) {
            failures_.push_back("timed out waiting for " + what);
            steps_.clear();
            win::PostQuitMessage(1);
        }
        return false;
    }});
    return *this;
}

Script& Script::WaitForWindow(std::string caption, std::uint32_t timeoutMs) {
    // A timeout is reported as, for example, timed out waiting for a window "Open".
    return WaitUntil([caption] { return FindTopLevel(caption) != nullptr; }, timeoutMs, "a window \"" + caption + "\"");
}

Script& Script::Do(std::function<void()> action) {
    steps_.push_back({[action] {
        action();
        return true;
    }});
    return *this;
}

bool PumpUntil(const std::function<bool()>& condition, std::uint32_t timeoutMs) {
    const std::uint64_t start = CurrentClock().NowMs();
    for (;;) {
        // The condition is tested before every message, so one that already holds returns without
        // dispatching anything.
        if (condition()) return true;
        win::MSG m;
        if (win::PeekMessageA(&m, nullptr, 0, 0, win::PM_REMOVE)) {
            // A quit ends the pump at once; the result is whether the condition holds by then.
            if (m.message == win::WM_QUIT) return condition();
            win::TranslateMessage(&m);
            win::DispatchMessageA(&m);
            continue;
        }
        // The time is checked only when the queue is empty, so messages that keep arriving are
        // dispatched past the timeout.
        if (CurrentClock().NowMs() - start >= timeoutMs) return false;
        user::IdleWait();
    }
}

void PumpPending() {
    win::MSG m;
    do {
        while (win::PeekMessageA(&m, nullptr, 0, 0, win::PM_REMOVE)) {
            if (m.message == win::WM_QUIT) {
                // The quit is posted again, with its exit code, so an outer loop still sees it.
                win::PostQuitMessage(static_cast<int>(m.wParam));
                return;
            }
            win::TranslateMessage(&m);
            win::DispatchMessageA(&m);
        }
        // Nothing left: the loop would wait here, so repaints held back come now.
    } while (user::ReleaseHeldPaints());
}

win::HWND FindTopLevel(const std::string& caption) { return win::FindWindowA(nullptr, caption.c_str()); }

std::string TextOf(win::HWND hwnd) {
    char buf[1024];
    // Captions longer than the buffer come back cut short.
    win::GetWindowTextA(hwnd, buf, sizeof buf);
    return buf;
}

bool IsShown(win::HWND hwnd) { return win::IsWindowVisible(hwnd) != 0; }

bool IsEnabled(win::HWND hwnd) { return win::IsWindowEnabled(hwnd) != 0; }

std::vector<std::string> ListLines(win::HWND list) {
    std::vector<std::string> out;
    const auto n = win::SendMessageA(list, win::LB_GETCOUNT, 0, 0);
    for (win::LRESULT i = 0; i < n; ++i) {
        const auto len = win::SendMessageA(list, win::LB_GETTEXTLEN, static_cast<win::WPARAM>(i), 0);
        // One extra byte for the NUL that LB_GETTEXT writes; a negative length is treated as 0.
        std::string s(static_cast<size_t>(std::max<win::LRESULT>(len, 0)) + 1, '\0');
        win::SendMessageA(list, win::LB_GETTEXT, static_cast<win::WPARAM>(i), reinterpret_cast<win::LPARAM>(s.data()));
        // Drops the NUL so the string holds only the item's text.
        s.resize(static_cast<size_t>(std::max<win::LRESULT>(len, 0)));
        out.push_back(s);
    }
    return out;
}

win::POINT CentreOf(win::HWND hwnd) {
    win::RECT r{};
    win::GetWindowRect(hwnd, &r);
    // Integer halves of the window's screen rectangle: left 10 and right 21 give x 15.
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

namespace {
void Describe(std::ostringstream& o, win::HWND h, int depth) {
    char cls[64] = "";
    win::GetClassNameA(h, cls, sizeof cls);
    win::RECT r{};
    win::GetWindowRect(h, &r);
    o << std::string(static_cast<size_t>(depth) * 2, ' ') << cls << " #" << win::GetDlgCtrlID(h) << " \"" << TextOf(h)
      << "\"" << (IsShown(h) ? " shown" : " hidden") << (IsEnabled(h) ? "" : " disabled") << " (" << r.left << ","
      << r.top << ")-(" << r.right << "," << r.bottom << ")\n";
    // Children in GW_CHILD then GW_HWNDNEXT order, each indented two spaces more than its parent.
    for (win::HWND c = win::GetWindow(h, win::GW_CHILD); c; c = win::GetWindow(c, win::GW_HWNDNEXT)) Describe(o, c, depth + 1);
}
} // namespace

std::string DescribeTree(win::HWND root) {
    std::ostringstream o;
    if (root) Describe(o, root, 0);
    return o.str();
}

bool SaveScreen(const std::filesystem::path& file) { return SaveScreenshot(file).ok(); }

namespace {
// What of a window the screen shows: its rectangle, or only its region's box when it is shaped
// (not the desktop around it).
bool ShownBox(win::HWND hwnd, win::RECT* r) {
    if (!win::GetWindowRect(hwnd, r)) return false;
    // GetWindowRgn copies into an existing region, so an empty one is made first.
    win::HRGN shape = win::CreateRectRgn(0, 0, 0, 0);
    win::RECT box{};
    // The region box is relative to the window's corner: a window at (100,50) with box
    // (10,10)-(60,40) shows (110,60)-(160,90).
    if (win::GetWindowRgn(hwnd, shape) != 0 && win::GetRgnBox(shape, &box) != 0 &&
        box.right > box.left && box.bottom > box.top) {
        const win::RECT shaped{r->left + box.left, r->top + box.top, r->left + box.right, r->top + box.bottom};
        win::IntersectRect(r, r, &shaped);
    }
    // Deleted whether or not the window had a region.
    win::DeleteObject(shape);
    return true;
}
} // namespace

bool SaveWindow(const std::filesystem::path& file, win::HWND hwnd) { return SaveWindows(file, {hwnd}); }

bool SaveWindows(const std::filesystem::path& file, std::initializer_list<win::HWND> windows) {
    win::RECT all{};
    bool any = false;
    for (win::HWND hwnd : windows) {
        win::RECT r{};
        // Null windows and windows whose rectangle cannot be read add nothing.
        if (!hwnd || !ShownBox(hwnd, &r)) continue;
        // The first shown box starts the union; later ones widen it.
        if (any) win::UnionRect(&all, &all, &r);
        else all = r;
        any = true;
    }
    // When no window gave a box, no screenshot is taken and the result is false.
    return any && SaveScreenshot(file, &all).ok();
}

} // namespace platform::automation
