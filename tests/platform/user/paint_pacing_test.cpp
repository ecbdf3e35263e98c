// A label whose text changes faster than frames repaints once a frame interval, and every
// frame, screenshot and idle moment shows its last text all the same.
#include <string>

#include "platform/display/presenter.h"
#include "platform/display/screen.h"
#include "platform/display/screenshot.h"
#include "tests/platform/user/user_fixture.h"

namespace platform::user::testing {
namespace {

constexpr win::RECT kLabel{20, 30, 320, 48}; // on the screen; the parent sits at 0, 0

// The label's pixels as the screen holds them this moment (nothing carried out first).
std::vector<std::uint32_t> LabelPixelsNow() {
    const Screen& s = CurrentScreen();
    std::vector<std::uint32_t> out;
    for (int y = kLabel.top; y < kLabel.bottom; ++y) {
        for (int x = kLabel.left; x < kLabel.right; ++x) out.push_back(s.PixelAt(x, y));
    }
    return out;
}

// Keeps the label's pixels of every frame it shows.
class FramePresenter final : public Presenter {
  public:
    explicit FramePresenter(std::vector<std::vector<std::uint32_t>>* frames) : frames_(frames) {}
    const char* Name() const override { return "frames"; }
    void Present(const Screen&, const Region&) override { frames_->push_back(LabelPixelsNow()); }
    void WaitForInput(std::uint32_t maxWaitMs, std::vector<InputEvent>&) override { CurrentClock().IdleMs(maxWaitMs); }

  private:
    std::vector<std::vector<std::uint32_t>>* frames_;
};

int labelPaints = 0;
win::WNDPROC staticProc = nullptr;

win::LRESULT CountingLabelProc(win::HWND h, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
    if (m == win::WM_PAINT) ++labelPaints;
    return win::CallWindowProcA(staticProc, h, m, wp, lp);
}

class PaintPacingTest : public UserTest {
  protected:
    void SetUp() override {
        UserTest::SetUp();
        ResetScreen();
        SetPresenter(std::make_unique<FramePresenter>(&frames_));
        top_ = TopLevel(0, 0, 400, 100);
        label_ = win::CreateWindowExA(0, "Static", "", win::WS_CHILD | win::WS_VISIBLE | win::SS_LEFT, kLabel.left,
                                      kLabel.top, kLabel.right - kLabel.left, kLabel.bottom - kLabel.top, top_,
                                      nullptr, nullptr, nullptr);
        staticProc = reinterpret_cast<win::WNDPROC>(
            win::SetWindowLongPtrA(label_, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(&CountingLabelProc)));
        // The last text, painted on its own well apart from anything else: what must show.
        Settle();
        SetText(Path(kChanges - 1));
        Settle();
        expected_ = LabelPixelsNow();
        SetText("");
        Settle();
        frames_.clear();
        labelPaints = 0;
    }
    void TearDown() override {
        SetPresenter(MakeOffscreenPresenter());
        UserTest::TearDown();
    }
    static std::string Path(int i) { return "C:\\DATA\\FOLDER" + std::to_string(i % 7) + "\\FILE" + std::to_string(i) + ".EXE"; }
    void SetText(const std::string& text) { win::SetWindowTextA(label_, text.c_str()); }
    // Everything delivered, then a frame interval later.
    void Settle() {
        Pump();
        clock_->Advance(100);
        Pump();
    }
    // What the scan does between two files: handle what is queued, without ever waiting.
    static void Pump() {
        win::MSG m;
        while (win::PeekMessageA(&m, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessageA(&m);
    }
    // The label set to each path in turn with the queue pumped after each, all within one frame
    // interval.
    void ChangeManyTimes() {
        for (int i = 0; i < kChanges; ++i) {
            SetText(Path(i));
            Pump();
        }
    }

    static constexpr int kChanges = 50;
    std::vector<std::vector<std::uint32_t>> frames_;
    std::vector<std::uint32_t> expected_;
    win::HWND top_ = nullptr;
    win::HWND label_ = nullptr;
};

TEST_F(PaintPacingTest, ALabelChangedManyTimesPaintsOnceAndTheNextFrameShowsItsLastText) {
    ChangeManyTimes();
    // The first change paints at once and a frame shows it; the next is the first of a new
    // interval and paints at once too; the other 48 wait.
    EXPECT_EQ(labelPaints, 2);
    ASSERT_NE(LabelPixelsNow(), expected_);
    ASSERT_TRUE(frames_.empty() || frames_.back() != expected_);
    const std::size_t before = frames_.size();
    clock_->Advance(FrameIntervalMs());
    Pump(); // the pump's look at the presenter shows the frame
    ASSERT_EQ(frames_.size(), before + 1);
    EXPECT_EQ(frames_.back(), expected_);
    EXPECT_EQ(labelPaints, 3);
    // The paint the frame carried out counts for the new interval: a change right after the
    // frame waits for the next one.
    SetText(Path(3));
    Pump();
    EXPECT_EQ(labelPaints, 3);
}

TEST_F(PaintPacingTest, AScreenshotShowsTheLastTextAtOnce) {
    const std::uint64_t start = clock_->NowMs();
    ChangeManyTimes();
    const Picture shot = CaptureScreen(&kLabel);
    EXPECT_EQ(shot.pixels, expected_);
    EXPECT_EQ(clock_->NowMs(), start);
    EXPECT_EQ(labelPaints, 3);
}

TEST_F(PaintPacingTest, HeldPaintsComeAsWmPaintWhenTheQueueGoesIdle) {
    const std::uint64_t start = clock_->NowMs();
    ChangeManyTimes();
    ASSERT_NE(LabelPixelsNow(), expected_);
    win::MSG m;
    ASSERT_TRUE(win::GetMessageA(&m, nullptr, 0, 0)); // would wait: the held paint comes instead
    EXPECT_EQ(m.message, win::WM_PAINT);
    EXPECT_EQ(m.hwnd, label_);
    EXPECT_EQ(clock_->NowMs(), start);
    win::DispatchMessageA(&m);
    EXPECT_EQ(LabelPixelsNow(), expected_);
    EXPECT_FALSE(win::PeekMessageA(&m, nullptr, 0, 0, win::PM_REMOVE));
}

TEST_F(PaintPacingTest, OtherMessagesStillComeFirstAndAHeldPaintWaitsAtMostTwoIntervals) {
    SetPresenter(MakeOffscreenPresenter()); // a loop that never gets to show a frame
    ChangeManyTimes();
    win::PostMessageA(top_, win::WM_USER, 0, 0);
    win::MSG m;
    ASSERT_TRUE(win::PeekMessageA(&m, nullptr, 0, 0, win::PM_REMOVE));
    EXPECT_EQ(m.message, win::WM_USER);
    EXPECT_FALSE(win::PeekMessageA(&m, nullptr, 0, 0, win::PM_NOREMOVE)); // held
    const int paints = labelPaints;
    // Peeks from inside an idle handler never reach the presenter: no frame, yet the paint comes.
    const int id = AddIdleHandler([&] {
        clock_->Advance(2 * FrameIntervalMs());
        EXPECT_TRUE(win::PeekMessageA(&m, nullptr, 0, 0, win::PM_REMOVE));
        return false;
    });
    RunIdleHandlers();
    RemoveIdleHandler(id);
    EXPECT_EQ(m.message, win::WM_PAINT);
    EXPECT_EQ(m.hwnd, label_);
    EXPECT_EQ(labelPaints, paints);
}

} // namespace
} // namespace platform::user::testing
