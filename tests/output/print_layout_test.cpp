// Page arithmetic of the printout: virtual page, rows per block, pages, rows per page, body
// font by column count and the footer texts.
#include "output/print_layout.h"
#include "output/report_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

using namespace vl;

TEST(PrintLayout, VirtualPageAndListArithmetic) {
    // A4 portrait at 600 dpi, printable 4760 x 6779; "A" measured 21 x 37 in the body font.
    const std::vector<int> widths = {60, 120, 80, 80};
    const PrintLayout l = computePrintLayout(PrintMode::DataList, 21, 37, 4760, 6779, 500, widths);
    EXPECT_EQ(l.pageWidth, 28 * 21 + 2000);
    EXPECT_EQ(l.pageHeight, 3686); // 2588 x 6779 / 4760 = 3685.7, rounded
    EXPECT_EQ(l.bodyHeight, 3686 - 20 * 37);
    EXPECT_EQ(l.rowHeight, 37 + 111 / 5);
    EXPECT_EQ(l.rowsPerBlock, (3686 - 740) / 59 - 1);
    EXPECT_EQ(l.pages, (2 * 48 + 500 - 1) / (2 * 48));
    EXPECT_EQ(l.contentWidth(), 2000);
    // scale = 2000 / (61 + 121 + 81 + 81); widths on paper are half of the scaled ones
    const float scale = 2000.0f / 344.0f;
    const std::vector<int> expected = {static_cast<int>(61 * scale) / 2, static_cast<int>(121 * scale) / 2,
                                       static_cast<int>(81 * scale) / 2, static_cast<int>(81 * scale) / 2};
    EXPECT_EQ(l.printedWidths, expected);
    EXPECT_LE(l.printedWidths[0] + l.printedWidths[1] + l.printedWidths[2] + l.printedWidths[3], 1000);
}

TEST(PrintLayout, TrendIsOnePageWhateverTheRows) {
    const std::vector<int> widths = {100, 100};
    const PrintLayout l = computePrintLayout(PrintMode::Trend, 16, 32, 6779, 4760, 32512, widths);
    EXPECT_EQ(l.pages, 1);
    EXPECT_EQ(l.pageWidth, 2448);
    EXPECT_EQ(l.pageHeight, 1719); // landscape: 2448 x 4760 / 6779
    EXPECT_TRUE(l.printedWidths.empty());
}

TEST(PrintLayout, PageCounts) {
    struct Case {
        int rowsPerBlock, items, pages;
    } cases[] = {
        {40, 81, 2},  {40, 80, 1}, {40, 1, 1}, {40, 160, 2},
        {40, 161, 3}, {1, 5, 3},   {40, 0, 1}, // an empty list still prints its column titles on one page
    };
    for (const Case &c : cases)
        EXPECT_EQ(listPageCount(c.rowsPerBlock, c.items), c.pages) << c.rowsPerBlock << " rows, " << c.items;
}

TEST(PrintLayout, RowsOfEachPage) {
    // 81 rows at 40 per block: page 1 rows 0..39 | 40..79; page 2 row 80 alone, right block empty.
    PageRows p1 = pageRows(40, 81, 1);
    EXPECT_EQ(p1.left.first, 0);
    EXPECT_EQ(p1.left.count, 40);
    EXPECT_EQ(p1.right.first, 40);
    EXPECT_EQ(p1.right.count, 40);
    PageRows p2 = pageRows(40, 81, 2);
    EXPECT_EQ(p2.left.first, 80);
    EXPECT_EQ(p2.left.count, 1);
    EXPECT_EQ(p2.right.count, 0);
    // Past the end and an empty list: nothing, never a negative count.
    PageRows p3 = pageRows(40, 81, 3);
    EXPECT_EQ(p3.left.count, 0);
    EXPECT_EQ(p3.right.count, 0);
    EXPECT_EQ(pageRows(40, 0, 1).left.count, 0);
}

TEST(PrintLayout, DegenerateDevicesDoNotDivideByZero) {
    const std::vector<int> widths = {100};
    const PrintLayout l = computePrintLayout(PrintMode::DataList, 0, 0, 0, 0, 10, widths);
    EXPECT_GE(l.rowsPerBlock, 1);
    EXPECT_GE(l.pages, 1);
    const PrintLayout noColumns = computePrintLayout(PrintMode::DataList, 16, 32, 4760, 6779, 10, {});
    EXPECT_TRUE(noColumns.printedWidths.empty());
}

TEST(PrintLayout, BodyFontByModeAndColumnCount) {
    const BodyFontSpec ten = bodyFontSpec(PrintMode::DataList, 10);
    EXPECT_STREQ(ten.face, "Microsoft Sans Serif");
    EXPECT_EQ(ten.height, 32);
    EXPECT_EQ(ten.width, 16);
    const BodyFontSpec eleven = bodyFontSpec(PrintMode::DataList, 11);
    EXPECT_STREQ(eleven.face, "Microsoft Sans Serif");
    EXPECT_EQ(eleven.height, 18);
    EXPECT_EQ(eleven.width, 8);
    const BodyFontSpec trend = bodyFontSpec(PrintMode::Trend, 11);
    EXPECT_STREQ(trend.face, "Courier New");
    EXPECT_EQ(trend.height, 32);
    EXPECT_EQ(trend.width, 16);
}

TEST(PrintLayout, FooterTexts) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // 2015-06-11 05:20:00 UTC
    EXPECT_EQ(printFooterText(1434000000, "/home/u/DAT/Cold room.v2.QDRec"),
              "Print Time:2015-06-11 05:20  Data File:Cold room.v2.QDRec");
    EXPECT_EQ(printFooterText(1434000000, "C:\\DAT\\run7.QDRec"),
              "Print Time:2015-06-11 05:20  Data File:run7.QDRec");
    EXPECT_EQ(printPageText(2, 3), "Page 2 / 3");
    EXPECT_EQ(fileTitle("/a.b/noext"), "noext");
}

TEST(ReportLayout, FurtherPagesOnlyForTheExcursionsThatDoNotFit) {
    struct Case {
        int excursions, first, later, pages;
        std::vector<std::pair<int, int>> rows; // first row and count per page
    } cases[] = {
        {0, 16, 60, 1, {{0, 0}}},
        {16, 16, 60, 1, {{0, 16}}},
        {17, 16, 60, 2, {{0, 16}, {16, 1}}},
        {136, 16, 60, 3, {{0, 16}, {16, 60}, {76, 60}}},
        {137, 16, 60, 4, {{0, 16}, {16, 60}, {76, 60}, {136, 1}}},
        {5, 0, 0, 5, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}}, // never fewer than one row a page
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.excursions);
        const ReportLayout l = computeReportLayout(k.excursions, k.first, k.later);
        EXPECT_EQ(l.pages, k.pages);
        for (int page = 1; page <= l.pages; ++page) {
            const ReportRows r = reportPageRows(l, page);
            EXPECT_EQ(r.first, k.rows[page - 1].first);
            EXPECT_EQ(r.count, k.rows[page - 1].second);
        }
        EXPECT_EQ(reportPageRows(l, l.pages + 1).count, 0);
    }
    EXPECT_EQ(rowsThatFit(100, 38), 2);
    EXPECT_EQ(rowsThatFit(-50, 38), 1);
}
