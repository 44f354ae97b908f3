// The live trend of the Communication page: what it draws from the trace, following the newest
// reading, the check boxes, and the page feeding it from a polled emulated logger.
#include "controls/trend_render.h"
#include "device/logger_emulator.h"
#include "dialogs/progress_dialog.h"
#include "monitor/live_trend.h"
#include "monitor/monitor_device_ui.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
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

struct TrendBench {
    ReadingTrace trace;
    LiveTrend trend;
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
    const TrendState &st() const { return trend.chart()->state(); }
    QImage image() const { return trend.chart()->image(); }
};

TEST(LiveTrend, DrawsEveryChannelWithTheAlarmLinesInForce) {
    TrendBench b;
    b.add(30);
    ASSERT_EQ(b.st().seriesCount, 3);
    EXPECT_EQ(b.trend.sampleCount(), 30);
    EXPECT_EQ(b.st().series[2].name, "CO2");
    EXPECT_EQ(b.st().series[2].unit, "PPM");
    ASSERT_NE(b.trend.channelBox(0), nullptr);
    EXPECT_EQ(b.trend.channelBox(1)->text(), QString::fromUtf8("Humi(%RH)"));
    // The temperature pane holds its limits 0 and 30: both lines are drawn, the high one red.
    EXPECT_GT(countColour(b.image(), kTempCurve), 30);
    EXPECT_GT(countColour(b.image(), kHighAlarm), 100);

    // Hiding a channel takes its curve off the chart.
    b.trend.channelBox(0)->setChecked(false);
    EXPECT_EQ(countColour(b.image(), kTempCurve), 0);
    EXPECT_FALSE(b.st().series[0].visible);
    // A new reading keeps it hidden.
    b.add(1);
    EXPECT_FALSE(b.st().series[0].visible);
    EXPECT_EQ(countColour(b.image(), kTempCurve), 0);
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
    b.trace.markGap();
    b.t += 5;
    b.add(10, 10);
    EXPECT_EQ(b.trend.sampleCount(), 21); // one gap sample between the two runs
    const auto bands = b.trend.chart()->gapBands();
    ASSERT_EQ(bands.size(), 1u);
    // No curve pixel between the last reading before the gap and the first after it.
    const QImage painted = b.trend.chart()->grab().toImage();
    EXPECT_EQ(countColour(painted, kTempCurve, bands[0].first, bands[0].second), 0);
    EXPECT_GT(countColour(painted, kTempCurve, 0, bands[0].first - 1), 0);
    EXPECT_GT(countColour(painted, kTempCurve, bands[0].second + 1), 0);
}

TEST(LiveTrend, APauseIsAsWideAsItLastedAndTicksAreEvenInTime) {
    TrendBench b;
    b.trend.setSpan(60);
    // Readings 1.3 s apart on average (whole seconds as the trace keeps them), then a 20 s pause.
    for (int i = 0; i < 12; ++i) {
        b.add(1);
        b.t += i % 3 == 0 ? 1 : 0;
    }
    const int64_t beforePause = b.t - 1;
    b.t += 20;
    const int64_t afterPause = b.t;
    b.add(10);
    const TrendModel &m = b.trend.chart()->model();
    const double xs = m.xScale();
    const auto bands = b.trend.chart()->gapBands();
    ASSERT_EQ(bands.size(), 1u);
    const double wide = (afterPause - beforePause) * xs;
    // The painted break runs from the last reading before the pause to the first after it.
    EXPECT_NEAR(bands[0].second - bands[0].first + 2, wide, 2.0);
    const QImage painted = b.trend.chart()->grab().toImage();
    EXPECT_EQ(countColour(painted, kTempCurve, bands[0].first, bands[0].second), 0);
    EXPECT_GT(countColour(painted, kTempCurve, bands[0].second + 1), 0);

    // Ticks on round times, as far apart in pixels as they are in seconds, pause or not.
    const auto ticks = m.timeAxisTicks();
    ASSERT_GE(ticks.size(), 3u);
    for (size_t i = 2; i < ticks.size(); ++i)
        EXPECT_NEAR(ticks[i].x - ticks[i - 1].x, ticks[1].x - ticks[0].x, 1e-9) << i;
    for (const auto &t : ticks) {
        const int64_t time = static_cast<int64_t>(std::llround(m.timeAtX(t.x)));
        EXPECT_EQ(time % 5, 0) << t.text;
    }
}

