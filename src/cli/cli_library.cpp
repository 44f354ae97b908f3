#include "cli/cli_library.h"

#include "cli/cli_library_open.h"

#include "library/library.h"
#include "model/file_io.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>

#include <cstdio>
#include <iostream>
#include <termios.h>
#include <unistd.h>

using namespace vl;

namespace {

const char *kUsage =
    "usage: ventrolog-cli library COMMAND [--library URL]\n"
    "  import DIR                          archive the record files under DIR\n"
    "  list [--json] [--serial S] [--from YYYY-MM-DD --to YYYY-MM-DD] [--verdict ok|alarm] [--text T]\n"
    "  export SHA256|SERIAL... -o DIR      write the archived original files to DIR\n"
    "  history [--serial S] [--json]       the audit trail, newest first\n"
    "  verify [DIR]                        compare files with the archive; exit 1 on any difference\n"
    "The library is --library URL, else $VENTROLOG_LIBRARY, else the program's setting, else\n"
    "~/.local/share/Ventrolog/library.sqlite. A PostgreSQL library is a URL such as\n"
    "postgresql://user@host/dbname; its password comes from ~/.pgpass or is asked for.\n";

int usage(const QString &why) {
    if (!why.isEmpty())
        std::cerr << "ventrolog-cli: " << why.toStdString() << "\n";
    std::cerr << kUsage;
    return 2;
}

int fail(const QString &why) {
    std::cerr << "ventrolog-cli: " << why.toStdString() << "\n";
    return 1;
}

std::optional<qint64> dayStart(const QString &text, int addDays) {
    const QDate d = QDate::fromString(text, Qt::ISODate);
    if (!d.isValid())
        return std::nullopt;
    return d.addDays(addDays).startOfDay().toSecsSinceEpoch();
}

QString timeText(qint64 secs) {
    return QDateTime::fromSecsSinceEpoch(secs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QJsonObject testJson(const ArchivedRecording &t) {
    QJsonObject o;
    o[QStringLiteral("sha256")] = t.sha256;
    o[QStringLiteral("size")] = t.size;
    o[QStringLiteral("model")] = t.model;
    o[QStringLiteral("modelPrefix")] = t.modelPrefix;
    o[QStringLiteral("serial")] = t.serial;
    o[QStringLiteral("testName")] = t.testName;
    o[QStringLiteral("start")] = QDateTime::fromSecsSinceEpoch(t.startTime).toString(Qt::ISODate);
    o[QStringLiteral("end")] = QDateTime::fromSecsSinceEpoch(t.endTime).toString(Qt::ISODate);
    o[QStringLiteral("intervalSeconds")] = t.intervalSeconds;
    o[QStringLiteral("samples")] = t.samples;
    auto num = [](const std::optional<double> &v) { return v ? QJsonValue(*v) : QJsonValue(); };
    o[QStringLiteral("alarmLow")] = num(t.alarmLow);
    o[QStringLiteral("alarmHigh")] = num(t.alarmHigh);
    o[QStringLiteral("humidityAlarmLow")] = num(t.humidityAlarmLow);
    o[QStringLiteral("humidityAlarmHigh")] = num(t.humidityAlarmHigh);
    o[QStringLiteral("alarmUnit")] = t.alarmUnit.isEmpty() ? QJsonValue() : QJsonValue(t.alarmUnit);
    o[QStringLiteral("mkt")] = t.summary ? num(t.summary->mkt) : QJsonValue();
    o[QStringLiteral("excursions")] =
        t.summary && t.summary->excursions ? QJsonValue(*t.summary->excursions) : QJsonValue();
    o[QStringLiteral("verdict")] =
        t.summary && !t.summary->verdict.isEmpty() ? QJsonValue(t.summary->verdict) : QJsonValue();
    o[QStringLiteral("source")] = t.source;
    o[QStringLiteral("host")] = t.host;
    o[QStringLiteral("user")] = t.osUser;
    o[QStringLiteral("archived")] = QDateTime::fromMSecsSinceEpoch(t.archivedAt).toString(Qt::ISODateWithMs);
    return o;
}

void print(const QString &s) {
    const QByteArray b = s.toUtf8();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
}

int runImport(Library &lib, const QStringList &rest) {
    if (rest.size() != 1)
        return usage(QStringLiteral("import takes one folder"));
    if (!QFileInfo(rest[0]).isDir())
        return fail(QStringLiteral("%1 is not a folder").arg(rest[0]));
    const ImportSummary s = lib.importFolder(rest[0]);
    for (const QString &m : s.messages)
        std::cerr << m.toStdString() << "\n";
    print(QStringLiteral(
              "%1 archived, %2 already in the library, %3 differ from the archive, %4 not record files\n")
              .arg(s.added)
              .arg(s.known)
              .arg(s.differs)
              .arg(s.skipped));
    return s.differs + s.skipped == 0 ? 0 : 1;
}

int runList(Library &lib, const QStringList &rest) {
    RecordingFilter f;
    bool json = false;
    QString from, to;
    for (int i = 0; i < rest.size(); ++i) {
        const QString &a = rest[i];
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
            if (!value(a == QLatin1String("--from") ? from : to))
                return usage(a + QStringLiteral(" needs a date"));
        } else if (a == QLatin1String("--verdict")) {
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
        f.to = dayStart(to, 1); // the whole last day
        if (!f.from || !f.to)
            return usage(QStringLiteral("dates are YYYY-MM-DD"));
    }
    f.descending = false;
    const std::vector<ArchivedRecording> tests = lib.findTests(f);
    if (tests.empty() && !lib.lastError().isEmpty())
        return fail(lib.lastError());
    if (json) {
        QJsonArray a;
        for (const ArchivedRecording &t : tests)
            a.append(testJson(t));
        print(QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Indented)));
        return 0;
    }
    print(QStringLiteral(
        "SHA256        MODEL  SERIAL      START                END                  SAMPLES  VERDICT  "
        "TEST NAME\n"));
    for (const ArchivedRecording &t : tests) {
        const QString verdict =
            t.summary && !t.summary->verdict.isEmpty() ? t.summary->verdict : QStringLiteral("-");
        print(QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8\n")
                  .arg(t.sha256.left(12), -12)
                  .arg(t.modelPrefix, -5)
                  .arg(t.serial, -10)
                  .arg(timeText(t.startTime), -19)
                  .arg(timeText(t.endTime), -19)
                  .arg(t.samples, 7)
                  .arg(verdict, -7)
                  .arg(t.testName));
    }
    return 0;
}

int runExport(Library &lib, const QStringList &rest) {
    QStringList keys;
    QString out;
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
    if (keys.isEmpty() || out.isEmpty())
        return usage(QStringLiteral("export needs SHA256 or SERIAL and -o DIR"));
    if (!QDir().mkpath(out))
        return fail(QStringLiteral("cannot create the folder %1").arg(out));
    // Resolve everything first, so a wrong name writes nothing.
    static const QRegularExpression hash(QStringLiteral("^[0-9a-fA-F]{64}$"));
    std::vector<ArchivedRecording> chosen;
    for (const QString &k : keys) {
        if (hash.match(k).hasMatch()) {
            std::optional<ArchivedRecording> t = lib.test(k);
            if (!t)
                return fail(QStringLiteral("no archived test has the hash %1").arg(k));
            chosen.push_back(*t);
        } else {
            const std::vector<ArchivedRecording> ts = lib.testsOfSerial(k);
            if (ts.empty())
                return fail(QStringLiteral("no archived test of logger %1").arg(k));
            chosen.insert(chosen.end(), ts.begin(), ts.end());
        }
    }
    int written = 0;
    for (const ArchivedRecording &t : chosen) {
        const std::optional<QByteArray> bytes = lib.content(t.sha256);
        if (!bytes)
            return fail(lib.lastError());
        const QString path = uniqueFilePath(out, recordFileName(t));
        if (!writeFileAtomic(QFile::encodeName(path).toStdString(), bytes->constData(),
                             static_cast<size_t>(bytes->size())))
            return fail(QStringLiteral("cannot write %1").arg(path));
        lib.logEvent(QString::fromLatin1(event::kExport), t.serial, t.sha256, path);
        print(path + QLatin1Char('\n'));
        ++written;
    }
    return 0;
}

int runHistory(Library &lib, const QStringList &rest) {
    QString serial;
    bool json = false;
    for (int i = 0; i < rest.size(); ++i) {
        if (rest[i] == QLatin1String("--serial") && i + 1 < rest.size())
            serial = rest[++i];
        else if (rest[i] == QLatin1String("--json"))
            json = true;
        else
            return usage(QStringLiteral("unknown option %1").arg(rest[i]));
    }
    const std::vector<LibraryEvent> events = lib.events(serial);
    if (events.empty() && !lib.lastError().isEmpty())
        return fail(lib.lastError());
    QJsonArray a;
    for (const LibraryEvent &e : events) {
        if (json) {
            QJsonObject o;
            o[QStringLiteral("time")] = QDateTime::fromMSecsSinceEpoch(e.at).toString(Qt::ISODateWithMs);
            o[QStringLiteral("kind")] = e.kind;
            o[QStringLiteral("serial")] = e.serial;
            o[QStringLiteral("sha256")] = e.sha256.isEmpty() ? QJsonValue() : QJsonValue(e.sha256);
            o[QStringLiteral("host")] = e.host;
            o[QStringLiteral("user")] = e.osUser;
            o[QStringLiteral("detail")] = e.detail;
            a.append(o);
        } else
            print(
                QStringLiteral("%1  %2  %3  %4@%5  %6\n")
                    .arg(QDateTime::fromMSecsSinceEpoch(e.at).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                    .arg(e.kind, -14)
                    .arg(e.serial, -10)
                    .arg(e.osUser, e.host, e.detail));
    }
    if (json)
        print(QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Indented)));
    return 0;
}

