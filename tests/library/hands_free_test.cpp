// Hands-free downloads from emulated loggers into a library on either engine.
#include "device/logger_emulator.h"
#include "device/serialized_transport.h"
#include "library/hands_free_downloader.h"
#include "library/hands_free_runner.h"
#include "library/hands_free_station.h"
#include "library/station_library.h"
#include "library_fixtures.h"
#include "model/record_file.h"
#include "model/record_name.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QThread>

#include <QTimer>
#include <filesystem>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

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

// Plugged in again with the same test, a logger is not downloaded again: nothing is written,
// reported or archived twice.
TEST_P(HandsFree, TheSameTestPluggedInAgainIsAlreadyArchived) {
    EmulatedLogger &l = attachDemoLogger(bus, 1, kNow);
    const QString serial = QStringLiteral("EM10001111");
    int reports = 0;
    downloader.options.writeReport = true;
    downloader.reportWriter = [&](const QString &, const QString &) { return ++reports > 0; };
    plug({&l});
    ASSERT_EQ(files().size(), 1);
    plug({&l});
    EXPECT_EQ(files().size(), 1) << files().join(' ').toStdString();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(library.testsOfSerial(serial).size(), 1u);
    EXPECT_EQ(logLines(serial, QStringLiteral("already archived")), 1)
        << downloader.log().join('\n').toStdString();
    EXPECT_EQ(logLines(serial, QStringLiteral("downloading")), 1);
    EXPECT_TRUE(l.recording);
}

// Saved while the library could not be reached: the file stays, the step says why, and the
// next look at the folder archives it as the download it was.
TEST_P(HandsFree, ALibraryThatIsDownGetsTheFileAtTheNextStart) {
    EmulatedLogger &l = attachDemoLogger(bus, 1, kNow);
    const QString serial = QStringLiteral("EM10001111");
    Library down; // never opened
    downloader.library = &down;
    std::vector<HandsFreeStep> steps;
    downloader.stepSink = [&](const HandsFreeStep &s) { steps.push_back(s); };
    plug({&l});
    const QString file = folder + QLatin1Char('/') + nameOf(l);
    ASSERT_EQ(files(), QStringList{nameOf(l)});
    ASSERT_FALSE(steps.empty());
    auto failed = std::find_if(steps.begin(), steps.end(), [](const HandsFreeStep &s) { return s.error; });
    ASSERT_NE(failed, steps.end());
    EXPECT_TRUE(failed->step.startsWith(QLatin1String("not archived: "))) << failed->step.toStdString();
    EXPECT_EQ(failed->file, file);
    EXPECT_EQ(failed->serial, serial);

    downloader.library = &library;
    steps.clear();
    EXPECT_EQ(downloader.archiveLeftovers(), 1);
    const std::vector<ArchivedRecording> archived = library.testsOfSerial(serial);
    ASSERT_EQ(archived.size(), 1u);
    EXPECT_EQ(archived[0].source, QStringLiteral("download"));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].step, QStringLiteral("archived ") + file);
    EXPECT_FALSE(steps[0].error);
    // Once archived, it is left alone.
    EXPECT_EQ(downloader.archiveLeftovers(), 0);
}

// Saved but not archived (a station stopped in between, a library down): plugged in again, the
// test is not downloaded a second time; the file already there is archived once it can be.
TEST_P(HandsFree, ATestSavedWholeIsNotDownloadedAgain) {
    EmulatedLogger &l = attachDemoLogger(bus, 1, kNow);
    const QString serial = QStringLiteral("EM10001111");
    Library down; // never opened
    downloader.library = &down;
    plug({&l});
    ASSERT_EQ(files(), QStringList{nameOf(l)});
    plug({&l});
    EXPECT_EQ(files(), QStringList{nameOf(l)});
    downloader.library = &library;
    plug({&l});
    EXPECT_EQ(files(), QStringList{nameOf(l)});
    EXPECT_EQ(library.testsOfSerial(serial).size(), 1u);
    EXPECT_EQ(logLines(serial, QStringLiteral("downloading")), 1)
        << downloader.log().join('\n').toStdString();
    EXPECT_EQ(logLines(serial, QStringLiteral("already saved ") + nameOf(l)), 2);
}

