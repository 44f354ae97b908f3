// The arithmetic of a download: how many samples fit, the progress figures and the
// pacing waits between pages.
#pragma once

#include "model/meter_param.h"

namespace vl {

// Samples to fetch for a test block: the model's count (cycle rule for model 2), but
// never more than a record file keeps for the model, so the download buffer is never
// overrun and nothing fetched is thrown away by the save.
int downloadSampleCount(const MeterParam &block, int devType);

// Integer percentage after E of N samples: rounded half up in single precision and
// kept within 1..100.
int downloadPercent(int done, int total);

// Wait before a page whose percentage changed: about 3 s spread over the whole test,
// 10..800 ms each, and 100 ms before the last page.
int pacingWaitMs(int pages, bool lastPage);

} // namespace vl
