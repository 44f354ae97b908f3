// The Library page, the differs warning and the hands-free menu and dock, as a user sees
// them: rows after an import, the search box, filters, sorting, a double-click that opens
// the test, the warning's text and its buttons, and the log of a demo logger plugged in.
#include "app/application.h"
#include "app/demo_mode.h"
#include "app/library_page.h"
#include "app/library_settings_dialog.h"
#include "app/ui_language.h"
#include "browser/compare_view.h"
#include "browser/study_view.h"
#include "controls/series_chart.h"
#include "controls/study_colour_map.h"
#include "device/device_clock.h"
#include "device/logger_emulator.h"
#include "dialogs/logger_questions.h"
#include "dialogs/set_parameters_dialog.h"
#include "dialogs/study_editor_dialog.h"
#include "library/library_location.h"
#include "library/logger_audit.h"
#include "library/recording_index.h"
#include "library/study_store.h"
#include "library_fixtures.h"
#include "model/meter_param.h"
#include "model/record_file.h"
#include "model/record_name.h"
#include "model/recording_data.h"
#include "scripted_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/mount.h>
#include <unistd.h>

namespace {

struct ShownBox {
    QString text, informative;
    bool seen = false;
};

// Answers the next message box by clicking the button of that text (empty: OK), keeping
// what it showed.
void answerNextBox(ShownBox &shown, const QString &button = {}) {
    auto *poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, &shown, button] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        poll->deleteLater();
        shown = {box->text(), box->informativeText(), true};
        for (QAbstractButton *b : box->buttons())
            if (button.isEmpty() ? box->buttonRole(b) == QMessageBox::AcceptRole : b->text() == button) {
                b->click();
                return;
            }
        box->reject();
    });
    poll->start();
}

QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class LibraryGui : public ::testing::Test {
  protected:
    LibraryGui() {
        app = std::make_unique<Application>(
            std::make_unique<QSettings>(dir.filePath("s.ini"), QSettings::IniFormat));
        app->loadSettings();
        app->initDataFolder(dir.path(), dir.path());
        // A library of this test alone.
        app->store().setValue(QLatin1String(vl::kLibraryUrlKey), dir.filePath("lib/library.sqlite"));
    }
    ScriptedWindow &frame(vl::HidTransport &transport) {
        frame_ = std::make_unique<ScriptedWindow>(*app, transport, clock);
        frame_->resize(1000, 700);
        frame_->show();
        return *frame_;
    }
    // The window on its Library page with the record files of dat/ imported.
    LibraryPage *importedLibraryPage(vl::HidTransport &transport) {
        ScriptedWindow &f = frame(transport);
        f.action("LibraryPageAction")->trigger();
        ShownBox summary;
        answerNextBox(summary);
        f.libraryView()->importFolder(path("dat"));
        EXPECT_TRUE(summary.seen);
        return f.libraryView();
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    void recordWhileUnwritable(const QString &url, const std::function<void()> &stop,
                               const std::function<void()> &start);
    QTableWidget *table() const { return frame_->libraryView()->findChild<QTableWidget *>("LibraryTests"); }
    // One column of the table, top to bottom.
    QStringList column(int c) const {
        QStringList out;
        for (int r = 0; r < table()->rowCount(); ++r)
            out << table()->item(r, c)->text();
        return out;
    }

    QTemporaryDir dir;
    std::unique_ptr<Application> app;
    vl::ManualClock clock;
    std::unique_ptr<ScriptedWindow> frame_;
};

constexpr int kColSerial = 1, kColName = 3, kColVerdict = 5, kColArchived = 6;

TEST_F(LibraryGui, ImportSearchFilterSortAndOpen) {
    vlt::writeRecord(path("dat/a.QDRec"), {.serial = "EM1000", .name = u"Küche 冷库", .start = 1434000000u});
    // 65 degC, above the 60 degC limit: an alarm.
    vlt::writeRecord(path("dat/sub/b.QDRec"),
                     {.serial = "EM2000", .name = u"Freezer", .start = 1434100000u, .firstTenths = 1050});
    vlt::writeRecord(path("dat/c.QDRec"), {.serial = "AB3000", .name = u"Van", .start = 1434200000u});
    vl::EmulatedBus bus(clock);
    ScriptedWindow &f = frame(bus);
    f.action("LibraryPageAction")->trigger();
    ASSERT_EQ(f.currentPage(), 3);
    LibraryPage *page = f.libraryView();

    ShownBox summary;
    answerNextBox(summary);
    page->importFolder(path("dat"));
    ASSERT_TRUE(summary.seen);
    EXPECT_EQ(summary.text, QStringLiteral("3 tests archived, 0 already in the library."));
    // Newest first.
    EXPECT_EQ(column(kColSerial), (QStringList{"AB3000", "EM2000", "EM1000"}));
    EXPECT_EQ(column(kColVerdict), (QStringList{"OK", "ALARM", "OK"}));
    EXPECT_TRUE(
        page->findChild<QLabel *>("LibraryStatus")->text().startsWith(QStringLiteral("3 tests shown")));

    // The search narrows the table as the user types.
    auto *search = page->findChild<QLineEdit *>("LibrarySearch");
    const struct {
        QString text;
        QStringList names;
    } searches[] = {
        {QStringLiteral("KÜCHE 冷"), {"Küche 冷库"}},
        {QStringLiteral("em"), {"Freezer", "Küche 冷库"}},
        {QStringLiteral("ab3"), {"Van"}},
        {QStringLiteral("nothing"), {}},
        {QString(), {"Van", "Freezer", "Küche 冷库"}},
    };
    for (const auto &s : searches) {
        search->setText(s.text); // as typed (the test's keyboard has no 冷)
        EXPECT_TRUE(QTest::qWaitFor([&] { return column(kColName) == s.names; }, 3000))
            << s.text.toStdString() << ": " << column(kColName).join(',').toStdString();
    }

    auto *verdict = page->findChild<QComboBox *>("LibraryVerdict");
    verdict->setCurrentIndex(verdict->findText(QStringLiteral("ALARM")));
    EXPECT_EQ(column(kColName), QStringList{"Freezer"});
    verdict->setCurrentIndex(0);
    auto *model = page->findChild<QComboBox *>("LibraryModel");
    model->setCurrentIndex(2); // the second model: none of these
    EXPECT_EQ(table()->rowCount(), 0);
    model->setCurrentIndex(1);
    EXPECT_EQ(table()->rowCount(), 3);
    // The last column reaches the table's right edge: no strip of empty heading beside it.
    {
        QHeaderView *h = table()->horizontalHeader();
        EXPECT_EQ(h->sectionViewportPosition(kColArchived) + h->sectionSize(kColArchived),
                  h->viewport()->width());
    }

    // A click on a heading sorts by it; a second click turns the order round.
    QHeaderView *header = table()->horizontalHeader();
    const QPoint serialHeading(header->sectionViewportPosition(kColSerial) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, serialHeading);
    EXPECT_EQ(column(kColSerial), (QStringList{"AB3000", "EM1000", "EM2000"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, serialHeading);
    EXPECT_EQ(column(kColSerial), (QStringList{"EM2000", "EM1000", "AB3000"}));

    // A double-click opens the test in the Data View, from the file it came from.
    const QRect cell = table()->visualItemRect(table()->item(1, kColName));
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(f.currentPage(), 1);
    ASSERT_TRUE(f.session().recordLoaded);
    EXPECT_EQ(vl::testNameUtf8(f.session().testData().param()), "Küche 冷库");
    EXPECT_EQ(QString::fromStdString(f.session().recordPath), path("dat/a.QDRec"));
}

// A selected test that the search takes out of the list leaves nothing selected: no other
// test takes its place, and the History shows no events of one.
TEST_F(LibraryGui, ASelectionTheFilterRemovesLeavesNothingSelected) {
    vlt::writeRecord(path("dat/a.QDRec"), {.serial = "EM1000", .name = u"Cellar", .start = 1434000000u});
    vlt::writeRecord(path("dat/b.QDRec"), {.serial = "EM2000", .name = u"Freezer", .start = 1434100000u});
    vlt::writeRecord(path("dat/c.QDRec"), {.serial = "AB3000", .name = u"Van", .start = 1434200000u});
    vl::EmulatedBus bus(clock);
    LibraryPage *page = importedLibraryPage(bus);
    auto *history = page->findChild<QTableWidget *>("LibraryHistory");
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(column(kColName), (QStringList{"Van", "Freezer", "Cellar"}));
    table()->selectRow(1);
    ASSERT_GT(history->rowCount(), 0);
    for (int r = 0; r < history->rowCount(); ++r)
        EXPECT_EQ(history->item(r, 2)->text(), "EM2000");

    auto *search = page->findChild<QLineEdit *>("LibrarySearch");
    for (const QString &text : {QStringLiteral("a"), QStringLiteral("van")}) {
        SCOPED_TRACE(text.toStdString());
        search->setText(text);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !column(kColName).contains("Freezer"); }, 3000));
        EXPECT_TRUE(table()->selectedItems().isEmpty());
        EXPECT_EQ(history->rowCount(), 0);
        search->clear();
        ASSERT_TRUE(QTest::qWaitFor([&] { return table()->rowCount() == 3; }, 3000));
        table()->selectRow(1);
    }
}