// The station's loop, on the emulated bus and a clock that moves only when slept on.
class Station : public HandsFree {
  protected:
    void SetUp() override {
        HandsFree::SetUp();
        downloader.stepSink = [this](const HandsFreeStep &s) { steps.push_back(s); };
        // A generous end, so that a station that never finds its loggers fails rather than hangs.
        station.stopRequested = [this] { return stop || clock.nowMs() > 3600000; };
    }
    // The demo's way: the loggers start out unplugged, and each is plugged in when the station
    // has nothing left to do.
    void plugInTurn(std::initializer_list<EmulatedLogger *> loggers) {
        waiting.assign(loggers.begin(), loggers.end());
        for (EmulatedLogger *l : waiting)
            bus.unplug(*l);
        bus.takeDeviceChanges();
        station.idle = [this] {
            if (!waiting.empty()) {
                bus.replug(*waiting.front());
                waiting.erase(waiting.begin());
            }
        };
    }
    QStringList stepsOf(const QString &serial) const {
        QStringList out;
        for (const HandsFreeStep &s : steps)
            if (s.serial == serial)
                out << s.step.section(QLatin1Char(' '), 0, 0);
        return out;
    }

    HandsFreeStation station{bus, clock, downloader};
    std::vector<HandsFreeStep> steps;
    std::vector<EmulatedLogger *> waiting;
    bool stop = false;
};

TEST_P(Station, TakesLoggersOneAfterAnotherUntilTheCount) {
    EmulatedLogger &a = attachDemoLogger(bus, 1, kNow);
    EmulatedLogger &b = attachDemoLogger(bus, 4, kNow);
    EmulatedLogger &c = attachDemoLogger(bus, 8, kNow);
    plugInTurn({&a, &b, &c});
    station.count = 2;
    EXPECT_EQ(station.run(), 2);
    EXPECT_EQ(files(), (QStringList{nameOf(a), nameOf(b)}));
    EXPECT_EQ(library.findTests({}).size(), 2u);
    // Each from connect to done before the next; the third never started.
    QStringList order;
    for (const HandsFreeStep &s : steps)
        if (s.step == QLatin1String("connected") || s.step == QLatin1String("done"))
            order << s.serial;
    EXPECT_EQ(order, (QStringList{"EM10001111", "EM10001111", "EM10004444", "EM10004444"}));
    const QString saved = folder + QLatin1Char('/') + nameOf(a);
    EXPECT_EQ(stepsOf(QStringLiteral("EM10001111")),
              (QStringList{"connected", "downloading", "saved", "archived", "done"}));
    auto savedStep = std::find_if(steps.begin(), steps.end(), [](const HandsFreeStep &s) {
        return s.step.startsWith(QLatin1String("saved"));
    });
    ASSERT_NE(savedStep, steps.end());
    EXPECT_EQ(savedStep->step, QStringLiteral("saved ") + saved);
    EXPECT_EQ(savedStep->file, saved);
}

// Pulled out mid-download: nothing is written, the logger goes on recording, the station says
// so and takes the next one.
TEST_P(Station, GoesOnAfterALoggerPulledOutMidDownload) {
    EmulatedLogger &a = attachDemoLogger(bus, 1, kNow);
    EmulatedLogger &b = attachDemoLogger(bus, 3, kNow);
    plugInTurn({&a, &b});
    downloader.options.stopRecording = true;
    bus.injectFault(FaultKind::Unplug, 12);
    station.count = 1;
    EXPECT_EQ(station.run(), 1);
    EXPECT_EQ(files(), QStringList{nameOf(b)});
    EXPECT_TRUE(a.recording);
    EXPECT_FALSE(b.recording);
    auto failed = std::find_if(steps.begin(), steps.end(), [](const HandsFreeStep &s) { return s.error; });
    ASSERT_NE(failed, steps.end());
    EXPECT_EQ(failed->serial, QStringLiteral("EM10001111"));
    EXPECT_EQ(failed->step, QStringLiteral("download failed; the logger was left as it was"));
}

