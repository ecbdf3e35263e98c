// The main window's buttons show the help program's hand cursor (cursor 106 of winhlp32.exe
// in the Windows directory); without it they show the normal arrow.
#include <string>

#include "platform/machine/builder.h"
#include "platform/user/cursors.h"
#include "tools/pe_builder/pe_builder.h"
#include "tests/ui/ui_fixture.h"
#include "ui/ex_button.h"
#include "ui/nc_ex_button.h"

namespace ui_testing {
namespace {

struct HandCase {
    const char* name;
    platform::Family family;
    const char* file; // where the test puts the help program, or null
    bool pe;          // the file is the program with the cursor, else a text file of that name
    bool hand;
};

class HandCursorTest : public UiTest, public ::testing::WithParamInterface<HandCase> {};

TEST_P(HandCursorTest, ComesFromTheHelpProgramInTheWindowsDirectory) {
    const HandCase& c = GetParam();
    platform::MachineBuilder builder;
    builder.Family(c.family);
    if (c.file && c.pe) builder.File(c.file, platform::resources::testing::CursorPe());
    if (c.file && !c.pe) builder.File(c.file, std::string_view("not a program"));
    platform::BuiltMachine machine = builder.Install();

    Host host(300, 100);
    host.AddButton(1, "SCAN", 10, 10, 50, 20);
    CExButton b;
    b.AttachSkin(1, &host.wnd);
    b.LoadHandCursor();
    ASSERT_EQ(b.handCursor != nullptr, c.hand);
    MouseTo({30, 20});
    if (c.hand) {
        // The button's own copy: the module is gone, the image is the file's cursor.
        const auto* img = platform::user::IconImageOf(b.handCursor);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->hotX, 5);
        EXPECT_EQ(img->hotY, 7);
        EXPECT_EQ(win::GetCursor(), b.handCursor);
        const win::HCURSOR first = b.handCursor;
        b.LoadHandCursor(); // once loaded, kept
        EXPECT_EQ(b.handCursor, first);
        // Off the button (which hovered with the capture) the arrow comes back, on the
        // window and beyond it on the desktop alike.
        MouseTo({200, 80});
        EXPECT_EQ(win::GetCursor(), win::LoadCursorA(nullptr, win::IDC_ARROW));
        MouseTo({30, 20});
        EXPECT_EQ(win::GetCursor(), b.handCursor);
        MouseTo({600, 500});
        EXPECT_EQ(win::GetCursor(), win::LoadCursorA(nullptr, win::IDC_ARROW));
    } else {
        EXPECT_EQ(win::GetCursor(), win::LoadCursorA(nullptr, win::IDC_ARROW));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Machines, HandCursorTest,
    ::testing::Values(HandCase{"Nt5", platform::Family::Nt5, "C:\\WINDOWS\\winhlp32.exe", true, true},
                      HandCase{"Nt4", platform::Family::Nt4, "C:\\WINNT\\winhlp32.exe", true, true},
                      HandCase{"Nt4InTheWrongFolder", platform::Family::Nt4, "C:\\WINDOWS\\winhlp32.exe", true, false},
                      HandCase{"Missing", platform::Family::Win9x, nullptr, false, false},
                      HandCase{"NotAProgram", platform::Family::Win9x, "C:\\WINDOWS\\winhlp32.exe", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, EachMainWindowButtonHasItsOwnHandAndTheMessageButtonsNone) {
    platform::BuiltMachine machine =
        platform::MachineBuilder().File("C:\\WINDOWS\\winhlp32.exe", platform::resources::testing::CursorPe()).Install();
    Host host(400, 100);
    host.AddButton(1, "SCAN", 10, 10, 50, 20);
    host.AddButton(2, "X", 250, 10, 20, 20);
    host.AddButton(3, "OK", 300, 50, 50, 20);
    CExButton scan, x;
    NCExButton ok;
    scan.AttachSkin(1, &host.wnd);
    x.AttachSkin(2, &host.wnd);
    ok.AttachSkin(3, &host.wnd);
    scan.LoadHandCursor();
    x.LoadHandCursor();
    ASSERT_NE(scan.handCursor, nullptr);
    EXPECT_NE(scan.handCursor, x.handCursor);
    MouseTo({260, 20});
    EXPECT_EQ(win::GetCursor(), x.handCursor);
    MouseTo({200, 90}); // off X, onto the host
    MouseTo({320, 60});
    EXPECT_EQ(win::GetCursor(), win::LoadCursorA(nullptr, win::IDC_ARROW));
}

} // namespace
} // namespace ui_testing
