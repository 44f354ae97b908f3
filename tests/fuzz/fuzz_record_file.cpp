// A record file from outside: read it, decode it, build its record table and parameter
// rows, then write it back and read it again. The input is the file's bytes. The file goes
// through the reader and writer in memory: the disk side of both is the unit tests' to check,
// and three files per input were most of the cost.
#include "fuzz_support.h"

#include "model/byte_order.h"
#include "model/meter_param.h"
#include "model/model_table.h"
#include "model/record_file.h"
#include "model/record_table.h"
#include "model/recording_data.h"
#include "model/texts.h"

#include <algorithm>
#include <cstring>
#include <memory>

using namespace vl;

namespace {

struct State {
    std::unique_ptr<DownloadBuffer> buffer = std::make_unique<DownloadBuffer>();
    std::unique_ptr<DownloadBuffer> again = std::make_unique<DownloadBuffer>();
    std::unique_ptr<RecordingData> test = std::make_unique<RecordingData>();
    std::unique_ptr<RecordingData> retest = std::make_unique<RecordingData>();
};

State &state() {
    static State s;
    return s;
}

// A decoded test never holds more records than the raw bytes provide, than its header
// claims, or than RecordingData holds.
void checkDecoded(const RecordingData &t, int n, int model, size_t rawSize) {
    FUZZ_CHECK(n >= 0 && n == t.decodedCount);
    FUZZ_CHECK(n <= kTestCapacity);
    const size_t present = rawSize > kTestHeaderSize ? (rawSize - kTestHeaderSize) / sampleSize(model) : 0;
    FUZZ_CHECK(static_cast<size_t>(n) <= present);
    FUZZ_CHECK(n <= effectiveRecordCount(t.param(), model));
    FUZZ_CHECK(t.devType == model);
}

// Rows are exactly the held samples whose time lies in the span, in order, each with a full
// set of short cells.
void checkTable(const RecordingData &t, int32_t start, int32_t end) {
    const RecordTable table = buildRecordTable(t, start, end);
    const MeterParam p = t.param();
    FUZZ_CHECK(table.recordCount >= 0 && table.recordCount <= t.decodedCount);
    FUZZ_CHECK(table.rowCount() <= table.recordCount);
    FUZZ_CHECK(table.times.size() == table.sampleIndex.size() &&
               table.values.size() == table.sampleIndex.size());
    if (table.columns.empty()) {
        FUZZ_CHECK(table.rowCount() == 0);
        return;
    }
    for (const RecordColumn &c : table.columns)
        FUZZ_CHECK(vlfuzz::validUtf8(c.header));
    int selected = 0;
    for (int i = 0; i < table.recordCount; ++i)
        if (sampleSelected(sampleTime(p, t.devType, i), start, end))
            ++selected;
    FUZZ_CHECK(selected == table.rowCount());
    int previous = -1;
    for (int row = 0; row < table.rowCount(); ++row) {
        const int i = table.sampleIndex[row];
        FUZZ_CHECK(i > previous && i < table.recordCount);
        previous = i;
        FUZZ_CHECK(table.times[row] == sampleTime(p, t.devType, i));
        FUZZ_CHECK(sampleSelected(table.times[row], start, end));
        for (int col = 0; col < table.columnCount(); ++col) {
            const std::string_view cell = table.cell(row, col);
            FUZZ_CHECK(cell.size() <= 29);
            FUZZ_CHECK(vlfuzz::validUtf8(cell));
        }
    }
}

void checkParamRows(const MeterParam &p, int model) {
    const ParamTexts texts = formatParamTexts(&p, model);
    for (const ParamRow &row : paramRows(&texts, model))
        FUZZ_CHECK(vlfuzz::validUtf8(row.text));
}

// The span of the record table comes from the download-time field, which nothing else reads:
// 0 leaves a bound open, k bounds at the time of sample k - 1.
int32_t spanBound(const RecordingData &t, uint16_t k) {
    return k == 0 ? -1 : sampleTime(t.param(), t.devType, k - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    State &s = state();
    DownloadBuffer &buffer = *s.buffer;
    const RecordFileRead r = readRecordFile(buffer, data, size);

    const int tagModel = size >= 4 ? modelFromTag(readLE32(data)) : 0;
    if (tagModel == 0) {
        FUZZ_CHECK(r.model == 0);
        // The decoder must keep its bounds whatever model code it is handed, unknown ones too.
        const int code = size > 0 ? data[0] % 14 - 1 : 0;
        const int n = decodeTest(code, data, size, *s.test);
        checkDecoded(*s.test, n, code, size);
        checkTable(*s.test, -1, -1);
        return 0;
    }

    // Reading: the tag's model, the file's bytes up to the model's largest size, then zeros.
    FUZZ_CHECK(r.model == tagModel);
    FUZZ_CHECK(r.bytes == std::min(size, largestFileSizeRead(tagModel)));
    FUZZ_CHECK(std::memcmp(buffer.data(), data, r.bytes) == 0);
    FUZZ_CHECK(vlfuzz::allZero(buffer.data() + r.bytes, buffer.size() - r.bytes));

    const int model = r.model;
    const int n = decodeTest(model, buffer.data(), r.bytes, *s.test);
    checkDecoded(*s.test, n, model, r.bytes);
    // The buffer, not the input: a file of 4 to 7 bytes has no complete download time.
    checkTable(*s.test, spanBound(*s.test, readLE16(buffer.data() + 4)),
               spanBound(*s.test, readLE16(buffer.data() + 6)));
    checkParamRows(s.test->param(), model);

    // Writing: the header's count is cut to the model's cap, the file holds exactly that
    // many samples, and reading it back gives the same bytes. writeRecordFile writes the
    // first `fileSize` bytes of the buffer after this fix-up.
    const size_t fileSize = prepareRecordFile(buffer, model);
    const MeterParam written = paramFromBytes(buffer.data() + 8);
    int count;
    if (model == 2) {
        count = std::min(effectiveRecordCount(written, model), kCycleRecordMax);
    } else {
        FUZZ_CHECK(written.testRecords <= largestSamplesWritten(model));
        count = written.testRecords;
    }
    FUZZ_CHECK(fileSize == kTestHeaderSize + static_cast<size_t>(count) * sampleSize(model));
    FUZZ_CHECK(fileSize <= largestFileSizeRead(model));

    const RecordFileRead back = readRecordFile(*s.again, buffer.data(), fileSize);
    FUZZ_CHECK(back.model == model && back.bytes == fileSize);
    FUZZ_CHECK(std::memcmp(s.again->data(), buffer.data(), fileSize) == 0);

    // Writing what was read back gives the same file again.
    FUZZ_CHECK(prepareRecordFile(*s.again, model) == fileSize);
    FUZZ_CHECK(std::memcmp(s.again->data(), buffer.data(), fileSize) == 0);

    // The rewritten file decodes the samples both files hold to the same records, as long as
    // the samples it adds past the end of a short file are all zeros: those are never valid
    // donors for the repair. (A cut-off last sample keeps its bytes and may be one.) Of the
    // added samples only the first is decoded: the rest are the same zeros, and a header that
    // claims thousands of samples would otherwise cost most of the run decoding them.
    const size_t s1 = static_cast<size_t>(sampleSize(model));
    const size_t heldSamples = r.bytes > kTestHeaderSize ? (r.bytes - kTestHeaderSize + s1 - 1) / s1 : 0;
    const size_t decodedBytes = std::min(back.bytes, kTestHeaderSize + (heldSamples + 1) * s1);
    const int n2 = decodeTest(model, s.again->data(), decodedBytes, *s.retest);
    checkDecoded(*s.retest, n2, model, decodedBytes);
    FUZZ_CHECK(n2 >= n);
    const size_t added = kTestHeaderSize + static_cast<size_t>(n) * s1;
    const size_t addedEnd = kTestHeaderSize + static_cast<size_t>(n2) * s1;
    if (vlfuzz::allZero(s.again->data() + added, addedEnd - added))
        FUZZ_CHECK(std::memcmp(s.test->records, s.retest->records, sizeof(SampleRecord) * n) == 0);
    return 0;
}
