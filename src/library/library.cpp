/*
 * Keeps an archive of record files in an SQLite file or a PostgreSQL database, reached through one
 * Qt SQL connection whose name is unique to each Library object. open() connects, brings the
 * schema to the wanted version, and falls back to reading only where SQLite cannot write.
 * archive() stores a file's bytes under their SHA-256 with its test row, channel figures, path and
 * audit event in one transaction; after a failed commit it reconnects and asks landed() whether
 * the transaction was kept. The read side searches tests, returns verified bytes and compares
 * files on disk with what was archived. Statement lends prepared queries from a per-connection
 * cache that close() and reconnect() empty first, and failures leave their text in error_.
 */
#include "library/library.h"

#include "library/library_schema.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSysInfo>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vl {

namespace {

// Record files are at most about 128 KB; a file far larger is refused rather than read whole.
constexpr qint64 kLargestFileRead = 16 << 20;

// The columns readTest reads, in its order; a query may put other columns in front and pass their
// count as first, as checkBytes does with host and path.
const char *const kTestColumns =
    "t.sha256, t.size, t.model, t.model_prefix, t.serial, t.test_name, t.start_time, t.end_time,"
    " t.interval_seconds, t.samples, t.alarm_low, t.alarm_high, t.humidity_alarm_low, t.humidity_alarm_high,"
    " t.alarm_unit, t.mkt, t.excursions, t.verdict, t.source, t.source_serial, t.host, t.os_user, "
    "t.archived_at";

// A NULL column stays absent instead of reading as 0, so a test without an alarm limit keeps none.
std::optional<double> optDouble(const QVariant &v) {
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

// An absent value binds as a NULL of the column's type; the int overload serves the excursion
// count.
QVariant nullable(const std::optional<double> &v) {
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<double>());
}
QVariant nullable(const std::optional<int> &v) {
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<int>());
}

// The kTestColumns of a row, starting at column first.
// A null QString binds as SQL NULL; the text columns hold "" instead.
QString text(const QString &s) {
    // Text columns bound through here never receive NULL: a null QString is stored as the empty
    // string, while alarm unit and verdict bind NULL explicitly when empty.
    return s.isNull() ? QStringLiteral("") : s;
}

// Reads the kTestColumns of a row in order: i moves on once per column, so a column added to or
// moved in kTestColumns must be read here at the same place.
ArchivedRecording readTest(const QSqlQuery &q, int first = 0) {
    ArchivedRecording t;
    int i = first;
    t.sha256 = q.value(i++).toString();
    t.size = q.value(i++).toLongLong();
    t.model = q.value(i++).toInt();
    t.modelPrefix = q.value(i++).toString();
    t.serial = q.value(i++).toString();
    t.testName = q.value(i++).toString();
    t.startTime = q.value(i++).toLongLong();
    t.endTime = q.value(i++).toLongLong();
    t.intervalSeconds = q.value(i++).toInt();
    t.samples = q.value(i++).toInt();
    t.alarmLow = optDouble(q.value(i++));
    t.alarmHigh = optDouble(q.value(i++));
    t.humidityAlarmLow = optDouble(q.value(i++));
    t.humidityAlarmHigh = optDouble(q.value(i++));
    t.alarmUnit = q.value(i++).toString();
    const QVariant mkt = q.value(i++), excursions = q.value(i++), verdict = q.value(i++);
    // The summary is present when any of its three columns is set, so a test archived without
    // statistics reads back with no summary rather than one of zeros; its channels are filled only
    // by test().
    if (!mkt.isNull() || !excursions.isNull() || !verdict.isNull()) {
        RecordingSummary s;
        s.mkt = optDouble(mkt);
        if (!excursions.isNull())
            s.excursions = excursions.toInt();
        s.verdict = verdict.toString();
        t.summary = s;
    }
    t.source = q.value(i++).toString();
    t.sourceSerial = q.value(i++).toString();
    t.host = q.value(i++).toString();
    t.osUser = q.value(i++).toString();
    t.archivedAt = q.value(i++).toLongLong();
    return t;
}

// An empty path stays empty, which archive() takes as a download without a file; any other becomes
// absolute and cleaned, e.g. "x/../t.qdrec" in the working folder /data gives "/data/t.qdrec".
QString absolutePath(const QString &path) {
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The byte form of absolutePath: made absolute and normalised lexically, without following links;
// on failure the path is returned unchanged.
std::string absoluteBytes(const std::string &path) {
    std::error_code ec;
    const std::filesystem::path a = std::filesystem::absolute(path, ec);
    return ec ? path : a.lexically_normal().string();
}

// How readWholeFile ended; Unreadable leaves the reason in errno for the caller's message.
enum class ReadStatus { Ok, Unreadable, TooLarge };

// The whole file: its hash names the original, so nothing is cut off.
ReadStatus readWholeFile(const std::string &path, QByteArray &bytes) {
    // Opened without being inherited by a child process; a failed open leaves its errno for
    // importFile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return ReadStatus::Unreadable;
    struct stat st {};
    ReadStatus status = ReadStatus::Unreadable;
    // Only a regular file is read, and its size is checked before anything is allocated, so a
    // device or an oversized file is never read.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        if (st.st_size > kLargestFileRead)
            status = ReadStatus::TooLarge;
        else {
            // The buffer is sized from fstat and filled by a loop, since read may return less than
            // asked; EINTR retries, while 0 or an error ends it. A file that shrank while read,
            // e.g. from 100 to 60 bytes, leaves got at 60 and counts as Unreadable.
            bytes.resize(static_cast<qsizetype>(st.st_size));
            qsizetype got = 0;
            while (got < bytes.size()) {
                const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                got += n;
            }
            bytes.resize(got);
            status = got == st.st_size ? ReadStatus::Ok : ReadStatus::Unreadable;
        }
    } else if (::fstat(fd, &st) == 0)
        errno = EISDIR;
    // A non-regular file whose fstat worked has EISDIR set above; errno is kept across close,
    // which may change it, so the caller's strerror names the reason of the failure.
    const int error = errno;
    ::close(fd);
    errno = error;
    return status;
}

// A case-insensitive test of the last six bytes: "T.QDREC" matches, while "t.qdrec~" and a name
// shorter than the extension do not; sizeof kExt counts the terminator, hence the minus one.
bool isRecordFileName(const std::string &path) {
    static const char kExt[] = ".qdrec";
    const size_t n = sizeof kExt - 1;
    if (path.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != kExt[i])
            return false;
    return true;
}

// The record files under dir, as bytes, sorted; unreadable sub-folders are passed over.
std::vector<std::string> recordFilesUnder(const std::string &dir) {
    // A folder that cannot be entered is skipped; any other iterator error ends the walk with the
    // files found so far.
    std::vector<std::string> files;
    std::error_code ec;
    namespace fs = std::filesystem;
    for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        // Each entry's type is asked with its own error code, so an entry whose type cannot be
        // read is passed over instead of stopping the walk.
        std::error_code typeError;
        if (it->is_regular_file(typeError) && isRecordFileName(it->path().string()))
            files.push_back(it->path().string());
    }
    // Sorted as bytes, so the import order and verifyFolder's list are the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// Turns path bytes into text: each well-formed UTF-8 sequence is decoded, and each other byte
// becomes \xHH in capitals. E.g. the bytes 61 FF 62 give "a\xFFb", and C3 A9 gives "é". pathBytes
// reverses it.
QString displayPath(const std::string &b) {
    QString out;
    const auto *u = reinterpret_cast<const unsigned char *>(b.data());
    const size_t n = b.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = u[i];
        // The lead byte gives the sequence length; a stray continuation byte or 0xF8 and above
        // gives 0, which is invalid.
        size_t len = c < 0x80             ? 1
                     : (c & 0xE0) == 0xC0 ? 2
                     : (c & 0xF0) == 0xE0 ? 3
                     : (c & 0xF8) == 0xF0 ? 4
                                          : 0;
        // 0xC0 and 0xC1 only start overlong two-byte forms and leads above 0xF4 go past U+10FFFF;
        // a sequence cut off by the end of the string is invalid too.
        bool valid = len > 0 && i + len <= n && !(c == 0xC0 || c == 0xC1 || c > 0xF4);
        for (size_t k = 1; valid && k < len; ++k)
            valid = (u[i + k] & 0xC0) == 0x80;
        // Overlong forms, surrogates and code points past U+10FFFF.
        if (valid && len == 3)
            valid = !(c == 0xE0 && u[i + 1] < 0xA0) && !(c == 0xED && u[i + 1] >= 0xA0);
        if (valid && len == 4)
            valid = !(c == 0xF0 && u[i + 1] < 0x90) && !(c == 0xF4 && u[i + 1] >= 0x90);
        // An invalid byte consumes only itself, so the bytes after it are tried again as the start
        // of a sequence.
        if (valid) {
            out += QString::fromUtf8(b.data() + i, static_cast<qsizetype>(len));
            i += len;
        } else {
            out +=
                QStringLiteral("\\x") + QString::number(c, 16).toUpper().rightJustified(2, QLatin1Char('0'));
            ++i;
        }
    }
    return out;
}

