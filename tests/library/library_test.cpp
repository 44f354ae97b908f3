// The record library on both engines: one table of tests, run against an SQLite file and
// against a throwaway PostgreSQL server.
#include "library/library_schema.h"
#include "library/pending_records.h"
#include "library_fixtures.h"

#include <QProcess>
#include <QSqlRecord>

#include <memory>

using namespace vl;
using vlt::Engine;
using vlt::RawConnection;
using vlt::RecordSpec;

namespace {

// The verdict the statistics core will give; here from the test name, so filters can be checked.
std::optional<RecordingSummary> nameVerdict(const RecordingData &test) {
    RecordingSummary s;
    s.verdict = testNameUtf8(test.param()).find("hot") != std::string::npos ? QStringLiteral("alarm")
                                                                            : QStringLiteral("ok");
    s.mkt = 25.5;
    s.excursions = s.verdict == QLatin1String("alarm") ? 2 : 0;
    s.channels.push_back({0, QStringLiteral("Temp"), QStringLiteral("C"), 20.0, 30.0, 25.0});
    return s;
}

class Lib : public vlt::LibraryFixture {
  protected:
    void openLibrary(Library &lib, int version = -1) {
        ASSERT_TRUE(lib.open(parseLibraryLocation(url), {}, version)) << lib.lastError().toStdString();
    }
};

TEST_P(Lib, ArchivesOnceAndRecognisesDuplicates) {
    const QByteArray a = vlt::writeRecord(path("in/a.QDRec"), {.serial = "SNA", .name = u"Room A"});
    vlt::writeRecord(path("in/sub/b.QDRec"), {.serial = "SNB", .name = u"Room B", .start = 1434100000u});
    vlt::writeRecord(path("in/sub/deeper/c.qdrec"), {.serial = "SNC", .name = u"Room C", .samples = 3});
    QFile::copy(path("in/a.QDRec"), path("in/copy of a.QDRec"));
    QFile junk(path("in/notes.QDRec"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a record file");
    junk.close();

    Library lib;
    openLibrary(lib);
    lib.setSummaryFunction({}); // as a library written before the statistics existed
    std::vector<int> progress;
    const ImportSummary first = lib.importFolder(path("in"), [&](int done, int total) {
        progress.push_back(done * 10 + total);
        return true;
    });
    EXPECT_EQ(first.added, 3);
    EXPECT_EQ(first.known, 1); // the copy
    EXPECT_EQ(first.skipped, 1);
    ASSERT_EQ(first.messages.size(), 1);
    EXPECT_TRUE(first.messages[0].contains(QLatin1String("notes.QDRec")));
    EXPECT_EQ(progress.front(), 5);
    EXPECT_EQ(progress.back(), 55);

    const ImportSummary again = lib.importFolder(path("in"));
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.known, 4);

    const std::vector<ArchivedRecording> all = lib.findTests({});
    ASSERT_EQ(all.size(), 3u);
    const std::optional<ArchivedRecording> ta = lib.test(sha256Hex(a));
    ASSERT_TRUE(ta);
    EXPECT_EQ(ta->serial, QStringLiteral("SNA"));
    EXPECT_EQ(ta->testName, QStringLiteral("Room A"));
    EXPECT_EQ(ta->model, 1);
    EXPECT_EQ(ta->samples, 10);
    EXPECT_EQ(ta->intervalSeconds, 60);
    EXPECT_EQ(ta->startTime, 1434000000);
    EXPECT_EQ(ta->endTime, 1434000000 + 9 * 60);
    EXPECT_EQ(ta->alarmLow, 0.0);
    EXPECT_EQ(ta->alarmHigh, 60.0);
    EXPECT_EQ(ta->humidityAlarmHigh, 80.0);
    EXPECT_FALSE(ta->summary); // archived while no statistics were at hand
    EXPECT_EQ(ta->source, QStringLiteral("import"));
    EXPECT_EQ(ta->host, Library::hostName());
    EXPECT_EQ(ta->osUser, Library::osUserName());
    EXPECT_EQ(lib.content(ta->sha256), a);
    EXPECT_EQ(lib.knownPaths(ta->sha256), QStringList({QDir::cleanPath(path("in/a.QDRec")),
                                                       QDir::cleanPath(path("in/copy of a.QDRec"))}));

    // One import event per archived test, however often the files were seen.
    const std::vector<LibraryEvent> events = lib.events();
    EXPECT_EQ(events.size(), 3u);
    for (const LibraryEvent &e : events)
        EXPECT_EQ(e.kind, QStringLiteral("import"));

    // A download of bytes already imported keeps the first provenance, and is an event.
    ArchiveResult d =
        lib.archive(a, QString::fromLatin1(event::kDownload), path("dl/x.QDRec"), QStringLiteral("SNA"));
    EXPECT_TRUE(d.ok);
    EXPECT_FALSE(d.added);
    EXPECT_EQ(lib.test(sha256Hex(a))->source, QStringLiteral("import"));
    EXPECT_EQ(lib.events(QStringLiteral("SNA")).size(), 2u);

    // A test archived without a summary gets one when seen again with the statistics core.
    lib.setSummaryFunction(nameVerdict);
    EXPECT_TRUE(lib.importFile(path("in/a.QDRec")).ok);
    const std::optional<ArchivedRecording> filled = lib.test(sha256Hex(a));
    ASSERT_TRUE(filled->summary);
    EXPECT_EQ(filled->summary->verdict, QStringLiteral("ok"));
    EXPECT_EQ(filled->summary->mkt, 25.5);
}

// Without being told otherwise a library stores the statistics of the whole test, so that
// the verdict filter finds the tests that went into alarm.
TEST_P(Lib, StoresTheStatisticsSummaryAndFiltersByVerdict) {
    // Model 1, 25.0..25.6 degC inside its 0..60 alarm lines; the hot one reaches 61.0..61.6.
    vlt::writeRecord(path("in/ok.QDRec"), {.serial = "SNOK"});
    vlt::writeRecord(path("in/hot.QDRec"), {.serial = "SNHOT", .firstTenths = 1010});
    Library lib;
    openLibrary(lib);
    EXPECT_EQ(lib.importFolder(path("in")).added, 2);

    const std::vector<ArchivedRecording> all = lib.findTests({});
    ASSERT_EQ(all.size(), 2u);
    for (const ArchivedRecording &listed : all) {
        const std::optional<ArchivedRecording> one = lib.test(listed.sha256);
        ASSERT_TRUE(one && one->summary) << listed.serial.toStdString();
        const ArchivedRecording &t = *one;
        const bool hot = t.serial == QLatin1String("SNHOT");
        EXPECT_EQ(t.summary->verdict, hot ? QStringLiteral("alarm") : QStringLiteral("ok"));
        EXPECT_EQ(t.summary->excursions, hot ? 1 : 0);
        ASSERT_FALSE(t.summary->channels.empty());
        EXPECT_EQ(t.summary->channels[0].name, QStringLiteral("Temp"));
        EXPECT_NEAR(t.summary->channels[0].minimum, hot ? 61.0 : 25.0, 1e-4);
        EXPECT_NEAR(t.summary->channels[0].maximum, hot ? 61.6 : 25.6, 1e-4);
        ASSERT_TRUE(t.summary->mkt);
        EXPECT_GT(*t.summary->mkt, t.summary->channels[0].minimum);
        EXPECT_LT(*t.summary->mkt, t.summary->channels[0].maximum);
    }
    RecordingFilter alarm;
    alarm.verdict = QStringLiteral("alarm");
    const std::vector<ArchivedRecording> hot = lib.findTests(alarm);
    ASSERT_EQ(hot.size(), 1u);
    EXPECT_EQ(hot[0].serial, QStringLiteral("SNHOT"));
}

TEST_P(Lib, SearchesAndFilters) {
    Library lib;
    openLibrary(lib);
    lib.setSummaryFunction(nameVerdict);
    struct Row {
        std::string serial;
        std::u16string name;
        uint32_t start;
    } rows[] = {
        {"EM1000", u"Freezer hot", 1700000000u},
        {"EM1000", u"Freezer", 1710000000u},
        {"EM2000", u"Lab 50%_off", 1720000000u},
        {"XY3", u"hot van", 1730000000u},
        {"XY3", u"Van", 1740000000u},
    };
    int i = 0;
    for (const Row &r : rows) {
        const QString file = path("f" + std::to_string(i++) + ".QDRec");
        vlt::writeRecord(file, {.serial = r.serial, .name = r.name, .start = r.start});
        ASSERT_TRUE(lib.importFile(file).ok);
    }
    auto names = [&](const RecordingFilter &f) {
        QStringList out;
        for (const ArchivedRecording &t : lib.findTests(f))
            out << t.testName;
        return out;
    };
    RecordingFilter f;
    EXPECT_EQ(names(f), QStringList({"Van", "hot van", "Lab 50%_off", "Freezer", "Freezer hot"}));
    f.descending = false;
    f.text = QStringLiteral("FREEZER");
    EXPECT_EQ(names(f), QStringList({"Freezer hot", "Freezer"}));
    f.text = QStringLiteral("em2"); // part of a serial
    EXPECT_EQ(names(f), QStringList({"Lab 50%_off"}));
    f.text = QStringLiteral("50%_"); // wildcards are plain characters
    EXPECT_EQ(names(f), QStringList({"Lab 50%_off"}));
    f.text = QStringLiteral("0%");
    EXPECT_EQ(names(f), QStringList({"Lab 50%_off"}));
    f.text = QStringLiteral("%");
    EXPECT_EQ(names(f).size(), 1);
    f.text.clear();
    f.serial = QStringLiteral("XY3");
    EXPECT_EQ(names(f), QStringList({"hot van", "Van"}));
    f.serial.clear();
    f.verdict = QStringLiteral("alarm");
    EXPECT_EQ(names(f), QStringList({"Freezer hot", "hot van"}));
    f.verdict = QStringLiteral("ok");
    f.from = 1710000000;
    f.to = 1740000000; // end excluded
    EXPECT_EQ(names(f), QStringList({"Freezer", "Lab 50%_off"}));
    f = {};
    f.sort = RecordingFilter::Sort::Serial;
    f.descending = false;
    f.limit = 2;
    const std::vector<ArchivedRecording> bySerial = lib.findTests(f);
    ASSERT_EQ(bySerial.size(), 2u);
    EXPECT_EQ(bySerial[0].serial, QStringLiteral("EM1000"));
    f.model = 2;
    EXPECT_TRUE(lib.findTests(f).empty());
    f.model = 1;
    EXPECT_EQ(lib.findTests(f).size(), 2u);
}

TEST_P(Lib, MigratesFromAnEmptySchemaAndForward) {
    {
        Library lib;
        openLibrary(lib, 1);
        EXPECT_EQ(lib.schemaVersion(), 1);
    }
    {
        // A test as the first version of the program archived it.
        RawConnection raw(url);
        EXPECT_TRUE(raw.tables().contains(QStringLiteral("tests")));
        EXPECT_EQ(raw.count(QStringLiteral("schema_versions")), 1);
        EXPECT_EQ(
            raw.run(QStringLiteral("INSERT INTO blobs (sha256, size, content) VALUES ('ab12', 126, '')")),
            QString());
        EXPECT_EQ(
            raw.run(QStringLiteral(
                "INSERT INTO tests (sha256, model, model_prefix, serial, test_name, start_time, end_time,"
                " interval_seconds, samples, source, source_serial, host, os_user, archived_at)"
                " VALUES ('ab12', 1, 'QD310', 'EM1000', 'Cold Room', 1700000000, 1700000540, 60, 10,"
                " 'import', '', 'h', 'u', 0)")),
            QString());
        EXPECT_EQ(
            raw.run(QStringLiteral("INSERT INTO events (at, kind, serial, sha256, host, os_user, detail)"
                                   " VALUES (0, 'import', 'EM1000', 'ab12', 'h', 'u', '')")),
            QString());
    }
    Library lib;
    openLibrary(lib);
    EXPECT_EQ(lib.schemaVersion(), kLibrarySchemaVersion);
    RecordingFilter f;
    f.text = QStringLiteral("cold ROOM");
    const std::vector<ArchivedRecording> found = lib.findTests(f);
    ASSERT_EQ(found.size(), 1u) << lib.lastError().toStdString();
    EXPECT_EQ(found[0].size, 126);
    EXPECT_EQ(found[0].serial, QStringLiteral("EM1000"));
    EXPECT_EQ(lib.events().size(), 1u);
    vlt::writeRecord(path("a.QDRec"), {});
    EXPECT_TRUE(lib.importFile(path("a.QDRec")).ok);
    EXPECT_EQ(lib.findTests({}).size(), 2u);
    lib.close();
    {
        RawConnection raw(url);
        EXPECT_EQ(raw.count(QStringLiteral("schema_versions")), kLibrarySchemaVersion);
        // A library written by a newer program is left alone.
        EXPECT_EQ(raw.run(QStringLiteral("INSERT INTO schema_versions (version, applied_at) VALUES (99, 0)")),
                  QString());
    }
    EXPECT_FALSE(lib.open(url));
    EXPECT_TRUE(lib.lastError().contains(QLatin1String("newer"))) << lib.lastError().toStdString();
}

TEST_P(Lib, AuditTrailIsAppendOnly) {
    Library lib;
    openLibrary(lib);
    vlt::writeRecord(path("a.QDRec"), {});
    ASSERT_TRUE(lib.importFile(path("a.QDRec")).ok);
    ASSERT_TRUE(lib.logEvent(QString::fromLatin1(event::kSetParameters), QStringLiteral("SN0001"), {},
                             QStringLiteral("Test name: Cold room → Warm room")));
    ASSERT_TRUE(lib.logEvent(QString::fromLatin1(event::kStopRecording), QStringLiteral("SN0001")));
    RawConnection raw(url);
    for (const char *sql :
         {"UPDATE events SET kind = 'open'", "DELETE FROM events", "DELETE FROM events WHERE id = 1",
          "UPDATE blobs SET size = 0", "DELETE FROM blobs"})
        EXPECT_FALSE(raw.run(QString::fromLatin1(sql)).isEmpty()) << sql;
    if (GetParam() == Engine::Postgres) {
        EXPECT_FALSE(raw.run(QStringLiteral("TRUNCATE events")).isEmpty());
    }
    const std::vector<LibraryEvent> events = lib.events(QStringLiteral("SN0001"));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, QStringLiteral("stop-recording"));
    EXPECT_EQ(events[1].detail, QStringLiteral("Test name: Cold room → Warm room"));
    EXPECT_EQ(events[2].kind, QStringLiteral("import"));
    EXPECT_EQ(raw.count(QStringLiteral("blobs")), 1);
}

TEST_P(Lib, DetectsAFileWithOneByteFlipped) {
    const QByteArray original = vlt::writeRecord(path("dat/run.QDRec"), {.serial = "EM1001"});
    Library lib;
    openLibrary(lib);
    ASSERT_TRUE(lib.archive(original, QString::fromLatin1(event::kDownload), path("dat/run.QDRec"),
                            QStringLiteral("EM1001"))
                    .ok);
    EXPECT_EQ(lib.checkFile(path("dat/run.QDRec")).status, FileCheck::Status::Archived);

    QByteArray changed = original;
    ASSERT_GT(changed.size(), 100);
    changed[100] = static_cast<char>(changed[100] ^ 0x01); // one bit of a sample
    for (const QString &where : {path("dat/run.QDRec"), path("elsewhere/run.QDRec")}) {
        QDir().mkpath(QFileInfo(where).absolutePath());
        QFile f(where);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(changed);
    }
    const FileCheck c = lib.checkFile(path("dat/run.QDRec"));
    EXPECT_EQ(c.status, FileCheck::Status::Differs);
    EXPECT_EQ(c.archived.sha256, sha256Hex(original));
    const QString warning = tamperWarningText(c.archived);
    EXPECT_TRUE(warning.startsWith(QStringLiteral("This file differs from the copy archived on ")));
    EXPECT_TRUE(
        warning.contains(QStringLiteral("(downloaded from logger EM1001 by ") + Library::osUserName()))
        << warning.toStdString();
    // The same name in another folder is checked too; the archived copy is still whole.
    EXPECT_EQ(lib.checkFile(path("elsewhere/run.QDRec")).status, FileCheck::Status::Differs);
    EXPECT_EQ(lib.content(sha256Hex(original)), original);

    // Import refuses the changed bytes instead of archiving them as a new test.
    const ArchiveResult r = lib.importFile(path("dat/run.QDRec"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.differs);
    EXPECT_EQ(lib.findTests({}).size(), 1u);

    std::vector<FileCheck> all = lib.verifyFiles(path("dat"));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].status, FileCheck::Status::Differs);
    all = lib.verifyFiles({}); // every known path on this host
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].status, FileCheck::Status::Differs);

    // A different logger's test that happens to share the name is no changed copy.
    vlt::writeRecord(path("other/run.QDRec"), {.serial = "ZZ9"});
    EXPECT_EQ(lib.checkFile(path("other/run.QDRec")).status, FileCheck::Status::Unknown);
    EXPECT_TRUE(lib.damagedBlobs().isEmpty());
}

