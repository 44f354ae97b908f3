// ventrolog: the desktop application.
//   ventrolog [--demo[=MODEL,...]] [RECORD.QDRec]
#include "app/application.h"
#include "app/demo_mode.h"
#include "app/library_page.h"
#include "app/main_window.h"
#include "app/pictures.h"
#include "app/ui_language.h"
#include "device/device_clock.h"
#include "device/hidapi_transport.h"
#include "model/file_io.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <cstdio>
#include <string_view>

namespace {

// The window counts as shown once its first paint is done.
class FirstPaintProbe : public QObject {
  public:
    FirstPaintProbe(const QElapsedTimer &started, QObject *parent) : QObject(parent), started_(started) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, [ms = started_.elapsed()] {
                std::printf("startup to shown window: %lld ms\n", static_cast<long long>(ms));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    const QElapsedTimer &started_;
    bool done_ = false;
};

// The options, the same for the answer to --help and for the window's start.
struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption demo{
        QStringLiteral("demo"),
        QStringLiteral("Run with emulated loggers of the given models (codes 1-11 or names "
                       "such as QD4899, comma-separated; default %1).")
            .arg(vl::kDefaultDemoModel),
        QStringLiteral("models")};
    QCommandLineOption measure{QStringLiteral("measure-startup"),
                               QStringLiteral("Print the milliseconds to the first shown window and quit.")};

    CommandLine() {
        parser.setApplicationDescription(QStringLiteral("Host tool for USB data loggers."));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOption(demo);
        parser.addOption(measure);
        parser.addPositionalArgument(QStringLiteral("record"),
                                     QStringLiteral("A record file (*.QDRec) to open."));
    }

    void process() {
        // "--demo" alone takes no value; the parser wants one, so give it the default.
        QStringList args = QCoreApplication::arguments();
        for (QString &a : args)
            if (a == QLatin1String("--demo"))
                a = QStringLiteral("--demo=");
        parser.process(args);
    }
};

void setApplicationNames() {
    QCoreApplication::setApplicationName(QStringLiteral("Ventrolog"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
}

// --help and --version are answered before the window's application starts, so they work
// where there is no display (a terminal over ssh, a package check).
bool asksHelpOrVersion(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--")
            return false;
        if (a == "-h" || a == "--help" || a == "-?" || a == "--help-all" || a == "-v" || a == "--version")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv) {
    if (asksHelpOrVersion(argc, argv)) {
        // The offscreen platform needs no display, and still lists the window system's own
        // options under --help-all.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication help(argc, argv);
        setApplicationNames();
        CommandLine commandLine;
        commandLine.process(); // prints the answer and exits
        return 0;
    }
    QElapsedTimer started;
    started.start();
    QApplication qapp(argc, argv);
    // A stop while a file is written leaves no hidden temporary beside it.
    vl::removeTemporariesOnSignal();
    setApplicationNames();
    QApplication::setDesktopFileName(QStringLiteral("ventrolog"));
    QApplication::setWindowIcon(vl::applicationIcon());

    CommandLine commandLine;
    commandLine.process();
    const QCommandLineParser &parser = commandLine.parser;
    const QCommandLineOption &demo = commandLine.demo;
    const QCommandLineOption &measure = commandLine.measure;

    std::vector<int> demoModels;
    if (parser.isSet(demo)) {
        QString error;
        if (!vl::parseDemoModels(parser.value(demo), demoModels, error)) {
            std::fprintf(stderr, "ventrolog: %s\n", error.toLocal8Bit().constData());
            return 2;
        }
    }

    Application app(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                QString::fromLatin1(vl::kSettingsOrganization),
                                                QString::fromLatin1(vl::kSettingsApplication)));
    app.loadSettings();
    // Before any window is built: the pages take their texts once, when they are made.
    const QString language =
        UiLanguage::resolve(UiLanguage::stored(app.store()), QLocale::system().uiLanguages());
    UiLanguage::install(language);
    if (language == QLatin1String("zh_CN") || QLocale::system().language() == QLocale::Chinese)
        UiLanguage::preferFacesWithDegreeSigns();
    app.initDataFolder(QCoreApplication::applicationDirPath(),
                       QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));

    vl::SystemClock clock;
    std::unique_ptr<vl::HidTransport> transport;
    if (!demoModels.empty())
        transport = vl::makeDemoBus(clock, demoModels, app.hostZoneMinutes);
    else
        transport = std::make_unique<vl::HidapiTransport>();

    MainWindow frame(app, *transport, clock);
    // Emulated loggers and the demo study never reach the real archive, which keeps all it takes.
    if (!demoModels.empty())
        frame.libraryView()->useDemoLibrary();
    frame.show();
    if (!demoModels.empty())
        frame.statusBar()->showMessage(QObject::tr("Demo mode: emulated loggers attached"), 8000);

    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        frame.openCommandLineFile(files.first());

    if (parser.isSet(measure)) {
        auto *probe = new FirstPaintProbe(started, &frame);
        frame.installEventFilter(probe);
        return QApplication::exec();
    }
    int rc = QApplication::exec();
    app.saveSettings();
    return rc;
}
