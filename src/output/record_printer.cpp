/*
 * Renders the Data View printout through a begin, page, end cycle. beginPrinting builds fonts for
 * the device and the PrintLayout. printPage maps the virtual page onto the device and draws the
 * header, then a body that is either the chart or two list blocks, then the footer. endPrinting
 * drops the fonts. printJob runs this cycle over a page range on any paged device, and print
 * passes a printer's own range. printPage draws nothing unless beginPrinting succeeded first,
 * because the body font is unset until then.
 */
#include "output/record_printer.h"

#include "controls/cell_font.h"

#include "model/list_source.h"
#include "output/whole_recording_chart.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <numeric>

namespace vl {
namespace {

const QColor kBandFill(0xE6, 0xE6, 0xE6);
const QColor kTitleCellFill(0xD4, 0xD4, 0xD4);
const QColor kGridColour(0x80, 0x80, 0x80);
// Column titles are cut to this many characters before drawCellText squeezes them into their cell.
constexpr int kMaxTitleChars = 64;

// The faces named for the printout, then the metric-compatible faces fontconfig offers here.
QStringList families(const char *face) {
    const QString f = QString::fromLatin1(face);
    if (f == QLatin1String("Courier New"))
        return {f, QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")};
    return {f, QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")};
}

QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

void drawCellText(QPainter &p, const QRect &cell, const QString &text, int cw) {
    // Text sits half a letter in from each side and 4 units in from top and bottom; an empty text
    // or a box with no room draws nothing.
    const QRect box = cell.adjusted(cw / 2, 4, -(cw / 2), -4);
    if (box.width() <= 0 || box.height() <= 0 || text.isEmpty())
        return;
    // Saved and restored so the clip and the scale do not carry over to the next cell.
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    // A text wider than its cell is condensed to fit rather than cut: a clipped time or value
    // on paper is a wrong reading, not a shorter one.
    const int advance = QFontMetrics(p.font(), p.device()).horizontalAdvance(text);
    if (advance > box.width()) {
        // Squeezed horizontally, but never below 30 percent. For example an advance of 600 in a
        // 400-wide box gives sx 0.667, and the rect is widened to 400/0.667+1 = 601 so that after
        // scaling it fills the box. Anything left beyond the 30 percent limit is clipped.
        const double sx = std::max(0.3, static_cast<double>(box.width()) / advance);
        p.translate(box.left(), 0);
        p.scale(sx, 1.0);
        p.drawText(QRect(0, box.top(), static_cast<int>(box.width() / sx) + 1, box.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    } else {
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    p.restore();
}

} // namespace

void RecordPrinter::setColumns(std::span<const int> widths) {
    // Widths beyond kMaxColumns are dropped, and slots past the new count keep their earlier
    // values.
    columnCount = static_cast<int>(std::min<size_t>(widths.size(), kMaxColumns));
    std::copy_n(widths.begin(), columnCount, columnWidths.begin());
}

bool RecordPrinter::beginPrinting(QPaintDevice &device) {
    const int deviceWidth = device.width(), deviceHeight = device.height();
    if (deviceWidth <= 0 || deviceHeight <= 0)
        return false;
    // columnCount is a public field, so it is clamped again to both the maximum and the vector's
    // size before the span is taken.
    const int columns =
        std::clamp(columnCount, 0, std::min(kMaxColumns, static_cast<int>(columnWidths.size())));
    // Only the list mode counts rows; a trend, or a list that is not set, lays out with zero items
    // and therefore one page.
    const int items = (mode == PrintMode::DataList && list) ? list->rowCount() : 0;

    const BodyFontSpec spec = bodyFontSpec(mode, columns);
    const QStringList faces = families(spec.face);
    bodyFont_ = makeCellFont(faces, spec.height, spec.width, 400);
    // The chart's labels in points: the device's resolution sizes them as on the screen.
    labelFont_ = QFont();
    labelFont_->setFamilies(families("Arial"));
    labelFont_->setPointSizeF(8);

    const QFontMetrics fm(*bodyFont_, &device);
    // The advance of the letter A and the font height on this device are the units for every
    // margin, row and column.
    layout_ = computePrintLayout(mode, fm.horizontalAdvance(QLatin1Char('A')), fm.height(), deviceWidth,
                                 deviceHeight, items, std::span<const int>(columnWidths.data(), columns));
    return true;
}

void RecordPrinter::endPrinting() {
    bodyFont_.reset();
    labelFont_.reset();
}

void RecordPrinter::printPage(QPainter &p, int page) {
    if (!bodyFont_)
        return;
    const PrintLayout &l = layout_;
    const int cw = l.cw, ch = l.ch;
    // The page width less 28 letters: 16 on the left, set by the window origin below, and 12 on
    // the right.
    const int w = l.contentWidth();
    p.save();
    p.setFont(*bodyFont_);
    // Logical page onto the printable area, x and y scaled independently; content (0, 0) sits
    // 16 letters in from the left and 5 lines down from the top.
    p.setViewport(0, 0, l.deviceWidth, l.deviceHeight);
    p.setWindow(-16 * cw, -5 * ch, l.pageWidth, l.pageHeight);

    drawHeader(p, w);
    // The body runs from 7 lines down, below the title and band, to 13 lines above the page
    // bottom, where the footer starts.
    const QRect body(QPoint(0, 7 * ch), QPoint(w - 1, l.pageHeight - 13 * ch - 1));
    if (l.mode == PrintMode::Trend) {
        // A trend without hasChart or without a chart prints the header and footer around an empty
        // body.
        if (hasChart && chart)
            paintChartOnPaper(p, body, *chart, *labelFont_);
    } else {
        drawListPage(p, body, page);
    }
    drawFooter(p, w, page);
    p.restore();
}

void RecordPrinter::drawHeader(QPainter &p, int w) {
    const int cw = layout_.cw, ch = layout_.ch;
    p.save();
    p.setBackgroundMode(Qt::TransparentMode);
    p.setPen(Qt::black);
    const BodyFontSpec spec = bodyFontSpec(layout_.mode, std::clamp(columnCount, 0, kMaxColumns));
    // The title uses the body font spec at twice its height and width.
    p.setFont(makeCellFont(families(spec.face), 2 * spec.height, 2 * spec.width, 400));
    const QString title =
        QStringLiteral("Measurement ") +
        (layout_.mode == PrintMode::DataList ? QStringLiteral("Data Records") : QStringLiteral("Data Trend"));
    p.drawText(QRect(0, ch, w, 3 * ch), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, title);

    // The band lies between the title and the body; for example ch 40 fills y 170 to 269.
    const QRect band(QPoint(0, 4 * ch + ch / 4), QPoint(w - 1, 7 * ch - ch / 4 - 1));
    p.fillRect(band, kBandFill);
    p.setFont(*bodyFont_);
    const int left = band.left() + cw / 2, width = band.width() - 2 * (cw / 2);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    // A single info line is centred in a rect three lines high less 8; with a second line, each
    // line gets 1.5 lines.
    if (infoLine2.isEmpty()) {
        p.drawText(QRect(left, band.top(), width, 3 * ch - 8), flags, infoLine1);
    } else {
        p.drawText(QRect(left, band.top(), width, 3 * ch / 2), flags, infoLine1);
        p.drawText(QRect(left, band.top() + 3 * ch / 2, width, 3 * ch / 2 - 8), flags, infoLine2);
    }
    p.restore();
}

void RecordPrinter::drawListPage(QPainter &p, const QRect &body, int page) {
    const int cw = layout_.cw;
    const PageRows rows = pageRows(layout_.rowsPerBlock, layout_.itemCount, page);
    // Each block gets half the body less half a letter, and the right block starts half a letter
    // past the body's middle.
    const int half = (body.right() + 1 - body.left()) / 2 - cw / 2;
    drawBlock(p, body.left(), body.top(), rows.left);
    drawBlock(p, body.left() + half + cw, body.top(), rows.right);
}

void RecordPrinter::drawBlock(QPainter &p, int left, int top, BlockRows rows) {
    const int cw = layout_.cw, rh = layout_.rowHeight;
    const std::vector<int> &widths = layout_.printedWidths;
    const int columns = static_cast<int>(widths.size());
    p.save();
    p.setBackgroundMode(Qt::TransparentMode);
    p.setPen(Qt::black);
    p.setFont(*bodyFont_);

    // Row 0 of each block is the grey title row; columns the list does not have get an empty
    // title.
    int x = left;
    for (int c = 0; c < columns; ++c) {
        const QRect cell(x, top, widths[c], rh);
        p.fillRect(cell, kTitleCellFill);
        const QString title =
            list && c < list->columnCount() ? fromUtf8(list->header(c)).left(kMaxTitleChars) : QString();
        drawCellText(p, cell, title, cw);
        x += widths[c];
    }
    // Data rows stop early if the list has fewer rows than were laid out, but the grid below still
    // spans rows.count rows.
    const int listColumns = list ? std::min(columns, list->columnCount()) : 0;
    for (int i = 0; i < rows.count; ++i) {
        const int row = rows.first + i;
        if (!list || row >= list->rowCount())
            break;
        x = left;
        const int y = top + (i + 1) * rh;
        for (int c = 0; c < listColumns; ++c) {
            drawCellText(p, QRect(x, y, widths[c], rh), fromUtf8(list->cell(row, c)), cw);
            x += widths[c];
        }
    }

    QPen grid(kGridColour);
    grid.setWidth(2);
    p.setPen(grid);
    // The grid is drawn after the text so its lines lie on top. It has rows.count + 2 horizontal
    // lines framing the title row and each data row, so an empty block still shows a framed title
    // row.
    const int right = left + std::accumulate(widths.begin(), widths.end(), 0);
    const int bottom = top + (rows.count + 1) * rh;
    for (int k = 0; k <= rows.count + 1; ++k)
        p.drawLine(left, top + k * rh, right, top + k * rh);
    int vx = left;
    p.drawLine(vx, top, vx, bottom);
    for (int c = 0; c < columns; ++c) {
        vx += widths[c];
        p.drawLine(vx, top, vx, bottom);
    }
    p.restore();
}

void RecordPrinter::drawFooter(QPainter &p, int w, int page) {
    const int ch = layout_.ch;
    p.save();
    // The footer origin is 13 lines above the virtual page bottom; a rule is drawn one line below
    // it, and the text half a line below the rule.
    p.translate(0, layout_.pageHeight - 13 * ch);
    QRect r(0, ch, w, 8 * ch);
    p.setPen(Qt::black);
    p.drawLine(r.left(), r.top(), r.left() + w, r.top());
    QFont bold = *bodyFont_;
    bold.setWeight(QFont::Bold);
    p.setFont(bold);
    p.setBackgroundMode(Qt::TransparentMode);
    r.translate(0, ch / 2);
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, footerText);
    // The page number is right-aligned in the same rect as the left-aligned footer text, counting
    // against the layout's page total.
    p.drawText(r, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine,
               QString::fromStdString(printPageText(page, layout_.pages)));
    p.restore();
}

bool RecordPrinter::printJob(QPagedPaintDevice &device, int fromPage, int toPage) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    if (!beginPrinting(device)) {
        painter.end();
        return false;
    }
    // A bound of zero or less means the whole job. Otherwise the bounds are clamped to 1..maxPage,
    // so a range that starts past the end draws nothing and still returns true.
    if (fromPage <= 0 || toPage <= 0) {
        fromPage = 1;
        toPage = maxPage();
    }
    fromPage = std::max(fromPage, 1);
    toPage = std::min(toPage, maxPage());
    for (int page = fromPage; page <= toPage; ++page) {
        // A new page is started only between pages, so the first page uses the one the painter
        // began on.
        if (page != fromPage)
            device.newPage();
        printPage(painter, page);
    }
    painter.end();
    endPrinting();
    return true;
}

bool RecordPrinter::print(QPrinter &printer) {
    // runPrintCommand resets the printer's range to 0, 0 after its dialog, which printJob reads as
    // all pages.
    return printJob(printer, printer.fromPage(), printer.toPage());
}

} // namespace vl
