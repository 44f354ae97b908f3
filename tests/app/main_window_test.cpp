// The main window against emulated loggers: pages and captions, command enabling per link
// state, the device pane, Connect with one and with several loggers, the status picture,
// record files and the exit question.
#include "app/application.h"
#include "app/demo_mode.h"
#include "app/library_page.h"
#include "app/main_window.h"
#include "browser/data_view_page.h"
#include "browser/summary_panel.h"
#include "controls/report_list.h"
#include "controls/series_chart.h"
#include "dialogs/progress_dialog.h"
#include "device/device_clock.h"
#include "device/logger_emulator.h"
#include "device/saved_tests.h"
#include "library/library.h"
#include "model/model_table.h"
#include "model/record_file.h"
#include "model/texts.h"
#include "monitor/live_trend.h"
#include "monitor/monitor_page.h"
#include "output/print_choice_dialog.h"
#include "scripted_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <chrono>
#include <deque>
#include <thread>
#include <gtest/gtest.h>

namespace {

using vl::MessageAnswer;

// Fixture shared by the window tests: each test gets a fresh temporary folder, an Application
// whose settings live in an INI file inside that folder, a manual clock, and an emulated bus
// driven by that clock. The window is only built when frame() is first called, so a test can
// attach loggers or change stored settings before the window reads them.
class MainWindowTest : public ::testing::Test {
  protected:
    // The settings store is created and loaded first, then both data folder arguments point at the
    // temporary folder. Every record, export and print file a test writes therefore lands inside
    // that folder and goes away with it.
    MainWindowTest() {
        auto store = std::make_unique<QSettings>(dir.filePath("QD_ENU.ini"), QSettings::IniFormat);
        app = std::make_unique<Application>(std::move(store));
        app->loadSettings();
        app->initDataFolder(dir.path(), dir.path());
    }

    // A test that resets frame_ and calls frame() again gets a new window over the same
    // Application. This is how a later start is simulated with whatever the first window stored.
    ScriptedWindow &frame() {
        if (!frame_)
            frame_ = std::make_unique<ScriptedWindow>(*app, bus, clock);
        return *frame_;
    }

    // Reads the enabled state of the command with the given object name, building the window first
    // if needed.
    bool enabled(const char *name) { return frame().action(name)->isEnabled(); }

    // A small record file of the model with n samples, each byte of the samples `fill`.
    QString writeRecord(const QString &name, int devType, int n, uint8_t fill = 0) {
        // The whole buffer is zeroed first, so the header holds nothing but the parameter block
        // copied in below.
        auto buffer = std::make_unique<vl::DownloadBuffer>();
        buffer->fill(0);
        // Only the bytes past kTestHeaderSize take `fill`. A non-zero fill therefore changes the
        // sample values and never the header.
        std::memset(buffer->data() + vl::kTestHeaderSize, fill, buffer->size() - vl::kTestHeaderSize);
        vl::MeterParam block;
        // The count is cast to 16 bits, so n must stay below 65536. The largest count used in this
        // file is 3000.
        block.testRecords = static_cast<uint16_t>(n);
        // Interval value 1 with unit 1. The date test expects record 11 to fall 11 * 60 s after
        // the first, so these samples are one minute apart.
        block.intervalValue = 1;
        block.intervalUnit = 1;
        // The first sample's time in seconds. The date test formats this same value to predict the
        // first row of the list.
        block.startTime = 1700000000;
        vl::ParamWire bytes = vl::paramBytes(block);
        // The serialised parameter block goes at byte offset 8 of the header.
        std::memcpy(buffer->data() + 8, bytes.data(), bytes.size());
        QString path = dir.filePath(name);
        // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
        // value. A failed write is still recorded, and the path is returned so the caller's open
        // fails visibly.
        EXPECT_TRUE(vl::writeRecordFile(QFile::encodeName(path).toStdString(), *buffer, devType));
        return path;
    }

    // Members are destroyed in reverse order. The window goes first, then the bus, the clock and
    // the Application it refers to, and the temporary folder last.
    QTemporaryDir dir;
    std::unique_ptr<Application> app;
    vl::ManualClock clock;
    // The bus takes the clock by reference, so the clock has to be declared before it, as it is
    // here.
    vl::EmulatedBus bus{clock};
    std::unique_ptr<ScriptedWindow> frame_;
};

// A new window starts on page 0 with the offline picture. Each page command then sets the page
// index, the caption (with its two trailing spaces), the document title and the checked state.
TEST_F(MainWindowTest, PagesSwitchWithCaptionAndTitle) {
    ScriptedWindow &f = frame();
    EXPECT_EQ(f.currentPage(), 0);
    EXPECT_EQ(f.captionText(), "Communication  ");
    EXPECT_EQ(f.windowTitle(), "Communication - Ventrolog");
    EXPECT_EQ(f.captionPictureId(), vl::kPictureOffline);
    EXPECT_TRUE(f.action("CommunicationPageAction")->isChecked());

    // Help first and Communication last, so the loop also proves that the way back to page 0
    // restores the offline picture.
    const struct {
        const char *command;
        int page;
        const char *caption;
        int picture;
    } pages[] = {{"HelpPageAction", 2, "Help  ", 334},
                 {"DataViewPageAction", 1, "Data View  ", 333},
                 {"CommunicationPageAction", 0, "Communication  ", vl::kPictureOffline}};
    for (const auto &p : pages) {
        f.trigger(p.command);
        EXPECT_EQ(f.currentPage(), p.page);
        EXPECT_EQ(f.captionText(), p.caption);
        // The document title is the caption without its trailing spaces.
        EXPECT_EQ(f.documentTitle(), QString(p.caption).trimmed());
        EXPECT_EQ(f.captionPictureId(), p.picture);
        EXPECT_TRUE(f.action(p.command)->isChecked());
    }

    // The Library page shows its own picture, not the link indicator.
    f.trigger("LibraryPageAction");
    EXPECT_EQ(f.captionText(), "Library  Archived tests");
    EXPECT_EQ(f.captionPictureId(), 335);
    f.trigger("CommunicationPageAction");

    // Switching to the page already shown does nothing, not even a caption update.
    f.monitorView()->setWindowTitle("changed");
    f.switchPage(0);
    EXPECT_EQ(f.captionText(), "Communication  ");
    // An index outside the pages is ignored and the current page stays.
    f.switchPage(7);
    EXPECT_EQ(f.currentPage(), 0);
}

TEST_F(MainWindowTest, OpeningARecordFromTheMonitorPageShowsDataViewWithItsName) {
    // A name with two dots: the title drops only the final ".QDRec", keeping "Cellar.Week2".
    QString path = writeRecord("Cellar.Week2.QDRec", 1, 10);
    ScriptedWindow &f = frame();
    ASSERT_TRUE(f.openRecordFile(path));
    EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join('|').toStdString();
    EXPECT_EQ(f.currentPage(), 1);
    EXPECT_EQ(f.documentTitle(), "Data View[Cellar.Week2]");
    EXPECT_EQ(f.windowTitle(), "Data View[Cellar.Week2] - Ventrolog");
    // The Data View shows the session's own test data object, compared by address.
    EXPECT_EQ(f.dataView()->currentTest(), &f.session().testData());
    EXPECT_GT(f.dataView()->paramList()->rowCount(), 0);
    EXPECT_EQ(f.dataView()->fields().recordCount, 10);
    EXPECT_EQ(f.dataView()->recordList()->rowCount(), 10);
    // A successful open stores the path as the last record file in the settings.
    EXPECT_EQ(app->settings.datRecFile, path);
    EXPECT_TRUE(f.session().recordLoaded);

    // From every other page too, File > Open shows the file in the Data View.
    for (int page : {2, 3, 0}) {
        SCOPED_TRACE(page);
        f.switchPage(page);
        // One Ok answer is queued for the scripted window's message boxes before each later open.
        f.answers = {MessageAnswer::Ok};
        // A model 6 record of four samples, named after the page so each title is distinct.
        ASSERT_TRUE(f.openRecordFile(writeRecord(QStringLiteral("Other%1.QDRec").arg(page), 6, 4)));
        EXPECT_EQ(f.currentPage(), 1);
        EXPECT_EQ(f.documentTitle(), QStringLiteral("Data View[Other%1]").arg(page));
    }
}

TEST_F(MainWindowTest, OutputCommandsFollowTheLoadedRecord) {
    ScriptedWindow &f = frame();
    // With no record loaded, none of these output commands is enabled. Opening one record enables
    // all five.
    const char *const outputCommands[] = {"ExportAction", "CopyTrendAction", "PrintAction",
                                          "PrintDirectAction", "PrintPreviewAction"};
    for (const char *id : outputCommands)
        EXPECT_FALSE(enabled(id)) << id;
    ASSERT_TRUE(f.openRecordFile(writeRecord("Cellar.QDRec", 1, 12)));
    for (const char *id : outputCommands)
        EXPECT_TRUE(enabled(id)) << id;

    // Export: proposed in the data folder under the record's name; text, then workbook.
    f.exportPath = QFile::encodeName(dir.filePath("out.txt")).toStdString();
    f.trigger("ExportAction");
    ASSERT_EQ(f.exportProposed.size(), 1u);
    // The first proposal is the record's base name with the workbook extension, in the data
    // folder. The chosen ".txt" extension then decides the text format.
    EXPECT_EQ(QString::fromStdString(f.exportProposed[0]), QDir(app->dataFolder).filePath("Cellar.xlsx"));
    EXPECT_EQ(f.exportMessages.value(0),
              QStringLiteral("File:%1\nSuccessfully Exported.").arg(dir.filePath("out.txt")));
    QFile text(dir.filePath("out.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QByteArray bytes = text.readAll();
    ASSERT_GE(bytes.size(), 2);
    EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2)) << "UTF-16 with its byte-order mark";
    // 12 records and the parameters: well over a dozen lines.
    EXPECT_GT(
        QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2)
            .count('\n'),
        12);
    // The next export proposes the last path.
    f.exportPath = QFile::encodeName(dir.filePath("out.xlsx")).toStdString();
    f.trigger("ExportAction");
    // For the same record, the proposal is the whole last path, extension included, not a new
    // name.
    EXPECT_EQ(QString::fromStdString(f.exportProposed.back()), dir.filePath("out.txt"));
    QFile book(dir.filePath("out.xlsx"));
    ASSERT_TRUE(book.open(QIODevice::ReadOnly));
    // An xlsx workbook is a ZIP archive, whose files start with "PK".
    EXPECT_EQ(book.read(2), "PK");

