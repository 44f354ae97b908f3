// Watching a logger's readings: a status query at a fixed interval, each good reading written
// as a CSV row of the session's trace. The command-line tool's "watch" runs it.
#pragma once

#include "device/device_clock.h"
#include "device/device_session.h"

#include <cstdint>
#include <functional>
#include <ostream>

namespace vl {

struct WatchOptions {
    int intervalSeconds = 1;
    int64_t count = 0; // readings to take; 0: until stopped
    // Consecutive failed queries after which the logger counts as lost: one failure may be a
    // time-out the next reopen mends.
    int lostAfter = 3;
};

enum class WatchEnd { Count, Stopped, Lost };

struct WatchResult {
    WatchEnd end = WatchEnd::Stopped;
    int64_t readings = 0;
};

// Queries the connected logger until count readings, a stop request or a lost logger. The
// header goes out before the first row and again if the channels change (new units). stop is
// asked between queries and every kWatchSliceMs while waiting.
constexpr int kWatchSliceMs = 100;
WatchResult watchReadings(DeviceSession &session, DeviceClock &clock, const WatchOptions &options,
                          std::ostream &out, const std::function<bool()> &stop);

} // namespace vl
