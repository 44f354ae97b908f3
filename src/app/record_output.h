// RecordOutput: what leaves the program of the record the Data View shows: the export to a
// file, the trend on the clipboard, the printouts and previews, and the test report on
// paper or as a PDF, with the MKT activation energy its statistics use.
#pragma once

#include "controls/print_command.h"
#include "model/recording_statistics.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class Application;
class FramePrompts;
class QPrinter;
class QWidget;

namespace vl {
class DataViewPage;
class DeviceSession;
class RecordPrinter;
class RecordingReport;
} // namespace vl

class RecordOutput : public QObject {
    Q_OBJECT

  public:
    RecordOutput(Application &app, vl::DeviceSession &session, vl::DataViewPage &dataView,
                 FramePrompts &prompts, QWidget &owner);
    ~RecordOutput() override;

    // The printer the Data View prints and previews with: the application's, or one that
    // writes PDF files when no printer is installed, so preview and printing to a file work.
    QPrinter &jobPrinter();
    // The folder of the last export (kept across sessions), else the data folder.
    QString exportFolder() const;
    // The statistics of the Data View's selection with the dH of the settings; none without a record.
    std::optional<vl::RecordingStatistics> currentStatistics() const;

    void exportRecords();
    void copyTrend();
    void print(vl::PrintCommand command);
    void printSetup();
    void printReport();
    void exportReport();
    // Writes the test report of the shown selection as a PDF; false (and a warning) on failure.
    bool exportReportTo(const QString &path);
    void askMktDeltaH();
    // Sets the MKT activation energy (kJ/mol) and stores it.
    void setMktDeltaH(double kJPerMol);

  signals:
    // The statistics' options changed: what shows statistics is stale.
    void statisticsChanged();
    // A copy of the test in recordPath left the program as `written` (kind: event::kExport or
    // event::kReport), for the audit trail.
    void copyWritten(const char *kind, const QString &recordPath, const QString &written);

  private:
    QString recordFileTitle() const;
    std::unique_ptr<vl::RecordingReport> makeReport(const vl::RecordingStatistics &stats) const;

    Application &app_;
    vl::DeviceSession &session_;
    vl::DataViewPage &dataView_;
    FramePrompts &prompts_;
    QWidget &owner_;
    std::unique_ptr<vl::RecordPrinter> printout_;
    std::unique_ptr<QPrinter> filePrinter_;
};
