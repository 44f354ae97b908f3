// What the window and the command-line tool record in the library when they change a logger
// or write a copy of a test, and what the library knows of a logger's readings. Both front
// ends call these, so a command leaves the same trace whichever one ran it.
#pragma once

#include "library/library.h"
#include "model/meter_param.h"

#include <QString>

namespace vl {

// The logger's serial as the library keeps it (blank padding trimmed).
QString loggerSerial(const MeterParam &block);

// The most readings an archived test of this logger and first sample (logger seconds) holds;
// 0 when none is archived or the library cannot be read.
int archivedReadings(Library &lib, const QString &serial, qint64 firstSample);

// A record file saved from a download: archived as a download, which records the event.
ArchiveResult archiveDownload(Library &lib, const QString &path, const QString &serial);

// A copy of the test in recordPath was written to `written` (kind: event::kExport or
// event::kReport). The test is archived first when the library does not hold it yet.
bool logCopyWritten(Library &lib, const char *kind, const QString &recordPath, const QString &written);

} // namespace vl
