// Hands-free downloads: a logger that is plugged in is connected, its test downloaded, saved
// under its proposed name in the data folder (numbered, never overwriting), archived, and,
// when asked, given a report PDF beside it and stopped. It drives a DeviceSession of its own
// through the same commands the window uses, so the emulator and real loggers take one path.
// The window's hands-free downloads and the download station both run it.
#pragma once

#include "device/device_session.h"
#include "device/hid_transport.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace vl {

class Library;

struct HandsFreeOptions {
    bool enabled = false;
    bool writeReport = false;
    bool stopRecording = false;
    QString folder; // where the record files go
};

// One step, for a log that is read by programs: the step in English and the file it concerns.
struct HandsFreeStep {
    uint32_t utc = 0;
    QString serial; // empty before the logger has told it
    // "connected", "downloading", "saved FILE", "archived FILE", "already archived", ...:
    // a step that concerns a file ends with its full path.
    QString step;
    QString file; // that path; empty for the other steps
    bool error = false;
};

class HandsFreeDownloader {
  public:
    // One line per step: "HH:mm:ss serial what happened", in the window's language.
    using LogSink = std::function<void(const QString &line)>;
    using StepSink = std::function<void(const HandsFreeStep &step)>;
    // Writes the report of the record file at recordPath to pdfPath.
    using ReportWriter = std::function<bool(const QString &recordPath, const QString &pdfPath)>;

    HandsFreeDownloader(HidTransport &transport, DeviceClock &clock, Library *library = nullptr);

    HandsFreeOptions options;
    // Where saved downloads are archived; none: they are only saved.
    Library *library;
    LogSink logSink;
    StepSink stepSink;
    ReportWriter reportWriter;
    // Called with each record file saved (the window adds it to its recent files).
    std::function<void(const QString &path)> saved;
    // Asked between the steps of a logger: true ends its handling after the step just done
    // (a saved file is then archived at the next archiveLeftovers()).
    std::function<bool()> cancelled;

    // An arrival queues the logger (when enabled); a removal drops it if it still waits.
    // May be called from another thread than processQueue; the options, sinks and library
    // are set while no queue is being processed.
    void onDeviceChange(const DeviceChange &change);
    // Enumerates the attached loggers: queues each that was not attached at the last look or
    // that an arrival among changes names again (it was replugged in between), and forgets
    // those that are gone. Without plug events it is called every few seconds; with them,
    // at each batch. Only loggers are looked at, so other HID devices coming and going
    // cause no attempt to connect.
    void lookForLoggers(const std::vector<DeviceChange> &changes = {});
    // Handles the queued loggers one after the other.
    void processQueue();
    // Handles the first queued logger; false when none waited (or a queue is being processed).
    bool processNext();
    bool pending() const;

    // Archives the record files of the folder that the library lacks: downloads saved while
    // it could not be reached. Returns how many were archived.
    int archiveLeftovers();
    // Whether a download saved since the last archiveLeftovers() (or one of its files) could
    // not be archived.
    bool hasUnarchived() const { return unarchived_; }

    // Every line so far; read it while no queue is being processed.
    const QStringList &log() const { return log_; }

  private:
    class Ui;
    void handle(const std::string &devicePath);
    bool isArchived(const MeterParam &block, int model);
    // A file of the folder that holds the logger's whole test as it is now (saved before a
    // station was stopped between saving and archiving); empty when there is none.
    QString savedCopy(const MeterParam &block, int model) const;
    struct Words;
    void note(const QString &serial, const Words &words, const QString &file = {}, bool error = false);
    bool stopHere() const { return cancelled && cancelled(); }

    HidTransport &transport_;
    DeviceClock &clock_;
    mutable std::mutex queueMutex_;
    std::deque<std::string> queue_;
    std::atomic<bool> running_{false};
    std::set<std::string> attached_; // loggers seen by the last lookForLoggers
    QStringList log_;
    bool unarchived_ = false;
};

} // namespace vl
