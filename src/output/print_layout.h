// Page arithmetic of the printout: the virtual page, rows per block, page count, the rows each
// page shows, the body font by column count and the footer texts. Plain functions, so the
// layout is checked without a printer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vl {

enum class PrintMode { Trend = 0, DataList = 1 };

struct BodyFontSpec {
    const char *face;
    int height;
    int width;
};
// The list prints in a narrower font once it has more than 10 columns.
BodyFontSpec bodyFontSpec(PrintMode mode, int columnCount);

struct PrintLayout {
    PrintMode mode = PrintMode::DataList;
    int cw = 0, ch = 0;                    // letter "A" of the body font on the printer
    int deviceWidth = 0, deviceHeight = 0; // printable area in device pixels
    int pageWidth = 0, pageHeight = 0;     // the virtual page in logical units
    int bodyHeight = 0;
    int rowHeight = 0;
    int rowsPerBlock = 0;
    int itemCount = 0;
    int pages = 1;
    std::vector<int> printedWidths;

    int contentWidth() const { return pageWidth - 28 * cw; }
};

// Pages needed for itemCount rows printed in two blocks of rowsPerBlock rows. A list without
// rows still prints one page (header, column titles, footer) rather than an empty job.
int listPageCount(int rowsPerBlock, int itemCount);

PrintLayout computePrintLayout(PrintMode mode, int cw, int ch, int deviceWidth, int deviceHeight,
                               int itemCount, std::span<const int> columnWidths);

// Rows shown by one block of a page: [first, first + count).
struct BlockRows {
    int first = 0;
    int count = 0;
};
struct PageRows {
    BlockRows left, right;
};
PageRows pageRows(int rowsPerBlock, int itemCount, int page);

// "Print Time:%s  Data File:%s.%s" with the local time of now as "%Y-%m-%d %H:%M", the title of
// the record file and "QDRec".
std::string printFooterText(int64_t now, const std::string &recordPath);
// "Page %d / %d"
std::string printPageText(int page, int maxPage);
// The name of a file without its folder and without the part from its last dot on.
std::string fileTitle(const std::string &path);

} // namespace vl