    // Copy: the chart's picture, as laid out on the shown page, on the clipboard.
    f.resize(1000, 700);
    f.show();
    QApplication::processEvents();
    ASSERT_FALSE(f.dataView()->chart()->size().isEmpty());
    // Clearing first means an image left on the clipboard by an earlier step cannot satisfy the
    // check.
    QApplication::clipboard()->clear();
    f.trigger("CopyTrendAction");
    const QImage picture = QApplication::clipboard()->image();
    EXPECT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), f.dataView()->chart()->size());

    // Direct print of the data list, chosen in the real choice dialog, into a PDF file named
    // after the record in the folder of the last export.
    const QString pdf = dir.filePath("Cellar.pdf");
    // PDF output lets the print job run without any printer.
    f.jobPrinter().setOutputFormat(QPrinter::PdfFormat);
    bool chosen = false;
    // A zero-time timer fires once the modal choice dialog's own event loop is running inside
    // trigger(). It picks the data list and accepts. A failed ASSERT in the lambda only returns
    // from the lambda, so `chosen` is what shows the dialog really appeared.
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<vl::PrintChoiceDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        chosen = true;
        dlg->dataListButton()->setChecked(true);
        dlg->accept();
    });
    f.trigger("PrintDirectAction");
    EXPECT_TRUE(chosen);
    // Printing the data list leaves the job printer in portrait orientation.
    EXPECT_EQ(f.jobPrinter().pageLayout().orientation(), QPageLayout::Portrait);
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_EQ(printed.read(5), "%PDF-");
    EXPECT_GT(printed.size(), 1000);
}

// Every cell of the workbook as "sheet|row|col|type|value", read by an independent reader.
std::string workbookDump(const QString &path) {
    // An inline Python script prints one line per cell through openpyxl. Stderr is merged in, so a
    // failure to read the file shows up in the dump text and breaks any comparison. Row and column
    // numbers count from 0.
    const std::string cmd = "/usr/bin/python3 -c \"import sys, openpyxl\n"
                            "wb = openpyxl.load_workbook(sys.argv[1])\n"
                            "for ws in wb.worksheets:\n"
                            "  for r, row in enumerate(ws.iter_rows(values_only=True)):\n"
                            "    for c, v in enumerate(row):\n"
                            "      print(ws.title, r, c, type(v).__name__, v, sep='|')\n\" '" +
                            QFile::encodeName(path).toStdString() + "' 2>&1";
    std::string dump;
    // If the shell cannot be started, popen gives null and the dump stays empty.
    if (FILE *p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        // The output is read in blocks until fread returns 0 at end of stream.
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            dump.append(buf, n);
        ::pclose(p);
    }
    return dump;
}

// Gives an empty array when the file cannot be opened.
QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QApplication takes the C library's locale from the environment; under a comma locale the
// exports and the chart read-out must hold the same numbers as under "C".
TEST_F(MainWindowTest, CommaLocaleChangesNoNumber) {
    // The locale name is copied into a std::string, because the pointer setlocale returns can be
    // overwritten by its next call.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // Samples whose values have decimals.
    const QString record = writeRecord("Cellar.QDRec", 1, 12, 0x35);
    // Everything compared between the two locales: the text export's raw bytes, the workbook cell
    // dump, and the chart's cursor read-out joined with "|".
    struct Output {
        QByteArray text;
        std::string workbook;
        std::string readout;
    };
    // Each run builds its own Application and window while the given locale is set, with its own
    // INI named by the tag, so the two runs share no stored settings. It exports text and then
    // workbook, and reads the cursor at the first sample's time.
    const auto exportAll = [&](const char *locale, const QString &tag) {
        // What QApplication does at start under LC_ALL=<locale>; then the application starts.
        EXPECT_NE(std::setlocale(LC_ALL, locale), nullptr)
            << locale << " is missing: `make deps` generates it";
        Application started(std::make_unique<QSettings>(dir.filePath(tag + ".ini"), QSettings::IniFormat));
        started.initDataFolder(dir.path(), dir.path());
        // This window is local to the lambda and is destroyed on return, while the locale of its
        // run is still set.
        ScriptedWindow f(started, bus, clock);
        EXPECT_TRUE(f.openRecordFile(record));
        Output out;
        for (const char *suffix : {".txt", ".xlsx"}) {
            f.exportPath = QFile::encodeName(dir.filePath(tag + suffix)).toStdString();
            f.trigger("ExportAction");
        }
        out.text = fileBytes(dir.filePath(tag + ".txt"));
        out.workbook = workbookDump(dir.filePath(tag + ".xlsx"));
        const vl::SeriesChartModel &chart = f.dataView()->chart()->model();
        for (const vl::ReadoutItem &item : vl::cursorReadout(chart, chart.series(0).times()[0]))
            out.readout += item.text.toStdString() + "|";
        return out;
    };
    // The "C" run comes first and gives the reference output.
    const Output c = exportAll("C", "c");
    const Output comma = exportAll("de_DE.UTF-8", "de");
    // The locale is restored before any ASSERT can return from the test, so a failing check cannot
    // leave the process in the comma locale.
    std::setlocale(LC_ALL, before.c_str());
    ASSERT_FALSE(c.text.isEmpty());
    // The cell at row 1, column 2 of the "Data Record" sheet must be stored as a float, not as
    // text.
    EXPECT_NE(c.workbook.find("Data Record|1|2|float|"), std::string::npos) << c.workbook;
    // The "C" read-out must contain a decimal point. Otherwise the equality below could pass with
    // no decimals in play.
    EXPECT_NE(c.readout.find('.'), std::string::npos) << c.readout;
    EXPECT_EQ(comma.text, c.text);
    EXPECT_EQ(comma.workbook, c.workbook);
    EXPECT_EQ(comma.readout, c.readout);
}

