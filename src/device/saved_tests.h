// Which of a logger's readings a saved record file already holds. Writing settings starts a
// new test on the logger, so readings no saved copy holds would be gone; the session asks
// before that happens. A test is named as the record library indexes it: by the logger's
// serial and the time of its first held sample.
#pragma once

#include "model/meter_param.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vl {

struct TestKey {
    std::string serial;
    int64_t firstSample = 0; // logger seconds
    bool operator==(const TestKey &) const = default;
};

// The logger's serial as the library keeps it: blank padding trimmed.
std::string serialOf(const MeterParam &block);
// The key of the test a logger's test block describes.
TestKey testKeyOf(const MeterParam &testBlock, int devType);

// Readings the logger holds that no saved copy holds: held less the most any copy of the same
// test holds, never below 0. A test still recording gains readings after its download, and
// those are the ones at stake.
int unsavedReadingCount(int held, int mostSaved);

// The tests saved from loggers in this session, with the readings each saved file holds.
class SavedTests {
  public:
    void note(const TestKey &key, int readings);
    // The most readings a file saved this session holds of the test; 0 when none was saved.
    int mostSaved(const TestKey &key) const;

  private:
    std::vector<std::pair<TestKey, int>> saved_;
};

} // namespace vl
