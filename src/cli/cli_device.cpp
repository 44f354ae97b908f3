// Logger commands of the command-line tool, over the same device session the window uses.
// --demo attaches emulated loggers instead of the USB ones.
#include "cli/cli_device.h"
#include "cli/cli_file.h"
#ifdef VENTROLOG_CLI_LIBRARY
#include "cli/cli_library.h"
#include "library/library.h"
#endif
#include "cli/cli_usage.h"

#include "device/device_session.h"
#include "device/hidapi_transport.h"
#include "device/logger_emulator.h"
#include "device/logger_protocol.h"
#include "device/logger_survey.h"
#include "device/reading_watch.h"
#include "device/saved_tests.h"
#include "model/file_io.h"
#include "model/model_table.h"
#include "model/texts.h"
#include "model/utf.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace vl;

// The parsed command line. device stays -1 unless --device is given, which tells chooseDevice to
// ask or pick. interval and count hold their defaults when the options are absent, so
// intervalGiven and countGiven are what let parse refuse them for commands other than watch.
struct Options {
    bool demo = false;
    std::vector<int> demoModels;
    bool yes = false;
    int device = -1;
    std::string command;
    std::string output;
    std::string library; // --library URL; empty: the library commands' choice
    int interval = 1;
    int64_t count = 0;
    bool intervalGiven = false, countGiven = false;
};

// Only plain decimal digits, at most six of them, so stoi can never overflow and a sign is never
// accepted: "-1" and "1234567" both fail, and the largest value is 999999.
bool parseInt(const std::string &s, int &out) {
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stoi(s);
    return true;
}

// Empty optional on a usage error (already reported).
std::optional<Options> parse(const std::vector<std::string> &args) {
    // Options are taken in any order; the first bare word becomes the command and a second one is
    // an error.
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--demo") {
            o.demo = true;
        } else if (a.starts_with("--demo=")) {
            o.demo = true;
            if (!parseDemoModels(a.substr(7), o.demoModels))
                return std::nullopt;
        } else if (a == "--yes" || a == "-y") {
            o.yes = true;
        } else if (a.starts_with("--device=")) {
            // substr(9) drops "--device="; the position is later checked against the found loggers
            // in chooseDevice.
            if (!parseInt(a.substr(9), o.device)) {
                std::cerr << "ventrolog-cli: --device takes a position from 'list'\n";
                return std::nullopt;
            }
        } else if (a == "--interval" || a == "--count") {
            int v = 0;
            // Both need a following value of at least 1. Only the interval has an upper bound
            // here; a count is capped only by parseInt's six digits.
            if (i + 1 >= args.size() || !parseInt(args[i + 1], v) || v < 1 ||
                (a == "--interval" && v > 3600)) {
                std::cerr << "ventrolog-cli: " << a
                          << (a == "--interval" ? " takes seconds from 1 to 3600\n"
                                                : " takes a number of readings from 1\n");
                return std::nullopt;
            }
            // Skips the value just consumed so it is not read as the command.
            ++i;
            if (a == "--interval") {
                o.interval = v;
                o.intervalGiven = true;
            } else {
                o.count = v;
                o.countGiven = true;
            }
        } else if (const LibraryOption l = takeLibraryOption(args, i, o.library);
                   l != LibraryOption::Absent) {
            // takeLibraryOption may already have advanced i past the URL; MissingUrl means
            // "--library" was the last argument.
            if (l == LibraryOption::MissingUrl) {
                std::cerr << "ventrolog-cli: --library needs a URL\n";
                return std::nullopt;
            }
        } else if (a == "-o" || a == "--output") {
            if (i + 1 >= args.size()) {
                std::cerr << "ventrolog-cli: " << a << " needs a file name\n";
                return std::nullopt;
            }
            // ++i consumes the file name so it is not taken as the command.
            o.output = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            // This test comes after every known option, so "-y" and "-o" never reach it; a lone
            // "-" is refused here too.
            std::cerr << "ventrolog-cli: unknown option " << a << "\n";
            return std::nullopt;
        } else if (o.command.empty()) {
            o.command = a;
        } else {
            std::cerr << "ventrolog-cli: unexpected argument " << a << "\n";
            return std::nullopt;
        }
    }
    // A missing or unknown command prints the whole usage text rather than a one-line reason.
    if (o.command.empty() || !isDeviceCommand(o.command)) {
        std::cerr << kCliUsage;
        return std::nullopt;
    }
    if (o.command == "download" && o.output.empty()) {
        std::cerr << "ventrolog-cli: download needs -o FILE.QDRec\n";
        return std::nullopt;
    }
    // -o means the record file for download and the readings file for watch; no other command
    // writes one.
    if (o.command != "download" && o.command != "watch" && !o.output.empty()) {
        std::cerr << "ventrolog-cli: -o belongs to download and watch\n";
        return std::nullopt;
    }
    if (!o.library.empty() && o.command != "download" && o.command != "stop" && o.command != "set-time") {
        std::cerr << "ventrolog-cli: --library belongs to download, stop and set-time\n";
        return std::nullopt;
    }
    if (o.command != "watch" && (o.intervalGiven || o.countGiven)) {
        std::cerr << "ventrolog-cli: --interval and --count belong to watch\n";
        return std::nullopt;
    }
    // A bare --demo attaches a single emulated logger of model 1.
    if (o.demo && o.demoModels.empty())
        o.demoModels.push_back(1);
    return o;
}

