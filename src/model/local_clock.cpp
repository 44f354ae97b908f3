/*
 * Converts UTC seconds to local calendar fields. It calls localtime_r only when t falls outside
 * the cached local day; otherwise it adds the cached offset and splits the result into a date,
 * through civilFromDays, and a time of day.
 */
#include "model/local_clock.h"

namespace vl {

// Counts from 0000-03-01, so a leap day falls at the end of a year, in 400-year eras of 146097
// days. z = 0 gives era 4, day of era 135080, year of era 369, day of year 306 and month index 10,
// so the result is 1970, month 1, day 1.
void civilFromDays(int64_t z, int &year, int &month, int &day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

bool LocalClock::toLocal(int64_t t, struct tm &out) {
    if (t < dayStart_ || t > dayEnd_) {
        const time_t tt = static_cast<time_t>(t);
        if (!localtime_r(&tt, &out))
            return false;
        const long offset = out.tm_gmtoff;
        // This is local midnight in UTC seconds. The day is cached only when the offset is the
        // same at its first and last second; otherwise the empty range 1..0 sends every call back
        // to localtime_r.
        const int64_t start = t - (out.tm_hour * 3600 + out.tm_min * 60 + out.tm_sec);
        const time_t endT = static_cast<time_t>(start + 86399);
        struct tm startTm {
        }, endTm{};
        const time_t startT = static_cast<time_t>(start);
        // A day with a zone change in it is converted second by second.
        if (localtime_r(&startT, &startTm) && localtime_r(&endT, &endTm) && startTm.tm_gmtoff == offset &&
            endTm.tm_gmtoff == offset) {
            dayStart_ = start;
            dayEnd_ = start + 86399;
            offset_ = offset;
        } else {
            dayStart_ = 1;
            dayEnd_ = 0;
        }
        return true;
    }
    const int64_t local = t + offset_;
    // Floor division: local -1 gives day -1 and second 86399, which is 1969-12-31 23:59:59.
    int64_t days = local / 86400;
    int64_t secs = local % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    int y, m, d;
    civilFromDays(days, y, m, d);
    out = {};
    out.tm_year = y - 1900;
    out.tm_mon = m - 1;
    out.tm_mday = d;
    out.tm_hour = static_cast<int>(secs / 3600);
    out.tm_min = static_cast<int>(secs / 60 % 60);
    out.tm_sec = static_cast<int>(secs % 60);
    out.tm_gmtoff = offset_;
    return true;
}

} // namespace vl
