// The device commands' user interface made of this page and the instrument dialogs, and the
// link from the page's buttons to the commands. The demo and the tests run a DeviceSession
// through it; the main window can use it as it is or call the same widgets from its own.
#pragma once

#include "device/device_session.h"
#include "device/device_ui.h"
#include "monitor/monitor_page.h"

#include <functional>

class QWidget;

namespace vl {

class ProgressDialog;

// The page's view of a session's state.
MonitorState monitorStateOf(const DeviceSession &session);

class MonitorDeviceUi : public DeviceUi {
  public:
    // frame: parent of the dialogs and the window the wait dialog disables and centres on.
    MonitorDeviceUi(QWidget *frame, MonitorPage *view, ProgressDialog *wait);

    int hostZoneMinutes = 0;
    // Replace the platform dialogs (tests, scripted demos); unset means the real dialog.
    std::function<MessageAnswer(const std::string &, MessageIcon)> messageHook;
    std::function<std::optional<std::string>(const std::string &)> savePathHook;
    std::function<void(const RecordingData &)> testLoadedHook;

    MessageAnswer messageBox(const std::string &text, MessageIcon icon) override;
    int chooseDevice(const std::vector<std::string> &names) override;
    std::optional<MeterParam> editSettingBlock(const MeterParam &block, int devType) override;
    std::optional<MeterParam>
    editConfirmedSettingBlock(const MeterParam &block, int devType,
                              const std::function<SettingsVerdict(const MeterParam &)> &confirm) override;
    std::optional<std::string> chooseRecordSavePath(const std::string &recordPath) override;
    bool discardDownload() override;
    UnsavedReadingsAnswer askUnsavedReadings(int readings) override;
    void beginWait(const std::string &title, int total) override;
    void setProgress(const std::string &text, int position) override;
    void markFinished() override;
    void setFrameEnabled(bool enabled) override;
    void showSettingBlock(const MeterParam *block, int devType) override;
    void showTestBlock(const MeterParam *block, int devType) override;
    void refreshReadings(const MeterStatus &status, int devType) override;
    void updateControls() override;
    void testLoaded(const RecordingData &test) override;

  private:
    QWidget *frame_;
    MonitorPage *view_;
    ProgressDialog *wait_;
};

// Runs the page's buttons on the session. A confirmed download starts after kDownloadTriggerMs
// on a single-shot timer owned by context, as the frame's download timer does.
void connectMonitorCommands(MonitorPage &view, DeviceSession &session, QObject *context);

} // namespace vl