// The number of pages of a PDF file, as poppler reads it.
int pdfPages(const QString &path) {
    // Runs pdfinfo on the file and parses the number after "Pages:". It returns -1 when there is
    // no such line, for example when the file is missing, since stderr is discarded.
    std::string out;
    if (FILE *p =
            ::popen(("pdfinfo '" + QFile::encodeName(path).toStdString() + "' 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        ::pclose(p);
    }
    const size_t at = out.find("Pages:");
    // 6 is the length of "Pages:". atoi skips the spaces that follow it.
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 6);
}

// Answers the print dialogs as they open: the data list in the choice dialog, then the
// print dialog (pages from..to, or all) or the preview (its page count is noted).
struct PrintAnswers {
    // from at 0 means "print all". A positive from selects the page range from..to.
    int from = 0, to = 0;
    // Stays -1 until a preview dialog has been seen and counted.
    int previewPages = -1;
    // The timer is a member, so it stops when the struct is destroyed and the lambda capturing
    // `this` never outlives it. Keep each instance scoped around one trigger().
    QTimer timer;
    PrintAnswers() {
        // Every 30 ms the callback looks at whichever dialog is modal. This works inside the
        // nested event loops that trigger() runs for each dialog, so one instance answers a choice
        // dialog and then the print dialog that follows.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *choice = qobject_cast<vl::PrintChoiceDialog *>(modal)) {
                choice->dataListButton()->setChecked(true);
                choice->accept();
            } else if (auto *dialog = qobject_cast<QPrintDialog *>(modal)) {
                if (from > 0) {
                    // Finds the range controls through their object names inside QPrintDialog.
                    dialog->findChild<QRadioButton *>("printRange")->setChecked(true);
                    dialog->findChild<QSpinBox *>("from")->setValue(from);
                    dialog->findChild<QSpinBox *>("to")->setValue(to);
                }
                dialog->accept();
            } else if (auto *preview = qobject_cast<QPrintPreviewDialog *>(modal)) {
                if (auto *pages = preview->findChild<QPrintPreviewWidget *>()) {
                    // updatePreview makes the widget lay out its pages, so pageCount reflects the
                    // whole document.
                    pages->updatePreview();
                    previewPages = pages->pageCount();
                }
                // Reject closes the preview without printing.
                preview->reject();
            }
        });
        timer.start(30);
    }
};

// A page range chosen in the print dialog is that job's only; the preview then shows all.
TEST_F(MainWindowTest, PrintedPageRangeDoesNotStickAndFailuresAreReported) {
    ScriptedWindow &f = frame();
    // 3000 samples, so the data list takes several pages.
    ASSERT_TRUE(f.openRecordFile(writeRecord("Cellar.QDRec", 1, 3000)));
    f.jobPrinter().setOutputFormat(QPrinter::PdfFormat);
    // With no export yet, the PDF is expected in the data folder.
    const QString pdf = QDir(app->dataFolder).filePath("Cellar.pdf");
    {
        PrintAnswers answers;
        f.trigger("PrintDirectAction");
    }
    const int all = pdfPages(pdf);
    // More than two pages, so a range of just page 2 is a strict part of the whole.
    ASSERT_GT(all, 2);
    EXPECT_EQ(f.messages.value(0), QStringLiteral("File:%1\nSuccessfully Printed.").arg(pdf))
        << "without a printer the PDF is named after the record, in the export folder";
    // The printout is a copy of the test: the audit trail says where it went.
    ASSERT_TRUE(f.libraryView()->library());
    // The print adds exactly one event to the library, an export whose detail names the PDF.
    const std::vector<vl::LibraryEvent> events = f.libraryView()->library()->events({}, {}, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, QString::fromLatin1(vl::event::kExport));
    EXPECT_EQ(events[0].detail, QStringLiteral("print: %1").arg(pdf));
    // Removed so the next job's page count is read from a fresh file.
    QFile::remove(pdf);
    {
        PrintAnswers answers;
        // Page 2 to page 2 gives a one-page PDF.
        answers.from = answers.to = 2;
        f.trigger("PrintAction");
    }
    EXPECT_EQ(pdfPages(pdf), 1);
    {
        PrintAnswers answers;
        // The preview right after the range job must show every page. The range did not carry over
        // into the printer.
        f.trigger("PrintPreviewAction");
        EXPECT_EQ(answers.previewPages, all);
    }
    {
        PrintAnswers answers;
        // A direct print after that prints every page again.
        f.trigger("PrintDirectAction");
    }
    EXPECT_EQ(pdfPages(pdf), all);

    // A file that cannot be written (here a folder stands in its place) is reported.
    ASSERT_TRUE(QFile::remove(pdf));
    // A folder with the PDF's name makes the job's output unwritable.
    ASSERT_TRUE(QDir().mkdir(pdf));
    f.messages.clear();
    {
        PrintAnswers answers;
        f.trigger("PrintDirectAction");
    }
    // Exactly one message, the write failure, and no success message.
    EXPECT_EQ(f.messages, QStringList{QStringLiteral("File:%1\nCan not be written!").arg(pdf)});
}

TEST_F(MainWindowTest, ExportFolderIsRememberedAcrossRecordsAndSessions) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("exports"));
    const QString exports = dir.filePath("exports");
    const QString second = writeRecord("Second.QDRec", 1, 5);
    {
        ScriptedWindow &f = frame();
        // The first record is exported into the "exports" subfolder.
        ASSERT_TRUE(f.openRecordFile(writeRecord("First.QDRec", 1, 5)));
        f.exportPath = QFile::encodeName(exports + "/first.txt").toStdString();
        f.trigger("ExportAction");
        ASSERT_TRUE(QFile::exists(exports + "/first.txt"));
        ASSERT_TRUE(f.openRecordFile(second));
        // Resetting the optional answer makes the save dialog report Cancel, but its proposal is
        // still recorded.
        f.exportPath.reset(); // Cancel
        f.trigger("ExportAction");
        // For a different record, the remembered folder is kept and the file name follows the new
        // record, unlike the whole-path proposal made for the same record.
        EXPECT_EQ(QString::fromStdString(f.exportProposed.back()), exports + "/Second.xlsx");
        // Writes the remembered folder to the INI that the next Application reads.
        app->saveSettings();
    }
    // A second Application on the same INI stands for the next session.
    Application next(std::make_unique<QSettings>(dir.filePath("QD_ENU.ini"), QSettings::IniFormat));
    next.loadSettings();
    next.initDataFolder(dir.path(), dir.path());
    ScriptedWindow f(next, bus, clock);
    ASSERT_TRUE(f.openRecordFile(second));
    f.trigger("ExportAction");
    ASSERT_FALSE(f.exportProposed.empty());
    EXPECT_EQ(QString::fromStdString(f.exportProposed.back()), exports + "/Second.xlsx");
}

