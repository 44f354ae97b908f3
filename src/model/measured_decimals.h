// Readings as the decimals the logger measured, for the figures computed from them.
#pragma once

#include "model/json_writer.h"

#include <limits>

namespace vl {

// readingCellValue over a run of readings, which mostly repeat the one before. A float's noise
// summed over a day of samples shows in a mean's eighth digit; from the decimals, a spreadsheet's
// AVERAGE of the exported column gives the same mean.
class MeasuredDecimals {
  public:
    double operator()(float value) {
        if (!(value == last_)) {
            last_ = value;
            decimal_ = readingCellValue(value);
        }
        return decimal_;
    }

  private:
    float last_ = std::numeric_limits<float>::quiet_NaN();
    double decimal_ = std::numeric_limits<double>::quiet_NaN();
};

} // namespace vl
