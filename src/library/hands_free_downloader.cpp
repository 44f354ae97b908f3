#include "library/hands_free_downloader.h"

#include "library/library.h"
#include "library/logger_audit.h"
#include "library/recording_index.h"
#include "model/record_name.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace vl {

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
        if (icon != MessageIcon::Question)
            lastMessage = text;
        return MessageAnswer::Ok;
    }
    int chooseDevice(const std::vector<std::string> &names) override {
        if (!candidates)
            return -1;
        for (size_t i = 0; i < names.size() && i < candidates->size(); ++i) {
            HidHandle h = kNoHandle;
            if (!transport_.open((*candidates)[i], kLoggerVendorId, kLoggerProductId, h))
                continue;
            std::string path;
            const bool known = transport_.devicePath(h, path);
            transport_.close(h);
            if (known && path == devicePath_)
                return static_cast<int>(i);
        }
        return -1;
    }
    std::optional<MeterParam> editSettingBlock(const MeterParam &, int) override { return std::nullopt; }
    std::optional<std::string> chooseRecordSavePath(const std::string &) override {
        if (savePath.empty())
            return std::nullopt;
        return savePath;
    }

  private:
    HidTransport &transport_;
    std::string devicePath_;
};

namespace {

// The log lines are read in the window, in its language.
QString logText(const char *text) {
    return QCoreApplication::translate("HandsFreeDownloader", text);
}

QString fromStd(const std::string &s) {
    return QFile::decodeName(QByteArray::fromStdString(s));
}

} // namespace

HandsFreeDownloader::HandsFreeDownloader(HidTransport &transport, DeviceClock &clock, Library *lib)
    : library(lib), transport_(transport), clock_(clock) {}

void HandsFreeDownloader::onDeviceChange(const DeviceChange &change) {
    std::lock_guard lock(queueMutex_);
    if (change.kind == DeviceChangeKind::Arrival) {
        if (options.enabled && std::find(queue_.begin(), queue_.end(), change.path) == queue_.end())
            queue_.push_back(change.path);
    } else {
        queue_.erase(std::remove(queue_.begin(), queue_.end(), change.path), queue_.end());
    }
}

bool HandsFreeDownloader::pending() const {
    std::lock_guard lock(queueMutex_);
    return !queue_.empty();
}

void HandsFreeDownloader::processQueue() {
    // A logger plugged in while one is handled waits for its turn.
    if (running_.exchange(true))
        return;
    for (;;) {
        std::string path;
        {
            std::lock_guard lock(queueMutex_);
            if (queue_.empty())
                break;
            path = queue_.front();
            queue_.pop_front();
        }
        handle(path);
    }
    running_ = false;
}

void HandsFreeDownloader::note(const QString &serial, const QString &text) {
    const QString time =
        QDateTime::fromSecsSinceEpoch(clock_.utcSeconds()).toLocalTime().toString(QStringLiteral("HH:mm:ss"));
    const QString line =
        QStringLiteral("%1 %2 %3").arg(time, serial.isEmpty() ? QStringLiteral("-") : serial, text);
    log_.append(line);
    if (logSink)
        logSink(line);
}

void HandsFreeDownloader::handle(const std::string &devicePath) {
    Ui ui(transport_, devicePath);
    DeviceSession session(transport_, ui, clock_);
    ui.candidates = &session.link.candidateIndices;
    const QString where = fromStd(devicePath);

    if (!session.connectCommand() || session.link.devicePath != devicePath) {
        session.disconnectCommand();
        note({}, logText(QT_TRANSLATE_NOOP("HandsFreeDownloader", "could not connect to the logger at %1"))
                     .arg(where));
        return;
    }
    const int model = session.devType();
    const MeterParam block = session.testBlock;
    const QString serial = loggerSerial(block);
    note(serial, logText(QT_TRANSLATE_NOOP("HandsFreeDownloader", "connected")));
    if (!session.statusOk || !session.status.holdsTest() || session.status.recordCount <= 0) {
        note(serial, logText(QT_TRANSLATE_NOOP("HandsFreeDownloader", "no recorded test to download")));
        session.disconnectCommand();
        return;
    }

    QDir().mkpath(options.folder);
    const QString target = uniqueFilePath(options.folder, fromStd(proposedRecordName(block, model)));
    ui.savePath = QFile::encodeName(target).toStdString();
    note(serial, logText(QT_TRANSLATE_NOOP("HandsFreeDownloader", "downloading")));
    // The recording goes on during the download, so a failure leaves the logger as it was.
    const DownloadResult result = session.recvTestData(false);
    if (result != DownloadResult::Saved) {
        const QString why = result == DownloadResult::SaveFailed
                                ? logText(QT_TRANSLATE_NOOP("HandsFreeDownloader", "could not save %1"))
                                      .arg(QFileInfo(target).fileName())
                                : logText(QT_TRANSLATE_NOOP("HandsFreeDownloader", "download failed"));
        note(serial,
             why + logText(QT_TRANSLATE_NOOP("HandsFreeDownloader", "; the logger was left as it was")));
        session.disconnectCommand();
        return;
    }
    note(serial,
         logText(QT_TRANSLATE_NOOP("HandsFreeDownloader", "saved %1")).arg(QFileInfo(target).fileName()));
    if (saved)
        saved(target);

    if (library) {
        QFile f(target);
        ArchiveResult a;
        if (f.open(QIODevice::ReadOnly))
            a = library->archive(f.readAll(), QString::fromLatin1(event::kDownload), target, serial);
        note(serial, a.ok ? logText(QT_TRANSLATE_NOOP("HandsFreeDownloader", "archived"))
                          : logText(QT_TRANSLATE_NOOP("HandsFreeDownloader", "not archived: %1"))
                                .arg(library->lastError()));
    }

    if (options.writeReport && reportWriter) {
        const QFileInfo info(target);
        const QString pdf =
            uniqueFilePath(info.absolutePath(), info.completeBaseName() + QStringLiteral(".pdf"));
        const bool written = reportWriter(target, pdf);
        note(serial, written
                         ? logText(QT_TRANSLATE_NOOP("HandsFreeDownloader", "report %1"))
                               .arg(QFileInfo(pdf).fileName())
                         : logText(QT_TRANSLATE_NOOP("HandsFreeDownloader", "could not write the report")));
        if (written && library)
            logCopyWritten(*library, event::kReport, target, pdf);
    }

    if (options.stopRecording) {
        ui.lastMessage.clear();
        if (session.stopRecordingCommand()) {
            note(serial, logText(QT_TRANSLATE_NOOP("HandsFreeDownloader", "recording stopped")));
            if (library)
                library->logEvent(QString::fromLatin1(event::kStopRecording), serial);
        } else
            note(serial,
                 ui.lastMessage.empty()
                     ? logText(QT_TRANSLATE_NOOP("HandsFreeDownloader", "could not stop the recording"))
                     : fromStd(ui.lastMessage).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    }
    session.disconnectCommand();
    note(serial, logText(QT_TRANSLATE_NOOP("HandsFreeDownloader", "done")));
}

} // namespace vl