// Turns text from displayPath back into bytes. Text without \x, or naming an existing file as
// plain UTF-8, is taken as it stands; otherwise each backslash, x and two hex digits becomes one
// byte, e.g. "a\xFFb" gives 61 FF 62.
std::string pathBytes(const QString &path) {
    const QByteArray plain = path.toUtf8();
    if (!plain.contains("\\x") || std::filesystem::exists(plain.toStdString()))
        return plain.toStdString();
    // Undo displayPath where the plain text names nothing.
    std::string out;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // i + 3 < size makes sure both digits are there; after a byte is taken, i += 3 and the
        // loop's ++i skip all four characters.
        if (plain[i] == '\\' && i + 3 < plain.size() && plain[i + 1] == 'x') {
            bool ok = false;
            const int v = plain.mid(i + 2, 2).toInt(&ok, 16);
            if (ok && plain.mid(i + 2, 2).size() == 2) {
                out += static_cast<char>(v);
                i += 3;
                continue;
            }
        }
        out += plain[i];
    }
    return out;
}

// The fixed statements of the import and read-back paths, prepared once per connection:
// parsing each anew cost more than running it. A prepared statement belongs to its
// connection, so the cache is emptied before the connection closes.
struct Library::StatementCache {
    // busy marks an entry lent to a live Statement, so a nested use of the same text gets a query
    // of its own instead of resetting the outer one.
    struct Entry {
        QSqlQuery query;
        bool busy = false;
    };
    std::map<QString, Entry> entries;
};

// A statement of the cache, borrowed for a scope. It is finished when prepared again and when
// the scope ends, so a SELECT read in part keeps no read transaction open. A statement still
// borrowed further up the call stack is prepared afresh for this scope alone.
class Library::Statement {
  public:
    // A Statement must be prepared before it is bound or run; q_ is null until then and again
    // after release.
    explicit Statement(Library &library) : library_(library) {}
    ~Statement() { release(); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool prepare(const QString &sql);
    void bindValue(const QString &placeholder, const QVariant &value) { q_->bindValue(placeholder, value); }
    // Not run after a failed prepare, which would replace the parser's message with its own.
    bool exec() { return prepared_ && q_->exec(); }
    bool next() { return q_->next(); }
    QVariant value(int i) const { return q_->value(i); }
    int numRowsAffected() const { return q_->numRowsAffected(); }
    QSqlError lastError() const { return q_->lastError(); }
    operator const QSqlQuery &() const { return *q_; }

  private:
    void release();

    Library &library_;
    StatementCache::Entry *entry_ = nullptr;
    std::optional<QSqlQuery> own_;
    QSqlQuery *q_ = nullptr;
    bool prepared_ = false;
};

// Frees what this Statement held, then lends the cached query for sql or, when none is cached or
// the cached one is lent, prepares a fresh one. A fresh one that failed, or that stands beside a
// lent entry, stays this Statement's own; otherwise it moves into the cache.
bool Library::Statement::prepare(const QString &sql) {
    release();
    std::map<QString, StatementCache::Entry> &entries = library_.statements_->entries;
    auto it = entries.find(sql);
    if (it == entries.end() || it->second.busy) {
        own_.emplace(QSqlDatabase::database(library_.connection_, false));
        own_->setForwardOnly(true);
        q_ = &*own_;
        prepared_ = own_->prepare(sql);
        // A statement that failed to prepare is not kept, so the next call tries again.
        if (!prepared_ || it != entries.end())
            return prepared_;
        // std::map keeps its nodes in place, so entry_ stays valid while later statements are
        // added.
        it = entries.emplace(sql, StatementCache::Entry{std::move(*own_)}).first;
        own_.reset();
    }
    entry_ = &it->second;
    entry_->busy = true;
    q_ = &entry_->query;
    prepared_ = true;
    return true;
}

// Finishing the cached query and clearing busy hand it back; a query of its own is simply
// destroyed.
void Library::Statement::release() {
    if (entry_) {
        entry_->query.finish();
        entry_->busy = false;
        entry_ = nullptr;
    }
    own_.reset();
    q_ = nullptr;
    prepared_ = false;
}

// Milliseconds since the epoch shown in local time to the minute, as the warnings show when a test
// was archived.
QString libraryTimeText(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// A download names the logger it came from (the recorded logger serial, else the file's own
// serial) besides user and host; an import names only user and host.
QString tamperWarningText(const ArchivedRecording &a) {
    const QString when = libraryTimeText(a.archivedAt);
    if (a.source == QLatin1String(event::kDownload))
        return QStringLiteral(
                   "This file differs from the copy archived on %1 (downloaded from logger %2 by %3 on %4)")
            .arg(when, a.sourceSerial.isEmpty() ? a.serial : a.sourceSerial, a.osUser, a.host);
    return QStringLiteral("This file differs from the copy archived on %1 (imported from a file by %2 on %3)")
        .arg(when, a.osUser, a.host);
}

namespace {

// Always quoted, with any '"' doubled: a name from outside stays one identifier, whatever
// it holds (QSqlDriver::escapeIdentifier leaves a name that looks quoted already as it is).
QString quotedIdentifier(const QString &name) {
    // E.g. a"b becomes "a""b", and an empty name becomes "".
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Fills %1 .. %9 with values in one pass, so that a value holding "%2" stays as it is.
QString fillPlaceholders(const QString &text, const QStringList &values) {
    // Only % followed by a digit from 1 to the number of values is replaced, and the value is
    // copied without being read again; "%0", "%x" and a digit past the list stay as written. With
    // values (db, s, o, r%2), "TO %4" gives "TO r%2".
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int n = i + 1 < text.size() && text[i] == QLatin1Char('%') ? text[i + 1].digitValue() : -1;
        if (n >= 1 && n <= values.size()) {
            out += values[n - 1];
            ++i;
        } else
            out += text[i];
    }
    return out;
}

} // namespace

// Grants a role the statements for reading or writing. One query checks that the role exists and
// reads the database, the current schema and the owner of schema_versions; these and the role,
// quoted, fill %1 to %4 of every statement, all run in one transaction so that a failure grants
// nothing.
bool Library::grantAccess(const QString &role, Access access) {
    error_.clear();
    if (!postgres_) {
        error_ = QStringLiteral("an SQLite library has no roles: who may read or write it is set by the "
                                "permissions of the file %1 and its folder")
                     .arg(displayUrl_);
        return false;
    }
    // An empty name, or one holding a NUL character, is refused before the server is asked.
    if (role.isEmpty() || role.contains(QChar(0))) {
        error_ = QStringLiteral("not a role name: \"%1\"").arg(role);
        return false;
    }
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = :role), current_database(),"
                       " current_schema(), (SELECT tableowner FROM pg_tables WHERE"
                       " schemaname = current_schema() AND tablename = 'schema_versions')"));
    q.bindValue(QStringLiteral(":role"), role);
    if (!q.exec() || !q.next())
        return setError(QStringLiteral("cannot read the library's roles"), q.lastError());
    if (!q.value(0).toBool()) {
        error_ = QStringLiteral("the server has no role \"%1\"").arg(role);
        return false;
    }
    const QStringList names = {quotedIdentifier(q.value(1).toString()),
                               quotedIdentifier(q.value(2).toString()),
                               quotedIdentifier(q.value(3).toString()), quotedIdentifier(role)};
    // The result of the look-up is let go before the transaction begins on the same connection.
    q.finish();
    if (!begin())
        return false;
    // rollback() keeps the message that the failed exec left in error_.
    for (const QString &sql : accessStatements(access == Access::Write))
        if (!exec(fillPlaceholders(sql, names))) {
            rollback();
            return false;
        }
    return commit();
}

QString Library::hostName() {
    return QSysInfo::machineHostName();
}

// The effective user's name from the user database, else the USER variable; it fills the os_user
// columns of archived tests and events.
QString Library::osUserName() {
    if (const passwd *pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

namespace {

// The handler installed before dropStatementNoise; each message that is not dropped is passed on
// to it.
QtMessageHandler previousMessageHandler = nullptr;

// Qt's PostgreSQL driver warns once for each prepared statement it cannot free after the
// server has gone; the failure itself is reported once, in the server's words.
void dropStatementNoise(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("Unable to free statement:")))
        return;
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
}

// libpq prints the server's notices on stderr itself ("WARNING: terminating connection due to
// immediate shutdown command" as a server goes down), beside the one line that reports the
// failure in the server's words. The driver keeps libpq private, so its setter is looked up in
// the copy the driver loaded; without it the notices stay as they were.
void quietServerNotices(const QSqlDatabase &db) {
    // Only PostgreSQL connections, and only a driver handle of libpq's connection type under
    // either spelling, are touched; anything else leaves the notices as they were.
    if (db.driverName() != QLatin1String("QPSQL"))
        return;
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return;
    void *conn = *static_cast<void *const *>(handle.data());
    // Looked up once per process; RTLD_NOLOAD finds a libpq already in memory and never loads
    // another copy.
    static void *setter = [] {
        void *lib = ::dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD);
        return lib ? ::dlsym(lib, "PQsetNoticeProcessor") : nullptr;
    }();
    if (!conn || !setter)
        return;
    using NoticeProcessor = void (*)(void *, const char *);
    using Setter = NoticeProcessor (*)(void *, NoticeProcessor, void *);
    // The processor installed ignores every notice of this connection; open, reconnect and
    // openCopyOf each install it on their new connection.
    reinterpret_cast<Setter>(setter)(conn, [](void *, const char *) {}, nullptr);
}

} // namespace

