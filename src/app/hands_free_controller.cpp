/*
 * Builds the hands-free menu, log dock and status label around a runner that owns the worker. It
 * keeps the three options both in the settings store and in the runner's downloader. Device
 * changes are passed to the runner, which queues loggers. startPending later hands that queue to
 * the worker, with fresh options and a report writer. The runner's logLine, saved and finished
 * signals are relayed to the dock and to this object's own signals.
 */
#include "app/hands_free_controller.h"

#include "device/logger_emulator.h"
#include "device/serialized_transport.h"
#include "library/hands_free_runner.h"
#include "model/recording_statistics.h"
#include "output/record_file_report.h"

#include <QAction>
#include <QDateTime>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStatusBar>

namespace {
// These arrays and the constructor's flags and titles are index-matched: entry i of each belongs
// to the same option, and each array has three entries.
const char *const kHandsFreeKeys[] = {"HANDSFREE/Enabled", "HANDSFREE/WriteReport",
                                      "HANDSFREE/StopRecording"};
const char *const kOptionNames[] = {"HandsFreeEnabledAction", "HandsFreeReportAction",
                                    "HandsFreeStopRecordingAction"};
} // namespace

HandsFreeController::HandsFreeController(vl::SerializedTransport &transport, vl::DeviceClock &clock,
                                         QSettings &store, const QString &dataFolder, QMainWindow &window,
                                         QMenu &tools)
    : QObject(&window), runner_(std::make_unique<vl::HandsFreeRunner>(transport, clock)) {
    vl::HandsFreeOptions &o = options_;
    // Pointers into options_, so each toggle writes the option it belongs to.
    bool *flags[] = {&o.enabled, &o.writeReport, &o.stopRecording};
    const QString titles[] = {tr("Download Loggers When &Plugged In"), tr("Also Write the &Report PDF"),
                              tr("&Stop the Recording After Saving")};
    QMenu *menu = tools.addMenu(tr("&Hands-free Downloads"));
    menu->setObjectName(QStringLiteral("HandsFreeMenu"));
    for (int i = 0; i < 3; ++i) {
        const QString key = QLatin1String(kHandsFreeKeys[i]);
        *flags[i] = store.value(key, false).toBool(); // off unless the user turned it on
        QAction *a = menu->addAction(titles[i]);
        a->setObjectName(QLatin1String(kOptionNames[i]));
        a->setCheckable(true);
        // The state is set before the connect, so loading the stored value fires no toggle and
        // writes nothing back.
        a->setChecked(*flags[i]);
        bool *flag = flags[i];
        // The lambda holds store by reference, so the store must outlive this controller.
        // stateLabel_ is created further down, but the lambda only runs on toggles after
        // construction.
        connect(a, &QAction::toggled, this, [this, &store, key, flag](bool on) {
            *flag = on;
            // Arrivals are queued on this thread; the other options reach the worker when it starts.
            runner_->downloader().options.enabled = options_.enabled;
            stateLabel_->setVisible(options_.enabled);
            store.setValue(key, on);
        });
    }
    // The demo's emulated bus can pull its loggers out and plug them back in to show it.
    if (auto *bus = dynamic_cast<vl::EmulatedBus *>(&transport.inner())) {
        menu->addSeparator();
        QAction *replug = menu->addAction(tr("Unplug and Replug the &Demo Loggers"));
        replug->setObjectName(QStringLiteral("ReplugDemoLoggersAction"));
        connect(replug, &QAction::triggered, this, [&transport, bus] {
            // Everything runs inside transport.locked as one unit on the shared bus. Every logger
            // is unplugged before any is replugged.
            transport.locked([bus] {
                for (size_t i = 0; i < bus->size(); ++i)
                    bus->unplug(bus->logger(i));
                for (size_t i = 0; i < bus->size(); ++i)
                    bus->replug(bus->logger(i));
            });
        });
    }

    dock_ = new QDockWidget(tr("Hands-free Downloads"), &window);
    dock_->setObjectName(QStringLiteral("HandsFreeLog"));
    log_ = new QPlainTextEdit(dock_);
    log_->setReadOnly(true);
    // The log keeps at most 1000 lines; older ones are dropped first.
    log_->setMaximumBlockCount(1000);
    dock_->setWidget(log_);
    window.addDockWidget(Qt::BottomDockWidgetArea, dock_);
    // The dock is hidden at start; showLine opens it with the first line.
    dock_->hide();
    menu->addSeparator();
    menu->addAction(dock_->toggleViewAction());

    // Whether loggers are taken as they come is seen at a glance, whatever the dock shows.
    stateLabel_ = new QLabel(tr("Hands-free on"), &window);
    stateLabel_->setObjectName(QStringLiteral("HandsFreeState"));
    stateLabel_->setToolTip(tr("Loggers plugged in are downloaded: Tools > Hands-free Downloads"));
    window.statusBar()->addPermanentWidget(stateLabel_);
    stateLabel_->setVisible(options_.enabled);

    connect(runner_.get(), &vl::HandsFreeRunner::logLine, this, &HandsFreeController::showLine);
    connect(runner_.get(), &vl::HandsFreeRunner::saved, this, &HandsFreeController::saved);
    connect(runner_.get(), &vl::HandsFreeRunner::finished, this, &HandsFreeController::finished);
    // o is options_, so the folder is stored there as well and travels with each later copy made
    // in startPending.
    o.folder = dataFolder;
    runner_->downloader().options = o;
    // Loggers plugged in before the start have sent no arrival: they are queued now, and taken
    // once the window's first poll finds the bus free.
    if (o.enabled)
        runner_->downloader().lookForLoggers();
}

void HandsFreeController::showLine(const QString &line) {
    if (dock_->isHidden()) {
        dock_->show();
        // A few lines' height, leaving the page most of the window.
        if (auto *window = qobject_cast<QMainWindow *>(parent()))
            window->resizeDocks({dock_}, {log_->fontMetrics().lineSpacing() * 7}, Qt::Vertical);
    }
    log_->appendPlainText(line);
}

void HandsFreeController::logNote(const QString &text) {
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss"));
    // Newlines become spaces so each note stays one log line. For example, "Saved\nCellar" at
    // 09:30:00 reads "09:30:00 - Saved Cellar".
    showLine(QStringLiteral("%1 - %2").arg(time, QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
}

HandsFreeController::~HandsFreeController() {
    runner_.reset();
}

bool HandsFreeController::busy() const {
    return runner_ && runner_->busy();
}

void HandsFreeController::onDeviceChange(const vl::DeviceChange &change) {
    runner_->onDeviceChange(change);
}

void HandsFreeController::startPending(const std::function<vl::Library *()> &library, double mktDeltaH) {
    // Nothing happens without a runner, during a run, or with an empty queue; in those cases the
    // library callback is not called at all.
    if (!runner_ || runner_->busy() || !runner_->pending())
        return;
    vl::HandsFreeDownloader &d = runner_->downloader();
    // Options are copied again at each start, so toggles made since the last run reach the worker.
    d.options = options_;
    // mktDeltaH is captured by value and stays fixed for this run's reports.
    d.reportWriter = [mktDeltaH](const QString &recordPath, const QString &pdfPath) {
        return vl::writeRecordFileReport(recordPath, pdfPath, vl::StatisticsOptions{mktDeltaH});
    };
    runner_->start(library());
}
