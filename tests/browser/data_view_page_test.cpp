// The Data View driven as a user would, offscreen: browse spans and texts, the fill of the
// list and chart with its axis rules, layout, legend, channel boxes, zoom and the list-chart
// link, and record files of every model downloaded from an emulated logger.
#include "browser_fixtures.h"

#include "controls/report_list.h"
#include "controls/series_chart.h"
#include "controls/series_chart_render.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <set>

using namespace vl;
using vlt::signal;

namespace {

// 2015-06-10 14:00:00 UTC (the tests run with TZ=UTC).
constexpr int64_t kJune10At14 = 1433944800;
constexpr int64_t kDay = 86400;

struct FakeHost : DataViewHost {
    bool loaded = false;
    bool openResult = true;
    std::vector<QString> opened, recent;
    std::vector<int> trendPos;
    int captionRefreshes = 0;
    bool recordLoaded() const override { return loaded; }
    bool openRecordFile(const QString &path) override {
        opened.push_back(path);
        return openResult;
    }
    void addRecentFile(const QString &path) override { recent.push_back(path); }
    void refreshCaptionBar() override { ++captionRefreshes; }
    void storeTrendPos(int mode) override { trendPos.push_back(mode); }
    QString recordFileTitle() const override { return QStringLiteral("cold-room"); }
};

// A view that records validation messages instead of opening a box.
class TestView : public DataViewPage {
  public:
    TestView(FakeHost *frame, int64_t *clock, int layoutMode = 1)
        : DataViewPage(nullptr, layoutMode, frame, [clock] { return *clock; }) {
        resize(1000, 700);
    }
    std::vector<QString> messages;

