// Maintainer tool: renders the pictures of the help document from the running program
// with an emulated logger, so they always show the current window.
//   help_shots OUT_DIR           (then commit OUT_DIR's PNGs to resources/help/images)
//   help_shots OUT_DIR --review  every page, with and without its docks, and every dialog,
//                                in the system's language, for a look before a release
#include "app/about_dialog.h"
#include "app/application.h"
#include "app/demo_mode.h"
#include "app/main_window.h"
#include "app/ui_language.h"
#include "device/device_session.h"
#include "dialogs/device_picker_dialog.h"
#include "dialogs/progress_dialog.h"
#include "dialogs/set_parameters_dialog.h"
#include "model/model_table.h"
#include "model/record_file.h"
#include "output/print_choice_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Answers every box with OK and picks the first logger, so nothing waits for a user.
class QuietWindow : public MainWindow {
  public:
    using MainWindow::MainWindow;
    int chooseDevice(const std::vector<std::string> &) override { return 0; }
    // Every save prompt is answered with savePath, which main sets before the download.
    std::optional<std::string> chooseRecordSavePath(const std::string &) override { return savePath; }
    std::string savePath;

  protected:
    vl::MessageAnswer showMessageBox(const QString &, const QString &, vl::MessageIcon) override {
        return vl::MessageAnswer::Ok;
    }
};

// Spins the event loop for ms milliseconds, in slices of at most 20 ms, so timers, polls and
// repaints run before a grab.
void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Grabs the widget as it is shown and saves it as PNG file name in dir. It prints "wrote" or
// "FAILED" with the path, so each picture of a run can be checked.
bool save(QWidget *w, const QString &dir, const char *name) {
    QString path = QDir(dir).filePath(QString::fromLatin1(name));
    bool ok = w->grab().save(path, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.toLocal8Bit().constData());
    return ok;
}

} // namespace

