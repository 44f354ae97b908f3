// Time as the device link sees it: a monotonic millisecond clock for polling and pacing,
// a blocking wait, and the calendar time sent to loggers. Injected so that tests and
// benchmarks run the waits in no time and pin the host time.
#pragma once

#include <atomic>
#include <cstdint>

namespace vl {

class DeviceClock {
  public:
    virtual ~DeviceClock() = default;
    // Monotonic milliseconds; only differences matter.
    virtual int64_t nowMs() = 0;
    virtual void sleepMs(int ms) = 0;
    // Calendar time, UTC seconds since 1970.
    virtual uint32_t utcSeconds() = 0;
};

class SystemClock : public DeviceClock {
  public:
    int64_t nowMs() override;
    void sleepMs(int ms) override;
    uint32_t utcSeconds() override;
};

// A clock that only moves when told to or when slept on. utcSeconds follows the
// millisecond clock from a chosen start, so a sleep also advances the calendar. A transfer on
// a worker thread sleeps on it while the window's timers read it, so its counts are atomic.
class ManualClock : public DeviceClock {
  public:
    explicit ManualClock(uint32_t utcStart = 1700000000) : utcStart_(utcStart) {}
    int64_t nowMs() override { return ms_; }
    void sleepMs(int ms) override {
        if (ms > 0) {
            slept_ += ms;
            if (!skipSleeps)
                ms_ += ms;
        }
    }
    uint32_t utcSeconds() override { return static_cast<uint32_t>(utcStart_ + ms_ / 1000); }

    void advanceMs(int64_t ms) { ms_ += ms; }
    void setUtc(uint32_t utc) { utcStart_ = utc - ms_ / 1000; }
    // Sum of every wait asked for, whether or not it moved the clock.
    int64_t sleptMs() const { return slept_; }
    // Waits are counted but do not move time (benchmarks).
    bool skipSleeps = false;

  private:
    std::atomic<int64_t> ms_ = 0;
    std::atomic<int64_t> slept_ = 0;
    std::atomic<int64_t> utcStart_;
};

// The host's offset UTC minus local time in minutes (UTC+8 gives -480), now.
int16_t currentHostZoneMinutes();

} // namespace vl
