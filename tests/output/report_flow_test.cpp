// Parts of a report flowed down the pages: whole pictures, tables split between rows with their
// heading repeated, nothing past a page's foot and nothing lost or shown twice.
#include "output/report_flow.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vl;

namespace {

constexpr int kTop = 100, kBottom = 1000, kGap = 20;

ReportPart block(int height) {
    return {height, false, 0, 0};
}
ReportPart table(int head, int rows, int rowHeight) {
    return {head, true, rows, rowHeight};
}

// Every row of every table once, in order; every part in order; nothing outside the page
// unless the part alone is taller than a page.
void expectSound(const std::vector<ReportPart> &parts, const ReportFlow &f) {
    std::vector<int> nextRow(parts.size(), 0);
    int lastPart = -1;
    for (const std::vector<PlacedPart> &page : f.pages) {
        ASSERT_TRUE(!page.empty() || parts.empty()) << "no empty page, but the one of an empty report";
        int y = kTop;
        for (const PlacedPart &p : page) {
            const ReportPart &part = parts[static_cast<size_t>(p.part)];
            EXPECT_GE(p.part, lastPart);
            lastPart = p.part;
            EXPECT_GE(p.top, y);
            y = p.top + p.height;
            if (page.size() > 1 || part.height + std::max(part.rowHeight, 0) <= kBottom - kTop) {
                EXPECT_LE(y, kBottom) << "part " << p.part;
            }
            if (part.table && part.rows > 0) {
                EXPECT_EQ(p.firstRow, nextRow[static_cast<size_t>(p.part)]);
                EXPECT_GE(p.rowCount, 1);
                EXPECT_EQ(p.continued, p.firstRow > 0);
                EXPECT_EQ(p.height, part.height + p.rowCount * part.rowHeight);
                nextRow[static_cast<size_t>(p.part)] += p.rowCount;
            }
        }
    }
    EXPECT_EQ(lastPart, static_cast<int>(parts.size()) - 1);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].table && parts[i].rows > 0) {
            EXPECT_EQ(nextRow[i], parts[i].rows) << "table " << i;
        }
    }
}

} // namespace

TEST(ReportFlow, PartsTablesAndPages) {
    const struct Case {
        const char *name;
        std::vector<ReportPart> parts;
        int pages;
    } cases[] = {
        {"nothing", {}, 1},
        {"all on one page", {block(300), table(60, 10, 30), block(200)}, 1},
        // 100 + 600 + 20 + 400 > 1000: the second block starts page 2, whole.
        {"a block that does not fit moves on", {block(600), block(400)}, 2},
        {"a block taller than a page has a page of its own", {block(100), block(1500), block(100)}, 3},
        // (1000 - 100 - 60) / 30 = 28 rows a page: 100 rows on 4 pages.
        {"a long table", {table(60, 100, 30)}, 4},
        // 100 + 800 + 20 + 60 + 30 > 1000: the heading would stand alone, so the table moves on.
        {"no heading without a row", {block(800), table(60, 5, 30)}, 2},
        {"an empty table is a heading and a line", {block(700), table(60, 0, 30)}, 1},
        {"mixed",
         {block(260), block(170), table(100, 30, 74), block(1100), block(650), block(650), table(90, 24, 38),
          table(90, 12, 38)},
         9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ReportFlow f = flowReportParts(c.parts, kTop, kBottom, kGap);
        EXPECT_EQ(f.pageCount(), c.pages);
        expectSound(c.parts, f);
    }
}

TEST(ReportFlow, ContinuedTableRepeatsItsHeadingAtThePageTop) {
    const ReportFlow f = flowReportParts({block(500), table(60, 40, 30)}, kTop, kBottom, kGap);
    ASSERT_EQ(f.pageCount(), 3);
    // Page 1: 100 + 500 + 20 = 620; (1000 - 620 - 60) / 30 = 10 rows.
    EXPECT_EQ(f.pages[0][1], (PlacedPart{1, 620, 60 + 300, 0, 10, false}));
    EXPECT_EQ(f.pages[1][0], (PlacedPart{1, kTop, 60 + 28 * 30, 10, 28, true}));
    EXPECT_EQ(f.pages[2][0], (PlacedPart{1, kTop, 60 + 2 * 30, 38, 2, true}));
    // An empty table: one row's height under its heading, for saying so.
    const ReportFlow empty = flowReportParts({table(60, 0, 30)}, kTop, kBottom, kGap);
    EXPECT_EQ(empty.pages[0][0], (PlacedPart{0, kTop, 90, 0, 0, false}));
}
