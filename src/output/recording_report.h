// RecordingReport: the one-page report of a test selection, to file as proof of a condition. A header
// with the logger and the selection, the verdict in large type, the statistics table with the
// MKT and its dH, the chart of the whole selection with its alarm lines, the excursion list
// (further pages only when it needs them) and a footer naming the record file by name and
// SHA-256. One routine draws every page for the printer, the preview and the PDF.
#pragma once

#include "model/record_table.h"
#include "model/recording_statistics.h"
#include "output/report_layout.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace vl {

class SeriesChartModel;

// What the report shows besides the statistics.
struct ReportInfo {
    QString recordFileName; // without its folder
    QString recordSha256;   // hex; empty when the record was never saved
    QString browseText;     // the browse span, as the Data View's caption writes it
    int64_t printTime = 0;  // seconds since 1970
};

// The hex SHA-256 of a file's bytes; empty when it cannot be read.
QString fileSha256(const QString &path);

class RecordingReport {
  public:
    // The sources must outlive the report.
    RecordingReport(const RecordingData &test, const RecordTable &table, const RecordingStatistics &stats,
                    ReportInfo info);
    ~RecordingReport();

    // Lays out the pages for a device; false for a device without a printable area.
    bool beginPrinting(const QPagedPaintDevice &device);
    int pageCount() const { return layout_.pages; }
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
    int drawHeader(QPainter &p, int top);
    int drawVerdict(QPainter &p, int top);
    int drawStatistics(QPainter &p, int top);
    int drawExcursions(QPainter &p, int top, ReportRows rows);
    void drawFooter(QPainter &p, int page);
    int statisticsHeight() const;

    const RecordingData &test_;
    const RecordTable &table_;
    const RecordingStatistics &stats_;
    ReportInfo info_;
    std::unique_ptr<SeriesChartModel> chart_;
    ReportLayout layout_;
};

} // namespace vl