// Questions are answered by --yes or on the terminal; without either they are cancelled.
class CliUi : public DeviceUi {
  public:
    // Whether stdin is a terminal is decided once; it decides if questions and device choices may
    // be asked.
    explicit CliUi(const Options &o) : options_(o), interactive_(::isatty(STDIN_FILENO) != 0) {}

    // Filled by showSettingBlock and showTestBlock while the session reads parameters; the params
    // command prints them afterwards with printBlock, and both stay null if the session never
    // shows a block.
    const MeterParam *setting = nullptr;
    const MeterParam *test = nullptr;
    int devType = 0;

    // Information goes to stdout and warnings to stderr, both answered Ok. Any other icon is a
    // question: --yes accepts it; without a terminal it is cancelled with a hint; otherwise only
    // "y", "Y" or "yes" accept, and end of input cancels.
    MessageAnswer messageBox(const std::string &text, MessageIcon icon) override {
        // Ends a pending carriage-return progress line first, so the message does not overwrite
        // it.
        endProgressLine();
        if (icon == MessageIcon::Information) {
            std::cout << text << "\n";
            return MessageAnswer::Ok;
        }
        if (icon == MessageIcon::Warning) {
            std::cerr << "ventrolog-cli: " << text << "\n";
            return MessageAnswer::Ok;
        }
        if (options_.yes)
            return MessageAnswer::Ok;
        if (!interactive_) {
            std::cerr << "ventrolog-cli: " << text << " (not confirmed: use --yes)\n";
            return MessageAnswer::Cancel;
        }
        std::cerr << text << " [y/N] " << std::flush;
        std::string line;
        if (!std::getline(std::cin, line))
            return MessageAnswer::Cancel;
        return line == "y" || line == "Y" || line == "yes" ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }

    // --device wins when it is within the list and fails with -1 otherwise. --yes takes the last
    // entry. Without a terminal the choice is refused. On a terminal an empty answer takes the
    // last entry.
    int chooseDevice(const std::vector<std::string> &names) override {
        if (options_.device >= 0) {
            if (options_.device < static_cast<int>(names.size()))
                return options_.device;
            std::cerr << "ventrolog-cli: no logger at position " << options_.device << "\n";
            return -1;
        }
        // As the Select Device dialog, whose default is the last entry.
        if (options_.yes)
            return static_cast<int>(names.size()) - 1;
        if (!interactive_) {
            std::cerr << "ventrolog-cli: several loggers found; choose one with --device=N (see 'list')\n";
            return -1;
        }
        for (size_t i = 0; i < names.size(); ++i)
            std::cerr << "  " << i << ": " << lineSafeText(names[i]) << "\n";
        std::cerr << "Device [" << names.size() - 1 << "]: " << std::flush;
        std::string line;
        if (!std::getline(std::cin, line))
            return -1;
        if (line.empty())
            return static_cast<int>(names.size()) - 1;
        int n = -1;
        // parseInt refuses signs and non-digits, so only 0..size-1 succeeds; anything else gives
        // -1.
        return parseInt(line, n) && n < static_cast<int>(names.size()) ? n : -1;
    }

