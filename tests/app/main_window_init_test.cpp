// The main window as it comes up: which controls show with and without the maker's suite, its
// texts, its size and outline, the bitmap buttons' sizes, its colours and painting, and moving
// it by dragging its background.
#include <map>

#include "platform/machine/builder.h"
#include "tests/e2e/main_window_run.h"
#include "ui/suite_check.h"
#include "ui/title_font.h"

namespace {

namespace mw = main_window;
using e2e::MainWindowRun;

// The suite's registry key under the local-machine hive, in the path form the machine builder
// takes; MachineWithSuite writes SuiteValue under it.
const std::string kSuite = std::string("HKLM\\") + SuiteKey;

// Installs a machine that holds the suite's folder value only when `installed` is true; otherwise
// the key is left out and the window comes up without the suite. Each test keeps the returned
// machine in a local for its whole run.
platform::BuiltMachine MachineWithSuite(bool installed) {
    platform::MachineBuilder b;
    if (installed) b.RegValue(kSuite, SuiteValue, "C:\\Program Files\\Tessaly\\Halvorn");
    return b.Install();
}

// The layout test keeps the controls of this list that are shown, in this order, so the expected
// vector there must follow the same sequence.
constexpr int kAllControls[] = {mw::OkButton,     mw::CancelButton,  mw::ScanButton,    mw::DownloadButton,
                                mw::CloseButton,  mw::ProgressFrame, mw::CurrentFileLabel, mw::SearchLabel,
                                mw::TitleLine,    mw::SuiteLine,     mw::NoticeLine,    mw::HeadingLine,
                                mw::DownloadLink, mw::UtilitiesLink, mw::Logo,          mw::ResultsFrame,
                                mw::ResultsList};

// Runs the idle window: `look` sees it up and painted, then "X" closes it.
void WithIdleWindow(MainWindowRun& run, std::function<void()> look) {
    // WaitForWindow comes first so that `look` runs only once the dialog exists. Clicking the
    // close button then ends the modal run, which Run reports as IDCANCEL.
    run.WaitForWindow().Do(std::move(look)).Click(run.Control(mw::CloseButton));
    EXPECT_EQ(run.Run(), win::IDCANCEL);
}

// The parameter says whether the suite is installed on the machine.
class SuiteLayoutTest : public ::testing::TestWithParam<bool> {};

TEST_P(SuiteLayoutTest, ShowsTheLinksOrTheSuiteLine) {
    const bool suite = GetParam();
    auto machine = MachineWithSuite(suite);
    MainWindowRun run;
    std::vector<int> shown;
    bool downloadEnabled = false;
    std::map<int, std::string> texts;
    WithIdleWindow(run, [&] {
        for (int id : kAllControls)
            if (run.Shown(id)) shown.push_back(id);
        // The enabled state is read on its own because a control can be shown and still be
        // disabled.
        downloadEnabled = platform::automation::IsEnabled(win::GetDlgItem(run.dialog.m_hWnd, mw::DownloadButton));
        // All four texts are read in both cases, so SuiteLine's text is checked even when that
        // line is hidden.
        for (int id : {mw::HeadingLine, mw::TitleLine, mw::NoticeLine, mw::SuiteLine}) texts[id] = run.Text(id);
    });
    // Without the suite, the expected list is Scan, Download, Close, Title, Notice, Heading,
    // DownloadLink, Utilities and Logo. With the suite, SuiteLine joins after Title and
    // DownloadLink drops out.
    std::vector<int> expected{mw::ScanButton, mw::DownloadButton, mw::CloseButton, mw::TitleLine};
    if (suite) expected.push_back(mw::SuiteLine);
    expected.insert(expected.end(), {mw::NoticeLine, mw::HeadingLine});
    if (!suite) expected.push_back(mw::DownloadLink);
    expected.insert(expected.end(), {mw::UtilitiesLink, mw::Logo});
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(downloadEnabled, !suite);
    EXPECT_EQ(texts[mw::HeadingLine],
              "Scrubwell Ver 1.0 - Tool to detect and remove all the variants of W32/Crypt Trojan");
    EXPECT_EQ(texts[mw::TitleLine], "for W32/Crypt Trojan");
    EXPECT_EQ(texts[mw::NoticeLine], "Copyright (c) 2003 Tessaly. All rights reserved.");
    EXPECT_EQ(texts[mw::SuiteLine], "This program is a part of Halvorn antivirus software.");
}

// The name generator turns the bool into readable test names instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Machines, SuiteLayoutTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SuiteInstalled" : "NoSuite"; });

// Everything is read inside the idle window's callback while the dialog is live, and checked only
// after it has closed.
TEST(MainWindowInit, SizeOutlineButtonsAndSkin) {
    auto machine = MachineWithSuite(false);
    MainWindowRun run;
    win::RECT window{}, outline{};
    int regionKind = 0;
    std::map<int, win::SIZE> sizes;
    win::LONG style = 0;
    win::LRESULT bigIcon = 0, smallIcon = 0;
    win::LOGFONTA font{};
    win::POINT background{};
    win::COLORREF painted = 0, skin = 1;
    WithIdleWindow(run, [&] {
        win::HWND h = run.dialog.m_hWnd;
        win::GetWindowRect(h, &window);
        // GetWindowRgn copies into a region that already exists, so an empty one is made first and
        // deleted once its bounding box has been read.
        win::HRGN rgn = win::CreateRectRgn(0, 0, 0, 0);
        regionKind = win::GetWindowRgn(h, rgn);
        win::GetRgnBox(rgn, &outline);
        win::DeleteObject(rgn);
        for (int id : kAllControls) sizes[id] = ui_testing::SizeOf(win::GetDlgItem(h, id));
        style = win::GetWindowLongA(h, win::GWL_STYLE);
        bigIcon = win::SendMessageA(h, win::WM_GETICON, win::ICON_BIG, 0);
        smallIcon = win::SendMessageA(h, win::WM_GETICON, win::ICON_SMALL, 0);
        // When TitleFont is null, `font` stays zeroed and the height and weight checks below fail.
        if (TitleFont) win::GetObjectA(TitleFont, sizeof font, &font);
        // A point of the background below the header band, left of every control.
        win::POINT client{4, 200};
        // The point stays in client coordinates for reading the skin bitmap and is converted to
        // screen coordinates for reading the screen.
        background = client;
        win::ClientToScreen(h, &background);
        // If another window covered the point, the screen colour compared below would not be this
        // window's.
        if (win::WindowFromPoint(background) != h) ADD_FAILURE() << "the point is not on the background";
        painted = ui_testing::ScreenColour(background.x, background.y);
        // The skin DC is indexed by client coordinates, so this is the bitmap's own pixel at the
        // place whose screen colour was just read.
        skin = win::GetPixel(run.dialog.skinDC, client.x, client.y);
    });
    // The window rectangle is 600 by 462, while the region box checked below is only 527 by 338.
    EXPECT_EQ(window.right - window.left, 600);
    EXPECT_EQ(window.bottom - window.top, 462);
    // The skin has no magenta: the outline is the bitmap's whole box.
    EXPECT_NE(regionKind, win::ERROR);
    EXPECT_EQ(outline.left, 0);
    EXPECT_EQ(outline.top, 0);
    EXPECT_EQ(outline.right, 527);
    EXPECT_EQ(outline.bottom, 338);
    // What is seen stands in the middle of the screen.
    EXPECT_EQ(window.left, (win::GetSystemMetrics(win::SM_CXSCREEN) - 527) / 2);
    EXPECT_EQ(window.top, (win::GetSystemMetrics(win::SM_CYSCREEN) - 338) / 2);

    // These are the sizes of the bitmap-backed controls, looked up by control number; the other
    // controls in `sizes` are not checked.
    const std::map<int, win::SIZE> bitmapSizes{
        {mw::OkButton, {92, 24}},       {mw::CancelButton, {92, 24}},    {mw::ScanButton, {180, 33}},
        {mw::DownloadButton, {180, 33}}, {mw::CloseButton, {21, 21}},     {mw::DownloadLink, {313, 43}},
        {mw::UtilitiesLink, {244, 28}}, {mw::Logo, {38, 36}}};
    for (const auto& [id, size] : bitmapSizes) {
        EXPECT_EQ(sizes[id].cx, size.cx) << "control " << id;
        EXPECT_EQ(sizes[id].cy, size.cy) << "control " << id;
    }

    // Every bit of the mask must be set, not just one of them.
    EXPECT_EQ(style & 0xA0000, 0xA0000);
    EXPECT_NE(run.dialog.appIcon, nullptr);
    // Both icon slots must hold the very handle the dialog keeps as its application icon.
    EXPECT_EQ(bigIcon, reinterpret_cast<win::LRESULT>(run.dialog.appIcon));
    EXPECT_EQ(smallIcon, reinterpret_cast<win::LRESULT>(run.dialog.appIcon));
    EXPECT_EQ(font.lfHeight, 15);
    EXPECT_EQ(font.lfWeight, 700);
    // Equal colours show that the background is painted from the skin bitmap.
    EXPECT_EQ(painted, skin);
}

// Which brush the window gives a control, and that every text of it is drawn transparent.
TEST(MainWindowInit, ColoursOfTheDialogAndItsControls) {
    auto machine = MachineWithSuite(false);
    MainWindowRun run;
    // One query: which control, which colour message to send, and whether the brush returned must
    // be the white one.
    struct Ask {
        int id; // 0: the dialog itself
        win::UINT message;
        bool white;
    };
    const Ask asks[] = {{0, win::WM_CTLCOLORDLG, true},
                        {mw::HeadingLine, win::WM_CTLCOLORSTATIC, true},
                        {mw::TitleLine, win::WM_CTLCOLORSTATIC, false},
                        {mw::ScanButton, win::WM_CTLCOLORBTN, false},
                        {mw::ResultsList, win::WM_CTLCOLORLISTBOX, false}};
    std::vector<bool> white, transparent;
    WithIdleWindow(run, [&] {
        win::HWND h = run.dialog.m_hWnd;
        for (const Ask& a : asks) {
            // Each query gets a fresh DC that is made opaque first, so a transparent mode
            // afterwards can only come from the window's handler.
            win::HDC dc = win::GetDC(h);
            win::SetBkMode(dc, win::OPAQUE);
            // An id of 0 stands for the dialog itself, so the dialog's own handle is passed as the
            // target.
            win::HWND target = a.id ? win::GetDlgItem(h, a.id) : h;
            auto brush = win::SendMessageA(h, a.message, reinterpret_cast<win::WPARAM>(dc),
                                           reinterpret_cast<win::LPARAM>(target));
            // A null brush never counts as white, even if WhiteBrush were null as well.
            white.push_back(brush && brush == reinterpret_cast<win::LRESULT>(WhiteBrush));
            transparent.push_back(win::GetBkMode(dc) == win::TRANSPARENT);
            win::ReleaseDC(h, dc);
        }
    });
    // The results are matched by index, because `white` and `transparent` were filled in the order
    // of `asks`.
    for (std::size_t i = 0; i < std::size(asks); ++i) {
        EXPECT_EQ(white[i], asks[i].white) << "control " << asks[i].id;
        EXPECT_TRUE(transparent[i]) << "control " << asks[i].id;
    }
}

// A press at `at`, a move by `delta` in two steps and the release, queued at once once the
// window is up: the move loop that the press starts takes the rest as it comes.
void Drag(MainWindowRun& run, const win::POINT& at, win::POINT delta) {
    // `at` is captured by reference because DragTest fills `from` in an earlier script step, after
    // Drag has been called.
    run.script.Do([&at, delta] {
        using Kind = platform::user::RawInput::Kind;
        auto input = [](Kind kind, win::POINT pt) {
            platform::user::RawInput in;
            in.kind = kind;
            in.pt = pt;
            platform::user::PostInput(in);
        };
        // The pointer moves to the point first, so the press lands where the pointer already is.
        input(Kind::MouseMove, at);
        input(Kind::MouseDown, at);
        // The first move goes half the delta with integer division: for {-40, 25} it goes by (-20,
        // 12), and the next move reaches the full delta.
        input(Kind::MouseMove, {at.x + delta.x / 2, at.y + delta.y / 2});
        input(Kind::MouseMove, {at.x + delta.x, at.y + delta.y});
        input(Kind::MouseUp, {at.x + delta.x, at.y + delta.y});
    });
}

// The parameter is true for a press on the logo and false for a press on the background.
class DragTest : public ::testing::TestWithParam<bool> {};

TEST_P(DragTest, OnlyTheBackgroundMovesTheWindow) {
    const bool onLogo = GetParam();
    auto machine = MachineWithSuite(false);
    MainWindowRun run;
    const win::POINT delta{-40, 25};
    win::RECT before{}, after{};
    win::POINT from{};
    run.WaitForWindow().Do([&] {
        win::HWND h = run.dialog.m_hWnd;
        win::GetWindowRect(h, &before);
        if (onLogo) {
            // A press on the logo reaches a control, and the window must then stay where it is.
            from = platform::automation::CentreOf(win::GetDlgItem(h, mw::Logo));
        } else {
            // This is the client point the colour test uses, which that test shows is background.
            from = {4, 200};
            win::ClientToScreen(h, &from);
        }
    });
    Drag(run, from, delta);
    WithIdleWindow(run, [&] { win::GetWindowRect(run.dialog.m_hWnd, &after); });
    // Only a drag on the background moves the window, and by exactly the delta; the width check
    // shows the window was moved and not resized.
    const win::POINT moved = onLogo ? win::POINT{0, 0} : delta;
    EXPECT_EQ(after.left - before.left, moved.x);
    EXPECT_EQ(after.top - before.top, moved.y);
    EXPECT_EQ(after.right - after.left, 600);
}

// The name generator gives each case a readable name instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Press, DragTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OnTheLogo" : "OnTheBackground"; });

} // namespace
