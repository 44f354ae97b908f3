#include "device/device_session.h"

#include "device/download_plan.h"
#include "device/logger_protocol.h"
#include "device/poll_rules.h"
#include "model/byte_order.h"
#include "model/model_table.h"
#include "model/record_file.h"
#include "model/ui_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vl {

namespace {

// Texts go through a 1024-character buffer, so an overlong path is cut, never overrun.
std::string formatText(const char *format, const std::string &arg) {
    char text[1024];
    std::snprintf(text, sizeof text, format, arg.c_str());
    return text;
}

std::string progressText(int percent, int done, int total) {
    char text[1024];
    std::snprintf(text, sizeof text, "%d%%(%d/%d)", percent, done, total);
    return text;
}

} // namespace

DeviceSession::DeviceSession(HidTransport &transport, DeviceUi &ui, DeviceClock &clock)
    : link(transport, clock), ui_(ui), clock_(clock), ownMemory_(std::make_unique<DownloadMemory>()),
      memory_(*ownMemory_) {
    memory_.buffer->fill(0);
}

DeviceSession::DeviceSession(HidTransport &transport, DeviceUi &ui, DeviceClock &clock,
                             DownloadMemory &memory)
    : link(transport, clock), ui_(ui), clock_(clock), memory_(memory) {
    // As a new session's: a zeroed buffer and no test. The records past the count are
    // never read, so they may keep an earlier session's values.
    memory_.buffer->fill(0);
    RecordingData &test = *memory_.test;
    std::memset(test.header, 0, sizeof test.header);
    test.devType = 0;
    test.decodedCount = 0;
}

bool DeviceSession::queryStatus() {
    MeterStatus s;
    if (!vl::queryStatus(link, s)) {
        trace.markGap();
        return false;
    }
    status = s;
    statusValid = true;
    // A query of a command (connect, read, download) is a reading too: the automatic queries
    // go on an interval after it rather than repeat it in the same second.
    if (!polling_)
        lastPollClock = clock_.nowMs();
    trace.append(clock_.utcSeconds(), status, link.devType);
    ui_.refreshReadings(status, link.devType);
    return true;
}

bool DeviceSession::connectCommand() {
    return connect({});
}

bool DeviceSession::connect(const std::string &samePath) {
    // A download confirmed for the previous logger must not start on this one.
    downloadPending = false;
    bool ok = link.connect(ui_, samePath);
    // A new connection starts a new trace; a failed one leaves the last trace to look at.
    if (ok)
        trace.clear();
    // A failed Connect leaves nothing connected, so no earlier good query may show.
    if (!ok)
        statusOk = false;
    if (ok)
        readParametersCommand();
    ui_.updateControls();
    if (ok) {
        ui_.showMonitorPage();
        inform(VL_UI_TEXT("DeviceSession", "Connected to the device."), MessageIcon::Information);
    } else {
        inform(VL_UI_TEXT("DeviceSession", "Not found a valid device!"), MessageIcon::Warning);
    }
    return ok;
}

void DeviceSession::inform(const std::string &text, MessageIcon icon) {
    if (unattendedChange_)
        ui_.tell(text, icon);
    else
        ui_.messageBox(text, icon);
}

void DeviceSession::disconnectCommand() {
    link.disconnect();
    statusOk = false;
    downloadPending = false;
    ui_.updateControls();
}

bool DeviceSession::updateStatusOk() {
    statusOk = queryStatus();
    return statusOk;
}

bool DeviceSession::readParametersCommand() {
    if (!link.isConnected)
        return false;
    if (!updateStatusOk())
        return false;
    int f = status.blockFlags;
    if (f == 1)
        ui_.showTestBlock(nullptr, link.devType);
    if (f == 2)
        ui_.showSettingBlock(nullptr, link.devType);
    if (f == 0) {
        inform(VL_UI_TEXT("DeviceSession", "Instrument has no parameters, \nit may be a new device!"),
               MessageIcon::Warning);
        return false;
    }
    if (f & 0x01) {
        if (!readParamBlock(link, kReadSettingBlock, settingBlock))
            return false;
        ui_.showSettingBlock(&settingBlock, link.devType);
    }
    if (f & 0x02) {
        if (!readParamBlock(link, kReadTestBlock, testBlock))
            return false;
        ui_.showTestBlock(&testBlock, link.devType);
    }
    return true;
}

