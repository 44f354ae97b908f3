// The Library page: the archived tests with instant search, filters and sorting, their audit
// trail, and folder import. It also archives what the main window opens and downloads, and
// warns when an opened file differs from its archived copy.
#pragma once

#include "controls/chart_theme.h"
#include "library/library.h"
#include "library/pending_records.h"
#include "model/meter_param.h"

#include <QWidget>

#include <memory>
#include <vector>

class QComboBox;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QTimer;

namespace vl {
class CompareView;
}

class LibraryPage : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kRowLimit = 5000;

    LibraryPage(const QString &libraryUrl, QWidget *parent = nullptr);
    ~LibraryPage() override;

    // The library, opened on first use; nullptr (with the reason in lastError) when it cannot be.
    // mayAsk false: no password is asked for (nobody may be there to answer).
    vl::Library *library(bool mayAsk = true);
    // Where what cannot be recorded now waits for the library (a file in the data folder);
    // what it already holds is written as soon as the library can take it.
    void setPendingFile(const QString &file);
    // Why nothing is being recorded; empty while everything is.
    QString recordingTrouble() const { return trouble_; }
    // How often a library that could not take a record is tried again.
    void setRetryInterval(int ms);
    QString lastError() const { return error_; }
    // Names another library (the setting's URL, possibly with a password for this session).
    void setLibraryUrl(const QString &url);
    QString libraryUrl() const { return url_; }
    // Demo mode: the demo library is used, whatever the setting and $VENTROLOG_LIBRARY name;
    // Library Settings still edits the setting, for the runs without --demo.
    void useDemoLibrary();

    // Before a record file is opened: true to go on, with the path to open (the file, or the
    // archived copy when the user picks it after the differs warning).
    bool confirmOpen(const QString &path, QString &openPath);
    // After a file was opened or saved from a download: archive it and record the event.
    void recordOpened(const QString &path);
    void recordDownloaded(const QString &path, const QString &loggerSerial);
    // A command that changed the logger whose block is given (Set Parameters, Set Time,
    // Stop Recording), for the audit trail.
    void recordLoggerCommand(const char *kind, const vl::MeterParam &block, const QString &detail = {});
    // A copy of the test in recordPath was written to `written` (Export, Export Report).
    void recordCopyWritten(const char *kind, const QString &recordPath, const QString &written);
    // A file holding the archived bytes: a known path with those bytes, else a cached copy.
    QString archivedCopyPath(const QString &sha256);
    // Tools > Library Settings: asks for the URL; returns the URL to store (no password).
    QString askLibraryUrl();

    void refresh();
    void importFolder(const QString &dir);
    // "New Mapping Study...": the selected tests as the members of a study, defined in the
    // editor and stored in the library.
    void newStudy();
    // Opens a window with the study's results; false (and a warning) when it cannot be shown.
    bool showStudy(const QString &name);
    // The demo cold room's study: its loggers' files written into folder (once), archived, the
    // study stored, and its window opened.
    bool openDemoStudy(const QString &folder);
    // "Compare...": the selected tests (two or more) in a Compare window of their own; the
    // window, or nullptr when nothing was shown.
    vl::CompareView *compareSelected();
    // The chart theme of new Compare windows and of those open.
    void setChartTheme(vl::ChartTheme theme);

  signals:
    void openRequested(const QString &path);
    // A study was stored in the library under this name.
    void studySaved(const QString &name);
    // A study's window was opened.
    void studyShown(QWidget *view);
    // Nothing is being recorded, and why; empty once everything is again.
    void recordingTroubleChanged(const QString &why);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    // How often what waits is tried again.
    static constexpr int kRetryMs = 30000;
    // Records now, or keeps for later what the library cannot take.
    void record(std::vector<vl::PendingRecord> records);
    // Writes what waits, once the library can be written again.
    void retryPending();
    void setTrouble(const QString &why);
    void updateTroubleText();
    vl::PendingRecords &pending();
    static QString readOnlyText(const vl::Library &lib);
    void refreshHistory();
    void chooseImportFolder();
    void openSelected();
    QString selectedSha() const;
    // The hashes of every selected test, top to bottom.
    QStringList selectedShas() const;

    QString url_;
    QString demoUrl_; // set in demo mode
    QString error_;
    std::unique_ptr<vl::Library> library_;
    std::unique_ptr<vl::PendingRecords> pending_;
    QString trouble_;
    QTimer *retry_ = nullptr;
    QLineEdit *search_ = nullptr;
    QComboBox *model_ = nullptr;
    QCheckBox *dates_ = nullptr;
    QDateEdit *from_ = nullptr;
    QDateEdit *to_ = nullptr;
    QComboBox *verdict_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    QTableWidget *tests_ = nullptr;
    QComboBox *historyScope_ = nullptr;
    QTableWidget *history_ = nullptr;
    QLabel *status_ = nullptr;
    QLabel *troubleText_ = nullptr;
    QPushButton *newStudy_ = nullptr;
    QPushButton *studies_ = nullptr;
    QPushButton *compare_ = nullptr;
    QTimer *searchDelay_ = nullptr;
    vl::RecordingFilter::Sort sort_ = vl::RecordingFilter::Sort::Start;
    bool descending_ = true;
    vl::ChartTheme chartTheme_ = vl::ChartTheme::Dark;
};