// The message filter is installed once per process, however many libraries are made. The counter
// gives each object its own connection name (the first is ventrolog-library-1, the next
// ventrolog-library-2), so a window's library and its copy on a worker never share a connection.
Library::Library() : summary_(statisticsSummary), statements_(std::make_unique<StatementCache>()) {
    static std::once_flag filter;
    std::call_once(filter, [] { previousMessageHandler = qInstallMessageHandler(dropStatementNoise); });
    static std::atomic<int> counter{0};
    connection_ = QStringLiteral("ventrolog-library-%1").arg(++counter);
}

Library::~Library() {
    close();
}

// The cache goes first, its queries belonging to this connection. The handle is dropped in the
// inner scope before removeDatabase, since Qt expects no handle of a connection to be alive when
// it is removed. Nothing more happens when no connection of this name exists.
void Library::close() {
    statements_->entries.clear();
    if (QSqlDatabase::contains(connection_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(connection_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection_);
    }
}

// False when never opened or after close; contains() is asked first, so an unknown name is not
// looked up.
bool Library::isOpen() const {
    return QSqlDatabase::contains(connection_) && QSqlDatabase::database(connection_, false).isOpen();
}

namespace {

// The database's own words on one line: a driver's message runs over several lines, and its
// closing words ("Unable to create query") say nothing the server did not.
QString errorLine(const QSqlError &e) {
    // Prefers the server's text, then the driver's, on one line without its leading severity:
    // "ERROR:  relation t does not exist" becomes "relation t does not exist".
    QString text = e.databaseText().simplified();
    if (text.isEmpty())
        text = e.driverText().simplified();
    static const QRegularExpression severity(QStringLiteral("^(ERROR|FATAL|PANIC):\\s*"));
    return text.remove(severity);
}

// SQLite's SQLITE_BUSY and SQLITE_LOCKED, PostgreSQL's lock_not_available (lock_timeout ran out).
bool isBusy(const QSqlError &e, bool postgres) {
    // Native codes arrive as text, so SQLite's 5 and 6 are compared as strings.
    const QString code = e.nativeErrorCode();
    return postgres ? code == QLatin1String("55P03")
                    : code == QLatin1String("5") || code == QLatin1String("6");
}

} // namespace

// Always returns false, so a caller may return it directly. A busy error replaces the message with
// busyText and sets busy_, which keeps open() from falling back to reading only.
bool Library::setError(const QString &what, const QSqlError &e) {
    if (isBusy(e, postgres_)) {
        busy_ = true;
        error_ = busyText();
        return false;
    }
    error_ = what + QStringLiteral(": ") + errorLine(e);
    return false;
}

// Seconds from busyTimeoutMs_ with at most three significant digits: 5000 gives "5", 2500 gives
// "2.5".
QString Library::busyText() {
    const QString seconds = QString::number(busyTimeoutMs_ / 1000.0, 'g', 3);
    if (!postgres_)
        // SQLite does not say which program holds its lock.
        return QStringLiteral("the library %1 is busy: another program has held it for writing for more than "
                              "%2 s; try again later")
            .arg(displayUrl_, seconds);
    // Asked on a connection of its own: this one may sit in a failed transaction.
    QStringList holders;
    // The clone takes this connection's settings under a name of its own and is closed and removed
    // before returning; when it cannot open or its query fails, the message names no holders.
    const QString name = connection_ + QStringLiteral("-busy");
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(connection_, name);
        if (db.open()) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            // Sessions other than this one that hold a granted advisory lock, or a lock in one of
            // the four modes listed, in this database; each session once, ordered by process id.
            if (q.exec(QStringLiteral(
                    "SELECT DISTINCT a.usename, a.application_name,"
                    " COALESCE(a.client_hostname, host(a.client_addr), 'this server'), a.pid"
                    " FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid"
                    " WHERE l.granted AND l.pid <> pg_backend_pid()"
                    " AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database())"
                    " AND (l.locktype = 'advisory' OR l.mode IN ('ShareLock', 'ShareRowExclusiveLock',"
                    " 'ExclusiveLock', 'AccessExclusiveLock'))"
                    " ORDER BY a.pid")))
                while (q.next()) {
                    const QString program = q.value(1).toString();
                    // E.g. user u running psql from host h as process 42 reads "u (psql on h,
                    // process 42)"; without an application name the parenthesis starts with "on".
                    holders << QStringLiteral("%1 (%2on %3, process %4)")
                                   .arg(q.value(0).toString(),
                                        program.isEmpty() ? QString() : QStringLiteral("%1 ").arg(program),
                                        q.value(2).toString(), q.value(3).toString());
                }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    QString text = QStringLiteral("the library %1 is busy: another session has held a lock on it for more "
                                  "than %2 s")
                       .arg(displayUrl_, seconds);
    if (!holders.isEmpty())
        text += QStringLiteral(", held by ") + holders.join(QStringLiteral(", "));
    return text + QStringLiteral("; try again later");
}

// A location that does not parse reports its own error and leaves any open connection as it is.
bool Library::open(const QString &url, const PasswordPrompt &ask) {
    const LibraryLocation loc = parseLibraryLocation(url);
    if (!loc.isValid()) {
        error_ = loc.error;
        return false;
    }
    return open(loc, ask);
}

namespace {

// What an SQLite connection is set to. FULL keeps a commit once it is reported, also in WAL
// mode; the WAL is checkpointed every 250 pages and cut back to 1 MB after a checkpoint, so
// many small imports never grow it without bound.
const char *const kSqliteSettings[] = {
    "PRAGMA foreign_keys=ON",
    "PRAGMA synchronous=FULL",
    "PRAGMA wal_autocheckpoint=250",
    "PRAGMA journal_size_limit=1048576",
};

// Asks the system whether this user may write path; open() asks it for the file and for its
// folder.
bool canWrite(const QString &path) {
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

} // namespace

// Adds this object's SQLite connection. Reading only opens the file read-only, and immutable opens
// it through a file URI with immutable=1. A writable connection switches to WAL and then takes
// kSqliteSettings; a read-only one reads sqlite_master at once, so a file that is no database
// fails here rather than at the first search.
bool Library::connect(bool readOnly, bool immutable) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    // Another process importing at the same time holds the write lock for one file.
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs_);
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    if (immutable) {
        // A file no one can change (a read-only mount, a full disk): SQLite then needs neither
        // a lock nor its shared-memory file beside it.
        options += QStringLiteral(";QSQLITE_OPEN_URI");
        db.setDatabaseName(QUrl::fromLocalFile(sqlitePath_).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?immutable=1"));
    } else
        db.setDatabaseName(sqlitePath_);
    db.setConnectOptions(options);
    if (!db.open())
        return setError(QStringLiteral("cannot open the library %1").arg(displayUrl_), db.lastError());
    if (!readOnly) {
        // WAL lets readers go on while another process writes.
        if (!exec(QStringLiteral("PRAGMA journal_mode=WAL")))
            return false;
        for (const char *sql : kSqliteSettings)
            if (!exec(QString::fromLatin1(sql)))
                return false;
    } else if (!exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")))
        return false;
    return true;
}

// The library for reading only; nothing is recorded.
bool Library::openReadOnly(int targetVersion) {
    // The error of the write attempt, if any, is kept: it becomes readOnlyReason_ unless open()
    // gave a more precise reason, and it is the error reported when reading fails too.
    const QString writeError = error_;
    if (readOnlyReason_.isEmpty())
        readOnlyReason_ = writeError;
    // A plain read-only connection first, then an immutable one; close() before each try removes
    // the connection of the previous one.
    for (const bool immutable : {false, true}) {
        close();
        error_.clear();
        if (connect(true, immutable))
            break;
        if (immutable) {
            error_ = writeError.isEmpty() ? error_ : writeError;
            close();
            return false;
        }
    }
    readOnly_ = true;
    // A library opened read-only cannot be migrated, so its schema must already be at the wanted
    // version.
    const int current = schemaVersion();
    if (current < 0) {
        close();
        return false;
    }
    const int wanted = targetVersion < 0 ? kLibrarySchemaVersion : targetVersion;
    if (current != wanted && !writeError.isEmpty()) {
        error_ = writeError; // the reason it could not be opened for writing says more
        close();
        return false;
    }
    if (current != wanted) {
        error_ = QStringLiteral("the library %1 can only be read, and its schema (version %2) would need "
                                "writing to bring it to version %3")
                     .arg(displayUrl_)
                     .arg(current)
                     .arg(wanted);
        close();
        return false;
    }
    // migrate() does not run on this path, so whether the search index exists is read from the
    // library.
    searchIndex_ = searchIndexExists();
    return true;
}

// Reopens this connection with the same settings after the database failed. Prepared statements
// belong to the old session, so the cache is emptied first. SQLite's settings hold per connection
// and are set again; a read-only connection takes none.
bool Library::reconnect() {
    statements_->entries.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
        if (!db.open())
            return setError(QStringLiteral("cannot reconnect to the library %1").arg(displayUrl_),
                            db.lastError());
        quietServerNotices(db);
    }
    if (!postgres_ && !readOnly_)
        for (const char *sql : kSqliteSettings)
            if (!exec(QString::fromLatin1(sql)))
                return false;
    return true;
}

// Every state of an earlier open is reset first, so a failed open leaves a closed library with its
// error.
bool Library::open(const LibraryLocation &loc, const PasswordPrompt &ask, int targetVersion) {
    close();
    error_.clear();
    readOnly_ = false;
    readOnlyReason_.clear();
    busy_ = false;
    displayUrl_ = loc.displayUrl();
    postgres_ = loc.engine == LibraryLocation::Engine::Postgres;
    if (!loc.isValid()) {
        error_ = loc.error;
        return false;
    }
    const QString driver = postgres_ ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        // The package only recommends the PostgreSQL driver, so a shared library may find it missing.
        error_ = QStringLiteral("the Qt SQL driver %1 is not installed (Debian package %2)")
                     .arg(driver, postgres_ ? QStringLiteral("libqt6sql6-psql")
                                            : QStringLiteral("libqt6sql6-sqlite"));
        return false;
    }
    // The password from the location, or the one libpq finds itself, is tried first; ask is called
    // only when that open failed with a message about a password, and an empty answer gives up.
    if (postgres_) {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, connection_);
        db.setHostName(loc.host);
        if (loc.port > 0)
            db.setPort(loc.port);
        db.setDatabaseName(loc.database);
        db.setUserName(loc.user);
        // A lock held by another session ends the wait after busyTimeoutMs_, as SQLite's does.
        QString options = QStringLiteral("connect_timeout=15;application_name=ventrolog;"
                                         "options='-c lock_timeout=%1'")
                              .arg(busyTimeoutMs_);
        if (!loc.sslMode.isEmpty())
            options += QStringLiteral(";sslmode=") + loc.sslMode;
        db.setConnectOptions(options);
        // libpq reads ~/.pgpass (or PGPASSFILE) itself when no password is given.
        if (!loc.password.isEmpty())
            db.setPassword(loc.password);
        bool opened = db.open();
        if (!opened && ask && loc.password.isEmpty() &&
            db.lastError().text().contains(QLatin1String("password"), Qt::CaseInsensitive)) {
            QString password = ask(displayUrl_);
            if (!password.isEmpty()) {
                db.setPassword(password);
                password.fill(QLatin1Char(' '));
                opened = db.open();
            }
        }
        if (!opened) {
            setError(QStringLiteral("cannot open the library %1").arg(displayUrl_), db.lastError());
            // The handle is let go before close() removes the connection.
            db = QSqlDatabase();
            close();
            return false;
        }
        quietServerNotices(db);
    } else {
        // SQLite: a missing file is created unless openExisting forbids it, and a file or folder
        // this user cannot write is opened for reading only, with the reason kept.
        sqlitePath_ = loc.sqlitePath;
        const QFileInfo file(loc.sqlitePath);
        // An empty file is no library either, and reading it must not turn it into one.
        if (refuseMissing_ && (!file.exists() || file.size() == 0)) {
            error_ = QStringLiteral("no library at %1").arg(displayUrl_);
            return false;
        }
        // SQLite writes its journal beside the file, so a file in a folder this user cannot
        // write is read-only even when the file itself is writable.
        if (file.exists() && (!canWrite(file.absoluteFilePath()) || !canWrite(file.absolutePath()))) {
            readOnlyReason_ = canWrite(file.absoluteFilePath())
                                  ? QStringLiteral("cannot write to the folder %1").arg(file.absolutePath())
                                  : QStringLiteral("cannot write to %1").arg(file.absoluteFilePath());
            return openReadOnly(targetVersion);
        }
        // For a new library the folders leading to it are made first.
        if (!QDir().mkpath(file.absolutePath())) {
            error_ = QStringLiteral("cannot create the folder %1").arg(file.absolutePath());
            close();
            return false;
        }
        // connect sets busy_ through setError when another process holds the lock; only another
        // failure on an existing file falls back to reading.
        if (!connect(false, false)) {
            // A full disk: what is there can still be read. A busy library is only busy.
            if (file.exists() && !busy_)
                return openReadOnly(targetVersion);
            close();
            return false;
        }
    }
    // A negative target means the newest schema. A migration that fails on an existing SQLite
    // file, other than for a lock, still lets it be read; a PostgreSQL library never falls back.
    if (!migrate(targetVersion < 0 ? kLibrarySchemaVersion : targetVersion)) {
        if (!postgres_ && !busy_ && QFileInfo::exists(loc.sqlitePath))
            return openReadOnly(targetVersion);
        close();
        return false;
    }
    return true;
}

