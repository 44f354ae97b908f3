/*
 * Pure arithmetic behind the printout: a virtual page whose width grows with the body font's
 * letter width and whose height keeps the device's aspect ratio, then how many list rows fit in
 * each of two side-by-side blocks, the page count, the rows a given page shows and the footer
 * strings. computePrintLayout uses listPageCount, and pageRows follows the same
 * two-blocks-per-page rule, so page n starts at row (n-1)*2*rowsPerBlock.
 */
#include "output/print_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace vl {

BodyFontSpec bodyFontSpec(PrintMode mode, int columnCount) {
    if (mode == PrintMode::Trend)
        return {"Courier New", 32, 16};
    if (columnCount > 10)
        return {"Microsoft Sans Serif", 18, 8};
    return {"Microsoft Sans Serif", 32, 16};
}

int listPageCount(int rowsPerBlock, int itemCount) {
    rowsPerBlock = std::max(rowsPerBlock, 1);
    if (itemCount <= 0)
        return 1;
    const int perPage = 2 * rowsPerBlock;
    // Ceiling division in 64 bits, so a huge itemCount cannot overflow; for example rowsPerBlock
    // 20 and 41 items give perPage 40 and (40+40)/40 = 2 pages.
    return static_cast<int>((static_cast<int64_t>(perPage) + itemCount - 1) / perPage);
}

PrintLayout computePrintLayout(PrintMode mode, int cw, int ch, int deviceWidth, int deviceHeight,
                               int itemCount, std::span<const int> columnWidths) {
    PrintLayout l;
    l.mode = mode;
    // A font that measures nothing would collapse every margin and row; keep one unit.
    l.cw = std::max(cw, 1);
    l.ch = std::max(ch, 1);
    l.deviceWidth = std::max(deviceWidth, 1);
    l.deviceHeight = std::max(deviceHeight, 1);
    l.itemCount = std::max(itemCount, 0);
    // 28 letters are the margins that contentWidth subtracts again. For example cw 30 gives width
    // 2840, and on a 4800x3400 device the height rounds to 2012.
    l.pageWidth = 28 * l.cw + 2000;
    l.pageHeight = static_cast<int>(
        std::llround(static_cast<double>(l.pageWidth) * l.deviceHeight / static_cast<double>(l.deviceWidth)));
    // 20 lines are kept for title, band and footer; on a tiny page this can go negative, which the
    // one-row floor below absorbs.
    l.bodyHeight = l.pageHeight - 20 * l.ch;
    l.pages = 1;
    if (mode == PrintMode::DataList) {
        // 1.6 lines in integer steps, for example ch 50 gives 50 + 30 = 80.
        l.rowHeight = l.ch + (3 * l.ch) / 5;
        // A page too short for a single row still prints one row per block.
        l.rowsPerBlock = std::max(l.bodyHeight / l.rowHeight - 1, 1);
        l.pages = listPageCount(l.rowsPerBlock, l.itemCount);
        int64_t total = 0;
        for (int w : columnWidths)
            total += static_cast<int64_t>(w) + 1;
        // Each screen width plus one is scaled so the sum fills the content width, then halved
        // because two blocks share it. For example widths 99 and 199 with content width 2000 give
        // scale 6.67 and printed widths 333 and 666. With no columns the scale is 0.
        const float scale =
            total > 0 ? static_cast<float>(l.pageWidth - 28 * l.cw) / static_cast<float>(total) : 0.0f;
        l.printedWidths.reserve(columnWidths.size());
        for (int w : columnWidths)
            l.printedWidths.push_back(static_cast<int>((w + 1) * scale) / 2);
    }
    return l;
}

PageRows pageRows(int rowsPerBlock, int itemCount, int page) {
    PageRows r;
    rowsPerBlock = std::max(rowsPerBlock, 1);
    // Page 1 starts at row 0 and page 2 at 2*rowsPerBlock. Both start and count are clamped, so a
    // page past the end yields two empty blocks. For example 20 rows per block and 30 items put
    // rows 0-19 left and 20-29 right.
    const int64_t first = static_cast<int64_t>(page - 1) * rowsPerBlock * 2;
    auto block = [&](int64_t start) {
        BlockRows b;
        b.first = static_cast<int>(std::clamp<int64_t>(start, 0, std::max(itemCount, 0)));
        b.count = static_cast<int>(std::clamp<int64_t>(itemCount - start, 0, rowsPerBlock));
        return b;
    };
    r.left = block(first);
    r.right = block(first + rowsPerBlock);
    return r;
}

std::string fileTitle(const std::string &path) {
    // Both slash kinds count as folder separators, and the folder is stripped before the dot is
    // sought, so "a.b/c" keeps "c" and "x/b.c.QDRec" gives "b.c".
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

std::string printFooterText(int64_t now, const std::string &recordPath) {
    const time_t t = static_cast<time_t>(now);
    struct tm tm {};
    char when[32] = "";
    // If the local time cannot be computed, the time field stays empty instead of the call
    // failing.
    if (localtime_r(&t, &tm))
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &tm);
    return std::string("Print Time:") + when + "  Data File:" + fileTitle(recordPath) + ".QDRec";
}

std::string printPageText(int page, int maxPage) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "Page %d / %d", page, maxPage);
    return buf;
}

} // namespace vl
