// The series chart's arithmetic without a window: the viewport's gestures, Follow, the zoom
// history and the scroll bar, the automatic value ranges, and the series' column reduction.
#include "controls/chart_series.h"
#include "controls/chart_viewport.h"
#include "controls/series_chart_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace vl;

namespace {

constexpr int64_t kS = 1000;
constexpr int64_t kNoon = 1765886400000; // 2025-12-16 12:00:00 UTC, in ms

ChartViewport viewport(TimeWindow extent, TimeWindow window) {
    ChartViewport v;
    v.setExtent(extent, true);
    v.setWindow(window);
    return v;
}

ChartSeries series(int64_t start, int64_t interval, const std::vector<float> &values) {
    ChartSeries s;
    std::vector<int64_t> t;
    for (size_t i = 0; i < values.size(); ++i)
        t.push_back(start + static_cast<int64_t>(i) * interval);
    EXPECT_TRUE(s.setSamples(t, values));
    return s;
}

} // namespace

// ---------------------------------------------------------------- time window

TEST(ChartViewport, ZoomKeepsTheTimeUnderTheAnchor) {
    const TimeWindow extent{0, 10000 * kS};
    struct Case {
        TimeWindow window;
        int64_t anchor;
        double factor;
        int64_t span; // expected
    } cases[] = {
        {{2000 * kS, 4000 * kS}, 3000 * kS, 0.5, 1000 * kS},               // in, at the middle
        {{2000 * kS, 4000 * kS}, 2000 * kS, 0.8, 1600 * kS},               // in, at the left edge
        {{2000 * kS, 4000 * kS}, 3900 * kS, 0.8, 1600 * kS},               // in, near the right edge
        {{2000 * kS, 4000 * kS}, 2500 * kS, 1.25, 2500 * kS},              // out, within the data
        {{2000 * kS, 2003 * kS}, 2001 * kS, 0.1, ChartViewport::kMinSpan}, // never below a second
    };
    for (const Case &c : cases) {
        ChartViewport v = viewport(extent, c.window);
        const double share = double(c.anchor - c.window.start) / c.window.span();
        v.zoomTime(c.factor, c.anchor);
        EXPECT_EQ(v.window().span(), c.span) << c.factor;
        EXPECT_NEAR(double(c.anchor - v.window().start) / v.window().span(), share, 1e-3) << c.factor;
    }
}

TEST(ChartViewport, ZoomOutStopsAtTheDataAndStaysInside) {
    const TimeWindow extent{0, 1000 * kS};
    ChartViewport v = viewport(extent, {900 * kS, 1000 * kS});
    v.zoomTime(3.0, 990 * kS); // would run past the end
    EXPECT_EQ(v.window(), (TimeWindow{700 * kS, 1000 * kS}));
    v.zoomTime(100.0, 800 * kS);
    EXPECT_EQ(v.window(), extent);
}

TEST(ChartViewport, PanMovesAndStopsAtTheEnds) {
    const TimeWindow extent{0, 1000 * kS};
    struct Case {
        TimeWindow window;
        int64_t dt;
        TimeWindow expected;
    } cases[] = {
        {{100 * kS, 200 * kS}, 50 * kS, {150 * kS, 250 * kS}},
        {{100 * kS, 200 * kS}, -50 * kS, {50 * kS, 150 * kS}},
        {{100 * kS, 200 * kS}, -500 * kS, {0, 100 * kS}},        // stops at the first sample
        {{800 * kS, 900 * kS}, 500 * kS, {900 * kS, 1000 * kS}}, // stops at the newest
        {{-100 * kS, 1200 * kS}, 300 * kS, {0, 1300 * kS}},      // wider than the data: holds all of it
    };
    for (const Case &c : cases) {
        ChartViewport v = viewport(extent, c.window);
        v.pan(c.dt);
        EXPECT_EQ(v.window(), c.expected) << c.window.start << " + " << c.dt;
    }
}

TEST(ChartViewport, RevealBringsATimeIntoView) {
    const TimeWindow extent{0, 1000 * kS};
    struct Case {
        int64_t time;
        TimeWindow expected;
    } cases[] = {
        {450 * kS, {400 * kS, 500 * kS}}, // in view: stays
        {150 * kS, {140 * kS, 240 * kS}}, // left of it: a tenth in from the left edge
        {720 * kS, {630 * kS, 730 * kS}}, // right of it: a tenth in from the right edge
        {5 * kS, {0, 100 * kS}},          // near the first sample: the window stops there
        {999 * kS, {900 * kS, 1000 * kS}},
    };
    for (const Case &c : cases) {
        ChartViewport v = viewport(extent, {400 * kS, 500 * kS});
        v.reveal(c.time);
        EXPECT_EQ(v.window(), c.expected) << c.time;
    }
}

