// A mapping study's results on small hand-made members, against figures worked out by hand.
#include "model/mapping_study.h"
#include "study_series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace vl;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

StudyParameters range(double low, double high, std::optional<int64_t> from = {},
                      std::optional<int64_t> to = {}) {
    StudyParameters p;
    p.low = low;
    p.high = high;
    p.from = from;
    p.to = to;
    return p;
}

StudyResults results(const std::vector<StudySeries> &members, const StudyParameters &p) {
    const StudyOutcome o = computeStudyResults(members, p);
    EXPECT_TRUE(o.ok()) << o.error;
    return o.results;
}

TEST(MappingStudy, PositionFiguresOverTheWindow) {
    // Window [0, 360], range [2, 8].
    const std::vector<StudySeries> members = {
        // A run 9, NaN, 9.5 stays one excursion (the NaN is left out), then 1 is a second.
        series(0, 60, {4, 9, kNaN, 9.5, 5, 1, 5}),
        // Another start and interval, and an offset: every value reads 3.5.
        series(30, 120, {3, 3, 3}, 0.5),
        // One sample inside the window (420 lies after it): no deviation from one value.
        series(360, 60, {7, 20}),
        // Starts after the window.
        series(1000, 60, {5, 5}),
    };
    const StudyResults r = results(members, range(2, 8, 0, 360));
    ASSERT_EQ(r.positions.size(), 4u);

    struct Expect {
        int count;
        std::optional<double> min, max, mean, stdev;
        int64_t minTime, maxTime, belowS, aboveS;
        int excursions;
    };
    const Expect expected[] = {
        {6, 1, 9.5, 33.5 / 6, std::sqrt((238.25 - 33.5 * 33.5 / 6) / 5), 300, 180, 60, 120, 2},
        {3, 3.5, 3.5, 3.5, 0, 30, 30, 0, 0, 0},
        {1, 7, 7, 7, std::nullopt, 360, 360, 0, 0, 0},
        {0, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0, 0, 0, 0, 0},
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("position " + std::to_string(i));
        const PositionResult &p = r.positions[i];
        const Expect &e = expected[i];
        EXPECT_EQ(p.count, e.count);
        EXPECT_EQ(p.min, e.min);
        EXPECT_EQ(p.max, e.max);
        ASSERT_EQ(p.mean.has_value(), e.mean.has_value());
        if (e.mean) {
            EXPECT_NEAR(*p.mean, *e.mean, 1e-12);
        }
        ASSERT_EQ(p.stdev.has_value(), e.stdev.has_value());
        if (e.stdev) {
            EXPECT_NEAR(*p.stdev, *e.stdev, 1e-12);
        }
        if (e.min) {
            EXPECT_EQ(p.minTime, e.minTime);
            EXPECT_EQ(p.maxTime, e.maxTime);
        }
        EXPECT_EQ(p.timeBelowS, e.belowS);
        EXPECT_EQ(p.timeAboveS, e.aboveS);
        EXPECT_EQ(p.excursions, e.excursions);
        EXPECT_FALSE(p.mkt) << "not a temperature channel";
    }
    EXPECT_FALSE(r.pass);
    EXPECT_STREQ(r.verdict(), "FAIL");
}

TEST(MappingStudy, MinAndMaxKeepTheirFirstTime) {
    const StudyResults r = results({series(0, 60, {5, 3, 7, 3, 7})}, range(0, 10));
    EXPECT_EQ(r.positions[0].minTime, 60);
    EXPECT_EQ(r.positions[0].maxTime, 120);
}

TEST(MappingStudy, TheWindowDefaultsToTheOverlap) {
    // 0..360 every minute and 30..270 every two minutes overlap in [30, 270].
    const StudyResults r =
        results({series(0, 60, {1, 2, 3, 4, 5, 6, 7}), series(30, 120, {5, 5, 5})}, range(0, 10));
    EXPECT_EQ(r.from, 30);
    EXPECT_EQ(r.to, 270);
    EXPECT_EQ(r.positions[0].count, 4); // 60, 120, 180, 240
    EXPECT_EQ(r.positions[0].min, 2);
    EXPECT_EQ(r.positions[0].max, 5);

    // One bound given: the other still comes from the overlap.
    StudyParameters p = range(0, 10);
    p.to = 120;
    const StudyResults half = results({series(0, 60, {1, 2, 3, 4, 5, 6, 7}), series(30, 120, {5, 5, 5})}, p);
    EXPECT_EQ(half.from, 30);
    EXPECT_EQ(half.to, 120);
}

