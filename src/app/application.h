// The application object: the settings, the recent files, the data folder, the host's
// time-zone offset and the printer orientation shared by every page.
#pragma once

#include "app/app_settings.h"

#include <QString>
#include <cstdint>
#include <memory>

class QPrinter;

class Application {
  public:
    // Takes the settings store (the user's, or a temporary one in tests). Built right after
    // the QApplication, it also makes numbers locale-independent (useCNumbers).
    explicit Application(std::unique_ptr<QSettings> store);
    ~Application();

    // UTC minus local time in minutes, taken once at start.
    int16_t hostZoneMinutes = 0;
    vl::AppSettings settings;
    vl::RecentFileList recentFiles;
    QString dataFolder;
    bool highColourToolbar = true;

    // QApplication sets the C library's locale from the environment, and printf and strtod
    // then write and read "0,7" under a comma locale: in workbook XML, text exports, list cells
    // and labels. Only the numeric category goes back to "C"; texts and dates keep the user's.
    static void useCNumbers();

    void loadSettings();
    // Writes the settings and the recent files, and flushes the store.
    void saveSettings();
    QSettings &store() { return *store_; }

    // The file the build writes beside its executables. An installed program has none, and
    // never writes beside its binary.
    static constexpr const char *kBuildTreeMarker = "ventrolog.build-tree";
    static bool isBuildTree(const QString &applicationDir);

    // In a build tree, "DAT" beside the executable when that folder is writable; otherwise
    // (an installed program, a read-only build) "Ventrolog/DAT" under the documents folder.
    // initDataFolder creates it when missing (a failure is ignored).
    static QString dataFolderFor(const QString &applicationDir, const QString &documentsDir);
    void initDataFolder(const QString &applicationDir, const QString &documentsDir);

    // Sets the default printer's orientation (1 portrait, 2 landscape, other values only
    // read it) and returns the one in force before, or -1 when there is no printer.
    int setPrinterOrientation(int orientation);
    // The printer settings the pages print with; null when no printer is installed.
    QPrinter *printer();

  private:
    std::unique_ptr<QSettings> store_;
    std::unique_ptr<QPrinter> printer_;
};
