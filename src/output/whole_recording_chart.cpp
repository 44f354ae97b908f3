/*
 * Turns a record table into the series and value axes of a SeriesChartModel, then arranges and
 * paints them. fillRecordingChart clears the model, takes each channel's 1x range from
 * computeTrendFill (or initialAxisMax for an empty table), builds one series and one fixed axis
 * per channel, widens an axis whose samples fall outside it, and attaches the alarm lines. It then
 * runs applyRecordingTheme and arrangeRecordingPanes before fitting the whole recording in view.
 * arrangeRecordingPanes can run again later with the returned fill, because it resets every axis
 * before regrouping. paintChartOnPaper draws a finished model in the light paper style.
 */
#include "output/whole_recording_chart.h"

#include "controls/series_chart_render.h"
#include "model/trend_fill.h"

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vl {
namespace {

// The packed value holds red in the low byte, green in the next and blue in the third, so 0x0000FF
// gives pure red.
QColor colourOf(uint32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Any pen not listed in the switch falls through to a solid line.
Qt::PenStyle penOf(AlarmPen pen) {
    switch (pen) {
    case AlarmPen::Dot:
        return Qt::DotLine;
    case AlarmPen::Dash:
        return Qt::DashLine;
    case AlarmPen::DashDotDot:
        return Qt::DashDotDotLine;
    }
    return Qt::SolidLine;
}

} // namespace

RecordingChartFill fillRecordingChart(SeriesChartModel &m, const RecordTable &table, const MeterParam &block,
                                      ChartTheme theme) {
    m.clearSeries();
    m.clearAxes();
    RecordingChartFill out;
    // With no rows, out.axisMin stays all zeros from its zero-initialisation and only axisMax
    // takes initialAxisMax().
    const int n = table.rowCount();
    TrendFill fill;
    if (n > 0) {
        fill = computeTrendFill(table, block, {}, initialAxisMax());
        out.axisMin = fill.axisMin;
        out.axisMax = fill.axisMax;
    } else {
        out.axisMax = initialAxisMax();
    }

    // Each time is widened to int64_t before the multiplication by 1000, so a value such as
    // 3,000,000 gives 3,000,000,000 instead of overflowing 32 bits.
    std::vector<int64_t> times(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        times[static_cast<size_t>(r)] = int64_t{table.times[static_cast<size_t>(r)]} * 1000;
    // Hidden channels still get a series and an axis. Series index therefore always equals channel
    // index, which m.series(a.channel) below relies on.
    const std::vector<int> shown = channelSlots(table.devType);
    for (int ch = 0; ch < kChannelCount; ++ch) {
        ChartSeries s;
        s.name = QString::fromStdString(table.channels.names[static_cast<size_t>(ch)]);
        s.unit = QString::fromStdString(table.channels.units[static_cast<size_t>(ch)]);
        // As the list heads the channel's column.
        s.legendText = s.unit.isEmpty() ? s.name : s.name + QLatin1Char('(') + s.unit + QLatin1Char(')');
        s.penWidth = 2;
        // This is provisional; arrangeRecordingPanes points the series at its scale's owner axis.
        s.axis = ch;
        s.visible = std::find(shown.begin(), shown.end(), ch) != shown.end();
        // The digits of the list; the general format of CO2 reads as whole numbers.
        s.decimals = std::max(0, channelDecimals(ch, table.devType, table.units));
        std::vector<float> values(static_cast<size_t>(n));
        // Starting at +inf and -inf means a channel with no finite sample keeps lo > hi, which
        // skips the widening below.
        float lo = INFINITY, hi = -INFINITY;
        for (int r = 0; r < n; ++r) {
            const float v = table.values[static_cast<size_t>(r)][static_cast<size_t>(ch)];
            values[static_cast<size_t>(r)] = v;
            if (std::isfinite(v)) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
        s.setSamples(times, std::move(values));
        m.addSeries(std::move(s));

        ValueAxis a;
        a.autoRange = false;
        a.fixedLo = out.axisMin[static_cast<size_t>(ch)];
        a.fixedHi = out.axisMax[static_cast<size_t>(ch)];
        // The 1x range is the rule's, unless a sample lies outside it: then the axis grows to
        // round values that hold it.
        if (lo <= hi && (lo < a.fixedLo || hi > a.fixedHi)) {
            const ValueRange r = autoValueRange(std::min<double>(lo, a.fixedLo), std::max<double>(hi, a.fixedHi), 1);
            a.fixedLo = std::min(a.fixedLo, r.lo);
            a.fixedHi = std::max(a.fixedHi, r.hi);
            out.axisMin[static_cast<size_t>(ch)] = static_cast<float>(a.fixedLo);
            out.axisMax[static_cast<size_t>(ch)] = static_cast<float>(a.fixedHi);
        }
        m.addAxis(a);
    }
    // Alarm lines for a channel outside 0..kChannelCount-1 are dropped, so m.series is never
    // indexed past the series added above.
    for (const AlarmLines &a : fill.alarms) {
        if (a.channel < 0 || a.channel >= kChannelCount)
            continue;
        ChartSeries &s = m.series(a.channel);
        if (a.showLow)
            s.alarms.push_back({a.low, colourOf(static_cast<uint32_t>(a.lowColor)), penOf(a.lowPen),
                                QString::fromStdString(a.lowName)});
        if (a.showHigh)
            s.alarms.push_back({a.high, colourOf(static_cast<uint32_t>(a.highColor)), penOf(a.highPen),
                                QString::fromStdString(a.highName)});
    }
    applyRecordingTheme(m, theme);
    arrangeRecordingPanes(m, out, false);
    m.selection = {};
    m.viewport().setFollow(false);
    m.viewport().clearHistory();
    m.update();
    // The whole test in view.
    m.viewport().fitAll();
    m.update();
    return out;
}

void applyRecordingTheme(SeriesChartModel &m, ChartTheme theme) {
    // The loop is bounded by both seriesCount and kChannelCount, so a model with fewer series is
    // only partly coloured. paperColour is always the light theme's.
    for (int ch = 0; ch < m.seriesCount() && ch < kChannelCount; ++ch) {
        m.series(ch).colour = colourOf(channelColour(ch, theme));
        m.series(ch).paperColour = colourOf(channelColour(ch, ChartTheme::Light));
    }
}

void arrangeRecordingPanes(SeriesChartModel &m, const RecordingChartFill &fill, bool multiPane) {
    const int n = std::min(m.axisCount(), m.seriesCount());
    // Curves of one unit and one 1x range (a temperature and its dew point) share one scale;
    // every other curve gets its own, labelled, so no value is read against another's numbers.
    std::vector<std::vector<int>> scales;
    // Every axis is reset first, so a new arrangement (for example after switching multiPane)
    // keeps no pane or label from the previous one. Hidden channels end on pane 0, left side,
    // unlabelled.
    for (int ch = 0; ch < n; ++ch) {
        ChartSeries &s = m.series(ch);
        s.axis = ch;
        ValueAxis &a = m.axis(ch);
        a.pane = 0;
        a.side = AxisSide::Left;
        a.labelled = false;
        if (!s.visible)
            continue;
        // With multiPane this is always false, so each visible channel opens its own scale.
        // Otherwise the ranges must match exactly: a temperature and a dew point, both °C with the
        // same 1x range, share a scale.
        auto sameScale = [&](const std::vector<int> &scale) {
            const auto first = static_cast<size_t>(scale.front());
            const auto c = static_cast<size_t>(ch);
            return !multiPane && m.series(scale.front()).unit == s.unit && fill.axisMin[first] == fill.axisMin[c] &&
                   fill.axisMax[first] == fill.axisMax[c];
        };
        const auto shared = std::find_if(scales.begin(), scales.end(), sameScale);
        if (shared != scales.end())
            shared->push_back(ch);
        else
            scales.push_back({ch});
    }
    // Two scales fit one pane, left and right; more get a pane each, top to bottom in channel order.
    const bool onePane = !multiPane && scales.size() <= 2;
    for (size_t k = 0; k < scales.size(); ++k) {
        // The first channel of a scale owns it. Only the owner's axis is labelled and placed; the
        // other members draw against it, and their own axes stay unlabelled.
        const int owner = scales[k].front();
        ValueAxis &a = m.axis(owner);
        a.labelled = true;
        a.pane = onePane ? 0 : static_cast<int>(k);
        a.side = onePane && k == 1 ? AxisSide::Right : AxisSide::Left;
        for (int ch : scales[k])
            m.series(ch).axis = owner;
    }
}

void paintChartOnPaper(QPainter &p, const QRect &rect, const SeriesChartModel &m, const QFont &font) {
    // In device pixels, where the renderer sizes its point-size font and widens its pens for the
    // device's resolution.
    const QRect deviceRect = p.combinedTransform().mapRect(rect);
    ChartStyle style;
    style.theme = ChartTheme::Light;
    style.paper = true;
    style.legend = true;
    style.readoutStrip = false;
    style.font = font;
    p.save();
    p.setViewTransformEnabled(false);
    p.setWorldTransform(QTransform());
    renderChart(p, deviceRect, m, style);
    p.restore();
}

} // namespace vl
