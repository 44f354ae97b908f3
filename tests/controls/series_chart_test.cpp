// The series chart widget, offscreen: what the user's wheel, drag, keys, scroll bar and double
// click do to the visible window and the selection.
#include "controls/series_chart.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

#include <cmath>
#include <limits>

using namespace vl;

namespace {

constexpr int64_t kS = 1000;
constexpr int64_t kNoon = 1765886400000; // 2025-12-16 12:00:00 UTC, in ms

// Two loggers of different starts and intervals: 12:00:00 every 10 s for 3 h, 12:30:05 every
// 37 s for about 2 h; the first one's values rise, the second's stay at 40.
struct ChartFixture : ::testing::Test {
    SeriesChart chart;

    void SetUp() override {
        SeriesChartModel &m = chart.model();
        ChartSeries a, b;
        a.name = QStringLiteral("Temp");
        a.colour = Qt::red;
        b.name = QStringLiteral("Other");
        b.colour = Qt::blue;
        for (int i = 0; i < 1080; ++i)
            a.append(kNoon + i * 10 * kS, static_cast<float>(i % 100));
        for (int i = 0; i < 200; ++i)
            b.append(kNoon + 1805 * kS + i * 37 * kS, 40.0f);
        m.addSeries(a);
        m.addSeries(b);
        chart.resize(900, 500);
        chart.updateChart();
        chart.model().viewport().fitAll();
        chart.updateChart();
    }

    TimeWindow window() const { return chart.model().viewport().window(); }
    const ChartLayout &layout() const { return chart.chartLayout(); }
    int64_t timeAt(int x) const { return timeAtColumn(layout(), window(), x); }
    // One column's worth of time: the most a pixel-based gesture may be off by.
    int64_t columnTime() const { return window().span() / (layout().plot.width() - 1) + 1; }
    QPoint plotPoint(double fx, double fy) const {
        const QRect &p = layout().plot;
        return {p.left() + static_cast<int>(fx * p.width()), p.top() + static_cast<int>(fy * p.height())};
    }

    void wheel(QPoint pos, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWheelEvent e(pos, chart.mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&chart, &e);
    }
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent e(type, pos, chart.mapToGlobal(pos), button, buttons, mods);
        QApplication::sendEvent(&chart, &e);
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, mods);
        const QPoint mid = (from + to) / 2;
        mouse(QEvent::MouseMove, mid, Qt::NoButton, Qt::LeftButton, mods);
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, mods);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, mods);
    }
    void key(int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(&chart, &e);
    }
};

} // namespace

TEST_F(ChartFixture, StartsWithAllOfBothLoggers) {
    EXPECT_EQ(window(), (TimeWindow{kNoon, kNoon + 1079 * 10 * kS}));
    EXPECT_TRUE(chart.findChild<QScrollBar *>()->isHidden());
}

TEST_F(ChartFixture, WheelZoomsTimeAboutTheCursor) {
    for (double fx : {0.1, 0.5, 0.93}) {
        const QPoint pos = plotPoint(fx, 0.5);
        const int64_t under = timeAt(pos.x());
        const int64_t span = window().span();
        // Spans are whole milliseconds a column, so a zoom may be off by up to one.
        const double perColumn = layout().plot.width() - 1;
        wheel(pos, 120); // one notch in
        EXPECT_NEAR(double(window().span()), 0.8 * span, perColumn) << fx;
        EXPECT_NEAR(double(timeAt(pos.x())), double(under), double(columnTime())) << fx;
        wheel(pos, -120); // and back out
        EXPECT_NEAR(double(window().span()), double(span), perColumn) << fx;
    }
}

TEST_F(ChartFixture, CtrlWheelZoomsValuesAboutTheCursorAndLeavesTime) {
    const TimeWindow before = window();
    const QPoint pos = plotPoint(0.5, 0.3);
    const QRect pane = layout().panes[0];
    const ValueRange r0 = chart.model().viewport().range(0);
    const double under = valueAtRow(pane, r0, pos.y());
    wheel(pos, 240, Qt::ControlModifier);
    const ValueRange r1 = chart.model().viewport().range(0);
    EXPECT_TRUE(r1.user);
    EXPECT_NEAR(r1.hi - r1.lo, (r0.hi - r0.lo) * 0.64, 1e-6);
    EXPECT_NEAR(valueAtRow(chart.chartLayout().panes[0], r1, pos.y()), under,
                (r1.hi - r1.lo) / pane.height());
    EXPECT_EQ(window(), before);
}

TEST_F(ChartFixture, DragPansByTheDraggedTime) {
    wheel(plotPoint(0.5, 0.5), 360); // zoomed in, away from both ends
    const TimeWindow before = window();
    const double perPixel = double(before.span()) / (layout().plot.width() - 1);
    drag(plotPoint(0.5, 0.5), plotPoint(0.5, 0.5) + QPoint(120, 10)); // earlier times come in
    EXPECT_NEAR(double(window().start), before.start - 120 * perPixel, 1.0);
    EXPECT_EQ(window().span(), before.span());
    drag(plotPoint(0.6, 0.5), plotPoint(0.6, 0.5) - QPoint(120, 0)); // and back
    EXPECT_NEAR(double(window().start), double(before.start), 2.0);
}

