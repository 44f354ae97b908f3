// The report exchanges with a logger, over a connected HidLink and its model code. Every
// operation opens the link lazily first and returns false after closing the handle
// when a transfer fails or a retry budget runs out.
#pragma once

#include "device/hid_link.h"
#include "model/meter_param.h"
#include "model/meter_status.h"

#include <cstdint>

namespace vl {

// Input report 5: the status block in wire order in bytes 1-31.
bool queryStatus(HidLink &link, MeterStatus &out);

enum ParamReadMode : int {
    kReadTestBlock = 0,         // report 7
    kReadSettingBlock = 1,      // report 6
    kStopAndReadTestBlock = 128 // report 3 first, then report 7
};
// Reports 6 and 7 carry the block in two 59-byte chunks, byte 1 the chunk's sequence.
// A chunk with the wrong sequence is asked for again, at most this many times in all.
constexpr int kChunkAttempts = 4;
// target changes only when both chunks have arrived.
bool readParamBlock(HidLink &link, int mode, MeterParam &target);

// Logger time for the host's UTC seconds: model 2 keeps local wall-clock seconds.
uint32_t loggerTime(int devType, uint32_t utcNow, int hostZoneMinutes);

// Stamps block.settingTime and sends the encoded block as two chunks of report 2.
bool writeParamBlock(HidLink &link, MeterParam &block, uint32_t utcNow, int hostZoneMinutes);
// Report 1: the clock big-endian, and for models 7, 8 and 11 the zone offset.
bool setClock(HidLink &link, uint32_t utcNow, int hostZoneMinutes);

constexpr int kPageDataSize = 60;
// An all-0xFF page means the logger is still fetching it from flash; ask again this
// many times in all before giving up.
constexpr int kPageAttempts = 4;
// Report 4 asks for page p, report 8 brings it; dest receives samplesPerPage x sampleSize bytes.
bool readPage(HidLink &link, int page, uint8_t *dest);

} // namespace vl
