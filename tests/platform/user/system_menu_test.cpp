/*
 * Tests of the system menu of top-level windows. They check which items it shows and greys for a
 * window's styles and minimised state. They also check that Alt+Space and a right click on the
 * caption open it, and that keys or the mouse choose an item. The last test checks how minimising
 * every window reaches the presenter. Input is fed as raw events through PostInput, mostly inside
 * automation scripts run by PumpUntil. The fixture's recording class lets Commands read back the
 * WM_SYSCOMMANDs a window got.
 */
#include "platform/display/automation.h"
#include "platform/display/presenter.h"
#include "platform/user/system_menu.h"
#include "tests/platform/user/user_fixture.h"

#include <vector>

namespace platform::user::testing {
namespace {

// A caption, a system menu and a minimise box; without a maximise box the menu lists only Restore,
// Move, Minimize, an item with empty text and Close.
constexpr win::DWORD kFramed =
    win::WS_POPUP | win::WS_CAPTION | win::WS_SYSMENU | win::WS_MINIMIZEBOX | win::WS_VISIBLE;

class SystemMenuTest : public UserTest {
  protected:
    static win::HWND Menu() {
        // The menu is found by its window class; a menu window that exists but is hidden counts as
        // closed.
        win::HWND menu = win::FindWindowA("#32768", nullptr);
        return menu && win::IsWindowVisible(menu) ? menu : nullptr;
    }
    // The commands the window got, leaving out the one that opened the menu from the keyboard.
    static std::vector<win::WPARAM> Commands(win::HWND h) {
        std::vector<win::WPARAM> out;
        for (const Seen& s : Seen_(h, win::WM_SYSCOMMAND)) {
            // The low four bits of a WM_SYSCOMMAND wParam are masked off before comparing.
            // SC_KEYMENU is dropped because Alt+Space delivers it before the menu opens.
            if ((s.wParam & 0xFFF0) != win::SC_KEYMENU) out.push_back(s.wParam & 0xFFF0);
        }
        return out;
    }
    static void RightClick(win::POINT at) {
        // A press and a release at the same point, with no move before them.
        RawInput in;
        in.pt = at;
        in.button = 1;
        in.kind = RawInput::Kind::MouseDown;
        PostInput(in);
        in.kind = RawInput::Kind::MouseUp;
        PostInput(in);
    }
    static void AltSpace() {
        // Alt goes down, Space goes down and up, then Alt comes up: a Space typed while Alt is
        // held.
        for (auto [kind, vk] : {std::pair{RawInput::Kind::KeyDown, win::VK_MENU}, {RawInput::Kind::KeyDown, win::VK_SPACE},
                                {RawInput::Kind::KeyUp, win::VK_SPACE}, {RawInput::Kind::KeyUp, win::VK_MENU}}) {
            RawInput in;
            in.kind = kind;
            in.vk = vk;
            PostInput(in);
        }
    }
};

TEST_F(SystemMenuTest, ItemsFollowTheStylesAndTheMinimisedState) {
    win::HWND framed = TopLevel(0, 0, 200, 100, kFramed);
    auto texts = [](win::HWND h) {
        std::vector<std::string> out;
        for (const SystemMenuItem& item : SystemMenuItems(*Find(h))) {
            out.push_back(std::string(item.text) + (item.enabled ? "" : " (grey)"));
        }
        return out;
    };
    // In the normal state Restore is grey. Once minimised, Restore is enabled and Move and
    // Minimize turn grey. The item with empty text is reported as not enabled in both.
    EXPECT_EQ(texts(framed), (std::vector<std::string>{"&Restore (grey)", "&Move", "Mi&nimize", " (grey)", "&Close"}));
    win::ShowWindow(framed, win::SW_MINIMIZE);
    EXPECT_EQ(texts(framed),
              (std::vector<std::string>{"&Restore", "&Move (grey)", "Mi&nimize (grey)", " (grey)", "&Close"}));
    // A question has no minimise box: Move and Close.
    win::HWND question = TopLevel(0, 0, 200, 100, win::WS_POPUP | win::WS_CAPTION | win::WS_SYSMENU | win::WS_VISIBLE);
    // Without WS_MINIMIZEBOX, Restore and Minimize are left out altogether, not greyed.
    EXPECT_EQ(texts(question), (std::vector<std::string>{"&Move", " (grey)", "&Close"}));
}

// Alt+Space from a focused control opens the top-level window's menu under its caption; the keys
// choose. Each row: the keys typed in the open menu, and the command the window gets (0: none).
TEST_F(SystemMenuTest, AltSpaceOpensTheMenuAndTheKeysChoose) {
    struct Row {
        std::vector<win::UINT> keys;
        win::WPARAM command;
    };
    // Each row's expected command follows from the item order and the starting selection, with
    // grey items skipped by the arrow keys and the letters.
    const std::vector<Row> rows = {
        {{win::VK_ESCAPE}, 0},
        {{win::VK_DOWN, win::VK_RETURN}, win::SC_MINIMIZE},      // Move starts selected
        {{win::VK_UP, win::VK_RETURN}, win::SC_CLOSE},           // wraps round, past the grey Restore
        {{'R', 'C'}, win::SC_CLOSE},                             // Restore is grey: its letter does nothing
        {{'N'}, win::SC_MINIMIZE},
        {{win::VK_RETURN, win::VK_RIGHT, win::VK_DOWN, win::VK_RETURN}, win::SC_MOVE}, // moved with the keys
    };
    for (const Row& row : rows) {
        // Each row starts afresh, so windows and logged commands of earlier rows cannot count.
        DestroyAllWindows();
        Log().clear();
        win::HWND top = TopLevel(100, 100, 300, 200, kFramed);
        win::HWND child = Child(top, 1, 10, 10, 50, 20);
        win::SetActiveWindow(top);
        // The focus is on the child so the test shows the command goes to the top-level window:
        // the child must get no WM_SYSCOMMAND.
        win::SetFocus(child);
        win::RECT menuRect{};
        automation::Script script;
        // The script opens the menu, records where it appeared, types the row's keys, and waits
        // for the menu to close. PumpUntil pumps for up to 5000 ms until every step is done.
        script.Do(AltSpace).WaitUntil([] { return Menu() != nullptr; }, 1000, "the menu opens");
        script.Do([&] { win::GetWindowRect(Menu(), &menuRect); });
        for (win::UINT vk : row.keys) script.Key(vk);
        script.WaitUntil([] { return Menu() == nullptr; }, 1000, "the menu closes");
        ASSERT_TRUE(automation::PumpUntil([&] { return script.Done(); }, 5000)) << row.keys.size();
        EXPECT_TRUE(script.Failures().empty());
        // Under the caption's left end: inside the three-pixel frame, below the 18-pixel bar.
        EXPECT_EQ(menuRect.left, 103);
        EXPECT_EQ(menuRect.top, 122);
        EXPECT_TRUE(Commands(child).empty());
        const std::vector<win::WPARAM> expected =
            row.command ? std::vector<win::WPARAM>{row.command} : std::vector<win::WPARAM>{};
        EXPECT_EQ(Commands(top), expected) << "row with " << row.keys.size() << " keys";
        if (row.command == win::SC_CLOSE) {
            EXPECT_FALSE(win::IsWindow(top));
        }
        if (row.command == win::SC_MINIMIZE) {
            EXPECT_TRUE(win::GetWindowLongA(top, win::GWL_STYLE) & win::WS_MINIMIZE);
        }
        if (row.command == win::SC_MOVE) {
            win::RECT r;
            win::GetWindowRect(top, &r);
            // The Right and Down typed while moving shift the window from 100,100 to 108,108.
            EXPECT_EQ(r.left, 108);
            EXPECT_EQ(r.top, 108);
        }
    }
}

TEST_F(SystemMenuTest, ARightClickOnTheCaptionOpensItThereAndTheMouseChooses) {
    win::HWND top = TopLevel(100, 100, 300, 200, kFramed);
    win::SetActiveWindow(top);
    win::RECT menuRect{};
    automation::Script script;
    // A right click in the client area is the window's own business: no menu.
    script.MoveTo({200, 200}).Do([] { RightClick({200, 200}); });
    script.Do([&] { EXPECT_EQ(Menu(), nullptr); });
    script.Do([] { RightClick({150, 110}); });
    script.WaitUntil([] { return Menu() != nullptr; }, 1000, "the menu opens");
    script.Do([&] { win::GetWindowRect(Menu(), &menuRect); });
    // A press outside closes it without a choice; then Close, the last item, with the mouse.
    script.ClickAt({20, 20}).WaitUntil([] { return Menu() == nullptr; }, 1000, "a click elsewhere closes it");
    script.Do([] { RightClick({150, 110}); });
    script.WaitUntil([] { return Menu() != nullptr; }, 1000, "the menu opens again");
    script.Do([&] {
        win::RECT r;
        win::GetWindowRect(Menu(), &r);
        // A point 20 pixels in from the menu's left and 11 above its bottom edge, where the test
        // expects the last item, Close.
        const win::POINT close{r.left + 20, r.bottom - 3 - 8};
        RawInput in;
        in.pt = close;
        in.kind = RawInput::Kind::MouseMove;
        PostInput(in);
        in.kind = RawInput::Kind::MouseDown;
        PostInput(in);
        in.kind = RawInput::Kind::MouseUp;
        PostInput(in);
    });
    script.WaitUntil([&] { return !win::IsWindow(top); }, 1000, "Close closes the window");
    ASSERT_TRUE(automation::PumpUntil([&] { return script.Done(); }, 5000));
    // The streamed message is evaluated only when the expectation fails, so front() is read only
    // when Failures() has an entry.
    EXPECT_TRUE(script.Failures().empty()) << script.Failures().front();
    // A menu opened by the right click has its top-left corner at the click point, 150,110.
    EXPECT_EQ(menuRect.left, 150);
    EXPECT_EQ(menuRect.top, 110);
    EXPECT_EQ(Commands(top), std::vector<win::WPARAM>{win::SC_CLOSE});
}

// Tells when the desktop window would go to the host's taskbar.
class MinimizeRecorder final : public Presenter {
  public:
    // Counts Minimize calls in the test's own counter through the pointer.
    explicit MinimizeRecorder(int* minimized) : minimized_(minimized) {}
    const char* Name() const override { return "minimise recorder"; }
    void Present(const Screen&, const Region&) override {}
    // Idles the clock for the whole wait and hands back no events.
    void WaitForInput(std::uint32_t ms, std::vector<InputEvent>&) override { CurrentClock().IdleMs(ms); }
    void Minimize() override { ++*minimized_; }

