// QCustomPlot drawing the series chart's benchmark data at the same sizes in the same run: the
// yardstick the series chart's full render is measured against. The product never links it.
#include "controls/demo_series.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#ifdef VL_BENCH_QCUSTOMPLOT
#include <qcustomplot.h>
#endif

namespace {

using namespace vl;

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
        const uint32_t bgr = demo::kDemoChannels[ch].colour;
        g->setPen(QPen(QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF), 1));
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
