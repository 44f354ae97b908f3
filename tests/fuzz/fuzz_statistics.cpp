// The statistics core over any test a record file's bytes decode to, on a selection the
// bytes choose. Input: a record file; with an unknown tag, the bytes are decoded as a test
// of the model the first byte names. The download-time field, which nothing else reads,
// picks the selection: as u16 pairs, 0 leaves a bound open and k bounds at sample k - 1.
#include "fuzz_support.h"

#include "model/byte_order.h"
#include "model/json_writer.h"
#include "model/meter_param.h"
#include "model/model_table.h"
#include "model/record_file.h"
#include "model/record_table.h"
#include "model/recording_data.h"
#include "model/recording_statistics.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace vl;

namespace {

struct State {
    std::unique_ptr<DownloadBuffer> buffer = std::make_unique<DownloadBuffer>();
    std::unique_ptr<RecordingData> test = std::make_unique<RecordingData>();
};

State &state() {
    static State s;
    return s;
}

int32_t spanBound(const RecordingData &t, uint16_t k) {
    return k == 0 ? -1 : sampleTime(t.param(), t.devType, k - 1);
}

// a <= b, allowing the rounding of a mean over many values.
bool notAbove(double a, double b) {
    return a <= b + 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// A sample beyond both lines (a block with the low line above the high one) counts as low.
bool beyond(double v, ExcursionKind kind, const ChannelStatistics &c) {
    const bool low = c.lowLimit && v < *c.lowLimit;
    return kind == ExcursionKind::Low ? low : !low && c.highLimit && v > *c.highLimit;
}

void checkChannel(const ChannelStatistics &c, const RecordTable &table, const RecordingStatistics &s,
                  int32_t start, int32_t end) {
    const int rows = table.rowCount();
    const int ch = c.channel;
    FUZZ_CHECK(ch >= 0 && ch < kChannelCount);

    int numbers = 0, below = 0, above = 0;
    for (int r = 0; r < rows; ++r) {
        const double v = table.values[r][ch];
        if (std::isnan(v))
            continue;
        ++numbers;
        below += beyond(v, ExcursionKind::Low, c);
        above += beyond(v, ExcursionKind::High, c);
        if (c.min && c.max)
            FUZZ_CHECK(*c.min <= v && v <= *c.max);
    }
    FUZZ_CHECK(c.count == numbers && c.count <= s.samples);

    if (c.count == 0) {
        FUZZ_CHECK(!c.min && !c.max && !c.mean && !c.stdev && !c.mkt);
        FUZZ_CHECK(c.excursions.empty() && c.timeBelowS == 0 && c.timeAboveS == 0);
        return;
    }
    FUZZ_CHECK(c.min && c.max && c.mean);
    FUZZ_CHECK(c.minRow >= 0 && c.minRow < rows && c.maxRow >= 0 && c.maxRow < rows);
    FUZZ_CHECK(table.values[c.minRow][ch] == *c.min && table.values[c.maxRow][ch] == *c.max);
    FUZZ_CHECK(c.minTime == table.times[c.minRow] && c.maxTime == table.times[c.maxRow]);
    // (An infinite value would make the mean infinite or not a number: then there is no bound.)
    // The mean is of the decimals measured, so the extremes' decimals bound it.
    if (std::isfinite(*c.min) && std::isfinite(*c.max))
        FUZZ_CHECK(notAbove(readingCellValue(static_cast<float>(*c.min)), *c.mean) &&
                   notAbove(*c.mean, readingCellValue(static_cast<float>(*c.max))));
    FUZZ_CHECK(c.stdev.has_value() == (c.count >= 2));
    if (c.stdev && !std::isnan(*c.stdev))
        FUZZ_CHECK(*c.stdev >= 0);

    // Excursions: in row order, apart, each a maximal run of selected samples beyond one limit.
    int lowSamples = 0, highSamples = 0;
    int64_t lowTime = 0, highTime = 0;
    int previousLast = -1;
    for (const Excursion &e : c.excursions) {
        FUZZ_CHECK(e.firstRow > previousLast && e.firstRow <= e.lastRow && e.lastRow < rows);
        previousLast = e.lastRow;
        FUZZ_CHECK(e.samples == e.lastRow - e.firstRow + 1);
        FUZZ_CHECK(e.durationS == int64_t(e.samples) * s.intervalS);
        FUZZ_CHECK(e.start == table.times[e.firstRow] && e.end == table.times[e.lastRow]);
        FUZZ_CHECK(sampleSelected(e.start, start, end) && sampleSelected(e.end, start, end));
        double peak = table.values[e.firstRow][ch];
        for (int r = e.firstRow; r <= e.lastRow; ++r) {
            const double v = table.values[r][ch];
            FUZZ_CHECK(sampleSelected(table.times[r], start, end));
            FUZZ_CHECK(beyond(v, e.kind, c));
            peak = e.kind == ExcursionKind::Low ? std::min(peak, v) : std::max(peak, v);
        }
        FUZZ_CHECK(e.peak == peak);
        FUZZ_CHECK(e.firstRow == 0 || !beyond(table.values[e.firstRow - 1][ch], e.kind, c));
        FUZZ_CHECK(e.lastRow == rows - 1 || !beyond(table.values[e.lastRow + 1][ch], e.kind, c));
        (e.kind == ExcursionKind::Low ? lowSamples : highSamples) += e.samples;
        (e.kind == ExcursionKind::Low ? lowTime : highTime) += e.durationS;
    }
    // Every sample beyond a limit belongs to one excursion, and the excursions add up to the
    // time below and above.
    FUZZ_CHECK(lowSamples == below && highSamples == above);
    FUZZ_CHECK(lowTime == c.timeBelowS && highTime == c.timeAboveS);
}

// The MKT is a kind of mean of the selected samples' temperatures: inside their range.
void checkMkt(const ChannelStatistics &c, const RecordTable &table, const RecordingData &test) {
    if (!c.mkt)
        return;
    FUZZ_CHECK(c.channel == 0 && std::isfinite(*c.mkt));
    double lo = INFINITY, hi = -INFINITY;
    for (int32_t i : table.sampleIndex) {
        // From the decimals measured, as the MKT is.
        const double t = readingCellValue(static_cast<float>(test.records[i].slot[1]));
        if (!std::isnan(t))
            lo = std::min(lo, t), hi = std::max(hi, t);
    }
    const double celsius = table.units.fahrenheit ? (*c.mkt - 32.0) / 1.8 : *c.mkt;
    const double tol = 1e-6 * std::max({1.0, std::fabs(lo), std::fabs(hi)});
    FUZZ_CHECK(lo - tol <= celsius && celsius <= hi + tol);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    State &s = state();
    const RecordFileRead r = readRecordFile(*s.buffer, data, size);
    const int model = r.model != 0 ? r.model : size > 0 ? data[0] % kModelCount + 1 : 1;
    const uint8_t *raw = r.model != 0 ? s.buffer->data() : data;
    const size_t rawSize = r.model != 0 ? r.bytes : size;
    const RecordingData &test = *s.test;
    decodeTest(model, raw, rawSize, *s.test);

    const int32_t start = rawSize >= 6 ? spanBound(test, readLE16(raw + 4)) : -1;
    const int32_t end = rawSize >= 8 ? spanBound(test, readLE16(raw + 6)) : -1;
    const RecordTable table = buildRecordTable(test, start, end);
    const RecordingStatistics stats = computeStatistics(test, table);

    FUZZ_CHECK(stats.samples == table.rowCount() && stats.samples <= test.decodedCount);
    FUZZ_CHECK(stats.intervalS == sampleInterval(test.param()));
    FUZZ_CHECK(stats.first.has_value() == (stats.samples > 0) &&
               stats.last.has_value() == (stats.samples > 0));
    if (stats.samples > 0)
        FUZZ_CHECK(*stats.first == table.times.front() && *stats.last == table.times.back());
    int excursions = 0;
    for (const ChannelStatistics &c : stats.channels) {
        checkChannel(c, table, stats, start, end);
        checkMkt(c, table, test);
        excursions += static_cast<int>(c.excursions.size());
    }
    FUZZ_CHECK(stats.excursionCount() == excursions && stats.alarm() == (excursions > 0));
    return 0;
}
