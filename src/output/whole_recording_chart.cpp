#include "output/whole_recording_chart.h"

#include "controls/chart_theme.h"
#include "controls/trend_chart.h"
#include "model/trend_fill.h"

#include <algorithm>

namespace vl {
namespace {

int penOf(AlarmPen pen) {
    switch (pen) {
    case AlarmPen::Dot:
        return kPenDot;
    case AlarmPen::Dash:
        return kPenDash;
    case AlarmPen::DashDotDot:
        return kPenDashDotDot;
    }
    return kPenSolid;
}

} // namespace

void fillWholeRecordingChart(TrendChart &w, const RecordTable &table, const MeterParam &block) {
    const int n = table.rowCount();
    w.setRedraw(false);
    w.setLabelFont(7, 14);
    w.setTimeAxis(true, "%m-%d-%y %H:%M:%S");
    w.state().labelLines = 2;
    w.state().marginBottom = 2 * w.state().charHeight + 4;
    const int floats[kChannelCount] = {3, 3, 3, 3, 3, 3, 3, 3};
    w.setDataSize(kChannelCount, n, floats);
    for (int ch = 0; ch < kChannelCount; ++ch) {
        w.selectSeries(ch);
        w.setSeriesPen(1, kPenSolid);
        w.setNames(ch, table.channels.names[ch].c_str(), table.channels.units[ch].c_str());
        w.setColour(ch, channelColour(ch, ChartTheme::Light));
        for (int r = 0; r < n; ++r)
            w.setValue(r, table.values[r][ch]);
    }
    for (int r = 0; r < n; ++r)
        w.setXPos(r, table.times[r]);

    const TrendFill f = computeTrendFill(table, block, {}, initialAxisMax());
    w.setXRange(0, f.xFullMax);
    // The whole test on paper rather than the first screenful.
    w.setSpan(static_cast<int>(f.xFullMax));
    w.setXTickStep(std::max(f.xFullMax / 6, 1.0f));
    w.setDualAxis(true);
    w.setAxisSeries(0, f.leftAxisSeries);
    w.setAxisSeries(1, f.rightAxisSeries);
    for (const AlarmLines &a : f.alarms) {
        const float values[2] = {a.low, a.high};
        const uint32_t colours[2] = {static_cast<uint32_t>(a.lowColor), static_cast<uint32_t>(a.highColor)};
        const int styles[2] = {penOf(a.lowPen), penOf(a.highPen)};
        const std::string names[2] = {a.lowName, a.highName};
        w.setAlarms(a.channel, values, colours, styles, names);
        w.enableAlarms(a.channel, a.showLow, a.showHigh);
    }
    w.setPlotBackground(0);
    for (int ch = 0; ch < kChannelCount; ++ch) {
        w.setPaneBackground(ch, 0);
        w.selectSeries(ch);
        w.setSeriesRange(ch, f.axisMin[ch], f.axisMax[ch]);
        float step = (f.axisMax[ch] - f.axisMin[ch]) / 5;
        if (step > 20)
            step = 5 * static_cast<float>(static_cast<int>(step / 5));
        w.setTickStep(ch, step);
    }
    const std::vector<int> shown = channelSlots(table.devType);
    for (int ch = 0; ch < kChannelCount; ++ch)
        w.setSeriesVisible(ch, std::find(shown.begin(), shown.end(), ch) != shown.end());
    w.setMinYSpan(0, 1.0f);
    w.setRedraw(true);
}

} // namespace vl
