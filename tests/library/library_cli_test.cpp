// ventrolog-cli library ...: the commands as a user runs them, on both engines.
#include "cli_runner.h"
#include "library/library_schema.h"
#include "library_fixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <fstream>

#include <algorithm>

#include <fcntl.h>
#include <sys/mount.h>

using namespace vl;
using vlt::Engine;

namespace {

class LibraryCli : public vlt::LibraryFixture {
  protected:
    vlt::CliRun run(const std::string &args) {
        return vlt::runCliWith("TZ=UTC ", VENTROLOG_CLI,
                               "library " + args + " --library '" + url.toStdString() + "'", dir);
    }
    std::string p(const std::string &name) const { return "'" + dir.file(name) + "'"; }
};

TEST_P(LibraryCli, ImportListExportHistoryVerify) {
    const QByteArray a =
        vlt::writeRecord(path("dat/a.QDRec"), {.serial = "EM1000", .name = u"Freezer", .start = 1700000000u});
    const QByteArray b =
        vlt::writeRecord(path("dat/b.QDRec"), {.serial = "EM2000", .name = u"Van 7", .start = 1700090000u});
    vlt::writeRecord(path("dat/old/c.QDRec"), {.serial = "EM1000", .name = u"Freezer", .start = 1600000000u});

    vlt::CliRun r = run("import " + p("dat"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "3 archived, 0 already in the library, 0 differ from the archive, 0 not record files\n");
    r = run("import " + p("dat"));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "0 archived, 3 already in the library, 0 differ from the archive, 0 not record files\n");

    r = run("list --json --serial EM1000 --from 2023-11-01 --to 2023-11-14");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).array();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()[QStringLiteral("sha256")].toString(), sha256Hex(a));
    EXPECT_EQ(rows[0].toObject()[QStringLiteral("test_name")].toString(), QStringLiteral("Freezer"));
    EXPECT_EQ(rows[0].toObject()[QStringLiteral("interval_s")].toInt(), 60);
    EXPECT_EQ(rows[0].toObject()[QStringLiteral("start")].toString(), QStringLiteral("2023-11-14T22:13:20"));
    r = run("list");
    EXPECT_NE(r.out.find("EM2000"), std::string::npos);
    EXPECT_NE(r.out.find("Van 7"), std::string::npos);
    r = run("list --json --verdict alarm"); // no summaries without the statistics core
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).array().size(), 0);

    // Export by hash and by serial; the second copy of a name gets "-2".
    r = run("export " + sha256Hex(b).toStdString() + " EM2000 -o " + p("out"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    QFile first(path("out/EM2000_Van 7_20231115-2313.QDRec")),
        second(path("out/EM2000_Van 7_20231115-2313-2.QDRec"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly)) << r.out;
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), b);
    EXPECT_EQ(second.readAll(), b);
    // A name that is not archived writes nothing.
    r = run("export EM2000 NOSUCH -o " + p("out2"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no archived test of logger NOSUCH"), std::string::npos);
    EXPECT_TRUE(QDir(path("out2")).isEmpty());

    r = run("history --serial EM2000");
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("export"), std::string::npos);
    EXPECT_NE(r.out.find("import"), std::string::npos);
    EXPECT_EQ(r.out.find("EM1000"), std::string::npos);

    r = run("verify " + p("dat"));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out, "3 files checked, 0 differences\n");
    QFile f(path("dat/old/c.QDRec"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(110);
    char byte = 0;
    f.getChar(&byte);
    f.seek(110);
    f.putChar(static_cast<char>(byte ^ 0x40));
    f.close();
    for (const std::string &args : {"verify " + p("dat"), std::string("verify")}) {
        r = run(args);
        EXPECT_EQ(r.exitCode, 1) << args;
        EXPECT_NE(r.out.find("DIFFERS    " + dir.file("dat/old/c.QDRec") +
                             ": This file differs from the copy archived on "),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("1 differences"), std::string::npos);
    }
}

// A folder imported while a file is still being copied into it: the half file is counted apart
// and fails the import; the whole file archives at the next import.
TEST_P(LibraryCli, AHalfCopiedFileIsCountedApartAndFailsTheImport) {
    const QByteArray whole = vlt::writeRecord(path("full/x.QDRec"), {.serial = "EM1000", .samples = 2881});
    QDir().mkpath(path("pc"));
    {
        QFile part(path("pc/x.QDRec"));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write(whole.left(3000));
    }
    vlt::CliRun r = run("import " + p("pc"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "0 archived, 0 already in the library, 0 differ from the archive, 0 not record files, "
                     "1 incomplete (import them again once whole)\n");
    EXPECT_EQ(r.err, dir.file("pc/x.QDRec") + ": incomplete: 968 of 2,881 samples\n");
    r = run("verify " + p("pc"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("INCOMPLETE " + dir.file("pc/x.QDRec") + ": incomplete: 968 of 2,881 samples"),
              std::string::npos)
        << r.out;

    QFile::remove(path("pc/x.QDRec"));
    QFile::copy(path("full/x.QDRec"), path("pc/x.QDRec"));
    r = run("import " + p("pc"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "1 archived, 0 already in the library, 0 differ from the archive, 0 not record files\n");
}

TEST_P(LibraryCli, BadInputIsRefused) {
    QDir().mkpath(path("empty"));
    ASSERT_EQ(run("import " + p("empty")).exitCode, 0);
    EXPECT_EQ(run("list --verdict maybe").exitCode, 2);
    EXPECT_EQ(run("list --from 2024-01-01").exitCode, 2);
    EXPECT_EQ(run("list --from 2024-13-01 --to 2024-12-01").exitCode, 2);
    EXPECT_EQ(run("frobnicate").exitCode, 2);
    for (const char *grant : {"grant", "grant someone", "grant a --read --write", "grant a b --read"})
        EXPECT_EQ(run(grant).exitCode, 2) << grant;
    vlt::CliRun r = run("import " + p("nowhere"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("is not a folder"), std::string::npos);
    r = run("export " + std::string(64, 'a') + " -o " + p("out"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no archived test has the hash aaaa"), std::string::npos) << r.err;
    EXPECT_FALSE(QFileInfo::exists(path("out"))) << "an export that wrote nothing leaves no folder";
    QFile junk(path("in/x.QDRec"));
    QDir().mkpath(path("in"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("nope");
    junk.close();
    r = run("import " + p("in"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("x.QDRec is not a record file"), std::string::npos);
}

// The logger commands leave the trace the window's leave: a download is archived as a
// download, a stop is recorded; a command that did nothing records nothing, and a library that
// cannot be opened is a warning beside the saved file.
TEST_P(LibraryCli, LoggerCommandsAreArchivedAndRecorded) {
    const std::string library = " --library '" + url.toStdString() + "' </dev/null";
    auto device = [&](const std::string &args) {
        return vlt::runCliWith("TZ=UTC ", VENTROLOG_CLI, args + library, dir);
    };
    vlt::CliRun r = device("--demo=1 --yes download -o " + p("d.QDRec"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
    QFile saved(path("d.QDRec"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString sha = sha256Hex(saved.readAll());

    r = run("list --json");
    const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).array();
    ASSERT_EQ(rows.size(), 1) << r.out;
    EXPECT_EQ(rows[0].toObject()[QStringLiteral("sha256")].toString(), sha);
    EXPECT_EQ(rows[0].toObject()[QStringLiteral("source")].toString(), QStringLiteral("download"));
    EXPECT_EQ(rows[0].toObject()[QStringLiteral("serial")].toString(), QStringLiteral("EM10001111"));

    ASSERT_EQ(device("--demo=3 --yes stop").exitCode, 0);
    // Refused while the logger records: nothing to record.
    EXPECT_EQ(device("--demo=3 set-time").exitCode, 1);

    r = run("history --json");
    const QJsonArray events = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).array();
    ASSERT_EQ(events.size(), 2) << r.out;
    EXPECT_EQ(events[0].toObject()[QStringLiteral("kind")].toString(), QStringLiteral("stop-recording"));
    EXPECT_EQ(events[0].toObject()[QStringLiteral("serial")].toString(), QStringLiteral("EM10003333"));
    EXPECT_EQ(events[1].toObject()[QStringLiteral("kind")].toString(), QStringLiteral("download"));
    EXPECT_EQ(events[1].toObject()[QStringLiteral("sha256")].toString(), sha);

    // A library that cannot be opened: the file is saved, the user is told it is not recorded.
    r = vlt::runCliWith("", VENTROLOG_CLI,
                        "--demo=1 --yes download -o " + p("e.QDRec") + " --library " +
                            p("d.QDRec/lib.sqlite") + " </dev/null",
                        dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(QFile::exists(path("e.QDRec")));
    EXPECT_NE(r.err.find("ventrolog-cli: warning: not recorded in the library: "), std::string::npos)
        << r.err;
}

// export, report and print record the copy they wrote, in the library named by --library,
// --library= or $VENTROLOG_LIBRARY: the test is archived when the library lacks it, and the
// newest event of its serial names the written file.
TEST_P(LibraryCli, CopiesOfATestAreRecorded) {
    const QByteArray record = vlt::writeRecord(path("dat/a.QDRec"), {.serial = "EM1000"});
    const std::string urlText = url.toStdString();
    struct Case {
        std::string args, out, kind, detailPrefix, envPrefix;
    };
    std::vector<Case> cases = {
        {"export " + p("dat/a.QDRec") + " -o " + p("out.csv") + " --library '" + urlText + "'", "out.csv",
         "export", "", ""},
#ifdef VENTROLOG_CLI_PRINT
        {"report " + p("dat/a.QDRec") + " -o " + p("report.pdf") + " '--library=" + urlText + "'",
         "report.pdf", "report", "", ""},
        {"print " + p("dat/a.QDRec") + " --list -o " + p("list.pdf"), "list.pdf", "export",
         "print (data list): ", "VENTROLOG_LIBRARY='" + urlText + "' "},
#endif
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        vlt::CliRun r = vlt::runCliWith(c.envPrefix + "TZ=UTC ", VENTROLOG_CLI, c.args, dir);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
        ASSERT_TRUE(QFile::exists(path(c.out)));
        r = run("history --json --serial EM1000");
        const QJsonArray events = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).array();
        ASSERT_FALSE(events.isEmpty()) << r.out;
        const QJsonObject newest = events[0].toObject();
        EXPECT_EQ(newest[QStringLiteral("kind")].toString().toStdString(), c.kind);
        EXPECT_EQ(newest[QStringLiteral("sha256")].toString(), sha256Hex(record));
        EXPECT_EQ(newest[QStringLiteral("detail")].toString().toStdString(),
                  c.detailPrefix + dir.file(c.out));
    }
    const vlt::CliRun r = run("list --json");
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).array().size(), 1) << r.out;
}

// Whatever the record-file reader opens is archived: a file cut inside its header, one
// longer than its model's largest test, one at the largest count.
TEST_P(LibraryCli, ArchivesEveryFileTheReaderOpens) {
    const QByteArray whole =
        vlt::writeRecord(path("src/whole.QDRec"), {.serial = "EM1000", .samples = 21336});
    ASSERT_FALSE(whole.isEmpty());
    auto write = [&](const std::string &name, const QByteArray &bytes) {
        QDir().mkpath(path("dat"));
        QFile f(path("dat/" + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("max.QDRec", whole);
    write("short.QDRec", whole.left(40));
    write("long.QDRec", whole + QByteArray(5000, '\x11'));
    vlt::CliRun r = run("import " + p("dat"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "3 archived, 0 already in the library, 0 differ from the archive, 0 not record files\n");
    r = run("list --json --serial EM1000");
    const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).array();
    ASSERT_EQ(rows.size(), 3) << r.out;
    int full = 0;
    for (const QJsonValue &row : rows)
        full += row.toObject()[QStringLiteral("samples")].toInt() == 21336;
    EXPECT_EQ(full, 2) << r.out; // the short one holds no samples
    r = run("export " + sha256Hex(whole + QByteArray(5000, '\x11')).toStdString() + " -o " + p("out"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    QFile back(QString::fromStdString(r.out).trimmed());
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), whole + QByteArray(5000, '\x11')) << "the original, every byte";
}

// verify fails on every line it prints: a changed, unarchived, non-record or missing file and
// a damaged archived copy. Importing the intact bytes again repairs the damaged copy.
TEST_P(LibraryCli, VerifyFailsOnEveryFindingAndImportRepairs) {
    const QByteArray a = vlt::writeRecord(path("dat/a.QDRec"), {.serial = "EM1000"});
    vlt::writeRecord(path("dat/b.QDRec"), {.serial = "EM2000"});
    ASSERT_EQ(run("import " + p("dat")).exitCode, 0);
    ASSERT_EQ(run("verify").exitCode, 0);

    vlt::writeRecord(path("dat/new.QDRec"), {.serial = "EM3000"});
    vlt::CliRun r = run("verify " + p("dat"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("UNARCHIVED " + dir.file("dat/new.QDRec")), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("3 files checked, 1 differences"), std::string::npos) << r.out;
    QFile::remove(path("dat/new.QDRec"));

    QFile::remove(path("dat/b.QDRec"));
    r = run("verify");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("MISSING    " + dir.file("dat/b.QDRec")), std::string::npos) << r.out;

    // One bit of the stored copy flipped behind the program's back.
    {
        vlt::RawConnection raw(url);
        const bool pg = GetParam() == Engine::Postgres;
        ASSERT_EQ(raw.run(pg ? QStringLiteral("ALTER TABLE blobs DISABLE TRIGGER blobs_append_only")
                             : QStringLiteral("DROP TRIGGER blobs_no_update")),
                  QString());
        QByteArray damaged = a;
        damaged[100] = static_cast<char>(damaged[100] ^ 0x04);
        QSqlQuery q(QSqlDatabase::database(raw.name(), false));
        q.prepare(QStringLiteral("UPDATE blobs SET content = :c WHERE sha256 = :s"));
        q.bindValue(QStringLiteral(":c"), damaged);
        q.bindValue(QStringLiteral(":s"), sha256Hex(a));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        for (const QString &sql : restoreBlobGuard(pg))
            ASSERT_EQ(raw.run(sql), QString());
    }
    r = run("verify " + p("dat"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("DAMAGED    archived copy " + sha256Hex(a).toStdString()), std::string::npos)
        << r.out;
    r = run("import " + p("dat"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "0 archived, 0 already in the library, 0 differ from the archive, 0 not record files, "
                     "1 damaged archived copies repaired\n");
    // Repaired; the file deleted from the folder is still missing there, as for plain verify.
    r = run("verify " + p("dat"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "MISSING    " + dir.file("dat/b.QDRec") + "\n2 files checked, 1 differences\n");
    r = run("export " + sha256Hex(a).toStdString() + " -o " + p("out"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    QFile back(QString::fromStdString(r.out).trimmed());
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), a);
    r = run("history --json");
    EXPECT_NE(r.out.find(R"("kind": "repair")"), std::string::npos) << r.out;
}

// A repair or a new path that the database refuses is a failure with the database's words:
// after a refusal the look-up that saves a commit whose reply was lost must not count bytes
// that were there before as done. SQLite refuses through a trigger; PostgreSQL through a role
// that may write rows but does not own the tables, and one that may only read.
TEST_P(LibraryCli, ARefusedRepairOrPathFails) {
    const bool pg = GetParam() == Engine::Postgres;
    const QByteArray a = vlt::writeRecord(path("dat/a.QDRec"), {.serial = "EM1000"});
    ASSERT_EQ(run("import " + p("dat")).exitCode, 0);
    vlt::RawConnection admin(url);
    ASSERT_EQ(admin.run(pg ? QStringLiteral("ALTER TABLE blobs DISABLE TRIGGER blobs_append_only")
                           : QStringLiteral("DROP TRIGGER blobs_no_update")),
              QString());
    {
        QByteArray damaged = a;
        damaged[100] = static_cast<char>(damaged[100] ^ 0x04);
        QSqlQuery q(QSqlDatabase::database(admin.name(), false));
        q.prepare(QStringLiteral("UPDATE blobs SET content = :c WHERE sha256 = :s"));
        q.bindValue(QStringLiteral(":c"), damaged);
        q.bindValue(QStringLiteral(":s"), sha256Hex(a));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    for (const QString &sql : restoreBlobGuard(pg))
        ASSERT_EQ(admin.run(sql), QString());
    if (pg) {
        for (const char *sql : {"DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'vl_clerk')"
                                " THEN CREATE ROLE vl_clerk LOGIN; END IF;"
                                " IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'vl_reader')"
                                " THEN CREATE ROLE vl_reader LOGIN; END IF; END $$",
                                "GRANT SELECT, INSERT, UPDATE ON ALL TABLES IN SCHEMA public TO vl_clerk",
                                "GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO vl_clerk",
                                "GRANT SELECT ON ALL TABLES IN SCHEMA public TO vl_reader"})
            ASSERT_EQ(admin.run(QString::fromLatin1(sql)), QString());
    }
    auto runAs = [&](const char *role, const std::string &args) {
        if (!pg)
            return run(args);
        const QString as = QString(url).replace(QLatin1String("user=ventrolog"),
                                                QLatin1String("user=") + QLatin1String(role));
        return vlt::runCliWith("TZ=UTC ", VENTROLOG_CLI,
                               "library " + args + " --library '" + as.toStdString() + "'", dir);
    };

    // The repair refused.
    if (!pg) {
        ASSERT_EQ(admin.run(QStringLiteral("CREATE TRIGGER refuse_repair BEFORE UPDATE ON blobs BEGIN"
                                           " SELECT RAISE(ABORT, 'repairs refused here'); END")),
                  QString());
    }
    vlt::CliRun r = runAs("vl_clerk", "import " + p("dat"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "0 archived, 0 already in the library, 0 differ from the archive, 0 not record files\n");
    EXPECT_NE(r.err.find("cannot archive " + dir.file("dat/a.QDRec") + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(pg ? "must be owner of table blobs" : "repairs refused here"), std::string::npos)
        << r.err;
    r = run("verify " + p("dat"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("DAMAGED    archived copy " + sha256Hex(a).toStdString()), std::string::npos)
        << r.out;

    // A known file at a new path, where the path cannot be noted.
    if (!pg) {
        ASSERT_EQ(admin.run(QStringLiteral("DROP TRIGGER refuse_repair")), QString());
        ASSERT_EQ(admin.run(QStringLiteral("CREATE TRIGGER refuse_paths BEFORE INSERT ON paths BEGIN"
                                           " SELECT RAISE(ABORT, 'no new paths'); END")),
                  QString());
    }
    QDir().mkpath(path("more"));
    ASSERT_TRUE(QFile::copy(path("dat/a.QDRec"), path("more/a.QDRec")));
    r = runAs("vl_reader", "import " + p("more"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "0 archived, 0 already in the library, 0 differ from the archive, 0 not record files\n");
    EXPECT_NE(r.err.find(pg ? "permission denied for table blobs" : "no new paths"), std::string::npos)
        << r.err;
    // One line per failure: the reason and what was left undone.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
}

// File and folder names are bytes; the ones that are not UTF-8 are archived and shown as \xNN.
TEST_P(LibraryCli, NamesThatAreNotUtf8) {
    const std::string folder = dir.file("d\xff");
    vlt::writeRecord(QString::fromStdString(dir.file("tmp/a.QDRec")), {.serial = "EM1000"});
    vlt::writeRecord(QString::fromStdString(dir.file("tmp/b.QDRec")), {.serial = "EM2000"});
    std::filesystem::create_directories(folder);
    std::filesystem::rename(dir.file("tmp/a.QDRec"), folder + "/a\xfe.QDRec");
    std::filesystem::rename(dir.file("tmp/b.QDRec"), folder + "/b.QDRec");
    vlt::CliRun r = run("import '" + folder + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "2 archived, 0 already in the library, 0 differ from the archive, 0 not record files\n");
    r = run("history");
    EXPECT_NE(r.out.find(dir.file("d\\xFF/a\\xFE.QDRec")), std::string::npos) << r.out;
    for (const std::string &args : {"verify '" + folder + "'", std::string("verify")}) {
        r = run(args);
        EXPECT_EQ(r.exitCode, 0) << args << "\n" << r.out;
        EXPECT_EQ(r.out, "2 files checked, 0 differences\n") << args;
    }
}

// A file name, serial or test name from outside is text within its line: it can neither print
// a line that looks like the program's own nor move the terminal's cursor.
TEST_P(LibraryCli, NamesCannotForgeLines) {
    vlt::writeRecord(path("dat/a.QDRec"), {.serial = "EM\x1b[2J1", .name = u"Van\n7"});
    ASSERT_EQ(run("import " + p("dat")).exitCode, 0);
    vlt::writeRecord(path("new/a\nUNARCHIVED fake.QDRec"), {.serial = "EM2000"});
    const vlt::CliRun list = run("list");
    EXPECT_NE(list.out.find("EM\\x1B[2J1"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("  Van\\n7\n"), std::string::npos) << list.out;
    const vlt::CliRun verify = run("verify " + p("new"));
    EXPECT_EQ(verify.out, "UNARCHIVED " + dir.file("new/a\\nUNARCHIVED fake.QDRec") +
                              "\n1 files checked, 1 differences\n");
    for (const vlt::CliRun &r : {list, verify, run("history")})
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
}

// An export that fails says why, and takes back the folders it made for it.
TEST_P(LibraryCli, AFailedExportSaysWhyAndLeavesNoFolder) {
    vlt::writeRecord(path("dat/a.QDRec"), {.serial = "EM1000"});
    ASSERT_EQ(run("import " + p("dat")).exitCode, 0);
    // Folders the system takes, but no file inside them: the name would pass PATH_MAX.
    std::string deep = dir.file("out");
    while (deep.size() < 4070)
        deep += "/" + std::string(std::min<size_t>(200, 4070 - deep.size()), 'd');
    const vlt::CliRun r = run("export EM1000 -o '" + deep + "'");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("EM1000_Cold room_20150611-0520.QDRec: cannot create a file: File name too long"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(QFileInfo::exists(path("out")));
}

// A role that may read but not write: reads work, the export is not recorded and says so,
// an import fails as a database failure that names the file.
TEST_P(LibraryCli, ReadOnlyPostgresRole) {
    if (GetParam() != Engine::Postgres)
        GTEST_SKIP() << "a PostgreSQL right";
    const QByteArray a = vlt::writeRecord(path("dat/a.QDRec"), {.serial = "EM1000"});
    ASSERT_EQ(run("import " + p("dat")).exitCode, 0);
    {
        vlt::RawConnection admin(url);
        ASSERT_EQ(admin.run(QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname ="
                                           " 'vl_reader') THEN CREATE ROLE vl_reader LOGIN; END IF; END $$")),
                  QString());
        ASSERT_EQ(admin.run(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO vl_reader")),
                  QString());
    }
    const std::string reader =
        " --library '" +
        QString(url).replace(QLatin1String("user=ventrolog"), QLatin1String("user=vl_reader")).toStdString() +
        "'";
    auto runAs = [&](const std::string &args) {
        return vlt::runCliWith("TZ=UTC ", VENTROLOG_CLI, "library " + args + reader, dir);
    };
    vlt::CliRun r = runAs("list");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("EM1000"), std::string::npos);
    r = runAs("export EM1000 -o " + p("out"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("was not recorded in the library's audit trail: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("permission denied"), std::string::npos) << r.err;

    vlt::writeRecord(path("dat/b.QDRec"), {.serial = "EM2000"});
    r = runAs("import " + p("dat"));
    EXPECT_EQ(r.exitCode, 1);
    // Not even the bytes already archived count: their path could not be noted.
    EXPECT_EQ(r.out, "0 archived, 0 already in the library, 0 differ from the archive, 0 not record files\n");
    EXPECT_NE(r.err.find("cannot archive " + dir.file("dat/a.QDRec") + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("permission denied"), std::string::npos) << r.err;
}

// A command that only reads never creates a library: a mistyped --library (no file, an empty
// file, a database without the library's tables) is "no library at ..." with exit 1, and leaves
// nothing behind. A command that writes creates it.
TEST_P(LibraryCli, ReadingCommandsRefuseAMissingLibrary) {
    if (GetParam() == Engine::Sqlite)
        url = path("typo/library.sqlite");
    const QString display = parseLibraryLocation(url).displayUrl();
    std::ofstream(dir.file("hashes.json"))
        << "{\"name\": \"S\", \"channel\": \"Temp\", \"low\": 2, \"high\": 8, \"members\": [{\"sha256\": \""
        << std::string(64, 'c') << "\", \"position\": \"P\"}]}";
    const std::string commands[] = {"library list",
                                    "library history",
                                    "library verify",
                                    "library export EM1000 -o " + p("out"),
                                    "study list",
                                    "study export S -o " + p("s.json"),
                                    "study stats " + p("hashes.json")};
    auto nothingMade = [&] {
        if (GetParam() == Engine::Sqlite)
            return !QFileInfo::exists(path("typo"));
        return vlt::RawConnection(url).tables().isEmpty();
    };
    for (int emptyFile = 0; emptyFile < (GetParam() == Engine::Sqlite ? 2 : 1); ++emptyFile) {
        if (emptyFile) {
            QDir().mkpath(path("typo"));
            std::ofstream(dir.file("typo/library.sqlite"));
        }
        for (const std::string &command : commands) {
            SCOPED_TRACE(command);
            const vlt::CliRun r =
                vlt::runCliWith("", VENTROLOG_CLI, command + " --library '" + url.toStdString() + "'", dir);
            EXPECT_EQ(r.exitCode, 1) << r.out;
            EXPECT_EQ(r.err, "ventrolog-cli: no library at " + display.toStdString() + "\n");
            EXPECT_TRUE(emptyFile || nothingMade());
            EXPECT_FALSE(QFileInfo::exists(path("out")) || QFileInfo::exists(path("s.json")));
        }
        if (emptyFile) {
            EXPECT_EQ(QFileInfo(path("typo/library.sqlite")).size(), 0) << "reading wrote into the file";
        }
    }
    QDir(path("typo")).removeRecursively();
    QDir().mkpath(path("dat"));
    vlt::CliRun r = run("import " + p("dat"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    r = run("list");
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

// A second site's roles on a shared library. Without rights, the server's own words say what
// is missing; `grant --read` lets a role list but not import, `grant --write` lets it import,
// and both keep working on tables a later schema version adds. The role names are quoted as
// they stand: a role with a quote and a space is granted, a name holding SQL names no role.
TEST_P(LibraryCli, GrantReadAndWriteToASecondSite) {
    if (GetParam() != Engine::Postgres) {
        const vlt::CliRun r = run("grant someone --read");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("an SQLite library has no roles"), std::string::npos) << r.err;
        return;
    }
    vlt::writeRecord(path("dat/a.QDRec"), {.serial = "EM1000"});
    ASSERT_EQ(run("import " + p("dat")).exitCode, 0);
    const QString reader = QStringLiteral("site \"b\" reader"), writer = QStringLiteral("vl_site_writer");
    {
        vlt::RawConnection admin(url);
        for (const QString &role : {QStringLiteral("\"site \"\"b\"\" reader\""), writer})
            ASSERT_EQ(
                admin.run(QStringLiteral("DO $$ BEGIN CREATE ROLE %1 LOGIN; EXCEPTION WHEN duplicate_object "
                                         "THEN NULL; END $$")
                              .arg(role)),
                QString());
    }
    auto urlOf = [&](const QString &role) {
        return QString(url).replace(QLatin1String("user=ventrolog"),
                                    QStringLiteral("user=") +
                                        QString::fromLatin1(QUrl::toPercentEncoding(role)));
    };
    auto runAs = [&](const QString &role, const std::string &args) {
        return vlt::runCliWith("TZ=UTC ", VENTROLOG_CLI,
                               "library " + args + " --library '" + urlOf(role).toStdString() + "'", dir);
    };
    vlt::writeRecord(path("dat2/b.QDRec"), {.serial = "EM2000"});

    vlt::CliRun r = runAs(writer, "list");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot read the library's schema version: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("permission denied for table schema_versions"), std::string::npos) << r.err;

    r = run("grant '" + reader.toStdString() + "' --read");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, reader.toStdString() + " may now read the library " +
                         parseLibraryLocation(url).displayUrl().toStdString() + "\n");
    ASSERT_EQ(run("grant " + writer.toStdString() + " --write").exitCode, 0);

    r = runAs(reader, "list");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("EM1000"), std::string::npos) << r.out;
    r = runAs(reader, "import " + p("dat2"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot archive " + dir.file("dat2/b.QDRec") + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("permission denied for table blobs"), std::string::npos) << r.err;

    r = runAs(writer, "import " + p("dat2"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "1 archived, 0 already in the library, 0 differ from the archive, 0 not record files\n");
    r = runAs(reader, "list");
    EXPECT_NE(r.out.find("EM2000"), std::string::npos) << r.out;

    // The rights reach a table the owner adds later, as a newer schema version would.
    {
        vlt::RawConnection owner(url);
        ASSERT_EQ(owner.run(QStringLiteral("CREATE TABLE later_version (x INTEGER)")), QString());
    }
    {
        vlt::RawConnection w(urlOf(writer)), rd(urlOf(reader));
        EXPECT_EQ(w.run(QStringLiteral("INSERT INTO later_version VALUES (1)")), QString());
        EXPECT_EQ(rd.count(QStringLiteral("later_version")), 1);
        EXPECT_NE(rd.run(QStringLiteral("INSERT INTO later_version VALUES (2)")), QString());
        // Append-only stays append-only, and the schema version is the owner's.
        EXPECT_NE(w.run(QStringLiteral("DELETE FROM events")), QString());
        EXPECT_NE(w.run(QStringLiteral("INSERT INTO schema_versions VALUES (99, 0)")), QString());
    }

    const std::string hostile = "x\" TO PUBLIC; DROP TABLE blobs; --";
    r = run("grant '" + hostile + "' --write");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("the server has no role \"" + hostile + "\""), std::string::npos) << r.err;
    EXPECT_NE(run("list").out.find("EM2000"), std::string::npos) << "blobs is still there";
}

INSTANTIATE_TEST_SUITE_P(Engines, LibraryCli, testing::Values(Engine::Sqlite, Engine::Postgres),
                         vlt::engineName);

// The number before " archived" in an import's summary line.
int archivedCount(const std::string &out) {
    return out.empty() ? -1 : std::atoi(out.c_str());
}

// A 2 MB file system for the library; skips where no tmpfs can be mounted (not root).
class SmallMount {
  public:
    explicit SmallMount(const std::string &where, const char *options = "size=2m") : where_(where) {
        std::filesystem::create_directories(where);
        mounted_ = ::geteuid() == 0 && ::mount("tmpfs", where.c_str(), "tmpfs", 0, options) == 0;
    }
    ~SmallMount() {
        if (mounted_)
            ::umount2(where_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    bool makeReadOnly() {
        return ::mount(nullptr, where_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

  private:
    std::string where_;
    bool mounted_ = false;
};

// A full disk under an SQLite library: the import stops at the file it could not archive,
// names it with the database's message, exits 1; the library lists what was reported.
TEST(LibraryFaults, FullDiskUnderSqlite) {
    vlt::TempDir dir;
    SmallMount small(dir.file("small"));
    if (!small.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    for (int i = 0; i < 60; ++i)
        vlt::writeRecord(QString::fromStdString(dir.file("dat/f" + std::to_string(100 + i) + ".QDRec")),
                         {.serial = "EM" + std::to_string(1000 + i), .samples = 20000});
    const std::string lib = " --library '" + dir.file("small/library.sqlite") + "'";
    vlt::CliRun r = vlt::runCliWith("", VENTROLOG_CLI, "library import '" + dir.file("dat") + "'" + lib, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot archive " + dir.file("dat/f1")), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("full"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find(", 0 not record files"), std::string::npos) << r.out;
    const int archived = archivedCount(r.out);
    EXPECT_GT(archived, 0) << r.out;
    EXPECT_LT(archived, 60) << r.out;

    r = vlt::runCliWith("", VENTROLOG_CLI, "library list --json" + lib, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).array().size(), archived) << r.err;
}

// A library on a read-only mount (or, without root, in a read-only folder) is read: list,
// export and verify work and say once that nothing is recorded; an import fails.
TEST(LibraryFaults, ReadOnlySqliteLibrary) {
    vlt::TempDir dir;
    SmallMount mount(dir.file("ro"), "size=8m");
    const std::string lib = " --library '" + dir.file("ro/lib/library.sqlite") + "'";
    const QByteArray a =
        vlt::writeRecord(QString::fromStdString(dir.file("dat/a.QDRec")), {.serial = "EM1000"});
    vlt::CliRun r = vlt::runCliWith("", VENTROLOG_CLI, "library import '" + dir.file("dat") + "'" + lib, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    if (mount.mounted())
        ASSERT_TRUE(mount.makeReadOnly());
    else {
        if (::geteuid() == 0)
            GTEST_SKIP() << "root writes into read-only folders; a read-only mount needs a tmpfs";
        std::filesystem::permissions(dir.file("ro/lib"),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    for (const std::string &args : {std::string("list"), "verify '" + dir.file("dat") + "'",
                                    std::string("history"), "export EM1000 -o '" + dir.file("out") + "'"}) {
        r = vlt::runCliWith("", VENTROLOG_CLI, "library " + args + lib, dir);
        EXPECT_EQ(r.exitCode, 0) << args << ": " << r.err;
        EXPECT_NE(r.err.find("can only be read: nothing will be recorded"), std::string::npos)
            << args << ": " << r.err;
    }
    EXPECT_FALSE(QDir(QString::fromStdString(dir.file("out"))).isEmpty());
    vlt::writeRecord(QString::fromStdString(dir.file("dat/b.QDRec")), {.serial = "EM2000"});
    r = vlt::runCliWith("", VENTROLOG_CLI, "library import '" + dir.file("dat") + "'" + lib, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("can only be read"), std::string::npos) << r.err;
    if (!mount.mounted())
        std::filesystem::permissions(dir.file("ro/lib"), std::filesystem::perms::owner_all);
}

// A copy written beside a library that cannot take its event: the file is there, exit 0, and
// a warning says the event was not recorded. The libraries: one that cannot be opened, and
// (where a mount or a read-only folder can make one) one that can only be read.
TEST(LibraryFaults, CopyWrittenBesideAnUnwritableLibrary) {
    vlt::TempDir dir;
    const std::string record = dir.file("a.QDRec");
    vlt::writeRecord(QString::fromStdString(record), {.serial = "EM1000"});
    std::vector<std::string> libraries = {record + "/library.sqlite"};
    SmallMount mount(dir.file("ro"), "size=8m");
    const std::string readOnly = dir.file("ro/lib/library.sqlite");
    ASSERT_EQ(vlt::runCliWith("", VENTROLOG_CLI,
                              "library import '" + dir.file("ro") + "' --library '" + readOnly + "'", dir)
                  .exitCode,
              0);
    if (mount.mounted() ? mount.makeReadOnly() : ::geteuid() != 0) {
        if (!mount.mounted())
            std::filesystem::permissions(dir.file("ro/lib"), std::filesystem::perms::owner_read |
                                                                 std::filesystem::perms::owner_exec);
        libraries.push_back(readOnly);
    }
    std::vector<std::pair<std::string, std::string>> commands = {{"export '" + record + "' -o ", "out.csv"}};
#ifdef VENTROLOG_CLI_PRINT
    commands.push_back({"report '" + record + "' -o ", "report.pdf"});
    commands.push_back({"print '" + record + "' --trend -o ", "trend.pdf"});
#endif
    for (const std::string &library : libraries)
        for (const auto &[args, out] : commands) {
            SCOPED_TRACE(args + " onto " + library);
            std::filesystem::remove(dir.file(out));
            const vlt::CliRun r = vlt::runCliWith(
                "", VENTROLOG_CLI, args + "'" + dir.file(out) + "' --library '" + library + "'", dir);
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_TRUE(std::filesystem::exists(dir.file(out)));
            EXPECT_NE(r.err.find("ventrolog-cli: warning: not recorded in the library: "), std::string::npos)
                << r.err;
        }
    if (!mount.mounted())
        std::filesystem::permissions(dir.file("ro/lib"), std::filesystem::perms::owner_all);
}

// PostgreSQL stopped in the middle of an import: the import stops at the first file it could
// not archive and names it; after a restart the library holds exactly what was reported,
// and a second import completes the set.
TEST(LibraryFaults, PostgresStoppedMidImport) {
    const std::string server = "/tmp/vl-pgf-" + std::to_string(::getpid());
    const std::string script = std::string("sh ") + VENTROLOG_PG_SERVER + " ";
    if (std::system((script + "start " + server + " >/dev/null").c_str()) != 0 ||
        !std::filesystem::exists(server + "/ready")) {
        std::system((script + "stop " + server).c_str());
        if (vlt::ciRun())
            FAIL() << "PostgreSQL run required under CI=true";
        GTEST_SKIP() << "no PostgreSQL server";
    }
    struct Stop {
        std::string command;
        ~Stop() { std::system(command.c_str()); }
    } stop{script + "stop " + server};
    const QString url =
        QStringLiteral("postgresql:///postgres?host=%1&user=ventrolog").arg(QString::fromStdString(server));
    vlt::TempDir dir;
    for (int i = 0; i < 30; ++i)
        vlt::writeRecord(QString::fromStdString(dir.file("dat/f" + std::to_string(100 + i) + ".QDRec")),
                         {.serial = "EM" + std::to_string(1000 + i)});
    ImportSummary s;
    // What the import itself prints while the server goes down: the failure is reported once,
    // in the summary, not also as the server's parting notice on stderr.
    const std::string printed = dir.file("stderr.txt");
    {
        const int saved = ::dup(2);
        const int out = ::open(printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 2);
        ::close(out);
        Library lib;
        const bool opened = lib.open(url);
        if (opened)
            s = lib.importFolder(QString::fromStdString(dir.file("dat")), [&](int done, int) {
                if (done == 10)
                    std::system((script + "halt " + server + " 2>/dev/null").c_str());
                return true;
            });
        ::dup2(saved, 2);
        ::close(saved);
        ASSERT_TRUE(opened) << lib.lastError().toStdString();
    }
    std::ifstream printedFile(printed);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(printedFile), {}), "");
    EXPECT_EQ(s.added, 10);
    EXPECT_EQ(s.skipped, 0);
    EXPECT_EQ(s.notTried, 20);
    EXPECT_TRUE(s.failure.startsWith(QStringLiteral("cannot archive ") +
                                     QString::fromStdString(dir.file("dat/f110.QDRec")) +
                                     QStringLiteral(": ")))
        << s.failure.toStdString();

    vlt::CliRun r = vlt::runCliWith(
        "", VENTROLOG_CLI, "library import '" + dir.file("dat") + "' --library '" + url.toStdString() + "'",
        dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot open the library"), std::string::npos) << r.err;

    ASSERT_EQ(std::system((script + "resume " + server).c_str()), 0);
    Library lib;
    ASSERT_TRUE(lib.open(url)) << lib.lastError().toStdString();
    EXPECT_EQ(lib.findTests({}).size(), 10u);
    const ImportSummary again = lib.importFolder(QString::fromStdString(dir.file("dat")));
    EXPECT_EQ(again.added, 20);
    EXPECT_EQ(again.known, 10);
    EXPECT_TRUE(again.failure.isEmpty()) << again.failure.toStdString();
}

// The WAL is cut back once an import is done, not left at the size the import grew it to.
TEST(LibraryFaults, SqliteWalStaysSmall) {
    vlt::TempDir dir;
    for (int i = 0; i < 22; ++i)
        vlt::writeRecord(QString::fromStdString(dir.file("dat/f" + std::to_string(100 + i) + ".QDRec")),
                         {.serial = "EM" + std::to_string(1000 + i), .samples = 3000});
    Library lib;
    ASSERT_TRUE(lib.open(QString::fromStdString(dir.file("lib.sqlite")))) << lib.lastError().toStdString();
    EXPECT_EQ(lib.importFolder(QString::fromStdString(dir.file("dat"))).added, 22);
    EXPECT_LT(QFileInfo(QString::fromStdString(dir.file("lib.sqlite-wal"))).size(), 64 * 1024);
}

// Emulated loggers archive into the demo library in the data folder, never into the library
// the setting or $VENTROLOG_LIBRARY names (an append-only archive keeps whatever reaches it);
// --library still names one.
TEST(LibraryCliUrl, DemoLoggersUseTheDemoLibrary) {
    vlt::TempDir dir;
    const std::string env =
        "XDG_DATA_HOME='" + dir.file("data") + "' VENTROLOG_LIBRARY='" + dir.file("real.sqlite") + "' ";
    vlt::CliRun r = vlt::runCliWith(
        env, VENTROLOG_CLI, "--demo=1 --yes download -o '" + dir.file("d.QDRec") + "' </dev/null", dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(vlt::runCliWith(env, VENTROLOG_CLI, "--demo=3 --yes stop </dev/null", dir).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.file("real.sqlite"))));
    r = vlt::runCliWith(
        "", VENTROLOG_CLI,
        "library history --json --library '" + dir.file("data/Ventrolog/demo-library.sqlite") + "'", dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).array().size(), 2) << r.out;
}

// A missing SQL driver names the Debian package that brings it: the tool run from a copy
// whose qt.conf points at a plugin folder without drivers.
TEST(LibraryCliUrl, MissingDriverNamesItsPackage) {
    vlt::TempDir dir;
    const std::string tool = dir.file("ventrolog-cli");
    std::filesystem::copy_file(VENTROLOG_CLI, tool);
    std::filesystem::create_directories(dir.file("no-plugins"));
    std::ofstream(dir.file("qt.conf")) << "[Paths]\nPlugins = " << dir.file("no-plugins") << "\n";
    const struct {
        std::string library, message;
    } cases[] = {
        {"postgresql:///lab?host=/tmp",
         "the Qt SQL driver QPSQL is not installed (Debian package libqt6sql6-psql)"},
        {dir.file("lib.sqlite"),
         "the Qt SQL driver QSQLITE is not installed (Debian package libqt6sql6-sqlite)"},
    };
    for (const auto &c : cases) {
        const vlt::CliRun r =
            vlt::runCliWith("QT_PLUGIN_PATH= ", tool,
                            "library import '" + dir.path() + "' --library '" + c.library + "'", dir);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "ventrolog-cli: " + c.message + "\n");
    }
}

TEST(LibraryCliUrl, UnknownSchemeAndHiddenPassword) {
    vlt::TempDir dir;
    vlt::CliRun r = vlt::runCliWith("", VENTROLOG_CLI, "library list --library mysql://h/db", dir);
    EXPECT_EQ(r.exitCode, 2);
    r = vlt::runCliWith("", VENTROLOG_CLI,
                        "library list --library postgresql://ann:hunter2@127.0.0.1:1/lab </dev/null", dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.find("hunter2"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("postgresql://ann@127.0.0.1:1/lab"), std::string::npos) << r.err;
    // VENTROLOG_LIBRARY names the library when --library does not.
    r = vlt::runCliWith("VENTROLOG_LIBRARY=" + dir.file("env.sqlite") + " ", VENTROLOG_CLI, "library list",
                        dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "ventrolog-cli: no library at " + dir.file("env.sqlite") + "\n");
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
