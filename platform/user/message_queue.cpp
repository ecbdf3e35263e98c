// Posting, peeking, getting and dispatching messages. Retrieval follows Windows' priorities:
// posted messages, then input, then the quit request, then WM_PAINT and last WM_TIMER, so
// painting and timers happen only when nothing else waits.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>

#include "platform/display/presenter.h"
#include "platform/kernel/clock.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "platform/user/window_state.h"

namespace platform::user {

namespace {

struct QueueState {
    std::deque<win::MSG> posted;
    std::deque<RawInput> input;
    std::deque<win::MSG> inputMessages; // input already turned into messages, not yet taken
    bool quit = false;
    int quitCode = 0;
    // The session ended: the quit request stays after it is taken, so every loop hears it -
    // a loop that takes it and goes on (a task that stops on it) leaves it for the next one
    // out, until the outermost loop ends the program.
    bool sessionEnded = false;
    std::map<int, std::shared_ptr<IdleHandler>> idle;
    int nextIdleId = 1;
    std::uint64_t idleSinceMs = 0; // start of the current stretch of fruitless waiting
    bool idling = false;
    int idleDepth = 0; // idle handlers running (they may nest through modal loops)
    bool handlersJustRan = false; // by the last peek, which found nothing and they did nothing
    bool polledOnce = false;      // a peek that found nothing has looked (real clock)...
    std::uint64_t lastPollMs = 0; // ...in this millisecond
    bool pollRequested = false;   // the next one looks all the same
    int rawInputScopes = 0;       // tracking loops running: input is theirs, not the windows'
    win::MSG last{};
};

QueueState& Q() {
    static QueueState q;
    return q;
}

bool Matches(const win::MSG& m, win::HWND hwnd, win::UINT lo, win::UINT hi) {
    if (hwnd && m.hwnd != hwnd && !win::IsChild(hwnd, m.hwnd)) return false;
    if (lo == 0 && hi == 0) return true;
    return m.message >= lo && m.message <= hi;
}

win::MSG Stamp(win::MSG m) {
    m.time = MessageTimeNow();
    win::GetCursorPos(&m.pt);
    return m;
}

bool TakeFrom(std::deque<win::MSG>& q, win::LPMSG out, win::HWND hwnd, win::UINT lo, win::UINT hi,
              bool remove) {
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (!Matches(*it, hwnd, lo, hi)) continue;
        *out = *it;
        if (remove) q.erase(it);
        return true;
    }
    return false;
}

} // namespace

win::DWORD MessageTimeNow() { return static_cast<win::DWORD>(CurrentClock().NowMs()); }

void PostInput(const RawInput& input) { Q().input.push_back(input); }

RawInputScope::RawInputScope() { ++Q().rawInputScopes; }
RawInputScope::~RawInputScope() { --Q().rawInputScopes; }
bool HasPendingInput() { return !Q().input.empty() || !Q().inputMessages.empty(); }

std::optional<RawInput> TakeRawInput() {
    if (Q().input.empty()) return std::nullopt;
    RawInput in = Q().input.front();
    Q().input.pop_front();
    UpdateKeyState(in);
    return in;
}

int AddIdleHandler(IdleHandler handler) {
    int id = Q().nextIdleId++;
    Q().idle.emplace(id, std::make_shared<IdleHandler>(std::move(handler)));
    return id;
}

void RemoveIdleHandler(int id) { Q().idle.erase(id); }

// The presenter's input of the next `waitMs` (0: what has come), queued; true when any came.
static bool QueuePresenterInput(std::uint32_t waitMs) {
    bool came = false;
    for (const InputEvent& e : PresentAndPoll(waitMs)) {
        came = true;
        RawInput in;
        in.pt = {e.x, e.y};
        in.button = e.button;
        in.wheelDelta = e.wheelDelta;
        in.vk = e.vk;
        switch (e.type) {
        case InputEvent::Type::MouseMove: in.kind = RawInput::Kind::MouseMove; break;
        case InputEvent::Type::MouseDown: in.kind = RawInput::Kind::MouseDown; break;
        case InputEvent::Type::MouseUp: in.kind = RawInput::Kind::MouseUp; break;
        case InputEvent::Type::MouseWheel: in.kind = RawInput::Kind::Wheel; break;
        case InputEvent::Type::KeyDown: in.kind = RawInput::Kind::KeyDown; break;
        case InputEvent::Type::KeyUp: in.kind = RawInput::Kind::KeyUp; break;
        case InputEvent::Type::Quit:
        case InputEvent::Type::Activate:
        case InputEvent::Type::Moved:
        case InputEvent::Type::Restored:
        case InputEvent::Type::Minimized:
            HandleHostRequest(e);
            continue;
        case InputEvent::Type::SessionEnd:
            Q().sessionEnded = true;
            win::PostQuitMessage(0);
            continue;
        }
        PostInput(in);
    }
    return came;
}