bool DeviceSession::setParametersCommand() {
    if (!link.isConnected)
        return false;
    bool ok = false;
    // The readings question and a download come from OK, so that the dialog, with what the
    // user typed, is still there when they decline or the download is not saved.
    std::optional<MeterParam> edited = ui_.editConfirmedSettingBlock(
        settingBlock, link.devType, [this](const MeterParam &) { return readyToReplaceTest(); });
    if (edited) {
        MeterParam copy = *edited;
        if (writeParamBlock(link, copy, clock_.utcSeconds(), hostZoneMinutes)) {
            ok = true;
            settingBlock = copy;
            ui_.showSettingBlock(&settingBlock, link.devType);
            if (settingBlock.startMode != 0) {
                testBlock = settingBlock;
                ui_.showTestBlock(&testBlock, link.devType);
                ui_.messageBox(VL_UI_TEXT("DeviceSession", "The meter is recording data..."),
                               MessageIcon::Information);
            } else {
                ui_.messageBox(
                    VL_UI_TEXT("DeviceSession", "To recording data,you must press the button on the meter."),
                    MessageIcon::Information);
            }
        }
    }
    pollAllowed = true;
    return ok;
}

SettingsVerdict DeviceSession::readyToReplaceTest() {
    MeterParam held;
    // A logger that does not answer is not written either; the link state shows why.
    if (!updateStatusOk() || (status.holdsTest() && !readParamBlock(link, kReadTestBlock, held)))
        return SettingsVerdict::Close;
    if (!status.holdsTest() || status.recordCount == 0)
        return SettingsVerdict::Write;
    const TestKey key = testKeyOf(held, link.devType);
    const int saved = std::max(savedTests.mostSaved(key), ui_.savedReadings(key.serial, key.firstSample));
    const int unsaved = unsavedReadingCount(status.recordCount, saved);
    if (unsaved == 0)
        return SettingsVerdict::Write;
    switch (ui_.askUnsavedReadings(unsaved)) {
    case UnsavedReadingsAnswer::WriteAnyway:
        return SettingsVerdict::Write;
    case UnsavedReadingsAnswer::Cancel:
        return SettingsVerdict::KeepEditing;
    case UnsavedReadingsAnswer::DownloadFirst:
        break;
    }
    if (recvTestData() == DownloadResult::Saved)
        return SettingsVerdict::Write;
    ui_.messageBox(VL_UI_TEXT("DeviceSession", "The test was not saved; the parameters were not written."),
                   MessageIcon::Warning);
    return link.isConnected ? SettingsVerdict::KeepEditing : SettingsVerdict::Close;
}

bool DeviceSession::setTimeCommand() {
    if (!link.isConnected || !queryStatus())
        return false;
    if (status.recordingActive != 0) {
        // The clock of a running test is not changed; the way on is to stop it first.
        ui_.messageBox(VL_UI_TEXT("DeviceSession", "The instrument is doing sampling work,\ncan not set the "
                                                   "time!\nStop the recording first (Stop Recording), then "
                                                   "set the time."),
                       MessageIcon::Warning);
        return false;
    }
    if (setClock(link, clock_.utcSeconds(), hostZoneMinutes)) {
        ui_.messageBox(VL_UI_TEXT("DeviceSession", "Set the time OK"), MessageIcon::Information);
        return true;
    }
    ui_.messageBox(VL_UI_TEXT("DeviceSession", "Communication failure,can not set the time!"),
                   MessageIcon::Warning);
    return false;
}

