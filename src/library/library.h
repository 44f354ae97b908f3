// The record library: every archived test's original bytes (content-addressed by SHA-256),
// its index and provenance, the paths where this host has seen it, and an append-only audit
// trail. Works the same on an SQLite file and on a PostgreSQL database; every value that
// comes from outside reaches the SQL only as a bound value.
#pragma once

#include "library/library_location.h"
#include "library/recording_index.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSqlError;

namespace vl {

struct ArchivedRecording : RecordingIndex {
    QString source;       // "download" or "import"
    QString sourceSerial; // the logger it was downloaded from
    QString host, osUser;
    qint64 archivedAt = 0; // ms since 1970 UTC
};

struct RecordingFilter {
    QString text;                   // part of the serial, test name, model or hash, any case
    QString serial;                 // exact
    int model = 0;                  // 0: any
    std::optional<qint64> from, to; // start time in [from, to)
    QString verdict;                // "ok", "alarm" or empty for any
    enum class Sort { Start, Serial, TestName, Model, Samples, Verdict, Archived };
    Sort sort = Sort::Start;
    bool descending = true;
    int limit = -1;
};

struct LibraryEvent {
    qint64 id = 0;
    qint64 at = 0; // ms since 1970 UTC
    QString kind, serial, sha256, host, osUser, detail;
};

// Kinds of audit events.
namespace event {
inline const char *const kDownload = "download";
inline const char *const kImport = "import";
inline const char *const kRepair = "repair"; // a damaged archived copy replaced by its own bytes
inline const char *const kOpen = "open";
inline const char *const kExport = "export";
inline const char *const kReport = "report";
inline const char *const kSetParameters = "set-parameters";
inline const char *const kSetTime = "set-time";
inline const char *const kStopRecording = "stop-recording";
} // namespace event

struct ArchiveResult {
    bool ok = false;
    bool added = false;    // false: these bytes were archived before
    bool repaired = false; // these bytes replaced a damaged archived copy of themselves
    bool differs = false;  // not archived: a changed copy of an archived test (same test, other bytes)
    bool incomplete = false; // not archived: the file holds fewer samples than its header says
    // Not archived because the database failed (lost connection, full disk, no right to
    // write); error names the file and carries the database's own message.
    bool databaseFailed = false;
    bool unreadable = false; // the file could not be read
    RecordingIndex index;    // filled whenever the bytes are a record file
    QString error;
};

// A file compared with the archive.
struct FileCheck {
    // Incomplete: fewer samples than the file's header says, whatever the archive holds.
    enum class Status { Archived, Differs, Unknown, NotRecord, Unreadable, Incomplete };
    Status status = Status::Unknown;
    QString path;
    QString sha256;
    ArchivedRecording archived; // Differs: the archived test the file was expected to be
    QString detail;             // Incomplete: "incomplete: 322 of 2,881 samples"
};

struct ImportSummary {
    // skipped: files refused as record files; unreadable: files that could not be read;
    // incomplete: files shorter than their header says, left for a later import.
    int added = 0, known = 0, repaired = 0, differs = 0, skipped = 0, unreadable = 0, incomplete = 0;
    QStringList messages; // one line per file that was not archived
    // A database failure stops the import: its message, and how many files were not tried.
    QString failure;
    int notTried = 0;
};

class Library {
  public:
    using PasswordPrompt = std::function<QString(const QString &displayUrl)>;
    // Return false to stop; done counts files, total is known before the first call.
    using Progress = std::function<bool(int done, int total)>;

    Library();
    ~Library();
    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;

    // Opens the library (creating an SQLite file and its folder when missing) and brings its
    // schema forward to targetVersion. A PostgreSQL server that asks for a password not
    // found in ~/.pgpass gets one from ask, if given.
    bool open(const LibraryLocation &location, const PasswordPrompt &ask = {},
              int targetVersion = -1 /* latest */);
    bool open(const QString &url, const PasswordPrompt &ask = {});
    // As open, for commands that only read: a library that does not exist yet (no file, or a
    // database without the library's tables) is refused as "no library at URL", not created.
    bool openExisting(const LibraryLocation &location, const PasswordPrompt &ask = {});
    // A second connection to the library other has open (its password included), for use on
    // the thread that calls this: a database connection serves only the thread that made it.
    bool openCopyOf(const Library &other);
    void close();
    bool isOpen() const;
    bool isPostgres() const { return postgres_; }
    // An SQLite library in a folder or on a mount this user cannot write, or on a full disk,
    // is opened for reading: lists, history, export and verify work, nothing is recorded.
    bool isReadOnly() const { return readOnly_; }
    // Why it can only be read (the database's or the file system's words).
    QString readOnlyReason() const { return readOnlyReason_; }
    QString displayUrl() const { return displayUrl_; }
    // The Qt SQL connection, for stores of their own over the same database and transaction.
    QString connectionName() const { return connection_; }
    QString lastError() const { return error_; }
    // How long a write waits for a lock another program holds before it fails as busy; set
    // before open().
    void setBusyTimeout(int ms) { busyTimeoutMs_ = ms; }
    int schemaVersion();
    // Whether free-text searches of three characters or more use the substring index; when
    // not, searchIndexError() says why and they scan every test (same rows, slower).
    bool hasSearchIndex() const { return searchIndex_; }
    QString searchIndexError() const { return searchIndexError_; }

