// The live trend of the Communication page: what it draws from the trace, following the newest
// reading, the check boxes, and the page feeding it from a polled emulated logger.
#include "device/logger_emulator.h"
#include "dialogs/progress_dialog.h"
#include "monitor/live_trend.h"
#include "monitor/monitor_device_ui.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>

using namespace vl;

namespace {

MeterStatus status(double celsius, double rh, int co2) {
    MeterStatus s;
    s.primaryReading = static_cast<uint16_t>(std::lround((celsius + 40) * 10));
    s.humidityReading = static_cast<uint16_t>(std::lround(rh * 10));
    s.alarmLow = 400;  // 0 degC
    s.alarmHigh = 700; // 30 degC
    s.humidityAlarmLow = 100;
    s.humidityAlarmHigh = 950;
    s.extraReading = static_cast<uint16_t>(co2);
    s.gasAlarmLimit = 1000;
    return s;
}

// Pixels of one colour inside the columns [left, right] of an image.
int countColour(const QImage &img, QRgb colour, int left = 0, int right = INT_MAX) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = std::max(left, 0); x <= std::min(right, img.width() - 1); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

const QRgb kTempCurve = qRgb(208, 0, 0);
const QRgb kHighAlarm = qRgb(255, 0, 0);

uint32_t bgr(const QColor &c) {
    return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 |
           static_cast<uint32_t>(c.blue()) << 16;
}

// What the user sees of a live trend: its chart's model, picture and layout.
struct TrendView {
    LiveTrend trend;

    const SeriesChartModel &m() const { return trend.chart()->model(); }
    const ChartViewport &vp() const { return m().viewport(); }
    TimeWindow window() const { return vp().window(); }
    const ChartLayout &layout() const { return trend.chart()->chartLayout(); }
    QImage image() const { return trend.chart()->picture(); }
    QScrollBar *scrollBar() const { return trend.chart()->findChild<QScrollBar *>("seriesChartScrollBar"); }
    int columnOf(int64_t ms) const { return columnMap(layout(), window()).column(ms); }
    bool newestVisible() const {
        return m().seriesCount() > 0 && window().end >= m().series(0).lastTime() &&
               window().start <= m().series(0).lastTime();
    }
    // Plot columns of a pane holding a pixel of the colour.
    std::vector<bool> curveColumns(int pane, QRgb colour) const {
        const QImage img = image();
        const QRect &r = layout().panes[size_t(pane)];
        std::vector<bool> out(size_t(img.width()), false);
        for (int x = r.left() + 1; x < r.left() + r.width() - 1; ++x)
            for (int y = r.top() + 1; y < r.top() + r.height() - 1; ++y)
                if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                    out[size_t(x)] = true;
                    break;
                }
        return out;
    }
};

struct TrendBench : TrendView {
    ReadingTrace trace;
    int64_t t = 1765792800;

    TrendBench() {
        trend.resize(900, 360);
        trend.show();
    }
    void add(int n, double base = 20) {
        for (int i = 0; i < n; ++i, ++t)
            trace.append(t, status(base + std::sin(t * 0.3) * 3, 50, 600 + int(t % 50)), 8);
        trend.sync(trace);
    }
};

TEST(LiveTrend, DrawsEveryChannelWithTheAlarmLinesInForce) {
    TrendBench b;
    b.add(30);
    ASSERT_EQ(b.m().seriesCount(), 3);
    EXPECT_EQ(b.trend.sampleCount(), 30);
    EXPECT_EQ(b.m().series(2).name, QStringLiteral("CO2"));
    EXPECT_EQ(b.m().series(2).unit, QStringLiteral("PPM"));
    EXPECT_EQ(b.layout().panes.size(), 3u);
    ASSERT_NE(b.trend.channelBox(0), nullptr);
    EXPECT_EQ(b.trend.channelBox(1)->text(), QString::fromUtf8("Humi(%RH)"));
    // The temperature pane holds its limits 0 and 30: both lines are drawn, the high one red.
    EXPECT_GT(countColour(b.image(), kTempCurve), 30);
    EXPECT_GT(countColour(b.image(), kHighAlarm), 100);
    EXPECT_LE(b.vp().range(0).lo, 0.0);
    EXPECT_GE(b.vp().range(0).hi, 30.0);

    // Hiding a channel takes its curve and its pane off the chart.
    b.trend.channelBox(0)->setChecked(false);
    EXPECT_EQ(countColour(b.image(), kTempCurve), 0);
    EXPECT_FALSE(b.m().series(0).visible);
    EXPECT_EQ(b.layout().panes.size(), 2u);
    // A new reading keeps it hidden.
    b.add(1);
    EXPECT_FALSE(b.m().series(0).visible);
    EXPECT_EQ(countColour(b.image(), kTempCurve), 0);
    b.trend.channelBox(0)->setChecked(true);
    EXPECT_EQ(b.layout().panes.size(), 3u);
    EXPECT_GT(countColour(b.image(), kTempCurve), 30);
}

