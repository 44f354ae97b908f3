#include "app/main_window.h"

#include "app/library_page.h"

#include "app/about_dialog.h"
#include "app/application.h"
#include "app/command_ids.h"
#include "app/help_page.h"
#include "app/pictures.h"
#include "app/ui_language.h"
#include "app/window_placement.h"
#include "browser/summary_panel.h"
#include "controls/report_list.h"
#include "controls/trend_chart.h"
#include "device/logger_emulator.h"
#include "dialogs/device_picker_dialog.h"
#include "dialogs/dialog_texts.h"
#include "dialogs/logger_questions.h"
#include "dialogs/progress_dialog.h"
#include "dialogs/set_parameters_dialog.h"
#include "library/hands_free_runner.h"
#include "library/logger_audit.h"
#include "model/model_table.h"
#include "model/record_file.h"
#include "model/record_name.h"
#include "model/record_table.h"
#include "monitor/live_trend.h"
#include "monitor/monitor_device_ui.h"
#include "monitor/monitor_page.h"
#include "output/clipboard_copy.h"
#include "output/export_command.h"
#include "output/export_dialogs.h"
#include "output/print_commands.h"
#include "output/record_file_report.h"
#include "output/record_printer.h"
#include "output/report_list_source.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QSocketNotifier>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

const char *const MainWindow::kPageNames[kPageCount] = {QT_TR_NOOP("Communication"), QT_TR_NOOP("Data View"),
                                                        QT_TR_NOOP("Help"), QT_TR_NOOP("Library")};

