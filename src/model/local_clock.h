// Fast conversion of many nearby UTC seconds to local calendar fields. The zone's offset
// is looked up once per local day and reused while it stays the same across that day.
#pragma once

#include <cstdint>
#include <ctime>

namespace vl {

class LocalClock {
  public:
    // Local calendar fields of t; false when the platform cannot convert it.
    bool toLocal(int64_t t, struct tm &out);

  private:
    int64_t dayStart_ = 1; // UTC seconds of the cached local day's midnight
    int64_t dayEnd_ = 0;   // inclusive
    long offset_ = 0;
};

// Days since 1970-01-01 to a proleptic Gregorian date.
void civilFromDays(int64_t days, int &year, int &month, int &day);

} // namespace vl
