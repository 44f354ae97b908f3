// Everything the device commands ask or tell the user. The GUI implements it with its
// dialogs and views, the command-line tool on stdin and stderr, tests with a script.
#pragma once

#include "model/meter_param.h"
#include "model/meter_status.h"
#include "model/recording_data.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vl {

enum class MessageIcon { Warning, Information, Question };
enum class MessageAnswer { Ok, Cancel };
// The answer to readings on the logger that new settings would erase.
enum class UnsavedReadingsAnswer { DownloadFirst, WriteAnyway, Cancel };
// What OK in Set Parameters leads to: the block is written, the user goes on editing what
// they typed (they cancelled a question, or the readings were not saved first), or the
// dialog closes unwritten (the logger no longer answers).
enum class SettingsVerdict { Write, KeepEditing, Close };

class DeviceUi {
  public:
    virtual ~DeviceUi() = default;

    // Modal box with the application title; questions offer OK and Cancel, the others OK.
    virtual MessageAnswer messageBox(const std::string &text, MessageIcon icon) = 0;
    // Whether nobody may be there to answer a box (the window while hands-free downloads are
    // on). A logger plugged back in is then taken back without asking, and what that brings
    // is told through tell() instead of a box.
    virtual bool unattended() { return false; }
    // A message no one has to answer: by default the same box.
    virtual void tell(const std::string &text, MessageIcon icon) { messageBox(text, icon); }
    // Select Device: position of the chosen name, or -1 for cancel or no choice.
    virtual int chooseDevice(const std::vector<std::string> &names) = 0;
    // Set Parameters on a copy of the setting block; nullopt when cancelled.
    virtual std::optional<MeterParam> editSettingBlock(const MeterParam &block, int devType) = 0;
    // Set Parameters whose OK first asks `confirm` about the edited block; the block comes
    // back only when it says Write. A front end with a dialog keeps it open on KeepEditing;
    // the others edit once.
    virtual std::optional<MeterParam>
    editConfirmedSettingBlock(const MeterParam &block, int devType,
                              const std::function<SettingsVerdict(const MeterParam &)> &confirm) {
        std::optional<MeterParam> edited = editSettingBlock(block, devType);
        if (edited && confirm(*edited) != SettingsVerdict::Write)
            return std::nullopt;
        return edited;
    }
    // Save dialog for a record file, starting from the current record path (may be empty).
    virtual std::optional<std::string> chooseRecordSavePath(const std::string &recordPath) = 0;
    // A downloaded test was not saved (the save was cancelled or failed): true throws it away,
    // false offers the save dialog again. Front ends whose save path is fixed keep the default.
    virtual bool discardDownload() { return true; }
    // New settings would erase `readings` readings no saved file holds. Cancel unless a front
    // end asks the user.
    virtual UnsavedReadingsAnswer askUnsavedReadings(int readings) {
        (void)readings;
        return UnsavedReadingsAnswer::Cancel;
    }
    // The most readings of the logger's test (serial, first sample in logger seconds) that a
    // file saved elsewhere holds, e.g. one in the record library; 0 when none is known.
    virtual int savedReadings(const std::string &serial, int64_t firstSample) {
        (void)serial, (void)firstSample;
        return 0;
    }

    // Wait dialog: begin disables the frame and shows the title line with an empty
    // progress line; finish lets it close itself.
    virtual void beginWait(const std::string &title, int total) { (void)title, (void)total; }
    virtual void setProgress(const std::string &text, int position) { (void)text, (void)position; }
    virtual void markFinished() {}
    // Runs work (a download's page loop) and returns once it is done. A window runs it on
    // another thread and serves its screen meanwhile; setProgress and transferCancelled are
    // then called from that thread.
    virtual void runTransfer(const std::function<void()> &work) { work(); }
    // Asked before each page: true ends the download, nothing saved.
    virtual bool transferCancelled() { return false; }
    virtual void setFrameEnabled(bool enabled) { (void)enabled; }

    // Monitor page: a null block clears the list's contents.
    virtual void showSettingBlock(const MeterParam *block, int devType) { (void)block, (void)devType; }
    virtual void showTestBlock(const MeterParam *block, int devType) { (void)block, (void)devType; }
    // After every good status query (the readings panel redraws).
    virtual void refreshReadings(const MeterStatus &status, int devType) { (void)status, (void)devType; }
    // After Connect, Disconnect and each automatic poll (controls follow the link state).
    virtual void updateControls() {}
    virtual void showMonitorPage() {}

    // A download was saved (record path, recent files) and then decoded for the browser.
    virtual void recordSaved(const std::string &path) { (void)path; }
    virtual void testLoaded(const RecordingData &test) { (void)test; }
};

} // namespace vl
