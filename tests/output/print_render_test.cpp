// The printout drawn onto pictures and PDFs: which rows land in which block, the grid, the
// body font by column count, the trend page and whole jobs through a PDF printer.
#include "controls/demo_series.h"
#include "controls/series_chart.h"
#include "model/list_source.h"
#include "output/record_printer.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace vl;

namespace {

// Stub list with a fixed column count and a row count a test can change. Header and cell text are
// built on each call into mutable buffers, so each returned view stays valid only until the next
// call of the same method.
class FakeList : public ListSource {
  public:
    FakeList(int rows, int columns) : rows_(rows), columns_(columns) {}
    int columnCount() const override { return columns_; }
    // Stored in header_ so the returned view outlives this call; column 3 gives "Col3".
    std::string_view header(int column) const override { return header_ = "Col" + std::to_string(column); }
    int rowCount() const override { return rows_; }
    std::string_view cell(int row, int column) const override {
        // The text is "row.column", e.g. row 12 of column 0 prints "12.0", so every cell has
        // visible text.
        return cell_ = std::to_string(row) + "." + std::to_string(column);
    }
    // Lets a test grow the list after a first beginPrinting has already measured the layout.
    void setRows(int rows) { rows_ = rows; }

  private:
    int rows_, columns_;
    mutable std::string header_, cell_;
};

// A4 portrait at 300 dpi: one device pixel is about one logical unit of the virtual page.
QImage blankPage(bool landscape = false) {
    // At 300 dpi, 210 mm is 2480 pixels and 297 mm is 3508; landscape swaps the two.
    QImage page =
        landscape ? QImage(3508, 2480, QImage::Format_RGB32) : QImage(2480, 3508, QImage::Format_RGB32);
    // Starts all white so hasInk can treat any other pixel as drawn.
    page.fill(Qt::white);
    return page;
}

// Device pixel of a content point (x, y) of a page.
QPoint device(const PrintLayout &l, int x, int y) {
    // Content point (0, 0) sits 16 character widths right of and 5 character heights below the
    // logical page origin; the sum is then scaled from logical to device units. A negative x such
    // as -2 * cw therefore lands in the left margin.
    return QPoint(static_cast<int>((x + 16.0 * l.cw) * l.deviceWidth / l.pageWidth),
                  static_cast<int>((y + 5.0 * l.ch) * l.deviceHeight / l.pageHeight));
}

QRgb at(const QImage &img, const PrintLayout &l, int x, int y) {
    // Masks off the alpha byte so results compare directly with plain RGB values such as 0xD4D4D4.
    return img.pixel(device(l, x, y)) & 0xFFFFFF;
}

bool hasInk(const QImage &img, QRect r) {
    // Clamped to the image so a probe past the page edge never reads out of range; an empty
    // intersection yields false.
    r = r.intersected(img.rect());
    // QRect's bottom and right are inclusive, hence the <= bounds.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                return true;
    return false;
}

// The list is held by pointer, so it must outlive the returned printer. At least one column is
// needed because the first width is overwritten.
RecordPrinter listPrintout(const FakeList &list, int columns) {
    RecordPrinter p;
    p.list = &list;
    std::vector<int> widths(columns, 100);
    // A narrower first column than the rest, so block positions depend on the real widths.
    widths[0] = 60;
    p.setColumns(widths);
    p.mode = PrintMode::DataList;
    p.footerText = QStringLiteral("Print Time:2015-06-11 05:20  Data File:run7.QDRec");
    return p;
}

} // namespace

