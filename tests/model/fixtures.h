// Small builders for raw tests and record files, so every test makes its own data.
#pragma once

#include "model/byte_order.h"
#include "model/meter_param.h"
#include "model/model_table.h"
#include "model/record_file.h"
#include "model/recording_data.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace vlt {

// The multi-byte fields of the packed blocks sit at odd offsets, so a reference to one (as
// EXPECT_EQ takes its arguments) is misaligned: compare a copy instead.
template <class T> constexpr T field(T value) {
    return value;
}

// A raw test (download-buffer image) with the block in host form and the given samples.
inline std::unique_ptr<vl::DownloadBuffer> rawTest(int devType, const vl::MeterParam &p,
                                                   const std::vector<std::vector<uint8_t>> &samples) {
    auto buf = std::make_unique<vl::DownloadBuffer>();
    buf->fill(0);
    vl::writeLE32(buf->data(), vl::recordFileTag(devType));
    vl::writeLE32(buf->data() + 4, 1434000000u);
    const vl::ParamWire bytes = vl::paramBytes(p);
    std::copy(bytes.begin(), bytes.end(), buf->begin() + 8);
    size_t at = vl::kTestHeaderSize;
    for (const auto &s : samples)
        for (uint8_t b : s)
            (*buf)[at++] = b;
    return buf;
}

// Compact temperature/humidity bytes for tenths: t10 = (degC + 40) x 10, h10 = %RH x 10.
inline std::vector<uint8_t> compact(int t10, int h10) {
    return {static_cast<uint8_t>(t10 & 0xFF), static_cast<uint8_t>(h10 & 0xFF),
            static_cast<uint8_t>(((h10 >> 8) << 4) | ((t10 >> 8) & 0x0F))};
}

inline vl::MeterParam basicParam(int testRecords, int intervalSeconds = 60,
                                 uint32_t startTime = 1434000000u) {
    vl::MeterParam p;
    p.address = 1;
    vl::setSerialNumber(p, "SN0001");
    vl::setTestName(p, u"Cold room");
    p.totalRecords = 16000;
    p.testRecords = static_cast<uint16_t>(testRecords);
    p.intervalValue = static_cast<uint8_t>(intervalSeconds);
    p.intervalUnit = 0;
    p.workLedPeriod = 10;
    p.alarmLow = 400;   // 0 degC
    p.alarmHigh = 1000; // 60 degC
    p.humidityAlarmLow = 200;
    p.humidityAlarmHigh = 800;
    p.alarmMode = 1;
    p.settingTime = startTime - 3600;
    p.startMode = 1;
    p.startTime = startTime;
    return p;
}

// A temporary folder removed with the fixture.
class TempDir {
  public:
    TempDir() {
        char tmpl[] = "/tmp/ventrolog-test-XXXXXX";
        path_ = ::mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string file(const std::string &name) const { return path_ + "/" + name; }
    const std::string &path() const { return path_; }

  private:
    std::string path_;
};

} // namespace vlt
