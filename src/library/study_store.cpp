/*
 * Keeps studies in the record library's database: archiveMembers first turns each member's file
 * into an archived test named by its hash, then save writes the study's JSON and one row per
 * member in a single transaction, together with an audit event. list and find read those rows back
 * with a member count. Every public method except libraryArchiveLookup clears error_ first and
 * reports failure through fail, so lastError describes only the latest call.
 */
#include "library/study_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace vl {

namespace {

// An absent value becomes a null QVariant of int type, so the column is bound as SQL NULL rather
// than as zero.
QVariant optionalInt(const std::optional<int> &v) {
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<int>());
}

// The number is 1-based for people to read, so index 0 reads "member 1 (label)"; save stores the
// 0-based index.
QString memberName(size_t index, const StudyMember &m) {
    return QStringLiteral("member %1 (%2)").arg(index + 1).arg(QString::fromStdString(m.label()));
}

} // namespace

// Returns false so callers can write "return fail(...)"; with an empty why, the message is just
// what.
bool StudyStore::fail(const QString &what, const QString &why) {
    error_ = why.isEmpty() ? what : what + QStringLiteral(": ") + why;
    return false;
}

// Stops at the first failing member, but members before it keep their new hash in d.
bool StudyStore::archiveMembers(StudyDefinition &d, const QString &studyDir) {
    error_.clear();
    for (size_t i = 0; i < d.members.size(); ++i) {
        StudyMember &m = d.members[i];
        // A member that already names a hash is only checked against the archive; its file is not
        // read.
        if (!m.sha256.empty()) {
            if (!library_.test(QString::fromStdString(m.sha256)))
                return fail(
                    memberName(i, m),
                    QStringLiteral("no archived test has the hash %1").arg(QString::fromStdString(m.sha256)));
            continue;
        }
        // The folder is converted with QFile::encodeName, so the path matches the local filename
        // encoding that studyMemberPath joins against.
        const QString path =
            QString::fromStdString(studyMemberPath(m, QFile::encodeName(studyDir).toStdString()));
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return fail(memberName(i, m), QStringLiteral("cannot open %1").arg(path));
        const QByteArray bytes = f.readAll();
        // The archive records an import event with the file's absolute path as its source.
        const ArchiveResult a =
            library_.archive(bytes, QString::fromLatin1(event::kImport), QDir(path).absolutePath());
        if (!a.ok)
            return fail(memberName(i, m),
                        a.error.isEmpty() ? QStringLiteral("%1 was not archived").arg(path) : a.error);
        m.sha256 = a.index.sha256.toStdString();
        // Once the file field is cleared, the file name survives only as the position label,
        // unless the study already gave one.
        if (m.position.empty())
            m.position = m.file; // keep the name the study gave it
        m.file.clear();
    }
    return true;
}

// Every member must already carry a hash, so archiveMembers has to run first.
StudyStore::Saved StudyStore::save(const StudyDefinition &d) {
    error_.clear();
    for (size_t i = 0; i < d.members.size(); ++i)
        if (d.members[i].sha256.empty()) {
            fail(memberName(i, d.members[i]), QStringLiteral("is not archived"));
            return Saved::Failed;
        }
    const QString name = QString::fromStdString(d.name);
    const QString json = QString::fromStdString(studyDefinitionJson(d));
    // Passing false does not open the connection: it must be the one the library already opened
    // under its connection name.
    QSqlDatabase db = QSqlDatabase::database(library_.connectionName(), false);
    if (!db.transaction()) {
        fail(QStringLiteral("cannot store the study"), db.lastError().text());
        return Saved::Failed;
    }
    // Records the query's error and rolls back, so every failing step below leaves the database as
    // it was.
    auto abort = [&](const QSqlQuery &q) {
        fail(QStringLiteral("cannot store the study %1").arg(name), q.lastError().text());
        db.rollback();
        return Saved::Failed;
    };
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT definition FROM studies WHERE name = :name"));
    q.bindValue(QStringLiteral(":name"), name);
    if (!q.exec())
        return abort(q);
    const bool exists = q.next();
    // An identical stored definition ends the call with no write and no audit event, so changed_at
    // stays untouched.
    if (exists && q.value(0).toString() == json) {
        db.rollback();
        return Saved::Unchanged;
    }
    // Releases the SELECT's result before the same query object is prepared again.
    q.finish();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // An update keeps created_at. An insert sets created_at and changed_at to the same now, bound
    // under two names.
    if (exists) {
        q.prepare(QStringLiteral("UPDATE studies SET definition = :def, changed_at = :at, host = :host,"
                                 " os_user = :user WHERE name = :name"));
    } else {
        q.prepare(
            QStringLiteral("INSERT INTO studies (name, definition, created_at, changed_at, host, os_user)"
                           " VALUES (:name, :def, :at, :at2, :host, :user)"));
        q.bindValue(QStringLiteral(":at2"), now);
    }
    q.bindValue(QStringLiteral(":name"), name);
    q.bindValue(QStringLiteral(":def"), json);
    q.bindValue(QStringLiteral(":at"), now);
    q.bindValue(QStringLiteral(":host"), Library::hostName());
    q.bindValue(QStringLiteral(":user"), Library::osUserName());
    if (!q.exec())
        return abort(q);
    // Member rows are replaced wholesale, so a study that shrinks loses its old rows. Indices are
    // 0-based, in definition order.
    q.prepare(QStringLiteral("DELETE FROM study_members WHERE study = :name"));
    q.bindValue(QStringLiteral(":name"), name);
    if (!q.exec())
        return abort(q);
    for (size_t i = 0; i < d.members.size(); ++i) {
        const StudyMember &m = d.members[i];
        q.prepare(
            QStringLiteral("INSERT INTO study_members (study, member_index, sha256, position_label, grid_row,"
                           " grid_column, grid_level, value_offset)"
                           " VALUES (:study, :member, :sha, :position, :row, :column, :level, :offset)"));
        q.bindValue(QStringLiteral(":study"), name);
        q.bindValue(QStringLiteral(":member"), static_cast<int>(i));
        q.bindValue(QStringLiteral(":sha"), QString::fromStdString(m.sha256));
        q.bindValue(QStringLiteral(":position"), QString::fromStdString(m.position));
        q.bindValue(QStringLiteral(":row"), optionalInt(m.row));
        q.bindValue(QStringLiteral(":column"), optionalInt(m.column));
        q.bindValue(QStringLiteral(":level"), optionalInt(m.level));
        q.bindValue(QStringLiteral(":offset"), m.offset);
        if (!q.exec())
            return abort(q);
    }
    // The audit event is written before commit: if it fails, the study changes are rolled back
    // too.
    if (!library_.logEvent(QString::fromLatin1(exists ? event::kStudyChanged : event::kStudyCreated),
                           QString(), QString(), name)) {
        fail(QStringLiteral("cannot store the study %1").arg(name), library_.lastError());
        db.rollback();
        return Saved::Failed;
    }
    if (!db.commit()) {
        fail(QStringLiteral("cannot store the study %1").arg(name), db.lastError().text());
        db.rollback();
        return Saved::Failed;
    }
    return exists ? Saved::Changed : Saved::Created;
}

