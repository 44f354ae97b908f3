// The test report of the largest test as a PDF: the statistics, the chart of 32512 samples and
// the excursion list. Target: under 1 s. A mapping study's report of 30 such loggers: the
// tables, the curves of all, three colour maps, the spread and the members. Target: under 2 s.
#include "../study_bench_series.h"
#include "model/record_table.h"
#include "model/recording_data.h"
#include "model/recording_statistics.h"
#include "output/recording_report.h"
#include "output/study_report.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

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

// 30 loggers on three levels of a 3 x 4 grid (the last two apart), a minute or two apart in
// interval, with a daily swing, a door opening every day and a NaN now and then.
void BM_StudyReportPdf(benchmark::State &state) {
    constexpr int kMembers = 30, kSamples = 32512;
    constexpr int64_t kStart = bench::kStudyStart;
    StudyDefinition d;
    d.name = "Bench warehouse";
    d.channel = "Temp";
    d.low = 2;
    d.high = 8;
    LoadedStudy loaded;
    loaded.channelName = "Temp";
    loaded.unit = "\u2103";
    loaded.channel = 1;
    loaded.devType = 1;
    for (int m = 0; m < kMembers; ++m) {
        StudyMember member;
        member.file = "logger" + std::to_string(m + 1) + ".QDRec";
        member.position = "Position " + std::to_string(m + 1);
        if (m < 28) {
            member.level = 1 + m / 12;
            member.row = 1 + (m % 12) / 4;
            member.column = 1 + m % 4;
        }
        d.members.push_back(member);
        loaded.series.push_back(bench::studyMemberSeries(m, kSamples));
    }
    for (int day = 1; day <= 20; ++day)
        d.events.push_back({kStart + int64_t(day) * 86400 + 300, "Door " + std::to_string(day)});
    const StudyOutcome outcome = computeStudyResults(loaded.series, studyParameters(d, loaded));
    if (!outcome.ok()) {
        state.SkipWithError(outcome.error.c_str());
        return;
    }
    StudyReportInfo info;
    info.members.assign(kMembers, StudyReportMember{QStringLiteral("logger.QDRec"), QString(64, '0')});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("study.pdf"));
    int pages = 0;
    for (auto _ : state) {
        StudyReport report(d, loaded, outcome.results, info);
        if (!report.writePdf(path))
            state.SkipWithError("report failed");
        pages = report.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_StudyReportPdf)->Unit(benchmark::kMillisecond);

} // namespace
