// The logger's 88-byte parameter block in host form, and its conversions to and from
// the logger's wire form.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>

namespace vl {

static_assert(std::endian::native == std::endian::little,
              "host-form blocks and record files are little-endian; a big-endian host needs swapping");

constexpr int kMeterParamSize = 88;
using ParamWire = std::array<uint8_t, kMeterParamSize>;

// Byte layout (host form: multi-byte fields little-endian):
//   0 u8  address            1 char[10] serialNumber     11 u16[18] testName (UTF-16LE, never swapped)
//  47 u8[2] reserved         49 s16 timeZoneMinutes      51 u16 totalRecords (0xFFFF: cycle, model 2)
//  53 u8  intervalValue     54 u8  intervalUnit         55 u8  workLedPeriod
//  56 u8  unitFlags (T unit bits 0-3, pressure 4-5, flow 6-7; model 7: sample level)
//  57 u16 alarmLow          59 u16 alarmHigh            ((degC + 40) x 10; models 7, 9: dB x 10)
//  61 u16 humidityAlarmLow  63 u16 humidityAlarmHigh    (%RH x 10; model 7: byte 61 = weighting)
//  65 u8  alarmMode         66 u32 settingTime          70 u8  startMode
//  71 u32 startTime         75 u16 testRecords          77 u8  lowAlarmSeen    78 u8 highAlarmSeen
//  79 u8  humidityLowAlarmSeen / u16 gasAlarmLimit (models 8, 11)      80 u8 humidityHighAlarmSeen
//  81 u16 modelWord1        83 u16 modelWord2           85 u16 modelWord3      87 u8 coefficientHighBits
#pragma pack(push, 1)
struct MeterParam {
    uint8_t address = 0;
    uint8_t serialNumber[10] = {};
    uint16_t testName[18] = {};
    uint8_t reserved[2] = {};
    int16_t timeZoneMinutes = 0;
    uint16_t totalRecords = 0;
    uint8_t intervalValue = 0;
    uint8_t intervalUnit = 0;
    uint8_t workLedPeriod = 0;
    uint8_t unitFlags = 0;
    uint16_t alarmLow = 0;
    uint16_t alarmHigh = 0;
    uint16_t humidityAlarmLow = 0;
    uint16_t humidityAlarmHigh = 0;
    uint8_t alarmMode = 0;
    uint32_t settingTime = 0;
    uint8_t startMode = 0;
    uint32_t startTime = 0;
    uint16_t testRecords = 0;
    uint8_t lowAlarmSeen = 0;
    uint8_t highAlarmSeen = 0;
    uint8_t humidityLowAlarmSeen = 0;
    uint8_t humidityHighAlarmSeen = 0;
    uint16_t modelWord1 = 0;
    uint16_t modelWord2 = 0;
    uint16_t modelWord3 = 0;
    uint8_t coefficientHighBits = 0;

    // Models 8 and 11 keep their gas alarm limit where the humidity alarm flags sit.
    uint16_t gasAlarmLimit() const {
        return static_cast<uint16_t>(humidityLowAlarmSeen | (humidityHighAlarmSeen << 8));
    }
    void setGasAlarmLimit(uint16_t v) {
        humidityLowAlarmSeen = static_cast<uint8_t>(v);
        humidityHighAlarmSeen = static_cast<uint8_t>(v >> 8);
    }
    uint8_t temperatureUnit() const { return unitFlags & 0x0F; }
    int pressureIndex() const { return (unitFlags >> 4) & 3; }
    int flowIndex() const { return (unitFlags >> 6) & 3; }
};
#pragma pack(pop)
static_assert(sizeof(MeterParam) == kMeterParamSize);

// Host form from the 88 raw bytes as the logger sends them.
MeterParam decodeParamBlock(const uint8_t *wire, int devType);
// The 88 bytes to send to the logger; the host copy is not changed.
ParamWire encodeParamBlock(const MeterParam &block, int devType);

// Host-form bytes of a block (as stored in record files) and back.
ParamWire paramBytes(const MeterParam &block);
MeterParam paramFromBytes(const uint8_t *hostBytes);

// Samples a test holds: model 2 with a wrapped cyclic memory holds 21336 plus the
// current lap; every other case holds testRecords.
int effectiveRecordCount(const MeterParam &block, int devType);
constexpr int kCycleRecordMax = 21378;

struct FlowCoefficients {
    double k1 = 0, k2 = 0, k3 = 0;
};
FlowCoefficients flowCoefficients(const MeterParam &block);
void setFlowCoefficients(MeterParam &block, double k1, double k2, double k3);

// Test name as UTF-8, up to 18 UTF-16 characters, ending at the first NUL.
std::string testNameUtf8(const MeterParam &block);
void setTestName(MeterParam &block, const std::u16string &name);
void setSerialNumber(MeterParam &block, const std::string &serial);

} // namespace vl
