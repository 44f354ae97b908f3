// HandsFreeController: downloads of loggers as they are plugged in, on a worker thread.
// It owns the runner, the Tools > Hands-free Downloads menu and the dock that logs each step.
#pragma once

#include "library/hands_free_downloader.h"

#include <QObject>

#include <functional>
#include <memory>

class QDockWidget;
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
    void onDeviceChange(const vl::DeviceChange &change);
    // Starts on the queued loggers unless a run is under way; the reports use mktDeltaH. The
    // library is asked for only then: opening a shared one may ask for its password.
    void startPending(const std::function<vl::Library *()> &library, double mktDeltaH);
    QDockWidget *dock() const { return dock_; }

  signals:
    void saved(const QString &path);
    void finished();

  private:
    vl::HandsFreeOptions options_;
    std::unique_ptr<vl::HandsFreeRunner> runner_;
    QDockWidget *dock_ = nullptr;
    QPlainTextEdit *log_ = nullptr;
};
