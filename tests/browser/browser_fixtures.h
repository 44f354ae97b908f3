// Tests for the Data View make their own tests: samples from chosen signals in each model's
// encoding, decoded by the core, and record files from an emulated logger's download.
#pragma once

#include "browser/data_view_page.h"
#include "device/device_session.h"
#include "device/logger_emulator.h"
#include "model/model_table.h"
#include "model/record_file.h"
#include "model/recording_data.h"
#include "model/texts.h"

#include <QApplication>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace vlt {

// Raw limits of the block: tenths of a degree above -40.
inline uint16_t rawTemperatureLimit(double degC) {
    return static_cast<uint16_t>((degC + 40.0) * 10.0 + 0.5);
}

inline vl::MeterParam block(int testRecords, int intervalSeconds, uint32_t startTime) {
    vl::MeterParam p;
    p.address = 1;
    vl::setSerialNumber(p, "SN0001");
    vl::setTestName(p, u"Cold room");
    p.totalRecords = static_cast<uint16_t>(std::max(testRecords, 1000));
    p.testRecords = static_cast<uint16_t>(testRecords);
    // The block holds a one-byte count of seconds, minutes (unit 1) or hours (unit 2).
    if (intervalSeconds % 3600 == 0) {
        p.intervalValue = static_cast<uint8_t>(intervalSeconds / 3600);
        p.intervalUnit = 2;
    } else if (intervalSeconds % 60 == 0) {
        p.intervalValue = static_cast<uint8_t>(intervalSeconds / 60);
        p.intervalUnit = 1;
    } else {
        p.intervalValue = static_cast<uint8_t>(intervalSeconds);
        p.intervalUnit = 0;
    }
    p.alarmLow = rawTemperatureLimit(0);
    p.alarmHigh = rawTemperatureLimit(60);
    p.humidityAlarmLow = 200;
    p.humidityAlarmHigh = 800;
    p.alarmMode = 1;
    p.startMode = 1;
    p.startTime = startTime;
    p.settingTime = startTime - 60;
    return p;
}

inline vl::LoggerSignals signal(double t, double h = 50, double extra = 0) {
    return {t, h, 1013.0, 0.0, extra, extra, extra};
}

// A decoded test of the samples in the model's own encoding, as a download would hold it.
// The block's testRecords becomes the sample count unless keepCount is set.
inline std::unique_ptr<vl::RecordingData>
makeTest(int devType, vl::MeterParam p, const std::vector<vl::LoggerSignals> &v, bool keepCount = false) {
    auto buf = std::make_unique<vl::DownloadBuffer>();
    buf->fill(0);
    if (!keepCount)
        p.testRecords = static_cast<uint16_t>(v.size());
    const vl::ParamWire bytes = vl::paramBytes(p);
    std::copy(bytes.begin(), bytes.end(), buf->begin() + 8);
    const int size = vl::sampleSize(devType);
    for (size_t i = 0; i < v.size(); ++i)
        vl::encodeSample(devType, v[i], buf->data() + vl::kTestHeaderSize + i * size);
    auto test = std::make_unique<vl::RecordingData>();
    vl::decodeTest(devType, buf->data(), vl::kTestHeaderSize + v.size() * size, *test);
    return test;
}

// Samples every intervalSeconds from startTime with a constant reading.
inline std::unique_ptr<vl::RecordingData> evenTest(int devType, int n, int intervalSeconds,
                                                   uint32_t startTime, double temperature = 20.0) {
    return makeTest(devType, block(n, intervalSeconds, startTime),
                    std::vector<vl::LoggerSignals>(static_cast<size_t>(n), signal(temperature)));
}

class TempDir {
  public:
    TempDir() {
        char tmpl[] = "/tmp/ventrolog-browser-XXXXXX";
        path_ = ::mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string file(const std::string &name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Answers every question with OK and saves the download under a fixed path.
class SavingUi : public vl::DeviceUi {
  public:
    explicit SavingUi(std::string path) : path_(std::move(path)) {}
    vl::MessageAnswer messageBox(const std::string &, vl::MessageIcon) override {
        return vl::MessageAnswer::Ok;
    }
    int chooseDevice(const std::vector<std::string> &) override { return 0; }
    std::optional<vl::MeterParam> editSettingBlock(const vl::MeterParam &, int) override {
        return std::nullopt;
    }
    std::optional<std::string> chooseRecordSavePath(const std::string &) override { return path_; }

  private:
    std::string path_;
};

// Downloads the demo logger's test of a model through the device link and saves it as a
// record file; false when any step fails.
inline bool downloadRecordFile(int devType, const std::string &path) {
    vl::ManualClock clock{1700000000};
    vl::EmulatedBus bus{clock};
    SavingUi ui(path);
    vl::attachDemoLogger(bus, devType, clock.utcSeconds());
    vl::DeviceSession session{bus, ui, clock};
    if (!session.connectCommand() || !session.dataDownloadCommand())
        return false;
    session.onDownloadTrigger();
    return session.recvTestData() == vl::DownloadResult::Saved;
}

} // namespace vlt
