/*
 * Tests the reading trace: how one meter status becomes the channels of its model, with names,
 * units, decimals, values and alarm limits. It also covers how the trace ring stores times and
 * marks line breaks, and how it restarts when the model or the units change. The remaining tests
 * cover CSV text and saving, and the choice of chart axis steps. Most tests build their input with
 * status(), so they share its encoding and its fixed alarm limits. Tests that change TZ set it
 * back to UTC at the end, because the other tests assume UTC.
 */
#include "model/reading_trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vl;

namespace {

// Builds a status in the panel's encoding: temperature is stored as tenths of a degree offset by
// 40, and humidity as tenths of a percent. For example, 21.5 ℃ gives lround(61.5 * 10) = 615, and
// 40 %RH gives 400. The limits use the same encoding, so every caller gets 0 to 70 ℃ and 10 to 95
// %RH unless it overwrites them.
MeterStatus status(double celsius, double rh = 0) {
    MeterStatus s;
    // Rounds instead of truncating, so a product like 34.8 * 10 that lands just under 348 in
    // floating point still encodes as 348.
    s.primaryReading = static_cast<uint16_t>(std::lround((celsius + 40) * 10));
    s.humidityReading = static_cast<uint16_t>(std::lround(rh * 10));
    s.alarmLow = 400;   // 0 degC
    s.alarmHigh = 1100; // 70 degC
    s.humidityAlarmLow = 100;
    s.humidityAlarmHigh = 950;
    return s;
}

// One expected column: its name, its unit text and the number of decimals shown.
struct Column {
    std::string name, unit;
    int decimals;
};

// devType picks the model and unitFlags the display units; columns lists the channels expected, in
// order.
struct ModelCase {
    int devType;
    uint8_t unitFlags;
    std::vector<Column> columns;
};

class ChannelsPerModel : public ::testing::TestWithParam<ModelCase> {};

// Every extra source (extraReading, modelWord) is filled so each model has input. One append must
// then set channels whose count, names, units and decimals match the case.
TEST_P(ChannelsPerModel, NamesUnitsAndDecimalsFollowThePanel) {
    const ModelCase &c = GetParam();
    MeterStatus s = status(21.5, 40);
    s.unitFlags = c.unitFlags;
    s.extraReading = 1234;
    s.modelWord = 2500;
    ReadingTrace trace;
    trace.append(1700000000, s, c.devType);
    ASSERT_EQ(trace.channelCount(), static_cast<int>(c.columns.size()));
    for (size_t i = 0; i < c.columns.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(trace.channels()[i].name, c.columns[i].name);
        EXPECT_EQ(trace.channels()[i].unit, c.columns[i].unit);
        EXPECT_EQ(trace.channels()[i].decimals, c.columns[i].decimals);
    }
}

// Flag 1 turns model 1 to ℉. On model 5, flag 0x10 gives pressure in hPa. On model 6, flag 0x60
// gives mmHg pressures and flow in l/s with no decimals, instead of m3/s with three.
INSTANTIATE_TEST_SUITE_P(
    Models, ChannelsPerModel,
    ::testing::Values(ModelCase{0, 0, {{"Temp", "℃", 1}}},
                      ModelCase{1, 1, {{"Temp", "℉", 1}, {"Humi", "%RH", 1}}},
                      ModelCase{5, 0x10, {{"Temp", "℃", 1}, {"Humi", "%RH", 1}, {"AP", "hPa", 1}}},
                      ModelCase{8, 0, {{"Temp", "℃", 1}, {"Humi", "%RH", 1}, {"CO2", "PPM", 0}}},
                      ModelCase{11, 0, {{"Temp", "℃", 1}, {"Humi", "%RH", 1}, {"HCHO", "mg/m3", 2}}},
                      ModelCase{7, 0, {{"Noise", "dB", 1}}},
                      ModelCase{6,
                                0,
                                {{"Temp", "℃", 1},
                                 {"Humi", "%RH", 1},
                                 {"AP", "kPa", 2},
                                 {"DiffP", "kPa", 2},
                                 {"Noise", "dB", 1},
                                 {"Flow", "m3/s", 3}}},
                      ModelCase{6,
                                0x60,
                                {{"Temp", "℃", 1},
                                 {"Humi", "%RH", 1},
                                 {"AP", "mmHg", 2},
                                 {"DiffP", "mmHg", 2},
                                 {"Noise", "dB", 1},
                                 {"Flow", "l/s", 0}}}));

// Limits 400 and 1100 decode to (400 / 10) - 40 = 0 and 70. Humidity limits 100 and 950 decode to
// 10 and 95. The gas value 812 is kept unscaled, which matches the zero decimals of model 8's CO2
// column.
TEST(ChannelReadings, ValuesAreThePanelTextsAndLimitsTheAlarmLines) {
    MeterStatus s = status(23.4, 45.6);
    s.extraReading = 812;
    s.gasAlarmLimit = 1000;
    const auto r = channelReadings(s, 8);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].text, "23.4");
    EXPECT_FLOAT_EQ(r[0].value, 23.4);
    EXPECT_TRUE(r[0].hasLow && r[0].hasHigh);
    EXPECT_EQ(r[0].low, 0);
    EXPECT_EQ(r[0].high, 70);
    EXPECT_EQ(r[1].low, 10);
    EXPECT_EQ(r[1].high, 95);
    // The gas channel has only an upper limit.
    EXPECT_FALSE(r[2].hasLow);
    EXPECT_TRUE(r[2].hasHigh);
    EXPECT_EQ(r[2].high, 1000);
    EXPECT_EQ(r[2].value, 812);

    // Fahrenheit limits are converted as the panel converts them; model 6's extra channels
    // have no limits.
    s.unitFlags = 1;
    // With unitFlags 1, 70 ℃ becomes 70 * 9 / 5 + 32 = 158 and 0 ℃ becomes 32.
    const auto f = channelReadings(s, 6);
    EXPECT_EQ(f[0].high, 158);
    EXPECT_EQ(f[0].low, 32);
    for (size_t i = 2; i < f.size(); ++i)
        EXPECT_FALSE(f[i].hasLow || f[i].hasHigh) << i;
}

