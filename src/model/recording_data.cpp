#include "model/recording_data.h"

#include "model/byte_order.h"
#include "model/model_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vl {

uint32_t RecordingData::tag() const {
    return readLE32(header);
}
uint32_t RecordingData::downloadTime() const {
    return readLE32(header + 4);
}

float temperatureFromRaw(uint16_t raw) {
    return static_cast<float>(raw) / 10.0f - 40.0f;
}

float dewPoint(float humidity, float temperature) {
    const double t = temperature;
    const double c = std::log10(static_cast<double>(humidity)) - 2.0 + 7.5 * t / (t + 237.3) + 0.66077;
    return static_cast<float>(237.3 * (c - 0.66077) / (8.16077 - c));
}

namespace {

// The two halves of the compact 3-byte form, for the decoder, which has no use for the
// dew point and decodes tens of thousands of samples at a time.
float compactTemperature(const uint8_t *b) {
    return temperatureFromRaw(static_cast<uint16_t>((b[2] & 0x0F) * 256 + b[0]));
}

float compactHumidity(const uint8_t *b) {
    return static_cast<float>((b[2] >> 4) * 256 + b[1]) / 10.0f;
}

void putCompact(SampleRecord &r, const uint8_t *b) {
    r.slot[1] = compactTemperature(b);
    r.slot[2] = compactHumidity(b);
}

// Decodes n samples of `size` bytes with one model's decode(record, sample), the model
// chosen once rather than per sample.
template <class Decode>
void decodeSamples(SampleRecord *records, int n, const uint8_t *s, int size, Decode decode) {
    for (int i = 0; i < n; ++i, s += size) {
        records[i] = SampleRecord{};
        decode(records[i], s);
    }
}

} // namespace

TempHumidity compactTempHumidity(const uint8_t *b) {
    TempHumidity r;
    r.temperature = compactTemperature(b);
    r.humidity = compactHumidity(b);
    r.dewPoint = dewPoint(r.humidity, r.temperature);
    return r;
}

float airDensity(float pressureKPa, float temperature, float humidity) {
    const float p = pressureKPa * 1000.0f;
    // Without this guard a pressure of 0 divides by zero and the flow turns into NaN.
    if (!(p > 0.0f))
        return 0.0f;
    const float e1 = (6.4147f + 17.438f * temperature / (temperature + 239.78f)) / 100.0f;
    const float ex = std::exp(e1);
    const float e = ex * humidity / 100.0f;
    const float r = 287.0f / (1.0f - 0.378f * 100.0f * e / p);
    const float rho = p / (r * (temperature + 273.15f));
    return rho < 0.0f ? 0.0f : rho;
}

float convertPressure(int unitCode, float value) {
    switch (unitCode) {
    case 2:
        return value / 68.95f;
    case 3:
        return value / 10.0f;
    case 4:
        return value * 0.7500617f;
    default:
        return value;
    }
}

AlarmLimits alarmLimitsInDisplayUnit(const MeterParam &block) {
    AlarmLimits a{static_cast<float>(block.alarmLow) / 10.0f - 40.0f,
                  static_cast<float>(block.alarmHigh) / 10.0f - 40.0f, false};
    if (block.temperatureUnit() == 1) {
        a.low = a.low * 1.8f + 32.0f;
        a.high = a.high * 1.8f + 32.0f;
        a.fahrenheit = true;
    }
    return a;
}

