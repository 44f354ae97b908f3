/*
 * Fills a download buffer from an emulated logger on a manual clock set to the host time, and can
 * decode it into a recording. emulatedDownload stops the demo logger and, when samples are asked
 * for, loads a finished test of that length whose last sample falls at the logger's current clock.
 * It then writes the file tag, host time, test block bytes and the held samples into the buffer.
 * emulatedRecording runs it with a default test and decodes the returned bytes.
 */
#include "device/emulated_recording.h"

#include "model/byte_order.h"
#include "model/model_table.h"
#include "model/record_file.h"

#include <algorithm>

namespace vl {

size_t emulatedDownload(int devType, uint32_t hostUtc, const EmulatedTest &test, DownloadBuffer &buffer) {
    ManualClock clock{hostUtc};
    EmulatedBus bus{clock};
    EmulatedLogger &logger = attachDemoLogger(bus, devType, hostUtc);
    logger.signalSource = test.signalSource;
    logger.stopRecording(hostUtc);
    if (test.samples > 0) {
        MeterParam b = logger.testBlock;
        const int samples = std::min(test.samples, std::max(largestRecordCount(devType), 1));
        const uint32_t interval = std::max<uint32_t>(test.intervalS, 1);
        b.totalRecords =
            static_cast<uint16_t>(std::max<int>(samples, b.totalRecords == 0xFFFF ? 0 : b.totalRecords));
        b.modelWord1 = devType == kQD315 ? 0 : b.modelWord1;
        // Whole minutes up to 255 are stored in minutes with unit 1, so 120 s gives 2; any other
        // interval is seconds with unit 0, capped at 255.
        const bool minutes = interval % 60 == 0 && interval / 60 <= 255;
        b.intervalValue = static_cast<uint8_t>(minutes ? interval / 60 : std::min<uint32_t>(interval, 255));
        b.intervalUnit = minutes ? 1 : 0;
        // The start lies samples - 1 intervals before the logger clock, so 10 samples at 60 s
        // start 540 s earlier.
        b.startTime = logger.loggerClock(hostUtc) - static_cast<uint32_t>(samples - 1) * interval;
        b.testRecords = static_cast<uint16_t>(samples);
        if (test.adjust)
            test.adjust(b);
        logger.loadFinishedTest(b, samples);
    }
    buffer.fill(0);
    writeLE32(buffer.data(), recordFileTag(devType));
    writeLE32(buffer.data() + 4, hostUtc);
    const ParamWire bytes = paramBytes(logger.testBlock);
    std::copy(bytes.begin(), bytes.end(), buffer.begin() + 8);
    const int size = sampleSize(devType);
    // Held samples are cut to what fits after the header in the buffer.
    const int held =
        std::min(logger.samplesHeld(), static_cast<int>((kDownloadBufferSize - kTestHeaderSize) / size));
    for (int i = 0; i < held; ++i)
        logger.heldSample(i, buffer.data() + kTestHeaderSize + static_cast<size_t>(i) * size);
    return kTestHeaderSize + static_cast<size_t>(held) * size;
}

std::unique_ptr<RecordingData> emulatedRecording(int devType, uint32_t hostUtc, int samples) {
    auto buffer = std::make_unique<DownloadBuffer>();
    EmulatedTest test;
    test.samples = samples;
    const size_t bytes = emulatedDownload(devType, hostUtc, test, *buffer);
    auto recording = std::make_unique<RecordingData>();
    decodeTest(devType, buffer->data(), bytes, *recording);
    return recording;
}

} // namespace vl
