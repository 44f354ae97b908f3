// StudyReport: a mapping study's report, to file as the proof of a storage area's mapping. The
// title and the study's definition, the verdict, the per-position table, the hot and cold spots
// and the spread, the members' curves with the range and the events, the colour maps of each
// level (minimum, mean and maximum over the window), the spread over time, the events' table
// and every member's file and SHA-256, with "Page n / m" at every page's foot. One routine
// paints a page on any painter: the printer, the preview and the PDF.
#pragma once

#include "controls/series_chart_model.h"
#include "model/mapping_study.h"
#include "model/study_file.h"
#include "output/report_flow.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QRect;

namespace vl {

struct StudyReportMember {
    QString file;   // without its folder
    QString sha256; // hex; empty when the bytes cannot be read
};

struct StudyReportInfo {
    std::vector<StudyReportMember> members; // as the definition's members
    int64_t printTime = 0;                  // seconds since 1970
};

// What the report names each member by: a file member by its file name and the hash of its
// bytes, a hash member by its hash and what archived(hash) says its file is.
std::vector<StudyReportMember>
studyReportMembers(const StudyDefinition &definition, const std::string &studyDir,
                   const std::function<QString(const QString &sha256)> &archived);

class StudyReport {
  public:
    // The sources must outlive the report. Needs a QApplication for its fonts.
    StudyReport(const StudyDefinition &definition, const LoadedStudy &loaded, const StudyResults &results,
                StudyReportInfo info);
    ~StudyReport();

    // Lays out the pages for a device; false for a device without a printable area.
    bool beginPrinting(const QPagedPaintDevice &device);
    int pageCount() const { return flow_.pageCount(); }
    // Draws page (from 1) onto a painter whose device is the page; viewport is the page's
    // rectangle in device pixels.
    void paintPage(QPainter &painter, const QRect &viewport, int page);

    // Every page, or fromPage..toPage, onto a PDF writer or a printer.
    bool printJob(QPagedPaintDevice &device, int fromPage = 0, int toPage = 0);
    // The job on a printer or a preview, honouring the page range of its dialog.
    bool print(QPrinter &printer);
    // The PDF under path, complete or not at all; error (when given) gets the reason.
    bool writePdf(const QString &path, QString *error = nullptr);

  private:
    void layOut(int pageHeight);
    void paintPart(QPainter &p, const PlacedPart &placed);
    void drawFooter(QPainter &p, int page);

    const StudyDefinition &definition_;
    const LoadedStudy &loaded_;
    const StudyResults &results_;
    StudyReportInfo info_;
    SeriesChartModel overlay_, spread_;
    ReportFlow flow_;
    int pageHeight_ = 0;
};

} // namespace vl
