// A scripted user and a bench of emulated loggers for the device tests.
#pragma once

#include "device/device_session.h"
#include "device/device_ui.h"
#include "device/logger_emulator.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace vl::test {

struct Shown {
    std::string text;
    MessageIcon icon;
    bool operator==(const Shown &) const = default;
};

class ScriptedUi : public DeviceUi {
  public:
    std::vector<Shown> messages;
    std::deque<MessageAnswer> answers; // for questions; OK when empty
    int choice = -1;
    std::vector<std::vector<std::string>> choiceLists;
    std::optional<MeterParam> edited;
    std::optional<std::string> savePath;
    // Answers of the save dialog taken before savePath, one per offer.
    std::deque<std::optional<std::string>> savePaths;
    std::vector<std::string> saveOffers;
    // The question after a save that did not happen: discard (true) when they run out.
    std::deque<bool> discardAnswers;
    int discardAsked = 0;
    // The question before settings erase unsaved readings: Cancel when they run out.
    std::deque<UnsavedReadingsAnswer> unsavedAnswers;
    std::vector<int> unsavedAsked;
    // What a library would hold of the logger's test.
    int libraryReadings = 0;
    // Nobody at the window (hands-free downloads on): what is told without a box lands in told.
    bool isUnattended = false;
    std::vector<Shown> told;
    // transferCancelled() turns true once this many pages' progress has been shown (-1: never).
    int cancelAfterPages = -1;

    std::vector<std::pair<std::string, int>> progress;
    int waitTotal = -1;
    int finished = 0;
    std::vector<bool> frameEnabled;
    int settingShows = 0, settingClears = 0, testShows = 0, testClears = 0;
    int readingsRedrawn = 0, controlsUpdated = 0, monitorShown = 0, testsLoaded = 0;
    std::vector<std::string> saved;

    MessageAnswer messageBox(const std::string &text, MessageIcon icon) override {
        messages.push_back({text, icon});
        if (icon != MessageIcon::Question || answers.empty())
            return MessageAnswer::Ok;
        MessageAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    bool unattended() override { return isUnattended; }
    void tell(const std::string &text, MessageIcon icon) override {
        if (isUnattended)
            told.push_back({text, icon});
        else
            messageBox(text, icon);
    }
    bool transferCancelled() override {
        // The progress of the first page is shown before the loop (an empty text).
        return cancelAfterPages >= 0 && static_cast<int>(progress.size()) > cancelAfterPages;
    }
    int chooseDevice(const std::vector<std::string> &names) override {
        choiceLists.push_back(names);
        return choice;
    }
    std::optional<MeterParam> editSettingBlock(const MeterParam &, int) override { return edited; }
    std::optional<std::string> chooseRecordSavePath(const std::string &recordPath) override {
        saveOffers.push_back(recordPath);
        if (savePaths.empty())
            return savePath;
        std::optional<std::string> p = savePaths.front();
        savePaths.pop_front();
        return p;
    }
    bool discardDownload() override {
        ++discardAsked;
        if (discardAnswers.empty())
            return true;
        const bool a = discardAnswers.front();
        discardAnswers.pop_front();
        return a;
    }
    UnsavedReadingsAnswer askUnsavedReadings(int readings) override {
        unsavedAsked.push_back(readings);
        if (unsavedAnswers.empty())
            return UnsavedReadingsAnswer::Cancel;
        const UnsavedReadingsAnswer a = unsavedAnswers.front();
        unsavedAnswers.pop_front();
        return a;
    }
    int savedReadings(const std::string &, int64_t) override { return libraryReadings; }
    void beginWait(const std::string &title, int total) override {
        waitTitle = title;
        waitTotal = total;
    }
    void setProgress(const std::string &text, int position) override {
        progress.emplace_back(text, position);
    }
    void markFinished() override { ++finished; }
    void setFrameEnabled(bool enabled) override { frameEnabled.push_back(enabled); }
    void showSettingBlock(const MeterParam *block, int) override { ++(block ? settingShows : settingClears); }
    void showTestBlock(const MeterParam *block, int) override { ++(block ? testShows : testClears); }
    void refreshReadings(const MeterStatus &, int) override { ++readingsRedrawn; }
    void updateControls() override { ++controlsUpdated; }
    void showMonitorPage() override { ++monitorShown; }
    void recordSaved(const std::string &path) override { saved.push_back(path); }
    void testLoaded(const RecordingData &) override { ++testsLoaded; }

    std::string waitTitle;
};

// A session over an emulated bus with a pinned clock (2023-11-14 22:13:20 UTC).
struct Bench {
    ManualClock clock{1700000000};
    EmulatedBus bus{clock};
    ScriptedUi ui;
    DeviceSession session{bus, ui, clock};

    // A logger whose input and output report lengths differ, so tests see which is used.
    EmulatedLogger &attach(int devType) {
        EmulatedLogger &l = bus.attach(devType);
        l.inputReportLength = 65;
        l.outputReportLength = 64;
        return l;
    }
    // Connects quietly (no parameter read) to the only or first-chosen logger.
    bool link() { return session.link.connect(ui); }
};

// A finished test of n samples taken every minute from a fixed start.
inline MeterParam finishedTest(int devType, int n, EmulatedLogger &logger) {
    MeterParam b;
    b.address = 3;
    b.totalRecords = 1000;
    b.intervalValue = 1;
    b.intervalUnit = 1;
    b.startTime = 1699990000;
    b.alarmLow = 450;
    b.alarmHigh = 750;
    (void)devType;
    logger.loadFinishedTest(b, n);
    return logger.testBlock;
}

} // namespace vl::test
