// Record files made to order and a fresh library on either engine, for the library tests
// and benchmarks.
#pragma once

#include "fixtures.h"
#include "library/library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace vlt {

enum class Engine { Sqlite, Postgres };

inline std::string engineName(const testing::TestParamInfo<Engine> &info) {
    return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

struct RecordSpec {
    std::string serial = "SN0001";
    std::u16string name = u"Cold room";
    uint32_t start = 1434000000u;
    int samples = 10;
    int firstTenths = 650; // (degC + 40) x 10 of the first sample
    int intervalS = 60;
    int alarmHighTenths = 1000; // (degC + 40) x 10: 60 degC
};

// Writes a model-1 record file and returns its bytes.
inline QByteArray writeRecord(const QString &path, const RecordSpec &s) {
    vl::MeterParam p = basicParam(s.samples, s.intervalS, s.start);
    p.alarmHigh = static_cast<decltype(p.alarmHigh)>(s.alarmHighTenths);
    vl::setSerialNumber(p, s.serial);
    vl::setTestName(p, s.name);
    std::vector<std::vector<uint8_t>> samples;
    for (int i = 0; i < s.samples; ++i)
        samples.push_back(compact(s.firstTenths + i % 7, 500 + i % 11));
    auto buf = rawTest(1, p, samples);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!vl::writeRecordFile(path.toStdString(), *buf, 1))
        return {};
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The socket folder of the throwaway server the CTest fixture started; empty without one.
inline QString testServerDir() {
    const QString dir = qEnvironmentVariable("VENTROLOG_TEST_PG");
    return !dir.isEmpty() && QFile::exists(dir + QStringLiteral("/ready")) ? dir : QString();
}

inline bool ciRun() {
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

// A new empty database on the test server; its URL, or empty with the reason in error.
inline QString createTestDatabase(QString &error) {
    const QString dir = testServerDir();
    if (dir.isEmpty()) {
        error = QStringLiteral("no PostgreSQL test server (run the tests through ctest)");
        return {};
    }
    static std::atomic<int> counter{0};
    // Our own digits only: CREATE DATABASE takes no bound names.
    const QString name = QStringLiteral("vl_%1_%2").arg(::getpid()).arg(++counter);
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("vlt-admin"));
        admin.setHostName(dir);
        admin.setUserName(QStringLiteral("ventrolog"));
        admin.setDatabaseName(QStringLiteral("postgres"));
        if (!admin.open())
            error = admin.lastError().text();
        else {
            QSqlQuery q(admin);
            if (!q.exec(QStringLiteral("CREATE DATABASE ") + name))
                error = q.lastError().text();
        }
        admin.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("vlt-admin"));
    if (!error.isEmpty())
        return {};
    return QStringLiteral("postgresql:///%1?host=%2&user=ventrolog").arg(name, dir);
}

// A second, plain connection to a library, as another program (or a curious user) has.
class RawConnection {
  public:
    explicit RawConnection(const QString &url) {
        const vl::LibraryLocation loc = vl::parseLibraryLocation(url);
        QSqlDatabase db = QSqlDatabase::addDatabase(loc.engine == vl::LibraryLocation::Engine::Postgres
                                                        ? QStringLiteral("QPSQL")
                                                        : QStringLiteral("QSQLITE"),
                                                    name_);
        if (loc.engine == vl::LibraryLocation::Engine::Postgres) {
            db.setHostName(loc.host);
            db.setUserName(loc.user);
            db.setDatabaseName(loc.database);
        } else
            db.setDatabaseName(loc.sqlitePath);
        db.open();
    }
    ~RawConnection() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    // Runs one statement; the error text, empty on success.
    QString run(const QString &sql) {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        return q.exec(sql) ? QString() : q.lastError().text();
    }
    qint64 count(const QString &table) {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !q.next())
            return -1;
        return q.value(0).toLongLong();
    }
    QStringList tables() { return QSqlDatabase::database(name_, false).tables(); }
    const QString &name() const { return name_; }

  private:
    QString name_ = QStringLiteral("raw-%1").arg(reinterpret_cast<quintptr>(this));
};

// A fresh library URL of the engine; skips (or, under CI=true, fails) without a server.
class LibraryFixture : public testing::TestWithParam<Engine> {
  protected:
    void SetUp() override {
        if (GetParam() == Engine::Sqlite) {
            url = QString::fromStdString(dir.file("lib/library.sqlite"));
            return;
        }
        QString error;
        url = createTestDatabase(error);
        if (url.isEmpty()) {
            if (ciRun())
                FAIL() << "PostgreSQL run required under CI=true: " << error.toStdString();
            GTEST_SKIP() << error.toStdString();
        }
    }
    QString path(const std::string &name) const { return QString::fromStdString(dir.file(name)); }

    TempDir dir;
    QString url;
};

} // namespace vlt
