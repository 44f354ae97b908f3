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

// The model codes, named after their product-string prefixes; 0 is no model.
// No fixed underlying type: lupdate misreads "enum X : int".
enum ModelCode {
    kNoModel = 0,
    kQD310 = 1,
    kQD315 = 2,
    kQD311 = 3,
    kQD310B = 4,
    kQD313 = 5,
    kQD4899 = 6,
    kQD708 = 7,
    kQD4000 = 8,
    kQD308 = 9,
    kQD318 = 10,
    kQD520 = 11,
};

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
// The sound level meters: their alarm limits are sound levels.
inline bool isSoundModel(int devType) {
    return devType == kQD708 || devType == kQD308;
}
inline bool hasTimeZoneField(int devType) {
    return devType == kQD315 || devType == kQD708 || devType == kQD4000 || devType == kQD520;
}
inline bool isGasModel(int devType) {
    return devType == kQD4000 || devType == kQD520;
}
inline bool measuresCo2(int devType) {
    return devType == kQD4000;
}
inline bool measuresHcho(int devType) {
    return devType == kQD520;
}
// Cycle recording (Total Records 0xFFFF: the oldest samples are overwritten).
inline bool hasCycleRecording(int devType) {
    return devType == kQD315;
}
// The six-channel model: flow coefficients, a taller display and its own sample layout.
inline bool isMultiChannelModel(int devType) {
    return devType == kQD4899;
}
// A start delay and a firmware version in the parameter block.
inline bool hasStartDelay(int devType) {
    return devType == kQD318;
}
// Sample rate (fast/slow) and frequency weighting (A/C) in the parameter block.
inline bool hasSoundWeighting(int devType) {
    return devType == kQD708;
}

} // namespace vl
