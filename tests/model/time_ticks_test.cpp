/*
 * Tests timeTicks, which picks a round step and the tick instants between two UTC times in the
 * zone set in TZ. It labels each tick with a clock text and a date text, and gives the date only
 * on the first tick and when the day changes. A table of cases checks the step and the labels from
 * seconds up to months, including Berlin's changes to and from summer time. A second test checks
 * the real spacing across those changes, and a sweep checks the general rules over many windows.
 * Every test resets the zone to UTC at its end.
 */
#include "model/time_ticks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using vl::timeTicks;

// Zones as POSIX rules, so that the tests need no zone database.
constexpr const char *kUtc = "UTC0";
// UTC+1 in winter and UTC+2 in summer, from the last Sunday of March to the last Sunday of October
// at 03:00 local time.
constexpr const char *kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

void setZone(const char *tz) {
    // tzset makes the time functions read the new TZ at once.
    setenv("TZ", tz, 1);
    tzset();
}

// UTC seconds of a UTC calendar time.
int64_t utc(int y, int mo, int d, int h, int mi, int s) {
    // timegm reads the fields as UTC whatever TZ holds, so the expected instants do not depend on
    // the zone under test.
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    return static_cast<int64_t>(timegm(&tm));
}

// "clock|date" per tick, the way a reader sees the axis.
std::vector<std::string> labels(const vl::TimeTicks &t) {
    std::vector<std::string> out;
    for (const vl::TimeTick &k : t.ticks)
        out.push_back(k.clock + "|" + k.date);
    return out;
}

// One table row: the window, the tick limit and the date format passed to timeTicks, then the
// expected step in seconds and the expected "clock|date" labels.
struct Case {
    const char *what;
    const char *zone;
    int64_t from, to;
    int maxTicks;
    const char *dateFormat;
    int64_t step;
    std::vector<std::string> labels;
};

// From 03:36:18 with at most 5 ticks, the step grows to 2 h, giving 04:00 to 10:00. Day and week
// ticks have an empty clock, and weeks start on Mondays. When the window is too narrow for two
// round ticks, the ends themselves become the ticks.
TEST(TimeTicks, RoundStepsAndLabelsOfWhatChanges) {
    const int64_t day = 86400;
    const Case cases[] = {
        {"10 s from an odd second",
         kUtc,
         utc(2026, 3, 10, 10, 0, 3),
         utc(2026, 3, 10, 10, 0, 13),
         8,
         "%Y-%m-%d",
         2,
         {"10:00:04|2026-03-10", "10:00:06|", "10:00:08|", "10:00:10|", "10:00:12|"}},
        {"10 min off the round",
         kUtc,
         utc(2026, 3, 10, 10, 3, 17),
         utc(2026, 3, 10, 10, 13, 17),
         8,
         "%Y-%m-%d",
         120,
         {"10:04|2026-03-10", "10:06|", "10:08|", "10:10|", "10:12|"}},
        {"8 h 20 min from 03:36:18",
         kUtc,
         utc(2026, 3, 10, 3, 36, 18),
         utc(2026, 3, 10, 11, 56, 18),
         5,
         "%m-%d-%y",
         7200,
         {"04:00|03-10-26", "06:00|", "08:00|", "10:00|"}},
        {"the date again at midnight",
         kUtc,
         utc(2026, 3, 10, 20, 0, 0),
         utc(2026, 3, 11, 4, 0, 0),
         5,
         "%m-%d-%y",
         7200,
         {"20:00|03-10-26", "22:00|", "00:00|03-11-26", "02:00|", "04:00|"}},
        {"the other date setting",
         kUtc,
         utc(2026, 3, 10, 20, 0, 0),
         utc(2026, 3, 11, 4, 0, 0),
         5,
         "%Y-%m-%d",
         7200,
         {"20:00|2026-03-10", "22:00|", "00:00|2026-03-11", "02:00|", "04:00|"}},
        {"3 days on 12 h",
         kUtc,
         utc(2026, 3, 10, 10, 0, 0),
         utc(2026, 3, 13, 10, 0, 0),
         8,
         "%Y-%m-%d",
         43200,
         {"12:00|2026-03-10", "00:00|2026-03-11", "12:00|", "00:00|2026-03-12", "12:00|",
          "00:00|2026-03-13"}},
        {"60 days on Mondays",
         kUtc,
         utc(2026, 3, 10, 10, 0, 0),
         utc(2026, 5, 9, 10, 0, 0),
         8,
         "%Y-%m-%d",
         7 * day,
         {"|2026-03-16", "|2026-03-23", "|2026-03-30", "|2026-04-06", "|2026-04-13", "|2026-04-20",
          "|2026-04-27", "|2026-05-04"}},
        {"60 days on Mondays two weeks apart",
         kUtc,
         utc(2026, 3, 10, 10, 0, 0),
         utc(2026, 5, 9, 10, 0, 0),
         5,
         "%Y-%m-%d",
         14 * day,
         {"|2026-03-16", "|2026-03-30", "|2026-04-13", "|2026-04-27"}},
        {"spring forward skips 02:00",
         kBerlin,
         utc(2026, 3, 28, 23, 0, 0),
         utc(2026, 3, 29, 4, 0, 0),
         6,
         "%Y-%m-%d",
         3600,
         {"00:00|2026-03-29", "01:00|", "03:00|", "04:00|", "05:00|", "06:00|"}},
        {"fall back keeps the wall clock",
         kBerlin,
         utc(2026, 10, 24, 22, 0, 0),
         utc(2026, 10, 25, 5, 0, 0),
         3,
         "%Y-%m-%d",
         10800,
         {"00:00|2026-10-25", "03:00|", "06:00|"}},
        {"days across a change stay on midnight",
         kBerlin,
         utc(2026, 3, 27, 12, 0, 0),
         utc(2026, 4, 2, 12, 0, 0),
         8,
         "%m-%d-%y",
         day,
         {"|03-28-26", "|03-29-26", "|03-30-26", "|03-31-26", "|04-01-26", "|04-02-26"}},
        {"too narrow for two round ticks: the ends",
         kUtc,
         utc(2026, 3, 10, 10, 0, 1),
         utc(2026, 3, 10, 10, 0, 3),
         2,
         "%Y-%m-%d",
         2,
         {"10:00:01|2026-03-10", "10:00:03|"}},
    };
    for (const Case &c : cases) {
        // The zone is set before each call because timeTicks places and labels ticks in local
        // time.
        setZone(c.zone);
        const vl::TimeTicks t = timeTicks(c.from, c.to, c.maxTicks, c.dateFormat);
        EXPECT_EQ(t.step, c.step) << c.what;
        EXPECT_EQ(labels(t), c.labels) << c.what;
    }
    setZone(kUtc);
}

