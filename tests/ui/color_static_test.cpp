/*
 * Checks CreateTitleFont and CColorStatic on a test host window. CreateTitleFont builds a bold
 * font of height 15 from the face of the font a window reports. It keeps that font in TitleFont
 * and deletes the previous one, which is why the fixture deletes it at teardown. The label tests
 * read screen pixels: the text must come out white on TitleLineBlue, centred and at the top, with
 * any earlier text erased.
 */
#include <algorithm>
#include <string>

#include "tests/ui/ui_fixture.h"
#include "ui/color_static.h"
#include "ui/title_font.h"

namespace ui_testing {
namespace {

constexpr win::COLORREF kWhite = win::RGB(255, 255, 255);

class TitleLineTest : public UiTest {
  protected:
    // The title font is deleted before the base teardown runs, so none is carried into the next
    // test.
    void TearDown() override {
        DeleteTitleFont();
        UiTest::TearDown();
    }
};

// Reads the font's LOGFONTA; if GetObjectA fails, the structure stays zero-filled.
win::LOGFONTA FontOf(win::HFONT f) {
    win::LOGFONTA lf{};
    win::GetObjectA(f, sizeof lf, &lf);
    return lf;
}

TEST_F(TitleLineTest, TheTitleFontIsTheWindowsFontMadeBoldAtHeightFifteen) {
    Host host(300, 100);
    // Height -11 with italic and underline turned on, so the test can see which of these the title
    // font keeps.
    win::HFONT base = win::CreateFontA(-11, 0, 0, 0, win::FW_NORMAL, 1, 1, 0, win::DEFAULT_CHARSET, 0, 0, 0, 0,
                                       "MS Sans Serif");
    win::SendMessageA(host.wnd.m_hWnd, win::WM_SETFONT, reinterpret_cast<win::WPARAM>(base), 0);
    // The host class keeps no font of its own: it is the stock system font that is taken.
    win::HFONT first = CreateTitleFont(host.wnd.m_hWnd);
    ASSERT_NE(first, nullptr);
    const win::LOGFONTA system = FontOf(static_cast<win::HFONT>(win::GetStockObject(win::SYSTEM_FONT)));
    win::LOGFONTA lf = FontOf(first);
    // The height is 15 whatever the base font's height was, and 700 is the standard bold weight.
    EXPECT_EQ(lf.lfHeight, 15);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_STREQ(lf.lfFaceName, system.lfFaceName);

    // A window that answers WM_GETFONT: its face is kept, italic and underline are dropped.
    win::HWND dlg = win::CreateDialogParamA(nullptr, win::MAKEINTRESOURCEA(142), nullptr,
                                            [](win::HWND, win::UINT, win::WPARAM, win::LPARAM) -> win::INT_PTR { return 0; }, 0);
    win::SendMessageA(dlg, win::WM_SETFONT, reinterpret_cast<win::WPARAM>(base), 0);
    win::HFONT second = CreateTitleFont(dlg);
    EXPECT_EQ(TitleFont, second);
    // GetObjectType returns 0 for a handle that no longer names an object, which shows the first
    // font was deleted when the second was made.
    EXPECT_EQ(win::GetObjectType(first), 0u); // one title font at a time
    lf = FontOf(second);
    EXPECT_EQ(lf.lfHeight, 15);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfUnderline, 0);
    // The face comes from the font the dialog answers with.
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
    win::DestroyWindow(dlg);
    win::DeleteObject(base);
}

// The columns and rows where the label shows white.
struct Ink {
    // The bounds start inverted so that the first white pixel sets all four; right stays -1 when
    // no white pixel is found.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

Ink WhiteIn(const win::RECT& r) {
    Ink ink;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (ScreenColour(x, y) != kWhite) continue;
            ink.left = std::min(ink.left, x);
            // Right and bottom are set one past the last white pixel.
            ink.right = std::max(ink.right, x + 1);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y + 1);
        }
    }
    return ink;
}

TEST_F(TitleLineTest, ANewTextIsPaintedWhiteOnBlueCentredAtTheTopAndTheOldOneIsGone) {
    Host host(500, 100);
    CreateTitleFont(host.wnd.m_hWnd);
    // The static sits at 50,20 and is 400 by 40, which is the area rect below, in host client
    // coordinates.
    win::HWND h = win::CreateWindowExA(0, "Static", "placeholder", win::WS_CHILD | win::WS_VISIBLE | win::SS_CENTER, 50, 20,
                                       400, 40, host.wnd.m_hWnd, nullptr, nullptr, nullptr);
    CColorStatic label;
    label.SubclassWindow(h);
    const win::RECT area{50, 20, 450, 60};
    // The longer text goes first, so the second paint has to clear what the first one left.
    std::string texts[] = {"for W32/Crypt Trojan and a longer tail", "for W32/Crypt Trojan"};
    Ink ink[2];
    for (int i = 0; i < 2; ++i) {
        label.SetWindowText(texts[i].c_str());
        // Lets the queued paint run before the pixels are read.
        platform::automation::PumpPending();
        EXPECT_EQ(label.labelText, texts[i]);
        ink[i] = WhiteIn(area);
        ASSERT_GE(ink[i].right, 0) << texts[i];
        // Centred across the control, within a pixel of rounding.
        EXPECT_NEAR(ink[i].left - area.left, area.right - ink[i].right, 2) << texts[i];
        // At the top: DT_VCENTER without DT_SINGLELINE does not move the text down.
        EXPECT_LT(ink[i].bottom, area.top + 16) << texts[i];
    }
    // The shorter text spans fewer columns, so none of the longer text's ink was left behind.
    EXPECT_LT(ink[1].right - ink[1].left, ink[0].right - ink[0].left);
    EXPECT_EQ(ScreenColour(ink[1].left - 1, ink[1].top + 1), TitleLineBlue);
    EXPECT_EQ(ScreenColour(area.left + 1, area.bottom - 2), TitleLineBlue);
    // labelRect is in the label's own client coordinates, covering the full 400 by 40.
    const win::RECT client{0, 0, 400, 40};
    EXPECT_TRUE(win::EqualRect(&label.labelRect, &client));
}

} // namespace
} // namespace ui_testing
