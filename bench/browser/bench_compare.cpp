// The Compare view of 30 largest tests (32512 samples each), of different starts and intervals:
// from the archived bytes to the painted window (decoding, statistics, curves, table, picture).
#include "browser/compare_view.h"
#include "controls/series_chart.h"
#include "device/device_clock.h"
#include "device/logger_emulator.h"
#include "model/byte_order.h"
#include "model/model_table.h"
#include "model/record_file.h"


#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Cap on samples per test; recordBytes takes the smaller of this and the model's
// largestRecordCount, so a model with less memory gets a shorter test.
constexpr int kLargestTest = 32512;
constexpr int kTests = 30;
constexpr uint32_t kNow = 1700000000;

// A finished test of the temperature-only model as its record file: the k-th starts k x 10 minutes
// later than the one before and samples every 1, 2 or 3 minutes.
QByteArray recordBytes(int k) {
    const int devType = 4;
    // Each test's clock is 600 s later than the previous one, so for k = 3 the clock reads kNow +
    // 1800, half an hour after the first.
    const uint32_t now = kNow + static_cast<uint32_t>(k) * 600;
    vl::ManualClock clock{now};
    vl::EmulatedBus bus{clock};
    vl::EmulatedLogger &logger = vl::attachDemoLogger(bus, devType, now);
    // Recording is stopped first, then the logger's test block is copied, edited and loaded back
    // as a finished test.
    logger.stopRecording(now);
    vl::MeterParam b = logger.testBlock;
    const int samples = std::min(kLargestTest, vl::largestRecordCount(devType));
    // The interval cycles over 1, 2 and 3 minutes: k = 0, 1, 2 and 3 give 1, 2, 3 and 1.
    const int minutes = 1 + k % 3;
    b.totalRecords = static_cast<uint16_t>(samples);
    b.intervalValue = static_cast<uint8_t>(minutes);
    b.intervalUnit = 1;
    // The start is set so that the last sample falls on the logger clock at now; for example,
    // 32512 samples at 2 minutes start 32511 x 120 = 3,901,320 s earlier.
    b.startTime =
        logger.loggerClock(now) - static_cast<uint32_t>(samples - 1) * 60u * static_cast<uint32_t>(minutes);
    b.testRecords = static_cast<uint16_t>(samples);
    logger.loadFinishedTest(b, samples);
    // Layout of the file: the tag at offset 0, the creation time at 4, the parameter block from 8,
    // and the samples from kTestHeaderSize on. Bytes the loop below does not copy stay zero.
    std::vector<uint8_t> bytes(vl::kTestHeaderSize + static_cast<size_t>(samples) * vl::sampleSize(devType));
    vl::writeLE32(bytes.data(), vl::recordFileTag(devType));
    vl::writeLE32(bytes.data() + 4, now);
    const vl::ParamWire block = vl::paramBytes(logger.testBlock);
    std::copy(block.begin(), block.end(), bytes.begin() + 8);
    const int size = vl::sampleSize(devType);
    // Only samples the logger actually holds are copied, and never more than the header announces.
    const int held = std::min(logger.samplesHeld(), samples);
    for (int i = 0; i < held; ++i)
        logger.heldSample(i, bytes.data() + vl::kTestHeaderSize + static_cast<size_t>(i) * size);
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

void BM_CompareViewOpenedAndPainted(benchmark::State &state) {
    // The thirty files are built once, outside the timed loop.
    std::vector<vl::CompareInput> tests;
    for (int k = 0; k < kTests; ++k)
        tests.push_back(
            {QStringLiteral("EM%1").arg(1000 + k), QStringLiteral("Shelf %1").arg(k + 1), recordBytes(k)});
    int64_t samples = 0;
    for (auto _ : state) {
        // A new view is built on every iteration, so decoding, statistics and curves are all
        // timed, not just the paint.
        vl::CompareView view;
        view.resize(1000, 650);
        if (!view.setTests(tests)) {
            state.SkipWithError(view.lastError().toStdString().c_str());
            return;
        }
        view.show();
        view.repaint();
        // The counter reports the total number of points across every series from the last
        // iteration.
        samples = 0;
        for (int i = 0; i < view.chart()->model().seriesCount(); ++i)
            samples += static_cast<int64_t>(view.chart()->model().series(i).size());
    }
    state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK(BM_CompareViewOpenedAndPainted)->Unit(benchmark::kMillisecond);

} // namespace
