// Record files (*.QDRec): u32 model tag, u32 download time (UTC), the 88-byte parameter
// block in host form, then the raw samples in the logger's encoding. Little-endian, no padding.
#pragma once

#include "model/recording_data.h"

#include <cstdint>
#include <string>

namespace vl {

uint32_t recordFileTag(int devType);     // unknown codes get model 1's tag
int modelFromTag(uint32_t tag);          // 0 when the tag is not one of the eleven
int largestSamplesWritten(int devType);  // per-model cap of a written file
size_t largestFileSizeRead(int devType); // 96 + cap x sample size

// Writes a download buffer as a record file. Sets the tag in the buffer and lowers an
// oversized testRecords in the buffer's block to the cap, so the header agrees with
// the samples. The file is written beside the target and renamed into place, so a
// failed write never leaves a truncated file under the name.
// error (when given) gets the reason of a failure in the system's words.
bool writeRecordFile(const std::string &path, DownloadBuffer &buffer, int devType,
                     std::string *error = nullptr);
// The same, but a file already under the name is never replaced: the file is saved under the
// first free name of path, path-2, path-3, ... and savedAs gets the name used.
bool writeNewRecordFile(const std::string &path, DownloadBuffer &buffer, int devType, std::string &savedAs,
                        std::string *error = nullptr);
// The header fix-up of writeRecordFile on its own: afterwards the file is exactly the first
// bytes of the buffer, and the returned size says how many.
size_t prepareRecordFile(DownloadBuffer &buffer, int devType);

struct RecordFileRead {
    int model = 0;     // 0: the file could not be opened or its tag is unknown
    size_t bytes = 0;  // bytes of the file now at the start of the buffer
    std::string error; // why model is 0: "is not a regular file", "is not a record file", ...
};
// Reads a record file into the buffer, at most the tag's largest file size. The rest
// of the buffer is zeroed, so a short file never shows bytes of an earlier one. Only a
// regular file of at most kInputFileLimit bytes is read.
RecordFileRead readRecordFile(DownloadBuffer &buffer, const std::string &path);
// The same for a file's bytes already in memory.
RecordFileRead readRecordFile(DownloadBuffer &buffer, const uint8_t *data, size_t size);

// The samples a decoded test's header promises, no more than a record file may hold. A file
// that holds fewer (heldRecordCount) is incomplete: still being copied, or cut off.
int declaredSampleCount(const RecordingData &test);
// "incomplete: 322 of 2,881 samples"
std::string incompleteRecordText(int held, int declared);

// readRecordFile followed by decodeTest with the file's own model.
RecordFileRead loadRecordFile(const std::string &path, DownloadBuffer &buffer, RecordingData &test);

} // namespace vl
