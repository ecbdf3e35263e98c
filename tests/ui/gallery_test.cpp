// Renders every bitmap button in each of its states and a message dialog of each kind
// offscreen, writes them to <build>/gallery/ for a person to look at, and checks where their
// pixels landed.
#include <filesystem>
#include <string>

#include "platform/display/screenshot.h"
#include "tests/ui/message_fixture.h"
#include "ui/nc_ex_button.h"

namespace ui_testing {
namespace {

// The three states a button bitmap is drawn in; each one selects a name suffix.
enum class State { NotFocus, Focus, Disable };

struct ButtonCase {
    const char* caption;
    State state;
};

// The suffix joined to a caption names the expected bitmap, for example "SCAN_DISABLE".
const char* Suffix(State s) {
    switch (s) {
    case State::NotFocus: return "_NOTFOCUS";
    case State::Focus: return "_FOCUS";
    case State::Disable: return "_DISABLE";
    }
    // Reached only for a value outside the three states.
    return "";
}

// Creates the gallery folder if it is missing and saves the window there as name.png.
bool SaveShot(const std::string& name, win::HWND h) {
    std::filesystem::create_directories(GalleryFolder());
    return platform::automation::SaveWindow(GalleryFolder() / (name + ".png"), h);
}

class ButtonGalleryTest : public UiTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonGalleryTest, ShowsItsStateBitmapExactlyOverItsWholeArea) {
    const ButtonCase& c = GetParam();
    Host host(400, 120);
    // The button starts at 20,30 and only 10 by 10, so AttachSkin has to size it to its bitmap.
    win::HWND h = host.AddButton(1, c.caption, 20, 30, 10, 10);
    host.AddButton(2, "", 0, 0, 5, 5); // somewhere else to put the focus
    NCExButton b;
    // Fitted while its window is hidden, as in the program's dialogs: the fit does not repaint.
    win::ShowWindow(host.wnd.m_hWnd, win::SW_HIDE);
    ASSERT_TRUE(b.AttachSkin(1, &host.wnd));
    win::ShowWindow(host.wnd.m_hWnd, win::SW_SHOW);
    // In the not-focus state the focus goes to the second button, so this one does not hold it.
    if (c.state == State::Focus) win::SetFocus(h);
    else win::SetFocus(win::GetDlgItem(host.wnd.m_hWnd, 2));
    // Disabling happens after the focus is chosen, and only for the disable cases.
    if (c.state == State::Disable) win::EnableWindow(h, win::FALSE);
    platform::automation::PumpPending();

