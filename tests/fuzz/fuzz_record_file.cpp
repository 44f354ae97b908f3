// A record file from outside: read it, decode it, build its record table and parameter
// rows, then write it back and read it again. The input is the file's bytes.
#include "fuzz_support.h"

#include "byte_order.h"
#include "meter_param.h"
#include "model_table.h"
#include "record_file.h"
#include "record_table.h"
#include "test_data.h"
#include "texts.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace vl;

namespace {

struct State {
    std::unique_ptr<DownloadBuffer> buffer = std::make_unique<DownloadBuffer>();
    std::unique_ptr<DownloadBuffer> again = std::make_unique<DownloadBuffer>();
    std::unique_ptr<TestData> test = std::make_unique<TestData>();
    std::unique_ptr<TestData> retest = std::make_unique<TestData>();
    std::string in = vlfuzz::scratchDir() + "/in.QDRec";
    std::string out = vlfuzz::scratchDir() + "/out.QDRec";
    std::string out2 = vlfuzz::scratchDir() + "/out2.QDRec";
};

State &state() {
    static State s;
    return s;
}

void writeAll(const std::string &path, const uint8_t *data, size_t size) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(f != nullptr);
    FUZZ_CHECK(size == 0 || std::fwrite(data, 1, size, f) == size);
    FUZZ_CHECK(std::fclose(f) == 0);
}

std::vector<uint8_t> readAll(const std::string &path) {
    std::vector<uint8_t> bytes;
    std::FILE *f = std::fopen(path.c_str(), "rb");
    FUZZ_CHECK(f != nullptr);
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    return bytes;
}

// A decoded test never holds more records than the raw bytes provide, than its header
// claims, or than TestData holds.
void checkDecoded(const TestData &t, int n, int model, size_t rawSize) {
    FUZZ_CHECK(n >= 0 && n == t.decodedCount);
    FUZZ_CHECK(n <= kTestCapacity);
    const size_t present = rawSize > kTestHeaderSize ? (rawSize - kTestHeaderSize) / sampleSize(model) : 0;
    FUZZ_CHECK(static_cast<size_t>(n) <= present);
    FUZZ_CHECK(n <= effectiveRecordCount(t.param(), model));
    FUZZ_CHECK(t.devType == model);
}

// Rows are exactly the held samples whose time lies in the span, in order, each with a full
// set of short cells.
void checkTable(const TestData &t, int32_t start, int32_t end) {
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
int32_t spanBound(const TestData &t, uint16_t k) {
    return k == 0 ? -1 : sampleTime(t.param(), t.devType, k - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    State &s = state();
    writeAll(s.in, data, size);
    DownloadBuffer &buffer = *s.buffer;
    const RecordFileRead r = readRecordFile(buffer, s.in);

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
    FUZZ_CHECK(std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(r.bytes), buffer.end(),
                           [](uint8_t b) { return b == 0; }));

    const int model = r.model;
    const int n = decodeTest(model, buffer.data(), r.bytes, *s.test);
    checkDecoded(*s.test, n, model, r.bytes);
    // The buffer, not the input: a file of 4 to 7 bytes has no complete download time.
    checkTable(*s.test, spanBound(*s.test, readLE16(buffer.data() + 4)),
               spanBound(*s.test, readLE16(buffer.data() + 6)));
    checkParamRows(s.test->param(), model);

    // Writing: the header's count is cut to the model's cap, the file holds exactly that
    // many samples, and reading it back gives the same bytes.
    FUZZ_CHECK(writeRecordFile(s.out, buffer, model));
    const MeterParam written = paramFromBytes(buffer.data() + 8);
    int count;
    if (model == 2) {
        count = std::min(effectiveRecordCount(written, model), kCycleRecordMax);
    } else {
        FUZZ_CHECK(written.testRecords <= largestSamplesWritten(model));
        count = written.testRecords;
    }
    const std::vector<uint8_t> file = readAll(s.out);
    FUZZ_CHECK(file.size() == kTestHeaderSize + static_cast<size_t>(count) * sampleSize(model));
    FUZZ_CHECK(file.size() <= largestFileSizeRead(model));
    FUZZ_CHECK(std::memcmp(file.data(), buffer.data(), file.size()) == 0);

    const RecordFileRead back = readRecordFile(*s.again, s.out);
    FUZZ_CHECK(back.model == model && back.bytes == file.size());
    FUZZ_CHECK(std::memcmp(s.again->data(), file.data(), file.size()) == 0);

    // Writing what was read back gives the same file again.
    FUZZ_CHECK(writeRecordFile(s.out2, *s.again, model));
    FUZZ_CHECK(readAll(s.out2) == file);

    // The rewritten file decodes the samples both files hold to the same records, as long as
    // the samples it adds past the end of a short file are all zeros: those are never valid
    // donors for the repair. (A cut-off last sample keeps its bytes and may be one.)
    const int n2 = decodeTest(model, s.again->data(), back.bytes, *s.retest);
    checkDecoded(*s.retest, n2, model, back.bytes);
    FUZZ_CHECK(n2 >= n);
    const auto added =
        s.again->begin() + kTestHeaderSize + static_cast<std::ptrdiff_t>(n) * sampleSize(model);
    const auto addedEnd =
        s.again->begin() + kTestHeaderSize + static_cast<std::ptrdiff_t>(n2) * sampleSize(model);
    if (std::all_of(added, addedEnd, [](uint8_t b) { return b == 0; }))
        FUZZ_CHECK(std::memcmp(s.test->records, s.retest->records, sizeof(TestRecord) * n) == 0);
    return 0;
}
