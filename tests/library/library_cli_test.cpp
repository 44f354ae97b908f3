// ventrolog-cli library ...: the commands as a user runs them, on both engines.
#include "cli_runner.h"
#include "library_fixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
    EXPECT_EQ(rows[0].toObject()[QStringLiteral("testName")].toString(), QStringLiteral("Freezer"));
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

INSTANTIATE_TEST_SUITE_P(Engines, LibraryCli, testing::Values(Engine::Sqlite, Engine::Postgres),
                         vlt::engineName);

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
