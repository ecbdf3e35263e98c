/*
 * Tests NCExButton, an owner-drawn button skinned with bitmaps. AttachSkin binds to a host's child
 * by id, loads focus, not-focus and disable bitmaps named after the caption, and resizes the
 * control to them. DrawItem picks the bitmap from the highlighted flag and the disabled state.
 * Mouse and focus input light one button at a time, and a press and release sends one command.
 * Each test builds a Host window from the fixture on a desktop reset by UiTest on the virtual
 * clock.
 */
#include <string>

#include "tests/ui/ui_fixture.h"
#include "ui/ex_button.h"
#include "ui/nc_ex_button.h"

namespace ui_testing {
namespace {

using win::HBITMAP;

class SkinButtonTest : public UiTest {};

// One caption and what AttachSkin should yield for it: the return value, which of the three
// bitmaps load, and the size the control ends with.
struct AttachCase {
    const char* caption;
    win::BOOL attached;
    // Whether focusBitmap, notFocusBitmap and disableBitmap are expected to be non-null after
    // attaching.
    bool focus, notFocus, disable;
    int width, height; // the size afterwards; 0 keeps the template's 50 x 20
};

class AttachSkinTest : public SkinButtonTest, public ::testing::WithParamInterface<AttachCase> {};

TEST_P(AttachSkinTest, LoadsTheBitmapsNamedAfterTheCaptionAndTakesTheirSize) {
    const AttachCase& c = GetParam();
    Host host(400, 300);
    // The button starts at 50 x 20 at (30, 40). A skin may resize it, but the test checks that it
    // does not move.
    win::HWND h = host.AddButton(10, c.caption, 30, 40, 50, 20);
    NCExButton b;
    // AttachSkin is expected to return TRUE whenever the control exists, even with no bitmap found
    // (NOSUCH). Only the empty caption yields FALSE.
    EXPECT_EQ(b.AttachSkin(10, &host.wnd), c.attached);
    EXPECT_EQ(b.m_hWnd, h);
    EXPECT_EQ(b.focusBitmap != nullptr, c.focus);
    EXPECT_EQ(b.notFocusBitmap != nullptr, c.notFocus);
    EXPECT_EQ(b.disableBitmap != nullptr, c.disable);
    const win::SIZE s = SizeOf(h);
    // A zero in the case means no resize. For example, NOSUCH stays 50 x 20, while SCAN becomes
    // 180 x 33.
    EXPECT_EQ(s.cx, c.width ? c.width : 50);
    EXPECT_EQ(s.cy, c.height ? c.height : 20);
    // The top-left corner stays.
    EXPECT_EQ(ScreenTopLeft(h).x, 30);
    EXPECT_EQ(ScreenTopLeft(h).y, 40);
    // hotRect is expected to cover the not-focus bitmap from the origin, for example {0, 0, 180,
    // 33} for SCAN. Without that bitmap it stays empty.
    if (c.notFocus) {
        const win::RECT expected{0, 0, c.width, c.height};
        EXPECT_TRUE(win::EqualRect(&b.hotRect, &expected));
    } else {
        EXPECT_TRUE(win::IsRectEmpty(&b.hotRect));
    }
}

// Cancel finds its bitmaps although its caption's case differs from theirs, NOSUCH attaches with
// no bitmaps, and the empty caption fails. The name generator turns the empty caption into Empty,
// because a test name cannot be empty.
INSTANTIATE_TEST_SUITE_P(
    Captions, AttachSkinTest,
    ::testing::Values(AttachCase{"SCAN", win::TRUE, true, true, true, 180, 33},
                      AttachCase{"DOWNLOAD", win::TRUE, true, true, true, 180, 33},
                      AttachCase{"Cancel", win::TRUE, true, true, false, 92, 24}, // names match without case
                      AttachCase{"X", win::TRUE, true, true, false, 21, 21},
                      AttachCase{"DLINK", win::TRUE, true, true, false, 313, 43},
                      AttachCase{"NOSUCH", win::TRUE, false, false, false, 0, 0},
                      AttachCase{"", win::FALSE, false, false, false, 0, 0}),
    [](const auto& info) { return std::string(*info.param.caption ? info.param.caption : "Empty"); });

// No child has id 99, so binding fails and m_hWnd stays null.
TEST_F(SkinButtonTest, BindingFailsForAMissingControl) {
    Host host(100, 100);
    NCExButton b;
    EXPECT_FALSE(b.AttachSkin(99, &host.wnd));
    EXPECT_EQ(b.m_hWnd, nullptr);
}

// LoadStateBitmaps reports failure when one name is missing, yet the bitmaps it did find are kept.
// With no not-focus bitmap, FitToBitmap returns false and the width stays at 50.
TEST_F(SkinButtonTest, AMissingNotFocusBitmapKeepsTheSizeAndTheFocusBitmap) {
    Host host(200, 100);
    win::HWND h = host.AddButton(10, "OK", 0, 0, 50, 20);
    NCExButton b;
    b.SubclassWindow(h);
    EXPECT_FALSE(b.LoadStateBitmaps("OK_FOCUS", "OK_MISSING", "OK_DISABLE"));
    EXPECT_NE(b.focusBitmap, nullptr);
    EXPECT_EQ(b.notFocusBitmap, nullptr);
    EXPECT_FALSE(b.FitToBitmap());
    EXPECT_EQ(SizeOf(h).cx, 50);
}

// The drawing rule, on a memory surface: which of the three bitmaps lands in the item
// rectangle for each (highlighted, disabled) pair; a missing one leaves the surface alone.
struct DrawCase {
    const char* caption;
    bool highlighted;
    bool disabled;
    const char* expected; // suffix of the bitmap drawn, or "" for nothing
};

class DrawStateTest : public SkinButtonTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawStateTest, DrawsTheBitmapOfItsState) {
    const DrawCase& c = GetParam();
    Host host(400, 200);
    host.AddButton(10, c.caption, 0, 0, 50, 20);
    NCExButton b;
    // ASSERT rather than EXPECT, because the rest reads notFocusBitmap's size and draws with the
    // attached bitmaps.
    ASSERT_TRUE(b.AttachSkin(10, &host.wnd));
    const win::SIZE size = BitmapSize(b.notFocusBitmap);
    // If the focus and not-focus pictures were identical, the highlighted cases could not show
    // which one was drawn.
    ASSERT_NE(PixelsOf(b.focusBitmap), PixelsOf(b.notFocusBitmap)); // the states can be told apart

