// Chart ranges, axis assignment and alarm lines computed from a record table.
#include "fixtures.h"
#include "model/trend_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace vl;

namespace {

// Packs the low 16 bits of v as two bytes, low byte first, for example le16(280) gives {0x18,
// 0x01}; models 4 and 7 take one such word per sample.
std::vector<uint8_t> le16(int v) {
    return {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF)};
}
// Takes the sample by value and appends v as a further low-byte-first word, so the caller's vector
// is left as it was; 10132 = 0x2794 appends 0x94 then 0x27.
std::vector<uint8_t> withWord(std::vector<uint8_t> a, int v) {
    a.push_back(static_cast<uint8_t>(v & 0xFF));
    a.push_back(static_cast<uint8_t>(v >> 8));
    return a;
}

// Keeps the record table beside the fill because the dew-point test checks the axis against the
// table's own values.
struct Filled {
    RecordTable table;
    TrendFill fill;
};

// Decoding must fill test before buildRecordTable reads it; the fill is then computed from that
// table, with a zero-initialised array of eight floats and the starting axis maxima from
// initialAxisMax().
Filled fill(int model, const MeterParam &p, const std::vector<std::vector<uint8_t>> &samples) {
    auto raw = vlt::rawTest(model, p, samples);
    auto test = std::make_unique<RecordingData>();
    decodeTest(model, raw->data(), raw->size(), *test);
    Filled f;
    f.table = buildRecordTable(*test, -1, -1);
    f.fill = computeTrendFill(f.table, p, std::array<float, 8>{}, initialAxisMax());
    return f;
}

} // namespace

TEST(TrendFill, AxisRangesOfTheWorkedExamples) {
    { // temperatures 18.0..24.4 with limits 0 and 60
        MeterParam p = vlt::basicParam(2);
        const Filled f = fill(1, p, {vlt::compact(580, 500), vlt::compact(644, 500)});
        // The data span only 18.0..24.4, yet the axis runs from limit to limit, so the range is
        // widened to take in the alarm limits.
        EXPECT_EQ(f.fill.axisMin[0], 0);
        EXPECT_EQ(f.fill.axisMax[0], 60);
        EXPECT_EQ(f.fill.leftAxisSeries, 0);
        EXPECT_EQ(f.fill.rightAxisSeries, 1);
        EXPECT_EQ(f.fill.axisMax[2], 60) << "dew point shares the temperature axis";
    }
    { // model 4 down to -12 with a low limit of -10
        MeterParam p = vlt::basicParam(2);
        p.alarmLow = 300;
        const Filled f = fill(4, p, {le16(280), le16(500)});
        // The -12 reading sits below the -10 limit and rounds down to -20, as roundDownTo(-12, 10)
        // does; the top stays at 60.
        EXPECT_EQ(f.fill.axisMin[0], -20);
        EXPECT_EQ(f.fill.axisMax[0], 60);
        EXPECT_EQ(f.fill.leftAxisSeries, 0);
        // Both axes name series 0 here.
        EXPECT_EQ(f.fill.rightAxisSeries, 0);
        EXPECT_EQ(f.fill.alarms.size(), 1u) << "no humidity alarm line on a temperature-only model";
    }
    { // CO2 400..900 ppm with a limit of 1000
        MeterParam p = vlt::basicParam(2);
        p.setGasAlarmLimit(1000);
        const Filled f =
            fill(8, p, {withWord(vlt::compact(600, 500), 400), withWord(vlt::compact(600, 500), 900)});
        // The 400 ppm low falls a full step to 300, as roundDownTo(400, 100) does, while the 1000
        // limit stays the top because roundUpTo(1000, 100) is 1000.
        EXPECT_EQ(f.fill.axisMin[7], 300);
        EXPECT_EQ(f.fill.axisMax[7], 1000);
        EXPECT_EQ(f.fill.rightAxisSeries, 7);
        // The gas line is the third entry and draws only its high limit.
        ASSERT_EQ(f.fill.alarms.size(), 3u);
        EXPECT_FALSE(f.fill.alarms[2].showLow);
        EXPECT_EQ(f.fill.alarms[2].high, 1000);
    }
    { // HCHO 0.03..0.08 with a limit of 0.10
        MeterParam p = vlt::basicParam(2);
        p.setGasAlarmLimit(10);
        const Filled f =
            fill(11, p, {withWord(vlt::compact(600, 500), 3), withWord(vlt::compact(600, 500), 8)});
        EXPECT_FLOAT_EQ(f.fill.axisMin[7], 0);
        // The gas limit of 10 is the 0.10 of the block comment, and the axis runs 0..1; float
        // comparisons are used here because the range is fractional.
        EXPECT_FLOAT_EQ(f.fill.axisMax[7], 1);
    }
    { // three groups: temperature and humidity share one range
        MeterParam p = vlt::basicParam(2);
        const Filled f =
            fill(5, p, {withWord(vlt::compact(600, 500), 10132), withWord(vlt::compact(620, 900), 10140)});
        // Temperature and humidity share one range, so humidity's 90 sets the top of both; series
        // 3, fed by the appended words 10132 and 10140, gets its own range of 900..1100.
        EXPECT_EQ(f.fill.axisMin[0], f.fill.axisMin[1]);
        EXPECT_EQ(f.fill.axisMax[0], 90) << "humidity 90 widens the shared range";
        EXPECT_EQ(f.fill.axisMax[1], 90);
        EXPECT_EQ(f.fill.rightAxisSeries, 3);
        EXPECT_EQ(f.fill.axisMin[3], 900);
        EXPECT_EQ(f.fill.axisMax[3], 1100);
    }
    { // sound level with limits 40 and 85 dB
        MeterParam p = vlt::basicParam(2);
        p.alarmLow = 400;
        p.alarmHigh = 850;
        const Filled f = fill(7, p, {le16(455), le16(702)});
        // A low limit of 40 goes to 30 rather than staying at 40, the same step down that turns
        // 400 into 300.
        EXPECT_EQ(f.fill.axisMin[5], 30) << "a limit on a multiple of 10 still rounds one step down";
        EXPECT_EQ(f.fill.axisMax[5], 90);
        ASSERT_EQ(f.fill.alarms.size(), 1u);
        EXPECT_EQ(f.fill.alarms[0].channel, 5);
        // Channel 4 keeps the maximum it started with from initialAxisMax().
        EXPECT_EQ(f.fill.axisMax[4], 8) << "channels the fill leaves alone keep their range";
    }
}

