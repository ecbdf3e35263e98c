/*
 * Tests of the user-layer message queue. Sent messages reach the window procedure at once, while
 * posted ones wait in the queue. WM_PAINT and WM_TIMER come only after the posted messages, and
 * timers run on the fixture's virtual clock. A destroyed window leaves nothing behind, and a
 * session end makes every later loop see a quit. Each test builds windows of the fixture's
 * recording class, drives the queue with Peek, Get and Dispatch, and reads the shared log of what
 * the windows got. The last test swaps in a clock that moves only when written to, slept or idled,
 * to count idle looks.
 */
#include "platform/display/session_end.h"
#include "tests/platform/user/user_fixture.h"

namespace platform::user::testing {
namespace {

using MessageQueueTest = UserTest;

TEST_F(MessageQueueTest, SendRunsInTheCallerPostWaitsForTheLoop) {
    win::HWND w = TopLevel(0, 0, 50, 50);
    // Creation messages are dropped from the log, so only what the test sends or posts is counted.
    Log().clear();
    win::PostMessageA(w, win::WM_USER + 1, 7, 0);
    // The post has put the message in the queue without calling the procedure, so the log has
    // nothing of it yet; the send below is logged before SendMessageA returns.
    EXPECT_TRUE(Seen_(w, win::WM_USER + 1).empty());
    win::SendMessageA(w, win::WM_USER + 2, 0, 0);
    ASSERT_EQ(Seen_(w, win::WM_USER + 2).size(), 1u);

    win::MSG m;
    // The range WM_USER..WM_USER+10 leaves out the new window's pending WM_PAINT. A PM_NOREMOVE
    // peek leaves the message in place, so the PM_REMOVE peek returns the same one with its wParam
    // of 7, and a third peek finds the range empty.
    ASSERT_TRUE(win::PeekMessageA(&m, nullptr, win::WM_USER, win::WM_USER + 10, win::PM_NOREMOVE));
    EXPECT_EQ(m.message, win::WM_USER + 1u);
    ASSERT_TRUE(win::PeekMessageA(&m, nullptr, win::WM_USER, win::WM_USER + 10, win::PM_REMOVE));
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_FALSE(win::PeekMessageA(&m, nullptr, win::WM_USER, win::WM_USER + 10, win::PM_REMOVE));
}

TEST_F(MessageQueueTest, PaintComesOnlyWhenNothingElseIsQueued) {
    win::HWND w = TopLevel(10, 10, 60, 40);
    win::PostMessageA(w, win::WM_USER, 0, 0);
    win::PostMessageA(w, win::WM_USER + 1, 0, 0);
    std::vector<win::UINT> order;
    win::MSG m;
    // The window has needed painting since it was created, yet its WM_PAINT comes only after both
    // posted messages are taken.
    while (win::PeekMessageA(&m, nullptr, 0, 0, win::PM_REMOVE)) {
        order.push_back(m.message);
        win::DispatchMessageA(&m); // the default WM_PAINT validates the window
    }
    EXPECT_EQ(order, (std::vector<win::UINT>{win::WM_USER, win::WM_USER + 1, win::WM_PAINT}));
    // Validated: no second WM_PAINT until something invalidates the window again.
    EXPECT_FALSE(win::PeekMessageA(&m, nullptr, 0, 0, win::PM_REMOVE));
    // A null rectangle invalidates the whole client area, which makes a paint available once more.
    win::InvalidateRect(w, nullptr, win::TRUE);
    ASSERT_TRUE(win::PeekMessageA(&m, nullptr, 0, 0, win::PM_REMOVE));
    EXPECT_EQ(m.message, win::WM_PAINT);
}

TEST_F(MessageQueueTest, TimerFiresOnTheVirtualClockAfterPaintingAndPostedMessages) {
    win::HWND w = TopLevel(0, 0, 30, 30);
    const std::uint64_t start = clock_->NowMs();
    // Timer id 100 with a period of 100 ms; a zero return would mean the timer was not set.
    ASSERT_NE(win::SetTimer(w, 100, 100, nullptr), 0u);
    win::MSG m;
    std::vector<win::UINT> order;
    // GetMessageA would wait when nothing is queued; on the virtual clock that wait moves time
    // forward to the timer. The first message is the window's pending paint, then the timer.
    while (win::GetMessageA(&m, nullptr, 0, 0)) {
        order.push_back(m.message);
        win::DispatchMessageA(&m);
        if (m.message == win::WM_TIMER) {
            EXPECT_EQ(m.wParam, 100u);
            // The virtual time since SetTimer lies between one period and 150 ms.
            EXPECT_GE(clock_->NowMs() - start, 100u);
            EXPECT_LT(clock_->NowMs() - start, 150u);
            // The WM_USER posted here is taken before the WM_QUIT posted after it, and that quit
            // makes GetMessageA return false and end the loop.
            win::PostMessageA(w, win::WM_USER, 0, 0);
            win::KillTimer(w, 100);
            win::PostQuitMessage(3);
        }
    }
    // After the loop m holds the WM_QUIT, whose wParam is the code given to PostQuitMessage.
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_EQ(order, (std::vector<win::UINT>{win::WM_PAINT, win::WM_TIMER, win::WM_USER}));
}

TEST_F(MessageQueueTest, KilledTimerAndDestroyedWindowProduceNothing) {
    win::HWND w = TopLevel(0, 0, 30, 30);
    win::SetTimer(w, 1, 50, nullptr);
    win::PostMessageA(w, win::WM_USER, 0, 0);
    // Destroying the window takes away its posted WM_USER and its timer: 200 ms is four periods of
    // 50, yet no WM_TIMER comes.
    win::DestroyWindow(w);
    clock_->Advance(200);
    win::MSG m;
    EXPECT_FALSE(win::PeekMessageA(&m, nullptr, 0, 0, win::PM_REMOVE));
    EXPECT_FALSE(win::IsWindow(w));
    EXPECT_EQ(win::SendMessageA(w, win::WM_USER, 0, 0), 0);
}

TEST_F(MessageQueueTest, SessionEndIsHeardByEveryLoopOutToTheOutermost) {
    // Session-end state outlives a test, so it is reset before and after.
    ResetSessionEnd();
    bool noted = false;
    OnSessionEnd([&] { noted = true; });
    win::HWND w = TopLevel(0, 0, 50, 50);
    // Validating first keeps the new window's WM_PAINT out of the order checked below.
    win::ValidateRect(w, nullptr);
    win::PostMessageA(w, win::WM_USER, 0, 0);
    NoteDisplayLost("the display :9 went away");
    win::MSG m;
    // What was queued first still comes first.
    ASSERT_TRUE(win::PeekMessageA(&m, nullptr, 0, 0, win::PM_REMOVE));
    EXPECT_EQ(m.message, win::WM_USER);
    // A busy task's pump takes the quit request and goes on (stopping its work)...
    ASSERT_TRUE(win::PeekMessageA(&m, nullptr, 0, 0, win::PM_REMOVE));
    EXPECT_EQ(m.message, win::WM_QUIT);
    EXPECT_TRUE(noted);
    // ...and the loops outside it hear the request too, however many.
    EXPECT_FALSE(win::GetMessageA(&m, nullptr, 0, 0));
    EXPECT_FALSE(win::GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(SessionEndReason(), "the display :9 went away");
    ResetSessionEnd();
}

// A clock of the real kind whose time the test sets: the machine's work takes time on it.
class SteppedClock final : public Clock {
  public:
    // Reads and moves the test's own counter through the pointer, so the test can set the time by
    // writing to it, and sleeping or idling adds to the same counter. The counter must outlive the
    // clock's use.
    explicit SteppedClock(std::uint64_t* now) : now_(now) {}
    std::uint64_t NowMs() const override { return *now_; }
    void SleepMs(std::uint32_t ms) override { *now_ += ms; }
    void IdleMs(std::uint32_t ms) override { *now_ += ms; }

  private:
    std::uint64_t* now_;
};

// Counts how often 100 empty peeks run an idle handler. On the virtual clock each peek runs it. On
// the stepped clock no time passes between the peeks, so only the first one runs it.
TEST_F(MessageQueueTest, ABusyLoopLooksForInputOnEveryPeekOnTheVirtualClockAndOnceAMillisecondOtherwise) {
    struct Case {
        bool virtualClock;
        int lookedBeforeTimePasses; // of 100 empty peeks
    };
    for (const Case c : {Case{true, 100}, Case{false, 1}}) {
        std::uint64_t now = 5000;
        // Only the stepped case replaces the clock; the virtual case leaves now unused.
        if (!c.virtualClock) SetClock(std::make_unique<SteppedClock>(&now));
        int looked = 0;
        const int id = AddIdleHandler([&] {
            ++looked;
            return false;
        });
        win::MSG m;
        for (int i = 0; i < 100; ++i) EXPECT_FALSE(win::PeekMessageA(&m, nullptr, 0, 0, win::PM_REMOVE));
        EXPECT_EQ(looked, c.lookedBeforeTimePasses) << c.virtualClock;
        // What a look brings (a scripted step's message) comes with the first peek a millisecond on.
        if (!c.virtualClock) {
            RemoveIdleHandler(id);
            const int key = AddIdleHandler([&] {
                ++looked;
                win::PostMessageA(nullptr, win::WM_USER, 0, 0);
                return true;
            });
            // Still the same millisecond as the first look, so this peek runs no handler and finds
            // nothing.
            EXPECT_FALSE(win::PeekMessageA(&m, nullptr, 0, 0, win::PM_REMOVE));
            now += 1;
            // One millisecond on, the peek runs the new handler, which posts WM_USER, and this
            // same peek returns that message; looked goes from 1 to 2.
            EXPECT_TRUE(win::PeekMessageA(&m, nullptr, 0, 0, win::PM_REMOVE));
            EXPECT_EQ(m.message, win::WM_USER);
            EXPECT_EQ(looked, 2);
            RemoveIdleHandler(key);
            // The fixture's virtual clock comes back before now goes out of scope at the end of
            // the iteration.
            UseVirtualClock();
        } else {
            RemoveIdleHandler(id);
        }
    }
}

} // namespace
} // namespace platform::user::testing
