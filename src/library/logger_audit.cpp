/*
 * Shared helpers that let both front ends record logger activity in the library the same way:
 * reading a logger's serial, finding the most readings archived for one test start, archiving a
 * saved download, and logging a written copy.
 */
#include "library/logger_audit.h"

#include <QFile>

#include <algorithm>

namespace vl {

QString loggerSerial(const MeterParam &block) {
    // The serial field need not end in a zero byte, so qstrnlen keeps the read within the field.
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
    // On an open failure only the error is set; nothing is archived.
    if (!f.open(QIODevice::ReadOnly)) {
        ArchiveResult r;
        r.error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return r;
    }
    return lib.archive(f.readAll(), QString::fromLatin1(event::kDownload), path, serial);
}

bool logCopyWritten(Library &lib, const char *kind, const QString &recordPath, const QString &written) {
    // Archived as an open archives it, so the event names the test's serial and bytes.
    const ArchiveResult r = lib.importFile(recordPath);
    // The test's hash goes with the event only when the archive call reports ok or differs;
    // otherwise the event carries an empty hash.
    return lib.logEvent(QString::fromLatin1(kind), r.index.serial,
                        r.ok || r.differs ? r.index.sha256 : QString(), written);
}

} // namespace vl