void repairRecords(SampleRecord *rec, int n, bool repairT, bool repairH) {
    if (n <= 0 || (!repairT && !repairH))
        return;
    auto tValid = [](float t) { return t > -40.0f && t <= 100.0f; };
    auto hValid = [](float h) { return h >= 0.0f && h <= 100.0f; };
    // Donor tests as the logger software has always applied them: the temperature
    // search checks the donor's humidity against the temperature bounds and vice versa.
    auto tDonor = [&](const SampleRecord &r) { return tValid(r.slot[1]) && (!repairH || tValid(r.slot[2])); };
    auto hDonor = [&](const SampleRecord &r) {
        return hValid(r.slot[2]) && (!repairT || (r.slot[1] >= 0.0f && r.slot[1] <= 100.0f));
    };

    // A donor behind j is final, so the nearest one is tracked as j advances. A donor ahead
    // is only wanted while none lies behind, and then it is the first original donor: that
    // one stays a donor once visited. One forward scan finds it, so long invalid runs cost no
    // more than a pass, and nothing is allocated.
    int firstT = -1, firstH = -1;
    for (int k = 0; k < n && (firstT < 0 || firstH < 0); ++k) {
        if (firstT < 0 && tDonor(rec[k]))
            firstT = k;
        if (firstH < 0 && hDonor(rec[k]))
            firstH = k;
    }
    int lastT = -1, lastH = -1;
    for (int j = 0; j < n; ++j) {
        if (repairT && !tValid(rec[j].slot[1])) {
            const int donor = lastT >= 0 ? lastT : firstT;
            if (donor >= 0)
                rec[j].slot[1] = rec[donor].slot[1];
        }
        if (repairH && !hValid(rec[j].slot[2])) {
            const int donor = lastH >= 0 ? lastH : firstH;
            if (donor >= 0)
                rec[j].slot[2] = rec[donor].slot[2];
        }
        if (tDonor(rec[j]))
            lastT = j;
        if (hDonor(rec[j]))
            lastH = j;
    }
}

int decodeTest(int devType, const uint8_t *raw, size_t rawSize, RecordingData &out) {
    std::memset(out.header, 0, sizeof out.header);
    std::memcpy(out.header, raw, std::min<size_t>(rawSize, kTestHeaderSize));
    out.devType = devType;
    out.decodedCount = 0;

    const MeterParam p = out.param();
    const int size = sampleSize(devType);
    const size_t present = rawSize > kTestHeaderSize ? (rawSize - kTestHeaderSize) / size : 0;
    const int n = static_cast<int>(
        std::min<size_t>({static_cast<size_t>(effectiveRecordCount(p, devType)), present, kTestCapacity}));
    if (n <= 0)
        return 0;

    const FlowCoefficients k = flowCoefficients(p);
    const float k1 = static_cast<float>(k.k1), k2 = static_cast<float>(k.k2), k3 = static_cast<float>(k.k3);
    const uint8_t *s = raw + kTestHeaderSize;
    SampleRecord *rec = out.records;
    switch (devType) {
    case kQD310:
    case kQD315:
    case kQD311:
        decodeSamples(rec, n, s, size, putCompact);
        break;
    case kQD708:
    case kQD308:
        decodeSamples(rec, n, s, size, [](SampleRecord &r, const uint8_t *b) {
            r.slot[5] = static_cast<float>(readLE16(b)) / 10.0f;
        });
        break;
    case kQD313:
        decodeSamples(rec, n, s, size, [](SampleRecord &r, const uint8_t *b) {
            putCompact(r, b);
            r.slot[3] = static_cast<float>(readLE16(b + 3)) / 10.0f;
        });
        break;
    case kQD4000:
        decodeSamples(rec, n, s, size, [](SampleRecord &r, const uint8_t *b) {
            putCompact(r, b);
            r.slot[7] = static_cast<float>(readLE16(b + 3));
        });
        break;
    case kQD520:
        decodeSamples(rec, n, s, size, [](SampleRecord &r, const uint8_t *b) {
            putCompact(r, b);
            r.slot[7] = static_cast<float>(readLE16(b + 3)) / 100.0f;
        });
        break;
    case kQD4899:
        decodeSamples(rec, n, s, size, [=](SampleRecord &r, const uint8_t *b) {
            putCompact(r, b);
            r.slot[3] = static_cast<float>(readLE16(b + 3)) / 10.0f;
            r.slot[4] = static_cast<float>(static_cast<int16_t>(readLE16(b + 5))) / 100.0f;
            r.slot[5] = static_cast<float>(readLE16(b + 7)) / 10.0f;
            const float rho = airDensity(r.slot[3] / 10.0f, r.slot[1], r.slot[2]);
            const float x = rho != 0.0f ? 1.2f * r.slot[4] / rho : 0.0f;
            r.slot[6] = k1 * x * x + k2 * x + k3;
        });
        break;
    default:
        decodeSamples(rec, n, s, size,
                      [](SampleRecord &r, const uint8_t *b) { r.slot[1] = temperatureFromRaw(readLE16(b)); });
        break;
    }
    out.decodedCount = n;
    const int mask = channelMask(devType);
    repairRecords(out.records, n, (mask & kChTemperature) != 0, (mask & kChHumidity) != 0);
    return n;
}

} // namespace vl
