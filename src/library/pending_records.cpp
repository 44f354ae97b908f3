/*
 * Keeps the records the library could not take, saved as one compact JSON object per line so a
 * restart loses none. The constructor loads the file and sets aside lines it cannot read. record()
 * first drains the waiting queue through writeInto(), then writes the new records. save() rewrites
 * the file from the queue, or removes the file when the queue is empty. Writing stops at the first
 * failure, so records always stay behind the ones that came before them.
 */
#include "library/pending_records.h"

#include "library/library.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace vl {

namespace {

// The bytes are stored only for Archive, as base64, so each record fits on one text line.
QJsonObject toJson(const PendingRecord &r) {
    QJsonObject o;
    o[QStringLiteral("op")] =
        r.op == PendingRecord::Op::Archive ? QStringLiteral("archive") : QStringLiteral("event");
    // Milliseconds fit a double exactly.
    o[QStringLiteral("at")] = static_cast<double>(r.at);
    o[QStringLiteral("kind")] = r.kind;
    o[QStringLiteral("path")] = r.path;
    o[QStringLiteral("serial")] = r.serial;
    o[QStringLiteral("sha256")] = r.sha256;
    if (r.op == PendingRecord::Op::Archive)
        o[QStringLiteral("bytes")] = QString::fromLatin1(r.bytes.toBase64());
    return o;
}

// Rejects any line without a known op, with broken base64, or with no time or kind.
bool fromJson(const QByteArray &line, PendingRecord &r) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    const QString op = o.value(QStringLiteral("op")).toString();
    if (op != QLatin1String("archive") && op != QLatin1String("event"))
        return false;
    r.op = op == QLatin1String("archive") ? PendingRecord::Op::Archive : PendingRecord::Op::Event;
    r.at = static_cast<qint64>(o.value(QStringLiteral("at")).toDouble());
    r.kind = o.value(QStringLiteral("kind")).toString();
    r.path = o.value(QStringLiteral("path")).toString();
    r.serial = o.value(QStringLiteral("serial")).toString();
    r.sha256 = o.value(QStringLiteral("sha256")).toString();
    if (r.op == PendingRecord::Op::Archive) {
        const auto decoded = QByteArray::fromBase64Encoding(
            o.value(QStringLiteral("bytes")).toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return false;
        r.bytes = *decoded;
    }
    return r.at > 0 && !r.kind.isEmpty();
}

} // namespace

// A missing file means an empty queue and no error. A file that cannot be read leaves the queue
// empty and sets loadError_.
PendingRecords::PendingRecords(const QString &file) : file_(file) {
    QFile f(file);
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly)) {
        loadError_ = QStringLiteral("cannot read %1: %2").arg(file, f.errorString());
        return;
    }
    QByteArray unreadable;
    int bad = 0;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        // readLine() keeps the newline, so blank lines are only spotted after trimming.
        if (line.trimmed().isEmpty())
            continue;
        PendingRecord r;
        if (fromJson(line, r))
            queue_.push_back(std::move(r));
        else {
            unreadable += line;
            ++bad;
        }
    }
    if (bad > 0) {
        // Kept for a person to look at; the readable records go on.
        QFile aside(file + QStringLiteral(".unreadable"));
        if (aside.open(QIODevice::Append))
            aside.write(unreadable);
        loadError_ = QStringLiteral("%1: %2 lines could not be read; they were kept in %1.unreadable")
                         .arg(file)
                         .arg(bad);
        // Rewrites the file with only the readable records, so the same bad lines are not set
        // aside again on the next load. The outcome of this save is not reported.
        QString ignored;
        save(ignored);
    }
}

bool PendingRecords::save(QString &error) {
    if (queue_.empty()) {
        if (QFile::exists(file_) && !QFile::remove(file_)) {
            error = QStringLiteral("cannot remove %1").arg(file_);
            return false;
        }
        return true;
    }
    // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failed
    // write leaves the previous file whole.
    QSaveFile f(file_);
    if (!f.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("cannot write %1: %2").arg(file_, f.errorString());
        return false;
    }
    for (const PendingRecord &r : queue_)
        f.write(QJsonDocument(toJson(r)).toJson(QJsonDocument::Compact) + '\n');
    if (!f.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(file_, f.errorString());
        return false;
    }
    return true;
}

bool PendingRecords::write(Library &lib, const PendingRecord &r, QString &error) {
    if (r.op == PendingRecord::Op::Archive) {
        // Only a database failure keeps an archive record waiting. Any other refusal counts as
        // done, so it is dropped and cannot block the records behind it.
        const ArchiveResult a = lib.archive(r.bytes, r.kind, r.path, r.serial, r.at);
        if (a.databaseFailed) {
            error = a.error;
            return false;
        }
        return true;
    }
    if (!lib.logEvent(r.kind, r.serial, r.sha256, r.path, r.at)) {
        error = lib.lastError();
        return false;
    }
    return true;
}

bool PendingRecords::writeInto(Library &lib, QString &error) {
    bool written = true;
    while (!queue_.empty()) {
        // Read-only is checked before every record, because the library can become read-only while
        // the queue drains.
        if (lib.isReadOnly()) {
            error = QStringLiteral("the library %1 can only be read: %2")
                        .arg(lib.displayUrl(), lib.readOnlyReason());
            written = false;
            break;
        }
        if (!write(lib, queue_.front(), error)) {
            written = false;
            break;
        }
        queue_.pop_front();
    }
    // Saved even after a failure, so records already written and popped are not written a second
    // time.
    QString saveError;
    // A save error replaces error only when every write worked; otherwise the write error is kept.
    if (!save(saveError) && written) {
        error = saveError;
        return false;
    }
    return written;
}

bool PendingRecords::record(Library *lib, const std::vector<PendingRecord> &records, QString &error) {
    size_t done = 0;
    // New records are written only when the whole queue drained first, which keeps the order. If
    // lib is null or the drain fails, done stays 0 and every new record waits.
    if (lib && writeInto(*lib, error))
        for (; done < records.size(); ++done)
            if (!write(*lib, records[done], error))
                break;
    if (!lib && error.isEmpty())
        error = QStringLiteral("the library cannot be opened");
    // For example, with three records where the second fails, done is 1, and records 1 and 2 are
    // added to the queue.
    if (done == records.size())
        return true;
    queue_.insert(queue_.end(), records.begin() + static_cast<std::ptrdiff_t>(done), records.end());
    QString saveError;
    // A save error is added to the earlier error instead of replacing it.
    if (!save(saveError))
        error += QStringLiteral("; ") + saveError;
    return false;
}

} // namespace vl