// A test is its logger and first sample. Two studies with the same loggers and file names are
// two tests each; a later copy of one of them with other bytes is a changed copy.
TEST_P(Lib, ATestIsItsLoggerAndFirstSampleNotItsName) {
    Library lib;
    openLibrary(lib);
    const char *names[] = {"p1.QDRec", "p2.QDRec"};
    for (const char *season : {"summer", "winter"}) {
        const uint32_t start = season == std::string("summer") ? 1434000000u : 1450000000u;
        for (int i = 0; i < 2; ++i)
            vlt::writeRecord(path(std::string(season) + "/" + names[i]),
                             {.serial = "SN" + std::to_string(i), .name = u"Study", .start = start});
        const ImportSummary s = lib.importFolder(path(season));
        EXPECT_EQ(s.added, 2) << season << ": " << s.messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(s.differs, 0) << season;
    }
    EXPECT_EQ(lib.findTests({}).size(), 4u);
    for (const char *season : {"summer", "winter"})
        for (const FileCheck &c : lib.verifyFiles(path(season)))
            EXPECT_EQ(c.status, FileCheck::Status::Archived) << c.path.toStdString();

    // A new test saved over a known path is archived beside the old one, not refused.
    vlt::writeRecord(path("summer/p1.QDRec"), {.serial = "SN0", .name = u"Study", .start = 1460000000u});
    EXPECT_EQ(lib.checkFile(path("summer/p1.QDRec")).status, FileCheck::Status::Unknown);
    const ArchiveResult again = lib.importFile(path("summer/p1.QDRec"));
    EXPECT_TRUE(again.ok && again.added) << again.error.toStdString();
    EXPECT_EQ(lib.findTests({}).size(), 5u);

    // The winter test with one sample changed, under its own name in another folder, is the
    // same test with other bytes: refused, and verify says so.
    vlt::writeRecord(path("copy/p2.QDRec"),
                     {.serial = "SN1", .name = u"Study", .start = 1450000000u, .firstTenths = 651});
    const ArchiveResult changed = lib.importFile(path("copy/p2.QDRec"));
    EXPECT_TRUE(changed.differs);
    EXPECT_TRUE(changed.error.contains(QLatin1String("differs from the copy archived"))) << changed.error.toStdString();
    EXPECT_EQ(lib.verifyFiles(path("copy")).at(0).status, FileCheck::Status::Differs);
    EXPECT_EQ(lib.findTests({}).size(), 5u);
}