namespace {

const char *kRecordFilter = QT_TRANSLATE_NOOP("MainWindow", "Record File(*.QDRec) (*.QDRec)");
const char *kRecordExtension = "QDRec";
constexpr int kCaptionPictureDataView = 333;
constexpr int kCaptionPictureHelp = 334;
constexpr int kCaptionPictureLibrary = 335;
constexpr int kShortcutsBarWidth = 150;

QString fromStd(const std::string &s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

MainWindow::MainWindow(Application &app, vl::HidTransport &transport, vl::DeviceClock &clock, QWidget *parent)
    : QMainWindow(parent), app_(app), clock_(clock), transport_(transport),
      session_(transport_, *this, clock) {
    session_.hostZoneMinutes = app_.hostZoneMinutes;
    session_.recordPath = app_.settings.datRecFile.toStdString();
    session_.link.devType = app_.settings.devType;

    setObjectName(QStringLiteral("MainFrame"));
    setWindowIcon(vl::applicationIcon());
    restoreWindowPlacement();
    setAcceptDrops(true);

    createActions();
    createMenus();
    createToolBar();
    createStatusBar();

    // The pages sit below the caption bar; one is shown at a time.
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createCaptionBar();
    layout->addWidget(captionBar_);
    stack_ = new QStackedWidget(central);
    layout->addWidget(stack_, 1);
    setCentralWidget(central);

    monitorView_ = new vl::MonitorPage(stack_);
    monitorView_->setStateSource([this] { return vl::monitorStateOf(session_); });
    dataView_ = new vl::DataViewPage(stack_, app_.settings.trendPos, this,
                                     [this]() -> int64_t { return clock_.utcSeconds(); });
    printout_ = std::make_unique<vl::RecordPrinter>();
    connect(dataView_, &vl::DataViewPage::printRequested, this, &MainWindow::printRecords);
    // The live trend takes the chart theme of View, now and whenever it changes.
    connect(dataView_, &vl::DataViewPage::chartThemeChanged, monitorView_,
            [this](vl::ChartTheme theme) { monitorView_->liveTrend()->setChartTheme(theme); });
    dataView_->addViewActions(viewMenu_, &app_.store());
    helpView_ = new HelpPage(stack_);
    helpView_->setHelpPath(HelpPage::findHelpDocument(QCoreApplication::applicationDirPath()));
    pages_[0] = monitorView_;
    pages_[1] = dataView_;
    pages_[2] = helpView_;
    libraryView_ = new LibraryPage(app_.store().value(QLatin1String(vl::kLibraryUrlKey)).toString(), stack_);
    connect(libraryView_, &LibraryPage::openRequested, this, [this](const QString &path) {
        if (openRecordFile(path)) {
            addRecentFile(path);
            switchPage(1); // the test is wanted in the Data View, not the library
        }
    });
    pages_[3] = libraryView_;
    for (QWidget *page : pages_)
        stack_->addWidget(page);
    stack_->setCurrentIndex(0);
    fitStackToCurrentPage();
    connect(monitorView_, &vl::MonitorPage::commandRequested, this, &MainWindow::onCommand);
    connect(monitorView_, &vl::MonitorPage::autoRefreshToggled, this, [this](bool on) {
        app_.settings.enAutoReadParam = on ? 1 : 0;
        // The next poll tick queries at once.
        session_.lastPollClock = -1;
        updateStatusPicture();
    });
    connect(monitorView_, &vl::MonitorPage::readIntervalChanged, this, [this](int seconds) {
        app_.settings.readParamInterval = seconds;
        session_.lastPollClock = -1;
    });

    createShortcutsBar();
    createSummaryDock();
    restoreState(app_.store().value(QStringLiteral("Workspace/State")).toByteArray());
    // The stored state may show the Summary dock of the page the last run ended on; it belongs
    // to the Data View with a record.
    updateSummaryDock();

    waitDialog_ = new vl::ProgressDialog(this);
    waitDialog_->hide();

    // Device arrivals and removals: the transport's descriptor when it has one, else
    // (the emulator) its queue is read on every poll tick.
    int fd = transport.changeNotifierFd();
    if (fd >= 0) {
        deviceNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(deviceNotifier_, &QSocketNotifier::activated, this, &MainWindow::processDeviceChanges);
    }
    createHandsFree();

    pollTimer_ = new QTimer(this);
    pollTimer_->setInterval(vl::kPollTimerMs);
    connect(pollTimer_, &QTimer::timeout, this, [this] { onTimer(kPollTimer); });
    blinkTimer_ = new QTimer(this);
    blinkTimer_->setInterval(vl::kBlinkTimerMs);
    connect(blinkTimer_, &QTimer::timeout, this, [this] { onTimer(kBlinkTimer); });
    downloadTimer_ = new QTimer(this);
    downloadTimer_->setSingleShot(true);
    connect(downloadTimer_, &QTimer::timeout, this, [this] { onTimer(kDownloadTimer); });
    pollTimer_->start();
    blinkTimer_->start();

    app_.settings.enAutoReadParam = 1;
    currentPage_ = 0;
    rebuildRecentFileMenu();
    monitorView_->initialUpdate(app_.settings.enAutoReadParam != 0, app_.settings.readParamInterval);
    monitorView_->setSettingsStore(&app_.store());
    updateCaption();
    updateCommandUi();
}

MainWindow::~MainWindow() {
    // A hands-free download under way is let finish, so the logger is left as it should be.
    handsFree_.reset();
    pollTimer_->stop();
    blinkTimer_->stop();
    downloadTimer_->stop();
    session_.link.closeHandle();
}

// ---------------------------------------------------------------- window furniture

QAction *MainWindow::addCommand(int id, const QString &text, const QString &prompt) {
    auto *a = new QAction(text, this);
    // A prompt is "status-bar text\ntooltip".
    QStringList parts = prompt.split('\n');
    a->setStatusTip(parts.value(0));
    a->setToolTip(parts.value(1, parts.value(0)));
    a->setIcon(vl::commandIcon(id));
    a->setIconVisibleInMenu(false);
    a->setData(id);
    connect(a, &QAction::triggered, this, [this, id] { onCommand(id); });
    actions_.insert(id, a);
    return a;
}

void MainWindow::createActions() {
    using namespace vl;
    addCommand(kCmdFileOpen, tr("&Open..."), tr("Open an existing record file\nOpen"))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    addCommand(kCmdExport, tr("&Export..."), tr("Export the records and parameters to a file\nExport"));
    addCommand(kCmdCopyTrend, tr("&Copy Trend To Clipboard"),
               tr("Copy the trend chart to the clipboard\nCopy Trend"));
    addCommand(kCmdPrint, tr("&Print..."), tr("Print the record list or the trend\nPrint"))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    addCommand(kCmdPrintDirect, tr("Print &Direct"),
               tr("Print on the current printer without asking\nPrint Direct"));
    addCommand(kCmdPrintPreview, tr("Print Pre&view..."), tr("Display full pages\nPrint Preview"));
    addCommand(kCmdPrintReport, tr("Print &Report..."),
               tr("Print the test report: verdict, statistics, chart and excursions\nPrint Report"));
    addCommand(kCmdExportReport, tr("Export Report (P&DF)..."),
               tr("Write the test report to a PDF file\nExport Report"));
    addCommand(kCmdMktDeltaH, tr("MKT &Activation Energy..."),
               tr("Set the activation energy of the mean kinetic temperature\nMKT Activation Energy"));
    QAction *summary =
        addCommand(kCmdSummaryPanel, tr("S&ummary Panel"),
                   tr("Show the statistics and excursions beside the Data View\nSummary Panel"));
    summary->setCheckable(true);
    summary->setChecked(true);
    addCommand(kCmdPrintSetup, tr("Print &Setup..."),
               tr("Change the printer and printing options\nPrint Setup"));
    addCommand(kCmdExit, tr("E&xit"), tr("Quit the application\nExit"));
    addCommand(kCmdConnect, tr("&Connect"), tr("Connect to the instrument\nConnect"));
    addCommand(kCmdDisconnect, tr("&Disconnect"), tr("Disconnect from the instrument\nDisconnect"));
    addCommand(kCmdReadParameters, tr("&Read Parameters"),
               tr("Read the parameters from the instrument\nRead Parameters"));
    addCommand(kCmdSetParameters, tr("&Set Parameters"),
               tr("Set the parameters of the instrument\nSet Parameters"));
    addCommand(kCmdSetTime, tr("Set &Time"),
               tr("Set the clock of the instrument to the computer's time\nSet Time"));
    addCommand(kCmdDataDownload, tr("&Data Download"),
               tr("Download the recorded data from the instrument\nData Download"));
    addCommand(kCmdRefreshQuery, tr("Query Refresh"),
               tr("Query information from the instrument and refresh the display\nQuery Refresh"));
    addCommand(kCmdStopRecording, tr("Stop Recording"),
               tr("Stop the recording of the instrument\nStop Recording"));
    addCommand(kCmdSaveReadings, tr("Save Readings…"),
               tr("Save the live readings of the Communication page\nSave Readings"));
    addCommand(kCmdToolBar, tr("&Tool Bar"), tr("Show or hide the toolbar\nToggle ToolBar"))
        ->setCheckable(true);
    addCommand(kCmdStatusBar, tr("&Status Bar"), tr("Show or hide the status bar\nToggle Status Bar"))
        ->setCheckable(true);
    addCommand(kCmdCaptionBar, tr("&Caption Bar"), tr("Show or hide the caption bar\nToggle Caption Bar"))
        ->setCheckable(true);
    addCommand(kCmdAbout, tr("About..."), tr("Display program information and version number\nAbout"));
    for (int i = 0; i < kPageCount; ++i) {
        QString name = tr(kPageNames[i]);
        QAction *page = addCommand(kCmdPageCommunication + i, name, tr("Show the %1 page\n%1").arg(name));
        page->setCheckable(true);
        page->setIcon(vl::pageIcon(i));
        page->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)));
    }
    // The keys a Linux desktop user reaches for first; the menus show them.
    const struct {
        int command;
        QKeySequence keys;
    } shortcuts[] = {
        {kCmdExit, QKeySequence::Quit},
        {kCmdRefreshQuery, QKeySequence(Qt::Key_F5)},
        {kCmdExport, QKeySequence(Qt::CTRL | Qt::Key_E)},
        {kCmdCopyTrend, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
        {kCmdPageHelp, QKeySequence(Qt::Key_F1)},
    };
    for (const auto &s : shortcuts) {
        QList<QKeySequence> keys = action(s.command)->shortcuts();
        keys.append(s.keys.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Q) : s.keys);
        action(s.command)->setShortcuts(keys);
    }
}

