/*
 * Names a logger's test by its trimmed serial and the time of its first sample. It keeps, for each
 * test, the most readings any file saved this session holds, and the unsaved count is held minus
 * that.
 */
#include "device/saved_tests.h"

#include "model/record_table.h"

#include <algorithm>
#include <cstring>

namespace vl {

std::string serialOf(const MeterParam &block) {
    const char *raw = reinterpret_cast<const char *>(block.serialNumber);
    // strnlen stops at the first NUL or at the end of the field, so an unterminated serial stays
    // in bounds.
    const std::string serial(raw, strnlen(raw, sizeof block.serialNumber));
    const char *blanks = " \t\r\n\v\f";
    const size_t first = serial.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return serial.substr(first, serial.find_last_not_of(blanks) - first + 1);
}

TestKey testKeyOf(const MeterParam &testBlock, int devType) {
    return TestKey{serialOf(testBlock), sampleTime(testBlock, devType, 0)};
}

int unsavedReadingCount(int held, int mostSaved) {
    // For example, 120 held and 100 saved gives 20; a negative saved count counts as 0.
    return std::max(0, held - std::max(0, mostSaved));
}

void SavedTests::note(const TestKey &key, int readings) {
    for (auto &[k, n] : saved_) {
        if (k == key) {
            n = std::max(n, readings);
            return;
        }
    }
    saved_.emplace_back(key, readings);
}

int SavedTests::mostSaved(const TestKey &key) const {
    for (const auto &[k, n] : saved_)
        if (k == key)
            return n;
    return 0;
}

} // namespace vl