// Save Record File and Export Report start where the last file of their kind went, in this run
// and the next; a folder since removed gives way to the data folder.
TEST_F(MainWindowTest, SaveDialogsStartInTheFolderLastUsed) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("records"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("reports"));
    const QString record = writeRecord("Cellar.QDRec", 1, 12);
    {
        ScriptedWindow &f = frame();
        ASSERT_TRUE(f.openRecordFile(record));
        // Before any save, the record file dialog starts in the data folder.
        EXPECT_EQ(QFileInfo(f.proposedRecordPath()).absolutePath(), app->dataFolder);
        // The record is copied by hand, and recordSaved tells the window a save went to that path,
        // as if Save Record File had written it.
        ASSERT_TRUE(QFile::copy(record, dir.filePath("records/first.QDRec")));
        f.recordSaved(QFile::encodeName(dir.filePath("records/first.QDRec")).toStdString());
        f.reportPath = dir.filePath("reports/first.pdf");
        f.trigger("ExportReportAction");
        ASSERT_TRUE(QFile::exists(f.reportPath));
        // An empty report path makes the report dialog report Cancel.
        f.reportPath.clear(); // Cancel
        f.trigger("ExportReportAction");
        // The second proposal keeps the reports folder and names the file "<record> Report.pdf".
        ASSERT_EQ(f.reportProposed.size(), 2);
        EXPECT_EQ(f.reportProposed[1], dir.filePath("reports/Cellar Report.pdf"));
        EXPECT_EQ(QFileInfo(f.proposedRecordPath()).absolutePath(), dir.filePath("records"));
        // Ok to the exit question, so close() succeeds and the window stores its settings.
        f.answers = {MessageAnswer::Ok};
        ASSERT_TRUE(f.close());
    }
    // Destroys the window before the next starts are built from the INI.
    frame_.reset();
    // Neither pass saves settings, so both passes read what the first window stored. In the second
    // pass the stored folders no longer exist.
    for (bool removed : {false, true}) {
        SCOPED_TRACE(removed);
        if (removed) {
            ASSERT_TRUE(QDir(dir.filePath("records")).removeRecursively());
            ASSERT_TRUE(QDir(dir.filePath("reports")).removeRecursively());
        }
        Application next(std::make_unique<QSettings>(dir.filePath("QD_ENU.ini"), QSettings::IniFormat));
        next.loadSettings();
        next.initDataFolder(dir.path(), dir.path());
        ScriptedWindow f(next, bus, clock);
        ASSERT_TRUE(f.openRecordFile(record));
        f.trigger("ExportReportAction");
        ASSERT_EQ(f.reportProposed.size(), 1);
        const QString folder = removed ? next.dataFolder : dir.filePath("reports");
        EXPECT_EQ(f.reportProposed[0], QDir(folder).filePath("Cellar Report.pdf"));
        EXPECT_EQ(QFileInfo(f.proposedRecordPath()).absolutePath(),
                  removed ? next.dataFolder : dir.filePath("records"));
    }
}

// The default window holds its whole layout; the status bar has no lock-key panes that
// would never change.
TEST_F(MainWindowTest, DefaultWindowFitsAndHasNoDeadPanes) {
    ScriptedWindow &f = frame();
    f.show();
    QApplication::processEvents();
    // The INI is fresh, so these are the default window size and its minimum size hint.
    EXPECT_EQ(f.size(), QSize(1000, 700));
    const QSize needed = f.minimumSizeHint();
    EXPECT_LE(needed.width(), 1000);
    EXPECT_LE(needed.height(), 700);
    // No status bar label may read as a lock-key indicator.
    for (QLabel *label : f.statusBar()->findChildren<QLabel *>())
        EXPECT_FALSE(QStringList({"CAP", "NUM", "SCRL"}).contains(label->text()))
            << label->text().toStdString();
}

// A record on the Data View with its Summary dock still fits the default window: the dock
// gives way rather than widening the window past the screen.
TEST_F(MainWindowTest, DataViewWithItsSummaryFitsTheDefaultWindow) {
    ScriptedWindow &f = frame();
    f.resize(1000, 700);
    f.show();
    QApplication::processEvents();
    // A model 6 record of 40 samples brings up the Summary dock beside the Data View.
    ASSERT_TRUE(f.openRecordFile(writeRecord("Cellar.QDRec", 6, 40)));
    QApplication::processEvents();
    auto *dock = f.findChild<QDockWidget *>(QStringLiteral("Summary"));
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isVisible());
    // The window size is checked again after opening, because the dock's minimum width could
    // otherwise push the window wider.
    EXPECT_EQ(f.size(), QSize(1000, 700)) << "opening the record widened the window";
    EXPECT_LE(f.minimumSizeHint().width(), 1000);
    EXPECT_GT(dock->width(), 150) << "the summary stays readable";
    // Back on the Communication page its controls row has its room again.
    f.switchPage(0);
    QApplication::processEvents();
    EXPECT_EQ(f.size(), QSize(1000, 700));
    // The widget holding the Data View must be at least as wide as the Communication page asks
    // once the dock is gone.
    EXPECT_GE(f.dataView()->parentWidget()->width(),
              f.findChild<vl::MonitorPage *>()->minimumSizeHint().width());
}

TEST_F(MainWindowTest, TheLiveTrendTakesTheChartThemeOfView) {
    // Stored before the window exists, so the live trend must take it up when the window is built.
    app->store().setValue("TREND/ChartTheme", 1);
    ScriptedWindow &f = frame();
    vl::LiveTrend *trend = f.monitorView()->liveTrend();
    EXPECT_EQ(trend->chartTheme(), vl::ChartTheme::Light); // the stored choice, from the start
    // The theme is chosen in View, whatever menus stand before it.
    QAction *dark = f.action("ChartDarkAction");
    ASSERT_NE(dark, nullptr);
    // The theme command must sit in the View menu itself.
    ASSERT_TRUE(f.viewMenu()->actions().contains(dark));
    dark->trigger();
    EXPECT_EQ(trend->chartTheme(), vl::ChartTheme::Dark);
    // The empty pane before any connection is painted in the dark plot colour.
    const QRgb plot = trend->chart()->picture().pixel(trend->chart()->chartLayout().panes.at(0).center());
    // The palette keeps red in the low byte, green next and blue in bits 16 to 23, so it is
    // rebuilt as a QRgb and both sides are masked to drop alpha. For example 0x00332211 gives red
    // 0x11, green 0x22, blue 0x33.
    const uint32_t darkPlot = vl::chartColours(vl::ChartTheme::Dark).plot;
    EXPECT_EQ(plot & 0xFFFFFF,
              qRgb(darkPlot & 0xFF, (darkPlot >> 8) & 0xFF, (darkPlot >> 16) & 0xFF) & 0xFFFFFF);
}

// The File and Communication items have accelerators of their own; the page buttons' Stop
// Recording is in the Communication menu; Help offers its page with F1 before About.
TEST_F(MainWindowTest, MenusHaveDistinctAcceleratorsAndOfferEveryCommand) {
    ScriptedWindow &f = frame();
    // Accelerator uniqueness is checked only in these two menus.
    for (const char *name : {"FileMenu", "CommunicationMenu"}) {
        QMenu *menu = f.findChild<QMenu *>(QLatin1String(name));
        QMap<QChar, QString> taken;
        for (QAction *a : menu->actions()) {
            const QString text = a->text();
            // The first ampersand not followed by another. A doubled ampersand is a literal "&",
            // not an accelerator.
            const qsizetype amp = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
            if (a->isSeparator() || amp < 0)
                continue;
            // Lowercased, so "E" and "e" count as the same key.
            const QChar key = text.at(amp + 1).toLower();
            EXPECT_FALSE(taken.contains(key))
                << name << ": " << text.toStdString() << " and " << taken.value(key).toStdString();
            taken.insert(key, text);
        }
    }
    const auto menu = [&](const char *name) { return f.findChild<QMenu *>(QLatin1String(name))->actions(); };
    // Stop Recording must also be reachable from the Communication menu.
    EXPECT_TRUE(menu("CommunicationMenu").contains(f.action("StopRecordingAction")));
    const QList<QAction *> help = menu("HelpMenu");
    ASSERT_FALSE(help.isEmpty());
    // Help opens with its own page, on F1, and closes with About.
    EXPECT_EQ(help.first(), f.action("HelpPageAction"));
    EXPECT_TRUE(help.first()->shortcuts().contains(QKeySequence(Qt::Key_F1)));
    EXPECT_EQ(help.last(), f.action("AboutAction"));
}

