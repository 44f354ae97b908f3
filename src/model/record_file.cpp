/*
 * Maps each model to its record-file tag and per-model sample cap, and moves record files between
 * a download buffer and disk or memory. Writing first fixes the buffer's header through
 * prepareRecordFile, then hands its leading bytes to writeFileAtomic or to an OutputFile that
 * never replaces an existing file. Reading goes through one template shared by files and memory:
 * the tag is read first, then up to the largest file size of the tag's model, and the rest of the
 * buffer is zeroed.
 */
#include "model/record_file.h"

#include "model/byte_order.h"
#include "model/file_io.h"
#include "model/model_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace vl {
namespace {

struct TagRow {
    uint32_t tag;
    int largestWritten;
};

// Row 0 repeats model 1, so unknown codes write model 1's tag; modelFromTag searches from row 1,
// so that tag reads back as model 1.
constexpr TagRow kTags[kModelCount + 1] = {
    {0x20222324, 21336}, // 0 and unknown codes are written as model 1
    {0x20222324, 21336}, {0x20222325, 21378}, {0x20222326, 21336}, {0x20222328, 32512},
    {0x2022232A, 12700}, {0x2022232C, 14224}, {0x2022232E, 32512}, {0x20222330, 12700},
    {0x20222332, 32512}, {0x20222338, 32512}, {0x20222331, 12700},
};

const TagRow &tagRow(int devType) {
    return kTags[isKnownModel(devType) ? devType : 0];
}

} // namespace

uint32_t recordFileTag(int devType) {
    return tagRow(devType).tag;
}

// The first model whose tag matches wins; 0 means none matched.
int modelFromTag(uint32_t tag) {
    for (int m = 1; m <= kModelCount; ++m)
        if (kTags[m].tag == tag)
            return m;
    return 0;
}

int largestSamplesWritten(int devType) {
    return tagRow(devType).largestWritten;
}

size_t largestFileSizeRead(int devType) {
    return kTestHeaderSize + static_cast<size_t>(largestSamplesWritten(devType)) * sampleSize(devType);
}

size_t prepareRecordFile(DownloadBuffer &buffer, int devType) {
    // The tag takes bytes 0–3; the parameter block starts at byte 8, after the download time.
    writeLE32(buffer.data(), recordFileTag(devType));
    MeterParam p = paramFromBytes(buffer.data() + 8);
    const int cap = largestSamplesWritten(devType);
    int n;
    // The cycle-recording model's count comes from effectiveRecordCount, limited to
    // kCycleRecordMax, and its header is left as it is.
    if (devType == kQD315) {
        n = std::min(effectiveRecordCount(p, devType), kCycleRecordMax);
    } else {
        // For other models, a header claiming 20000 samples against a cap of 12700 is rewritten to
        // 12700 before saving.
        if (p.testRecords > cap) {
            p.testRecords = static_cast<uint16_t>(cap);
            const ParamWire bytes = paramBytes(p);
            std::memcpy(buffer.data() + 8, bytes.data(), bytes.size());
        }
        n = p.testRecords;
    }
    // The size never exceeds the download buffer.
    return std::min(kDownloadBufferSize, kTestHeaderSize + static_cast<size_t>(n) * sampleSize(devType));
}

bool writeRecordFile(const std::string &path, DownloadBuffer &buffer, int devType, std::string *error) {
    const size_t size = prepareRecordFile(buffer, devType);
    return writeFileAtomic(path, buffer.data(), size, error);
}

bool writeNewRecordFile(const std::string &path, DownloadBuffer &buffer, int devType, std::string &savedAs,
                        std::string *error) {
    const size_t size = prepareRecordFile(buffer, devType);
    OutputFile out;
    // Each step runs only if the one before succeeded; savedAs changes only on success, *error
    // only on failure.
    const bool ok = out.open(path) && out.write(buffer.data(), size) && out.commitNew();
    if (ok)
        savedAs = out.path();
    else if (error)
        *error = out.error();
    return ok;
}

namespace {

// The reading shared by files and memory: read(dst, n) gives up to n bytes, fewer only at the
// end; available is the source's size.
template <class Read> RecordFileRead readRecord(DownloadBuffer &buffer, size_t available, Read read) {
    RecordFileRead result;
    uint8_t tagBytes[4];
    // Because the error is preset, a source under 4 bytes and an unknown tag both return model 0
    // with this reason; a known tag clears it.
    result.error = "is not a record file";
    if (read(tagBytes, 4) != 4)
        return result;
    const int model = modelFromTag(readLE32(tagBytes));
    if (model == 0)
        return result;
    result.error.clear();
    // The source's size and the model's largest file size both bound the read.
    const size_t want = std::min(available, largestFileSizeRead(model));
    std::memcpy(buffer.data(), tagBytes, 4);
    const size_t got = want > 4 ? read(buffer.data() + 4, want - 4) : 0;
    // Zeroing from the end of what arrived clears what an earlier file left; bytes counts what
    // arrived, which can be less than want.
    std::memset(buffer.data() + 4 + got, 0, buffer.size() - 4 - got);
    result.model = model;
    result.bytes = 4 + got;
    return result;
}

} // namespace

RecordFileRead readRecordFile(DownloadBuffer &buffer, const std::string &path) {
    RecordFileRead result;
    const int fd = openInputFile(path, kInputFileLimit, result.error);
    // After fdopen succeeds, only fclose closes the descriptor; if it fails, the descriptor is
    // closed here.
    std::FILE *f = fd < 0 ? nullptr : ::fdopen(fd, "rb");
    if (!f) {
        if (fd >= 0)
            ::close(fd);
        return result;
    }
    struct stat st {};
    // If fstat fails nothing is read and model stays 0.
    if (::fstat(fd, &st) == 0)
        result = readRecord(buffer, static_cast<size_t>(st.st_size),
                            [f](uint8_t *dst, size_t n) { return std::fread(dst, 1, n, f); });
    std::fclose(f);
    return result;
}

RecordFileRead readRecordFile(DownloadBuffer &buffer, const uint8_t *data, size_t size) {
    size_t pos = 0;
    // pos is shared across calls, so each read continues where the last ended and gives 0 once all
    // size bytes are used.
    return readRecord(buffer, size, [&](uint8_t *dst, size_t n) {
        n = std::min(n, size - pos);
        if (n > 0)
            std::memcpy(dst, data + pos, n);
        pos += n;
        return n;
    });
}

int declaredSampleCount(const RecordingData &test) {
    return std::min(effectiveRecordCount(test.param(), test.devType), largestSamplesWritten(test.devType));
}

std::string incompleteRecordText(int held, int declared) {
    // Grouped with commas whatever the locale: the text goes to files and the command line too.
    auto grouped = [](int n) {
        std::string digits = std::to_string(n), out;
        for (size_t i = 0; i < digits.size(); ++i) {
            // A comma goes before each digit followed by a multiple of three digits: 2881 gives
            // "2,881", 322 stays "322".
            if (i > 0 && (digits.size() - i) % 3 == 0)
                out += ',';
            out += digits[i];
        }
        return out;
    };
    return "incomplete: " + grouped(held) + " of " + grouped(declared) + " samples";
}

RecordFileRead loadRecordFile(const std::string &path, DownloadBuffer &buffer, RecordingData &test) {
    RecordFileRead r = readRecordFile(buffer, path);
    // test is left untouched when no model was read.
    if (r.model != 0)
        decodeTest(r.model, buffer.data(), r.bytes, test);
    return r;
}

} // namespace vl