void MainWindow::createMenus() {
    using namespace vl;
    fileMenu_ = menuBar()->addMenu(tr("&File"));
    fileMenu_->addAction(action(kCmdFileOpen));
    fileMenu_->addAction(action(kCmdExport));
    fileMenu_->addAction(action(kCmdCopyTrend));
    fileMenu_->addSeparator();
    fileMenu_->addAction(action(kCmdPrint));
    fileMenu_->addAction(action(kCmdPrintPreview));
    fileMenu_->addAction(action(kCmdPrintReport));
    fileMenu_->addAction(action(kCmdExportReport));
    fileMenu_->addAction(action(kCmdPrintSetup));
    fileMenu_->addSeparator();
    recentAnchor_ = fileMenu_->addSeparator();
    fileMenu_->addAction(action(kCmdExit));

    QMenu *comm = menuBar()->addMenu(tr("&Communication"));
    comm->addAction(action(kCmdConnect));
    comm->addAction(action(kCmdDisconnect));
    comm->addSeparator();
    comm->addAction(action(kCmdReadParameters));
    comm->addAction(action(kCmdSetParameters));
    comm->addAction(action(kCmdSetTime));
    comm->addAction(action(kCmdRefreshQuery));
    comm->addSeparator();
    comm->addAction(action(kCmdDataDownload));
    comm->addAction(action(kCmdSaveReadings));

    QMenu *tools = menuBar()->addMenu(tr("&Tools"));
    toolsMenu_ = tools;
    QAction *librarySettings = tools->addAction(tr("&Library Settings..."));
    connect(librarySettings, &QAction::triggered, this, [this] {
        app_.store().setValue(QLatin1String(vl::kLibraryUrlKey), libraryView_->askLibraryUrl());
    });

    QMenu *view = menuBar()->addMenu(tr("&View"));
    viewMenu_ = view;
    view->addAction(action(kCmdToolBar));
    view->addAction(action(kCmdStatusBar));
    view->addAction(action(kCmdCaptionBar));
    view->addSeparator();
    for (int i = 0; i < kPageCount; ++i)
        view->addAction(action(kCmdPageCommunication + i));
    view->addSeparator();
    view->addAction(action(kCmdSummaryPanel));
    view->addAction(action(kCmdMktDeltaH));
    view->addSeparator();
    createLanguageMenu(view);

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->addAction(action(kCmdAbout));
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
        a->setChecked(code == chosen);
        a->setData(code);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, code] { chooseLanguage(code); });
    }
}

void MainWindow::chooseLanguage(const QString &code) {
    if (code == UiLanguage::stored(app_.store()))
        return;
    UiLanguage::store(app_.store(), code);
    app_.store().sync();
    // The pages are built in code with their texts in place; a new language takes a new start.
    showMessageBox(tr("The language changes when Ventrolog starts the next time."),
                   QString::fromLatin1(kAppTitle), vl::MessageIcon::Information);
}

void MainWindow::createToolBar() {
    using namespace vl;
    toolBar_ = addToolBar(tr("Standard"));
    toolBar_->setObjectName(QStringLiteral("Standard"));
    toolBar_->setIconSize(QSize(16, 16));
    const int buttons[] = {kCmdConnect,      kCmdDisconnect,    0, kCmdFileOpen, kCmdExport,       0,
                           kCmdDataDownload, kCmdSetParameters, 0, kCmdSetTime,  kCmdRefreshQuery, 0,
                           kCmdAbout};
    for (int id : buttons) {
        if (id == 0)
            toolBar_->addSeparator();
        else
            toolBar_->addAction(action(id));
    }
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
    addDockWidget(Qt::RightDockWidgetArea, summaryDock_);
    // The panel belongs to the Data View: it shows only there, and only once a record is shown.
    summaryDock_->hide();
    connect(dataView_, &vl::DataViewPage::selectionShown, this, &MainWindow::refreshSummary);
    connect(summaryPanel_, &vl::SummaryPanel::excursionActivated, this, &MainWindow::showExcursion);
}

void MainWindow::updateSummaryDock() {
    summaryDock_->setVisible(currentPage_ == 1 && session_.recordLoaded &&
                             action(vl::kCmdSummaryPanel)->isChecked());
}

void MainWindow::refreshSummary() {
    updateSummaryDock();
    const std::optional<vl::RecordingStatistics> stats = currentStatistics();
    if (!stats) {
        summaryPanel_->clear();
        return;
    }
    const vl::DataViewPage::Fields &f = dataView_->fields();
    const std::vector<int> &slotMap = dataView_->channelSlotMap();
    std::vector<int> shown;
    for (size_t k = 0; k < slotMap.size() && k < f.channelChecks.size(); ++k)
        if (f.channelChecks[k])
            shown.push_back(slotMap[k]);
    const vl::RecordTable &table = dataView_->recordTable();
    summaryPanel_->setStatistics(*stats, table.devType, table.units, shown);
}

void MainWindow::showExcursion(int firstRow, int lastRow) {
    vl::ReportList *list = dataView_->recordList();
    vl::TrendChart *chart = dataView_->chart();
    if (firstRow < 0 || firstRow >= list->rowCount())
        return;
    // Zoomed so that the run and as much again around it fill the plot, never below ten points.
    const int run = std::max(lastRow - firstRow + 1, 1);
    chart->setRedraw(false);
    chart->setSpan(std::max(10, 2 * run));
    chart->setRedraw(true);
    chart->selectSample(firstRow);
    // A window the zoom boxes did not give: they say so, as after a gesture.
    emit chart->viewChanged();
    const QModelIndex index = list->listModel()->index(firstRow, 0);
    list->scrollTo(index);
    list->setCurrentIndex(index);
    list->selectRow(firstRow);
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
    for (int i = 0; i < kPageCount; ++i) {
        auto *button = new QToolButton(page);
        button->setDefaultAction(action(vl::kCmdPageCommunication + i));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(32, 32));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        pageButtons_[i] = button;
        column->addWidget(button);
    }
    column->addStretch(1);
    dock->setWidget(page);
    page->setMinimumWidth(kShortcutsBarWidth - 10);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    resizeDocks({dock}, {kShortcutsBarWidth}, Qt::Horizontal);
}

