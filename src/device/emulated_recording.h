// A test as an emulated logger would hand it over after a download, for the demo and the
// benchmark: no hardware, no files.
#pragma once

#include "model/recording_data.h"

#include <cstdint>
#include <memory>

namespace vl {

// The demo logger of a model, stopped at hostUtc. samples > 0 replaces its test with a
// finished one of that many samples (cut to the model's largest) ending at hostUtc.
std::unique_ptr<RecordingData> emulatedRecording(int devType, uint32_t hostUtc, int samples = 0);

} // namespace vl
