// Ticks of a time axis on round local clock steps, as pure functions so that every span, zone
// and daylight-saving change can be checked in a table. The chart turns their times into
// pixels; the labels say only what changes from tick to tick.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vl {

struct TimeTick {
    int64_t time = 0;  // seconds since the epoch
    std::string clock; // "HH:MM:SS" or "HH:MM"; empty on a step of whole days
    // The date where it changes: on the first tick, on the first tick of a new local day, and on
    // every tick of a step of whole days. Empty otherwise.
    std::string date;
};

struct TimeTicks {
    int64_t step = 0; // seconds between round ticks (nominal: a day step may span 23 or 25 h)
    std::vector<TimeTick> ticks;
};

// The round steps offered, in seconds: 1, 2, 5, 10, 15, 30 s; 1, 2, 5, 10, 15, 30 min;
// 1, 2, 3, 6, 12 h; 1, 2 days; 1, 2, 4, 8, ... weeks.
const std::vector<int64_t> &timeTickSteps();

// Ticks in [from, to] (both inclusive, local time) on the smallest round step that gives at
// most maxTicks of them (taken as at least 2). Hour steps and longer fall on the local wall
// clock (03:00, 06:00, midnight, Mondays) across daylight-saving changes. A window too narrow
// for two round ticks gets its two ends as ticks, so any zoom shows at least two labels.
// dateFormat is the strftime form of a date ("%Y-%m-%d", "%m-%d-%y").
TimeTicks timeTicks(int64_t from, int64_t to, int maxTicks, const std::string &dateFormat);

} // namespace vl