// On failure the result is empty, like a library with no studies; only a non-empty lastError tells
// the two apart.
std::vector<StoredStudy> StudyStore::list() {
    error_.clear();
    std::vector<StoredStudy> out;
    QSqlQuery q(QSqlDatabase::database(library_.connectionName(), false));
    // Forward-only, since each row is read once, in name order.
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT s.name, s.definition, s.created_at, s.changed_at, s.host, s.os_user,"
                               " (SELECT COUNT(*) FROM study_members m WHERE m.study = s.name)"
                               " FROM studies s ORDER BY s.name"))) {
        fail(QStringLiteral("cannot list the studies"), q.lastError().text());
        return out;
    }
    while (q.next()) {
        StoredStudy s;
        s.name = q.value(0).toString();
        s.definition = q.value(1).toString();
        s.createdAt = q.value(2).toLongLong();
        s.changedAt = q.value(3).toLongLong();
        s.host = q.value(4).toString();
        s.osUser = q.value(5).toString();
        s.members = q.value(6).toInt();
        out.push_back(std::move(s));
    }
    return out;
}

// nullopt means either no study of that name or a failed query; lastError stays empty in the first
// case.
std::optional<StoredStudy> StudyStore::find(const QString &name) {
    error_.clear();
    QSqlQuery q(QSqlDatabase::database(library_.connectionName(), false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT s.name, s.definition, s.created_at, s.changed_at, s.host, s.os_user,"
                             " (SELECT COUNT(*) FROM study_members m WHERE m.study = s.name)"
                             " FROM studies s WHERE s.name = :name"));
    q.bindValue(QStringLiteral(":name"), name);
    if (!q.exec()) {
        fail(QStringLiteral("cannot read the study %1").arg(name), q.lastError().text());
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    StoredStudy s;
    s.name = q.value(0).toString();
    s.definition = q.value(1).toString();
    s.createdAt = q.value(2).toLongLong();
    s.changedAt = q.value(3).toLongLong();
    s.host = q.value(4).toString();
    s.osUser = q.value(5).toString();
    s.members = q.value(6).toInt();
    return s;
}

bool StudyStore::logReported(const QString &name, const QString &detail) {
    // The audit entry reads "name: detail", or just the name when detail is empty.
    if (!library_.logEvent(QString::fromLatin1(event::kStudyReported), QString(), QString(),
                           detail.isEmpty() ? name : name + QStringLiteral(": ") + detail))
        return fail(QStringLiteral("cannot record the report"), library_.lastError());
    return true;
}

// The function returned holds library by reference, so it must not be called after the Library is
// gone.
StudyArchiveLookup libraryArchiveLookup(Library &library) {
    return [&library](const std::string &sha, std::vector<uint8_t> &bytes, std::string &error) {
        const QString hash = QString::fromStdString(sha);
        // The archive is checked first to give a specific message for an unknown hash; a failure
        // while reading the content reports the library's own error.
        if (!library.test(hash)) {
            error = "no archived test has the hash " + sha;
            return false;
        }
        const std::optional<QByteArray> b = library.content(hash);
        if (!b) {
            error = library.lastError().toStdString();
            return false;
        }
        bytes.assign(b->begin(), b->end());
        return true;
    };
}

} // namespace vl
