// Rendering checks on the chart's off-screen image and on print pictures.
#include "controls/cell_font.h"
#include "controls/trend_chart.h"
#include "controls/trend_demo_data.h"
#include "controls/trend_render.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using namespace vl;

namespace {

constexpr uint32_t kGreen = 0x00A000; // 0xBBGGRR

QRgb rgb(uint32_t bbggrr) {
    return trendColor(bbggrr).rgb();
}

// A one-series chart of n samples in index mode, range 0..100, with no grid in the way.
struct Chart {
    TrendChart w;
    explicit Chart(int n, float value = 50.0f, int width = 420, int height = 300) {
        const int floats[1] = {3};
        w.resize(width, height);
        w.setRedraw(false);
        w.setTimeAxis(true, "%H:%M");
        w.setDataSize(1, n, floats);
        w.selectSeries(0);
        for (int i = 0; i < n; ++i)
            w.setValue(i, value);
        w.setXRange(0, static_cast<float>(std::max(n - 1, 1)));
        w.setSpan(std::max(n - 1, 1));
        w.setSeriesRange(0, 0, 100);
        w.setTickStep(0, 1000); // only the tick at 0: no grid rows over the curve
        w.setXTickStep(1.0e6f);
        w.setColour(0, kGreen);
        w.setRedraw(true);
    }
    const TrendModel &m() const { return w.model(); }
    int left() const { return m().st.plotRect.left; }
    int row(double v) const { return m().Row(0, v); }
    QRgb at(int x, int y) const { return w.image().pixel(x, y); }
};

} // namespace

TEST(TrendRender, CurvePixelIsInTheSeriesColour) {
    Chart c(11);
    ASSERT_GE(c.m().st.plotWidth, 100);
    const int y = c.row(50.0);
    EXPECT_EQ(c.at(c.left() + 50, y), rgb(kGreen));
    EXPECT_EQ(c.at(c.left() + 50, y - 3), rgb(0xFFFFFF)); // plot background above it
    EXPECT_EQ(c.at(c.left() - 20, y), rgb(0xC0C0C0));     // margin
}

TEST(TrendRender, AlarmLinesAtTheirRowsOnlyWithinTheRange) {
    Chart c(11, 80.0f);
    const float values[2] = {25.0f, 150.0f};
    const uint32_t colours[2] = {0xFF0000, 0x00FFFF};
    const int styles[2] = {kPenSolid, kPenSolid};
    c.w.setAlarms(0, values, colours, styles);
    c.w.enableAlarms(0, true, true);
    const TrendSeries &s = c.m().st.series[0];
    const int y = static_cast<int>((s.pane.bottom - 1) - 25.0 * c.m().yScale(0));
    for (int x : {c.left() + 1, c.left() + 100, s.pane.right - 1})
        EXPECT_EQ(c.at(x, y), rgb(0xFF0000)) << x;
    EXPECT_NE(c.at(c.left() + 100, y - 1), rgb(0xFF0000));
    const QImage &img = c.w.image();
    for (int yy = 0; yy < img.height(); ++yy)
        for (int xx = 0; xx < img.width(); ++xx)
            ASSERT_NE(img.pixel(xx, yy), rgb(0x00FFFF)) << "out-of-range alarm drawn at " << xx << "," << yy;
}

TEST(TrendRender, OneSampleExcursionVisibleAtFullZoomOut) {
    // 32512 samples in about 300 columns: ~100 samples per column.
    Chart c(demo::kDemoSamples, 10.0f);
    c.w.selectSeries(0);
    c.w.setValue(demo::kDemoSpikeSample, 90.0f);
    c.w.refresh();
    const int col = c.m().column(demo::kDemoSpikeSample);
    const int top = c.row(90.0);
    EXPECT_EQ(c.at(col, top), rgb(kGreen));
    EXPECT_EQ(c.at(col, c.row(50.0)), rgb(kGreen)); // the whole rise is drawn
    // Columns away from the spike keep their flat level only.
    EXPECT_NE(c.at(col - 5, c.row(50.0)), rgb(kGreen));
}

