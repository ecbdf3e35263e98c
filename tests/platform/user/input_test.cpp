/*
 * Tests how raw mouse, keyboard and wheel input and host requests reach windows: hit testing
 * against window regions, capture, focus order, disabled and transparent controls, caption drags,
 * Alt+F4, host close requests and the cursor handed to the presenter. Each test builds windows
 * through the UserTest fixture, clears the message log, feeds input through Input, PostInput,
 * InjectInput or an automation::Script, pumps pending messages and then counts what each window
 * received with Seen_. The log is cleared after the windows are set up, so only messages caused by
 * the input are counted.
 */
#include "platform/display/automation.h"
#include "platform/display/presenter.h"
#include "platform/user/cursors.h"
#include "tests/platform/user/user_fixture.h"

#include <string>

namespace platform::user::testing {
namespace {

using InputTest = UserTest;

TEST_F(InputTest, ClicksFollowTheWindowRegionNotItsRectangle) {
    win::HWND below = TopLevel(0, 0, 200, 200);
    win::HWND shaped = TopLevel(50, 50, 100, 100);
    // Only the left half of the upper window is part of it.
    ASSERT_TRUE(win::SetWindowRgn(shaped, win::CreateRectRgn(0, 0, 50, 100), win::TRUE));
    Log().clear();
    // (60,60) lies 10 pixels into the shaped window on each axis, inside its 50-wide region, so
    // this press goes to it as client point (10,10).
    Input(RawInput::Kind::MouseDown, {60, 60});
    Input(RawInput::Kind::MouseUp, {60, 60});
    // (130,60) is 80 pixels into the shaped window, past its region, so the press falls through to
    // the window below, whose origin is the screen's, leaving the point unchanged.
    Input(RawInput::Kind::MouseDown, {130, 60});
    Input(RawInput::Kind::MouseUp, {130, 60});
    automation::PumpPending();
    auto onShaped = Seen_(shaped, win::WM_LBUTTONDOWN);
    auto onBelow = Seen_(below, win::WM_LBUTTONDOWN);
    ASSERT_EQ(onShaped.size(), 1u);
    ASSERT_EQ(onBelow.size(), 1u);
    EXPECT_EQ(onShaped[0].lParam, win::MAKELPARAM(10, 10)); // client coordinates
    EXPECT_EQ(onBelow[0].lParam, win::MAKELPARAM(130, 60));
    EXPECT_EQ(win::WindowFromPoint({130, 60}), below);
}

TEST_F(InputTest, CaptureTakesTheMouseWhereverItIsAndReleaseTellsTheWindow) {
    win::HWND a = TopLevel(0, 0, 100, 100);
    win::HWND b = TopLevel(200, 0, 100, 100);
    win::SetCapture(a);
    Log().clear();
    // The point is over b, but capture sends the move to a; a sits at the screen origin, so its
    // client point equals the screen point (250,50).
    Input(RawInput::Kind::MouseMove, {250, 50});
    automation::PumpPending();
    ASSERT_EQ(Seen_(a, win::WM_MOUSEMOVE).size(), 1u);
    EXPECT_EQ(Seen_(a, win::WM_MOUSEMOVE)[0].lParam, win::MAKELPARAM(250, 50));
    EXPECT_TRUE(Seen_(b, win::WM_MOUSEMOVE).empty());
    win::ReleaseCapture();
    // Checked without pumping: releasing capture tells the old window at once.
    EXPECT_EQ(Seen_(a, win::WM_CAPTURECHANGED).size(), 1u);
    EXPECT_EQ(win::GetCapture(), nullptr);
    Input(RawInput::Kind::MouseMove, {251, 50});
    automation::PumpPending();
    EXPECT_EQ(Seen_(b, win::WM_MOUSEMOVE).size(), 1u);
}

TEST_F(InputTest, FocusMoveTellsTheOldWindowFirstAndKeysGoToTheFocus) {
    win::HWND top = TopLevel(0, 0, 200, 100);
    win::HWND one = Child(top, 1, 0, 0, 50, 20);
    win::HWND two = Child(top, 2, 60, 0, 50, 20);
    win::SetFocus(one);
    Log().clear();
    // SetFocus returns the window that held the focus, and the log then holds exactly the
    // kill-focus message to the old window, followed by the set-focus message to the new one.
    EXPECT_EQ(win::SetFocus(two), one);
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].hwnd, one);
    EXPECT_EQ(Log()[0].msg, win::WM_KILLFOCUS);
    EXPECT_EQ(Log()[1].hwnd, two);
    EXPECT_EQ(Log()[1].msg, win::WM_SETFOCUS);
    EXPECT_EQ(Log()[1].wParam, reinterpret_cast<win::WPARAM>(one));
    Input(RawInput::Kind::KeyDown, {}, 'A');
    automation::PumpPending();
    ASSERT_EQ(Seen_(two, win::WM_KEYDOWN).size(), 1u);
    ASSERT_EQ(Seen_(two, win::WM_CHAR).size(), 1u);
    // A plain key-down of 'A' with no shift held turns into the lower-case character.
    EXPECT_EQ(Seen_(two, win::WM_CHAR)[0].wParam, static_cast<win::WPARAM>('a'));
    // Disabling the focus window takes the focus away.
    win::EnableWindow(two, win::FALSE);
    EXPECT_EQ(win::GetFocus(), nullptr);
    EXPECT_EQ(Seen_(two, win::WM_ENABLE).size(), 1u);
}

