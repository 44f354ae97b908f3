// HandsFreeController: downloads of loggers as they are plugged in, on a worker thread.
// It owns the runner, the Tools > Hands-free Downloads menu, the dock that logs each step and
// the status bar's "Hands-free on". Turned on at start, it takes the loggers already plugged in.
#pragma once

#include "library/hands_free_downloader.h"

#include <QObject>

#include <functional>
#include <memory>

class QDockWidget;
class QLabel;
class QMainWindow;
class QMenu;
class QPlainTextEdit;
class QSettings;

namespace vl {
class DeviceClock;
class HandsFreeRunner;
class Library;
class SerializedTransport;
} // namespace vl

class HandsFreeController : public QObject {
    Q_OBJECT

  public:
    // The menu goes into tools, the dock into window; the options live in store.
    HandsFreeController(vl::SerializedTransport &transport, vl::DeviceClock &clock, QSettings &store,
                        const QString &dataFolder, QMainWindow &window, QMenu &tools);
    // A download under way is let finish, so the logger is left as it should be.
    ~HandsFreeController() override;

    bool busy() const;
    // Loggers plugged in are downloaded (Tools > Hands-free Downloads > Download Loggers When
    // Plugged In).
    bool enabled() const { return options_.enabled; }
    // A line of the window's own in the log ("HH:mm:ss - text"), shown as the steps are.
    void logNote(const QString &text);
    void onDeviceChange(const vl::DeviceChange &change);
    // Starts on the queued loggers unless a run is under way; the reports use mktDeltaH. The
    // library is asked for only then: opening a shared one may ask for its password.
    void startPending(const std::function<vl::Library *()> &library, double mktDeltaH);
    QDockWidget *dock() const { return dock_; }

  signals:
    void saved(const QString &path);
    void finished();

  private:
    void showLine(const QString &line);

    vl::HandsFreeOptions options_;
    std::unique_ptr<vl::HandsFreeRunner> runner_;
    QDockWidget *dock_ = nullptr;
    QPlainTextEdit *log_ = nullptr;
    QLabel *stateLabel_ = nullptr;
};