// A peek that finds nothing queued. A loop that only peeks - a long task that handles one
// message between its steps and never waits - must still see the person's input and show
// its frames, as Windows' PeekMessage takes in the input that arrived meanwhile; scripted
// input comes the same way, through the idle handlers. Not from inside an idle handler,
// which would run itself again.
//
// On the machine's real clock such a loop peeks thousands of times a millisecond, and a person
// (or a script standing in for one) cannot act that fast: the handlers and the presenter are
// looked at once a millisecond at most. On a virtual clock the loop's work takes no time at
// all, so there every empty peek looks. A handler that did something (a script's step done)
// is looked at again at once, as is one that asked for it (RequestIdlePoll).
static bool PollWhilePeeking() {
    if (Q().idleDepth > 0) return false;
    Clock& clock = CurrentClock();
    if (!clock.IsVirtual()) {
        const std::uint64_t now = clock.NowMs();
        if (Q().polledOnce && now == Q().lastPollMs && !Q().pollRequested) {
            Q().handlersJustRan = false;
            return false;
        }
        Q().polledOnce = true;
        Q().lastPollMs = now;
    }
    Q().pollRequested = false;
    const bool worked = RunIdleHandlers();
    if (worked) Q().pollRequested = true;
    const bool came = QueuePresenterInput(0);
    // A loop that waits next need not run the handlers again before time passes.
    Q().handlersJustRan = !worked && !came;
    return worked || came;
}

void RequestIdlePoll() { Q().pollRequested = true; }

bool RunIdleHandlers() {
    struct Depth {
        Depth() { ++Q().idleDepth; }
        ~Depth() { --Q().idleDepth; }
    } depth;
    bool worked = false;
    // A handler may add or remove handlers (a script step that ends its script).
    std::vector<int> ids;
    for (auto& [id, h] : Q().idle) ids.push_back(id);
    for (int id : ids) {
        auto it = Q().idle.find(id);
        if (it == Q().idle.end()) continue;
        // Held while it runs, so a handler that removes itself is not destroyed under itself.
        std::shared_ptr<IdleHandler> h = it->second;
        if ((*h)()) worked = true;
    }
    return worked;
}

void IdleWait() {
    // Before the loop waits, the window shows every change: held repaints come now.
    if (ReleaseHeldPaints()) {
        Q().idling = false;
        return;
    }
    const bool alreadyRan = Q().handlersJustRan;
    Q().handlersJustRan = false;
    if (!alreadyRan && RunIdleHandlers()) {
        Q().idling = false;
        return;
    }
    Clock& clock = CurrentClock();
    std::uint64_t now = clock.NowMs();
    if (!Q().idling) {
        Q().idling = true;
        Q().idleSinceMs = now;
    }
    std::uint64_t wait = 10;
    if (auto due = NextTimerDueMs()) wait = *due > now ? std::min<std::uint64_t>(*due - now, 10) : 0;
    const bool isVirtual = clock.IsVirtual();
    if (isVirtual) {
        // Virtual time: jump straight to the next timer. A loop that waits an hour of
        // virtual time for input that nothing will ever send is a test that hangs.
        if (auto due = NextTimerDueMs()) wait = *due > now ? *due - now : 0;
        if (now - Q().idleSinceMs > 3600 * 1000ull) {
            std::fprintf(stderr, "message loop: waiting for input that never comes (virtual clock)\n");
            std::abort();
        }
    }
    // The presenter shows what was painted and waits (really, or on the virtual clock) for
    // the person's input, which then queues like any other input.
    QueuePresenterInput(static_cast<std::uint32_t>(std::max<std::uint64_t>(wait, 1)));
    if (HasPendingInput()) Q().idling = false;
}

