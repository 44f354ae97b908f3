// The colour map's arithmetic: grids per level, values at an instant, the colour scale.
#include "model/study_map.h"
#include "study_series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace vl;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

StudyMember at(const char *name, std::optional<int> row, std::optional<int> column,
               std::optional<int> level) {
    StudyMember m;
    m.position = name;
    m.row = row;
    m.column = column;
    m.level = level;
    return m;
}

// Each level's grid as text, rows top to bottom, "." for a gap; then the members apart.
std::string picture(const StudyMapLayout &l) {
    std::string s;
    for (const StudyMapLevel &level : l.levels) {
        s += "L" + std::to_string(level.level) + " r" + std::to_string(level.firstRow) + " c" +
             std::to_string(level.firstColumn) + ":";
        for (int r = 0; r < level.rows; ++r) {
            s += " ";
            for (int c = 0; c < level.columns; ++c)
                s += level.member(r, c) < 0 ? std::string(".") : std::to_string(level.member(r, c));
        }
        s += "\n";
    }
    s += "apart:";
    for (const int m : l.apart)
        s += " " + std::to_string(m);
    return s;
}

TEST(StudyMapLayout, GridsPerLevel) {
    const struct {
        const char *what;
        std::vector<StudyMember> members;
        std::string expected;
    } cases[] = {
        {"two levels of one shape; a gap where the upper level has no logger",
         {at("a", 1, 1, 1), at("b", 1, 2, 1), at("c", 2, 1, 1), at("d", 2, 2, 1), at("e", 1, 1, 2),
          at("f", 2, 2, 2)},
         "L1 r1 c1: 01 23\nL2 r1 c1: 4. .5\napart:"},
        {"levels out of order and with holes in their numbers come lowest first",
         {at("top", 1, 1, 5), at("floor", 1, 1, 0)},
         "L0 r1 c1: 1\nL5 r1 c1: 0\napart:"},
        {"the grid spans the rows and columns used on any level, from the smallest",
         {at("a", 3, 2, 1), at("b", 4, 4, 2)},
         "L1 r3 c2: 0.. ...\nL2 r3 c2: ... ..1\napart:"},
        {"without a row or column a member is apart, in the definition's order; no level means level 1",
         {at("door", std::nullopt, std::nullopt, std::nullopt), at("a", 1, 1, std::nullopt),
          at("half", 1, std::nullopt, 1), at("b", 1, 2, 1)},
         "L1 r1 c1: 13\napart: 0 2"},
        {"a second member on a taken place is shown apart, not dropped",
         {at("a", 1, 1, 1), at("twin", 1, 1, 1)},
         "L1 r1 c1: 0\napart: 1"},
        {"no member on the grid: no level", {at("outside", std::nullopt, std::nullopt, 1)}, "apart: 0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(picture(layoutStudyMap(c.members)), c.expected);
    }
}

TEST(StudyMapLayout, NegativeAndZeroPlacesFitTheGrid) {
    const StudyMapLayout l = layoutStudyMap({at("a", -1, 0, 1), at("b", 1, 2, 1)});
    ASSERT_EQ(l.levels.size(), 1u);
    EXPECT_EQ(l.levels[0].rows, 3);
    EXPECT_EQ(l.levels[0].columns, 3);
    EXPECT_EQ(l.levels[0].member(0, 0), 0);
    EXPECT_EQ(l.levels[0].member(2, 2), 1);
}

void expectValues(const std::vector<double> &got, const std::vector<double> &want, const std::string &where) {
    ASSERT_EQ(got.size(), want.size()) << where;
    for (size_t i = 0; i < want.size(); ++i) {
        if (std::isnan(want[i]))
            EXPECT_TRUE(std::isnan(got[i])) << where << " member " << i << " got " << got[i];
        else
            EXPECT_DOUBLE_EQ(got[i], want[i]) << where << " member " << i;
    }
}

// Three members: 60 s from 0; 120 s from 30 with an offset of 0.5 and a NaN; 60 s from 200.
// The grid step is the largest interval, 120 s, from 0 to 480: five instants.
class StudyInstantsTest : public ::testing::Test {
  protected:
    std::vector<StudySeries> members = {
        series(0, 60, {1, 2, 3, 4, 5, 6, 7, 8, 9}),
        series(30, 120, {10, kNaN, 30, 40}, 0.5),
        series(200, 60, {100, 101, 102, 103, 104}),
    };
    // Per instant k (t = 120 k): member 0's sample at t; member 1's last at or before t is
    // the one at 30 + 120 (k - 1); member 2 starts at 200 and ends at 440.
    const std::vector<std::vector<double>> expected = {
        {1, kNaN, kNaN}, // t = 0: member 1 starts at 30, member 2 at 200
        {3, 10.5, kNaN}, // t = 120
        {5, kNaN, 100},  // t = 240: member 1's sample at 150 is not a number
        {7, 30.5, 102},  // t = 360
        {9, 40.5, 104},  // t = 480: members 1 and 2 hold their last sample
    };
};

TEST_F(StudyInstantsTest, GridAndValuesStepByStepBackAndByJumps) {
    StudyInstants instants(members, 0, 480);
    EXPECT_EQ(instants.gridStep(), 120);
    ASSERT_EQ(instants.steps(), 5);
    EXPECT_EQ(instants.timeAt(3), 360);
    // Forward a step at a time, back again, then jumps both ways: the cursors must give the
    // same answers whichever way they came.
    const int order[] = {0, 1, 2, 3, 4, 3, 2, 1, 0, 4, 0, 3, 1, 4, 2, 2};
    for (const int k : order)
        expectValues(instants.valuesAt(k), expected[static_cast<size_t>(k)], "k=" + std::to_string(k));
    for (int k = 0; k < 5; ++k)
        for (size_t m = 0; m < members.size(); ++m) {
            const double v = studyValueAt(members[m], instants.timeAt(k));
            const double want = expected[static_cast<size_t>(k)][m];
            EXPECT_TRUE(std::isnan(want) ? std::isnan(v) : v == want) << "studyValueAt k=" << k << " m=" << m;
        }
}

TEST_F(StudyInstantsTest, InstantsBetweenSamplesAndOutsideTheRecordings) {
    const struct {
        int64_t t;
        std::vector<double> want;
    } cases[] = {
        {-1, {kNaN, kNaN, kNaN}}, // before every first sample
        {29, {1, kNaN, kNaN}},    // one second before member 1's first
        {30, {1, 10.5, kNaN}},    // exactly on it
        {259, {5, kNaN, 100}},    // between samples: the last at or before
        {260, {5, kNaN, 101}},    // on a sample: that one
        {100000, {9, 40.5, 104}}, // long after: the last samples
    };
    for (const auto &c : cases) {
        std::vector<double> got;
        for (const StudySeries &s : members)
            got.push_back(studyValueAt(s, c.t));
        expectValues(got, c.want, "t=" + std::to_string(c.t));
    }
    StudyInstants instants(members, 0, 480);
    EXPECT_EQ(instants.stepAtOrBefore(-50), 0);
    EXPECT_EQ(instants.stepAtOrBefore(359), 2);
    EXPECT_EQ(instants.stepAtOrBefore(360), 3);
    EXPECT_EQ(instants.stepAtOrBefore(10000), 4);
    // A window that ends between grid times keeps the last whole step; an empty one has none.
    EXPECT_EQ(StudyInstants(members, 0, 479).steps(), 4);
    EXPECT_EQ(StudyInstants(members, 10, 0).steps(), 0);
}

TEST(StudyWindowValues, MinMeanMaxFromTheResultsNanWithout) {
    StudyResults r;
    r.positions.resize(2);
    r.positions[0].min = 1;
    r.positions[0].mean = 2;
    r.positions[0].max = 3;
    expectValues(studyWindowValues(r, StudyMapMode::Min), {1, kNaN}, "min");
    expectValues(studyWindowValues(r, StudyMapMode::Mean), {2, kNaN}, "mean");
    expectValues(studyWindowValues(r, StudyMapMode::Max), {3, kNaN}, "max");
}

TEST(StudyColourScale, EndsBeyondAndNoValue) {
    const StudyColourScale scale(2, 8);
    const MapColour lowEnd = scale.atPosition(0), highEnd = scale.atPosition(1),
                    middle = scale.atPosition(0.5);
    const struct {
        double v;
        StudyColourScale::Band band;
        MapColour colour;
    } cases[] = {
        {kNaN, StudyColourScale::Band::NoValue, StudyColourScale::kNoValue},
        {-40, StudyColourScale::Band::Below, StudyColourScale::kBelow},
        {1.999, StudyColourScale::Band::Below, StudyColourScale::kBelow},
        {2, StudyColourScale::Band::InRange, lowEnd}, // the limits themselves are in range
        {5, StudyColourScale::Band::InRange, middle},
        {8, StudyColourScale::Band::InRange, highEnd},
        {8.001, StudyColourScale::Band::Above, StudyColourScale::kAbove},
        {std::numeric_limits<double>::infinity(), StudyColourScale::Band::Above, StudyColourScale::kAbove},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(scale.band(c.v), c.band);
        EXPECT_EQ(scale.colour(c.v), c.colour);
    }
    // The ends are blue and red, the middle light; the out-of-range colours are none of them.
    EXPECT_GT(lowEnd.b, lowEnd.r);
    EXPECT_GT(highEnd.r, highEnd.b);
    EXPECT_GT(middle.r + middle.g + middle.b, 600);
    for (const MapColour &c : {lowEnd, middle, highEnd}) {
        EXPECT_NE(c, StudyColourScale::kBelow);
        EXPECT_NE(c, StudyColourScale::kAbove);
        EXPECT_NE(c, StudyColourScale::kNoValue);
    }
    // Continuous: neighbouring values differ by little all the way across.
    MapColour last = scale.colour(2);
    for (int i = 1; i <= 600; ++i) {
        const MapColour c = scale.colour(2 + i * 0.01);
        EXPECT_LE(std::abs(c.r - last.r) + std::abs(c.g - last.g) + std::abs(c.b - last.b), 6)
            << 2 + i * 0.01;
        last = c;
    }
    // One value for low and high: that value is the middle of the scale, the rest beyond it.
    const StudyColourScale point(5, 5);
    EXPECT_EQ(point.colour(5), middle);
    EXPECT_EQ(point.colour(4.9), StudyColourScale::kBelow);
}

TEST(StudyColourScale, TextReadsOnEveryCell) {
    const StudyColourScale scale(2, 8);
    const MapColour black{0, 0, 0}, white{255, 255, 255};
    EXPECT_EQ(readableTextColour(StudyColourScale::kBelow), white);
    EXPECT_EQ(readableTextColour(StudyColourScale::kAbove), white);
    EXPECT_EQ(readableTextColour(StudyColourScale::kNoValue), black);
    EXPECT_EQ(readableTextColour(scale.atPosition(0.5)), black);
    // Whichever it picks, it must read at 4.5:1 or better on every colour of the scale.
    auto lum = [](MapColour c) {
        auto lin = [](uint8_t v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
    };
    for (int i = 0; i <= 100; ++i) {
        const MapColour bg = scale.atPosition(i / 100.0);
        const double a = lum(bg), b = lum(readableTextColour(bg));
        EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 4.5) << i;
    }
}

} // namespace
