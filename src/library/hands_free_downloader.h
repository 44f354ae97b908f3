// Hands-free downloads: a logger that is plugged in is connected, its test downloaded, saved
// under its proposed name in the data folder (numbered, never overwriting), archived, and,
// when asked, given a report PDF beside it and stopped. It drives a DeviceSession of its own
// through the same commands the window uses, so the emulator and real loggers take one path.
#pragma once

#include "device/device_session.h"
#include "device/hid_transport.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace vl {

class Library;

struct HandsFreeOptions {
    bool enabled = false;
    bool writeReport = false;
    bool stopRecording = false;
    QString folder; // where the record files go
};

class HandsFreeDownloader {
  public:
    // One line per step: "HH:mm:ss serial what happened".
    using LogSink = std::function<void(const QString &line)>;
    // Writes the report of the record file at recordPath to pdfPath.
    using ReportWriter = std::function<bool(const QString &recordPath, const QString &pdfPath)>;

    HandsFreeDownloader(HidTransport &transport, DeviceClock &clock, Library *library = nullptr);

    HandsFreeOptions options;
    // Where saved downloads are archived; none: they are only saved.
    Library *library;
    LogSink logSink;
    ReportWriter reportWriter;
    // Called with each record file saved (the window adds it to its recent files).
    std::function<void(const QString &path)> saved;

    // An arrival queues the logger (when enabled); a removal drops it if it still waits.
    // May be called from another thread than processQueue; the options, sinks and library
    // are set while no queue is being processed.
    void onDeviceChange(const DeviceChange &change);
    // Handles the queued loggers one after the other.
    void processQueue();
    bool pending() const;

    // Every line so far; read it while no queue is being processed.
    const QStringList &log() const { return log_; }

  private:
    class Ui;
    void handle(const std::string &devicePath);
    void note(const QString &serial, const QString &text);

    HidTransport &transport_;
    DeviceClock &clock_;
    mutable std::mutex queueMutex_;
    std::deque<std::string> queue_;
    std::atomic<bool> running_{false};
    QStringList log_;
};

} // namespace vl
