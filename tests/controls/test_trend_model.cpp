// Data model, scaling, ticks, labels, panes, hit bands and scrolling of the trend chart,
// exercised without any window.
#include "trend_model.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace vl;

namespace {

// Client rectangle whose plot area (default margins 70/26/42/18, one border pixel) is w x h.
TrendRect clientForPlot(int w, int h) {
    // Left 70, border, plot, border, right 42 across; top 26, border, plot, border, bottom 18
    // down. A 300 by 200 plot needs a 414 by 246 client.
    return TrendRect{0, 0, 70 + 1 + w + 1 + 42, 26 + 1 + h + 1 + 18};
}

// A model of `series` float series of `n` samples, valued by a simple ramp.
TrendModel makeModel(int series, int n) {
    TrendModel m;
    // Type 3 for every series, eight entries because eight is the most series SetDataSize accepts.
    int types[8] = {3, 3, 3, 3, 3, 3, 3, 3};
    EXPECT_TRUE(m.SetDataSize(series, n, types));
    for (int s = 0; s < series; ++s) {
        m.SelectSeries(s);
        for (int i = 0; i < n; ++i)
            m.SetValue(i, static_cast<float>(i % 50));
    }
    return m;
}

} // namespace

// ------------------------------------------------------------------------- storage

struct DataSizeCase {
    int series, samples;
    bool accepted;
    int storedSamples;
};

class SetDataSizeTest : public ::testing::TestWithParam<DataSizeCase> {};

