// The download station: waits for loggers and downloads, archives, reports and stops each one
// through the downloader of the window's hands-free downloads. Its options come from
// station.conf in the user's configuration folder, and the command line overrides them.
#include "cli/cli_station.h"

#include "cli/cli_device.h"
#include "cli/cli_library.h"
#include "cli/cli_usage.h"
#include "device/hidapi_transport.h"
#include "device/logger_emulator.h"
#include "library/hands_free_station.h"
#include "library/library.h"
#include "library/station_library.h"
#include "model/file_io.h"
#include "model/utf.h"
#ifdef VENTROLOG_CLI_PRINT
#include "controls/offscreen_application.h"
#include "output/record_file_report.h"
#endif

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

using namespace vl;

namespace {

// A demo logger is plugged in this long after the one before it was handled, as a person would.
constexpr int kDemoPlugPauseMs = 1000;
// How often a library that could not be reached is tried again.
constexpr int kLibraryRetryMs = 30000;
// How long the first connection may take before the station starts without it.
constexpr int kLibraryFirstWaitMs = 2000;

struct StationOptions {
    std::optional<QString> folder, library;
    std::optional<bool> report, stop;
    std::optional<int> rescan;
    int count = 0;
    bool demo = false;
    std::vector<int> demoModels;
};

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int) {
    stopSignal = 1;
}

int usageError(const std::string &why) {
    std::cerr << "ventrolog-cli: " << why << "\n" << kCliUsage;
    return 2;
}

bool parseCount(const QString &text, int low, int high, int &out) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < low || v > high)
        return false;
    out = v;
    return true;
}

std::optional<bool> parseYesNo(const QString &text) {
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("yes") || t == QLatin1String("true") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("no") || t == QLatin1String("false") || t == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// 0, or the exit code of a usage error (already reported).
int parseArgs(const std::vector<std::string> &args, StationOptions &o) {
    bool commandSeen = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        auto value = [&](std::string &out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "station" && !commandSeen) {
            commandSeen = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a.starts_with("--demo=")) {
            o.demo = true;
            if (!parseDemoModels(a.substr(7), o.demoModels))
                return 2;
        } else if (a == "--folder") {
            if (!value(v) || v.empty())
                return usageError("--folder needs a folder");
            o.folder = QString::fromLocal8Bit(v.c_str());
        } else if (a == "--library" || a.starts_with("--library=")) {
            if (a == "--library" && !value(v))
                return usageError("--library needs a URL");
            o.library = QString::fromStdString(a == "--library" ? v : a.substr(10));
        } else if (a == "--report") {
            o.report = true;
        } else if (a == "--stop") {
            o.stop = true;
        } else if (a == "--count") {
            if (!value(v) || !parseCount(QString::fromStdString(v), 1, 1000000, o.count))
                return usageError("--count takes a number of downloads from 1");
        } else if (a == "--rescan") {
            int s = 0;
            if (!value(v) || !parseCount(QString::fromStdString(v), 1, 3600, s))
                return usageError("--rescan takes seconds from 1 to 3600");
            o.rescan = s;
        } else {
            return usageError("unknown option or argument for station: " + a);
        }
    }
    if (o.demo && o.demoModels.empty())
        o.demoModels.push_back(1);
    return 0;
}

// $XDG_CONFIG_HOME/Ventrolog/station.conf, else ~/.config/Ventrolog/station.conf.
QString configPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Ventrolog/station.conf"));
}