    // The command line never edits a setting block, so every edit request is declined.
    std::optional<MeterParam> editSettingBlock(const MeterParam &, int) override { return std::nullopt; }

    // The download path always comes from -o, which parse requires for download.
    std::optional<std::string> chooseRecordSavePath(const std::string &) override {
        endProgressLine();
        return options_.output;
    }

    // The title prefixes each progress line below.
    void beginWait(const std::string &title, int) override { title_ = title; }
    void setProgress(const std::string &text, int) override {
        if (text.empty())
            return;
        // On a terminal the same line is rewritten with "\r"; the trailing spaces cover leftovers
        // of a longer earlier text.
        if (::isatty(STDERR_FILENO)) {
            std::cerr << "\r" << title_ << " " << text << "   " << std::flush;
            progressLine_ = true;
            return;
        }
        // To a file or pipe: one line per tenth.
        int percent = std::atoi(text.c_str());
        lastText_ = text;
        if (percent / 10 != lastTenth_) {
            lastTenth_ = percent / 10;
            printedText_ = text;
            std::cerr << title_ << " " << text << "\n";
        }
    }
    // Off a terminal, the last text is printed if the tenth rule skipped it; in the trace above, a
    // final "29" would still appear.
    void markFinished() override {
        if (!::isatty(STDERR_FILENO) && lastText_ != printedText_)
            std::cerr << title_ << " " << lastText_ << "\n";
        printedText_ = lastText_;
        endProgressLine();
    }

    void showSettingBlock(const MeterParam *block, int type) override {
        setting = block;
        devType = type;
    }
    void showTestBlock(const MeterParam *block, int type) override {
        test = block;
        devType = type;
    }

  private:
    // Closes a carriage-return progress line with one newline, once.
    void endProgressLine() {
        if (progressLine_)
            std::cerr << "\n";
        progressLine_ = false;
    }

    // A reference: the Options passed in must outlive this object, as they do in run.
    const Options &options_;
    bool interactive_;
    std::string title_;
    bool progressLine_ = false;
    int lastTenth_ = -1;
    std::string lastText_, printedText_;
};

// A null block prints "(none)"; otherwise each parameter row is printed with its text made
// line-safe.
void printBlock(const char *title, const MeterParam *block, int devType) {
    std::cout << title << "\n";
    if (!block) {
        std::cout << "  (none)\n";
        return;
    }
    ParamTexts texts = formatParamTexts(block, devType);
    for (const ParamRow &row : paramRows(&texts, devType))
        std::cout << "  " << row.name << ": " << lineSafeText(row.text) << "\n";
}

// Rows whose formatted text is empty are left out, so a model only shows the readings its texts
// fill; the three yes/no lines are always printed.
void printStatus(const MeterStatus &s, int devType) {
    ReadingTexts r = formatReadingTexts(s, devType);
    const std::pair<const char *, const std::string *> rows[] = {
        {"Clock", &r.dateText},
        {"Records", &r.recordText},
        {"Temperature", &r.temperatureText},
        {"Humidity", &r.humidityText},
        {"Pressure", &r.pressureText},
        {"Diff. pressure", &r.diffPressureText},
        {"Sound", &r.soundText},
        {"Flow", &r.flowText},
        {"CO2", &r.co2Text},
        {"HCHO", &r.hchoText},
        {"Low limit", &r.temperatureLowText},
        {"High limit", &r.temperatureHighText},
        {"Sound low limit", &r.soundLowText},
        {"Sound high limit", &r.soundHighText},
        {"Humidity low limit", &r.humidityLowText},
        {"Humidity high limit", &r.humidityHighText},
        {"CO2 limit", &r.co2LimitText},
        {"HCHO limit", &r.hchoLimitText},
    };
    for (const auto &[name, text] : rows)
        if (!text->empty())
            std::cout << name << ": " << *text << "\n";
    std::cout << "Setting block: " << (s.holdsSettingBlock() ? "yes" : "no") << "\n";
    std::cout << "Recorded test: " << (s.holdsTest() ? "yes" : "no") << "\n";
    std::cout << "Recording: " << (s.recordingActive ? "yes" : "no") << "\n";
}