TEST_P(SetDataSizeTest, CapsAndRejects) {
    const DataSizeCase c = GetParam();
    TrendModel m;
    // A known state of 2 series, 7 samples and sample 3 selected, to tell a rejected call (all of
    // it kept) from an accepted one (selection cleared, series visible).
    ASSERT_TRUE(m.SetDataSize(2, 7));
    m.SelectSample(3);
    EXPECT_EQ(m.SetDataSize(c.series, c.samples), c.accepted);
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

// 100000 samples are cut to 65536 and exactly 65536 are kept; no samples at all is accepted; nine
// series, no series and a negative count are rejected.
INSTANTIATE_TEST_SUITE_P(Cases, SetDataSizeTest,
                         ::testing::Values(DataSizeCase{8, 100000, true, 65536},
                                           DataSizeCase{8, 65536, true, 65536}, DataSizeCase{1, 0, true, 0},
                                           DataSizeCase{9, 10, false, 0}, DataSizeCase{0, 10, false, 0},
                                           DataSizeCase{3, -1, false, 0}));

TEST(TrendStorage, TypesAreKeptOrReplacedAndUnknownTypesRejected) {
    TrendModel m;
    int floats[2] = {3, 3};
    ASSERT_TRUE(m.SetDataSize(2, 10, floats));
    ASSERT_TRUE(m.SetDataSize(3, 20)); // no list: old series keep float, the new one is int16
    EXPECT_EQ(m.st.series[0].valueType, 3);
    EXPECT_EQ(m.st.series[1].valueType, 3);
    EXPECT_EQ(m.st.series[2].valueType, 1);
    // One unknown type rejects the whole call, and the series already there keep their types.
    int bad[3] = {3, 9, 3};
    EXPECT_FALSE(m.SetDataSize(3, 20, bad));
    EXPECT_EQ(m.st.series[1].valueType, 3);
}

TEST(TrendStorage, ValuesFollowTheSeriesTypeAndStayInsideTheBuffer) {
    TrendModel m;
    int types[3] = {1, 2, 3};
    ASSERT_TRUE(m.SetDataSize(3, 4, types));
    m.SetXRange(0, 3);
    m.SetSpan(10);
    for (int s = 0; s < 3; ++s) {
        m.SelectSeries(s);
        m.SetValue(2, 12.75f);
        // Slots 4 and 5 lie past the 4 samples but are still written: the buffer holds two slots
        // more than the samples.
        m.SetValue(5, 99.0f);  // the second spare slot still exists
        m.SetValue(6, 123.0f); // past it: ignored
        m.SetValue(-1, 1.0f);
    }
    // The two integer types drop the fraction: 12.75 is stored as 12.
    EXPECT_DOUBLE_EQ(m.GetValue(0, 2), 12.0);
    EXPECT_DOUBLE_EQ(m.GetValue(1, 2), 12.0);
    EXPECT_DOUBLE_EQ(m.GetValue(2, 2), 12.75);
    EXPECT_DOUBLE_EQ(m.ReadSlot(2, 5), 99.0);
    EXPECT_DOUBLE_EQ(m.ReadSlot(2, 6), 0.0);
    // Reads are clamped into the visible window; a bad series or a missing buffer reads 0.
    EXPECT_DOUBLE_EQ(m.GetValue(2, 100), m.ReadSlot(2, 3));
    // Series 5 is within eight but has no buffer, since only three were sized; series 8 is out of
    // range.
    EXPECT_DOUBLE_EQ(m.GetValue(5, 2), 0.0);
    EXPECT_DOUBLE_EQ(m.GetValue(8, 2), 0.0);
}

TEST(TrendStorage, EmptyChartReadsZero) {
    TrendModel m;
    // Eight series of no samples are accepted, and every read then gives 0.
    ASSERT_TRUE(m.SetDataSize(8, 0));
    m.ComputeVisibleRange();
    EXPECT_EQ(m.st.visibleCount, 0);
    EXPECT_DOUBLE_EQ(m.GetValue(0, 0), 0.0);
    EXPECT_EQ(m.ClampedXPos(0, true), 0);
}

TEST(TrendConfig, InvalidRangesAndIndexesAreIgnored) {
    TrendModel m = makeModel(2, 10);
    // Takes the redraw request left by building the model, so the next check only sees what the
    // invalid calls ask for.
    m.TakeRefresh();
    EXPECT_FALSE(m.SetSeriesRange(0, 5, 5));
    EXPECT_FALSE(m.SetXRange(3, 1));
    EXPECT_FALSE(m.SetDefaultYRange(1, 0));
    EXPECT_FLOAT_EQ(m.SetTickStep(2, 5.0f), -1.0f);
    EXPECT_FALSE(m.SetVisible(4, false));
    // Series 2 does not exist in a two-series model, so the names are not set and nothing is
    // redrawn.
    m.SetNames(2, "x", "y");
    EXPECT_FALSE(m.TakeRefresh());
    // The range refused above leaves the default lower bound of −200.
    EXPECT_FLOAT_EQ(m.st.series[0].yMin, -200.0f);

    EXPECT_TRUE(m.SetSeriesRange(1, 0, 10));
    EXPECT_TRUE(m.TakeRefresh());
    // Changes that alter nothing do not ask for a redraw.
    m.SetColour(0, 0x0000FF);
    m.SetPlotBk(0xFFFFFF);
    m.SetMarkerRadius(0);
    EXPECT_FALSE(m.TakeRefresh());
    // A radius of 40 is clamped to 10, which is a change and asks for a redraw.
    m.SetMarkerRadius(40);
    EXPECT_EQ(m.st.markerRadius, 10);
    EXPECT_TRUE(m.TakeRefresh());
}

TEST(TrendConfig, NamesAndDecimalsAreCutAndClamped) {
    TrendModel m = makeModel(1, 4);
    // Names are cut to 10 characters and units to 8: 11 and 9 characters lose their last one.
    m.SetNames(0, "Temperature", "degreesCC");
    EXPECT_EQ(m.st.series[0].name, "Temperatur");
    EXPECT_EQ(m.st.series[0].unit, "degreesC");
    // Series index −1 addresses the x axis.
    m.SetNames(-1, "Time", nullptr);
    EXPECT_EQ(m.st.xName, "Time");
    // Readout decimals are clamped to 8 and x label decimals to 5.
    m.SetReadoutDecimals(0, 12);
    m.SetLabelDecimals(-1, 9);
    EXPECT_EQ(m.st.series[0].readoutDecimals, 8);
    EXPECT_EQ(m.st.xLabelDecimals, 5);
    // The previous span, 1, is returned, and the negative value is stored as 3.
    EXPECT_FLOAT_EQ(m.SetMinYSpan(0, -3.0f), 1.0f);
    EXPECT_FLOAT_EQ(m.st.series[0].minYSpan, 3.0f);
}

// ------------------------------------------------------------------------- window and scrolling

TEST(TrendWindow, VisibleWindowIsInclusiveAtBothEnds) {
    TrendModel m = makeModel(1, 21);
    for (int i = 0; i < 21; ++i)
        m.SetXPos(i, i * 5); // x = 0, 5, ..., 100
    ASSERT_TRUE(m.SetXRange(0, 100));
    m.SetSpan(10);
    ASSERT_TRUE(m.Scroll(TrendScrollCode::ThumbTrack, 20));
    EXPECT_EQ(m.st.firstX, 20);
    // The window 20 to 30 includes both ends: positions 20, 25 and 30 are samples 4, 5 and 6.
    EXPECT_EQ(m.st.firstVisible, 4); // x = 20
    EXPECT_EQ(m.st.visibleCount, 3); // 20, 25, 30

    // With the time axis on, the window counts sample indexes, so 20 to 30 meets only sample 20 of
    // the 21 stored.
    m.SetTimeAxis(true, "%H:%M");
    m.ComputeVisibleRange();
    EXPECT_EQ(m.st.firstVisible, 20);
    EXPECT_EQ(m.st.visibleCount, 1); // only sample 20 exists of 20..30
}

TEST(TrendWindow, ScrollScaleForWideRanges) {
    TrendModel m = makeModel(1, 1000);
    ASSERT_TRUE(m.SetXRange(0, 100000));
    m.SetSpan(1000);
    ASSERT_TRUE(m.st.scroll.shown);
    // The range is too wide for scroll positions up to 32767, so positions are scaled by 100000 /
    // 32767, about 3.05; a 1000 span is then a page of 327.
    EXPECT_FLOAT_EQ(m.st.scrollScale, 100000.0f / 32767.0f);
    EXPECT_EQ(m.st.scroll.page, 327);
    EXPECT_EQ(m.st.lineStep, 50);
    for (int p : {0, 1, 1000, 32000}) {
        m.Scroll(TrendScrollCode::ThumbTrack, p);
        // The window start is the position times the scale, cut to an integer: position 1000 gives
        // 3051.
        EXPECT_EQ(m.st.firstX, static_cast<int>(p * static_cast<double>(100000.0f / 32767.0f))) << p;
        EXPECT_EQ(m.st.scroll.pos, p);
    }
}

TEST(TrendWindow, ScrollBarOnlyWhenSpanIsNarrowerThanRange) {
    TrendModel m = makeModel(1, 50);
    m.SetXRange(10, 60);
    m.SetSpan(50);
    // A span equal to the range, 50, needs no bar; one less shows it.
    EXPECT_FALSE(m.st.scroll.shown);
    EXPECT_EQ(m.st.firstX, 10);
    EXPECT_EQ(m.st.lineStep, 1);
    m.SetSpan(49);
    EXPECT_TRUE(m.st.scroll.shown);
    EXPECT_EQ(m.st.scroll.min, 10);
    EXPECT_EQ(m.st.scroll.max, 59);
}

TEST(TrendWindow, PageAndLineScrollingClampToTheRange) {
    TrendModel m = makeModel(1, 101);
    m.SetTimeAxis(true, "%H");
    m.SetXRange(0, 100);
    m.SetSpan(20);
    ASSERT_TRUE(m.ScrollBy(70));
    EXPECT_EQ(m.st.firstX, 70);
    // Paging right from 70 stops at 80 = 100 − 20, not at 90, and another page reports no change.
    EXPECT_TRUE(m.Scroll(TrendScrollCode::PageRight, 0));
    EXPECT_EQ(m.st.firstX, 80); // xMax - span, not 90
    EXPECT_FALSE(m.Scroll(TrendScrollCode::PageRight, 0));
    EXPECT_EQ(m.st.firstX, 80);
    EXPECT_TRUE(m.Scroll(TrendScrollCode::LineLeft, 0));
    EXPECT_EQ(m.st.firstX, 79);
    EXPECT_EQ(m.st.scroll.pos, 79);
    // From 79, pages of 20 reach 59, 39, 19 and then 0, the fourth cut at the range's start.
    EXPECT_TRUE(m.Scroll(TrendScrollCode::PageLeft, 0));
    EXPECT_TRUE(m.Scroll(TrendScrollCode::PageLeft, 0));
    EXPECT_TRUE(m.Scroll(TrendScrollCode::PageLeft, 0));
    EXPECT_TRUE(m.Scroll(TrendScrollCode::PageLeft, 0));
    EXPECT_EQ(m.st.firstX, 0);
    EXPECT_FALSE(m.Scroll(TrendScrollCode::LineLeft, 0));
    // At the start, a thumb position reports no change and the window stays at 0.
    EXPECT_FALSE(m.Scroll(TrendScrollCode::ThumbPosition, 50));
    EXPECT_EQ(m.st.firstVisible, 0);
    // Samples 0 to 20 inclusive are 21 samples.
    EXPECT_EQ(m.st.visibleCount, 21);
}

TEST(TrendWindow, ThumbTrackWithScaleTwo) {
    TrendModel m = makeModel(1, 100);
    m.SetXRange(0, 65534);
    m.SetSpan(100);
    // 65534 / 32767 is exactly 2, so position 123 puts the window at 246.
    ASSERT_FLOAT_EQ(m.st.scrollScale, 2.0f);
    EXPECT_TRUE(m.Scroll(TrendScrollCode::ThumbTrack, 123));
    EXPECT_EQ(m.st.firstX, 246);
}

TEST(TrendWindow, SelectSampleRevealsAndRecentres) {
    TrendModel m = makeModel(2, 1000);
    m.SetTimeAxis(true, "%H:%M");
    m.SetXRange(0, 999);
    m.SetSpan(100);
    m.SetSeriesRange(0, 0, 100);
    m.SetSeriesRange(1, 0, 100);
    m.SelectSeries(0);
    // Values far outside the 0 to 100 range, at both ends of the data and far from the window at
    // 500.
    m.SetValue(5, 1000.0f);
    m.SetValue(900, -500.0f);
    m.Layout(clientForPlot(300, 200));
    m.Scroll(TrendScrollCode::ThumbTrack, 500);

    // Left of the window: firstX = x - span / 10, never below xMin.
    EXPECT_EQ(m.SelectSample(5), -1);
    EXPECT_EQ(m.st.firstX, 0);
    EXPECT_EQ(m.st.selectedSample, 5);
    EXPECT_EQ(m.st.cursorSample, 5);
    EXPECT_EQ(m.st.visibleCount, 101);
    const TrendSeries &s0 = m.st.series[0];
    const int mid = (s0.pane.top + s0.pane.bottom) / 2;
    // The 100-wide value range of series 0 moves so that 1000 lands mid-pane, about 950 to 1050.
    EXPECT_NEAR(m.Row(0, 1000.0), mid, 1);
    EXPECT_NEAR(s0.yMax - s0.yMin, 100.0f, 1e-3f);
    EXPECT_FLOAT_EQ(m.st.series[1].yMin, 0.0f); // its value is inside: untouched

    m.Scroll(TrendScrollCode::ThumbTrack, 500);
    // 60 − 100 / 10 = 50.
    m.SelectSample(60);
    EXPECT_EQ(m.st.firstX, 50);

    // Right of the window: firstX = x - span + span / 10; the scroll box follows.
    EXPECT_EQ(m.SelectSample(900), 60);
    EXPECT_EQ(m.st.firstX, 810);
    EXPECT_EQ(m.st.scroll.pos, 810);
    EXPECT_NEAR(m.Row(0, -500.0), mid, 1);

    // Clamped to the stored samples; -1 clears the selection.
    m.SelectSample(5000);
    // A thousand samples end at index 999.
    EXPECT_EQ(m.st.selectedSample, 999);
    m.SelectSample(-7);
    EXPECT_EQ(m.st.selectedSample, -1);
}

// ------------------------------------------------------------------------- geometry

TEST(TrendGeometry, ThreePanesInTwoHundredPixels) {
    TrendModel m = makeModel(3, 10);
    m.SetXRange(0, 9);
    m.SetSpan(100);
    m.SetMultiPane(true);
    m.Layout(clientForPlot(300, 200));
    const int top = m.st.plotRect.top;
    ASSERT_EQ(m.st.plotHeight, 200);
    EXPECT_EQ(m.st.visibleSeriesCount, 3);
    EXPECT_EQ(m.st.series[0].pane.top, top);
    // Each pane spans 65 rows from its top, one row separates neighbours (rows 66 and 133), and
    // the last pane ends at the plot's bottom.
    EXPECT_EQ(m.st.series[0].pane.bottom, top + 65);
    EXPECT_EQ(m.st.series[1].pane.top, top + 67);
    EXPECT_EQ(m.st.series[1].pane.bottom, top + 132);
    EXPECT_EQ(m.st.series[2].pane.top, top + 134);
    EXPECT_EQ(m.st.series[2].pane.bottom, m.st.plotRect.bottom);
    // Series 3 lies past the three series in use and keeps the whole plot as its pane.
    EXPECT_EQ(m.st.series[3].pane,
              (TrendRect{m.st.plotRect.left, top, m.st.plotRect.right, m.st.plotRect.bottom}));

    // A hidden series keeps the whole template; the others share the height.
    m.SetVisible(1, false);
    m.Layout(clientForPlot(300, 200));
    EXPECT_EQ(m.st.series[1].pane.bottom, m.st.plotRect.bottom);
    // Two visible panes share the height: 0 to 99, a row's gap, then from 101.
    EXPECT_EQ(m.st.series[0].pane.bottom, top + 99);
    EXPECT_EQ(m.st.series[2].pane.top, top + 101);
}

TEST(TrendGeometry, ScrollBarTakesItsHeightFromThePanes) {
    TrendModel m = makeModel(1, 100);
    m.SetXRange(0, 99);
    // A span of 10 in a range of 99 shows the scroll bar, whose height comes off the panes: 184
    // rows are left.
    m.SetSpan(10);
    m.Layout(clientForPlot(300, 200));
    EXPECT_EQ(m.st.plotHeight, 200 - kTrendScrollBarHeight);
    EXPECT_EQ(m.st.series[0].pane.bottom, m.st.plotRect.top + 184);
}

TEST(TrendGeometry, PixelMapping) {
    TrendModel m = makeModel(1, 11);
    m.SetTimeAxis(true, "%H");
    m.SetXRange(0, 10);
    m.SetSpan(10);
    m.SetSeriesRange(0, 0, 100);
    m.Layout(clientForPlot(201, 101));
    // (201 − 1) / 10 = 20 pixels per x unit and (101 − 1) / 100 = 1 pixel per value unit, so x = 3
    // is 60 pixels in.
    EXPECT_DOUBLE_EQ(m.XScale(), 20.0);
    EXPECT_DOUBLE_EQ(m.YScale(0), 1.0);
    EXPECT_EQ(m.Column(3), m.st.plotRect.left + 60);
    EXPECT_EQ(m.Row(0, 0.0), m.st.plotRect.bottom - 1);
    EXPECT_EQ(m.Row(0, 100.0), m.st.plotRect.top);
    // Huge values are clamped to −1000000 instead of overflowing an int.
    EXPECT_EQ(m.Row(0, 1e30), -1000000); // far-off values stay representable
    m.SelectSeries(0);
    m.SetValue(4, 500.0f);
    // 500 lies above the 0 to 100 range and is clamped to the top row.
    EXPECT_EQ(m.ClampedRow(0, 4), m.st.plotRect.top);
    // Sample 11 lies past the 11 stored (0 to 10), and series 9 does not exist: both give −1.
    EXPECT_EQ(m.ClampedRow(0, 11), -1);
    EXPECT_EQ(m.ClampedRow(9, 1), -1);
}

TEST(TrendGeometry, HitBandsSnapToTheSampleAtOrLeftOfThePointer) {
    TrendModel m = makeModel(1, 5);
    for (int i = 0; i < 5; ++i)
        m.SetXPos(i, i * 40); // columns 0, 40, 80, 120, 160
    m.SetXRange(0, 199);
    // (200 − 1) / 199 = 1 pixel per x unit, so sample i sits at column 40 × i.
    m.SetSpan(199); // xScale = (200 - 1) / 199 = 1
    m.Layout(clientForPlot(200, 100));
    ASSERT_EQ(m.st.plotWidth, 200);
    const int L = m.st.plotRect.left, y = m.st.plotRect.top + 10;
    struct {
        int dx, sample, column;
    } cases[] = {{0, 0, 0},     {39, 0, 0},    {40, 1, 40},  {79, 1, 40},
                 {159, 3, 120}, {160, 4, 160}, {199, 4, 160}};
    for (auto c : cases) {
        TrendHit h = m.HitTest(L + c.dx, y);
        ASSERT_TRUE(h.hit) << c.dx;
        EXPECT_EQ(h.sample, c.sample) << c.dx;
        EXPECT_EQ(h.column, L + c.column) << c.dx;
        EXPECT_EQ(h.pane, -1);
        EXPECT_EQ(h.row, -1);
    }
    // 200 is one past the last plot column, −1 one before the first, and plotRect.bottom lies
    // below the last row.
    EXPECT_FALSE(m.HitTest(L + 200, y).hit);
    EXPECT_FALSE(m.HitTest(L - 1, y).hit);
    EXPECT_FALSE(m.HitTest(L + 5, m.st.plotRect.bottom).hit);

    m.SetMultiPane(true);
    m.Layout(clientForPlot(200, 100));
    TrendHit h = m.HitTest(L + 79, y);
    EXPECT_EQ(h.pane, 0);
    // With panes, the hit also reports the pane under the pointer and the sample's clamped row in
    // it.
    EXPECT_EQ(h.row, m.ClampedRow(0, 1));
}

TEST(TrendGeometry, BottomStripAboveTheScrollBarIsAMiss) {
    TrendModel m = makeModel(1, 100);
    m.SetTimeAxis(true, "%H");
    m.SetXRange(0, 99);
    m.SetSpan(10);
    m.Layout(clientForPlot(200, 200));
    const int L = m.st.plotRect.left, T = m.st.plotRect.top;
    // 33 rows above the bottom hits and 32 rows above misses: the strip above the scroll bar does
    // not hit.
    EXPECT_TRUE(m.HitTest(L + 5, T + 200 - 33).hit);
    EXPECT_FALSE(m.HitTest(L + 5, T + 200 - 32).hit);
}

TEST(TrendGeometry, DoubleClickSelectsOncePerSample) {
    TrendModel m = makeModel(2, 5);
    m.SetTimeAxis(true, "%H");
    m.SetXRange(0, 4);
    m.SetSpan(4);
    m.SetMultiPane(true);
    // (201 − 1) / 4 = 50 pixels per x unit, so the samples sit at columns 0, 50, 100, 150 and 200,
    // and 110 snaps to sample 2.
    m.Layout(clientForPlot(201, 200));
    const int L = m.st.plotRect.left;
    const int y1 = m.st.series[1].pane.top + 3;
    int pane = 0, sample = 0;
    ASSERT_TRUE(m.DoubleClickSelect(L + 110, y1, &pane, &sample));
    EXPECT_EQ(pane, 1);
    EXPECT_EQ(sample, 2);
    EXPECT_EQ(m.st.selectedSample, 2);
    // Column 105 snaps to the same sample in the same pane: nothing changes, so the call returns
    // false.
    EXPECT_FALSE(m.DoubleClickSelect(L + 105, y1, &pane, &sample));
    // The same sample in another pane counts as a new selection.
    ASSERT_TRUE(m.DoubleClickSelect(L + 110, m.st.series[0].pane.top + 3, &pane, &sample));
    EXPECT_EQ(pane, 0);
    // Outside the plot the selection is cleared, reported as pane −1 and sample −1.
    ASSERT_TRUE(m.DoubleClickSelect(L - 10, y1, &pane, &sample));
    EXPECT_EQ(pane, -1);
    EXPECT_EQ(sample, -1);
}

// ------------------------------------------------------------------------- ticks and texts

TEST(TrendTicks, YTicksCountUpFromTheFirstMultiple) {
    TrendModel m;
    // Ticks start at the first multiple of the step at or above the low end and include the high
    // end: 1 to 9 by 4 gives 4 and 8.
    EXPECT_EQ(m.YTicks(-5.0f, 12.5f, 2.5f), (std::vector<float>{-5, -2.5, 0, 2.5, 5, 7.5, 10, 12.5}));
    EXPECT_EQ(m.YTicks(1.0f, 9.0f, 4.0f), (std::vector<float>{4, 8}));
    // A zero or negative step gives no ticks.
    EXPECT_TRUE(m.YTicks(0.0f, 10.0f, 0.0f).empty());
    EXPECT_TRUE(m.YTicks(0.0f, 10.0f, -1.0f).empty());
    // A step below the float resolution of the range must not hang.
    EXPECT_LE(m.YTicks(1.0e9f, 2.0e9f, 1.0f).size(), 10000u);
}

TEST(TrendTicks, XTicksCoverTheWindowInclusive) {
    TrendModel m = makeModel(1, 101);
    m.SetXRange(0, 100);
    m.SetSpan(10);
    m.SetXTickStep(3.0f);
    m.ScrollBy(20);
    // The window 20 to 30 with step 3: the first multiple at or above 20 is 21, and 30 is
    // included.
    EXPECT_EQ(m.XTicks(), (std::vector<float>{21, 24, 27, 30}));
}

TEST(TrendLabels, NumberTexts) {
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
        EXPECT_EQ(TrendModel::YLabel(c.v, c.decimals), c.text) << c.v << " " << c.decimals;

    TrendModel m = makeModel(1, 3);
    m.SetLabelDecimals(-1, 2);
    // X labels use the x label decimals set just above, with trailing zeros dropped.
    EXPECT_EQ(m.XLabel(2.5f), "2.5");
    EXPECT_EQ(m.XLabel(40.0f), "40");
}

TEST(TrendLabels, IndexModeTimesAndTwoLineSplit) {
    // The label times are formatted in local time, so the zone is fixed to UTC for the expected
    // texts to hold on any machine.
    setenv("TZ", "UTC", 1);
    tzset();
    TrendModel m = makeModel(2, 3);
    m.SetTimeAxis(true, "%m-%d-%y %H:%M:%S");
    m.SetXPos(0, 1700000000); // 2023-11-14 22:13:20 UTC
    m.SetXPos(1, 1700000061);
    m.SetXPos(2, 1700003600);
    EXPECT_EQ(m.XLabel(0.0f), "11-14-23 22:13:20");
    // A fractional index is cut down to the sample below it: 1.9 labels sample 1.
    EXPECT_EQ(m.XLabel(1.9f), "11-14-23 22:14:21");
    // Positions outside samples 0 to 2 give an empty label.
    EXPECT_EQ(m.XLabel(-1.0f), "");
    EXPECT_EQ(m.XLabel(3.0f), "");
    std::string up, low;
    // Sample 2 lies 3600 s after sample 0. The split puts the time on the upper line and the date
    // on the lower.
    splitTwoLine(m.XLabel(2.0f), &up, &low);
    EXPECT_EQ(up, "23:13:20");
    EXPECT_EQ(low, "11-14-23");

    m.SetXRange(0, 2);
    m.SetSpan(2);
    m.SetReadoutDecimals(1, 2);
    m.SetNames(1, "RH", "%");
    m.SelectSeries(1);
    m.SetValue(1, 45.678f);
    m.FormatReadout(1);
    EXPECT_EQ(m.st.xReadoutText, "11-14-23 22:14:21");
    // Readout decimals 2 round 45.678 to 45.68, followed by the unit.
    EXPECT_EQ(m.st.seriesReadoutText[1], "45.68 %");
    EXPECT_EQ(m.st.seriesReadoutText[0], "1 "); // no unit, no decimals
}

TEST(TrendLabels, PositionModeReadoutUsesUnitAndDecimals) {
    TrendModel m = makeModel(1, 3);
    m.SetXPos(1, 7);
    m.SetXRange(0, 10);
    m.SetSpan(10);
    m.SetNames(-1, "t", "s");
    m.SetReadoutDecimals(-1, 1);
    // In position mode the readout is the x position with the x unit and x readout decimals: 7
    // with one decimal and "s".
    EXPECT_EQ(m.XReadout(1), "7.0 s");
}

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
