/*
 * Drives a MonitorPage from a MonitorState that the test owns and edits, handing it to the page
 * through a state source. After each edit the test calls updateControls or refreshDisplay so the
 * page reads the state again. The tests check which buttons are enabled, and that each button and
 * control emits its own signal, caught with QSignalSpy. They also check the panel image, whose
 * height depends on the model and whose sampled pixel colours show the link and refresh state. The
 * last test covers the setting and record parameter lists.
 */
#include "monitor/monitor_page.h"

#include "controls/report_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vl;

namespace {

// Pairs each button's object name with the signal it should emit; ButtonsSendTheirCommands makes
// its spies in this order, so spy k belongs to button k.
const struct {
    const char *button;
    void (MonitorPage::*request)();
} kCommands[6] = {
    {"RefreshButton", &MonitorPage::refreshRequested},
    {"SetTimeButton", &MonitorPage::setTimeRequested},
    {"ReadParametersButton", &MonitorPage::readParametersRequested},
    {"SetParametersButton", &MonitorPage::setParametersRequested},
    {"DataDownloadButton", &MonitorPage::dataDownloadRequested},
    {"StopRecordingButton", &MonitorPage::stopRecordingRequested},
};

// Finds the button by object name; the tests use the result without a null check, so a renamed
// button fails there.
QPushButton *button(const MonitorPage &view, const char *name) {
    return view.findChild<QPushButton *>(QLatin1String(name));
}

// state is declared before view, so it is built first and destroyed last; the source lambda reads
// state through this for as long as the view exists.
struct Page {
    MonitorState state;
    MonitorPage view;
    explicit Page(int interval = 3) {
        view.setStateSource([this] { return state; });
        view.resize(980, 560);
        // Sets automatic refresh on with the given interval, which is why the box first shows "3s"
        // for interval 3.
        view.setRefresh(true, interval);
    }
    void connectModel(int devType) {
        state.connected = true;
        state.statusOk = true;
        state.statusValid = true;
        state.devType = devType;
        state.status.primaryReading = 634; // 23.4 degC
        state.status.alarmHigh = 1100;
        // The page reads the state only when asked; without this call the edited fields are not
        // shown.
        view.updateControls();
    }
};

} // namespace

TEST(MonitorView, FirstUpdateSetsRefreshControlsAndEmptyLists) {
    Page page(3);
    EXPECT_EQ(page.view.intervalBox()->count(), 5);
    EXPECT_EQ(page.view.intervalBox()->currentText(), "3s");
    EXPECT_TRUE(page.view.autoRefreshBox()->isChecked());
    EXPECT_EQ(page.view.settingList()->columnTitle(0), "Setting Parameters");
    EXPECT_EQ(page.view.testList()->columnTitle(0), "Record Parameters");
    EXPECT_EQ(page.view.settingList()->columnWidth(1), 200);
    EXPECT_EQ(page.view.settingList()->rowCount(), 0);
    // Not connected: everything but Auto Refresh is disabled, and nothing is drawn yet.
    for (const auto &c : kCommands)
        EXPECT_FALSE(button(page.view, c.button)->isEnabled()) << c.button;
    // The interval box stays disabled until a model is connected, so the test connects one before
    // activating an entry.
    EXPECT_FALSE(page.view.intervalBox()->isEnabled());
    EXPECT_TRUE(page.view.autoRefreshBox()->isEnabled());
    EXPECT_TRUE(page.view.panelPending());
    // Before any model is drawn the panel is 139 pixels tall, the same height as model 1's panel.
    EXPECT_EQ(page.view.panelImage().height(), 139);

    QSignalSpy interval(&page.view, &MonitorPage::readIntervalChanged);
    page.connectModel(1);
    emit page.view.intervalBox()->activated(0);
    ASSERT_EQ(interval.count(), 1);
    // Activating the first entry reports an interval of 1.
    EXPECT_EQ(interval[0][0].toInt(), 1);
}

TEST(MonitorView, ButtonsSendTheirCommands) {
    Page page;
    page.connectModel(1);
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const auto &c : kCommands)
        spies.push_back(std::make_unique<QSignalSpy>(&page.view, c.request));
    for (const auto &c : kCommands) {
        ASSERT_TRUE(button(page.view, c.button)->isEnabled());
        button(page.view, c.button)->click();
    }
    // Each button sends its own command, once.
    for (size_t k = 0; k < spies.size(); ++k)
        EXPECT_EQ(spies[k]->count(), 1) << kCommands[k].button;
}

