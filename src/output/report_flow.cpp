#include "output/report_flow.h"

#include <algorithm>

namespace vl {

ReportFlow flowReportParts(const std::vector<ReportPart> &parts, int top, int bottom, int gap) {
    ReportFlow flow;
    flow.pages.emplace_back();
    int y = top;
    auto newPage = [&] {
        flow.pages.emplace_back();
        y = top;
    };
    // Where the next part starts: a gap below the one before, none at the top of a page.
    auto start = [&] { return y == top ? y : y + gap; };
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
        const ReportPart &part = parts[static_cast<size_t>(i)];
        const int rowHeight = std::max(part.rowHeight, 1);
        if (!part.table || part.rows <= 0) {
            const int height = part.height + (part.table ? rowHeight : 0);
            if (start() + height > bottom && y != top)
                newPage();
            y = start();
            flow.pages.back().push_back({i, y, height, 0, 0, false});
            y += height;
            continue;
        }
        // A title and heading are never left at a page's foot without a row under them.
        if (start() + part.height + rowHeight > bottom && y != top)
            newPage();
        int first = 0;
        bool continued = false;
        while (first < part.rows) {
            y = start();
            const int fit = std::max((bottom - y - part.height) / rowHeight, 1);
            const int count = std::min(fit, part.rows - first);
            const int height = part.height + count * rowHeight;
            flow.pages.back().push_back({i, y, height, first, count, continued});
            y += height;
            first += count;
            continued = true;
            if (first < part.rows)
                newPage();
        }
    }
    return flow;
}

} // namespace vl
