/*
 * Checks ScreenIsHighDpi on machines set to 96, 119, 120 and 144 logical pixels per inch; it must
 * be true exactly from 120 on, so 119 and 120 pin the boundary.
 */
#include "platform/machine/builder.h"
#include "tests/ui/ui_fixture.h"

namespace ui_testing {
namespace {

class HighDpiTest : public UiTest, public ::testing::WithParamInterface<int> {};

TEST_P(HighDpiTest, From120LogicalPixelsPerInchOn) {
    platform::BuiltMachine machine = platform::MachineBuilder().Screen(1024, 768, GetParam()).Install();
    Host host(100, 100);
    win::HDC dc = win::GetDC(host.wnd.m_hWnd);
    EXPECT_EQ(ScreenIsHighDpi(dc), GetParam() >= 120);
    win::ReleaseDC(host.wnd.m_hWnd, dc);
}

INSTANTIATE_TEST_SUITE_P(Dpi, HighDpiTest, ::testing::Values(96, 119, 120, 144));

} // namespace
} // namespace ui_testing