    win::HDC screen = win::GetDC(nullptr);
    win::HDC surface = win::CreateCompatibleDC(screen);
    // The target is made compatible with the screen, not with the memory DC, whose initial bitmap
    // is monochrome.
    win::HBITMAP target = win::CreateCompatibleBitmap(screen, size.cx, size.cy);
    win::ReleaseDC(nullptr, screen);
    win::HGDIOBJ old = win::SelectObject(surface, target);
    const win::RECT all{0, 0, size.cx, size.cy};
    // The surface is pre-filled with the unlikely colour RGB(1, 2, 3), so a draw that touches
    // nothing can be detected.
    win::HBRUSH marker = win::CreateSolidBrush(win::RGB(1, 2, 3));
    win::FillRect(surface, &all, marker);
    win::DeleteObject(marker);

    // highlighted is set directly instead of through mouse input. DrawItem reads it together with
    // ODS_DISABLED in itemState.
    b.highlighted = c.highlighted ? win::TRUE : win::FALSE;
    win::DRAWITEMSTRUCT dis{};
    dis.CtlType = win::ODT_BUTTON;
    dis.itemAction = win::ODA_DRAWENTIRE;
    dis.itemState = c.disabled ? win::ODS_DISABLED : 0;
    dis.hwndItem = b.m_hWnd;
    dis.hDC = surface;
    dis.rcItem = all;
    b.DrawItem(&dis);
    // The target is deselected before PixelsOf selects it into another DC, since a bitmap can be
    // selected into only one DC at a time.
    win::SelectObject(surface, old);
    win::DeleteDC(surface);