TEST_F(ChartFixture, ShiftDragZoomsToTheRectangle) {
    const QPoint a = plotPoint(0.25, 0.2), b = plotPoint(0.5, 0.7);
    const int64_t t0 = timeAt(a.x()), t1 = timeAt(b.x());
    drag(a, b, Qt::ShiftModifier);
    EXPECT_NEAR(double(window().start), double(t0), 1.0);
    EXPECT_NEAR(double(window().end), double(t1), 1.0);
    EXPECT_TRUE(chart.model().viewport().range(0).user);
}

TEST_F(ChartFixture, HomeFitsAllAndBackspaceRetraces) {
    const TimeWindow all = window();
    const ValueRange range = chart.model().viewport().range(0);
    wheel(plotPoint(0.3, 0.5), 240);
    const TimeWindow zoomed = window();
    drag(plotPoint(0.5, 0.5), plotPoint(0.7, 0.5));
    const TimeWindow panned = window();
    ASSERT_NE(zoomed, all);
    ASSERT_NE(panned, zoomed);

    key(Qt::Key_Home);
    EXPECT_EQ(window(), all);
    key(Qt::Key_Backspace);
    EXPECT_EQ(window(), panned);
    key(Qt::Key_Backspace);
    EXPECT_EQ(window(), zoomed);
    key(Qt::Key_Backspace);
    EXPECT_EQ(window(), all);
    EXPECT_EQ(chart.model().viewport().range(0), range);
}

TEST_F(ChartFixture, KeysPanAndZoomAboutTheMiddle) {
    const TimeWindow all = window();
    key(Qt::Key_Plus);
    const TimeWindow in = window();
    EXPECT_NEAR(double(in.span()), all.span() / 2.0, layout().plot.width() - 1.0);
    key(Qt::Key_Left); // earlier times come in ...
    EXPECT_LT(window().start, in.start);
    key(Qt::Key_Right); // ... and go again
    EXPECT_NEAR(double(window().start), double(in.start), double(columnTime()));
    key(Qt::Key_End);
    EXPECT_EQ(window().end, chart.model().viewport().extent().end);
}

TEST_F(ChartFixture, ScrollBarMovesTheWindowToBothEnds) {
    wheel(plotPoint(0.5, 0.5), 480);
    QScrollBar *bar = chart.findChild<QScrollBar *>();
    ASSERT_FALSE(bar->isHidden());
    bar->setValue(bar->maximum());
    EXPECT_EQ(window().end, chart.model().viewport().extent().end);
    bar->setValue(bar->minimum());
    EXPECT_EQ(window().start, chart.model().viewport().extent().start);
}

TEST_F(ChartFixture, CursorIsAnOverlayOverTheSamePicture) {
    const QImage before = chart.picture();
    const QPoint pos = plotPoint(0.4, 0.5);
    mouse(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(chart.picture(), before); // no curve was painted again
    const QImage shown = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = layout().plot.top(); y < layout().plot.bottom(); ++y)
        differing += shown.pixel(pos.x(), y) != before.pixel(pos.x(), y);
    EXPECT_GT(differing, layout().plot.height() / 2) << "the cursor line is shown";
}

// Keyboard focus shows as a blue frame just outside the plot, on the widget only: the picture
// (and so paper) never has it, and it goes with the focus.
TEST_F(ChartFixture, FocusShowsAFrameAroundThePlot) {
    auto shown = [&] { return chart.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const QRect &plot = layout().plot;
    const QRgb frame = focusFrameColour(chart.style()).rgb();
    auto framed = [&](const QImage &img) {
        int hits = 0;
        for (int x = plot.left(); x <= plot.right(); x += 7)
            hits += img.pixel(x, plot.top() - 1) == frame && img.pixel(x, plot.bottom() + 2) == frame;
        for (int y = plot.top(); y <= plot.bottom(); y += 7)
            hits += img.pixel(plot.left() - 2, y) == frame && img.pixel(plot.right() + 1, y) == frame;
        return hits;
    };
    const QImage before = shown();
    EXPECT_EQ(framed(before), 0);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&chart, &in);
    const QImage focused = shown();
    EXPECT_GT(framed(focused), (plot.width() + plot.height()) / 7) << "the frame goes all round";
    EXPECT_EQ(chart.picture(), before) << "the picture itself has no frame";
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&chart, &out);
    EXPECT_EQ(shown(), before);
}