// The channel boxes name their units while the row has room; in a narrow window they keep
// the names alone rather than being cut.
TEST(LiveTrend, ChannelBoxesDropTheirUnitsRatherThanBeingCut) {
    TrendBench b;
    b.add(3);
    EXPECT_EQ(b.trend.channelBox(1)->text(), QString::fromUtf8("Humi(%RH)"));
    b.trend.resize(420, 360);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(b.trend.channelBox(1)->text(), QStringLiteral("Humi"));
    EXPECT_EQ(b.trend.channelBox(1)->toolTip(), QString::fromUtf8("Humi(%RH)"));
    const QWidget *save = b.trend.saveButton();
    EXPECT_LE(save->geometry().right(), b.trend.width());
    for (int c = 0; c < 3; ++c) {
        const QCheckBox *box = b.trend.channelBox(c);
        EXPECT_GE(box->width(), box->sizeHint().width()) << c;
    }
    b.trend.resize(900, 360);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(b.trend.channelBox(1)->text(), QString::fromUtf8("Humi(%RH)"));
}

TEST(LiveTrend, AGapIsABreakInTheLine) {
    TrendBench b;
    b.trend.setSpan(40);
    b.add(10, 10);
    const int64_t before = (b.t - 1) * 1000;
    b.trace.markGap();
    b.t += 5;
    const int64_t after = b.t * 1000;
    b.add(10, 10);
    EXPECT_EQ(b.trend.sampleCount(), 21); // one gap sample between the two runs
    // No curve pixel between the last reading before the gap and the first after it.
    const std::vector<bool> cols = b.curveColumns(0, kTempCurve);
    const int left = b.columnOf(before), right = b.columnOf(after);
    ASSERT_GT(right - left, 4);
    for (int x = left + 1; x < right; ++x)
        EXPECT_FALSE(cols[size_t(x)]) << x;
    EXPECT_TRUE(cols[size_t(left)]);
    EXPECT_TRUE(cols[size_t(right)]);
}

// The time axis is by time: a pause is drawn as wide as it lasted, and the ticks fall on round
// clock times as far apart in pixels as they are in seconds.
TEST(LiveTrend, APauseIsAsWideAsItLastedAndTicksAreRoundTimes) {
    TrendBench b;
    b.trend.setSpan(60);
    // Readings a second apart, then a 20 s pause (the polling stopped), then more readings.
    b.add(15);
    b.t += 19; // the next reading comes 20 s after the last one
    b.add(15);
    const QRect plot = b.layout().plot;
    const double perSecond = (plot.width() - 1) / (b.window().span() / 1000.0);
    // The widest run of columns without the curve, inside the curve's extent.
    const std::vector<bool> cols = b.curveColumns(0, kTempCurve);
    int first = -1, last = -1, widest = 0, run = 0;
    for (int x = plot.left(); x < plot.left() + plot.width(); ++x) {
        if (!cols[size_t(x)]) {
            ++run;
            continue;
        }
        if (first < 0)
            first = x;
        else
            widest = std::max(widest, run);
        last = x;
        run = 0;
    }
    ASSERT_GE(first, 0);
    // The pause's width: from the column of the reading before it to the one after.
    EXPECT_NEAR(widest + 1, 20 * perSecond, 2.0);
    // Fifteen readings a second apart on either side.
    EXPECT_NEAR(last - first, (14 + 20 + 14) * perSecond, 2.0);
    EXPECT_EQ(last, b.columnOf(b.m().series(0).lastTime()));

    const TimeTicks ticks = timeAxisTicks(b.layout(), b.window(), b.m().dateFormat);
    ASSERT_GE(ticks.ticks.size(), 3u);
    EXPECT_GE(ticks.step, 5);
    for (size_t i = 0; i < ticks.ticks.size(); ++i) {
        EXPECT_EQ(ticks.ticks[i].time % ticks.step, 0) << ticks.ticks[i].clock;
        if (i > 0) {
            EXPECT_NEAR(b.columnOf(ticks.ticks[i].time * 1000) - b.columnOf(ticks.ticks[i - 1].time * 1000),
                        ticks.step * perSecond, 1.0);
        }
    }
}