int runVerify(Library &lib, const QStringList &rest) {
    if (rest.size() > 1)
        return usage(QStringLiteral("verify takes at most one folder"));
    const QString dir = rest.isEmpty() ? QString() : rest[0];
    if (!dir.isEmpty() && !QFileInfo(dir).isDir())
        return fail(QStringLiteral("%1 is not a folder").arg(dir));
    int differences = 0, checked = 0;
    for (const FileCheck &c : lib.verifyFiles(dir)) {
        ++checked;
        switch (c.status) {
        case FileCheck::Status::Archived:
            break;
        case FileCheck::Status::Differs:
            ++differences;
            print(QStringLiteral("DIFFERS    %1: %2\n").arg(c.path, tamperWarningText(c.archived)));
            break;
        case FileCheck::Status::Unknown:
            print(QStringLiteral("UNARCHIVED %1\n").arg(c.path));
            break;
        case FileCheck::Status::NotRecord:
            print(QStringLiteral("NOT RECORD %1\n").arg(c.path));
            break;
        case FileCheck::Status::Unreadable:
            print(QStringLiteral("MISSING    %1\n").arg(c.path));
            break;
        }
    }
    for (const QString &sha : lib.damagedBlobs()) {
        ++differences;
        print(QStringLiteral("DAMAGED    archived copy %1\n").arg(sha));
    }
    if (!lib.lastError().isEmpty())
        return fail(lib.lastError());
    print(QStringLiteral("%1 files checked, %2 differences\n").arg(checked).arg(differences));
    return differences == 0 ? 0 : 1;
}

} // namespace