// The logger's serial for the audit trail, from the block it holds (setting block first).
std::string loggerSerialOf(DeviceSession &session) {
    // Bit 0x01 of blockFlags gates reading the setting block and 0x02 the test block. The test
    // block is read only if the first read is not possible or fails. If neither gives a block, the
    // serial is empty.
    MeterParam block;
    const int flags = session.status.blockFlags;
    if (((flags & 0x01) && readParamBlock(session.link, kReadSettingBlock, block)) ||
        ((flags & 0x02) && readParamBlock(session.link, kReadTestBlock, block)))
        return serialOf(block);
    return {};
}

// The logger commands whose success is recorded through audit.
enum class Audited { Download, SetTime, StopRecording };

// What a command changed on a logger or saved from it goes into the record library, as the
// window's commands do; a build without the library records nothing.
void audit(const Options &o, Audited what, const std::string &serial, const std::string &recordPath = {}) {
#ifdef VENTROLOG_CLI_LIBRARY
    // Each audited command maps to its event kind in the record library.
    const char *kind = what == Audited::Download  ? event::kDownload
                       : what == Audited::SetTime ? event::kSetTime
                                                  : event::kStopRecording;
    // Emulated loggers go to the demo library unless a library was named for them.
    const std::string library = o.demo && o.library.empty() ? demoLibraryPath().toStdString() : o.library;
    // recordPath is empty except for a download, where it names the saved record.
    recordLoggerCommand(library, kind, serial, recordPath);
#else
    (void)o, (void)what, (void)serial, (void)recordPath;
#endif
}

// Written only by the signal handler and read by runWatch's stop test; sig_atomic_t is the type a
// handler may write.
volatile std::sig_atomic_t interrupted = 0;

// The handler only raises the flag, so the watch loop ends on its own and the file can still be
// committed.
extern "C" void onInterrupt(int) {
    interrupted = 1;
}

// Rows for the watch's file: each goes straight to the output, so its first failed write is
// known when the watch ends.
class OutputFileBuf : public std::streambuf {
  public:
    // No put area is set, so the buffer is unbuffered: every character reaches overflow or xsputn
    // at once and a failed write shows at that moment.
    explicit OutputFileBuf(OutputFile &file) : file_(file) {}

  protected:
    // An eof argument is a flush request and succeeds. A failed write returns eof, which puts the
    // stream into a failed state.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        return file_.write(&ch, 1) ? c : traits_type::eof();
    }
    // Reporting 0 written on failure makes the ostream fail, which the watch's stop test sees as
    // !fileStream.
    std::streamsize xsputn(const char *s, std::streamsize n) override {
        return file_.write(s, static_cast<size_t>(n)) ? n : 0;
    }

  private:
    OutputFile &file_;
};

