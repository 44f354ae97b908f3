/*
 * Works out a download's sample count, progress percentage and page waits from the model table and
 * the buffer size; the session's page loop calls all three.
 */
#include "device/download_plan.h"

#include "model/model_table.h"
#include "model/record_file.h"
#include "model/recording_data.h"

#include <algorithm>

namespace vl {

int downloadSampleCount(const MeterParam &block, int devType) {
    int n = effectiveRecordCount(block, devType);
    int bufferRoom = static_cast<int>((kDownloadBufferSize - kTestHeaderSize) / sampleSize(devType));
    return std::max(0, std::min({n, largestSamplesWritten(devType), bufferRoom}));
}

int downloadPercent(int done, int total) {
    float p = static_cast<float>(static_cast<double>(done) / total * 100.0 + 0.5);
    p = std::clamp(p, 1.0f, 100.0f);
    return static_cast<int>(p);
}

int pacingWaitMs(int pages, bool lastPage) {
    if (lastPage)
        return 100;
    // For example, 12 pages wait 3000 / 12 = 250 ms each, while 2 pages give 1500, clamped to 800.
    return std::clamp(3000 / std::max(pages, 1), 10, 800);
}

} // namespace vl
