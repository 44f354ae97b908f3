// Hands-free downloads from emulated loggers into a library on either engine.
#include "device/logger_emulator.h"
#include "device/serialized_transport.h"
#include "library/hands_free_downloader.h"
#include "library/hands_free_runner.h"
#include "library_fixtures.h"
#include "model/record_file.h"
#include "model/record_name.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTimer>

using namespace vl;
using namespace vlt;

namespace {

constexpr uint32_t kNow = 1700000000;

class HandsFree : public LibraryFixture {
  protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(library.open(url)) << library.lastError().toStdString();
        folder = path("data");
        downloader.options.enabled = true;
        downloader.options.folder = folder;
    }
    // Pulls the loggers out and plugs them back in, as a user does, and lets the downloader run.
    void plug(std::initializer_list<EmulatedLogger *> loggers) {
        for (EmulatedLogger *l : loggers)
            bus.unplug(*l);
        for (EmulatedLogger *l : loggers)
            bus.replug(*l);
        for (const DeviceChange &c : bus.takeDeviceChanges())
            downloader.onDeviceChange(c);
        downloader.processQueue();
    }
    QStringList files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    QString nameOf(const EmulatedLogger &l) const {
        return QString::fromStdString(proposedRecordName(l.testBlock, l.devType()));
    }
    int logLines(const QString &serial, const QString &step) const {
        int n = 0;
        for (const QString &line : downloader.log())
            n += line.contains(QLatin1Char(' ') + serial + QLatin1Char(' ')) && line.endsWith(step);
        return n;
    }

    ManualClock clock{kNow};
    EmulatedBus bus{clock};
    Library library;
    HandsFreeDownloader downloader{bus, clock, &library};
    QString folder;
};

TEST_P(HandsFree, SavesUnderTheProposedNameArchivesAndNeverOverwrites) {
    EmulatedLogger &l = attachDemoLogger(bus, 1, kNow);
    const QString serial = QStringLiteral("EM10001111");
    plug({&l});
    const QString name = nameOf(l);
    ASSERT_EQ(files(), QStringList{name});
    QFile first(folder + QLatin1Char('/') + name);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray firstBytes = first.readAll();
    first.close();
    EXPECT_EQ(library.testsOfSerial(serial).size(), 1u);
    EXPECT_EQ(library.events(serial).size(), 1u);
    for (const char *step : {"connected", "downloading", "archived", "done"})
        EXPECT_EQ(logLines(serial, QString::fromLatin1(step)), 1)
            << step << '\n'
            << downloader.log().join('\n').toStdString();
    EXPECT_EQ(logLines(serial, QStringLiteral("saved ") + name), 1);
    EXPECT_TRUE(l.recording); // no stop unless asked

    // The same test ten minutes later: more samples, the next free name, the first file kept.
    clock.advanceMs(600000);
    plug({&l});
    const QString second = name.chopped(6) + QStringLiteral("-2.QDRec");
    EXPECT_EQ(files(), (QStringList{second, name}));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), firstBytes);
    EXPECT_EQ(library.testsOfSerial(serial).size(), 2u);

    // Switched off, a plug does nothing.
    downloader.options.enabled = false;
    plug({&l});
    EXPECT_EQ(files().size(), 2);
}

TEST_P(HandsFree, StopsOnlyAfterAGoodSave) {
    EmulatedLogger &l = attachDemoLogger(bus, 1, kNow);
    const QString serial = QStringLiteral("EM10001111");
    downloader.options.stopRecording = true;
    // Pulled out during the download, past the connect's status and block reads.
    bus.injectFault(FaultKind::Unplug, 12);
    plug({&l});
    EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(l.recording);
    EXPECT_TRUE(library.testsOfSerial(serial).empty());
    EXPECT_EQ(logLines(serial, QStringLiteral("download failed; the logger was left as it was")), 1)
        << downloader.log().join('\n').toStdString();
    EXPECT_EQ(logLines(serial, QStringLiteral("recording stopped")), 0);

    // Plugged in again, it downloads, and only then stops. The report and the stop are in the
    // audit trail after the download.
    downloader.options.writeReport = true;
    downloader.reportWriter = [](const QString &, const QString &pdf) {
        QFile f(pdf);
        return f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
    };
    plug({&l});
    EXPECT_EQ(files().size(), 2);
    EXPECT_FALSE(l.recording);
    EXPECT_EQ(logLines(serial, QStringLiteral("recording stopped")), 1);
    const std::vector<LibraryEvent> events = library.events(serial);
    QStringList kinds;
    for (const LibraryEvent &e : events)
        kinds << e.kind;
    EXPECT_EQ(kinds, (QStringList{event::kStopRecording, event::kReport, event::kDownload}));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(events[1].detail.endsWith(QLatin1String(".pdf"))) << events[1].detail.toStdString();
    EXPECT_EQ(events[1].sha256, events[2].sha256) << "the report names the downloaded test";
}

