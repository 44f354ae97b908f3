/*
 * Downloads recorded tests from loggers as they are plugged in, without a user. Arrivals and
 * removals feed a queue of device paths under queueMutex_. lookForLoggers turns a fresh
 * enumeration into those changes. processNext takes one path at a time, and the running_ flag
 * keeps two calls from handling at once. handle drives a DeviceSession through a scripted Ui. It
 * connects, skips tests the library or the folder already holds, saves to a new file and archives
 * it. It can also write a report and stop the recording, and it disconnects on every exit. Each
 * step goes through note to the log, logSink and stepSink; stopHere is checked between steps.
 */
#include "library/hands_free_downloader.h"

#include "device/download_plan.h"
#include "library/library.h"
#include "library/logger_audit.h"
#include "library/recording_index.h"
#include "model/file_io.h"
#include "model/model_table.h"
#include "model/record_name.h"
#include "model/record_table.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace vl {

namespace {

QString fromStd(const std::string &s) {
    return QFile::decodeName(QByteArray::fromStdString(s));
}

} // namespace

// A step's words: in the window's language for its log, in English for the step sink.
struct HandsFreeDownloader::Words {
    // `window` is translated with this class as context, and `english` is the untranslated source
    // text; the two are always changed together.
    QString window, english;

    explicit Words(const char *text)
        : window(QCoreApplication::translate("HandsFreeDownloader", text)),
          english(QString::fromLatin1(text)) {}
    // %1 is windowArg in the window's line (a file's name there) and englishArg in the step.
    Words &arg(const QString &windowArg, const QString &englishArg) {
        // With "saved %1", the window's line gets just the file name while the step gets the full
        // path.
        window = window.arg(windowArg);
        english = english.arg(englishArg);
        return *this;
    }
    Words &arg(const QString &a) { return arg(a, a); }
    // The step names its file in full where the window's line leaves it out.
    Words &withPath(const QString &path) {
        english += QLatin1Char(' ') + path;
        return *this;
    }
    // Joins both texts at once, so a reason built from several parts stays matched in both
    // languages.
    Words &operator+=(const Words &more) {
        window += more.window;
        english += more.english;
        return *this;
    }
};

// The session's questions are answered yes (only Stop Recording asks one, and only when the
// option is on); what it tells the user is kept for the log; the save goes to the path the
// downloader chose; a choice between loggers picks the one that was plugged in.
class HandsFreeDownloader::Ui : public DeviceUi {
  public:
    Ui(HidTransport &transport, const std::string &devicePath)
        : transport_(transport), devicePath_(devicePath) {}

    const std::vector<int> *candidates = nullptr;
    std::string savePath;
    std::string lastMessage;

    MessageAnswer messageBox(const std::string &text, MessageIcon icon) override {
        // Questions are answered Ok and are not kept, so lastMessage holds only what the session
        // reported, which handle uses when stopping fails.
        if (icon != MessageIcon::Question)
            lastMessage = text;
        return MessageAnswer::Ok;
    }
    int chooseDevice(const std::vector<std::string> &names) override {
        if (!candidates)
            return -1;
        // The names offered line up with the session's candidate indices, so the logger picked is
        // the one whose path is the path being handled; no match gives -1.
        for (size_t i = 0; i < names.size() && i < candidates->size(); ++i)
            if (candidatePath(transport_, (*candidates)[i]) == devicePath_)
                return static_cast<int>(i);
        return -1;
    }
    std::optional<MeterParam> editSettingBlock(const MeterParam &, int) override { return std::nullopt; }
    std::optional<std::string> chooseRecordSavePath(const std::string &) override {
        // An empty savePath gives no path to the session.
        if (savePath.empty())
            return std::nullopt;
        return savePath;
    }

  private:
    HidTransport &transport_;
    std::string devicePath_;
};

HandsFreeDownloader::HandsFreeDownloader(HidTransport &transport, DeviceClock &clock, Library *lib)
    : library(lib), transport_(transport), clock_(clock) {}

void HandsFreeDownloader::onDeviceChange(const DeviceChange &change) {
    std::lock_guard lock(queueMutex_);
    if (change.kind == DeviceChangeKind::Arrival) {
        // An arrival is queued only while the option is on and only once, however many times it is
        // reported; a removal drops the queued path whatever the option.
        if (options.enabled && std::find(queue_.begin(), queue_.end(), change.path) == queue_.end())
            queue_.push_back(change.path);
    } else {
        queue_.erase(std::remove(queue_.begin(), queue_.end(), change.path), queue_.end());
    }
}

