// Renders a dialog from each of the program's templates offscreen and writes it to
// <build>/gallery/dialog-<number>.png for a person to look at; checks where things landed.
#include <filesystem>
#include <string>

#include "platform/display/automation.h"
#include "platform/display/screenshot.h"
#include "platform/resources/resource_table.h"
#include "platform/user/dialog.h"
#include "tests/platform/user/user_fixture.h"

namespace platform::user::testing {
namespace {

constexpr win::COLORREF kButtonFill = win::RGB(40, 160, 90);

std::filesystem::path GalleryFolder() {
    // The test runs from <build>/bin; the gallery sits beside it.
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "gallery";
}

// Owner-drawn buttons show as green blocks with their caption; the rest draws itself.
win::INT_PTR GalleryProc(win::HWND dlg, win::UINT msg, win::WPARAM, win::LPARAM lp) {
    if (msg == win::WM_INITDIALOG) {
        if (win::HWND list = win::GetDlgItem(dlg, 1055)) {
            for (const char* line : {"C:\\WINDOWS\\a.exe     W32/Crypt.Trojan removed", "Scanning statistics",
                                     "Total files scanned\t\t:  1234"})
                win::SendMessageA(list, win::LB_ADDSTRING, 0, reinterpret_cast<win::LPARAM>(line));
            win::SendMessageA(list, win::LB_SETCURSEL, 1, 0);
        }
        if (win::HWND picture = win::GetDlgItem(dlg, 1085); picture && !win::GetDlgItem(dlg, 1070)) {
            win::HANDLE bmp = win::LoadImageA(nullptr, win::MAKEINTRESOURCEA(154), win::IMAGE_BITMAP, 0, 0, 0);
            win::SendMessageA(picture, win::STM_SETIMAGE, win::IMAGE_BITMAP, reinterpret_cast<win::LPARAM>(bmp));
        }
        return win::TRUE;
    }
    if (msg == win::WM_DRAWITEM) {
        auto* dis = reinterpret_cast<win::DRAWITEMSTRUCT*>(lp);
        win::HBRUSH fill = win::CreateSolidBrush(kButtonFill);
        win::FillRect(dis->hDC, &dis->rcItem, fill);
        win::DeleteObject(fill);
        char text[64];
        win::GetWindowTextA(dis->hwndItem, text, sizeof text);
        win::SetBkMode(dis->hDC, win::TRANSPARENT);
        win::SetTextColor(dis->hDC, win::RGB(255, 255, 255));
        win::DrawTextA(dis->hDC, text, -1, &dis->rcItem, win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE);
        return win::TRUE;
    }
    return win::FALSE;
}

win::COLORREF ScreenColour(int x, int y) {
    const win::RECT r{x, y, x + 1, y + 1};
    const std::uint32_t p = CaptureScreen(&r).At(0, 0); // 0x00RRGGBB
    return win::RGB(static_cast<win::BYTE>(p >> 16), static_cast<win::BYTE>(p >> 8), static_cast<win::BYTE>(p));
}

// A point inside a control, clear of the caption text drawn in its middle.
win::POINT NearCorner(win::HWND dlg, int id) {
    win::RECT r{};
    win::GetWindowRect(win::GetDlgItem(dlg, id), &r);
    return {r.left + 2, r.top + 2};
}

class GalleryTest : public UserTest {
  protected:
    // Shows the dialog, lets it paint, saves it and runs `check` on the screen.
    void Render(int number, const std::function<void(win::HWND)>& check) {
        const auto* t = resources::FindDialogTemplate(nullptr, win::MAKEINTRESOURCEA(static_cast<win::WORD>(number)));
        ASSERT_NE(t, nullptr);
        win::HWND seen = nullptr;
        automation::Script script;
        script.WaitUntil([&] { return (seen = win::GetActiveWindow()) != nullptr; }, 1000, "the dialog")
            .Do([&] {
                automation::PumpPending();
                std::filesystem::create_directories(GalleryFolder());
                const auto file = GalleryFolder() / ("dialog-" + std::to_string(number) + ".png");
                EXPECT_TRUE(automation::SaveWindow(file, seen)) << file;
                check(seen);
                win::EndDialog(seen, 0);
            });
        DialogBoxFromTemplate(nullptr, *t, nullptr, GalleryProc, 0);
        EXPECT_TRUE(script.Failures().empty());
    }
};

TEST_F(GalleryTest, MainWindowTemplate) {
    Render(141, [](win::HWND dlg) {
        win::POINT scan = NearCorner(dlg, 1052);
        EXPECT_EQ(ScreenColour(scan.x, scan.y), kButtonFill);
        // The results list: white inside, the selected line in the highlight colour.
        win::HWND list = win::GetDlgItem(dlg, 1055);
        win::RECT item{};
        win::SendMessageA(list, win::LB_GETITEMRECT, 1, reinterpret_cast<win::LPARAM>(&item));
        win::POINT sel{item.right - 4, (item.top + item.bottom) / 2};
        win::ClientToScreen(list, &sel);
        EXPECT_EQ(ScreenColour(sel.x, sel.y), win::GetSysColor(win::COLOR_HIGHLIGHT));
        win::RECT lr;
        win::GetClientRect(list, &lr);
        win::POINT empty{lr.right - 4, lr.bottom - 4};
        win::ClientToScreen(list, &empty);
        EXPECT_EQ(ScreenColour(empty.x, empty.y), win::GetSysColor(win::COLOR_WINDOW));
        // The flat group box: a one-pixel frame line down its left edge.
        win::RECT frame;
        win::GetWindowRect(win::GetDlgItem(dlg, 1064), &frame);
        const int midY = (frame.top + frame.bottom) / 2;
        EXPECT_EQ(ScreenColour(frame.left, midY), win::GetSysColor(win::COLOR_WINDOWFRAME));
        EXPECT_NE(ScreenColour(frame.left + 1, midY), win::GetSysColor(win::COLOR_WINDOWFRAME));
    });
}

TEST_F(GalleryTest, MessageDialogTemplate) {
    Render(142, [](win::HWND dlg) {
        win::POINT ok = NearCorner(dlg, 3);
        EXPECT_EQ(ScreenColour(ok.x, ok.y), kButtonFill);
        // Hidden buttons leave the dialog's background.
        win::POINT yes = NearCorner(dlg, 6);
        EXPECT_EQ(ScreenColour(yes.x, yes.y), win::GetSysColor(win::COLOR_BTNFACE));
        win::RECT r;
        win::GetWindowRect(dlg, &r);
        // The caption bar, right of its text and left of the close box.
        EXPECT_EQ(ScreenColour(r.right - 40, r.top + 10), win::GetSysColor(win::COLOR_ACTIVECAPTION));
        // The picture shows the warning bitmap, not the background.
        win::RECT pic;
        win::GetWindowRect(win::GetDlgItem(dlg, 1085), &pic);
        bool drawn = false;
        for (int y = pic.top; y < pic.bottom && !drawn; ++y) {
            for (int x = pic.left; x < pic.right && !drawn; ++x) drawn = ScreenColour(x, y) != win::GetSysColor(win::COLOR_BTNFACE);
        }
        EXPECT_TRUE(drawn);
    });
}

TEST_F(GalleryTest, SystemMessageBox) {
    automation::Script script;
    win::RECT box{};
    script.WaitForWindow("Scrubwell").Do([&] {
        automation::PumpPending();
        win::HWND h = win::FindWindowA(nullptr, "Scrubwell");
        win::GetWindowRect(h, &box);
        EXPECT_TRUE(automation::SaveWindow(GalleryFolder() / "message-box.png", h));
        // Centred on the screen, with its two buttons side by side under the text.
        win::RECT ok{}, cancel{};
        win::GetWindowRect(win::GetDlgItem(h, win::IDOK), &ok);
        win::GetWindowRect(win::GetDlgItem(h, win::IDCANCEL), &cancel);
        EXPECT_EQ(ok.top, cancel.top);
        EXPECT_LT(ok.right, cancel.left);
    }).Key(win::VK_ESCAPE);
    std::filesystem::create_directories(GalleryFolder());
    EXPECT_EQ(win::MessageBoxA(nullptr, "Could not kill process", "Scrubwell", win::MB_OKCANCEL), win::IDCANCEL);
    EXPECT_TRUE(script.Failures().empty());
    EXPECT_NEAR((box.left + box.right) / 2, win::GetSystemMetrics(win::SM_CXSCREEN) / 2, 1);
}

TEST_F(GalleryTest, AShotOfSeveralWindowsHoldsEachOneShapedWindowOnlyItsRegion) {
    // A shaped window whose region leaves 10 pixels of its rectangle on each side, and a second
    // window that reaches past it to the right and below.
    win::HWND shaped = TopLevel(100, 100, 200, 100);
    win::SetWindowRgn(shaped, win::CreateRectRgn(10, 10, 190, 90), win::TRUE);
    win::HWND beyond = TopLevel(250, 150, 150, 110);
    automation::PumpPending();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "scrubwell-shot-windows";
    std::filesystem::create_directories(folder);
    struct Case {
        std::initializer_list<win::HWND> windows;
        int width, height;
    };
    const Case cases[] = {
        {{shaped}, 180, 80},             // the region's box only
        {{shaped, beyond}, 290, 150},    // from the region's corner to the far window's
        {{shaped, nullptr}, 180, 80},    // no second window
    };
    for (const Case& c : cases) {
        const auto file = folder / "shot.png";
        ASSERT_TRUE(automation::SaveWindows(file, c.windows));
        auto read = ReadPng(file);
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(read->width, c.width);
        EXPECT_EQ(read->height, c.height);
    }
    EXPECT_FALSE(automation::SaveWindows(folder / "none.png", {nullptr}));
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace platform::user::testing
