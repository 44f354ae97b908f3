// Eight channels of a full logger test (32512 samples), shaped like a record the Data View
// shows: the values, and a series chart filled with them. Shared by the demo programs, the
// tests and the benchmarks.
#pragma once

#include "controls/series_chart_model.h"

#include <cmath>
#include <cstdint>
#include <vector>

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

// Fills the model with the first n samples of the eight channels, a minute apart, each on an
// automatic axis of its own in one pane (channel 0 left, 1 right), with channel 0's alarm lines,
// and shows them all.
inline void fillDemoSeries(SeriesChartModel &m, int n = kDemoSamples) {
    static const QColor colours[8] = {QColor(25, 28, 150), QColor(220, 100, 0), QColor(200, 0, 200),
                                      QColor(0, 128, 0),   QColor(0, 127, 127), QColor(0, 110, 220),
                                      QColor(130, 40, 0),  QColor(0, 110, 30)};
    m.clearSeries();
    m.clearAxes();
    std::vector<int64_t> times(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        times[static_cast<size_t>(i)] = (int64_t{kDemoStart} + int64_t{i} * kDemoInterval) * 1000;
    for (int ch = 0; ch < 8; ++ch) {
        const DemoChannel &c = kDemoChannels[ch];
        ChartSeries s;
        s.name = QString::fromLatin1(c.name);
        s.unit = QString::fromLatin1(c.unit);
        s.colour = colours[ch];
        s.axis = ch;
        s.decimals = ch == 7 ? 0 : 1;
        std::vector<float> values(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            values[static_cast<size_t>(i)] = demoValue(ch, i);
        s.setSamples(times, std::move(values));
        if (ch == 0) {
            s.alarms.push_back({5.0, QColor(0, 0x80, 0xFF), Qt::DashLine, QStringLiteral("Temp low alarm")});
            s.alarms.push_back({40.0, QColor(0xC0, 0, 0), Qt::DashLine, QStringLiteral("Temp high alarm")});
        }
        m.addSeries(std::move(s));
        ValueAxis a;
        a.side = ch == 1 ? AxisSide::Right : AxisSide::Left;
        a.labelled = ch < 2;
        m.addAxis(a);
    }
    m.update();
    m.viewport().fitAll();
    m.update();
}

} // namespace vl::demo