// refuseMissing_ holds only for this call: open refuses a missing or empty SQLite file, and
// migrate refuses a database with no recorded schema version.
bool Library::openExisting(const LibraryLocation &location, const PasswordPrompt &ask) {
    refuseMissing_ = true;
    const bool opened = open(location, ask);
    refuseMissing_ = false;
    return opened;
}

// Opens a second connection to the library that other has open, taking its state and settings,
// without asking for a password or migrating. A Qt connection is used only on the thread that made
// it, so HandsFreeRunner calls this on its worker.
bool Library::openCopyOf(const Library &other) {
    close();
    error_.clear();
    displayUrl_ = other.displayUrl_;
    postgres_ = other.postgres_;
    readOnly_ = other.readOnly_;
    readOnlyReason_ = other.readOnlyReason_;
    busyTimeoutMs_ = other.busyTimeoutMs_;
    sqlitePath_ = other.sqlitePath_;
    summary_ = other.summary_;
    searchIndex_ = other.searchIndex_;
    searchIndexError_ = other.searchIndexError_;
    {
        // cloneDatabase copies the parameters of other's connection under this object's name;
        // SQLite settings are applied again below, as they hold per connection.
        QSqlDatabase db = QSqlDatabase::cloneDatabase(other.connection_, connection_);
        if (!db.open()) {
            setError(QStringLiteral("cannot open the library %1").arg(displayUrl_), db.lastError());
            db = QSqlDatabase();
            close();
            return false;
        }
        quietServerNotices(db);
    }
    if (!postgres_ && !readOnly_)
        for (const char *sql : kSqliteSettings)
            if (!exec(QString::fromLatin1(sql))) {
                close();
                return false;
            }
    return true;
}

// An unprepared statement run once on this connection, for statements without bound values; a
// failure goes through setError.
bool Library::exec(const QString &sql) {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (!q.exec(sql))
        return setError(QStringLiteral("library query failed"), q.lastError());
    return true;
}

bool Library::begin() {
    // SQLite takes the write lock at once, so two writers queue instead of failing later.
    return exec(postgres_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
}

bool Library::commit() {
    return exec(QStringLiteral("COMMIT"));
}

// Keeps the error that led here: a ROLLBACK that fails too, e.g. on a lost connection, does not
// replace it.
void Library::rollback() {
    const QString keep = error_;
    exec(QStringLiteral("ROLLBACK"));
    error_ = keep;
}

// 0 for a database without schema_versions, i.e. not yet made a library; -1, with error_ set, when
// the table cannot be read. An empty table gives MAX NULL, which reads as 0 too.
int Library::schemaVersion() {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.tables().contains(QStringLiteral("schema_versions")))
        return 0;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT MAX(version) FROM schema_versions")) || !q.next()) {
        // The server's reason ("permission denied for table schema_versions") tells an
        // administrator which right is missing.
        setError(QStringLiteral("cannot read the library's schema version"), q.lastError());
        return -1;
    }
    return q.value(0).toInt();
}

// Runs in one transaction: a failure at any version rolls every step back, so the library stays at
// its old version or reaches target. Versions from current + 1 to target each run their statements
// and record their number, e.g. current 2 and target 4 apply 3 and then 4; a target at or below
// current applies none.
bool Library::migrate(int target) {
    if (!begin())
        return false;
    // Two workstations opening a new shared library at once: one creates, the other waits.
    if (postgres_ && !exec(QStringLiteral("SELECT pg_advisory_xact_lock(7472657301)"))) {
        rollback();
        return false;
    }
    // The version is read after the lock, so a second workstation sees what the first has created.
    const int current = schemaVersion();
    if (current < 0) {
        rollback();
        return false;
    }
    // An empty database opened through openExisting is not turned into a library.
    if (current == 0 && refuseMissing_) {
        error_ = QStringLiteral("no library at %1").arg(displayUrl_);
        rollback();
        return false;
    }
    if (current > kLibrarySchemaVersion) {
        error_ = QStringLiteral("the library %1 has schema version %2, newer than this program knows (%3)")
                     .arg(displayUrl_)
                     .arg(current)
                     .arg(kLibrarySchemaVersion);
        rollback();
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    for (int v = current + 1; v <= target; ++v) {
        for (const QString &sql : migrationStatements(v, postgres_))
            if (!exec(sql)) {
                rollback();
                return false;
            }
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("INSERT INTO schema_versions (version, applied_at) VALUES (:v, :at)"));
        q.bindValue(QStringLiteral(":v"), v);
        q.bindValue(QStringLiteral(":at"), QDateTime::currentMSecsSinceEpoch());
        if (!q.exec()) {
            setError(QStringLiteral("cannot record the schema version"), q.lastError());
            rollback();
            return false;
        }
    }
    // Reset before the index is made or found, so a failure leaves searches reading every row.
    searchIndex_ = false;
    searchIndexError_.clear();
    // From schema version 4 on the search index is made or found here; makeSearchIndex clears its
    // own errors, so only the commit decides whether migrate succeeds.
    if (target >= 4)
        makeSearchIndex();
    return commit();
}