TEST_F(InputTest, DisabledWindowGetsNoClicksAndStaticsLetClicksThrough) {
    win::HWND top = TopLevel(0, 0, 200, 100);
    win::HWND label = win::CreateWindowExA(0, "Static", "text", win::WS_CHILD | win::WS_VISIBLE, 10, 10, 80, 20, top,
                                           nullptr, nullptr, nullptr);
    ASSERT_NE(label, nullptr);
    Log().clear();
    Input(RawInput::Kind::MouseDown, {20, 15});
    automation::PumpPending();
    // The static answers HTTRANSPARENT: the press lands on the window beneath it.
    EXPECT_EQ(Seen_(top, win::WM_LBUTTONDOWN).size(), 1u);
    win::EnableWindow(top, win::FALSE);
    // Once top is disabled, the second press is not delivered, so the count stays at the single
    // press from before.
    Input(RawInput::Kind::MouseUp, {20, 15});
    Input(RawInput::Kind::MouseDown, {20, 15});
    automation::PumpPending();
    EXPECT_EQ(Seen_(top, win::WM_LBUTTONDOWN).size(), 1u);
}

TEST_F(InputTest, PressOnTheCaptionMovesTheWindowUntilTheButtonIsReleased) {
    win::HWND w = TopLevel(100, 100, 200, 120, win::WS_POPUP | win::WS_CAPTION | win::WS_VISIBLE);
    win::POINT grab{150, 110}; // in the caption bar
    Input(RawInput::Kind::MouseMove, grab);
    Input(RawInput::Kind::MouseDown, grab);
    Input(RawInput::Kind::MouseMove, {170, 140});
    Input(RawInput::Kind::MouseMove, {190, 160});
    Input(RawInput::Kind::MouseUp, {190, 160});
    Input(RawInput::Kind::MouseMove, {300, 300}); // after the release: no more moving
    automation::PumpPending();
    win::RECT r;
    win::GetWindowRect(w, &r);
    // The drag moves the window by the mouse's travel while the button is held: (150,110) to
    // (190,160) is (+40,+50), so the left edge goes from 100 to 140 and the top from 100 to 150;
    // the move after the release adds nothing.
    EXPECT_EQ(r.left, 140);
    EXPECT_EQ(r.top, 150);
    EXPECT_EQ(r.right - r.left, 200);
}