TEST(LiveTrend, FollowsTheNewestUntilScrolledBackAndFollowReturns) {
    TrendBench b;
    b.trend.setSpan(60);
    b.add(600);
    auto newestVisible = [&] {
        const int n = b.trend.sampleCount();
        return b.st().firstVisible <= n - 1 && b.st().firstVisible + b.st().visibleCount >= n;
    };
    EXPECT_TRUE(b.trend.following());
    EXPECT_TRUE(newestVisible());
    b.add(5);
    EXPECT_TRUE(newestVisible());

    b.trend.chart()->scrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_FALSE(b.trend.following());
    const int first = b.st().firstX;
    b.add(20);
    EXPECT_EQ(b.st().firstX, first); // the view stays where the user put it
    EXPECT_FALSE(newestVisible());

    b.trend.followButton()->click();
    EXPECT_TRUE(b.trend.following());
    EXPECT_TRUE(newestVisible());
    b.add(3);
    EXPECT_TRUE(newestVisible());

    // Scrolling forward to the end follows again.
    b.trend.chart()->scrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_FALSE(b.trend.following());
    b.trend.chart()->scrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_TRUE(b.trend.following());
}

// A one-channel trace filled through the generic append: the first `high` readings still in
// the ring read 50, the others 20.
struct DayBench {
    ReadingTrace trace;
    LiveTrend trend;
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
    LiveTrendChart *chart() const { return trend.chart(); }
    const TrendState &st() const { return trend.chart()->state(); }
    // Curve pixels in the upper or lower half of the pane, within plot columns [from, to).
    int curvePixels(bool upper, int from, int to) const {
        const QImage img = chart()->image();
        const TrendRect &pane = st().series[0].pane;
        const QRgb colour = trendColor(st().series[0].color).rgb();
        const int mid = (pane.top + pane.bottom) / 2;
        int n = 0;
        for (int y = upper ? pane.top : mid; y < (upper ? mid : pane.bottom); ++y)
            for (int x = st().plotRect.left + from; x < st().plotRect.left + to; ++x)
                n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    }
    bool newestVisible() const {
        const int n = trend.sampleCount();
        return st().firstVisible + st().visibleCount >= n;
    }
};

