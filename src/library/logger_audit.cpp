#include "library/logger_audit.h"

#include <QFile>

#include <algorithm>

namespace vl {

namespace {

// Record files are far below this; a larger file is not one and is not read whole.
constexpr qint64 kRecordReadLimit = 1 << 20;

} // namespace

QString loggerSerial(const MeterParam &block) {
    const char *p = reinterpret_cast<const char *>(block.serialNumber);
    return QString::fromLatin1(p, static_cast<int>(qstrnlen(p, sizeof block.serialNumber))).trimmed();
}

int archivedReadings(Library &lib, const QString &serial, qint64 firstSample) {
    int most = 0;
    for (const ArchivedRecording &t : lib.testsOfSerial(serial))
        if (t.startTime == firstSample)
            most = std::max(most, t.samples);
    return most;
}

ArchiveResult archiveDownload(Library &lib, const QString &path, const QString &serial) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ArchiveResult r;
        r.error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return r;
    }
    return lib.archive(f.read(kRecordReadLimit), QString::fromLatin1(event::kDownload), path, serial);
}

bool logCopyWritten(Library &lib, const char *kind, const QString &recordPath, const QString &written) {
    QFile f(recordPath);
    QString serial, sha;
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = f.read(kRecordReadLimit);
        const ArchiveResult r = lib.archive(bytes, QString::fromLatin1(event::kImport), recordPath);
        serial = r.index.serial;
        if (r.ok || r.differs)
            sha = r.index.sha256;
    }
    return lib.logEvent(QString::fromLatin1(kind), serial, sha, written);
}

} // namespace vl
