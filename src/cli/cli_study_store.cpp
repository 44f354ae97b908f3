/*
 * Opens the record library for the study commands and runs save, list and export against the study
 * store kept in it. It also gives the rest of the study code three services: a hash lookup into
 * the archive, a display name for an archived test, and an audit entry for a written report. Every
 * entry point works on a StudyLibrarySession, which holds the Library and, when no application
 * exists yet, the QCoreApplication it needs. runStudyStoreCommand opens the session first and then
 * passes it by reference to one runner, so each StudyStore built on the library lives inside the
 * session's lifetime. Runtime failures print to stderr and exit 1; argument errors print the usage
 * line and exit 2.
 */
#include "cli/cli_study_store.h"

#include "cli/cli_library.h"
#include "library/library.h"
#include "library/study_store.h"
#include "model/file_io.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <iostream>

using namespace vl;

// Other files see this type only as a forward declaration, so they reach the library through the
// functions here and keep the session alive with the shared_ptr from openStudyLibrary.
class StudyLibrarySession {
    // The application keeps references to these: they outlive it.
    int argc_ = 1;
    // Thirteen letters plus the terminator; argv_ ends with a null pointer, as argv does.
    char name_[14] = "ventrolog-cli";
    char *argv_[2] = {name_, nullptr};

  public:
    // When an application already exists, app_ stays null and the session never destroys that
    // application.
    StudyLibrarySession() {
        // The SQL drivers are plugins, which need an application object.
        if (!QCoreApplication::instance())
            app_ = std::make_unique<QCoreApplication>(argc_, argv_);
    }
    std::unique_ptr<QCoreApplication> app_; // before the library, so it outlives it
    Library library;
};

std::shared_ptr<StudyLibrarySession> openStudyLibrary(const std::string &url, std::string &error,
                                                      bool existing) {
    // The session is built before the location is parsed or opened, so the application exists
    // before the library is touched.
    auto s = std::make_shared<StudyLibrarySession>();
    const LibraryLocation loc = parseLibraryLocation(cliLibraryUrl(QString::fromStdString(url)));
    // An invalid location reports its own error text, and no open is attempted.
    if (!loc.isValid()) {
        error = loc.error.toStdString();
        return nullptr;
    }
    // With existing set, openExisting is used, which refuses a library that is not there yet.
    // askLibraryPassword is handed over for the library to call.
    if (!(existing ? s->library.openExisting(loc, askLibraryPassword)
                   : s->library.open(loc, askLibraryPassword))) {
        // Returning null destroys the session, and with it any application it made.
        error = s->library.lastError().toStdString();
        return nullptr;
    }
    return s;
}

StudyArchiveLookup studyArchiveLookup(StudyLibrarySession &session) {
    return libraryArchiveLookup(session.library);
}

// Prefers the file name of the last known path. Failing that, it joins serial and test name with a
// space and trims the result, so an empty serial with test name "T1" gives "T1". It returns an
// empty string when the hash is unknown to both.
std::string archivedTestName(StudyLibrarySession &session, const std::string &sha256) {
    const QString sha = QString::fromStdString(sha256);
    const QStringList paths = session.library.knownPaths(sha);
    if (!paths.isEmpty())
        return QFileInfo(paths.last()).fileName().toStdString();
    if (const std::optional<ArchivedRecording> t = session.library.test(sha))
        return (t->serial + QLatin1Char(' ') + t->testName).trimmed().toStdString();
    return {};
}

bool logStudyReported(StudyLibrarySession &session, const std::string &name, const std::string &written,
                      std::string &error) {
    // A read-only library is refused before any StudyStore is built, so the message names the
    // library's display URL.
    if (session.library.isReadOnly()) {
        error =
            QStringLiteral("the library %1 can only be read").arg(session.library.displayUrl()).toStdString();
        return false;
    }
    StudyStore store(session.library);
    if (!store.logReported(QString::fromStdString(name), QString::fromStdString(written))) {
        error = store.lastError().toStdString();
        return false;
    }
    return true;
}

namespace {

// Exit code 1 marks a runtime failure; usage errors return 2 instead.
int fail(const QString &why) {
    std::cerr << "ventrolog-cli: " << why.toStdString() << "\n";
    return 1;
}

int usage(const std::string &why) {
    std::cerr << "ventrolog-cli: " << why << "\n"
              << "usage: ventrolog-cli study save STUDY.json | list [--json] | export NAME -o STUDY.json"
                 " [--library URL]\n";
    return 2;
}

// Writes the UTF-8 bytes straight to stdout whatever the locale, with no newline of its own.
void print(const QString &s) {
    const QByteArray b = s.toUtf8();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stdout);
}

