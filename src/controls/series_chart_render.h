// The one routine that paints a series chart onto any QPainter in a given rectangle: the
// widget's picture, a print page, the preview, a PDF and the clipboard. Around it the pure
// arithmetic it uses (layout, pixel mapping, tick texts), so that it is tested without a window.
#pragma once

#include "controls/chart_theme.h"
#include "controls/series_chart_model.h"
#include "model/time_ticks.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>

#include <vector>

namespace vl {

struct ChartStyle {
    ChartTheme theme = ChartTheme::Dark;
    // Label font. A point size scales with the device, so paper gets the same look as the screen.
    QFont font;
    // Paper: a white page and the light theme's colours whatever the screen uses.
    bool paper = false;
    // A legend under the chart naming every curve and every alarm line (paper has no read-out).
    bool legend = false;
    // A line above the plot for the cursor read-out (the screen).
    bool readoutStrip = true;
    // Of the value labels: the screen's follows the window's language, paper keeps the point.
    QChar decimalPoint = QLatin1Char('.');
};

// Curve colour of the index-th series on a theme: the record channels' colours first, then
// other hues, each readable on the theme's plot and telling apart from all before it. After
// distinctSeriesColours(theme) of them the colours repeat.
QColor seriesColour(int index, ChartTheme theme);
int distinctSeriesColours(ChartTheme theme);

// What the layout needs to know, in device pixels.
struct ChartMetrics {
    int lineHeight = 14, charWidth = 7;
    int leftLabelWidth = 0, rightLabelWidth = 0; // widest value label on each side
    int paneCount = 1;
    int legendHeight = 0;
    bool readoutStrip = true;
    int timeLabelLines = 2;
};

struct ChartLayout {
    QRect plot;               // all panes, with the gaps between them
    std::vector<QRect> panes; // top to bottom
    QRect readout;            // the cursor read-out strip above the plot (empty without one)
    QRect timeAxis;           // time labels under the plot
    QRect legend;             // under the time labels (empty without a legend)
    int maxTimeTicks = 2;     // as many time labels as fit side by side
    bool operator==(const ChartLayout &) const = default;
};

// Margins fit the widest labels; panes share the plot's height equally, a gap apart.
ChartLayout layoutChart(const QRect &rect, const ChartMetrics &m);

// Pixel mapping of the layout's plot: the column of a time, and the time of a column.
ColumnMap columnMap(const ChartLayout &layout, const TimeWindow &window);
int64_t timeAtColumn(const ChartLayout &layout, const TimeWindow &window, int x);
// Row of a value in a pane (may lie outside it), and the value at a row.
int valueRow(const QRect &pane, const ValueRange &range, double value);
double valueAtRow(const QRect &pane, const ValueRange &range, int y);
// The pane holding row y, -1 for none.
int paneAt(const ChartLayout &layout, int y);

// Number text: `decimals` places, NaN as "--", with the point unless another separator is given.
QString formatValue(double value, int decimals, QChar decimalPoint = QLatin1Char('.'));
// Local time of t (ms since the epoch) in a strftime form.
QString formatTime(int64_t t, const std::string &format);

// Value ticks of a pane `height` pixels high for a range: round steps of about three text
// lines (finer where that leaves fewer than two labels and they still fit apart), from
// model/nice_scale.h, each with the decimals its step needs.
struct ValueTick {
    double value;
    QString text;
};
std::vector<ValueTick> valueTicks(const ValueRange &range, int height, int lineHeight, int minDecimals,
                                  QChar decimalPoint = QLatin1Char('.'));

struct LegendItem {
    QString text;
    QColor colour;
    Qt::PenStyle penStyle;
    bool curve; // a curve (thick sample line) or an alarm line
};
// Every visible curve as "name (unit)", then every alarm line of those curves; on paper in the
// curves' paper colours.
std::vector<LegendItem> legendItems(const SeriesChartModel &m, bool paper = false);
// The colour a curve is drawn in: on paper its paper colour, where it has one.
QColor curveColour(const ChartSeries &s, bool paper);

// The layout renderChart gives the chart on that device.
ChartLayout chartLayoutFor(const QPaintDevice *device, const QRect &rect, const SeriesChartModel &m,
                           const ChartStyle &style);
// The time axis' round ticks for a window.
TimeTicks timeAxisTicks(const ChartLayout &layout, const TimeWindow &window, const std::string &dateFormat);

// Plot columns [first, last), in the painter's x.
struct ColumnSpan {
    int first = 0, last = 0;
};
// Paints the whole chart into rect; returns the layout it used, for hit tests. With columns,
// only those plot columns and the time axis are painted: the rest of the picture already shows
// this chart, shifted there after a pan by whole columns.
ChartLayout renderChart(QPainter &p, const QRect &rect, const SeriesChartModel &m, const ChartStyle &style,
                        const ColumnSpan *columns = nullptr);

// The cursor overlay over a rendered picture: a vertical line at column x through every pane
// and, in the read-out strip, every visible series' sample nearest that time: the first sample's
// time, then each value, with its own time where that differs.
struct ReadoutItem {
    QString text;
    QColor colour;
};
std::vector<ReadoutItem> cursorReadout(const SeriesChartModel &m, int64_t time,
                                       QChar decimalPoint = QLatin1Char('.'));
void drawCursorOverlay(QPainter &p, const ChartLayout &layout, const SeriesChartModel &m,
                       const ChartStyle &style, int x);

// The keyboard-focus frame over a rendered picture: two outlines, one and two pixels outside the
// plot, in the frame colour turned blue. Screen only; paper never has the focus.
void drawFocusFrame(QPainter &p, const ChartLayout &layout, const ChartStyle &style);
QColor focusFrameColour(const ChartStyle &style);

} // namespace vl
