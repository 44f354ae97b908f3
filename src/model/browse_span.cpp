/*
 * Turns a browse request into a span of start and end seconds plus its describing text. Times are
 * split into local calendar fields with localtime_r and rebuilt with mktime, so the span follows
 * the local time zone and daylight saving.
 */
#include "model/browse_span.h"

#include "model/texts.h"

#include <ctime>

namespace vl {
namespace {

int64_t localMake(int year, int month0, int day, int hour, int minute, int second) {
    struct tm tm {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month0;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // mktime returns -1 for a time it cannot represent, which callers would read as no bound.
    tm.tm_isdst = -1; // the platform decides daylight saving
    return static_cast<int64_t>(std::mktime(&tm));
}

bool localFields(int64_t t, struct tm &tm) {
    const time_t tt = static_cast<time_t>(t);
    return localtime_r(&tt, &tm) != nullptr;
}

} // namespace

int64_t localDayStart(int64_t t) {
    struct tm tm {};
    // If the time cannot be split into local fields, it is returned unchanged.
    if (!localFields(t, tm))
        return t;
    return localMake(tm.tm_year + 1900, tm.tm_mon, tm.tm_mday, 0, 0, 0);
}

int64_t localDayEnd(int64_t t) {
    struct tm tm {};
    if (!localFields(t, tm))
        return t;
    // The end is the last whole second of the day, so a range is inclusive of its final day.
    return localMake(tm.tm_year + 1900, tm.tm_mon, tm.tm_mday, 23, 59, 59);
}

int64_t monthsBefore(int64_t now, int months) {
    struct tm tm {};
    if (!localFields(now, tm))
        return now;
    // Months are counted from year 0 so the subtraction can cross years. For example, March 2024
    // (tm_mon 2) minus 3 gives 2024*12+2-3 = 24287, which is year 2023, month 11, December. Going
    // back from 31 March 2023 by one month gives 31 February, which becomes 3 March.
    const int64_t v = static_cast<int64_t>(tm.tm_year + 1900) * 12 + tm.tm_mon - months;
    // mktime rolls a day the target month lacks into the following month.
    return localMake(static_cast<int>(v / 12), static_cast<int>(v % 12), tm.tm_mday, tm.tm_hour, tm.tm_min,
                     tm.tm_sec);
}

BrowseSpan browseSpan(const BrowseRequest &r, int64_t now) {
    BrowseSpan s;
    // The date text is built for every mode, though only the Forward modes use it.
    const std::string today = formatLocalTime(now, "%Y-%m-%d");
    switch (r.mode) {
    case BrowseMode::All:
        s.browseText = "All";
        break;
    case BrowseMode::ForwardDays:
        // Days are fixed blocks of 86400 seconds, so 7 days reach back exactly 604800 s, even
        // across a daylight-saving change.
        s.start = now - static_cast<int64_t>(r.forwardDays) * 86400;
        s.end = now;
        s.browseText = strprintf("Current date[%s],forward %d days", today.c_str(), r.forwardDays);
        break;
    case BrowseMode::ForwardMonths:
        s.start = monthsBefore(now, r.forwardMonths);
        s.end = now;
        s.browseText = strprintf("Current date[%s],forward %d months", today.c_str(), r.forwardMonths);
        break;
    case BrowseMode::DateRange:
        // The text shows the widened bounds, not the raw dates given.
        s.start = localDayStart(r.fromDate);
        s.end = localDayEnd(r.toDate);
        s.browseText = strprintf("Date from[%s] to [%s]", formatLocalTime(s.start, "%Y-%m-%d").c_str(),
                                 formatLocalTime(s.end, "%Y-%m-%d").c_str());
        break;
    }
    return s;
}

std::string browseCaption(const std::string &headerText, int recordCount, const std::string &browseText,
                          int selectedCount) {
    return strprintf("%s Total Records:%d Browse:%s Records:%d", headerText.c_str(), recordCount,
                     browseText.c_str(), selectedCount);
}

std::string browseHeaderText(const std::string &serialText, const std::string &testNameText) {
    return strprintf("SN:%s Test Name:%s ", serialText.c_str(), testNameText.c_str());
}

} // namespace vl
