/*
 * Tests how standard controls draw and react to input inside a popup parent whose procedure
 * owner-draws buttons, paints statics red and logs what it is asked. ParentProc appends each
 * WM_DRAWITEM item state to States() and each BN_CLICKED id to Clicks(). SetUp clears both logs,
 * registers the parent class once per process, and creates the parent and an owner-drawn button
 * with id 77. Input feeds raw mouse events, and Paint pumps pending work so that drawing requests
 * reach the parent before the checks read the logs or the screen.
 */
#include <string>

#include "platform/display/automation.h"
#include "platform/display/screen.h"
#include "platform/display/screenshot.h"
#include "tests/platform/user/user_fixture.h"

namespace platform::user::testing {
namespace {

// A parent that owner-draws its buttons and colours its statics red, recording what it is asked.
std::vector<win::UINT>& States() {
    // The logs are function-local statics so that ParentProc, which is only a plain procedure
    // pointer, can reach them.
    static std::vector<win::UINT> s;
    return s;
}
std::vector<int>& Clicks() {
    static std::vector<int> c;
    return c;
}

win::LRESULT ParentProc(win::HWND h, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
    // The brush is made on the first call and kept for every later test; a static paints its
    // background with the brush this procedure returns.
    static win::HBRUSH red = win::CreateSolidBrush(win::RGB(255, 0, 0));
    switch (msg) {
    case win::WM_DRAWITEM: States().push_back(reinterpret_cast<win::DRAWITEMSTRUCT*>(lp)->itemState); return win::TRUE;
    case win::WM_CTLCOLORSTATIC: return reinterpret_cast<win::LRESULT>(red);
    case win::WM_COMMAND:
        // The button's id comes in the low word of wParam and the notification in the high word.
        if (win::HIWORD(wp) == win::BN_CLICKED) Clicks().push_back(win::LOWORD(wp));
        return 0;
    default: return win::DefWindowProcA(h, msg, wp, lp);
    }
}

class ControlsTest : public UserTest {
  protected:
    void SetUp() override {
        UserTest::SetUp();
        States().clear();
        Clicks().clear();
        // Class registration lasts for the whole process, so the flag keeps later tests from
        // registering "Owner" a second time.
        static bool registered = false;
        if (!registered) {
            registered = true;
            win::WNDCLASSA wc{};
            wc.lpfnWndProc = ParentProc;
            wc.lpszClassName = "Owner";
            win::RegisterClassA(&wc);
        }
        parent_ = win::CreateWindowExA(0, "Owner", "owner", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                       nullptr, nullptr, nullptr);
        // For a child window the HMENU argument carries the control id, here 77, which comes back
        // in the low word of WM_COMMAND.
        button_ = win::CreateWindowExA(0, "Button", "B", win::WS_CHILD | win::WS_VISIBLE | win::BS_OWNERDRAW, 10, 10, 80,
                                       30, parent_, reinterpret_cast<win::HMENU>(static_cast<std::uintptr_t>(77)),
                                       nullptr, nullptr);
    }
    void Paint() { automation::PumpPending(); }
    win::HWND parent_ = nullptr;
    win::HWND button_ = nullptr;
};

TEST_F(ControlsTest, OwnerDrawnButtonIsAskedWithItsStateAndClicksOnReleaseInside) {
    Paint();
    ASSERT_FALSE(States().empty());
    EXPECT_EQ(States().back() & (win::ODS_SELECTED | win::ODS_DISABLED), 0u);
    // (20, 20) lies inside the button, which spans 10..90 by 10..40 in a parent placed at the
    // screen origin.
    Input(RawInput::Kind::MouseDown, {20, 20});
    Paint();
    EXPECT_TRUE(States().back() & win::ODS_SELECTED);
    EXPECT_TRUE(States().back() & win::ODS_FOCUS); // a press gives the button the focus
    EXPECT_TRUE(Clicks().empty());                 // nothing until the release
    Input(RawInput::Kind::MouseUp, {20, 20});
    Paint();
    EXPECT_EQ(Clicks(), std::vector<int>{77});
    EXPECT_FALSE(States().back() & win::ODS_SELECTED);
    // Released outside: no click.
    Input(RawInput::Kind::MouseDown, {20, 20});
    // Moving off the button before the release cancels the click, so the count stays at one.
    Input(RawInput::Kind::MouseMove, {200, 150});
    Input(RawInput::Kind::MouseUp, {200, 150});
    Paint();
    EXPECT_EQ(Clicks().size(), 1u);
    win::EnableWindow(button_, win::FALSE);
    Paint();
    // Disabling the button itself is what sets ODS_DISABLED in the state it is drawn with.
    EXPECT_TRUE(States().back() & win::ODS_DISABLED);
}

TEST_F(ControlsTest, OwnerDrawnButtonOfADisabledWindowDrawsItsOwnState) {
    // A modal box disables the window under it; its buttons keep their look.
    win::EnableWindow(parent_, win::FALSE);
    // Invalidating the button forces it to be drawn again while only its parent is disabled.
    win::InvalidateRect(button_, nullptr, win::FALSE);
    Paint();
    ASSERT_FALSE(States().empty());
    EXPECT_EQ(States().back() & win::ODS_DISABLED, 0u);
}

TEST_F(ControlsTest, ControlsDrawDisabledOnlyWhenThemselvesDisabled) {
    // A modal question disables the window under it; its controls keep their look.
    struct Kind {
        const char* cls;
        win::DWORD style;
    };
    for (const Kind k : {Kind{"Static", 0}, Kind{"ListBox", 0}, Kind{"Button", win::BS_GROUPBOX},
                         Kind{"Button", win::BS_PUSHBUTTON}}) {
        win::HWND c =
            win::CreateWindowExA(0, k.cls, "Wide text", win::WS_CHILD | win::WS_VISIBLE | k.style,
                                 100, 60, 120, 60, parent_, nullptr, nullptr, nullptr);
        ASSERT_NE(c, nullptr) << k.cls;
        // Gives the list box a line of text to draw.
        win::SendMessageA(c, win::LB_ADDSTRING, 0, reinterpret_cast<win::LPARAM>("Wide text"));
        // Repaints the control and counts the COLOR_GRAYTEXT pixels in its 120 by 60 rectangle at
        // (100, 60). Only the counts are compared: the count stays the same when the parent is
        // disabled and rises when the control itself is disabled.
        auto grey = [&] {
            win::InvalidateRect(c, nullptr, win::TRUE);
            Paint();
            int n = 0;
            for (int y = 60; y < 120; ++y) {
                for (int x = 100; x < 220; ++x)
                    n += CurrentScreen().ColorAt(x, y) == win::GetSysColor(win::COLOR_GRAYTEXT);
            }
            return n;
        };
        const int normal = grey();
        win::EnableWindow(parent_, win::FALSE);
        EXPECT_EQ(grey(), normal) << k.cls << " " << k.style;
        win::EnableWindow(parent_, win::TRUE);
        win::EnableWindow(c, win::FALSE);
        EXPECT_GT(grey(), normal) << k.cls << " " << k.style;
        win::DestroyWindow(c);
    }
}

TEST_F(ControlsTest, ParentsColourAnswerPaintsTheStaticsBackground) {
    win::HWND label = win::CreateWindowExA(0, "Static", "", win::WS_CHILD | win::WS_VISIBLE, 100, 100, 50, 20,
                                           parent_, nullptr, nullptr, nullptr);
    ASSERT_NE(label, nullptr);
    Paint();
    // (120, 110) lies inside the label's 100..150 by 100..120 rectangle, so it must show the
    // parent's red brush.
    const win::RECT px{120, 110, 121, 111};
    EXPECT_EQ(CaptureScreen(&px).At(0, 0), 0xFF0000u);
}

TEST_F(ControlsTest, MessageBoxEndsWithTheAnswerGiven) {
    struct Case {
        win::UINT type;
        int clickId; // 0: press Esc
        int result;
    };
    // The cases are a click on No; Esc on an OK/Cancel box, giving IDCANCEL; and Esc on a box with
    // OK alone, which gives IDOK.
    for (const Case c : {Case{win::MB_YESNO, win::IDNO, win::IDNO}, Case{win::MB_OKCANCEL, 0, win::IDCANCEL},
                         Case{win::MB_OK, 0, win::IDOK}}) {
        // The script waits for the window captioned "Question" and acts while MessageBoxA runs its
        // own loop.
        automation::Script script;
        script.WaitForWindow("Question");
        if (c.clickId) {
            script.Click([&] { return win::GetDlgItem(win::FindWindowA(nullptr, "Question"), c.clickId); });
        } else {
            script.Key(win::VK_ESCAPE);
        }
        EXPECT_EQ(win::MessageBoxA(parent_, "Go on?", "Question", c.type), c.result) << c.type;
        EXPECT_TRUE(script.Failures().empty());
        // The box enables its owner again before MessageBoxA returns.
        EXPECT_TRUE(win::IsWindowEnabled(parent_));
    }
}

} // namespace
} // namespace platform::user::testing
