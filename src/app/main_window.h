// The main window: menus, toolbar, status bar, caption bar, the Shortcuts bar and the
// three pages; it routes the instrument commands to the device session and shows what
// the session asks for.
#pragma once

#include "browser/data_view_page.h"
#include "device/device_session.h"
#include "device/device_ui.h"
#include "device/poll_rules.h"
#include "device/serialized_transport.h"
#include "library/hands_free_downloader.h"

#include "model/recording_statistics.h"
#include "output/recording_report.h"

#include <QMainWindow>
#include <QMap>
#include <memory>
#include <optional>

namespace vl {
class HandsFreeRunner;
class ExportUi;
class MonitorPage;
class ProgressDialog;
class RecordPrinter;
class SummaryPanel;
} // namespace vl

class Application;
class HelpPage;
class LibraryPage;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPrinter;
class QSocketNotifier;
class QDockWidget;
class QPlainTextEdit;
class QStackedWidget;
class QTimer;
class QToolBar;
class QToolButton;

class MainWindow : public QMainWindow, public vl::DeviceUi, public vl::DataViewHost {
    Q_OBJECT
  public:
    static constexpr const char *kAppTitle = "Ventrolog";
    static constexpr int kPageCount = 4;
    static const char *const kPageNames[kPageCount];
    // Frame timers: 1 automatic poll, 2 status picture, 3 download trigger.
    enum Timer { kPollTimer = 1, kBlinkTimer = 2, kDownloadTimer = 3 };

    MainWindow(Application &app, vl::HidTransport &transport, vl::DeviceClock &clock,
               QWidget *parent = nullptr);
    ~MainWindow() override;

    vl::DeviceSession &session() { return session_; }
    vl::MonitorPage *monitorView() const { return monitorView_; }
    vl::ProgressDialog *waitDialog() const { return waitDialog_; }
    vl::DataViewPage *dataView() const { return dataView_; }
    QMenu *viewMenu() const { return viewMenu_; }
    HelpPage *helpView() const { return helpView_; }
    LibraryPage *libraryView() const { return libraryView_; }
    vl::SummaryPanel *summaryPanel() const { return summaryPanel_; }
    QDockWidget *summaryDock() const { return summaryDock_; }
    QAction *action(int commandId) const { return actions_.value(commandId); }

    int currentPage() const { return currentPage_; }
    int statusPicture() const { return statusPicture_; }
    QString deviceStatusText() const;
    QString captionText() const;
    QString documentTitle() const { return documentTitle_; }
    // Caption picture now shown: 0..9 a status picture, 333 Data View, 334 Help, 335 Library.
    int captionPictureId() const { return captionPictureId_; }
    bool timersRunning() const;

    // Page buttons (commands 312..314).
    void switchPage(int page);
    // Runs a command of the frame by ID, as a menu item, a toolbar button or a page does.
    void onCommand(int commandId);
    // Reads, decodes and shows a record file; warns and changes nothing when it cannot.
    bool openRecordFile(const QString &path) override;
    void addRecentFile(const QString &path) override;
    // The record named on the command line: opened, and on success put on the recent files.
    bool openCommandLineFile(const QString &path);
    // Files dropped on the window; local files only.
    void openDroppedFiles(const QList<QUrl> &urls);
    // Recent-file command i (0 is the newest): a file that cannot be opened leaves the list.
    void openRecentFile(int i);
    // Enabling and checking of every command, and the device pane.
    void updateCommandUi();
    void onTimer(int timer);
    void setStatusPicture(int index);
    // The status-picture rule, run by timer 2 and at once when automatic refresh changes.
    void updateStatusPicture();
    void processDeviceChanges();

    // DeviceUi
    vl::MessageAnswer messageBox(const std::string &text, vl::MessageIcon icon) override;
    int chooseDevice(const std::vector<std::string> &names) override;
    std::optional<vl::MeterParam> editSettingBlock(const vl::MeterParam &block, int devType) override;
    std::optional<std::string> chooseRecordSavePath(const std::string &recordPath) override;
    // A download not saved, new settings over unsaved readings, and what the library holds of
    // the logger's test: the questions of LoggerQuestions and the record library.
    bool discardDownload() override;
    vl::UnsavedReadingsAnswer askUnsavedReadings(int readings) override;
    int savedReadings(const std::string &serial, int64_t firstSample) override;
    // "{serial}_{test name}_{start}.QDRec" of the downloaded test, in the data folder.
    QString proposedRecordPath() const;
    void beginWait(const std::string &title, int total) override;
    void setProgress(const std::string &text, int position) override;
    void markFinished() override;
    void setFrameEnabled(bool enabled) override;
    void showSettingBlock(const vl::MeterParam *block, int devType) override;
    void showTestBlock(const vl::MeterParam *block, int devType) override;
    void refreshReadings(const vl::MeterStatus &status, int devType) override;
    void updateControls() override;
    void showMonitorPage() override;
    void recordSaved(const std::string &path) override;
    void testLoaded(const vl::RecordingData &test) override;