TEST_F(MainWindowTest, ShortcutsRunTheirCommandsAndShowInTheMenus) {
    // A model 6 logger is attached so Connect and F5 have something to talk to.
    bus.attach(6);
    ScriptedWindow &f = frame();
    EXPECT_TRUE(enabled("PrintSetupAction")) << "the printer can be set up before a record is open";
    const struct {
        const char *command;
        const char *keys;
    } cases[] = {
        {"ExitAction", "Ctrl+Q"},
        {"HelpPageAction", "F1"},
        {"QueryRefreshAction", "F5"},
        {"ExportAction", "Ctrl+E"},
        {"CopyTrendAction", "Ctrl+Shift+C"},
        {"CommunicationPageAction", "Ctrl+1"},
        {"DataViewPageAction", "Ctrl+2"},
        {"HelpPageAction", "Ctrl+3"},
        {"OpenAction", "Ctrl+O"},
        {"PrintAction", "Ctrl+P"},
    };
    // Collects the actions of each top-level menu. Items only inside submenus are not counted.
    QList<QAction *> inMenus;
    for (QAction *menu : f.menuBar()->actions())
        inMenus += menu->menu()->actions();
    for (const auto &c : cases) {
        QAction *a = f.action(c.command);
        // The key sequence is built from its portable text form, such as "Ctrl+Shift+C".
        EXPECT_TRUE(a->shortcuts().contains(QKeySequence(QString::fromLatin1(c.keys)))) << c.keys;
        EXPECT_TRUE(inMenus.contains(a)) << c.keys << " is in no menu";
    }

    // Pressed on the window.
    f.show();
    // Shortcuts only reach an active window, so the test waits for activation before pressing
    // keys.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(&f, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(f.currentPage(), 1);
    QTest::keyClick(&f, Qt::Key_F1);
    EXPECT_EQ(f.currentPage(), 2);
    QTest::keyClick(&f, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(f.currentPage(), 0);
    // Connect first, because refresh only does anything while connected. The bus transfer count is
    // what proves F5 ran it.
    f.trigger("ConnectAction");
    const int64_t before = bus.transferCount();
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_GT(bus.transferCount(), before);
}

TEST_F(MainWindowTest, UnreadableRecordsWarnAndChangeNothing) {
    QString good = writeRecord("good.QDRec", 1, 5);
    QFile bad(dir.filePath("bad.QDRec"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // A short file of bytes that is not a valid record.
    bad.write("\x27\x23\x22\x20 not a record", 18);
    bad.close();
    // This path is never created.
    const QString missing = dir.filePath("missing.QDRec");

    ScriptedWindow &f = frame();
    ASSERT_TRUE(f.openRecordFile(good));
    for (const QString &path : {bad.fileName(), missing}) {
        f.messages.clear();
        EXPECT_FALSE(f.openRecordFile(path));
        ASSERT_EQ(f.messages.size(), 1);
        EXPECT_EQ(f.messages[0], QStringLiteral("File:%1\nCan not be opened!").arg(path));
        // The first message box carries the plain application caption.
        EXPECT_EQ(f.captions[0], "Ventrolog");
        // A failed open leaves the stored last file and the shown record as they were.
        EXPECT_EQ(app->settings.datRecFile, good);
        EXPECT_EQ(f.documentTitle(), "Data View[good]");
    }

    // A recent entry that no longer opens leaves the list; one that opens moves to the top.
    app->recentFiles.add(good);
    app->recentFiles.add(missing);
    f.openRecentFile(0);
    EXPECT_EQ(app->recentFiles.entries(), QStringList{good});
    // Index 0 is now the good file. It opens and stays the single entry.
    f.openRecentFile(0);
    EXPECT_EQ(app->recentFiles.entries(), QStringList{good});
}

TEST_F(MainWindowTest, DroppedAndCommandLineFilesOpenAndGoOnTheRecentList) {
    QString first = writeRecord("first.QDRec", 1, 3);
    QString second = writeRecord("second.QDRec", 6, 3);
    // Never written, so this drop cannot open.
    QString broken = dir.filePath("broken.QDRec");
    ScriptedWindow &f = frame();
    // A file given on the command line goes on the recent list like any open.
    ASSERT_TRUE(f.openCommandLineFile(first));
    EXPECT_EQ(app->recentFiles.entries(), QStringList{first});

    // Three drops: one that opens, one missing file, and a URL that is not a local file.
    f.openDroppedFiles(
        {QUrl::fromLocalFile(second), QUrl::fromLocalFile(broken), QUrl("https://example.org/x.QDRec")});
    // The last file that opens stays shown; the one that does not is reported and not listed.
    EXPECT_EQ(f.messages, QStringList{QStringLiteral("File:%1\nCan not be opened!").arg(broken)});
    EXPECT_EQ(f.documentTitle(), "Data View[second]");
    EXPECT_EQ(f.session().testData().devType, 6);
    // Only the files that opened are listed, newest first.
    EXPECT_EQ(app->recentFiles.entries(), (QStringList{second, first}));
}

TEST_F(MainWindowTest, CommandsAndDevicePaneFollowTheLink) {
    bus.attach(6);
    ScriptedWindow &f = frame();
    // Stop Recording, in the menu as on the page, needs the logger too.
    const char *const linkCommands[] = {"DisconnectAction",   "ReadParametersAction", "SetTimeAction",
                                        "DataDownloadAction", "QueryRefreshAction",   "StopRecordingAction"};
    EXPECT_TRUE(enabled("ConnectAction"));
    for (const char *id : linkCommands)
        EXPECT_FALSE(enabled(id)) << id;
    // Set Parameters is checked apart from the others because it also needs a good status reading.
    EXPECT_FALSE(enabled("SetParametersAction"));
    EXPECT_TRUE(enabled("OpenAction"));
    EXPECT_EQ(f.deviceStatusText(), "No device");
    // The page's buttons follow the link through updateControls.
    for (const char *id :
         {"ReadParametersButton", "SetTimeButton", "DataDownloadButton", "RefreshButton", "StopRecordingButton"})
        EXPECT_FALSE(f.monitorView()->findChild<QPushButton *>(id)->isEnabled()) << id;

    f.trigger("ConnectAction");
    ASSERT_TRUE(f.session().isConnected());
    EXPECT_TRUE(f.messages.contains("Connected to the device."));
    // The last message box uses the plain application caption.
    EXPECT_EQ(f.captions.last(), "Ventrolog");
    // With a single logger, Connect offers no device list.
    EXPECT_TRUE(f.offered.empty()) << "one logger needs no choice";
    EXPECT_FALSE(enabled("ConnectAction"));
    for (const char *id : linkCommands)
        EXPECT_TRUE(enabled(id)) << id;
    // Right after Connect, Set Parameters is enabled exactly when the status reading is good.
    EXPECT_EQ(enabled("SetParametersAction"), f.session().statusOk);
    f.trigger("QueryRefreshAction");
    ASSERT_TRUE(f.session().statusOk);
    EXPECT_TRUE(enabled("SetParametersAction"));
    EXPECT_EQ(f.deviceStatusText(), "Meter:Connected<Connected>");
    EXPECT_TRUE(f.monitorView()->findChild<QPushButton *>("ReadParametersButton")->isEnabled());
    EXPECT_TRUE(f.monitorView()->findChild<QPushButton *>("StopRecordingButton")->isEnabled());
    EXPECT_FALSE(f.monitorView()->readingTexts().temperatureText.empty());

    // A second Connect while connected is refused.
    const size_t before = f.messages.size();
    f.trigger("ConnectAction");
    EXPECT_EQ(f.messages.size(), before);

    // With the fault injected, the refresh fails. The status drops to bad, Set Parameters is
    // disabled, yet the device pane still shows the link as connected.
    bus.injectFault(vl::FaultKind::FailTransfer, 1, 3);
    f.trigger("QueryRefreshAction");
    EXPECT_FALSE(f.session().statusOk);
    EXPECT_EQ(f.deviceStatusText(), "Meter:Connected<Disconnected>");
    EXPECT_FALSE(enabled("SetParametersAction"));

    f.trigger("DisconnectAction");
    EXPECT_FALSE(f.session().isConnected());
    EXPECT_EQ(f.deviceStatusText(), "No device");
    EXPECT_TRUE(enabled("ConnectAction"));
    for (const char *id : linkCommands)
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_FALSE(f.monitorView()->findChild<QPushButton *>("DataDownloadButton")->isEnabled());
    // Automatic refresh stays adjustable with no link.
    EXPECT_TRUE(f.monitorView()->autoRefreshBox()->isEnabled());
    // A logger still chosen but not connected is named.
    f.session().link.deviceIndex = 0;
    EXPECT_EQ(f.deviceStatusText(), "Meter:Disconnected");
}

TEST_F(MainWindowTest, ConnectWithSeveralLoggersAsksWhichOne) {
    bus.attach(1);
    bus.attach(6);
    ScriptedWindow &f = frame();
    // -1 makes the scripted chooser cancel. Both loggers are offered and nothing connects.
    f.deviceChoice = -1;
    f.trigger("ConnectAction");
    EXPECT_EQ(f.offered.size(), 2u);
    EXPECT_FALSE(f.session().isConnected());

    // Index 1 is the second logger attached, the model 6 one. Connecting keeps the Communication
    // page.
    f.deviceChoice = 1;
    f.trigger("ConnectAction");
    ASSERT_TRUE(f.session().isConnected());
    EXPECT_EQ(f.session().devType(), 6);
    EXPECT_EQ(f.currentPage(), 0);
}

// Three loggers of one model: Select Device lists each with its serial, test name and state,
// and the one chosen is the one connected.
TEST_F(MainWindowTest, SelectDeviceTellsLookAlikeLoggersApart) {
    // Three demo loggers of model 1, set up from the manual clock's current time.
    for (int i = 0; i < 3; ++i)
        vl::attachDemoLogger(bus, 1, clock.utcSeconds());
    ScriptedWindow &f = frame();
    QStringList rows;
    QTimer::singleShot(0, [&] {
        // The timer finds the Select Device dialog once it is modal. With no "DeviceList" child it
        // rejects, so Connect cannot hang and the row check fails.
        auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto *list = dlg->findChild<QTreeWidget *>(QStringLiteral("DeviceList"));
        if (!list) {
            dlg->reject();
            return;
        }
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->topLevelItem(r)->text(c);
            rows << cells.join(QLatin1Char(' '));
        }
        // The second row is chosen. Its serial must be the one the connected session reports.
        list->setCurrentItem(list->topLevelItem(1));
        dlg->accept();
    });
    f.trigger("ConnectAction");
    EXPECT_EQ(rows, (QStringList{"QD310 EM10001111 Demo warehouse recording", "QD310 EM10101111 Demo cold room recording",
                                 "QD310 EM10201111 Demo loading bay stopped"}));
    ASSERT_TRUE(f.session().isConnected());
    EXPECT_EQ(vl::serialOf(f.session().testBlock), "EM10101111");
}

// A bus whose page answers wait until the test lets them through, or 3 s have passed.
class GatedBus : public vl::EmulatedBus {
  public:
    using EmulatedBus::EmulatedBus;
    // Atomic, because the GUI thread opens the gate while the download thread polls it.
    std::atomic<bool> open{false};
    bool getInputReport(vl::HidHandle h, uint8_t *buffer, int length) override {
        // Only page-data input reports are held. Every other report passes at once.
        if (buffer[0] == vl::kReportPageData && !open) {
            // Polls every 10 ms, at most 300 times, which gives the 3 s limit.
            for (int i = 0; !open && i < 300; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Once released, by the test or by the limit, the gate stays open, so later pages and
            // downloads run unheld.
            open = true;
        }
        return EmulatedBus::getInputReport(h, buffer, length);
    }
};

// The download runs off the window's thread: while the first page is on its way the window
// serves its events, the wait dialog already shows that page's progress, and its Cancel ends
// the download with nothing saved. The next download runs through and is shown.
TEST_F(MainWindowTest, DownloadLeavesTheWindowLiveAndCancels) {
    // The gated bus and its window are locals here instead of the fixture's bus. The window is
    // declared later, so it is destroyed first.
    GatedBus gated(clock);
    vl::attachDemoLogger(gated, 1, clock.utcSeconds());
    ScriptedWindow f(*app, gated, clock);
    f.resize(1000, 700);
    f.show();
    f.trigger("ConnectAction");
    ASSERT_TRUE(f.session().isConnected());
    const QString target = dir.filePath("x.QDRec");
    // The scripted answer to the save dialog for the downloaded record.
    f.savePath = QFile::encodeName(target).toStdString();

    // Looks, from this thread's event loop, for the wait dialog while the first page is held.
    bool served = false, windowDisabled = false;
    QString progress;
    QTimer look;
    look.setInterval(20);
    // Fires on this thread until the wait dialog shows a progress line. It then notes whether the
    // first page is still held, whether the window is disabled, and the progress text. It clicks
    // Cancel, then opens the gate so the held transfer can finish and the worker can see the
    // cancel.
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!f.waitDialog()->isVisible() || f.waitDialog()->line(1).isEmpty())
            return;
        look.stop();
        served = !gated.open;
        windowDisabled = !f.isEnabled();
        progress = f.waitDialog()->line(1);
        if (auto *cancel = f.waitDialog()->findChild<QPushButton *>(QStringLiteral("CancelButton")))
            cancel->click();
        gated.open = true;
    });
    look.start();
    f.messages.clear();
    f.trigger("DataDownloadAction");
    // Waits up to 20 s for the download to end and the window to be enabled again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.device().downloadPending() && f.isEnabled(); }, 20000));
    // Gives any late save or message a chance to happen before the checks.
    QTest::qWait(400);
    EXPECT_TRUE(served) << "the wait dialog showed no progress while the first page was on its way";
    EXPECT_TRUE(windowDisabled);
    EXPECT_TRUE(progress.startsWith(QLatin1String("1%("))) << progress.toStdString();
    EXPECT_FALSE(QFile::exists(target)) << "a cancelled download was saved";
    // Only the confirmation question was shown, with no error or success message.
    EXPECT_EQ(f.messages, QStringList{"Are you sure to download data?"});
    EXPECT_FALSE(f.session().recordLoaded);

    // The gate is already open, so this download runs through, saves the file and shows it on the
    // Data View.
    f.trigger("DataDownloadAction");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(target) && f.session().recordLoaded; }, 20000));
    EXPECT_EQ(f.currentPage(), 1);
}

