// Page arithmetic of a report of several parts, as the mapping study's report has them: parts in
// order down the pages, a picture or a text block whole (on the next page when the rest of this
// one is too short), a table's rows as many as fit on each page under its title and heading,
// which a continued table repeats. Plain functions, checked without a printer.
#pragma once

#include <vector>

namespace vl {

struct ReportPart {
    int height = 0; // the whole part; a table's title and heading
    bool table = false;
    int rows = 0; // a table's rows; a table without rows gets one row for saying so
    int rowHeight = 0;
};

struct PlacedPart {
    int part = 0;
    int top = 0, height = 0;
    int firstRow = 0, rowCount = 0; // a table's rows on this page
    bool continued = false;         // the rest of a table begun on an earlier page
    bool operator==(const PlacedPart &) const = default;
};

struct ReportFlow {
    std::vector<std::vector<PlacedPart>> pages; // at least one
    int pageCount() const { return static_cast<int>(pages.size()); }
};

// The parts between top and bottom of each page, gap apart. A part taller than a page starts a
// page of its own and runs past its bottom rather than being dropped.
ReportFlow flowReportParts(const std::vector<ReportPart> &parts, int top, int bottom, int gap);

} // namespace vl
