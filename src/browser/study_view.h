// StudyView: a mapping study's results on screen. The verdict on top; below it the members'
// curves on one time axis with the range, the spread between positions over time, the table of
// positions with the hot and cold spot marked, the events, and the colour map per level.
#pragma once

#include "controls/study_charts.h"
#include "model/mapping_study.h"
#include "model/study_file.h"
#include "output/study_report.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPrinter;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace vl {

class SeriesChart;
class StudyColourMap;

class StudyView : public QWidget {
    Q_OBJECT

  public:
    explicit StudyView(QWidget *parent = nullptr);
    ~StudyView() override;

    // Shows a study whose members were loaded and whose results were worked out.
    void setStudy(const StudyDefinition &definition, std::shared_ptr<const LoadedStudy> loaded,
                  const StudyResults &results);

    // What the report names each member by; empty entries until given.
    void setReportMembers(std::vector<StudyReportMember> members);
    // The study's report as a PDF under path; false after saying why in a message box.
    bool saveReportPdf(const QString &path);
    void saveReportAs();
    void printReport();
    void previewReport();

    QTabWidget *tabs() const { return tabs_; }
    SeriesChart *overlay() const { return overlay_; }
    SeriesChart *spreadChart() const { return spread_; }
    QTableWidget *positionTable() const { return positions_; }
    StudyColourMap *colourMap() const { return map_; }
    QLabel *verdictLabel() const { return verdict_; }

  signals:
    // A report of the study was written or printed: where it went, for the audit trail.
    void reportWritten(const QString &detail);

  private:
    std::unique_ptr<StudyReport> makeReport() const;
    QPrinter &printer();
    QString summaryHtml() const;
    void fillOverlay();
    void fillSpread();
    void fillTables();
    StudyChartTexts chartTexts() const;

    StudyDefinition definition_;
    std::shared_ptr<const LoadedStudy> loaded_;
    StudyResults results_;
    std::vector<StudyReportMember> reportMembers_;
    std::unique_ptr<QPrinter> printer_;

    QLabel *title_ = nullptr;
    QLabel *verdict_ = nullptr;
    QLabel *summary_ = nullptr;
    QPushButton *print_ = nullptr, *preview_ = nullptr, *savePdf_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    SeriesChart *overlay_ = nullptr;
    SeriesChart *spread_ = nullptr;
    QTableWidget *positions_ = nullptr;
    QTableWidget *events_ = nullptr;
    StudyColourMap *map_ = nullptr;
};

} // namespace vl