// A file longer than its model's largest test opens, so it is archived, and its open is
// audited with the test's own serial.
TEST_F(LibraryGui, AFileTheReaderOpensIsArchivedAndItsOpenAudited) {
    const QString file = path("dat/long.QDRec");
    QByteArray bytes = vlt::writeRecord(file, {.serial = "EM1001", .name = u"Cold room"});
    bytes += QByteArray(vl::largestFileSizeRead(1), '\x11');
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    vl::EmulatedBus bus(clock);
    ScriptedWindow &f = frame(bus);
    ASSERT_TRUE(f.openRecordFile(file));
    vl::Library lib;
    ASSERT_TRUE(lib.open(path("lib/library.sqlite"))) << lib.lastError().toStdString();
    EXPECT_EQ(lib.content(vl::sha256Hex(bytes)), bytes);
    const std::vector<vl::LibraryEvent> events = lib.events(QStringLiteral("EM1001"));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().kind, QStringLiteral("open"));
    EXPECT_EQ(events.front().sha256, vl::sha256Hex(bytes));
}

// A library that cannot be written (a read-only mount; without root, a read-only folder) is
// listed, and the page says that nothing will be recorded.
TEST_F(LibraryGui, AReadOnlyLibraryIsListedAndSaysSo) {
    const std::string folder = path("lib").toStdString();
    QDir().mkpath(path("lib"));
    const bool root = ::geteuid() == 0;
    if (root && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "no tmpfs to make read-only";
    struct Unmount {
        std::string folder;
        bool root;
        ~Unmount() {
            if (root)
                ::umount2(folder.c_str(), MNT_DETACH);
            else
                QFile::setPermissions(QString::fromStdString(folder),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    } unmount{folder, root};
    vlt::writeRecord(path("dat/a.QDRec"), {.serial = "EM1000"});
    {
        vl::Library lib;
        ASSERT_TRUE(lib.open(path("lib/library.sqlite"))) << lib.lastError().toStdString();
        ASSERT_TRUE(lib.importFile(path("dat/a.QDRec")).ok);
    }
    if (root)
        ASSERT_EQ(::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    else
        QFile::setPermissions(path("lib"), QFile::ReadOwner | QFile::ExeOwner);
    vl::EmulatedBus bus(clock);
    ScriptedWindow &f = frame(bus);
    f.action("LibraryPageAction")->trigger();
    EXPECT_EQ(column(kColSerial), QStringList{QStringLiteral("EM1000")});
    const QString status = f.libraryView()->findChild<QLabel *>("LibraryStatus")->text();
    EXPECT_TRUE(status.endsWith(QStringLiteral(" - read only: nothing will be recorded")))
        << status.toStdString();
}

// The window downloads and exports while its library cannot be written: the status bar and the
// Library page say so, what the library missed waits in the data folder, and it lands in the
// library, in order and with its own times, once the library takes writes again.
void LibraryGui::recordWhileUnwritable(const QString &url, const std::function<void()> &stop,
                                       const std::function<void()> &start) {
    app->store().setValue(QLatin1String(vl::kLibraryUrlKey), url);
    auto bus = vl::makeDemoBus(clock, {1}, 0);
    ScriptedWindow &f = frame(*bus);
    LibraryPage *page = f.libraryView();
    page->setRetryInterval(100);
    ASSERT_NE(page->library(), nullptr) << page->lastError().toStdString();
    auto *status = f.findChild<QLabel *>("LibraryTroubleStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->text().isEmpty());

    stop();
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    f.action("ConnectAction")->trigger();
    ASSERT_TRUE(f.session().isConnected());
    clock.advanceMs(10 * 60 * 1000);
    const QString saved = path("Cold room.QDRec");
    f.savePath = QFile::encodeName(saved).toStdString();
    f.action("DataDownloadAction")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(f.session().recordLoaded, 10000);
    ASSERT_TRUE(QFileInfo::exists(saved));
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Nothing is being recorded in the library: ")))
        << status->text().toStdString();
    f.exportPath = QFile::encodeName(path("out.txt")).toStdString();
    f.action("ExportAction")->trigger();
    ASSERT_TRUE(QFileInfo::exists(path("out.txt")));
    const auto *onPage = page->findChild<QLabel *>("LibraryTrouble");
    EXPECT_TRUE(onPage->text().contains(QStringLiteral("3 records wait to be written to the library.")))
        << onPage->text().toStdString();
    const QString queue = QDir(app->dataFolder).filePath(QStringLiteral("library-queue.jsonl"));
    EXPECT_TRUE(QFileInfo::exists(queue));

    QTest::qWait(300); // tries that find the library still unwritable change nothing
    const qint64 restarted = QDateTime::currentMSecsSinceEpoch();
    start();
    QTRY_VERIFY_WITH_TIMEOUT(status->text().isEmpty(), 15000);
    EXPECT_FALSE(QFileInfo::exists(queue));
    f.action("DisconnectAction")->trigger();

    vl::Library lib;
    ASSERT_TRUE(lib.open(url)) << lib.lastError().toStdString();
    const QString sha = vl::sha256Hex(fileBytes(saved));
    std::vector<vl::LibraryEvent> events = lib.events({}, sha);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, vl::event::kExport);
    EXPECT_EQ(events[0].detail, path("out.txt"));
    EXPECT_EQ(events[1].kind, vl::event::kDownload);
    for (const vl::LibraryEvent &e : events) {
        EXPECT_GE(e.at, before);
        EXPECT_LT(e.at, restarted) << "recorded at the time it happened";
    }
    ASSERT_TRUE(lib.test(sha));
    EXPECT_EQ(lib.test(sha)->source, QStringLiteral("download"));
}

// SQLite: a library that refuses writes (as a full disk does) and later takes them.
TEST_F(LibraryGui, WhatASqliteLibraryRefusedIsWrittenLater) {
    const QString url = path("lib/library.sqlite");
    {
        vl::Library lib;
        ASSERT_TRUE(lib.open(url)) << lib.lastError().toStdString();
    }
    vlt::RawConnection admin(url);
    recordWhileUnwritable(
        url,
        [&] {
            for (const char *table : {"tests", "events"})
                ASSERT_EQ(admin.run(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 BEGIN"
                                                   " SELECT RAISE(ABORT, 'database or disk is full'); END")
                                        .arg(QLatin1String(table))),
                          QString());
        },
        [&] {
            for (const char *table : {"tests", "events"})
                ASSERT_EQ(admin.run(QStringLiteral("DROP TRIGGER refuse_%1").arg(QLatin1String(table))),
                          QString());
        });
}

// PostgreSQL: the server stopped during the download and the export, and started again.
TEST_F(LibraryGui, WhatAStoppedPostgresServerMissedIsWrittenLater) {
    const std::string server = "/tmp/vl-pgw-" + std::to_string(::getpid());
    const std::string script = std::string("sh ") + VENTROLOG_PG_SERVER + " ";
    if (std::system((script + "start " + server + " >/dev/null").c_str()) != 0 ||
        !QFileInfo::exists(QString::fromStdString(server + "/ready"))) {
        std::system((script + "stop " + server).c_str());
        if (vlt::ciRun())
            FAIL() << "PostgreSQL run required under CI=true";
        GTEST_SKIP() << "no PostgreSQL server";
    }
    struct Stop {
        std::string command;
        ~Stop() { std::system(command.c_str()); }
    } stop{script + "stop " + server};
    recordWhileUnwritable(
        QStringLiteral("postgresql:///postgres?host=%1&user=ventrolog").arg(QString::fromStdString(server)),
        [&] { ASSERT_EQ(std::system((script + "halt " + server).c_str()), 0); },
        [&] { ASSERT_EQ(std::system((script + "resume " + server).c_str()), 0); });
}

// A file whose bytes differ from the archived copy of its name: the warning says so, and the
// user picks which bytes to open.
TEST_F(LibraryGui, DiffersWarningOpensTheArchivedCopyOrTheFile) {
    const QString file = path("dat/run.QDRec");
    const QByteArray original = vlt::writeRecord(file, {.serial = "EM1001", .name = u"Cold room"});
    QByteArray changed = original;
    changed[100] = static_cast<char>(changed[100] ^ 0x01); // one bit of a sample
    vl::EmulatedBus bus(clock);
    ScriptedWindow &f = frame(bus);
    ASSERT_TRUE(f.openRecordFile(file)); // archived as it opens
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(changed);
    }
    const struct {
        QString button;
        QByteArray opened;
    } choices[] = {{QStringLiteral("Open Archived Copy"), original},
                   {QStringLiteral("Open This File"), changed}};
    for (const auto &c : choices) {
        ShownBox warning;
        answerNextBox(warning, c.button);
        ASSERT_TRUE(f.openRecordFile(file)) << c.button.toStdString();
        ASSERT_TRUE(warning.seen);
        EXPECT_TRUE(warning.text.startsWith(QStringLiteral("This file differs from the copy archived on ")))
            << warning.text.toStdString();
        EXPECT_TRUE(warning.text.endsWith(QStringLiteral("(imported from a file by ") +
                                          vl::Library::osUserName() + QStringLiteral(" on ") +
                                          vl::Library::hostName() + QLatin1Char(')')))
            << warning.text.toStdString();
        EXPECT_TRUE(warning.informative.endsWith(QStringLiteral("run.QDRec")));
        QFile opened(QString::fromStdString(f.session().recordPath));
        ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
        EXPECT_EQ(opened.readAll(), c.opened) << c.button.toStdString();
        EXPECT_EQ(vl::testNameUtf8(f.session().testData().param()), "Cold room");
    }
    // Cancel opens nothing.
    ShownBox warning;
    answerNextBox(warning, QStringLiteral("&Cancel"));
    EXPECT_FALSE(f.openRecordFile(file));
    EXPECT_TRUE(warning.seen);
}

// Tools > Hands-free Downloads: turned on, the demo loggers unplugged and plugged back in,
// the dock shows each step, the file lands in the data folder and on the Library page.
TEST_F(LibraryGui, HandsFreeMenuAndDock) {
    auto bus = vl::makeDemoBus(clock, {1}, 0);
    ScriptedWindow &f = frame(*bus);
    auto *menu = f.findChild<QMenu *>("HandsFreeMenu");
    ASSERT_NE(menu, nullptr);
    QAction *on = f.action("HandsFreeEnabledAction");
    QAction *replug = f.action("ReplugDemoLoggersAction");
    ASSERT_TRUE(menu->actions().contains(on) && menu->actions().contains(replug));
    ASSERT_TRUE(on && replug);
    EXPECT_FALSE(on->isChecked()); // off until turned on
    auto *dock = f.findChild<QDockWidget *>("HandsFreeLog");
    ASSERT_NE(dock, nullptr);
    EXPECT_FALSE(dock->isVisible());

    on->trigger();
    EXPECT_TRUE(app->store().value(QStringLiteral("HANDSFREE/Enabled")).toBool());
    replug->trigger();
    auto *log = dock->findChild<QPlainTextEdit *>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log->toPlainText().endsWith(QLatin1String(" done")); }, 30000))
        << log->toPlainText().toStdString();
    EXPECT_TRUE(dock->isVisible());
    const vl::EmulatedLogger &logger = bus->logger(0);
    const QString name = QString::fromStdString(vl::proposedRecordName(logger.testBlock, logger.devType()));
    QStringList steps;
    for (const QString &line : log->toPlainText().split(QLatin1Char('\n')))
        steps << line.section(QLatin1Char(' '), 2);
    EXPECT_EQ(steps, (QStringList{"connected", "downloading", "saved " + name, "archived", "done"}));
    EXPECT_TRUE(QFile::exists(QDir(app->dataFolder).filePath(name)));

    f.action("LibraryPageAction")->trigger();
    ASSERT_EQ(table()->rowCount(), 1);
    EXPECT_EQ(table()->item(0, kColSerial)->text(),
              log->toPlainText().section(QLatin1Char(' '), 1, 1)); // the logger's serial
}

