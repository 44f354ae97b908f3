/*
 * Implements the "library" subcommands of the command-line tool, plus the hooks other commands use
 * to record their events in the library. runLibraryCommand takes out --library, checks the command
 * name, parses grant's arguments, opens the library and hands the rest to one run function. Only
 * import and grant may create a library; the other commands open an existing one. Each run
 * function prints to stdout and returns the exit code: 0 for success, 1 for a failure or a
 * difference, 2 for a usage error. recordInLibrary gives recordLoggerCommand and recordCopyWritten
 * a common path that turns every failure into a warning on stderr.
 */
#include "cli/cli_library.h"

#include "library/library.h"
#include "library/logger_audit.h"
#include "model/file_io.h"
#include "model/json_writer.h"
#include "model/utf.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <termios.h>
#include <unistd.h>

using namespace vl;

namespace {

// Printed to stderr after a usage error, and to stdout when the first word after the library
// options is --help or -h.
const char *kUsage =
    "usage: ventrolog-cli library COMMAND [--library URL]\n"
    "  import DIR                          archive the record files under DIR\n"
    "  list [--json] [--serial S] [--from YYYY-MM-DD --to YYYY-MM-DD] [--verdict ok|alarm] [--text T]\n"
    "  export SHA256|SERIAL... -o DIR      write the archived original files to DIR\n"
    "  history [--serial S] [--json]       the audit trail, newest first\n"
    "  verify [DIR]                        compare files with the archive; exit 1 on any difference\n"
    "  grant ROLE --read|--write           let a PostgreSQL role read, or read and add to, the library\n"
    "The library is --library URL, else $VENTROLOG_LIBRARY, else the program's setting, else\n"
    "~/.local/share/Ventrolog/library.sqlite. A PostgreSQL library is a URL such as\n"
    "postgresql://user@host/dbname; its password comes from ~/.pgpass or is asked for.\n";

// Exit code 2 marks a usage error. An empty why prints only the usage text, as when no command
// follows "library".
int usage(const QString &why) {
    if (!why.isEmpty())
        std::cerr << "ventrolog-cli: " << why.toStdString() << "\n";
    std::cerr << kUsage;
    return 2;
}

// Exit code 1 marks a failure of the command itself; runImport calls it twice so that both lines
// are shown and 1 is returned.
int fail(const QString &why) {
    std::cerr << "ventrolog-cli: " << why.toStdString() << "\n";
    return 1;
}

// Asks on the terminal with the echo off; nothing when there is no terminal to ask on.
QString askPassword(const QString &url) {
    // Piped or redirected stdin gets no prompt and an empty password, so a script is not left
    // waiting on a read.
    if (!::isatty(STDIN_FILENO))
        return {};
    std::cerr << "Password for " << url.toStdString() << ": " << std::flush;
    // The current terminal settings are saved so they can be restored unchanged once the line is
    // read.
    termios old{};
    ::tcgetattr(STDIN_FILENO, &old);
    termios quiet = old;
    // Only the ECHO bit is cleared. Canonical line input stays on, so getline still returns when
    // Enter is pressed.
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    std::string line;
    std::getline(std::cin, line);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &old);
    // The Enter key was not echoed, so a newline is written to keep later output off the prompt's
    // line.
    std::cerr << "\n";
    QString password = QString::fromStdString(line);
    // Overwrites the std::string's buffer before it goes out of scope; the QString that is
    // returned keeps its own copy.
    std::fill(line.begin(), line.end(), '\0');
    return password;
}

// The URL Tools > Library Settings stores, in the desktop program's settings file.
QString librarySetting() {
    // The organisation and application names select the user-scope INI file. A missing key gives
    // an empty string.
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Fennick"),
                    QStringLiteral("QD_ENU"));
    return store.value(QLatin1String(kLibraryUrlKey)).toString();
}

// Opens the library the commands are pointed at; false with the reason in error. A command
// that only reads (existing) never creates one: a mistyped name is an error, not a new library.
bool openLibrary(Library &lib, const QString &url, QString &error, bool &usageError, bool existing = false) {
    // The url given on the command line is preferred over the setting. A location that does not
    // parse is reported as a usage error (exit 2) rather than a failure.
    const LibraryLocation loc = parseLibraryLocation(chooseLibraryUrl(url, librarySetting()));
    usageError = !loc.isValid();
    if (usageError) {
        error = loc.error;
        return false;
    }
    // askPassword is passed as the callback, so the user is only prompted when the open asks for a
    // password.
    if (!(existing ? lib.openExisting(loc, askPassword) : lib.open(loc, askPassword))) {
        error = lib.lastError();
        return false;
    }
    return true;
}