// Readings to stdout, or to the file: written to a temporary file beside it and renamed into
// place when the watch ends, whichever way it ends, so Ctrl+C leaves a complete file and a
// failed write leaves none.
int runWatch(const Options &o, DeviceSession &session, DeviceClock &clock) {
    // SIGINT and SIGTERM no longer kill the process; they end the watch through the interrupted
    // flag.
    struct sigaction sa {};
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    WatchOptions w;
    w.intervalSeconds = o.interval;
    w.count = o.count;
    // "-" or no -o writes the readings to stdout.
    const bool toFile = !o.output.empty() && o.output != "-";
    OutputFile file;
    // The file is opened before any reading is taken, so a bad path fails with exit code 1 at
    // once.
    if (toFile && !file.open(o.output)) {
        std::cerr << "ventrolog-cli: cannot write " << o.output << ": " << file.error() << "\n";
        return 1;
    }
    OutputFileBuf buf(file);
    std::ostream fileStream(&buf);
    // Readings go through one ostream whichever target is chosen.
    std::ostream &out = toFile ? fileStream : std::cout;
    // A file that can no longer be written ends the watch: nothing more would reach it.
    const WatchResult r =
        watchReadings(session, clock, w, out, [&] { return interrupted != 0 || (toFile && !fileStream); });
    if (toFile) {
        // A watch with no readings leaves no file. The "no readings" note is skipped when the
        // logger was lost, since the lost message follows.
        if (r.readings == 0) {
            file.discard();
            if (r.end != WatchEnd::Lost)
                std::cerr << "ventrolog-cli: no readings; " << o.output << " not written\n";
        } else if (!fileStream || !file.commit()) {
            std::cerr << "ventrolog-cli: cannot write " << o.output << ": " << file.error() << "\n";
            file.discard();
            return 1;
        } else {
            std::cerr << "Saved " << r.readings << " readings to " << o.output << "\n";
        }
    } else if (!std::cout.flush()) {
        std::cerr << "ventrolog-cli: could not write the readings\n";
        return 1;
    }
    // A lost logger gives exit code 1 even when the readings taken before were saved.
    if (r.end == WatchEnd::Lost) {
        std::cerr << "ventrolog-cli: the logger stopped answering (lost)\n";
        return 1;
    }
    // A file target with no readings is a failure even though the watch itself ended normally.
    if (toFile && r.readings == 0)
        return 1;
    return 0;
}

