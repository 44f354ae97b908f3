// Eight channels of a full logger test (32512 samples), shaped like what the record browser
// feeds the chart; shared by the demo program, the tests and the benchmark.
#pragma once

#include "controls/trend_chart.h"

#include <cmath>
#include <cstdint>

namespace vl::demo {

inline constexpr int kDemoSamples = 32512;
inline constexpr int kDemoSpikeSample = 20001; // one sample far above channel 0's alarm line
inline constexpr int32_t kDemoStart = 1700000000;
inline constexpr int kDemoInterval = 60;

struct DemoChannel {
    const char *name, *unit;
    float yMax, step;
    uint32_t colour;
};

inline constexpr DemoChannel kDemoChannels[8] = {
    {"Temp", "C", 100, 10, 0x0000FF},   {"RH", "%", 100, 10, 0x008000},
    {"DewP", "C", 100, 10, 0xFF0000},   {"Press", "hPa", 1500, 150, 0x800080},
    {"Flow", "m/s", 8, 0.8f, 0x008080}, {"Sound", "dB", 150, 15, 0xFF00FF},
    {"Dens", "g/m3", 10, 1, 0x404040},  {"CO2", "ppm", 10000, 1000, 0x0080FF}};

inline float demoValue(int ch, int i) {
    const double t = i / 500.0;
    // A cheap deterministic jitter so that many samples share one pixel column.
    const double noise = ((i * 2654435761u) >> 16 & 0xFF) / 255.0 - 0.5;
    switch (ch) {
    case 0:
        return i == kDemoSpikeSample ? 85.0f : static_cast<float>(22 + 6 * std::sin(t) + noise);
    case 1:
        return static_cast<float>(55 + 20 * std::sin(t * 0.7 + 1) + 2 * noise);
    case 2:
        return static_cast<float>(12 + 5 * std::sin(t) + noise);
    case 3:
        return static_cast<float>(1013 + 15 * std::sin(t * 0.2) + 3 * noise);
    case 4:
        return static_cast<float>(3 + 2 * std::sin(t * 3) + 0.3 * noise);
    case 5:
        return static_cast<float>(60 + 20 * std::sin(t * 1.7) + 5 * noise);
    case 6:
        return static_cast<float>(1.2 + 0.05 * std::sin(t) + 0.01 * noise);
    default:
        return static_cast<float>(800 + 400 * std::sin(t * 0.5) + 50 * noise);
    }
}

// Fills and configures the chart the way the record browser does for a loaded test.
inline void fillDemoTrend(TrendChart &w, int n = kDemoSamples, bool panes = false) {
    const int floats[8] = {3, 3, 3, 3, 3, 3, 3, 3};
    w.setRedraw(false);
    w.setLabelFont(7, 14);
    w.setTimeAxis(true, "%m-%d-%y %H:%M:%S");
    w.state().labelLines = 2;
    w.state().marginBottom = 2 * w.state().charHeight + 4;
    w.state().dblClickSelect = true;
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
