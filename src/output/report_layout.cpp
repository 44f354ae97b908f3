/*
 * Splits the excursion list over pages: a first page with its own capacity and later pages of
 * equal capacity, each holding at least one row.
 */
#include "output/report_layout.h"

#include <algorithm>

namespace vl {

int rowsThatFit(int height, int rowHeight) {
    return rowHeight > 0 ? std::max(1, height / rowHeight) : 1;
}

ReportLayout computeReportLayout(int excursions, int firstPageRows, int laterPageRows) {
    ReportLayout l;
    l.excursions = std::max(0, excursions);
    l.firstPageRows = std::max(1, firstPageRows);
    l.laterPageRows = std::max(1, laterPageRows);
    const int rest = l.excursions - l.firstPageRows;
    // Take 30 excursions, 23 rows on page one and 63 on later pages: rest is 7, giving 1 +
    // (7+62)/63 = 2 pages.
    l.pages = rest <= 0 ? 1 : 1 + (rest + l.laterPageRows - 1) / l.laterPageRows;
    return l;
}

ReportRows reportPageRows(const ReportLayout &l, int page) {
    if (page < 1 || page > l.pages)
        return {};
    if (page == 1)
        return {0, std::min(l.excursions, l.firstPageRows)};
    const int first = l.firstPageRows + (page - 2) * l.laterPageRows;
    return {first, std::clamp(l.excursions - first, 0, l.laterPageRows)};
}

} // namespace vl
