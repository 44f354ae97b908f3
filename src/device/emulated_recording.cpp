#include "device/emulated_recording.h"

#include "device/logger_emulator.h"
#include "model/byte_order.h"
#include "model/model_table.h"
#include "model/record_file.h"

#include <algorithm>

namespace vl {

std::unique_ptr<RecordingData> emulatedRecording(int devType, uint32_t hostUtc, int samples) {
    ManualClock clock{hostUtc};
    EmulatedBus bus{clock};
    EmulatedLogger &logger = attachDemoLogger(bus, devType, hostUtc);
    logger.stopRecording(hostUtc);
    if (samples > 0) {
        MeterParam b = logger.testBlock;
        samples = std::min(samples, std::max(largestRecordCount(devType), 1));
        b.totalRecords =
            static_cast<uint16_t>(std::max<int>(samples, b.totalRecords == 0xFFFF ? 0 : b.totalRecords));
        b.modelWord1 = devType == kQD315 ? 0 : b.modelWord1;
        b.intervalValue = 1;
        b.intervalUnit = 1;
        b.startTime = logger.loggerClock(hostUtc) - static_cast<uint32_t>(samples - 1) * 60;
        b.testRecords = static_cast<uint16_t>(samples);
        logger.loadFinishedTest(b, samples);
    }
    auto buffer = std::make_unique<DownloadBuffer>();
    buffer->fill(0);
    writeLE32(buffer->data(), recordFileTag(devType));
    writeLE32(buffer->data() + 4, hostUtc);
    const ParamWire bytes = paramBytes(logger.testBlock);
    std::copy(bytes.begin(), bytes.end(), buffer->begin() + 8);
    const int size = sampleSize(devType);
    const int held =
        std::min(logger.samplesHeld(), static_cast<int>((kDownloadBufferSize - kTestHeaderSize) / size));
    for (int i = 0; i < held; ++i)
        logger.heldSample(i, buffer->data() + kTestHeaderSize + static_cast<size_t>(i) * size);
    auto test = std::make_unique<RecordingData>();
    decodeTest(devType, buffer->data(), kTestHeaderSize + static_cast<size_t>(held) * size, *test);
    return test;
}

} // namespace vl
