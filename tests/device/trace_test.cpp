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
