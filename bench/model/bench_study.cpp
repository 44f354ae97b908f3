// A mapping study's results for 30 loggers of 32,512 samples each (target: under 50 ms).
#include "model/mapping_study.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace vl;

namespace {

constexpr int kMembers = 30;
constexpr int kSamples = 32512;

// Loggers started a few minutes apart at one or two minutes, a daily swing with a door
// opening every day, each position a little warmer than the last; the temperature's degC
// beside it, so the MKT is part of the work.
std::vector<StudySeries> makeStudy() {
    std::vector<StudySeries> members(kMembers);
    for (int m = 0; m < kMembers; ++m) {
        StudySeries &s = members[m];
        s.intervalS = m % 3 == 0 ? 120 : 60;
        s.offset = (m % 5 - 2) * 0.1;
        const int64_t start = 1782885600 + 37 * m;
        s.times.reserve(kSamples);
        s.values.reserve(kSamples);
        s.celsius.reserve(kSamples);
        for (int i = 0; i < kSamples; ++i) {
            const int64_t t = start + int64_t(i) * s.intervalS;
            const double day = std::fmod(double(t), 86400.0) / 86400.0;
            double v = 5.0 + 2.5 * std::sin(day * 6.283) + 0.05 * m;
            if (std::fmod(double(t), 86400.0) < 1200)
                v += 4.0; // the door
            s.times.push_back(t);
            s.values.push_back(i % 4000 == 3999 ? std::nan("") : v);
            s.celsius.push_back(v);
        }
    }
    return members;
}

void BM_StudyResults(benchmark::State &state) {
    const std::vector<StudySeries> members = makeStudy();
    StudyParameters p;
    p.low = 2;
    p.high = 8;
    for (int d = 1; d <= 20; ++d)
        p.events.push_back(1782885600 + int64_t(d) * 86400 + 300);
    for (auto _ : state) {
        const StudyOutcome o = computeStudyResults(members, p);
        benchmark::DoNotOptimize(o.results.spread.mean);
    }
}
BENCHMARK(BM_StudyResults)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