    // For example, caption "OK" in the focus state gives "OK_FOCUS", the bitmap the button must
    // show.
    const std::string name = std::string(c.caption) + Suffix(c.state);
    EXPECT_TRUE(SaveShot("button-" + name, h));
    win::HBITMAP want = ProgramBitmap(name.c_str());
    ASSERT_NE(want, nullptr);
    const win::SIZE size = BitmapSize(want);
    EXPECT_EQ(SizeOf(h).cx, size.cx);
    EXPECT_EQ(SizeOf(h).cy, size.cy);
    // Every pixel from 20,30 across the bitmap's size must equal the bitmap's own pixel.
    EXPECT_EQ(ScreenPixels({20, 30}, size), PixelsOf(want));
    // Nothing is drawn beside or below it.
    const win::COLORREF desk = win::GetSysColor(win::COLOR_BACKGROUND);
    // One pixel to the right of the bitmap, and one below it, the desktop colour shows.
    EXPECT_EQ(ScreenColour(20 + size.cx, 30 + size.cy / 2), desk);
    EXPECT_EQ(ScreenColour(20 + size.cx / 2, 30 + size.cy), desk);
    win::DeleteObject(want);
}

// Ten captions in two states each, plus SCAN and DOWNLOAD in the disabled state: 22 cases in all.
std::vector<ButtonCase> AllButtons() {
    std::vector<ButtonCase> all;
    for (const char* caption : {"OK", "CANCEL", "YES", "NO", "SCAN", "DOWNLOAD", "X", "DLINK", "ULINK", "TESSALYLOGO"}) {
        all.push_back({caption, State::NotFocus});
        all.push_back({caption, State::Focus});
        if (std::string(caption) == "SCAN" || std::string(caption) == "DOWNLOAD") all.push_back({caption, State::Disable});
    }
    return all;
}

// The test name is the caption plus the suffix without its underscore; for example, "OK" and
// "FOCUS" give "OKFOCUS".
INSTANTIATE_TEST_SUITE_P(Buttons, ButtonGalleryTest, ::testing::ValuesIn(AllButtons()), [](const auto& info) {
    return std::string(info.param.caption) + (Suffix(info.param.state) + 1);
});

// ---- message dialogs -------------------------------------------------------------------------

struct MessageCase {
    const char* name;
    win::UINT flags;
    const char* text;
    // The resource id of the bitmap the dialog's picture control must show.
    win::WORD picture;
};

class MessageGalleryTest : public UiTest, public ::testing::WithParamInterface<MessageCase> {};

// The picture's pixels where the picture control shows them (it is smaller than the picture).
void ExpectPicture(win::HWND dlg, win::WORD id) {
    // Only the area where the control's client area and the bitmap overlap is compared.
    // Mismatching pixels are counted, so one failure reports them all.
    win::HBITMAP want = ProgramBitmap(win::MAKEINTRESOURCEA(id));
    ASSERT_NE(want, nullptr);
    const win::SIZE full = BitmapSize(want);
    win::HWND control = win::GetDlgItem(dlg, MessagePictureId);
    win::RECT r{};
    win::GetClientRect(control, &r);
    win::POINT at{0, 0};
    win::ClientToScreen(control, &at);
    const std::vector<win::COLORREF> all = PixelsOf(want);
    int wrong = 0;
    for (int y = 0; y < std::min<int>(r.bottom, full.cy); ++y)
        for (int x = 0; x < std::min<int>(r.right, full.cx); ++x)
            wrong += ScreenColour(at.x + x, at.y + y) != all[static_cast<size_t>(y * full.cx + x)];
    EXPECT_EQ(wrong, 0) << "picture " << id;
    win::DeleteObject(want);
}

// A shown button carries its focus or not-focus picture; hidden ones are not on the screen.
void ExpectButtons(win::HWND dlg) {
    // Hidden buttons are skipped. Each shown button must carry the bitmap named by its caption and
    // by whether it holds the focus.
    for (int id : {MessageOkId, MessageCancelId, MessageLoneOkId, MessageYesId, MessageNoId}) {
        win::HWND b = win::GetDlgItem(dlg, id);
        if (!win::IsWindowVisible(b)) continue;
        char caption[16];
        win::GetWindowTextA(b, caption, sizeof caption);
        const std::string name = std::string(caption) + (win::GetFocus() == b ? "_FOCUS" : "_NOTFOCUS");
        win::HBITMAP want = ProgramBitmap(name.c_str());
        ASSERT_NE(want, nullptr) << name;
        EXPECT_EQ(ScreenPixels(ScreenTopLeft(b), BitmapSize(want)), PixelsOf(want)) << name;
        win::DeleteObject(want);
    }
}

TEST_P(MessageGalleryTest, PaintsItsPictureButtonsTextAndBackground) {
    const MessageCase& c = GetParam();
    // The callback runs while the dialog is up, before Enter answers it.
    RunMessage(c.text, "Scrubwell Ver 1.0", c.flags, Answer::Enter, [&](win::HWND dlg) {
        EXPECT_TRUE(SaveShot(std::string("message-") + c.name, dlg));
        ExpectPicture(dlg, c.picture);
        ExpectButtons(dlg);
        // The background inside, just above the bottom-left corner of the client area.
        win::RECT client{};
        win::GetClientRect(dlg, &client);
        // Two pixels in from the left and three above the bottom of the client area, clear of the
        // controls.
        win::POINT corner{2, client.bottom - 3};
        win::ClientToScreen(dlg, &corner);
        EXPECT_EQ(ScreenColour(corner.x, corner.y), MessageBackgroundColor);
        // The text is written in dark ink on that background.
        win::RECT text{};
        win::GetWindowRect(win::GetDlgItem(dlg, MessageTextId), &text);
        int ink = 0;
        for (int y = text.top; y < text.bottom; ++y) {
            for (int x = text.left; x < text.right; ++x) {
                const win::COLORREF px = ScreenColour(x, y);
                // A pixel counts as ink when its red, green and blue values add up to less than
                // 200.
                ink += win::GetRValue(px) + win::GetGValue(px) + win::GetBValue(px) < 200;
            }
        }
        EXPECT_GT(ink, 20);
    });
}

constexpr const char* kLong =
    "Scrubwell found W32/Crypt.Trojan running in memory and ended it. Restart Windows now to finish the cleaning; "
    "files in use are removed when Windows starts.";

// The flags are Win32 message box flags. 0 is OK alone. 0x10 adds the stop icon. 65 (0x41) is OK
// and Cancel with the information icon. 36 (0x24) is Yes and No with the question icon. 0x31 is OK
// and Cancel with the exclamation icon.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MessageGalleryTest,
    ::testing::Values(MessageCase{"ok-warning", 0, "Scanning completed", WarningPicture},
                      MessageCase{"ok-error", 0x10, "Could not open the file", ErrorPicture},
                      MessageCase{"okcancel-information", 65, kLong, InformationPicture},
                      MessageCase{"yesno-question", 36, "Terminate the Scan now?", QuestionPicture},
                      MessageCase{"okcancel-warning", 0x31, "Terminate the Scan now?", WarningPicture}),
    [](const auto& info) {
        // Dashes become underscores, since test names may hold only letters, digits and
        // underscores.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == '-') ch = '_';
        return n;
    });

} // namespace
} // namespace ui_testing