// Local time to the second, 19 characters, which matches the width the list pads its CHANGED
// column to.
QString timeText(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

int runSave(StudyLibrarySession &s, const std::vector<std::string> &rest) {
    // Exactly one argument is allowed, and it must not look like an option: "save a b" and "save
    // -x" are both usage errors.
    if (rest.size() != 1 || rest[0].empty() || rest[0][0] == '-')
        return usage("save takes one study file");
    const std::string &file = rest[0];
    std::string text, why;
    if (!readInputFile(file, kInputFileLimit, text, why))
        return fail(QStringLiteral("cannot open the study file %1: %2")
                        .arg(QString::fromStdString(file), QString::fromStdString(why)));
    StudyDefinitionRead read = parseStudyDefinition(text);
    if (!read.ok())
        return fail(QString::fromStdString(file + ": " + read.error));
    // The study must read and give results before anything is archived or stored.
    const QString dir = QFileInfo(QString::fromStdString(file)).absolutePath();
    // Members are looked up relative to the study file's absolute folder, passed on in the local
    // file-name encoding.
    const std::string folder = QFile::encodeName(dir).toStdString();
    const LoadedStudy loaded = loadStudyMembers(read.definition, folder, libraryArchiveLookup(s.library));
    if (!loaded.ok())
        return fail(QString::fromStdString(file + ": " + loaded.error));
    // The results are computed only as a check; only the error is used here.
    const StudyOutcome outcome = computeStudyResults(loaded.series, studyParameters(read.definition, loaded));
    if (!outcome.ok())
        return fail(QString::fromStdString(file + ": " + outcome.error));
    StudyStore store(s.library);
    // The definition is stored only after its members are archived, so a failed archive step never
    // reaches save.
    if (!store.archiveMembers(read.definition, dir))
        return fail(QString::fromStdString(file) + QStringLiteral(": ") + store.lastError());
    const StudyStore::Saved saved = store.save(read.definition);
    const QString name = QString::fromStdString(read.definition.name);
    // All three successful outcomes print the name and member count and exit 0, Unchanged
    // included.
    switch (saved) {
    case StudyStore::Saved::Failed:
        return fail(store.lastError());
    case StudyStore::Saved::Created:
        print(QStringLiteral("created %1 (%2 members)\n").arg(name).arg(read.definition.members.size()));
        break;
    case StudyStore::Saved::Changed:
        print(QStringLiteral("changed %1 (%2 members)\n").arg(name).arg(read.definition.members.size()));
        break;
    case StudyStore::Saved::Unchanged:
        print(QStringLiteral("unchanged %1 (%2 members)\n").arg(name).arg(read.definition.members.size()));
        break;
    }
    return 0;
}

int runList(StudyLibrarySession &s, const std::vector<std::string> &rest) {
    bool json = false;
    for (const std::string &a : rest) {
        if (a == "--json")
            json = true;
        else
            return usage("unknown option " + a);
    }
    StudyStore store(s.library);
    const std::vector<StoredStudy> studies = store.list();
    // list reports failure only through lastError, so an empty vector with no error simply means
    // there are no studies.
    if (!store.lastError().isEmpty())
        return fail(store.lastError());
    if (json) {
        QJsonArray a;
        for (const StoredStudy &t : studies) {
            QJsonObject o;
            o[QStringLiteral("name")] = t.name;
            o[QStringLiteral("members")] = t.members;
            o[QStringLiteral("created")] =
                QDateTime::fromMSecsSinceEpoch(t.createdAt).toString(Qt::ISODateWithMs);
            o[QStringLiteral("changed")] =
                QDateTime::fromMSecsSinceEpoch(t.changedAt).toString(Qt::ISODateWithMs);
            o[QStringLiteral("host")] = t.host;
            o[QStringLiteral("user")] = t.osUser;
            a.append(o);
        }
        print(QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Indented)));
        return 0;
    }
    // Members is right-aligned in 7 characters; a negative width left-aligns CHANGED in 19 and
    // user@host in 20. A longer value pushes the columns after it to the right, and the name is
    // printed last at full length.
    print(QStringLiteral("MEMBERS  CHANGED              BY                    NAME\n"));
    for (const StoredStudy &t : studies)
        print(QStringLiteral("%1  %2  %3  %4\n")
                  .arg(t.members, 7)
                  .arg(timeText(t.changedAt), -19)
                  .arg(t.osUser + QLatin1Char('@') + t.host, -20)
                  .arg(t.name));
    return 0;
}

int runExport(StudyLibrarySession &s, const std::vector<std::string> &rest) {
    std::string name, out;
    // The name and -o may come in either order. -o takes the next argument even when it starts
    // with '-', and a later -o replaces an earlier one.
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == "-o" || rest[i] == "--output") {
            if (i + 1 >= rest.size())
                return usage("-o needs a path");
            out = rest[++i];
        } else if (!rest[i].empty() && rest[i][0] == '-') {
            return usage("unknown option " + rest[i]);
        } else if (name.empty()) {
            name = rest[i];
        } else {
            return usage("export takes one study name");
        }
    }
    if (name.empty() || out.empty())
        return usage("export needs a study name and -o STUDY.json");
    StudyStore store(s.library);
    const std::optional<StoredStudy> study = store.find(QString::fromStdString(name));
    // find returns nothing both for a missing study and for a failed query; a non-empty lastError
    // tells the two apart.
    if (!study)
        return fail(
            store.lastError().isEmpty()
                ? QStringLiteral("no study named \"%1\" in the library").arg(QString::fromStdString(name))
                : store.lastError());
    // The stored definition text is written as it is, in UTF-8; the reason writeFileAtomic gives
    // goes into the failure message.
    const QByteArray bytes = study->definition.toUtf8();
    std::string why;
    if (!writeFileAtomic(out, bytes.constData(), static_cast<size_t>(bytes.size()), &why))
        return fail(QStringLiteral("cannot write %1: %2")
                        .arg(QString::fromStdString(out), QString::fromStdString(why)));
    return 0;
}

} // namespace

int runStudyStoreCommand(const std::string &command, const std::vector<std::string> &rest,
                         const std::string &url) {
    std::string error;
    // Only save may open a library that does not exist yet; list and export require one.
    const std::shared_ptr<StudyLibrarySession> s = openStudyLibrary(url, error, command != "save");
    if (!s)
        return fail(QString::fromStdString(error));
    if (command == "save")
        return runSave(*s, rest);
    if (command == "list")
        return runList(*s, rest);
    // Any command other than save or list runs export, so callers must pass only these three.
    return runExport(*s, rest);
}
