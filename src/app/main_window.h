// The main window: menus, toolbar, status bar, caption bar, the Shortcuts bar and the
// pages. Each command is an action; the device side, hands-free downloads, what leaves the
// program of a record, opening records and the window's placement are helpers it composes.
#pragma once

#include "app/frame_prompts.h"
#include "browser/data_view_page.h"
#include "device/device_session.h"
#include "device/device_ui.h"

#include "model/recording_statistics.h"

#include <QMainWindow>
#include <memory>
#include <optional>

namespace vl {
class HidTransport;
class DeviceClock;
class MonitorPage;
class ProgressDialog;
class SummaryPanel;
} // namespace vl

class Application;
class DeviceController;
class HandsFreeController;
class HelpPage;
class LibraryPage;
class RecordOpener;
class RecordOutput;
class WindowPlacement;
class QAction;
class QActionGroup;
class QDockWidget;
class QLabel;
class QMenu;
class QPrinter;
class QStackedWidget;
class QToolBar;

class MainWindow : public QMainWindow, public vl::DeviceUi, public vl::DataViewHost, public FramePrompts {
    Q_OBJECT
  public:
    static constexpr const char *kAppTitle = "Ventrolog";
    static constexpr int kPageCount = 4;
    static const char *const kPageNames[kPageCount];

    MainWindow(Application &app, vl::HidTransport &transport, vl::DeviceClock &clock,
               QWidget *parent = nullptr);
    ~MainWindow() override;

    vl::DeviceSession &session();
    DeviceController &device() { return *device_; }
    RecordOutput &output() { return *output_; }
    vl::MonitorPage *monitorView() const { return monitorView_; }
    vl::ProgressDialog *waitDialog() const { return waitDialog_; }
    vl::DataViewPage *dataView() const { return dataView_; }
    QMenu *viewMenu() const { return viewMenu_; }
    HelpPage *helpView() const { return helpView_; }
    LibraryPage *libraryView() const { return libraryView_; }
    vl::SummaryPanel *summaryPanel() const { return summaryPanel_; }
    QDockWidget *summaryDock() const { return summaryDock_; }

    int currentPage() const { return currentPage_; }
    int statusPicture() const { return statusPicture_; }
    QString deviceStatusText() const;
    QString captionText() const;
    QString documentTitle() const { return documentTitle_; }
    // Caption picture now shown: 0..9 a status picture, 333 Data View, 334 Help, 335 Library.
    int captionPictureId() const { return captionPictureId_; }
    bool timersRunning() const;

    // The page buttons: 0 Communication, 1 Data View, 2 Help, 3 Library.
    void switchPage(int page);
    // Reads, decodes and shows a record file; warns and changes nothing when it cannot.
    bool openRecordFile(const QString &path) override;
    void addRecentFile(const QString &path) override;
    // The record named on the command line: opened, and on success put on the recent files.
    bool openCommandLineFile(const QString &path);
    // Files dropped on the window; local files only.
    void openDroppedFiles(const QList<QUrl> &urls);
    // Recent-file entry i (0 is the newest): a file that cannot be opened leaves the list.
    void openRecentFile(int i);
    void setStatusPicture(int index);

    // DeviceUi
    vl::MessageAnswer messageBox(const std::string &text, vl::MessageIcon icon) override;
    // While hands-free downloads are on, nobody need be at the window: a logger plugged back in
    // is taken back without a box, and what it brings goes to the status bar and the log.
    bool unattended() override;
    void tell(const std::string &text, vl::MessageIcon icon) override;
    // Lists each logger with its serial, test name and state, asked of it first.
    int chooseDevice(const std::vector<std::string> &names) override;
    std::optional<vl::MeterParam> editSettingBlock(const vl::MeterParam &block, int devType) override;
    std::optional<vl::MeterParam>
    editConfirmedSettingBlock(const vl::MeterParam &block, int devType,
                              const std::function<vl::SettingsVerdict(const vl::MeterParam &)> &confirm) override;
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
    // The page loop on a worker thread while this thread serves the screen and Cancel.
    void runTransfer(const std::function<void()> &work) override;
    bool transferCancelled() override;
    bool transferring() const { return transferring_; }
    void setFrameEnabled(bool enabled) override;
    void showSettingBlock(const vl::MeterParam *block, int devType) override;
    void showTestBlock(const vl::MeterParam *block, int devType) override;
    void refreshReadings(const vl::MeterStatus &status, int devType) override;
    void updateControls() override;
    void showMonitorPage() override;
    void recordSaved(const std::string &path) override;
    void testLoaded(const vl::RecordingData &test) override;

