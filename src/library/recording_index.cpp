#include "library/recording_index.h"

#include "model/meter_param.h"
#include "model/model_table.h"
#include "model/record_file.h"
#include "model/record_name.h"
#include "model/record_table.h"
#include "model/recording_data.h"
#include "model/recording_statistics.h"
#include "model/texts.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace vl {

QString sha256Hex(const QByteArray &bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

std::optional<RecordingSummary> statisticsSummary(const RecordingData &test) {
    const RecordingStatistics stats = computeStatistics(test, -1, -1);
    RecordingSummary s;
    for (const ChannelStatistics &c : stats.channels) {
        if (c.count == 0)
            continue;
        s.channels.push_back({c.channel, QString::fromStdString(c.name), QString::fromStdString(c.unit),
                              *c.min, *c.max, *c.mean});
        if (c.mkt)
            s.mkt = c.mkt;
    }
    s.excursions = stats.excursionCount();
    s.verdict = stats.alarm() ? QStringLiteral("alarm") : QStringLiteral("ok");
    return s;
}

namespace {

// SQLite reads the noncharacters U+FFFE and U+FFFF back as U+FFFD. The index holds U+FFFD from
// the start, so an archived test reads back as it was indexed, on either engine.
QString storableText(QString s) {
    for (QChar &c : s)
        if (c.unicode() >= 0xFFFE)
            c = QChar(0xFFFD);
    return s;
}

} // namespace

std::optional<RecordingIndex> indexRecordBytes(const QByteArray &bytes, const SummaryFunction &summary) {
    // Whatever the record-file reader opens is indexed, read the same way: a known tag is
    // enough; a short file reads as zeros after its end, and bytes past the model's largest
    // file are left unread (they stay in the archived original).
    // The buffer and RecordingData hold the largest test without allocating, over a megabyte:
    // keep them off the stack, and keep one per thread, since an import indexes file after file
    // and clearing a fresh megabyte for each cost more than the rest of the indexing.
    thread_local const std::unique_ptr<DownloadBuffer> buffer = std::make_unique<DownloadBuffer>();
    thread_local const std::unique_ptr<RecordingData> test = std::make_unique<RecordingData>();
    const RecordFileRead read = readRecordFile(*buffer, reinterpret_cast<const uint8_t *>(bytes.constData()),
                                               static_cast<size_t>(bytes.size()));
    if (read.model == 0)
        return std::nullopt;
    const int model = read.model;
    decodeTest(model, buffer->data(), read.bytes, *test);
    const MeterParam p = test->param();

    RecordingIndex ix;
    ix.sha256 = sha256Hex(bytes);
    ix.size = bytes.size();
    ix.model = model;
    ix.modelPrefix = QString::fromLatin1(modelPrefix(model));
    char serial[sizeof p.serialNumber + 1] = {};
    std::memcpy(serial, p.serialNumber, sizeof p.serialNumber);
    ix.serial = QString::fromLatin1(serial).trimmed();
    ix.testName = storableText(QString::fromStdString(testNameUtf8(p)));
    ix.samples = heldRecordCount(*test);
    ix.declaredSamples = declaredSampleCount(*test);
    ix.startTime = sampleTime(p, model, 0);
    ix.endTime = ix.samples > 0 ? sampleTime(p, model, ix.samples - 1) : ix.startTime;
    ix.intervalSeconds = p.intervalValue * (p.intervalUnit == 1 ? 60 : p.intervalUnit == 2 ? 3600 : 1);
    if (p.alarmMode != 0) {
        // Tenths as the logger keeps them, without the float noise of the conversion.
        auto tenths = [](double v) { return std::round(v * 10.0) / 10.0; };
        if (isSoundModel(model)) {
            ix.alarmLow = p.alarmLow / 10.0;
            ix.alarmHigh = p.alarmHigh / 10.0;
            ix.alarmUnit = QStringLiteral("dB");
        } else {
            const AlarmLimits limits = alarmLimitsInDisplayUnit(p);
            ix.alarmLow = tenths(limits.low);
            ix.alarmHigh = tenths(limits.high);
            ix.alarmUnit = limits.fahrenheit ? QStringLiteral("F") : QStringLiteral("C");
        }
        if (channelMask(model) & kChHumidity) {
            ix.humidityAlarmLow = p.humidityAlarmLow / 10.0;
            ix.humidityAlarmHigh = p.humidityAlarmHigh / 10.0;
        }
    }
    // The statistics core's seam: the summary columns stay empty until it is plugged in.
    if (summary)
        ix.summary = summary(*test);
    return ix;
}

QString incompleteText(const RecordingIndex &ix) {
    return QString::fromStdString(incompleteRecordText(ix.samples, ix.declaredSamples));
}

QString parameterChanges(const MeterParam &before, const MeterParam &after, int devType) {
    const ParamTexts a = formatParamTexts(&before, devType), b = formatParamTexts(&after, devType);
    const std::vector<ParamRow> oldRows = paramRows(&a, devType), newRows = paramRows(&b, devType);
    QStringList lines;
    for (size_t i = 0; i < oldRows.size() && i < newRows.size(); ++i)
        if (oldRows[i].text != newRows[i].text)
            lines << QStringLiteral("%1: %2 \u2192 %3")
                         .arg(QString::fromStdString(oldRows[i].name),
                              QString::fromStdString(oldRows[i].text),
                              QString::fromStdString(newRows[i].text));
    return lines.join(QLatin1Char('\n'));
}

QString recordFileName(const RecordingIndex &ix) {
    // Local time, as the Data View shows the samples.
    const QString start =
        QDateTime::fromSecsSinceEpoch(ix.startTime).toString(QStringLiteral("yyyyMMdd-HHmm"));
    return QString::fromStdString(
        recordNameFromParts(ix.serial.toStdString(), ix.testName.toStdString(), start.toStdString()));
}

QString uniqueFilePath(const QString &dir, const QString &name) {
    const QDir d(dir);
    QString path = d.filePath(name);
    const QFileInfo info(name);
    const QString stem = info.completeBaseName();
    const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = d.filePath(stem + QLatin1Char('-') + QString::number(n) + ext);
    return path;
}

} // namespace vl
