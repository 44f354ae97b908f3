// The frame in demo mode, used as a person would: two demo loggers, the real Select Device,
// Set Parameters and wait dialogs, the page's buttons; only the message boxes and the save
// dialog are answered by the script. Ends with the downloaded record on the Data View page.
#include "app/application.h"
#include "app/demo_mode.h"
#include "browser/data_view_page.h"
#include "controls/report_list.h"
#include "device/device_clock.h"
#include "dialogs/device_picker_dialog.h"
#include "dialogs/logger_questions.h"
#include "dialogs/progress_dialog.h"
#include "dialogs/set_parameters_dialog.h"
#include "library/library_location.h"
#include "monitor/monitor_page.h"
#include "scripted_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

TEST(DemoRun, ConnectReadSetDownloadAndBrowse) {
    QTemporaryDir dir;
    Application app(std::make_unique<QSettings>(dir.filePath("s.ini"), QSettings::IniFormat));
    app.loadSettings();
    app.initDataFolder(dir.path(), dir.path());
    // A library of this run alone: what it holds decides which readings count as saved.
    app.store().setValue(QLatin1String(vl::kLibraryUrlKey), dir.filePath("library.sqlite"));
    vl::ManualClock clock;
    auto bus = vl::makeDemoBus(clock, {1, 6}, 0);
    ScriptedWindow f(app, *bus, clock);
    f.resize(1100, 760);
    f.show();

    // Connect: two loggers, so Select Device asks; the QD4899 is chosen.
    bool selectSeen = false;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<vl::DevicePickerDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        selectSeen = true;
        int i = int(dlg->deviceNames.indexOf("QD4899"));
        ASSERT_GE(i, 0) << dlg->deviceNames.join(',').toStdString();
        dlg->deviceList()->setCurrentItem(dlg->deviceList()->topLevelItem(i));
        dlg->accept();
    });
    f.action("ConnectAction")->trigger();
    ASSERT_TRUE(selectSeen);
    ASSERT_TRUE(f.session().isConnected());
    EXPECT_EQ(f.session().devType(), 6);
    EXPECT_TRUE(f.messages.contains("Connected to the device."));
    EXPECT_EQ(f.currentPage(), 0);
    vl::MonitorPage *page = f.monitorView();

    // Read Param fills the setting list.
    page->findChild<QPushButton *>("ReadParametersButton")->click();
    ASSERT_EQ(page->settingList()->rowCount(), 16);
    EXPECT_EQ(page->settingList()->itemText(2, 1), "Demo warehouse");

    // Set Param: the real dialog, a new test name, OK; the logger and the list have it.
    bool setSeen = false;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<vl::SetParametersDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        setSeen = true;
        dlg->edit(vl::ParamField::TestName)->setText("Cold room 2");
        dlg->findChild<QPushButton *>("OkButton")->click();
    });
    // The demo logger's test is in no file: the question comes, and this run writes over it.
    bool questionSeen = false;
    QTimer question;
    question.setInterval(20);
    QObject::connect(&question, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->objectName() != QLatin1String(vl::LoggerQuestions::kUnsavedReadings))
            return;
        questionSeen = true;
        box->findChild<QPushButton *>(QLatin1String(vl::LoggerQuestions::kWriteAnyway))->click();
    });
    question.start();
    ASSERT_TRUE(page->findChild<QPushButton *>("SetParametersButton")->isEnabled());
    page->findChild<QPushButton *>("SetParametersButton")->click();
    question.stop();
    ASSERT_TRUE(setSeen);
    EXPECT_TRUE(questionSeen);
    EXPECT_EQ(vl::testNameUtf8(f.session().settingBlock), "Cold room 2");
    EXPECT_EQ(page->settingList()->itemText(2, 1), "Cold room 2");

    // The new test ("Immediately") records for ten minutes at its one-minute interval.
    clock.advanceMs(10 * 60 * 1000);

    // Data Download: confirmed, started by timer 3, counted in the wait dialog, saved.
    const QString path = dir.filePath("Cold room.QDRec");
    f.savePath = QFile::encodeName(path).toStdString();
    f.messages.clear();
    page->findChild<QPushButton *>("DataDownloadButton")->click();
    EXPECT_TRUE(f.messages.contains("Are you sure to download data?"));
    QTRY_VERIFY_WITH_TIMEOUT(f.session().recordLoaded, 10000);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(app.settings.datRecFile, path);
    EXPECT_EQ(app.recentFiles.entries().value(0), path);
    EXPECT_EQ(f.waitDialog()->line(0), "Downloading, please wait...");
    // The wait dialog lets the frame go on its own next tick.
    QTRY_VERIFY_WITH_TIMEOUT(!f.waitDialog()->isVisible(), 3000);
    EXPECT_TRUE(f.isEnabled());

    // The record is on the Data View page, titled with its file name.
    EXPECT_EQ(f.currentPage(), 1);
    EXPECT_EQ(f.documentTitle(), "Data View[Cold room]");
    EXPECT_EQ(f.dataView()->currentTest(), &f.session().testData());
    const int records = f.session().testData().decodedCount;
    EXPECT_GE(records, 10);
    EXPECT_EQ(f.dataView()->fields().recordCount, records);
    EXPECT_EQ(f.dataView()->recordList()->rowCount(), f.dataView()->fields().selectedCount);
    EXPECT_GT(f.dataView()->recordList()->rowCount(), 0);
    for (const char *id : {"ExportAction", "CopyTrendAction", "PrintAction", "PrintPreviewAction"})
        EXPECT_TRUE(f.action(id)->isEnabled()) << id;
    EXPECT_TRUE(f.action("OpenAction")->isEnabled());
}

} // namespace
