/*
 * Builds the application's main window and routes its commands. It owns the device controller, the
 * four pages in a stack, the record opener and output, the Summary and Shortcuts docks and the
 * hands-free controller, and it serves as the device session's user interface for message boxes,
 * pickers, save paths and progress. Menus, toolbar and page buttons all run one set of QActions,
 * whose enabled state updateActions recomputes from the session after each change. Logger commands
 * that succeed and records that are saved or opened go to the Library page for its audit trail and
 * archive. Transfers run on a worker thread under a nested event loop, and the transferring_ flag
 * keeps closing and hands-free downloads away meanwhile.
 */
#include "app/main_window.h"

#include "app/about_dialog.h"
#include "app/application.h"
#include "app/device_controller.h"
#include "app/hands_free_controller.h"
#include "app/help_page.h"
#include "app/library_page.h"
#include "app/pictures.h"
#include "app/record_opener.h"
#include "app/record_output.h"
#include "app/ui_language.h"
#include "app/window_placement.h"
#include "browser/summary_panel.h"
#include "controls/save_folder.h"
#include "controls/report_list.h"
#include "dialogs/device_picker_dialog.h"
#include "dialogs/dialog_texts.h"
#include "dialogs/logger_questions.h"
#include "dialogs/progress_dialog.h"
#include "dialogs/set_parameters_dialog.h"
#include "device/logger_emulator.h"
#include "device/logger_survey.h"
#include "library/library.h"
#include "library/logger_audit.h"
#include "library/recording_index.h"
#include "model/model_table.h"
#include "model/record_name.h"
#include "monitor/live_trend.h"
#include "monitor/monitor_device_ui.h"
#include "monitor/monitor_page.h"
#include "output/export_dialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStackedWidget>
#include <QStatusBar>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Index order is the page order everywhere: 0 Communication, 1 Data View, 2 Help, 3 Library,
// matching pages_, the stack and the page actions; the names are only marked here and are
// translated with tr() where they are shown.
const char *const MainWindow::kPageNames[kPageCount] = {QT_TR_NOOP("Communication"), QT_TR_NOOP("Data View"),
                                                        QT_TR_NOOP("Help"), QT_TR_NOOP("Library")};

