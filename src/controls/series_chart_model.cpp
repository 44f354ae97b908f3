/*
 * Keeps the chart's series and axes and recomputes what they need. Removing series keeps the
 * selection pointing at the same series. update() first repairs axes and selection, then gives the
 * viewport the time extent of all visible non-empty series. It then sets each axis's range, either
 * its fixed bounds or an automatic range. The automatic range is built from the samples of the
 * axis's visible series inside the current window, plus their alarm lines, then rounded and
 * padded.
 */
#include "controls/series_chart_model.h"

#include "model/nice_scale.h"

#include <algorithm>
#include <cmath>

namespace vl {

namespace {

// Round ticks of an automatic range: about five steps whatever the pane's height, so that the
// range does not change when the window is resized.
constexpr int kAutoDivisions = 5;

} // namespace

ValueRange autoValueRange(double lo, double hi, double minSpan) {
    if (!std::isfinite(lo) || !std::isfinite(hi) || hi < lo)
        return {};
    // A flat or narrow span is widened about its middle: lo = hi = 5 with minSpan 1 gives
    // 4.5..5.5, which niceRange then rounds outward.
    if (hi - lo < minSpan) {
        const double mid = lo + (hi - lo) / 2;
        lo = mid - minSpan / 2;
        hi = mid + minSpan / 2;
    }
    const NiceRange r = niceRange(lo, hi, kAutoDivisions);
    return {r.lo, r.hi, false};
}

int SeriesChartModel::addSeries(ChartSeries s) {
    series_.push_back(std::move(s));
    return seriesCount() - 1;
}

void SeriesChartModel::removeSeries(int i) {
    if (i < 0 || i >= seriesCount())
        return;
    series_.erase(series_.begin() + i);
    // The selection indexes series by position, so removing an earlier series moves it down by
    // one; removing the selected series drops it.
    if (selection.series == i)
        selection = {};
    else if (selection.series > i)
        --selection.series;
}

void SeriesChartModel::clearSeries() {
    series_.clear();
    selection = {};
}

int SeriesChartModel::addAxis(ValueAxis a) {
    axes_.push_back(a);
    return axisCount() - 1;
}

void SeriesChartModel::clearAxes() {
    axes_.clear();
}

int SeriesChartModel::paneCount() const {
    int n = 1;
    for (const ValueAxis &a : axes_)
        n = std::max(n, a.pane + 1);
    return n;
}

int SeriesChartModel::axisOf(int series) const {
    const int a = this->series(series).axis;
    return a >= 0 && a < axisCount() ? a : 0;
}

void SeriesChartModel::update() {
    if (axes_.empty())
        axes_.push_back(ValueAxis{});
    for (ValueAxis &a : axes_)
        a.pane = std::max(a.pane, 0);
    // The short-circuit keeps series() from being called with an out-of-range index.
    if (selection.series >= seriesCount() || selection.series < 0 ||
        selection.sample >= static_cast<long>(series(selection.series).size()))
        selection = {};

    TimeWindow extent;
    bool any = false;
    for (const ChartSeries &s : series_) {
        if (!s.visible || s.empty())
            continue;
        // The first series found seeds the extent, so the default window's values never enter the
        // min/max.
        extent.start = any ? std::min(extent.start, s.firstTime()) : s.firstTime();
        extent.end = any ? std::max(extent.end, s.lastTime()) : s.lastTime();
        any = true;
    }
    viewport_.setAxisCount(axes_.size());
    viewport_.setExtent(extent, any);

    // Read after setExtent, so the ranges are for the window as the new extent left it.
    const TimeWindow w = viewport_.window();
    for (int a = 0; a < axisCount(); ++a) {
        const ValueAxis &ax = axes_[static_cast<size_t>(a)];
        if (!ax.autoRange) {
            viewport_.setAutoRange(static_cast<size_t>(a), ax.fixedLo, ax.fixedHi);
            continue;
        }
        double lo = 0, hi = 0;
        bool found = false;
        for (int i = 0; i < seriesCount(); ++i) {
            const ChartSeries &s = series(i);
            double l, h;
            if (!s.visible || axisOf(i) != a || !s.valueRange(s.rangeBetween(w.start, w.end), &l, &h))
                continue;
            lo = found ? std::min(lo, l) : l;
            hi = found ? std::max(hi, h) : h;
            found = true;
        }
        // Alarm lines widen the range only when the window shows samples, so they alone never set
        // an axis's range.
        for (int i = 0; found && ax.coverAlarms && i < seriesCount(); ++i) {
            const ChartSeries &s = series(i);
            if (!s.visible || axisOf(i) != a)
                continue;
            for (const AlarmLine &line : s.alarms) {
                if (!std::isfinite(line.value))
                    continue;
                lo = std::min(lo, line.value);
                hi = std::max(hi, line.value);
            }
        }
        // A window without samples keeps the range it had, so panning through a gap does not
        // make the axis jump.
        if (found) {
            const ValueRange r = autoValueRange(lo, hi, ax.minSpan);
            // Padding is a share of the rounded range: 0..10 with padding 0.05 becomes -0.5..10.5;
            // a negative padding counts as zero.
            const double pad = std::max(ax.padding, 0.0) * (r.hi - r.lo);
            viewport_.setAutoRange(static_cast<size_t>(a), r.lo - pad, r.hi + pad);
        }
    }
}

} // namespace vl