void MainWindow::rebuildRecentFileMenu() {
    for (QAction *a : recentActions_) {
        fileMenu_->removeAction(a);
        a->deleteLater();
    }
    recentActions_.clear();
    const QStringList &entries = app_.recentFiles.entries();
    if (entries.isEmpty()) {
        auto *none = new QAction(tr("Recent File"), this);
        none->setEnabled(false);
        fileMenu_->insertAction(recentAnchor_, none);
        recentActions_.append(none);
        return;
    }
    for (int i = 0; i < entries.size(); ++i) {
        QString label =
            QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(entries[i]).replace('&', "&&"));
        auto *a = new QAction(label, this);
        a->setData(vl::kCmdRecentFile1 + i);
        a->setStatusTip(tr("Open this record file"));
        connect(a, &QAction::triggered, this, [this, i] { openRecentFile(i); });
        fileMenu_->insertAction(recentAnchor_, a);
        recentActions_.append(a);
    }
}

// ---------------------------------------------------------------- pages and caption

void MainWindow::switchPage(int page) {
    if (page < 0 || page >= kPageCount || !pages_[page] || page == currentPage_)
        return;
    currentPage_ = page;
    stack_->setCurrentIndex(page);
    // The dock comes after the stack has let go of the last page's room, else the window grows.
    fitStackToCurrentPage();
    updateSummaryDock();
    pages_[page]->setFocus();
    updateCaption();
    updateCommandUi();
}

// The stack asks for the room of the shown page only: the Communication page's controls row
// must not widen the Data View and its Summary dock past the default window.
void MainWindow::fitStackToCurrentPage() {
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
    captionLabel_->setText(QStringLiteral("%1  %2").arg(pageName, page ? page->windowTitle() : QString()));
    if (currentPage_ == 1 && session_.recordLoaded)
        documentTitle_ = QStringLiteral("%1[%2]").arg(
            pageName, QFileInfo(fromStd(session_.recordPath)).completeBaseName());
    else
        documentTitle_ = pageName;
    setWindowTitle(QStringLiteral("%1 - %2").arg(documentTitle_, QString::fromLatin1(kAppTitle)));
    updateCaptionPicture();
}

void MainWindow::updateCaptionPicture() {
    int id;
    if (currentPage_ == 1)
        id = kCaptionPictureDataView;
    else if (currentPage_ == 2)
        id = kCaptionPictureHelp;
    else if (currentPage_ == 3) // its own picture, not the link indicator, which would read as an error
        id = kCaptionPictureLibrary;
    else
        id = statusPicture_ < 0 ? vl::kPictureOffline : statusPicture_;
    captionPictureId_ = id;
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
    if (index == statusPicture_ || index < 0 || index >= vl::kStatusPictureCount)
        return;
    statusPicture_ = index;
    devicePicture_->setPixmap(vl::statusPicture(index, 16, devicePixelRatioF()));
    if (currentPage_ == 0)
        updateCaptionPicture();
}

QString MainWindow::deviceStatusText() const {
    const vl::HidLink &link = session_.link;
    // The model word is the window's, in its language.
    const QString model = tr(vl::modelName(link.devType).c_str());
    if (link.isConnected)
        return tr("%1:Connected<%2>").arg(model, session_.statusOk ? tr("Connected") : tr("Disconnected"));
    if (link.deviceIndex == -1)
        return tr("No device");
    return tr("%1:Disconnected").arg(model);
}

void MainWindow::updateCommandUi() {
    using namespace vl;
    const bool connected = session_.isConnected();
    // While a hands-free download has the bus, the logger commands wait for it.
    const bool busBusy = handsFreeBusy();
    action(kCmdConnect)->setEnabled(!connected && !busBusy);
    for (int id : std::initializer_list<int>{kCmdDisconnect, kCmdReadParameters, kCmdSetTime,
                                             kCmdDataDownload, kCmdRefreshQuery})
        action(id)->setEnabled(connected && !busBusy);
    action(kCmdSetParameters)->setEnabled(connected && session_.statusOk && !busBusy);
    action(kCmdSaveReadings)->setEnabled(!session_.trace.empty());
    for (int id : {kCmdExport, kCmdCopyTrend, kCmdPrint, kCmdPrintDirect, kCmdPrintPreview, kCmdPrintReport,
                   kCmdExportReport})
        action(id)->setEnabled(session_.recordLoaded);
    // The paper and printer can be chosen before a record is open.
    action(kCmdPrintSetup)->setEnabled(true);
    for (int i = 0; i < kPageCount; ++i)
        action(kCmdPageCommunication + i)->setChecked(i == currentPage_);
    action(kCmdCaptionBar)->setChecked(!captionBar_->isHidden());
    action(kCmdToolBar)->setChecked(!toolBar_->isHidden());
    action(kCmdStatusBar)->setChecked(!statusBar()->isHidden());

    QString text = deviceStatusText();
    if (text.compare(lastStatusText_, Qt::CaseInsensitive) != 0) {
        lastStatusText_ = text;
        deviceText_->setText(text);
    }
}

// ---------------------------------------------------------------- commands