// "key = value" lines, "#" comments. What the command line gave is kept. 0, or the exit code
// of an error (already reported).
int readConfig(const QString &path, StationOptions &o) {
    QFile f(path);
    if (!f.exists())
        return 0;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::cerr << "ventrolog-cli: cannot read " << path.toStdString() << "\n";
        return 1;
    }
    int lineNumber = 0;
    while (!f.atEnd()) {
        ++lineNumber;
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = line.left(eq).trimmed(), value = line.mid(eq + 1).trimmed();
        auto bad = [&](const char *why) {
            std::cerr << "ventrolog-cli: " << path.toStdString() << ":" << lineNumber << ": " << why << "\n";
            return 2;
        };
        if (eq < 0)
            return bad("expected key = value");
        if (key == QLatin1String("folder")) {
            if (value.isEmpty())
                return bad("folder needs a folder");
            if (!o.folder)
                o.folder = QDir::fromNativeSeparators(value).startsWith(QLatin1String("~/"))
                               ? QDir::home().filePath(value.mid(2))
                               : value;
        } else if (key == QLatin1String("library")) {
            // A password written here would sit in a file in the clear: ~/.pgpass is for that.
            if (parseLibraryLocation(value).password.size() > 0)
                return bad("library holds a password; put it in ~/.pgpass instead");
            if (!o.library)
                o.library = value;
        } else if (key == QLatin1String("report") || key == QLatin1String("stop")) {
            const std::optional<bool> b = parseYesNo(value);
            if (!b)
                return bad("takes yes or no");
            std::optional<bool> &target = key == QLatin1String("report") ? o.report : o.stop;
            if (!target)
                target = b;
        } else if (key == QLatin1String("rescan")) {
            int s = 0;
            if (!parseCount(value, 1, 3600, s))
                return bad("rescan takes seconds from 1 to 3600");
            if (!o.rescan)
                o.rescan = s;
        } else {
            return bad("unknown key (folder, library, report, stop, rescan)");
        }
    }
    return 0;
}

// The window's data folder, where its own hands-free downloads go.
QString defaultFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("Ventrolog/DAT"));
}

// Empty when the station can save into folder, else why not in the system's words.
QString folderTrouble(const QString &folder) {
    std::error_code ec;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), ec);
    if (ec)
        return QString::fromLocal8Bit(ec.message().c_str());
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".station-XXXXXX")));
    return probe.open() ? QString() : probe.errorString();
}