// A file still being copied holds fewer samples than its header says: it is never archived as
// the test, and the whole file archives normally once it is there.
TEST_P(Lib, AHalfCopiedFileIsIncompleteAndTheWholeOneArchivesLater) {
    const QByteArray whole = vlt::writeRecord(path("full/x.QDRec"), {.serial = "SNH", .samples = 2881});
    ASSERT_EQ(whole.size(), 96 + 2881 * 3);
    QDir().mkpath(path("pc"));
    QFile part(path("pc/x.QDRec"));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write(whole.left(1062)); // 322 samples
    part.close();

    Library lib;
    openLibrary(lib);
    const ImportSummary first = lib.importFolder(path("pc"));
    EXPECT_EQ(first.added, 0);
    EXPECT_EQ(first.incomplete, 1);
    EXPECT_EQ(first.skipped + first.differs, 0);
    ASSERT_EQ(first.messages.size(), 1);
    EXPECT_TRUE(first.messages[0].endsWith(QLatin1String("x.QDRec: incomplete: 322 of 2,881 samples")))
        << first.messages[0].toStdString();
    EXPECT_TRUE(lib.findTests({}).empty());
    const FileCheck c = lib.checkFile(path("pc/x.QDRec"));
    EXPECT_EQ(c.status, FileCheck::Status::Incomplete);
    EXPECT_EQ(c.detail, QStringLiteral("incomplete: 322 of 2,881 samples"));

    QFile::remove(path("pc/x.QDRec"));
    ASSERT_TRUE(QFile::copy(path("full/x.QDRec"), path("pc/x.QDRec")));
    const ImportSummary second = lib.importFolder(path("pc"));
    EXPECT_EQ(second.added, 1);
    EXPECT_EQ(second.incomplete + second.differs, 0);
    for (const FileCheck &v : lib.verifyFiles({}))
        EXPECT_EQ(v.status, FileCheck::Status::Archived) << v.path.toStdString();
}

