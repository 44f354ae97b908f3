/*
 * Converts the 88-byte parameter block between the big-endian fields the logger sends and the
 * packed little-endian host struct, and reads or writes a few packed fields in host form.
 * decodeParamBlock copies the wire bytes and reverses every multi-byte field before copying them
 * into a MeterParam; encodeParamBlock copies a MeterParam to bytes and reverses a subset, so the
 * caller's block is left as it was. The common fields are always converted, and swapModelFields
 * adds the ones whose presence depends on the model code.
 */
#include "model/meter_param.h"

#include "model/byte_order.h"
#include "model/model_table.h"
#include "model/utf.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace vl {
namespace {

// Byte offsets of the multi-byte fields inside the 88-byte block, matching the host layout in
// meter_param.h; offset 79 is the gas alarm limit only for models 8 and 11.
enum Offset : int {
    kTimeZone = 49,
    kTotalRecords = 51,
    kAlarmLow = 57,
    kAlarmHigh = 59,
    kHumLow = 61,
    kHumHigh = 63,
    kSettingTime = 66,
    kStartTime = 71,
    kTestRecords = 75,
    kGasLimit = 79,
    kWord1 = 81,
    kWord2 = 83,
    kWord3 = 85,
};

void swapFields(uint8_t *b, std::initializer_list<int> offsets) {
    for (int o : offsets)
        swap16At(b, o);
}

// Model-specific 16-bit fields; the reading and writing tables differ only for
// models 0, 1, 3, 4 and 5, whose model words are converted on reading alone.
void swapModelFields(uint8_t *b, int devType, bool reading) {
    // Models 7 and 9 return before the humidity limits are touched, so their bytes 61 to 64 pass
    // through unconverted.
    if (devType == kQD708) {
        swapFields(b, {kTimeZone, kAlarmLow, kAlarmHigh});
        return;
    }
    if (devType == kQD308) {
        swapFields(b, {kAlarmLow, kAlarmHigh});
        return;
    }
    swapFields(b, {kAlarmLow, kAlarmHigh, kHumLow, kHumHigh});
    switch (devType) {
    case kQD315:
        swapFields(b, {kTimeZone, kWord1});
        break;
    case kQD318:
        swapFields(b, {kWord1, kWord2});
        break;
    case kQD4000:
    case kQD520:
        swapFields(b, {kTimeZone, kGasLimit});
        break;
    case kQD4899:
        swapFields(b, {kWord1, kWord2, kWord3});
        break;
    // Models 0, 1, 3, 4, 5 and any unknown code land here.
    default:
        if (reading)
            swapFields(b, {kWord1, kWord2, kWord3});
        break;
    }
}

// Keeps the low 20 bits and sign-extends from bit 19: 0xFFFFF becomes -1 and 0x7FFFF stays 524287.
int32_t signExtend20(uint32_t v) {
    v &= 0xFFFFF;
    return (v & 0x80000) ? static_cast<int32_t>(v | 0xFFF00000u) : static_cast<int32_t>(v);
}

} // namespace

MeterParam paramFromBytes(const uint8_t *hostBytes) {
    MeterParam p;
    std::memcpy(&p, hostBytes, kMeterParamSize);
    return p;
}

ParamWire paramBytes(const MeterParam &block) {
    ParamWire out;
    std::memcpy(out.data(), &block, kMeterParamSize);
    return out;
}

// The copy goes into a local buffer because the reversal works in place and the caller's wire
// bytes must stay unchanged.
MeterParam decodeParamBlock(const uint8_t *wire, int devType) {
    ParamWire b;
    std::memcpy(b.data(), wire, kMeterParamSize);
    swap16At(b.data(), kTotalRecords);
    swap32At(b.data(), kSettingTime);
    swap32At(b.data(), kStartTime);
    swap16At(b.data(), kTestRecords);
    swapModelFields(b.data(), devType, true);
    return paramFromBytes(b.data());
}