// Each reading repaints only the newest columns (the picture shifted when the window moved):
// what it shows must be what painting the whole chart shows, pauses and alarm lines included.
TEST(LiveTrend, ANewReadingShowsWhatAFullPaintShows) {
    for (int span : {60, 600, LiveTrend::kAllSpan}) {
        TrendBench b;
        b.trend.setSpan(span);
        b.add(200);
        for (int i = 0; i < 40; ++i) {
            if (i == 20)
                b.t += 25; // a pause
            b.add(1, i % 7 == 0 ? 40 : 20);
            const QImage shown = b.image();
            b.trend.chart()->updateChart();
            ASSERT_EQ(shown, b.image()) << span << " s, reading " << i;
        }
    }
}

TEST(LiveTrend, FollowsTheNewestUntilScrolledBackAndFollowReturns) {
    TrendBench b;
    b.trend.setSpan(60);
    b.add(600);
    EXPECT_TRUE(b.trend.following());
    EXPECT_TRUE(b.newestVisible());
    b.add(5);
    EXPECT_TRUE(b.newestVisible());
    // The newest reading a few columns clear of the frame.
    const int newest = b.columnOf(b.m().series(0).lastTime());
    const int edge = b.layout().plot.left() + b.layout().plot.width() - 1;
    EXPECT_GE(edge - newest, 2);
    EXPECT_LE(edge - newest, 4);
    EXPECT_TRUE(b.curveColumns(0, kTempCurve)[size_t(newest)]);

    ASSERT_NE(b.scrollBar(), nullptr);
    b.scrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_FALSE(b.trend.following());
    const TimeWindow shown = b.window();
    b.add(20);
    EXPECT_EQ(b.window(), shown); // the view stays where the user put it
    EXPECT_FALSE(b.newestVisible());

    b.trend.followButton()->click();
    EXPECT_TRUE(b.trend.following());
    EXPECT_TRUE(b.newestVisible());
    b.add(3);
    EXPECT_TRUE(b.newestVisible());

    // Scrolling forward to the end follows again.
    b.scrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_FALSE(b.trend.following());
    b.scrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_TRUE(b.trend.following());
}

// A one-channel trace filled through the generic append: the first `high` readings still in
// the ring read 50, the others 20.
struct DayBench : TrendView {
    ReadingTrace trace;
    int64_t t = 1765792800;
    uint64_t highUntil = 0; // serial below which readings are high

    DayBench() {
        trace.start(8, {TraceChannel{"Temp", "C", 1, false, false, 0, 0}});
        trend.resize(900, 360);
        trend.show();
    }
    void add(int n) {
        for (int i = 0; i < n; ++i, ++t) {
            const float v = trace.appended() < highUntil ? 50.0f : 20.0f;
            trace.append(t, &v);
        }
        trend.sync(trace);
    }
    SeriesChart *chart() const { return trend.chart(); }
    // Curve pixels in the upper or lower half of the pane, within plot columns [from, to).
    int curvePixels(bool upper, int from, int to) const {
        const QImage img = image();
        const QRect &pane = layout().panes[0];
        const QRgb colour = m().series(0).colour.rgb();
        const int mid = pane.top() + pane.height() / 2;
        int n = 0;
        for (int y = upper ? pane.top() + 1 : mid; y < (upper ? mid : pane.bottom()); ++y)
            for (int x = layout().plot.left() + from; x < layout().plot.left() + to; ++x)
                n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    }
};

