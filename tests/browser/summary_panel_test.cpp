// The Summary panel: verdict, figures of the shown channels, excursions and their click.
#include "browser/summary_panel.h"

#include "fixtures.h"
#include "model/recording_statistics.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace vl;

namespace {

// A model-1 test, lines at 15 and 25 degC: samples 2-3 above, sample 5 below.
std::unique_ptr<RecordingData> hotTest() {
    auto t = std::make_unique<RecordingData>();
    MeterParam p = vlt::basicParam(6);
    p.alarmLow = 550;
    p.alarmHigh = 650;
    const ParamWire bytes = paramBytes(p);
    std::copy(bytes.begin(), bytes.end(), t->header + 8);
    t->devType = 1;
    t->decodedCount = 6;
    const float temps[6] = {20, 21, 26, 27, 20, 10};
    for (int i = 0; i < 6; ++i) {
        t->records[i].slot[1] = temps[i];
        t->records[i].slot[2] = 50;
    }
    return t;
}

} // namespace

// A file cut off before its header's count: the panel says so above the verdict, and only then.
TEST(SummaryPanel, NamesAnIncompleteFileAboveTheVerdict) {
    const auto test = hotTest();
    SummaryPanel panel;
    panel.resize(320, 600);
    panel.show();
    test->decodedCount = 4; // the header promises 6
    RecordTable table = buildRecordTable(*test, -1, -1);
    panel.setStatistics(computeStatistics(*test, table), table.devType, table.units, {0});
    EXPECT_TRUE(panel.incompleteLabel()->isVisible());
    EXPECT_EQ(panel.incompleteLabel()->text(), "Incomplete file: 4 of 6 samples. The figures judge only these.");
    EXPECT_LT(panel.incompleteLabel()->geometry().top(), panel.verdictLabel()->geometry().top());

    test->decodedCount = 6;
    table = buildRecordTable(*test, -1, -1);
    panel.setStatistics(computeStatistics(*test, table), table.devType, table.units, {0});
    EXPECT_FALSE(panel.incompleteLabel()->isVisible());
}

TEST(SummaryPanel, ShowsTheVerdictShownChannelsAndExcursions) {
    const auto test = hotTest();
    const RecordTable table = buildRecordTable(*test, -1, -1);
    const RecordingStatistics stats = computeStatistics(*test, table);
    SummaryPanel panel;
    panel.resize(320, 600);
    panel.show();

    panel.setStatistics(stats, table.devType, table.units, {0, 1});
    EXPECT_EQ(panel.verdictLabel()->text(), "ALARM");
    EXPECT_EQ(panel.verdictLabel()->palette().color(QPalette::WindowText), QColor(0xB0, 0x16, 0x16));
    // One column per shown channel; the figures read down.
    QTableWidget *t = panel.statisticsTable();
    ASSERT_EQ(t->columnCount(), 3);
    EXPECT_EQ(t->horizontalHeaderItem(1)->text(), QString::fromUtf8("Temp(℃)"));
    EXPECT_EQ(t->horizontalHeaderItem(2)->text(), "Humi(%RH)");
    EXPECT_EQ(t->item(0, 0)->text(), "Count");
    EXPECT_EQ(t->item(0, 1)->text(), "6");
    EXPECT_EQ(t->item(1, 0)->text(), "Min");
    EXPECT_EQ(t->item(1, 1)->text(), "10.0");

    QTableWidget *runs = panel.excursionList();
    ASSERT_EQ(runs->rowCount(), 2);
    EXPECT_EQ(runs->item(0, 1)->text(), "high");
    EXPECT_EQ(runs->item(1, 1)->text(), "low");
    QSignalSpy clicked(&panel, &SummaryPanel::excursionActivated);
    const QRect cell = runs->visualItemRect(runs->item(0, 0));
    QTest::mouseClick(runs->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 0); // the temperature's
    EXPECT_EQ(clicked[0][1].toInt(), 2);
    EXPECT_EQ(clicked[0][2].toInt(), 3);

    // Humidity alone: its figures, the verdict still the test's, and the temperature's
    // excursions still listed, each naming its channel for the click.
    panel.setStatistics(stats, table.devType, table.units, {1});
    EXPECT_EQ(panel.statisticsTable()->columnCount(), 2);
    EXPECT_EQ(panel.verdictLabel()->text(), "ALARM");
    runs = panel.excursionList();
    ASSERT_EQ(runs->rowCount(), 2);
    EXPECT_EQ(runs->item(1, 1)->text(), "low");
    QTest::mouseClick(runs->viewport(), Qt::LeftButton, {}, runs->visualItemRect(runs->item(1, 0)).center());
    ASSERT_EQ(clicked.size(), 2);
    EXPECT_EQ(clicked[1][0].toInt(), 0);
    EXPECT_EQ(clicked[1][1].toInt(), 5);

    panel.clear();
    EXPECT_EQ(panel.statisticsTable()->rowCount(), 0);
    EXPECT_EQ(panel.verdictLabel()->text(), "-");
}
