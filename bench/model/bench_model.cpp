// Decoding the largest test, and building every text of its record table.
#include "model/byte_order.h"
#include "model/model_table.h"
#include "model/record_file.h"
#include "model/record_table.h"
#include "model/recording_data.h"
#include "model/recording_statistics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>

using namespace vl;

namespace {

// A raw test of n samples with a daily temperature swing; every 500th sample is out of
// range so the repair pass has work to do.
std::unique_ptr<DownloadBuffer> makeRaw(int model, int n, int intervalSeconds) {
    auto buf = std::make_unique<DownloadBuffer>();
    buf->fill(0);
    MeterParam p;
    p.testRecords = static_cast<uint16_t>(n);
    p.totalRecords = static_cast<uint16_t>(n);
    p.intervalValue = static_cast<uint8_t>(intervalSeconds);
    p.startTime = 1434000000u;
    const ParamWire bytes = paramBytes(p);
    std::memcpy(buf->data() + 8, bytes.data(), bytes.size());
    writeLE32(buf->data(), recordFileTag(model));
    const int size = sampleSize(model);
    for (int i = 0; i < n; ++i) {
        uint8_t *s = buf->data() + kTestHeaderSize + static_cast<size_t>(i) * size;
        const int t10 = (i % 500 == 499) ? 4095 : 600 + static_cast<int>(50 * std::sin(i / 1440.0 * 6.283));
        const int h10 = 550 - (t10 - 600);
        if (size == 2) {
            writeLE16(s, static_cast<uint16_t>(t10));
        } else {
            s[0] = static_cast<uint8_t>(t10);
            s[1] = static_cast<uint8_t>(h10);
            s[2] = static_cast<uint8_t>(((h10 >> 8) << 4) | ((t10 >> 8) & 0x0F));
            for (int k = 3; k + 1 < size; k += 2)
                writeLE16(s + k, static_cast<uint16_t>(10132 + (i % 7)));
        }
    }
    return buf;
}

void BM_DecodeAndRepair(benchmark::State &state) {
    const int model = static_cast<int>(state.range(0));
    const int n = std::min(largestSamplesWritten(model), kTestCapacity);
    auto raw = makeRaw(model, n, 60);
    auto test = std::make_unique<RecordingData>();
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeTest(model, raw->data(), raw->size(), *test));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DecodeAndRepair)->Arg(4)->Arg(1)->Arg(6)->Unit(benchmark::kMicrosecond);

void BM_RecordTableTexts(benchmark::State &state) {
    const int model = static_cast<int>(state.range(0));
    const int n = std::min(largestSamplesWritten(model), kTestCapacity);
    auto raw = makeRaw(model, n, static_cast<int>(state.range(1)));
    auto test = std::make_unique<RecordingData>();
    decodeTest(model, raw->data(), raw->size(), *test);
    for (auto _ : state) {
        RecordTable t = buildRecordTable(*test, -1, -1);
        benchmark::DoNotOptimize(t.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
// Interval 60 s and the slowest case for the local-time cache, one sample a day or more.
BENCHMARK(BM_RecordTableTexts)
    ->Args({4, 60})
    ->Args({1, 60})
    ->Args({6, 60})
    ->Args({4, 255})
    ->Unit(benchmark::kMillisecond);

} // namespace

// The statistics of the largest test of the widest model (model 6, seven channel columns), with
// alarm excursions on temperature and humidity and a NaN-free MKT over every sample. Target: 2 ms.
void BM_Statistics(benchmark::State &state) {
    constexpr int n = 32512;
    auto test = std::make_unique<RecordingData>();
    MeterParam p;
    p.testRecords = n;
    p.totalRecords = n;
    p.intervalValue = 60;
    p.startTime = 1434000000u;
    p.alarmLow = 550;  // 15 degC
    p.alarmHigh = 650; // 25 degC
    p.humidityAlarmLow = 300;
    p.humidityAlarmHigh = 700;
    const ParamWire bytes = paramBytes(p);
    std::memcpy(test->header + 8, bytes.data(), bytes.size());
    test->devType = 6;
    test->decodedCount = n;
    for (int i = 0; i < n; ++i) {
        const float swing = static_cast<float>(std::sin(i / 1440.0 * 6.283));
        float *s = test->records[i].slot;
        s[1] = 20 + 7 * swing;
        s[2] = 50 - 25 * swing;
        s[3] = 10130 + 20 * swing;
        s[4] = 0.5f * swing;
        s[5] = 55 + 5 * swing;
        s[6] = 12 + swing;
    }
    const RecordTable table = buildRecordTable(*test, -1, -1);
    for (auto _ : state) {
        RecordingStatistics stats = computeStatistics(*test, table);
        benchmark::DoNotOptimize(stats);
    }
    state.SetItemsProcessed(state.iterations() * n * static_cast<int64_t>(table.columnCount() - 2));
}
BENCHMARK(BM_Statistics)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
