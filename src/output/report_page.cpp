/*
 * Drawing helpers shared by both reports on a logical A4 page 2100 units wide. They cover fonts
 * sized in page units, proportional column widths, single-line cells that condense rather than
 * clip, table grids, page setup, the footer rule and the loop that paints a page range onto any
 * paged device.
 */
#include "output/report_page.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace vl::report {

QFont font(int pixels, bool bold) {
    QFont f;
    f.setFamilies(
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Integer division truncates each width, so the columns may end up to one unit per column short of
// kContentWidth. Weights 1, 1, 1 give 633 each, 1899 in all, while gridRow still frames the full
// width.
std::vector<int> scaled(std::initializer_list<int> weights) {
    const int sum = std::accumulate(weights.begin(), weights.end(), 0);
    std::vector<int> w;
    for (int x : weights)
        w.push_back(x * kContentWidth / sum);
    return w;
}

void cellText(QPainter &p, const QRect &cell, const QString &text, int flags) {
    const QRect box = cell.adjusted(8, 0, -8, 0);
    const int advance = p.fontMetrics().horizontalAdvance(text);
    if (advance > box.width() && box.width() > 0) {
        p.save();
        // A box 200 wide with text 400 wide gives sx = 0.5 and a drawing rectangle 401 wide that
        // scales back onto the box. Below 0.3 the text is squeezed no further and runs past the
        // box.
        const double sx = std::max(0.3, static_cast<double>(box.width()) / advance);
        p.translate(box.left(), 0);
        p.scale(sx, 1.0);
        p.drawText(QRect(0, box.top(), static_cast<int>(box.width() / sx) + 1, box.height()),
                   (flags & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft | Qt::TextSingleLine, text);
        p.restore();
    } else {
        p.drawText(box, flags | Qt::TextSingleLine, text);
    }
}

void gridRow(QPainter &p, int top, int height, const std::vector<int> &widths) {
    QPen pen(kGrid);
    pen.setWidth(2);
    p.setPen(pen);
    int x = kMargin;
    p.drawRect(QRect(x, top, kContentWidth, height));
    for (size_t i = 0; i + 1 < widths.size(); ++i) {
        x += widths[i];
        p.drawLine(x, top, x, top + height);
    }
    p.setPen(Qt::black);
}

// The 64-bit product keeps 2100 times the device height from overflowing, and a zero width is
// treated as one.
int pageHeightFor(int deviceWidth, int deviceHeight) {
    return static_cast<int>(static_cast<int64_t>(kPageWidth) * deviceHeight / std::max(1, deviceWidth));
}

void beginPage(QPainter &p, const QRect &viewport, int pageHeight) {
    p.save();
    p.setViewport(viewport);
    p.setWindow(0, 0, kPageWidth, pageHeight);
    p.fillRect(QRect(0, 0, kPageWidth, pageHeight), Qt::white);
    p.setPen(Qt::black);
    p.setBackgroundMode(Qt::TransparentMode);
}

int footerRule(QPainter &p, int pageHeight) {
    const int top = pageHeight - kMargin - kFooterHeight + 20;
    QPen pen(kGrid);
    pen.setWidth(2);
    p.setPen(pen);
    p.drawLine(kMargin, top, kMargin + kContentWidth, top);
    p.setPen(Qt::black);
    p.setFont(font(22));
    return top;
}

bool paintPages(QPagedPaintDevice &device, int pageCount, int fromPage, int toPage,
                const std::function<void(QPainter &, const QRect &, int)> &paintPage) {
    // 0 and 0 mean all pages. A toPage of 0 or past pageCount is clamped to pageCount, and a
    // fromPage above toPage paints nothing but still begins and ends the painter.
    if (fromPage <= 0 && toPage <= 0) {
        fromPage = 1;
        toPage = pageCount;
    }
    fromPage = std::max(fromPage, 1);
    toPage = std::min(toPage <= 0 ? pageCount : toPage, pageCount);
    QPainter p;
    if (!p.begin(&device))
        return false;
    for (int page = fromPage; page <= toPage; ++page) {
        // Every page after the first asks the device for a new page; a refusal ends the job with
        // false.
        if (page > fromPage && !device.newPage())
            return false;
        paintPage(p, QRect(0, 0, device.width(), device.height()), page);
    }
    return p.end();
}

PdfSetup a4Pdf(const QString &title) {
    PdfSetup setup;
    // Zero margins make the device's full width the page's full width, so the 2100 logical units
    // span the whole sheet.
    setup.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    setup.resolution = 300;
    setup.title = title;
    return setup;
}

std::pair<int, int> printerPages(const QPrinter &printer) {
    if (printer.printRange() != QPrinter::PageRange)
        return {0, 0};
    return {printer.fromPage(), printer.toPage()};
}

} // namespace vl::report