void MainWindow::onCommand(int id) {
    using namespace vl;
    updateCommandUi();
    // A page button may send a command the menus show disabled; it is refused the same way.
    if (QAction *a = action(id); a && !a->isEnabled())
        return;
    if (handsFreeBusy() && (id == kCmdRecvTestData || id == kCmdStopRecording))
        return;
    switch (id) {
    case kCmdConnect:
        session_.connectCommand();
        break;
    case kCmdDisconnect:
        session_.disconnectCommand();
        break;
    case kCmdReadParameters:
        session_.readParametersCommand();
        break;
    case kCmdSetParameters: {
        const vl::MeterParam before = session_.settingBlock;
        if (session_.setParametersCommand())
            libraryView_->recordLoggerCommand(
                vl::event::kSetParameters, session_.settingBlock,
                vl::parameterChanges(before, session_.settingBlock, session_.devType()));
        break;
    }
    case kCmdSetTime:
        if (session_.setTimeCommand())
            libraryView_->recordLoggerCommand(vl::event::kSetTime, session_.settingBlock);
        break;
    case kCmdDataDownload:
        if (session_.dataDownloadCommand())
            downloadTimer_->start(kDownloadTriggerMs);
        break;
    case kCmdRecvTestData:
        session_.recvTestData();
        break;
    case kCmdRefreshQuery:
        session_.refreshQuery();
        break;
    case kCmdStopRecording:
        if (session_.stopRecordingCommand())
            libraryView_->recordLoggerCommand(vl::event::kStopRecording, session_.settingBlock);
        break;
    case kCmdFileOpen:
        openWithDialog();
        break;
    case kCmdExport:
        exportRecords();
        break;
    case kCmdCopyTrend:
        copyTrend();
        break;
    case kCmdPrint:
    case kCmdPrintDirect:
    case kCmdPrintPreview:
        // The view checks that a record is shown and asks for the printout (printRecords).
        dataView_->onPrintCommand(id);
        break;
    case kCmdPrintReport:
        printReport();
        break;
    case kCmdExportReport:
        exportReport();
        break;
    case kCmdMktDeltaH:
        askMktDeltaH();
        break;
    case kCmdSummaryPanel:
        updateSummaryDock();
        break;
    case kCmdPrintSetup: {
        QPageSetupDialog dlg(&jobPrinter(), this);
        dlg.exec();
        break;
    }
    case kCmdExit:
        close();
        break;
    case kCmdToolBar:
        toolBar_->setVisible(toolBar_->isHidden());
        break;
    case kCmdStatusBar:
        statusBar()->setVisible(statusBar()->isHidden());
        break;
    case kCmdCaptionBar:
        captionBar_->setVisible(captionBar_->isHidden());
        break;
    case kCmdAbout: {
        AboutDialog dlg(this);
        dlg.exec();
        break;
    }
    case kCmdSaveReadings:
        monitorView_->saveReadings();
        break;
    case kCmdPageCommunication:
    case kCmdPageDataView:
    case kCmdPageHelp:
    case kCmdPageLibrary:
        switchPage(id - kCmdPageCommunication);
        break;
    default:
        break;
    }
    updateCommandUi();
}

void MainWindow::onTimer(int timer) {
    if (timer == kBlinkTimer) {
        updateStatusPicture();
        updateCommandUi();
        return;
    }
    if (timer == kDownloadTimer) {
        downloadTimer_->stop();
        if (session_.onDownloadTrigger())
            session_.recvTestData();
        updateCommandUi();
        return;
    }
    if (timer == kPollTimer) {
        if (!deviceNotifier_ && session_.pollAllowed)
            processDeviceChanges();
        else
            startHandsFree();
        // The worker has the bus while it downloads; the window's queries wait.
        if (session_.isConnected() && !handsFreeBusy())
            session_.onPollTimer(app_.settings.enAutoReadParam != 0, app_.settings.readParamInterval);
    }
}

void MainWindow::updateStatusPicture() {
    if (app_.settings.enAutoReadParam &&
        blinker_.tick(session_.statusOk, session_.isConnected(), clock_.nowMs()))
        setStatusPicture(blinker_.shown());
}

bool MainWindow::timersRunning() const {
    return pollTimer_->isActive() && blinkTimer_->isActive();
}

void MainWindow::processDeviceChanges() {
    for (const vl::DeviceChange &change : session_.link.transport().takeDeviceChanges()) {
        session_.onDeviceChange(change);
        handsFree_->onDeviceChange(change);
    }
    startHandsFree();
    updateCommandUi();
}

// ---------------------------------------------------------------- hands-free downloads

namespace {
const char *const kHandsFreeKeys[] = {"HANDSFREE/Enabled", "HANDSFREE/WriteReport",
                                      "HANDSFREE/StopRecording"};
}