    // DataViewHost
    bool recordLoaded() const override { return session_.recordLoaded; }
    void refreshCaptionBar() override;
    void storeTrendPos(int layoutMode) override;
    QString recordFileTitle() const override;

    // The printer the Data View prints and previews with: the application's, or one that
    // writes PDF files when no printer is installed, so preview and printing to a file work.
    QPrinter &jobPrinter();
    // The folder of the last export (kept across sessions), else the data folder.
    QString exportFolder() const;

    // The statistics of the Data View's selection with the dH of the settings; none without a record.
    std::optional<vl::RecordingStatistics> currentStatistics() const;
    // Writes the test report of the shown selection as a PDF; false (and a warning) on failure.
    bool exportReportTo(const QString &path);
    // Sets the MKT activation energy (kJ/mol), stores it and refreshes what shows statistics.
    void setMktDeltaH(double kJPerMol);

  protected:
    // Every message box of the frame goes through here (tests answer it themselves).
    virtual vl::MessageAnswer showMessageBox(const QString &text, const QString &caption,
                                             vl::MessageIcon icon);
    // The open dialog; an empty string when cancelled.
    virtual QString chooseOpenPath();
    // The save dialog and the message boxes of "&Export...".
    virtual std::unique_ptr<vl::ExportUi> makeExportUi();
    // The save dialog of "Export Report (PDF)"; an empty string when cancelled.
    virtual QString chooseReportPath(const QString &proposed);
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

  private:
    void fitStackToCurrentPage();
    QAction *addCommand(int id, const QString &text, const QString &prompt);
    void createActions();
    void createMenus();
    void createToolBar();
    // View > Language: the system's language or a chosen one, taken at the next start.
    void createLanguageMenu(QMenu *view);
    void chooseLanguage(const QString &code);
    void createStatusBar();
    void createCaptionBar();
    void createShortcutsBar();
    void updateCaption();
    void updateCaptionPicture();
    void rebuildRecentFileMenu();
    void openWithDialog();
    void exportRecords();
    void copyTrend();
    void printRecords(int command);
    void createSummaryDock();
    void refreshSummary();
    void updateSummaryDock();
    void showExcursion(int firstRow, int lastRow);
    void printReport();
    void exportReport();
    void askMktDeltaH();
    std::unique_ptr<vl::RecordingReport> makeReport(const vl::RecordingStatistics &stats) const;
    void createHandsFree();
    void startHandsFree();
    bool handsFreeBusy() const;
    void restoreWindowPlacement();
    void storeWindowPlacement();

    Application &app_;
    vl::DeviceClock &clock_;
    // The window's session and the hands-free worker share the bus one call at a time.
    vl::SerializedTransport transport_;
    vl::DeviceSession session_;
    vl::StatusBlinker blinker_;

    QWidget *pages_[kPageCount] = {};
    vl::MonitorPage *monitorView_ = nullptr;
    vl::DataViewPage *dataView_ = nullptr;
    HelpPage *helpView_ = nullptr;
    LibraryPage *libraryView_ = nullptr;
    QStackedWidget *stack_ = nullptr;
    int currentPage_ = 0;
    int statusPicture_ = -1;
    int captionPictureId_ = -1;
    QString lastStatusText_;
    QString documentTitle_;

    QMap<int, QAction *> actions_;
    QMenu *fileMenu_ = nullptr;
    QMenu *toolsMenu_ = nullptr;
    QMenu *viewMenu_ = nullptr;
    QMenu *languageMenu_ = nullptr;
    vl::HandsFreeOptions handsFreeOptions_;
    std::unique_ptr<vl::HandsFreeRunner> handsFree_;
    QDockWidget *handsFreeDock_ = nullptr;
    QPlainTextEdit *handsFreeLog_ = nullptr;
    QAction *recentAnchor_ = nullptr; // the separator after the recent files
    QList<QAction *> recentActions_;
    QToolBar *toolBar_ = nullptr;
    QWidget *captionBar_ = nullptr;
    QLabel *captionPicture_ = nullptr;
    QLabel *captionLabel_ = nullptr;
    QToolButton *pageButtons_[kPageCount] = {};
    QLabel *devicePicture_ = nullptr;
    QLabel *deviceText_ = nullptr;

    QTimer *pollTimer_ = nullptr;
    QTimer *blinkTimer_ = nullptr;
    QTimer *downloadTimer_ = nullptr;
    QSocketNotifier *deviceNotifier_ = nullptr;
    vl::ProgressDialog *waitDialog_ = nullptr;
    std::unique_ptr<vl::RecordPrinter> printout_;
    QDockWidget *summaryDock_ = nullptr;
    vl::SummaryPanel *summaryPanel_ = nullptr;
    std::unique_ptr<QPrinter> filePrinter_;
};
