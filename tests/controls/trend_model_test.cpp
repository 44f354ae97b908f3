// Data model, scaling, ticks, labels, panes, hit bands and scrolling of the trend chart,
// exercised without any window.
#include "controls/trend_model.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>

using namespace vl;

namespace {

// Client rectangle whose plot area (default margins 70/26/42/18, one border pixel) is w x h.
TrendRect clientForPlot(int w, int h) {
    // With the default margins, w = 300 and h = 200 give a 414 by 246 client: 70 + 1 + 300 + 1 +
    // 42 across and 26 + 1 + 200 + 1 + 18 down.
    return TrendRect{0, 0, 70 + 1 + w + 1 + 42, 26 + 1 + h + 1 + 18};
}

// A model of `series` float series of `n` samples, valued by a simple ramp.
TrendModel makeModel(int series, int n) {
    TrendModel m;
    // Room for eight types, the most series setDataSize accepts; type 3 is the one the storage
    // tests store exactly, without cutting fractions.
    int types[8] = {3, 3, 3, 3, 3, 3, 3, 3};
    EXPECT_TRUE(m.setDataSize(series, n, types));
    // setValue writes into the series chosen by selectSeries, so each series is selected before
    // its loop. Values repeat every 50 samples: sample 1 reads 1, as does sample 51.
    for (int s = 0; s < series; ++s) {
        m.selectSeries(s);
        for (int i = 0; i < n; ++i)
            m.setValue(i, static_cast<float>(i % 50));
    }
    return m;
}

} // namespace

// ------------------------------------------------------------------------- storage

struct DataSizeCase {
    // The series and sample counts asked for, whether setDataSize should accept them, and how many
    // samples it should then keep.
    int series, samples;
    bool accepted;
    int storedSamples;
};

class SetDataSizeTest : public ::testing::TestWithParam<DataSizeCase> {};

