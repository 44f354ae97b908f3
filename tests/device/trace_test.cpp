// The session's reading trace: fed by every good status query, manual or polled.
#include "device/reading_watch.h"
#include "device_test_support.h"

#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>

using namespace vl;
using namespace vl::test;

namespace {

TEST(ReadingTraceFeed, OneEntryPerGoodQueryAndAGapForAFailedOne) {
    Bench b;
    b.attach(8);
    ASSERT_TRUE(b.session.connectCommand()); // its parameter read queries once
    EXPECT_EQ(b.session.trace.size(), 1u);
    EXPECT_EQ(b.session.trace.channelCount(), 3);
    EXPECT_EQ(b.session.trace.channels()[2].name, "CO2");

    for (int i = 0; i < 3; ++i) {
        b.clock.sleepMs(1000);
        b.session.onPollTimer(true, 1);
    }
    EXPECT_EQ(b.session.trace.size(), 4u);
    b.clock.sleepMs(1000);
    b.bus.injectFault(FaultKind::FailTransfer);
    b.session.onPollTimer(true, 1);
    EXPECT_FALSE(b.session.statusOk);
    EXPECT_EQ(b.session.trace.size(), 4u);
    b.clock.sleepMs(1000);
    EXPECT_TRUE(b.session.refreshQuery()); // a manual query counts too
    ASSERT_EQ(b.session.trace.size(), 5u);
    EXPECT_TRUE(b.session.trace.breakBefore(4));
    EXPECT_FALSE(b.session.trace.breakBefore(3));
    EXPECT_EQ(b.session.trace.time(4), b.clock.utcSeconds());
    // The values are the panel's: the CO2 reading of the emulated logger in ppm.
    EXPECT_EQ(b.session.trace.valueText(4, 2), std::to_string(b.session.status.extraReading));
}

TEST(ReadingTraceFeed, DisconnectKeepsItAndANewConnectionClearsIt) {
    Bench b;
    EmulatedLogger &first = b.attach(1);
    ASSERT_TRUE(b.session.connectCommand());
    b.clock.sleepMs(1000);
    b.session.refreshQuery();
    EXPECT_EQ(b.session.trace.size(), 2u);
    b.session.disconnectCommand();
    EXPECT_EQ(b.session.trace.size(), 2u);

    // The same logger again: a new trace all the same.
    ASSERT_TRUE(b.session.connectCommand());
    EXPECT_EQ(b.session.trace.size(), 1u);
    EXPECT_EQ(b.session.trace.devType(), 1);

    // Another logger replaces it.
    b.session.disconnectCommand();
    b.bus.unplug(first);
    b.attach(6);
    ASSERT_TRUE(b.session.connectCommand());
    EXPECT_EQ(b.session.trace.size(), 1u);
    EXPECT_EQ(b.session.trace.channelCount(), 6);

    // A Connect that finds nothing leaves the last trace to look at.
    b.session.disconnectCommand();
    b.bus.unplug(b.bus.logger(1));
    EXPECT_FALSE(b.session.connectCommand());
    EXPECT_EQ(b.session.trace.size(), 1u);
}

// The session's readings in the milliseconds of the clock, taken whenever the trace grows.
struct ReadingTimes {
    std::vector<int64_t> ms;
    size_t seen = 0;
    void look(Bench &b) {
        if (b.session.trace.size() > seen)
            ms.push_back(b.clock.nowMs());
        seen = b.session.trace.size();
    }
};

TEST(ReadingTraceFeed, OneReadingOneRowAfterConnectAndAfterAParameterRead) {
    Bench b;
    finishedTest(1, 45, b.attach(1));
    ASSERT_TRUE(b.session.connectCommand());
    // The timer's first tick comes right after Connect's own query: no second row.
    b.clock.advanceMs(10);
    b.session.onPollTimer(true, 1);
    EXPECT_EQ(b.session.trace.size(), 1u);
    b.clock.advanceMs(990);
    b.session.onPollTimer(true, 1);
    EXPECT_EQ(b.session.trace.size(), 2u);

    // After a download the window reads the parameters again; the next tick does not repeat it.
    b.clock.advanceMs(1200);
    ASSERT_TRUE(b.session.readParametersCommand());
    b.clock.advanceMs(100);
    b.session.onPollTimer(true, 1);
    EXPECT_EQ(b.session.trace.size(), 3u);
    b.clock.advanceMs(900);
    b.session.onPollTimer(true, 1);
    EXPECT_EQ(b.session.trace.size(), 4u);
    // No two rows of the file alike.
    const std::string csv = traceCsv(b.session.trace);
    std::vector<std::string> rows;
    for (size_t at = 0, end; (end = csv.find("\r\n", at)) != std::string::npos; at = end + 2)
        rows.push_back(csv.substr(at, end - at));
    ASSERT_EQ(rows.size(), 5u);
    for (size_t i = 2; i < rows.size(); ++i)
        EXPECT_NE(rows[i], rows[i - 1]) << csv;
}

TEST(Polling, ReadingsKeepToTheIntervalOverLateTicksAndAStall) {
    Bench b;
    b.attach(1);
    ASSERT_TRUE(b.session.connectCommand());
    const int64_t t0 = b.clock.nowMs();
    ReadingTimes times;
    times.look(b);
    // Two minutes of 500 ms ticks, each up to 30 ms early or 60 ms late, and one tick held
    // up 2.3 s (a slow query or a busy window).
    uint32_t seed = 7;
    for (int k = 1; k <= 240; ++k) {
        seed = seed * 1103515245u + 12345u;
        int64_t at = t0 + k * 500 + int64_t((seed >> 16) % 91) - 30;
        if (k == 100)
            at += 2300;
        if (at > b.clock.nowMs())
            b.clock.advanceMs(at - b.clock.nowMs());
        b.session.onPollTimer(true, 1);
        times.look(b);
    }
    // 120 grid points of 1 s; the held-up tick takes the last one it reached and skips the
    // two it missed.
    EXPECT_EQ(times.ms.size(), 1u + 118u);
    int offGrid = 0;
    for (int64_t ms : times.ms) {
        const int64_t phase = (ms - t0) % 1000;
        if (phase > 100 && phase < 900)
            ++offGrid;
    }
    EXPECT_EQ(offGrid, 1) << "only the held-up reading is off the grid";
    // N readings take N intervals: the last is two minutes after the first, not later.
    EXPECT_NEAR(double(times.ms.back() - t0), 120000.0, 100.0);
}

TEST(Watch, ASlowAnswerSkipsItsSlotAndKeepsTheGrid) {
    Bench b;
    b.attach(1);
    ASSERT_TRUE(b.link());
    std::ostringstream out;
    WatchOptions o;
    o.intervalSeconds = 1;
    o.count = 6;
    ReadingTimes times;
    bool stalled = false;
    // Asked before each query and every 100 ms of each wait: the third query is held up
    // 2.5 s during the wait before it, and so answers at 3.6 s.
    const WatchResult r = watchReadings(b.session, b.clock, o, out, [&] {
        times.look(b);
        if (b.session.trace.size() == 2 && !stalled) {
            stalled = true;
            b.clock.advanceMs(2500);
        }
        return false;
    });
    times.look(b);
    ASSERT_EQ(r.readings, 6);
    ASSERT_EQ(times.ms.size(), 6u);
    std::vector<int64_t> since;
    for (int64_t ms : times.ms)
        since.push_back(ms - times.ms[0]);
    // Not two queries at once after the slow one: the next waits for its grid point.
    EXPECT_EQ(since, (std::vector<int64_t>{0, 1000, 3600, 4000, 5000, 6000}));
}

TEST(Watch, OneRowPerReadingUntilTheCountAtTheInterval) {
    Bench b;
    b.attach(1);
    ASSERT_TRUE(b.link());
    std::ostringstream out;
    const int64_t start = b.clock.nowMs();
    WatchOptions o;
    o.intervalSeconds = 2;
    o.count = 3;
    const WatchResult r = watchReadings(b.session, b.clock, o, out, {});
    EXPECT_EQ(r.end, WatchEnd::Count);
    EXPECT_EQ(r.readings, 3);
    // Two intervals after the first answer, and no wait after the last reading.
    EXPECT_LT(b.clock.nowMs() - start, 5000);
    const std::string text = out.str();
    EXPECT_TRUE(text.starts_with("Time,Temp(℃),Humi(%RH)\r\n")) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
    // Each row is the trace's: times two seconds apart.
    EXPECT_EQ(b.session.trace.time(1) - b.session.trace.time(0), 2);
    EXPECT_EQ(b.session.trace.time(2) - b.session.trace.time(1), 2);
}

TEST(Watch, StopsOnRequestAndReportsALostLogger) {
    Bench b;
    EmulatedLogger &logger = b.attach(8);
    ASSERT_TRUE(b.link());
    std::ostringstream out;
    int asked = 0;
    WatchResult r = watchReadings(b.session, b.clock, {}, out, [&] { return ++asked > 25; });
    EXPECT_EQ(r.end, WatchEnd::Stopped);
    EXPECT_EQ(r.readings, 3); // asked once before each query and every 100 ms of each wait

    // Pulled out: a few failed queries, then lost; the rows so far stay written.
    std::ostringstream lost;
    int polls = 0;
    r = watchReadings(b.session, b.clock, {}, lost, [&] {
        if (++polls == 23)
            b.bus.unplug(logger);
        return false;
    });
    EXPECT_EQ(r.end, WatchEnd::Lost);
    EXPECT_EQ(r.readings, 2);
    const std::string rows = lost.str();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 3);
}

} // namespace