TEST(LiveTrend, TheWholeDayIsReachableAndFollowReturnsToTheNewest) {
    DayBench b;
    // The ring has dropped the first 500 readings; the oldest 60 kept read high.
    b.highUntil = 560;
    b.add(static_cast<int>(ReadingTrace::kDayCapacity) + 500);
    ASSERT_EQ(b.trend.sampleCount(), static_cast<int>(ReadingTrace::kDayCapacity));
    EXPECT_TRUE(b.newestVisible());

    // The scroll bar's start is the oldest reading of the day: its high run is drawn at the left.
    b.scrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_FALSE(b.trend.following());
    EXPECT_EQ(b.window().start, b.m().series(0).firstTime());
    EXPECT_NEAR(b.window().span() / 1000.0, 600.0, 1.0); // whole columns of whole ms
    const int xs60 = b.columnOf(b.m().series(0).firstTime() + 59 * 1000) - b.layout().plot.left();
    EXPECT_GT(b.curvePixels(true, 1, xs60 - 2), 0);
    EXPECT_EQ(b.curvePixels(false, 1, xs60 - 2), 0);
    EXPECT_GT(b.curvePixels(false, xs60 + 2, b.layout().plot.width() - 1), 0);

    // Readings coming in leave the view exactly where it was.
    for (int i = 0; i < 90; ++i)
        QTest::keyClick(b.chart(), Qt::Key_Right);
    const TimeWindow shown = b.window();
    ASSERT_GT(shown.start, b.m().series(0).firstTime() + 3600 * 1000);
    b.add(7);
    EXPECT_EQ(b.window(), shown);
    // A chunk dropped with the ring keeps the same times in view.
    b.add(static_cast<int>(LiveTrend::kDropChunk));
    EXPECT_EQ(b.trend.sampleCount(), static_cast<int>(ReadingTrace::kDayCapacity));
    EXPECT_EQ(b.m().series(0).firstTime(), (b.t - int64_t(ReadingTrace::kDayCapacity)) * 1000);
    EXPECT_EQ(b.window(), shown);

    b.trend.followButton()->click();
    EXPECT_TRUE(b.trend.following());
    EXPECT_TRUE(b.newestVisible());
    b.add(1);
    EXPECT_TRUE(b.newestVisible());
}

