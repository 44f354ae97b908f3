// The record library's import over a file from outside, on an SQLite library in memory.
// Input: the file's bytes. Any input is refused with a message and leaves the library as it
// was, or is archived: its bytes, index, summary, path and import event read back as they
// went in, the index agreeing with the file decoded on its own.
//
// One library serves the whole run, emptied between inputs: a new schema per input would
// cost more than the import. Emptying needs the append-only triggers of the archive and the
// audit trail out of the way, which only this scratch library does.
#include "fuzz_support.h"

#include "library/library.h"
#include "model/byte_order.h"
#include "model/meter_param.h"
#include "model/model_table.h"
#include "model/record_file.h"
#include "model/record_table.h"
#include "model/recording_data.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

using namespace vl;

namespace {

const char *const kTables[] = {"channel_summaries", "paths", "events", "tests", "blobs"};
const QString kPath = QStringLiteral("/import/in.QDRec");

struct State {
    std::unique_ptr<QCoreApplication> app;
    Library library;
    QSqlDatabase db;
    std::unique_ptr<DownloadBuffer> buffer = std::make_unique<DownloadBuffer>();
    std::unique_ptr<RecordingData> test = std::make_unique<RecordingData>();
    // Prepared once, as the library's own statements are: parsing them per input cost more
    // than running them. Declared after the library, so they go before its connection does.
    QSqlQuery countRows, emptyTables[std::size(kTables)];

    State() {
        static int argc = 1;
        static char name[] = "fuzz_library_import";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
        LibraryLocation memory;
        memory.engine = LibraryLocation::Engine::Sqlite;
        memory.sqlitePath = QStringLiteral(":memory:");
        if (!library.open(memory)) {
            std::fprintf(stderr, "cannot open a library in memory: %s\n", qPrintable(library.lastError()));
            std::abort();
        }
        FUZZ_CHECK(QSqlDatabase::connectionNames().size() == 1);
        db = QSqlDatabase::database(QSqlDatabase::connectionNames().front(), false);
        for (const char *drop : {"DROP TRIGGER events_no_delete", "DROP TRIGGER blobs_no_delete"})
            FUZZ_CHECK(QSqlQuery(db).exec(QString::fromLatin1(drop)));
        QStringList counts;
        for (const char *table : kTables)
            counts << QStringLiteral("(SELECT COUNT(*) FROM %1)").arg(QLatin1String(table));
        countRows = prepared(QStringLiteral("SELECT ") + counts.join(QLatin1Char('+')));
        for (size_t i = 0; i < std::size(kTables); ++i)
            emptyTables[i] = prepared(QStringLiteral("DELETE FROM ") + QLatin1String(kTables[i]));
    }

    QSqlQuery prepared(const QString &sql) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        FUZZ_CHECK(q.prepare(sql));
        return q;
    }

    // Rows in all tables, in one statement: an input that was refused leaves none.
    int rows() {
        FUZZ_CHECK(countRows.exec() && countRows.next());
        const int n = countRows.value(0).toInt();
        countRows.finish();
        return n;
    }
    // Only an archived input left rows to clear.
    void empty() {
        if (!archived)
            return;
        for (QSqlQuery &q : emptyTables)
            FUZZ_CHECK(q.exec());
        archived = false;
    }
    bool archived = false;
};

State &state() {
    static State s;
    return s;
}

bool sameOptional(const std::optional<double> &a, const std::optional<double> &b) {
    return a.has_value() == b.has_value() && (!a || *a == *b || (std::isnan(*a) && std::isnan(*b)));
}