void MainWindow::createHandsFree() {
    handsFree_ = std::make_unique<vl::HandsFreeRunner>(transport_, clock_);
    vl::HandsFreeOptions &o = handsFreeOptions_;
    bool *flags[] = {&o.enabled, &o.writeReport, &o.stopRecording};
    const QString titles[] = {tr("Download Loggers When &Plugged In"), tr("Also Write the &Report PDF"),
                              tr("&Stop the Recording After Saving")};
    QMenu *menu = toolsMenu_->addMenu(tr("&Hands-free Downloads"));
    menu->setObjectName(QStringLiteral("HandsFreeMenu"));
    for (int i = 0; i < 3; ++i) {
        const QString key = QLatin1String(kHandsFreeKeys[i]);
        *flags[i] = app_.store().value(key, false).toBool(); // off unless the user turned it on
        QAction *a = menu->addAction(titles[i]);
        a->setCheckable(true);
        a->setChecked(*flags[i]);
        bool *flag = flags[i];
        connect(a, &QAction::toggled, this, [this, key, flag](bool on) {
            *flag = on;
            // Arrivals are queued on this thread; the other options reach the worker when it starts.
            handsFree_->downloader().options.enabled = handsFreeOptions_.enabled;
            app_.store().setValue(key, on);
        });
    }
    // The demo's emulated bus can pull its loggers out and plug them back in to show it.
    if (auto *bus = dynamic_cast<vl::EmulatedBus *>(&transport_.inner())) {
        menu->addSeparator();
        connect(menu->addAction(tr("Unplug and Replug the &Demo Loggers")), &QAction::triggered, this,
                [this, bus] {
                    transport_.locked([bus] {
                        for (size_t i = 0; i < bus->size(); ++i)
                            bus->unplug(bus->logger(i));
                        for (size_t i = 0; i < bus->size(); ++i)
                            bus->replug(bus->logger(i));
                    });
                });
    }

    handsFreeDock_ = new QDockWidget(tr("Hands-free Downloads"), this);
    handsFreeDock_->setObjectName(QStringLiteral("HandsFreeLog"));
    handsFreeLog_ = new QPlainTextEdit(handsFreeDock_);
    handsFreeLog_->setReadOnly(true);
    handsFreeLog_->setMaximumBlockCount(1000);
    handsFreeDock_->setWidget(handsFreeLog_);
    addDockWidget(Qt::BottomDockWidgetArea, handsFreeDock_);
    handsFreeDock_->hide();
    menu->addSeparator();
    menu->addAction(handsFreeDock_->toggleViewAction());

    connect(handsFree_.get(), &vl::HandsFreeRunner::logLine, this, [this](const QString &line) {
        if (handsFreeDock_->isHidden()) {
            handsFreeDock_->show();
            // A few lines' height, leaving the page most of the window.
            resizeDocks({handsFreeDock_}, {handsFreeLog_->fontMetrics().lineSpacing() * 7}, Qt::Vertical);
        }
        handsFreeLog_->appendPlainText(line);
    });
    connect(handsFree_.get(), &vl::HandsFreeRunner::saved, this, [this](const QString &path) {
        addRecentFile(path);
        if (libraryView_->isVisible())
            libraryView_->refresh();
    });
    connect(handsFree_.get(), &vl::HandsFreeRunner::finished, this, [this] {
        if (libraryView_->isVisible())
            libraryView_->refresh();
        startHandsFree(); // loggers plugged in during the last run
        updateCommandUi();
    });
    o.folder = app_.dataFolder;
    handsFree_->downloader().options = o;
}

bool MainWindow::handsFreeBusy() const {
    return handsFree_ && handsFree_->busy();
}

void MainWindow::startHandsFree() {
    // Not while the window's own download waits for its trigger: one conversation at a time.
    if (!handsFree_ || handsFree_->busy() || !handsFree_->pending() || downloadTimer_->isActive())
        return;
    vl::HandsFreeDownloader &d = handsFree_->downloader();
    d.options = handsFreeOptions_;
    const double deltaH = app_.settings.mktDeltaH;
    d.reportWriter = [deltaH](const QString &recordPath, const QString &pdfPath) {
        return vl::writeRecordFileReport(recordPath, pdfPath, vl::StatisticsOptions{deltaH});
    };
    // Opened here on first use: a shared library may ask for its password.
    handsFree_->start(libraryView_->library());
    updateCommandUi();
}

// ---------------------------------------------------------------- record files

bool MainWindow::openRecordFile(const QString &requested) {
    // The library warns when the file differs from its archived copy and may open that instead.
    QString path = requested;
    if (libraryView_ && !libraryView_->confirmOpen(requested, path))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    vl::RecordFileRead r = vl::loadRecordFile(QFile::encodeName(path).toStdString(),
                                              session_.downloadBuffer(), session_.testData());
    QApplication::restoreOverrideCursor();
    if (r.model == 0) {
        showMessageBox(tr("File:%1\nCan not be opened!").arg(QDir::toNativeSeparators(path)),
                       QString::fromLatin1(kAppTitle), vl::MessageIcon::Warning);
        return false;
    }
    session_.recordPath = path.toStdString();
    app_.settings.datRecFile = path;
    session_.recordLoaded = true;
    testLoaded(session_.testData());
    if (libraryView_)
        libraryView_->recordOpened(path);
    return true;
}

bool MainWindow::openCommandLineFile(const QString &path) {
    if (!openRecordFile(path))
        return false;
    addRecentFile(path);
    return true;
}

void MainWindow::addRecentFile(const QString &path) {
    app_.recentFiles.add(path);
    rebuildRecentFileMenu();
}

void MainWindow::openRecentFile(int i) {
    const QStringList &entries = app_.recentFiles.entries();
    if (i < 0 || i >= entries.size())
        return;
    QString path = entries[i];
    if (openRecordFile(path)) {
        addRecentFile(path);
    } else {
        app_.recentFiles.remove(path);
        rebuildRecentFileMenu();
    }
}

QString MainWindow::chooseOpenPath() {
    QString initial = session_.recordPath.empty() ? app_.dataFolder : fromStd(session_.recordPath);
    return QFileDialog::getOpenFileName(this, tr("Open Record File"), initial, tr(kRecordFilter));
}

void MainWindow::openWithDialog() {
    QString path = chooseOpenPath();
    if (path.isEmpty())
        return;
    if (openRecordFile(path))
        addRecentFile(path);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event) {
    openDroppedFiles(event->mimeData()->urls());
    event->acceptProposedAction();
}

void MainWindow::openDroppedFiles(const QList<QUrl> &urls) {
    // Each file in turn; the last one that opens stays shown.
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        QString path = url.toLocalFile();
        if (openRecordFile(path))
            addRecentFile(path);
    }
}

// ---------------------------------------------------------------- Data View and output

void MainWindow::refreshCaptionBar() {
    updateCaption();
}

void MainWindow::storeTrendPos(int layoutMode) {
    app_.settings.trendPos = layoutMode;
}

QString MainWindow::recordFileTitle() const {
    return QFileInfo(fromStd(session_.recordPath)).completeBaseName();
}

QPrinter &MainWindow::jobPrinter() {
    if (QPrinter *printer = app_.printer())
        return *printer;
    if (!filePrinter_) {
        filePrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        filePrinter_->setOutputFormat(QPrinter::PdfFormat);
    }
    return *filePrinter_;
}

