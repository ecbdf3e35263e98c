/*
 * Tests the dialog framework over the emulated window system: a dialog made from template 142
 * binds its control 3 to a RecordingButton object, owner-draw calls reach that object, and clicks
 * and colour messages reach the dialog's message map, with a derived map falling back to its
 * base's entries. Each test drives the modal loop with an automation::Script that waits for the
 * window titled "Dialog" and then clicks or presses a key. RecordingButton and the dialogs all
 * append to the Events() log, which SetUp clears along with every window and the message queue, so
 * a test reads only its own entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/automation.h"
#include "platform/framework/framework.h"
#include "platform/kernel/clock.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace win {
namespace {

// A function-local static, so the button, the dialogs and the tests share one log without any link
// between the objects.
std::vector<std::string>& Events() {
    static std::vector<std::string> e;
    return e;
}

class RecordingButton : public CButton {
  public:
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        // Entries look like "draw 3 focus", which the first test searches for.
        Events().push_back("draw " + std::to_string(dis->CtlID) + ((dis->itemState & ODS_FOCUS) ? " focus" : ""));
        FillRect(dis->hDC, &dis->rcItem, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
};

// A dialog on the message template with its lone OK button bound to an object.
class AskDialog : public CDialog {
  public:
    AskDialog() : CDialog(142) {}
    RecordingButton lone;

  protected:
    void DoDataExchange(CDataExchange* dx) override {
        CDialog::DoDataExchange(dx);
        // The first test expects "init bound", so this binding is in place by the time
        // CDialog::OnInitDialog returns.
        DDX_Control(dx, 3, lone);
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        Events().push_back(lone.m_hWnd ? "init bound" : "init unbound");
        return TRUE;
    }
    void OnLoneOk() {
        Events().push_back("lone ok");
        // 11 becomes the value DoModal returns, which tells the test the click went through this
        // handler.
        EndDialog(11);
    }
    HBRUSH OnCtlColor(HDC dc, CWnd* wnd, UINT kind) {
        // Only the dialog's own background is logged; every kind still gets its brush from the
        // base class.
        if (kind == CTLCOLOR_DLG) Events().push_back("colour dialog");
        return CDialog::OnCtlColor(dc, wnd, kind);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(AskDialog, CDialog)
ON_BN_CLICKED(3, OnLoneOk)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// A further class whose table adds one command; the rest comes from the base classes' tables.
class ShowingDialog : public AskDialog {
  protected:
    BOOL OnInitDialog() override {
        // Control 6 is shown here so that the script can click it.
        AskDialog::OnInitDialog();
        ::win::ShowWindow(::win::GetDlgItem(m_hWnd, 6), SW_SHOW);
        return TRUE;
    }
    void OnYes() { EndDialog(6); }
    DECLARE_MESSAGE_MAP()
};

// The map holds only button 6; button 3 and the colour message are found by falling back to
// AskDialog's map.
BEGIN_MESSAGE_MAP(ShowingDialog, AskDialog)
ON_BN_CLICKED(6, OnYes)
END_MESSAGE_MAP()

class FrameworkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::UseVirtualClock();
        platform::user::DestroyAllWindows();
        platform::user::ResetQueue();
        Events().clear();
    }
    // Looks the window up by title on each call, so it is used inside the click lambdas and runs
    // only after the dialog exists.
    static HWND Item(int id) { return GetDlgItem(FindWindowA(nullptr, "Dialog"), id); }
};

TEST_F(FrameworkTest, BoundButtonDrawsThroughItsObjectAndItsClickReachesTheTable) {
    AskDialog dlg;
    platform::automation::Script script;
    script.WaitForWindow("Dialog").Click([] { return Item(3); });
    EXPECT_EQ(dlg.DoModal(), 11);
    EXPECT_TRUE(script.Failures().empty());
    ASSERT_FALSE(Events().empty());
    EXPECT_EQ(Events().front(), "init bound");
    // The lone OK button has the focus (first tab stop) and draws as such.
    EXPECT_NE(std::find(Events().begin(), Events().end(), "draw 3 focus"), Events().end());
    EXPECT_NE(std::find(Events().begin(), Events().end(), "colour dialog"), Events().end());
    EXPECT_EQ(Events().back(), "lone ok");
    // The window is gone; the object is unbound again.
    EXPECT_EQ(dlg.lone.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

struct KeyCase {
    const char* name;
    UINT vk;
    INT_PTR result;
};

// Joins the fixture's per-test reset with a KeyCase parameter.
class FrameworkKeyTest : public FrameworkTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(FrameworkKeyTest, DialogKeysReachTheStandardOkAndCancel) {
    AskDialog dlg;
    platform::automation::Script script;
    script.WaitForWindow("Dialog").Key(GetParam().vk);
    EXPECT_EQ(dlg.DoModal(), GetParam().result);
    EXPECT_TRUE(script.Failures().empty());
}

// The name lambda makes each instance end in "Enter" or "Escape" rather than an index.
INSTANTIATE_TEST_SUITE_P(Keys, FrameworkKeyTest,
                         ::testing::Values(KeyCase{"Enter", VK_RETURN, IDOK}, KeyCase{"Escape", VK_ESCAPE, IDCANCEL}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameworkTest, DerivedTableChainsToItsBaseTables) {
    ShowingDialog dlg;
    platform::automation::Script script;
    script.WaitForWindow("Dialog").Click([] { return Item(6); });
    EXPECT_EQ(dlg.DoModal(), 6);
    // A second, fresh dialog and script, since the first DoModal has already ended and unbound its
    // objects.
    ShowingDialog again;
    platform::automation::Script second;
    second.WaitForWindow("Dialog").Click([] { return Item(3); });
    EXPECT_EQ(again.DoModal(), 11); // the base class's entry
}

class OneDialogApp : public CWinApp {
  public:
    BOOL InitInstance() override {
        AskDialog dlg;
        // m_pMainWnd points at an object on this stack frame, so it is cleared before the function
        // returns.
        m_pMainWnd = &dlg;
        result = dlg.DoModal();
        m_pMainWnd = nullptr;
        return FALSE; // no message loop of its own: the program ends
    }
    INT_PTR result = 0;
};

TEST_F(FrameworkTest, ApplicationRunsItsMainDialogAndEnds) {
    OneDialogApp app;
    platform::automation::Script script;
    script.WaitForWindow("Dialog").Key(VK_ESCAPE);
    // InitInstance returns FALSE, so RunApplication ends without a message loop and returns 0.
    EXPECT_EQ(RunApplication(), 0);
    EXPECT_EQ(app.result, IDCANCEL);
    // The one CWinApp object is found without being passed to anything.
    EXPECT_EQ(AfxGetApp(), &app);
}

} // namespace
} // namespace win