TEST_P(HandsFree, HandlesSeveralLoggersInTurn) {
    EmulatedLogger &a = attachDemoLogger(bus, 1, kNow);
    EmulatedLogger &b = attachDemoLogger(bus, 3, kNow);
    plug({&a, &b});
    EXPECT_EQ(files(), (QStringList{nameOf(a), nameOf(b)}));
    EXPECT_EQ(library.findTests({}).size(), 2u);
    // Each logger's steps run from connect to done before the next one starts.
    QStringList serials;
    for (const QString &line : downloader.log())
        if (line.endsWith(QLatin1String(" connected")) || line.endsWith(QLatin1String(" done")))
            serials << line.section(QLatin1Char(' '), 1, 1);
    EXPECT_EQ(serials, (QStringList{QStringLiteral("EM10001111"), QStringLiteral("EM10001111"),
                                    QStringLiteral("EM10003333"), QStringLiteral("EM10003333")}));
}

// The runner downloads on a worker thread: the calling thread's event loop runs meanwhile
// (a timer started after the start fires while the worker is mid-job) and gets the log lines
// one by one, in order, while the worker goes on.
TEST_P(HandsFree, RunsOffTheCallingThreadAndLogsAsItGoes) {
    EmulatedLogger &l = attachDemoLogger(bus, 1, kNow);
    const QString serial = QStringLiteral("EM10001111");
    SerializedTransport shared(bus);
    HandsFreeRunner runner(shared, clock);
    runner.downloader().options = downloader.options;
    runner.downloader().options.writeReport = true;
    // The worker waits at the report step until the calling thread has both received the
    // "archived" line and run its timer; a runner that blocked the caller would time out here.
    QSemaphore calledBack;
    runner.downloader().reportWriter = [&](const QString &, const QString &pdf) {
        const bool ok = calledBack.tryAcquire(2, 10000);
        QFile f(pdf);
        return ok && f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0;
    };
    QStringList lines;
    bool busyAtTick = false, finished = false;
    QObject::connect(&runner, &HandsFreeRunner::logLine, [&](const QString &line) {
        lines << line;
        if (line.endsWith(QLatin1String(" archived")))
            calledBack.release();
    });
    QObject::connect(&runner, &HandsFreeRunner::finished, [&] { finished = true; });

    bus.unplug(l);
    bus.replug(l);
    for (const DeviceChange &c : bus.takeDeviceChanges())
        runner.onDeviceChange(c);
    runner.start(&library);
    EXPECT_TRUE(runner.busy());
    QTimer::singleShot(0, [&] {
        busyAtTick = runner.busy();
        calledBack.release();
    });
    const QDeadlineTimer deadline(60000);
    while (!finished && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(finished);
    EXPECT_TRUE(busyAtTick);
    EXPECT_FALSE(runner.busy());

    const QString name = nameOf(l);
    QStringList steps;
    for (const QString &line : lines) {
        EXPECT_EQ(line.section(QLatin1Char(' '), 1, 1), serial) << line.toStdString();
        steps << line.section(QLatin1Char(' '), 2);
    }
    EXPECT_EQ(steps, (QStringList{"connected", "downloading", "saved " + name, "archived",
                                  "report " + name.chopped(6) + ".pdf", "done"}));
    EXPECT_EQ(lines, runner.downloader().log());
    // Archived through the worker's own connection, seen through this one.
    EXPECT_EQ(library.testsOfSerial(serial).size(), 1u);
    EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + name));
}

INSTANTIATE_TEST_SUITE_P(Engines, HandsFree, testing::Values(Engine::Sqlite, Engine::Postgres),
                         vlt::engineName);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
