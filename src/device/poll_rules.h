// The two timer rules of the frame, as pure logic over a millisecond clock: when the
// automatic status query is due, and which status picture the indicator shows.
#pragma once

#include <cstdint>

namespace vl {

constexpr int kPollTimerMs = 500;
constexpr int kBlinkTimerMs = 100;

// lastPollMs -1 means never: due at once. The interval is whole seconds, compared after
// dividing the elapsed milliseconds as integers, so interval 1 polls on every second
// tick of the 500 ms timer and interval 0 on every tick.
inline bool pollDue(int64_t nowMs, int64_t lastPollMs, int intervalSeconds) {
    return lastPollMs == -1 || (nowMs - lastPollMs) / 1000 >= intervalSeconds;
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