TEST_F(ChartFixture, DoubleClickSelectsTheNearestSampleOfTheCurveUnderIt) {
    QSignalSpy spy(&chart, &SeriesChart::sampleSelected);
    // On the flat second logger, near its sample 10 (12:36:15).
    const int64_t t = kNoon + 1805 * kS + 10 * 37 * kS;
    const ColumnMap map = columnMap(layout(), window());
    const int x = map.column(t + 5 * kS);
    const int y = valueRow(layout().panes[0], chart.model().viewport().range(0), 40.0) - 2;
    mouse(QEvent::MouseButtonDblClick, QPoint(x, y), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
    EXPECT_EQ(spy.at(0).at(1).toLongLong(), 10);
    EXPECT_EQ(chart.model().selection, (ChartSelection{1, 10}));
}

// A pan by whole columns shifts the picture and paints only what came into view: it must show
// exactly what painting all of it shows, gaps, selection, panes and time labels included.
TEST_F(ChartFixture, PanShowsWhatAFullPaintShows) {
    SeriesChartModel &m = chart.model();
    std::vector<float> values = m.series(0).values();
    for (size_t i = 300; i < 340; ++i)
        values[i] = std::numeric_limits<float>::quiet_NaN();
    m.series(0).setSamples(m.series(0).times(), values);
    m.series(0).alarms.push_back({80.0, Qt::yellow, Qt::DashLine, QStringLiteral("high")});
    m.series(1).alarms.push_back({20.0, Qt::green, Qt::DashDotLine, QStringLiteral("low")});
    m.selection = {1, 20};
    for (int panes : {1, 2}) {
        m.clearAxes();
        ValueAxis left;
        left.autoRange = false;
        left.fixedLo = -10;
        left.fixedHi = 110;
        m.addAxis(left);
        ValueAxis right = left;
        right.side = AxisSide::Right;
        right.pane = panes - 1;
        m.addAxis(right);
        m.series(1).axis = 1;
        chart.updateChart();
        chart.fitAll();
        wheel(plotPoint(0.4, 0.5), 480);
        for (int dx : {1, -7, 40, -120, 3, 200}) {
            chart.panBy(dx);
            const QImage panned = chart.picture();
            chart.updateChart();
            ASSERT_EQ(panned, chart.picture()) << panes << " panes, pan by " << dx;
        }
    }
}

// Backspace and Home return to views shown before, whose pictures are kept: what they show must
// still be what painting the view shows, also after the data changed in between.
TEST_F(ChartFixture, ReturningToAViewShowsWhatAFullPaintShows) {
    auto expectFullPaint = [this](const char *what) {
        const QImage shown = chart.picture();
        chart.updateChart();
        EXPECT_EQ(shown, chart.picture()) << what;
    };
    wheel(plotPoint(0.3, 0.5), 240);
    key(Qt::Key_Backspace);
    expectFullPaint("Backspace");
    wheel(plotPoint(0.6, 0.5), 120);
    key(Qt::Key_Home);
    expectFullPaint("Home");
    wheel(plotPoint(0.6, 0.5), 120);
    chart.model().series(1).append(kNoon + 4 * 3600 * kS, 95.0f); // a new sample, outside the window
    chart.updateChart();
    key(Qt::Key_Backspace);
    expectFullPaint("Backspace after new data");
}

// A live trend's new sample paints only the newest columns, shifted when the window followed it
// by whole columns: the picture must be what painting all of it shows.
TEST(SeriesChartAppend, NewSamplesShowWhatAFullPaintShows) {
    SeriesChart chart;
    chart.resize(700, 400);
    SeriesChartModel &m = chart.model();
    ChartSeries s;
    s.colour = Qt::red;
    s.penWidth = 2;
    s.alarms.push_back({70.0, Qt::yellow, Qt::DashLine, QStringLiteral("high")});
    for (int i = 0; i < 300; ++i)
        s.append(kNoon + i * kS, static_cast<float>(50 + 40 * std::sin(i * 0.2)));
    m.addSeries(s);
    ValueAxis axis;
    axis.autoRange = false;
    axis.fixedLo = -10;
    axis.fixedHi = 110;
    m.addAxis(axis);
    chart.updateChart();
    const int cols = chart.chartLayout().plot.width() - 1;
    ASSERT_GT(cols, 100);
    // One column a second, the newest sample two columns off the right edge.
    m.viewport().setEndMargin(2 * kS);
    m.viewport().setWindow({0, cols * kS});
    m.viewport().setFollow(true);
    chart.updateChart();
    int64_t t = kNoon + 300 * kS;
    auto step = [&](const char *what, int64_t dt, float value) {
        const int64_t before = m.series(0).lastTime();
        t += dt;
        m.series(0).append(t, value);
        chart.updateAppended(before);
        const QImage appended = chart.picture();
        chart.updateChart();
        EXPECT_EQ(appended, chart.picture()) << what << " at " << (t - kNoon) / kS;
    };
    for (int i = 0; i < 5; ++i)
        step("a second", kS, static_cast<float>(20 + 10 * i));
    step("three seconds", 3 * kS, 100.0f);
    step("a gap", kS, std::numeric_limits<float>::quiet_NaN());
    step("after the gap", 4 * kS, 30.0f);
    step("half a second", kS / 2, 60.0f); // the window moves by half a column: all painted
    step("a second more", kS, 65.0f);
    m.viewport().setFollow(false); // a window left alone
    step("not following", kS, 5.0f);
    step("not following again", kS, 95.0f);
}
