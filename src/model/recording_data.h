// One decoded test: header, model code and a physical-value record per sample.
#pragma once

#include "model/meter_param.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vl {

constexpr int kTestHeaderSize = 96;
constexpr int kTestCapacity = 32768;
constexpr size_t kDownloadBufferSize = 131072;
using DownloadBuffer = std::array<uint8_t, kDownloadBufferSize>;

// Slots: 1 temperature degC, 2 humidity %RH, 3 air pressure hPa, 4 differential pressure,
// 5 sound level dB, 6 flow, 7 CO2 ppm or HCHO mg/m3. Slot 0 is unused.
struct SampleRecord {
    float slot[8] = {};
};

// Fixed area, so the largest test decodes without allocation. Large: own it on the heap.
struct RecordingData {
    uint8_t header[kTestHeaderSize] = {}; // tag, download time, MeterParam (host form)
    int32_t devType = 0;
    SampleRecord records[kTestCapacity];
    // Samples actually decoded: the header's count, cut to the bytes present and the capacity.
    int32_t decodedCount = 0;

    MeterParam param() const { return paramFromBytes(header + 8); }
    uint32_t tag() const;
    uint32_t downloadTime() const;
};

// Decodes a raw test (bytes 0-95 header, samples from byte 96) of rawSize bytes.
// Returns the number of samples decoded, which never exceeds what rawSize holds.
int decodeTest(int devType, const uint8_t *raw, size_t rawSize, RecordingData &out);

float temperatureFromRaw(uint16_t raw);
struct TempHumidity {
    float temperature;
    float humidity;
    float dewPoint;
};
TempHumidity compactTempHumidity(const uint8_t *bytes3);
float dewPoint(float humidity, float temperature);
// Pressure in kPa, temperature in degC, humidity in %; kg/m3, never negative.
float airDensity(float pressureKPa, float temperature, float humidity);
// Value in hPa to unit code 2 psi, 3 kPa, 4 mmHg; other codes unchanged.
float convertPressure(int unitCode, float value);
struct AlarmLimits {
    float low;
    float high;
    bool fahrenheit;
};
AlarmLimits alarmLimitsInDisplayUnit(const MeterParam &block);

// Repairs out-of-range temperature and humidity samples in records[0..n) from their
// nearest valid neighbours.
void repairRecords(SampleRecord *records, int n, bool repairTemperature, bool repairHumidity);

} // namespace vl