  private:
    int* minimized_;
};

TEST_F(SystemMenuTest, MinimisingTheLastWindowMinimisesTheDesktopWindowAndItsReturnRestoresIt) {
    int minimized = 0;
    SetPresenter(std::make_unique<MinimizeRecorder>(&minimized));
    win::HWND a = TopLevel(0, 0, 200, 100, kFramed);
    win::HWND b = TopLevel(300, 0, 200, 100, kFramed);
    win::SendMessageA(a, win::WM_SYSCOMMAND, win::SC_MINIMIZE, 0);
    // a alone being minimised leaves b on screen, so the presenter is not asked to minimise.
    EXPECT_EQ(minimized, 0); // b is still on the screen
    win::SendMessageA(b, win::WM_SYSCOMMAND, win::SC_MINIMIZE, 0);
    EXPECT_EQ(minimized, 1);
    InputEvent back;
    back.type = InputEvent::Type::Restored;
    // A Restored event from the host, once pumped, brings back every minimised window, both a and
    // b.
    InjectInput(back);
    automation::PumpPending();
    // The recorder is replaced while minimized, the local counter it points to, still exists.
    SetPresenter(MakeOffscreenPresenter());
    EXPECT_FALSE(win::GetWindowLongA(a, win::GWL_STYLE) & win::WS_MINIMIZE);
    EXPECT_FALSE(win::GetWindowLongA(b, win::GWL_STYLE) & win::WS_MINIMIZE);
}

} // namespace
} // namespace platform::user::testing