// verify DIR, like verify of every known path, names a file archived from DIR and since deleted.
TEST_P(Lib, VerifyOfAFolderNamesItsDeletedFiles) {
    vlt::writeRecord(path("dat/a.QDRec"), {.serial = "SNA"});
    vlt::writeRecord(path("dat/sub/b.QDRec"), {.serial = "SNB"});
    vlt::writeRecord(path("datx/c.QDRec"), {.serial = "SNC"});
    Library lib;
    openLibrary(lib);
    ASSERT_EQ(lib.importFolder(path("dat")).added, 2);
    ASSERT_EQ(lib.importFolder(path("datx")).added, 1);
    ASSERT_TRUE(QFile::remove(path("dat/sub/b.QDRec")));
    ASSERT_TRUE(QFile::remove(path("datx/c.QDRec")));
    const std::vector<FileCheck> checks = lib.verifyFiles(path("dat"));
    ASSERT_EQ(checks.size(), 2u) << "a sibling folder sharing the name's start is not inside";
    EXPECT_EQ(checks[0].status, FileCheck::Status::Archived);
    EXPECT_EQ(checks[1].path, QDir::cleanPath(path("dat/sub/b.QDRec")));
    EXPECT_EQ(checks[1].status, FileCheck::Status::Unreadable);
}