TEST_F(MainWindowTest, StatusPictureBlinksWhileTheLinkIsGood) {
    bus.attach(6);
    ScriptedWindow &f = frame();
    // Before Connect, a blink tick shows the offline picture.
    f.device().blinkTick();
    EXPECT_EQ(f.statusPicture(), vl::kPictureOffline);
    f.trigger("ConnectAction");
    f.trigger("QueryRefreshAction");
    ASSERT_TRUE(f.session().statusOk);
    f.device().blinkTick();
    EXPECT_EQ(f.statusPicture(), vl::kPictureLit);
    EXPECT_EQ(f.captionPictureId(), vl::kPictureLit);
    // 600 ms after the lit tick the picture is dark, and 400 ms later it is lit again.
    clock.advanceMs(600);
    f.device().blinkTick();
    EXPECT_EQ(f.statusPicture(), vl::kPictureDark);
    // Off the monitor page the caption keeps the page's own picture.
    f.switchPage(2);
    clock.advanceMs(400);
    f.device().blinkTick();
    EXPECT_EQ(f.statusPicture(), vl::kPictureLit);
    // The status picture keeps blinking off the monitor page, while the caption shows the Help
    // page's own picture.
    EXPECT_EQ(f.captionPictureId(), 334);
}

TEST_F(MainWindowTest, RefreshControlsOfTheMonitorPageDriveThePoll) {
    // Set before the window is built, so the interval box starts at "3s".
    app->settings.readParamInterval = 3;
    bus.attach(6);
    ScriptedWindow &f = frame();
    EXPECT_TRUE(f.monitorView()->autoRefreshBox()->isChecked()) << "automatic reading is forced on";
    EXPECT_EQ(f.monitorView()->intervalBox()->currentText(), "3s");
    f.trigger("ConnectAction");
    ASSERT_TRUE(f.session().statusOk);

    // Off: stored, no status picture chosen, no poll however long it waits.
    f.monitorView()->autoRefreshBox()->click();
    EXPECT_EQ(app->settings.enAutoReadParam, 0);
    f.device().blinkTick();
    EXPECT_EQ(f.statusPicture(), -1);
    clock.advanceMs(10000);
    int64_t before = bus.transferCount();
    f.device().pollTick();
    EXPECT_EQ(bus.transferCount(), before);

    // On again: the status picture is chosen at once and the next tick polls.
    f.monitorView()->autoRefreshBox()->click();
    EXPECT_EQ(app->settings.enAutoReadParam, 1);
    // -1 marks the poll as due at the next tick.
    EXPECT_EQ(f.session().lastPollClock, -1);
    EXPECT_EQ(f.statusPicture(), vl::kPictureLit);
    f.device().pollTick();
    EXPECT_GT(bus.transferCount(), before);

    // A new interval is stored and also polls at the next tick.
    before = bus.transferCount();
    QComboBox *interval = f.monitorView()->intervalBox();
    // setCurrentIndex does not emit activated, so the signal is emitted by hand as a user choice
    // would emit it. Index 0 is the 1 s entry.
    interval->setCurrentIndex(0);
    emit interval->activated(0);
    EXPECT_EQ(app->settings.readParamInterval, 1);
    EXPECT_EQ(f.session().lastPollClock, -1);
    f.device().pollTick();
    EXPECT_GT(bus.transferCount(), before);
}