// Looks the index up by name in the catalog; a failed query counts as no index.
bool Library::searchIndexExists() {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(postgres_ ? QStringLiteral("SELECT 1 FROM pg_indexes WHERE indexname = :name"
                                         " AND schemaname = current_schema()")
                        : QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = :name"));
    q.bindValue(QStringLiteral(":name"), searchIndexName(postgres_));
    return q.exec() && q.next();
}

// Inside the migration's transaction. A savepoint keeps a refused statement (no trigram
// tokenizer, no right to add pg_trgm) from aborting the rest; the next open tries again.
void Library::makeSearchIndex() {
    // An index already there is taken as it is; otherwise each error is moved to searchIndexError_
    // and cleared from error_, so the migration's commit goes on.
    if (searchIndexExists()) {
        searchIndex_ = true;
        return;
    }
    if (!exec(QStringLiteral("SAVEPOINT search_index"))) {
        searchIndexError_ = error_;
        error_.clear();
        return;
    }
    // A refused statement is undone to the savepoint, which is then released, and the warning
    // names why.
    for (const QString &sql : searchIndexStatements(postgres_)) {
        if (!exec(sql)) {
            searchIndexError_ = error_;
            error_.clear();
            exec(QStringLiteral("ROLLBACK TO SAVEPOINT search_index"));
            exec(QStringLiteral("RELEASE SAVEPOINT search_index"));
            error_.clear();
            qWarning("The library %s has no text search index, so searches read every test: %s",
                     qPrintable(displayUrl_), qPrintable(searchIndexError_));
            return;
        }
    }
    // The index counts as made only once the savepoint is released.
    searchIndex_ = exec(QStringLiteral("RELEASE SAVEPOINT search_index"));
}

// Text from displayPath is turned back into the bytes of the path first.
ArchiveResult Library::importFile(const QString &path) {
    return importFile(pathBytes(path));
}

// Reads the file whole and archives it as an import under its display path. A file that is too
// large gives a plain error; an unreadable one also sets unreadable, with the system's reason for
// the failed open or read.
ArchiveResult Library::importFile(const std::string &path) {
    ArchiveResult r;
    const std::string file = absoluteBytes(path);
    QByteArray bytes;
    switch (readWholeFile(file, bytes)) {
    case ReadStatus::Ok:
        return archive(bytes, QString::fromLatin1(event::kImport), displayPath(file));
    // kLargestFileRead >> 20 gives the limit in MB, here 16.
    case ReadStatus::TooLarge:
        r.error = QStringLiteral("%1 is not a record file (larger than %2 MB)")
                      .arg(displayPath(file))
                      .arg(kLargestFileRead >> 20);
        return r;
    case ReadStatus::Unreadable:
        break;
    }
    r.unreadable = true;
    r.error = QStringLiteral("cannot read %1: %2")
                  .arg(displayPath(file), QString::fromLocal8Bit(std::strerror(errno)));
    return r;
}

// Archives bytes from source, with path naming the file if there is one. Bytes that are no record
// file, an incomplete test or a changed copy of an archived test are refused without writing;
// otherwise one transaction stores bytes, test, channel figures, path and event. loggerSerial and
// at, when given, name the logger and fix the time.
ArchiveResult Library::archive(const QByteArray &bytes, const QString &source, const QString &path,
                               const QString &loggerSerial, qint64 at) {
    ArchiveResult r;
    // Indexing parses the bytes, gives the hash that keys every row and computes the summary with
    // summary_.
    std::optional<RecordingIndex> ix = indexRecordBytes(bytes, summary_);
    if (!ix) {
        r.error = path.isEmpty() ? QStringLiteral("not a record file")
                                 : QStringLiteral("%1 is not a record file").arg(path);
        return r;
    }
    r.index = *ix;
    const QString file = absolutePath(path);
    if (ix->incomplete()) {
        // Archived, a half-copied file would stand for the test and make the whole one a change.
        r.incomplete = true;
        r.error = (path.isEmpty() ? QStringLiteral("the downloaded test") : file) + QStringLiteral(": ") +
                  incompleteText(*ix);
        return r;
    }
    // Only files that are not downloads are compared with the archive; error_ is cleared first
    // because checkBytes reports a failed read only there.
    if (!file.isEmpty() && source != QLatin1String(event::kDownload)) {
        error_.clear();
        const FileCheck check = checkBytes(file, ix->sha256, &*ix);
        if (!error_.isEmpty()) {
            r.databaseFailed = true;
            r.error = QStringLiteral("cannot archive %1: %2").arg(file, error_);
            return r;
        }
        // A changed copy of an archived test is refused, with a warning naming when and by whom
        // the original was archived.
        if (check.status == FileCheck::Status::Differs) {
            r.differs = true;
            r.error = file + QStringLiteral(": ") + tamperWarningText(check.archived);
            return r;
        }
    }
    // One timestamp stamps the test, path and event rows; landed() looks for exactly this value
    // after a lost reply.
    const qint64 now = at > 0 ? at : QDateTime::currentMSecsSinceEpoch();
    const QString host = hostName(), user = osUserName();
    const QString name = file.isEmpty() ? QStringLiteral("the downloaded test") : file;
    // The database failed, not the file.
    bool failedAtCommit = false;
    // Builds the result of a database failure from error_; atCommit marks a failure of COMMIT
    // itself, the only one after which the transaction may have been kept.
    auto databaseFailed = [&](bool atCommit) {
        r.databaseFailed = true;
        r.error = QStringLiteral("cannot archive %1: %2").arg(name, error_);
        failedAtCommit = atCommit;
        return r;
    };
    // A read-only library refuses before a transaction is begun.
    if (readOnly_) {
        error_ = QStringLiteral("the library %1 can only be read").arg(displayUrl_);
        r.databaseFailed = true;
        r.error = QStringLiteral("cannot archive %1: %2").arg(name, error_);
        return r;
    }
    if (!begin())
        return databaseFailed(false);
    // setError runs before rollback, which keeps the message, so the result names the statement
    // that failed.
    auto fail = [&](const QString &what, const QSqlQuery &q) {
        setError(what, q.lastError());
        rollback();
        return databaseFailed(false);
    };

    // The statements are done before a reconnect, which discards them.
    r = [&]() -> ArchiveResult {
        // One Statement serves every step: each prepare finishes the query before it and lends the
        // next.
        Statement q(*this);
        q.prepare(QStringLiteral("INSERT INTO blobs (sha256, size, content) VALUES (:sha, :size, :content)"
                                 " ON CONFLICT (sha256) DO NOTHING"));
        q.bindValue(QStringLiteral(":sha"), ix->sha256);
        q.bindValue(QStringLiteral(":size"), ix->size);
        q.bindValue(QStringLiteral(":content"), bytes);
        if (!q.exec())
            return fail(QStringLiteral("cannot store the file's bytes"), q);
        // ON CONFLICT DO NOTHING affects no row when these bytes are stored already, so added then
        // stays false.
        r.added = q.numRowsAffected() == 1;
        if (!r.added) {
            // The same bytes again: the chance to mend an archived copy that was damaged.
            q.prepare(QStringLiteral("SELECT content FROM blobs WHERE sha256 = :sha"));
            q.bindValue(QStringLiteral(":sha"), ix->sha256);
            if (!q.exec())
                return fail(QStringLiteral("cannot read the archived copy"), q);
            // A stored copy that no longer hashes to its key is damaged; a missing row is not.
            const bool damaged = q.next() && sha256Hex(q.value(0).toByteArray()) != ix->sha256;
            // Prepared before the guard is lifted: SQLite drops no trigger under a running read.
            q.prepare(
                QStringLiteral("UPDATE blobs SET content = :content, size = :size WHERE sha256 = :sha"));
            if (damaged) {
                // The guard comes down only for this one update and goes up again in the same
                // transaction, so any failure rolls both back.
                for (const QString &sql : liftBlobGuard(postgres_))
                    if (!exec(sql)) {
                        rollback();
                        return databaseFailed(false);
                    }
                q.bindValue(QStringLiteral(":content"), bytes);
                q.bindValue(QStringLiteral(":size"), ix->size);
                q.bindValue(QStringLiteral(":sha"), ix->sha256);
                if (!q.exec())
                    return fail(QStringLiteral("cannot repair the archived copy"), q);
                for (const QString &sql : restoreBlobGuard(postgres_))
                    if (!exec(sql)) {
                        rollback();
                        return databaseFailed(false);
                    }
                r.repaired = true;
            }
        }

        // A test archived before the statistics core existed gets its summary when seen again;
        // nothing else of an archived test ever changes.
        const RecordingSummary summary = ix->summary.value_or(RecordingSummary{});
        // The upsert adds a new test or, for one seen before, fills only the summary columns still
        // NULL: COALESCE keeps any value already stored.
        q.prepare(QStringLiteral(
            "INSERT INTO tests (sha256, size, search_text, model, model_prefix, serial, test_name, "
            "start_time, "
            "end_time,"
            " interval_seconds, samples, alarm_low, alarm_high, humidity_alarm_low, humidity_alarm_high, "
            "alarm_unit,"
            " mkt, excursions, verdict, source, source_serial, host, os_user, archived_at)"
            " VALUES (:sha, :size, :search, :model, :prefix, :serial, :name, :start, :end, :interval, "
            ":samples, "
            ":alow, :ahigh,"
            " :hlow, :hhigh, :aunit, :mkt, :excursions, :verdict, :source, :sserial, :host, :user, :at)"
            " ON CONFLICT (sha256) DO UPDATE SET mkt = COALESCE(tests.mkt, excluded.mkt),"
            " excursions = COALESCE(tests.excursions, excluded.excursions),"
            " verdict = COALESCE(tests.verdict, excluded.verdict)"));
        q.bindValue(QStringLiteral(":sha"), ix->sha256);
        q.bindValue(QStringLiteral(":size"), ix->size);
        // Serial, test name and model prefix joined and lower-cased, e.g. "AB12", "Cold Room" and
        // "QD" give "ab12 cold room qd"; findTests folds its query the same way.
        q.bindValue(
            QStringLiteral(":search"),
            text(QStringList({ix->serial, ix->testName, ix->modelPrefix}).join(QLatin1Char(' ')).toLower()));
        q.bindValue(QStringLiteral(":model"), ix->model);
        q.bindValue(QStringLiteral(":prefix"), text(ix->modelPrefix));
        q.bindValue(QStringLiteral(":serial"), text(ix->serial));
        q.bindValue(QStringLiteral(":name"), text(ix->testName));
        q.bindValue(QStringLiteral(":start"), ix->startTime);
        q.bindValue(QStringLiteral(":end"), ix->endTime);
        q.bindValue(QStringLiteral(":interval"), ix->intervalSeconds);
        q.bindValue(QStringLiteral(":samples"), ix->samples);
        q.bindValue(QStringLiteral(":alow"), nullable(ix->alarmLow));
        q.bindValue(QStringLiteral(":ahigh"), nullable(ix->alarmHigh));
        q.bindValue(QStringLiteral(":hlow"), nullable(ix->humidityAlarmLow));
        q.bindValue(QStringLiteral(":hhigh"), nullable(ix->humidityAlarmHigh));
        // An empty alarm unit is stored as NULL, unlike the texts bound through text().
        q.bindValue(QStringLiteral(":aunit"), ix->alarmUnit.isEmpty()
                                                  ? QVariant(QMetaType::fromType<QString>())
                                                  : QVariant(ix->alarmUnit));
        q.bindValue(QStringLiteral(":mkt"), nullable(summary.mkt));
        q.bindValue(QStringLiteral(":excursions"), nullable(summary.excursions));
        q.bindValue(QStringLiteral(":verdict"), summary.verdict.isEmpty()
                                                    ? QVariant(QMetaType::fromType<QString>())
                                                    : QVariant(summary.verdict));
        q.bindValue(QStringLiteral(":source"), text(source));
        // A download without a logger serial takes the file's serial as its source serial; other
        // sources keep loggerSerial, empty or not.
        q.bindValue(QStringLiteral(":sserial"),
                    text(loggerSerial.isEmpty() && source == QLatin1String(event::kDownload) ? ix->serial
                                                                                             : loggerSerial));
        q.bindValue(QStringLiteral(":host"), text(host));
        q.bindValue(QStringLiteral(":user"), text(user));
        q.bindValue(QStringLiteral(":at"), now);
        if (!q.exec())
            return fail(QStringLiteral("cannot index the file"), q);

        // Figures already stored for a channel are kept.
        for (const ChannelSummary &c : summary.channels) {
            q.prepare(QStringLiteral(
                "INSERT INTO channel_summaries (sha256, channel, name, unit, minimum, maximum, mean)"
                " VALUES (:sha, :ch, :name, :unit, :min, :max, :mean)"
                " ON CONFLICT (sha256, channel) DO NOTHING"));
            q.bindValue(QStringLiteral(":sha"), ix->sha256);
            q.bindValue(QStringLiteral(":ch"), c.channel);
            q.bindValue(QStringLiteral(":name"), text(c.name));
            q.bindValue(QStringLiteral(":unit"), text(c.unit));
            q.bindValue(QStringLiteral(":min"), c.minimum);
            q.bindValue(QStringLiteral(":max"), c.maximum);
            q.bindValue(QStringLiteral(":mean"), c.mean);
            if (!q.exec())
                return fail(QStringLiteral("cannot store the summary"), q);
        }

        // A download without a file records no path. The upsert points this host's path at the
        // bytes seen there last, with this time.
        if (!file.isEmpty()) {
            q.prepare(QStringLiteral("INSERT INTO paths (host, path, file_name, sha256, seen_at)"
                                     " VALUES (:host, :path, :name, :sha, :at)"
                                     " ON CONFLICT (host, path) DO UPDATE SET file_name = excluded.file_name,"
                                     " sha256 = excluded.sha256, seen_at = excluded.seen_at"));
            q.bindValue(QStringLiteral(":host"), text(host));
            q.bindValue(QStringLiteral(":path"), text(file));
            q.bindValue(QStringLiteral(":name"), QFileInfo(file).fileName());
            q.bindValue(QStringLiteral(":sha"), ix->sha256);
            q.bindValue(QStringLiteral(":at"), now);
            if (!q.exec())
                return fail(QStringLiteral("cannot record the file's path"), q);
        }

        // A download is always an event; an import only when it brought new bytes, so two
        // workstations importing the same folder leave one entry.
        // A repair is an event of its own, so the trail says when the archived copy changed.
        if (r.added || r.repaired || source == QLatin1String(event::kDownload)) {
            // A repair is logged as kind repair whatever the source; the serial is the logger's
            // when given, else the file's.
            q.prepare(QStringLiteral("INSERT INTO events (at, kind, serial, sha256, host, os_user, detail)"
                                     " VALUES (:at, :kind, :serial, :sha, :host, :user, :detail)"));
            q.bindValue(QStringLiteral(":at"), now);
            q.bindValue(QStringLiteral(":kind"),
                        r.repaired ? QString::fromLatin1(event::kRepair) : text(source));
            q.bindValue(QStringLiteral(":serial"), text(loggerSerial.isEmpty() ? ix->serial : loggerSerial));
            q.bindValue(QStringLiteral(":sha"), ix->sha256);
            q.bindValue(QStringLiteral(":host"), text(host));
            q.bindValue(QStringLiteral(":user"), text(user));
            q.bindValue(QStringLiteral(":detail"), text(file));
            if (!q.exec())
                return fail(QStringLiteral("cannot record the event"), q);
        }
        // A COMMIT that fails is followed by a ROLLBACK, whose own failure is ignored, and the
        // failure is marked as at commit.
        if (!commit()) {
            rollback();
            return databaseFailed(true);
        }
        r.ok = true;
        return r;
    }();
    // The message is saved, since reconnect and landed overwrite error_, and is restored whatever
    // they find.
    if (r.databaseFailed) {
        const QString message = error_;
        // A server that still answers refused the commit; only one whose reply was lost on the
        // way may have kept it, and only what this transaction wrote shows that it did.
        const bool replyLost = failedAtCommit && !exec(QStringLiteral("SELECT 1"));
        // Every database failure reconnects, so the next call starts on a fresh session; only a
        // lost reply to COMMIT is then checked, and if the rows stamped with now are there the
        // archive is reported done.
        if (reconnect() && replyLost) {
            error_.clear();
            // The same rule that decided above whether an event row was written.
            const bool event = r.added || r.repaired || source == QLatin1String(event::kDownload);
            if (landed(ix->sha256, file, r.repaired, now, event)) {
                r.ok = true;
                r.databaseFailed = false;
                r.error.clear();
            }
        }
        error_ = message;
    }
    return r;
}

// Whether a transaction of archive(), begun at `at`, was committed: each leaves a row stamped
// with its own time (the path, or its event), and a repair leaves intact bytes.
bool Library::landed(const QString &sha256, const QString &path, bool repaired, qint64 at, bool event) {
    // The test row must read without error, and a repair must now give bytes that hash right. With
    // neither path nor event, no row of this call carries its time, so the test row is taken as
    // proof.
    const std::optional<ArchivedRecording> t = test(sha256);
    if (!t || !error_.isEmpty())
        return false;
    if (repaired && !content(sha256))
        return false;
    if (path.isEmpty() && !event)
        return true;
    Statement q(*this);
    // A path row on this host with this time, else an event with this time from this host.
    if (!path.isEmpty()) {
        q.prepare(QStringLiteral("SELECT 1 FROM paths WHERE host = :host AND path = :path AND sha256 = :sha"
                                 " AND seen_at = :at"));
        q.bindValue(QStringLiteral(":host"), text(hostName()));
        q.bindValue(QStringLiteral(":path"), text(path));
    } else {
        q.prepare(QStringLiteral("SELECT 1 FROM events WHERE sha256 = :sha AND at = :at AND host = :host"));
        q.bindValue(QStringLiteral(":host"), text(hostName()));
    }
    q.bindValue(QStringLiteral(":sha"), sha256);
    q.bindValue(QStringLiteral(":at"), at);
    return q.exec() && q.next();
}

ImportSummary Library::importFolder(const QString &dir, const Progress &progress) {
    return importFolder(pathBytes(dir), progress);
}

// Imports every record file under dir in byte order, reporting progress as (done, total); a false
// answer from progress stops before the next file. Each file counts in exactly one bucket of the
// summary.
ImportSummary Library::importFolder(const std::string &dir, const Progress &progress) {
    ImportSummary s;
    const std::vector<std::string> files = recordFilesUnder(dir);
    const int total = static_cast<int>(files.size());
    // A false answer before the first file returns a summary of zeros.
    if (progress && !progress(0, total))
        return s;
    for (int i = 0; i < total; ++i) {
        const ArchiveResult r = importFile(files[static_cast<size_t>(i)]);
        // A repair counts as repaired even when the test row was new; otherwise new bytes count as
        // added and known ones as known.
        if (r.ok)
            ++(r.repaired ? s.repaired : r.added ? s.added : s.known);
        else if (r.databaseFailed) {
            // The next file would meet the same database: stop, and let a later import finish.
            s.failure = r.error;
            // The failed file counts among those not tried: 10 files failing at the fourth (i = 3)
            // give 7.
            s.notTried = total - i;
            break;
        } else {
            // Differs comes before incomplete, incomplete before unreadable; anything else, such
            // as bytes that are no record file, is skipped, each with its message.
            ++(r.differs ? s.differs : r.incomplete ? s.incomplete : r.unreadable ? s.unreadable : s.skipped);
            s.messages << r.error;
        }
        if (progress && !progress(i + 1, total))
            break;
    }
    // The WAL back to nothing once the work is done, not only when the last connection closes.
    if (!postgres_ && !readOnly_ && s.failure.isEmpty())
        exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return s;
}

// Builds one SELECT from fixed fragments for the filters that are set, binds each value and
// returns the tests in the chosen order; an error gives an empty list with the reason in error_.
std::vector<ArchivedRecording> Library::findTests(const RecordingFilter &f) {
    std::vector<ArchivedRecording> out;
    // Only fixed fragments make up the text; every value is bound.
    QString sql =
        QStringLiteral("SELECT ") + QLatin1String(kTestColumns) + QStringLiteral(" FROM tests t WHERE 1 = 1");
    // The search box: a substring of the serial, test name or model, any case, or the start
    // of a hash. The search text is kept in lower case, so the query is folded the same way.
    const QString folded = f.text.toLower();
    QString pattern, phrase, hashFrom, hashTo;
    if (!folded.isEmpty()) {
        // A query of hex digits alone, e.g. "ab3", may also be the start of a hash; words such as
        // "cold" are not.
        static const QRegularExpression hex(QStringLiteral("^[0-9a-f]+$"));
        if (hex.match(folded).hasMatch()) {
            // Every hash that starts so sorts in [folded, folded + "g").
            hashFrom = folded;
            hashTo = folded + QLatin1Char('g');
        }
        // The trigram index finds substrings of three characters or more; shorter ones and a
        // library without the index read every row, giving the same rows.
        const bool indexed = searchIndex_ && !postgres_ && folded.toUcs4().size() >= 3;
        // The length is counted in code points, so a character outside the Basic Multilingual
        // Plane counts once, not as two UTF-16 units.
        if (indexed) {
            // One FTS5 string: inside double quotes every character is literal but '"',
            // which is doubled. The query is still a bound value.
            phrase = QLatin1Char('"') + QString(folded).replace(QLatin1String("\""), QLatin1String("\"\"")) +
                     QLatin1Char('"');
            // The text match and the hash range are joined inside IN, so a test found by both
            // comes back once.
            sql += QStringLiteral(
                " AND t.sha256 IN (SELECT sha256 FROM tests_search WHERE tests_search MATCH :phrase");
            if (!hashFrom.isEmpty())
                sql += QStringLiteral(
                    " UNION ALL SELECT h.sha256 FROM tests h WHERE h.sha256 >= :hfrom AND h.sha256 < :hto");
            sql += QLatin1Char(')');
        } else {
            // PostgreSQL's pg_trgm index serves this LIKE as it stands.
            pattern = folded;
            // The backslash is doubled first, so the escapes added for % and _ are not doubled
            // again: "50%_a" becomes "%50\%\_a%".
            pattern.replace(QLatin1String("\\"), QLatin1String("\\\\"))
                .replace(QLatin1String("%"), QLatin1String("\\%"))
                .replace(QLatin1String("_"), QLatin1String("\\_"));
            pattern = QLatin1Char('%') + pattern + QLatin1Char('%');
            sql += QStringLiteral(" AND (t.search_text LIKE :pattern ESCAPE '\\'");
            if (!hashFrom.isEmpty())
                sql += QStringLiteral(" OR (t.sha256 >= :hfrom AND t.sha256 < :hto)");
            sql += QLatin1Char(')');
        }
    }
    // Each condition added here has its bind below under the same test; the two lists must stay
    // paired.
    if (!f.serial.isEmpty())
        sql += QStringLiteral(" AND t.serial = :serial");
    if (f.model > 0)
        sql += QStringLiteral(" AND t.model = :model");
    if (f.from)
        sql += QStringLiteral(" AND t.start_time >= :from");
    if (f.to)
        sql += QStringLiteral(" AND t.start_time < :to");
    if (!f.verdict.isEmpty())
        sql += QStringLiteral(" AND t.verdict = :verdict");
    // The sort column comes from a fixed list, never from the filter's text; sha256 then breaks
    // ties, so rows with equal keys come in the same order each time.
    const char *column = "t.start_time";
    switch (f.sort) {
    case RecordingFilter::Sort::Start:
        column = "t.start_time";
        break;
    case RecordingFilter::Sort::Serial:
        column = "t.serial";
        break;
    case RecordingFilter::Sort::TestName:
        column = "t.test_name";
        break;
    case RecordingFilter::Sort::Model:
        column = "t.model";
        break;
    case RecordingFilter::Sort::Samples:
        column = "t.samples";
        break;
    case RecordingFilter::Sort::Verdict:
        column = "t.verdict";
        break;
    case RecordingFilter::Sort::Archived:
        column = "t.archived_at";
        break;
    }
    sql += QStringLiteral(" ORDER BY ") + QLatin1String(column) +
           (f.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")) + QStringLiteral(", t.sha256");
    // A negative limit returns all rows.
    if (f.limit >= 0)
        sql += QStringLiteral(" LIMIT :limit");

    // A query of its own rather than the cache, since its text changes with the filter.
    QSqlQuery q(QSqlDatabase::database(connection_, false));

    q.setForwardOnly(true);
    q.prepare(sql);
    if (!pattern.isEmpty())
        q.bindValue(QStringLiteral(":pattern"), pattern);
    if (!phrase.isEmpty())
        q.bindValue(QStringLiteral(":phrase"), phrase);
    if (!hashFrom.isEmpty()) {
        q.bindValue(QStringLiteral(":hfrom"), hashFrom);
        q.bindValue(QStringLiteral(":hto"), hashTo);
    }
    if (!f.serial.isEmpty())
        q.bindValue(QStringLiteral(":serial"), f.serial);
    if (f.model > 0)
        q.bindValue(QStringLiteral(":model"), f.model);
    if (f.from)
        q.bindValue(QStringLiteral(":from"), *f.from);
    if (f.to)
        q.bindValue(QStringLiteral(":to"), *f.to);
    if (!f.verdict.isEmpty())
        q.bindValue(QStringLiteral(":verdict"), f.verdict);
    if (f.limit >= 0)
        q.bindValue(QStringLiteral(":limit"), f.limit);
    if (!q.exec()) {
        setError(QStringLiteral("cannot search the library"), q.lastError());
        return out;
    }
    while (q.next())
        out.push_back(readTest(q));
    return out;
}

// Looks a test up by hash in any case, with its per-channel figures when it has a summary. No row
// gives nullopt with error_ untouched; a failed query gives nullopt with error_ set, so callers
// tell the two apart by error_.
std::optional<ArchivedRecording> Library::test(const QString &sha256) {
    Statement q(*this);
    q.prepare(QStringLiteral("SELECT ") + QLatin1String(kTestColumns) +
              QStringLiteral(" FROM tests t WHERE t.sha256 = :sha"));
    q.bindValue(QStringLiteral(":sha"), sha256.toLower());
    if (!q.exec()) {
        setError(QStringLiteral("cannot read the library"), q.lastError());
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    std::optional<ArchivedRecording> t = readTest(q);
    // The per-channel figures are read for one test only; a list of tests carries the verdict.
    if (t && t->summary) {
        // Preparing again finishes the first read before the second.
        q.prepare(QStringLiteral("SELECT channel, name, unit, minimum, maximum, mean FROM channel_summaries"
                                 " WHERE sha256 = :sha ORDER BY channel"));
        q.bindValue(QStringLiteral(":sha"), sha256.toLower());
        if (!q.exec()) {
            setError(QStringLiteral("cannot read the library"), q.lastError());
            return std::nullopt;
        }
        while (q.next())
            t->summary->channels.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                                            q.value(3).toDouble(), q.value(4).toDouble(),
                                            q.value(5).toDouble()});
    }
    return t;
}

// All tests of one logger, in ascending order.
std::vector<ArchivedRecording> Library::testsOfSerial(const QString &serial) {
    RecordingFilter f;
    f.serial = serial;
    f.descending = false;
    return findTests(f);
}

// The archived bytes of a hash, given out only while they still hash to it; a missing row and
// damaged bytes each give nullopt with a message of their own.
std::optional<QByteArray> Library::content(const QString &sha256) {
    Statement q(*this);
    q.prepare(QStringLiteral("SELECT content FROM blobs WHERE sha256 = :sha"));
    q.bindValue(QStringLiteral(":sha"), sha256.toLower());
    if (!q.exec()) {
        setError(QStringLiteral("cannot read the library"), q.lastError());
        return std::nullopt;
    }
    if (!q.next()) {
        error_ = QStringLiteral("%1 is not archived").arg(sha256);
        return std::nullopt;
    }
    QByteArray bytes = q.value(0).toByteArray();
    if (sha256Hex(bytes) != sha256.toLower()) {
        error_ = QStringLiteral("the archived copy of %1 is damaged").arg(sha256);
        return std::nullopt;
    }
    return bytes;
}

// Paths of these bytes recorded on this host, sorted; a failed query gives an empty list and
// leaves error_ as it was.
QStringList Library::knownPaths(const QString &sha256) {
    QStringList out;
    Statement q(*this);
    q.prepare(QStringLiteral("SELECT path FROM paths WHERE sha256 = :sha AND host = :host ORDER BY path"));
    q.bindValue(QStringLiteral(":sha"), sha256.toLower());
    q.bindValue(QStringLiteral(":host"), text(hostName()));
    if (q.exec())
        while (q.next())
            out << q.value(0).toString();
    return out;
}

// Adds an audit row on its own, outside archive's transaction; at of 0 or below means now, and an
// empty hash is stored as NULL.
bool Library::logEvent(const QString &kind, const QString &serial, const QString &sha256,
                       const QString &detail, qint64 at) {
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("INSERT INTO events (at, kind, serial, sha256, host, os_user, detail)"
                             " VALUES (:at, :kind, :serial, :sha, :host, :user, :detail)"));
    q.bindValue(QStringLiteral(":at"), at > 0 ? at : QDateTime::currentMSecsSinceEpoch());
    q.bindValue(QStringLiteral(":kind"), text(kind));
    q.bindValue(QStringLiteral(":serial"), text(serial));
    q.bindValue(QStringLiteral(":sha"),
                sha256.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(sha256));
    q.bindValue(QStringLiteral(":host"), text(hostName()));
    q.bindValue(QStringLiteral(":user"), text(osUserName()));
    q.bindValue(QStringLiteral(":detail"), text(detail));
    if (!q.exec())
        return setError(QStringLiteral("cannot record the event"), q.lastError());
    return true;
}