// Asked to stop while a download is under way, the station finishes that step only: the file
// is whole, and archiving it is left to the next start.
TEST_P(Station, AStopDuringADownloadEndsAfterTheWholeFile) {
    EmulatedLogger &a = attachDemoLogger(bus, 1, kNow);
    plugInTurn({&a});
    downloader.stepSink = [this](const HandsFreeStep &s) {
        steps.push_back(s);
        stop = stop || s.step == QLatin1String("downloading");
    };
    EXPECT_EQ(station.run(), 1);
    ASSERT_EQ(files(), QStringList{nameOf(a)});
    QFile f(folder + QLatin1Char('/') + nameOf(a));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::optional<RecordingIndex> ix = indexRecordBytes(f.readAll());
    ASSERT_TRUE(ix);
    EXPECT_EQ(ix->samples, a.samplesHeld());
    EXPECT_EQ(stepsOf(QStringLiteral("EM10001111")), (QStringList{"connected", "downloading", "saved"}));
    EXPECT_TRUE(library.findTests({}).empty());
    EXPECT_EQ(downloader.archiveLeftovers(), 1);
}

// Where no plug event comes (containers, no udevd), the loggers are enumerated again every
// rescan period, so one that appears is found within it.
TEST_P(Station, FindsALoggerWithoutAPlugEventWithinTheRescan) {
    station.rescanMs = 5000;
    station.count = 1;
    int64_t appeared = -1, connected = -1;
    station.idle = [&] {
        if (appeared < 0 && clock.nowMs() >= 12345) {
            attachDemoLogger(bus, 1, clock.utcSeconds()); // no arrival event
            ASSERT_TRUE(bus.takeDeviceChanges().empty());
            appeared = clock.nowMs();
        }
    };
    downloader.stepSink = [&](const HandsFreeStep &s) {
        if (s.step == QLatin1String("connected") && connected < 0)
            connected = clock.nowMs();
    };
    EXPECT_EQ(station.run(), 1);
    ASSERT_GE(appeared, 0);
    ASSERT_GE(connected, appeared);
    // Connecting takes the logger's settle time and a few queries on top of the rescan.
    EXPECT_LE(connected - appeared, station.rescanMs + 1500);
}

// Lets a connection attempt of the station's library end, as the station's loop would.
void settle(StationLibrary &reach) {
    reach.poll();
    for (int i = 0; i < 1000 && reach.connecting(); ++i) {
        QThread::msleep(10);
        reach.poll();
    }
}

// A library that refuses the download's archive (a full disk, a revoked right) gets it within
// the retry once it takes writes again, without a restart.
TEST_P(Station, ADownloadTheLibraryRefusedIsArchivedAtTheNextTry) {
    const bool pg = GetParam() == Engine::Postgres;
    std::vector<std::pair<QString, bool>> said;
    StationLibrary reach(parseLibraryLocation(url), library, downloader, clock,
                         [&](const QString &line, bool error) {
                             said.push_back({line, error});
                         });
    settle(reach);
    EXPECT_TRUE(said.empty());
    RawConnection admin(url);
    const QStringList refuse =
        pg ? QStringList{QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS"
                                        " $$ BEGIN RAISE EXCEPTION 'no space left on device'; END $$"),
                         QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tests FOR EACH ROW"
                                        " EXECUTE FUNCTION refuse()")}
           : QStringList{QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tests BEGIN"
                                        " SELECT RAISE(ABORT, 'no space left on device'); END")};
    for (const QString &sql : refuse)
        ASSERT_EQ(admin.run(sql), QString());

    EmulatedLogger &l = attachDemoLogger(bus, 1, kNow);
    plug({&l});
    const QString serial = QStringLiteral("EM10001111");
    ASSERT_EQ(files().size(), 1);
    EXPECT_TRUE(library.testsOfSerial(serial).empty());
    ASSERT_EQ(admin.run(pg ? QStringLiteral("DROP TRIGGER refuse ON tests")
                           : QStringLiteral("DROP TRIGGER refuse")),
              QString());
    clock.sleepMs(reach.retryMs);
    settle(reach);
    EXPECT_EQ(library.testsOfSerial(serial).size(), 1u);
    // Said once per refusal, with the database's words, each on one line.
    for (const auto &[line, error] : said)
        EXPECT_FALSE(line.contains(QLatin1Char('\n'))) << line.toStdString();
    EXPECT_NE(std::find_if(steps.begin(), steps.end(),
                           [](const HandsFreeStep &s) {
                               return s.error && s.step.contains(QLatin1String("no space left on device"));
                           }),
              steps.end());
}

INSTANTIATE_TEST_SUITE_P(Engines, Station, testing::Values(Engine::Sqlite, Engine::Postgres),
                         vlt::engineName);

