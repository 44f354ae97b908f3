// The live trend of the Communication page: what it draws from the trace, following the newest
// reading, the check boxes, and the page feeding it from a polled emulated logger.
#include "live_trend.h"
#include "logger_emulator.h"
#include "monitor_device_ui.h"
#include "progress_dialog.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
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
        view->initialUpdate(true, 1);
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