bool DeviceSession::stopRecordingCommand() {
    if (!link.isConnected)
        return false;
    if (!updateStatusOk()) {
        pollAllowed = true;
        return false;
    }
    bool stopped = false;
    if (status.holdsTest() && status.recordingActive != 0) {
        if (ui_.messageBox(VL_UI_TEXT("DeviceSession", "Are you sure to stop recording?"),
                           MessageIcon::Question) == MessageAnswer::Ok) {
            MeterParam scratch;
            stopped = readParamBlock(link, kStopAndReadTestBlock, scratch) && showStoppedState();
        }
    } else {
        ui_.messageBox(
            VL_UI_TEXT("DeviceSession", "The instrument is not recording,\nyou do not need to stop!"),
            MessageIcon::Warning);
    }
    pollAllowed = true;
    return stopped;
}

bool DeviceSession::showStoppedState() {
    // What the logger says now, not what was asked of it: the readings, the record parameters
    // and the controls show its state, and the user is told whether it stopped.
    MeterParam held;
    const bool answered =
        updateStatusOk() && (!status.holdsTest() || readParamBlock(link, kReadTestBlock, held));
    if (answered && status.holdsTest()) {
        testBlock = held;
        ui_.showTestBlock(&testBlock, link.devType);
    }
    ui_.updateControls();
    if (!answered) {
        ui_.messageBox(VL_UI_TEXT("DeviceSession",
                                  "The stop was sent, but the logger did not answer. Read the parameters "
                                  "to see whether it stopped."),
                       MessageIcon::Warning);
        return false;
    }
    if (status.recordingActive != 0) {
        ui_.messageBox(VL_UI_TEXT("DeviceSession", "The logger is still recording. Try Stop Recording again."),
                       MessageIcon::Warning);
        return false;
    }
    ui_.messageBox(VL_UI_TEXT("DeviceSession", "Recording stopped."), MessageIcon::Information);
    return true;
}

bool DeviceSession::dataDownloadCommand() {
    if (!link.isConnected)
        return false;
    if (!updateStatusOk())
        return false;
    if (status.holdsTest() && status.recordCount > 0) {
        if (ui_.messageBox(VL_UI_TEXT("DeviceSession", "Are you sure to download data?"),
                           MessageIcon::Question) != MessageAnswer::Ok)
            return false;
        downloadPending = true;
        return true;
    }
    ui_.messageBox(VL_UI_TEXT("DeviceSession", "No data record,you cannot download!"), MessageIcon::Warning);
    return false;
}

bool DeviceSession::onDownloadTrigger() {
    if (!link.isConnected) {
        downloadPending = false;
        return false;
    }
    if (!downloadPending)
        return false;
    pollAllowed = false;
    return true;
}

