// The chart the record browser fed before the series chart, with the demo channels.
#pragma once

#include "controls/demo_series.h"
#include "controls/trend_chart.h"

#include <algorithm>

namespace vl::demo {

// Fills and configures the chart the way the record browser does for a loaded test.
inline void fillDemoTrend(TrendChart &w, int n = kDemoSamples, bool panes = false) {
    const int floats[8] = {3, 3, 3, 3, 3, 3, 3, 3};
    // Redrawing is off while the chart is set up, so the setters below only queue refreshes and
    // setRedraw(true) at the end draws once.
    w.setRedraw(false);
    w.setLabelFont(7, 14);
    w.setTimeAxis(true, "%m-%d-%y %H:%M:%S");
    w.state().labelLines = 2;
    // The bottom margin is recomputed because the constructor derived it from the earlier
    // labelLines; with 14-pixel cells it comes to 32.
    w.state().marginBottom = 2 * w.state().charHeight + 4;
    w.state().dblClickSelect = true;
    // Sizing comes before any setValue or setXPos, which write into the buffers it makes.
    w.setDataSize(8, n, floats);
    const int widths[9] = {18, 8, 8, 7, 10, 10, 8, 8, 8};
    w.setFixedWidths(true);
    w.setReadoutWidths(9, widths);
    w.setReadoutDecimals(-1, 0);
    for (int ch = 0; ch < 8; ++ch) {
        const DemoChannel &c = kDemoChannels[ch];
        w.selectSeries(ch);
        w.setSeriesPen(1, kPenSolid);
        w.setNames(ch, c.name, c.unit);
        w.setColour(ch, c.colour);
        w.setReadoutDecimals(ch, ch == 7 ? 0 : 1);
        w.setSeriesRange(ch, 0, c.yMax);
        w.setTickStep(ch, c.step);
        for (int i = 0; i < n; ++i)
            w.setValue(i, demoValue(ch, i));
    }
    for (int i = 0; i < n; ++i)
        w.setXPos(i, kDemoStart + i * kDemoInterval);
    // At least 6, so even a one-sample test gets a range of 0 to 6 with a tick every unit.
    const int m = std::max(n - 1, 6);
    w.setXRange(0, static_cast<float>(m));
    w.setSpan(m);
    w.setXTickStep(static_cast<float>(std::max(m / 6, 1)));
    const float alarms[2] = {5.0f, 40.0f};
    const uint32_t colours[2] = {0xFF8000, 0x0000C0};
    const int styles[2] = {kPenDash, kPenDash};
    w.setAlarms(0, alarms, colours, styles);
    w.enableAlarms(0, true, true);
    w.setDualAxis(true);
    w.setAxisSeries(0, 0);
    w.setAxisSeries(1, 1);
    w.setShowTitles(panes);
    w.setMultiPane(panes);
    w.setRedraw(true);
}

} // namespace vl::demo