// The window connected to a logger, hands-free on, the logger unplugged and plugged back in:
// the window takes it back without a box (nobody need be there to click one), says so in the
// status bar and the log, and the hands-free download goes ahead at once.
TEST_F(LibraryGui, HandsFreeNeverWaitsOnABox) {
    auto bus = vl::makeDemoBus(clock, {1}, 0);
    ScriptedWindow &f = frame(*bus);
    f.trigger("ConnectAction");
    ASSERT_TRUE(f.session().isConnected());
    f.action("HandsFreeEnabledAction")->trigger();
    f.messages.clear();
    f.action("ReplugDemoLoggersAction")->trigger();
    auto *log = f.findChild<QDockWidget *>("HandsFreeLog")->findChild<QPlainTextEdit *>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log->toPlainText().endsWith(QLatin1String(" done")); }, 30000))
        << log->toPlainText().toStdString();
    EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(log->toPlainText().contains(QLatin1String(" - Connected to the device.")))
        << log->toPlainText().toStdString();
    EXPECT_EQ(f.statusBar()->currentMessage(), QStringLiteral("Connected to the device."));
    EXPECT_TRUE(f.session().isConnected());
    frame_.reset(); // the window closes its logger before the bus goes
}

// Hands-free left on at the last run: the status bar says so from the start, and the logger
// plugged in before the start is downloaded without being plugged in again.
TEST_F(LibraryGui, HandsFreeLeftOnShowsAndTakesTheLoggersPresentAtStart) {
    app->store().setValue(QStringLiteral("HANDSFREE/Enabled"), true);
    auto bus = vl::makeDemoBus(clock, {1}, 0);
    ScriptedWindow &f = frame(*bus);
    auto *state = f.findChild<QLabel *>(QStringLiteral("HandsFreeState"));
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->isVisible());
    EXPECT_EQ(state->text(), QStringLiteral("Hands-free on"));
    auto *log = f.findChild<QDockWidget *>("HandsFreeLog")->findChild<QPlainTextEdit *>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log->toPlainText().endsWith(QLatin1String(" done")); }, 30000))
        << log->toPlainText().toStdString();
    const vl::EmulatedLogger &logger = bus->logger(0);
    EXPECT_TRUE(QFile::exists(QDir(app->dataFolder)
                                  .filePath(QString::fromStdString(
                                      vl::proposedRecordName(logger.testBlock, logger.devType())))));
    // Turned off, the status bar says nothing of it.
    f.action("HandsFreeEnabledAction")->trigger();
    EXPECT_FALSE(state->isVisible());
    frame_.reset();
}