// The audit trail, newest first, narrowed to a serial and a hash when given; a negative limit
// returns every row, and id orders events of the same millisecond.
std::vector<LibraryEvent> Library::events(const QString &serial, const QString &sha256, int limit) {
    std::vector<LibraryEvent> out;
    QString sql =
        QStringLiteral("SELECT id, at, kind, serial, sha256, host, os_user, detail FROM events WHERE 1 = 1");
    if (!serial.isEmpty())
        sql += QStringLiteral(" AND serial = :serial");
    if (!sha256.isEmpty())
        sql += QStringLiteral(" AND sha256 = :sha");
    sql += QStringLiteral(" ORDER BY at DESC, id DESC");
    if (limit >= 0)
        sql += QStringLiteral(" LIMIT :limit");
    // Eight texts at most, so they are kept like the fixed ones.
    Statement q(*this);
    q.prepare(sql);
    if (!serial.isEmpty())
        q.bindValue(QStringLiteral(":serial"), text(serial));
    if (!sha256.isEmpty())
        q.bindValue(QStringLiteral(":sha"), sha256.toLower());
    if (limit >= 0)
        q.bindValue(QStringLiteral(":limit"), limit);
    if (!q.exec()) {
        setError(QStringLiteral("cannot read the audit trail"), q.lastError());
        return out;
    }
    while (q.next()) {
        LibraryEvent e;
        e.id = q.value(0).toLongLong();
        e.at = q.value(1).toLongLong();
        e.kind = q.value(2).toString();
        e.serial = q.value(3).toString();
        e.sha256 = q.value(4).toString();
        e.host = q.value(5).toString();
        e.osUser = q.value(6).toString();
        e.detail = q.value(7).toString();
        out.push_back(e);
    }
    return out;
}