bool sameSummary(const std::optional<RecordingSummary> &a, const std::optional<RecordingSummary> &b) {
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    if (!sameOptional(a->mkt, b->mkt) || a->excursions != b->excursions || a->verdict != b->verdict ||
        a->channels.size() != b->channels.size())
        return false;
    for (size_t i = 0; i < a->channels.size(); ++i) {
        const ChannelSummary &x = a->channels[i], &y = b->channels[i];
        if (x.channel != y.channel || x.name != y.name || x.unit != y.unit ||
            !sameOptional(x.minimum, y.minimum) || !sameOptional(x.maximum, y.maximum) ||
            !sameOptional(x.mean, y.mean))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    State &s = state();
    s.empty();
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const ArchiveResult r = s.library.archive(bytes, QString::fromLatin1(event::kImport), kPath);

    // A record file is what the record-file reader opens: a known tag. A short file reads as
    // zeros after its end; bytes past the model's largest file are archived but not read.
    const int model = size >= 4 ? modelFromTag(readLE32(data)) : 0;
    const bool recordFile = model != 0;
    if (!recordFile) {
        FUZZ_CHECK(!r.ok && !r.error.isEmpty());
        FUZZ_CHECK(s.rows() == 0);
        return 0;
    }
    // A file shorter than its header says is never archived: it would stand for the whole test.
    if (r.incomplete) {
        FUZZ_CHECK(!r.ok && r.error.contains(QLatin1String("incomplete: ")));
        FUZZ_CHECK(s.rows() == 0);
        return 0;
    }
    FUZZ_CHECK(r.ok && r.added && r.error.isEmpty());
    s.archived = true;

    // The bytes, by their hash and in full.
    const QString sha =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    FUZZ_CHECK(r.index.sha256 == sha && r.index.size == static_cast<qint64>(size));
    const std::optional<QByteArray> content = s.library.content(sha);
    FUZZ_CHECK(content && *content == bytes);

    // The index as the file decodes on its own.
    const RecordFileRead read = readRecordFile(*s.buffer, data, size);
    FUZZ_CHECK(read.model == model && read.bytes == std::min(size, largestFileSizeRead(model)));
    decodeTest(model, s.buffer->data(), read.bytes, *s.test);
    const MeterParam p = s.test->param();
    char serial[sizeof p.serialNumber + 1] = {};
    std::memcpy(serial, p.serialNumber, sizeof p.serialNumber);
    const std::optional<ArchivedRecording> t = s.library.test(sha);
    FUZZ_CHECK(t.has_value());
    FUZZ_CHECK(t->sha256 == sha && t->size == static_cast<qint64>(size) && t->model == model);
    FUZZ_CHECK(t->serial == QString::fromLatin1(serial).trimmed());
    // The name as decoded, but for the noncharacters no database keeps (U+FFFE, U+FFFF).
    QString name = QString::fromStdString(testNameUtf8(p));
    name.replace(QChar(0xFFFE), QChar(0xFFFD)).replace(QChar(0xFFFF), QChar(0xFFFD));
    FUZZ_CHECK(t->testName == name);
    FUZZ_CHECK(t->startTime == sampleTime(p, model, 0));
    FUZZ_CHECK(t->samples == heldRecordCount(*s.test));

    // Everything the import indexed reads back as it went in.
    const RecordingIndex &in = r.index;
    FUZZ_CHECK(t->modelPrefix == in.modelPrefix && t->serial == in.serial && t->testName == in.testName);
    FUZZ_CHECK(t->startTime == in.startTime && t->endTime == in.endTime && t->samples == in.samples);
    FUZZ_CHECK(t->intervalSeconds == in.intervalSeconds && t->alarmUnit == in.alarmUnit);
    FUZZ_CHECK(sameOptional(t->alarmLow, in.alarmLow) && sameOptional(t->alarmHigh, in.alarmHigh));
    FUZZ_CHECK(sameOptional(t->humidityAlarmLow, in.humidityAlarmLow) &&
               sameOptional(t->humidityAlarmHigh, in.humidityAlarmHigh));
    FUZZ_CHECK(sameSummary(t->summary, in.summary));
    FUZZ_CHECK(t->source == QLatin1String(event::kImport));

    // Where it came from, and one import event.
    FUZZ_CHECK(s.library.knownPaths(sha) == QStringList{kPath});
    const std::vector<LibraryEvent> events = s.library.events({}, sha);
    FUZZ_CHECK(events.size() == 1 && events[0].kind == QLatin1String(event::kImport));
    return 0;
}
