/*
 * Turns a record table's rows into per-channel figures. computeStatistics walks the table's
 * Channel columns in order, attaches the alarm lines the block gives each channel, and hands the
 * channel to channelFigures. channelFigures makes one pass for the extremes, the sum for the mean,
 * the time beyond the limits and the excursion runs, then a second pass for the spread. The
 * temperature column (channel 0) also gets an MKT, read from the test's own degC values through
 * the table's sampleIndex, so the table must come from the same test. Excursion times come from
 * the table's times; durations are sample counts times the block's interval.
 */
#include "model/recording_statistics.h"

#include "model/measured_decimals.h"
#include "model/model_table.h"
#include "model/record_file.h"
#include "model/trend_fill.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vl {

namespace {

constexpr double kKelvinOffset = 273.15;

// Closes a run that ended at row r - 1.
void closeRun(ChannelStatistics &c, const RecordTable &table, int32_t interval, ExcursionKind kind, int first,
              int last, double peak) {
    Excursion e;
    e.kind = kind;
    e.firstRow = first;
    e.lastRow = last;
    e.start = table.times[first];
    e.end = table.times[last];
    e.samples = last - first + 1;
    // Each sample counts as one full interval: 3 samples at 60 s give 180 s, not the 120 s between
    // the first and the last time.
    e.durationS = int64_t(e.samples) * interval;
    e.peak = peak;
    c.excursions.push_back(e);
}

void channelFigures(ChannelStatistics &c, const RecordTable &table, int32_t interval) {
    const int n = table.rowCount();
    const int ch = c.channel;
    // An absent limit becomes an infinity no value passes, so a channel without that line never
    // gets a run or time on that side.
    const double low = c.lowLimit.value_or(-std::numeric_limits<double>::infinity());
    const double high = c.highLimit.value_or(std::numeric_limits<double>::infinity());

    // Means from the decimals measured, not from the floats' noise; extremes and peaks are the
    // readings themselves.
    MeasuredDecimals decimal;
    double sum = 0, mn = 0, mx = 0;
    int below = 0, above = 0;
    // The run in progress: its kind, first row and peak; runStart < 0 when none.
    int runStart = -1;
    ExcursionKind runKind = ExcursionKind::Low;
    double runPeak = 0;
    for (int r = 0; r < n; ++r) {
        const double v = table.values[r][ch];
        if (std::isnan(v)) {
            // A NaN closes the open run at the previous row, so no run spans a gap; the NaN row
            // stays out of count, extremes and sums.
            if (runStart >= 0)
                closeRun(c, table, interval, runKind, runStart, r - 1, runPeak);
            runStart = -1;
            continue;
        }
        // Strict comparisons keep the first row of a tie; count == 0 seeds both extremes from the
        // first number.
        if (c.count == 0 || v < mn) {
            mn = v;
            c.minRow = r;
        }
        if (c.count == 0 || v > mx) {
            mx = v;
            c.maxRow = r;
        }
        sum += decimal(table.values[r][ch]);
        ++c.count;

        // A block whose low line lies above its high line puts a sample beyond both: it counts
        // as low, in the run, the time and the peak alike, so the excursions add up to the times.
        const bool isLow = v < low;
        const bool isHigh = !isLow && v > high;
        // A run goes on only while each sample stays beyond the same limit; a sample back inside,
        // or beyond the other limit, closes it at the previous row, and the block below may open a
        // new one at this row.
        if (runStart >= 0 &&
            !((runKind == ExcursionKind::Low && isLow) || (runKind == ExcursionKind::High && isHigh))) {
            closeRun(c, table, interval, runKind, runStart, r - 1, runPeak);
            runStart = -1;
        }
        if (isLow || isHigh) {
            (isLow ? below : above) += 1;
            if (runStart < 0) {
                runStart = r;
                runKind = isLow ? ExcursionKind::Low : ExcursionKind::High;
                runPeak = v;
            } else {
                runPeak = isLow ? std::min(runPeak, v) : std::max(runPeak, v);
            }
        }
    }
    // A run still open at the end lasts to the last row.
    if (runStart >= 0)
        closeRun(c, table, interval, runKind, runStart, n - 1, runPeak);
    // Counts samples, not runs: 5 low samples at 600 s give 3000 s, equal to the sum of the low
    // excursions' durations.
    c.timeBelowS = int64_t(below) * interval;
    c.timeAboveS = int64_t(above) * interval;
    // Without numbers min, max, mean and stdev stay nullopt and minRow and maxRow stay -1.
    if (c.count == 0)
        return;

    c.min = mn;
    c.max = mx;
    c.minTime = table.times[c.minRow];
    c.maxTime = table.times[c.maxRow];
    const double mean = sum / c.count;
    c.mean = mean;
    if (c.count >= 2) {
        // Second pass about the mean: the one-pass sum of squares cancels badly at 1000 hPa.
        double ss = 0;
        for (int r = 0; r < n; ++r) {
            const double v = decimal(table.values[r][ch]);
            if (!std::isnan(v))
                ss += (v - mean) * (v - mean);
        }
        // Sample deviation (n - 1), hence the need for two values.
        c.stdev = std::sqrt(ss / (c.count - 1));
    }
}

} // namespace

