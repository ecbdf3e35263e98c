/*
 * Checks that GetDeviceCaps on window and memory DCs reports the size and DPI of the screen a
 * MachineBuilder installs, with 32 bits per pixel in every case, and the 1024-wide, 96 DPI default
 * screen once no machine is installed.
 */
#include "platform/gdi/window_dc.h"
#include "platform/machine/builder.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace {

using namespace win;

class DeviceCapsTest : public gdi_test::GdiTest {};

TEST_F(DeviceCapsTest, TheScreenOfTheCurrentMachineAnswers) {
    struct Case {
        int width, height, dpi;
    };
    for (const Case& c : {Case{800, 600, 120}, Case{1280, 1024, 96}, Case{640, 480, 144}}) {
        // The installed machine is in effect only while machine lives, which is one pass of the
        // loop; after the loop the default screen is back.
        auto machine = platform::MachineBuilder().Screen(c.width, c.height, c.dpi).Install();
        HDC window = platform::gdi::CreateWindowDc({});
        // A memory DC made compatible with the window DC answers with the same screen.
        HDC memory = CreateCompatibleDC(window);
        for (HDC dc : {window, memory}) {
            EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), c.dpi);
            EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), c.dpi);
            EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.width);
            EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.height);
            EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
        }
        EXPECT_EQ(platform::CurrentScreen().width(), c.width);
        DeleteDC(memory);
        platform::gdi::DestroyWindowDc(window);
    }
    // Without a machine: the default screen.
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1024);
    DeleteDC(dc);
    // With no DC at all the answer is 0.
    EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), 0);
}

} // namespace
