// Drawing of the trend chart from a TrendModel onto any QPainter: the widget's off-screen image
// (screen mode), a print page, a preview or a clipboard picture (print mode) all share it.
#pragma once

#include "controls/trend_model.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QStringList>

namespace vl {

// 0xBBGGRR as the chart's interface writes colours.
inline QColor trendColor(uint32_t bbggrr) {
    return QColor(bbggrr & 0xFF, (bbggrr >> 8) & 0xFF, (bbggrr >> 16) & 0xFF);
}
Qt::PenStyle trendPenStyle(int style);

inline TrendRect toTrendRect(const QRect &r) {
    return TrendRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
inline QRect toQRect(const TrendRect &r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

// A font whose reported line height and average character width come close to the given
// pixel sizes, whatever face fontconfig substitutes for the requested families.
QFont makeTrendLabelFont(int charWidth, int charHeight);
QFont makeTrendTitleFont(int charHeight);

struct TrendRenderTarget {
    QRect client;           // screen mode: the image rectangle
    const QRect *printRect; // print mode when set
    bool hasFocus = false;  // screen mode: draw the focus frame
};

// Draws the whole chart. In print mode every setting is saved first and restored afterwards, so
// the screen chart is unchanged. Returns true when the scroll bar should repaint over the image.
bool renderTrend(TrendModel &m, QPainter &p, const QFont &titleFont, const QFont &labelFont,
                 const TrendRenderTarget &target);

// The printed legend: every visible curve as "name(unit)" and every alarm line drawn, each with
// its colour and pen as the page shows them.
struct TrendLegendItem {
    QString text;
    uint32_t colour; // 0xBBGGRR
    Qt::PenStyle pen;
    bool curve;
};
std::vector<TrendLegendItem> trendLegendItems(const TrendModel &m);
// Lays the items out in rows across `width` in the painter's device metrics; returns the height
// they take, and draws them at `origin` when `paint` is set.
int drawTrendLegend(QPainter &p, const std::vector<TrendLegendItem> &items, const QFont &font, QPoint origin,
                    int width, bool paint);

// Formats the read-out texts for a sample, lays out the strip above the plot and draws it.
void drawTrendReadout(TrendModel &m, QPainter &p, const QFont &labelFont, int sample);

// Focus frame: two outlines outside the plot in the border colour with the blue byte set; when
// the focus goes, the inner one returns to the border colour and the outer to the margin colour.
void drawTrendFocusFrame(const TrendModel &m, QPainter &p, bool focused);

// Cursor overlay: XORs the vertical line at `column` and, when row >= 0, the horizontal line
// at `row` into the image. Drawing the same lines twice restores the image exactly.
void xorTrendCursor(const TrendModel &m, QImage &image, int column, int row);

inline constexpr uint32_t kTrendCursorColour = 0x7F8080; // 0xBBGGRR

} // namespace vl
