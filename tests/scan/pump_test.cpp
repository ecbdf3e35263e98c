// The walk's message pump: one message per call, never a wait; the Esc rule with its question;
// the quit request and the window's destruction as stop requests.
#include "scan/pump.h"
#include "state/scan_state.h"
#include "tests/ui/message_fixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using ui_testing::Answer;

// A focused top-level window that records what is dispatched to it.
class Target {
  public:
    Target() {
        win::WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "PumpTarget";
        win::RegisterClassA(&wc);
        hwnd = win::CreateWindowExA(0, wc.lpszClassName, "target", win::WS_POPUP | win::WS_VISIBLE,
                                    0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
        win::SetFocus(hwnd);
        Received().clear();
        platform::automation::PumpPending(); // its first paint
        Received().clear();
    }
    ~Target() { win::DestroyWindow(hwnd); }
    static std::vector<win::UINT>& Received() {
        static std::vector<win::UINT> received;
        return received;
    }
    win::HWND hwnd;

  private:
    static win::LRESULT Proc(win::HWND h, win::UINT msg, win::WPARAM w, win::LPARAM l) {
        if (msg == win::WM_KEYDOWN || msg == win::WM_KEYUP || msg == win::WM_CHAR)
            Received().push_back(msg);
        if (msg >= win::WM_USER) Received().push_back(msg);
        return win::DefWindowProcA(h, msg, w, l);
    }
};

class PumpTest : public ui_testing::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        scanState = ScanState{};
    }
    void TearDown() override {
        scanState = ScanState{};
        UiTest::TearDown();
    }
};

TEST_F(PumpTest, HandlesOneMessagePerCallAndNeverWaits) {
    Target target;
    win::PostMessageA(target.hwnd, win::WM_USER + 1, 0, 0);
    win::PostMessageA(target.hwnd, win::WM_USER + 2, 0, 0);
    const auto before = clock_->NowMs();
    PumpMessages();
    EXPECT_EQ(Target::Received(), (std::vector<win::UINT>{win::WM_USER + 1}));
    PumpMessages();
    PumpMessages(); // nothing left: returns at once
    EXPECT_EQ(Target::Received(), (std::vector<win::UINT>{win::WM_USER + 1, win::WM_USER + 2}));
    EXPECT_EQ(clock_->NowMs(), before);
    EXPECT_FALSE(scanState.stopRequested);
}

enum class Source { EscKey, OtherMessageWith27 };

struct EscCase {
    const char* name;
    Source source;
    Answer answer;
    bool stops;
    int questions; // asked by this pump call and the next one
};

class PumpEscTest : public PumpTest, public ::testing::WithParamInterface<EscCase> {};

TEST_P(PumpEscTest, AsksBeforeStoppingAndSwallowsTheMessage) {
    const EscCase& c = GetParam();
    Target target;
    platform::automation::Script script;
    int asked = 0;
    auto look = [&] {
        const win::HWND dialog = win::FindWindowA(nullptr, AppTitle);
        if (platform::automation::TextOf(win::GetDlgItem(dialog, MessageTextId)) ==
                "Terminate the Scan now?" &&
            platform::automation::IsShown(win::GetDlgItem(dialog, MessageYesId))) {
            ++asked;
        }
    };
    script.WaitForWindow(AppTitle).Do(look);
    ui_testing::AddAnswer(script, AppTitle, c.answer);
    if (c.source == Source::EscKey) {
        platform::user::RawInput in;
        in.kind = platform::user::RawInput::Kind::KeyDown;
        in.vk = win::VK_ESCAPE;
        platform::user::PostInput(in);
        in.kind = platform::user::RawInput::Kind::KeyUp;
        platform::user::PostInput(in);
    } else {
        win::PostMessageA(target.hwnd, win::WM_USER + 5, 27, 0);
    }
    PumpMessages();
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(script.Failures().empty());
    EXPECT_EQ(scanState.stopRequested, c.stops);
    // A question that the Esc key answered leaves the key's release to the pump, which swallows
    // it without asking again; a click leaves nothing. A second question would be answered No.
    script.WaitForWindow(AppTitle).Do(look);
    ui_testing::AddAnswer(script, AppTitle, Answer::Click7);
    PumpMessages();
    EXPECT_EQ(asked, c.questions);
    EXPECT_EQ(scanState.stopRequested, c.stops);
    // Neither the press nor its release was dispatched to the window that has the focus.
    EXPECT_TRUE(Target::Received().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PumpEscTest,
    ::testing::Values(
        EscCase{"EscKeyYes", Source::EscKey, Answer::Click6, true, 1},
        EscCase{"EscKeyNo", Source::EscKey, Answer::Click7, false, 1},
        // Esc in the question itself is its No; its release asks nothing.
        EscCase{"EscKeyAnsweredByEsc", Source::EscKey, Answer::Escape, false, 1},
        EscCase{"AnyMessageWith27Yes", Source::OtherMessageWith27, Answer::Click6, true, 1},
        EscCase{"AnyMessageWith27No", Source::OtherMessageWith27, Answer::Click7, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct EndCase {
    const char* name;
    bool quit; // else WM_DESTROY posted to the window
};

class PumpEndTest : public PumpTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PumpEndTest, TakesQuitAndDestroyAsAStopRequest) {
    Target target;
    if (GetParam().quit) {
        win::PostQuitMessage(0);
    } else {
        win::PostMessageA(target.hwnd, win::WM_DESTROY, 0, 0);
    }
    PumpMessages();
    EXPECT_TRUE(scanState.stopRequested);
    EXPECT_TRUE(win::IsWindow(target.hwnd));
    // Not dispatched, not handed on: nothing of it is left in the queue.
    win::MSG m;
    EXPECT_FALSE(win::PeekMessageA(&m, nullptr, 0, 0, win::PM_REMOVE) &&
                 (m.message == win::WM_QUIT || m.message == win::WM_DESTROY));
}

INSTANTIATE_TEST_SUITE_P(Messages, PumpEndTest,
                         ::testing::Values(EndCase{"Quit", true}, EndCase{"Destroy", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