int main(int argc, char **argv) {
    QApplication qapp(argc, argv);
    // Only OUT_DIR is required; a second argument other than --review is ignored.
    if (argc < 2) {
        std::fprintf(stderr, "usage: help_shots OUT_DIR\n");
        return 2;
    }
    const bool review = argc > 2 && QString::fromLocal8Bit(argv[2]) == QStringLiteral("--review");
    if (review) {
        // In review mode the interface language is resolved from no explicit choice plus the
        // system's UI languages.
        UiLanguage::install(UiLanguage::resolve(QString(), QLocale::system().uiLanguages()));
        UiLanguage::preferFacesWithDegreeSigns();
    }
    QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    // The settings file and the data folder live in a temporary folder that is removed at exit, so
    // the user's own settings and files are untouched.
    QTemporaryDir tmp;
    Application app(std::make_unique<QSettings>(tmp.filePath("s.ini"), QSettings::IniFormat));
    app.loadSettings();
    app.initDataFolder(tmp.path(), tmp.path());
    vl::SystemClock clock;
    // The bus carries one demo logger with model code 6, set from the clock's current time.
    auto bus = vl::makeDemoBus(clock, {6}, app.hostZoneMinutes);
    QuietWindow frame(app, *bus, clock);
    // encodeName gives the path in the file system's encoding, as the std::string save prompt
    // expects.
    frame.savePath = QFile::encodeName(tmp.filePath("Cellar.QDRec")).toStdString();
    frame.resize(1000, 700);
    frame.show();
    // Each shot follows a fixed wait. Connecting gets 1.5 s and downloading 2.5 s, the longest
    // waits.
    settle(300);
    bool ok = save(&frame, out, "start.png");
    frame.findChild<QAction *>(QStringLiteral("ConnectAction"))->trigger();
    settle(1500);
    ok &= save(&frame, out, "connected.png");
    frame.findChild<QAction *>(QStringLiteral("DataDownloadAction"))->trigger();
    settle(2500);
    ok &= save(&frame, out, "dataview.png");
    // Page index 2 is the help page, matching the order of the pages list below.
    frame.switchPage(2);
    settle(300);
    ok &= save(&frame, out, "helppage.png");
    AboutDialog about(&frame);
    about.show();
    settle(200);
    ok &= save(&about, out, "about.png");
    // Without --review the run ends after five pictures, returning 1 if any save failed.
    if (!review)
        return ok ? 0 : 1;
    about.hide();

    // Every page with the hands-free dock closed and open; the Data View with and without
    // its Summary, in both layouts.
    auto *handsFree = frame.findChild<QDockWidget *>(QStringLiteral("HandsFreeLog"));
    const char *pages[] = {"communication", "dataview", "help", "library"};
    for (bool dock : {false, true}) {
        // When the dock is absent, both passes shoot the same pages under the two names.
        if (handsFree)
            handsFree->setVisible(dock);
        for (int page = 0; page < 4; ++page) {
            frame.switchPage(page);
            settle(400);
            // For example, page 1 with the dock open is saved as page-dataview-handsfree.png.
            const QString name = QStringLiteral("page-%1%2.png")
                                     .arg(QString::fromLatin1(pages[page]), dock ? "-handsfree" : "");
            ok &= save(&frame, out, name.toLatin1().constData());
        }
    }
    if (handsFree)
        handsFree->hide();
    frame.switchPage(1);
    // The Summary action toggles: the first trigger gives the no-summary shot, and the second
    // restores the panel.
    frame.findChild<QAction *>(QStringLiteral("SummaryPanelAction"))->trigger();
    settle(300);
    ok &= save(&frame, out, "page-dataview-nosummary.png");
    frame.findChild<QAction *>(QStringLiteral("SummaryPanelAction"))->trigger();
    // Layout button 0 gives the horizontal shot. Button 1 restores the other layout before the
    // list check is clicked for the trend-only shot and then clicked back.
    frame.dataView()->layoutButton(0)->click();
    settle(300);
    ok &= save(&frame, out, "page-dataview-horizontal.png");
    frame.dataView()->layoutButton(1)->click();
    frame.dataView()->listCheck()->click();
    settle(300);
    ok &= save(&frame, out, "page-dataview-trendonly.png");
    frame.dataView()->listCheck()->click();
    // Back on the first page, the dialogs are shot one at a time, each hidden before the next is
    // shown.
    frame.switchPage(0);

    // The parameter dialog shows the session's setting block as the download left it.
    vl::SetParametersDialog params(frame.session().settingBlock, vl::kQD4899, app.hostZoneMinutes, &frame);
    params.show();
    settle(300);
    ok &= save(&params, out, "dialog-setparameters.png");
    params.hide();
    // The picker gets two fixed rows of model, serial, name and state.
    vl::DevicePickerDialog picker({{QStringLiteral("QD4899"), QStringLiteral("EM10006666"),
                                    QStringLiteral("Demo warehouse"), QStringLiteral("recording")},
                                   {QStringLiteral("QD4899"), QStringLiteral("EM10106666"),
                                    QStringLiteral("Demo cold room"), QStringLiteral("stopped")}},
                                  &frame);
    picker.show();
    settle(200);
    ok &= save(&picker, out, "dialog-devicepicker.png");
    picker.hide();
    vl::PrintChoiceDialog choice(vl::PrintMode::Trend, false, &frame);
    choice.show();
    settle(200);
    ok &= save(&choice, out, "dialog-printchoice.png");
    choice.hide();
    vl::ProgressDialog wait(&frame);
    // The progress is set to 42 of 100 so the bar is shown part-way.
    wait.startWait(&frame, QObject::tr("Data Download"), 100);
    wait.setProgress(QStringLiteral("42 / 100"), 42);
    settle(200);
    ok &= save(&wait, out, "dialog-progress.png");
    wait.hide();
    // The exit code is 0 only if every save succeeded.
    return ok ? 0 : 1;
}