TEST(LiveTrend, TheWholeDayIsReachableAndFollowReturnsToTheNewest) {
    DayBench b;
    // The ring has dropped the first 500 readings; the oldest 60 kept read high.
    b.highUntil = 560;
    b.add(static_cast<int>(ReadingTrace::kDayCapacity) + 500);
    ASSERT_EQ(b.trend.sampleCount(), static_cast<int>(ReadingTrace::kDayCapacity));
    EXPECT_TRUE(b.newestVisible());

    // Home goes to the oldest reading of the day: its high run is drawn at the left.
    QTest::keyClick(b.chart(), Qt::Key_Home);
    EXPECT_FALSE(b.trend.following());
    EXPECT_EQ(b.st().firstVisible, 0);
    const int xs60 = static_cast<int>(60 * b.chart()->model().xScale());
    EXPECT_GT(b.curvePixels(true, 0, xs60 - 2), 0);
    EXPECT_EQ(b.curvePixels(false, 0, xs60 - 2), 0);
    EXPECT_GT(b.curvePixels(false, xs60 + 2, b.st().plotWidth), 0);

    // Readings coming in leave the view exactly where it was, past the scroll bar's steps.
    for (int i = 0; i < 90; ++i)
        QTest::keyClick(b.chart(), Qt::Key_Right);
    const int first = b.st().firstX;
    ASSERT_EQ(first, 90 * 60);
    b.add(7);
    EXPECT_EQ(b.st().firstX, first);
    // A chunk dropped with the ring keeps the same times in view.
    const double shown = b.chart()->model().timeAtX(b.st().firstX + 100);
    b.add(LiveTrend::kDropChunk);
    EXPECT_EQ(b.trend.sampleCount(), static_cast<int>(ReadingTrace::kDayCapacity));
    EXPECT_EQ(b.chart()->model().timeAtX(b.st().firstX + 100), shown);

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
    const int top = b.st().series[0].pane.top + 10;
    const int mid = b.st().plotRect.left + b.st().plotWidth / 2;
    auto wheel = [&](int x, int notches, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWheelEvent e(QPointF(x, top), b.chart()->mapToGlobal(QPointF(x, top)), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(b.chart(), &e);
    };
    auto timeAt = [&](int x) {
        return b.chart()->model().xPos(b.chart()->model().hitTest(x, top).sample, true);
    };

    // Zooming in about the middle keeps the reading under the pointer and leaves the newest out.
    const int64_t under = timeAt(mid);
    wheel(mid, 1);
    EXPECT_EQ(b.st().visibleSpan, 480);
    EXPECT_NEAR(static_cast<double>(timeAt(mid)), static_cast<double>(under), 2.0);
    EXPECT_FALSE(b.trend.following());
    EXPECT_EQ(b.trend.span(), 480);
    EXPECT_EQ(b.trend.spanBox()->currentIndex(), -1); // no preset names this span

    // Dragging to the right brings earlier readings in.
    const int before = b.st().firstX;
    QTest::mousePress(b.chart(), Qt::LeftButton, Qt::NoModifier, QPoint(mid, top));
    QTest::mouseMove(b.chart(), QPoint(mid + 50, top));
    QTest::mouseMove(b.chart(), QPoint(mid + 200, top));
    QTest::mouseRelease(b.chart(), Qt::LeftButton, Qt::NoModifier, QPoint(mid + 200, top));
    EXPECT_NEAR(before - b.st().firstX, 200 / b.chart()->model().xScale(), 2.0);

    // End brings the newest back and follows it with the zoomed span.
    QTest::keyClick(b.chart(), Qt::Key_End);
    EXPECT_TRUE(b.trend.following());
    b.add(30);
    EXPECT_TRUE(b.newestVisible());
    EXPECT_EQ(b.st().visibleSpan, 480);

    // Zooming out at the right edge while following keeps following.
    wheel(b.st().plotRect.left + b.st().plotWidth - 1, -1);
    EXPECT_TRUE(b.trend.following());
    EXPECT_EQ(b.st().visibleSpan, 600);
    EXPECT_EQ(b.trend.spanBox()->currentText(), QStringLiteral("10 min"));

    // Fit all shows every reading, and keeps doing so as readings come in.
    QTest::keyClick(b.chart(), Qt::Key_0);
    b.add(10);
    EXPECT_EQ(b.st().firstVisible, 0);
    EXPECT_TRUE(b.newestVisible());
    EXPECT_EQ(b.trend.spanBox()->currentText(), QStringLiteral("All"));
}

TEST(LiveTrend, AValueZoomStaysUntilFollow) {
    DayBench b;
    b.add(120);
    const float fitted = b.st().series[0].yMax - b.st().series[0].yMin;
    const TrendRect pane = b.st().series[0].pane;
    const QPoint at(b.st().plotRect.left + 100, (pane.top + pane.bottom) / 2);
    auto zoomValues = [&] {
        QWheelEvent e(at, b.chart()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(b.chart(), &e);
    };
    auto range = [&] { return b.st().series[0].yMax - b.st().series[0].yMin; };
    zoomValues();
    const float zoomed = range();
    EXPECT_LT(zoomed, fitted * 0.7f);
    b.add(5); // a new reading does not fit the range again
    EXPECT_FLOAT_EQ(range(), zoomed);
    b.trend.followButton()->click();
    EXPECT_FLOAT_EQ(range(), fitted);
    // Fit all fits the values too.
    zoomValues();
    EXPECT_LT(range(), fitted * 0.7f);
    QTest::keyClick(b.chart(), Qt::Key_0);
    EXPECT_FLOAT_EQ(range(), fitted);
}

TEST(LiveTrend, TheChartThemeColoursThePlotAndKeepsTheCurvesReadable) {
    DayBench b;
    b.add(120);
    // The plot's own colour covers most of a pane, whatever the theme.
    auto plotShare = [&](QRgb colour) {
        const QImage img = b.chart()->grab().toImage();
        const TrendRect &p = b.st().series[0].pane;
        int n = 0;
        for (int y = p.top; y < p.bottom; ++y)
            for (int x = p.left; x < p.right; ++x)
                n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return double(n) / (p.width() * p.height());
    };
    EXPECT_EQ(b.trend.chartTheme(), ChartTheme::Dark);
    EXPECT_GT(plotShare(qRgb(0, 0, 0)), 0.8);
    b.trend.setChartTheme(ChartTheme::Light);
    EXPECT_GT(plotShare(qRgb(255, 255, 255)), 0.8);
    for (ChartTheme theme : {ChartTheme::Dark, ChartTheme::Light}) {
        b.trend.setChartTheme(theme);
        for (int c = 0; c < b.st().seriesCount; ++c)
            EXPECT_GE(contrastRatio(b.st().series[c].color, chartColours(theme).plot), 3.0);
    }
}

TEST(LiveTrend, ANewTraceReplacesTheChart) {
    TrendBench b;
    b.add(50);
    b.trace.clear();
    b.trace.append(b.t, status(20, 50, 600), 1);
    b.trend.sync(b.trace);
    EXPECT_EQ(b.trend.sampleCount(), 1);
    EXPECT_EQ(b.st().seriesCount, 2);
    EXPECT_EQ(b.trend.channelBox(2), nullptr);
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
    EXPECT_EQ(trend->chart()->state().seriesCount, 6);
    b.poll(20);
    EXPECT_EQ(trend->sampleCount(), 21);
    b.session.refreshQuery(); // a manual query
    EXPECT_EQ(trend->sampleCount(), 22);
    // The demo logger's readings move: the temperature is not one flat value.
    const TrendState &st = trend->chart()->state();
    EXPECT_GT(st.series[0].yMax - st.series[0].yMin, 0.0f);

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
        EXPECT_GE(b.view->liveTrend()->chart()->state().plotHeight, 32);
        b.view->splitter()->setSizes({sizes[0] + 40, sizes[1] - 40});
        emit b.view->splitter()->splitterMoved(sizes[0] + 40, 1);
        moved = b.view->splitter()->sizes();
    }
    PageBench again(6);
    again.view->setSettingsStore(&store);
    QCoreApplication::processEvents();
    EXPECT_EQ(again.view->splitter()->sizes(), moved);
}

TEST(MonitorTrend, SaveReadingsWritesTheChosenType) {
    PageBench b(8);
    ASSERT_TRUE(b.session.connectCommand());
    b.poll(3);
    QTemporaryDir dir;
    const QString csv = dir.filePath("r.csv"), xlsx = dir.filePath("r.xlsx");
    b.view->savePathHook = [&](bool *workbook) {
        *workbook = false;
        return csv;
    };
    ASSERT_TRUE(b.view->saveReadings());
    std::ifstream in(csv.toStdString(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, traceCsv(b.session.trace));
    EXPECT_TRUE(text.starts_with("Time,Temp(℃),Humi(%RH),CO2(PPM)\r\n"));

    b.view->savePathHook = [&](bool *workbook) {
        *workbook = true;
        return xlsx;
    };
    ASSERT_TRUE(b.view->saveReadings());
    std::ifstream wb(xlsx.toStdString(), std::ios::binary);
    char magic[2] = {};
    wb.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "PK"); // a zip container: the workbook
    EXPECT_FALSE(QFile::exists(xlsx + ".part"));
}

} // namespace