    // DataViewHost
    bool recordLoaded() const override;
    void refreshCaptionBar() override;
    void storeTrendPos(int layoutMode) override;
    QString recordFileTitle() const override;

    // The printer the Data View prints and previews with (see RecordOutput).
    QPrinter &jobPrinter();
    std::optional<vl::RecordingStatistics> currentStatistics() const;
    bool exportReportTo(const QString &path);
    void setMktDeltaH(double kJPerMol);

  protected:
    // Every message box of the frame goes through here (tests answer it themselves).
    vl::MessageAnswer showMessageBox(const QString &text, const QString &caption,
                                     vl::MessageIcon icon) override;
    QString chooseOpenPath() override;
    std::unique_ptr<vl::ExportUi> makeExportUi() override;
    QString chooseReportPath(const QString &proposed) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

  private:
    // Every command of the window; objectName is the action's name with "Action" after it.
    struct Actions {
        QAction *open, *exportRecords, *copyTrend, *print, *printDirect, *printPreview, *printReport,
            *exportReport, *printSetup, *exit;
        QAction *connect, *disconnect, *readParameters, *setParameters, *setTime, *refreshQuery,
            *dataDownload, *stopRecording, *saveReadings;
        QAction *librarySettings;
        QAction *toolBar, *statusBar, *captionBar, *pages[kPageCount], *summaryPanel, *mktDeltaH;
        QAction *about;
    };

    QAction *makeAction(const char *name, const QString &text, const QString &prompt);
    void createActions();
    void connectActions();
    void createMenus();
    void createToolBar();
    // View > Language: the system's language or a chosen one, taken at the next start.
    void createLanguageMenu(QMenu *view);
    void chooseLanguage(const QString &code);
    void createStatusBar();
    void createCaptionBar();
    void createShortcutsBar();
    void createSummaryDock();
    void createHandsFree();
    // Enabling and checking of every command, and the device pane, from the state they follow.
    void updateActions();
    void fitStackToCurrentPage();
    void updateCaption();
    void updateCaptionPicture();
    void refreshSummary();
    void updateSummaryDock();
    void showExcursion(int channel, int firstRow, int lastRow);
    void startHandsFree();
    // The logger commands that the library records.
    void setParameters();
    void setTime();
    void stopRecording();

    Application &app_;
    vl::DeviceClock &clock_;
    std::unique_ptr<WindowPlacement> placement_;
    DeviceController *device_ = nullptr;
    HandsFreeController *handsFree_ = nullptr;
    RecordOutput *output_ = nullptr;
    RecordOpener *opener_ = nullptr;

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

    Actions actions_{};
    QActionGroup *pageGroup_ = nullptr;
    QMenu *fileMenu_ = nullptr;
    QMenu *toolsMenu_ = nullptr;
    QMenu *viewMenu_ = nullptr;
    QMenu *languageMenu_ = nullptr;
    QAction *recentAnchor_ = nullptr; // the separator after the recent files
    QToolBar *toolBar_ = nullptr;
    QWidget *captionBar_ = nullptr;
    QLabel *captionPicture_ = nullptr;
    QLabel *captionLabel_ = nullptr;
    QLabel *devicePicture_ = nullptr;
    QLabel *deviceText_ = nullptr;

    vl::ProgressDialog *waitDialog_ = nullptr;
    bool transferring_ = false;
    QDockWidget *summaryDock_ = nullptr;
    vl::SummaryPanel *summaryPanel_ = nullptr;
};
