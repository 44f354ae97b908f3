// ventrolog-cli library ...: the commands as a user runs them, on both engines.
#include "cli_runner.h"
#include "library/library_schema.h"
#include "library_fixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
    EXPECT_EQ(run("list --verdict maybe").exitCode, 2);
    EXPECT_EQ(run("list --from 2024-01-01").exitCode, 2);
    EXPECT_EQ(run("list --from 2024-13-01 --to 2024-12-01").exitCode, 2);
    EXPECT_EQ(run("frobnicate").exitCode, 2);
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
    // Bytes already archived are in the library, whether or not their path could be noted.
    EXPECT_EQ(r.out, "0 archived, 1 already in the library, 0 differ from the archive, 0 not record files\n");
    EXPECT_NE(r.err.find("cannot archive " + dir.file("dat/b.QDRec") + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("permission denied"), std::string::npos) << r.err;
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
    ASSERT_EQ(vlt::runCliWith("", VENTROLOG_CLI, "library list --library '" + readOnly + "'", dir).exitCode,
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
    {
        Library lib;
        ASSERT_TRUE(lib.open(url)) << lib.lastError().toStdString();
        s = lib.importFolder(QString::fromStdString(dir.file("dat")), [&](int done, int) {
            if (done == 10)
                std::system((script + "halt " + server).c_str());
            return true;
        });
    }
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
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(dir.file("env.sqlite"))));
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
