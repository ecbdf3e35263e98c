/*
 * Tests the dialog manager built from in-memory templates: dialog units scaled from the template
 * font, the Tab order, the keys and close box that end a modal dialog, and a modal dialog nested
 * in another's handler. Template builds a 160 by 60 unit dialog whose five items include a hidden
 * button, a disabled button and a static. LoggingProc and the nested procedures log to Events(),
 * which SetUp clears. DialogBoxFromTemplate returns only when the dialog ends, so tests drive it
 * through idle handlers: RunWith installs one that fires once the dialog exists, and the step it
 * runs feeds raw input that the modal loop then handles.
 */
#include <cmath>
#include <string>

#include "platform/user/dialog.h"
#include "platform/user/nonclient.h"
#include "tests/platform/user/user_fixture.h"

namespace platform::user::testing {
namespace {

using resources::DialogItemTemplate;
using resources::DialogTemplate;

constexpr win::DWORD kButton = win::WS_VISIBLE | win::WS_TABSTOP | win::BS_PUSHBUTTON;

// Each item gives class, text, id, style, a zero field, then x, y, width and height in dialog
// units. Item 102 lacks WS_VISIBLE and item 104 lacks WS_TABSTOP.
const DialogItemTemplate kItems[] = {
    {"Button", "First", 101, kButton, 0, 10, 20, 40, 12},
    {"Button", "Hidden", 102, win::WS_TABSTOP | win::BS_PUSHBUTTON, 0, 60, 20, 40, 12},
    {"Button", "Disabled", 103, kButton | win::WS_DISABLED, 0, 10, 40, 40, 12},
    {"Static", "label", 104, win::WS_VISIBLE, 0, 60, 40, 40, 8},
    {"Button", "Last", 105, kButton, 0, 110, 40, 40, 12},
};

DialogTemplate Template(int points) {
    // RunWith finds the running dialog by the caption "Test dialog".
    return {900, win::WS_POPUP | win::WS_CAPTION | win::WS_SYSMENU | win::DS_MODALFRAME | win::DS_SETFONT, 0, 0, 0,
            160, 60, "Test dialog", "MS Sans Serif", points, kItems, std::size(kItems)};
}

std::vector<std::string>& Events() {
    static std::vector<std::string> e;
    return e;
}

// Ends with the command it gets; logs what it sees.
win::INT_PTR LoggingProc(win::HWND dlg, win::UINT msg, win::WPARAM wp, win::LPARAM) {
    if (msg == win::WM_COMMAND) {
        Events().push_back("command " + std::to_string(win::LOWORD(wp)));
        // Only IDOK and IDCANCEL end the dialog, with the id as its result; any other command is
        // only logged.
        if (win::LOWORD(wp) == win::IDOK || win::LOWORD(wp) == win::IDCANCEL) win::EndDialog(dlg, win::LOWORD(wp));
        return win::TRUE;
    }
    // TRUE for WM_INITDIALOG lets the manager set the first focus; every other message is left
    // unhandled.
    return msg == win::WM_INITDIALOG;
}

class DialogTest : public UserTest {
  protected:
    void SetUp() override {
        UserTest::SetUp();
        Events().clear();
    }
    void Key(win::UINT vk) {
        Input(RawInput::Kind::KeyDown, {}, vk);
        Input(RawInput::Kind::KeyUp, {}, vk);
    }
    // Runs `step` from the idle hook once the dialog is up, then lets the loop run.
    win::INT_PTR RunWith(const DialogTemplate& t, std::function<void(win::HWND)> step) {
        // The handler holds t and step by reference, which stay valid because it is removed before
        // RunWith returns. It answers false until the dialog's window exists, then moves step out
        // and clears it, so the step runs once even if the hook is called again while it runs.
        int id = AddIdleHandler([&] {
            win::HWND dlg = win::FindWindowA(nullptr, t.caption);
            if (!dlg || !step) return false;
            auto s = std::move(step);
            step = nullptr;
            s(dlg);
            return true;
        });
        // This call blocks in the modal loop, and the idle hook runs from inside that loop.
        win::INT_PTR r = DialogBoxFromTemplate(nullptr, t, nullptr, LoggingProc, 0);
        RemoveIdleHandler(id);
        return r;
    }
};

TEST_F(DialogTest, DialogUnitsFollowTheTemplateFontsMetrics) {
    for (int points : {8, 12}) {
        const DialogTemplate t = Template(points);
        win::HWND dlg = CreateDialogFromTemplate(nullptr, t, nullptr, LoggingProc, 0);
        ASSERT_NE(dlg, nullptr);
        // The base units measured here the long way: the average width of the 52 letters,
        // rounded to the nearest pixel, and the font's height.
        win::HDC dc = win::GetDC(nullptr);
        // The negative height asks for the character height in pixels: points × LOGPIXELSY ÷ 72,
        // rounded; for example, 8 points at 96 dots per inch gives 10.67, which rounds to 11.
        win::HFONT f = win::CreateFontA(-static_cast<int>(std::lround(points * win::GetDeviceCaps(dc, win::LOGPIXELSY) / 72.0)), 0, 0,
                                        0, win::FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
        win::HGDIOBJ old = win::SelectObject(dc, f);
        win::SIZE size;
        win::GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &size);
        win::TEXTMETRICA tm;
        win::GetTextMetricsA(dc, &tm);
        win::SelectObject(dc, old);
        win::DeleteObject(f);
        win::ReleaseDC(nullptr, dc);
        // One horizontal dialog unit is a quarter of bx and one vertical unit is an eighth of by.
        const double bx = std::lround(size.cx / 52.0), by = tm.tmHeight;

        win::RECT r;
        win::GetWindowRect(win::GetDlgItem(dlg, 101), &r);
        // Maps the button's screen rectangle into the dialog's client coordinates, where the
        // template's positions apply.
        win::MapWindowPoints(nullptr, dlg, reinterpret_cast<win::POINT*>(&r), 2);
        // For example, bx = 6 puts the left edge at 10 × 6 ÷ 4 = 15 pixels and makes the width 40
        // × 6 ÷ 4 = 60.
        EXPECT_EQ(r.left, std::lround(10 * bx / 4)) << points;
        EXPECT_EQ(r.top, std::lround(20 * by / 8)) << points;
        EXPECT_EQ(r.right - r.left, std::lround(40 * bx / 4)) << points;
        EXPECT_EQ(r.bottom - r.top, std::lround(12 * by / 8)) << points;
        win::RECT client;
        win::GetClientRect(dlg, &client);
        EXPECT_EQ(client.right, std::lround(160 * bx / 4)) << points;
        EXPECT_EQ(client.bottom, std::lround(60 * by / 8)) << points;
        win::DestroyWindow(dlg);
    }
}

TEST_F(DialogTest, TabAndShiftTabVisitTheUsableTabStopsInTemplateOrder) {
    std::vector<int> visited;
    const DialogTemplate t = Template(8);
    int follow = 0;
    RunWith(t, [&](win::HWND dlg) {
        // Records where the focus starts, then presses Tab; the follow-up handler sees where the
        // focus went.
        visited.push_back(win::GetDlgCtrlID(win::GetFocus()));
        Key(win::VK_TAB);
        // On its first call the handler records the focus after Tab and presses Shift+Tab; on its
        // second call it records the focus again and ends the dialog. From 101, Tab passes over
        // hidden 102, disabled 103 and static 104 to reach 105, and Shift+Tab leads back to 101.
        follow = AddIdleHandler([&, dlg, n = 0]() mutable {
            visited.push_back(win::GetDlgCtrlID(win::GetFocus()));
            if (++n == 1) {
                Input(RawInput::Kind::KeyDown, {}, win::VK_SHIFT);
                Key(win::VK_TAB);
                Input(RawInput::Kind::KeyUp, {}, win::VK_SHIFT);
                return true;
            }
            win::EndDialog(dlg, 0);
            return false;
        });
    });
    // The follow-up handler captures locals by reference, so it must be removed once the dialog
    // has returned.
    RemoveIdleHandler(follow);
    // Starts on the first tab stop; Tab skips the hidden and the disabled buttons.
    EXPECT_EQ(visited, (std::vector<int>{101, 105, 101}));
}

struct KeyCase {
    const char* name;
    win::UINT vk;       // 0: click the close box instead
    win::INT_PTR result;
    bool alt = false; // the key is typed with Alt held
};

class DialogKeyTest : public DialogTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeyTest, EndsWithTheCommandTheDialogManagerIssues) {
    const KeyCase c = GetParam();
    const DialogTemplate t = Template(8);
    win::INT_PTR r = RunWith(t, [&](win::HWND dlg) {
        if (c.vk) {
            if (c.alt) Input(RawInput::Kind::KeyDown, {}, win::VK_MENU);
            Key(c.vk);
            if (c.alt) Input(RawInput::Kind::KeyUp, {}, win::VK_MENU);
        } else {
            // The press lands in the middle of the caption's close box; the move comes first so
            // that the pointer is over it when the button goes down.
            win::RECT box = CloseBoxRect(*Find(dlg));
            win::POINT p{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
            Input(RawInput::Kind::MouseMove, p);
            Input(RawInput::Kind::MouseDown, p);
            Input(RawInput::Kind::MouseUp, p);
        }
    });
    EXPECT_EQ(r, c.result);
    // Exactly one command is logged, the one that ended the dialog.
    EXPECT_EQ(Events(), std::vector<std::string>{"command " + std::to_string(c.result)});
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DialogKeyTest,
    ::testing::Values(KeyCase{"Enter", win::VK_RETURN, win::IDOK},
                      KeyCase{"Escape", win::VK_ESCAPE, win::IDCANCEL},
                      KeyCase{"CloseBox", 0, win::IDCANCEL},
                      // Typed on the focused button, it still closes the dialog.
                      KeyCase{"AltF4", win::VK_F4, win::IDCANCEL, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A dialog opened from a handler of another dialog's loop: the inner loop runs inside the
// handler, the outer dialog is disabled meanwhile and enabled again before the handler goes on.
win::INT_PTR OuterProc(win::HWND dlg, win::UINT msg, win::WPARAM wp, win::LPARAM lp);
win::INT_PTR InnerProc(win::HWND dlg, win::UINT msg, win::WPARAM wp, win::LPARAM) {
    if (msg == win::WM_INITDIALOG) {
        Events().push_back("inner init");
        RawInput in;
        in.kind = RawInput::Kind::KeyDown;
        in.vk = win::VK_ESCAPE;
        // The Esc press is posted during WM_INITDIALOG and handled once the inner loop runs; the
        // manager turns it into IDCANCEL, which ends the inner dialog with 42.
        PostInput(in);
        return win::TRUE;
    }
    if (msg == win::WM_COMMAND && win::LOWORD(wp) == win::IDCANCEL) {
        Events().push_back("inner cancel");
        win::EndDialog(dlg, 42);
        return win::TRUE;
    }
    return win::FALSE;
}

win::INT_PTR OuterProc(win::HWND dlg, win::UINT msg, win::WPARAM wp, win::LPARAM) {
    // The inner template uses only the first item and has no system menu.
    static const DialogTemplate inner{901, win::WS_POPUP | win::WS_CAPTION | win::DS_SETFONT, 0, 0, 0, 100, 40,
                                      "Inner", "MS Sans Serif", 8, kItems, 1};
    switch (msg) {
    case win::WM_INITDIALOG:
        Events().push_back("outer init");
        // Posting the command, rather than opening the inner dialog here, makes the inner box open
        // from a WM_COMMAND handler running inside the outer dialog's loop.
        win::PostMessageA(dlg, win::WM_COMMAND, 500, 0);
        return win::TRUE;
    case win::WM_ENABLE: Events().push_back(wp ? "outer enabled" : "outer disabled"); return win::TRUE;
    case win::WM_COMMAND:
        if (win::LOWORD(wp) == 500) {
            // Passing the outer dialog as owner disables it while the inner loop runs; the call
            // returns 42 only after the inner dialog has ended.
            win::INT_PTR r = DialogBoxFromTemplate(nullptr, inner, dlg, InnerProc, 0);
            Events().push_back("inner returned " + std::to_string(r));
            win::EndDialog(dlg, 7);
        }
        return win::TRUE;
    default: return win::FALSE;
    }
}

TEST_F(DialogTest, ModalDialogOpenedInsideAHandlerNestsItsLoop) {
    const DialogTemplate outer{902, win::WS_POPUP | win::WS_CAPTION | win::DS_SETFONT, 0, 0, 0, 120, 50, "Outer",
                               "MS Sans Serif", 8, kItems, 1};
    EXPECT_EQ(DialogBoxFromTemplate(nullptr, outer, nullptr, OuterProc, 0), 7);
    // The outer dialog is disabled only after the inner dialog's WM_INITDIALOG, and it is enabled
    // again before the inner DialogBoxFromTemplate returns.
    EXPECT_EQ(Events(), (std::vector<std::string>{"outer init", "inner init", "outer disabled", "inner cancel",
                                                  "outer enabled", "inner returned 42"}));
    // Neither dialog's window remains once both calls have returned.
    EXPECT_EQ(win::FindWindowA(nullptr, "Inner"), nullptr);
    EXPECT_EQ(win::FindWindowA(nullptr, "Outer"), nullptr);
}

} // namespace
} // namespace platform::user::testing