TEST_F(InputTest, CaptionDragSeesInputThatArrivesWhileItRuns) {
    // The person's moves and release come one by one while the drag loop is running (from the
    // presenter, or here from scripted steps), not all queued before it starts.
    win::HWND w = TopLevel(100, 100, 200, 120, win::WS_POPUP | win::WS_CAPTION | win::WS_VISIBLE);
    automation::Script script;
    script.MoveTo({150, 110}).Press({150, 110}).MoveTo({170, 140}).MoveTo({190, 160}).Release({190, 160});
    // Each scripted step runs while pumping, so the drag loop has to read input as it arrives; the
    // 5000 ms limit keeps a stuck loop from hanging the test. The expected numbers are those of
    // the queued version.
    ASSERT_TRUE(automation::PumpUntil([&] { return script.Done(); }, 5000));
    win::RECT r;
    win::GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 140);
    EXPECT_EQ(r.top, 150);
}

TEST_F(InputTest, AltF4ClosesTheTopLevelWindowNotTheFocusedChild) {
    win::HWND top = TopLevel(0, 0, 200, 100);
    win::HWND child = Child(top, 1, 10, 10, 50, 20);
    win::SetFocus(child);
    Log().clear();
    Input(RawInput::Kind::KeyDown, {}, win::VK_MENU);
    Input(RawInput::Kind::KeyDown, {}, win::VK_F4);
    Input(RawInput::Kind::KeyUp, {}, win::VK_F4);
    Input(RawInput::Kind::KeyUp, {}, win::VK_MENU);
    automation::PumpPending();
    EXPECT_TRUE(Seen_(child, win::WM_SYSCOMMAND).empty());
    ASSERT_EQ(Seen_(top, win::WM_SYSCOMMAND).size(), 1u);
    // The low four bits of a system command's wParam are masked off before comparing with
    // SC_CLOSE.
    EXPECT_EQ(Seen_(top, win::WM_SYSCOMMAND)[0].wParam & 0xFFF0, win::SC_CLOSE);
    EXPECT_EQ(Seen_(top, win::WM_CLOSE).size(), 1u);
    EXPECT_FALSE(win::IsWindow(top)); // the recorder's default answer to WM_CLOSE
}

TEST_F(InputTest, WheelGoesToTheWindowUnderTheMouseAndScrollsAListThreeLinesANotch) {
    win::HWND top = TopLevel(0, 0, 300, 200);
    win::HWND button = Child(top, 1, 220, 10, 60, 20);
    win::HWND list =
        win::CreateWindowExA(0, "ListBox", "", win::WS_CHILD | win::WS_VISIBLE | win::WS_VSCROLL,
                             10, 10, 200, 100, top, nullptr, nullptr, nullptr);
    for (int i = 0; i < 40; ++i) {
        const std::string line = "line " + std::to_string(i);
        win::SendMessageA(list, win::LB_ADDSTRING, 0, reinterpret_cast<win::LPARAM>(line.c_str()));
    }
    win::SendMessageA(list, win::LB_SETTOPINDEX, 20, 0);
    win::SetFocus(button); // the focus elsewhere, as on a dialog whose button was last pressed
    // Posts one wheel event at the given screen point, pumps it and returns the list's top line,
    // so each call shows the cumulative scroll.
    auto wheel = [&](win::POINT at, int delta) {
        RawInput in;
        in.kind = RawInput::Kind::Wheel;
        in.pt = at;
        in.wheelDelta = delta;
        PostInput(in);
        automation::PumpPending();
        return win::SendMessageA(list, win::LB_GETTOPINDEX, 0, 0);
    };
    // The focus is on the button, yet the wheel scrolls the list because the list is under the
    // mouse: one notch up moves the top line from 20 to 17, and two notches down from 17 to 23.
    EXPECT_EQ(wheel({50, 50}, win::WHEEL_DELTA), 17);      // one notch away: three lines up
    EXPECT_EQ(wheel({50, 50}, -2 * win::WHEEL_DELTA), 23); // two notches back: six down
    EXPECT_EQ(wheel({250, 150}, win::WHEEL_DELTA), 23);    // elsewhere: the list stays
    win::EnableWindow(top, win::FALSE);                    // under a modal dialog: nothing moves
    EXPECT_EQ(wheel({50, 50}, win::WHEEL_DELTA), 23);
}

