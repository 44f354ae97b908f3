// RecordPrinter: the printout of the Data View, either its data list as two side-by-side
// blocks of rows per page or its trend chart on one page, each under a title and a grey
// information band and above a footer with the print time, the data file and the page number.
// One routine serves printing, the preview and the command line's PDF.
#pragma once

#include "output/print_layout.h"

#include <QFont>
#include <QString>

#include <optional>
#include <span>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPrinter;

namespace vl {

class SeriesChartModel;
class ListSource;

class RecordPrinter {
  public:
    static constexpr int kMaxColumns = 20;

    // Sources. The list and the chart must outlive every job that uses them.
    const ListSource *list = nullptr;
    const SeriesChartModel *chart = nullptr;
    // Filled by the owner before each job.
    QString infoLine1, infoLine2, footerText;
    bool hasChart = false;
    // The list's column widths as set on screen, in pixels.
    int columnCount = 1;
    std::vector<int> columnWidths = std::vector<int>(kMaxColumns, 100);
    // The choice of the print dialog, kept between jobs.
    PrintMode mode = PrintMode::DataList;

    // Copies the list's column count and widths (at most kMaxColumns).
    void setColumns(std::span<const int> widths);

    // Begin step: creates the job's fonts for the device and lays out the virtual page.
    // False (and nothing to print) for a device without a printable area.
    bool beginPrinting(QPaintDevice &device);
    // Page step, pages counted from 1; the painter is active on the device given to beginPrinting.
    void printPage(QPainter &painter, int page);
    // End step: the job's fonts are released.
    void endPrinting();

    int maxPage() const { return layout_.pages; }
    const PrintLayout &layout() const { return layout_; }
    const QFont &bodyFont() const { return *bodyFont_; }

    // The whole job: begin, pages fromPage..toPage (0, 0: all), end. False when the device
    // cannot be painted on.
    bool printJob(QPagedPaintDevice &device, int fromPage = 0, int toPage = 0);
    // The job on a printer or a preview, honouring the page range chosen in its dialog.
    bool print(QPrinter &printer);

  private:
    void drawHeader(QPainter &p, int w);
    void drawListPage(QPainter &p, const QRect &body, int page);
    void drawBlock(QPainter &p, int left, int top, BlockRows rows);
    void drawFooter(QPainter &p, int w, int page);

    PrintLayout layout_;
    std::optional<QFont> bodyFont_, labelFont_;
};

} // namespace vl
