// A mapping study's results for 30 loggers of 32,512 samples each (target: under 50 ms).
#include "../study_bench_series.h"
#include "model/mapping_study.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace vl;

namespace {

constexpr int kMembers = 30;
constexpr int kSamples = 32512;

std::vector<StudySeries> makeStudy() {
    std::vector<StudySeries> members;
    for (int m = 0; m < kMembers; ++m) {
        members.push_back(bench::studyMemberSeries(m, kSamples));
        // Offsets cycle every five members through -0.2, -0.1, 0, 0.1 and 0.2; member 7 gets (2 -
        // 2) * 0.1 = 0.
        members.back().offset = (m % 5 - 2) * 0.1;
    }
    return members;
}

void BM_StudyResults(benchmark::State &state) {
    // The members and events are built once, outside the timed loop, so each iteration measures
    // only computeStudyResults.
    const std::vector<StudySeries> members = makeStudy();
    StudyParameters p;
    p.low = 2;
    p.high = 8;
    for (int d = 1; d <= 20; ++d)
        p.events.push_back(1782885600 + int64_t(d) * 86400 + 300);
    for (auto _ : state) {
        const StudyOutcome o = computeStudyResults(members, p);
        // Reading one field of the outcome keeps the whole computation from being optimised away.
        benchmark::DoNotOptimize(o.results.spread.mean);
    }
}
BENCHMARK(BM_StudyResults)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
