// Summary statistics against hand-computed figures.
#include "model/recording_statistics.h"

#include "model/json_writer.h"
#include "model/statistics_text.h"

#include "fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

using namespace vl;

namespace {

// NaN is a reading that decoded to no number; the tests expect every figure to skip it and every
// excursion run to end at it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr uint32_t kStart = 1434000000u;

// A test of the model whose samples carry the given temperatures (degC) and humidities, an
// interval of 300 s, temperature lines at 15 and 25 degC and humidity lines at 20 and 80 %RH.
std::unique_ptr<RecordingData> makeTest(int devType, const std::vector<float> &temps,
                                        const std::vector<float> &humis = {}, bool fahrenheit = false) {
    auto t = std::make_unique<RecordingData>();
    // basicParam gets the sample count, an interval of 5 and the start. With intervalUnit set to
    // minutes below, that gives 5 × 60 = 300 s, so row r always lies at kStart + 300 r in the
    // expected times.
    MeterParam p = vlt::basicParam(static_cast<int>(temps.size()), 5, kStart);
    p.intervalUnit = 1; // minutes
    p.alarmLow = 550;   // 15 degC
    p.alarmHigh = 650;  // 25 degC
    // For the sound models the temperature limits are overwritten: 400 and 850 become the 40 and
    // 85 lines that EveryModelsLimitChannels expects on their channel 5.
    if (isSoundModel(devType)) {
        p.alarmLow = 400; // 40 dB
        p.alarmHigh = 850;
    }
    p.humidityAlarmLow = 200;
    p.humidityAlarmHigh = 800;
    // Gas models carry one limit only. Model 11 gets 10 and the others 1000, which the statistics
    // show as 0.1 and 1000 on channel 7.
    if (isGasModel(devType))
        p.setGasAlarmLimit(devType == 11 ? 10 : 1000); // 0.10 mg/m3, 1000 ppm
    // unitFlags 1 makes the statistics report readings, limits and the dew point in degF.
    p.unitFlags = fahrenheit ? 1 : 0;
    const ParamWire bytes = paramBytes(p);
    // The parameters are kept as wire bytes in the header from offset 8 on, and the statistics
    // read limits, interval and units from there. Any later change to p has to be encoded and
    // copied back the same way.
    std::copy(bytes.begin(), bytes.end(), t->header + 8);
    t->devType = devType;
    // decodedCount sets how many entries of records count as samples, so it must equal the number
    // written below.
    t->decodedCount = static_cast<int32_t>(temps.size());
    for (size_t i = 0; i < temps.size(); ++i) {
        t->records[i].slot[1] = temps[i];
        // A humidity of 50 fills rows that humis does not cover, so every row carries a number
        // there.
        t->records[i].slot[2] = i < humis.size() ? humis[i] : 50.0f;
        t->records[i].slot[5] = temps[i]; // the sound models read their level here
    }
    return t;
}

// Finds a channel by its channel number, not its place in channels, because models with fewer
// columns skip numbers. Throwing makes a missing channel fail the test instead of reading past the
// end.
const ChannelStatistics &channel(const RecordingStatistics &s, int ch) {
    for (const ChannelStatistics &c : s.channels)
        if (c.channel == ch)
            return c;
    throw std::runtime_error("channel missing");
}

TEST(Statistics, CountsExtremesMeanAndSampleDeviation) {
    // 2 2 4 4 5 5 7 9: mean 4.75, squared deviations 39.5, stdev sqrt(39.5 / 7).
    const auto t = makeTest(4, {5, 4, 9, 4, 2, 7, 5, 2});
    // -1 for both ends selects the whole recording, so all eight rows count.
    const RecordingStatistics s = computeStatistics(*t, -1, -1);
    ASSERT_EQ(s.channels.size(), 1u);
    const ChannelStatistics &c = s.channels[0];
    EXPECT_EQ(c.name, "Temp");
    EXPECT_EQ(c.unit, "℃");
    EXPECT_EQ(c.count, 8);
    EXPECT_DOUBLE_EQ(*c.min, 2);
    EXPECT_EQ(c.minRow, 4); // the first of the two
    // Row 4 at 300 s per row puts the minimum's time at kStart + 1200.
    EXPECT_EQ(c.minTime, int32_t(kStart + 4 * 300));
    EXPECT_DOUBLE_EQ(*c.max, 9);
    EXPECT_EQ(c.maxRow, 2);
    EXPECT_DOUBLE_EQ(*c.mean, 4.75);
    EXPECT_NEAR(*c.stdev, std::sqrt(39.5 / 7.0), 1e-12);
    EXPECT_EQ(s.samples, 8);
    EXPECT_EQ(*s.first, int32_t(kStart));
    // last is the time of the final row, seven intervals after the first.
    EXPECT_EQ(*s.last, int32_t(kStart + 7 * 300));
    EXPECT_EQ(s.intervalS, 300);
}

// Readings decode to floats a little off their decimals (50.6 is 50.599998); the figures come
// from the decimals, so the JSON says 50.58 where the readings' decimal mean is 50.58, and a
// spreadsheet's AVERAGE of the exported cells agrees.
TEST(Statistics, FiguresComeFromTheDecimalsMeasured) {
    const std::vector<float> temps = {-9.4f, -9.4f, -9.3f, -9.5f, -9.4f}; // (raw / 10 - 40) floats
    const std::vector<float> humis = {50.5f, 50.6f, 50.6f, 50.6f, 50.6f};
    const auto t = makeTest(1, temps, humis);
    const RecordingStatistics s = computeStatistics(*t, -1, -1);
    // On model 1, channel 1 is the humidity.
    const ChannelStatistics &h = channel(s, 1);
    // (50.5 + 4 × 50.6) / 5 = 252.9 / 5 = 50.58. Averaging the float readings instead would be off
    // by far more than the 1e-12 allowed.
    EXPECT_NEAR(*h.mean, 50.58, 1e-12);
    const std::string json = statisticsJson(s);
    // The JSON is matched as text, so the figure must print exactly as 50.58, followed by a comma.
    EXPECT_NE(json.find(R"("mean": 50.58,)"), std::string::npos) << json;
    double cells = 0;
    for (float v : humis)
        cells += readingCellValue(v);
    EXPECT_NEAR(cells / 5, *h.mean, 1e-9);
    // The deviations from 50.58 are -0.08 once and +0.02 four times. Their squares add up to
    // 0.008, and dividing by n - 1 = 4 gives sqrt(0.008) / 2.
    EXPECT_NEAR(*h.stdev, std::sqrt(4 * 0.02 * 0.02 + 0.08 * 0.08) / 2, 1e-12);
}

TEST(Statistics, MeanKineticTemperature) {
    struct Case {
        const char *what;
        std::vector<float> temps;
        bool fahrenheit;
        double dh;
        double expected;
    } cases[] = {
        {"constant series", {21.5f, 21.5f, 21.5f, 21.5f}, false, 83.144, 21.5},
        {"three values", {20, 25, 30}, false, 83.144, 25.858208428104035},
        {"three values, other dH", {20, 25, 30}, false, 60.0, 25.611723023953516},
        {"in degF from degC", {20, 25, 30}, true, 83.144, 78.54477517058726},
        {"single sample", {7.25f}, false, 83.144, 7.25},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // With fahrenheit set, the MKT comes out in degF: 25.858208 × 1.8 + 32 = 78.544775, the
        // Celsius figure converted.
        const auto t = makeTest(4, k.temps, {}, k.fahrenheit);
        // StatisticsOptions carries the activation energy dH. For 83.144, dH over the gas constant
        // 8.3144 is 10000 K.
        const RecordingStatistics s = computeStatistics(*t, -1, -1, StatisticsOptions{k.dh});
        ASSERT_TRUE(s.channels[0].mkt.has_value());
        // For 20, 25 and 30 degC the temperatures are 293.15, 298.15 and 303.15 K, each weighted
        // by exp(-10000 / T). Minus the log of the mean weight is about 33.444, and 10000 / 33.444
        // ≈ 299.008 K, or 25.858 degC. That lies above the arithmetic mean of 25 because warm
        // samples weigh more.
        EXPECT_NEAR(*s.channels[0].mkt, k.expected, 1e-9);
        // The activation energy used is reported back unchanged with the statistics.
        EXPECT_EQ(s.mktActivationEnergy, k.dh);
    }
    // Nothing below absolute zero makes sense, and a huge dH must not underflow to nonsense.
    const double cold[] = {-300.0};
    // -300 degC lies below -273.15, so its Kelvin value is negative and no MKT is given.
    EXPECT_FALSE(meanKineticTemperature(cold, 83.144).has_value());
    const double warm[] = {20.0, 20.0};
    // dH / R is about 120000 K here, which makes each weight about exp(-410); a constant series
    // must still give back its own value.
    EXPECT_NEAR(*meanKineticTemperature(warm, 1000.0), 20.0, 1e-9);
}

TEST(Statistics, FahrenheitTestReportsTheListsValues) {
    const auto t = makeTest(1, {20, 25, 30}, {50, 50, 50}, true);
    const RecordingStatistics s = computeStatistics(*t, -1, -1);
    const ChannelStatistics &temp = channel(s, 0);
    EXPECT_EQ(temp.unit, "℉");
    // 20 and 30 degC are 68 and 86 degF, and the limits 15 and 25 degC become 59 and 77 degF.
    EXPECT_NEAR(*temp.min, 68, 1e-4);
    EXPECT_NEAR(*temp.max, 86, 1e-4);
    EXPECT_NEAR(*temp.lowLimit, 59, 1e-4);
    EXPECT_NEAR(*temp.highLimit, 77, 1e-4);
    // 30 degC = 86 degF lies above 77 degF.
    ASSERT_EQ(temp.excursions.size(), 1u);
    EXPECT_NEAR(temp.excursions[0].peak, 86, 1e-4);
    // The dew point is in degF too, as the list shows it.
    const ChannelStatistics &dp = channel(s, 2);
    EXPECT_EQ(dp.unit, "℉");
    const RecordTable table = buildRecordTable(*t, -1, -1);
    // Column 2 of the record table is the dew point; the statistics must use the same degF figure
    // the list shows.
    EXPECT_DOUBLE_EQ(*dp.min, table.values[0][2]);
}

TEST(Statistics, LimitsAndExcursions) {
    struct Case {
        const char *what;
        std::vector<float> temps;
        int64_t below, above; // seconds
        // Excursion fields in order: kind, first and last row, start and end (left 0 here and
        // checked against the rows instead), samples, duration and peak.
        std::vector<Excursion> runs;
    } cases[] = {
        {"exactly at the limits is inside", {15, 25, 15, 25}, 0, 0, {}},
        {"one high run",
         {20, 26, 26.4f, 25.5f, 20},
         0,
         900,
         {{ExcursionKind::High, 1, 3, 0, 0, 3, 900, 26.4f}}},
        {"a NaN ends a run",
         {26, 27, kNaN, 28, 24},
         0,
         900,
         {{ExcursionKind::High, 0, 1, 0, 0, 2, 600, 27}, {ExcursionKind::High, 3, 3, 0, 0, 1, 300, 28}}},
        {"low straight into high is two runs",
         {10, 12, 30, 20, 14.9f},
         900,
         300,
         {{ExcursionKind::Low, 0, 1, 0, 0, 2, 600, 10},
          {ExcursionKind::High, 2, 2, 0, 0, 1, 300, 30},
          {ExcursionKind::Low, 4, 4, 0, 0, 1, 300, 14.9f}}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const auto t = makeTest(4, k.temps);
        const RecordingStatistics s = computeStatistics(*t, -1, -1);
        const ChannelStatistics &c = s.channels[0];
        EXPECT_DOUBLE_EQ(*c.lowLimit, 15);
        EXPECT_DOUBLE_EQ(*c.highLimit, 25);
        // A NaN row ends a run and counts toward neither total: in the NaN case, above is 600 +
        // 300 = 900 s over two runs.
        EXPECT_EQ(c.timeBelowS, k.below);
        EXPECT_EQ(c.timeAboveS, k.above);
        ASSERT_EQ(c.excursions.size(), k.runs.size());
        for (size_t i = 0; i < k.runs.size(); ++i) {
            const Excursion &e = c.excursions[i], &x = k.runs[i];
            EXPECT_EQ(e.kind, x.kind);
            EXPECT_EQ(e.firstRow, x.firstRow);
            EXPECT_EQ(e.lastRow, x.lastRow);
            // start and end are the times of the run's first and last rows.
            EXPECT_EQ(e.start, int32_t(kStart + 300 * x.firstRow));
            EXPECT_EQ(e.end, int32_t(kStart + 300 * x.lastRow));
            EXPECT_EQ(e.samples, x.samples);
            // Each sample in a run counts as a full interval, so rows 1 to 3 give 900 s although
            // their times are only 600 s apart.
            EXPECT_EQ(e.durationS, x.durationS);
            // peak is the reading farthest beyond the line: the largest in a High run (26.4) and
            // the smallest in a Low one (10).
            EXPECT_DOUBLE_EQ(e.peak, x.peak);
        }
        // Any excursion turns the verdict to ALARM; readings exactly on a line never count.
        EXPECT_STREQ(s.verdict(), k.runs.empty() ? "OK" : "ALARM");
    }
}

TEST(Statistics, CrossedLimitsGiveExcursionsThatAddUpToTheTimes) {
    // A file whose low line (25 degC) lies above its high line (15 degC): 20 degC is beyond both.
    const auto t = makeTest(4, {30, 20, 10, 20, 30});
    MeterParam p = t->param();
    // The fields are packed: swapped through a copy, not references.
    const uint16_t low = p.alarmLow;
    p.alarmLow = p.alarmHigh;
    p.alarmHigh = low;
    const ParamWire bytes = paramBytes(p);
    std::copy(bytes.begin(), bytes.end(), t->header + 8);
    const ChannelStatistics c = computeStatistics(*t, -1, -1).channels[0];
    // Three runs are expected, however the 20 degC rows are split between them. The sums below
    // only require each run's duration to land in the total of its own kind.
    ASSERT_EQ(c.excursions.size(), 3u);
    int64_t below = 0, above = 0;
    for (const Excursion &e : c.excursions)
        (e.kind == ExcursionKind::Low ? below : above) += e.durationS;
    EXPECT_EQ(below, c.timeBelowS);
    EXPECT_EQ(above, c.timeAboveS);
    // 900 s below is three samples of 300 s.
    EXPECT_EQ(c.timeBelowS, 900);
    EXPECT_EQ(c.excursions[0].kind, ExcursionKind::High);
    EXPECT_DOUBLE_EQ(c.excursions[0].peak, 30);
    EXPECT_EQ(c.excursions[1].kind, ExcursionKind::Low);
    EXPECT_DOUBLE_EQ(c.excursions[1].peak, 10);
}

TEST(Statistics, NotANumberIsLeftOutOfEveryFigure) {
    // 0 %RH gives a dew point that is not a number.
    const auto t = makeTest(1, {20, 20, 22}, {50, 0, 50});
    const RecordingStatistics s = computeStatistics(*t, -1, -1);
    const ChannelStatistics &dp = channel(s, 2);
    // Only two of the three rows give a dew point, so count is 2 and the NaN stays out of the
    // mean.
    EXPECT_EQ(dp.count, 2);
    EXPECT_FALSE(std::isnan(*dp.mean));
    // The dew point has no alarm lines of its own.
    EXPECT_FALSE(dp.lowLimit.has_value());
    EXPECT_FALSE(dp.highLimit.has_value());

    const auto n = makeTest(4, {kNaN, 20, kNaN});
    const RecordingStatistics ns = computeStatistics(*n, -1, -1);
    // With the NaN rows 0 and 2 left out, one sample remains, and the MKT of one sample is that
    // sample.
    EXPECT_EQ(ns.channels[0].count, 1);
    EXPECT_DOUBLE_EQ(*ns.channels[0].mkt, 20);
    // minRow keeps the row's index in the whole recording, not its place among the valid samples.
    EXPECT_EQ(ns.channels[0].minRow, 1);
}

TEST(Statistics, SingleSampleAndEmptySelection) {
    const auto t = makeTest(1, {21, 22});
    // Both bounds equal to the first time select exactly that row, so the bounds are inclusive.
    const RecordingStatistics one = computeStatistics(*t, int32_t(kStart), int32_t(kStart));
    EXPECT_EQ(one.samples, 1);
    EXPECT_EQ(channel(one, 0).count, 1);
    EXPECT_DOUBLE_EQ(*channel(one, 0).mean, 21);
    // With one sample the n - 1 divisor is zero, so no deviation is given.
    EXPECT_FALSE(channel(one, 0).stdev.has_value());

    // A start 100000 s after the first sample lies past both rows, so nothing is selected; -1
    // leaves the end open.
    const RecordingStatistics none = computeStatistics(*t, int32_t(kStart + 100000), -1);
    EXPECT_EQ(none.samples, 0);
    EXPECT_FALSE(none.first.has_value());
    ASSERT_EQ(none.channels.size(), 3u); // the list's columns stay
    for (const ChannelStatistics &c : none.channels) {
        EXPECT_EQ(c.count, 0);
        EXPECT_FALSE(c.min || c.max || c.mean || c.stdev || c.mkt);
        EXPECT_TRUE(c.excursions.empty());
    }
    EXPECT_TRUE(channel(none, 0).highLimit.has_value()); // the limits are the test's
    // No samples means no excursion, so the verdict is OK.
    EXPECT_STREQ(none.verdict(), "OK");
}

TEST(Statistics, EveryModelsLimitChannels) {
    // Per model: the channel columns, and for each whether it has a low and a high line.
    struct Limits {
        int channel;
        bool low, high;
        double lowValue, highValue;
    };
    struct Case {
        int devType;
        std::vector<int> channels;
        std::vector<Limits> limits;
    };
    // The expected lines in display units: 550 and 650 give 15 and 25 degC, and 200 and 800 give
    // 20 and 80 %RH.
    const Limits temp{0, true, true, 15, 25}, humi{1, true, true, 20, 80};
    // The gas channel 7 of models 8 and 11 has only a high line. It is 1000, or 0.1 for model 11's
    // limit of 10.
    const Case cases[] = {
        {1, {0, 1, 2}, {temp, humi}},
        {2, {0, 1, 2}, {temp, humi}},
        {3, {0, 1, 2}, {temp, humi}},
        {4, {0}, {temp}},
        {5, {0, 1, 2, 3}, {temp, humi}},
        {6, {0, 1, 2, 3, 4, 5, 6}, {temp, humi}},
        {7, {5}, {{5, true, true, 40, 85}}},
        {8, {0, 1, 2, 7}, {temp, humi, {7, false, true, 0, 1000}}},
        {9, {5}, {{5, true, true, 40, 85}}},
        {10, {0}, {temp}},
        {11, {0, 1, 2, 7}, {temp, humi, {7, false, true, 0, 0.1f}}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.devType);
        // Two samples are enough for every channel column of the model to appear.
        const auto t = makeTest(k.devType, {20, 21});
        const RecordingStatistics s = computeStatistics(*t, -1, -1);
        std::vector<int> got;
        for (const ChannelStatistics &c : s.channels)
            got.push_back(c.channel);
        EXPECT_EQ(got, k.channels);
        for (const ChannelStatistics &c : s.channels) {
            SCOPED_TRACE(c.channel);
            // The last Limits entry for the channel wins. A channel with no entry, such as the dew
            // point, must report neither line.
            const Limits *l = nullptr;
            for (const Limits &x : k.limits)
                if (x.channel == c.channel)
                    l = &x;
            EXPECT_EQ(c.lowLimit.has_value(), l && l->low);
            EXPECT_EQ(c.highLimit.has_value(), l && l->high);
            if (l && l->low) {
                EXPECT_NEAR(*c.lowLimit, l->lowValue, 1e-6);
            }
            if (l && l->high) {
                EXPECT_NEAR(*c.highLimit, l->highValue, 1e-6);
            }
            // Only channel 0, the temperature, gets an MKT.
            EXPECT_EQ(c.mkt.has_value(), c.channel == 0);
        }
    }
}

} // namespace
