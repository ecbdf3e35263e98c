// SetTimer / KillTimer on the machine's clock. A timer produces WM_TIMER only when the queue
// has nothing else; a timer that fell behind produces one message, not a burst (as on Windows).
#include <algorithm>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace platform::user {

namespace {

struct Timer {
    win::HWND hwnd;
    win::UINT_PTR id;
    std::uint64_t intervalMs;
    std::uint64_t dueMs;
    win::TIMERPROC proc;
};

std::vector<Timer>& Timers() {
    static std::vector<Timer> t;
    return t;
}

} // namespace

bool TakeDueTimer(win::HWND filter, win::MSG* out, bool remove) {
    if (Timers().empty()) return false; // a busy loop's every peek comes here
    const std::uint64_t now = CurrentClock().NowMs();
    Timer* best = nullptr;
    for (auto& t : Timers()) {
        if (t.dueMs > now) continue;
        if (filter && t.hwnd != filter && !win::IsChild(filter, t.hwnd)) continue;
        if (!best || t.dueMs < best->dueMs) best = &t;
    }
    if (!best) return false;
    *out = win::MSG{best->hwnd, win::WM_TIMER, static_cast<win::WPARAM>(best->id),
                    reinterpret_cast<win::LPARAM>(best->proc), 0, {}};
    if (remove) best->dueMs = now + best->intervalMs;
    return true;
}

std::optional<std::uint64_t> NextTimerDueMs() {
    std::optional<std::uint64_t> due;
    for (auto& t : Timers()) {
        if (!due || t.dueMs < *due) due = t.dueMs;
    }
    return due;
}

void KillTimersOf(win::HWND hwnd) {
    auto& v = Timers();
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
            v.end());
}

void ResetTimers() { Timers().clear(); }

} // namespace platform::user

namespace win {

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    using namespace platform::user;
    if (hwnd && !Find(hwnd)) return 0;
    // Windows raises intervals below 10 ms to 10 ms (USER_TIMER_MINIMUM).
    std::uint64_t interval = std::max<UINT>(elapseMs, 10);
    std::uint64_t due = platform::CurrentClock().NowMs() + interval;
    auto& v = Timers();
    if (!hwnd) {
        // A thread timer gets a fresh identifier.
        static UINT_PTR nextId = 0x7FF0;
        id = ++nextId;
    }
    for (auto& t : v) {
        if (t.hwnd == hwnd && t.id == id) {
            t.intervalMs = interval;
            t.dueMs = due;
            t.proc = proc;
            return hwnd ? 1 : id;
        }
    }
    v.push_back({hwnd, id, interval, due, proc});
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& v = platform::user::Timers();
    auto it = std::find_if(v.begin(), v.end(), [&](const auto& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == v.end()) return FALSE;
    v.erase(it);
    return TRUE;
}

} // namespace win