ParamWire encodeParamBlock(const MeterParam &block, int devType) {
    ParamWire b = paramBytes(block);
    swap16At(b.data(), kTotalRecords);
    swap32At(b.data(), kSettingTime);
    swapModelFields(b.data(), devType, false);
    return b;
}

// With cycle recording wrapped, testRecords counts the current lap, folded into 1..42: n = 43
// gives 21336 + 1 = 21337, n = 42 gives 21378 (kCycleRecordMax), and n = 0 gives 21336.
int effectiveRecordCount(const MeterParam &block, int devType) {
    const int n = block.testRecords;
    if (hasCycleRecording(devType) && block.modelWord1 != 0 && block.totalRecords == 0xFFFF)
        return n > 0 ? 21336 + ((n - 1) % 42 + 1) : 21336;
    return n;
}

FlowCoefficients flowCoefficients(const MeterParam &block) {
    FlowCoefficients k;
    k.k1 = static_cast<int16_t>(block.modelWord1) / 1000.0;
    // Coefficients 2 and 3 are 20-bit values whose top four bits share byte 87: the low nibble
    // belongs to c2 and the high nibble to c3.
    const uint32_t c2 = (static_cast<uint32_t>(block.coefficientHighBits & 0x0F) << 16) | block.modelWord2;
    const uint32_t c3 = (static_cast<uint32_t>(block.coefficientHighBits >> 4) << 16) | block.modelWord3;
    k.k2 = signExtend20(c2) / 10000.0;
    k.k3 = signExtend20(c3) / 1000.0;
    return k;
}

void setFlowCoefficients(MeterParam &block, double k1, double k2, double k3) {
    // Rounded before truncation so that decimal inputs such as 0.0001 survive the
    // binary representation (0.0001 * 10000 is 0.99999...); the dialog limits keep
    // every value inside the field ranges.
    auto scaled = [](double v, double f) {
        const double x = v * f;
        return static_cast<int32_t>(std::trunc(x + (x >= 0 ? 1e-6 : -1e-6)));
    };
    const int32_t c1 = scaled(k1, 1000.0);
    const int32_t c2 = scaled(k2, 10000.0);
    const int32_t c3 = scaled(k3, 1000.0);
    block.modelWord1 = static_cast<uint16_t>(c1);
    block.modelWord2 = static_cast<uint16_t>(c2);
    block.modelWord3 = static_cast<uint16_t>(c3);
    // The inverse of flowCoefficients: k2 = -0.5 gives c2 = -5000, stored as modelWord2 0xEC78
    // plus low nibble 0xF, and decoding 0xFEC78 sign-extends back to -5000.
    block.coefficientHighBits = static_cast<uint8_t>((((c3 >> 16) & 0x0F) << 4) | ((c2 >> 16) & 0x0F));
}

std::string testNameUtf8(const MeterParam &block) {
    // The name sits at an odd offset of the packed block: read it bytewise, since a
    // reference to the uint16_t array would be misaligned.
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(&block) + offsetof(MeterParam, testName);
    std::u16string name;
    // The loop stops at the first NUL or after 18 units, so a name filling all 18 units needs no
    // terminator.
    for (int i = 0; i < 18; ++i) {
        const uint16_t c = readLE16(bytes + 2 * i);
        if (c == 0)
            break;
        name.push_back(static_cast<char16_t>(c));
    }
    return utf16ToUtf8(name);
}

void setTestName(MeterParam &block, const std::u16string &name) {
    // Longer names are cut to 18 UTF-16 units and shorter ones are padded with zeros, which clears
    // any earlier name.
    for (int i = 0; i < 18; ++i)
        block.testName[i] = i < static_cast<int>(name.size()) ? static_cast<uint16_t>(name[i]) : 0;
}

void setSerialNumber(MeterParam &block, const std::string &serial) {
    // Same rule for the 10 serial bytes: truncated past 10 and zero-padded.
    for (int i = 0; i < 10; ++i)
        block.serialNumber[i] = i < static_cast<int>(serial.size()) ? static_cast<uint8_t>(serial[i]) : 0;
}

} // namespace vl