TEST(ChartViewport, FitAllCoversSeriesOfDifferentExtents) {
    SeriesChartModel m;
    m.addSeries(series(kNoon, 10 * kS, std::vector<float>(360, 1.0f)));             // 12:00 .. 12:59:50
    m.addSeries(series(kNoon + 1805 * kS, 37 * kS, std::vector<float>(200, 2.0f))); // 12:30:05 .. 14:32:48
    ChartSeries hidden = series(kNoon - 86400 * kS, kS, {5.0f, 6.0f});
    hidden.visible = false; // a hidden curve does not stretch the window
    m.addSeries(hidden);
    m.update();
    m.viewport().setWindow({kNoon + 100 * kS, kNoon + 200 * kS});
    m.viewport().setUserRange(0, -5, 5);
    m.viewport().fitAll();
    m.update();
    EXPECT_EQ(m.viewport().window(), (TimeWindow{kNoon, kNoon + 1805 * kS + 199 * 37 * kS}));
    EXPECT_FALSE(m.viewport().range(0).user); // the values are fitted too

    // One sample gets the narrowest window, around it.
    SeriesChartModel one;
    one.addSeries(series(kNoon, kS, {3.0f}));
    one.update();
    one.viewport().fitAll();
    EXPECT_EQ(one.viewport().window().span(), ChartViewport::kMinSpan);
    EXPECT_LE(one.viewport().window().start, kNoon);
    EXPECT_GE(one.viewport().window().end, kNoon);
}

TEST(ChartViewport, BackspaceRetracesEveryGesture) {
    ChartViewport v = viewport({0, 1000 * kS}, {0, 1000 * kS});
    v.setAxisCount(2);
    v.setAutoRange(0, 0, 50);
    v.setAutoRange(1, -80, 40);
    std::vector<std::pair<TimeWindow, std::vector<ValueRange>>> seen;
    auto snapshot = [&] {
        return std::make_pair(v.window(), std::vector<ValueRange>{v.range(0), v.range(1)});
    };
    seen.push_back(snapshot());
    v.pushView();
    v.zoomTime(0.5, 300 * kS);
    seen.push_back(snapshot());
    v.pushView();
    v.pan(-100 * kS);
    seen.push_back(snapshot());
    v.pushView();
    v.zoomValues(1, 0.5, -72.4);
    seen.push_back(snapshot());
    v.pushView();
    v.fitAll();
    for (int k = 3; k >= 0; --k) {
        ASSERT_TRUE(v.popView());
        EXPECT_EQ(snapshot(), seen[static_cast<size_t>(k)]) << "step " << k;
    }
    EXPECT_FALSE(v.popView());

    for (size_t i = 0; i < ChartViewport::kHistoryLimit + 20; ++i)
        v.pushView();
    EXPECT_EQ(v.historySize(), ChartViewport::kHistoryLimit);
}

TEST(ChartViewport, FollowKeepsTheNewestSampleAtTheRightEdge) {
    ChartViewport v;
    v.setExtent({0, 600 * kS}, true);
    v.setWindow({0, 300 * kS});
    v.setFollow(true);
    EXPECT_EQ(v.window(), (TimeWindow{300 * kS, 600 * kS}));
    v.setExtent({0, 610 * kS}, true); // a new sample
    EXPECT_EQ(v.window(), (TimeWindow{310 * kS, 610 * kS}));

    v.zoomTime(0.5, 400 * kS); // while following, the zoom keeps the right end
    EXPECT_EQ(v.window(), (TimeWindow{460 * kS, 610 * kS}));
    EXPECT_TRUE(v.following());

    v.pan(-100 * kS); // looking back pauses Follow ...
    EXPECT_FALSE(v.following());
    v.setExtent({0, 620 * kS}, true);
    EXPECT_EQ(v.window(), (TimeWindow{360 * kS, 510 * kS}));
    v.goToEnd(); // ... and End resumes it
    EXPECT_TRUE(v.following());
    EXPECT_EQ(v.window(), (TimeWindow{470 * kS, 620 * kS}));

    // Without Follow, new samples leave the window alone.
    v.setFollow(false);
    v.setExtent({0, 700 * kS}, true);
    EXPECT_EQ(v.window(), (TimeWindow{470 * kS, 620 * kS}));

    // A margin keeps the newest sample off the right edge: Follow, End and the scroll bar's
    // last position all end that far past it.
    v.setEndMargin(2 * kS);
    v.setFollow(true);
    v.setExtent({0, 710 * kS}, true);
    EXPECT_EQ(v.window(), (TimeWindow{562 * kS, 712 * kS}));
    v.setFollow(true); // taken again, it adds no second margin
    EXPECT_EQ(v.window().end, 712 * kS);
    v.pan(-50 * kS);
    EXPECT_FALSE(v.following());
    v.setScrollValue(v.scroll().max);
    EXPECT_TRUE(v.following());
    EXPECT_EQ(v.window().end, 712 * kS);
}