TEST_P(Lib, InjectedSqlIsPlainText) {
    const QString evil = QStringLiteral("'); DROP TABLE tests; --");
    // The logger keeps 18 characters of a test name; the serial field 10.
    const std::u16string name = evil.left(18).toStdU16String();
    Library lib;
    openLibrary(lib);
    const QByteArray bytes = vlt::writeRecord(path("x.QDRec"), {.serial = "x' OR '1'", .name = name});
    const ArchiveResult r = lib.importFile(path("x.QDRec"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_TRUE(lib.logEvent(QString::fromLatin1(event::kExport), QStringLiteral("x' OR '1'"), {}, evil));
    RecordingFilter f;
    f.text = evil.left(18);
    const std::vector<ArchivedRecording> found = lib.findTests(f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].testName, evil.left(18));
    f.text = evil;
    EXPECT_TRUE(lib.findTests(f).empty());
    f = {};
    f.serial = QStringLiteral("x' OR '1'");
    EXPECT_EQ(lib.findTests(f).size(), 1u);
    f.serial = QStringLiteral("' OR '1'='1");
    EXPECT_TRUE(lib.findTests(f).empty());
    EXPECT_EQ(lib.events(QStringLiteral("x' OR '1'"))[0].detail, evil);
    EXPECT_EQ(lib.content(found[0].sha256), bytes);
    EXPECT_FALSE(lib.content(QStringLiteral("' OR 1=1 --")));
    RawConnection raw(url);
    EXPECT_EQ(raw.count(QStringLiteral("tests")), 1);
}

TEST_P(Lib, ATestNameWithNoncharactersReadsBackAsImported) {
    // U+FFFF, U+FFFE: characters no text is meant to hold, which SQLite reads back as U+FFFD.
    Library lib;
    openLibrary(lib);
    vlt::writeRecord(path("n.QDRec"), {.name = u"Bay\uFFFF3\uFFFE"});
    const ArchiveResult r = lib.importFile(path("n.QDRec"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.index.testName, QStringLiteral("Bay\uFFFD3\uFFFD"));
    EXPECT_EQ(lib.test(r.index.sha256)->testName, r.index.testName);
}

// The search box gives the same rows whether it scans (a library of version 3) or uses the
// substring index the migration adds: any case, non-ASCII, short queries, and the search
// syntax of the index and of SQL taken literally.
TEST_P(Lib, SearchGivesTheSameRowsBeforeAndAfterTheTextIndex) {
    const struct {
        std::string serial;
        std::u16string name;
    } rows[] = {
        {"EM1000", u"Küche 冷库"},    {"EM1001", u"KÜCHE nord"},      {"EM2000", u"Lab 50%_off"},
        {"XY3", u"say \"hi\" *now*"}, {"XY4", u"'); DROP TABLE tes"}, {"AB9", u"Van OR lab"},
    };
    QString firstHash;
    {
        Library lib;
        openLibrary(lib, 3);
        uint32_t start = 1700000000u;
        for (const auto &r : rows) {
            const QString file = path(r.serial + ".QDRec");
            const QByteArray bytes =
                vlt::writeRecord(file, {.serial = r.serial, .name = r.name, .start = start += 3600});
            if (firstHash.isEmpty())
                firstHash = sha256Hex(bytes);
            ASSERT_TRUE(lib.importFile(file).ok);
        }
    }
    const struct {
        QString query;
        QStringList names; // oldest first
    } cases[] = {
        {QStringLiteral("küche"), {"Küche 冷库", "KÜCHE nord"}},
        {QStringLiteral("KÜCHE"), {"Küche 冷库", "KÜCHE nord"}},
        {QStringLiteral("kÜche 冷库"), {"Küche 冷库"}},
        {QStringLiteral("冷库"), {"Küche 冷库"}}, // two characters: below the trigram length
        {QStringLiteral("冷"), {"Küche 冷库"}},
        {QStringLiteral("0 k"), {"Küche 冷库"}}, // across serial and name
        {QStringLiteral("vA"), {"Van OR lab"}},
        {QStringLiteral("lab"), {"Lab 50%_off", "Van OR lab"}},
        {QStringLiteral("van OR lab"), {"Van OR lab"}}, // no search operators
        {QStringLiteral("NEAR(van lab)"), {}},
        {QStringLiteral("\"hi\""), {"say \"hi\" *now*"}},
        {QStringLiteral("\""), {"say \"hi\" *now*"}},
        {QStringLiteral("*now*"), {"say \"hi\" *now*"}},
        {QStringLiteral("hi*"), {}},
        {QStringLiteral("'); DROP TABLE tes"), {"'); DROP TABLE tes"}},
        {QStringLiteral("; --"), {}},
        {QStringLiteral("50%_"), {"Lab 50%_off"}},
        {QStringLiteral("_"), {"Lab 50%_off"}},
        {QStringLiteral("%"), {"Lab 50%_off"}},
        {QStringLiteral("qd3"),
         {"Küche 冷库", "KÜCHE nord", "Lab 50%_off", "say \"hi\" *now*", "'); DROP TABLE tes",
          "Van OR lab"}},                              // the model
        {firstHash.left(7).toUpper(), {"Küche 冷库"}}, // the start of a hash
        {QStringLiteral("nothing"), {}},
    };
    auto check = [&](Library &lib) {
        for (const auto &c : cases) {
            RecordingFilter f;
            f.text = c.query;
            f.descending = false;
            QStringList names;
            for (const ArchivedRecording &t : lib.findTests(f))
                names << t.testName;
            EXPECT_EQ(names, c.names) << c.query.toStdString();
            EXPECT_EQ(lib.lastError(), QString()) << c.query.toStdString();
        }
    };
    {
        Library lib;
        openLibrary(lib, 3);
        EXPECT_FALSE(lib.hasSearchIndex());
        check(lib);
    }
    Library lib;
    openLibrary(lib);
    EXPECT_EQ(lib.schemaVersion(), kLibrarySchemaVersion);
    EXPECT_TRUE(lib.hasSearchIndex()) << lib.searchIndexError().toStdString();
    check(lib);
    // Tests archived after the migration are found through the index too.
    vlt::writeRecord(path("new.QDRec"), {.serial = "EM1002", .name = u"Küche süd", .start = 1800000000u});
    ASSERT_TRUE(lib.importFile(path("new.QDRec")).ok);
    RecordingFilter f;
    f.text = QStringLiteral("KÜCHE");
    EXPECT_EQ(lib.findTests(f).size(), 3u);
    f.text = QStringLiteral("he sÜ");
    ASSERT_EQ(lib.findTests(f).size(), 1u);
    EXPECT_EQ(lib.findTests(f)[0].serial, QStringLiteral("EM1002"));
}

// A shared library whose user may not add pg_trgm still opens and finds the same rows by
// scanning; once allowed, the next open makes the index.
TEST_P(Lib, SearchesWithoutTheRightToAddTheTrigramExtension) {
    if (GetParam() != Engine::Postgres)
        GTEST_SKIP() << "a PostgreSQL right";
    const QString database = parseLibraryLocation(url).database;
    {
        RawConnection admin(url);
        ASSERT_EQ(admin.run(QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname ="
                                           " 'vl_plain') THEN CREATE ROLE vl_plain LOGIN; END IF; END $$")),
                  QString());
        ASSERT_EQ(admin.run(QStringLiteral("GRANT USAGE, CREATE ON SCHEMA public TO vl_plain")), QString());
    }
    const QString plainUrl =
        QString(url).replace(QLatin1String("user=ventrolog"), QLatin1String("user=vl_plain"));
    vlt::writeRecord(path("a.QDRec"), {.serial = "EM1", .name = u"Küche"});
    vlt::writeRecord(path("b.QDRec"), {.serial = "EM2", .name = u"Hall", .start = 1434100000u});
    {
        Library lib;
        ASSERT_TRUE(lib.open(plainUrl)) << lib.lastError().toStdString();
        EXPECT_FALSE(lib.hasSearchIndex());
        EXPECT_TRUE(lib.searchIndexError().contains(QLatin1String("pg_trgm")))
            << lib.searchIndexError().toStdString();
        ASSERT_TRUE(lib.importFile(path("a.QDRec")).ok) << lib.lastError().toStdString();
        ASSERT_TRUE(lib.importFile(path("b.QDRec")).ok);
        RecordingFilter f;
        f.text = QStringLiteral("KÜCH");
        ASSERT_EQ(lib.findTests(f).size(), 1u);
        EXPECT_EQ(lib.findTests(f)[0].serial, QStringLiteral("EM1"));
    }
    {
        RawConnection admin(url);
        ASSERT_EQ(admin.run(QStringLiteral("GRANT CREATE ON DATABASE ") + database +
                            QStringLiteral(" TO vl_plain")),
                  QString());
    }
    Library lib;
    ASSERT_TRUE(lib.open(plainUrl)) << lib.lastError().toStdString();
    EXPECT_TRUE(lib.hasSearchIndex()) << lib.searchIndexError().toStdString();
    RecordingFilter f;
    f.text = QStringLiteral("hal");
    ASSERT_EQ(lib.findTests(f).size(), 1u);
    EXPECT_EQ(lib.findTests(f)[0].serial, QStringLiteral("EM2"));
}

// Two writers import overlapping folders at the same time: every test is archived once,
// and each new test has one import event.
TEST_P(Lib, TwoWritersImportingOverlappingFoldersAtOnce) {
    constexpr int kFiles = 40;
    for (int i = 0; i < kFiles; ++i) {
        const RecordSpec s{
            .serial = "W" + std::to_string(i % 4), .start = 1434000000u + 600u * i, .samples = 5 + i};
        const std::string name = "t" + std::to_string(i) + ".QDRec";
        if (i < 30)
            vlt::writeRecord(path("a/" + name), s);
        if (i >= 10)
            vlt::writeRecord(path("b/" + name), s);
    }
    {
        Library lib; // the schema exists before the writers start, as on a shared library
        openLibrary(lib);
    }
    QProcess one, two;
    const QString self = QCoreApplication::applicationFilePath();
    one.start(self, {QStringLiteral("--import-writer"), url, path("a")});
    two.start(self, {QStringLiteral("--import-writer"), url, path("b")});
    ASSERT_TRUE(one.waitForFinished(120000));
    ASSERT_TRUE(two.waitForFinished(120000));
    EXPECT_EQ(one.exitCode(), 0) << one.readAllStandardError().toStdString();
    EXPECT_EQ(two.exitCode(), 0) << two.readAllStandardError().toStdString();
    const QStringList outs = {QString::fromUtf8(one.readAllStandardOutput()).trimmed(),
                              QString::fromUtf8(two.readAllStandardOutput()).trimmed()};
    int added = 0;
    for (const QString &o : outs)
        added += o.section(QLatin1Char(' '), 0, 0).toInt();
    EXPECT_EQ(added, kFiles) << outs.join(QLatin1String(" | ")).toStdString();

    RawConnection raw(url);
    EXPECT_EQ(raw.count(QStringLiteral("blobs")), kFiles);
    EXPECT_EQ(raw.count(QStringLiteral("tests")), kFiles);
    EXPECT_EQ(raw.count(QStringLiteral("events")), kFiles);
    EXPECT_EQ(raw.count(QStringLiteral("paths")), 60);
}

// Two workstations on one library, each reading between the other's imports: every read
// sees the other's latest import, and each can import after it.
TEST_P(Lib, TwoLibrariesSeeEachOthersImports) {
    Library a, b;
    openLibrary(a);
    openLibrary(b);
    const auto archive = [&](Library &lib, const std::string &name, const RecordSpec &spec) {
        const QString file = path("in/" + name + ".QDRec");
        const QString sha = sha256Hex(vlt::writeRecord(file, spec));
        const ArchiveResult r = lib.importFile(file);
        EXPECT_TRUE(r.ok && r.added) << name << ": " << r.error.toStdString();
        return sha;
    };
    const QString first = archive(a, "first", {.serial = "SNA"});
    // Reads that stop at their first row, on both.
    ASSERT_TRUE(a.test(first) && a.content(first) && b.test(first));
    const QString second = archive(b, "second", {.serial = "SNB", .start = 1434100000u});
    ASSERT_TRUE(a.test(second));
    EXPECT_EQ(a.findTests({}).size(), 2u);
    EXPECT_EQ(a.knownPaths(second), QStringList{path("in/second.QDRec")});
    const QString third = archive(a, "third", {.serial = "SNC", .start = 1434200000u});
    ASSERT_TRUE(b.test(third));
    EXPECT_EQ(b.events({}, third).size(), 1u);
}

// Another program holding the library's write lock past the wait: the library is busy, not
// read-only, and where the database tells, the message names who holds it.
TEST_P(Lib, ALockHeldElsewhereIsBusyNotReadOnly) {
    const bool pg = GetParam() == Engine::Postgres;
    vlt::writeRecord(path("dat/a.QDRec"), {.serial = "EM1000"});
    Library lib;
    lib.setBusyTimeout(300);
    ASSERT_TRUE(lib.open(url)) << lib.lastError().toStdString();
    {
        vlt::RawConnection other(url);
        ASSERT_EQ(other.run(QStringLiteral("BEGIN")), QString());
        ASSERT_EQ(other.run(pg ? QStringLiteral("LOCK TABLE blobs IN EXCLUSIVE MODE")
                               : QStringLiteral("INSERT INTO events (at, kind, serial, host, os_user, detail)"
                                                " VALUES (0, 'open', '', '', '', '')")),
                  QString());
        const ArchiveResult r = lib.importFile(path("dat/a.QDRec"));
        EXPECT_TRUE(r.databaseFailed);
        EXPECT_NE(r.error.indexOf(QStringLiteral(" is busy: ")), -1) << r.error.toStdString();
        EXPECT_EQ(r.error.indexOf(QStringLiteral("can only be read")), -1) << r.error.toStdString();
        if (pg) {
            EXPECT_NE(r.error.indexOf(QStringLiteral("held by ventrolog (on this server, process ")), -1)
                << r.error.toStdString();
        }
        // A second program opening it meanwhile is told the same, or (PostgreSQL, whose schema
        // needs no lock to be read) opens it for writing.
        Library second;
        second.setBusyTimeout(300);
        if (second.open(url)) {
            EXPECT_FALSE(second.isReadOnly());
        } else {
            EXPECT_NE(second.lastError().indexOf(QStringLiteral(" is busy: ")), -1)
                << second.lastError().toStdString();
        }
        ASSERT_EQ(other.run(QStringLiteral("ROLLBACK")), QString());
    }
    EXPECT_TRUE(lib.importFile(path("dat/a.QDRec")).ok) << lib.lastError().toStdString();
}

// What waited for the library survives a restart (a new reader of the same file), a line that
// cannot be read is put aside, and the rest lands in order with the times it happened at.
TEST_P(Lib, WhatWaitedSurvivesARestartAndLandsInOrderWithItsTimes) {
    const QByteArray a = vlt::writeRecord(path("dat/a.QDRec"), {.serial = "EM1000"});
    const QString file = path("data/library-queue.jsonl");
    QDir().mkpath(path("data"));
    {
        PendingRecords pending(file);
        PendingRecord download;
        download.op = PendingRecord::Op::Archive;
        download.at = 1700000000000;
        download.kind = QString::fromLatin1(event::kDownload);
        download.path = path("dat/a.QDRec");
        download.serial = QStringLiteral("EM1000");
        download.bytes = a;
        PendingRecord command;
        command.at = 1700000060000;
        command.kind = QString::fromLatin1(event::kSetTime);
        command.serial = QStringLiteral("EM1000");
        QString why = QStringLiteral("the server is down");
        EXPECT_FALSE(pending.record(nullptr, {download, command}, why));
        EXPECT_EQ(pending.size(), 2);
    }
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("{\"op\": \"archive\", \"at\": 1, \"kind\": \"download\", \"bytes\": \"!!\"}\n");
    }
    PendingRecords pending(file);
    EXPECT_EQ(pending.size(), 2);
    EXPECT_NE(pending.loadError().indexOf(QStringLiteral("1 lines could not be read")), -1)
        << pending.loadError().toStdString();
    EXPECT_TRUE(QFile::exists(file + QStringLiteral(".unreadable")));
    Library lib;
    ASSERT_TRUE(lib.open(url)) << lib.lastError().toStdString();
    QString why;
    ASSERT_TRUE(pending.writeInto(lib, why)) << why.toStdString();
    EXPECT_FALSE(QFile::exists(file));
    const std::vector<LibraryEvent> events = lib.events(QStringLiteral("EM1000"));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, QLatin1String(event::kSetTime));
    EXPECT_EQ(events[0].at, 1700000060000);
    EXPECT_EQ(events[1].kind, QLatin1String(event::kDownload));
    EXPECT_EQ(events[1].at, 1700000000000);
    ASSERT_TRUE(lib.test(sha256Hex(a)));
    EXPECT_EQ(lib.test(sha256Hex(a))->archivedAt, 1700000000000);
}

