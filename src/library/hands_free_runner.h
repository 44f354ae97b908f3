// Runs hands-free downloads on a worker thread, so the window keeps repainting and its log
// gets each line as it happens. The worker drives the same HandsFreeDownloader as the tests,
// through the shared transport (which must let one call through at a time), and archives
// through a connection of its own to the window's library.
#pragma once

#include "library/hands_free_downloader.h"

#include <QObject>
#include <QPointer>
#include <QThread>

namespace vl {

class Library;

class HandsFreeRunner : public QObject {
    Q_OBJECT
  public:
    HandsFreeRunner(HidTransport &transport, DeviceClock &clock, QObject *parent = nullptr);
    // Waits for a download under way: it leaves the logger as it was only when let finish.
    ~HandsFreeRunner() override;

    // Its options and report writer are set while the runner is not busy.
    HandsFreeDownloader &downloader() { return downloader_; }

    void onDeviceChange(const DeviceChange &change) { downloader_.onDeviceChange(change); }
    bool pending() const { return downloader_.pending(); }
    bool busy() const { return thread_ != nullptr; }
    // Handles the queued loggers on a worker thread, archiving into library (none: saved
    // only). Does nothing while busy; finished() tells when to look at the queue again.
    void start(Library *library);
    // Blocks until the worker is done (shutting down).
    void wait();

  signals:
    void logLine(const QString &line);
    void saved(const QString &path);
    void finished();

  private:
    HandsFreeDownloader downloader_;
    QThread *thread_ = nullptr;
};

} // namespace vl