  protected:
    void showValidationMessage(const QString &text) override { messages.push_back(text); }
};

void wheel(QWidget *w, QPoint at, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

QColor bgrColour(uint32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The cursor read-out of channel ch over sample k without the channel's name ("400 PPM"), as it
// reads with the channel shown.
std::string readoutOf(const SeriesChart &chart, int ch, size_t k) {
    SeriesChartModel m = chart.model();
    for (int i = 0; i < m.seriesCount(); ++i)
        m.series(i).visible = i == ch;
    const std::vector<ReadoutItem> items = cursorReadout(m, m.series(ch).times()[k]);
    return items.size() == 2 ? items[1].text.mid(m.series(ch).name.size() + 1).toStdString() : std::string();
}

class DataViewTest : public ::testing::Test {
  protected:
    void load(std::unique_ptr<RecordingData> t) {
        test_ = std::move(t);
        frame_.loaded = true;
        view_.loadTest(test_.get());
    }
    std::string cell(int row, int column) const {
        return view_.recordList()->itemText(row, column).toStdString();
    }
    const ChartSeries &series(int ch) const { return view_.chart()->model().series(ch); }
    // The value range channel ch is drawn against.
    ValueRange range(int ch) const { return view_.chart()->model().viewport().range(static_cast<size_t>(ch)); }
    const ChartLayout &layout() const { return view_.chart()->chartLayout(); }
    // Column of a time (s) in the chart's picture.
    int column(int64_t seconds) const {
        return columnMap(layout(), view_.chart()->model().viewport().window()).column(seconds * 1000);
    }
    // A model-4 test of -12..35 °C with limits -10 and 30: a -20..40 axis.
    void loadColdRoom() {
        MeterParam p = vlt::block(0, 60, 1433000000);
        p.alarmLow = vlt::rawTemperatureLimit(-10);
        p.alarmHigh = vlt::rawTemperatureLimit(30);
        load(vlt::makeTest(4, p, {signal(-12), signal(5), signal(35)}));
    }

    int64_t now_ = kJune10At14;
    FakeHost frame_;
    TestView view_{&frame_, &now_};
    std::unique_ptr<RecordingData> test_;
};

// ---------------------------------------------------------------------------------------------
// Browse filter

TEST_F(DataViewTest, ForwardDaysSelectsTheLastDaysInclusiveAndShowsTheSpanInThePickers) {
    // Hourly from 2015-06-08 14:00 to 2015-06-10 14:00: 49 samples.
    load(vlt::evenTest(1, 49, 3600, static_cast<uint32_t>(kJune10At14 - 2 * kDay)));
    EXPECT_EQ(view_.fields().selectedCount, 49);

    view_.modeButton(BrowseMode::ForwardDays)->click();
    view_.daysEdit()->setText("1");
    view_.browse();
    // 2015-06-09 14:00 .. 2015-06-10 14:00, both ends selected.
    EXPECT_EQ(view_.fields().selectedCount, 25);
    EXPECT_EQ(cell(0, 1), "06-09-15 14:00:00");
    EXPECT_EQ(cell(24, 1), "06-10-15 14:00:00");
    EXPECT_EQ(view_.fields().browseText, "Current date[2015-06-10],forward 1 days");
    EXPECT_EQ(view_.fromPicker()->dateTime().toSecsSinceEpoch(), kJune10At14 - kDay);
    EXPECT_EQ(view_.toPicker()->dateTime().toSecsSinceEpoch(), kJune10At14);
    EXPECT_EQ(
        view_.fields().captionText,
        "SN:SN0001 Test Name:Cold room  Total Records:49 Browse:Current date[2015-06-10],forward 1 days "
        "Records:25");
    EXPECT_EQ(view_.windowTitle().toStdString(), view_.fields().captionText);
    EXPECT_GE(frame_.captionRefreshes, 2);
}

TEST_F(DataViewTest, ForwardMonthsStartsOnTheSameDayAndRollsMissingDaysOver) {
    struct Case {
        const char *now;
        int months;
        const char *start;
    };
    const Case cases[] = {
        {"2015-03-15T10:20:30Z", 3, "2014-12-15T10:20:30Z"},
        {"2015-03-15T10:20:30Z", 15, "2013-12-15T10:20:30Z"},
        {"2015-03-31T08:00:00Z", 1, "2015-03-03T08:00:00Z"}, // no 31 February in 2015
    };
    load(vlt::evenTest(1, 10, 3600, 1420070400));
    for (const Case &c : cases) {
        now_ = QDateTime::fromString(c.now, Qt::ISODate).toSecsSinceEpoch();
        view_.modeButton(BrowseMode::ForwardMonths)->click();
        view_.monthsEdit()->setText(QString::number(c.months));
        view_.browse();
        EXPECT_EQ(view_.fields().fromDate, QDateTime::fromString(c.start, Qt::ISODate).toSecsSinceEpoch())
            << c.now;
        EXPECT_EQ(view_.fields().toDate, now_);
        EXPECT_EQ(view_.fields().browseText, "Current date[" + std::string(c.now).substr(0, 10) +
                                                 "],forward " + std::to_string(c.months) + " months");
    }
}

TEST_F(DataViewTest, DateRangeSelectsWholeLocalDays) {
    // Every 30 minutes from 2015-05-31 23:00: 2015-06-01 holds 48 samples.
    const int64_t may31At23 = 1433113200;
    load(vlt::evenTest(1, 60, 1800, static_cast<uint32_t>(may31At23)));
    view_.modeButton(BrowseMode::DateRange)->click();
    const int64_t june1Noon = may31At23 + 13 * 3600;
    view_.fromPicker()->setDateTime(QDateTime::fromSecsSinceEpoch(june1Noon));
    view_.toPicker()->setDateTime(QDateTime::fromSecsSinceEpoch(june1Noon));
    view_.browse();
    EXPECT_EQ(view_.fields().selectedCount, 48);
    EXPECT_EQ(cell(0, 1), "06-01-15 00:00:00");
    EXPECT_EQ(cell(47, 1), "06-01-15 23:30:00");
    EXPECT_EQ(view_.fields().browseText, "Date from[2015-06-01] to [2015-06-01]");
    // The pickers keep what the user chose.
    EXPECT_EQ(view_.fields().fromDate, june1Noon);

    // A "From" after the "To" selects nothing and empties list and chart.
    view_.fromPicker()->setDateTime(QDateTime::fromSecsSinceEpoch(june1Noon + kDay));
    view_.browse();
    EXPECT_EQ(view_.fields().selectedCount, 0);
    EXPECT_EQ(view_.recordList()->rowCount(), 0);
    EXPECT_FALSE(view_.chart()->model().viewport().hasData());
    EXPECT_FALSE(view_.xZoomBox()->isEnabled());
    EXPECT_FALSE(view_.nodeTagCheck()->isEnabled());
    EXPECT_TRUE(view_.browseButton()->isEnabled());
}

TEST_F(DataViewTest, BoundsAreInclusive) {
    const int64_t start = kJune10At14;
    load(vlt::evenTest(1, 10, 60, static_cast<uint32_t>(start)));
    view_.fillRecords(static_cast<int32_t>(start + 60), static_cast<int32_t>(start + 180));
    EXPECT_EQ(view_.fields().selectedCount, 3);
    view_.fillRecords(static_cast<int32_t>(start + 61), static_cast<int32_t>(start + 179));
    EXPECT_EQ(view_.fields().selectedCount, 1);
}

TEST_F(DataViewTest, RejectedDaysShowTheMessageAndKeepTheSelection) {
    load(vlt::evenTest(1, 49, 3600, static_cast<uint32_t>(kJune10At14 - 2 * kDay)));
    view_.modeButton(BrowseMode::ForwardDays)->click();
    view_.daysEdit()->setText("301");
    view_.browse();
    view_.daysEdit()->setText("two");
    view_.browse();
    EXPECT_EQ(view_.messages,
              (std::vector<QString>{"Enter an integer between 1 and 300.", "Enter an integer."}));
    EXPECT_EQ(view_.fields().selectedCount, 49);
    EXPECT_EQ(view_.fields().browseText, "All");
}

TEST_F(DataViewTest, UpDownArrowsStepAndClamp) {
    struct Case {
        const char *shown;
        int delta; // upper arrow -1, lower arrow +1
        const char *days;
    };
    const Case cases[] = {{"300", -1, "300"}, {"1", 1, "1"}, {"7", -1, "8"}, {"7", 1, "6"}, {"x", -1, "1"}};
    for (const Case &c : cases) {
        view_.daysEdit()->setText(c.shown);
        view_.onDaysUpDown(c.delta);
        EXPECT_EQ(view_.daysEdit()->text().toStdString(), c.days) << c.shown << " " << c.delta;
    }
    view_.monthsEdit()->setText("30");
    view_.onMonthsUpDown(-1);
    EXPECT_EQ(view_.monthsEdit()->text(), "30");
}

TEST_F(DataViewTest, ModeChangeEnablesOnlyTheInputsOfTheMode) {
    view_.modeButton(BrowseMode::ForwardMonths)->click();
    EXPECT_TRUE(view_.monthsEdit()->isEnabled());
    EXPECT_FALSE(view_.daysEdit()->isEnabled());
    EXPECT_FALSE(view_.fromPicker()->isEnabled());
    view_.modeButton(BrowseMode::DateRange)->click();
    EXPECT_TRUE(view_.fromPicker()->isEnabled() && view_.toPicker()->isEnabled());
    EXPECT_FALSE(view_.monthsEdit()->isEnabled());
}

TEST_F(DataViewTest, NoTestLeavesBrowseDisabledAndASecondTestResetsToAll) {
    EXPECT_FALSE(view_.browseButton()->isEnabled());
    EXPECT_EQ(view_.recordList()->columnCount(), 0);

    load(vlt::evenTest(1, 49, 3600, static_cast<uint32_t>(kJune10At14 - 2 * kDay)));
    view_.setExportPath("/tmp/x.txt");
    view_.modeButton(BrowseMode::ForwardDays)->click();
    view_.browse();
    ASSERT_EQ(view_.fields().selectedCount, 25);

    load(vlt::evenTest(4, 30, 3600, static_cast<uint32_t>(kJune10At14 - 10 * kDay)));
    EXPECT_TRUE(view_.modeButton(BrowseMode::All)->isChecked());
    EXPECT_FALSE(view_.daysEdit()->isEnabled());
    EXPECT_EQ(view_.fields().selectedCount, 30);
    EXPECT_EQ(view_.recordList()->rowCount(), 30);
    EXPECT_EQ(view_.fields().browseText, "All");
    EXPECT_TRUE(view_.fields().exportPath.empty());
    EXPECT_EQ(view_.fields().captionText,
              "SN:SN0001 Test Name:Cold room  Total Records:30 Browse:All Records:30");
}

TEST_F(DataViewTest, WrappedCycleMemoryDatesTheFirstHeldSampleAfterTheSkippedOnes) {
    // Model 2, cycle recording wrapped once, 42 samples into the new round, every 10 s, zone +60 min.
    MeterParam p = vlt::block(42, 10, 1433000000);
    p.modelWord1 = 1;
    p.totalRecords = 0xFFFF;
    p.timeZoneMinutes = 60;
    load(vlt::makeTest(2, p, std::vector<LoggerSignals>(kCycleMemorySamples, signal(20)), true));
    EXPECT_EQ(view_.fields().recordCount, 21378);
    EXPECT_EQ(view_.recordTable().times[0], 1433000000 + 10 * 42 + 3600);
    EXPECT_EQ(view_.recordList()->rowCount(), 21378);
}

TEST_F(DataViewTest, DocumentUpdateOpensThePathThroughTheFrame) {
    view_.onDocumentUpdated(QString());
    EXPECT_TRUE(frame_.opened.empty());
    view_.onDocumentUpdated("/data/a.QDRec");
    frame_.openResult = false;
    view_.onDocumentUpdated("/data/b.QDRec");
    EXPECT_EQ(frame_.opened.size(), 2u);
    EXPECT_EQ(frame_.recent, (std::vector<QString>{"/data/a.QDRec"}));
}

// ---------------------------------------------------------------------------------------------
// Record list and trend fill

TEST_F(DataViewTest, TemperatureAxisRoundsToTensAndIncludesTheLimits) {
    std::vector<LoggerSignals> v;
    for (int i = 0; i <= 64; ++i)
        v.push_back(signal(18.0 + i * 0.1, 55));
    load(vlt::makeTest(1, vlt::block(0, 60, 1433000000), v));
    EXPECT_FLOAT_EQ(view_.fields().axisMin[0], 0);
    EXPECT_FLOAT_EQ(view_.fields().axisMax[0], 60);
    EXPECT_FLOAT_EQ(range(0).lo, 0);
    EXPECT_FLOAT_EQ(range(0).hi, 60);
    // Dew point cell of 21.3 degC / 55 %RH.
    load(vlt::makeTest(1, vlt::block(0, 60, 1433000000), {signal(21.3, 55)}));
    EXPECT_EQ(cell(0, 2), "21.3");
    EXPECT_EQ(cell(0, 4), "11.9");
    EXPECT_EQ(view_.recordList()->columnTitle(2).toStdString(), "Temp(℃)");
}

TEST_F(DataViewTest, NegativeTemperaturesFallToTheNextBucket) {
    MeterParam p = vlt::block(0, 60, 1433000000);
    p.alarmLow = vlt::rawTemperatureLimit(-10);
    p.alarmHigh = vlt::rawTemperatureLimit(30);
    load(vlt::makeTest(4, p, {signal(-12), signal(5), signal(35)}));
    EXPECT_FLOAT_EQ(view_.fields().axisMin[0], -20);
    EXPECT_FLOAT_EQ(view_.fields().axisMax[0], 40);

    // Y zoom 2x: half of -20..40, centred on the data's middle (-12..35 -> 11.5), on a nice
    // step; a resize or a layout click keeps it, as the box still says.
    view_.yZoomBox()->setCurrentIndex(3);
    view_.onYZoomChanged(3);
    EXPECT_FLOAT_EQ(range(0).lo, -3.5f);
    EXPECT_FLOAT_EQ(range(0).hi, 26.5f);
    view_.resize(900, 650);
    view_.layoutButton(0)->click();
    EXPECT_EQ(view_.yZoomBox()->currentIndex(), 3);
    EXPECT_FLOAT_EQ(range(0).lo, -3.5f);
    EXPECT_FLOAT_EQ(range(0).hi, 26.5f);
    // A new fill restores both zoom boxes.
    view_.browse();
    EXPECT_EQ(view_.yZoomBox()->currentIndex(), 0);
    EXPECT_EQ(view_.xZoomBox()->currentIndex(), 3);
    EXPECT_FLOAT_EQ(range(0).hi, 40);
}

TEST_F(DataViewTest, GasAxesAndThreeGroupMerge) {
    // CO2 400..900 ppm with a 1000 ppm limit.
    MeterParam p = vlt::block(0, 60, 1433000000);
    p.setGasAlarmLimit(1000);
    load(vlt::makeTest(8, p, {signal(20, 40, 400), signal(22, 60, 900)}));
    EXPECT_FLOAT_EQ(range(7).lo, 300);
    EXPECT_FLOAT_EQ(range(7).hi, 1000);
    auto showAll = [this] {
        for (size_t k = 0; k < view_.channelSlotMap().size(); ++k)
            if (!view_.channelCheck(static_cast<int>(k))->isChecked())
                view_.channelCheck(static_cast<int>(k))->click();
    };
    showAll();
    const SeriesChartModel &m = view_.chart()->model();
    // Temperature and CO2 alone: one pane, a scale on each side.
    for (int k : {1, 2})
        view_.channelCheck(k)->click();
    EXPECT_EQ(m.paneCount(), 1);
    EXPECT_TRUE(m.axis(0).labelled);
    EXPECT_EQ(m.axis(0).side, AxisSide::Left);
    EXPECT_TRUE(m.axis(7).labelled);
    EXPECT_EQ(m.axis(7).side, AxisSide::Right);
    // With every channel shown, the dew point reads on the temperature's scale, and humidity
    // and CO2 each on their own: three scales, a pane each.
    showAll();
    EXPECT_EQ(m.axisOf(2), 0);
    EXPECT_EQ(m.paneCount(), 3);
    for (int ch : {0, 1, 7})
        EXPECT_TRUE(m.axis(ch).labelled) << ch;
    // Temperature 0..60 and humidity 0..80 share one range.
    EXPECT_FLOAT_EQ(view_.fields().axisMax[0], 80);
    EXPECT_FLOAT_EQ(view_.fields().axisMax[1], 80);
    EXPECT_FLOAT_EQ(view_.fields().axisMin[0], view_.fields().axisMin[1]);
    EXPECT_EQ(view_.recordList()->columnTitle(5).toStdString(), "CO2(PPM)");
    // The high limit's line alone.
    ASSERT_EQ(series(7).alarms.size(), 1u);
    EXPECT_EQ(series(7).alarms[0].value, 1000);

    // HCHO 0.03..0.08 mg/m3 with a 0.10 limit: 0..1.
    MeterParam h = vlt::block(0, 60, 1433000000);
    h.setGasAlarmLimit(10);
    load(vlt::makeTest(11, h, {signal(20, 40, 0.03), signal(20, 40, 0.08)}));
    EXPECT_FLOAT_EQ(range(7).lo, 0);
    EXPECT_FLOAT_EQ(range(7).hi, 1);
    EXPECT_EQ(view_.recordList()->columnTitle(5).toStdString(), "HCHO(mg/m3)");
    EXPECT_EQ(series(7).decimals, 2);

    // Model 5: the pressure has a scale of its own.
    load(vlt::makeTest(5, vlt::block(0, 60, 1433000000), {signal(20), signal(21)}));
    showAll();
    EXPECT_TRUE(m.axis(3).labelled);
    EXPECT_FALSE(m.axis(7).labelled);
    EXPECT_FLOAT_EQ(view_.fields().axisMax[0], view_.fields().axisMax[1]);
}

TEST_F(DataViewTest, TimeAxisOfSmallAndLargeSelections) {
    // 1x is the whole selection, from its first sample's time to its last.
    for (int samples : {2, 601, 1000}) {
        load(vlt::evenTest(1, samples, 60, 1433000000));
        const SeriesChartModel &m = view_.chart()->model();
        const TimeWindow w = m.viewport().window();
        EXPECT_EQ(w.start, int64_t{1433000000} * 1000) << samples;
        EXPECT_EQ(w.end, (int64_t{1433000000} + (samples - 1) * 60) * 1000) << samples;
        EXPECT_EQ(m.series(0).size(), static_cast<size_t>(samples));
    }
    // Values and times reach the chart.
    EXPECT_EQ(series(0).times()[999], (int64_t{1433000000} + 999 * 60) * 1000);
    EXPECT_NEAR(series(0).values()[999], 20.0, 0.05);
}

TEST_F(DataViewTest, XZoomFromTheWholeSelection) {
    auto span = [this] { return view_.chart()->model().viewport().window().span(); };
    load(vlt::evenTest(1, 2, 60, 1433000000));
    view_.onXZoomChanged(6);
    EXPECT_EQ(span(), 6000);
    load(vlt::evenTest(1, 601, 60, 1433000000));
    view_.onXZoomChanged(4);
    EXPECT_EQ(span(), 300 * 60 * 1000);
    EXPECT_EQ(view_.xZoomBox()->currentIndex(), 4);
    // Zooming out past the whole selection shows the whole selection.
    view_.onXZoomChanged(0);
    EXPECT_EQ(span(), 600 * 60 * 1000);
    EXPECT_EQ(view_.xZoomBox()->currentIndex(), 0);
}

TEST_F(DataViewTest, AirDensityModelShowsNineColumnsWithThreeDecimals) {
    load(vlt::makeTest(6, vlt::block(0, 60, 1433000000), {signal(20, 50)}));
    ASSERT_EQ(view_.recordList()->columnCount(), 9);
    EXPECT_EQ(view_.recordList()->columnTitle(4).toStdString(), "AirDensity(kg/m3)");
    EXPECT_EQ(view_.recordList()->columnWidth(4), 120);
    EXPECT_EQ(cell(0, 4).find('.'), cell(0, 4).size() - 4);
    EXPECT_EQ(view_.printSources().columnCount, 9);
    EXPECT_EQ(view_.printSources().columnWidths[4], 120);
}

// ---------------------------------------------------------------------------------------------
// Layout, legend and view controls

int paintLegend(DataViewPage &view) {
    QImage image(view.size(), QImage::Format_RGB32);
    QPainter p(&image);
    view.paintLegend(p);
    return view.legendRowsDrawn();
}

TEST_F(DataViewTest, LegendRowsAndCheckBoxesFollowTheModel) {
    const int pitch = view_.channelCheck(1)->y() - view_.channelCheck(0)->y();
    load(vlt::makeTest(8, vlt::block(0, 60, 1433000000), {signal(20, 40, 500)}));
    EXPECT_EQ(paintLegend(view_), 9);
    EXPECT_EQ(view_.legendFrame()->height(), 9 * pitch + 4);
    for (int k = 0; k < kChannelCount; ++k)
        EXPECT_EQ(view_.channelCheck(k)->isHidden(), k >= 4) << k;

    load(vlt::makeTest(7, vlt::block(0, 60, 1433000000), {signal(20, 40, 60)}));
    EXPECT_EQ(paintLegend(view_), 3);
    EXPECT_EQ(view_.legendFrame()->height(), 3 * pitch + 4);
    EXPECT_FALSE(view_.channelCheck(0)->isHidden());
    EXPECT_TRUE(view_.channelCheck(1)->isHidden());
}

TEST_F(DataViewTest, TheLastCheckedChannelStaysOn) {
    load(vlt::evenTest(1, 5, 60, 1433000000));
    ASSERT_TRUE(view_.channelCheck(0)->isChecked());
    view_.channelCheck(0)->click();
    EXPECT_TRUE(view_.channelCheck(0)->isChecked());
    EXPECT_TRUE(series(0).visible);

    // Humidity on, temperature off: only the humidity curve is drawn.
    view_.channelCheck(1)->click();
    view_.channelCheck(0)->click();
    EXPECT_FALSE(series(0).visible);
    EXPECT_TRUE(series(1).visible);
    EXPECT_FALSE(series(2).visible);

    // A model with one channel: the remembered humidity box lies beyond it, temperature is shown.
    load(vlt::evenTest(4, 5, 60, 1433000000));
    EXPECT_TRUE(view_.channelCheck(0)->isChecked());
    EXPECT_TRUE(series(0).visible);
    EXPECT_FALSE(series(1).visible);
}

TEST_F(DataViewTest, LayoutButtonsArrangeThePanesAndStoreTheChoice) {
    view_.show();
    load(vlt::evenTest(1, 20, 60, 1433000000));
    // Where a pane lies on the page.
    const auto onPage = [this](QWidget *w) { return QRect(w->mapTo(&view_, QPoint(0, 0)), w->size()); };
    const QRect form = onPage(view_.findChild<QWidget *>(QStringLiteral("DataViewForm")));
    view_.layoutButton(0)->click();
    QApplication::processEvents();
    QRect records = onPage(view_.recordList()), params = onPage(view_.paramList()),
          chart = onPage(view_.chart());
    // The lists above each other, left of the chart, which reaches the page's right edge.
    EXPECT_GE(records.left(), form.right());
    EXPECT_EQ(params.left(), records.left());
    EXPECT_GT(params.top(), records.bottom());
    EXPECT_GT(chart.left(), records.right());
    EXPECT_EQ(chart.right(), view_.width() - 1);
    EXPECT_GT(records.height(), params.height()) << "three fifths to the records";
    EXPECT_EQ(frame_.trendPos, (std::vector<int>{0}));

    view_.layoutButton(1)->click();
    QApplication::processEvents();
    records = onPage(view_.recordList());
    params = onPage(view_.paramList());
    chart = onPage(view_.chart());
    // The lists side by side above the chart, which spans the pane area to the bottom.
    EXPECT_EQ(params.top(), records.top());
    EXPECT_GT(params.left(), records.right());
    EXPECT_GT(chart.top(), records.bottom());
    EXPECT_EQ(chart.left(), records.left());
    EXPECT_EQ(chart.bottom(), view_.height() - 1);
    EXPECT_EQ(frame_.trendPos, (std::vector<int>{0, 1}));

    // Trend only: the chart takes the pane area in panes, the axes in five parts.
    view_.listCheck()->click();
    QApplication::processEvents();
    EXPECT_TRUE(view_.recordList()->isHidden());
    chart = onPage(view_.chart());
    EXPECT_EQ(chart.top(), records.top());
    EXPECT_EQ(chart.left(), records.left());
    EXPECT_EQ(chart.bottom(), view_.height() - 1);
    // A pane for each shown channel, each with its own labelled axis.
    view_.channelCheck(1)->click();
    EXPECT_EQ(view_.chart()->model().paneCount(), 2);
    EXPECT_TRUE(view_.chart()->model().axis(1).labelled);
    EXPECT_EQ(view_.chart()->model().axis(1).side, AxisSide::Left);

    // List only.
    view_.listCheck()->click();
    view_.trendCheck()->click();
    EXPECT_TRUE(view_.chart()->isHidden());
    EXPECT_FALSE(view_.recordList()->isHidden());
    EXPECT_EQ(view_.chart()->model().paneCount(), 1);

    // Neither: no pane is left standing.
    view_.listCheck()->click();
    EXPECT_TRUE(view_.chart()->isHidden());
    EXPECT_TRUE(view_.recordList()->isHidden());
    EXPECT_TRUE(view_.paramList()->isHidden());
}

TEST_F(DataViewTest, ListAndChartSelectEachOther) {
    view_.show();
    load(vlt::evenTest(1, 20, 60, 1433000000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));

    // Double click on row 7 selects sample 7 in the chart.
    ReportList *list = view_.recordList();
    list->scrollToTop();
    const QRect cellRect = list->visualRect(list->listModel()->index(7, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellRect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cellRect.center());
    EXPECT_EQ(view_.chart()->model().selection.sample, 7);

    // Double click on the chart's sample 12 selects row 12.
    SeriesChart *chart = view_.chart();
    const int x = column(1433000000 + 12 * 60);
    const int y = layout().panes[0].center().y();
    QTest::mouseDClick(chart, Qt::LeftButton, {}, QPoint(x, y));
    EXPECT_EQ(list->currentIndex().row(), 12);
    EXPECT_TRUE(list->selectionModel()->isRowSelected(12, {}));
}

TEST_F(DataViewTest, NodeTagAndPrintHandOff) {
    std::optional<PrintCommand> requested;
    QObject::connect(&view_, &DataViewPage::printRequested, [&](PrintCommand c) { requested = c; });
    view_.requestPrint(PrintCommand::Preview);
    EXPECT_EQ(requested, std::nullopt);

    load(vlt::evenTest(1, 20, 60, 1433000000));
    view_.nodeTagCheck()->click();
    EXPECT_EQ(series(0).markerRadius, 3);
    view_.requestPrint(PrintCommand::Preview);
    EXPECT_EQ(requested, PrintCommand::Preview);
    const DataViewPrintJob job = view_.beginPrintJob();
    EXPECT_TRUE(job.hasInfoLine1);
    EXPECT_EQ(job.infoLine1.toStdString(), view_.fields().captionText);
    EXPECT_TRUE(job.hasChart);
    EXPECT_EQ(job.footerText, "Print Time:2015-06-10 14:00  Data File:cold-room.QDRec");
    EXPECT_EQ(view_.printSources().list, view_.recordList());
    EXPECT_EQ(view_.printSources().listSource->rowCount(), 20);
    EXPECT_EQ(view_.printSources().columnCount, 5);
}

// ---------------------------------------------------------------------------------------------
// Record files of every model, downloaded from an emulated logger

class EveryModel : public ::testing::TestWithParam<int> {};

TEST_P(EveryModel, DownloadedRecordFileShowsListParametersChartAndLegend) {
    const int model = GetParam();
    vlt::TempDir dir;
    const std::string path = dir.file("model" + std::to_string(model) + ".QDRec");
    ASSERT_TRUE(vlt::downloadRecordFile(model, path));
    auto buffer = std::make_unique<DownloadBuffer>();
    auto test = std::make_unique<RecordingData>();
    ASSERT_EQ(loadRecordFile(path, *buffer, *test).model, model);

    int64_t now = 1700000000;
    FakeHost frame;
    frame.loaded = true;
    TestView view(&frame, &now);
    view.loadTest(test.get());
    const int n = view.fields().recordCount;
    EXPECT_GT(n, 0);
    EXPECT_EQ(view.fields().selectedCount, n);
    EXPECT_EQ(view.recordList()->rowCount(), n);
    EXPECT_EQ(view.recordList()->columnCount(), 2 + static_cast<int>(view.channelSlotMap().size()));
    EXPECT_GT(view.paramList()->rowCount(), 5);
    EXPECT_EQ(view.chart()->model().series(0).size(), static_cast<size_t>(n));
    EXPECT_EQ(paintLegend(view), legendRows(model));
    for (int ch = 0; ch < kChannelCount; ++ch)
        EXPECT_GT(view.fields().axisMax[ch], view.fields().axisMin[ch]) << "channel " << ch;

    // Every shown channel's axis holds all of its data, and 1x shows the whole test.
    const SeriesChartModel &m = view.chart()->model();
    for (int ch : view.channelSlotMap()) {
        float lo = INFINITY, hi = -INFINITY;
        for (const auto &row : view.recordTable().values)
            if (std::isfinite(row[ch])) {
                lo = std::min(lo, row[ch]);
                hi = std::max(hi, row[ch]);
            }
        EXPECT_LE(m.viewport().range(static_cast<size_t>(ch)).lo, lo) << "channel " << ch;
        EXPECT_GE(m.viewport().range(static_cast<size_t>(ch)).hi, hi) << "channel " << ch;
    }
    const TimeWindow w = m.viewport().window();
    EXPECT_EQ(m.series(0).rangeBetween(w.start, w.end).size(), static_cast<size_t>(n));
    // The read-out shows the list's digits and its strip stays on the chart.
    EXPECT_GE(view.chart()->chartLayout().readout.left(), 0);
    const int firstCh = view.channelSlotMap()[0];
    const std::string list = view.recordList()->itemText(0, 2).toStdString();
    const std::string readout = readoutOf(*view.chart(), firstCh, 0);
    if (list.find('.') != std::string::npos) {
        EXPECT_EQ(readout.substr(0, list.size()), list) << readout;
    }
}

// Every channel of the model shown, with the list and without: each curve is drawn against a
// labelled scale of its own unit (a differential pressure never reads on the noise's numbers),
// no pane side carries two scales, and every scale holds its curves' samples.
TEST_P(EveryModel, EveryShownCurveReadsAgainstALabelledScaleOfItsUnit) {
    const int model = GetParam();
    vlt::TempDir dir;
    const std::string path = dir.file("model" + std::to_string(model) + ".QDRec");
    ASSERT_TRUE(vlt::downloadRecordFile(model, path));
    auto buffer = std::make_unique<DownloadBuffer>();
    auto test = std::make_unique<RecordingData>();
    ASSERT_EQ(loadRecordFile(path, *buffer, *test).model, model);
    int64_t now = 1700000000;
    FakeHost frame;
    frame.loaded = true;
    TestView view(&frame, &now);
    view.loadTest(test.get());
    for (size_t k = 0; k < view.channelSlotMap().size(); ++k)
        if (!view.channelCheck(static_cast<int>(k))->isChecked())
            view.channelCheck(static_cast<int>(k))->click();
    for (bool list : {true, false}) {
        SCOPED_TRACE(list ? "list and trend" : "trend only");
        if (view.listCheck()->isChecked() != list)
            view.listCheck()->click();
        const SeriesChartModel &m = view.chart()->model();
        std::set<std::pair<int, AxisSide>> sides;
        for (int a = 0; a < m.axisCount(); ++a) {
            if (m.axis(a).labelled) {
                EXPECT_TRUE(sides.insert({m.axis(a).pane, m.axis(a).side}).second) << "axis " << a;
            }
        }
        for (int ch : view.channelSlotMap()) {
            const ChartSeries &s = m.series(ch);
            ASSERT_TRUE(s.visible) << ch;
            const int a = m.axisOf(ch);
            EXPECT_TRUE(m.axis(a).labelled) << "channel " << ch;
            EXPECT_EQ(s.unit, m.series(a).unit) << "channel " << ch << " on the scale of " << a;
            double lo = 0, hi = 0;
            if (s.valueRange(s.rangeBetween(s.firstTime(), s.lastTime()), &lo, &hi)) {
                const ValueRange r = m.viewport().range(static_cast<size_t>(a));
                EXPECT_LE(r.lo, lo) << "channel " << ch;
                EXPECT_GE(r.hi, hi) << "channel " << ch;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, EveryModel, ::testing::Range(1, kModelCount + 1));

// ---------------------------------------------------------------------------------------------
// Faults met by a new user

TEST_F(DataViewTest, YZoomKeepsTheCurveInViewOnEveryAxis) {
    std::vector<LoggerSignals> v;
    for (int i = 0; i <= 20; ++i)
        v.push_back(signal(20, 46 + i));
    load(vlt::makeTest(1, vlt::block(0, 60, 1433000000), v));
    ASSERT_FLOAT_EQ(range(1).hi, 80);
    view_.onYZoomChanged(3);
    EXPECT_LE(range(1).lo, 46);
    EXPECT_GE(range(1).hi, 66);
    EXPECT_FLOAT_EQ(range(1).hi - range(1).lo, 40);

    // A sound model: the zoom box works on its one channel.
    MeterParam p = vlt::block(0, 60, 1433000000);
    p.alarmLow = 300;
    p.alarmHigh = 900;
    load(vlt::makeTest(7, p, {signal(0, 0, 55), signal(0, 0, 65)}));
    EXPECT_TRUE(view_.yZoomBox()->isEnabled());
    const float before = range(5).hi - range(5).lo;
    view_.onYZoomChanged(3);
    EXPECT_FLOAT_EQ(range(5).hi - range(5).lo, before / 2);
    EXPECT_LE(range(5).lo, 55);
    EXPECT_GE(range(5).hi, 65);
}

TEST_F(DataViewTest, FahrenheitHumidityReadsAgainstTheSharedAxis) {
    MeterParam p = vlt::block(0, 60, 1433000000);
    p.unitFlags = 1; // degF
    load(vlt::makeTest(5, p, {signal(35, 50), signal(40, 60)}));
    // 104 degF puts the shared axis at 110; humidity must be drawn against the same scale.
    EXPECT_GT(view_.fields().axisMax[0], 100);
    EXPECT_FLOAT_EQ(range(1).hi, range(0).hi);
    EXPECT_FLOAT_EQ(range(1).lo, range(0).lo);
}

TEST_F(DataViewTest, NothingCarriesOverFromTheTestBefore) {
    MeterParam h = vlt::block(0, 60, 1433000000);
    h.setGasAlarmLimit(10);
    load(vlt::makeTest(11, h, {signal(20, 40, 0.03)}));
    EXPECT_EQ(series(7).decimals, 2);
    load(vlt::makeTest(8, vlt::block(0, 60, 1433000000), {signal(20, 40, 400)}));
    EXPECT_EQ(series(7).decimals, 0);
    EXPECT_EQ(readoutOf(*view_.chart(), 7, 0), "400 PPM");
}

TEST_F(DataViewTest, PickersStartOnTheRecordAndAnEmptySelectionSaysSo) {
    view_.show();
    // Ten samples an hour apart from 2015-06-01 00:00 UTC.
    load(vlt::evenTest(1, 10, 3600, 1433116800));
    EXPECT_EQ(view_.fromPicker()->dateTime().toSecsSinceEpoch(), 1433116800);
    EXPECT_EQ(view_.toPicker()->dateTime().toSecsSinceEpoch(), 1433116800 + 9 * 3600);
    EXPECT_TRUE(view_.emptyMessage()->isHidden());

    view_.modeButton(BrowseMode::DateRange)->click();
    view_.fromPicker()->setDateTime(QDateTime::fromSecsSinceEpoch(1433116800 + 5 * kDay));
    view_.toPicker()->setDateTime(QDateTime::fromSecsSinceEpoch(1433116800 + 6 * kDay));
    view_.browse();
    EXPECT_EQ(view_.fields().selectedCount, 0);
    EXPECT_FALSE(view_.emptyMessage()->isHidden());
    EXPECT_TRUE(view_.emptyMessage()->text().contains("2015-06-01 00:00"));
    EXPECT_TRUE(view_.emptyMessage()->text().contains("2015-06-01 09:00"));
    view_.modeButton(BrowseMode::All)->click();
    view_.browse();
    EXPECT_TRUE(view_.emptyMessage()->isHidden());
}

TEST_F(DataViewTest, ListSelectionOfTheLastRowKeepsTheChartInsideTheData) {
    view_.show();
    load(vlt::evenTest(1, 500, 60, 1433000000));
    view_.onXZoomChanged(6); // 10x
    view_.onRecordDoubleClicked(499);
    const SeriesChartModel &m = view_.chart()->model();
    const TimeWindow w = m.viewport().window();
    EXPECT_EQ(w.end, m.series(0).lastTime());
    EXPECT_GE(w.start, m.series(0).firstTime());
    EXPECT_EQ(m.selection.sample, 499);
}

// An excursion chosen in the summary whose channel is not shown: the channel is ticked and the
// excursion's first sample marked on its curve, not on the curve that happened to be shown.
TEST_F(DataViewTest, AnExcursionOfAHiddenChannelTicksItAndMarksItsCurve) {
    std::vector<LoggerSignals> v;
    for (int i = 0; i < 30; ++i)
        v.push_back(signal(20 + (i >= 12 && i <= 14 ? 20 : 0), 50));
    load(vlt::makeTest(1, vlt::block(0, 60, 1433000000), v));
    ASSERT_GE(view_.channelSlotMap().size(), 2u);
    ASSERT_EQ(view_.channelSlotMap()[1], 1);
    view_.channelCheck(1)->click();
    view_.channelCheck(0)->click();
    ASSERT_FALSE(series(0).visible);
    view_.showExcursion(0, 12, 14);
    EXPECT_TRUE(view_.channelCheck(0)->isChecked());
    EXPECT_TRUE(series(0).visible);
    EXPECT_TRUE(series(1).visible);
    EXPECT_EQ(view_.chart()->model().selection, (ChartSelection{0, 12}));
    EXPECT_EQ(view_.recordList()->currentIndex().row(), 12);
    // An excursion of a shown channel changes no box.
    view_.showExcursion(1, 3, 4);
    EXPECT_EQ(view_.chart()->model().selection, (ChartSelection{1, 3}));
    EXPECT_TRUE(view_.channelCheck(0)->isChecked());
}

TEST_F(DataViewTest, DatesSettingReachesListChartReadoutAndCaption) {
    load(vlt::evenTest(1, 20, 60, 1433000000)); // 2015-05-30 15:33:20 UTC
    view_.modeButton(BrowseMode::DateRange)->click();
    view_.browse();
    ReportList *list = view_.recordList();
    list->selectRow(5);
    const SeriesChartModel &m = view_.chart()->model();
    struct Case {
        DateStyle style;
        const char *first, *sixth, *date;
    };
    for (const Case &c : {Case{DateStyle::Iso, "2015-05-30 15:33:20", "2015-05-30 15:38:20", "2015-05-30"},
                          Case{DateStyle::Logger, "05-30-15 15:33:20", "05-30-15 15:38:20", "05-30-15"}}) {
        view_.setDateStyle(c.style);
        EXPECT_EQ(cell(0, 1), c.first);
        EXPECT_EQ(cell(5, 1), c.sixth);
        EXPECT_EQ(list->currentIndex().row(), 5) << "the selection stays";
        const TimeTicks ticks = timeAxisTicks(layout(), m.viewport().window(), m.dateFormat);
        ASSERT_FALSE(ticks.ticks.empty());
        EXPECT_EQ(ticks.ticks[0].date, c.date) << "the date under the first tick";
        EXPECT_EQ(cursorReadout(m, m.series(0).times()[5])[0].text.toStdString(), c.sixth);
        // The browse dates are year first in either setting.
        EXPECT_NE(view_.fields().captionText.find("Browse:Date from[2015-05-30] to [2015-05-30] Records:20"),
                  std::string::npos)
            << view_.fields().captionText;
    }
    // The time labels fit their band: a clock line and a date line of at most ten characters.
    view_.setDateStyle(DateStyle::Iso);
    for (const TimeTick &t : timeAxisTicks(layout(), m.viewport().window(), m.dateFormat).ticks) {
        EXPECT_LE(t.clock.size(), 8u);
        EXPECT_LE(t.date.size(), 10u);
    }
}

TEST_F(DataViewTest, ZoomBoxesFollowGesturesAndResizeKeepsThem) {
    view_.show();
    loadColdRoom();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
    SeriesChart *chart = view_.chart();
    QComboBox *box = view_.yZoomBox();
    const QPoint mid = layout().plot.center();

    // The time wheel leaves the value zoom and its box alone; the X-zoom box says "Custom".
    wheel(chart, mid, 120);
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(box->count(), 7);
    EXPECT_EQ(view_.xZoomBox()->currentText(), "Custom");

    wheel(chart, mid, 120, Qt::ControlModifier);
    EXPECT_EQ(box->currentText(), "Custom");
    const float lo = range(0).lo, hi = range(0).hi;
    EXPECT_NEAR(hi - lo, 60 * 0.8, 0.01);
    // Neither a resize nor a layout click undoes the gesture.
    view_.resize(900, 650);
    view_.layoutButton(0)->click();
    EXPECT_FLOAT_EQ(range(0).lo, lo);
    EXPECT_FLOAT_EQ(range(0).hi, hi);
    EXPECT_EQ(box->currentText(), "Custom");

    // Backspace returns to the box's ranges, and the box names its zoom again.
    chart->setFocus();
    QTest::keyClick(chart, Qt::Key_Backspace);
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(box->count(), 7);
    EXPECT_FLOAT_EQ(range(0).lo, -20);
    EXPECT_FLOAT_EQ(range(0).hi, 40);

    // Shift+drag over the middle rows: custom again; a box entry then applies its own zoom.
    const QRect pane = layout().panes[0];
    const QPoint p0(pane.left() + 40, pane.top() + 40), p1(pane.left() + 200, pane.bottom() - 60);
    QTest::mousePress(chart, Qt::LeftButton, Qt::ShiftModifier, p0);
    QTest::mouseMove(chart, (p0 + p1) / 2);
    QTest::mouseMove(chart, p1);
    QTest::mouseRelease(chart, Qt::LeftButton, Qt::ShiftModifier, p1);
    EXPECT_EQ(box->currentText(), "Custom");
    EXPECT_GT(range(0).lo, -20);
    EXPECT_LT(range(0).hi, 40);
    // "Fit all" shows the whole time span again, which the X-zoom box's 1x names; the 2X
    // centre below is then that of all the data.
    QTest::keyClick(chart, Qt::Key_0);
    EXPECT_EQ(view_.xZoomBox()->currentIndex(), 3);
    EXPECT_EQ(view_.xZoomBox()->count(), 7);
    box->setCurrentIndex(3);
    view_.onYZoomChanged(3);
    EXPECT_EQ(box->count(), 7) << "no custom entry once a zoom is chosen";
    EXPECT_FLOAT_EQ(range(0).lo, -3.5f);
    EXPECT_FLOAT_EQ(range(0).hi, 26.5f);
}

TEST_F(DataViewTest, LightThemeIsChosenInTheViewMenuRememberedAndUsedOnPaper) {
    view_.show();
    vlt::TempDir dir;
    const QString ini = QString::fromStdString(dir.file("settings.ini"));
    load(vlt::makeTest(8, vlt::block(0, 60, 1433000000), {signal(20, 40, 400), signal(22, 60, 900)}));
    {
        // The store and the menu go before the view does, as a frame's may.
        QSettings store(ini, QSettings::IniFormat);
        QMenu menu;
        view_.addViewActions(&menu, &store);
        EXPECT_EQ(view_.chartTheme(), ChartTheme::Dark);
        QAction *light = menu.findChild<QAction *>(QStringLiteral("ChartLightAction"));
        ASSERT_NE(light, nullptr);
        light->trigger();
    }
    auto plotColour = [this] {
        // The colour most of the plot shows.
        const QImage &img = view_.chart()->picture();
        const QRect pane = layout().panes[0];
        std::map<QRgb, int> counts;
        for (int y = pane.top() + 2; y < pane.bottom() - 1; y += 7)
            for (int x = pane.left() + 2; x < pane.right() - 1; x += 7)
                ++counts[img.pixel(x, y) & 0xFFFFFF];
        return std::max_element(counts.begin(), counts.end(), [](auto &a, auto &b) { return a.second < b.second; })
            ->first;
    };
    EXPECT_EQ(plotColour(), 0xFFFFFFu);
    EXPECT_EQ(series(4).colour, bgrColour(channelColour(4, ChartTheme::Light)));
    // A layout change keeps the theme.
    view_.layoutButton(0)->click();
    EXPECT_EQ(plotColour(), 0xFFFFFFu);

    // Remembered: a new view with the same store starts light.
    int64_t now = kJune10At14;
    FakeHost frame;
    TestView second(&frame, &now);
    QSettings store(ini, QSettings::IniFormat);
    QMenu menu;
    second.addViewActions(&menu, &store);
    EXPECT_EQ(second.chartTheme(), ChartTheme::Light);

    // Paper gets the light colours even from the dark screen theme.
    view_.setChartTheme(ChartTheme::Dark);
    EXPECT_EQ(series(4).colour, bgrColour(channelColour(4, ChartTheme::Dark)));
    EXPECT_EQ(series(4).paperColour, bgrColour(channelColour(4, ChartTheme::Light)));
}

} // namespace

TEST_F(DataViewTest, ADewPointBelowMinusFiftyIsDrawnInsideThePlot) {
    view_.show();
    // -30 degrees at 1 %: a dew point near -67.
    MeterParam p = vlt::block(0, 60, 1433000000);
    load(vlt::makeTest(1, p, {signal(-30, 1), signal(-25, 2), signal(20, 50)}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
    if (!series(2).visible)
        view_.channelCheck(2)->click(); // the dew point's box: Temp, Humi, DP
    ASSERT_TRUE(series(2).visible);
    const double lowest = series(2).values()[0];
    ASSERT_LT(lowest, -50.0);
    EXPECT_LE(range(2).lo, lowest);
    const QRect pane = layout().panes[0];
    const int row = valueRow(pane, range(2), lowest);
    EXPECT_GE(row, pane.top());
    EXPECT_LE(row, pane.bottom());
    // The curve's own pixels reach that row, inside the plot.
    const QImage &img = view_.chart()->picture();
    const QRgb colour = series(2).colour.rgb() & 0xFFFFFF;
    int lowestPixel = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = pane.left(); x <= pane.right(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == colour)
                lowestPixel = y;
    EXPECT_GE(lowestPixel, row - 3);
    EXPECT_LE(lowestPixel, pane.bottom());
    if (const char *keep = std::getenv("VENTROLOG_KEEP_PICTURES"))
        img.save(QString::fromLocal8Bit(keep) + QStringLiteral("/dew-point.png"));
}

TEST_F(DataViewTest, TimeTicksFallOnRoundClockTimesAtAnyZoom) {
    setenv("TZ", "UTC", 1);
    tzset();
    view_.show();
    // 15:33:20 on, a sample a minute for 8 h 20 min.
    load(vlt::evenTest(1, 501, 60, 1433000000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
    SeriesChart *chart = view_.chart();
    const SeriesChartModel &m = chart->model();
    auto check = [&](const char *what) {
        const TimeWindow w = m.viewport().window();
        const TimeTicks ticks = timeAxisTicks(layout(), w, m.dateFormat);
        ASSERT_GE(ticks.ticks.size(), 2u) << what;
        for (size_t i = 0; i < ticks.ticks.size(); ++i) {
            const TimeTick &t = ticks.ticks[i];
            EXPECT_EQ(t.time % ticks.step, 0) << what << ": a round clock time";
            if (i > 0) {
                EXPECT_EQ(t.time - ticks.ticks[i - 1].time, ticks.step) << what;
            }
            EXPECT_FALSE(t.clock.empty() && t.date.empty()) << what << ": every tick is labelled";
        }
        // The labels are on the picture: the time band under the plot has ink in the text's
        // colour.
        const QImage &img = chart->picture();
        const QRect band = layout().timeAxis;
        const QRgb margin = img.pixel(band.left() + 1, band.bottom()) & 0xFFFFFF;
        int ink = 0;
        for (int y = band.top(); y <= band.bottom() && y < img.height(); ++y)
            for (int x = layout().plot.left(); x <= layout().plot.right(); ++x)
                ink += (img.pixel(x, y) & 0xFFFFFF) != margin;
        EXPECT_GT(ink, 20) << what;
    };
    check("the first view");
    chart->fitAll();
    check("the whole test");
    // A narrow zoom about a sample still names its times.
    chart->zoomTimeAt(1.0 / 64, layout().plot.left() + 10);
    chart->zoomTimeAt(1.0 / 64, layout().plot.left() + 10);
    EXPECT_LE(m.viewport().window().span(), 2 * 60 * 1000);
    check("two samples wide");
    // An excursion chosen in the summary: zoomed onto its rows, the labels still there.
    view_.showRows(200, 202);
    EXPECT_EQ(m.selection.sample, 200);
    EXPECT_LE(m.viewport().window().span(), 12 * 60 * 1000);
    EXPECT_EQ(view_.xZoomBox()->currentText(), "Custom");
    check("an excursion");
}
