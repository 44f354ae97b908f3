// Report lengths from a HID report descriptor, for HID layers that do not report them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vl {

// Lengths in bytes of the longest input and output report, the leading report-ID byte
// included (a device without report IDs still takes a leading 0 byte). 0 when the
// descriptor declares no report of that kind. Malformed descriptors are read as far as
// they make sense.
struct ReportLengths {
    int input = 0;
    int output = 0;
};
ReportLengths reportLengthsFromDescriptor(const uint8_t *descriptor, size_t size);

// Used when the descriptor cannot be read: the loggers' reports are 64 bytes.
constexpr int kFallbackReportLength = 64;

} // namespace vl