// The lowest and highest values of channels 0 and 2 are gathered from the table; the axis must
// hold them both, with a floor on a multiple of 10 that is less than one step below the lowest.
TEST(TrendFill, TemperatureAxisHoldsEveryTemperatureAndDewPoint) {
    // A dry cold room: -30 degrees at 1 % gives a dew point near -67, far below the old -50
    // floor; a hot oven runs past the 140 cap.
    struct Case {
        const char *what;
        int model;
        std::vector<std::vector<uint8_t>> samples;
    } cases[] = {{"dew point below -50", 1, {vlt::compact(100, 10), vlt::compact(580, 500)}},
                 {"temperature 160", 4, {le16(2000), le16(500)}}};
    for (const Case &c : cases) {
        const Filled f = fill(c.model, vlt::basicParam(2), c.samples);
        float lo = INFINITY, hi = -INFINITY;
        for (const auto &v : f.table.values)
            for (int ch : {0, 2}) {
                // Model 4 has no dew point channel, so only its temperature counts.
                if (c.model == 4 && ch == 2)
                    continue;
                lo = std::min(lo, v[size_t(ch)]);
                hi = std::max(hi, v[size_t(ch)]);
            }
        EXPECT_LE(f.fill.axisMin[0], lo) << c.what;
        EXPECT_GE(f.fill.axisMax[0], hi) << c.what;
        if (lo < 0) {
            // A dew point of about -67 must give -70: a multiple of 10 that is at most the lowest
            // value and above lo - 10.
            EXPECT_GT(f.fill.axisMin[0], lo - 10) << c.what << ": the floor is the next multiple of 10";
        }
        // fmod of a negative multiple gives -0, which compares equal to 0.
        EXPECT_EQ(std::fmod(f.fill.axisMin[0], 10.0f), 0) << c.what;
        if (c.model == 1) {
            EXPECT_EQ(f.fill.axisMin[2], f.fill.axisMin[0]) << "the dew point keeps the temperature axis";
        }
    }
}

TEST(TrendFill, Rounding) {
    // An exact multiple is kept when rounding up, but rounding down drops a full step from a
    // positive multiple (400 to 300) and leaves 0 at 0.
    EXPECT_EQ(roundUpTo(60, 10), 60);
    EXPECT_EQ(roundDownTo(0, 10), 0);
    EXPECT_EQ(roundDownTo(-12, 10), -20);
    EXPECT_EQ(roundUpTo(1000, 100), 1000);
    EXPECT_EQ(roundDownTo(400, 100), 300);
}
