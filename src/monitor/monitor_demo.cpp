// The monitor page over an emulated logger, to look at and click through by eye:
//   monitor_demo [MODEL] [--connect] [--quiet] [--manual] [--press BUTTON] [--pause SECONDS]
// --connect connects at start, --quiet prints messages instead of showing boxes, --manual
// starts with automatic reading off, --press clicks a button a second later (ReadParameters, DataDownload,
// ...), --pause stops automatic reading for that long after 20 s (a pause in the live trend).
#include "device/logger_emulator.h"
#include "dialogs/progress_dialog.h"
#include "monitor/monitor_device_ui.h"
#include "monitor/monitor_page.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>
#include <ctime>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    int model = 1;
    bool connect = false, quiet = false, autoRead = true;
    QString press;
    int pause = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--press") == 0 && i + 1 < argc)
            press = QString::fromLatin1(argv[++i]) + QStringLiteral("Button");
        else if (std::strcmp(argv[i], "--pause") == 0 && i + 1 < argc)
            pause = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--connect") == 0)
            connect = true;
        else if (std::strcmp(argv[i], "--quiet") == 0)
            quiet = true;
        else if (std::strcmp(argv[i], "--manual") == 0)
            autoRead = false;
        else
            model = std::atoi(argv[i]);
    }

    vl::SystemClock clock;
    vl::EmulatedBus bus(clock);
    const int zone = vl::currentHostZoneMinutes();
    vl::attachDemoLogger(bus, model, clock.utcSeconds(), zone);

    QWidget frame;
    frame.setWindowTitle("Ventrolog - Communication");
    auto *view = new vl::MonitorPage(&frame);
    auto *layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    auto *wait = new vl::ProgressDialog(&frame);

    vl::MonitorDeviceUi ui(&frame, view, wait);
    ui.hostZoneMinutes = zone;
    if (quiet)
        ui.messageHook = [](const std::string &text, vl::MessageIcon) {
            std::fprintf(stderr, "message: %s\n", text.c_str());
            return vl::MessageAnswer::Ok;
        };
    vl::DeviceSession session(bus, ui, clock);
    session.hostZoneMinutes = zone;
    view->setStateSource([&session] { return vl::monitorStateOf(session); });
    vl::connectMonitorCommands(*view, session, &frame);
    QObject::connect(view, &vl::MonitorPage::autoRefreshToggled, &frame,
                     [&session](bool) { session.lastPollClock = -1; });
    QObject::connect(view, &vl::MonitorPage::readIntervalChanged, &frame,
                     [&session](int) { session.lastPollClock = -1; });

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &frame,
                     [&] { session.onPollTimer(view->autoRead(), view->readInterval()); });
    poll.start(500);

    frame.resize(980, 560);
    view->setRefresh(autoRead, 2);
    frame.show();
    if (connect)
        QTimer::singleShot(0, &frame, [&session] { session.connectCommand(); });
    if (!press.isEmpty())
        QTimer::singleShot(1000, &frame, [view, press] {
            if (auto *b = view->findChild<QPushButton *>(press))
                b->click();
        });
    if (pause > 0) {
        QTimer::singleShot(20000, &frame, [view] { view->setRefresh(false, view->readInterval()); });
        QTimer::singleShot(20000 + pause * 1000, &frame, [view] { view->setRefresh(true, view->readInterval()); });
    }
    return app.exec();
}
