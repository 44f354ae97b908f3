/*
 * Converts the 31-byte live status block between wire and host form by reversing the bytes of the
 * multi-byte fields that the model carries. The sound models convert only the clock, record count,
 * reading and alarm limits. Every other model also converts bytes 8 to 17, plus a model-dependent
 * tail starting at byte 23.
 */
#include "model/meter_status.h"
#include "model/model_table.h"

#include "model/byte_order.h"

#include <cstring>
#include <initializer_list>

namespace vl {
namespace {

// Byte reversal is its own inverse, so one routine serves both directions.
void convertStatus(uint8_t *b, int devType) {
    swap32At(b, 0);
    swap16At(b, 4);
    if (isSoundModel(devType)) {
        for (int o : {6, 10, 12})
            swap16At(b, o);
        return;
    }
    for (int o : {6, 8, 10, 12, 14, 16})
        swap16At(b, o);
    switch (devType) {
    case kQD315:
        swap16At(b, 29);
        break;
    case kQD318:
        break;
    case kQD4000:
    case kQD520:
        for (int o : {23, 25, 27})
            swap16At(b, o);
        break;
    default:
        for (int o : {23, 25, 27, 29})
            swap16At(b, o);
        break;
    }
}

} // namespace

MeterStatus decodeStatusBlock(const uint8_t *wire, int devType) {
    // Decoding works on a local copy so that the wire buffer is left as it was received.
    uint8_t b[kMeterStatusSize];
    std::memcpy(b, wire, kMeterStatusSize);
    convertStatus(b, devType);
    MeterStatus s;
    std::memcpy(&s, b, kMeterStatusSize);
    return s;
}

void encodeStatusBlock(const MeterStatus &status, int devType, uint8_t *wire) {
    // Encoding converts in the caller's buffer, after the host bytes have been copied into it.
    std::memcpy(wire, &status, kMeterStatusSize);
    convertStatus(wire, devType);
}

} // namespace vl
