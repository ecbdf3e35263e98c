/*
 * Drives the display pump PresentAndPoll on a virtual clock, with a presenter that only counts
 * frames. The tests check that repainting faster than sixty times a second shows at most sixty
 * frames, and that a pending frame ends an idle wait early. They also check that injected input
 * comes back in order without waiting, and that a stop signal becomes one session-end event. The
 * fixture installs the counting presenter and flushes the first frame before each test, then puts
 * an offscreen presenter back afterwards.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "platform/display/presenter.h"
#include "platform/display/screen.h"
#include "platform/display/session_end.h"
#include "platform/gdi/win_gdi.h"
#include "platform/gdi/window_dc.h"
#include "platform/kernel/clock.h"

namespace {

using platform::InputEvent;

// Counts what the pump shows, without a window.
class CountingPresenter final : public platform::Presenter {
  public:
    explicit CountingPresenter(int* frames) : frames_(frames) {}
    const char* Name() const override { return "counting"; }
    void Present(const platform::Screen&, const platform::Region&) override { ++*frames_; }
    // Idles the clock for the whole wait it is given and reports no input.
    void WaitForInput(std::uint32_t maxWaitMs, std::vector<InputEvent>&) override {
        platform::CurrentClock().IdleMs(maxWaitMs);
    }

  private:
    int* frames_;
};

class PresenterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clock_ = &platform::UseVirtualClock();
        platform::ResetScreen();
        platform::SetPresenter(std::make_unique<CountingPresenter>(&frames_));
        platform::PresentAndPoll(0); // the fresh screen's first frame
        frames_ = 0;
        // Moving the clock 100 ms past the flushed frame lets a test's first paint be shown at
        // once, as APendingFrameCutsTheIdleWaitShort expects.
        clock_->Advance(100);
    }
    // The counting presenter points at frames_, which goes away with the fixture, so the presenter
    // is replaced before that happens.
    void TearDown() override { platform::SetPresenter(platform::MakeOffscreenPresenter()); }

    void PaintSomething(int i) {
        HDCGuard dc;
        // A 5x5 square at x = i % 100, black for odd i and white for even i, so successive calls
        // change the screen.
        const win::RECT r{i % 100, 0, i % 100 + 5, 5};
        win::FillRect(dc.dc, &r, static_cast<win::HBRUSH>(win::GetStockObject(i % 2 ? win::BLACK_BRUSH : win::WHITE_BRUSH)));
    }
    struct HDCGuard {
        win::HDC dc = platform::gdi::CreateWindowDc({nullptr, {0, 0}, platform::Region(0, 0, 1024, 768)});
        ~HDCGuard() { platform::gdi::DestroyWindowDc(dc); }
    };

    platform::VirtualClock* clock_ = nullptr;
    int frames_ = 0;
};

TEST_F(PresenterTest, PaintingFasterThanSixtyFramesASecondShowsAtMostSixty) {
    // One second of a label repainted every 2 ms, with the pump running between paints.
    for (int i = 0; i < 500; ++i) {
        PaintSomething(i);
        platform::PresentAndPoll(0);
        // 500 paints 2 ms apart span 1000 ms, which is one second.
        clock_->Advance(2);
    }
    EXPECT_LE(frames_, 60);
    EXPECT_GE(frames_, 50); // and it does keep showing
}

TEST_F(PresenterTest, APendingFrameCutsTheIdleWaitShort) {
    PaintSomething(1);
    platform::PresentAndPoll(0); // shown at once
    PaintSomething(2);
    EXPECT_EQ(frames_, 1);
    const auto before = clock_->NowMs();
    platform::PresentAndPoll(1000);
    EXPECT_EQ(frames_, 2);
    // 17 ms is about one frame at sixty a second (1000 / 60 is near 16.7).
    EXPECT_LE(clock_->NowMs() - before, 17u); // woke for the frame
    const auto idle = clock_->NowMs();
    platform::PresentAndPoll(1000); // nothing to show: the whole wait passes
    EXPECT_EQ(clock_->NowMs() - idle, 1000u);
    EXPECT_EQ(frames_, 2);
}

TEST_F(PresenterTest, InjectedInputComesBackInOrderWithoutWaiting) {
    InputEvent down;
    down.type = InputEvent::Type::MouseDown;
    down.x = 40;
    down.y = 50;
    InputEvent key;
    key.type = InputEvent::Type::KeyDown;
    key.vk = 27;
    platform::InjectInput(down);
    platform::InjectInput(key);
    const auto before = clock_->NowMs();
    const auto events = platform::PresentAndPoll(5000);
    // Injected input is returned without any wait, even though 5000 ms were allowed.
    EXPECT_EQ(clock_->NowMs(), before);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEvent::Type::MouseDown);
    EXPECT_EQ(events[0].x, 40);
    EXPECT_EQ(events[1].vk, 27u);
    EXPECT_FALSE(platform::HasInjectedInput());
}

TEST_F(PresenterTest, StopSignalEndsTheSessionAndThePumpSaysSoOnce) {
    platform::ResetSessionEnd();
    platform::EndSessionOnStopSignals();
    EXPECT_TRUE(platform::PresentAndPoll(0).empty());
    std::raise(SIGTERM);
    const auto events = platform::PresentAndPoll(0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, InputEvent::Type::SessionEnd);
    // The session end is reported only once; the next poll is empty.
    EXPECT_TRUE(platform::PresentAndPoll(0).empty());
    EXPECT_EQ(platform::SessionEndReason(), "SIGTERM arrived");
    // Puts back default handling for the stop signals, so later tests in the process are not
    // affected by this one.
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) std::signal(signal, SIG_DFL);
    platform::ResetSessionEnd();
}

} // namespace
