// The persistent settings of the application and the recent-file list, kept in a
// QSettings store (an ini file under ~/.config on Linux) with the sections and value
// names the settings have always had.
#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>

namespace vl {

// The store the application uses: organisation "Fennick", application "QD_ENU".
constexpr const char *kSettingsOrganization = "Fennick";
constexpr const char *kSettingsApplication = "QD_ENU";

// The largest record count setting is never stored below this.
constexpr int kMaxNFloor = 14400;
constexpr int kRecentFileCount = 8;
// The automatic reading interval, seconds.
constexpr int kShortestReadInterval = 1;
constexpr int kLongestReadInterval = 5;

// The window manager places a window whose position was never stored.
constexpr int kNoPosition = -32768;

struct AppSettings {
    // The main window's inner size, top-left corner and state when it is not maximised; the
    // size is what resize() takes, so a start gives back exactly what the last exit stored.
    int cx = 1000;          // WINSIZE/Cx
    int cy = 700;           // WINSIZE/Cy
    int x = kNoPosition;    // WINSIZE/X
    int y = kNoPosition;    // WINSIZE/Y
    bool maximized = false; // WINSIZE/Maximized
    // The same, as the window system gave it (QWidget::saveGeometry): with the frame, so a
    // start puts the window back to the pixel. Empty until the first exit.
    QByteArray geometry;       // WINSIZE/Geometry
    int devType = 6;           // READPARAM/DevType
    int readParamInterval = 1; // READPARAM/ReadParamInterval, seconds
    int enAutoReadParam = 1;   // READPARAM/EnAutoReadParam, forced on at every start
    int trendPos = 1;          // TREND/TrendPos, 0 horizontal, 1 vertical
    int maxN = 432000;         // RECORD/MaxN
    QString datRecFile;        // RECORD/DatRecFile
    double mktDeltaH = 83.144; // SUMMARY/MktDeltaH, kJ/mol; out-of-range values read as the default
    QString exportFolder;      // EXPORT/Folder: where the last export went
};

// Reads every value with its default, turns automatic reading on and floors MaxN.
AppSettings loadSettings(QSettings &store);
void saveSettings(QSettings &store, const AppSettings &settings);

// Most recent first, at most kRecentFileCount entries, no duplicates.
class RecentFileList {
  public:
    void load(QSettings &store);
    void save(QSettings &store) const;
    void add(const QString &path);
    void remove(const QString &path);
    const QStringList &entries() const { return entries_; }

  private:
    QStringList entries_;
};

} // namespace vl
