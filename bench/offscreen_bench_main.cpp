// The main of the benchmarks that paint: Qt on the offscreen platform, then Google Benchmark.
#include "controls/offscreen_application.h"

#include <benchmark/benchmark.h>

int main(int argc, char **argv) {
    vl::OffscreenApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