TEST(MappingStudy, WindowsThatHoldNothingAreErrors) {
    struct Case {
        const char *name;
        std::vector<StudySeries> members;
        StudyParameters params;
        const char *error;
    } cases[] = {
        {"no overlap", {series(0, 60, {5, 5, 5}), series(400, 60, {5, 5})}, range(0, 10), "do not overlap"},
        {"a member without samples",
         {series(0, 60, {5, 5}), series(0, 60, {})},
         range(0, 10),
         "do not overlap"},
        {"from after to", {series(0, 60, {5, 5})}, range(0, 10, 100, 50), "window is empty"},
        {"window beside the samples", {series(0, 60, {5, 5})}, range(0, 10, 1000, 2000), "no sample"},
        {"no members", {}, range(0, 10), "no members"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const StudyOutcome o = computeStudyResults(c.members, c.params);
        EXPECT_FALSE(o.ok());
        EXPECT_NE(o.error.find(c.error), std::string::npos) << o.error;
    }
}

TEST(MappingStudy, SpotsGoToTheExtremeThenTheEarlierTimeThenTheEarlierMember) {
    // Position 0 reaches 9 at 120, position 1 at 60, position 2 also at 60: position 1.
    // Minima: 1 at 180 for positions 0 and 2, 1 at 240 for 1: position 0.
    // Means: positions 0 and 2 tie and have no time: position 0 is warmest, position 1 coldest.
    const std::vector<StudySeries> members = {
        series(0, 60, {5, 5, 9, 1, 5}),
        series(0, 60, {5, 9, 5, 3, 1}),
        series(0, 60, {5, 9, 5, 1, 5}),
    };
    const StudyResults r = results(members, range(0, 10));
    ASSERT_TRUE(r.hotSpot && r.coldSpot && r.warmestMean && r.coldestMean);
    EXPECT_EQ(r.hotSpot->position, 1);
    EXPECT_EQ(r.hotSpot->value, 9);
    EXPECT_EQ(r.hotSpot->time, 60);
    EXPECT_EQ(r.coldSpot->position, 0);
    EXPECT_EQ(r.coldSpot->time, 180);
    EXPECT_EQ(r.warmestMean->position, 0);
    EXPECT_DOUBLE_EQ(r.warmestMean->value, 5);
    EXPECT_EQ(r.coldestMean->position, 1);
    EXPECT_DOUBLE_EQ(r.coldestMean->value, 4.6);

    // An offset moves a position's extremes, and with them the spot.
    std::vector<StudySeries> shifted = members;
    shifted[2].offset = 0.5;
    const StudyResults s = results(shifted, range(0, 10));
    EXPECT_EQ(s.hotSpot->position, 2);
    EXPECT_EQ(s.hotSpot->value, 9.5);
    EXPECT_EQ(s.warmestMean->position, 2);
}

TEST(MappingStudy, SpreadOnTheGridOfTheLargestInterval) {
    // g = 120 over [0, 360]: at 0 the second position has no value yet and at 240 its last
    // value is a NaN, so only 120 (7 - 4 = 3) and 360 (6 - 5 = 1) count.
    const std::vector<StudySeries> members = {
        series(0, 60, {5, 6, 7, 8, 7, 6, 5}),
        series(30, 120, {4, kNaN, 6}),
    };
    const StudyResults r = results(members, range(0, 10, 0, 360));
    EXPECT_EQ(r.spread.points, 2);
    EXPECT_EQ(r.spread.max, 3);
    EXPECT_EQ(r.spread.maxTime, 120);
    EXPECT_EQ(r.spread.mean, 2);

    // With the offset both points spread by 2: the maximum keeps the first time.
    std::vector<StudySeries> shifted = members;
    shifted[1].offset = 1;
    const StudyResults s = results(shifted, range(0, 10, 0, 360));
    EXPECT_EQ(s.spread.max, 2);
    EXPECT_EQ(s.spread.maxTime, 120);
    EXPECT_EQ(s.spread.mean, 2);

    // A window running on after the recordings keeps their last values on its grid.
    const StudyResults longer = results(members, range(0, 10, 0, 360 + 10 * 120));
    EXPECT_EQ(longer.spread.points, 12);
    EXPECT_DOUBLE_EQ(*longer.spread.mean, (3.0 + 11 * 1.0) / 12);

    // The chart's curve has the points the results count, the constant tail drawn to its end.
    const auto curve = [](const std::vector<SpreadPoint> &c) {
        std::vector<std::pair<int64_t, double>> out;
        for (const SpreadPoint &p : c)
            out.emplace_back(p.time, p.spread);
        return out;
    };
    EXPECT_EQ(curve(studySpreadCurve(members, 0, 360)),
              (std::vector<std::pair<int64_t, double>>{{120, 3}, {360, 1}}));
    EXPECT_EQ(curve(studySpreadCurve(members, 0, 360 + 10 * 120)),
              (std::vector<std::pair<int64_t, double>>{{120, 3}, {360, 1}, {360 + 10 * 120, 1}}));
}

TEST(MappingStudy, EventsLeaveAndReturn) {
    struct Case {
        const char *name;
        std::vector<double> values; // one a minute from 0
        int64_t event, to;
        std::optional<int64_t> leaves, returns;
    } cases[] = {
        {"leaves and returns", {5, 5, 9, 9, 5, 5}, 30, 300, 90, 120},
        {"returns after the window", {5, 5, 9, 9, 5, 5}, 30, 200, 90, std::nullopt},
        {"never returns", {5, 9, 9, 9, 9, 9}, 30, 300, 30, std::nullopt},
        {"never leaves", {5, 5, 5, 5, 5, 5}, 30, 300, std::nullopt, std::nullopt},
        {"outside at the event", {5, 1, 1, 5, 5, 5}, 60, 300, 0, 120},
        {"a NaN is no return", {5, 9, kNaN, 5, 5, 5}, 0, 300, 60, 120},
        {"on the limits is inside", {2, 8, 2, 8, 1, 8}, 0, 300, 240, 60},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StudyParameters p = range(2, 8, 0, c.to);
        p.events = {c.event};
        const StudyResults r = results({series(0, 60, c.values)}, p);
        ASSERT_EQ(r.events.size(), 1u);
        EXPECT_EQ(r.events[0].time, c.event);
        EXPECT_EQ(r.events[0].leavesS[0], c.leaves);
        EXPECT_EQ(r.events[0].returnsS[0], c.returns);
    }
}

TEST(MappingStudy, VerdictCountsTheLimitsAsInside) {
    struct Case {
        std::vector<double> values;
        const char *verdict;
    } cases[] = {
        {{2, 8, 5}, "PASS"},
        {{2, 8.001, 5}, "FAIL"},
        {{1.999, 8, 5}, "FAIL"},
        {{kNaN, 8, 5}, "PASS"}, // a NaN is no sample
    };
    for (const Case &c : cases) {
        const StudyResults r = results({series(0, 60, c.values), series(0, 60, {5, 5, 5})}, range(2, 8));
        EXPECT_STREQ(r.verdict(), c.verdict);
    }
    // Outside the window nothing counts.
    EXPECT_TRUE(results({series(0, 60, {20, 5, 5})}, range(2, 8, 60, 120)).pass);
}

TEST(MappingStudy, MktOfATemperatureChannelWithItsOffset) {
    StudySeries c = series(0, 60, {20, 25, 30, 22});
    c.celsius = c.values;
    const std::vector<double> shifted = {21, 26, 31, 23};
    StudyParameters p = range(-100, 100);
    EXPECT_EQ(results({c}, p).positions[0].mkt,
              meanKineticTemperature(c.celsius, kDefaultMktActivationEnergy));
    c.offset = 1;
    EXPECT_NEAR(*results({c}, p).positions[0].mkt,
                *meanKineticTemperature(shifted, kDefaultMktActivationEnergy), 1e-9);
    p.mktActivationEnergy = 150;
    EXPECT_NEAR(*results({c}, p).positions[0].mkt, *meanKineticTemperature(shifted, 150), 1e-9);

    // In degF the offset is in degF: 1.8 degF is the 1 degC above; the MKT comes back in degF.
    StudySeries f = c;
    for (double &v : f.values)
        v = v * 1.8 + 32;
    f.offset = 1.8;
    p.fahrenheit = true;
    EXPECT_NEAR(*results({f}, p).positions[0].mkt, *meanKineticTemperature(shifted, 150) * 1.8 + 32, 1e-9);
}

} // namespace
