// The folder each kind of save last wrote to, kept in the settings store, so that the next save
// of that kind, in this run or a later one, starts there rather than in a fixed folder.
#pragma once

#include <QString>

class QSettings;

namespace vl {

// Settings keys of the remembered folders.
inline constexpr const char *kRecordFolderKey = "SAVE/RecordFolder";
inline constexpr const char *kReportFolderKey = "SAVE/ReportFolder";
inline constexpr const char *kReadingsFolderKey = "SAVE/ReadingsFolder";

// `name` in the folder remembered under key while that folder exists, else in fallbackFolder.
// Without a store, always in fallbackFolder.
QString savePathIn(const QSettings *store, const char *key, const QString &fallbackFolder,
                   const QString &name);
// Remembers the folder of a file just written.
void rememberSaveFolder(QSettings *store, const char *key, const QString &writtenPath);

} // namespace vl