TEST(PrintRender, LastPageHoldsTheLastRowAloneInItsLeftBlock) {
    FakeList list(1, 5);
    RecordPrinter printout = listPrintout(list, 5);
    QImage page = blankPage();
    ASSERT_TRUE(printout.beginPrinting(page));
    // A one-row list is enough to measure how many rows one block holds.
    const int perBlock = printout.layout().rowsPerBlock;
    ASSERT_GT(perBlock, 10);
    // One page holds two blocks, so 2 * perBlock rows fill page 1 and the one row left over goes
    // alone to page 2.
    list.setRows(2 * perBlock + 1);
    // Measured again, so the page count follows the new row count.
    ASSERT_TRUE(printout.beginPrinting(page));
    ASSERT_EQ(printout.maxPage(), 2);
    {
        // Scoped so the painter ends, and its drawing is finished, before any pixel is read.
        QPainter painter(&page);
        printout.printPage(painter, 2);
    }
    const PrintLayout &l = printout.layout();
    // The title row starts 7 character heights down the content; rh is one row's height.
    const int top = 7 * l.ch, rh = l.rowHeight, w0 = l.printedWidths[0];
    // Each block takes half the content width less half a character, leaving a one-character gap.
    // With content 2000 wide and cw 20, half is 990 and the right block starts at 1010.
    const int half = l.contentWidth() / 2 - l.cw / 2;
    const int rightLeft = half + l.cw;
    // Column titles in both blocks, on the title fill above the text box.
    EXPECT_EQ(at(page, l, w0 / 2, top + 3), 0xD4D4D4u);
    EXPECT_EQ(at(page, l, rightLeft + w0 / 2, top + 3), 0xD4D4D4u);
    // Left block: one data row with its text, closed by a grid line, nothing below.
    const QPoint rowLeft = device(l, l.cw, top + rh + 4), rowRight = device(l, w0 - l.cw, top + 2 * rh - 4);
    // Inset from the column edges and the row's grid lines, so only the cell text counts as ink.
    EXPECT_TRUE(hasInk(page, QRect(rowLeft, rowRight))) << "row 80 printed";
    // The grid line closing the single data row.
    EXPECT_EQ(at(page, l, w0 / 2, top + 2 * rh), 0x808080u);
    // One row further down stays white: no empty rows are ruled after the last one.
    EXPECT_EQ(at(page, l, w0 / 2, top + 3 * rh), 0xFFFFFFu);
    // Right block: titles and their grid only.
    EXPECT_EQ(at(page, l, rightLeft + w0 / 2, top + rh), 0x808080u);
    // The probe spans the whole right block under its titles, so even a column divider running on
    // below them would fail the test.
    EXPECT_FALSE(hasInk(
        page, QRect(device(l, rightLeft + 4, top + rh + 4), device(l, l.contentWidth() - 4, top + 3 * rh))));
    printout.endPrinting();
}

TEST(PrintRender, HeaderBandAndFooterLine) {
    FakeList list(3, 4);
    RecordPrinter printout = listPrintout(list, 4);
    // Header text of the sort drawn in the header band.
    printout.infoLine1 =
        QStringLiteral("SN:SN0001 Test Name:Cold room  Total Records:3 Browse:All Records:3");
    QImage page = blankPage();
    ASSERT_TRUE(printout.beginPrinting(page));
    {
        QPainter painter(&page);
        printout.printPage(painter, 1);
    }
    const PrintLayout &l = printout.layout();
    EXPECT_EQ(printout.maxPage(), 1);
    // The header band runs to the right edge of the content.
    EXPECT_EQ(at(page, l, l.contentWidth() - 10, 5 * l.ch), 0xE6E6E6u) << "grey band";
    EXPECT_EQ(at(page, l, -2 * l.cw, 5 * l.ch), 0xFFFFFFu) << "left margin stays white";
    EXPECT_TRUE(hasInk(page, QRect(device(l, 0, l.ch), device(l, l.contentWidth() - 1, 3 * l.ch))))
        << "title";
    // Footer line one line below the body's end, then the texts.
    const int footerTop = l.pageHeight - 13 * l.ch + l.ch;
    // A thin strip across the rule's expected height at mid-width, so only a line drawn there
    // counts.
    EXPECT_TRUE(hasInk(page, QRect(device(l, l.contentWidth() / 2, footerTop - 2),
                                   device(l, l.contentWidth() / 2, footerTop + 2))));
    // The last six character widths, from half a line to two lines below the rule.
    EXPECT_TRUE(hasInk(page, QRect(device(l, l.contentWidth() - 6 * l.cw, footerTop + l.ch / 2),
                                   device(l, l.contentWidth() - 1, footerTop + 2 * l.ch))))
        << "page number at the right";
    printout.endPrinting();
}

// Ten columns keep the normal body font; eleven switch to a smaller one with shorter lines, about
// 18 units against 32, so each block holds more rows.
TEST(PrintRender, ElevenColumnsPrintInTheNarrowFont) {
    FakeList ten(5, 10), eleven(5, 11);
    RecordPrinter a = listPrintout(ten, 10), b = listPrintout(eleven, 11);
    QImage page = blankPage();
    ASSERT_TRUE(a.beginPrinting(page));
    ASSERT_TRUE(b.beginPrinting(page));
    EXPECT_NEAR(a.layout().ch, 32, 3);
    EXPECT_NEAR(b.layout().ch, 18, 3);
    EXPECT_EQ(a.bodyFont().pixelSize() > b.bodyFont().pixelSize(), true);
    EXPECT_GT(b.layout().rowsPerBlock, a.layout().rowsPerBlock);
}