// Set Parameters on a logger holding readings no file holds asks, naming their count.
// "Download First", whose save is cancelled once and brought back by "Save…", saves the
// test before the new settings start another. The download, the settings, and File > Export
// and Export Report afterwards each leave their event in the library.
TEST_F(LibraryGui, SetParametersSavesUnsavedReadingsFirstAndCopiesAreRecorded) {
    auto bus = vl::makeDemoBus(clock, {1}, 0);
    ScriptedWindow &f = frame(*bus);
    f.action("ConnectAction")->trigger();
    ASSERT_TRUE(f.session().isConnected());
    const int held = bus->logger(0).samplesHeld();
    ASSERT_GT(held, 0);
    const QString saved = path("first.QDRec");
    f.savePaths = {std::nullopt, QFile::encodeName(saved).toStdString()};

    QStringList seen;
    QString question;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        // The dialog waits, disabled, while its OK asks and downloads.
        if (auto *dlg = qobject_cast<vl::SetParametersDialog *>(w); dlg && dlg->isEnabled()) {
            seen << QStringLiteral("SetParameters");
            dlg->edit(vl::ParamField::TestName)->setText(QStringLiteral("Cold room 2"));
            // Queued: OK asks its own questions, which this timer answers.
            QTimer::singleShot(0, dlg->findChild<QPushButton *>("OkButton"), &QPushButton::click);
        } else if (auto *box = qobject_cast<QMessageBox *>(w)) {
            seen << box->objectName();
            const char *button = nullptr;
            if (box->objectName() == QLatin1String(vl::LoggerQuestions::kUnsavedReadings)) {
                question = box->text();
                button = vl::LoggerQuestions::kDownloadFirst;
            } else if (box->objectName() == QLatin1String(vl::LoggerQuestions::kDiscardDownload)) {
                button = vl::LoggerQuestions::kSaveAgain;
            }
            if (auto *b = button ? box->findChild<QPushButton *>(QLatin1String(button)) : nullptr)
                b->click();
            else
                box->reject();
        }
    });
    answer.start();
    f.action("SetParametersAction")->trigger();
    answer.stop();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("SetParameters"), vl::LoggerQuestions::kUnsavedReadings,
                                 vl::LoggerQuestions::kDiscardDownload}));
    EXPECT_TRUE(question.contains(QString::number(held))) << question.toStdString();

    // The file holds the old test; the logger has the new settings and a new test.
    auto buffer = std::make_unique<vl::DownloadBuffer>();
    auto test = std::make_unique<vl::RecordingData>();
    ASSERT_NE(vl::loadRecordFile(QFile::encodeName(saved).toStdString(), *buffer, *test).model, 0);
    EXPECT_EQ(test->decodedCount, held);
    EXPECT_EQ(vl::testNameUtf8(test->param()), "Demo warehouse");
    EXPECT_EQ(vl::testNameUtf8(bus->logger(0).settingBlock), "Cold room 2");
    EXPECT_TRUE(f.messages.contains(QStringLiteral("The meter is recording data...")));

    vl::Library *lib = f.libraryView()->library();
    ASSERT_NE(lib, nullptr);
    const QString serial = vl::loggerSerial(test->param());
    const QString sha = vl::sha256Hex(fileBytes(saved));
    std::vector<vl::LibraryEvent> events = lib->events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].kind, vl::event::kSetParameters);
    EXPECT_EQ(events[1].kind, vl::event::kDownload);
    EXPECT_EQ(events[1].serial, serial);
    EXPECT_EQ(events[1].sha256, sha);

    // Copies of the shown test: each names the test and where the copy went.
    f.exportPath = QFile::encodeName(path("out.txt")).toStdString();
    f.action("ExportAction")->trigger();
    ASSERT_TRUE(QFile::exists(path("out.txt")));
    ASSERT_TRUE(f.exportReportTo(path("report.pdf")));
    events = lib->events();
    ASSERT_GE(events.size(), 4u);
    const struct {
        const char *kind;
        QString detail;
    } copies[] = {{vl::event::kReport, path("report.pdf")}, {vl::event::kExport, path("out.txt")}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(events[i].kind, copies[i].kind);
        EXPECT_EQ(events[i].serial, serial);
        EXPECT_EQ(events[i].sha256, sha);
        EXPECT_EQ(events[i].detail, copies[i].detail);
    }
    // The window closes its logger before the bus it lives on goes.
    f.action("DisconnectAction")->trigger();
    ASSERT_FALSE(f.session().isConnected());
}

