// The logger's 31-byte live status block (bytes 1-31 of input report 5).
#pragma once

#include <cstdint>

namespace vl {

constexpr int kMeterStatusSize = 31;

// Byte layout (host form, little-endian after conversion):
//   0 u32 clock (models 2, 7, 8, 11: local wall-clock seconds; others UTC)   4 u16 recordCount
//   6 u16 primaryReading ((degC + 40) x 10; models 7, 9: dB x 10)           8 u16 humidityReading
//  10 u16 alarmLow  12 u16 alarmHigh  14 u16 humidityAlarmLow (model 7: byte 14 sample level,
//  byte 15 weighting)  16 u16 humidityAlarmHigh  18 u8 unitFlags  19 u8 blockFlags (bit 0 setting
//  block, bit 1 recorded test)  20 u8 recordingActive  21 u8 externalFlag  22 u8 reserved
//  23 u16 extraReading  25 s16 diffPressureReading  27 u16 gasAlarmLimit (model 6: dB x 10)
//  29 u16 modelWord (model 2: wrap counter; model 6: flow)
#pragma pack(push, 1)
struct MeterStatus {
    uint32_t clock = 0;
    uint16_t recordCount = 0;
    uint16_t primaryReading = 0;
    uint16_t humidityReading = 0;
    uint16_t alarmLow = 0;
    uint16_t alarmHigh = 0;
    uint16_t humidityAlarmLow = 0;
    uint16_t humidityAlarmHigh = 0;
    uint8_t unitFlags = 0;
    uint8_t blockFlags = 0;
    uint8_t recordingActive = 0;
    uint8_t externalFlag = 0;
    uint8_t reserved = 0;
    uint16_t extraReading = 0;
    int16_t diffPressureReading = 0;
    uint16_t gasAlarmLimit = 0;
    uint16_t modelWord = 0;

    bool holdsSettingBlock() const { return (blockFlags & 0x01) != 0; }
    bool holdsTest() const { return (blockFlags & 0x02) != 0; }
    uint8_t byteAt(int offset) const { return reinterpret_cast<const uint8_t *>(this)[offset]; }
};
#pragma pack(pop)
static_assert(sizeof(MeterStatus) == kMeterStatusSize);

// Host form from the 31 wire bytes, converting the fields the model sends big-endian.
MeterStatus decodeStatusBlock(const uint8_t *wire, int devType);
// The inverse, as a logger (or the emulator) sends it.
void encodeStatusBlock(const MeterStatus &status, int devType, uint8_t *wire);

} // namespace vl