int runLibraryCommand(const std::vector<std::string> &args) {
    int argc = 1;
    char name[] = "ventrolog-cli";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv); // the SQL drivers are plugins

    QStringList rest;
    QString url;
    for (size_t i = 1; i < args.size(); ++i) {
        const QString a = QString::fromStdString(args[i]);
        if (a == QLatin1String("--library")) {
            if (i + 1 >= args.size())
                return usage(QStringLiteral("--library needs a URL"));
            url = QString::fromStdString(args[++i]);
        } else if (a.startsWith(QLatin1String("--library=")))
            url = a.mid(10);
        else
            rest << a;
    }
    if (rest.isEmpty())
        return usage({});
    if (rest.first() == QLatin1String("--help") || rest.first() == QLatin1String("-h")) {
        std::cout << kUsage;
        return 0;
    }
    const QString command = rest.takeFirst();
    if (command != QLatin1String("import") && command != QLatin1String("list") &&
        command != QLatin1String("export") && command != QLatin1String("history") &&
        command != QLatin1String("verify"))
        return usage(QStringLiteral("unknown library command %1").arg(command));

    const LibraryLocation loc = parseLibraryLocation(chooseLibraryUrl(url, librarySetting()));
    if (!loc.isValid())
        return usage(loc.error);
    Library lib;
    if (!lib.open(loc, askPassword))
        return fail(lib.lastError());
    if (command == QLatin1String("import"))
        return runImport(lib, rest);
    if (command == QLatin1String("list"))
        return runList(lib, rest);
    if (command == QLatin1String("export"))
        return runExport(lib, rest);
    if (command == QLatin1String("history"))
        return runHistory(lib, rest);
    return runVerify(lib, rest);
}