// Declining the readings question, or not saving the download it asked for, goes back to the
// Set Parameters dialog as the user left it: the same dialog, still open, with what they typed.
TEST_F(LibraryGui, SetParametersStaysOpenWhenTheReadingsAreNotSavedFirst) {
    auto bus = vl::makeDemoBus(clock, {1}, 0);
    ScriptedWindow &f = frame(*bus);
    f.action("ConnectAction")->trigger();
    ASSERT_TRUE(f.session().isConnected());
    const std::string before = vl::testNameUtf8(bus->logger(0).settingBlock);
    // The download after "Download First" is not saved: its save dialog is cancelled.
    f.savePaths = {std::nullopt};

    QStringList seen;
    QList<vl::SetParametersDialog *> dialogs;
    QStringList namesSeen;
    int question = 0;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (auto *dlg = qobject_cast<vl::SetParametersDialog *>(w); dlg && dlg->isEnabled()) {
            dialogs << dlg;
            namesSeen << dlg->edit(vl::ParamField::TestName)->text();
            // Queued: OK asks its own questions, which this timer answers.
            QPushButton *ok = dlg->findChild<QPushButton *>("OkButton");
            if (dialogs.size() == 1) {
                dlg->edit(vl::ParamField::TestName)->setText(QStringLiteral("Cold room 2"));
                dlg->edit(vl::ParamField::Interval)->setText(QStringLiteral("7"));
                QTimer::singleShot(0, ok, &QPushButton::click);
            } else if (dialogs.size() == 2) {
                QTimer::singleShot(0, ok, &QPushButton::click);
            } else {
                EXPECT_EQ(dlg->edit(vl::ParamField::Interval)->text(), QStringLiteral("7"));
                dlg->findChild<QPushButton *>("CancelButton")->click();
            }
        } else if (auto *box = qobject_cast<QMessageBox *>(w)) {
            seen << box->objectName();
            const char *button = nullptr;
            if (box->objectName() == QLatin1String(vl::LoggerQuestions::kUnsavedReadings))
                // First Cancel, then "Download First".
                button = question++ == 0 ? nullptr : vl::LoggerQuestions::kDownloadFirst;
            else if (box->objectName() == QLatin1String(vl::LoggerQuestions::kDiscardDownload))
                button = vl::LoggerQuestions::kDiscard;
            if (auto *b = button ? box->findChild<QPushButton *>(QLatin1String(button)) : nullptr)
                b->click();
            else
                box->reject();
        }
    });
    answer.start();
    f.action("SetParametersAction")->trigger();
    answer.stop();
    EXPECT_EQ(seen, (QStringList{vl::LoggerQuestions::kUnsavedReadings, vl::LoggerQuestions::kUnsavedReadings,
                                 vl::LoggerQuestions::kDiscardDownload}));
    ASSERT_EQ(dialogs.size(), 3);
    EXPECT_EQ(dialogs[1], dialogs[0]) << "the dialog stayed open";
    EXPECT_EQ(dialogs[2], dialogs[0]);
    EXPECT_EQ(namesSeen.mid(1), (QStringList{"Cold room 2", "Cold room 2"}));
    EXPECT_TRUE(f.messages.contains(QStringLiteral("The test was not saved; the parameters were not written.")));
    EXPECT_EQ(vl::testNameUtf8(bus->logger(0).settingBlock), before) << "nothing was written";
    f.action("DisconnectAction")->trigger();
}

// The Library page and the study window in the window's language: one word for each verdict
// (the Summary's), the History's event kinds, the study's verdict, channel and numbers.
TEST_F(LibraryGui, LibraryAndStudySpeakTheWindowsLanguage) {
    const struct {
        const char *code;
        const char *ok, *alarm, *fail, *channel;
        bool comma;
    } languages[] = {
        {"zh_CN", "合格", "报警", "不通过", "温度", false},
        {"de", "OK", "ALARM", "NICHT BESTANDEN", "Temp.", true},
    };
    const QStringList englishKinds{"import", "export", "download", "open", "study-created", "study-reported"};
    for (const auto &lang : languages) {
        SCOPED_TRACE(lang.code);
        ASSERT_TRUE(UiLanguage::install(QString::fromLatin1(lang.code)));
        vl::EmulatedBus bus(clock);
        ScriptedWindow &f = frame(bus);
        vl::StudyView *view = nullptr;
        QObject::connect(f.libraryView(), &LibraryPage::studyShown,
                         [&view](QWidget *w) { view = qobject_cast<vl::StudyView *>(w); });
        f.action("DemoMappingStudyAction")->trigger();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->verdictLabel()->text(), QString::fromUtf8(lang.fail));
        const QString summary = view->findChild<QLabel *>("StudySummary")->text();
        EXPECT_TRUE(summary.contains(QString::fromUtf8(lang.channel))) << summary.toStdString();
        static const QRegularExpression pointNumber(QStringLiteral("\\d\\.\\d"));
        static const QRegularExpression commaNumber(QStringLiteral("\\d,\\d"));
        EXPECT_EQ(summary.contains(pointNumber), !lang.comma) << summary.toStdString();
        EXPECT_EQ(summary.contains(commaNumber), lang.comma) << summary.toStdString();
        view->close();

        f.action("LibraryPageAction")->trigger();
        auto *verdict = f.libraryView()->findChild<QComboBox *>("LibraryVerdict");
        EXPECT_EQ(verdict->itemText(1), QString::fromUtf8(lang.ok));
        EXPECT_EQ(verdict->itemText(2), QString::fromUtf8(lang.alarm));
        ASSERT_GT(table()->rowCount(), 0);
        for (const QString &v : column(kColVerdict))
            EXPECT_TRUE(v == QString::fromUtf8(lang.ok) || v == QString::fromUtf8(lang.alarm)) << v.toStdString();
        table()->selectRow(0); // the history of a selected test, as a user would look at it
        auto *history = f.libraryView()->findChild<QTableWidget *>("LibraryHistory");
        ASSERT_NE(history, nullptr);
        ASSERT_GT(history->rowCount(), 0);
        for (int r = 0; r < history->rowCount(); ++r)
            EXPECT_FALSE(englishKinds.contains(history->item(r, 1)->text())) << history->item(r, 1)->text().toStdString();
    }
    UiLanguage::install(QStringLiteral("en"));
}