void HandsFreeDownloader::lookForLoggers(const std::vector<DeviceChange> &changes) {
    // Keeps the paths whose last change in the batch was an arrival. [Arrival A, Removal A] leaves
    // A out, while [Removal A, Arrival A] keeps it, so a quick replug is queued again even though
    // A never left the enumeration.
    std::set<std::string> replugged;
    for (const DeviceChange &c : changes) {
        if (c.kind == DeviceChangeKind::Arrival)
            replugged.insert(c.path);
        else
            replugged.erase(c.path);
    }
    HidLink link(transport_, clock_);
    link.enumerateLoggers();
    std::set<std::string> now;
    for (int index : link.candidateIndices) {
        const std::string path = candidatePath(transport_, index);
        if (!path.empty())
            now.insert(path);
    }
    // Paths seen before but not now are treated as removed, and new or replugged ones as arrived,
    // so the queue follows the enumeration even when change events are missed.
    for (const std::string &path : attached_)
        if (!now.count(path))
            onDeviceChange({DeviceChangeKind::Removal, path});
    for (const std::string &path : now)
        if (!attached_.count(path) || replugged.count(path))
            onDeviceChange({DeviceChangeKind::Arrival, path});
    attached_ = std::move(now);
}

bool HandsFreeDownloader::pending() const {
    std::lock_guard lock(queueMutex_);
    return !queue_.empty();
}

bool HandsFreeDownloader::processNext() {
    // A logger plugged in while one is handled waits for its turn.
    if (running_.exchange(true))
        return false;
    std::string path;
    {
        std::lock_guard lock(queueMutex_);
        if (!queue_.empty()) {
            path = queue_.front();
            queue_.pop_front();
        }
    }
    if (!path.empty())
        handle(path);
    running_ = false;
    // True only when a path was handled, which lets processQueue stop once the queue is empty or
    // another call is running.
    return !path.empty();
}

void HandsFreeDownloader::processQueue() {
    // Drains the queue one logger at a time, including loggers queued while an earlier one was
    // being handled.
    while (processNext()) {
    }
}

void HandsFreeDownloader::note(const QString &serial, const Words &words, const QString &file, bool error) {
    const uint32_t utc = clock_.utcSeconds();
    const QString time =
        QDateTime::fromSecsSinceEpoch(utc).toLocalTime().toString(QStringLiteral("HH:mm:ss"));
    const QString line =
        QStringLiteral("%1 %2 %3").arg(time, serial.isEmpty() ? QStringLiteral("-") : serial, words.window);
    log_.append(line);
    if (logSink)
        logSink(line);
    if (stepSink)
        stepSink(HandsFreeStep{utc, serial, words.english, file, error});
}

// The same logger with the same test start, and the library holds at least the samples it
// has now: nothing would be added. A test that has grown since is downloaded again, so that
// nothing recorded is lost.
bool HandsFreeDownloader::isArchived(const MeterParam &block, int model) {
    // Without an open library nothing counts as archived, so the test is downloaded.
    if (!library || !library->isOpen())
        return false;
    const qint64 start = sampleTime(block, model, 0);
    const int held = downloadSampleCount(block, model);
    for (const ArchivedRecording &t : library->testsOfSerial(loggerSerial(block)))
        if (t.model == model && t.startTime == start && t.samples >= held)
            return true;
    return false;
}

QString HandsFreeDownloader::savedCopy(const MeterParam &block, int model) const {
    if (options.folder.isEmpty())
        return {};
    const qint64 start = sampleTime(block, model, 0);
    const int held = downloadSampleCount(block, model);
    // Header plus held samples: a file shorter than this cannot hold every sample now on the
    // logger, so it is skipped without being parsed.
    const size_t whole = kTestHeaderSize + static_cast<size_t>(held) * static_cast<size_t>(sampleSize(model));
    const std::string first =
        QFile::encodeName(QDir(options.folder).filePath(fromStd(proposedRecordName(block, model))))
            .toStdString();
    // The names the downloads of this test were saved under: the proposed one, then -2, -3.
    for (int n = 1; n < 10000; ++n) {
        const std::string path = n == 1 ? first : numberedPath(first, n);
        // The search ends at the first name that does not exist, and after 9999 names at most.
        if (!QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(path))))
            break;
        std::string bytes, error;
        if (!readInputFile(path, kInputFileLimit, bytes, error) || bytes.size() < whole)
            continue;
        const std::optional<RecordingIndex> ix =
            indexRecordBytes(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        if (ix && ix->model == model && ix->serial == loggerSerial(block) && ix->startTime == start &&
            ix->samples >= held)
            return QFile::decodeName(QByteArray::fromStdString(path));
    }
    return {};
}

