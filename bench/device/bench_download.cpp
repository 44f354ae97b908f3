// The protocol work of downloading the largest test of each model from the emulator,
// with the pacing waits skipped: it must stay under 50 ms, so the waits are all the
// user ever waits for.
#include "device/device_session.h"
#include "device/logger_emulator.h"
#include "model/model_table.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace vl;

class SilentUi : public DeviceUi {
  public:
    MessageAnswer messageBox(const std::string &, MessageIcon) override { return MessageAnswer::Ok; }
    int chooseDevice(const std::vector<std::string> &) override { return 0; }
    std::optional<MeterParam> editSettingBlock(const MeterParam &, int) override { return std::nullopt; }
    // The save is not protocol work.
    std::optional<std::string> chooseRecordSavePath(const std::string &) override { return std::nullopt; }
};

constexpr double kLimitMs = 50.0;

void BM_DownloadLargestTest(benchmark::State &state) {
    const int devType = static_cast<int>(state.range(0));
    ManualClock clock;
    clock.skipSleeps = true;
    EmulatedBus bus(clock);
    bus.logging = false;
    EmulatedLogger &logger = bus.attach(devType);
    MeterParam block;
    block.intervalValue = 1;
    block.startTime = 1690000000;
    int64_t samples = largestRecordCount(devType);
    if (devType == 2) {
        block.totalRecords = 0xFFFF; // a wrapped cycle memory with its current sector full
        samples = kCycleMemorySamples + kCycleSectorSamples;
    }
    logger.loadFinishedTest(block, samples);
    SilentUi ui;
    DeviceSession session(bus, ui, clock);
    if (!session.link.connect(ui)) {
        state.SkipWithError("no logger");
        return;
    }
    double worstMs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        DownloadResult r = session.recvTestData();
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worstMs = std::max(worstMs, ms);
        if (r != DownloadResult::SaveCancelled) {
            state.SkipWithError("download failed");
            return;
        }
        benchmark::DoNotOptimize(session.downloadBuffer().data());
    }
    state.counters["samples"] = static_cast<double>(logger.samplesHeld());
    state.counters["worst_ms"] = worstMs;
    if (worstMs > kLimitMs)
        state.SkipWithError("download protocol work over 50 ms");
}
BENCHMARK(BM_DownloadLargestTest)->DenseRange(1, kModelCount)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
