// The instrument commands of the main window as core logic: Connect, Disconnect, Read and
// Set Parameters, Set Time, stop recording, the download and the status polling, with
// the state the frame keeps for them. Everything shown to the user goes through DeviceUi;
// the frame owns the timers and calls the tick handlers here.
#pragma once

#include "device/device_clock.h"
#include "device/device_ui.h"
#include "device/hid_link.h"
#include "device/saved_tests.h"
#include "model/meter_param.h"
#include "model/meter_status.h"
#include "model/reading_trace.h"
#include "model/recording_data.h"

#include <memory>
#include <string>

namespace vl {

// The frame's one-shot timer that starts a confirmed download once the question box is gone.
constexpr int kDownloadTriggerMs = 50;

enum class DownloadResult {
    NotStarted,    // not connected, or the test block could not be read (silent)
    Failed,        // a page failed: "Download Error!"
    Cancelled,     // the user cancelled it between pages; nothing saved
    SaveCancelled, // downloaded, but the save dialog was cancelled
    SaveFailed,    // downloaded, but the file could not be written
    Saved,         // saved, decoded and handed to the browser
};

// Where a download lands: the raw pages and the decoded test, over a megabyte together, so
// each on the heap.
struct DownloadMemory {
    std::unique_ptr<DownloadBuffer> buffer = std::make_unique<DownloadBuffer>();
    std::unique_ptr<RecordingData> test = std::make_unique<RecordingData>();
};

class DeviceSession {
  public:
    DeviceSession(HidTransport &transport, DeviceUi &ui, DeviceClock &clock);
    // Downloads into memory the caller keeps, for callers that run session after session
    // and would otherwise allocate and clear a megabyte for each. It starts out cleared.
    DeviceSession(HidTransport &transport, DeviceUi &ui, DeviceClock &clock, DownloadMemory &memory);

    HidLink link;
    bool statusOk = false;
    MeterStatus status;
    bool statusValid = false;
    MeterParam settingBlock;
    MeterParam testBlock;
    bool pollAllowed = true;
    // The grid point of the last automatic query on the monotonic clock; -1: query at the
    // next tick. A command's own good query restarts the grid from its time.
    int64_t lastPollClock = -1;
    bool downloadPending = false;
    int hostZoneMinutes = 0;
    std::string recordPath;
    bool recordLoaded = false;
    // A download is saved under a free name, never over a file already there: the chosen name
    // in use gets -2, -3 (hands-free downloads, where no one chose to replace anything).
    bool keepExistingFiles = false;
    // Why the last save of a download failed, in the system's words.
    std::string saveError;
    // Every good status query of this connection; kept after Disconnect.
    ReadingTrace trace;
    // Tests downloaded and saved by this session, whichever logger they came from.
    SavedTests savedTests;

    int devType() const { return link.devType; }
    bool isConnected() const { return link.isConnected; }
    DownloadBuffer &downloadBuffer() { return *memory_.buffer; }
    RecordingData &testData() { return *memory_.test; }

    // Each returns whether it did what it was asked (for callers that need an exit status).
    bool connectCommand();
    void disconnectCommand();
    bool readParametersCommand();
    bool setParametersCommand();
    bool setTimeCommand();
    bool stopRecordingCommand();
    // true: confirmed; the caller starts the kDownloadTriggerMs timer.
    bool dataDownloadCommand();
    // The trigger timer fired (the caller stops it): true when recvTestData should now run.
    bool onDownloadTrigger();
    // stopFirst false reads the test while the logger goes on recording, so a failed
    // download leaves it as it was (hands-free downloads stop it only after a good save).
    DownloadResult recvTestData(bool stopFirst = true);
    // RefreshQuery: statusOk follows a fresh query.
    bool refreshQuery();

    // The status query with its effects: the block kept, the readings redrawn.
    bool queryStatus();
    // A status query whose result becomes statusOk, as the commands and the poll record it.
    bool updateStatusOk();
    // Poll timer tick (every kPollTimerMs).
    void onPollTimer(bool autoRead, int intervalSeconds);
    void onDeviceChange(const DeviceChange &change);
    // Collects the transport's pending arrivals and removals and handles each.
    void processDeviceChanges();

  private:
    // Connect; given samePath, to the logger at that path without asking.
    bool connect(const std::string &samePath);
    // A message of Connect and Read Parameters: a box, or told when a plug event ran them
    // with nobody there to answer.
    void inform(const std::string &text, MessageIcon icon);
    // After a stop request: reads the state back, shows it and says whether the logger stopped.
    bool showStoppedState();
    // Before settings that start a new test are written: Write when no readings would be lost,
    // or once they are saved by a download, or the user chose to write over them.
    SettingsVerdict readyToReplaceTest();

    DeviceUi &ui_;
    DeviceClock &clock_;
    bool polling_ = false;
    bool unattendedChange_ = false;
    std::unique_ptr<DownloadMemory> ownMemory_;
    DownloadMemory &memory_;
};

} // namespace vl
