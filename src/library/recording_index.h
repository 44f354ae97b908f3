// What the library knows of one archived test without opening its bytes: the index taken
// from the record file, and the summary the statistics core computes from its samples.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace vl {

struct RecordingData;

// Per-channel figures of one test, as the statistics core reports them.
struct ChannelSummary {
    int channel = 0; // browser channel index 0..7
    QString name, unit;
    double minimum = 0, maximum = 0, mean = 0;
};

struct RecordingSummary {
    std::vector<ChannelSummary> channels;
    std::optional<double> mkt; // mean kinetic temperature, in the test's temperature unit
    std::optional<int> excursions;
    QString verdict; // "ok" or "alarm"
};

// Fills the summary of a decoded test; empty when it has nothing to say. The library
// leaves the summary columns empty while no function is given.
using SummaryFunction = std::function<std::optional<RecordingSummary>(const RecordingData &)>;

// The statistics core's summary of the whole test (default dH): per-channel extremes and
// means, the MKT, the excursion count and the verdict. Every library uses it unless told otherwise.
std::optional<RecordingSummary> statisticsSummary(const RecordingData &test);

struct RecordingIndex {
    QString sha256; // lower-case hex of the file's bytes
    qint64 size = 0;
    int model = 0;
    QString modelPrefix;
    QString serial;
    QString testName;
    qint64 startTime = 0; // logger seconds of the first and last sample
    qint64 endTime = 0;
    int intervalSeconds = 0;
    int samples = 0;         // samples the file holds
    int declaredSamples = 0; // samples its header says it holds (the file format's cap at most)
    std::optional<double> alarmLow, alarmHigh;                 // display unit of the test
    std::optional<double> humidityAlarmLow, humidityAlarmHigh; // %RH
    QString alarmUnit;                                         // "C", "F" or "dB"
    std::optional<RecordingSummary> summary;

    // Shorter than its own header says: a file still being copied, or cut off.
    bool incomplete() const { return samples < declaredSamples; }
};

// "incomplete: 322 of 2,881 samples"
QString incompleteText(const RecordingIndex &index);

QString sha256Hex(const QByteArray &bytes);

// The index of a record file's bytes, as the record-file reader reads them; empty when the
// reader would not open them (no known model tag).
std::optional<RecordingIndex> indexRecordBytes(const QByteArray &bytes, const SummaryFunction &summary = {});

// The audit text of a Set Parameters: one "name: old → new" line per parameter row whose
// text changed; empty when nothing did.
QString parameterChanges(const struct MeterParam &before, const struct MeterParam &after, int devType);

// "{serial}_{test name}_{start yyyyMMdd-HHmm}.QDRec", with characters a file name cannot
// hold replaced by "_".
QString recordFileName(const RecordingIndex &index);
// dir/name, or dir/stem-2.ext, dir/stem-3.ext ... whichever does not exist yet.
QString uniqueFilePath(const QString &dir, const QString &name);

} // namespace vl