// A download's target is checked first. Then the clock and the transport are built, real or
// emulated, and the session is made. list surveys the loggers without connecting; every other
// command connects first, through chooseDevice if several loggers answer.
int run(const Options &o) {
    // A name that cannot take the record file is refused before the logger is touched.
    if (o.command == "download")
        if (const std::string refused = outputTargetError(o.output); !refused.empty()) {
            std::cerr << "File:" << o.output << "\nCan not be saved!\n" << refused << "\n";
            return 1;
        }
    // One clock serves the emulated bus, the session, the survey and the watch.
    std::unique_ptr<DeviceClock> clock = std::make_unique<SystemClock>();
    std::unique_ptr<HidTransport> transport;
    if (o.demo) {
        // attachDemoLogger is called once for each entry of demoModels, in order, with the current
        // UTC time and host zone.
        auto bus = std::make_unique<EmulatedBus>(*clock);
        for (int m : o.demoModels)
            attachDemoLogger(*bus, m, clock->utcSeconds(), currentHostZoneMinutes());
        transport = std::move(bus);
    } else {
        transport = std::make_unique<HidapiTransport>();
    }
    CliUi ui(o);
    DeviceSession session(*transport, ui, *clock);
    // The host's UTC offset in minutes, which the session uses for the logger's clock.
    session.hostZoneMinutes = currentHostZoneMinutes();

    // Tab-separated columns: position, product, model, serial, test name and state.
    if (o.command == "list") {
        session.link.enumerateLoggers();
        if (session.link.candidateNames.empty()) {
            std::cerr << "ventrolog-cli: Not found a valid device!\n";
            return 1;
        }
        // Loggers of one model are told apart by what each says of itself, as Select Device does.
        const std::vector<LoggerSummary> loggers = surveyLoggers(
            *transport, *clock, session.link.candidateIndices, session.link.candidateNames);
        for (size_t i = 0; i < loggers.size(); ++i) {
            const LoggerSummary &l = loggers[i];
            // devTypeFromProduct returns 0 for an unknown product, which prints "unknown model".
            int type = devTypeFromProduct(l.product);
            std::cout << i << "\t" << lineSafeText(l.product) << "\t"
                      << (type ? "model " + std::to_string(type) : "unknown model") << "\t" << lineSafeText(l.serial) << "\t"
                      << lineSafeText(l.testName) << "\t" << loggerStateWord(l.state) << "\n";
        }
        return 0;
    }

    // Connecting may ask chooseDevice, which can refuse; either way no logger is usable.
    if (!session.link.connect(ui)) {
        std::cerr << "ventrolog-cli: Not found a valid device!\n";
        return 1;
    }
    if (o.command == "watch")
        return runWatch(o, session, *clock);
    if (o.command == "status") {
        if (!session.refreshQuery()) {
            std::cerr << "ventrolog-cli: the logger did not answer the status query\n";
            return 1;
        }
        printStatus(session.status, session.devType());
        return 0;
    }
    if (o.command == "params") {
        // statusOk is checked first, since without a status nothing else is meaningful. A failed
        // read is an error only when the logger holds a block (blockFlags non-zero). With no
        // blocks, both titles print "(none)" and the exit code is still 1.
        bool ok = session.readParametersCommand();
        if (!session.statusOk) {
            std::cerr << "ventrolog-cli: the logger did not answer the status query\n";
            return 1;
        }
        if (!ok && session.status.blockFlags != 0) {
            std::cerr << "ventrolog-cli: the logger did not send its parameters\n";
            return 1;
        }
        printBlock("Setting Parameters", ui.setting, session.devType());
        printBlock("Record Parameters", ui.test, session.devType());
        return ok ? 0 : 1;
    }
    // When statusValid is set, the session has already shown its own message for the failure.
    if (o.command == "set-time") {
        if (!session.setTimeCommand()) {
            if (!session.statusValid)
                std::cerr << "ventrolog-cli: the logger did not answer the status query\n";
            return 1;
        }
        // The serial is read from the logger again after the clock is set, for the audit entry.
        audit(o, Audited::SetTime, loggerSerialOf(session));
        return 0;
    }
    if (o.command == "stop") {
        if (!session.stopRecordingCommand()) {
            // A logger that answered has had its say ("still recording", "not recording").
            if (!session.statusOk)
                std::cerr << "ventrolog-cli: the logger did not answer the status query\n";
            return 1;
        }
        // The session has printed "Recording stopped." from the logger's answer.
        audit(o, Audited::StopRecording, loggerSerialOf(session));
        return 0;
    }
    // download
    if (!session.dataDownloadCommand()) {
        if (!session.statusOk)
            std::cerr << "ventrolog-cli: the logger did not answer the status query\n";
        return 1;
    }
    clock->sleepMs(kDownloadTriggerMs);
    if (!session.onDownloadTrigger())
        return 1;
    // Only Saved succeeds; NotStarted has no message of its own from the session.
    switch (session.recvTestData()) {
    case DownloadResult::Saved: {
        const RecordingData &t = session.testData();
        std::cout << "Saved " << t.decodedCount << " samples to " << o.output << "\n";
        // The audit serial comes from the test block the download received, not from a new read.
        audit(o, Audited::Download, serialOf(session.testBlock), o.output);
        return 0;
    }
    case DownloadResult::NotStarted:
        std::cerr << "ventrolog-cli: the logger did not send its test block\n";
        return 1;
    default:
        return 1; // the message has been shown
    }
}

} // namespace

// Items are split at commas and each must be plain digits naming a known model. "1,4" gives start
// 0 → "1", then start 2 → "4", ending at npos. Earlier items stay appended when a later one fails.
bool parseDemoModels(const std::string &list, std::vector<int> &models) {
    size_t start = 0;
    // start may equal size, so a trailing comma, an empty item ("1,,4") or an empty list yields an
    // empty item that parseInt refuses.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int m = 0;
        if (!parseInt(item, m) || !isKnownModel(m)) {
            std::cerr << "ventrolog-cli: unknown model in --demo: '" << item << "' (1..11)\n";
            return false;
        }
        models.push_back(m);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return true;
}

bool isDeviceCommand(const std::string &name) {
    return name == "list" || name == "status" || name == "params" || name == "set-time" || name == "stop" ||
           name == "download" || name == "watch";
}

// Usage errors give exit code 2; otherwise run's 0 or 1 is returned.
int runDeviceCommand(const std::vector<std::string> &args) {
    std::optional<Options> o = parse(args);
    if (!o)
        return 2;
    return run(*o);
}