TEST(ChartViewport, ScrollBarMapsBothEndsExactly) {
    // 1000.5 s of data: the spare time is not a whole number of seconds.
    const TimeWindow extent{kNoon, kNoon + 1000 * kS + 500};
    ChartViewport v = viewport(extent, {kNoon, kNoon + 100 * kS});
    ScrollMapping s = v.scroll();
    ASSERT_TRUE(s.needed);
    EXPECT_EQ(s.min, 0);
    EXPECT_EQ(s.value, 0);
    EXPECT_EQ(s.page, 100);
    EXPECT_EQ(s.max, 901);

    v.setScrollValue(s.max);
    EXPECT_EQ(v.window().end, extent.end); // the newest sample at the right edge
    EXPECT_EQ(v.window().span(), 100 * kS);
    EXPECT_EQ(v.scroll().value, s.max);

    v.setScrollValue(250);
    EXPECT_EQ(v.window().start, kNoon + 250 * kS);
    EXPECT_EQ(v.scroll().value, 250);

    v.setScrollValue(0);
    EXPECT_EQ(v.window().start, extent.start);

    v.fitAll(); // the whole data in view: no scroll bar
    EXPECT_FALSE(v.scroll().needed);
}

// ---------------------------------------------------------------- value ranges

TEST(ChartAutoRange, CoversEveryVisibleSample) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char *what;
        std::vector<float> values; // one a minute from noon; the window shows the first 10
    } cases[] = {
        {"temperatures", {21.5f, 22.0f, 23.7f, 22.2f, 21.9f, 22.4f, 22.8f, 23.1f, 22.6f, 22.0f}},
        {"dew point far below zero", {5.0f, -12.0f, -72.4f, -40.0f, 1.0f, 3.0f, 2.0f, 0.0f, -3.0f, 4.2f}},
        {"all negative", {-18.2f, -19.0f, -17.5f, -18.0f, -18.1f, -18.4f, -18.9f, -17.9f, -18.0f, -18.3f}},
        {"with gaps", {nan, 55.0f, nan, 61.5f, 58.0f, nan, 49.0f, 50.0f, 52.0f, nan}},
        {"flat", {1013.0f, 1013.0f, 1013.0f, 1013.0f, 1013.0f, 1013.0f, 1013.0f, 1013.0f, 1013.0f, 1013.0f}},
    };
    for (const Case &c : cases) {
        std::vector<float> values = c.values;
        values.push_back(5000.0f); // outside the window: it must not stretch the range
        SeriesChartModel m;
        m.addSeries(series(kNoon, 60 * kS, values));
        m.viewport().setWindow({kNoon, kNoon + 9 * 60 * kS});
        m.update();
        const ValueRange r = m.viewport().range(0);
        for (float v : c.values) {
            if (std::isnan(v))
                continue;
            EXPECT_LE(r.lo, v) << c.what;
            EXPECT_GE(r.hi, v) << c.what;
        }
        EXPECT_LT(r.hi, 5000.0) << c.what;
        EXPECT_GE(r.hi - r.lo, 1.0) << c.what; // a flat curve gets a span, not a zero range
    }
}