void MainWindow::exportRecords() {
    std::string path = dataView_->fields().exportPath;
    vl::ReportListSource<vl::ReportList> shown(*dataView_->recordList());
    // Files keep the logger's dates whatever the screen shows.
    const std::unique_ptr<vl::ListSource> records = dataView_->exportRecordSource(shown);
    // A new record is proposed in the folder of the last export, of this session or an earlier one.
    const std::optional<vl::RecordingStatistics> summary = currentStatistics();
    vl::ExportRequest request{&path,
                              QFile::encodeName(exportFolder()).toStdString(),
                              session_.recordPath,
                              session_.recordLoaded,
                              &dataView_->paramSource(),
                              records.get(),
                              summary ? &*summary : nullptr};
    std::unique_ptr<vl::ExportUi> ui = makeExportUi();
    if (vl::runExport(request, *ui) == vl::ExportResult::Exported) {
        const QString written = QFile::decodeName(QByteArray::fromStdString(path));
        app_.settings.exportFolder = QFileInfo(written).absolutePath();
        // A copy of the test left the program: the audit trail says where.
        libraryView_->recordCopyWritten(vl::event::kExport, QFile::decodeName(session_.recordPath.c_str()),
                                        written);
    }
    dataView_->setExportPath(path);
}

QString MainWindow::exportFolder() const {
    const QString &last = app_.settings.exportFolder;
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : app_.dataFolder;
}

std::unique_ptr<vl::ExportUi> MainWindow::makeExportUi() {
    return std::make_unique<vl::ExportDialogs>(this);
}

void MainWindow::copyTrend() {
    if (session_.recordLoaded)
        vl::copyTrendToClipboard(*dataView_->chart());
}

void MainWindow::printRecords(int command) {
    vl::DataViewPrintSources &sources = dataView_->printSources();
    // The rows as sorted on screen.
    vl::ReportListSource<vl::ReportList> shown(*sources.list);
    printout_->list = &shown;
    printout_->chart = sources.chart;
    printout_->setColumns({sources.columnWidths.data(), size_t(sources.columnCount)});
    // Without a printer the job is a PDF named after the record, beside the exports.
    QPrinter &printer = jobPrinter();
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    if (toFile)
        printer.setOutputFileName(QDir(exportFolder()).filePath(recordFileTitle() + QStringLiteral(".pdf")));
    const bool printed = vl::runPrintCommand(
        vl::PrintCommand(command), this, *printout_, printer,
        [this](vl::RecordPrinter &r) {
            const vl::DataViewPrintJob job = dataView_->beginPrintJob();
            if (job.hasInfoLine1)
                r.infoLine1 = job.infoLine1;
            r.hasChart = job.hasChart;
            r.footerText = job.footerText;
        },
        [this](const QString &message) {
            showMessageBox(message, QString::fromLatin1(kAppTitle), vl::MessageIcon::Warning);
        });
    if (printed && toFile && command != vl::kCmdPrintPreview) {
        // A printout to a file is a copy of the test too; recorded as the command-line print is.
        libraryView_->recordCopyWritten(vl::event::kExport, QFile::decodeName(session_.recordPath.c_str()),
                                        QStringLiteral("print: %1").arg(printer.outputFileName()));
        showMessageBox(
            tr("File:%1\nSuccessfully Printed.").arg(QDir::toNativeSeparators(printer.outputFileName())),
            QString::fromLatin1(kAppTitle), vl::MessageIcon::Information);
    }
    // The list source lives only for this job.
    printout_->list = nullptr;
}

std::optional<vl::RecordingStatistics> MainWindow::currentStatistics() const {
    const vl::RecordingData *test = dataView_->currentTest();
    if (!session_.recordLoaded || !test)
        return std::nullopt;
    return vl::computeStatistics(*test, dataView_->recordTable(),
                                 vl::StatisticsOptions{app_.settings.mktDeltaH});
}

std::unique_ptr<vl::RecordingReport> MainWindow::makeReport(const vl::RecordingStatistics &stats) const {
    const QString path = fromStd(session_.recordPath);
    vl::ReportInfo info{path.isEmpty() ? QString() : QFileInfo(path).fileName(),
                        path.isEmpty() ? QString() : vl::fileSha256(path),
                        fromStd(dataView_->fields().browseText), static_cast<int64_t>(std::time(nullptr))};
    return std::make_unique<vl::RecordingReport>(*dataView_->currentTest(), dataView_->recordTable(), stats,
                                                 info);
}

void MainWindow::printReport() {
    const std::optional<vl::RecordingStatistics> stats = currentStatistics();
    if (!stats)
        return;
    const std::unique_ptr<vl::RecordingReport> report = makeReport(*stats);
    // The preview's print button sends the same pages to paper.
    QPrinter &printer = jobPrinter();
    printer.setPageOrientation(QPageLayout::Portrait);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(tr("Print Report"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&report](QPrinter *p) { report->print(*p); });
    preview.exec();
}

QString MainWindow::chooseReportPath(const QString &proposed) {
    return QFileDialog::getSaveFileName(this, tr("Export Report (PDF)"), proposed, tr("PDF File(*.pdf)"));
}

void MainWindow::exportReport() {
    if (!session_.recordLoaded)
        return;
    const QString title = recordFileTitle().isEmpty() ? QStringLiteral("Untitled") : recordFileTitle();
    QString path = chooseReportPath(QDir(app_.dataFolder).filePath(title + QStringLiteral(" Report.pdf")));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    exportReportTo(path);
}

bool MainWindow::exportReportTo(const QString &path) {
    const std::optional<vl::RecordingStatistics> stats = currentStatistics();
    if (stats && makeReport(*stats)->writePdf(path)) {
        libraryView_->recordCopyWritten(vl::event::kReport, QFile::decodeName(session_.recordPath.c_str()),
                                        path);
        return true;
    }
    showMessageBox(tr("File:%1\nExport Failed!").arg(path), QString::fromLatin1(kAppTitle),
                   vl::MessageIcon::Warning);
    return false;
}

