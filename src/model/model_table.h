// The eleven logger models: sample sizes, channels and the limits that depend on the model.
#pragma once

#include <cstdint>
#include <string>

namespace vl {

// Channel mask bits: what a model measures.
enum ChannelBit : int {
    kChTemperature = 0x01,
    kChHumidity = 0x02,
    kChAirPressure = 0x04,
    kChDiffPressure = 0x08,
    kChSound = 0x10,
    kChFlow = 0x20,
    kChCo2 = 0x40,
    kChHcho = 0x80,
};

constexpr int kModelCount = 11;

// Product-string prefix of a model ("QD310" ...), empty for 0 and unknown codes.
const char *modelPrefix(int devType);
// The text shown for the connected logger: "Meter" for 1..11, empty otherwise.
std::string modelName(int devType);
int sampleSize(int devType);
int samplesPerPage(int devType);
int channelMask(int devType);
// Largest Total Records value offered for the model; 0 for unknown codes.
int largestRecordCount(int devType);

inline bool isKnownModel(int devType) {
    return devType >= 1 && devType <= kModelCount;
}
inline bool isSoundModel(int devType) {
    return devType == 7 || devType == 9;
}
inline bool hasTimeZoneField(int devType) {
    return devType == 2 || devType == 7 || devType == 8 || devType == 11;
}
inline bool isGasModel(int devType) {
    return devType == 8 || devType == 11;
}

} // namespace vl
