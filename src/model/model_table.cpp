/*
 * Holds one constant row per model code with its prefix, sample size in bytes, channel mask and
 * largest record count, and answers every per-model question from that row. Codes outside 1..11
 * fall back to row 0, so the lookups never index out of range and report the blank prefix, a
 * 3-byte sample, temperature only and 0 records.
 */
#include "model/model_table.h"

#include "model/ui_text.h"

namespace vl {
namespace {

struct ModelRow {
    const char *prefix;
    int sampleSize;
    int channelMask;
    int largestRecords;
};

// The array is indexed directly by model code, so the row order must follow ModelCode exactly.
constexpr ModelRow kModels[kModelCount + 1] = {
    {"", 3, 0x01, 0},           // 0: none or unknown
    {"QD310", 3, 0x03, 21000},  // 1
    {"QD315", 3, 0x03, 21000},  // 2 (cycle recording holds up to 21378)
    {"QD311", 3, 0x03, 21000},  // 3
    {"QD310B", 2, 0x01, 32512}, // 4
    {"QD313", 5, 0x07, 12700},  // 5
    {"QD4899", 9, 0x3F, 14224}, // 6
    {"QD708", 2, 0x10, 32512},  // 7
    {"QD4000", 5, 0x43, 12700}, // 8
    {"QD308", 2, 0x10, 32512},  // 9
    {"QD318", 2, 0x01, 32512},  // 10
    {"QD520", 5, 0x83, 12700},  // 11
};

const ModelRow &row(int devType) {
    return kModels[isKnownModel(devType) ? devType : 0];
}

} // namespace

const char *modelPrefix(int devType) {
    return row(devType).prefix;
}
std::string modelName(int devType) {
    return isKnownModel(devType) ? VL_UI_TEXT("MainWindow", "Meter") : "";
}
int sampleSize(int devType) {
    return row(devType).sampleSize;
}
int samplesPerPage(int devType) {
    // Integer division: 9-byte QD4899 samples give 6 per page, leaving 6 bytes unused, while
    // 5-byte samples give 12.
    return 60 / sampleSize(devType);
}
int channelMask(int devType) {
    return row(devType).channelMask;
}
int largestRecordCount(int devType) {
    return row(devType).largestRecords;
}

} // namespace vl