TEST(ChartAutoRange, AxisCoversAllItsSeriesAndKeepsTheUsersZoom) {
    SeriesChartModel m;
    ValueAxis left, right;
    right.side = AxisSide::Right;
    m.addAxis(left);
    m.addAxis(right);
    ChartSeries temp = series(kNoon, 10 * kS, {20.0f, 25.0f, 30.0f});
    ChartSeries dew = series(kNoon + 3 * kS, 37 * kS, {-72.4f, -60.0f});
    ChartSeries rh = series(kNoon, 10 * kS, {40.0f, 90.0f, 60.0f});
    rh.axis = 1;
    m.addSeries(temp);
    m.addSeries(dew);
    m.addSeries(rh);
    m.update();
    m.viewport().fitAll();
    m.update();
    EXPECT_LE(m.viewport().range(0).lo, -72.4);
    EXPECT_GE(m.viewport().range(0).hi, 30.0);
    EXPECT_LE(m.viewport().range(1).lo, 40.0);
    EXPECT_GE(m.viewport().range(1).hi, 90.0);
    EXPECT_GT(m.viewport().range(1).lo, -72.4); // the right axis is its own

    m.viewport().zoomValues(0, 0.5, 0.0);
    const ValueRange zoomed = m.viewport().range(0);
    ASSERT_TRUE(zoomed.user);
    m.series(0).append(kNoon + 60 * kS, 150.0f); // new data does not undo the user's zoom
    m.update();
    EXPECT_EQ(m.viewport().range(0), zoomed);

    // A fixed axis shows its own range until the user zooms.
    m.axis(1).autoRange = false;
    m.axis(1).fixedLo = 0;
    m.axis(1).fixedHi = 100;
    m.update();
    EXPECT_EQ(m.viewport().range(1), (ValueRange{0, 100, false}));
}

// A live trend's panes hold the alarm lines in force, but only while the window shows samples;
// Follow drops a value zoom.
TEST(ChartAutoRange, CoversTheAlarmLinesWhenAskedAndFollowDropsTheUsersZoom) {
    SeriesChartModel m;
    ValueAxis plain, alarms;
    plain.pane = 0;
    alarms.pane = 1;
    alarms.coverAlarms = true;
    m.addAxis(plain);
    m.addAxis(alarms);
    for (int a : {0, 1}) {
        ChartSeries s = series(kNoon, 10 * kS, {20.0f, 21.0f, 22.0f});
        s.axis = a;
        for (double v : {0.0, 30.0, std::nan("")}) {
            AlarmLine line;
            line.value = v;
            s.alarms.push_back(line);
        }
        m.addSeries(s);
    }
    m.viewport().setWindow({kNoon, kNoon + 20 * kS});
    m.update();
    EXPECT_GT(m.viewport().range(0).lo, 0.0);
    EXPECT_LT(m.viewport().range(0).hi, 30.0);
    const ValueRange covering = m.viewport().range(1);
    EXPECT_LE(covering.lo, 0.0);
    EXPECT_GE(covering.hi, 30.0);
    // Padding puts the round ends a little inside the pane.
    m.axis(1).padding = 0.05;
    m.update();
    const double span = covering.hi - covering.lo;
    EXPECT_DOUBLE_EQ(m.viewport().range(1).lo, covering.lo - 0.05 * span);
    EXPECT_DOUBLE_EQ(m.viewport().range(1).hi, covering.hi + 0.05 * span);
    m.axis(1).padding = 0;
    // A hidden series' lines are not shown, so they stretch nothing.
    m.series(1).alarms[1].value = 500.0;
    m.series(1).visible = false;
    m.series(0).axis = 1;
    m.update();
    EXPECT_LT(m.viewport().range(1).hi, 100.0);

    m.viewport().zoomValues(1, 0.25, 10.0);
    ASSERT_TRUE(m.viewport().range(1).user);
    m.viewport().clearUserRanges();
    m.update();
    EXPECT_FALSE(m.viewport().range(1).user);
    EXPECT_GE(m.viewport().range(1).hi, 22.0);
    EXPECT_LE(m.viewport().range(1).lo, 20.0);
}

// ---------------------------------------------------------------- column reduction

