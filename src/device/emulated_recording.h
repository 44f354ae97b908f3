// A test as an emulated logger would hand it over after a download, for the demo and the
// benchmark: no hardware, no files.
#pragma once

#include "device/logger_emulator.h"
#include "model/meter_param.h"
#include "model/recording_data.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace vl {

// The demo logger of a model, stopped at hostUtc. samples > 0 replaces its test with a
// finished one of that many samples (cut to the model's largest) ending at hostUtc.
std::unique_ptr<RecordingData> emulatedRecording(int devType, uint32_t hostUtc, int samples = 0);

// A finished test of the demo logger, as emulatedTest writes it.
struct EmulatedTest {
    int samples = 0;         // > 0: that many (cut to the model's largest); else the demo's own test
    uint32_t intervalS = 60; // whole minutes are set as minutes, anything else as seconds
    std::function<LoggerSignals(uint32_t t)> signalSource; // empty: the emulator's indoor signals
    std::function<void(MeterParam &block)> adjust;         // serial, name, limits of the test's block
};
// The download buffer a download of that logger at hostUtc fills: header and samples.
// Returns the bytes it holds.
size_t emulatedDownload(int devType, uint32_t hostUtc, const EmulatedTest &test, DownloadBuffer &buffer);

} // namespace vl