INSTANTIATE_TEST_SUITE_P(Engines, Lib, testing::Values(Engine::Sqlite, Engine::Postgres), vlt::engineName);

// Library texts and URLs that need no database.
TEST(LibraryLocation, UrlsAndTheirPasswords) {
    LibraryLocation l =
        parseLibraryLocation(QStringLiteral("postgresql://ann:s3cret@db.example:5433/lab?sslmode=require"));
    ASSERT_TRUE(l.isValid());
    EXPECT_EQ(l.host, QStringLiteral("db.example"));
    EXPECT_EQ(l.port, 5433);
    EXPECT_EQ(l.database, QStringLiteral("lab"));
    EXPECT_EQ(l.user, QStringLiteral("ann"));
    EXPECT_EQ(l.password, QStringLiteral("s3cret"));
    EXPECT_EQ(l.displayUrl(), QStringLiteral("postgresql://ann@db.example:5433/lab?sslmode=require"));
    l = parseLibraryLocation(QStringLiteral("postgres:///lab?host=/run/pg"));
    EXPECT_EQ(l.host, QStringLiteral("/run/pg"));
    EXPECT_EQ(l.displayUrl(), QStringLiteral("postgresql:///lab?host=/run/pg"));
    EXPECT_FALSE(parseLibraryLocation(QStringLiteral("postgresql://host/")).isValid());
    EXPECT_FALSE(parseLibraryLocation(QStringLiteral("postgresql://host/db?options=-c")).isValid());
    EXPECT_FALSE(parseLibraryLocation(QStringLiteral("mysql://host/db")).isValid());
    l = parseLibraryLocation(QStringLiteral("sqlite:///var/lib/lab.sqlite"));
    EXPECT_EQ(l.sqlitePath, QStringLiteral("/var/lib/lab.sqlite"));
    EXPECT_EQ(parseLibraryLocation(QStringLiteral("/a/../b.sqlite")).sqlitePath, QStringLiteral("/b.sqlite"));
    EXPECT_TRUE(defaultLibraryPath().endsWith(QStringLiteral("/.local/share/Ventrolog/library.sqlite")) ||
                qEnvironmentVariableIsSet("XDG_DATA_HOME"));

    // A failed connection names the library without the password.
    Library lib;
    EXPECT_FALSE(lib.open(QStringLiteral("postgresql://ann:s3cret@127.0.0.1:1/lab")));
    EXPECT_FALSE(lib.lastError().contains(QLatin1String("s3cret"))) << lib.lastError().toStdString();
    EXPECT_TRUE(lib.lastError().contains(QLatin1String("postgresql://ann@127.0.0.1:1/lab")));
}