// Long windows are reduced through stored per-block extremes of float series; integer series
// visit every sample. Both must draw the same picture, also after a value changes, in windows
// that start and end inside blocks, with ties (the earliest extreme is kept) and spikes.
TEST(TrendRender, BlockReductionDrawsWhatEverySampleGives) {
    const int n = 20000;
    auto value = [](int i) { return static_cast<float>(40 + (i * 7919) % 23 + (i % 997 == 0 ? 50 : 0)); };
    auto make = [&](TrendChart &w, int type) {
        w.resize(600, 300);
        w.setRedraw(false);
        w.setTimeAxis(true, "%H:%M");
        w.setDataSize(1, n, &type);
        w.selectSeries(0);
        for (int i = 0; i < n; ++i)
            w.setValue(i, value(i));
        w.setXRange(0, n - 1);
        w.setSpan(n - 1);
        w.setSeriesRange(0, 0, 100);
        w.setColour(0, kGreen);
        w.setRedraw(true);
    };
    TrendChart floats, ints;
    make(floats, kTypeFloat);
    make(ints, kTypeInt32);
    auto same = [&](const char *what) { EXPECT_TRUE(floats.image() == ints.image()) << what; };
    same("whole test");
    for (const auto &[first, span] : {std::pair{5, 9001}, std::pair{1237, 3333}, std::pair{17, 40}}) {
        for (TrendChart *w : {&floats, &ints}) {
            w->setSpan(span);
            w->scrollBy(first - w->model().st.firstX);
            w->redraw();
        }
        same("window");
    }
    for (TrendChart *w : {&floats, &ints}) {
        w->selectSeries(0);
        w->setValue(6001, 3.0f); // a new low after the first drawing
        w->setSpan(n - 1);
        w->redraw();
    }
    same("after a change");
    for (TrendChart *w : {&floats, &ints}) {
        w->selectSeries(0);
        w->setValue(170, 97.0f); // blocks far apart written between two drawings
        w->setValue(n - 3, 1.0f);
        w->redraw();
    }
    same("after changes at both ends");
    EXPECT_EQ(floats.image().pixel(floats.model().column(6001), floats.model().Row(0, 3.0)), rgb(kGreen));
}

TEST(TrendRender, NegativeExcursionAndLastValueOfAColumnSurvive) {
    Chart c(5000, 50.0f);
    c.w.selectSeries(0);
    c.w.setValue(2500, 5.0f);
    c.w.setValue(2501, 95.0f);
    c.w.refresh();
    const int col = c.m().column(2500);
    ASSERT_EQ(col, c.m().column(2501));
    EXPECT_EQ(c.at(col, c.row(5.0)), rgb(kGreen));
    EXPECT_EQ(c.at(col, c.row(95.0)), rgb(kGreen));
}

TEST(TrendRender, SelectedSampleGetsTheTriangle) {
    Chart c(11);
    c.w.selectSample(5);
    const int x = c.m().column(5), y = c.row(50.0);
    // Triangle pen: black on the white plot, white on a black one, so it shows on both.
    EXPECT_EQ(c.at(x, y - 5), rgb(0x000000));
    EXPECT_EQ(c.at(x - 2, y - 7), rgb(0x000000));
    c.w.setPlotBackground(0x000000);
    EXPECT_EQ(c.at(x, y - 5), rgb(0xFFFFFF));
    EXPECT_EQ(c.at(x - 2, y - 7), rgb(0xFFFFFF));
}

TEST(TrendRender, EmptyChartDrawsFrameButNoCurve) {
    Chart c(0);
    const QImage &img = c.w.image();
    ASSERT_FALSE(img.isNull());
    const TrendRect &p = c.m().st.plotRect;
    EXPECT_EQ(c.at(p.left - 1, p.top + 10), rgb(0x000000));
    for (int y = p.top; y < p.bottom; ++y)
        for (int x = p.left; x < p.right; ++x)
            ASSERT_NE(img.pixel(x, y), rgb(kGreen));
}

