// The series chart on the data and sizes QCustomPlot draws beside it (bench_qcustomplot.cpp): a full
// render of eight channels of a full test, an overlay of sixteen loggers of different intervals,
// the gestures with their re-render, and a day of live readings appended one tick at a time.
#include "controls/series_chart.h"
#include "controls/demo_series.h"

#include <benchmark/benchmark.h>

#include <QColor>
#include <QPainter>

#include <memory>

namespace {

using namespace vl;

constexpr int64_t kS = 1000;

QColor colourOf(uint32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The eight demo channels as the Data View shows them: one pane, each channel on its own
// fixed range, the first two labelled left and right, an alarm line on the first.
std::unique_ptr<SeriesChart> makeChart(int w, int h, int penWidth) {
    auto chart = std::make_unique<SeriesChart>();
    chart->resize(w, h);
    SeriesChartModel &m = chart->model();
    const int n = demo::kDemoSamples;
    std::vector<int64_t> times(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        times[static_cast<size_t>(i)] = (int64_t(demo::kDemoStart) + int64_t(i) * demo::kDemoInterval) * kS;
    for (int ch = 0; ch < 8; ++ch) {
        const demo::DemoChannel &c = demo::kDemoChannels[ch];
        ValueAxis axis;
        axis.side = ch == 1 ? AxisSide::Right : AxisSide::Left;
        axis.labelled = ch < 2;
        axis.autoRange = false;
        axis.fixedHi = c.yMax;
        m.addAxis(axis);
        ChartSeries s;
        s.name = QString::fromLatin1(c.name);
        s.unit = QString::fromLatin1(c.unit);
        s.colour = colourOf(c.colour);
        s.penWidth = penWidth;
        s.axis = ch;
        std::vector<float> values(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            values[static_cast<size_t>(i)] = demo::demoValue(ch, i);
        s.setSamples(times, std::move(values));
        if (ch == 0)
            s.alarms.push_back({40.0, Qt::blue, Qt::DashLine, QStringLiteral("Temp high alarm")});
        m.addSeries(std::move(s));
    }
    chart->updateChart();
    m.viewport().fitAll();
    chart->updateChart();
    return chart;
}

void BM_SeriesFullRender(benchmark::State &state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto chart = makeChart(w, h, static_cast<int>(state.range(2)));
    for (auto _ : state) {
        chart->updateChart();
        benchmark::DoNotOptimize(chart->picture().constBits());
    }
    state.counters["samples"] = 8.0 * demo::kDemoSamples;
}
BENCHMARK(BM_SeriesFullRender)
    ->ArgNames({"w", "h", "pen"})
    ->Args({1600, 900, 1})
    ->Args({1000, 600, 1})
    ->Args({1600, 900, 2})
    ->Unit(benchmark::kMillisecond);

// Sixteen loggers of a full test each, intervals of 60 to 105 s and starts a quarter of an hour
// apart, on one automatic axis: the compare view.
void BM_SeriesOverlay16(benchmark::State &state) {
    SeriesChart chart;
    chart.resize(1600, 900);
    SeriesChartModel &m = chart.model();
    const int n = demo::kDemoSamples;
    for (int k = 0; k < 16; ++k) {
        ChartSeries s;
        s.name = QStringLiteral("Logger %1").arg(k + 1);
        s.colour = QColor::fromHsv(k * 360 / 16, 255, 220);
        const int64_t start = (int64_t(demo::kDemoStart) + k * 900) * kS;
        const int64_t interval = (60 + 3 * k) * kS;
        std::vector<int64_t> times(static_cast<size_t>(n));
        std::vector<float> values(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            times[static_cast<size_t>(i)] = start + i * interval;
            values[static_cast<size_t>(i)] = demo::demoValue(0, i) + 0.5f * k;
        }
        s.setSamples(std::move(times), std::move(values));
        m.addSeries(std::move(s));
    }
    chart.updateChart();
    m.viewport().fitAll();
    chart.updateChart();
    for (auto _ : state) {
        chart.updateChart();
        benchmark::DoNotOptimize(chart.picture().constBits());
    }
    state.counters["samples"] = 16.0 * n;
}
BENCHMARK(BM_SeriesOverlay16)->Unit(benchmark::kMillisecond);

// The gestures, each with its re-render, on the eight channels at 1600 x 900.
//
// A wheel notch into a view not shown before: every notch zooms further in about one point, and
// the chart forgets its recent pictures (updateChart) while the clock is paused, so each step
// paints in full.
void BM_SeriesWheelStep(benchmark::State &state) {
    auto chart = makeChart(1600, 900, 1);
    const QRect plot = chart->chartLayout().plot;
    const int x = plot.left() + plot.width() / 3;
    int steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (++steps % 12 == 0)
            chart->model().viewport().fitAll();
        chart->updateChart();
        state.ResumeTiming();
        chart->zoomTimeAt(0.8, x);
        benchmark::DoNotOptimize(chart->picture().constBits());
    }
}
BENCHMARK(BM_SeriesWheelStep)->Unit(benchmark::kMillisecond);

// A wheel notch turned back (in, then out again about the same point): the view shown before
// comes back from the chart's recent pictures. Each iteration is one notch.
void BM_SeriesWheelBack(benchmark::State &state) {
    auto chart = makeChart(1600, 900, 1);
    const QRect plot = chart->chartLayout().plot;
    const int x = plot.left() + plot.width() / 3;
    bool in = true;
    for (auto _ : state) {
        chart->zoomTimeAt(in ? 0.8 : 1.25, x);
        in = !in;
        benchmark::DoNotOptimize(chart->picture().constBits());
    }
}
BENCHMARK(BM_SeriesWheelBack)->Unit(benchmark::kMillisecond);

// One pan step (40 columns, back and forth) of a window zoomed to a quarter: the picture is
// shifted and only the 40 columns that come into view, and the time axis, are painted.
void BM_SeriesPanStep(benchmark::State &state) {
    auto chart = makeChart(1600, 900, 1);
    const QRect plot = chart->chartLayout().plot;
    chart->zoomTimeAt(0.25, plot.left() + plot.width() / 2);
    int dx = 40;
    for (auto _ : state) {
        chart->panBy(dx);
        dx = -dx;
        benchmark::DoNotOptimize(chart->picture().constBits());
    }
}
BENCHMARK(BM_SeriesPanStep)->Unit(benchmark::kMillisecond);

// The same zoomed window painted in full, for comparison with the pan step.
void BM_SeriesZoomedFullRender(benchmark::State &state) {
    auto chart = makeChart(1600, 900, 1);
    const QRect plot = chart->chartLayout().plot;
    chart->zoomTimeAt(0.25, plot.left() + plot.width() / 2);
    for (auto _ : state) {
        chart->updateChart();
        benchmark::DoNotOptimize(chart->picture().constBits());
    }
}
BENCHMARK(BM_SeriesZoomedFullRender)->Unit(benchmark::kMillisecond);

// Fit all from a zoomed window, the whole test having been shown before the zoom (Home after
// looking closer): its picture comes back.
void BM_SeriesFitAll(benchmark::State &state) {
    auto chart = makeChart(1600, 900, 1);
    const QRect plot = chart->chartLayout().plot;
    for (auto _ : state) {
        state.PauseTiming();
        chart->zoomTimeAt(0.1, plot.left() + plot.width() / 2);
        state.ResumeTiming();
        chart->fitAll();
        benchmark::DoNotOptimize(chart->picture().constBits());
    }
}
BENCHMARK(BM_SeriesFitAll)->Unit(benchmark::kMillisecond);

// Fit all with no recent picture to come back to (the data changed since): a full paint.
void BM_SeriesFitAllCold(benchmark::State &state) {
    auto chart = makeChart(1600, 900, 1);
    const QRect plot = chart->chartLayout().plot;
    for (auto _ : state) {
        state.PauseTiming();
        chart->zoomTimeAt(0.1, plot.left() + plot.width() / 2);
        chart->updateChart();
        state.ResumeTiming();
        chart->fitAll();
        benchmark::DoNotOptimize(chart->picture().constBits());
    }
}
BENCHMARK(BM_SeriesFitAllCold)->Unit(benchmark::kMillisecond);

// The values zoomed in a thousandfold about the middle of the first axis: most of every curve
// lies far above or below the pane.
void BM_SeriesValuesZoomedFar(benchmark::State &state) {
    auto chart = makeChart(1600, 900, 1);
    const QRect plot = chart->chartLayout().plot;
    for (int k = 0; k < 3; ++k)
        chart->zoomValuesAt(0.1, plot.top() + plot.height() / 2);
    for (auto _ : state) {
        chart->updateChart();
        benchmark::DoNotOptimize(chart->picture().constBits());
    }
}
BENCHMARK(BM_SeriesValuesZoomedFar)->Unit(benchmark::kMillisecond);

// The live trend: seven readings a second for a whole day in six panes, the day in view and
// Follow on; each step appends one tick (a sample to every series, the oldest dropped in
// chunks as the live trend does) and renders.
void BM_SeriesLiveAppend(benchmark::State &state) {
    constexpr int kDay = 86400, kSeries = 7;
    constexpr size_t kDropChunk = 4096;
    SeriesChart chart;
    chart.resize(1600, 900);
    SeriesChartModel &m = chart.model();
    for (int k = 0; k < kSeries; ++k) {
        ValueAxis axis;
        axis.pane = std::min(k, 5); // the seventh reading shares the last pane on a right axis
        axis.side = k == 6 ? AxisSide::Right : AxisSide::Left;
        m.addAxis(axis);
        ChartSeries s;
        s.name = QStringLiteral("Trace %1").arg(k + 1);
        s.colour = QColor::fromHsv(k * 50, 255, 200);
        s.axis = k;
        std::vector<int64_t> times(kDay);
        std::vector<float> values(kDay);
        for (int i = 0; i < kDay; ++i) {
            times[static_cast<size_t>(i)] = (int64_t(demo::kDemoStart) + i) * kS;
            values[static_cast<size_t>(i)] = demo::demoValue(k, i);
        }
        s.setSamples(std::move(times), std::move(values));
        m.addSeries(std::move(s));
    }
    m.viewport().setFollow(true);
    chart.updateChart();
    m.viewport().fitAll();
    chart.updateChart();
    int64_t i = kDay;
    for (auto _ : state) {
        for (int k = 0; k < kSeries; ++k) {
            ChartSeries &s = m.series(k);
            s.append((int64_t(demo::kDemoStart) + i) * kS, demo::demoValue(k, static_cast<int>(i % 100000)));
            if (s.size() >= kDay + kDropChunk)
                s.removeFirst(kDropChunk);
        }
        ++i;
        chart.updateChart();
        benchmark::DoNotOptimize(chart.picture().constBits());
    }
    state.counters["samples"] = static_cast<double>(kSeries) * static_cast<double>(m.series(0).size());
}
BENCHMARK(BM_SeriesLiveAppend)->Unit(benchmark::kMillisecond);

// The cursor read-out over the cached picture, as the paint event draws it.
void BM_SeriesCursorOverlay(benchmark::State &state) {
    auto chart = makeChart(1600, 900, 1);
    const ChartLayout &l = chart->chartLayout();
    QImage frame = chart->picture();
    int x = l.plot.left() + l.plot.width() / 3;
    for (auto _ : state) {
        QPainter p(&frame);
        p.drawImage(0, 0, chart->picture());
        drawCursorOverlay(p, l, chart->model(), chart->style(), x);
        p.end();
        x = x == l.plot.left() + l.plot.width() / 3 ? x + 200 : l.plot.left() + l.plot.width() / 3;
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_SeriesCursorOverlay)->Unit(benchmark::kMicrosecond);

} // namespace
