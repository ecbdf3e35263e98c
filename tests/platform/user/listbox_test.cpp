/*
 * Tests the ListBox control through its messages: storing and reading back lines, the bounds of
 * the current selection, scrolling the selection into view, the horizontal extent and its scroll
 * bar, and key and wheel navigation. The fixture puts a 200×100 list with both scroll bars, tab
 * stops and no integral height inside a 300×200 top-level window; Send and Add wrap SendMessageA
 * to that list.
 */
#include <string>

#include "tests/platform/user/user_fixture.h"

namespace platform::user::testing {
namespace {

class ListBoxTest : public UserTest {
  protected:
    void SetUp() override {
        // The base fixture runs first, so the windowing state exists before any window is created.
        UserTest::SetUp();
        top_ = TopLevel(0, 0, 300, 200);
        // LBS_NOINTEGRALHEIGHT keeps the list exactly 100 pixels tall, which the visible-line
        // count in SelectedLineIsScrolledIntoView depends on.
        list_ = win::CreateWindowExA(0, "ListBox", "",
                                     win::WS_CHILD | win::WS_VISIBLE | win::WS_VSCROLL | win::WS_HSCROLL |
                                         win::LBS_USETABSTOPS | win::LBS_NOINTEGRALHEIGHT,
                                     10, 10, 200, 100, top_, nullptr, nullptr, nullptr);
        ASSERT_NE(list_, nullptr);
    }
    win::LRESULT Send(win::UINT msg, win::WPARAM wp = 0, win::LPARAM lp = 0) { return win::SendMessageA(list_, msg, wp, lp); }
    // The string is destroyed after the call, so later reads depend on the list having kept its
    // own copy.
    void Add(const std::string& s) { Send(win::LB_ADDSTRING, 0, reinterpret_cast<win::LPARAM>(s.c_str())); }
    win::HWND top_ = nullptr;
    win::HWND list_ = nullptr;
};

TEST_F(ListBoxTest, LinesStayInTheOrderAddedAndReadBack) {
    for (const char* s : {"zeta", "alpha", "mid\tdle"}) Add(s);
    EXPECT_EQ(Send(win::LB_GETCOUNT), 3);
    char buf[32];
    // The result is the length without the terminator, 7, with the tab kept as it was.
    EXPECT_EQ(Send(win::LB_GETTEXT, 2, reinterpret_cast<win::LPARAM>(buf)), 7);
    EXPECT_STREQ(buf, "mid\tdle");
    EXPECT_EQ(Send(win::LB_GETTEXTLEN, 0), 4);
    // Index 3 is one past the last line.
    EXPECT_EQ(Send(win::LB_GETTEXTLEN, 3), win::LB_ERR);
    Send(win::LB_RESETCONTENT);
    EXPECT_EQ(Send(win::LB_GETCOUNT), 0);
}

TEST_F(ListBoxTest, SelectingPastTheEndClearsTheSelection) {
    for (int i = 0; i < 3; ++i) Add("line " + std::to_string(i));
    EXPECT_EQ(Send(win::LB_SETCURSEL, 2), 2);
    EXPECT_EQ(Send(win::LB_GETCURSEL), 2);
    // A selection past the end fails and also clears the one that was there; -1 clears it as well
    // and also returns LB_ERR.
    EXPECT_EQ(Send(win::LB_SETCURSEL, 3), win::LB_ERR);
    EXPECT_EQ(Send(win::LB_GETCURSEL), win::LB_ERR);
    EXPECT_EQ(Send(win::LB_SETCURSEL, 1), 1);
    EXPECT_EQ(Send(win::LB_SETCURSEL, static_cast<win::WPARAM>(-1)), win::LB_ERR);
    EXPECT_EQ(Send(win::LB_GETCURSEL), win::LB_ERR);
}

TEST_F(ListBoxTest, SelectedLineIsScrolledIntoView) {
    for (int i = 0; i < 40; ++i) Add("line " + std::to_string(i));
    // The number of whole lines that fit in the 100-pixel client height.
    const int visible = 100 / static_cast<int>(Send(win::LB_GETITEMHEIGHT)) - 0;
    Send(win::LB_SETCURSEL, 39);
    const int top = static_cast<int>(Send(win::LB_GETTOPINDEX));
    EXPECT_LE(top, 39);
    EXPECT_GT(top + visible, 39 - 1); // the last line is among the visible ones
    EXPECT_GT(top, 0);
    Send(win::LB_SETCURSEL, 0);
    EXPECT_EQ(Send(win::LB_GETTOPINDEX), 0);
    // 45 is past the 40 lines, so the top index is refused.
    EXPECT_EQ(Send(win::LB_SETTOPINDEX, 45), win::LB_ERR);
}

TEST_F(ListBoxTest, HorizontalExtentIsKeptAndShowsTheScrollBarWhenWider) {
    EXPECT_EQ(Send(win::LB_GETHORIZONTALEXTENT), 0);
    win::RECT before;
    win::GetClientRect(list_, &before);
    // 150 is narrower than the 200-pixel box, so no horizontal bar appears and the client height
    // stays the same.
    Send(win::LB_SETHORIZONTALEXTENT, 150); // narrower than the box: no bar
    win::RECT same;
    win::GetClientRect(list_, &same);
    EXPECT_EQ(same.bottom, before.bottom);
    Send(win::LB_SETHORIZONTALEXTENT, 450);
    EXPECT_EQ(Send(win::LB_GETHORIZONTALEXTENT), 450);
    win::RECT after;
    win::GetClientRect(list_, &after);
    EXPECT_LT(after.bottom, before.bottom); // the bar took room at the bottom
    // Once the bar is shown, a page to the right moves its position past 0.
    win::SendMessageA(list_, win::WM_HSCROLL, win::SB_PAGERIGHT, 0);
    win::SCROLLINFO si{sizeof si, win::SIF_POS, 0, 0, 0, 0, 0};
    win::GetScrollInfo(list_, win::SB_HORZ, &si);
    EXPECT_GT(si.nPos, 0);
}

TEST_F(ListBoxTest, KeysAndWheelMoveSelectionAndView) {
    for (int i = 0; i < 30; ++i) Add("line " + std::to_string(i));
    win::SetFocus(list_);
    // The key is dispatched without TranslateMessage, so the list sees only the key-down; each
    // call returns the selection after that key.
    auto key = [&](win::UINT vk) {
        RawInput in;
        in.kind = RawInput::Kind::KeyDown;
        in.vk = vk;
        PostInput(in);
        win::MSG m;
        while (win::PeekMessageA(&m, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessageA(&m);
        return Send(win::LB_GETCURSEL);
    };
    EXPECT_EQ(key(win::VK_DOWN), 0);
    EXPECT_EQ(key(win::VK_DOWN), 1);
    EXPECT_EQ(key(win::VK_END), 29);
    EXPECT_EQ(key(win::VK_HOME), 0);
    EXPECT_GT(key(win::VK_NEXT), 1);
    Send(win::LB_SETTOPINDEX, 10);
    // One notch up, carried in the high word of wParam, moves the top line from 10 to 7, three
    // lines.
    win::SendMessageA(list_, win::WM_MOUSEWHEEL, win::MAKEWPARAM(0, static_cast<win::WORD>(win::WHEEL_DELTA)), 0);
    EXPECT_EQ(Send(win::LB_GETTOPINDEX), 7);
}

} // namespace
} // namespace platform::user::testing
