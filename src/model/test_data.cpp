/*
 * Decodes a logger test download into records, and holds the unit conversions that decoding and
 * display use. decodeTest copies the fixed header and works out how many samples are both
 * announced and present. It then unpacks each sample into numbered slots by device type, deriving
 * dew point, air density and a flow value where the type carries them. Finally it repairs invalid
 * temperatures and humidities in place through repairRecords, for the channels the device type
 * has. Header fields are read little-endian.
 */
#include "test_data.h"

#include "byte_order.h"
#include "model_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vl {

// Reads the first four header bytes as a little-endian value; downloadTime reads the next four.
uint32_t TestData::tag() const {
    return readLE32(header);
}
uint32_t TestData::downloadTime() const {
    return readLE32(header + 4);
}

// Raw values are tenths of a degree with a -40 offset: 650 gives 25.0, and 0 gives -40.0.
float temperatureFromRaw(uint16_t raw) {
    return static_cast<float>(raw) / 10.0f - 40.0f;
}

float dewPoint(float humidity, float temperature) {
    const double t = temperature;
    const double c = std::log10(static_cast<double>(humidity)) - 2.0 + 7.5 * t / (t + 237.3) + 0.66077;
    return static_cast<float>(237.3 * (c - 0.66077) / (8.16077 - c));
}

// Three bytes hold two 12-bit values. The low nibble of b[2] sits above b[0] for temperature, and
// the high nibble above b[1] for humidity. E.g. {0x8A, 0xF4, 0x22} gives raw 650, which is 25.0,
// and 756, which is 75.6.
TempHumidity compactTempHumidity(const uint8_t *b) {
    TempHumidity r;
    r.temperature = temperatureFromRaw(static_cast<uint16_t>((b[2] & 0x0F) * 256 + b[0]));
    r.humidity = static_cast<float>((b[2] >> 4) * 256 + b[1]) / 10.0f;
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
    // A negative density is clamped to 0, and decodeTest treats 0 as no density.
    return rho < 0.0f ? 0.0f : rho;
}

// Codes other than 2, 3 and 4 return the value unchanged.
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
    // Limits are stored in the same raw form as temperatures, tenths with a -40 offset.
    AlarmLimits a{static_cast<float>(block.alarmLow) / 10.0f - 40.0f,
                  static_cast<float>(block.alarmHigh) / 10.0f - 40.0f, false};
    // Unit 1 converts Celsius to Fahrenheit and sets the flag, e.g. 25.0 becomes 77.0.
    if (block.temperatureUnit() == 1) {
        a.low = a.low * 1.8f + 32.0f;
        a.high = a.high * 1.8f + 32.0f;
        a.fahrenheit = true;
    }
    return a;
}

// Slot 1 holds temperature and slot 2 humidity. An invalid value takes the nearest donor before
// it, or the first one after it when none comes before; with no donor at all it is left as it is.
// E.g. temperatures {200, 21, 150, 22} with valid humidities become {21, 21, 21, 22}.
void repairRecords(TestRecord *rec, int n, bool repairT, bool repairH) {
    if (n <= 0 || (!repairT && !repairH))
        return;
    auto tValid = [](float t) { return t > -40.0f && t <= 100.0f; };
    auto hValid = [](float h) { return h >= 0.0f && h <= 100.0f; };
    // Donor tests as the logger software has always applied them: the temperature
    // search checks the donor's humidity against the temperature bounds and vice versa.
    auto tDonor = [&](const TestRecord &r) { return tValid(r.slot[1]) && (!repairH || tValid(r.slot[2])); };
    auto hDonor = [&](const TestRecord &r) {
        return hValid(r.slot[2]) && (!repairT || (r.slot[1] >= 0.0f && r.slot[1] <= 100.0f));
    };

    // Records after j are still unrepaired when j is visited, so the nearest donor
    // ahead can be found from the original values in one backward pass; records
    // before j are final, so the nearest donor behind is tracked as j advances.
    // That keeps the pass linear even when long runs are invalid.
    std::vector<int> nextT(static_cast<size_t>(n) + 1, -1), nextH(static_cast<size_t>(n) + 1, -1);
    // The vectors have one extra trailing -1, so nextT[j + 1] can be read for the last record.
    for (int k = n - 1; k >= 0; --k) {
        nextT[k] = tDonor(rec[k]) ? k : nextT[k + 1];
        nextH[k] = hDonor(rec[k]) ? k : nextH[k + 1];
    }
    int lastT = -1, lastH = -1;
    for (int j = 0; j < n; ++j) {
        if (repairT && !tValid(rec[j].slot[1])) {
            // A donor behind wins over one ahead.
            const int donor = lastT >= 0 ? lastT : nextT[j + 1];
            if (donor >= 0)
                rec[j].slot[1] = rec[donor].slot[1];
        }
        if (repairH && !hValid(rec[j].slot[2])) {
            const int donor = lastH >= 0 ? lastH : nextH[j + 1];
            if (donor >= 0)
                rec[j].slot[2] = rec[donor].slot[2];
        }
        // A record is checked after its own repair, so a repaired record can serve as donor for
        // the records after it.
        if (tDonor(rec[j]))
            lastT = j;
        if (hDonor(rec[j]))
            lastH = j;
    }
}