// Local time with its offset, so that the journal and a reader elsewhere agree.
QString isoTime(uint32_t utc) {
    const QDateTime local = QDateTime::fromSecsSinceEpoch(utc);
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

void printStep(const HandsFreeStep &s) {
    // A serial or file name from outside stays within its line.
    const std::string line =
        (isoTime(s.utc) + QLatin1Char(' ')).toStdString() +
        lineSafeText((s.serial.isEmpty() ? QStringLiteral("-") : s.serial).toStdString()) + ' ' +
        lineSafeText(s.step.toStdString()) + '\n';
    // One line at a time, as it happens: the journal and a pipe see each step at once.
    FILE *out = s.error ? stderr : stdout;
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
}

void say(DeviceClock &clock, const QString &step, bool error = false) {
    printStep(HandsFreeStep{clock.utcSeconds(), QString(), step, QString(), error});
}

int runStation(const StationOptions &o) {
    const QString folder = QDir(o.folder.value_or(defaultFolder())).absolutePath();
    if (const QString trouble = folderTrouble(folder); !trouble.isEmpty()) {
        std::cerr << "ventrolog-cli: cannot write to the folder " << folder.toStdString() << ": "
                  << trouble.toStdString() << "\n";
        return 1;
    }
    // One station per folder: two would take the same names and archive each other's files.
    // The lock goes with the process, however it ends.
    const std::string folderBytes = QFile::encodeName(folder).toStdString();
    FolderLock folderLock;
    if (!folderLock.lock(folderBytes)) {
        if (folderLock.inUse()) {
            std::cerr << "ventrolog-cli: the folder " << folder.toStdString()
                      << " is in use by another station\n";
            return 1;
        }
        // A filesystem without locks: the station still works, two of them would collide.
        std::cerr << "ventrolog-cli: warning: cannot lock the folder " << folder.toStdString() << ": "
                  << folderLock.error() << "\n";
    }
    // What a station before this one was writing when it was killed.
    removeStaleTemporaries(folderBytes, {".QDRec", ".pdf"});
    const LibraryLocation location = parseLibraryLocation(cliLibraryUrl(o.library.value_or(QString())));
    if (!location.isValid())
        return usageError(location.error.toStdString());

    std::unique_ptr<DeviceClock> clock = std::make_unique<SystemClock>();
    std::unique_ptr<HidTransport> transport;
    EmulatedBus *bus = nullptr;
    if (o.demo) {
        auto demoBus = std::make_unique<EmulatedBus>(*clock);
        for (int m : o.demoModels)
            attachDemoLogger(*demoBus, m, clock->utcSeconds(), currentHostZoneMinutes());
        // Out of their sockets until the demo plugs them in, one after another.
        for (size_t i = 0; i < demoBus->size(); ++i)
            demoBus->unplug(demoBus->logger(i));
        demoBus->takeDeviceChanges();
        bus = demoBus.get();
        transport = std::move(demoBus);
    } else {
        transport = std::make_unique<HidapiTransport>();
    }

    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    Library library;
    HandsFreeDownloader downloader(*transport, *clock, &library);
    downloader.options.enabled = true;
    downloader.options.folder = folder;
    downloader.options.writeReport = o.report.value_or(false);
    downloader.options.stopRecording = o.stop.value_or(false);
    downloader.stepSink = printStep;
    downloader.cancelled = [] { return stopSignal != 0; };
#ifdef VENTROLOG_CLI_PRINT
    downloader.reportWriter = [](const QString &recordPath, const QString &pdfPath) {
        return writeRecordFileReport(recordPath, pdfPath);
    };
#endif

    say(*clock, QStringLiteral("waiting for loggers; saving to %1, archiving in %2")
                    .arg(folder, location.displayUrl()));
    // Downloads saved while the library could not be reached or written are archived once it
    // can be.
    StationLibrary reach(location, library, downloader, *clock,
                         [&clock](const QString &line, bool error) { say(*clock, line, error); });
    reach.retryMs = kLibraryRetryMs;
    reach.ask = askLibraryPassword;
    reach.poll();
    // A library that answers at once is there before the first logger; one that does not is
    // not waited for, and a signal is answered meanwhile.
    for (int64_t until = clock->nowMs() + kLibraryFirstWaitMs;
         reach.connecting() && !stopSignal && clock->nowMs() < until;) {
        clock->sleepMs(50);
        reach.poll();
    }

    HandsFreeStation station(*transport, *clock, downloader);
    station.count = o.count;
    station.rescanMs = o.rescan.value_or(2) * 1000;
    station.stopRequested = [] { return stopSignal != 0; };
    size_t nextDemo = 0;
    int64_t plugAt = clock->nowMs();
    bool justPlugged = false;
    station.idle = [&] {
        reach.poll();
        if (!bus || nextDemo >= bus->size())
            return;
        // The station is idle again only once the logger plugged in last has been handled.
        if (justPlugged) {
            justPlugged = false;
            plugAt = clock->nowMs() + kDemoPlugPauseMs;
        } else if (clock->nowMs() >= plugAt) {
            bus->replug(bus->logger(nextDemo++));
            justPlugged = true;
        }
    };
    const int saved = station.run();
    say(*clock, QStringLiteral("stopped after %1 download(s)").arg(saved));
    if (reach.connecting()) {
        // A connection attempt still waiting for its server must not meet the program's
        // teardown; nothing is left to write.
        std::fflush(nullptr);
        std::_Exit(0);
    }
    return 0;
}

} // namespace

int runStationCommand(const std::vector<std::string> &args) {
    for (const std::string &a : args)
        if (a == "-h" || a == "--help") {
            std::cout << kCliUsage;
            return 0;
        }
    StationOptions o;
    if (const int rc = parseArgs(args, o))
        return rc;
    // Emulated loggers archive into the demo library, not the one station.conf names.
    if (o.demo && !o.library)
        o.library = demoLibraryPath();
    int argc = 1;
    char name[] = "ventrolog-cli";
    char *argv[] = {name, nullptr};
    if (const int rc = readConfig(configPath(), o))
        return rc;
#ifdef VENTROLOG_CLI_PRINT
    if (o.report.value_or(false)) {
        // The report draws through a chart widget; no display is needed for it.
        vl::OffscreenApplication app;
        return runStation(o);
    }
#else
    if (o.report.value_or(false)) {
        std::cerr << "ventrolog-cli: this build writes no reports\n";
        return 1;
    }
#endif
    QCoreApplication app(argc, argv); // the SQL drivers are plugins
    return runStation(o);
}
