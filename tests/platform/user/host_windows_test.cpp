// The top-level windows as a presenter with a host window for each learns them, and what a
// person does to those host windows.
#include "platform/display/automation.h"
#include "platform/display/presenter.h"
#include "tests/platform/user/user_fixture.h"

#include <cstdint>

namespace platform::user::testing {
namespace {

using HostWindowsTest = UserTest;

std::uintptr_t IdOf(win::HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd); }

const TopLevelView* ViewOf(const std::vector<TopLevelView>& views, win::HWND hwnd) {
    for (const TopLevelView& view : views) {
        if (view.id == IdOf(hwnd)) return &view;
    }
    return nullptr;
}

bool operator==(const win::RECT& a, const win::RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(HostWindowsTest, TheViewsTellPlaceShapeVisibilityOwnerAndOrder) {
    win::HWND main = TopLevel(100, 50, 300, 200, win::WS_POPUP | win::WS_VISIBLE | win::WS_SYSMENU);
    // Two rectangles of it are the window: a notch out of its top right corner.
    win::HRGN shape = win::CreateRectRgn(0, 20, 300, 200);
    win::HRGN top = win::CreateRectRgn(0, 0, 200, 20);
    win::CombineRgn(shape, shape, top, win::RGN_OR);
    win::DeleteObject(top);
    ASSERT_TRUE(win::SetWindowRgn(main, shape, win::FALSE));
    win::HWND hidden = TopLevel(0, 0, 50, 50, win::WS_POPUP);
    win::HWND question = win::CreateWindowExA(0, "Recorder", "Question?", win::WS_POPUP | win::WS_CAPTION,
                                              150, 100, 120, 80, main, nullptr, nullptr, nullptr);
    win::EnableWindow(main, win::FALSE);
    win::ShowWindow(question, win::SW_SHOW);

    const std::vector<TopLevelView> views = TopLevelViews();
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views.front().id, IdOf(question)); // topmost first

    const TopLevelView* m = ViewOf(views, main);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->rect == (win::RECT{100, 50, 400, 250}));
    EXPECT_TRUE(m->visible);
    EXPECT_FALSE(m->caption);
    EXPECT_TRUE(m->shaped);
    ASSERT_EQ(m->shape.size(), 2u); // window coordinates, as the region was given
    EXPECT_TRUE(m->shape[0] == (win::RECT{0, 0, 200, 20}));
    EXPECT_TRUE(m->shape[1] == (win::RECT{0, 20, 300, 200}));
    EXPECT_EQ(m->owner, 0u);
    EXPECT_FALSE(m->modal);

    const TopLevelView* q = ViewOf(views, question);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->title, "Question?");
    EXPECT_TRUE(q->caption);
    EXPECT_FALSE(q->shaped);
    EXPECT_EQ(q->owner, IdOf(main));
    EXPECT_TRUE(q->modal); // its owner is disabled while it is up

    const TopLevelView* h = ViewOf(views, hidden);
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(h->visible);

    win::EnableWindow(main, win::TRUE);
    EXPECT_FALSE(ViewOf(TopLevelViews(), question)->modal);
    win::ShowWindow(main, win::SW_MINIMIZE);
    EXPECT_TRUE(ViewOf(TopLevelViews(), main)->minimized);
    win::DestroyWindow(question);
    EXPECT_EQ(ViewOf(TopLevelViews(), question), nullptr);
}

// A host window's close request is the system close command of the window it shows, not of the
// window in front; giving a host window the keyboard activates its window, unless a question
// keeps it disabled; the host moving a host window moves its window.
TEST_F(HostWindowsTest, RequestsToAHostWindowGoToItsWindow) {
    win::HWND back = TopLevel(0, 0, 200, 100);
    win::HWND front = TopLevel(300, 0, 200, 100);
    win::SetActiveWindow(front);
    Log().clear();
    InputEvent close;
    close.type = InputEvent::Type::Quit;
    close.window = IdOf(back);
    InjectInput(close);
    automation::PumpPending();
    ASSERT_EQ(Seen_(back, win::WM_SYSCOMMAND).size(), 1u);
    EXPECT_EQ(Seen_(back, win::WM_SYSCOMMAND)[0].wParam & 0xFFF0, win::SC_CLOSE);
    EXPECT_TRUE(Seen_(front, win::WM_SYSCOMMAND).empty());
    EXPECT_FALSE(win::IsWindow(back));

    win::HWND other = TopLevel(0, 200, 200, 100);
    ASSERT_EQ(win::GetActiveWindow(), other);
    InputEvent keyboard;
    keyboard.type = InputEvent::Type::Activate;
    keyboard.window = IdOf(front);
    InjectInput(keyboard);
    automation::PumpPending();
    EXPECT_EQ(win::GetActiveWindow(), front);

    win::EnableWindow(other, win::FALSE);
    keyboard.window = IdOf(other);
    InjectInput(keyboard);
    automation::PumpPending();
    EXPECT_EQ(win::GetActiveWindow(), front);

    InputEvent moved;
    moved.type = InputEvent::Type::Moved;
    moved.window = IdOf(other);
    moved.x = 40;
    moved.y = 300;
    InjectInput(moved);
    automation::PumpPending();
    win::RECT r{};
    win::GetWindowRect(other, &r);
    EXPECT_TRUE(r == (win::RECT{40, 300, 240, 400}));
    EXPECT_EQ(win::GetActiveWindow(), front); // moved, not activated
}

// The window manager minimising a host window minimises its window when the window can be
// minimised; a window without a minimise box stays as it is (its host window comes back).
TEST_F(HostWindowsTest, AHostWindowMinimisedByTheHostMinimisesItsWindowWhenItCanBe) {
    const struct {
        win::DWORD style;
        bool minimised;
    } cases[] = {
        {win::WS_POPUP | win::WS_VISIBLE | win::WS_SYSMENU | win::WS_MINIMIZEBOX, true},
        {win::WS_POPUP | win::WS_VISIBLE | win::WS_SYSMENU, false},
    };
    for (const auto& c : cases) {
        win::HWND keep = TopLevel(300, 0, 100, 100); // something left on the screen
        win::HWND w = TopLevel(0, 0, 200, 100, c.style);
        InputEvent minimised;
        minimised.type = InputEvent::Type::Minimized;
        minimised.window = IdOf(w);
        InjectInput(minimised);
        automation::PumpPending();
        EXPECT_EQ((win::GetWindowLongA(w, win::GWL_STYLE) & win::WS_MINIMIZE) != 0, c.minimised) << c.style;
        EXPECT_EQ(ViewOf(TopLevelViews(), w)->minimized, c.minimised);
        win::DestroyWindow(w);
        win::DestroyWindow(keep);
    }
}

} // namespace
} // namespace platform::user::testing