DownloadResult DeviceSession::recvTestData(bool stopFirst) {
    downloadPending = false;
    if (!link.isConnected) {
        pollAllowed = true;
        return DownloadResult::NotStarted;
    }
    MeterParam block;
    if (!readParamBlock(link, stopFirst ? kStopAndReadTestBlock : kReadTestBlock, block)) {
        pollAllowed = true;
        return DownloadResult::NotStarted;
    }
    pollAllowed = false;

    const int model = link.devType;
    const int n = downloadSampleCount(block, model);
    DownloadBuffer &buf = *memory_.buffer;
    writeLE32(buf.data() + 4, clock_.utcSeconds());
    ParamWire hostBytes = paramBytes(block);
    std::memcpy(buf.data() + 8, hostBytes.data(), hostBytes.size());

    const int s = sampleSize(model);
    const int c = kPageDataSize / s;
    const int pages = (n + c - 1) / c;
    ui_.beginWait(VL_UI_TEXT("DeviceSession", "Downloading, please wait..."), n);
    ui_.setFrameEnabled(false);
    ui_.setProgress("", 0);

    // The page loop may run on another thread (the window's screen stays alive meanwhile): it
    // touches only the link, the clock, the buffer and the progress.
    enum class PagesEnd { Done, Failed, Cancelled };
    PagesEnd end = PagesEnd::Done;
    ui_.runTransfer([&] {
        int lastPercent = -1;
        int done = 0;
        uint8_t page[kPageDataSize];
        for (int i = 0; i < pages; ++i) {
            if (ui_.transferCancelled()) {
                end = PagesEnd::Cancelled;
                return;
            }
            const bool last = i == pages - 1;
            int count = c;
            if (last && n % c != 0)
                count = n % c;
            const int reached = done + count;
            const int percent = downloadPercent(reached, n);
            ui_.setProgress(progressText(percent, reached, n), reached + c);
            if (percent != lastPercent || last) {
                lastPercent = percent;
                clock_.sleepMs(pacingWaitMs(pages, last));
            }
            if (!readPage(link, i, page)) {
                end = PagesEnd::Failed;
                return;
            }
            std::memcpy(buf.data() + kTestHeaderSize + static_cast<size_t>(i) * c * s, page,
                        static_cast<size_t>(count * s));
            done += c;
        }
    });
    ui_.markFinished();
    pollAllowed = true;
    if (end == PagesEnd::Failed)
        ui_.messageBox(VL_UI_TEXT("DeviceSession", "Download Error!"), MessageIcon::Warning);
    ui_.setFrameEnabled(true);
    if (end != PagesEnd::Done)
        return end == PagesEnd::Failed ? DownloadResult::Failed : DownloadResult::Cancelled;

    // The test is only in memory now: it is thrown away only when the user says so.
    std::optional<std::string> path;
    for (;;) {
        path = ui_.chooseRecordSavePath(recordPath);
        saveError.clear();
        if (path && (keepExistingFiles ? writeNewRecordFile(*path, buf, model, *path, &saveError)
                                       : writeRecordFile(*path, buf, model, &saveError)))
            break;
        if (path)
            ui_.messageBox(formatText("File:%s\nCan not be saved!", *path) + "\n" + saveError,
                           MessageIcon::Warning);
        if (ui_.discardDownload())
            return path ? DownloadResult::SaveFailed : DownloadResult::SaveCancelled;
    }
    recordPath = *path;
    savedTests.note(testKeyOf(block, model), n);
    ui_.recordSaved(*path);

    decodeTest(model, buf.data(), kTestHeaderSize + static_cast<size_t>(n) * s, *memory_.test);
    recordLoaded = true;
    ui_.testLoaded(*memory_.test);
    testBlock = block;
    ui_.showTestBlock(&testBlock, model);
    return DownloadResult::Saved;
}

bool DeviceSession::refreshQuery() {
    if (!link.isConnected)
        return false;
    return updateStatusOk();
}

void DeviceSession::onPollTimer(bool autoRead, int intervalSeconds) {
    if (!link.isConnected)
        return;
    int64_t now = clock_.nowMs();
    if (!autoRead || !pollAllowed)
        return;
    const int64_t slot = pollSlot(now, lastPollClock, intervalSeconds);
    if (slot == -1)
        return;
    const bool starts = lastPollClock == -1;
    lastPollClock = slot;
    polling_ = true;
    updateStatusOk();
    polling_ = false;
    // A new grid starts at the first answer: that query may also have opened the logger.
    if (starts)
        lastPollClock = clock_.nowMs();
    ui_.updateControls();
}

void DeviceSession::onDeviceChange(const DeviceChange &change) {
    if (!link.isConnected || !link.isOwnPath(change.path))
        return;
    if (change.kind != DeviceChangeKind::Arrival) {
        link.closeHandle();
        return;
    }
    // With nobody there to answer, the same logger is taken back and what it brings is told
    // without a box that would hold everything up until someone clicks it.
    unattendedChange_ = ui_.unattended();
    connect(unattendedChange_ ? std::string(link.devicePath) : std::string());
    unattendedChange_ = false;
}

void DeviceSession::processDeviceChanges() {
    for (const DeviceChange &change : link.transport().takeDeviceChanges())
        onDeviceChange(change);
}

} // namespace vl