void MainWindow::askMktDeltaH() {
    bool ok = false;
    const double v = QInputDialog::getDouble(
        this, tr("MKT Activation Energy"),
        tr("Activation energy \u0394H of the mean kinetic temperature (kJ/mol):"), app_.settings.mktDeltaH,
        vl::kMktActivationEnergyMin, vl::kMktActivationEnergyMax, 3, &ok);
    if (ok)
        setMktDeltaH(v);
}

void MainWindow::setMktDeltaH(double kJPerMol) {
    if (!vl::validMktActivationEnergy(kJPerMol))
        return;
    app_.settings.mktDeltaH = kJPerMol;
    app_.saveSettings();
    refreshSummary();
}

// ---------------------------------------------------------------- closing

void MainWindow::closeEvent(QCloseEvent *event) {
    if (showMessageBox(tr("Are you sure to exit?"), windowTitle(), vl::MessageIcon::Question) !=
        vl::MessageAnswer::Ok) {
        event->ignore();
        return;
    }
    storeWindowPlacement();
    app_.settings.devType = session_.link.devType;
    app_.settings.datRecFile = fromStd(session_.recordPath);
    app_.store().setValue(QStringLiteral("Workspace/State"), saveState());
    session_.link.closeHandle();
    pollTimer_->stop();
    blinkTimer_->stop();
    downloadTimer_->stop();
    event->accept();
}

// Kept in its own class, with the reasons beside it.
void MainWindow::restoreWindowPlacement() {
    WindowPlacement::restore(*this, app_.settings);
}

void MainWindow::storeWindowPlacement() {
    WindowPlacement::store(*this, app_.settings);
}

// ---------------------------------------------------------------- what the session asks

vl::MessageAnswer MainWindow::showMessageBox(const QString &text, const QString &caption,
                                             vl::MessageIcon icon) {
    QMessageBox box(this);
    box.setWindowTitle(caption);
    box.setText(text);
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
    return box.exec() == QMessageBox::Ok ? vl::MessageAnswer::Ok : vl::MessageAnswer::Cancel;
}

vl::MessageAnswer MainWindow::messageBox(const std::string &text, vl::MessageIcon icon) {
    // The session's texts come in English; the window shows them in its language.
    return showMessageBox(vl::shownMessage(text, "DeviceSession"), QString::fromLatin1(kAppTitle), icon);
}

int MainWindow::chooseDevice(const std::vector<std::string> &names) {
    return vl::chooseDeviceDialog(this, names);
}

std::optional<vl::MeterParam> MainWindow::editSettingBlock(const vl::MeterParam &block, int devType) {
    return vl::editSettingBlockDialog(this, block, devType, session_.hostZoneMinutes);
}

QString MainWindow::proposedRecordPath() const {
    return QDir(app_.dataFolder)
        .filePath(QString::fromStdString(vl::proposedRecordName(session_.testBlock, session_.link.devType)));
}

std::optional<std::string> MainWindow::chooseRecordSavePath(const std::string &) {
    // A new download gets a name of its own rather than the last record's, which it would replace.
    const QString initial = proposedRecordPath();
    QFileDialog dlg(this, tr("Save Record File"), initial, tr(kRecordFilter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QString::fromLatin1(kRecordExtension));
    dlg.selectFile(initial);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return QFile::encodeName(dlg.selectedFiles().first()).toStdString();
}

bool MainWindow::discardDownload() {
    return vl::LoggerQuestions::askDiscardDownload(this);
}

vl::UnsavedReadingsAnswer MainWindow::askUnsavedReadings(int readings) {
    return vl::LoggerQuestions::askUnsavedReadings(this, readings);
}

int MainWindow::savedReadings(const std::string &serial, int64_t firstSample) {
    vl::Library *lib = libraryView_ ? libraryView_->library() : nullptr;
    return lib ? vl::archivedReadings(*lib, QString::fromStdString(serial), firstSample) : 0;
}

void MainWindow::beginWait(const std::string &title, int total) {
    waitDialog_->startWait(this, QCoreApplication::translate("DeviceSession", title.c_str()), total);
    // Device notifications wait until the download is over.
    if (deviceNotifier_)
        deviceNotifier_->setEnabled(false);
}

void MainWindow::setProgress(const std::string &text, int position) {
    // The dialog repaints at once; the event loop must not run here, or the wait dialog's
    // own timer would tick in the middle of the download.
    waitDialog_->setProgress(fromStd(text), position);
}

void MainWindow::markFinished() {
    // The dialog hides itself and gives the frame back on its next tick.
    waitDialog_->markFinished();
    if (deviceNotifier_)
        deviceNotifier_->setEnabled(true);
}

void MainWindow::setFrameEnabled(bool enabled) {
    // The whole window, so that the save dialog that follows a download opens usable even
    // before the wait dialog's next tick gives the frame back.
    setEnabled(enabled);
}

void MainWindow::showSettingBlock(const vl::MeterParam *block, int devType) {
    monitorView_->showSettingBlock(block, devType);
}

void MainWindow::showTestBlock(const vl::MeterParam *block, int devType) {
    monitorView_->showTestBlock(block, devType);
}

void MainWindow::refreshReadings(const vl::MeterStatus &, int) {
    monitorView_->refreshDisplay();
}

void MainWindow::updateControls() {
    monitorView_->updateControls();
    updateCommandUi();
}

void MainWindow::showMonitorPage() {
    switchPage(0);
}

void MainWindow::recordSaved(const std::string &path) {
    app_.settings.datRecFile = fromStd(path);
    addRecentFile(QFile::decodeName(QByteArray::fromStdString(path)));
    if (libraryView_)
        libraryView_->recordDownloaded(QFile::decodeName(QByteArray::fromStdString(path)), {});
}

void MainWindow::testLoaded(const vl::RecordingData &test) {
    dataView_->loadTest(&test);
    if (currentPage_ == 0)
        switchPage(1);
    else
        updateCaption();
    updateCommandUi();
}
