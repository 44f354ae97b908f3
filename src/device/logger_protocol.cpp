/*
 * Wraps each logger exchange in plain functions over a connected HidLink: status queries,
 * two-chunk parameter block reads and writes, clock setting and page downloads. Each function
 * first calls ensureOpen, so callers need no separate open step. Reads that retry (wrong chunk
 * sequence, all-0xFF page) close the handle once their attempt budget is spent and return false.
 * Report byte 0 is always the ID, so payloads are read and written from byte 1 onward.
 */
#include "device/logger_protocol.h"

#include "model/byte_order.h"
#include "model/model_table.h"

#include <algorithm>
#include <cstring>

namespace vl {

namespace {
// Byte 0 holds the report ID and byte 1 the chunk sequence, so each chunk's payload runs from byte
// 2 through byte 60.
constexpr int kChunkSize = 59;
constexpr int kAssemblySize = 2 * kChunkSize; // the second chunk's tail is padding
} // namespace

bool queryStatus(HidLink &link, MeterStatus &out) {
    link.ensureOpen();
    ReportBuffer buf;
    if (!link.getInputReport(kReportStatus, buf))
        return false;
    // Skips the report ID byte; the block's layout depends on the model code.
    out = decodeStatusBlock(buf.data() + 1, link.devType);
    return true;
}

bool readParamBlock(HidLink &link, int mode, MeterParam &target) {
    link.ensureOpen();
    ReportBuffer buf;
    if (mode == kStopAndReadTestBlock) {
        buf.fill(0);
        buf[0] = kReportStopRecording;
        if (!link.sendOutputReport(buf))
            return false;
    }
    uint8_t id = mode == kReadSettingBlock ? kReportSettingBlock : kReportTestBlock;
    // Zeroed so the padding beyond the encoded block decodes the same on every read.
    uint8_t assembly[kAssemblySize] = {};
    for (int k = 0; k < 2; ++k) {
        bool got = false;
        for (int attempt = 0; attempt < kChunkAttempts && !got; ++attempt) {
            if (!link.getInputReport(id, buf))
                return false;
            // A chunk with the wrong sequence is dropped and the same report is asked for again.
            if (buf[1] == k) {
                std::memcpy(assembly + kChunkSize * k, buf.data() + 2, kChunkSize);
                got = true;
            }
        }
        if (!got) {
            link.closeHandle();
            return false;
        }
    }
    // Reached only after both chunks have arrived, so a failed read leaves target untouched.
    target = decodeParamBlock(assembly, link.devType);
    return true;
}

uint32_t loggerTime(int devType, uint32_t utcNow, int hostZoneMinutes) {
    if (devType == kQD315)
        return utcNow - static_cast<uint32_t>(hostZoneMinutes * 60);
    return utcNow;
}

bool writeParamBlock(HidLink &link, MeterParam &block, uint32_t utcNow, int hostZoneMinutes) {
    link.ensureOpen();
    // Stamped before encoding so the time goes out on the wire, and the caller's block keeps it
    // even if a send fails.
    block.settingTime = loggerTime(link.devType, utcNow, hostZoneMinutes);
    uint8_t wire[kAssemblySize] = {};
    ParamWire encoded = encodeParamBlock(block, link.devType);
    std::memcpy(wire, encoded.data(), encoded.size());
    ReportBuffer buf;
    for (int k = 0; k < 2; ++k) {
        buf.fill(0);
        buf[0] = kReportWriteParams;
        buf[1] = static_cast<uint8_t>(k);
        std::memcpy(buf.data() + 2, wire + kChunkSize * k, kChunkSize);
        if (!link.sendOutputReport(buf))
            return false;
    }
    return true;
}

bool setClock(HidLink &link, uint32_t utcNow, int hostZoneMinutes) {
    link.ensureOpen();
    // An open that failed in ensureOpen is caught here, before anything is sent.
    if (!link.handleIsOpened())
        return false;
    ReportBuffer buf{};
    buf[0] = kReportSetClock;
    writeBE32(buf.data() + 1, loggerTime(link.devType, utcNow, hostZoneMinutes));
    int t = link.devType;
    if (t == 7 || t == 8 || t == 11)
        writeBE16(buf.data() + 5, static_cast<uint16_t>(hostZoneMinutes));
    return link.sendOutputReport(buf);
}

bool readPage(HidLink &link, int page, uint8_t *dest) {
    link.ensureOpen();
    int s = sampleSize(link.devType);
    // The copy is whole samples only: a 7-byte sample gives 8 per page and copies 56 of the 60
    // bytes.
    int c = kPageDataSize / s;
    ReportBuffer buf{};
    buf[0] = kReportPageRequest;
    writeBE16(buf.data() + 1, static_cast<uint16_t>(page));
    if (!link.sendOutputReport(buf))
        return false;
    for (int attempt = 0; attempt < kPageAttempts; ++attempt) {
        if (!link.getInputReport(kReportPageData, buf))
            return false;
        const uint8_t *data = buf.data() + 1;
        if (std::any_of(data, data + kPageDataSize, [](uint8_t b) { return b != 0xFF; })) {
            std::memcpy(dest, data, static_cast<size_t>(c * s));
            return true;
        }
    }
    link.closeHandle();
    return false;
}

} // namespace vl
