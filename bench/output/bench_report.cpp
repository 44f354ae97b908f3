// The test report of the largest test as a PDF: the statistics, the chart of 32512 samples and
// the excursion list. Target: under 1 s.
#include "controls/offscreen_application.h"
#include "model/record_table.h"
#include "model/recording_data.h"
#include "model/recording_statistics.h"
#include "output/recording_report.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>

using namespace vl;

namespace {

void BM_ReportPdf(benchmark::State &state) {
    constexpr int n = 32512;
    auto test = std::make_unique<RecordingData>();
    MeterParam p;
    p.testRecords = n;
    p.totalRecords = n;
    p.intervalValue = 60;
    p.startTime = 1434000000u;
    p.alarmLow = 550; // lines at 15 and 25 degC: the daily swing crosses both
    p.alarmHigh = 650;
    p.humidityAlarmLow = 300;
    p.humidityAlarmHigh = 700;
    setTestName(p, u"Bench room");
    const ParamWire bytes = paramBytes(p);
    std::memcpy(test->header + 8, bytes.data(), bytes.size());
    test->devType = 1;
    test->decodedCount = n;
    for (int i = 0; i < n; ++i) {
        const float swing = static_cast<float>(std::sin(i / 1440.0 * 6.283));
        test->records[i].slot[1] = 20 + 7 * swing;
        test->records[i].slot[2] = 50 - 25 * swing;
    }
    const RecordTable table = buildRecordTable(*test, -1, -1);
    const RecordingStatistics stats = computeStatistics(*test, table);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        RecordingReport report(*test, table, stats,
                               ReportInfo{QStringLiteral("bench.QDRec"), QString(64, '0'), {}, 0});
        if (!report.writePdf(path))
            state.SkipWithError("report failed");
    }
    state.counters["excursions"] = stats.excursionCount();
}
BENCHMARK(BM_ReportPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    vl::OffscreenApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
