/*
 * Looks up the folder last remembered under a settings key and rejects it if it is no longer a
 * directory. It also records the folder of each file written.
 */
#include "controls/save_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace vl {

QString savePathIn(const QSettings *store, const char *key, const QString &fallbackFolder,
                   const QString &name) {
    const QString last = store ? store->value(QLatin1String(key)).toString() : QString();
    // A folder since removed or unmounted would open the dialog somewhere unrelated.
    const QString folder = !last.isEmpty() && QFileInfo(last).isDir() ? last : fallbackFolder;
    // With neither a usable remembered folder nor a fallback, the bare name is returned unchanged.
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

void rememberSaveFolder(QSettings *store, const char *key, const QString &writtenPath) {
    if (store && !writtenPath.isEmpty())
        store->setValue(QLatin1String(key), QFileInfo(writtenPath).absolutePath());
}

} // namespace vl