int decodeTest(int devType, const uint8_t *raw, size_t rawSize, TestData &out) {
    std::memset(out.header, 0, sizeof out.header);
    // A short buffer leaves the rest of the header zeroed.
    std::memcpy(out.header, raw, std::min<size_t>(rawSize, kTestHeaderSize));
    out.devType = devType;
    out.decodedCount = 0;

    const MeterParam p = out.param();
    const int size = sampleSize(devType);
    // Only whole samples after the header count; a buffer no longer than the header holds none.
    const size_t present = rawSize > kTestHeaderSize ? (rawSize - kTestHeaderSize) / size : 0;
    const int n = static_cast<int>(
        std::min<size_t>({static_cast<size_t>(effectiveRecordCount(p, devType)), present, kTestCapacity}));
    if (n <= 0)
        return 0;

    const FlowCoefficients k = flowCoefficients(p);
    const float k1 = static_cast<float>(k.k1), k2 = static_cast<float>(k.k2), k3 = static_cast<float>(k.k3);
    const uint8_t *s = raw + kTestHeaderSize;
    for (int i = 0; i < n; ++i, s += size) {
        TestRecord &r = out.records[i];
        // Each record starts from its defaults, so slots the type doesn't fill keep those
        // defaults.
        r = TestRecord{};
        switch (devType) {
        case 1:
        case 2:
        case 3: {
            const TempHumidity th = compactTempHumidity(s);
            r.slot[1] = th.temperature;
            r.slot[2] = th.humidity;
            break;
        }
        case 7:
        case 9:
            r.slot[5] = static_cast<float>(readLE16(s)) / 10.0f;
            break;
        case 5:
        case 8:
        case 11:
        case 6: {
            const TempHumidity th = compactTempHumidity(s);
            r.slot[1] = th.temperature;
            r.slot[2] = th.humidity;
            // Bytes 3 and 4 follow the three compact bytes, and their scale depends on the type.
            const uint16_t v = readLE16(s + 3);
            if (devType == 8)
                r.slot[7] = static_cast<float>(v);
            else if (devType == 11)
                r.slot[7] = static_cast<float>(v) / 100.0f;
            else
                r.slot[3] = static_cast<float>(v) / 10.0f;
            if (devType == 6) {
                r.slot[4] = static_cast<float>(static_cast<int16_t>(readLE16(s + 5))) / 100.0f;
                r.slot[5] = static_cast<float>(readLE16(s + 7)) / 10.0f;
                const float rho = airDensity(r.slot[3] / 10.0f, r.slot[1], r.slot[2]);
                // With no density the flow input is 0, so slot 6 becomes k3.
                const float x = rho != 0.0f ? 1.2f * r.slot[4] / rho : 0.0f;
                r.slot[6] = k1 * x * x + k2 * x + k3;
            }
            break;
        }
        default:
            r.slot[1] = temperatureFromRaw(readLE16(s));
            break;
        }
    }
    // decodedCount is set before repair, which changes values but not how many records there are.
    out.decodedCount = n;
    const int mask = channelMask(devType);
    // Repair runs only for the channels that the device type's mask includes.
    repairRecords(out.records, n, (mask & kChTemperature) != 0, (mask & kChHumidity) != 0);
    return n;
}

} // namespace vl
