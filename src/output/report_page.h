// The A4 page both reports are drawn on: its logical units (0.1 mm across an A4 width, the height
// following the device's aspect), type, colours, table cells, the footer's rule and the page loop
// that PDF, print and preview share.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "output/pdf_file.h"

#include <functional>
#include <initializer_list>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace vl::report {

constexpr int kPageWidth = 2100;
constexpr int kMargin = 100;
constexpr int kContentWidth = kPageWidth - 2 * kMargin;
constexpr int kFooterHeight = 110;

inline const QColor kGrid{128, 128, 128};
inline const QColor kHeaderFill{0xE6, 0xE6, 0xE6};
inline const QColor kOkFill{0xDF, 0xF2, 0xDF}, kOkText{0x1B, 0x6E, 0x20};
inline const QColor kAlarmFill{0xF8, 0xDC, 0xDC}, kAlarmText{0xB0, 0x16, 0x16};

// The reports' sans type at a size in page units.
QFont font(int pixels, bool bold = false);
// Column widths in proportion to the weights, across the content width.
std::vector<int> scaled(std::initializer_list<int> weights);
// A cell's text, single line; a text wider than its cell is condensed rather than cut, since a
// clipped value is a wrong one.
void cellText(QPainter &p, const QRect &cell, const QString &text,
              int flags = Qt::AlignLeft | Qt::AlignVCenter);
// The grid of one table row: its frame and the lines between the columns.
void gridRow(QPainter &p, int top, int height, const std::vector<int> &widths);
// The logical page height of a device of that size.
int pageHeightFor(int deviceWidth, int deviceHeight);
// Starts a page: saves the painter, maps the page's logical units onto the viewport and paints
// the page white, with a black pen over a transparent background. The caller restores.
void beginPage(QPainter &p, const QRect &viewport, int pageHeight);
// The rule above the footer of a page that tall; returns the footer's top, with the footer's
// type and a black pen set.
int footerRule(QPainter &p, int pageHeight);
// Paints pages fromPage..toPage of pageCount (0 and 0: all), a new page between them; false
// when the device refuses a page.
bool paintPages(QPagedPaintDevice &device, int pageCount, int fromPage, int toPage,
                const std::function<void(QPainter &, const QRect &, int)> &paintPage);

// The PDF both reports write: A4 portrait, no margins, 300 dpi, under that title.
PdfSetup a4Pdf(const QString &title);
// The first and last page the printer's dialog asked for; 0 and 0 for all.
std::pair<int, int> printerPages(const QPrinter &printer);

} // namespace vl::report