// Ticks sit on local round hours. In spring the 01:00 to 03:00 gap is one real hour. In autumn the
// 3 h step gives 22:00, 02:00 and 05:00 UTC, which are gaps of 4 h and then 3 h.
TEST(TimeTicks, DaylightSavingTicksAreTheRealHours) {
    setZone(kBerlin);
    // Spring forward: 01:00 and 03:00 local are one real hour apart.
    vl::TimeTicks t = timeTicks(utc(2026, 3, 28, 23, 0, 0), utc(2026, 3, 29, 4, 0, 0), 6, "%Y-%m-%d");
    ASSERT_EQ(t.ticks.size(), 6u);
    for (size_t i = 1; i < t.ticks.size(); ++i)
        EXPECT_EQ(t.ticks[i].time - t.ticks[i - 1].time, 3600) << i;
    // Fall back: 00:00 CEST to 03:00 CET is four real hours.
    t = timeTicks(utc(2026, 10, 24, 22, 0, 0), utc(2026, 10, 25, 5, 0, 0), 3, "%Y-%m-%d");
    ASSERT_EQ(t.ticks.size(), 3u);
    EXPECT_EQ(t.ticks[0].time, utc(2026, 10, 24, 22, 0, 0));
    EXPECT_EQ(t.ticks[1].time, utc(2026, 10, 25, 2, 0, 0));
    EXPECT_EQ(t.ticks[2].time, utc(2026, 10, 25, 5, 0, 0));
    setZone(kUtc);
}

TEST(TimeTicks, AnyZoomShowsTwoToMaxTicksInsideTheWindow) {
    // The IST rule adds a half-hour offset, so round local hours never fall on round UTC hours.
    for (const char *zone : {kUtc, kBerlin, "IST-5:30"}) {
        setZone(zone);
        const int64_t start = utc(2026, 10, 24, 21, 17, 43);
        // The span grows as 1, 2, 4, 7, 11, 17 seconds and so on, up to 70 days, so every step
        // size from seconds to weeks is reached.
        for (int64_t span = 1; span <= 70 * 86400; span = span * 3 / 2 + 1) {
            for (int maxTicks : {2, 5, 12}) {
                for (int64_t shift : {0, 7, 3599}) {
                    const int64_t from = start + shift, to = from + span;
                    const vl::TimeTicks t = timeTicks(from, to, maxTicks, "%Y-%m-%d");
                    const std::string what = std::string(zone) + " span " + std::to_string(span) + " max " +
                                             std::to_string(maxTicks) + " shift " + std::to_string(shift);
                    ASSERT_GE(t.ticks.size(), 2u) << what;
                    EXPECT_LE(t.ticks.size(), size_t(maxTicks)) << what;
                    // Every tick must lie within the closed window, come strictly after the one
                    // before it, and carry some label.
                    for (size_t i = 0; i < t.ticks.size(); ++i) {
                        EXPECT_GE(t.ticks[i].time, from) << what;
                        EXPECT_LE(t.ticks[i].time, to) << what;
                        EXPECT_FALSE(t.ticks[i].clock.empty() && t.ticks[i].date.empty()) << what;
                        if (i > 0) {
                            EXPECT_GT(t.ticks[i].time, t.ticks[i - 1].time) << what;
                        }
                    }
                    EXPECT_FALSE(t.ticks[0].date.empty()) << what << ": the first tick names its day";
                }
            }
        }
    }
    setZone(kUtc);
}

} // namespace