// The local start of the ISO date plus addDays, in seconds since the epoch. Text that is not a
// valid YYYY-MM-DD date gives nullopt.
std::optional<qint64> dayStart(const QString &text, int addDays) {
    const QDate d = QDate::fromString(text, Qt::ISODate);
    if (!d.isValid())
        return std::nullopt;
    return d.addDays(addDays).startOfDay().toSecsSinceEpoch();
}

// Local time, 19 characters wide, which matches the width runList pads the start and end columns
// to.
QString timeText(qint64 secs) {
    return QDateTime::fromSecsSinceEpoch(secs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

std::string utf8(const QString &s) {
    return s.toStdString();
}

// A name, serial, path or text from outside, within one line of the output.
QString oneLine(const QString &s) {
    // lineSafeText keeps the value on one line, so text with line breaks cannot add extra rows to
    // the table or the report.
    return QString::fromStdString(lineSafeText(s.toStdString()));
}

// An empty string maps to nullopt, so the JSON shows null instead of "".
std::optional<std::string> optionalText(const QString &s) {
    return s.isEmpty() ? std::nullopt : std::optional<std::string>(s.toStdString());
}

// Each object gets the same keys whatever the test holds. Excursions becomes null when the test
// has no summary or no count.
void testJson(JsonWriter &w, const ArchivedRecording &t) {
    w.beginObject();
    w.key("sha256").string(utf8(t.sha256));
    w.key("size").integer(t.size);
    w.key("model").integer(t.model);
    w.key("model_prefix").string(utf8(t.modelPrefix));
    w.key("serial").string(utf8(t.serial));
    w.key("test_name").string(utf8(t.testName));
    // Start and end are stored in seconds, but the archive time is in milliseconds, hence the
    // different conversion and format.
    w.key("start").string(utf8(QDateTime::fromSecsSinceEpoch(t.startTime).toString(Qt::ISODate)));
    w.key("end").string(utf8(QDateTime::fromSecsSinceEpoch(t.endTime).toString(Qt::ISODate)));
    w.key("interval_s").integer(t.intervalSeconds);
    w.key("samples").integer(t.samples);
    // The limits are the logger's tenths, kept as doubles.
    w.key("alarm_low").computed(t.alarmLow);
    w.key("alarm_high").computed(t.alarmHigh);
    w.key("humidity_alarm_low").computed(t.humidityAlarmLow);
    w.key("humidity_alarm_high").computed(t.humidityAlarmHigh);
    w.key("alarm_unit").optionalString(optionalText(t.alarmUnit));
    // A test without a summary gets no MKT or verdict value from it.
    w.key("mkt").computed(t.summary ? t.summary->mkt : std::nullopt);
    if (t.summary && t.summary->excursions)
        w.key("excursions").integer(*t.summary->excursions);
    else
        w.key("excursions").null();
    w.key("verdict").optionalString(t.summary ? optionalText(t.summary->verdict) : std::nullopt);
    w.key("source").string(utf8(t.source));
    w.key("host").string(utf8(t.host));
    w.key("user").string(utf8(t.osUser));
    w.key("archived").string(utf8(QDateTime::fromMSecsSinceEpoch(t.archivedAt).toString(Qt::ISODateWithMs)));
    w.endObject();
}

// Writes the UTF-8 bytes directly to stdout, whatever encoding the locale uses.
void print(const QString &s) {
    const QByteArray b = s.toUtf8();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
}

// The error_code overload turns a missing or unreadable path into false instead of throwing.
bool isFolder(const std::string &path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// rest holds the arguments' bytes: a folder name need not be UTF-8.
int runImport(Library &lib, const std::vector<std::string> &rest) {
    if (rest.size() != 1)
        return usage(QStringLiteral("import takes one folder"));
    if (!isFolder(rest[0]))
        return fail(QStringLiteral("%1 is not a folder").arg(displayPath(rest[0])));
    // Refused before importFolder is called, so no file under the folder is read.
    if (lib.isReadOnly())
        return fail(
            QStringLiteral("cannot archive into the library %1: it can only be read").arg(lib.displayUrl()));
    const ImportSummary s = lib.importFolder(rest[0]);
    // Each message goes to stderr on its own line; the summary goes to stdout.
    for (const QString &m : s.messages)
        std::cerr << lineSafeText(m.toStdString()) << "\n";
    QString line =
        QStringLiteral(
            "%1 archived, %2 already in the library, %3 differ from the archive, %4 not record files")
            .arg(s.added)
            .arg(s.known)
            .arg(s.differs)
            .arg(s.skipped);
    // The last three counts are added only when they are non-zero. For example, 3 added, 1 known
    // and 2 repaired prints "3 archived, 1 already in the library, 0 differ from the archive, 0
    // not record files, 2 damaged archived copies repaired".
    if (s.repaired)
        line += QStringLiteral(", %1 damaged archived copies repaired").arg(s.repaired);
    if (s.incomplete)
        line += QStringLiteral(", %1 incomplete (import them again once whole)").arg(s.incomplete);
    if (s.unreadable)
        line += QStringLiteral(", %1 could not be read").arg(s.unreadable);
    print(line + QLatin1Char('\n'));
    // A failure stops the import: the reason is printed, then how many files were not tried, and
    // the exit code is 1.
    if (!s.failure.isEmpty()) {
        fail(s.failure);
        return fail(QStringLiteral("the import stopped: %1 files were not archived; import the folder again "
                                   "once the library can be written")
                        .arg(s.notTried));
    }
    // Exit 1 when any file differed, was not a record file, could not be read or was incomplete,
    // even if all the others were archived. Known and repaired files do not count. For example, 5
    // added and 1 skipped gives 1.
    return s.differs + s.skipped + s.unreadable + s.incomplete == 0 ? 0 : 1;
}

int runList(Library &lib, const QStringList &rest) {
    RecordingFilter f;
    bool json = false;
    QString from, to;
    for (int i = 0; i < rest.size(); ++i) {
        const QString &a = rest[i];
        // Takes the next argument as the option's value and moves i past it. Returns false when
        // the option is the last argument.
        auto value = [&](QString &out) {
            if (i + 1 >= rest.size())
                return false;
            out = rest[++i];
            return true;
        };
        if (a == QLatin1String("--json"))
            json = true;
        else if (a == QLatin1String("--serial")) {
            if (!value(f.serial))
                return usage(QStringLiteral("--serial needs a value"));
        } else if (a == QLatin1String("--text")) {
            if (!value(f.text))
                return usage(QStringLiteral("--text needs a value"));
        } else if (a == QLatin1String("--from") || a == QLatin1String("--to")) {
            // from and to stay as text until the loop ends, so the pair can be checked together
            // and converted once.
            if (!value(a == QLatin1String("--from") ? from : to))
                return usage(a + QStringLiteral(" needs a date"));
        } else if (a == QLatin1String("--verdict")) {
            // A missing verdict, or any verdict other than ok or alarm, is a usage error.
            if (!value(f.verdict) ||
                (f.verdict != QLatin1String("ok") && f.verdict != QLatin1String("alarm")))
                return usage(QStringLiteral("--verdict is ok or alarm"));
        } else
            return usage(QStringLiteral("unknown option %1").arg(a));
    }
    if (!from.isEmpty() || !to.isEmpty()) {
        if (from.isEmpty() || to.isEmpty())
            return usage(QStringLiteral("--from and --to go together"));
        f.from = dayStart(from, 0);
        // to becomes midnight at the start of the following day. For example, --to on day D gives
        // D+1 at 00:00, so all of day D falls before it.
        f.to = dayStart(to, 1); // the whole last day
        if (!f.from || !f.to)
            return usage(QStringLiteral("dates are YYYY-MM-DD"));
    }
    f.descending = false;
    const std::vector<ArchivedRecording> tests = lib.findTests(f);
    // An empty list with no lastError just means nothing matched, and still prints the header (or
    // an empty JSON array). Only an error exits 1.
    if (tests.empty() && !lib.lastError().isEmpty())
        return fail(lib.lastError());
    if (json) {
        JsonWriter w(true);
        w.beginArray();
        for (const ArchivedRecording &t : tests)
            testJson(w, t);
        w.endArray();
        std::cout << w.text() << "\n";
        return 0;
    }
    print(QStringLiteral(
        "SHA256        MODEL  SERIAL      START                END                  SAMPLES  VERDICT  "
        "TEST NAME\n"));
    for (const ArchivedRecording &t : tests) {
        const QString verdict =
            t.summary && !t.summary->verdict.isEmpty() ? t.summary->verdict : QStringLiteral("-");
        // Negative widths pad on the right, and the sample count is right-aligned in 7 characters.
        // Only 12 of the 64 hex digits are shown, while export needs all 64.
        print(QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8\n")
                  .arg(t.sha256.left(12), -12)
                  .arg(oneLine(t.modelPrefix), -5)
                  .arg(oneLine(t.serial), -10)
                  .arg(timeText(t.startTime), -19)
                  .arg(timeText(t.endTime), -19)
                  .arg(t.samples, 7)
                  .arg(verdict, -7)
                  .arg(oneLine(t.testName)));
    }
    return 0;
}

int runExport(Library &lib, const QStringList &rest) {
    QStringList keys;
    QString out;
    // Any argument that does not start with '-' is a key. If -o is given more than once, the last
    // folder wins.
    for (int i = 0; i < rest.size(); ++i) {
        if (rest[i] == QLatin1String("-o") || rest[i] == QLatin1String("--output")) {
            if (i + 1 >= rest.size())
                return usage(QStringLiteral("-o needs a folder"));
            out = rest[++i];
        } else if (rest[i].startsWith(QLatin1Char('-')))
            return usage(QStringLiteral("unknown option %1").arg(rest[i]));
        else
            keys << rest[i];
    }
    // Both are required before anything is looked up.
    if (keys.isEmpty() || out.isEmpty())
        return usage(QStringLiteral("export needs SHA256 or SERIAL and -o DIR"));
    // Resolve everything first, so a wrong name writes nothing.
    static const QRegularExpression hash(QStringLiteral("^[0-9a-fA-F]{64}$"));
    std::vector<ArchivedRecording> chosen;
    for (const QString &k : keys) {
        // A key of exactly 64 hex digits is a hash. Anything else, including a shorter hex prefix,
        // is treated as a logger serial.
        if (hash.match(k).hasMatch()) {
            std::optional<ArchivedRecording> t = lib.test(k);
            // nullopt with lastError set is a library failure; nullopt with lastError empty means
            // the hash is not archived.
            if (!t && !lib.lastError().isEmpty())
                return fail(lib.lastError());
            if (!t)
                return fail(QStringLiteral("no archived test has the hash %1").arg(k));
            chosen.push_back(*t);
        } else {
            // A serial brings in every archived test of that logger; none at all is an error.
            const std::vector<ArchivedRecording> ts = lib.testsOfSerial(k);
            if (ts.empty() && !lib.lastError().isEmpty())
                return fail(lib.lastError());
            if (ts.empty())
                return fail(QStringLiteral("no archived test of logger %1").arg(k));
            chosen.insert(chosen.end(), ts.begin(), ts.end());
        }
    }
    // Made only now, so a name that is not archived leaves no folder behind; the folders made
    // here, deepest first, are taken back when nothing could be written into them.
    namespace fs = std::filesystem;
    // Holds the missing ancestors of out, deepest first. For example, out a/b/c when only a exists
    // gives {a/b/c, a/b}.
    std::vector<fs::path> made;
    std::error_code ec;
    // symlink_status counts a link as existing even when it dangles, so the walk stops there and
    // the link is never put in made.
    for (fs::path p = fs::path(QFile::encodeName(out).toStdString()).lexically_normal();
         !p.empty() && !fs::exists(fs::symlink_status(p, ec)); p = p.parent_path()) {
        made.push_back(p);
        // At a root the parent is the path itself; without this check the loop would never end.
        if (p == p.parent_path())
            break;
    }
    // remove only deletes a folder while it is empty, so a folder that already holds exported
    // files stays, and so do the files.
    auto failed = [&made](const QString &why) {
        std::error_code ignored;
        for (const fs::path &p : made)
            fs::remove(p, ignored); // only while empty
        return fail(why);
    };
    fs::create_directories(QFile::encodeName(out).toStdString(), ec);
    if (ec)
        return failed(QStringLiteral("cannot create the folder %1: %2")
                          .arg(out, QString::fromLocal8Bit(ec.message().c_str())));
    int written = 0;
    // Stops at the first test that cannot be read or written. Files already written stay, and the
    // exit code is 1.
    for (const ArchivedRecording &t : chosen) {
        const std::optional<QByteArray> bytes = lib.content(t.sha256);
        if (!bytes)
            return failed(lib.lastError());
        const QString path = uniqueFilePath(out, recordFileName(t));
        std::string why;
        if (!writeFileAtomic(QFile::encodeName(path).toStdString(), bytes->constData(),
                             static_cast<size_t>(bytes->size()), &why))
            return failed(
                QStringLiteral("cannot write %1: %2").arg(path, QString::fromLocal8Bit(why.c_str())));
        // The file is already written when this runs, so an audit failure is only a warning. A
        // read-only library gets no event.
        if (!lib.isReadOnly() && !lib.logEvent(QString::fromLatin1(event::kExport), t.serial, t.sha256, path))
            std::cerr << "ventrolog-cli: warning: the export of " << lineSafeText(path.toStdString())
                      << " was not recorded in the library's audit trail: " << lib.lastError().toStdString()
                      << "\n";
        print(oneLine(path) + QLatin1Char('\n'));
        ++written;
    }
    return 0;
}

int runHistory(Library &lib, const QStringList &rest) {
    QString serial;
    bool json = false;
    for (int i = 0; i < rest.size(); ++i) {
        // --serial takes the next argument only if there is one. A trailing --serial falls through
        // to the unknown-option error.
        if (rest[i] == QLatin1String("--serial") && i + 1 < rest.size())
            serial = rest[++i];
        else if (rest[i] == QLatin1String("--json"))
            json = true;
        else
            return usage(QStringLiteral("unknown option %1").arg(rest[i]));
    }
    // An empty serial is passed on when --serial was not given.
    const std::vector<LibraryEvent> events = lib.events(serial);
    if (events.empty() && !lib.lastError().isEmpty())
        return fail(lib.lastError());
    // The writer is built in both modes, but its text is printed only with --json; text mode
    // prints each row as it goes.
    JsonWriter w(true);
    w.beginArray();
    for (const LibraryEvent &e : events) {
        if (json) {
            w.beginObject();
            w.key("time").string(utf8(QDateTime::fromMSecsSinceEpoch(e.at).toString(Qt::ISODateWithMs)));
            w.key("kind").string(utf8(e.kind));
            w.key("serial").string(utf8(e.serial));
            w.key("sha256").optionalString(optionalText(e.sha256));
            w.key("host").string(utf8(e.host));
            w.key("user").string(utf8(e.osUser));
            w.key("detail").string(utf8(e.detail));
            w.endObject();
        } else
            print(
                QStringLiteral("%1  %2  %3  %4@%5  %6\n")
                    .arg(QDateTime::fromMSecsSinceEpoch(e.at).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                    .arg(e.kind, -14)
                    .arg(oneLine(e.serial), -10)
                    .arg(oneLine(e.osUser), oneLine(e.host), oneLine(e.detail)));
    }
    w.endArray();
    if (json)
        std::cout << w.text() << "\n";
    return 0;
}

int runVerify(Library &lib, const std::vector<std::string> &rest) {
    if (rest.size() > 1)
        return usage(QStringLiteral("verify takes at most one folder"));
    if (!rest.empty() && !isFolder(rest[0]))
        return fail(QStringLiteral("%1 is not a folder").arg(displayPath(rest[0])));
    // Every line printed is a difference: a file not as archived, not archived, not a record
    // file or gone, or an archived copy that is damaged.
    int differences = 0, checked = 0;
    // restBytes is passed so that a folder name which is not valid UTF-8 reaches the library
    // exactly as given.
    const std::vector<FileCheck> checks =
        rest.empty() ? lib.verifyFiles(QString()) : lib.verifyFolder(rest[0]);
    for (const FileCheck &c : checks) {
        // checked counts every entry, including those that match the archive.
        ++checked;
        switch (c.status) {
        // Archived is the only status that is not a difference; continue skips the counter
        // increment below.
        case FileCheck::Status::Archived:
            continue;
        case FileCheck::Status::Differs:
            print(QStringLiteral("DIFFERS    %1: %2\n")
                      .arg(oneLine(c.path), oneLine(tamperWarningText(c.archived))));
            break;
        case FileCheck::Status::Unknown:
            print(QStringLiteral("UNARCHIVED %1\n").arg(oneLine(c.path)));
            break;
        case FileCheck::Status::NotRecord:
            print(QStringLiteral("NOT RECORD %1\n").arg(oneLine(c.path)));
            break;
        case FileCheck::Status::Unreadable:
            print(QStringLiteral("MISSING    %1\n").arg(oneLine(c.path)));
            break;
        case FileCheck::Status::Incomplete:
            print(QStringLiteral("INCOMPLETE %1: %2\n").arg(c.path, c.detail));
            break;
        }
        ++differences;
    }
    // lastError is checked after the file checks and again after damagedBlobs, so an error in
    // either one exits 1 instead of printing a misleading count.
    if (!lib.lastError().isEmpty())
        return fail(lib.lastError());
    for (const QString &sha : lib.damagedBlobs()) {
        ++differences;
        print(QStringLiteral("DAMAGED    archived copy %1\n").arg(sha));
    }
    if (!lib.lastError().isEmpty())
        return fail(lib.lastError());
    print(QStringLiteral("%1 files checked, %2 differences\n").arg(checked).arg(differences));
    // For example, 10 files with 2 unarchived and 1 damaged blob print "10 files checked, 3
    // differences" and exit 1.
    return differences == 0 ? 0 : 1;
}

// access defaults to Read; parseGrant always sets both fields before runGrant uses them.
struct GrantRequest {
    QString role;
    Library::Access access = Library::Access::Read;
};

// Read before the library is opened, so a mistyped command opens nothing. 0, or the exit code
// of a usage error (already reported).
int parseGrant(const QStringList &rest, GrantRequest &out) {
    QString role;
    std::optional<Library::Access> access;
    for (const QString &a : rest) {
        if (a == QLatin1String("--read") || a == QLatin1String("--write")) {
            // A second access flag is a usage error, even when it repeats the same flag.
            if (access)
                return usage(QStringLiteral("grant takes one of --read and --write"));
            access = a == QLatin1String("--read") ? Library::Access::Read : Library::Access::Write;
        } else if (a.startsWith(QLatin1Char('-')))
            return usage(QStringLiteral("unknown option %1").arg(a));
        else if (role.isEmpty())
            role = a;
        else
            return usage(QStringLiteral("grant takes one role"));
    }
    // A role and exactly one access flag are both required; out is left unchanged on any error.
    if (role.isEmpty() || !access)
        return usage(QStringLiteral("grant needs a ROLE and --read or --write"));
    out = {role, *access};
    return 0;
}

int runGrant(Library &lib, const GrantRequest &g) {
    // Whether the library accepts the grant is its decision; any refusal is reported through
    // lastError.
    if (!lib.grantAccess(g.role, g.access))
        return fail(lib.lastError());
    print(QStringLiteral("%1 may now %2 the library %3\n")
              .arg(g.role,
                   g.access == Library::Access::Read ? QStringLiteral("read")
                                                     : QStringLiteral("read and add to"),
                   lib.displayUrl()));
    return 0;
}

} // namespace

int runLibraryCommand(const std::vector<std::string> &args) {
    // QCoreApplication needs an argc and an argv that outlive it. The real arguments are not
    // passed, so Qt sees none of them.
    int argc = 1;
    char name[] = "ventrolog-cli";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv); // the SQL drivers are plugins

    QStringList rest;
    std::vector<std::string> restBytes; // the same, as given: names need not be UTF-8
    QString url;
    // --library is taken from any position after args[0], before or after the command. If it is
    // given more than once, the last one wins.
    for (size_t i = 1; i < args.size(); ++i) {
        const QString a = QString::fromStdString(args[i]);
        if (a == QLatin1String("--library")) {
            if (i + 1 >= args.size())
                return usage(QStringLiteral("--library needs a URL"));
            // mid(10) skips the 10 characters of "--library=", so both spellings end up with the
            // same url.
            url = QString::fromStdString(args[++i]);
        } else if (a.startsWith(QLatin1String("--library=")))
            url = a.mid(10);
        else {
            rest << a;
            // restBytes stays parallel to rest: the same arguments in the same order, kept as
            // their raw bytes.
            restBytes.push_back(args[i]);
        }
    }
    if (rest.isEmpty())
        return usage({});
    if (rest.first() == QLatin1String("--help") || rest.first() == QLatin1String("-h")) {
        std::cout << kUsage;
        return 0;
    }
    const QString command = rest.takeFirst();
    // Keeps restBytes in line with rest after takeFirst removed the command.
    restBytes.erase(restBytes.begin());
    // The name is checked before anything is opened, so a mistyped command cannot create a
    // library.
    if (command != QLatin1String("import") && command != QLatin1String("list") &&
        command != QLatin1String("export") && command != QLatin1String("history") &&
        command != QLatin1String("verify") && command != QLatin1String("grant"))
        return usage(QStringLiteral("unknown library command %1").arg(command));

    GrantRequest grant;
    // grant's arguments are parsed before the open, so a bad grant line leaves no library behind.
    if (command == QLatin1String("grant"))
        if (const int rc = parseGrant(rest, grant))
            return rc;

    Library lib;
    QString error;
    bool usageError = false;
    // Only import and grant may create the library. The other commands open an existing one and
    // fail when the name is wrong.
    const bool writes = command == QLatin1String("import") || command == QLatin1String("grant");
    if (!openLibrary(lib, url, error, usageError, !writes))
        return usageError ? usage(error) : fail(error);
    if (command == QLatin1String("import"))
        return runImport(lib, restBytes);
    if (command == QLatin1String("grant"))
        return runGrant(lib, grant);
    // Reading commands still run on a read-only library. Of them, only export records events, and
    // it skips them in that case.
    if (lib.isReadOnly())
        std::cerr << "ventrolog-cli: the library " << lib.displayUrl().toStdString()
                  << " can only be read: nothing will be recorded\n";
    if (command == QLatin1String("list"))
        return runList(lib, rest);
    if (command == QLatin1String("export"))
        return runExport(lib, rest);
    if (command == QLatin1String("history"))
        return runHistory(lib, rest);
    // Anything left is verify, since the command name was checked above.
    return runVerify(lib, restBytes);
}

// Uses the same order of choice as the library commands, so other commands resolve the same
// library.
QString cliLibraryUrl(const QString &commandLine) {
    return chooseLibraryUrl(commandLine, librarySetting());
}

QString askLibraryPassword(const QString &url) {
    return askPassword(url);
}

namespace {

// Runs record on the library the commands use; warns on stderr when it could not be opened or
// record failed (with the reason in error).
bool recordInLibrary(const std::string &libraryUrl,
                     const std::function<bool(Library &, QString &error)> &record) {
    // The SQL drivers are plugins, found through an application object.
    std::unique_ptr<QCoreApplication> app;
    // static because QCoreApplication keeps references to argc and argv for as long as it exists.
    static int argc = 1;
    static char name[] = "ventrolog-cli";
    static char *argv[] = {name, nullptr};
    // An application is created only when none exists; one created here is destroyed when the
    // function returns.
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);

    Library lib;
    QString error;
    bool usageError = false;
    // existing is left false, so recording may create the library.
    bool done = openLibrary(lib, QString::fromStdString(libraryUrl), error, usageError);
    // A read-only library is reported the same way as a failure to open, and record is not run.
    if (done && lib.isReadOnly()) {
        error = QStringLiteral("the library %1 can only be read").arg(lib.displayUrl());
        done = false;
    } else if (done) {
        done = record(lib, error);
    }
    // Every failure becomes a warning; the caller decides what to do from the return value.
    if (!done)
        std::cerr << "ventrolog-cli: warning: not recorded in the library: " << error.toStdString() << "\n";
    return done;
}

} // namespace

bool recordLoggerCommand(const std::string &libraryUrl, const char *kind, const std::string &serial,
                         const std::string &recordPath) {
    return recordInLibrary(libraryUrl, [&](Library &lib, QString &error) {
        // Without a record path only the event is logged. With one, the file is archived through
        // archiveDownload, whose result carries its own error text.
        if (recordPath.empty()) {
            const bool logged = lib.logEvent(QString::fromLatin1(kind), QString::fromStdString(serial));
            error = lib.lastError();
            return logged;
        }
        // decodeName turns the path's local 8-bit bytes into a QString.
        const ArchiveResult r = archiveDownload(lib, QFile::decodeName(QByteArray::fromStdString(recordPath)),
                                                QString::fromStdString(serial));
        error = r.error;
        return r.ok;
    });
}

bool recordCopyWritten(const std::string &libraryUrl, const char *kind, const std::string &recordPath,
                       const QString &detail) {
    return recordInLibrary(libraryUrl, [&](Library &lib, QString &error) {
        // displayPath turns the raw path bytes into the text stored with the event.
        const bool logged = logCopyWritten(lib, kind, displayPath(recordPath), detail);
        error = lib.lastError();
        return logged;
    });
}
