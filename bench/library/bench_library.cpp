// The record library: importing a folder of 1000 record files into SQLite, and the Library
// page's queries over 100,000 archived tests on SQLite and on PostgreSQL: a filtered, sorted
// page (argument 0), the search box with a part of a test name (1) and a two-character
// search that reads every row (2).
#include "fixtures.h"
#include "library/library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace vl;

namespace {

QString pgDir; // socket folder of the throwaway server; empty without one
// This is set in main, and only when the start script exits 0 and leaves its ready file. The
// PostgreSQL benchmarks skip without it.
bool pgUp = false;

// 1000 record files of a day at one-minute samples, 24 loggers, in nested folders.
void writeFolder(const std::string &dir) {
    // The serials cycle through EM1000 to EM1023 (i % 24), each file starts one day after the
    // previous one, and the files are spread over folders 0 to 9 (i % 10).
    for (int i = 0; i < 1000; ++i) {
        MeterParam p = vlt::basicParam(1440, 60, 1600000000u + 86400u * static_cast<uint32_t>(i));
        setSerialNumber(p, "EM" + std::to_string(1000 + i % 24));
        std::vector<std::vector<uint8_t>> samples;
        samples.reserve(1440);
        for (int k = 0; k < 1440; ++k)
            samples.push_back(vlt::compact(600 + (k * 7 + i) % 50, 450 + k % 40));
        auto buf = vlt::rawTest(1, p, samples);
        const std::string folder = dir + "/" + std::to_string(i % 10);
        QDir().mkpath(QString::fromStdString(folder));
        writeRecordFile(folder + "/t" + std::to_string(i) + ".QDRec", *buf, 1);
    }
}

void BM_ImportThousandFilesSqlite(benchmark::State &state) {
    vlt::TempDir dir;
    // The folder is written once and is not timed.
    writeFolder(dir.file("dat"));
    int round = 0;
    for (auto _ : state) {
        // Each round opens a new database file (lib0.sqlite, lib1.sqlite), so every import starts
        // from an empty library. The open is not timed.
        state.PauseTiming();
        Library lib;
        lib.open(QString::fromStdString(dir.file("lib" + std::to_string(round++) + ".sqlite")));
        state.ResumeTiming();
        const ImportSummary s = lib.importFolder(QString::fromStdString(dir.file("dat")));
        // Anything other than exactly 1000 additions, including duplicates that are skipped, ends
        // the run with an error.
        if (s.added != 1000)
            state.SkipWithError("not every file was archived");
    }
    state.counters["files"] = 1000;
}
BENCHMARK(BM_ImportThousandFilesSqlite)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// Fills a fresh library with n archived tests, server-side, so the set-up stays short.
bool fillTests(Library &lib, const QString &url, int n) {
    if (!lib.open(url))
        return false;
    // A second, named connection is used for the fill. The driver is chosen by the URL prefix:
    // postgresql gives QPSQL, anything else gives QSQLITE.
    QSqlDatabase db = QSqlDatabase::addDatabase(
        url.startsWith(QLatin1String("postgresql")) ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"),
        QStringLiteral("bench-fill"));
    const LibraryLocation loc = parseLibraryLocation(url);
    if (loc.engine == LibraryLocation::Engine::Postgres) {
        db.setHostName(loc.host);
        db.setUserName(loc.user);
        db.setDatabaseName(loc.database);
    } else
        db.setDatabaseName(loc.sqlitePath);
    // ok is carried through the && chain, so after the first failure the later statements are not
    // run and the last error is printed.
    bool ok = db.open();
    {
        QSqlQuery q(db);
        // The recursive CTE yields i = 1 to n, one row per archived test.
        const QString rows =
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                .arg(n);
        // Each i gives blob 'h'||i and a test on serial EM(1000 + i % 200), which makes 200
        // loggers with n/200 tests each. Every seventh test is an alarm, and each test starts 3600
        // s after the previous one and lasts 86340 s. ANALYZE refreshes the planner statistics the
        // queries then use.
        ok = ok &&
             q.exec(QStringLiteral("INSERT INTO blobs (sha256, size, content) ") + rows +
                    QStringLiteral("SELECT 'h' || i, 0, '' FROM n")) &&
             q.exec(QStringLiteral(
                        "INSERT INTO tests (sha256, size, search_text, model, model_prefix, serial, "
                        "test_name, start_time,"
                        " end_time, interval_seconds, samples, verdict, source, source_serial, host, os_user,"
                        " archived_at) ") +
                    rows +
                    QStringLiteral(
                        "SELECT 'h' || i, 0, 'em' || (1000 + i % 200) || ' test ' || i || ' qd310', 1 + i % "
                        "11, 'QD310', 'EM' || (1000 + i % 200), 'Test ' || i,"
                        " 1500000000 + i * 3600, 1500000000 + i * 3600 + 86340, 60, 1440,"
                        " CASE WHEN i % 7 = 0 THEN 'alarm' ELSE 'ok' END, 'import', '', 'bench', 'bench',"
                        " 0 FROM n")) &&
             q.exec(QStringLiteral("ANALYZE"));
        if (!ok)
            std::fprintf(stderr, "fill: %s\n", qPrintable(q.lastError().text()));
    }
    db.close();
    // The handle is dropped before removeDatabase, because Qt warns when a connection that is
    // still referenced is removed.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
    return ok;
}

// The Library page's query: one logger's alarms in a date range, newest first, one page.
void runQuery(benchmark::State &state, const QString &url) {
    Library lib;
    // The fill runs once for each benchmark run, outside the timed loop.
    if (!fillTests(lib, url, 100000)) {
        state.SkipWithError("cannot fill the library");
        return;
    }
    // Given the fill, an EM1042 alarm needs i to be 42 modulo 200 and a multiple of 7, which
    // happens once in every 1400 tests.
    RecordingFilter f;
    f.serial = QStringLiteral("EM1042");
    f.verdict = QStringLiteral("alarm");
    f.from = 1500000000 + 3600LL * 10000;
    f.to = 1500000000 + 3600LL * 90000;
    f.sort = RecordingFilter::Sort::Start;
    f.limit = 500;
    RecordingFilter search; // the search box: a part of a test name, any date, sorted by serial
    // In the fill's search_text, "test 99" matches only tests whose number begins with 99.
    search.text = QStringLiteral("test 99");
    search.sort = RecordingFilter::Sort::Serial;
    search.descending = false;
    search.limit = 500;
    RecordingFilter shortSearch = search;
    shortSearch.text = QStringLiteral("99");
    // The benchmark argument 0, 1 or 2 selects the filter.
    const RecordingFilter *filters[] = {&f, &search, &shortSearch};
    size_t rows = 0;
    for (auto _ : state) {
        rows = lib.findTests(*filters[state.range(0)]).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_QueryHundredThousandSqlite(benchmark::State &state) {
    vlt::TempDir dir;
    runQuery(state, QString::fromStdString(dir.file("big.sqlite")));
}
BENCHMARK(BM_QueryHundredThousandSqlite)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_QueryHundredThousandPostgres(benchmark::State &state) {
    if (!pgUp) {
        state.SkipWithError("no PostgreSQL server (initdb not found)");
        return;
    }
    // This counter gives each argument's run its own database (bench_1, bench_2, bench_3), so no
    // fill adds to earlier rows.
    static int db = 0;
    const QString name = QStringLiteral("bench_%1").arg(++db);
    {
        QSqlDatabase admin =
            QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-admin"));
        admin.setHostName(pgDir);
        admin.setUserName(QStringLiteral("ventrolog"));
        admin.setDatabaseName(QStringLiteral("postgres"));
        // If the admin connection fails, no database is created; the fill then fails and the run
        // skips.
        if (admin.open())
            QSqlQuery(admin).exec(QStringLiteral("CREATE DATABASE ") + name);
        admin.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
    // The socket folder is passed as the host.
    runQuery(state, QStringLiteral("postgresql:///%1?host=%2&user=ventrolog").arg(name, pgDir));
}
BENCHMARK(BM_QueryHundredThousandPostgres)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    char tmpl[] = "/tmp/ventrolog-bench-pg-XXXXXX";
    // mkdtemp fills in the XXXXXX suffix and creates the folder.
    pgDir = QString::fromLatin1(::mkdtemp(tmpl));
    const QByteArray script = QByteArrayLiteral(VENTROLOG_PG_SERVER_SCRIPT);
    const QByteArray start = "sh '" + script + "' start '" + pgDir.toLocal8Bit() + "' >/dev/null";
    // Both the script's exit status and the ready file are required before the server counts as
    // up.
    pgUp = std::system(start.constData()) == 0 && QFile::exists(pgDir + QStringLiteral("/ready"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const QByteArray stop = "sh '" + script + "' stop '" + pgDir.toLocal8Bit() + "'";
    // The exit code reflects only the stop script.
    return std::system(stop.constData()) == 0 ? 0 : 1;
}
