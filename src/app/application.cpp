/*
 * Holds the application-wide state: the settings and recent files, loaded from and saved to one
 * QSettings store it owns, the host's time-zone offset taken at construction, the data folder, and
 * a printer created on first use from the system default.
 */
#include "app/application.h"

#include "device/device_clock.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <clocale>

Application::Application(std::unique_ptr<QSettings> store) : store_(std::move(store)) {
    // Forcing the C numeric locale makes C library number formatting and parsing use a point as
    // the decimal separator, whatever the user's locale.
    useCNumbers();
    hostZoneMinutes = vl::currentHostZoneMinutes();
}

Application::~Application() = default;

void Application::useCNumbers() {
    std::setlocale(LC_NUMERIC, "C");
}

void Application::loadSettings() {
    settings = vl::loadSettings(*store_);
    recentFiles.load(*store_);
}

void Application::saveSettings() {
    vl::saveSettings(*store_, settings);
    recentFiles.save(*store_);
    store_->sync();
}

bool Application::isBuildTree(const QString &applicationDir) {
    return QFileInfo(QDir(applicationDir).filePath(QLatin1String(kBuildTreeMarker))).isFile();
}

QString Application::dataFolderFor(const QString &applicationDir, const QString &documentsDir) {
    QFileInfo dir(applicationDir);
    // Inside a build tree, DAT goes beside the program only when that folder is writable;
    // otherwise it goes under the documents folder.
    if (isBuildTree(applicationDir) && dir.isDir() && dir.isWritable())
        return QDir(applicationDir).filePath(QStringLiteral("DAT"));
    return QDir(documentsDir).filePath(QStringLiteral("Ventrolog/DAT"));
}

void Application::initDataFolder(const QString &applicationDir, const QString &documentsDir) {
    dataFolder = dataFolderFor(applicationDir, documentsDir);
    QDir().mkpath(dataFolder);
}

QPrinter *Application::printer() {
    if (!printer_) {
        // With no default printer nothing is cached, so a later call tries again.
        if (QPrinterInfo::defaultPrinter().isNull())
            return nullptr;
        printer_ = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter());
    }
    return printer_.get();
}

int Application::setPrinterOrientation(int orientation) {
    QPrinter *p = printer();
    if (!p)
        return -1;
    // Returns the old orientation as 1 for portrait or 2 for landscape, or -1 with no printer; any
    // other request leaves the page unchanged.
    int previous = p->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    if (orientation == 1)
        p->setPageOrientation(QPageLayout::Portrait);
    if (orientation == 2)
        p->setPageOrientation(QPageLayout::Landscape);
    return previous;
}
