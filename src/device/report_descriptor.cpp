/*
 * Walks a HID report descriptor item by item, tracking the global report size, count and ID (with
 * push and pop). It adds up the bits of each Input and Output main item per report ID, and the
 * longest report of each kind becomes a byte length.
 */
#include "device/report_descriptor.h"

#include <algorithm>
#include <map>
#include <vector>

namespace vl {

namespace {

struct Globals {
    int64_t reportSize = 0;
    int64_t reportCount = 0;
    int reportId = 0;
};

// Rounds bits up to bytes and adds the report-ID byte: 20 bits under one ID give 3 + 1 = 4.
int lengthOf(const std::map<int, int64_t> &bits) {
    int64_t longest = 0;
    for (const auto &[id, b] : bits)
        longest = std::max(longest, (b + 7) / 8);
    if (longest == 0)
        return 0;
    return static_cast<int>(std::min<int64_t>(longest + 1, 65536));
}

} // namespace

ReportLengths reportLengthsFromDescriptor(const uint8_t *d, size_t size) {
    std::map<int, int64_t> inputBits, outputBits;
    Globals g;
    std::vector<Globals> stack;
    size_t i = 0;
    while (i < size) {
        uint8_t prefix = d[i];
        // A long item holds its data size in the next byte, so the whole item is skipped: 3 header
        // bytes plus the data.
        if (prefix == 0xFE) { // long item: size, tag, data
            if (i + 1 >= size)
                break;
            i += 3 + d[i + 1];
            continue;
        }
        // The low two bits give the data size, and 3 stands for 4 bytes.
        size_t n = prefix & 0x03;
        if (n == 3)
            n = 4;
        if (i + 1 + n > size)
            break;
        uint32_t value = 0;
        for (size_t k = 0; k < n; ++k)
            value |= static_cast<uint32_t>(d[i + 1 + k]) << (8 * k);
        int type = (prefix >> 2) & 0x03;
        int tag = prefix >> 4;
        i += 1 + n;
        if (type == 0) { // main
            // Each item adds at most 2^24 bits, which keeps the per-ID sums bounded.
            int64_t bits = std::min<int64_t>(g.reportSize * g.reportCount, int64_t(1) << 24);
            if (tag == 0x8)
                inputBits[g.reportId] += bits;
            if (tag == 0x9)
                outputBits[g.reportId] += bits;
        } else if (type == 1) { // global
            switch (tag) {
            case 0x7:
                g.reportSize = value;
                break;
            case 0x8:
                g.reportId = static_cast<int>(value & 0xFF);
                break;
            case 0x9:
                g.reportCount = value;
                break;
            case 0xA:
                stack.push_back(g);
                break;
            case 0xB:
                if (!stack.empty()) {
                    g = stack.back();
                    stack.pop_back();
                }
                break;
            default:
                break;
            }
        }
    }
    return {lengthOf(inputBits), lengthOf(outputBits)};
}

} // namespace vl
