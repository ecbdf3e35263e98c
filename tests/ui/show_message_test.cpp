/*
 * Drives ShowMessage end to end through the message fixture's scripted answers: which buttons a
 * flag value shows and what each way out returns, which picture the flags choose, how the dialog
 * and its controls grow with the text, where the dialog is centred, and that a message shown from
 * inside another's modal loop gets its own dialog. Sizes are checked against the bare template 142
 * measured at the screen origin plus the growth that MessageGrowthFor reports.
 */
#include "tests/ui/message_fixture.h"
#include "ui/message_growth.h"

#include <set>
#include <string>

namespace ui_testing {
namespace {

class ShowMessageTest : public UiTest {};

// ---- flags and results ---------------------------------------------------------------------

struct FlagCase {
    win::UINT flags;
    Answer answer;
    int result;
    std::set<int> shown; // the buttons on view
};

// Builds a unique name from flags and answer; for example flags 36 answered by clicking control 6
// becomes Flags36Yes, and no two cases in the table share a pair.
std::string FlagCaseName(const ::testing::TestParamInfo<FlagCase>& info) {
    return "Flags" + std::to_string(info.param.flags) + AnswerName(info.param.answer);
}

class FlagsAndResultsTest : public ShowMessageTest,
                            public ::testing::WithParamInterface<FlagCase> {};

TEST_P(FlagsAndResultsTest, TheFlagsChooseTheButtonsAndTheWayOutGivesTheResult) {
    const FlagCase& c = GetParam();
    std::set<int> shown;
    const int result =
        RunMessage("Terminate the Scan now?", "Question", c.flags, c.answer, [&](win::HWND dlg) {
            // Visibility is read while the dialog is up, before the answer closes it, so a control
            // that exists but is hidden is not counted.
            for (int id : {1, 2, 3, 6, 7})
                if (win::IsWindowVisible(win::GetDlgItem(dlg, id))) shown.insert(id);
        });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(shown, c.shown);
}

// Flag values mix a button choice with picture bits: 65 is 0x41, OK and Cancel with 0x40; 36 is
// 0x24, Yes and No with 0x20; 5 holds both 0x01 and 0x04.
INSTANTIATE_TEST_SUITE_P(
    Table, FlagsAndResultsTest,
    ::testing::Values(
        // The lone OK button.
        FlagCase{0, Answer::Click3, 1, {3}}, FlagCase{0, Answer::Enter, 1, {3}},
        FlagCase{0, Answer::Escape, 2, {3}}, FlagCase{0, Answer::CloseBox, 2, {3}},
        FlagCase{0x40, Answer::Escape, 2, {3}},
        // OK and Cancel; 0x01 wins over 0x04.
        FlagCase{1, Answer::Click1, 1, {1, 2}}, FlagCase{1, Answer::Click2, 2, {1, 2}},
        FlagCase{1, Answer::Escape, 2, {1, 2}}, FlagCase{65, Answer::Enter, 1, {1, 2}},
        FlagCase{5, Answer::CloseBox, 2, {1, 2}}, FlagCase{1, Answer::TabEnter, 2, {1, 2}},
        // YES and NO: Esc and the close box answer No; Enter answers with the focused button,
        // YES when the dialog opens, NO once the focus has moved there.
        FlagCase{36, Answer::Click6, 6, {6, 7}}, FlagCase{36, Answer::Click7, 7, {6, 7}},
        FlagCase{36, Answer::Escape, 7, {6, 7}}, FlagCase{36, Answer::CloseBox, 7, {6, 7}},
        FlagCase{4, Answer::Enter, 6, {6, 7}}, FlagCase{36, Answer::TabEnter, 7, {6, 7}}),
    FlagCaseName);

struct PictureCase {
    win::UINT flags;
    win::WORD picture;
};

class PictureFlagsTest : public ShowMessageTest,
                         public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureFlagsTest, TheFlagsChooseThePicture) {
    EXPECT_EQ(PictureForFlags(GetParam().flags), GetParam().picture);
}

// 0x10 gives the error picture, 0x20 the question, 0x40 to 0x60 the information one, and 0, 0x30
// and 0x70 the warning; 36 and 65 show that the button bits leave the choice alone.
INSTANTIATE_TEST_SUITE_P(
    Table, PictureFlagsTest,
    ::testing::Values(PictureCase{0, WarningPicture}, PictureCase{0x10, ErrorPicture},
                      PictureCase{0x20, QuestionPicture}, PictureCase{0x30, WarningPicture},
                      PictureCase{0x40, InformationPicture}, PictureCase{0x50, InformationPicture},
                      PictureCase{0x60, InformationPicture}, PictureCase{0x70, WarningPicture},
                      PictureCase{36, QuestionPicture}, PictureCase{65, InformationPicture}));

TEST_F(ShowMessageTest, AnEmptyTitleGivesTheProgramsName) {
    std::string caption;
    RunMessage("Scanning completed", "", 0, Answer::Enter, [&](win::HWND dlg) {
        char buf[64];
        win::GetWindowTextA(dlg, buf, sizeof buf);
        caption = buf;
    });
    // The program's name is also the caption RunMessage waits for when the title is empty.
    EXPECT_EQ(caption, "Scrubwell Ver 1.0");
}

// ---- sizes ----------------------------------------------------------------------------------

struct GrowthCase {
    int length;
    // a, b and h are checked against the growth's a, width and height.
    int a, b, h;
};

class GrowthTest : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(GrowthTest, WorkedSizes) {
    const MessageGrowth g = MessageGrowthFor(GetParam().length);
    EXPECT_EQ(g.a, GetParam().a);
    EXPECT_EQ(g.width, GetParam().b);
    EXPECT_EQ(g.height, GetParam().h);
}

// The cases fit a = 10 * (length / 30 + 1), width a * 5 / 4 and height a * 7 / 10, all truncated:
// 183 gives a 70, width 87 and height 49.
INSTANTIATE_TEST_SUITE_P(Lengths, GrowthTest,
                         ::testing::Values(GrowthCase{0, 10, 12, 7}, GrowthCase{23, 10, 12, 7},
                                           GrowthCase{30, 20, 25, 14}, GrowthCase{59, 20, 25, 14},
                                           GrowthCase{89, 30, 37, 21}, GrowthCase{90, 40, 50, 28},
                                           GrowthCase{95, 40, 50, 28},
                                           GrowthCase{183, 70, 87, 49}));

// Where things are, relative to the dialog's own top-left corner.
struct Layout {
    win::SIZE dialog;
    win::POINT client; // the client area's origin
    win::RECT text, picture, loneOk, ok, cancel, yes, no;
};

win::RECT Relative(win::HWND dlg, int id) {
    // Both rectangles are in screen coordinates; shifting by the dialog's corner makes the
    // control's place relative to the whole window, frame and caption included.
    win::RECT d = ScreenRect(dlg), r = ScreenRect(win::GetDlgItem(dlg, id));
    win::OffsetRect(&r, -d.left, -d.top);
    return r;
}

Layout Measure(win::HWND dlg) {
    const win::RECT d = ScreenRect(dlg);
    win::POINT client{0, 0};
    // The client origin on the screen minus the window's corner gives the thickness of the frame
    // and caption.
    win::ClientToScreen(dlg, &client);
    // Controls by id, in the order of Layout's fields: 1086 text, 1085 picture, 3 lone OK, 1 OK, 2
    // Cancel, 6 Yes, 7 No.
    return {{d.right - d.left, d.bottom - d.top},
            {client.x - d.left, client.y - d.top},
            Relative(dlg, 1086),
            Relative(dlg, 1085),
            Relative(dlg, 3),
            Relative(dlg, 1),
            Relative(dlg, 2),
            Relative(dlg, 6),
            Relative(dlg, 7)};
}

Layout ShowAndMeasure(int length, win::UINT flags = 0) {
    Layout l{};
    // The text is the given number of 'w's; the dialog is measured inside `look`, before Enter
    // closes it.
    RunMessage(std::string(static_cast<size_t>(length), 'w'), "Size", flags, Answer::Enter,
               [&](win::HWND dlg) { l = Measure(dlg); });
    return l;
}

// The bare template 142, as the dialog manager makes it at the screen origin.
Layout TemplateLayout() {
    // A dialog procedure that handles nothing leaves the template as the dialog manager lays it
    // out, without any growth.
    win::HWND dlg = win::CreateDialogParamA(
        nullptr, win::MAKEINTRESOURCEA(142), nullptr,
        [](win::HWND, win::UINT, win::WPARAM, win::LPARAM) -> win::INT_PTR { return 0; }, 0);
    // Measured while the dialog still exists; afterwards the handle is destroyed.
    const Layout l = Measure(dlg);
    win::DestroyWindow(dlg);
    return l;
}

int Width(const win::RECT& r) {
    return r.right - r.left;
}
int Height(const win::RECT& r) {
    return r.bottom - r.top;
}

bool Same(const win::RECT& a, const win::RECT& b) {
    return win::EqualRect(&a, &b) != 0;
}

class MessageSizeTest : public ShowMessageTest, public ::testing::WithParamInterface<int> {};

// While the dialog stands at the screen origin, each control's screen position is handed back
// as its client position: it lands that much further in by the frame and caption (`client`).
TEST_P(MessageSizeTest, TheDialogGrowsWithItsTextAndTheButtonsFollowTheBottom) {
    const int length = GetParam();
    const MessageGrowth g = MessageGrowthFor(length);
    const Layout t = TemplateLayout();
    const Layout l = ShowAndMeasure(length);
    const win::POINT in = t.client;
    EXPECT_EQ(l.dialog.cx, t.dialog.cx + g.width);
    EXPECT_EQ(l.dialog.cy, t.dialog.cy + g.height);
    // The text: lifted 25 pixels, b wider and h taller.
    EXPECT_EQ(l.text.left, in.x + t.text.left);
    EXPECT_EQ(l.text.top, in.y + t.text.top - 25);
    EXPECT_EQ(Width(l.text), Width(t.text) + g.width);
    EXPECT_EQ(Height(l.text), Height(t.text) + g.height);
    // The buttons: b / 2 further right, 65 pixels above the dialog's bottom edge as counted in
    // the client area, the size of their pictures.
    for (auto [now, then] :
         {std::pair{l.loneOk, t.loneOk}, std::pair{l.ok, t.ok}, std::pair{l.cancel, t.cancel},
          std::pair{l.yes, t.yes}, std::pair{l.no, t.no}}) {
        // Integer halving: at 183 characters the width grows by 87 and the buttons move 43 pixels
        // right.
        EXPECT_EQ(now.left, in.x + then.left + g.width / 2);
        // The same top is expected for every button, whether or not the flags show it.
        EXPECT_EQ(now.top, in.y + l.dialog.cy - 65);
        EXPECT_EQ(Width(now), 92);
        EXPECT_EQ(Height(now), 24);
    }
    // The picture moves up from 90 characters on and stays put below that.
    if (length >= 90) {
        EXPECT_EQ(l.picture.left, in.x + t.picture.left);
        EXPECT_EQ(l.picture.top, in.y + t.text.top - 30);
    } else {
        // Below 90 characters the picture keeps the template's exact rectangle.
        EXPECT_TRUE(Same(l.picture, t.picture));
    }
    EXPECT_EQ(Width(l.picture), Width(t.picture));
    EXPECT_EQ(Height(l.picture), Height(t.picture));
}

INSTANTIATE_TEST_SUITE_P(Lengths, MessageSizeTest, ::testing::Values(23, 59, 89, 90, 95, 183));

TEST_F(ShowMessageTest, FiftyNineCharactersGrowTheDialogAsThirtyDo) {
    // 30 and 59 fall in the same 30-character step and 60 in the next, so 59 matches 30 while 60
    // grows the width from 25 to 37.
    const Layout thirty = ShowAndMeasure(30), fiftyNine = ShowAndMeasure(59),
                 sixty = ShowAndMeasure(60);
    EXPECT_EQ(thirty.dialog.cx, fiftyNine.dialog.cx);
    EXPECT_EQ(thirty.dialog.cy, fiftyNine.dialog.cy);
    EXPECT_GT(sixty.dialog.cx, fiftyNine.dialog.cx);
}

TEST_F(ShowMessageTest, HighDpiMakesTheTextTwentyFivePixelsTallerAndNothingElse) {
    const Layout normal = ShowAndMeasure(95, 36);
    // The same message is measured with HighDpi off and then on, so any difference comes from that
    // setting alone.
    HighDpi = true;
    const Layout high = ShowAndMeasure(95, 36);
    EXPECT_EQ(Height(high.text), Height(normal.text) + 25);
    EXPECT_EQ(Width(high.text), Width(normal.text));
    EXPECT_EQ(high.text.top, normal.text.top);
    EXPECT_EQ(high.dialog.cx, normal.dialog.cx);
    EXPECT_EQ(high.dialog.cy, normal.dialog.cy);
    EXPECT_TRUE(Same(high.picture, normal.picture));
    EXPECT_TRUE(Same(high.yes, normal.yes));
    EXPECT_TRUE(Same(high.no, normal.no));
}

// ---- placement -------------------------------------------------------------------------------

win::POINT Centre(const win::RECT& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST_F(ShowMessageTest, CentredOverTheMainWindowOrElseOnTheScreen) {
    Host main(600, 462);
    // The host spans x 100 to 700 and y 50 to 512, so its centre is 400, 281.
    win::MoveWindow(main.wnd.m_hWnd, 100, 50, 600, 462, win::TRUE);
    win::RECT over{}, alone{};
    // With MainDialogWindow set the dialog centres over it; set to null, it centres on the screen.
    MainDialogWindow = &main.wnd;
    RunMessage("Scanning completed", "Over", 0x40, Answer::Enter,
               [&](win::HWND d) { over = ScreenRect(d); });
    MainDialogWindow = nullptr;
    RunMessage("Scanning completed", "Alone", 0x40, Answer::Enter,
               [&](win::HWND d) { alone = ScreenRect(d); });
    const win::POINT mainCentre = Centre(ScreenRect(main.wnd.m_hWnd));
    // One pixel of slack allows for the halving of odd sizes.
    EXPECT_NEAR(Centre(over).x, mainCentre.x, 1);
    EXPECT_NEAR(Centre(over).y, mainCentre.y, 1);
    EXPECT_NEAR(Centre(alone).x, win::GetSystemMetrics(win::SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR(Centre(alone).y, win::GetSystemMetrics(win::SM_CYSCREEN) / 2, 1);
}

// ---- a message from inside a message ---------------------------------------------------------

TEST_F(ShowMessageTest, ASecondMessageFromAHandlerOfTheFirstDialogsLoopHasItsOwnDialog) {
    Host host(200, 100);
    // Static, so the timer callback, a lambda without captures used as a plain function pointer,
    // can report back.
    static int inner = 0;
    static bool firstStillThere = false;
    inner = 0;
    firstStillThere = false;
    // A timer of another window fires inside the first dialog's modal loop.
    win::SetTimer(host.wnd.m_hWnd, 5, 10, [](win::HWND h, win::UINT, win::UINT_PTR id, win::DWORD) {
        win::KillTimer(h, id);
        inner = ShowMessage("Second", "Inner", 1);
        firstStillThere = win::FindWindowA(nullptr, "Outer") != nullptr;
    });
    platform::automation::Script script;
    // In order: both dialogs appear, Cancel (2) ends the inner one, the script waits up to 1000
    // for it to vanish, then Yes (6) ends the outer one.
    script.WaitForWindow("Outer")
        .WaitForWindow("Inner")
        .Click([] { return win::GetDlgItem(win::FindWindowA(nullptr, "Inner"), 2); })
        .WaitUntil([] { return win::FindWindowA(nullptr, "Inner") == nullptr; }, 1000,
                   "inner dialog gone")
        .Click([] { return win::GetDlgItem(win::FindWindowA(nullptr, "Outer"), 6); });
    const int outer = ShowMessage("Terminate the Scan now?", "Outer", 36);
    EXPECT_TRUE(script.Failures().empty());
    // 2 is Cancel on the inner OK and Cancel message; firstStillThere shows the outer dialog
    // stayed open while the inner one ran.
    EXPECT_EQ(inner, 2);
    EXPECT_TRUE(firstStillThere);
    EXPECT_EQ(outer, 6);
}

} // namespace
} // namespace ui_testing