// The model starts at 2 series by 7 samples with sample 3 selected, so a refused call can be seen
// leaving all three as they were and an accepted one clearing the selection to -1 and making every
// series visible. Requests above 65536 samples are cut to it; 9 or 0 series and negative samples
// are refused, while zero samples are accepted.
TEST_P(SetDataSizeTest, CapsAndRejects) {
    const DataSizeCase c = GetParam();
    TrendModel m;
    ASSERT_TRUE(m.setDataSize(2, 7));
    m.selectSample(3);
    EXPECT_EQ(m.setDataSize(c.series, c.samples), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(m.st.seriesCount, c.series);
        EXPECT_EQ(m.st.sampleCount, c.storedSamples);
        EXPECT_EQ(m.st.capacity, c.storedSamples);
        EXPECT_EQ(m.st.selectedSample, -1);
        for (int i = 0; i < c.series; ++i)
            EXPECT_TRUE(m.st.series[i].visible) << i;
    } else {
        EXPECT_EQ(m.st.seriesCount, 2);
        EXPECT_EQ(m.st.sampleCount, 7);
        EXPECT_EQ(m.st.selectedSample, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SetDataSizeTest,
                         ::testing::Values(DataSizeCase{8, 100000, true, 65536},
                                           DataSizeCase{8, 65536, true, 65536}, DataSizeCase{1, 0, true, 0},
                                           DataSizeCase{9, 10, false, 0}, DataSizeCase{0, 10, false, 0},
                                           DataSizeCase{3, -1, false, 0}));

TEST(TrendStorage, RaisedSampleLimitKeepsALongerHistory) {
    TrendModel m;
    // Raising sampleLimit before setDataSize lets 100000 samples be kept instead of the 65536 cap.
    // In time-axis mode x is the sample index, so setWindow(99950, 100) clamps firstX to 100000 -
    // 100 = 99900 and the window ends on index 99999.
    m.st.sampleLimit = 200000;
    int floats[1] = {3};
    ASSERT_TRUE(m.setDataSize(1, 100000, floats));
    EXPECT_EQ(m.st.sampleCount, 100000);
    m.setTimeAxis(true, "%H:%M:%S");
    m.setValue(99999, 4.5f);
    m.setXRange(0, 100000);
    m.setSpan(100);
    // The last sample is reachable, and exactly, past the 16-bit scroll bar's rounding.
    m.setWindow(99950, 100);
    EXPECT_EQ(m.st.firstX, 99900);
    EXPECT_EQ(m.st.firstVisible + m.st.visibleCount - 1, 99999);
    EXPECT_FLOAT_EQ(static_cast<float>(m.sampleValue(0, 99999)), 4.5f);
}

TEST(TrendStorage, TypesAreKeptOrReplacedAndUnknownTypesRejected) {
    TrendModel m;
    int floats[2] = {3, 3};
    ASSERT_TRUE(m.setDataSize(2, 10, floats));
    // Called without a type list, setDataSize keeps the types of series that already exist and
    // gives the new one type 1. A list holding an unknown type (9) refuses the whole call, so
    // series 1 keeps type 3.
    ASSERT_TRUE(m.setDataSize(3, 20)); // no list: old series keep float, the new one is int16
    EXPECT_EQ(m.st.series[0].valueType, 3);
    EXPECT_EQ(m.st.series[1].valueType, 3);
    EXPECT_EQ(m.st.series[2].valueType, 1);
    int bad[3] = {3, 9, 3};
    EXPECT_FALSE(m.setDataSize(3, 20, bad));
    EXPECT_EQ(m.st.series[1].valueType, 3);
}

TEST(TrendStorage, ValuesFollowTheSeriesTypeAndStayInsideTheBuffer) {
    TrendModel m;
    int types[3] = {1, 2, 3};
    // Types 1, 2 and 3 store 12.75 as 12, 12 and 12.75. A four-sample buffer has two spare slots
    // past its end: slot 5 takes a value, while slot 6 and index -1 are ignored, and slot 6 reads
    // 0.
    ASSERT_TRUE(m.setDataSize(3, 4, types));
    m.setXRange(0, 3);
    m.setSpan(10);
    for (int s = 0; s < 3; ++s) {
        m.selectSeries(s);
        m.setValue(2, 12.75f);
        m.setValue(5, 99.0f);  // the second spare slot still exists
        m.setValue(6, 123.0f); // past it: ignored
        m.setValue(-1, 1.0f);
    }
    EXPECT_DOUBLE_EQ(m.sampleValue(0, 2), 12.0);
    EXPECT_DOUBLE_EQ(m.sampleValue(1, 2), 12.0);
    EXPECT_DOUBLE_EQ(m.sampleValue(2, 2), 12.75);
    EXPECT_DOUBLE_EQ(m.readSlot(2, 5), 99.0);
    EXPECT_DOUBLE_EQ(m.readSlot(2, 6), 0.0);
    // Reads are clamped into the visible window; a bad series or a missing buffer reads 0.
    EXPECT_DOUBLE_EQ(m.sampleValue(2, 100), m.readSlot(2, 3));
    EXPECT_DOUBLE_EQ(m.sampleValue(5, 2), 0.0);
    EXPECT_DOUBLE_EQ(m.sampleValue(8, 2), 0.0);
}

TEST(TrendStorage, EmptyChartReadsZero) {
    TrendModel m;
    // Eight series with no samples: the window is empty, and the value and x position read back as
    // 0.
    ASSERT_TRUE(m.setDataSize(8, 0));
    m.computeVisibleRange();
    EXPECT_EQ(m.st.visibleCount, 0);
    EXPECT_DOUBLE_EQ(m.sampleValue(0, 0), 0.0);
    EXPECT_EQ(m.clampedXPos(0, true), 0);
}

TEST(TrendConfig, InvalidRangesAndIndexesAreIgnored) {
    TrendModel m = makeModel(2, 10);
    // Clears the redraw request left by building the model, so later takeRefresh results come only
    // from the calls below.
    m.takeRefresh();
    // Each of these is refused: an empty y range, a reversed x range, a reversed default y range,
    // a tick step or visibility for a series the two-series model lacks (setTickStep answers -1),
    // and names for series 2. None asks for a redraw, and series 0 keeps its default yMin of -200.
    EXPECT_FALSE(m.setSeriesRange(0, 5, 5));
    EXPECT_FALSE(m.setXRange(3, 1));
    EXPECT_FALSE(m.setDefaultYRange(1, 0));
    EXPECT_FLOAT_EQ(m.setTickStep(2, 5.0f), -1.0f);
    EXPECT_FALSE(m.setSeriesVisible(4, false));
    m.setNames(2, "x", "y");
    EXPECT_FALSE(m.takeRefresh());
    EXPECT_FLOAT_EQ(m.st.series[0].yMin, -200.0f);

    EXPECT_TRUE(m.setSeriesRange(1, 0, 10));
    EXPECT_TRUE(m.takeRefresh());
    // Changes that alter nothing do not ask for a redraw.
    m.setColour(0, 0x0000FF);
    m.setPlotBackground(0xFFFFFF);
    m.setMarkerRadius(0);
    EXPECT_FALSE(m.takeRefresh());
    // A marker radius of 40 is clamped to 10, a real change, so a redraw is asked for.
    m.setMarkerRadius(40);
    EXPECT_EQ(m.st.markerRadius, 10);
    EXPECT_TRUE(m.takeRefresh());
}

TEST(TrendConfig, NamesAndDecimalsAreCutAndClamped) {
    TrendModel m = makeModel(1, 4);
    // Names are cut to 10 characters and units to 8; series -1 addresses the x axis. Read-out
    // decimals are clamped to 8 and x label decimals to 5. A negative minimum y span is stored as
    // its magnitude 3, while the call returns 1.
    m.setNames(0, "Temperature", "degreesCC");
    EXPECT_EQ(m.st.series[0].name, "Temperatur");
    EXPECT_EQ(m.st.series[0].unit, "degreesC");
    m.setNames(-1, "Time", nullptr);
    EXPECT_EQ(m.st.xName, "Time");
    m.setReadoutDecimals(0, 12);
    m.setLabelDecimals(-1, 9);
    EXPECT_EQ(m.st.series[0].readoutDecimals, 8);
    EXPECT_EQ(m.st.xLabelDecimals, 5);
    EXPECT_FLOAT_EQ(m.setMinYSpan(0, -3.0f), 1.0f);
    EXPECT_FLOAT_EQ(m.st.series[0].minYSpan, 3.0f);
}

// ------------------------------------------------------------------------- window and scrolling

TEST(TrendWindow, VisibleWindowIsInclusiveAtBothEnds) {
    // Samples sit at x = 0, 5, ..., 100. With a span of 10 scrolled to 20, the window 20..30
    // includes both ends, so x = 20, 25 and 30 (indexes 4, 5, 6) are visible. In time-axis mode x
    // counts sample indexes instead, and of 20..30 only index 20 exists among 21 samples.
    TrendModel m = makeModel(1, 21);
    for (int i = 0; i < 21; ++i)
        m.setXPos(i, i * 5); // x = 0, 5, ..., 100
    ASSERT_TRUE(m.setXRange(0, 100));
    m.setSpan(10);
    ASSERT_TRUE(m.applyScroll(TrendScrollCode::ThumbTrack, 20));
    EXPECT_EQ(m.st.firstX, 20);
    EXPECT_EQ(m.st.firstVisible, 4); // x = 20
    EXPECT_EQ(m.st.visibleCount, 3); // 20, 25, 30

    m.setTimeAxis(true, "%H:%M");
    // The window is recounted for the new mode before it is checked.
    m.computeVisibleRange();
    EXPECT_EQ(m.st.firstVisible, 20);
    EXPECT_EQ(m.st.visibleCount, 1); // only sample 20 exists of 20..30
}

// A range of 100000 exceeds the 32767 positions the bar uses here, so positions scale by 100000 /
// 32767, about 3.052. The page becomes 1000 / 3.052 = 327 after truncation, and a thumb at p gives
// firstX = p times that float scale, truncated, so p = 1000 gives 3051. The bar keeps the raw
// position p.
TEST(TrendWindow, ScrollScaleForWideRanges) {
    TrendModel m = makeModel(1, 1000);
    ASSERT_TRUE(m.setXRange(0, 100000));
    m.setSpan(1000);
    ASSERT_TRUE(m.st.scroll.shown);
    EXPECT_FLOAT_EQ(m.st.scrollScale, 100000.0f / 32767.0f);
    EXPECT_EQ(m.st.scroll.page, 327);
    EXPECT_EQ(m.st.lineStep, 50);
    for (int p : {0, 1, 1000, 32000}) {
        m.applyScroll(TrendScrollCode::ThumbTrack, p);
        EXPECT_EQ(m.st.firstX, static_cast<int>(p * static_cast<double>(100000.0f / 32767.0f))) << p;
        EXPECT_EQ(m.st.scroll.pos, p);
    }
}

// The range 10..60 is 50 wide: a span of 50 covers it, so there is no bar and firstX sits at xMin
// with a line step of 1. A span of 49 no longer covers it and the bar appears over 10..59.
TEST(TrendWindow, ScrollBarOnlyWhenSpanIsNarrowerThanRange) {
    TrendModel m = makeModel(1, 50);
    m.setXRange(10, 60);
    m.setSpan(50);
    EXPECT_FALSE(m.st.scroll.shown);
    EXPECT_EQ(m.st.firstX, 10);
    EXPECT_EQ(m.st.lineStep, 1);
    m.setSpan(49);
    EXPECT_TRUE(m.st.scroll.shown);
    EXPECT_EQ(m.st.scroll.min, 10);
    EXPECT_EQ(m.st.scroll.max, 59);
}

// From 70 a page right would reach 90 but stops at xMax - span = 80; a second page right changes
// nothing and returns false. Four page lefts from 79 pass 59, 39 and 19 and stop at 0, where a
// line left fails. ThumbPosition to 50 also returns false and leaves the window at 0..20, 21
// samples in index mode.
TEST(TrendWindow, PageAndLineScrollingClampToTheRange) {
    TrendModel m = makeModel(1, 101);
    m.setTimeAxis(true, "%H");
    m.setXRange(0, 100);
    m.setSpan(20);
    ASSERT_TRUE(m.scrollBy(70));
    EXPECT_EQ(m.st.firstX, 70);
    EXPECT_TRUE(m.applyScroll(TrendScrollCode::PageRight, 0));
    EXPECT_EQ(m.st.firstX, 80); // xMax - span, not 90
    EXPECT_FALSE(m.applyScroll(TrendScrollCode::PageRight, 0));
    EXPECT_EQ(m.st.firstX, 80);
    EXPECT_TRUE(m.applyScroll(TrendScrollCode::LineLeft, 0));
    EXPECT_EQ(m.st.firstX, 79);
    EXPECT_EQ(m.st.scroll.pos, 79);
    EXPECT_TRUE(m.applyScroll(TrendScrollCode::PageLeft, 0));
    EXPECT_TRUE(m.applyScroll(TrendScrollCode::PageLeft, 0));
    EXPECT_TRUE(m.applyScroll(TrendScrollCode::PageLeft, 0));
    EXPECT_TRUE(m.applyScroll(TrendScrollCode::PageLeft, 0));
    EXPECT_EQ(m.st.firstX, 0);
    EXPECT_FALSE(m.applyScroll(TrendScrollCode::LineLeft, 0));
    EXPECT_FALSE(m.applyScroll(TrendScrollCode::ThumbPosition, 50));
    EXPECT_EQ(m.st.firstVisible, 0);
    EXPECT_EQ(m.st.visibleCount, 21);
}

TEST(TrendWindow, ThumbTrackWithScaleTwo) {
    TrendModel m = makeModel(1, 100);
    // 65534 = 2 x 32767 gives a scroll scale of exactly 2, so thumb 123 maps to firstX 246.
    m.setXRange(0, 65534);
    m.setSpan(100);
    ASSERT_FLOAT_EQ(m.st.scrollScale, 2.0f);
    EXPECT_TRUE(m.applyScroll(TrendScrollCode::ThumbTrack, 123));
    EXPECT_EQ(m.st.firstX, 246);
}

TEST(TrendWindow, SelectSampleRevealsAndRecentres) {
    // Series 0 holds 1000 at sample 5 and -500 at sample 900, both outside its 0..100 range.
    // selectSample returns the previous selection (-1 at first, then 60), scrolls a sample outside
    // the window into view and recentres a series whose value there lies outside its range,
    // keeping the range's width.
    TrendModel m = makeModel(2, 1000);
    m.setTimeAxis(true, "%H:%M");
    m.setXRange(0, 999);
    m.setSpan(100);
    m.setSeriesRange(0, 0, 100);
    m.setSeriesRange(1, 0, 100);
    m.selectSeries(0);
    m.setValue(5, 1000.0f);
    m.setValue(900, -500.0f);
    m.layoutChart(clientForPlot(300, 200));
    m.applyScroll(TrendScrollCode::ThumbTrack, 500);

    // Left of the window: firstX = x - span / 10, never below xMin.
    EXPECT_EQ(m.selectSample(5), -1);
    EXPECT_EQ(m.st.firstX, 0);
    EXPECT_EQ(m.st.selectedSample, 5);
    EXPECT_EQ(m.st.cursorSample, 5);
    EXPECT_EQ(m.st.visibleCount, 101);
    const TrendSeries &s0 = m.st.series[0];
    // Recentring puts 1000 on the pane's middle row with the width still 100, so the range becomes
    // about 950..1050.
    const int mid = (s0.pane.top + s0.pane.bottom) / 2;
    EXPECT_NEAR(m.Row(0, 1000.0), mid, 1);
    EXPECT_NEAR(s0.yMax - s0.yMin, 100.0f, 1e-3f);
    EXPECT_FLOAT_EQ(m.st.series[1].yMin, 0.0f); // its value is inside: untouched

    m.applyScroll(TrendScrollCode::ThumbTrack, 500);
    // Sample 60 lies left of the window at 500, so firstX = 60 - 100 / 10 = 50.
    m.selectSample(60);
    EXPECT_EQ(m.st.firstX, 50);

    // Right of the window: firstX = x - span + span / 10; the scroll box follows.
    EXPECT_EQ(m.selectSample(900), 60);
    // 900 - 100 + 100 / 10 = 810; the scroll position follows the window.
    EXPECT_EQ(m.st.firstX, 810);
    EXPECT_EQ(m.st.scroll.pos, 810);
    EXPECT_NEAR(m.Row(0, -500.0), mid, 1);

    // Clamped to the stored samples; -1 clears the selection.
    m.selectSample(5000);
    EXPECT_EQ(m.st.selectedSample, 999);
    m.selectSample(-7);
    EXPECT_EQ(m.st.selectedSample, -1);
}

// ------------------------------------------------------------------------- geometry

TEST(TrendGeometry, ThreePanesInTwoHundredPixels) {
    // Three visible series on a 200-pixel plot share its height with two rows between panes: (200
    // - 2 x 2) / 3 = 65 rows each, so panes run top..top+65, top+67..top+132 and top+134..bottom,
    // the last taking what rounding leaves. Slot 3 holds no series and keeps the whole plot
    // rectangle.
    TrendModel m = makeModel(3, 10);
    m.setXRange(0, 9);
    m.setSpan(100);
    m.setMultiPane(true);
    m.layoutChart(clientForPlot(300, 200));
    const int top = m.st.plotRect.top;
    ASSERT_EQ(m.st.plotHeight, 200);
    EXPECT_EQ(m.st.visibleSeriesCount, 3);
    EXPECT_EQ(m.st.series[0].pane.top, top);
    EXPECT_EQ(m.st.series[0].pane.bottom, top + 65);
    EXPECT_EQ(m.st.series[1].pane.top, top + 67);
    EXPECT_EQ(m.st.series[1].pane.bottom, top + 132);
    EXPECT_EQ(m.st.series[2].pane.top, top + 134);
    EXPECT_EQ(m.st.series[2].pane.bottom, m.st.plotRect.bottom);
    EXPECT_EQ(m.st.series[3].pane,
              (TrendRect{m.st.plotRect.left, top, m.st.plotRect.right, m.st.plotRect.bottom}));

    // A hidden series keeps the whole template; the others share the height.
    m.setSeriesVisible(1, false);
    // With series 1 hidden, two panes share the 200 rows: (200 - 2) / 2 = 99, so the second pane
    // starts at top + 101.
    m.layoutChart(clientForPlot(300, 200));
    EXPECT_EQ(m.st.series[1].pane.bottom, m.st.plotRect.bottom);
    EXPECT_EQ(m.st.series[0].pane.bottom, top + 99);
    EXPECT_EQ(m.st.series[2].pane.top, top + 101);
}

TEST(TrendGeometry, ScrollBarTakesItsHeightFromThePanes) {
    TrendModel m = makeModel(1, 100);
    // A span of 10 on the range 0..99 shows the bar, whose height comes off the plot height; the
    // single pane then ends 184 rows below the top.
    m.setXRange(0, 99);
    m.setSpan(10);
    m.layoutChart(clientForPlot(300, 200));
    EXPECT_EQ(m.st.plotHeight, 200 - kTrendScrollBarHeight);
    EXPECT_EQ(m.st.series[0].pane.bottom, m.st.plotRect.top + 184);
}

TEST(TrendGeometry, PixelMapping) {
    // A 201 by 101 plot with span 10 and range 0..100 gives (201 - 1) / 10 = 20 pixels per unit
    // and (101 - 1) / 100 = 1 pixel per value, so x = 3 is column left + 60, value 0 sits on the
    // bottom row and 100 on the top row. Row clamps huge values to -1000000; clampedRow clamps
    // into the pane and answers -1 for a sample or series that does not exist.
    TrendModel m = makeModel(1, 11);
    m.setTimeAxis(true, "%H");
    m.setXRange(0, 10);
    m.setSpan(10);
    m.setSeriesRange(0, 0, 100);
    m.layoutChart(clientForPlot(201, 101));
    EXPECT_DOUBLE_EQ(m.xScale(), 20.0);
    EXPECT_DOUBLE_EQ(m.yScale(0), 1.0);
    EXPECT_EQ(m.column(3), m.st.plotRect.left + 60);
    EXPECT_EQ(m.Row(0, 0.0), m.st.plotRect.bottom - 1);
    EXPECT_EQ(m.Row(0, 100.0), m.st.plotRect.top);
    EXPECT_EQ(m.Row(0, 1e30), -1000000); // far-off values stay representable
    m.selectSeries(0);
    m.setValue(4, 500.0f);
    EXPECT_EQ(m.clampedRow(0, 4), m.st.plotRect.top);
    EXPECT_EQ(m.clampedRow(0, 11), -1);
    EXPECT_EQ(m.clampedRow(9, 1), -1);
}

TEST(TrendGeometry, HitBandsSnapToTheSampleAtOrLeftOfThePointer) {
    // Samples sit every 40 columns at one pixel per unit, and a pointer anywhere from a sample's
    // column up to the next sample's column snaps to that sample; the last band runs to the plot's
    // right edge at 199. Points past either side or on the bottom row miss. Without panes, pane
    // and row stay -1; with panes the hit reports pane 0 and the row of the snapped sample.
    TrendModel m = makeModel(1, 5);
    for (int i = 0; i < 5; ++i)
        m.setXPos(i, i * 40); // columns 0, 40, 80, 120, 160
    m.setXRange(0, 199);
    m.setSpan(199); // xScale = (200 - 1) / 199 = 1
    m.layoutChart(clientForPlot(200, 100));
    ASSERT_EQ(m.st.plotWidth, 200);
    const int L = m.st.plotRect.left, y = m.st.plotRect.top + 10;
    struct {
        int dx, sample, column;
    } cases[] = {{0, 0, 0},     {39, 0, 0},    {40, 1, 40},  {79, 1, 40},
                 {159, 3, 120}, {160, 4, 160}, {199, 4, 160}};
    for (auto c : cases) {
        TrendHit h = m.hitTest(L + c.dx, y);
        ASSERT_TRUE(h.hit) << c.dx;
        EXPECT_EQ(h.sample, c.sample) << c.dx;
        EXPECT_EQ(h.column, L + c.column) << c.dx;
        EXPECT_EQ(h.pane, -1);
        EXPECT_EQ(h.row, -1);
    }
    EXPECT_FALSE(m.hitTest(L + 200, y).hit);
    EXPECT_FALSE(m.hitTest(L - 1, y).hit);
    EXPECT_FALSE(m.hitTest(L + 5, m.st.plotRect.bottom).hit);

    m.setMultiPane(true);
    m.layoutChart(clientForPlot(200, 100));
    TrendHit h = m.hitTest(L + 79, y);
    EXPECT_EQ(h.pane, 0);
    EXPECT_EQ(h.row, m.clampedRow(0, 1));
}

TEST(TrendGeometry, BottomStripAboveTheScrollBarIsAMiss) {
    // The plot is 200 rows high before the bar takes its share; T + 167 still hits, while T + 168
    // falls in the strip above the bar, which hit tests treat as outside.
    TrendModel m = makeModel(1, 100);
    m.setTimeAxis(true, "%H");
    m.setXRange(0, 99);
    m.setSpan(10);
    m.layoutChart(clientForPlot(200, 200));
    const int L = m.st.plotRect.left, T = m.st.plotRect.top;
    EXPECT_TRUE(m.hitTest(L + 5, T + 200 - 33).hit);
    EXPECT_FALSE(m.hitTest(L + 5, T + 200 - 32).hit);
}

TEST(TrendGeometry, DoubleClickSelectsOncePerSample) {
    // Five samples on 201 pixels over a span of 4 give 50 pixels per unit, so L + 110 snaps to
    // sample 2. doubleClickSelect returns false when it repeats the last pane and sample, as L +
    // 105 does; the same sample in pane 0 returns true, and a point left of the plot returns true
    // with pane and sample -1.
    TrendModel m = makeModel(2, 5);
    m.setTimeAxis(true, "%H");
    m.setXRange(0, 4);
    m.setSpan(4);
    m.setMultiPane(true);
    m.layoutChart(clientForPlot(201, 200));
    const int L = m.st.plotRect.left;
    const int y1 = m.st.series[1].pane.top + 3;
    int pane = 0, sample = 0;
    ASSERT_TRUE(m.doubleClickSelect(L + 110, y1, &pane, &sample));
    EXPECT_EQ(pane, 1);
    EXPECT_EQ(sample, 2);
    EXPECT_EQ(m.st.selectedSample, 2);
    EXPECT_FALSE(m.doubleClickSelect(L + 105, y1, &pane, &sample));
    ASSERT_TRUE(m.doubleClickSelect(L + 110, m.st.series[0].pane.top + 3, &pane, &sample));
    EXPECT_EQ(pane, 0);
    ASSERT_TRUE(m.doubleClickSelect(L - 10, y1, &pane, &sample));
    EXPECT_EQ(pane, -1);
    EXPECT_EQ(sample, -1);
}

// ------------------------------------------------------------------------- ticks and texts

TEST(TrendTicks, YTicksCountUpFromTheFirstMultiple) {
    // Ticks start at the first multiple of the step at or above lo, so 1..9 by 4 gives 4 and 8. A
    // zero or negative step gives none.
    TrendModel m;
    EXPECT_EQ(m.yTicks(-5.0f, 12.5f, 2.5f), (std::vector<float>{-5, -2.5, 0, 2.5, 5, 7.5, 10, 12.5}));
    EXPECT_EQ(m.yTicks(1.0f, 9.0f, 4.0f), (std::vector<float>{4, 8}));
    EXPECT_TRUE(m.yTicks(0.0f, 10.0f, 0.0f).empty());
    EXPECT_TRUE(m.yTicks(0.0f, 10.0f, -1.0f).empty());
    // A step below the float resolution of the range must not hang.
    EXPECT_LE(m.yTicks(1.0e9f, 2.0e9f, 1.0f).size(), 10000u);
}

TEST(TrendTicks, XTicksCoverTheWindowInclusive) {
    // Scrolled to 20 with a span of 10, the window 20..30 holds the multiples of 3 from 21 up to
    // 30 inclusive.
    TrendModel m = makeModel(1, 101);
    m.setXRange(0, 100);
    m.setSpan(10);
    m.setXTickStep(3.0f);
    m.scrollBy(20);
    EXPECT_EQ(m.xTicks(), (std::vector<float>{21, 24, 27, 30}));
}

TEST(TrendLabels, NumberTexts) {
    // yLabel drops trailing zeros and a bare point in every case shown. With decimals 0 it keeps
    // up to six significant digits, so 0.125 keeps all its digits while 1e6 and 1234567 take an
    // exponent.
    struct {
        double v;
        int decimals;
        const char *text;
    } cases[] = {{12.5, 2, "12.5"},
                 {20, 2, "20"},
                 {20, 0, "20"},
                 {0.125, 0, "0.125"},
                 {-3.10, 3, "-3.1"},
                 {0.0, 1, "0"},
                 {1.0e6, 0, "1e+06"},
                 {2.5e10, 0, "2.5e+10"},
                 {100, 0, "100"},
                 {-40.0, 5, "-40"},
                 {1234567.0, 0, "1.23457e+06"}};
    for (auto c : cases)
        EXPECT_EQ(TrendModel::yLabel(c.v, c.decimals), c.text) << c.v << " " << c.decimals;

    // xLabel in position mode uses the x label decimals and drops trailing zeros the same way.
    TrendModel m = makeModel(1, 3);
    m.setLabelDecimals(-1, 2);
    EXPECT_EQ(m.xLabel(2.5f), "2.5");
    EXPECT_EQ(m.xLabel(40.0f), "40");
}

TEST(TrendLabels, IndexModeTimesAndTwoLineSplit) {
    // TZ is set to UTC so local-time formatting gives fixed text. In index mode xLabel formats the
    // time of the sample at the whole index at or below x, so 1.9 reads sample 1; indexes outside
    // 0..2 give an empty string. splitTwoLine puts the time part above and the date part below.
    setenv("TZ", "UTC", 1);
    tzset();
    TrendModel m = makeModel(2, 3);
    m.setTimeAxis(true, "%m-%d-%y %H:%M:%S");
    m.setXPos(0, 1700000000); // 2023-11-14 22:13:20 UTC
    m.setXPos(1, 1700000061);
    m.setXPos(2, 1700003600);
    EXPECT_EQ(m.xLabel(0.0f), "11-14-23 22:13:20");
    EXPECT_EQ(m.xLabel(1.9f), "11-14-23 22:14:21");
    EXPECT_EQ(m.xLabel(-1.0f), "");
    EXPECT_EQ(m.xLabel(3.0f), "");
    std::string up, low;
    splitTwoLine(m.xLabel(2.0f), &up, &low);
    EXPECT_EQ(up, "23:13:20");
    EXPECT_EQ(low, "11-14-23");

    // Read-outs for sample 1: x gives its time, series 1 rounds 45.678 to two decimals and appends
    // its unit after a space, and series 0, with no unit or decimals set, shows its ramp value 1
    // followed by the space.
    m.setXRange(0, 2);
    m.setSpan(2);
    m.setReadoutDecimals(1, 2);
    m.setNames(1, "RH", "%");
    m.selectSeries(1);
    m.setValue(1, 45.678f);
    m.formatReadout(1);
    EXPECT_EQ(m.st.xReadoutText, "11-14-23 22:14:21");
    EXPECT_EQ(m.st.seriesReadoutText[1], "45.68 %");
    EXPECT_EQ(m.st.seriesReadoutText[0], "1 "); // no unit, no decimals
}

TEST(TrendLabels, PositionModeReadoutUsesUnitAndDecimals) {
    // In position mode the x read-out is the sample's x position with the x read-out decimals and
    // unit, so 7 becomes 7.0 s.
    TrendModel m = makeModel(1, 3);
    m.setXPos(1, 7);
    m.setXRange(0, 10);
    m.setSpan(10);
    m.setNames(-1, "t", "s");
    m.setReadoutDecimals(-1, 1);
    EXPECT_EQ(m.xReadout(1), "7.0 s");
}

// Labels that overlap or merely touch are crowded, and then only the first and last are drawn. A
// label whose text matches the last one drawn is skipped, so a repeated second shows once, and a
// crowded last end equal to the first is dropped as well.
TEST(TrendLabels, CrowdedLabelsKeepOnlyTheEndsAndRepeatsAreDrawnOnce) {
    using B = TrendLabelBox;
    struct Case {
        const char *what;
        std::vector<B> labels;
        std::vector<bool> drawn;
    } cases[] = {
        {"apart", {{"a", 0, 10}, {"b", 20, 30}, {"c", 40, 50}}, {true, true, true}},
        {"touching is crowded", {{"a", 0, 10}, {"b", 10, 20}, {"c", 40, 50}}, {true, false, true}},
        {"overlap", {{"a", 0, 30}, {"b", 20, 50}, {"c", 40, 70}, {"d", 60, 90}}, {true, false, false, true}},
        {"same second twice", {{"a", 0, 10}, {"a", 20, 30}, {"b", 40, 50}}, {true, false, true}},
        {"crowded ends equal", {{"a", 0, 30}, {"b", 20, 50}, {"a", 40, 70}}, {true, false, false}},
        {"one label", {{"a", 0, 100}}, {true}},
        {"empty", {}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(chooseXLabels(c.labels), c.drawn) << c.what;
}

// ------------------------------------------------------------------------- nice axes

TEST(NiceAxis, StepsAreOneTwoTwoAndAHalfOrFiveTimesAPowerOfTen) {
    // niceStep rounds a raw step up to 1, 2, 2.5 or 5 times a power of ten, so 6.8333 and 7.5 both
    // give 10 and 0.021 gives 0.025. Zero or negative input gives 1.
    const std::pair<double, double> cases[] = {
        {6.8333, 10}, {4, 5},       {12, 20}, {0.3, 0.5}, {2.2, 2.5}, {1, 1},         {150, 200},
        {3e-8, 5e-8}, {1.9e6, 2e6}, {0, 1},   {-3, 1},    {2.5, 2.5}, {0.021, 0.025}, {7.5, 10},
    };
    for (const auto &[raw, step] : cases)
        EXPECT_DOUBLE_EQ(niceStep(raw), step) << raw;
}

TEST(NiceAxis, TickTable) {
    struct Case {
        double lo, hi, step;
        std::vector<std::string> labels;
    };
    // Each label takes as many decimals as its step needs (10 none, 2.5 one, 0.25 two, 1e-7
    // seven), and no exponent form appears. Ticks start at the first multiple of the step inside
    // the range, so -12.3333 starts at -10.
    const Case cases[] = {
        // The zoomed -20..50 axis that read "...74e-07", "2.3333" and "0.8333" before.
        {-12.3333, 30.8333, 10, {"-10", "0", "10", "20", "30"}},
        {-1, 1, 0.25, {"-1.00", "-0.75", "-0.50", "-0.25", "0.00", "0.25", "0.50", "0.75", "1.00"}},
        {-5, 12.5, 2.5, {"-5.0", "-2.5", "0.0", "2.5", "5.0", "7.5", "10.0", "12.5"}},
        {0.1, 0.7, 0.1, {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7"}},
        {1e-7, 5e-7, 1e-7, {"0.0000001", "0.0000002", "0.0000003", "0.0000004", "0.0000005"}},
        {-1e6, 1e6, 5e5, {"-1000000", "-500000", "0", "500000", "1000000"}},
        {999990, 1000010, 5, {"999990", "999995", "1000000", "1000005", "1000010"}},
        {-0.3, -0.1, 0.1, {"-0.3", "-0.2", "-0.1"}},
    };
    for (const Case &c : cases) {
        std::vector<std::string> got;
        for (double v : axisTicks(c.lo, c.hi, c.step))
            got.push_back(TrendModel::tickLabel(v, c.step));
        EXPECT_EQ(got, c.labels) << c.lo << ".." << c.hi << " by " << c.step;
    }
    // A float range and step still end on their last tick.
    EXPECT_EQ(axisTicks(0.0f, 1.0f, 0.1f).size(), 11u);
    // The k-th tick is start + k * step: no drift after thousands of steps.
    const std::vector<double> many = axisTicks(0, 999.9, 0.1);
    ASSERT_EQ(many.size(), 10000u);
    EXPECT_EQ(TrendModel::tickLabel(many[9999], 0.1), "999.9");
    // Steps that are no step, and ranges that are no range, give no ticks.
    EXPECT_TRUE(axisTicks(0, 10, 0).empty());
    EXPECT_TRUE(axisTicks(0, 10, -2.5).empty());
    EXPECT_TRUE(axisTicks(10, 0, 1).empty());
    EXPECT_TRUE(axisTicks(0, NAN, 1).empty());
    // 0..1e9 by 0.001 would need 1e12 ticks and gives none, while the 10000 ticks above are still
    // produced.
    EXPECT_TRUE(axisTicks(0, 1e9, 1e-3).empty());
}

// The German locale writes a decimal comma; labels and read-outs must still use a point. A failed
// setlocale leaves the locale unchanged, so skipping needs no restore, and EXPECT checks do not
// stop the test, so the saved LC_NUMERIC is always put back at the end.
TEST(NiceAxis, LabelsAreLocaleFree) {
    const char *old = std::setlocale(LC_NUMERIC, nullptr);
    // The string setlocale returns may be overwritten by later calls, so it is copied before the
    // locale changes.
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE locale";
    EXPECT_EQ(TrendModel::tickLabel(2.5, 2.5), "2.5");
    EXPECT_EQ(TrendModel::yLabel(12.5, 2), "12.5");
    TrendModel m = makeModel(1, 10);
    m.setReadoutDecimals(0, 3);
    m.setXRange(0, 9);
    m.setSpan(9);
    EXPECT_EQ(m.seriesReadout(0, 1).substr(0, 5), "1.000");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// ------------------------------------------------------------------------- faults of the window

TEST(TrendWindow, SelectingTheLastSampleKeepsTheWindowInsideTheData) {
    // The right-of-window rule would give 100 - 20 + 20 / 10 = 82, past xMax - span, so firstX
    // stops at 80 and the window still ends on the last sample.
    TrendModel m = makeModel(1, 101);
    m.setTimeAxis(true, "%H:%M");
    m.setXRange(0, 100);
    m.setSpan(20);
    m.layoutChart(clientForPlot(300, 200));
    m.selectSample(100);
    EXPECT_EQ(m.st.firstX, 80);
    EXPECT_EQ(m.st.scroll.pos, 80);
    EXPECT_EQ(m.st.firstVisible + m.st.visibleCount, 101);
    // A right arrow now has nowhere to go and does not move left.
    EXPECT_FALSE(m.applyScroll(TrendScrollCode::LineRight, 0));
    EXPECT_EQ(m.st.firstX, 80);
}

TEST(TrendWindow, NoValueAtTheSelectedSampleLeavesTheRangeAlone) {
    // Sample 40 holds NaN, so selecting it gives no value to recentre on and series 0 keeps
    // -10..60.
    TrendModel m = makeModel(1, 100);
    m.setTimeAxis(true, "%H:%M");
    m.setXRange(0, 99);
    m.setSpan(99);
    m.setSeriesRange(0, -10, 60);
    m.selectSeries(0);
    m.setValue(40, NAN);
    m.layoutChart(clientForPlot(300, 200));
    m.selectSample(40);
    EXPECT_FLOAT_EQ(m.st.series[0].yMin, -10);
    EXPECT_FLOAT_EQ(m.st.series[0].yMax, 60);
}

TEST(TrendWindow, ZoomPanAndFitStayInsideTheData) {
    // On a 1001-pixel plot with span 1000 each unit is one pixel. zoomXAt scales the span about a
    // column, keeping the x under it; panPixels moves by pixels, negative toward later data,
    // clamped at both ends; the span stays between 1 and the range width, and the bar hides at
    // full width. pushView saves a view that one popView restores; the second pop has nothing
    // left.
    TrendModel m = makeModel(1, 1001);
    m.setTimeAxis(true, "%H:%M");
    m.setXRange(0, 1000);
    m.setSpan(1000);
    m.layoutChart(clientForPlot(1001, 200));
    const int L = m.st.plotRect.left;

    // Zoom 2x about the column of x = 250: it stays under the pointer.
    const int px = m.column(250);
    m.zoomXAt(0.5, px);
    EXPECT_EQ(m.st.visibleSpan, 500);
    EXPECT_NEAR(m.st.firstX + (px - L) / m.xScale(), 250, 1);
    EXPECT_TRUE(m.st.scroll.shown);

    m.panPixels(-100000); // far right: clamped at the end
    EXPECT_EQ(m.st.firstX, 500);
    m.panPixels(100000);
    EXPECT_EQ(m.st.firstX, 0);
    m.zoomXAt(1e-6, L + 10); // never below one unit
    EXPECT_EQ(m.st.visibleSpan, 1);
    m.zoomXAt(1e9, L + 10); // never wider than the data
    EXPECT_EQ(m.st.visibleSpan, 1000);
    EXPECT_FALSE(m.st.scroll.shown);

    m.setSpan(100);
    m.pushView();
    m.fitAll();
    EXPECT_EQ(m.st.firstX, 0);
    EXPECT_EQ(m.st.visibleSpan, 1000);
    EXPECT_EQ(m.st.visibleCount, 1001);
    EXPECT_TRUE(m.popView());
    EXPECT_EQ(m.st.visibleSpan, 100);
    EXPECT_FALSE(m.popView());
}

TEST(TrendTimeAxis, IndexModeTicksSitBetweenSamplesAtTheirTimes) {
    // In index mode times are linear between neighbouring samples: x = 1.5 is halfway from t0 + 60
    // to t0 + 120, and 4.5 is t0 + 240 + 300. Outside the samples the nearest interval extends, so
    // -1 is 60 s before t0 and 6 is 600 s past the last sample. xAtTime inverts each case.
    setenv("TZ", "UTC", 1);
    tzset();
    // A sample a minute from 15:33:20, then one 10 minutes later: index mode, times as labels.
    TrendModel m = makeModel(1, 6);
    m.setTimeAxis(true, "%Y-%m-%d %H:%M:%S");
    m.st.labelLines = 2;           // "date clock": the date under the time where it changes
    const int32_t t0 = 1433000000; // 2015-05-30 15:33:20 UTC
    const int32_t times[6] = {t0, t0 + 60, t0 + 120, t0 + 180, t0 + 240, t0 + 840};
    for (int i = 0; i < 6; ++i)
        m.setXPos(i, times[i]);
    m.setXRange(0, 5);
    m.setSpan(5);
    m.layoutChart(clientForPlot(800, 200));

    struct {
        double x, time;
    } cases[] = {{0, t0}, {1.5, t0 + 90}, {4.5, t0 + 540}, {5, t0 + 840}, {-1, t0 - 60}, {6, t0 + 1440}};
    for (auto c : cases) {
        EXPECT_DOUBLE_EQ(m.timeAtX(c.x), c.time) << c.x;
        EXPECT_DOUBLE_EQ(m.xAtTime(c.time), c.x) << c.x;
    }

    // 15:33:20 to 15:47:20 on 800 pixels: ticks every 2 minutes on whole minutes, at the
    // fraction of the way between the samples that their time gives.
    const auto ticks = m.timeAxisTicks();
    // Whole even minutes from 15:34 to 15:46 make seven ticks. 15:34 is 40 s after t0, 40/60 of
    // the first interval; 15:36 is 40 s past sample 2, giving 2 + 40/60 = 160/60; 15:46 is 520 s
    // into the 600 s last interval. Only the first label carries the date; later ones start with a
    // space before the time.
    ASSERT_EQ(ticks.size(), 7u);
    EXPECT_EQ(ticks[0].text, "2015-05-30 15:34");
    EXPECT_EQ(ticks[1].text, " 15:36");
    EXPECT_NEAR(ticks[0].x, 40.0 / 60, 1e-9);
    EXPECT_NEAR(ticks[1].x, 160.0 / 60, 1e-9);
    EXPECT_NEAR(ticks[6].x, 4 + 520.0 / 600, 1e-9);
    EXPECT_EQ(ticks[6].text, " 15:46");
}