// Two tests selected on the Library page make a mapping study: the editor refuses what it cannot
// store and says why, the study lands in the library with the user's positions and offsets, and a
// second study of the same name replaces the first only when the user says so.
TEST_F(LibraryGui, SelectedTestsBecomeAMappingStudy) {
    // Newest first: A above B; they recorded four minutes together.
    vlt::writeRecord(path("dat/a.QDRec"), {.serial = "EM1000", .name = u"Shelf A", .start = 1434100000u});
    vlt::writeRecord(path("dat/b.QDRec"), {.serial = "EM2000", .name = u"Shelf B", .start = 1434100000u - 300});
    vlt::writeRecord(path("dat/c.QDRec"), {.serial = "EM3000", .name = u"Door", .start = 1434000000u});
    vl::EmulatedBus bus(clock);
    LibraryPage *page = importedLibraryPage(bus);
    auto *newStudy = page->findChild<QPushButton *>("NewStudyButton");
    ASSERT_NE(newStudy, nullptr);
    EXPECT_FALSE(newStudy->isEnabled()) << "nothing selected";
    const QStringList serials = column(kColSerial);
    const int rowA = int(serials.indexOf("EM1000")), rowB = int(serials.indexOf("EM2000"));
    table()->selectRow(rowA);
    table()->setCurrentCell(rowB, 0, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(newStudy->isEnabled());
    ASSERT_LT(rowA, rowB);
    // The editor names a member as the table shows its test.
    const QString titleA = QStringLiteral("EM1000 Shelf A (%1)").arg(table()->item(rowA, 0)->text());

    // The editor, filled in as a user would; each step answers one exec of the dialog.
    struct Step {
        QString name, offset;
        QString problem; // what the form must say after OK; empty: it closes
    };
    const auto runEditor = [&](std::vector<Step> steps, bool cancelAtEnd) {
        auto *poll = new QTimer;
        poll->setInterval(20);
        auto pending = std::make_shared<std::vector<Step>>(std::move(steps));
        QObject::connect(poll, &QTimer::timeout, [poll, pending, cancelAtEnd] {
            auto *editor = qobject_cast<vl::StudyEditorDialog *>(QApplication::activeModalWidget());
            if (!editor)
                return;
            if (pending->empty()) {
                poll->stop();
                poll->deleteLater();
                if (cancelAtEnd)
                    editor->reject();
                return;
            }
            const Step step = pending->front();
            pending->erase(pending->begin());
            editor->findChild<QLineEdit *>("StudyName")->setText(step.name);
            auto *positions = editor->findChild<QTableWidget *>("StudyPositions");
            positions->item(0, vl::StudyEditorDialog::kPosition)->setText("Top, left");
            positions->item(0, vl::StudyEditorDialog::kRow)->setText("1");
            positions->item(0, vl::StudyEditorDialog::kColumn)->setText("2");
            positions->item(0, vl::StudyEditorDialog::kLevel)->setText("3");
            positions->item(0, vl::StudyEditorDialog::kOffset)->setText(step.offset);
            editor->accept();
            EXPECT_EQ(editor->problem(), step.problem);
            EXPECT_EQ(editor->findChild<QLabel *>("StudyProblem")->text(), step.problem);
            if (step.problem.isEmpty()) {
                poll->stop();
                poll->deleteLater();
            }
        });
        poll->start();
    };
    runEditor({{"", "0", "Enter a name for the study."},
               {"Cold room 3", "warm", QStringLiteral("The offset of %1 is not a number.").arg(titleA)},
               {"Cold room 3", "-0,2", ""}},
              false);
    newStudy->click();

    vl::Library *lib = page->library();
    ASSERT_NE(lib, nullptr);
    vl::StudyStore store(*lib);
    std::optional<vl::StoredStudy> stored = store.find("Cold room 3");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->members, 2);
    vl::StudyDefinitionRead read = vl::parseStudyDefinition(stored->definition.toStdString());
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.definition.members.size(), 2u);
    const vl::StudyMember &top = read.definition.members[0];
    EXPECT_EQ(top.position, "Top, left");
    EXPECT_EQ(top.row, 1);
    EXPECT_EQ(top.column, 2);
    EXPECT_EQ(top.level, 3);
    EXPECT_DOUBLE_EQ(top.offset, -0.2);
    EXPECT_EQ(read.definition.members[1].position, "EM2000");
    EXPECT_FALSE(read.definition.members[1].row.has_value());
    EXPECT_EQ(read.definition.channel, "Temp");
    EXPECT_TRUE(page->findChild<QLabel *>("LibraryStatus")->text().contains("Cold room 3"));
    bool audited = false;
    for (const vl::LibraryEvent &e : lib->events())
        audited |= e.kind == QLatin1String(vl::event::kStudyCreated);
    EXPECT_TRUE(audited);

    // The same name again: Cancel keeps the first study, Replace stores the second.
    for (const char *answer : {"Cancel", "Replace"}) {
        SCOPED_TRACE(answer);
        runEditor({{"Cold room 3", "1.5", ""}}, false);
        ShownBox replace;
        answerNextBox(replace, QString::fromLatin1(answer));
        newStudy->click();
        ASSERT_TRUE(replace.seen);
        EXPECT_EQ(replace.text, "The library already holds a study named \"Cold room 3\". Replace it?");
        read = vl::parseStudyDefinition(store.find("Cold room 3")->definition.toStdString());
        ASSERT_TRUE(read.ok());
        EXPECT_DOUBLE_EQ(read.definition.members[0].offset, std::strcmp(answer, "Cancel") == 0 ? -0.2 : 1.5);
    }
}