    void setSummaryFunction(SummaryFunction f) { summary_ = std::move(f); }

    // Archives a record file's bytes. path (may be empty) is remembered as a known path on
    // this host. A test is the same test when its serial and first sample agree; an import of
    // the same test with other bytes under a known path or name is refused (differs), so the
    // reference copy stays the reference, while another test under a known name is archived
    // beside it. A download always archives; a file shorter than its header never does.
    // at: when it happened (ms since 1970 UTC), for what was kept while the library was away;
    // 0 for now.
    ArchiveResult archive(const QByteArray &bytes, const QString &source, const QString &path = {},
                          const QString &loggerSerial = {}, qint64 at = 0);
    ArchiveResult importFile(const QString &path);
    // path's bytes as the file system has them, for names that are not UTF-8.
    ArchiveResult importFile(const std::string &path);
    // Every *.QDRec under dir (recursively), in byte order of their paths.
    ImportSummary importFolder(const QString &dir, const Progress &progress = {});
    ImportSummary importFolder(const std::string &dir, const Progress &progress = {});

    std::vector<ArchivedRecording> findTests(const RecordingFilter &filter);
    std::optional<ArchivedRecording> test(const QString &sha256);
    std::vector<ArchivedRecording> testsOfSerial(const QString &serial);
    // The archived bytes, checked against their hash; empty when missing or damaged.
    std::optional<QByteArray> content(const QString &sha256);
    QStringList knownPaths(const QString &sha256);

    bool logEvent(const QString &kind, const QString &serial, const QString &sha256 = {},
                  const QString &detail = {}, qint64 at = 0 /* now */);
    // Newest first; empty filters match all.
    std::vector<LibraryEvent> events(const QString &serial = {}, const QString &sha256 = {}, int limit = -1);

    FileCheck checkFile(const QString &path, const QByteArray &bytes);
    FileCheck checkFile(const QString &path);
    // Files of dir (recursively) and the known paths under it, or every known path on this
    // host when dir is empty. A known path whose file is gone reads as Unreadable.
    std::vector<FileCheck> verifyFiles(const QString &dir);
    std::vector<FileCheck> verifyFolder(const std::string &dir);
    // Hashes of archived bytes that no longer match their name.
    QStringList damagedBlobs();

    // PostgreSQL: gives role the rights to read the library, or to read and add to it, on the
    // tables there are and on those later schema versions add. Run by the library's owner.
    enum class Access { Read, Write };
    bool grantAccess(const QString &role, Access access);

    static QString hostName();
    static QString osUserName();

  private:
    class Statement;
    struct StatementCache;

    bool connect(bool readOnly, bool immutable);
    bool reconnect();
    bool openReadOnly(int targetVersion);
    bool exec(const QString &sql);
    bool begin();
    bool commit();
    void rollback();
    bool migrate(int targetVersion);
    bool searchIndexExists();
    void makeSearchIndex();
    FileCheck checkBytes(const QString &path, const QString &sha, const RecordingIndex *index);
    // The paths this host archived from, sorted; nullopt (with lastError) when unreadable.
    std::optional<QStringList> pathsSeenHere();
    bool landed(const QString &sha256, const QString &path, bool repaired, qint64 at, bool event);
    bool setError(const QString &what, const QSqlError &e);
    QString busyText();

    QString connection_;
    QString displayUrl_;
    QString error_;
    bool postgres_ = false;
    bool readOnly_ = false;
    bool refuseMissing_ = false; // openExisting under way
    QString readOnlyReason_;
    bool busy_ = false; // the last failure was a lock another program held past busyTimeoutMs_
    int busyTimeoutMs_ = 60000;
    QString sqlitePath_;
    bool searchIndex_ = false;
    QString searchIndexError_;
    SummaryFunction summary_;
    std::unique_ptr<StatementCache> statements_;
};

// "This file differs from the copy archived on … (downloaded from logger … by … on …)".
QString tamperWarningText(const ArchivedRecording &archived);
// A file name's bytes as text: UTF-8 as it stands, any other byte as "\xNN".
QString displayPath(const std::string &bytes);
// The bytes of a path displayPath gave, or of a path typed as text.
std::string pathBytes(const QString &path);

// Local "yyyy-MM-dd HH:mm" of ms since 1970.
QString libraryTimeText(qint64 msSinceEpoch);

} // namespace vl
