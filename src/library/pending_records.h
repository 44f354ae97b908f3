// What a front end could not record in the library while it was away, read-only or refusing
// writes: kept in a file (so a restart loses none of it) and written later, in order, with
// the times at which it happened.
#pragma once

#include <QByteArray>
#include <QString>

#include <deque>
#include <vector>

namespace vl {

class Library;

struct PendingRecord {
    enum class Op { Archive, Event };
    Op op = Op::Event;
    qint64 at = 0;    // when it happened, ms since 1970 UTC
    QString kind;     // Archive: the source (event::kDownload, event::kImport); Event: its kind
    QString path;     // Archive: the file's path; Event: the detail
    QString serial;   // the logger's serial
    QString sha256;   // Event: the test it concerns, if any
    QByteArray bytes; // Archive: the file's bytes as they were then
};

class PendingRecords {
  public:
    // Reads what file holds. Lines that cannot be read are kept in file + ".unreadable" and
    // named by loadError().
    explicit PendingRecords(const QString &file);

    bool isEmpty() const { return queue_.empty(); }
    int size() const { return static_cast<int>(queue_.size()); }
    QString loadError() const { return loadError_; }

    // Records `records` in lib (none: the library cannot be opened) behind those that wait.
    // What the library refuses, and all that follows it, waits in the file. True when all
    // were recorded now; else error says why.
    bool record(Library *lib, const std::vector<PendingRecord> &records, QString &error);
    // Writes the waiting records; true when none is left.
    bool writeInto(Library &lib, QString &error);

  private:
    bool save(QString &error);
    // False (with error) when the library's database failed; a file it refuses as such (not a
    // record, differs from the archive) is done with.
    static bool write(Library &lib, const PendingRecord &r, QString &error);

    QString file_;
    QString loadError_;
    std::deque<PendingRecord> queue_;
};

} // namespace vl