void DropPostedMessagesFor(win::HWND hwnd) {
    auto& p = Q().posted;
    p.erase(std::remove_if(p.begin(), p.end(), [&](const win::MSG& m) { return m.hwnd == hwnd; }),
            p.end());
    auto& im = Q().inputMessages;
    im.erase(std::remove_if(im.begin(), im.end(), [&](const win::MSG& m) { return m.hwnd == hwnd; }),
             im.end());
}

void ResetQueue() {
    Q().posted.clear();
    Q().input.clear();
    Q().inputMessages.clear();
    Q().quit = false;
    Q().quitCode = 0;
    Q().sessionEnded = false;
    Q().idling = false;
    ResetPaintPacing();
}

win::LRESULT Send(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w || !w->proc) return 0;
    return w->proc(hwnd, msg, wParam, lParam);
}

} // namespace platform::user

namespace win {

using namespace platform::user;

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return Send(hwnd, msg, wParam, lParam);
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    return Send(GetDlgItem(dialog, id), msg, wParam, lParam);
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !Find(hwnd)) return FALSE;
    Q().posted.push_back(Stamp(MSG{hwnd, msg, wParam, lParam, 0, {}}));
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    Q().quit = true;
    Q().quitCode = exitCode;
}

namespace {

BOOL LookForMessage(LPMSG msg, HWND hwnd, UINT lo, UINT hi, UINT removeMsg) {
    const bool remove = (removeMsg & PM_REMOVE) != 0;
    auto found = [&](const MSG& m) {
        Q().idling = false;
        Q().handlersJustRan = false;
        Q().last = m;
        return TRUE;
    };
    if (TakeFrom(Q().posted, msg, hwnd, lo, hi, remove)) return found(*msg);
    if (TakeFrom(Q().inputMessages, msg, hwnd, lo, hi, remove)) return found(*msg);
    while (Q().rawInputScopes == 0 && !Q().input.empty()) {
        RawInput in = Q().input.front();
        Q().input.pop_front();
        UpdateKeyState(in);
        auto m = TranslateRawInput(in);
        if (!m) continue;
        MSG stamped = Stamp(*m);
        if (Matches(stamped, hwnd, lo, hi)) {
            *msg = stamped;
            if (!remove) Q().inputMessages.push_front(stamped);
            return found(*msg);
        }
        Q().inputMessages.push_back(stamped);
    }
    if (Q().quit && (hwnd == nullptr) && ((lo == 0 && hi == 0) || (WM_QUIT >= lo && WM_QUIT <= hi))) {
        *msg = Stamp(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(Q().quitCode), 0, 0, {}});
        if (remove && !Q().sessionEnded) Q().quit = false;
        return found(*msg);
    }
    if ((lo == 0 && hi == 0) || (WM_PAINT >= lo && WM_PAINT <= hi)) {
        if (HWND p = NextWindowToPaint(hwnd)) {
            // WM_PAINT stays due until the window validates itself; it is never queued.
            *msg = Stamp(MSG{p, WM_PAINT, 0, 0, 0, {}});
            return found(*msg);
        }
    }
    if ((lo == 0 && hi == 0) || (WM_TIMER >= lo && WM_TIMER <= hi)) {
        if (TakeDueTimer(hwnd, msg, remove)) {
            *msg = Stamp(*msg);
            return found(*msg);
        }
    }
    return FALSE;
}

} // namespace

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT lo, UINT hi, UINT removeMsg) {
    if (!msg) return FALSE;
    for (;;) {
        if (LookForMessage(msg, hwnd, lo, hi, removeMsg)) return TRUE;
        if (!PollWhilePeeking()) return FALSE;
    }
}

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT lo, UINT hi) {
    for (;;) {
        if (PeekMessageA(msg, hwnd, lo, hi, PM_REMOVE)) return msg->message == WM_QUIT ? FALSE : TRUE;
        IdleWait();
    }
}

BOOL WaitMessage() {
    MSG m;
    while (!PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) IdleWait();
    return TRUE;
}

DWORD GetMessagePos() {
    const MSG& m = Q().last;
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(m.pt.x), static_cast<WORD>(m.pt.y)));
}

LONG GetMessageTime() { return static_cast<LONG>(Q().last.time); }

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, static_cast<UINT_PTR>(msg->wParam), msg->time);
        return 0;
    }
    if (!msg->hwnd) return 0;
    return Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

} // namespace win
