// One step of the study map's slider for 30 loggers of 32,512 samples each: the values at the
// next instant, and the whole widget painted with them (target: under 16 ms, a frame).
#include "controls/study_colour_map.h"
#include "model/mapping_study.h"
#include "model/study_map.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <vector>

using namespace vl;

namespace {

constexpr int kMembers = 30;
constexpr int kSamples = 32512;
constexpr int64_t kStart = 1782885600;

// Three levels of three by three and three positions apart; loggers started a few seconds
// apart at one or two minutes, each a little warmer than the last, with a daily door opening.
struct BenchStudy {
    StudyDefinition definition;
    std::shared_ptr<LoadedStudy> loaded = std::make_shared<LoadedStudy>();
    StudyResults results;
};

BenchStudy makeStudy() {
    BenchStudy b;
    b.definition.name = "bench";
    b.definition.channel = "Temp";
    b.definition.low = 2;
    b.definition.high = 8;
    b.loaded->devType = 1;
    b.loaded->unit = "℃";
    b.loaded->series.resize(kMembers);
    for (int m = 0; m < kMembers; ++m) {
        StudyMember member;
        member.position = "Position " + std::to_string(m + 1);
        if (m < 27) {
            member.level = m / 9 + 1;
            member.row = m % 9 / 3 + 1;
            member.column = m % 3 + 1;
        }
        b.definition.members.push_back(member);
        StudySeries &s = b.loaded->series[static_cast<size_t>(m)];
        s.intervalS = m % 3 == 0 ? 120 : 60;
        const int64_t start = kStart + 37 * m;
        for (int i = 0; i < kSamples; ++i) {
            const int64_t t = start + int64_t(i) * s.intervalS;
            double v = 5.0 + 2.5 * std::sin(std::fmod(double(t), 86400.0) / 86400.0 * 6.283) + 0.05 * m;
            if (std::fmod(double(t), 86400.0) < 1200)
                v += 4.0;
            s.times.push_back(t);
            s.values.push_back(i % 4000 == 3999 ? std::nan("") : v);
        }
    }
    StudyParameters p;
    p.low = 2;
    p.high = 8;
    b.results = computeStudyResults(b.loaded->series, p).results;
    return b;
}

const BenchStudy &study() {
    static const BenchStudy b = makeStudy();
    return b;
}

void BM_StudyValuesNextInstant(benchmark::State &state) {
    const BenchStudy &b = study();
    StudyInstants instants(b.loaded->series, b.results.from, b.results.to);
    int64_t k = 0;
    for (auto _ : state) {
        k = k + 1 < instants.steps() ? k + 1 : 0;
        benchmark::DoNotOptimize(instants.valuesAt(k).data());
    }
}
BENCHMARK(BM_StudyValuesNextInstant);

// A slider step as the user makes it: the widget takes the next instant and paints itself.
void BM_StudyMapSliderStep(benchmark::State &state) {
    const BenchStudy &b = study();
    StudyColourMap map;
    map.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    map.setStudy(b.definition, b.loaded, b.results);
    map.setMode(StudyMapMode::AtTime);
    map.show();
    QApplication::processEvents();
    if (map.memberCell(0).isEmpty()) {
        state.SkipWithError("the map has no room for its cells");
        return;
    }
    QImage image(map.size(), QImage::Format_ARGB32_Premultiplied);
    int64_t k = 0;
    const int64_t steps = 1 + (b.results.to - b.results.from) / 120;
    for (auto _ : state) {
        k = k + 1 < steps ? k + 1 : 0;
        map.setStep(k);
        map.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    if (qEnvironmentVariableIsSet("VL_BENCH_SHOT"))
        image.save(qEnvironmentVariable("VL_BENCH_SHOT") + QString::number(state.range(0)) + ".png");
}
BENCHMARK(BM_StudyMapSliderStep)->Args({600, 300})->Args({1600, 900})->Unit(benchmark::kMillisecond);

} // namespace