TEST(TrendRender, PanesGetSeparatorsAndTheirOwnBackgrounds) {
    TrendChart w;
    w.resize(400, 320);
    demo::fillDemoTrend(w, 200, true);
    w.setPaneBackground(1, 0xE0FFFF);
    const TrendState &st = w.model().st;
    ASSERT_EQ(st.visibleSeriesCount, 8);
    const TrendRect &p0 = st.series[0].pane;
    EXPECT_EQ(w.image().pixel(p0.left + 3, p0.bottom), rgb(st.separatorColor));
    EXPECT_EQ(w.image().pixel(p0.left + 3, p0.bottom + 1), rgb(st.separatorColor));
    const TrendRect &p1 = st.series[1].pane;
    EXPECT_EQ(w.image().pixel(p1.right - 2, p1.top + 1), rgb(0xE0FFFF));
}

TEST(TrendRender, PrintingUsesPaperSettingsAndLeavesTheScreenUnchanged) {
    Chart c(11);
    c.w.setPlotBackground(0x000000);
    c.w.selectSeries(0);
    c.w.setSeriesPen(1, kPenSolid);
    c.w.refresh();
    const QImage screen = c.w.image().copy();
    const TrendState before = c.m().st;
    ASSERT_EQ(c.at(c.left() + 5, c.row(80.0)), rgb(0x000000));

    QImage page(900, 600, QImage::Format_RGB32);
    page.fill(Qt::gray);
    const QRect body(0, 40, 900, 500);
    {
        QPainter p(&page);
        c.w.renderChart(p, makeTrendTitleFont(32),
                        makeCellFont({"Courier New", "Liberation Mono"}, 32, 16, 400), &body);
    }
    // Paper: white plot, black frame, 3-pixel curves.
    TrendModel paper = c.m();
    int curveRows = 0;
    int xMid = 450, yFound = -1;
    for (int y = body.top(); y < body.bottom(); ++y)
        if (page.pixel(xMid, y) == rgb(kGreen)) {
            ++curveRows;
            yFound = y;
        }
    EXPECT_EQ(curveRows, 3);
    ASSERT_GT(yFound, 0);
    EXPECT_EQ(page.pixel(xMid, yFound - 5), rgb(0xFFFFFF)); // just above the curve
    EXPECT_EQ(page.pixel(5, 300), rgb(0xFFFFFF));           // margin is white on paper
    EXPECT_EQ(page.pixel(5, 10), QColor(Qt::gray).rgb());   // nothing outside the body
    // The legend at the foot of the body shows the curve's pen, on white.
    int legendPen = 0;
    for (int y = body.bottom() - 40; y <= body.bottom(); ++y)
        for (int x = 0; x < 100; ++x)
            legendPen += page.pixel(x, y) == rgb(kGreen);
    EXPECT_GT(legendPen, 0);
    EXPECT_EQ(page.pixel(body.right() - 5, body.bottom() - 2), rgb(0xFFFFFF));

    // The screen chart kept every setting and renders the same picture.
    const TrendState &after = c.m().st;
    EXPECT_EQ(after.plotColor, 0x000000u);
    EXPECT_EQ(after.plotRect, before.plotRect);
    EXPECT_EQ(after.marginLeft, before.marginLeft);
    EXPECT_EQ(after.marginBottom, before.marginBottom);
    EXPECT_EQ(after.borderWidth, before.borderWidth);
    EXPECT_EQ(after.style, before.style);
    EXPECT_EQ(after.series[0].penWidth, 1);
    EXPECT_EQ(after.series[0].pane, before.series[0].pane);
    c.w.refresh();
    EXPECT_EQ(c.w.image(), screen);
}

TEST(TrendRender, SmallPlotPaintsOnlyTheBackground) {
    Chart c(11, 50.0f, 150, 70); // plot narrower than 32 pixels high
    ASSERT_LT(c.m().st.plotHeight, 32);
    const QImage shot = c.w.grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, 2), c.w.palette().window().color());
}
