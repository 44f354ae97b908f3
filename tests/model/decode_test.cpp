// Decoding raw samples into physical values, the repair pass and the shared conversions.
#include "fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vl;
using vlt::compact;

namespace {

// Holds the decoded test by pointer, plus n, which is decodeTest's return value. The tests compare
// n with the number of samples they expect to be decoded.
struct Decoded {
    std::unique_ptr<RecordingData> test = std::make_unique<RecordingData>();
    int n = 0;
};

// Builds a raw image with vlt::rawTest and decodes it. rawSize defaults to the whole download
// buffer. A smaller value makes decodeTest see only that many bytes, which the bounds test relies
// on.
Decoded decode(int model, const MeterParam &p, const std::vector<std::vector<uint8_t>> &samples,
               size_t rawSize = kDownloadBufferSize) {
    Decoded d;
    auto raw = vlt::rawTest(model, p, samples);
    d.n = decodeTest(model, raw->data(), rawSize, *d.test);
    return d;
}

// Two bytes, low byte first: le16(655) gives {0x8F, 0x02}, since 655 is 0x28F.
std::vector<uint8_t> le16(int v) {
    return {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF)};
}
// Joins the byte groups of one sample, for models whose sample is a compact reading followed by
// 16-bit fields.
std::vector<uint8_t> cat(std::vector<uint8_t> a, const std::vector<uint8_t> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(Conversions, CompactTemperatureHumidity) {
    const uint8_t b[3] = {0x8A, 0x29, 0x22};
    const TempHumidity th = compactTempHumidity(b);
    EXPECT_FLOAT_EQ(th.temperature, 25.0f);
    EXPECT_FLOAT_EQ(th.humidity, 55.3f);
    // All-ones bytes give the largest counts the compact packing can hold, 4095 tenths each. That
    // makes 409.5 - 40 = 369.5 degC and 409.5 %RH, the values the repair tests below treat as
    // invalid.
    const uint8_t ones[3] = {0xFF, 0xFF, 0xFF};
    EXPECT_FLOAT_EQ(compactTempHumidity(ones).temperature, 369.5f);
    EXPECT_FLOAT_EQ(compactTempHumidity(ones).humidity, 409.5f);
}

TEST(Conversions, DewPointAirDensityPressure) {
    EXPECT_NEAR(dewPoint(55.0f, 21.3f), 11.9f, 0.05f);
    // Zero humidity has no dew point, so the test accepts either NaN or an infinity rather than a
    // number.
    EXPECT_TRUE(std::isnan(dewPoint(0.0f, 20.0f)) || std::isinf(dewPoint(0.0f, 20.0f)));
    EXPECT_NEAR(airDensity(101.325f, 20.0f, 50.0f), 1.2041f, 0.0005f);
    EXPECT_EQ(airDensity(0.0f, 20.0f, 50.0f), 0.0f); // guarded: no division by zero
    // A negative pressure is guarded the same way and also gives 0.
    EXPECT_EQ(airDensity(-5.0f, 20.0f, 50.0f), 0.0f);
    // The index picks the conversion: 2 divides by 68.95, 3 divides by 10, 4 turns 1000 into
    // 750.0617, and 0 and 1 leave the value as it is.
    EXPECT_FLOAT_EQ(convertPressure(2, 1013.2f), 1013.2f / 68.95f);
    EXPECT_FLOAT_EQ(convertPressure(3, 1013.2f), 101.32f);
    EXPECT_FLOAT_EQ(convertPressure(4, 1000.0f), 750.0617f);
    EXPECT_FLOAT_EQ(convertPressure(0, 1013.2f), 1013.2f);
    EXPECT_FLOAT_EQ(convertPressure(1, 1013.2f), 1013.2f);
}

TEST(Conversions, AlarmLimitsInDisplayUnit) {
    MeterParam p;
    p.alarmLow = 0;
    p.alarmHigh = 1100;
    // Alarm counts use the temperature scale of tenths above -40: 0 gives -40 and 1100 gives 1100
    // / 10 - 40 = 70.
    AlarmLimits a = alarmLimitsInDisplayUnit(p);
    EXPECT_FLOAT_EQ(a.low, -40.0f);
    EXPECT_FLOAT_EQ(a.high, 70.0f);
    EXPECT_FALSE(a.fahrenheit);
    // Only the low bits choose degF. 70 degC becomes 70 x 1.8 + 32 = 158, while -40 stays -40
    // because both scales meet there.
    p.unitFlags = 0x31; // degF with a pressure index in the upper bits
    a = alarmLimitsInDisplayUnit(p);
    EXPECT_FLOAT_EQ(a.low, -40.0f);
    EXPECT_FLOAT_EQ(a.high, 158.0f);
    EXPECT_TRUE(a.fahrenheit);
}

// Model 1 fills slots 1 and 2, model 4 only slot 1, models 5 and 6 put pressure in slot 3, and
// models 8 and 11 put a value in slot 7 at different scales.
TEST(Decode, EachModelFillsItsSlots) {
    MeterParam p = vlt::basicParam(1);
    {
        const auto d = decode(1, p, {compact(650, 553)});
        EXPECT_FLOAT_EQ(d.test->records[0].slot[1], 25.0f);
        EXPECT_FLOAT_EQ(d.test->records[0].slot[2], 55.3f);
    }
    {
        // 655 tenths less 40 is 25.5 degC. This model carries no humidity, so slot 2 stays 0.
        const auto d = decode(4, p, {le16(655)});
        EXPECT_FLOAT_EQ(d.test->records[0].slot[1], 25.5f);
        EXPECT_EQ(d.test->records[0].slot[2], 0.0f);
    }
    {
        const auto d = decode(7, p, {le16(0)});
        EXPECT_EQ(d.test->records[0].slot[5], 0.0f); // no repair on sound models
        EXPECT_EQ(d.test->records[0].slot[1], 0.0f);
    }
    {
        // The 16-bit pressure count is read in tenths, so 10132 gives 1013.2 in slot 3.
        const auto d = decode(5, p, {cat(compact(650, 553), le16(10132))});
        EXPECT_FLOAT_EQ(d.test->records[0].slot[3], 1013.2f);
    }
    {
        // Model 8 keeps the raw count in slot 7, while model 11 below scales it by a hundredth, so
        // 8 becomes 0.08.
        const auto d = decode(8, p, {cat(compact(650, 553), le16(845))});
        EXPECT_FLOAT_EQ(d.test->records[0].slot[7], 845.0f);
    }
    {
        const auto d = decode(11, p, {cat(compact(650, 553), le16(8))});
        EXPECT_FLOAT_EQ(d.test->records[0].slot[7], 0.08f);
    }
    {
        // A copy of p takes the flow coefficients, so the other blocks keep the basic parameters.
        MeterParam p6 = p;
        setFlowCoefficients(p6, 1.0, 0.5, 0.25);
        const auto d =
            decode(6, p6, {cat(cat(cat(compact(600, 500), le16(10132)), le16(0xFF38)), le16(655))});
        const SampleRecord &r = d.test->records[0];
        EXPECT_FLOAT_EQ(r.slot[3], 1013.2f);
        // 0xFF38 read as a signed 16-bit value is -200, and the expected -2.0 shows a hundredth
        // scale.
        EXPECT_FLOAT_EQ(r.slot[4], -2.0f);
        // This last count is plain tenths, 65.5, with no -40 shift.
        EXPECT_FLOAT_EQ(r.slot[5], 65.5f);
        // The density takes the slot 3 pressure divided by 10, plus the 20 degC and 50 %RH that
        // compact(600, 500) stands for.
        const float rho = airDensity(101.32f, 20.0f, 50.0f);
        // The expected flow is x^2 + 0.5x + 0.25, using the coefficients set above.
        const float x = 1.2f * -2.0f / rho;
        EXPECT_NEAR(r.slot[6], x * x + 0.5f * x + 0.25f, 1e-4);
    }
}

TEST(Decode, ModelSixWithoutPressureGivesFlowK3) {
    MeterParam p = vlt::basicParam(1);
    setFlowCoefficients(p, 1.0, 2.0, 3.5);
    // With a zero pressure, airDensity returns 0, and the expected flow is then only the third
    // coefficient, 3.5.
    const auto d = decode(6, p, {cat(cat(cat(compact(600, 500), le16(0)), le16(500)), le16(655))});
    EXPECT_FLOAT_EQ(d.test->records[0].slot[6], 3.5f);
}

TEST(Decode, NoSamplesLeavesHeaderOnly) {
    // With no samples, decodeTest returns 0 but still fills the header fields such as devType.
    const auto d = decode(1, vlt::basicParam(0), {});
    EXPECT_EQ(d.n, 0);
    EXPECT_EQ(d.test->devType, 1);
    EXPECT_EQ(vlt::field(d.test->param().testRecords), 0);
}

TEST(Decode, NeverRunsPastTheBytesPresent) {
    // The header claims 1000 samples; the bytes hold 3 and a half.
    const MeterParam p = vlt::basicParam(1000);
    // Only three whole three-byte samples fit in the size given, so n and decodedCount stop at 3
    // despite the claim of 1000.
    const auto d = decode(1, p, {compact(650, 500), compact(651, 501), compact(652, 502)}, 96 + 3 * 3 + 2);
    EXPECT_EQ(d.n, 3);
    EXPECT_EQ(d.test->decodedCount, 3);
    // A claim beyond the capacity of RecordingData is cut to it.
    MeterParam big = vlt::basicParam(0xFFFF);
    // The buffer is zero-filled past the header, so the samples decoded here are zeros. Their
    // count is cut to kTestCapacity instead of 65535.
    const auto d4 = decode(4, big, {}, kDownloadBufferSize);
    EXPECT_EQ(d4.n, kTestCapacity);
    // Fewer bytes than a header.
    auto raw = vlt::rawTest(1, p, {});
    RecordingData t;
    // Ten bytes cannot hold a header, so nothing is decoded and 0 is returned.
    EXPECT_EQ(decodeTest(1, raw->data(), 10, t), 0);
}

TEST(Repair, DonorSearch) {
    struct Case {
        const char *name;
        int model;
        std::vector<std::pair<int, int>> samples; // (t10, h10)
        std::vector<std::pair<float, float>> expected;
    };
    // The pairs are tenths as compact() takes them: 0 is -40 degC, 1500 is 110 degC, and 4095
    // gives 369.5 degC or 409.5 %RH.
    const Case cases[] = {
        {"first sample at exactly -40 takes the next",
         1,
         {{0, 500}, {650, 500}},
         {{25.0f, 50.0f}, {25.0f, 50.0f}}},
        {"all temperatures invalid: nothing changes",
         4,
         {{0, 0}, {1500, 0}},
         {{-40.0f, 0.0f}, {110.0f, 0.0f}}},
        {"humidity 409.5 takes the previous", 1, {{650, 553}, {650, 4095}}, {{25.0f, 55.3f}, {25.0f, 55.3f}}},
        {"a -5 degC neighbour is no humidity donor",
         1,
         {{600, 400}, {350, 450}, {650, 4095}},
         {{20.0f, 40.0f}, {-5.0f, 45.0f}, {25.0f, 40.0f}}},
        {"the donor lies ahead when none lies behind",
         2,
         {{4095, 500}, {4095, 500}, {700, 600}},
         {{30.0f, 50.0f}, {30.0f, 50.0f}, {30.0f, 60.0f}}},
        {"repaired records serve as donors",
         1,
         {{650, 4095}, {650, 4095}, {650, 300}},
         {{25.0f, 30.0f}, {25.0f, 30.0f}, {25.0f, 30.0f}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MeterParam p = vlt::basicParam(static_cast<int>(c.samples.size()));
        std::vector<std::vector<uint8_t>> raw;
        for (auto [t, h] : c.samples)
            raw.push_back(c.model == 4 ? le16(t) : compact(t, h));
        const auto d = decode(c.model, p, raw);
        ASSERT_EQ(d.n, static_cast<int>(c.samples.size()));
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_FLOAT_EQ(d.test->records[i].slot[1], c.expected[i].first) << i;
            if (c.model != 4) {
                EXPECT_FLOAT_EQ(d.test->records[i].slot[2], c.expected[i].second) << i;
            }
        }
    }
}

TEST(Repair, LongInvalidRunStaysLinearAndCorrect) {
    // 32512 invalid samples followed by one valid: every sample borrows the last one.
    std::vector<SampleRecord> recs(32513);
    for (auto &r : recs)
        r.slot[1] = 369.5f;
    recs.back().slot[1] = 21.0f;
    repairRecords(recs.data(), static_cast<int>(recs.size()), true, false);
    for (const auto &r : recs)
        ASSERT_FLOAT_EQ(r.slot[1], 21.0f);
}
