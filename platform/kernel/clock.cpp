/*
 * Reads real time from the steady clock. The process-wide clock is kept in a function-local static
 * that starts as a RealClock on first use.
 */
#include "platform/kernel/clock.h"

#include <chrono>
#include <thread>

namespace platform {

std::uint64_t RealClock::NowMs() const {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void RealClock::SleepMs(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Real idling waits the whole time and never returns early.
void RealClock::IdleMs(std::uint32_t ms) { SleepMs(ms); }

namespace {
std::unique_ptr<Clock>& Slot() {
    static std::unique_ptr<Clock> clock = std::make_unique<RealClock>();
    return clock;
}
} // namespace

Clock& CurrentClock() { return *Slot(); }

void SetClock(std::unique_ptr<Clock> clock) { Slot() = std::move(clock); }

VirtualClock& UseVirtualClock() {
    auto clock = std::make_unique<VirtualClock>();
    // The reference stays valid only until the next SetClock replaces the owned clock.
    VirtualClock& ref = *clock;
    SetClock(std::move(clock));
    return ref;
}

} // namespace platform
