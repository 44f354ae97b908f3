// loadTest of the largest test (32512 samples) to a painted Data View, and the resident memory
// with it loaded.
#include "browser/data_view_page.h"
#include "device/emulated_recording.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kLargestTest = 32512;
constexpr uint32_t kNow = 1700000000;

double residentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_LoadTestPainted(benchmark::State &state) {
    const int model = static_cast<int>(state.range(0));
    auto test = vl::emulatedRecording(model, kNow, kLargestTest);
    vl::DataViewPage view(nullptr, 1, nullptr, [] { return int64_t{kNow}; });
    view.resize(1280, 900);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        view.loadTest(test.get());
        view.repaint();
    }
    state.counters["samples"] = view.fields().selectedCount;
    state.counters["resident_MB"] = residentMegabytes();
}
// Temperature-only and sound models hold the largest tests.
BENCHMARK(BM_LoadTestPainted)->Arg(4)->Arg(7)->Unit(benchmark::kMillisecond);

} // namespace
