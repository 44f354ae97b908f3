/*
 * Moves AppSettings and the recent-file list to and from a QSettings store, one group at a time.
 * Loading starts from each field's default, keeps a stored value only when it converts, and then
 * clamps or floors the values that have limits. Saving writes the fields back but skips an unset
 * window position, an empty geometry and an empty export folder, so the values stored earlier
 * remain. The recent list holds paths newest first, without duplicates.
 */
#include "app/app_settings.h"

#include "model/recording_statistics.h"

#include <QFileInfo>

#include <algorithm>

namespace vl {

namespace {

// A missing key returns the fallback, and a stored value that fails toInt also gives the fallback.
int readInt(QSettings &store, const char *key, int fallback) {
    bool ok = false;
    int v = store.value(QLatin1String(key), fallback).toInt(&ok);
    return ok ? v : fallback;
}

} // namespace

AppSettings loadSettings(QSettings &store) {
    AppSettings s;
    store.beginGroup("WINSIZE");
    s.cx = readInt(store, "Cx", s.cx);
    s.cy = readInt(store, "Cy", s.cy);
    s.x = readInt(store, "X", s.x);
    s.y = readInt(store, "Y", s.y);
    s.maximized = readInt(store, "Maximized", 0) != 0;
    s.geometry = store.value("Geometry").toByteArray();
    store.endGroup();
    store.beginGroup("READPARAM");
    s.devType = readInt(store, "DevType", s.devType);
    // The Interval box offers 1 to 5 seconds; a value beyond them would leave it blank.
    s.readParamInterval = std::clamp(readInt(store, "ReadParamInterval", s.readParamInterval),
                                     kShortestReadInterval, kLongestReadInterval);
    store.endGroup();
    // A user who turned automatic reading off last time still gets live readings now.
    s.enAutoReadParam = 1;
    store.beginGroup("TREND");
    s.trendPos = readInt(store, "TrendPos", s.trendPos);
    store.endGroup();
    store.beginGroup("RECORD");
    s.maxN = readInt(store, "MaxN", s.maxN);
    // A stored 1000 reads as 14400; larger values pass unchanged.
    if (s.maxN < kMaxNFloor)
        s.maxN = kMaxNFloor;
    s.datRecFile = store.value("DatRecFile", QString()).toString();
    store.endGroup();
    store.beginGroup("SUMMARY");
    bool ok = false;
    const double dh = store.value("MktDeltaH", s.mktDeltaH).toDouble(&ok);
    // A value that is not a number, or one that validMktActivationEnergy rejects, leaves the
    // default 83.144.
    if (ok && validMktActivationEnergy(dh))
        s.mktDeltaH = dh;
    store.endGroup();
    s.exportFolder = store.value("EXPORT/Folder", QString()).toString();
    return s;
}

void saveSettings(QSettings &store, const AppSettings &s) {
    store.beginGroup("WINSIZE");
    store.setValue("Cx", s.cx);
    store.setValue("Cy", s.cy);
    // The position is written only when both coordinates are set, so a window that was never
    // placed keeps the last stored position.
    if (s.x != kNoPosition && s.y != kNoPosition) {
        store.setValue("X", s.x);
        store.setValue("Y", s.y);
    }
    store.setValue("Maximized", s.maximized ? 1 : 0);
    if (!s.geometry.isEmpty())
        store.setValue("Geometry", s.geometry);
    store.endGroup();
    store.beginGroup("READPARAM");
    store.setValue("DevType", s.devType);
    store.setValue("ReadParamInterval", s.readParamInterval);
    store.setValue("EnAutoReadParam", s.enAutoReadParam);
    store.endGroup();
    store.beginGroup("TREND");
    store.setValue("TrendPos", s.trendPos);
    store.endGroup();
    store.beginGroup("RECORD");
    store.setValue("MaxN", s.maxN);
    store.setValue("DatRecFile", s.datRecFile);
    store.endGroup();
    store.beginGroup("SUMMARY");
    store.setValue("MktDeltaH", s.mktDeltaH);
    store.endGroup();
    if (!s.exportFolder.isEmpty())
        store.setValue("EXPORT/Folder", s.exportFolder);
}

void RecentFileList::load(QSettings &store) {
    entries_.clear();
    store.beginGroup("Recent File List");
    for (int i = 1; i <= kRecentFileCount; ++i) {
        QString path = store.value(QStringLiteral("File%1").arg(i)).toString();
        if (!path.isEmpty() && !entries_.contains(path))
            entries_.append(path);
    }
    store.endGroup();
}

void RecentFileList::save(QSettings &store) const {
    store.beginGroup("Recent File List");
    // Clearing the group first drops FileN keys beyond the current count, for example File7 and
    // File8 after the list shrinks to six.
    store.remove("");
    for (int i = 0; i < entries_.size(); ++i)
        store.setValue(QStringLiteral("File%1").arg(i + 1), entries_[i]);
    store.endGroup();
}

void RecentFileList::add(const QString &path) {
    // Storing absolute paths makes one entry of a file opened through two relative paths. Adding a
    // path that is already listed moves it to the front.
    QString full = QFileInfo(path).absoluteFilePath();
    entries_.removeAll(full);
    entries_.prepend(full);
    while (entries_.size() > kRecentFileCount)
        entries_.removeLast();
}

void RecentFileList::remove(const QString &path) {
    entries_.removeAll(path);
    // Both the path as given and its absolute form are removed, because add stores absolute paths
    // but load keeps stored paths as they are.
    entries_.removeAll(QFileInfo(path).absoluteFilePath());
}

} // namespace vl