TEST_F(InputTest, TheHostWindowsCloseRequestIsTheSystemCloseOfTheWindowInFront) {
    win::HWND top = TopLevel(0, 0, 200, 100);
    win::HWND child = Child(top, 1, 10, 10, 50, 20);
    win::SetActiveWindow(top);
    win::SetFocus(child);
    Log().clear();
    InputEvent close;
    close.type = InputEvent::Type::Quit;
    // No target window is set on close, so the request goes to the active top-level window, not to
    // the child that has the focus.
    InjectInput(close);
    automation::PumpPending();
    ASSERT_EQ(Seen_(top, win::WM_SYSCOMMAND).size(), 1u);
    EXPECT_EQ(Seen_(top, win::WM_SYSCOMMAND)[0].wParam & 0xFFF0, win::SC_CLOSE);
    EXPECT_FALSE(win::IsWindow(top));
    win::MSG m;
    // The close destroys the window without posting WM_QUIT.
    EXPECT_FALSE(win::PeekMessageA(&m, nullptr, win::WM_QUIT, win::WM_QUIT, win::PM_NOREMOVE)); // not a quit
}

// Tells what the window system asks it to show as the cursor.
class CursorRecorder final : public Presenter {
  public:
    explicit CursorRecorder(std::vector<CursorShape>* shown) : shown_(shown) {}
    const char* Name() const override { return "cursor recorder"; }
    void Present(const Screen&, const Region&) override {}
    // Lets the clock advance by the wait and reports no input, so pumping never blocks on a real
    // device.
    void WaitForInput(std::uint32_t ms, std::vector<InputEvent>&) override { CurrentClock().IdleMs(ms); }
    void ShowCursor(const CursorShape& shape) override { shown_->push_back(shape); }

  private:
    // Not owned: the test's vector must outlive this presenter, so the test installs another
    // presenter before reading the vector.
    std::vector<CursorShape>* shown_;
};

TEST_F(InputTest, TheCursorSetReachesTheScreenAsAStandardShapeOrAnImageWithItsHotSpot) {
    std::vector<CursorShape> shown;
    // Clearing the cursor before the recorder is installed makes the first arrow a change that
    // gets recorded.
    win::SetCursor(nullptr);
    SetPresenter(std::make_unique<CursorRecorder>(&shown));
    resources::IconImage hand;
    hand.width = 2;
    hand.height = 3;
    hand.hotX = 1;
    hand.hotY = 2;
    // One opaque black pixel for each of the 2×3 pixels.
    hand.argb.assign(6, 0xFF000000u);
    const win::HCURSOR loaded = NewIconHandle(hand);
    win::SetCursor(win::LoadCursorA(nullptr, win::IDC_ARROW));
    win::SetCursor(loaded);
    win::SetCursor(loaded); // no change, nothing new to show
    win::SetCursor(win::LoadCursorA(nullptr, win::IDC_HAND));
    SetPresenter(MakeOffscreenPresenter());
    ASSERT_EQ(shown.size(), 3u);
    // Standard cursors arrive as an id with no image; the loaded cursor arrives with standard 0
    // and carries its image, hot spot and handle instead.
    EXPECT_EQ(shown[0].standard, 32512);
    EXPECT_EQ(shown[1].standard, 0);
    ASSERT_NE(shown[1].image, nullptr);
    EXPECT_EQ(shown[1].image->hotX, 1);
    EXPECT_EQ(shown[1].image->hotY, 2);
    EXPECT_EQ(shown[1].handle, reinterpret_cast<std::uintptr_t>(loaded));
    EXPECT_EQ(shown[2].standard, 32649);
    win::DestroyCursor(loaded);
}

} // namespace
} // namespace platform::user::testing
