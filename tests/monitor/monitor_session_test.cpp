// The page and the dialogs driving a session over an emulated logger, as a user would:
// Connect, Read Param, Set Param with OK, Data Download, Stop Recording, Set Time.
#include "../model/fixtures.h"
#include "controls/report_list.h"
#include "device/logger_emulator.h"
#include "dialogs/logger_questions.h"
#include "dialogs/progress_dialog.h"
#include "dialogs/set_parameters_dialog.h"
#include "monitor/monitor_device_ui.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace vl;

namespace {

// Members are built in declaration order, so the clock exists before the bus and the session that
// take it, and the frame before the page and dialog parented to it; the frame, as their Qt parent,
// deletes them.
struct Bench {
    ManualClock clock{1765792800};
    EmulatedBus bus{clock};
    QWidget frame;
    MonitorPage *view = new MonitorPage(&frame);
    ProgressDialog *wait = new ProgressDialog(&frame);
    MonitorDeviceUi ui{&frame, view, wait};
    DeviceSession session{bus, ui, clock};
    // Text of every message the session shows, in order, kept by messageHook for said() to search.
    std::vector<std::string> messages;
    int testsLoaded = 0;
    int loadedRecords = 0;

    explicit Bench(int devType) {
        attachDemoLogger(bus, devType, clock.utcSeconds());
        auto *layout = new QVBoxLayout(&frame);
        layout->addWidget(view);
        // Every message is answered Ok, so confirmations such as the download question pass
        // without a real box and stay checkable through said().
        ui.messageHook = [this](const std::string &text, MessageIcon) {
            messages.push_back(text);
            return MessageAnswer::Ok;
        };
        // Counts finished downloads and keeps the decoded record count of the last one.
        ui.testLoadedHook = [this](const RecordingData &test) {
            ++testsLoaded;
            loadedRecords = test.decodedCount;
        };
        // The page reads the session's state through this lambda on each refresh.
        view->setStateSource([this] { return monitorStateOf(session); });
        // Without this wiring the page's buttons run no session commands.
        connectMonitorCommands(*view, session, &frame);
        frame.resize(980, 560);
        view->setRefresh(true, 2);
    }
    // Looks the button up by object name and gives null when none has that name.
    QPushButton *button(const char *name) const {
        return view->findChild<QPushButton *>(QLatin1String(name));
    }
    void click(const char *name) { button(name)->click(); }
    bool said(const std::string &text) const {
        return std::find(messages.begin(), messages.end(), text) != messages.end();
    }
};

} // namespace

TEST(MonitorSession, ButtonsRunTheCommandsEndToEnd) {
    Bench b(1);
    // With a single logger on the bus, connecting opens no Select Device dialog.
    ASSERT_TRUE(b.session.connectCommand());
    EXPECT_TRUE(b.said("Connected to the device."));
    EXPECT_TRUE(b.button("ReadParametersButton")->isEnabled());
    EXPECT_FALSE(b.view->panelPending());
    EXPECT_FALSE(b.view->readingTexts().temperatureText.empty());

    b.click("ReadParametersButton");
    ASSERT_GT(b.view->settingList()->rowCount(), 0);
    EXPECT_EQ(b.view->settingList()->itemText(2, 1), "Demo warehouse");

    // Set Param: the real dialog, edited and confirmed with OK.
    bool dialogSeen = false;
    // A zero-delay shot runs inside the modal dialog's own event loop, once the click below has
    // opened it.
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<SetParametersDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dialogSeen = true;
        dlg->edit(ParamField::TestName)->setText("Cold room 2");
        dlg->edit(ParamField::TempHigh)->setText("30");
        dlg->findChild<QPushButton *>("OkButton")->click();
    });
    // The demo logger's test is in no file: the question comes before anything is written.
    bool questionSeen = false;
    // Polls every 20 ms because the question opens only after the dialog closes; any other modal
    // widget is ignored.
    QTimer question;
    question.setInterval(20);
    QObject::connect(&question, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->objectName() != QLatin1String(LoggerQuestions::kUnsavedReadings))
            return;
        questionSeen = true;
        box->findChild<QPushButton *>(QLatin1String(LoggerQuestions::kWriteAnyway))->click();
    });
    question.start();
    b.click("SetParametersButton");
    question.stop();
    EXPECT_TRUE(dialogSeen);
    EXPECT_TRUE(questionSeen);
    // The 30 typed as the high limit is stored as (30 + 40) * 10 = 700.
    EXPECT_EQ(vlt::field(b.session.settingBlock.alarmHigh), 700);
    EXPECT_EQ(testNameUtf8(b.bus.logger(0).settingBlock), "Cold room 2");
    EXPECT_EQ(b.view->settingList()->itemText(2, 1), "Cold room 2");

    // Data Download: confirmed, started by the trigger timer, saved and handed on.
    QTemporaryDir dir;
    const std::string path = dir.filePath("test.QDRec").toStdString();
    // A fixed path stands in for the save dialog.
    b.ui.savePathHook = [&](const std::string &) { return std::optional<std::string>(path); };
    b.click("DataDownloadButton");
    EXPECT_TRUE(b.said("Are you sure to download data?"));
    // Keeps processing events for up to 5 s, since the download starts from a timer and not within
    // the click.
    QTRY_COMPARE_WITH_TIMEOUT(b.testsLoaded, 1, 5000);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_GT(b.loadedRecords, 0);
    EXPECT_TRUE(b.frame.isEnabled());
    // The wait dialog may still be up or may already count as finished; tick() closes it.
    EXPECT_TRUE(b.wait->isVisible() || b.wait->finished());
    b.wait->tick();
    EXPECT_FALSE(b.wait->isVisible());

    b.click("StopRecordingButton");
    EXPECT_EQ(b.bus.logger(0).status(b.clock.utcSeconds()).recordingActive, 0);

    // Set Time on the stopped logger, whose clock runs an hour fast: it says so, and it is done.
    b.bus.logger(0).clockOffset = 3600;
    b.messages.clear();
    b.click("SetTimeButton");
    EXPECT_EQ(b.messages, std::vector<std::string>{"Set the time OK"});
    EXPECT_LE(std::llabs(b.bus.logger(0).clockOffset), 1);

    b.session.disconnectCommand();
    EXPECT_FALSE(b.button("DataDownloadButton")->isEnabled());
}

TEST(MonitorSession, SelectDeviceAndCancelledSetParam) {
    // Two loggers on the bus; accepting the dialog keeps its default choice, the last attached
    // one, of type 1.
    Bench b(6);
    attachDemoLogger(b.bus, 1, b.clock.utcSeconds());
    // Two loggers: the Select Device dialog offers both with the last one chosen.
    QTimer::singleShot(0, [] {
        QWidget *w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        QMetaObject::invokeMethod(w, "accept");
    });
    ASSERT_TRUE(b.session.connectCommand());
    EXPECT_EQ(b.session.devType(), 1);
    // 139 is the panel height for type 1; type 6 would give a taller one.
    EXPECT_EQ(b.view->panelImage().height(), 139);

    // A byte copy of the settings, compared after the dialog is closed without OK.
    const MeterParam before = b.session.settingBlock;
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    b.click("SetParametersButton");
    EXPECT_EQ(std::memcmp(&before, &b.session.settingBlock, sizeof before), 0);
}