    const std::vector<win::COLORREF> drawn = PixelsOf(target);
    win::DeleteObject(target);
    // An empty expected suffix means every pixel must still hold the marker colour.
    if (*c.expected == '\0') {
        EXPECT_EQ(drawn, std::vector<win::COLORREF>(drawn.size(), win::RGB(1, 2, 3)));
        return;
    }
    // The reference is loaded the way the button loads it, for example "DOWNLOAD" + "_FOCUS", so
    // the pixel values are comparable.
    win::HBITMAP want = ProgramBitmap((std::string(c.caption) + c.expected).c_str());
    ASSERT_NE(want, nullptr);
    EXPECT_EQ(drawn, PixelsOf(want));
    win::DeleteObject(want);
}

// When a button is both highlighted and disabled, the focus bitmap wins. OK has no disable bitmap,
// so an unlit, disabled OK draws nothing.
INSTANTIATE_TEST_SUITE_P(States, DrawStateTest,
                         ::testing::Values(DrawCase{"DOWNLOAD", false, false, "_NOTFOCUS"},
                                           DrawCase{"DOWNLOAD", true, false, "_FOCUS"},
                                           DrawCase{"DOWNLOAD", false, true, "_DISABLE"},
                                           DrawCase{"DOWNLOAD", true, true, "_FOCUS"}, // highlight wins
                                           DrawCase{"OK", false, true, ""},            // no "_DISABLE"
                                           DrawCase{"OK", true, true, "_FOCUS"}),
                         [](const auto& info) {
                             // Builds names such as DOWNLOADLitDisabled, which stay unique across
                             // the six cases.
                             return std::string(info.param.caption) + (info.param.highlighted ? "Lit" : "Plain") +
                                    (info.param.disabled ? "Disabled" : "Enabled");
                         });

TEST_F(SkinButtonTest, AButtonWithoutBitmapsShowsAPlainFaceWithItsCaption) {
    Host host(200, 100);
    // NOSUCH has no bitmaps, so the button is expected to paint a plain face with its caption.
    win::HWND h = host.AddButton(10, "NOSUCH", 20, 20, 80, 24);
    NCExButton b;
    b.AttachSkin(10, &host.wnd);
    // UpdateWindow and PumpPending let the host and the button paint before the screen is read.
    win::UpdateWindow(host.wnd.m_hWnd);
    platform::automation::PumpPending();
    // The face colour, with the caption's text drawn in the middle.
    EXPECT_EQ(ScreenColour(22, 22), win::GetSysColor(win::COLOR_BTNFACE));
    bool text = false;
    // Scans the middle of the 80 x 24 button, x from 30 to 89 and y from 26 to 39, for any pixel
    // in the button-text colour.
    for (int x = 30; x < 90 && !text; ++x)
        for (int y = 26; y < 40 && !text; ++y) text = ScreenColour(x, y) == win::GetSysColor(win::COLOR_BTNTEXT);
    EXPECT_TRUE(text);
    (void)h;
}

// Mouse, focus and click in sequence on two buttons: whether each is lit, who holds the
// capture and where the focus is, after each step.
TEST_F(SkinButtonTest, MouseAndFocusMoveThroughPlainHoveredAndFocused) {
    Host host(500, 200);
    win::HWND ha = host.AddButton(1, "OK", 10, 10, 50, 20);
    win::HWND hb = host.AddButton(2, "CANCEL", 200, 10, 50, 20);
    NCExButton a, b;
    a.AttachSkin(1, &host.wnd);
    b.AttachSkin(2, &host.wnd);
    platform::automation::PumpPending();
    // Screen points: onA lies inside A (x 10 to 60), offA is over the bare host, and onB lies
    // inside B (x 200 to 250).
    const win::POINT onA{40, 20}, offA{150, 100}, onB{230, 20};

    struct Step {
        const char* what;
        std::function<void()> act;
        bool aLit, bLit;
        win::HWND capture;
        win::HWND focus;
    };
    // Each row acts on the state left by the row before. Hovering captures the mouse and moves the
    // focus to the hovered button. Leaving releases the capture but keeps the focus. Setting the
    // focus lights the button without capturing the mouse.
    const Step steps[] = {
        {"move onto A", [&] { MouseTo(onA); }, true, false, ha, ha},
        {"move within A", [&] { MouseTo({onA.x + 30, onA.y}); }, true, false, ha, ha},
        {"move off A", [&] { MouseTo(offA); }, false, false, nullptr, ha}, // the focus stays, the light goes
        {"tab to B", [&] { win::SetFocus(hb); }, false, true, nullptr, hb},
        {"tab back to A", [&] { win::SetFocus(ha); }, true, false, nullptr, ha}, // lit as by the mouse
        {"move onto B", [&] { MouseTo(onB); }, false, true, hb, hb},
        {"move off B", [&] { MouseTo(offA); }, false, false, nullptr, hb},
        {"move onto A", [&] { MouseTo(onA); }, true, false, ha, ha},
        {"press", [&] { MouseButton(onA, true); }, true, false, ha, ha},
        {"release", [&] { MouseButton(onA, false); }, true, false, nullptr, ha}, // the click let go
        {"move again", [&] { MouseTo({onA.x + 1, onA.y}); }, true, false, ha, ha},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(a.highlighted != win::FALSE, s.aLit) << s.what;
        EXPECT_EQ(b.highlighted != win::FALSE, s.bLit) << s.what;
        EXPECT_EQ(win::GetCapture(), s.capture) << s.what;
        EXPECT_EQ(win::GetFocus(), s.focus) << s.what;
    }
    // Exactly one command, with id 1, is expected to reach the host. Hovering and focus changes
    // send none.
    EXPECT_EQ(host.wnd.commands, std::vector<int>{1}); // the press and release clicked A once
}

} // namespace
} // namespace ui_testing
