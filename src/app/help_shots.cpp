// Maintainer tool: renders the pictures of the help document from the running program
// with an emulated logger, so they always show the current window.
//   help_shots OUT_DIR      (then commit OUT_DIR's PNGs to resources/help/images)
#include "app/about_dialog.h"
#include "app/application.h"
#include "app/demo_mode.h"
#include "app/main_window.h"
#include "model/record_file.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Answers every box with OK and picks the first logger, so nothing waits for a user.
class QuietWindow : public MainWindow {
  public:
    using MainWindow::MainWindow;
    int chooseDevice(const std::vector<std::string> &) override { return 0; }
    std::optional<std::string> chooseRecordSavePath(const std::string &) override { return savePath; }
    std::string savePath;

  protected:
    vl::MessageAnswer showMessageBox(const QString &, const QString &, vl::MessageIcon) override {
        return vl::MessageAnswer::Ok;
    }
};

void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool save(QWidget *w, const QString &dir, const char *name) {
    QString path = QDir(dir).filePath(QString::fromLatin1(name));
    bool ok = w->grab().save(path, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.toLocal8Bit().constData());
    return ok;
}

} // namespace

int main(int argc, char **argv) {
    QApplication qapp(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: help_shots OUT_DIR\n");
        return 2;
    }
    QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QTemporaryDir tmp;
    Application app(std::make_unique<QSettings>(tmp.filePath("s.ini"), QSettings::IniFormat));
    app.loadSettings();
    app.initDataFolder(tmp.path(), tmp.path());
    vl::SystemClock clock;
    auto bus = vl::makeDemoBus(clock, {6}, app.hostZoneMinutes);
    QuietWindow frame(app, *bus, clock);
    frame.savePath = QFile::encodeName(tmp.filePath("Cellar.QDRec")).toStdString();
    frame.resize(900, 600);
    frame.show();
    settle(300);
    bool ok = save(&frame, out, "start.png");
    frame.findChild<QAction *>(QStringLiteral("ConnectAction"))->trigger();
    settle(1500);
    ok &= save(&frame, out, "connected.png");
    frame.findChild<QAction *>(QStringLiteral("DataDownloadAction"))->trigger();
    settle(2500);
    ok &= save(&frame, out, "dataview.png");
    frame.switchPage(2);
    settle(300);
    ok &= save(&frame, out, "helppage.png");
    AboutDialog about(&frame);
    about.show();
    settle(200);
    ok &= save(&about, out, "about.png");
    return ok ? 0 : 1;
}