// A stored interval the box does not offer is brought into its range, so the box shows one.
TEST_F(MainWindowTest, StoredIntervalOutsideTheBoxIsClamped) {
    const struct {
        int stored;
        const char *shown;
    } cases[] = {{0, "1s"}, {-2, "1s"}, {3, "3s"}, {9, "5s"}};
    for (const auto &c : cases) {
        // Each case writes the INI key, reloads, and builds its own window on the fixture's bus.
        app->store().setValue("READPARAM/ReadParamInterval", c.stored);
        app->loadSettings();
        ScriptedWindow f(*app, bus, clock);
        EXPECT_EQ(f.monitorView()->intervalBox()->currentText(), c.shown) << c.stored;
    }
}

TEST_F(MainWindowTest, PollTimerQueriesOncePerInterval) {
    bus.attach(6);
    ScriptedWindow &f = frame();
    // Not connected: a poll tick makes no transfer at all.
    f.device().pollTick();
    EXPECT_EQ(bus.transferCount(), 0) << "no poll while not connected";
    f.trigger("ConnectAction");
    // 2 s pass after Connect, so the first tick polls.
    clock.advanceMs(2000);
    int64_t before = bus.transferCount();
    f.device().pollTick();
    int64_t afterFirst = bus.transferCount();
    EXPECT_GT(afterFirst, before);
    // With the 1 s interval, a tick 500 ms later is not due, and one at 1000 ms is.
    clock.advanceMs(500);
    f.device().pollTick();
    EXPECT_EQ(bus.transferCount(), afterFirst) << "interval 1 s: not yet due";
    clock.advanceMs(500);
    f.device().pollTick();
    EXPECT_GT(bus.transferCount(), afterFirst);
}

TEST_F(MainWindowTest, ExitCancelKeepsLinkAndTimersOkStoresTheSize) {
    bus.attach(6);
    ScriptedWindow &f = frame();
    // Resized without being shown. The stored size must follow this call.
    f.resize(900, 650);
    f.trigger("ConnectAction");
    f.trigger("QueryRefreshAction");
    ASSERT_TRUE(f.session().link.isOpen);

    f.messages.clear();
    // Cancel to the exit question keeps the window, the link and its timers.
    f.answers = {MessageAnswer::Cancel};
    EXPECT_FALSE(f.close());
    EXPECT_EQ(f.messages, QStringList{"Are you sure to exit?"});
    // The exit question carries the window's title as its caption.
    EXPECT_EQ(f.captions.last(), f.windowTitle());
    EXPECT_TRUE(f.session().isConnected());
    EXPECT_TRUE(f.session().link.isOpen);
    EXPECT_TRUE(f.timersRunning());
    // A cancelled exit stores nothing, so the stored width stays at the 1000 default.
    EXPECT_EQ(app->settings.cx, 1000);

    // A confirmed close stops the timers, closes every bus handle, and stores the size and the
    // connected model.
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(f.timersRunning());
    EXPECT_FALSE(f.session().link.isOpen);
    EXPECT_EQ(bus.openHandles(), 0);
    EXPECT_EQ(app->settings.cx, 900);
    EXPECT_EQ(app->settings.cy, 650);
    EXPECT_EQ(app->settings.devType, 6);
}

// Three starts in a row: each shows the window at the size and place the last exit stored,
// and a maximised window keeps its normal size for the next start.
TEST_F(MainWindowTest, WindowSizePlaceAndStateComeBackAtEveryStart) {
    const QString ini = dir.filePath("QD_ENU.ini");
    {
        // Scoped so this QSettings writes the values out before any Application opens the same
        // INI.
        QSettings store(ini, QSettings::IniFormat);
        store.setValue("WINSIZE/Cx", 1100);
        store.setValue("WINSIZE/Cy", 750);
        store.setValue("WINSIZE/X", 40);
        store.setValue("WINSIZE/Y", 30);
    }
    // Normal, normal, then maximised, then normal. The fourth start has to come up maximised and
    // then return to normal.
    const struct { bool maximize; } starts[] = {{false}, {false}, {true}, {false}};
    // What the previous exit left behind. Each start must open in that state.
    bool wasMaximized = false;
    for (const auto &start : starts) {
        Application started(std::make_unique<QSettings>(ini, QSettings::IniFormat));
        started.loadSettings();
        ScriptedWindow f(started, bus, clock);
        f.show();
        QApplication::processEvents();
        EXPECT_EQ(f.isMaximized(), wasMaximized);
        // Even maximised, the normal geometry keeps the stored 1100 by 750.
        EXPECT_EQ(f.normalGeometry().size(), QSize(1100, 750));
        // Position and size are only compared for a window that is not maximised.
        if (!wasMaximized) {
            EXPECT_EQ(f.size(), QSize(1100, 750));
            EXPECT_EQ(f.pos(), QPoint(40, 30));
        }
        if (start.maximize != wasMaximized) {
            f.setWindowState(start.maximize ? Qt::WindowMaximized : Qt::WindowNoState);
            QApplication::processEvents();
        }
        ASSERT_TRUE(f.close());
        // Saving after a maximised exit still stores the normal size, as checked next.
        started.saveSettings();
        EXPECT_EQ(started.settings.cx, 1100);
        EXPECT_EQ(started.settings.cy, 750);
        wasMaximized = start.maximize;
    }
}

TEST(DemoMode, ModelListsByCodeOrName) {
    const struct {
        const char *value;
        bool ok;
        std::vector<int> models;
    } cases[] = {
        {"", true, {vl::kDefaultDemoModel}},
        {"1", true, {1}},
        {"2,qd4899, QD310B", true, {2, 6, 4}},
        {"12", false, {}},
        {"0", false, {}},
        {"QD999", false, {}},
        {"1,,2", false, {}},
    };
    for (const auto &c : cases) {
        std::vector<int> models;
        QString error;
        // A failure must also give a non-empty error text.
        EXPECT_EQ(vl::parseDemoModels(QString::fromLatin1(c.value), models, error), c.ok) << c.value;
        if (c.ok)
            EXPECT_EQ(models, c.models) << c.value;
        else
            EXPECT_FALSE(error.isEmpty()) << c.value;
    }
}

TEST(DemoMode, EveryModelConnects) {
    vl::ManualClock clock;
    QTemporaryDir dir;
    Application app(std::make_unique<QSettings>(dir.filePath("s.ini"), QSettings::IniFormat));
    // Models from 1 to kModelCount inclusive, each on its own demo bus and window over one shared
    // Application.
    for (int m = 1; m <= vl::kModelCount; ++m) {
        auto bus = vl::makeDemoBus(clock, {m}, 0);
        ScriptedWindow f(app, *bus, clock);
        f.trigger("ConnectAction");
        EXPECT_TRUE(f.session().isConnected()) << m;
        EXPECT_TRUE(f.session().statusOk) << m;
        EXPECT_EQ(f.session().devType(), m);
        // Each connection fills the monitor page's setting list.
        EXPECT_GT(f.monitorView()->settingList()->rowCount(), 0) << m;
    }
}

} // namespace