// Says what the archive knows of these bytes at path. Incomplete bytes are only that, and bytes
// archived under any name are Archived. Otherwise rows at the same path on this host, or with the
// same file name anywhere, are read newest archive first: one of the same test makes the file
// Differs, preferring the exact path, and none leaves Unknown.
FileCheck Library::checkBytes(const QString &path, const QString &sha, const RecordingIndex *ix) {
    FileCheck c;
    c.path = path;
    c.sha256 = sha;
    if (ix && ix->incomplete()) {
        c.status = FileCheck::Status::Incomplete;
        c.detail = incompleteText(*ix);
        return c;
    }
    // Bytes archived under any name are an untouched copy of some test.
    if (std::optional<ArchivedRecording> t = test(sha)) {
        c.status = FileCheck::Status::Archived;
        c.archived = *t;
        return c;
    }
    Statement q(*this);
    q.prepare(QStringLiteral("SELECT p.host, p.path, ") + QLatin1String(kTestColumns) +
              QStringLiteral(" FROM paths p JOIN tests t ON t.sha256 = p.sha256"
                             " WHERE (p.host = :host AND p.path = :path) OR p.file_name = :name"
                             " ORDER BY t.archived_at DESC"));
    q.bindValue(QStringLiteral(":host"), text(hostName()));
    q.bindValue(QStringLiteral(":path"), text(path));
    q.bindValue(QStringLiteral(":name"), text(QFileInfo(path).fileName()));
    if (!q.exec()) {
        setError(QStringLiteral("cannot read the library"), q.lastError());
        return c;
    }
    std::optional<ArchivedRecording> samePath, sameName;
    const QString host = hostName();
    while (q.next()) {
        const bool exact = q.value(0).toString() == host && q.value(1).toString() == path;
        const ArchivedRecording t = readTest(q, 2);
        // Archived by another writer since the look-up above: the same bytes, not a change.
        if (t.sha256 == sha) {
            c.status = FileCheck::Status::Archived;
            c.archived = t;
            return c;
        }
        // The same test as the unsaved-readings rule names it: the logger and the first sample.
        // Another test that merely shares a path or a common name is not a changed copy; bytes
        // that are no record file at an archived path may be one.
        const bool sameTest = ix ? t.serial == ix->serial && t.startTime == ix->startTime : exact;
        // E.g. new bytes of logger S whose test starts at T, beside an archived row for S and T at
        // the same path, differ; a row of another logger under the same name is passed over.
        // Without an index only the exact path counts.
        if (!sameTest)
            continue;
        // The newest row at the exact path wins; a later exact row can still fill sameName.
        if (exact && !samePath)
            samePath = t;
        else if (!sameName)
            sameName = t;
    }
    if (samePath || sameName) {
        c.status = FileCheck::Status::Differs;
        c.archived = samePath ? *samePath : *sameName;
    } else
        c.status = FileCheck::Status::Unknown;
    return c;
}

