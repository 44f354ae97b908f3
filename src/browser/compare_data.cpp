/*
 * Builds a Comparison from archived record files in two passes over the same bytes. The first pass
 * decodes only each test's header and intersects the channel names. The second decodes each file
 * whole, takes the chosen channel as a curve and computes that channel's statistics row. One
 * download buffer and one decoded test are reused for every file. Any failure returns at once,
 * with the error set and whatever was filled before it.
 */
#include "browser/compare_data.h"

#include "model/record_file.h"
#include "model/record_table.h"
#include "model/recording_statistics.h"
#include "model/statistics_text.h"
#include "model/study_file.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>

namespace vl {

namespace {

QString text(const std::string &s) {
    return QString::fromStdString(s);
}

QString who(const CompareInput &t) {
    // Gives "serial" alone when the test has no name, else "serial name".
    return t.testName.isEmpty() ? t.serial : t.serial + QLatin1Char(' ') + t.testName;
}

// The names of the channels a test records, as the record list heads them.
QStringList channelNames(const RecordingData &test) {
    const ChannelTables tables = channelTablesFor(test.param(), test.devType);
    QStringList names;
    for (const int ch : channelSlots(test.devType))
        names << text(tables.names[static_cast<size_t>(ch)]);
    return names;
}

} // namespace

// The messages reach the Compare window as they stand, so they are translated like its texts.
Comparison loadComparison(const std::vector<CompareInput> &tests, const QString &channel) {
    Comparison out;
    auto buffer = std::make_unique<DownloadBuffer>();
    auto test = std::make_unique<RecordingData>();
    // The channels all tests have, from their headers alone; an empty name takes the first.
    std::optional<QStringList> common;
    for (const CompareInput &input : tests) {
        const RecordFileRead read =
            readRecordFile(*buffer, reinterpret_cast<const uint8_t *>(input.bytes.constData()),
                           static_cast<size_t>(input.bytes.size()));
        // Model 0 marks bytes readRecordFile could not take. The second pass reads the same bytes
        // and does not check this again.
        if (read.model == 0) {
            out.error =
                QCoreApplication::translate("vl::Comparison", "%1 is not a record file").arg(who(input));
            return out;
        }
        // Only the header is decoded here, capped at kTestHeaderSize, since the channel names come
        // from it.
        decodeTest(read.model, buffer->data(), std::min(read.bytes, static_cast<size_t>(kTestHeaderSize)),
                   *test);
        const QStringList names = channelNames(*test);
        // Names keep the first test's order; each later test removes the names it lacks, ignoring
        // case.
        if (!common)
            common = names;
        else
            common->removeIf([&](const QString &n) { return !names.contains(n, Qt::CaseInsensitive); });
    }
    out.channels = common.value_or(QStringList{});
    // With no tests, common stays unset, so an empty channel name ends in the "no channel in
    // common" error. A named channel with no tests returns no curves and no error.
    const QString wanted = channel.isEmpty() && !out.channels.isEmpty() ? out.channels.first() : channel;
    if (wanted.isEmpty()) {
        out.error = QCoreApplication::translate("vl::Comparison", "The tests have no channel in common");
        return out;
    }
    QString firstWho;
    int devType = 0;
    RecordingUnits units;
    for (const CompareInput &input : tests) {
        const RecordFileRead read =
            readRecordFile(*buffer, reinterpret_cast<const uint8_t *>(input.bytes.constData()),
                           static_cast<size_t>(input.bytes.size()));
        decodeTest(read.model, buffer->data(), read.bytes, *test);
        const StudyChannel ch = findStudyChannel(*test, wanted.toStdString());
        if (ch.channel < 0) {
            out.error = QCoreApplication::translate("vl::Comparison", "%1 has no channel \"%2\"")
                            .arg(who(input), wanted);
            return out;
        }
        const QString unit = text(ch.unit);
        // The first test fixes the shown name, unit and decimals, and whether this is the
        // temperature channel (channel 0). Every later test is only checked against that unit.
        if (out.curves.empty()) {
            out.channel = text(ch.name);
            out.unit = unit;
            out.temperature = ch.channel == 0;
            devType = test->devType;
            units = testUnits(test->param(), test->devType);
            out.decimals = std::max(0, channelDecimals(ch.channel, devType, units));
            firstWho = who(input);
        } else if (unit != out.unit) {
            auto unitText = [](const QString &u) {
                // An empty unit is written as "no unit" so the message still reads.
                return u.isEmpty() ? QCoreApplication::translate("vl::Comparison", "no unit") : u;
            };
            out.error = QCoreApplication::translate("vl::Comparison", "%1 records %2 in %3, but %4 in %5")
                            .arg(who(input), out.channel, unitText(unit), firstWho, unitText(out.unit));
            return out;
        }

        const StudySeries series = studySeries(*test, ch.channel, 0);
        CompareCurve curve;
        curve.name = who(input);
        curve.times.reserve(series.times.size());
        curve.values.reserve(series.values.size());
        for (size_t i = 0; i < series.times.size(); ++i) {
            // Scaled by 1000 into the milliseconds CompareCurve holds.
            curve.times.push_back(series.times[i] * 1000);
            curve.values.push_back(static_cast<float>(series.values[i]));
        }
        out.curves.push_back(std::move(curve));

        // The figures are written in this test's own decimals, as its record list shows them.
        const int tDev = test->devType;
        const RecordingUnits tUnits = testUnits(test->param(), tDev);
        // Statistics are computed per test, so each row carries that test's own alarm limits.
        const RecordingStatistics stats = computeStatistics(*test, buildRecordValues(*test, -1, -1));
        CompareRow row;
        row.serial = input.serial;
        row.testName = input.testName;
        const auto it = std::find_if(stats.channels.begin(), stats.channels.end(),
                                     [&](const ChannelStatistics &c) { return c.channel == ch.channel; });
        auto value = [&](const std::optional<double> &v, int extra) {
            return v ? text(channelValueText(*v, ch.channel, tDev, tUnits, extra)) : QStringLiteral("-");
        };
        // A channel missing from the statistics leaves the row's figures empty and its limits
        // unset.
        if (it != stats.channels.end()) {
            row.count = QString::number(it->count);
            row.min = value(it->min, 0);
            row.max = value(it->max, 0);
            row.mean = value(it->mean, 1);
            // MKT is given only for the temperature channel, and the time beyond a limit only when
            // that limit exists; "-" otherwise.
            row.mkt = out.temperature ? value(it->mkt, 1) : QStringLiteral("-");
            row.timeBelow = it->lowLimit ? text(durationText(it->timeBelowS)) : QStringLiteral("-");
            row.timeAbove = it->highLimit ? text(durationText(it->timeAboveS)) : QStringLiteral("-");
            // Any excursion turns the verdict to ALARM.
            row.alarm = !it->excursions.empty();
            row.lowLimit = it->lowLimit;
            row.highLimit = it->highLimit;
        }
        out.rows.push_back(std::move(row));
    }
    // Alarm lines only when they mean the same for every curve.
    if (!out.rows.empty()) {
        const CompareRow &first = out.rows.front();
        // Unset limits compare equal, so tests that all lack a high limit still share their low
        // one. Low limits 2, 2 and 8 share nothing, and both limits stay unset.
        const bool shared = std::all_of(out.rows.begin(), out.rows.end(), [&](const CompareRow &r) {
            return r.lowLimit == first.lowLimit && r.highLimit == first.highLimit;
        });
        if (shared) {
            out.lowLimit = first.lowLimit;
            out.highLimit = first.highLimit;
        }
    }
    return out;
}

} // namespace vl