// The View menu's date choice reaches the list, the chart and paper, never the exported files,
// and comes back at the next start.
TEST_F(MainWindowTest, DateSettingShowsOnScreenAndPaperButFilesKeepTheLoggerForm) {
    const QString record = writeRecord("Cellar.QDRec", 1, 12, 0x35); // from 2023-11-14 22:13:20 UTC
    // Expected times are formatted with the program's own local-time formatter, so they follow the
    // machine's time zone.
    const auto local = [](int64_t t, const char *format) {
        return QString::fromStdString(vl::formatLocalTime(t, format));
    };
    const QString loggerFirst = local(1700000000, "%m-%d-%y %H:%M:%S");
    const QString isoFirst = local(1700000000, "%Y-%m-%d %H:%M:%S");
    const QString isoDay = local(1700000000, "%Y-%m-%d"), loggerDay = local(1700000000, "%m-%d-%y");
    // Gives null unless the command is an item of the View menu.
    const auto dateAction = [](ScriptedWindow &f, const char *name) -> QAction * {
        QAction *a = f.action(name);
        return f.viewMenu()->actions().contains(a) ? a : nullptr;
    };
    // Exports text and then workbook under the tag, and returns the text bytes with the workbook's
    // cell dump.
    const auto exportFiles = [&](ScriptedWindow &f, const QString &tag) {
        for (const char *suffix : {".txt", ".xlsx"}) {
            f.exportPath = QFile::encodeName(dir.filePath(tag + suffix)).toStdString();
            f.trigger("ExportAction");
        }
        return std::make_pair(fileBytes(dir.filePath(tag + ".txt")),
                              workbookDump(dir.filePath(tag + ".xlsx")));
    };
    // Prints the trend or the data list to dir/Cellar.pdf and returns its text from pdftotext,
    // with the layout kept.
    const auto printedText = [&](ScriptedWindow &f, bool trend) {
        // The job is a PDF named after the record, in the folder of the last export.
        f.jobPrinter().setOutputFormat(QPrinter::PdfFormat);
        QTimer::singleShot(0, [trend] {
            auto *dlg = qobject_cast<vl::PrintChoiceDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            (trend ? dlg->trendButton() : dlg->dataListButton())->setChecked(true);
            dlg->accept();
        });
        f.trigger("PrintDirectAction");
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), dir.filePath("Cellar.pdf"), QStringLiteral("-")});
        EXPECT_TRUE(text.waitForFinished());
        return QString::fromUtf8(text.readAllStandardOutput());
    };
    {
        ScriptedWindow &f = frame();
        f.resize(1000, 700);
        ASSERT_TRUE(f.openRecordFile(record));
        vl::ReportList *list = f.dataView()->recordList();
        QAction *logger = dateAction(f, "LoggerDatesAction");
        QAction *iso = dateAction(f, "IsoDatesAction");
        ASSERT_TRUE(logger && iso);
        // The logger's form is checked by default and shows in the list's date column.
        EXPECT_TRUE(logger->isChecked()) << "the logger's form by default";
        EXPECT_EQ(list->itemText(0, 1), loggerFirst);
        const auto before = exportFiles(f, QStringLiteral("logger"));
        EXPECT_TRUE(printedText(f, false).contains(loggerFirst));

        // The two date choices exclude each other.
        iso->trigger();
        EXPECT_TRUE(iso->isChecked());
        EXPECT_FALSE(logger->isChecked());
        EXPECT_EQ(list->itemText(0, 1), isoFirst);
        EXPECT_EQ(list->itemText(11, 1), local(1700000000 + 11 * 60, "%Y-%m-%d %H:%M:%S"));
        const auto after = exportFiles(f, QStringLiteral("iso"));
        ASSERT_FALSE(before.first.isEmpty());
        // Both exports made after the switch equal those made before it.
        EXPECT_EQ(after.first, before.first) << "the text export is byte for byte the logger's";
        EXPECT_EQ(after.second, before.second);
        const QString listPage = printedText(f, false);
        EXPECT_TRUE(listPage.contains(isoFirst)) << listPage.toStdString();
        // After the switch, no date on paper is in the logger's form.
        EXPECT_FALSE(listPage.contains(loggerDay));
        const QString trendPage = printedText(f, true);
        EXPECT_TRUE(trendPage.contains(isoDay)) << trendPage.toStdString();
        EXPECT_FALSE(trendPage.contains(loggerDay));
        // The result of close is not checked here.
        f.close();
    }
    // A new window over the same Application must come up with the ISO choice and show the list in
    // it.
    frame_.reset();
    ScriptedWindow &again = frame();
    ASSERT_TRUE(again.openRecordFile(record));
    EXPECT_TRUE(dateAction(again, "IsoDatesAction")->isChecked());
    EXPECT_EQ(again.dataView()->recordList()->itemText(0, 1), isoFirst);
}

// An excursion chosen in the summary zooms onto it; the X-zoom box says the window is none of
// its entries, as after a gesture on the chart.
TEST_F(MainWindowTest, ExcursionZoomShowsInTheXZoomBox) {
    ScriptedWindow &f = frame();
    ASSERT_TRUE(f.openRecordFile(writeRecord("Excursions.QDRec", 1, 12)));
    auto *summary = f.findChild<vl::SummaryPanel *>();
    ASSERT_NE(summary, nullptr);
    // The summary's signal is emitted directly. The chart has to zoom so its window holds ten
    // samples and selects sample 3.
    emit summary->excursionActivated(0, 3, 5);
    // The run of three and as much again around it, at least ten samples.
    const vl::SeriesChartModel &m = f.dataView()->chart()->model();
    const vl::TimeWindow w = m.viewport().window();
    EXPECT_EQ(m.series(0).rangeBetween(w.start, w.end).size(), 10u);
    EXPECT_EQ(m.selection.sample, 3);
    // After the zoom the X-zoom box reads "Custom".
    EXPECT_EQ(f.dataView()->xZoomBox()->currentText(), QStringLiteral("Custom"));
}

TEST_F(MainWindowTest, ReportExportsTheShownSelectionWithTheSettingsDeltaH) {
    ScriptedWindow &f = frame();
    // Both report commands need a loaded record.
    for (const char *id : {"PrintReportAction", "ExportReportAction"})
        EXPECT_FALSE(enabled(id)) << id;
    const QString record = writeRecord("Cellar.QDRec", 1, 12);
    ASSERT_TRUE(f.openRecordFile(record));
    for (const char *id : {"PrintReportAction", "ExportReportAction"})
        EXPECT_TRUE(enabled(id)) << id;
    // The Summary panel beside the Data View shows the selection's verdict.
    EXPECT_EQ(f.currentPage(), 1);
    // isVisibleTo works even though the window is never shown. The dock is present on the Data
    // View only.
    EXPECT_TRUE(f.summaryDock()->isVisibleTo(&f));
    EXPECT_TRUE(f.summaryPanel()->verdictLabel()->text() == "OK" ||
                f.summaryPanel()->verdictLabel()->text() == "ALARM");
    f.switchPage(0);
    EXPECT_FALSE(f.summaryDock()->isVisibleTo(&f));
    f.switchPage(1);

    // The value is stored in the settings as well as used by the report.
    f.setMktDeltaH(100.0);
    EXPECT_DOUBLE_EQ(app->settings.mktDeltaH, 100.0);
    const QString pdf = dir.filePath("report.pdf");
    // Writes the report straight to the path, with no dialog.
    ASSERT_TRUE(f.exportReportTo(pdf));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Lower-case hex SHA-256 of the record file's bytes. The report text must contain it.
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
    for (const QString &part :
         {QStringLiteral("Test Report"), QStringLiteral("Samples: 12 of 12"),
          QStringLiteral("\u0394H = 100.0 kJ/mol"), QStringLiteral("Cellar.QDRec"), digest})
        EXPECT_TRUE(out.contains(part)) << part.toStdString() << "\n" << out.toStdString();

    // A folder that does not exist: a warning, and no file.
    f.messages.clear();
    // A path under a folder that does not exist fails with one "Export Failed!" message and leaves
    // no file.
    EXPECT_FALSE(f.exportReportTo(dir.filePath("no/such/report.pdf")));
    EXPECT_FALSE(QFile::exists(dir.filePath("no/such/report.pdf")));
    ASSERT_EQ(f.messages.size(), 1);
    EXPECT_TRUE(f.messages[0].contains(QStringLiteral("Export Failed!")));
}