TEST(PrintRender, TrendPageDrawsTheChartAndLeavesItUnchanged) {
    SeriesChart chart;
    chart.resize(900, 500);
    demo::fillDemoSeries(chart.model(), 2000);
    chart.updateChart();
    // copy() gives a separate image, so a later repaint of the chart cannot change the reference.
    const QImage screenBefore = chart.picture().copy();

    FakeList list(50, 4);
    RecordPrinter printout;
    printout.list = &list;
    printout.chart = &chart.model();
    printout.mode = PrintMode::Trend;
    // Without a chart the body must stay blank; with one it must hold ink. The same printer is
    // reused for both passes.
    for (bool withChart : {false, true}) {
        printout.hasChart = withChart;
        QImage page = blankPage(true);
        ASSERT_TRUE(printout.beginPrinting(page));
        EXPECT_EQ(printout.maxPage(), 1) << "the trend is one page whatever the rows";
        {
            QPainter painter(&page);
            printout.printPage(painter, 1);
        }
        const PrintLayout &l = printout.layout();
        // The body lies between the header's end and the footer's start, inset by 2 units to leave
        // out their rules.
        const QRect body(device(l, 0, 7 * l.ch + 2),
                         device(l, l.contentWidth() - 1, l.pageHeight - 13 * l.ch - 2));
        EXPECT_EQ(hasInk(page, body), withChart);
        printout.endPrinting();
    }
    // Redrawn from the shared model after printing; the picture must match the earlier one pixel
    // for pixel.
    chart.updateChart();
    EXPECT_EQ(chart.picture(), screenBefore) << "printing leaves the screen chart as it was";
}

TEST(PrintRender, PdfJobsWithTheirPageCountAndRange) {
    const std::string dir = std::filesystem::temp_directory_path() / "ventrolog-print-test";
    std::filesystem::create_directories(dir);
    // Returns -1 when pdfinfo cannot be run or prints no "Pages:" line. sscanf sets pages only on
    // the line that matches.
    auto pdfPages = [](const std::string &path) {
        FILE *p = ::popen(("pdfinfo '" + path + "' 2>/dev/null").c_str(), "r");
        char line[256];
        int pages = -1;
        while (p && std::fgets(line, sizeof line, p))
            std::sscanf(line, "Pages: %d", &pages);
        if (p)
            ::pclose(p);
        return pages;
    };
    // Qt treats a range of 0 to 0 as the whole document.
    auto job = [&](RecordPrinter &printout, const std::string &path, int from, int to) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setFromTo(from, to);
        return printout.print(printer);
    };
    FakeList list(1, 6);
    RecordPrinter printout = listPrintout(list, 6);
    // A first job with one row only, to get rowsPerBlock at the PDF printer's own resolution.
    ASSERT_TRUE(job(printout, dir + "/probe.pdf", 0, 0));
    // Two pages of two blocks each take 4 * perBlock rows, so the extra row makes a third page.
    list.setRows(4 * printout.layout().rowsPerBlock + 1);
    ASSERT_TRUE(job(printout, dir + "/all.pdf", 0, 0));
    EXPECT_EQ(printout.maxPage(), 3);
    EXPECT_EQ(pdfPages(dir + "/all.pdf"), 3);
    // Printing only page 2 gives a one-page file.
    ASSERT_TRUE(job(printout, dir + "/second.pdf", 2, 2));
    EXPECT_EQ(pdfPages(dir + "/second.pdf"), 1);
    if (const char *keep = std::getenv("VENTROLOG_KEEP_PICTURES"))
        std::filesystem::copy_file(dir + "/all.pdf", std::string(keep) + "/list-3-pages.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    // An empty list still gives one page with its column titles.
    list.setRows(0);
    ASSERT_TRUE(job(printout, dir + "/empty.pdf", 0, 0));
    EXPECT_EQ(pdfPages(dir + "/empty.pdf"), 1);
    // Removes the PDFs so runs do not see each other's files.
    std::filesystem::remove_all(dir);
}