INSTANTIATE_TEST_SUITE_P(Engines, HandsFree, testing::Values(Engine::Sqlite, Engine::Postgres),
                         vlt::engineName);

// An SQLite library that can only be read (a read-only mount; without root, a read-only
// folder) is said at start, and once it can be written again within the retry it gets the
// download it missed.
TEST(StationLibraryFaults, AReadOnlySqliteLibraryIsSaidAtStartAndTriedAgain) {
    TempDir dir;
    const std::string folder = dir.file("ro");
    std::filesystem::create_directories(folder);
    const bool root = ::geteuid() == 0;
    if (root && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=8m") != 0)
        GTEST_SKIP() << "no tmpfs to make read-only";
    const auto writable = [&](bool yes) {
        if (root)
            return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | (yes ? 0 : MS_RDONLY), nullptr) ==
                   0;
        std::filesystem::permissions(folder, yes ? std::filesystem::perms::owner_all
                                                 : std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_exec);
        return true;
    };
    struct Unmount {
        std::string folder;
        bool root;
        ~Unmount() {
            if (root)
                ::umount2(folder.c_str(), MNT_DETACH);
            else
                std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        }
    } unmount{folder, root};
    const QString url = QString::fromStdString(folder + "/library.sqlite");
    {
        Library made;
        ASSERT_TRUE(made.open(url)) << made.lastError().toStdString();
    }
    ASSERT_TRUE(writable(false));

    ManualClock clock{kNow};
    EmulatedBus bus{clock};
    Library library;
    HandsFreeDownloader downloader{bus, clock, &library};
    downloader.options.enabled = true;
    downloader.options.folder = QString::fromStdString(dir.file("data"));
    std::vector<std::pair<QString, bool>> said;
    StationLibrary reach(parseLibraryLocation(url), library, downloader, clock,
                         [&](const QString &line, bool error) {
                             said.push_back({line, error});
                         });
    settle(reach);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].second);
    EXPECT_NE(said[0].first.indexOf(QStringLiteral("can only be read, downloads are only saved: ")), -1)
        << said[0].first.toStdString();

    attachDemoLogger(bus, 1, kNow);
    for (const DeviceChange &c : bus.takeDeviceChanges())
        downloader.onDeviceChange(c);
    downloader.lookForLoggers();
    downloader.processQueue();
    ASSERT_TRUE(downloader.hasUnarchived());
    ASSERT_TRUE(writable(true));
    clock.sleepMs(reach.retryMs);
    settle(reach);
    settle(reach);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[1].first, QStringLiteral("library reached: ") + url);
    EXPECT_FALSE(library.isReadOnly());
    EXPECT_EQ(library.testsOfSerial(QStringLiteral("EM10001111")).size(), 1u);
}

// A server that takes the connection and never answers: the station's loop goes on while the
// attempt waits for the server's time-out.
TEST(StationLibraryFaults, AnUnansweringServerDoesNotHoldTheLoop) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), length), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    const QString url =
        QStringLiteral("postgresql://ventrolog@127.0.0.1:%1/lab").arg(ntohs(address.sin_port));

    TempDir dir;
    ManualClock clock{kNow};
    EmulatedBus bus{clock};
    Library library;
    HandsFreeDownloader downloader{bus, clock, &library};
    downloader.options.enabled = true;
    downloader.options.folder = QString::fromStdString(dir.file("data"));
    StationLibrary reach(parseLibraryLocation(url), library, downloader, clock, [](const QString &, bool) {});
    reach.poll();
    EXPECT_TRUE(reach.connecting());
    EXPECT_FALSE(library.isOpen());
    // A logger is served meanwhile; its file waits for the library.
    attachDemoLogger(bus, 1, kNow);
    for (const DeviceChange &c : bus.takeDeviceChanges())
        downloader.onDeviceChange(c);
    downloader.lookForLoggers();
    downloader.processQueue();
    EXPECT_EQ(QDir(downloader.options.folder).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(downloader.hasUnarchived());
    reach.poll();
    EXPECT_TRUE(reach.connecting());
    // The attempt is left waiting for the server's answer, as the station leaves it at exit.
    pollfd pending{listener, POLLIN, 0};
    EXPECT_EQ(::poll(&pending, 1, 10000), 1) << "the attempt never reached the server";
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