// markGap flags the next appended entry as a break but adds no entry; a pause longer than
// kGapSeconds does the same. Entry 0 starts the line, entry 2 follows the failed query, and entry
// 3 follows a jump of kGapSeconds + 1 seconds. Entries 1 and 4 continue the line.
TEST(ReadingTrace, GapsBreakTheLineAndAddNoEntry) {
    ReadingTrace t;
    t.append(100, status(20), 0);
    t.append(101, status(21), 0);
    t.markGap(); // a failed query
    EXPECT_EQ(t.size(), 2u);
    t.append(102, status(22), 0);
    t.append(103 + ReadingTrace::kGapSeconds, status(23), 0); // a pause
    t.append(104 + ReadingTrace::kGapSeconds, status(24), 0);
    ASSERT_EQ(t.size(), 5u);
    const bool breaks[] = {true, false, true, true, false};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(t.breakBefore(i), breaks[i]) << i;
    // Entry 2 is status(22), so it is shown with the channel's single decimal.
    EXPECT_EQ(t.valueText(2, 0), "22.0");
}

// At capacity 4, six appends push out the two oldest times, which leaves 1002 to 1005. appended()
// still counts all six.
TEST(ReadingTrace, RingDropsTheOldestAtItsSize) {
    ReadingTrace t(4);
    for (int i = 0; i < 6; ++i) {
        const float v = static_cast<float>(i);
        t.append(1000 + i, &v);
    }
    // A trace without channels keeps the times alone.
    EXPECT_EQ(t.size(), 4u);
    EXPECT_EQ(t.time(0), 1002);
    EXPECT_EQ(t.time(3), 1005);
    EXPECT_EQ(t.appended(), 6u);

    // The default capacity is 86400 entries. Appending 86403 drops the first three, so the oldest
    // time is start + 3 and the newest is start + 86402. The newest value is 10 + (86402 % 100) /
    // 10 = 10.2. Steps of one second never exceed the gap, so the last entry has no break.
    ReadingTrace d;
    EXPECT_EQ(d.capacity(), 86400u);
    for (int i = 0; i < 86400 + 3; ++i)
        d.append(1700000000 + i, status(10 + (i % 100) / 10.0), 0);
    EXPECT_EQ(d.size(), 86400u);
    EXPECT_EQ(d.time(0), 1700000003);
    EXPECT_EQ(d.time(86399), 1700000000 + 86402);
    EXPECT_EQ(d.valueText(86399, 0), "10.2");
    EXPECT_FALSE(d.breakBefore(86399));
}