namespace {

// The plain definition: every sample's column, and per column the first, lowest, highest and
// last finite sample.
std::vector<ColumnPoint> reference(const ChartSeries &s, const ColumnMap &map) {
    std::vector<ColumnPoint> out;
    const auto &t = s.times();
    const auto &v = s.values();
    size_t from = 0, to = t.size();
    while (from < to && t[from] < map.start)
        ++from;
    if (from > 0)
        --from;
    size_t last = from;
    while (last < t.size() && t[last] <= map.start + map.span)
        ++last;
    to = std::min(last + 1, t.size());
    for (size_t i = from; i < to; ++i) {
        if (std::isnan(v[i]))
            continue;
        const int x = map.column(t[i]);
        if (out.empty() || out.back().x != x) {
            out.push_back({x, i, i, i, i, false});
            continue;
        }
        ColumnPoint &c = out.back();
        if (v[i] < v[c.lo])
            c.lo = i;
        if (v[i] > v[c.hi])
            c.hi = i;
        c.last = i;
    }
    return out;
}

} // namespace

TEST(ChartSeriesReduce, MatchesThePlainDefinitionAfterAppendsAndDrops) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> value(-50.0f, 50.0f);
    std::uniform_int_distribution<int> step(1, 90);
    ChartSeries s;
    int64_t t = kNoon;
    for (int i = 0; i < 5000; ++i) {
        t += step(rng) * kS;
        // Gaps and ties on purpose: the earliest extreme must win, a NaN must not.
        const float v =
            i % 97 == 0 ? std::numeric_limits<float>::quiet_NaN() : (i % 5 == 0 ? 7.0f : value(rng));
        ASSERT_TRUE(s.append(t, v));
    }
    const int64_t end = t;
    auto check = [&](const char *what) {
        const int64_t first = s.firstTime();
        const ColumnMap maps[] = {
            {first, end - first, 10, 800},                            // all of it: ~30 samples a column
            {first + (end - first) / 3, (end - first) / 50, 10, 800}, // zoomed in: columns without samples
            {first - 1000 * kS, 3000 * kS, 0, 1600},                  // the start, with room before it
            {end - 200000 * kS, 400000 * kS, 5, 300},                 // past the newest sample
        };
        for (const ColumnMap &map : maps) {
            std::vector<ColumnPoint> got;
            s.reduce(map, got);
            const std::vector<ColumnPoint> want = reference(s, map);
            ASSERT_EQ(got.size(), want.size()) << what;
            for (size_t k = 0; k < got.size(); ++k) {
                ASSERT_EQ(got[k].x, want[k].x) << what << " column " << k;
                ASSERT_EQ(got[k].first, want[k].first) << what << " column " << k;
                ASSERT_EQ(got[k].lo, want[k].lo) << what << " column " << k;
                ASSERT_EQ(got[k].hi, want[k].hi) << what << " column " << k;
                ASSERT_EQ(got[k].last, want[k].last) << what << " column " << k;
            }
        }
    };
    check("appended");
    s.removeFirst(ChartSeries::kBlock * 10); // whole blocks
    check("whole blocks dropped");
    s.removeFirst(5);
    check("part of a block dropped");
}

TEST(ChartSeriesReduce, GapsBreakTheCurve) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One sample a second, one column a second.
    const ChartSeries s = series(kNoon, kS, {1, 2, nan, nan, 5, 6, nan, 8});
    std::vector<ColumnPoint> cols;
    s.reduce({kNoon, 7 * kS, 0, 8}, cols);
    ASSERT_EQ(cols.size(), 5u);
    const bool breaks[] = {false, false, true, false, true};
    const int xs[] = {0, 1, 4, 5, 7};
    for (size_t k = 0; k < cols.size(); ++k) {
        EXPECT_EQ(cols[k].x, xs[k]);
        EXPECT_EQ(cols[k].breakBefore, breaks[k]) << "column " << xs[k];
    }
}

TEST(ChartSeries, RejectsTimesThatRunBackwards) {
    ChartSeries s = series(kNoon, kS, {1, 2, 3});
    EXPECT_FALSE(s.append(kNoon, 4.0f));
    EXPECT_FALSE(s.setSamples({3, 2, 1}, {1, 2, 3}));
    EXPECT_FALSE(s.setSamples({1, 2}, {1}));
    EXPECT_EQ(s.size(), 3u); // nothing lost
    EXPECT_EQ(s.nearestSample(kNoon + 1400), 1);
    EXPECT_EQ(s.nearestSample(kNoon + 1500), 1); // a tie goes to the earlier
    EXPECT_EQ(s.nearestSample(kNoon + 1600), 2);
    EXPECT_EQ(s.nearestSample(kNoon + 99 * kS), 2);
}