int HandsFreeDownloader::archiveLeftovers() {
    if (!library || !library->isOpen() || options.folder.isEmpty())
        return 0;
    int archived = 0;
    // Reset here and set again when a file could not be archived or the pass was stopped before
    // the end of the folder.
    unarchived_ = false;
    const QDir dir(options.folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.QDRec")}, QDir::Files, QDir::Name)) {
        if (stopHere()) {
            unarchived_ = true;
            break;
        }
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = f.readAll();
        const std::optional<RecordingIndex> ix = indexRecordBytes(bytes);
        // Files that do not index as recordings, and files the library already holds by their
        // SHA-256, are skipped without a note.
        if (!ix || library->test(ix->sha256))
            continue;
        // Files this folder holds were saved by hands-free downloads, so they are archived as
        // the downloads they were.
        const ArchiveResult a =
            library->archive(bytes, QString::fromLatin1(event::kDownload), path, ix->serial);
        if (a.ok) {
            ++archived;
            note(ix->serial, Words(QT_TRANSLATE_NOOP("HandsFreeDownloader", "archived %1")).arg(name, path),
                 path);
        } else {
            unarchived_ = true;
            note(ix->serial,
                 Words(QT_TRANSLATE_NOOP("HandsFreeDownloader", "%1 not archived: %2"))
                     .arg(name, path)
                     .arg(a.error),
                 path, true);
        }
    }
    return archived;
}