// Checks bytes already read. NotRecord is given only when they are no record file and nothing in
// the archive matched, so such bytes at an archived path still show as Differs.
FileCheck Library::checkFile(const QString &path, const QByteArray &bytes) {
    const QString file = absolutePath(path);
    const std::optional<RecordingIndex> ix = indexRecordBytes(bytes);
    FileCheck c = checkBytes(file, sha256Hex(bytes), ix ? &*ix : nullptr);
    if (!ix && c.status == FileCheck::Status::Unknown)
        c.status = FileCheck::Status::NotRecord;
    return c;
}

// Reads the file whole by its bytes; any failure, including a file past the size limit, is
// Unreadable.
FileCheck Library::checkFile(const QString &path) {
    const std::string file = absoluteBytes(pathBytes(path));
    QByteArray bytes;
    if (readWholeFile(file, bytes) != ReadStatus::Ok) {
        FileCheck c;
        c.path = displayPath(file);
        c.status = FileCheck::Status::Unreadable;
        return c;
    }
    return checkFile(displayPath(file), bytes);
}

// An empty dir checks every path archived from this host; a failed look-up gives an empty list
// with the reason in error_.
std::vector<FileCheck> Library::verifyFiles(const QString &dir) {
    if (!dir.isEmpty())
        return verifyFolder(pathBytes(dir));
    std::vector<FileCheck> out;
    const std::optional<QStringList> files = pathsSeenHere();
    if (files)
        for (const QString &f : *files)
            out.push_back(checkFile(f));
    return out;
}

std::optional<QStringList> Library::pathsSeenHere() {
    Statement q(*this);
    q.prepare(QStringLiteral("SELECT path FROM paths WHERE host = :host"));
    q.bindValue(QStringLiteral(":host"), text(hostName()));
    if (!q.exec()) {
        setError(QStringLiteral("cannot read the library"), q.lastError());
        return std::nullopt;
    }
    QStringList files;
    while (q.next())
        files << q.value(0).toString();
    files.sort();
    return files;
}

// Checks every record file under dir, then each path archived from this host inside dir that is no
// longer among them, and sorts all by display path.
std::vector<FileCheck> Library::verifyFolder(const std::string &dir) {
    std::vector<FileCheck> out;
    QSet<QString> seen;
    for (const std::string &f : recordFilesUnder(dir)) {
        out.push_back(checkFile(displayPath(f)));
        seen.insert(out.back().path);
    }
    // Files archived from here and since deleted or moved away are differences too.
    const QString prefix = displayPath(absoluteBytes(dir)) + QLatin1Char('/');
    const std::optional<QStringList> known = pathsSeenHere();
    if (!known)
        return out;
    for (const QString &f : *known)
        if (f.startsWith(prefix) && !seen.contains(f))
            out.push_back(checkFile(f));
    // Files found on disk and archived paths no longer there are merged into one order by path
    // text.
    std::stable_sort(out.begin(), out.end(),
                     [](const FileCheck &a, const FileCheck &b) { return a.path < b.path; });
    return out;
}

// Reads every blob whole and lists the hashes whose bytes no longer match them, compared with the
// stored key as text.
QStringList Library::damagedBlobs() {
    QStringList out;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT sha256, content FROM blobs ORDER BY sha256"))) {
        setError(QStringLiteral("cannot read the library"), q.lastError());
        return out;
    }
    while (q.next())
        if (sha256Hex(q.value(1).toByteArray()) != q.value(0).toString())
            out << q.value(0).toString();
    return out;
}

} // namespace vl
