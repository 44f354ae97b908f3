// The live trend's cost per reading: one reading appended to a full day's trace (86400
// readings x 7 channels) and the chart repainted at 1600 x 400, following the newest reading:
// as a reading comes in (the newest columns painted, the picture shifted by whole columns), and
// with the whole picture painted.
#include "monitor/live_trend.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace vl;

constexpr int kChannels = 7;

std::vector<TraceChannel> channels() {
    std::vector<TraceChannel> c;
    for (int i = 0; i < kChannels; ++i)
        c.push_back(TraceChannel{"Ch" + std::to_string(i), "u", 1, true, true, -1.0, 1.0});
    return c;
}

void append(ReadingTrace &trace, int64_t t) {
    float v[kChannels];
    for (int c = 0; c < kChannels; ++c)
        v[c] = static_cast<float>(std::sin(t * 0.001 * (c + 1)) + 0.1 * std::sin(t * 0.37));
    trace.append(t, v);
}

// A full day's trace at one reading a second, shown at 1600 x 400 over `span` seconds; `t` is
// the time of the next reading.
struct FullDay {
    ReadingTrace trace;
    LiveTrend trend;
    int64_t t = 1765792800;

    explicit FullDay(int span) {
        trace.start(6, channels());
        for (size_t i = 0; i < ReadingTrace::kDayCapacity; ++i)
            append(trace, t++);
        trend.resize(1600, 400);
        trend.show();
        trend.sync(trace);
        trend.setSpan(span);
    }
};

// range(0): the visible span in seconds (600: the default ten minutes; kAllSpan: the whole day).
void BM_LiveTrendAppendAndRepaint(benchmark::State &state) {
    FullDay day(static_cast<int>(state.range(0)));
    ReadingTrace &trace = day.trace;
    LiveTrend &trend = day.trend;
    int64_t &t = day.t;
    for (auto _ : state) {
        append(trace, t++);
        trend.sync(trace); // appends, scrolls and renders into the chart's image
        benchmark::DoNotOptimize(trend.chart()->picture().constBits());
    }
    state.counters["samples"] = trend.sampleCount();
}
BENCHMARK(BM_LiveTrendAppendAndRepaint)->Arg(600)->Arg(LiveTrend::kAllSpan)->Unit(benchmark::kMillisecond);

// The worst case of the whole day in view: a reading that changes a value range, so that the
// chart is painted whole (here forced after every reading).
void BM_LiveTrendAppendFullRepaint(benchmark::State &state) {
    FullDay day(LiveTrend::kAllSpan);
    ReadingTrace &trace = day.trace;
    LiveTrend &trend = day.trend;
    int64_t &t = day.t;
    for (auto _ : state) {
        append(trace, t++);
        trend.sync(trace);
        trend.chart()->updateChart();
        benchmark::DoNotOptimize(trend.chart()->picture().constBits());
    }
}
BENCHMARK(BM_LiveTrendAppendFullRepaint)->Unit(benchmark::kMillisecond);

} // namespace