TEST(LibraryFileNames, PatternAndNoOverwrite) {
    vlt::TempDir dir;
    RecordingIndex ix;
    ix.serial = QStringLiteral("EM1000");
    ix.testName = QStringLiteral("Van 3/A: cold");
    ix.startTime = QDateTime(QDate(2026, 3, 4), QTime(5, 6)).toSecsSinceEpoch();
    const QString name = recordFileName(ix);
    EXPECT_EQ(name, QStringLiteral("EM1000_Van 3_A_ cold_20260304-0506.QDRec"));
    const QString folder = QString::fromStdString(dir.path());
    EXPECT_EQ(uniqueFilePath(folder, name), folder + QLatin1Char('/') + name);
    for (const QString &n : {name, QStringLiteral("EM1000_Van 3_A_ cold_20260304-0506-2.QDRec")}) {
        QFile f(folder + QLatin1Char('/') + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(uniqueFilePath(folder, name),
              folder + QStringLiteral("/EM1000_Van 3_A_ cold_20260304-0506-3.QDRec"));
}

TEST(LibraryAudit, SetParametersListsTheChangedFields) {
    vl::MeterParam before = vlt::basicParam(100);
    vl::MeterParam after = before;
    vl::setTestName(after, u"Warm room");
    after.intervalValue = 30;
    const QStringList lines = parameterChanges(before, after, 1).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Test Name: Cold room \u2192 Warm room")))
        << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("Interval")).size() == 1);
    EXPECT_TRUE(parameterChanges(before, before, 1).isEmpty());
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // One of the concurrent writers: import a folder into a library, print "added known".
    if (argc == 4 && QByteArray(argv[1]) == "--import-writer") {
        Library lib;
        if (!lib.open(QString::fromLocal8Bit(argv[2]))) {
            fprintf(stderr, "%s\n", qPrintable(lib.lastError()));
            return 1;
        }
        const ImportSummary s = lib.importFolder(QString::fromLocal8Bit(argv[3]));
        printf("%d %d\n", s.added, s.known);
        for (const QString &m : s.messages)
            fprintf(stderr, "%s\n", qPrintable(m));
        return s.differs + s.skipped == 0 ? 0 : 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