bool RecordingStatistics::alarm() const {
    return excursionCount() > 0;
}

int RecordingStatistics::excursionCount() const {
    int k = 0;
    for (const ChannelStatistics &c : channels)
        k += static_cast<int>(c.excursions.size());
    return k;
}

std::optional<double> meanKineticTemperature(std::span<const double> celsius, double activationEnergyKJ) {
    const double a = activationEnergyKJ * 1000.0 / kGasConstant; // dH/R in kelvin
    // Log-sum-exp: exp(-a/T) underflows to 0 for large dH, so factor out the largest term.
    double top = -std::numeric_limits<double>::infinity();
    int n = 0;
    for (double c : celsius) {
        if (std::isnan(c))
            continue;
        const double t = c + kKelvinOffset;
        // One temperature at or below 0 K voids the whole MKT, however many others are valid.
        if (!(t > 0))
            return std::nullopt;
        top = std::max(top, -a / t);
        ++n;
    }
    // Checked after the scan, so an empty or all-NaN list also gives nullopt.
    if (n == 0 || !(a > 0))
        return std::nullopt;
    double s = 0;
    // Skips NaNs exactly as the first loop did, so s and n count the same samples.
    for (double c : celsius)
        if (!std::isnan(c))
            s += std::exp(-a / (c + kKelvinOffset) - top);
    // s / n is the mean of exp(-a/T - top), so top + ln(s/n) is ln of the mean of exp(-a/T); e.g.
    // one sample at 25 degC gives top = -a/298.15, s = 1, and the result 25 degC again.
    const double mkt = a / -(top + std::log(s / n)) - kKelvinOffset;
    if (!std::isfinite(mkt))
        return std::nullopt;
    return mkt;
}

RecordingStatistics computeStatistics(const RecordingData &test, const RecordTable &table,
                                      const StatisticsOptions &options) {
    RecordingStatistics s;
    const MeterParam p = test.param();
    s.samples = table.rowCount();
    s.intervalS = sampleInterval(p);
    s.mktActivationEnergy = options.mktActivationEnergy;
    s.heldSamples = heldRecordCount(test);
    s.declaredSamples = declaredSampleCount(test);
    if (s.samples > 0) {
        s.first = table.times.front();
        s.last = table.times.back();
    }
    const std::vector<AlarmLines> lines = alarmLinesFor(p, table.devType);

    for (const RecordColumn &col : table.columns) {
        if (col.kind != ColumnKind::Channel)
            continue;
        ChannelStatistics c;
        c.channel = col.channel;
        c.name = table.channels.names[col.channel];
        c.unit = table.channels.units[col.channel];
        // A later entry for the same channel overrides an earlier one; a line not shown leaves its
        // limit absent.
        for (const AlarmLines &a : lines) {
            if (a.channel != col.channel)
                continue;
            if (a.showLow)
                c.lowLimit = a.low;
            if (a.showHigh)
                c.highLimit = a.high;
        }
        channelFigures(c, table, s.intervalS);

        if (col.channel == 0 && c.count > 0) {
            // The MKT is a kelvin figure: from the recorded degC, whatever unit the list shows.
            std::vector<double> celsius;
            celsius.reserve(static_cast<size_t>(s.samples));
            MeasuredDecimals decimal;
            // sampleIndex ties each selected row to its decoded sample; an index outside the
            // record area is skipped rather than read.
            for (int32_t i : table.sampleIndex)
                if (i >= 0 && i < kTestCapacity)
                    celsius.push_back(decimal(test.records[i].slot[1]));
            c.mkt = meanKineticTemperature(celsius, options.mktActivationEnergy);
            // Converted only after the kelvin computation, to match a list shown in degF.
            if (c.mkt && table.units.fahrenheit)
                c.mkt = *c.mkt * 1.8 + 32.0;
        }
        s.channels.push_back(std::move(c));
    }
    return s;
}

RecordingStatistics computeStatistics(const RecordingData &test, int32_t start, int32_t end,
                                      const StatisticsOptions &options) {
    // Builds the table with its cell texts, although only its values and times are read here.
    return computeStatistics(test, buildRecordTable(test, start, end), options);
}

} // namespace vl
