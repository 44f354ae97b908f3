// Full render of eight channels of a full test (8 x 32512 samples), a cursor move, the zoom
// and pan gestures and a fill with its first paint, with QCustomPlot drawing the same data at
// the same size in the same run as the yardstick.
#include "controls/trend_chart.h"
#include "controls/trend_demo_data.h"
#include "controls/trend_render.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#ifdef VL_BENCH_QCUSTOMPLOT
#include <qcustomplot.h>
#endif

#include <memory>

namespace {

using namespace vl;

std::unique_ptr<TrendChart> makeChart(int w, int h, int penWidth) {
    auto chart = std::make_unique<TrendChart>();
    chart->resize(w, h);
    demo::fillDemoTrend(*chart);
    chart->setRedraw(false);
    for (int ch = 0; ch < 8; ++ch) {
        chart->selectSeries(ch);
        chart->setSeriesPen(penWidth, kPenSolid);
    }
    chart->setRedraw(true);
    return chart;
}

void BM_TrendFullRender(benchmark::State &state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto chart = makeChart(w, h, static_cast<int>(state.range(2)));
    for (auto _ : state) {
        chart->redraw();
        benchmark::DoNotOptimize(chart->image().constBits());
    }
    state.counters["samples"] = 8.0 * chart->model().st.visibleCount;
}
BENCHMARK(BM_TrendFullRender)
    ->ArgNames({"w", "h", "pen"})
    ->Args({1600, 900, 1})
    ->Args({1000, 600, 1})
    ->Args({1600, 900, 2})
    ->Unit(benchmark::kMillisecond);

// The same chart with every series hidden: margins, frame, grid and labels alone.
void BM_TrendFrameOnly(benchmark::State &state) {
    auto chart = makeChart(1600, 900, 1);
    chart->setRedraw(false);
    for (int ch = 0; ch < 8; ++ch)
        chart->setSeriesVisible(ch, false);
    chart->setRedraw(true);
    for (auto _ : state) {
        chart->redraw();
        benchmark::DoNotOptimize(chart->image().constBits());
    }
}
BENCHMARK(BM_TrendFrameOnly)->Unit(benchmark::kMillisecond);

void BM_TrendCursorMove(benchmark::State &state) {
    auto chart = makeChart(1600, 900, 1);
    chart->redraw();
    const TrendState &st = chart->model().st;
    const int y = st.plotRect.top + st.plotHeight / 2;
    const int xs[2] = {st.plotRect.left + st.plotWidth / 3, st.plotRect.left + 2 * st.plotWidth / 3};
    int i = 0;
    for (auto _ : state) {
        chart->trackCursor(xs[i], y);
        i ^= 1;
    }
}
BENCHMARK(BM_TrendCursorMove)->Unit(benchmark::kMicrosecond);

// The gestures, each with its redraw, on the full test at 1600 x 900: one wheel notch (in and
// out in turn), one pan step of a zoomed window, and "Fit all" from a zoomed window.
void BM_TrendWheelStep(benchmark::State &state) {
    auto chart = makeChart(1600, 900, 1);
    const TrendState &st = chart->model().st;
    const int x = st.plotRect.left + st.plotWidth / 3;
    bool in = true;
    for (auto _ : state) {
        chart->zoomTimeAt(in ? 0.8 : 1.25, x);
        in = !in;
        benchmark::DoNotOptimize(chart->image().constBits());
    }
}
BENCHMARK(BM_TrendWheelStep)->Unit(benchmark::kMillisecond);

void BM_TrendPanStep(benchmark::State &state) {
    auto chart = makeChart(1600, 900, 1);
    const TrendState &st = chart->model().st;
    chart->zoomTimeAt(0.25, st.plotRect.left + st.plotWidth / 2);
    int dx = 40;
    for (auto _ : state) {
        chart->panBy(dx);
        dx = -dx;
        benchmark::DoNotOptimize(chart->image().constBits());
    }
}
BENCHMARK(BM_TrendPanStep)->Unit(benchmark::kMillisecond);

void BM_TrendFitAll(benchmark::State &state) {
    auto chart = makeChart(1600, 900, 1);
    const TrendState &st = chart->model().st;
    const int x = st.plotRect.left + st.plotWidth / 2;
    for (auto _ : state) {
        state.PauseTiming();
        chart->zoomTimeAt(0.1, x);
        state.ResumeTiming();
        chart->fitAll();
        benchmark::DoNotOptimize(chart->image().constBits());
    }
}
BENCHMARK(BM_TrendFitAll)->Unit(benchmark::kMillisecond);

// Filling the chart with a whole test; its closing setRedraw(true) renders the first picture.
void BM_TrendFillAndFirstPaint(benchmark::State &state) {
    TrendChart chart;
    chart.resize(1600, 900);
    for (auto _ : state) {
        demo::fillDemoTrend(chart);
        benchmark::DoNotOptimize(chart.image().constBits());
    }
    state.counters["samples"] = chart.model().st.sampleCount;
}
BENCHMARK(BM_TrendFillAndFirstPaint)->Unit(benchmark::kMillisecond);

#ifdef VL_BENCH_QCUSTOMPLOT
// The same eight channels, each scaled into one shared value range so all are on screen.
void BM_QCustomPlotFullRender(benchmark::State &state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const bool antialiased = state.range(2) != 0;
    QCustomPlot plot;
    plot.resize(w, h);
    if (!antialiased)
        plot.setNotAntialiasedElements(QCP::aeAll);
    const int n = demo::kDemoSamples;
    for (int ch = 0; ch < 8; ++ch) {
        QVector<double> keys(n), values(n);
        for (int i = 0; i < n; ++i) {
            keys[i] = i;
            values[i] = demo::demoValue(ch, i) * 100.0 / demo::kDemoChannels[ch].yMax;
        }
        QCPGraph *g = plot.addGraph();
        g->setData(keys, values, true);
        g->setAdaptiveSampling(true);
        g->setPen(QPen(trendColor(demo::kDemoChannels[ch].colour), 1));
    }
    plot.xAxis->setRange(0, n - 1);
    plot.yAxis->setRange(0, 100);
    QImage image(w, h, QImage::Format_RGB32);
    for (auto _ : state) {
        QCPPainter painter(&image);
        plot.toPainter(&painter, w, h);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QCustomPlotFullRender)
    ->ArgNames({"w", "h", "aa"})
    ->Args({1600, 900, 0})
    ->Args({1600, 900, 1})
    ->Args({1000, 600, 0})
    ->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
