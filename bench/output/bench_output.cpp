// Exporting the largest test: 32512 rows to a workbook (target under 1 s) and to the UTF-16
// text file (target under 100 ms).
#include "model/byte_order.h"
#include "model/model_table.h"
#include "model/record_file.h"
#include "model/record_table.h"
#include "model/recording_data.h"
#include "model/text_export.h"
#include "model/texts.h"
#include "output/export_command.h"
#include "output/workbook_export.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace vl;

namespace {

constexpr int kRows = 32512;

// A model-1 test (temperature, humidity, dew point) of kRows samples a minute apart.
struct LargestTest {
    // The decoded test, its table and its parameter rows are built once by the constructor and
    // then only read by both exports; dir holds their output files.
    std::unique_ptr<RecordingData> test = std::make_unique<RecordingData>();
    RecordTable table;
    std::unique_ptr<ParamList> params;
    std::string dir;

    // Lays out a raw download for decodeTest: the file tag at byte 0, the parameter bytes from
    // byte 8, then three bytes per sample from kTestHeaderSize on.
    LargestTest() {
        auto buf = std::make_unique<DownloadBuffer>();
        buf->fill(0);
        MeterParam p;
        p.testRecords = kRows;
        p.totalRecords = kRows;
        p.intervalValue = 60;
        p.startTime = 1434000000u;
        setTestName(p, u"Bench room");
        const ParamWire bytes = paramBytes(p);
        std::memcpy(buf->data() + 8, bytes.data(), bytes.size());
        writeLE32(buf->data(), recordFileTag(1));
        for (int i = 0; i < kRows; ++i) {
            uint8_t *s = buf->data() + kTestHeaderSize + static_cast<size_t>(i) * 3;
            // t10 swings between 550 and 650 over 1440 samples, which is one day at a 60 s
            // interval, and h10 mirrors it between 600 and 500.
            const int t10 = 600 + static_cast<int>(50 * std::sin(i / 1440.0 * 6.283));
            const int h10 = 550 - (t10 - 600);
            s[0] = static_cast<uint8_t>(t10);
            s[1] = static_cast<uint8_t>(h10);
            // The third byte holds the high nibbles, humidity above temperature: t10 650 (0x28A)
            // and h10 500 (0x1F4) give the bytes 0x8A, 0xF4 and 0x12.
            s[2] = static_cast<uint8_t>(((h10 >> 8) << 4) | ((t10 >> 8) & 0x0F));
        }
        decodeTest(1, buf->data(), buf->size(), *test);
        table = buildRecordTable(*test, -1, -1);
        const ParamTexts t = formatParamTexts(&p, 1);
        params = std::make_unique<ParamList>(paramRows(&t, 1));
        // mkdtemp writes the generated name into the template, so the template must be a writable
        // array rather than a string literal.
        char tmpl[] = "/tmp/ventrolog-bench-XXXXXX";
        dir = ::mkdtemp(tmpl);
    }
    ~LargestTest() { std::filesystem::remove_all(dir); }
};

LargestTest &largest() {
    // A function-local static is built on first use by whichever benchmark runs first and then
    // reused. Its folder is removed at program exit.
    static LargestTest t;
    return t;
}

void BM_ExportWorkbook(benchmark::State &state) {
    LargestTest &t = largest();
    const RecordTableList records(t.table);
    const std::string path = t.dir + "/bench.xlsx";
    for (auto _ : state)
        if (!exportWorkbook(path, *t.params, records))
            state.SkipWithError("workbook export failed");
    // Counting rows as items reports the export rate in rows per second.
    state.SetItemsProcessed(state.iterations() * t.table.rowCount());
}
BENCHMARK(BM_ExportWorkbook)->Unit(benchmark::kMillisecond);

void BM_ExportText(benchmark::State &state) {
    LargestTest &t = largest();
    const RecordTableList records(t.table);
    const std::string path = t.dir + "/bench.txt";
    for (auto _ : state)
        if (!exportText(path, *t.params, records))
            state.SkipWithError("text export failed");
    state.SetItemsProcessed(state.iterations() * t.table.rowCount());
}
BENCHMARK(BM_ExportText)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
