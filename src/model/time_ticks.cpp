#include "model/time_ticks.h"

#include "model/local_clock.h"

#include <algorithm>
#include <ctime>

namespace vl {

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kWeek = 7 * kDay;
// 1970-01-05 was a Monday: weeks start there.
constexpr int64_t kFirstMonday = 4;

bool local(int64_t t, std::tm &out) {
    const std::time_t tt = static_cast<std::time_t>(t);
    return localtime_r(&tt, &out) != nullptr;
}

std::string format(const std::tm &tm, const char *fmt) {
    char buf[128];
    const size_t n = std::strftime(buf, sizeof buf, fmt, &tm);
    return std::string(buf, n);
}

int64_t wallSeconds(const std::tm &tm) {
    return tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
}

// The first time at or after t whose local wall clock is a multiple of step (step < a day).
int64_t alignUp(int64_t t, int64_t step) {
    for (int tries = 0; tries < 4; ++tries) {
        std::tm tm{};
        if (!local(t, tm))
            return t;
        const int64_t r = wallSeconds(tm) % step;
        if (r == 0)
            return t;
        // An offset change inside the hop moves the wall clock: check again from there.
        t += step - r;
    }
    return t;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// UTC seconds of the local midnight that starts the given day number.
int64_t localMidnight(int64_t days) {
    int y, m, d;
    civilFromDays(days, y, m, d);
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::vector<int64_t> roundTimes(int64_t from, int64_t to, int64_t step, size_t limit) {
    std::vector<int64_t> times;
    if (step < kDay) {
        for (int64_t t = alignUp(from, step); t <= to && times.size() <= limit;) {
            if (times.empty() || t > times.back())
                times.push_back(t);
            t = alignUp(t + step, step);
        }
        return times;
    }
    std::tm tm{};
    if (!local(from, tm))
        return times;
    int64_t day = daysFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    // Day steps count from 1970-01-01, week steps from a Monday, so that a tick does not move
    // with the window.
    const int64_t days = step / kDay;
    const int64_t base = step >= kWeek ? kFirstMonday : 0;
    day = base + floorDiv(day - base + days - 1, days) * days;
    for (int64_t t = localMidnight(day); times.size() <= limit; t = localMidnight(day)) {
        if (t > to)
            break;
        if (t >= from && (times.empty() || t > times.back()))
            times.push_back(t);
        day += days;
    }
    return times;
}

} // namespace

const std::vector<int64_t> &timeTickSteps() {
    static const std::vector<int64_t> steps = [] {
        std::vector<int64_t> s = {1,   2,    5,    10,   15,    30,    60,    120,  300,     600,
                                  900, 1800, 3600, 7200, 10800, 21600, 43200, kDay, 2 * kDay};
        for (int64_t w = 1; w <= 1024; w *= 2)
            s.push_back(w * kWeek);
        return s;
    }();
    return steps;
}

TimeTicks timeTicks(int64_t from, int64_t to, int maxTicks, const std::string &dateFormat) {
    TimeTicks out;
    if (to < from)
        return out;
    const size_t limit = static_cast<size_t>(std::max(maxTicks, 2));
    std::vector<int64_t> times;
    for (int64_t step : timeTickSteps()) {
        // A rough count first: only a step that fits is walked.
        if ((to - from) / step + 1 > static_cast<int64_t>(limit) + 1)
            continue;
        times = roundTimes(from, to, step, limit);
        if (times.size() <= limit) {
            out.step = step;
            break;
        }
    }
    if (times.size() < 2) {
        // Too narrow for two round ticks: the window's ends are labelled instead.
        times = from < to ? std::vector<int64_t>{from, to} : std::vector<int64_t>{from};
        out.step = std::max<int64_t>(to - from, 1);
        if (out.step >= kDay)
            out.step = 1; // the ends are not midnights: they keep their clock times
    }
    const char *clockFormat = out.step < 60 ? "%H:%M:%S" : out.step < kDay ? "%H:%M" : nullptr;
    int lastDay = -1, lastYear = -1;
    for (int64_t t : times) {
        std::tm tm{};
        if (!local(t, tm))
            continue;
        TimeTick tick;
        tick.time = t;
        if (clockFormat)
            tick.clock = format(tm, clockFormat);
        const bool newDay = tm.tm_yday != lastDay || tm.tm_year != lastYear;
        if (!clockFormat || newDay)
            tick.date = format(tm, dateFormat.c_str());
        lastDay = tm.tm_yday;
        lastYear = tm.tm_year;
        out.ticks.push_back(std::move(tick));
    }
    return out;
}

} // namespace vl