// From the Library page's selection to the study's window: the verdict, both curves on one
// time axis, the hot and cold spot marked in the table, the hot spot's cell in the colour of a
// value above the range on the map, and the stored studies listed to open again.
TEST_F(LibraryGui, AStudyOpensOnItsResults) {
    // A warm logger (25 degC) and a cool one (5 degC) started five minutes before it, both ten
    // samples a minute apart: four minutes recorded by both.
    vlt::writeRecord(path("dat/warm.QDRec"), {.serial = "EM1000", .name = u"Warm", .start = 1434100000u});
    vlt::writeRecord(path("dat/cool.QDRec"),
                     {.serial = "EM2000", .name = u"Cool", .start = 1434100000u - 300, .firstTenths = 450});
    vl::EmulatedBus bus(clock);
    LibraryPage *page = importedLibraryPage(bus);
    table()->selectAll();
    ASSERT_EQ(column(kColSerial), (QStringList{"EM1000", "EM2000"}));

    QTimer::singleShot(50, [] {
        auto *editor = qobject_cast<vl::StudyEditorDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->findChild<QLineEdit *>("StudyName")->setText("Shelves");
        editor->findChild<QLineEdit *>("StudyLow")->setText("2");
        editor->findChild<QLineEdit *>("StudyHigh")->setText("20");
        editor->findChild<QCheckBox *>("StudyWholeOverlap")->setChecked(true);
        auto *positions = editor->findChild<QTableWidget *>("StudyPositions");
        for (int r = 0; r < 2; ++r) {
            positions->item(r, vl::StudyEditorDialog::kRow)->setText("1");
            positions->item(r, vl::StudyEditorDialog::kColumn)->setText(QString::number(r + 1));
            positions->item(r, vl::StudyEditorDialog::kLevel)->setText("1");
        }
        editor->accept();
    });
    vl::StudyView *view = nullptr;
    QObject::connect(page, &LibraryPage::studyShown, [&view](QWidget *w) { view = qobject_cast<vl::StudyView *>(w); });
    page->findChild<QPushButton *>("NewStudyButton")->click();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->verdictLabel()->text(), "FAIL");
    EXPECT_EQ(view->overlay()->model().seriesCount(), 2);
    // Each curve at its own times: the cool logger started 300 s earlier.
    EXPECT_EQ(view->overlay()->model().series(1).firstTime() - view->overlay()->model().series(0).firstTime(),
              -300 * int64_t(1000));

    QTableWidget *positions = view->positionTable();
    ASSERT_EQ(positions->rowCount(), 2);
    EXPECT_EQ(positions->item(0, 0)->text(), "Hot");
    EXPECT_EQ(positions->item(1, 0)->text(), "Cold");

    // The map of the maxima: the warm logger's cell is mostly the colour above the range.
    view->tabs()->setCurrentWidget(view->colourMap());
    view->colourMap()->setMode(vl::StudyMapMode::Max);
    QApplication::processEvents();
    const QImage picture = view->colourMap()->grab().toImage();
    const auto share = [&](int member, vl::MapColour c) {
        const QRect cell = view->colourMap()->memberCell(member);
        int hits = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                hits += picture.pixelColor(x, y) == QColor(c.r, c.g, c.b);
        return cell.isEmpty() ? 0.0 : double(hits) / (cell.width() * cell.height());
    };
    EXPECT_GT(share(0, vl::StudyColourScale::kAbove), 0.4);
    EXPECT_LT(share(1, vl::StudyColourScale::kAbove), 0.01);
    view->close();

    // The study is in the library's list of studies, and opens from there again.
    auto *studies = page->findChild<QMenu *>("StudiesMenu");
    ASSERT_NE(studies, nullptr);
    emit studies->aboutToShow();
    ASSERT_EQ(studies->actions().size(), 1);
    EXPECT_EQ(studies->actions().first()->text(), "Shelves");
    view = nullptr;
    studies->actions().first()->trigger();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), "Shelves - Mapping Study - Ventrolog");
    view->close();
}

// In demo mode Tools offers the demo cold room: twelve emulated loggers on two levels, archived,
// the study stored and its window opened; a second time uses the same files and study.
TEST_F(LibraryGui, DemoModeOffersAWholeMappingStudy) {
    vl::EmulatedBus bus(clock);
    ScriptedWindow &f = frame(bus);
    QAction *demo = f.action("DemoMappingStudyAction");
    ASSERT_NE(demo, nullptr);
    vl::StudyView *view = nullptr;
    QObject::connect(f.libraryView(), &LibraryPage::studyShown,
                     [&view](QWidget *w) { view = qobject_cast<vl::StudyView *>(w); });
    demo->trigger();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->positionTable()->rowCount(), 12);
    EXPECT_EQ(view->overlay()->model().seriesCount(), 12);
    EXPECT_EQ(view->verdictLabel()->text(), "FAIL") << "the door was left open";
    const QString folder = QDir(app->dataFolder).filePath("Demo cold room");
    const QStringList files = QDir(folder).entryList(QDir::Files);
    EXPECT_EQ(files.size(), 13) << files.join(' ').toStdString();
    view->close();

    view = nullptr;
    demo->trigger();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), files);
    vl::Library *lib = f.libraryView()->library();
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(vl::StudyStore(*lib).list().size(), 1u);
    // The door opening is marked on the curves; the report saved from the window is audited.
    ASSERT_EQ(view->overlay()->model().markers.size(), 1u);
    EXPECT_FALSE(view->overlay()->model().markers[0].label.isEmpty());
    const QString pdf = path("demo report.pdf");
    ASSERT_TRUE(view->saveReportPdf(pdf));
    EXPECT_GT(QFileInfo(pdf).size(), 10000);
    int reported = 0;
    for (const vl::LibraryEvent &e : lib->events())
        if (e.kind == QLatin1String(vl::event::kStudyReported)) {
            ++reported;
            EXPECT_TRUE(e.detail.endsWith(pdf)) << e.detail.toStdString();
        }
    EXPECT_EQ(reported, 1);
    view->close();
}

// Demo mode keeps to a library of its own: the demo study and its twelve tests go there, the
// configured library gets nothing, and Library Settings says which library this session uses.
TEST_F(LibraryGui, DemoModeKeepsToItsOwnLibrary) {
    vl::EmulatedBus bus(clock);
    ScriptedWindow &f = frame(bus);
    f.libraryView()->useDemoLibrary();
    QObject::connect(f.libraryView(), &LibraryPage::studyShown, [](QWidget *w) { w->close(); });
    f.action("DemoMappingStudyAction")->trigger();
    {
        vl::Library demo;
        ASSERT_TRUE(demo.openExisting(vl::parseLibraryLocation(vl::demoLibraryPath())))
            << demo.lastError().toStdString();
        EXPECT_EQ(demo.findTests({}).size(), 12u);
        EXPECT_EQ(vl::StudyStore(demo).list().size(), 1u);
    }
    vl::Library configured;
    EXPECT_FALSE(configured.openExisting(vl::parseLibraryLocation(path("lib/library.sqlite"))) &&
                 !configured.findTests({}).empty());

    QString note;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<LibrarySettingsDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (auto *label = dialog->findChild<QLabel *>("LibraryNote"))
            note = label->text();
        EXPECT_EQ(dialog->libraryText(), path("lib/library.sqlite"));
        dialog->reject();
    });
    f.action("LibrarySettingsAction")->trigger();
    EXPECT_TRUE(note.contains(vl::demoLibraryPath())) << note.toStdString();
}

