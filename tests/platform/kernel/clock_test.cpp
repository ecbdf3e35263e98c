/*
 * Checks that GetTickCount and Sleep read and advance the virtual clock from UseVirtualClock,
 * including the 32-bit wrap of the tick count.
 */
#include <gtest/gtest.h>

#include "platform/kernel/clock.h"
#include "platform/kernel/win_time.h"

namespace platform {
namespace {

TEST(KernelClockTest, SleepAndTickCountGoThroughTheClock) {
    VirtualClock& clock = UseVirtualClock();
    // 0xFFFFFFFF+10 milliseconds cut to 32 bits is 9.
    clock.Advance(0xFFFFFFFFull + 10); // past 49.7 days: GetTickCount wraps around
    const win::DWORD start = win::GetTickCount();
    EXPECT_EQ(start, 9u);
    win::Sleep(500);
    win::Sleep(50);
    EXPECT_EQ(win::GetTickCount() - start, 550u);
    // Sleeps records each requested duration in call order.
    EXPECT_EQ(clock.Sleeps(), (std::vector<std::uint32_t>{500, 50}));
}

} // namespace
} // namespace platform
