// The two timer rules of the frame, as pure logic over a millisecond clock: when the
// automatic status query is due, and which status picture the indicator shows.
#pragma once

#include <cstdint>

namespace vl {

constexpr int kPollTimerMs = 500;
constexpr int kBlinkTimerMs = 100;

// The automatic status query keeps to a grid of the interval on the monotonic clock, so N
// readings take N intervals however late each tick of the 500 ms timer comes. lastSlotMs is
// the grid point of the last query, -1 when none was made (due at once). Returns the grid
// point a query made now takes, or -1 when none is due. A tick counts for the grid point
// within half a timer period of it, so a timer firing a little early does not wait a whole
// tick; a query later than a whole interval skips the points it missed and never shifts the
// ones after. Interval 0 queries on every tick.
inline int64_t pollSlot(int64_t nowMs, int64_t lastSlotMs, int intervalSeconds) {
    if (lastSlotMs == -1)
        return nowMs;
    const int64_t interval = int64_t(intervalSeconds) * 1000;
    if (interval <= 0)
        return nowMs;
    const int64_t reach = nowMs + kPollTimerMs / 2 - lastSlotMs;
    if (reach < interval)
        return -1;
    return lastSlotMs + reach / interval * interval;
}

inline bool pollDue(int64_t nowMs, int64_t lastSlotMs, int intervalSeconds) {
    return pollSlot(nowMs, lastSlotMs, intervalSeconds) != -1;
}

// Status pictures 0..9; these three are the ones the link uses.
constexpr int kPictureLit = 1;     // good link, lit phase
constexpr int kPictureDark = 7;    // good link, dark phase; or connected with a failed query
constexpr int kPictureOffline = 8; // not connected

// A healthy link blinks: lit for about 500 ms, dark for about 300 ms.
class StatusBlinker {
  public:
    static constexpr int kLitMs = 500;
    static constexpr int kDarkMs = 300;

    // The picture for this tick (only called while automatic reading is on).
    int pick(bool statusOk, bool connected, int64_t t);
    // pick, then whether it differs from the one shown; shown() follows.
    bool tick(bool statusOk, bool connected, int64_t t);
    int shown() const { return shown_; }

  private:
    int64_t onSince_ = -1;
    int64_t offSince_ = -1;
    int shown_ = -1;
};

} // namespace vl
