// The name under which a downloaded test is saved, shared by the Save dialog, hands-free
// downloads and the library's exports.
#pragma once

#include "model/meter_param.h"

#include <string>

namespace vl {

// The name a save proposes for a downloaded test: "{serial}_{test name}_{start yyyyMMdd-HHmm}"
// with ".QDRec", parts that are empty left out ("Untitled" when all are). Characters a file
// name cannot hold on the common file systems become "_".
std::string proposedRecordName(const MeterParam &block, int devType);
// The same name from its parts (UTF-8; start already as "yyyyMMdd-HHmm" or empty).
std::string recordNameFromParts(const std::string &serial, const std::string &testName,
                                const std::string &start);

} // namespace vl
