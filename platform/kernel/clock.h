// The machine's one clock. Every pause and every time reading of the program and of the
// platform (Sleep, GetTickCount, timers, service waits) goes through it: real time in the
// program, virtual time in tests, so that a test can check that a 500 ms pause happened
// without waiting for it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, never going back.
    virtual std::uint64_t NowMs() const = 0;
    // Blocks the caller (really or virtually) for the given time.
    virtual void SleepMs(std::uint32_t ms) = 0;
    // Lets time pass while the program waits for input (the message loop's idle wait).
    // Returns at the latest after `ms`; a real clock may return earlier.
    virtual void IdleMs(std::uint32_t ms) = 0;
    // Whether time stands still unless somebody sleeps or idles (a VirtualClock).
    virtual bool IsVirtual() const { return false; }
};

// Time advances only when somebody sleeps or idles; sleeps are recorded for tests.
class VirtualClock final : public Clock {
  public:
    std::uint64_t NowMs() const override { return now_; }
    void SleepMs(std::uint32_t ms) override {
        now_ += ms;
        sleeps_.push_back(ms);
        totalSlept_ += ms;
    }
    void IdleMs(std::uint32_t ms) override { now_ += ms; }
    bool IsVirtual() const override { return true; }
    void Advance(std::uint64_t ms) { now_ += ms; }
    // Every Sleep, in order, and their sum.
    const std::vector<std::uint32_t>& Sleeps() const { return sleeps_; }
    std::uint64_t TotalSleptMs() const { return totalSlept_; }
    void ForgetSleeps() {
        sleeps_.clear();
        totalSlept_ = 0;
    }

  private:
    std::uint64_t now_ = 0;
    std::uint64_t totalSlept_ = 0;
    std::vector<std::uint32_t> sleeps_;
};

class RealClock final : public Clock {
  public:
    std::uint64_t NowMs() const override;
    void SleepMs(std::uint32_t ms) override;
    void IdleMs(std::uint32_t ms) override;
};

// The process-wide clock: a RealClock unless a test installed another.
Clock& CurrentClock();
void SetClock(std::unique_ptr<Clock> clock);
// Installs a fresh VirtualClock and returns it (tests).
VirtualClock& UseVirtualClock();

} // namespace platform