namespace {

// Marked in the MainWindow context so that tr(kRecordFilter) in this class finds its translation.
const char *kRecordFilter = QT_TRANSLATE_NOOP("MainWindow", "Record File(*.QDRec) (*.QDRec)");
const char *kRecordExtension = "QDRec";
constexpr int kCaptionPictureDataView = 333;
constexpr int kCaptionPictureHelp = 334;
constexpr int kCaptionPictureLibrary = 335;
constexpr int kShortcutsBarWidth = 150;
// objectNames of the page actions, after the pages' English names.
const char *const kPageActionNames[MainWindow::kPageCount] = {"CommunicationPage", "DataViewPage", "HelpPage",
                                                              "LibraryPage"};

// Decodes the session's std::string paths as UTF-8, the encoding toStdString gives them in the
// constructor, using the string's own size.
QString fromStd(const std::string &s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

// The device controller comes first: its session is set up from the stored settings just below,
// and the output and opener built later take that session by reference.
MainWindow::MainWindow(Application &app, vl::HidTransport &transport, vl::DeviceClock &clock, QWidget *parent)
    : QMainWindow(parent), app_(app), clock_(clock),
      placement_(std::make_unique<WindowPlacement>(*this, app.settings)) {
    device_ = new DeviceController(transport, *this, clock, app_.settings, this);
    vl::DeviceSession &session = device_->session();
    session.hostZoneMinutes = app_.hostZoneMinutes;
    // The last run's record, so the Open dialog starts there.
    session.recordPath = app_.settings.datRecFile.toStdString();
    session.link.devType = app_.settings.devType;

    setObjectName(QStringLiteral("MainFrame"));
    setWindowIcon(vl::applicationIcon());
    // Only the window placement is restored this early; the dock and toolbar layout follows
    // through restoreState once those exist.
    placement_->restore();
    setAcceptDrops(true);

    // Actions before the menus and toolbar that add them; the status bar before the library
    // trouble label, which is inserted beside its Ready label.
    createActions();
    createMenus();
    createToolBar();
    createStatusBar();

    // The pages sit below the caption bar; one is shown at a time.
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // createCaptionBar sets captionBar_, which must exist before it is added to the layout.
    createCaptionBar();
    layout->addWidget(captionBar_);
    stack_ = new QStackedWidget(central);
    layout->addWidget(stack_, 1);
    setCentralWidget(central);

    monitorView_ = new vl::MonitorPage(stack_);
    monitorView_->setObjectName(QStringLiteral("CommunicationPage"));
    // The Communication page reads its state through this function from the live session each time
    // it asks.
    monitorView_->setStateSource([this] { return vl::monitorStateOf(device_->session()); });
    // The Data View takes its time from the shared clock, the same clock main hands to the
    // emulated loggers in demo mode.
    dataView_ = new vl::DataViewPage(stack_, app_.settings.trendPos, this,
                                     [this]() -> int64_t { return clock_.utcSeconds(); });
    // The live trend takes the chart theme of View, now and whenever it changes.
    connect(dataView_, &vl::DataViewPage::chartThemeChanged, monitorView_,
            [this](vl::ChartTheme theme) { monitorView_->liveTrend()->setChartTheme(theme); });
    dataView_->addViewActions(viewMenu_, &app_.store());
    helpView_ = new HelpPage(stack_);
    helpView_->setHelpPath(HelpPage::findHelpDocument(QCoreApplication::applicationDirPath()));
    // The library location comes from the same store key that Tools > Library Settings writes.
    libraryView_ = new LibraryPage(app_.store().value(QLatin1String(vl::kLibraryUrlKey)).toString(), stack_);
    // Compare windows open in the chart theme of View, and follow it.
    libraryView_->setChartTheme(dataView_->chartTheme());
    connect(dataView_, &vl::DataViewPage::chartThemeChanged, libraryView_, &LibraryPage::setChartTheme);
    pages_[0] = monitorView_;
    pages_[1] = dataView_;
    pages_[2] = helpView_;
    pages_[3] = libraryView_;
    // Added in pages_ order, so a stack index and a page number always agree for switchPage.
    for (QWidget *page : pages_)
        stack_->addWidget(page);
    stack_->setCurrentIndex(0);
    // The first page gets its size policies too, or the hidden pages would widen the window from
    // the start.
    fitStackToCurrentPage();

    output_ = new RecordOutput(app_, session, *dataView_, *this, *this);
    connect(output_, &RecordOutput::statisticsChanged, this, &MainWindow::refreshSummary);
    // A copy of the test left the program: the audit trail says where.
    connect(output_, &RecordOutput::copyWritten, libraryView_, &LibraryPage::recordCopyWritten);
    // While the library cannot be written, the status bar says so once; what it misses waits
    // in the data folder.
    auto *notRecording = new QLabel(statusBar());
    notRecording->setObjectName(QStringLiteral("LibraryTroubleStatus"));
    // A long reason is cut rather than widening the window; the tooltip holds all of it. Never
    // hidden by hand, so that a passing status message covers it and gives it back.
    notRecording->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Index 1 puts it right after the Ready label added in createStatusBar; stretch 3 against
    // Ready's 1 gives it most of the width.
    statusBar()->insertWidget(1, notRecording, 3);
    connect(libraryView_, &LibraryPage::recordingTroubleChanged, notRecording,
            [notRecording](const QString &why) {
                // An empty reason clears both text and tooltip, which blanks the label without
                // hiding it.
                const QString text =
                    why.isEmpty() ? QString() : tr("Nothing is being recorded in the library: %1").arg(why);
                notRecording->setText(text);
                notRecording->setToolTip(text);
            });
    // The queue file sits in the data folder; the trouble label is connected above, so any reason
    // reported from here on reaches the status bar.
    libraryView_->setPendingFile(QDir(app_.dataFolder).filePath(QStringLiteral("library-queue.jsonl")));
    opener_ = new RecordOpener(app_, session, *this, *fileMenu_, recentAnchor_, this);
    opener_->setLibrary(libraryView_);
    connect(opener_, &RecordOpener::recordRead, this, [this] {
        testLoaded(device_->session().testData());
        switchPage(1); // an opened file is shown, from whichever page it was opened
    });
    // Only a file that actually opened enters the recent list.
    connect(libraryView_, &LibraryPage::openRequested, this, [this](const QString &path) {
        if (openRecordFile(path))
            addRecentFile(path);
    });

    connect(monitorView_, &vl::MonitorPage::autoRefreshToggled, this, [this](bool on) {
        app_.settings.enAutoReadParam = on ? 1 : 0;
        // The next poll tick queries at once.
        device_->session().lastPollClock = -1;
        device_->updateStatusPicture();
    });
    connect(monitorView_, &vl::MonitorPage::readIntervalChanged, this, [this](int seconds) {
        // A new interval also resets the poll clock, so it starts with an immediate query rather
        // than waiting out the old interval.
        app_.settings.readParamInterval = seconds;
        device_->session().lastPollClock = -1;
    });

    createShortcutsBar();
    createSummaryDock();
    // restoreState matches toolbars and docks by objectName, so it has to follow the creation of
    // the Standard toolbar and the Shortcuts and Summary docks; anything made later would keep its
    // default place.
    restoreState(app_.store().value(QStringLiteral("Workspace/State")).toByteArray());
    // The stored state may show the Summary dock of the page the last run ended on; it belongs
    // to the Data View with a record.
    updateSummaryDock();

    // Made once and kept hidden; beginWait shows it for each transfer.
    waitDialog_ = new vl::ProgressDialog(this);
    waitDialog_->hide();

    // Needs the Tools menu and the device controller; connectActions then needs opener_, output_,
    // the pages and the bars, so both calls come last.
    createHandsFree();
    connectActions();
    connect(device_, &DeviceController::stateChanged, this, &MainWindow::updateActions);
    connect(device_, &DeviceController::statusPictureChosen, this, &MainWindow::setStatusPicture);

    // Automatic parameter reading starts on at every launch, whatever the last run stored, and the
    // Communication page is told so just below.
    app_.settings.enAutoReadParam = 1;
    currentPage_ = 0;
    // Fills in the recent files, using the recentAnchor_ separator of the File menu.
    opener_->rebuildMenu();
    monitorView_->setRefresh(app_.settings.enAutoReadParam != 0, app_.settings.readParamInterval);
    monitorView_->setSettingsStore(&app_.store());
    updateCaption();
    updateActions();
}

MainWindow::~MainWindow() {
    // A hands-free download under way is let finish, so the logger is left as it should be;
    // then the bus it shares goes.
    delete handsFree_;
    handsFree_ = nullptr;
    delete device_;
    device_ = nullptr;
}

vl::DeviceSession &MainWindow::session() {
    return device_->session();
}

bool MainWindow::recordLoaded() const {
    // False during teardown once device_ has been cleared.
    return device_ && device_->session().recordLoaded;
}

bool MainWindow::timersRunning() const {
    return device_->timersRunning();
}

// ---------------------------------------------------------------- actions

QAction *MainWindow::makeAction(const char *name, const QString &text, const QString &prompt) {
    auto *a = new QAction(text, this);
    a->setObjectName(QLatin1String(name) + QStringLiteral("Action"));
    // A prompt is "status-bar text\ntooltip".
    const QStringList parts = prompt.split('\n');
    a->setStatusTip(parts.value(0));
    a->setToolTip(parts.value(1, parts.value(0)));
    // Icons show on the toolbar and page buttons, not in the menus.
    a->setIconVisibleInMenu(false);
    return a;
}

void MainWindow::createActions() {
    using vl::CommandIcon;
    Actions &a = actions_;
    a.open = makeAction("Open", tr("&Open..."), tr("Open an existing record file\nOpen"));
    a.open->setIcon(vl::commandIcon(CommandIcon::Open));
    a.exportRecords =
        makeAction("Export", tr("&Export..."), tr("Export the records and parameters to a file\nExport"));
    a.exportRecords->setIcon(vl::commandIcon(CommandIcon::Export));
    a.copyTrend = makeAction("CopyTrend", tr("&Copy Trend To Clipboard"),
                             tr("Copy the trend chart to the clipboard\nCopy Trend"));
    a.print = makeAction("Print", tr("&Print..."), tr("Print the record list or the trend\nPrint"));
    a.print->setIcon(vl::commandIcon(CommandIcon::Print));
    a.printDirect = makeAction("PrintDirect", tr("Print &Direct"),
                               tr("Print on the current printer without asking\nPrint Direct"));
    a.printPreview =
        makeAction("PrintPreview", tr("Print Pre&view..."), tr("Display full pages\nPrint Preview"));
    a.printReport =
        makeAction("PrintReport", tr("Print &Report..."),
                   tr("Print the test report: verdict, statistics, chart and excursions\nPrint Report"));
    a.exportReport = makeAction("ExportReport", tr("Export Report (P&DF)..."),
                                tr("Write the test report to a PDF file\nExport Report"));
    a.mktDeltaH =
        makeAction("MktDeltaH", tr("MKT &Activation Energy..."),
                   tr("Set the activation energy of the mean kinetic temperature\nMKT Activation Energy"));
    a.summaryPanel = makeAction("SummaryPanel", tr("S&ummary Panel"),
                                tr("Show the statistics and excursions beside the Data View\nSummary Panel"));
    a.summaryPanel->setCheckable(true);
    // Checked from the start; updateSummaryDock still hides the dock off the Data View or while no
    // record is loaded.
    a.summaryPanel->setChecked(true);
    a.printSetup = makeAction("PrintSetup", tr("Print &Setup..."),
                              tr("Change the printer and printing options\nPrint Setup"));
    a.exit = makeAction("Exit", tr("E&xit"), tr("Quit the application\nExit"));
    a.connect = makeAction("Connect", tr("&Connect"), tr("Connect to the instrument\nConnect"));
    a.connect->setIcon(vl::commandIcon(CommandIcon::Connect));
    a.disconnect =
        makeAction("Disconnect", tr("&Disconnect"), tr("Disconnect from the instrument\nDisconnect"));
    a.disconnect->setIcon(vl::commandIcon(CommandIcon::Disconnect));
    a.readParameters = makeAction("ReadParameters", tr("&Read Parameters"),
                                  tr("Read the parameters from the instrument\nRead Parameters"));
    a.setParameters = makeAction("SetParameters", tr("&Set Parameters"),
                                 tr("Set the parameters of the instrument\nSet Parameters"));
    a.setParameters->setIcon(vl::commandIcon(CommandIcon::SetParameters));
    a.setTime = makeAction("SetTime", tr("Set &Time"),
                           tr("Set the clock of the instrument to the computer's time\nSet Time"));
    a.setTime->setIcon(vl::commandIcon(CommandIcon::SetTime));
    // "&Disconnect" keeps D; the download takes the W of its second word.
    a.dataDownload = makeAction("DataDownload", tr("Data Do&wnload"),
                                tr("Download the recorded data from the instrument\nData Download"));
    a.dataDownload->setIcon(vl::commandIcon(CommandIcon::DataDownload));
    a.refreshQuery =
        makeAction("QueryRefresh", tr("Query Refresh"),
                   tr("Query information from the instrument and refresh the display\nQuery Refresh"));
    a.refreshQuery->setIcon(vl::commandIcon(CommandIcon::Refresh));
    a.stopRecording = makeAction("StopRecording", tr("Stop Recording"),
                                 tr("Stop the recording of the instrument\nStop Recording"));
    a.saveReadings = makeAction("SaveReadings", tr("Save Readings…"),
                                tr("Save the live readings of the Communication page\nSave Readings"));
    // No prompt, so its status tip and tooltip stay empty.
    a.librarySettings = makeAction("LibrarySettings", tr("&Library Settings..."), QString());
    a.toolBar = makeAction("ToolBar", tr("&Tool Bar"), tr("Show or hide the toolbar\nToggle ToolBar"));
    a.statusBar =
        makeAction("StatusBar", tr("&Status Bar"), tr("Show or hide the status bar\nToggle Status Bar"));
    a.captionBar =
        makeAction("CaptionBar", tr("&Caption Bar"), tr("Show or hide the caption bar\nToggle Caption Bar"));
    // Checked to match the bars, which start visible; updateActions re-reads their real visibility
    // later.
    for (QAction *bar : {a.toolBar, a.statusBar, a.captionBar}) {
        bar->setCheckable(true);
        bar->setChecked(true);
    }
    a.about =
        makeAction("About", tr("About..."), tr("Display program information and version number\nAbout"));
    a.about->setIcon(vl::commandIcon(CommandIcon::About));
    pageGroup_ = new QActionGroup(this);
    for (int i = 0; i < kPageCount; ++i) {
        // Translated here, at run time, from the names marked in kPageNames.
        const QString name = tr(kPageNames[i]);
        a.pages[i] = makeAction(kPageActionNames[i], name, tr("Show the %1 page\n%1").arg(name));
        a.pages[i]->setCheckable(true);
        a.pages[i]->setIcon(vl::pageIcon(i));
        // Ctrl+1 to Ctrl+4, in page order.
        a.pages[i]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)));
        // The group makes the page actions exclusive: checking one unchecks the rest.
        pageGroup_->addAction(a.pages[i]);
    }
    a.pages[0]->setChecked(true);
    // The keys a Linux desktop user reaches for first; the menus show them.
    const struct {
        QAction *action;
        QKeySequence keys;
    } shortcuts[] = {
        {a.open, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {a.print, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {a.exit, QKeySequence::Quit},
        {a.refreshQuery, QKeySequence(Qt::Key_F5)},
        {a.exportRecords, QKeySequence(Qt::CTRL | Qt::Key_E)},
        {a.copyTrend, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
        {a.pages[2], QKeySequence(Qt::Key_F1)},
    };
    for (const auto &s : shortcuts) {
        // Appended to the action's existing keys, so the Help page keeps Ctrl+3 and gains F1.
        QList<QKeySequence> keys = s.action->shortcuts();
        // QKeySequence::Quit can have no binding on a platform, which gives an empty sequence;
        // Ctrl+Q is used then.
        keys.append(s.keys.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Q) : s.keys);
        s.action->setShortcuts(keys);
    }
}

void MainWindow::connectActions() {
    const Actions &a = actions_;
    RecordOutput *out = output_;
    // Each action is wired once here; the page buttons further down trigger these same actions
    // rather than the slots.
    connect(a.open, &QAction::triggered, opener_, &RecordOpener::openWithDialog);
    connect(a.exportRecords, &QAction::triggered, out, &RecordOutput::exportRecords);
    connect(a.copyTrend, &QAction::triggered, out, &RecordOutput::copyTrend);
    // The view checks that a record is shown and hands the job to the output.
    connect(a.print, &QAction::triggered, this, [this] { dataView_->requestPrint(vl::PrintCommand::Print); });
    connect(a.printDirect, &QAction::triggered, this,
            [this] { dataView_->requestPrint(vl::PrintCommand::PrintDirect); });
    connect(a.printPreview, &QAction::triggered, this,
            [this] { dataView_->requestPrint(vl::PrintCommand::Preview); });
    connect(a.printReport, &QAction::triggered, out, &RecordOutput::printReport);
    connect(a.exportReport, &QAction::triggered, out, &RecordOutput::exportReport);
    connect(a.printSetup, &QAction::triggered, out, &RecordOutput::printSetup);
    connect(a.mktDeltaH, &QAction::triggered, out, &RecordOutput::askMktDeltaH);
    connect(a.exit, &QAction::triggered, this, &QWidget::close);

    DeviceController *device = device_;
    connect(a.connect, &QAction::triggered, device, &DeviceController::connectDevice);
    connect(a.disconnect, &QAction::triggered, device, &DeviceController::disconnectDevice);
    connect(a.readParameters, &QAction::triggered, device, &DeviceController::readParameters);
    // Set Parameters, Set Time and Stop Recording go through this window, which adds the audit
    // entry once the controller reports success.
    connect(a.setParameters, &QAction::triggered, this, &MainWindow::setParameters);
    connect(a.setTime, &QAction::triggered, this, &MainWindow::setTime);
    connect(a.dataDownload, &QAction::triggered, device, &DeviceController::dataDownload);
    connect(a.refreshQuery, &QAction::triggered, device, &DeviceController::refreshQuery);
    connect(a.stopRecording, &QAction::triggered, this, &MainWindow::stopRecording);
    connect(a.saveReadings, &QAction::triggered, monitorView_, &vl::MonitorPage::saveReadings);
    // The page's buttons run the same actions, so a disabled one is refused the same way.
    connect(monitorView_, &vl::MonitorPage::refreshRequested, a.refreshQuery, &QAction::trigger);
    connect(monitorView_, &vl::MonitorPage::setTimeRequested, a.setTime, &QAction::trigger);
    connect(monitorView_, &vl::MonitorPage::readParametersRequested, a.readParameters, &QAction::trigger);
    connect(monitorView_, &vl::MonitorPage::setParametersRequested, a.setParameters, &QAction::trigger);
    connect(monitorView_, &vl::MonitorPage::dataDownloadRequested, a.dataDownload, &QAction::trigger);
    connect(monitorView_, &vl::MonitorPage::stopRecordingRequested, a.stopRecording, &QAction::trigger);

    connect(a.librarySettings, &QAction::triggered, this, [this] {
        // Whatever askLibraryUrl returns is stored under the key the constructor reads, so the
        // next start uses it.
        app_.store().setValue(QLatin1String(vl::kLibraryUrlKey), libraryView_->askLibraryUrl());
    });
    // Connected to toggled, so the check mark and the bar's visibility change together whichever
    // way the check changes.
    connect(a.toolBar, &QAction::toggled, toolBar_, &QWidget::setVisible);
    connect(a.statusBar, &QAction::toggled, statusBar(), &QWidget::setVisible);
    connect(a.captionBar, &QAction::toggled, captionBar_, &QWidget::setVisible);
    for (int i = 0; i < kPageCount; ++i)
        connect(a.pages[i], &QAction::triggered, this, [this, i] { switchPage(i); });
    connect(a.summaryPanel, &QAction::toggled, this, &MainWindow::updateSummaryDock);
    connect(a.about, &QAction::triggered, this, [this] {
        AboutDialog dlg(this);
        dlg.exec();
    });
}

void MainWindow::setParameters() {
    vl::DeviceSession &s = device_->session();
    // The controller fills this with the block as it stood before the command, and the audit entry
    // holds only the differences between it and the new setting block.
    vl::MeterParam before;
    // Nothing is recorded when setParameters returns false.
    if (device_->setParameters(&before))
        libraryView_->recordLoggerCommand(vl::event::kSetParameters, s.settingBlock,
                                          vl::parameterChanges(before, s.settingBlock, s.devType()));
}

void MainWindow::setTime() {
    if (device_->setTime())
        libraryView_->recordLoggerCommand(vl::event::kSetTime, device_->session().settingBlock);
}

void MainWindow::stopRecording() {
    if (device_->stopRecording())
        libraryView_->recordLoggerCommand(vl::event::kStopRecording, device_->session().settingBlock);
}

void MainWindow::createMenus() {
    const Actions &a = actions_;
    fileMenu_ = menuBar()->addMenu(tr("&File"));
    fileMenu_->setObjectName(QStringLiteral("FileMenu"));
    fileMenu_->addActions({a.open, a.exportRecords, a.copyTrend});
    fileMenu_->addSeparator();
    fileMenu_->addActions({a.print, a.printPreview, a.printReport, a.exportReport, a.printSetup});
    fileMenu_->addSeparator();
    // The opener is given this separator as its anchor for the recent-files entries.
    recentAnchor_ = fileMenu_->addSeparator();
    fileMenu_->addAction(a.exit);

    QMenu *comm = menuBar()->addMenu(tr("&Communication"));
    comm->setObjectName(QStringLiteral("CommunicationMenu"));
    comm->addActions({a.connect, a.disconnect});
    comm->addSeparator();
    comm->addActions({a.readParameters, a.setParameters, a.setTime, a.refreshQuery});
    comm->addSeparator();
    // The page's buttons and this menu offer the same commands.
    comm->addActions({a.dataDownload, a.stopRecording, a.saveReadings});

    toolsMenu_ = menuBar()->addMenu(tr("&Tools"));
    toolsMenu_->setObjectName(QStringLiteral("ToolsMenu"));
    // Hands-free and, in demo mode, Demo Mapping Study add their entries to this menu later.
    toolsMenu_->addAction(a.librarySettings);

    viewMenu_ = menuBar()->addMenu(tr("&View"));
    viewMenu_->setObjectName(QStringLiteral("ViewMenu"));
    viewMenu_->addActions({a.toolBar, a.statusBar, a.captionBar});
    viewMenu_->addSeparator();
    // The page actions, kept exclusive by pageGroup_.
    viewMenu_->addActions(pageGroup_->actions());
    viewMenu_->addSeparator();
    viewMenu_->addActions({a.summaryPanel, a.mktDeltaH});
    viewMenu_->addSeparator();
    createLanguageMenu(viewMenu_);

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    // The Help page, with F1, and the About box.
    help->addAction(a.pages[2]);
    help->addSeparator();
    help->addAction(a.about);
}

void MainWindow::createLanguageMenu(QMenu *view) {
    languageMenu_ = view->addMenu(tr("&Language"));
    auto *group = new QActionGroup(languageMenu_);
    const QString chosen = UiLanguage::stored(app_.store());
    for (const UiLanguage::Choice &c : UiLanguage::kChoices) {
        const QString code = QString::fromLatin1(c.code);
        // "System" in the window's language; the others in their own, so anyone finds theirs.
        QAction *a = languageMenu_->addAction(
            code.isEmpty() ? QCoreApplication::translate("UiLanguage", c.name) : QString::fromUtf8(c.name));
        a->setCheckable(true);
        // Only the stored choice is checked, and the group keeps it to one.
        a->setChecked(code == chosen);
        a->setData(code);
        group->addAction(a);
        // code is captured by value, one per entry.
        connect(a, &QAction::triggered, this, [this, code] { chooseLanguage(code); });
    }
}

void MainWindow::chooseLanguage(const QString &code) {
    // Picking the stored language again does nothing.
    if (code == UiLanguage::stored(app_.store()))
        return;
    UiLanguage::store(app_.store(), code);
    // Written to disk at once, since the choice only matters at the next start.
    app_.store().sync();
    // The pages are built in code with their texts in place; a new language takes a new start.
    showMessageBox(tr("The language changes when Ventrolog starts the next time."),
                   QString::fromLatin1(kAppTitle), vl::MessageIcon::Information);
}

void MainWindow::createToolBar() {
    const Actions &a = actions_;
    toolBar_ = addToolBar(tr("Standard"));
    toolBar_->setObjectName(QStringLiteral("Standard"));
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->addActions({a.connect, a.disconnect});
    toolBar_->addSeparator();
    toolBar_->addActions({a.open, a.exportRecords});
    toolBar_->addSeparator();
    toolBar_->addActions({a.dataDownload, a.setParameters});
    toolBar_->addSeparator();
    toolBar_->addActions({a.setTime, a.refreshQuery});
    toolBar_->addSeparator();
    toolBar_->addAction(a.about);
}

void MainWindow::createStatusBar() {
    QStatusBar *bar = statusBar();
    auto *ready = new QLabel(tr("Ready"), bar);
    bar->addWidget(ready, 1);

    auto *devicePane = new QWidget(bar);
    devicePane->setObjectName(QStringLiteral("DevicePane"));
    auto *row = new QHBoxLayout(devicePane);
    row->setContentsMargins(2, 0, 6, 0);
    row->setSpacing(4);
    devicePicture_ = new QLabel(devicePane);
    devicePicture_->setFixedSize(16, 16);
    // Starts at the offline picture until setStatusPicture replaces it.
    devicePicture_->setPixmap(vl::statusPicture(vl::kPictureOffline, 16, devicePixelRatioF()));
    deviceText_ = new QLabel(devicePane);
    // Room for the longest text, so a change never waits for a relayout to show in full.
    deviceText_->setMinimumWidth(
        deviceText_->fontMetrics().horizontalAdvance(
            tr("%1:Connected<%2>").arg(QStringLiteral("QD4899"), tr("Disconnected"))) +
        8);
    row->addWidget(devicePicture_);
    row->addWidget(deviceText_);
    bar->addPermanentWidget(devicePane);

    // No CAP, NUM and SCRL panes: Qt cannot read the lock keys' state on Linux, and a pane
    // that never changes would tell the user nothing.
}

void MainWindow::createCaptionBar() {
    captionBar_ = new QFrame(this);
    captionBar_->setObjectName(QStringLiteral("CaptionBar"));
    // The rules are scoped by objectName, so they apply only to this frame and its labels.
    captionBar_->setStyleSheet(QStringLiteral(
        "#CaptionBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e3efff, stop:1 #afd2ff);"
        " border-bottom: 1px solid #6593cf; }"
        "#CaptionBar QLabel { color: #15428b; }"));
    auto *row = new QHBoxLayout(captionBar_);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    captionPicture_ = new QLabel(captionBar_);
    captionPicture_->setFixedSize(24, 24);
    captionLabel_ = new QLabel(tr("Ready"), captionBar_);
    QFont f = captionLabel_->font();
    f.setBold(true);
    // A quarter larger than the label's default font.
    f.setPointSizeF(f.pointSizeF() * 1.25);
    captionLabel_->setFont(f);
    // A long caption (a long test name, a longer language) wraps onto a second line instead of
    // widening the window past the screen or losing its end.
    captionLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    captionLabel_->setWordWrap(true);
    row->addWidget(captionPicture_);
    row->addWidget(captionLabel_, 1);
}

void MainWindow::createSummaryDock() {
    summaryDock_ = new QDockWidget(tr("Summary"), this);
    summaryDock_->setObjectName(QStringLiteral("Summary"));
    // Shown and hidden with the page and View > Summary Panel, so not closed on its own.
    summaryDock_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    summaryPanel_ = new vl::SummaryPanel(summaryDock_);
    summaryDock_->setWidget(summaryPanel_);
    // Added before it is hidden, so restoreState can still place it by its objectName.
    addDockWidget(Qt::RightDockWidgetArea, summaryDock_);
    // The panel belongs to the Data View: it shows only there, and only once a record is shown.
    summaryDock_->hide();
    // Every new selection shown on the Data View recomputes the statistics in the panel.
    connect(dataView_, &vl::DataViewPage::selectionShown, this, &MainWindow::refreshSummary);
    connect(summaryPanel_, &vl::SummaryPanel::excursionActivated, this, &MainWindow::showExcursion);
}

void MainWindow::updateSummaryDock() {
    // Visible only when all three hold: the Data View is current, a record is loaded, and View >
    // Summary Panel is checked.
    summaryDock_->setVisible(currentPage_ == 1 && recordLoaded() && actions_.summaryPanel->isChecked());
}

void MainWindow::refreshSummary() {
    updateSummaryDock();
    // Without statistics the panel is emptied rather than left showing earlier figures.
    const std::optional<vl::RecordingStatistics> stats = currentStatistics();
    if (!stats) {
        summaryPanel_->clear();
        return;
    }
    const vl::DataViewPage::Fields &f = dataView_->fields();
    const std::vector<int> &slotMap = dataView_->channelSlotMap();
    std::vector<int> shown;
    // Maps the checked channel boxes to their data slots, stopping at the shorter list. Example:
    // slotMap {0, 2, 3} with checks {true, false, true} gives shown {0, 3}.
    for (size_t k = 0; k < slotMap.size() && k < f.channelChecks.size(); ++k)
        if (f.channelChecks[k])
            shown.push_back(slotMap[k]);
    const vl::RecordTable &table = dataView_->recordTable();
    summaryPanel_->setStatistics(*stats, table.devType, table.units, shown);
}

void MainWindow::showExcursion(int channel, int firstRow, int lastRow) {
    dataView_->showExcursion(channel, firstRow, lastRow);
}

void MainWindow::createShortcutsBar() {
    auto *dock = new QDockWidget(tr("Shortcuts"), this);
    dock->setObjectName(QStringLiteral("Shortcuts"));
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto *page = new QWidget(dock);
    page->setObjectName(QStringLiteral("ShortcutsPage"));
    page->setStyleSheet(
        QStringLiteral("#ShortcutsPage { background: #d5e4f7; }"
                       "#ShortcutsPage QToolButton { border: 1px solid transparent; border-radius: 3px; "
                       "padding: 6px; color: #15428b; }"
                       "#ShortcutsPage QToolButton:hover { background: #fff2c8; border-color: #e3c26b; }"
                       "#ShortcutsPage QToolButton:checked { background: #ffd67a; border-color: #c2952d; }"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(6, 8, 6, 8);
    column->setSpacing(6);
    // Each button takes its page action as default action, so its text, icon, check state and
    // enabled state follow that action and its exclusive group.
    for (int i = 0; i < kPageCount; ++i) {
        auto *button = new QToolButton(page);
        button->setDefaultAction(actions_.pages[i]);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(32, 32));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(button);
    }
    column->addStretch(1);
    dock->setWidget(page);
    // Ten pixels under the docked width, so the dock can narrow a little but not collapse.
    page->setMinimumWidth(kShortcutsBarWidth - 10);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    // Only the starting width; a state restored afterwards overrides it.
    resizeDocks({dock}, {kShortcutsBarWidth}, Qt::Horizontal);
}

// ---------------------------------------------------------------- hands-free downloads

void MainWindow::createHandsFree() {
    // Shares the window's transport and clock, keeps its files in the data folder and adds its
    // entries to the Tools menu.
    handsFree_ = new HandsFreeController(device_->transport(), clock_, app_.store(), app_.dataFolder, *this,
                                         *toolsMenu_);
    // Demo mode offers a whole mapping study of emulated loggers, to try without hardware.
    if (dynamic_cast<vl::EmulatedBus *>(&device_->transport().inner())) {
        toolsMenu_->addSeparator();
        QAction *demoStudy = toolsMenu_->addAction(tr("Demo &Mapping Study"));
        demoStudy->setObjectName(QStringLiteral("DemoMappingStudyAction"));
        connect(demoStudy, &QAction::triggered, this, [this] {
            // The study's logger files go into a Demo cold room folder inside the data folder.
            libraryView_->openDemoStudy(QDir(app_.dataFolder).filePath(QStringLiteral("Demo cold room")));
        });
    }
    // The controller asks this before using the bus; it turns false once the destructor clears
    // handsFree_.
    device_->busBusy = [this] { return handsFree_ && handsFree_->busy(); };
    connect(device_, &DeviceController::deviceChanged, handsFree_, &HandsFreeController::onDeviceChange);
    // Whenever the window's own use of the bus ends, waiting hands-free work may start.
    connect(device_, &DeviceController::busIdle, this, &MainWindow::startHandsFree);
    // Hands-free never waits on a box: the library is not asked for its password here.
    connect(handsFree_, &HandsFreeController::saved, this, [this](const QString &path) {
        addRecentFile(path);
        // Refreshed only while the page is on screen and the library is open or opens without
        // asking for a password.
        if (libraryView_->isVisible() && libraryView_->library(false))
            libraryView_->refresh();
    });
    connect(handsFree_, &HandsFreeController::finished, this, [this] {
        if (libraryView_->isVisible() && libraryView_->library(false))
            libraryView_->refresh();
        startHandsFree(); // loggers plugged in during the last run
        updateActions();
    });
}

void MainWindow::startHandsFree() {
    // Not while the window's own download waits for its trigger or runs: one conversation at
    // a time.
    if (!handsFree_ || device_->downloadPending() || transferring_)
        return;
    // Busy state is compared before and after, so updateActions runs only when startPending
    // changed it.
    const bool wasBusy = handsFree_->busy();
    // The library is handed over as a function, so it is opened only when a download needs it, and
    // never with a password prompt.
    handsFree_->startPending([this] { return libraryView_->library(false); }, app_.settings.mktDeltaH);
    if (handsFree_->busy() != wasBusy)
        updateActions();
}

// ---------------------------------------------------------------- pages and caption

void MainWindow::switchPage(int page) {
    // Out-of-range, missing or already-current pages are ignored, so repeated triggers do nothing.
    if (page < 0 || page >= kPageCount || !pages_[page] || page == currentPage_)
        return;
    currentPage_ = page;
    // The window must never hold the old page's dock and the new page at once: a window manager
    // gives it that room and keeps it. A dock leaving with the last page goes before the new page
    // asks for its room; one coming with the new page comes after the stack has let go of the
    // last page's.
    if (summaryDock_->isVisible() && page != 1)
        updateSummaryDock();
    stack_->setCurrentIndex(page);
    fitStackToCurrentPage();
    updateSummaryDock();
    // Focus moves into the new page, so keyboard input goes to it at once.
    pages_[page]->setFocus();
    updateCaption();
    updateActions();
}

// The stack asks for the room of the shown page only: the Communication page's controls row
// must not widen the Data View and its Summary dock past the default window.
void MainWindow::fitStackToCurrentPage() {
    // The shown page gets Preferred and every other page Ignored, so the stack's size hint comes
    // from the current page alone.
    for (QWidget *page : pages_)
        if (page)
            page->setSizePolicy(page == stack_->currentWidget()
                                    ? QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred)
                                    : QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
    stack_->updateGeometry();
    // Settle the new minimum now: a dock shown next would size the window from the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void MainWindow::updateCaption() {
    QWidget *page = pages_[currentPage_];
    QString pageName = tr(kPageNames[currentPage_]);
    // Two spaces between the page name and the page's own window title, which may be empty.
    captionLabel_->setText(QStringLiteral("%1  %2").arg(pageName, page ? page->windowTitle() : QString()));
    // Example: on the Data View with /data/Cold room.QDRec loaded, the document title is Data
    // View[Cold room] and the window title adds " - " and kAppTitle; on other pages the document
    // title is just the page name.
    if (currentPage_ == 1 && recordLoaded())
        documentTitle_ = QStringLiteral("%1[%2]").arg(pageName, recordFileTitle());
    else
        documentTitle_ = pageName;
    setWindowTitle(QStringLiteral("%1 - %2").arg(documentTitle_, QString::fromLatin1(kAppTitle)));
    updateCaptionPicture();
}

void MainWindow::updateCaptionPicture() {
    int id;
    // The three fixed pages have pictures of their own; the Communication page shows the link's
    // status picture, which is the offline one until a status has been chosen.
    if (currentPage_ == 1)
        id = kCaptionPictureDataView;
    else if (currentPage_ == 2)
        id = kCaptionPictureHelp;
    else if (currentPage_ == 3) // its own picture, not the link indicator, which would read as an error
        id = kCaptionPictureLibrary;
    else
        id = statusPicture_ < 0 ? vl::kPictureOffline : statusPicture_;
    captionPictureId_ = id;
    // Drawn at the screen's device pixel ratio, so the 24-pixel picture stays sharp on
    // high-density screens.
    qreal dpr = devicePixelRatioF();
    if (id == kCaptionPictureDataView)
        captionPicture_->setPixmap(vl::captionPicture(vl::CaptionPicture::DataView, 24, dpr));
    else if (id == kCaptionPictureHelp)
        captionPicture_->setPixmap(vl::captionPicture(vl::CaptionPicture::Help, 24, dpr));
    else if (id == kCaptionPictureLibrary)
        captionPicture_->setPixmap(vl::captionPicture(vl::CaptionPicture::Library, 24, dpr));
    else
        captionPicture_->setPixmap(vl::statusPicture(id, 24, dpr));
}

QString MainWindow::captionText() const {
    return captionLabel_->text();
}

void MainWindow::setStatusPicture(int index) {
    // Unchanged or out-of-range indices are ignored, so statusPicture_ only ever takes indices
    // that pass this check.
    if (index == statusPicture_ || index < 0 || index >= vl::kStatusPictureCount)
        return;
    statusPicture_ = index;
    devicePicture_->setPixmap(vl::statusPicture(index, 16, devicePixelRatioF()));
    // The caption follows only on the Communication page; the other pages keep their own pictures.
    if (currentPage_ == 0)
        updateCaptionPicture();
}

QString MainWindow::deviceStatusText() const {
    const vl::DeviceSession &session = device_->session();
    const vl::HidLink &link = session.link;
    // The model word is the window's, in its language.
    const QString model = tr(vl::modelName(link.devType).c_str());
    if (link.isConnected)
        return tr("%1:Connected<%2>").arg(model, session.statusOk ? tr("Connected") : tr("Disconnected"));
    // A device index of -1 means no logger is selected, so no model is named.
    if (link.deviceIndex == -1)
        return tr("No device");
    return tr("%1:Disconnected").arg(model);
}

void MainWindow::updateActions() {
    const Actions &a = actions_;
    const vl::DeviceSession &session = device_->session();
    const bool connected = session.isConnected();
    // While a hands-free download has the bus, the logger commands wait for it.
    const bool busBusy = device_->busIsBusy();
    a.connect->setEnabled(!connected && !busBusy);
    for (QAction *link :
         {a.disconnect, a.readParameters, a.setTime, a.dataDownload, a.refreshQuery, a.stopRecording})
        link->setEnabled(connected && !busBusy);
    // Set Parameters also needs a good status, on top of a connected link that no hands-free
    // download holds.
    a.setParameters->setEnabled(connected && session.statusOk && !busBusy);
    // Save Readings needs no logger, only live readings collected earlier.
    a.saveReadings->setEnabled(!session.trace.empty());
    for (QAction *output : {a.exportRecords, a.copyTrend, a.print, a.printDirect, a.printPreview,
                            a.printReport, a.exportReport})
        output->setEnabled(session.recordLoaded);
    // The paper and printer can be chosen before a record is open.
    a.printSetup->setEnabled(true);
    // Re-checks the current page's action, because switchPage is also reached from code and not
    // only through the actions.
    a.pages[currentPage_]->setChecked(true);
    // The bar actions mirror the bars' real visibility, which restoreState may have changed
    // without toggling them.
    a.captionBar->setChecked(!captionBar_->isHidden());
    a.toolBar->setChecked(!toolBar_->isHidden());
    a.statusBar->setChecked(!statusBar()->isHidden());

    const QString text = deviceStatusText();
    // The label is set again only when the text changes, letter case ignored.
    if (text.compare(lastStatusText_, Qt::CaseInsensitive) != 0) {
        lastStatusText_ = text;
        deviceText_->setText(text);
    }
}

// ---------------------------------------------------------------- record files

bool MainWindow::openRecordFile(const QString &path) {
    // Opening is done by the opener; this method and the ones below only pass the call on to it.
    return opener_->open(path);
}

bool MainWindow::openCommandLineFile(const QString &path) {
    return opener_->openCommandLineFile(path);
}

void MainWindow::addRecentFile(const QString &path) {
    opener_->addRecentFile(path);
}

void MainWindow::openRecentFile(int i) {
    opener_->openRecentFile(i);
}

void MainWindow::openDroppedFiles(const QList<QUrl> &urls) {
    opener_->openDroppedFiles(urls);
}

QString MainWindow::chooseOpenPath() {
    const vl::DeviceSession &session = device_->session();
    // Starts at the last record, or in the data folder when there is none.
    QString initial = session.recordPath.empty() ? app_.dataFolder : fromStd(session.recordPath);
    return QFileDialog::getOpenFileName(this, tr("Open Record File"), initial, tr(kRecordFilter));
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event) {
    // Any drag that carries URLs is accepted; the opener decides on the drop which files it can
    // open.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event) {
    openDroppedFiles(event->mimeData()->urls());
    event->acceptProposedAction();
}

// ---------------------------------------------------------------- Data View and output

void MainWindow::refreshCaptionBar() {
    updateCaption();
}

void MainWindow::storeTrendPos(int layoutMode) {
    app_.settings.trendPos = layoutMode;
}

QString MainWindow::recordFileTitle() const {
    // Example: /data/Cold room.v2.QDRec gives Cold room.v2, since completeBaseName drops only the
    // last suffix.
    return QFileInfo(fromStd(device_->session().recordPath)).completeBaseName();
}

QPrinter &MainWindow::jobPrinter() {
    return output_->jobPrinter();
}

std::optional<vl::RecordingStatistics> MainWindow::currentStatistics() const {
    return output_->currentStatistics();
}

bool MainWindow::exportReportTo(const QString &path) {
    return output_->exportReportTo(path);
}

void MainWindow::setMktDeltaH(double kJPerMol) {
    output_->setMktDeltaH(kJPerMol);
}

std::unique_ptr<vl::ExportUi> MainWindow::makeExportUi() {
    return std::make_unique<vl::ExportDialogs>(this);
}

QString MainWindow::chooseReportPath(const QString &proposed) {
    return QFileDialog::getSaveFileName(this, tr("Export Report (PDF)"), proposed, tr("PDF File(*.pdf)"));
}

// ---------------------------------------------------------------- closing

void MainWindow::closeEvent(QCloseEvent *event) {
    // A download under way has the link; its Cancel ends it first.
    if (transferring_) {
        // Refused without a question: the transfer must be cancelled in the wait dialog first.
        event->ignore();
        return;
    }
    // Cancel leaves the window and the session as they were.
    if (showMessageBox(tr("Are you sure to exit?"), windowTitle(), vl::MessageIcon::Question) !=
        vl::MessageAnswer::Ok) {
        event->ignore();
        return;
    }
    // Placement, device type, last record and dock layout go into the settings, which main writes
    // after the event loop ends, before the link is closed and the timers stop.
    placement_->store();
    vl::DeviceSession &session = device_->session();
    app_.settings.devType = session.link.devType;
    app_.settings.datRecFile = fromStd(session.recordPath);
    app_.store().setValue(QStringLiteral("Workspace/State"), saveState());
    session.link.closeHandle();
    device_->stopTimers();
    event->accept();
}

// ---------------------------------------------------------------- what the session asks

vl::MessageAnswer MainWindow::showMessageBox(const QString &text, const QString &caption,
                                             vl::MessageIcon icon) {
    QMessageBox box(this);
    box.setWindowTitle(caption);
    box.setText(text);
    // Only a question offers Cancel; warning and information boxes get QMessageBox's default OK
    // button.
    switch (icon) {
    case vl::MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case vl::MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case vl::MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    }
    // Anything but OK, including closing a question box, counts as Cancel.
    return box.exec() == QMessageBox::Ok ? vl::MessageAnswer::Ok : vl::MessageAnswer::Cancel;
}

vl::MessageAnswer MainWindow::messageBox(const std::string &text, vl::MessageIcon icon) {
    // The session's texts come in English; the window shows them in its language.
    return showMessageBox(vl::shownMessage(text, "DeviceSession"), QString::fromLatin1(kAppTitle), icon);
}

bool MainWindow::unattended() {
    // When hands-free mode is on, tell reports through the status bar and the log instead of
    // message boxes.
    return handsFree_ && handsFree_->enabled();
}

void MainWindow::tell(const std::string &text, vl::MessageIcon icon) {
    if (!unattended()) {
        messageBox(text, icon);
        return;
    }
    const QString shown = vl::shownMessage(text, "DeviceSession");
    statusBar()->showMessage(QString(shown).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    handsFree_->logNote(shown);
}

int MainWindow::chooseDevice(const std::vector<std::string> &names) {
    // The link has just enumerated the loggers these names belong to; each is asked what it
    // holds, as loggers of one model look alike by name (a few tenths of a second each).
    const vl::HidLink &link = device_->session().link;
    // The survey asks each candidate logger in turn on this thread, so the wait cursor covers the
    // time the window cannot respond.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::vector<vl::LoggerSummary> loggers =
        vl::surveyLoggers(device_->transport(), clock_, link.candidateIndices, names);
    QApplication::restoreOverrideCursor();
    QList<vl::DevicePickerDialog::Entry> entries;
    // Each surveyed logger becomes one picker row: product, serial, test name and a translated
    // state word.
    for (const vl::LoggerSummary &l : loggers) {
        QString state;
        switch (l.state) {
        case vl::LoggerState::Recording:
            state = tr("recording");
            break;
        case vl::LoggerState::Stopped:
            state = tr("stopped");
            break;
        case vl::LoggerState::NoTest:
            state = tr("no test");
            break;
        case vl::LoggerState::NoAnswer:
            state = tr("not answering");
            break;
        }
        entries.append({QString::fromStdString(l.product), QString::fromStdString(l.serial),
                        QString::fromStdString(l.testName), state});
    }
    return vl::chooseDeviceDialog(this, entries);
}

std::optional<vl::MeterParam> MainWindow::editSettingBlock(const vl::MeterParam &block, int devType) {
    return vl::editSettingBlockDialog(this, block, devType, device_->session().hostZoneMinutes);
}

std::optional<vl::MeterParam>
MainWindow::editConfirmedSettingBlock(const vl::MeterParam &block, int devType,
                                      const std::function<vl::SettingsVerdict(const vl::MeterParam &)> &confirm) {
    return vl::editSettingBlockDialog(this, block, devType, device_->session().hostZoneMinutes, confirm);
}

QString MainWindow::proposedRecordPath() const {
    // A fresh name made from the test block and the model, placed in the remembered record folder,
    // or the data folder when none is stored.
    return vl::savePathIn(&app_.store(), vl::kRecordFolderKey, app_.dataFolder,
                          QString::fromStdString(vl::proposedRecordName(device_->session().testBlock,
                                                                        device_->session().link.devType)));
}

std::optional<std::string> MainWindow::chooseRecordSavePath(const std::string &) {
    // A new download gets a name of its own rather than the last record's, which it would replace.
    const QString initial = proposedRecordPath();
    QFileDialog dlg(this, tr("Save Record File"), initial, tr(kRecordFilter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QString::fromLatin1(kRecordExtension));
    // Puts the proposed name into the dialog's name field.
    dlg.selectFile(initial);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    // The chosen name in the file system's 8-bit encoding, which recordSaved turns back with
    // decodeName.
    return QFile::encodeName(dlg.selectedFiles().first()).toStdString();
}

bool MainWindow::discardDownload() {
    return vl::LoggerQuestions::askDiscardDownload(this);
}

vl::UnsavedReadingsAnswer MainWindow::askUnsavedReadings(int readings) {
    return vl::LoggerQuestions::askUnsavedReadings(this, readings);
}

int MainWindow::savedReadings(const std::string &serial, int64_t firstSample) {
    // library() here may ask for a password, unlike the hands-free calls; without a library no
    // readings count as saved.
    vl::Library *lib = libraryView_ ? libraryView_->library() : nullptr;
    return lib ? vl::archivedReadings(*lib, QString::fromStdString(serial), firstSample) : 0;
}

void MainWindow::beginWait(const std::string &title, int total) {
    // The title is translated in the DeviceSession context, where the session's texts are marked.
    waitDialog_->startWait(this, QCoreApplication::translate("DeviceSession", title.c_str()), total);
    // Device notifications wait until the download is over.
    device_->holdDeviceChanges(true);
}

void MainWindow::setProgress(const std::string &text, int position) {
    // From the transfer's thread the dialog is told through this thread's event loop.
    if (QThread::currentThread() != thread()) {
        // The text is converted here and captured by value, so the queued call does not depend on
        // the caller's string once this returns.
        QMetaObject::invokeMethod(
            this, [this, shown = fromStd(text), position] { waitDialog_->setProgress(shown, position); },
            Qt::QueuedConnection);
        return;
    }
    waitDialog_->setProgress(fromStd(text), position);
}

void MainWindow::runTransfer(const std::function<void()> &work) {
    // The window stays disabled by the caller; this loop repaints it, runs its clocks and
    // hears the wait dialog's Cancel while the worker talks to the logger. The poll and the
    // hands-free downloads keep off the bus meanwhile (the session's poll is not allowed).
    transferring_ = true;
    waitDialog_->setHeld(true);
    QEventLoop loop;
    // QThread::create runs work on a new thread, and the loop below quits when that thread
    // finishes.
    std::unique_ptr<QThread> worker(QThread::create(work));
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // Waits for the thread to end completely before the QThread is destroyed with this scope; Qt
    // does not allow destroying a running QThread.
    worker->wait();
    waitDialog_->setHeld(false);
    // Cleared only after the worker is gone, so closeEvent and startHandsFree refuse for as long
    // as any part of the transfer runs.
    transferring_ = false;
}

bool MainWindow::transferCancelled() {
    return waitDialog_->cancelRequested();
}

void MainWindow::markFinished() {
    // The dialog hides itself and gives the frame back on its next tick.
    waitDialog_->markFinished();
    // Pairs with beginWait: the device notifications held during the transfer are released here.
    device_->holdDeviceChanges(false);
}

void MainWindow::setFrameEnabled(bool enabled) {
    // The whole window, so that the save dialog that follows a download opens usable even
    // before the wait dialog's next tick gives the frame back.
    setEnabled(enabled);
    // The wait dialog is a window of its own: its Cancel stays usable.
    if (!enabled)
        waitDialog_->setEnabled(true);
}

void MainWindow::showSettingBlock(const vl::MeterParam *block, int devType) {
    monitorView_->showSettingBlock(block, devType);
}

void MainWindow::showTestBlock(const vl::MeterParam *block, int devType) {
    monitorView_->showTestBlock(block, devType);
}

void MainWindow::refreshReadings(const vl::MeterStatus &, int) {
    // The readings passed in are not used; the page redraws from the session.
    monitorView_->refreshDisplay();
}

void MainWindow::updateControls() {
    monitorView_->updateControls();
    // Any change of the controls may change which commands are allowed.
    updateActions();
}

void MainWindow::showMonitorPage() {
    switchPage(0);
}

void MainWindow::recordSaved(const std::string &path) {
    // The saved path becomes the last record, and its folder becomes the record folder proposed
    // next time; the file also enters the recent list and the library archive.
    app_.settings.datRecFile = fromStd(path);
    vl::rememberSaveFolder(&app_.store(), vl::kRecordFolderKey, fromStd(path));
    addRecentFile(QFile::decodeName(QByteArray::fromStdString(path)));
    if (libraryView_)
        libraryView_->recordDownloaded(QFile::decodeName(QByteArray::fromStdString(path)), {});
}

void MainWindow::testLoaded(const vl::RecordingData &test) {
    dataView_->loadTest(&test);
    // From the Communication page a loaded test switches to the Data View; on other pages only the
    // caption is updated, since switchPage would refresh it anyway.
    if (currentPage_ == 0)
        switchPage(1);
    else
        updateCaption();
    updateActions();
}
