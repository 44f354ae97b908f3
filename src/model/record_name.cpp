#include "model/record_name.h"
#include "model/model_table.h"

#include "model/texts.h"

#include <cstdint>
#include <cstring>

namespace vl {

std::string proposedRecordName(const MeterParam &block, int devType) {
    std::string serial;
    for (size_t i = 0; i < sizeof block.serialNumber && block.serialNumber[i] != 0; ++i)
        serial.push_back(static_cast<char>(block.serialNumber[i]));
    std::string start;
    if (block.startTime != 0) {
        // The start as the parameter list shows it: model 2 adds its stored zone.
        const int64_t zone = devType == kQD315 ? int64_t(block.timeZoneMinutes) * 60 : 0;
        start = formatLocalTime(int64_t(block.startTime) + zone, "%Y%m%d-%H%M");
    }
    return recordNameFromParts(serial, testNameUtf8(block), start);
}

std::string recordNameFromParts(const std::string &serial, const std::string &testName,
                                const std::string &start) {
    std::string name;
    for (const std::string &part : {serial, testName, start}) {
        if (part.empty())
            continue;
        if (!name.empty())
            name += '_';
        name += part;
    }
    for (char &c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || std::strchr("/\\:*?\"<>|", c))
            c = '_';
    }
    // A name of dots only would name the folder itself or its parent.
    if (name.find_first_not_of(". ") == std::string::npos)
        name = "Untitled";
    return name + ".QDRec";
}

} // namespace vl
