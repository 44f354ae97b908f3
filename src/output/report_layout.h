// Page arithmetic of the test report: the first page holds the header, the verdict, the
// statistics and the chart above the excursion list; later pages, only when the list needs
// them, hold the rest of the list. Plain functions, checked without a printer.
#pragma once

namespace vl {

struct ReportLayout {
    int firstPageRows = 0; // excursion rows that fit on the first page
    int laterPageRows = 0; // on each further page
    int excursions = 0;
    int pages = 1;
};

// Rows that fit in an area of the given height at rowHeight each, never fewer than one.
int rowsThatFit(int height, int rowHeight);
ReportLayout computeReportLayout(int excursions, int firstPageRows, int laterPageRows);

struct ReportRows {
    int first = 0;
    int count = 0;
};
// The excursion rows of a page, pages counted from 1.
ReportRows reportPageRows(const ReportLayout &layout, int page);

} // namespace vl