// Library Settings: Browse picks a file; a library that is not there yet is created only once
// the user says so ("No" keeps the dialog open and creates nothing); the setting then names it.
TEST_F(LibraryGui, LibrarySettingsBrowsesAndAsksBeforeCreating) {
    vl::EmulatedBus bus(clock);
    ScriptedWindow &f = frame(bus);
    const QString fresh = path("new folder/lab.sqlite");
    ShownBox no, yes;
    bool browsed = false, keptOpen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<LibrarySettingsDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *edit = dialog->findChild<QLineEdit *>("LibraryUrlEdit");
        QTimer::singleShot(0, [&] {
            auto *files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(files, nullptr);
            browsed = true;
            files->selectFile(path("picked.sqlite"));
            static_cast<QDialog *>(files)->accept(); // QFileDialog's own, which checks the name
        });
        dialog->findChild<QPushButton *>("LibraryBrowseButton")->click();
        EXPECT_EQ(edit->text(), path("picked.sqlite"));

        edit->setText(fresh);
        QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        answerNextBox(no, "&No");
        ok->click();
        keptOpen = dialog->isVisible() && !QFileInfo::exists(path("new folder"));
        answerNextBox(yes, "&Yes");
        ok->click();
    });
    f.action("LibrarySettingsAction")->trigger();
    EXPECT_TRUE(browsed);
    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(no.text, QStringLiteral("There is no library at %1, and no folder %2.\n\nCreate the folder and "
                                      "a new, empty library there?")
                           .arg(fresh, path("new folder")));
    EXPECT_TRUE(yes.seen);
    EXPECT_EQ(app->store().value(QLatin1String(vl::kLibraryUrlKey)).toString(), fresh);
    vl::Library *lib = f.libraryView()->library();
    ASSERT_NE(lib, nullptr) << f.libraryView()->lastError().toStdString();
    EXPECT_EQ(lib->displayUrl(), fresh);
}

// Pixels of exactly this colour inside the chart's plot.
int pixelsOf(const vl::SeriesChart &chart, const QColor &colour) {
    const QImage img = chart.picture().convertToFormat(QImage::Format_RGB32);
    const QRect plot = chart.chartLayout().plot & img.rect();
    int n = 0;
    for (int y = plot.top(); y <= plot.bottom(); ++y)
        for (int x = plot.left(); x <= plot.right(); ++x)
            n += QColor(img.pixel(x, y)).rgb() == colour.rgb();
    return n;
}

// Two of three tests selected and compared: a window of their own with a curve each and a row
// of statistics each; a curve unchecked in the table leaves the chart.
TEST_F(LibraryGui, SelectedTestsAreComparedInAWindowOfTheirOwn) {
    vlt::writeRecord(path("dat/a.QDRec"), {.serial = "EM1000", .name = u"Cold room", .start = 1434000000u});
    vlt::writeRecord(path("dat/b.QDRec"), {.serial = "EM2000",
                                           .name = u"Freezer",
                                           .start = 1434000300u,
                                           .samples = 6,
                                           .firstTenths = 1050,
                                           .intervalS = 150});
    vlt::writeRecord(path("dat/c.QDRec"), {.serial = "AB3000", .name = u"Van", .start = 1434200000u});
    vl::EmulatedBus bus(clock);
    LibraryPage *page = importedLibraryPage(bus);
    auto *compare = page->findChild<QPushButton *>("CompareButton");
    ASSERT_NE(compare, nullptr);
    const QStringList serials = column(kColSerial);
    const int rowFreezer = int(serials.indexOf("EM2000")), rowCold = int(serials.indexOf("EM1000"));
    table()->selectRow(rowFreezer);
    EXPECT_FALSE(compare->isEnabled()) << "one test is nothing to compare";
    table()->setCurrentCell(rowCold, 0, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(compare->isEnabled());

    QTest::mouseClick(compare, Qt::LeftButton);
    auto *window = page->findChild<vl::CompareView *>("CompareWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Compare - Ventrolog"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // Rows in the table's order, top to bottom: the freezer (newer) first.
    QTableWidget *stats = window->table();
    ASSERT_EQ(stats->rowCount(), 2);
    const struct {
        const char *serial, *min, *max, *verdict;
    } rows[] = {{"EM2000", "65.0", "65.5", "ALARM"}, {"EM1000", "25.0", "25.6", "OK"}};
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(stats->item(r, vl::CompareView::ColSerial)->text(), QString::fromLatin1(rows[r].serial));
        EXPECT_EQ(stats->item(r, vl::CompareView::ColMin)->text(), QString::fromLatin1(rows[r].min));
        EXPECT_EQ(stats->item(r, vl::CompareView::ColMax)->text(), QString::fromLatin1(rows[r].max));
        EXPECT_EQ(stats->item(r, vl::CompareView::ColVerdict)->text(), QString::fromLatin1(rows[r].verdict));
    }

    vl::SeriesChart *chart = window->chart();
    ASSERT_EQ(chart->model().seriesCount(), 2);
    const QColor freezer = chart->model().series(0).colour, cold = chart->model().series(1).colour;
    ASSERT_NE(freezer.rgb(), cold.rgb());
    EXPECT_GT(pixelsOf(*chart, freezer), 20);
    EXPECT_GT(pixelsOf(*chart, cold), 20);

    stats->item(0, vl::CompareView::ColSerial)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(pixelsOf(*chart, freezer), 0);
    EXPECT_GT(pixelsOf(*chart, cold), 20);
    stats->item(0, vl::CompareView::ColSerial)->setCheckState(Qt::Checked);
    EXPECT_GT(pixelsOf(*chart, freezer), 20);

    // The wheel zooms in as in the Data View; Fit All shows both curves whole again.
    const vl::TimeWindow whole = chart->model().viewport().window();
    const QPoint mid = chart->chartLayout().plot.center();
    QWheelEvent wheel(mid, chart->mapToGlobal(mid), {}, {0, 360}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart, &wheel);
    EXPECT_LT(chart->model().viewport().window().span(), whole.span());
    QTest::mouseClick(window->findChild<QPushButton *>("CompareFitAll"), Qt::LeftButton);
    EXPECT_EQ(chart->model().viewport().window(), whole);

    // Another channel: the humidity of both, without a mean kinetic temperature; a curve hidden
    // stays hidden.
    stats->item(0, vl::CompareView::ColSerial)->setCheckState(Qt::Unchecked);
    auto *channel = window->findChild<QComboBox *>("CompareChannel");
    ASSERT_NE(channel, nullptr);
    const int humidity = channel->findText(QStringLiteral("Humi"));
    ASSERT_GE(humidity, 0);
    channel->setCurrentIndex(humidity);
    emit channel->activated(humidity);
    EXPECT_EQ(stats->item(1, vl::CompareView::ColMin)->text(), QStringLiteral("50.0"));
    EXPECT_TRUE(stats->isColumnHidden(vl::CompareView::ColMkt));
    EXPECT_GT(pixelsOf(*chart, chart->model().series(1).colour), 20);
    EXPECT_EQ(stats->item(0, vl::CompareView::ColSerial)->checkState(), Qt::Unchecked);
    EXPECT_EQ(pixelsOf(*chart, chart->model().series(0).colour), 0);

    // The chart theme of View reaches the open window and the next one.
    frame_->action("ChartLightAction")->trigger();
    EXPECT_EQ(window->theme(), vl::ChartTheme::Light);
    QTest::mouseClick(compare, Qt::LeftButton);
    const QList<vl::CompareView *> windows = page->findChildren<vl::CompareView *>("CompareWindow");
    ASSERT_EQ(windows.size(), 2) << "each click opens another window";
    for (vl::CompareView *w : windows)
        EXPECT_EQ(w->theme(), vl::ChartTheme::Light);
}

} // namespace