// Changing unitFlags clears the trace: the new entry stands alone, the unit becomes ℉ and
// generation() rises. Changing the model from 1 to 3 clears it again.
TEST(ReadingTrace, AnotherModelOrOtherUnitsStartANewTrace) {
    ReadingTrace t;
    t.append(100, status(20, 50), 1);
    t.append(101, status(20, 50), 1);
    const uint64_t gen = t.generation();
    MeterStatus f = status(20, 50);
    f.unitFlags = 1; // now Fahrenheit
    t.append(102, f, 1);
    EXPECT_EQ(t.size(), 1u);
    EXPECT_EQ(t.channels()[0].unit, "℉");
    EXPECT_GT(t.generation(), gen);
    t.append(103, status(20, 50), 3);
    EXPECT_EQ(t.size(), 1u);
    EXPECT_EQ(t.devType(), 3);
    // New limits alone keep the trace and move the alarm lines.
    MeterStatus l = status(20, 50);
    l.alarmHigh = 900; // 50 degC
    t.append(104, l, 3);
    // Both entries stay, and only channel 0's high limit changes, decoded from 900 as 90 - 40 =
    // 50.
    EXPECT_EQ(t.size(), 2u);
    EXPECT_EQ(t.channels()[0].high, 50);
}

// The CSV uses CRLF line ends and a header of name(unit) pairs. Each row has an ISO-8601 local
// time with its offset, and values at their channel's decimals, so 100 %RH prints as 100.0. With
// TZ set to Kolkata, the times carry a +05:30 offset.
TEST(TraceCsv, BytesHeaderIsoTimesAndValues) {
    ::setenv("TZ", "Asia/Kolkata", 1);
    ::tzset();
    ReadingTrace t;
    MeterStatus s = status(-5.2, 45.6);
    t.append(1700000000, s, 1);
    t.append(1700000001, status(23.4, 100), 1);
    const std::string expected = "Time,Temp(℃),Humi(%RH)\r\n"
                                 "2023-11-15T03:43:20+05:30,-5.2,45.6\r\n"
                                 "2023-11-15T03:43:21+05:30,23.4,100.0\r\n";
    EXPECT_EQ(traceCsv(t), expected);

    // Written beside the target and renamed into place; nothing is left beside it.
    namespace fs = std::filesystem;
    // A freshly emptied directory, so the entry count below sees only what the save produced.
    const fs::path dir = fs::temp_directory_path() / "vl_trace_csv";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "readings.csv";
    ASSERT_TRUE(saveTraceCsv(file.string(), t));
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), expected);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    // A missing parent directory makes the save return false.
    EXPECT_FALSE(saveTraceCsv((dir / "missing" / "x.csv").string(), t));
    fs::remove_all(dir);
    ::setenv("TZ", "UTC", 1);
    ::tzset();
}

// A reading text with a decimal comma still parses to 23.4, and formatDecimal writes it back with
// a point, the form the CSV rows use.
TEST(TraceCsv, CommaLocaleTextsStillGivePointDecimals) {
    ReadingTexts texts;
    texts.temperatureText = "23,4";
    texts.temperatureLowText = "0";
    texts.temperatureHighText = "70";
    const auto r = channelReadings(texts, 0);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_FLOAT_EQ(r[0].value, 23.4);
    EXPECT_EQ(r[0].decimals, 1);
    EXPECT_EQ(formatDecimal(r[0].value, r[0].decimals), "23.4");
}

TEST(TraceAxis, StepsOfOneTwoFiveAndALittleRoom) {
    struct Case {
        double lo, hi, step;
    } cases[] = {{21.3, 22.9, 0.5}, {400, 1000, 200}, {0, 70, 20}, {-3.2, -1.1, 0.5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lo);
        const TraceAxis a = traceAxis(c.lo, c.hi);
        EXPECT_NEAR(a.step, c.step, 1e-9);
        EXPECT_LT(a.yMin, c.lo);
        EXPECT_GT(a.yMax, c.hi);
        EXPECT_LT(a.yMax - a.yMin, 1.2 * (c.hi - c.lo));
    }
    // A flat line still gets a span around it, at the reading's resolution.
    const TraceAxis flat = traceAxis(-0.001, -0.001, 5, 0.001);
    EXPECT_LT(flat.yMin, -0.001);
    EXPECT_GT(flat.yMax, -0.001);
    EXPECT_LT(flat.yMax - flat.yMin, 0.02);
    EXPECT_GE(flat.step, 0.001 - 1e-12);
    // A low pane asks for fewer ticks; steps never go below the last decimal.
    EXPECT_NEAR(traceAxis(0, 70, 2).step, 50, 1e-9);
    // The 0.02 span is far below the resolution of 0.1, so the step is held at 0.1.
    EXPECT_NEAR(traceAxis(22.01, 22.03, 5, 0.1).step, 0.1, 1e-12);
}

} // namespace
