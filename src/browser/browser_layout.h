// Geometry and tables of the Data View that need no window: dialog-unit mapping, the pane
// arrangement, the legend rows of each model, the legend pitch and the zoom steps. The view
// only applies what these return, so each rule is tested on its own.
#pragma once

#include "controls/chart_theme.h"
#include "model/record_table.h"

#include <QRect>
#include <qnamespace.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vl {

// Sizes of the form in dialog units of its 7-point face: 4 units across a 6-pixel average
// character and 8 units down a 12-pixel line.
constexpr int kDluBaseX = 6;
constexpr int kDluBaseY = 12;
int dluX(int x);
int dluY(int y);

// Rectangle from left, top and exclusive right, bottom edges.
inline QRect rectLTRB(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

// No pane is made narrower or lower than this.
constexpr int kPaneMinimum = 120;

// Which panes show and which way they are split. Both chosen: the lists beside the chart
// (layoutMode 0, the lists above each other) or above it (1, the lists side by side). Only
// the trend: the chart alone, one pane per series. Only the list: the lists side by side.
// Neither: every pane is hidden, since a pane left on screen would belong to no check box.
struct PaneArrangement {
    bool listsShown = false;
    bool chartShown = false;
    bool multiPane = false;
    Qt::Orientation panes = Qt::Horizontal; // the lists against the chart
    Qt::Orientation lists = Qt::Horizontal; // the record list against the parameter list
};
PaneArrangement paneArrangement(bool showList, bool showTrend, int layoutMode);

// Row pitch of the channel check boxes from the first and third box, in the arithmetic of the
// original form (exact for evenly spaced boxes).
int checkPitch(const QRect &first, const QRect &third);

enum class LegendPen { Solid, Dot, Dash, DashDotDot };
struct LegendEntry {
    int entry; // 0..14
    std::string text;
    uint32_t colour; // 0xBBGGRR
    LegendPen pen;
};
// The legend rows of a model in entry order; names of entries 0..7 come from the channel tables.
std::vector<LegendEntry> legendEntries(int devType, const ChannelTables &channels);
// Rows the legend frame is sized for.
int legendRows(int devType);
// Entries of the zoom boxes.
extern const char *const kXZoomEntries[7];
extern const char *const kYZoomEntries[7];
constexpr int kXZoomRestore = 3;
constexpr int kYZoomRestore = 0;

// Visible time span (ms) of X-zoom entry 0..6 for a selection `wholeSpan` ms long: 1x shows
// all of it, zooming out shows no more than that, zooming in no less than a second. The tick
// step is the time axis' own (round clock steps).
int64_t xZoomSpan(int entry, int64_t wholeSpan);
// Zoom factor of Y-zoom entry 0..6.
float yZoomFactor(int entry);

// The range of a value axis at a Y zoom: at 1x the axis range itself; zoomed in, a range
// 1/factor as tall centred on the middle of the data in view (dataLo > dataHi when there is
// none: then on the axis' middle), so the curve stays on the plot. The step is a nice one for
// the given number of divisions.
struct YZoomRange {
    double lo, hi, step;
};
YZoomRange yZoomRange(double axisMin, double axisMax, double dataLo, double dataHi, double factor,
                      int divisions);

} // namespace vl
