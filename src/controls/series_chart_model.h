// Everything a series chart shows: any number of series, their value axes, the panes those
// axes stand in, the viewport and the selected sample. Callers change it directly and then
// call update() once (or SeriesChart::updateChart(), which does that and repaints).
#pragma once

#include "controls/chart_series.h"
#include "controls/chart_viewport.h"

#include <QColor>
#include <QString>

#include <string>
#include <vector>

namespace vl {

enum class AxisSide { Left, Right };

struct ValueAxis {
    int pane = 0; // panes stack from the top, 0 first
    AxisSide side = AxisSide::Left;
    // Whether the axis carries tick labels; an axis without them still scales its series (the
    // third and later channels of a one-pane chart with a left and a right axis).
    bool labelled = true;
    // Automatic: the range covers every visible sample of the axis' series; otherwise it is
    // fixedLo..fixedHi. Either way a user's value zoom wins until Fit all.
    bool autoRange = true;
    double fixedLo = 0, fixedHi = 100;
    // An automatic range is never narrower, so a flat curve is not blown up to noise.
    double minSpan = 1;
    int minDecimals = 0; // of the tick labels
    // The automatic range also holds the alarm lines of the axis' visible series, when the
    // window shows any of their samples: the limits are part of what a live trend is watched for.
    bool coverAlarms = false;
    // Share of the automatic range added above and below it, off the round ticks, so that a
    // curve at its highest or lowest value is not hidden under the pane's frame.
    double padding = 0;
};

// The sample a double click or the owner selected; -1 for none.
struct ChartSelection {
    int series = -1;
    long sample = -1;
    bool operator==(const ChartSelection &) const = default;
};

// A moment marked on the time axis (an event of a study): a vertical line through every pane,
// its label at the top of the first one.
struct TimeMarker {
    int64_t time = 0; // ms since 1970
    QString label;
    QColor colour; // the line's; the label is in the theme's text colour, to read on any plot
};

// The automatic range for data from lo to hi: widened outward to round ticks, at least
// minSpan wide around a flat curve's value.
ValueRange autoValueRange(double lo, double hi, double minSpan);

class SeriesChartModel {
  public:
    int addSeries(ChartSeries s);
    ChartSeries &series(int i) { return series_[static_cast<size_t>(i)]; }
    const ChartSeries &series(int i) const { return series_[static_cast<size_t>(i)]; }
    int seriesCount() const { return static_cast<int>(series_.size()); }
    void removeSeries(int i);
    void clearSeries();

    int addAxis(ValueAxis a);
    ValueAxis &axis(int i) { return axes_[static_cast<size_t>(i)]; }
    const ValueAxis &axis(int i) const { return axes_[static_cast<size_t>(i)]; }
    int axisCount() const { return static_cast<int>(axes_.size()); }
    void clearAxes();
    // One more than the highest pane an axis names; at least 1.
    int paneCount() const;
    // The axis a series is drawn on: its own, or the first one when it names none that exists.
    int axisOf(int series) const;

    ChartViewport &viewport() { return viewport_; }
    const ChartViewport &viewport() const { return viewport_; }

    ChartSelection selection;
    std::vector<TimeMarker> markers;
    // strftime forms: the cursor read-out's time and the date on the time axis.
    std::string timeFormat = "%Y-%m-%d %H:%M:%S";
    std::string dateFormat = "%Y-%m-%d";

    // After changing series, axes or the window: the extent (which Follow tracks) and the
    // automatic value ranges for what is now visible. A model without axes gets one (left,
    // automatic), and a selection past its series' samples is dropped.
    void update();

  private:
    std::vector<ChartSeries> series_;
    std::vector<ValueAxis> axes_;
    ChartViewport viewport_;
};

} // namespace vl