TEST(LiveTrend, WheelDragAndKeysMoveTheTimeWindowAndStopFollowing) {
    DayBench b;
    b.add(3000);
    b.trend.setSpan(600);
    const int top = b.layout().panes[0].top() + 10;
    const int mid = b.layout().plot.left() + b.layout().plot.width() / 2;
    const int rightEdge = b.layout().plot.left() + b.layout().plot.width() - 1;
    auto wheel = [&](int x, int notches, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWheelEvent e(QPointF(x, top), b.chart()->mapToGlobal(QPointF(x, top)), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(b.chart(), &e);
    };
    auto timeAt = [&](int x) { return timeAtColumn(b.layout(), b.window(), x); };

    // While following, a zoom keeps the newest reading at the right edge.
    wheel(mid, 1);
    EXPECT_TRUE(b.trend.following());
    EXPECT_TRUE(b.newestVisible());
    EXPECT_NEAR(b.window().span() / 1000.0, 480.0, 2.0);
    b.trend.setSpan(600);

    // Scrolled back, zooming in about the middle keeps the reading under the pointer.
    b.scrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    ASSERT_FALSE(b.trend.following());
    const int64_t under = timeAt(mid);
    wheel(mid, 1);
    EXPECT_NEAR(static_cast<double>(timeAt(mid)), static_cast<double>(under), 2000.0);
    EXPECT_FALSE(b.trend.following());
    EXPECT_NEAR(b.trend.span(), 480, 2);
    EXPECT_EQ(b.trend.spanBox()->currentIndex(), -1); // no preset names this span

    // Dragging to the right brings earlier readings in.
    const int64_t before = b.window().start;
    QTest::mousePress(b.chart(), Qt::LeftButton, Qt::NoModifier, QPoint(mid, top));
    QTest::mouseMove(b.chart(), QPoint(mid + 50, top));
    QTest::mouseMove(b.chart(), QPoint(mid + 200, top));
    QTest::mouseRelease(b.chart(), Qt::LeftButton, Qt::NoModifier, QPoint(mid + 200, top));
    const double perColumn = double(b.window().span()) / (b.layout().plot.width() - 1);
    EXPECT_NEAR(double(before - b.window().start), 200 * perColumn, 2 * perColumn);

    // End brings the newest back and follows it with the zoomed span.
    const int64_t zoomed = b.window().span();
    QTest::keyClick(b.chart(), Qt::Key_End);
    EXPECT_TRUE(b.trend.following());
    b.add(30);
    EXPECT_TRUE(b.newestVisible());
    EXPECT_EQ(b.window().span(), zoomed);

    // Zooming out at the right edge while following keeps following.
    wheel(rightEdge, -1);
    EXPECT_TRUE(b.trend.following());
    EXPECT_NEAR(b.window().span() / 1000.0, 600.0, 2.0);
    EXPECT_EQ(b.trend.spanBox()->currentText(), QStringLiteral("10 min"));

    // Fit all shows every reading, and keeps doing so as readings come in.
    QTest::keyClick(b.chart(), Qt::Key_0);
    b.add(10);
    const int oldest = b.columnOf(b.m().series(0).firstTime());
    EXPECT_GE(oldest, b.layout().plot.left());
    EXPECT_LE(oldest, b.layout().plot.left() + 3);
    EXPECT_TRUE(b.newestVisible());
    EXPECT_EQ(b.trend.spanBox()->currentText(), QStringLiteral("All"));
}

TEST(LiveTrend, AValueZoomStaysUntilFollow) {
    DayBench b;
    b.add(120);
    auto range = [&] { return b.vp().range(0).hi - b.vp().range(0).lo; };
    const double fitted = range();
    const QRect pane = b.layout().panes[0];
    const QPoint at(b.layout().plot.left() + 100, pane.center().y());
    auto zoomValues = [&] {
        QWheelEvent e(at, b.chart()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(b.chart(), &e);
    };
    zoomValues();
    const double zoomed = range();
    EXPECT_LT(zoomed, fitted * 0.7);
    b.add(5); // a new reading does not fit the range again
    EXPECT_DOUBLE_EQ(range(), zoomed);
    b.trend.followButton()->click();
    EXPECT_DOUBLE_EQ(range(), fitted);
    // Fit all fits the values too.
    zoomValues();
    EXPECT_LT(range(), fitted * 0.7);
    QTest::keyClick(b.chart(), Qt::Key_0);
    EXPECT_DOUBLE_EQ(range(), fitted);
}

TEST(LiveTrend, TheChartThemeColoursThePlotAndKeepsTheCurvesReadable) {
    DayBench b;
    b.add(120);
    // The plot's own colour covers most of a pane, whatever the theme.
    auto plotShare = [&](QRgb colour) {
        const QImage img = b.trend.chart()->grab().toImage();
        const QRect &p = b.layout().panes[0];
        int n = 0;
        for (int y = p.top(); y <= p.bottom(); ++y)
            for (int x = p.left(); x <= p.right(); ++x)
                n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return double(n) / (p.width() * p.height());
    };
    EXPECT_EQ(b.trend.chartTheme(), ChartTheme::Dark);
    EXPECT_GT(plotShare(qRgb(0, 0, 0)), 0.8);
    b.trend.setChartTheme(ChartTheme::Light);
    EXPECT_GT(plotShare(qRgb(255, 255, 255)), 0.8);
    for (ChartTheme theme : {ChartTheme::Dark, ChartTheme::Light}) {
        b.trend.setChartTheme(theme);
        for (int c = 0; c < b.m().seriesCount(); ++c)
            EXPECT_GE(contrastRatio(bgr(b.m().series(c).colour), chartColours(theme).plot), 3.0);
    }
}

TEST(LiveTrend, ANewTraceReplacesTheChart) {
    TrendBench b;
    // Before any reading the empty pane's time axis shows the present, not the epoch.
    const int64_t now = QDateTime::currentMSecsSinceEpoch();
    EXPECT_GE(b.window().end, now);
    EXPECT_LE(b.window().end, now + 61 * 1000);
    EXPECT_EQ(b.window().span(), 600 * 1000);
    b.add(50);
    b.trace.clear();
    b.trace.append(b.t, status(20, 50, 600), 1);
    b.trend.sync(b.trace);
    EXPECT_EQ(b.trend.sampleCount(), 1);
    EXPECT_EQ(b.m().seriesCount(), 2);
    EXPECT_EQ(b.trend.channelBox(2), nullptr);
    EXPECT_TRUE(b.trend.following());
}

// The page over a session: every good query, polled or asked for, reaches the trend.
struct PageBench {
    ManualClock clock{1765792800};
    EmulatedBus bus{clock};
    QWidget frame;
    MonitorPage *view = new MonitorPage(&frame);
    ProgressDialog *wait = new ProgressDialog(&frame);
    MonitorDeviceUi ui{&frame, view, wait};
    DeviceSession session{bus, ui, clock};

    explicit PageBench(int devType) {
        attachDemoLogger(bus, devType, clock.utcSeconds());
        auto *layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        ui.messageHook = [](const std::string &, MessageIcon) { return MessageAnswer::Ok; };
        view->setStateSource([this] { return monitorStateOf(session); });
        frame.resize(1000, 600);
        view->setRefresh(true, 1);
        frame.show();
    }
    void poll(int n) {
        for (int i = 0; i < n; ++i) {
            clock.sleepMs(1000);
            session.onPollTimer(true, 1);
        }
    }
};

TEST(MonitorTrend, PolledAndManualQueriesFeedTheTrendAndANewConnectionClearsIt) {
    PageBench b(6);
    ASSERT_TRUE(b.session.connectCommand());
    LiveTrend *trend = b.view->liveTrend();
    EXPECT_EQ(trend->sampleCount(), 1);
    EXPECT_EQ(trend->chart()->model().seriesCount(), 6);
    b.poll(20);
    EXPECT_EQ(trend->sampleCount(), 21);
    b.session.refreshQuery(); // a manual query
    EXPECT_EQ(trend->sampleCount(), 22);
    // The demo logger's readings move: the temperature is not one flat value.
    const ChartSeries &temp = trend->chart()->model().series(0);
    double lo = 0, hi = 0;
    ASSERT_TRUE(temp.valueRange({0, temp.size()}, &lo, &hi));
    EXPECT_GT(hi - lo, 0.0);

    b.session.disconnectCommand();
    EXPECT_EQ(trend->sampleCount(), 22); // kept until the next connection
    ASSERT_TRUE(b.session.connectCommand());
    EXPECT_EQ(trend->sampleCount(), 1);
}

TEST(MonitorTrend, SplitterKeepsTheFaceWholeAndItsSizesAreRemembered) {
    QTemporaryDir dir;
    QSettings store(dir.filePath("s.ini"), QSettings::IniFormat);
    QList<int> moved;
    {
        PageBench b(6);
        b.view->setSettingsStore(&store);
        ASSERT_TRUE(b.session.connectCommand());
        QCoreApplication::processEvents();
        const QList<int> sizes = b.view->splitter()->sizes();
        ASSERT_EQ(sizes.size(), 2);
        EXPECT_GE(sizes[0], 300); // model 6's display face is 300 pixels tall
        EXPECT_GE(sizes[1], 150);
        EXPECT_GE(b.view->liveTrend()->chart()->chartLayout().plot.height(), 32);
        b.view->splitter()->setSizes({sizes[0] + 40, sizes[1] - 40});
        emit b.view->splitter()->splitterMoved(sizes[0] + 40, 1);
        moved = b.view->splitter()->sizes();
    }
    PageBench again(6);
    again.view->setSettingsStore(&store);
    QCoreApplication::processEvents();
    EXPECT_EQ(again.view->splitter()->sizes(), moved);
}

TEST(MonitorTrend, SaveReadingsWritesTheChosenTypeAndRemembersTheFolder) {
    QTemporaryDir dir;
    QSettings store(dir.filePath("settings.ini"), QSettings::IniFormat);
    ASSERT_TRUE(QDir(dir.path()).mkpath("sub"));
    const QString csv = dir.filePath("sub/r.csv"), xlsx = dir.filePath("sub/r.xlsx");
    {
        PageBench b(8);
        b.view->setSettingsStore(&store);
        ASSERT_TRUE(b.session.connectCommand());
        b.poll(3);
        QString proposed;
        b.view->savePathHook = [&](const QString &offered, bool *workbook) {
            proposed = offered;
            *workbook = false;
            return csv;
        };
        ASSERT_TRUE(b.view->saveReadings());
        EXPECT_EQ(QFileInfo(proposed).fileName(), "readings.csv");
        std::ifstream in(csv.toStdString(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text, traceCsv(b.session.trace));
        EXPECT_TRUE(text.starts_with("Time,Temp(℃),Humi(%RH),CO2(PPM)\r\n"));

        // The next save starts in the folder of the last one.
        b.view->savePathHook = [&](const QString &offered, bool *workbook) {
            proposed = offered;
            *workbook = true;
            return xlsx;
        };
        ASSERT_TRUE(b.view->saveReadings());
        EXPECT_EQ(proposed, dir.filePath("sub/readings.csv"));
        std::ifstream wb(xlsx.toStdString(), std::ios::binary);
        char magic[2] = {};
        wb.read(magic, 2);
        EXPECT_EQ(std::string(magic, 2), "PK"); // a zip container: the workbook
        EXPECT_FALSE(QFile::exists(xlsx + ".part"));
    }
    // And so does the first save of the next run.
    PageBench next(8);
    next.view->setSettingsStore(&store);
    ASSERT_TRUE(next.session.connectCommand());
    next.poll(3);
    QString proposed;
    next.view->savePathHook = [&](const QString &offered, bool *) {
        proposed = offered;
        return QString(); // Cancel
    };
    EXPECT_FALSE(next.view->saveReadings());
    EXPECT_EQ(proposed, dir.filePath("sub/readings.csv"));
}

} // namespace