TEST(MonitorView, PanelFollowsModelAndLinkState) {
    Page page;
    page.connectModel(6);
    // Model 6's panel is 238 pixels tall and model 1's is 139, so switching models resizes it.
    EXPECT_EQ(page.view.panelImage().height(), 238);
    EXPECT_FALSE(page.view.panelPending());
    page.connectModel(1);
    EXPECT_EQ(page.view.panelImage().height(), 139);
    // Pixel (120, 17) serves as a probe of the ink: black while connected and reading, (60, 80,
    // 60) with automatic reading off, and (100, 120, 60) once disconnected.
    EXPECT_EQ(page.view.panelImage().pixelColor(120, 17), QColor(0, 0, 0));

    // Automatic reading off: the panel is redrawn in the dimmer ink at once.
    QSignalSpy toggled(&page.view, &MonitorPage::autoRefreshToggled);
    page.view.autoRefreshBox()->click();
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_FALSE(toggled[0][0].toBool());
    EXPECT_EQ(page.view.panelImage().pixelColor(120, 17), QColor(60, 80, 60));

    // Disconnecting keeps the last readings, redrawn in the disconnected ink.
    page.state.connected = false;
    page.view.updateControls();
    EXPECT_EQ(page.view.panelImage().pixelColor(120, 17), QColor(100, 120, 60));
    EXPECT_EQ(page.view.readingTexts().temperatureText, "23.4");
    EXPECT_FALSE(button(page.view, "SetParametersButton")->isEnabled());
}

TEST(MonitorView, AfterDisconnectTheReadingsAreMarkedOld) {
    Page page;
    page.connectModel(1);
    // The stored reading of 634 stays above this lower high limit, so the limit cell is drawn
    // inverted.
    page.state.status.alarmHigh = 500; // 10 degC: the reading is above it
    page.view.updateControls();
    ReadingTrace trace;
    trace.append(1765862463, page.state.status, 1); // 2025-12-16 05:21:03 UTC
    page.state.trace = &trace;
    const QImage live = page.view.panelImage();
    ASSERT_EQ(live.pixelColor(70, 70), QColor(0, 0, 0)) << "the high limit shows the alarm while connected";

    page.state.connected = false;
    page.state.statusOk = false;
    page.view.updateControls();
    const QImage old = page.view.panelImage();
    // The top line changes to the note, and no limit cell stays inverted.
    EXPECT_NE(old.copy(0, 0, kPanelWidth, 16), live.copy(0, 0, kPanelWidth, 16));
    for (int y : {30, 70, 100, 125})
        EXPECT_EQ(old.pixelColor(70, y), QColor(161, 214, 0)) << y;
}

TEST(MonitorView, NoStatusLeavesThePanelUndrawn) {
    Page page;
    // statusOk and statusValid are not set here, so the page has a model but no status to draw.
    page.state.connected = true;
    page.state.devType = 1;
    page.view.updateControls();
    page.view.refreshDisplay();
    EXPECT_TRUE(page.view.panelPending());
    EXPECT_TRUE(page.view.readingTexts().temperatureText.empty());
}

TEST(MonitorView, ParameterLists) {
    Page page;
    MeterParam block;
    block.address = 7;
    page.view.showSettingBlock(&block, 0);
    // With model 0 the list gets no rows, even though a block is given.
    EXPECT_EQ(page.view.settingList()->rowCount(), 0); // no model: no rows

    page.view.showSettingBlock(&block, 6);
    page.view.showTestBlock(&block, 6);
    for (ReportList *list : {page.view.settingList(), page.view.testList()}) {
        // Model 6 fills sixteen rows in each list, ending with the three Flow Param rows, and row
        // 0 shows the block's address of 7.
        ASSERT_EQ(list->rowCount(), 16);
        EXPECT_EQ(list->itemText(13, 0), "Flow Param1");
        EXPECT_EQ(list->itemText(15, 0), "Flow Param3");
        EXPECT_EQ(list->itemText(0, 1), "7");
    }

    // With a null block the rows are still listed but every value is empty, and only the record
    // list is changed.
    page.view.showTestBlock(nullptr, 1);
    ASSERT_GT(page.view.testList()->rowCount(), 0);
    EXPECT_EQ(page.view.testList()->itemText(0, 0), "Address");
    for (int r = 0; r < page.view.testList()->rowCount(); ++r)
        EXPECT_TRUE(page.view.testList()->itemText(r, 1).isEmpty());
    EXPECT_EQ(page.view.settingList()->rowCount(), 16); // the other list keeps its rows
}