void HandsFreeDownloader::handle(const std::string &devicePath) {
    Ui ui(transport_, devicePath);
    DeviceSession session(transport_, ui, clock_);
    // Points into this session's link, so chooseDevice can match the offered names to paths while
    // connectCommand runs.
    ui.candidates = &session.link.candidateIndices;
    const QString where = fromStd(devicePath);

    // Reaching a different logger than the one queued counts as a failure, so one arrival never
    // downloads another logger.
    if (!session.connectCommand() || session.link.devicePath != devicePath) {
        session.disconnectCommand();
        note({},
             Words(QT_TRANSLATE_NOOP("HandsFreeDownloader", "could not connect to the logger at %1"))
                 .arg(where),
             {}, true);
        return;
    }
    const int model = session.devType();
    const MeterParam block = session.testBlock;
    const QString serial = loggerSerial(block);
    note(serial, Words(QT_TRANSLATE_NOOP("HandsFreeDownloader", "connected")));
    // A failed status read, an empty logger and a record count of zero all end the visit without
    // downloading.
    if (!session.statusOk || !session.status.holdsTest() || session.status.recordCount <= 0) {
        note(serial, Words(QT_TRANSLATE_NOOP("HandsFreeDownloader", "no recorded test to download")));
        session.disconnectCommand();
        return;
    }
    if (isArchived(block, model)) {
        note(serial, Words(QT_TRANSLATE_NOOP("HandsFreeDownloader", "already archived")));
        session.disconnectCommand();
        return;
    }
    // Saved but not archived (the station was stopped in between): that file is archived
    // when the library can be written, and the test is not downloaded a second time.
    if (const QString copy = savedCopy(block, model); !copy.isEmpty()) {
        note(serial,
             Words(QT_TRANSLATE_NOOP("HandsFreeDownloader", "already saved %1"))
                 .arg(QFileInfo(copy).fileName(), copy),
             copy);
        // Archives every leftover in the folder, not only this copy; while the library is closed
        // it does nothing, and the file waits for a later pass.
        archiveLeftovers();
        session.disconnectCommand();
        return;
    }
    if (stopHere()) {
        session.disconnectCommand();
        return;
    }

    QDir().mkpath(options.folder);
    // A name not yet taken in the folder, based on the proposed record name.
    QString target = uniqueFilePath(options.folder, fromStd(proposedRecordName(block, model)));
    ui.savePath = QFile::encodeName(target).toStdString();
    // Another station or window may take the same name at the same moment: the save takes the
    // next free one then, and never replaces a file.
    session.keepExistingFiles = true;
    note(serial, Words(QT_TRANSLATE_NOOP("HandsFreeDownloader", "downloading")));
    // The recording goes on during the download, so a failure leaves the logger as it was.
    const DownloadResult result = session.recvTestData(false);
    if (result != DownloadResult::Saved) {
        Words why = result == DownloadResult::SaveFailed
                        ? Words(QT_TRANSLATE_NOOP("HandsFreeDownloader", "could not save %1"))
                              .arg(QFileInfo(target).fileName(), target)
                        : Words(QT_TRANSLATE_NOOP("HandsFreeDownloader", "download failed"));
        if (result == DownloadResult::SaveFailed && !session.saveError.empty())
            why += Words("%1").arg(QStringLiteral(": ") + fromStd(session.saveError));
        why += Words(QT_TRANSLATE_NOOP("HandsFreeDownloader", "; the logger was left as it was"));
        note(serial, why, {}, true);
        session.disconnectCommand();
        return;
    }
    // The session's own path is used because the save may have moved to the next free name.
    target = fromStd(session.recordPath);
    const QString targetName = QFileInfo(target).fileName();
    note(serial, Words(QT_TRANSLATE_NOOP("HandsFreeDownloader", "saved %1")).arg(targetName, target), target);
    if (saved)
        saved(target);
    if (stopHere()) {
        session.disconnectCommand();
        return;
    }

    if (library) {
        QFile f(target);
        ArchiveResult a;
        if (!library->isOpen())
            a.error = library->lastError().isEmpty() ? QStringLiteral("the library is not open")
                                                     : library->lastError();
        else if (f.open(QIODevice::ReadOnly))
            a = library->archive(f.readAll(), QString::fromLatin1(event::kDownload), target, serial);
        if (a.ok)
            note(serial, Words(QT_TRANSLATE_NOOP("HandsFreeDownloader", "archived")).withPath(target),
                 target);
        else {
            unarchived_ = true;
            note(serial,
                 Words(QT_TRANSLATE_NOOP("HandsFreeDownloader", "not archived: %1"))
                     .arg(a.error.isEmpty() ? library->lastError() : a.error),
                 target, true);
        }
        if (stopHere()) {
            session.disconnectCommand();
            return;
        }
    }

    if (options.writeReport && reportWriter) {
        const QFileInfo info(target);
        // The report sits beside the record under the same base name, so "X.QDRec" gives "X.pdf",
        // or the next free variant of it.
        const QString pdf =
            uniqueFilePath(info.absolutePath(), info.completeBaseName() + QStringLiteral(".pdf"));
        const bool written = reportWriter(target, pdf);
        // The report is logged in the library only when it was written and there is a library.
        if (written && library)
            logCopyWritten(*library, event::kReport, target, pdf);
        if (written)
            note(serial,
                 Words(QT_TRANSLATE_NOOP("HandsFreeDownloader", "report %1"))
                     .arg(QFileInfo(pdf).fileName(), pdf),
                 pdf);
        else
            note(serial, Words(QT_TRANSLATE_NOOP("HandsFreeDownloader", "could not write the report")), {},
                 true);
        if (stopHere()) {
            session.disconnectCommand();
            return;
        }
    }

    if (options.stopRecording) {
        // Cleared so that only a message from this stop attempt can be reported below.
        ui.lastMessage.clear();
        if (session.stopRecordingCommand()) {
            note(serial, Words(QT_TRANSLATE_NOOP("HandsFreeDownloader", "recording stopped")));
            if (library)
                library->logEvent(QString::fromLatin1(event::kStopRecording), serial);
        } else if (ui.lastMessage.empty()) {
            note(serial, Words(QT_TRANSLATE_NOOP("HandsFreeDownloader", "could not stop the recording")), {},
                 true);
        } else {
            // The session's own message, already in the window's language.
            Words said("%1");
            // The message is not passed through the translation table and goes into both texts
            // unchanged. Line breaks become spaces so the log entry stays on one line.
            said.arg(fromStd(ui.lastMessage).replace(QLatin1Char('\n'), QLatin1Char(' ')));
            note(serial, said, {}, true);
        }
    }
    session.disconnectCommand();
    note(serial, Words(QT_TRANSLATE_NOOP("HandsFreeDownloader", "done")));
}

} // namespace vl
