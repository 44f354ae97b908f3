/*
 * Keeps one chart curve as parallel vectors of non-decreasing millisecond times and float values,
 * and reduces any window of it to pixel columns. For each block of kBlock samples, blockLo_ and
 * blockHi_ hold the index of the lowest and highest finite value, or -1 when the block has none.
 * append keeps only the last block's entries current; setSamples and a partial removeFirst rebuild
 * them all. reduce bisects for the window, then walks one column at a time: ColumnMap converts
 * between time and column, gallop finds where the next column starts, and extremes combines stored
 * block entries with short scans. NaN values mark gaps and never count as extremes.
 */
#include "controls/chart_series.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vl {

namespace {

// Offsets beyond a few centuries are clamped before they are scaled, so no product overflows.
constexpr int64_t kFarOffset = int64_t(1) << 44;

// Rounds toward minus infinity; b must be nonzero. For -7 / 2 the quotient is -3 with remainder
// -1, and the signs differ, so the result is -4.
int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// ceilDiv(7, 2) = -floorDiv(-7, 2) = 4.
int64_t ceilDiv(int64_t a, int64_t b) {
    return -floorDiv(-a, b);
}

// The first index in [from, to) whose time is at or after value. The answer is usually a few
// dozen samples on (the next pixel column), so strides double from `from` before a bisection of
// the last one: a plain bisection of a day's times misses the cache at every step.
size_t gallop(const int64_t *t, size_t from, size_t to, int64_t value) {
    // Example with from = 10 and the answer at 13: hi steps through 11, 12 and 14 while lo follows
    // to 13; t[14] is not below value, so the search bisects [13, 14) and returns 13.
    size_t lo = from, hi = from, stride = 1;
    while (hi < to && t[hi] < value) {
        lo = hi + 1;
        hi = from + stride;
        stride *= 2;
    }
    hi = std::min(hi, to);
    return static_cast<size_t>(std::lower_bound(t + lo, t + hi, value) - t);
}

} // namespace

int ColumnMap::column(int64_t t) const {
    // Clamping keeps d * (width - 1) inside int64 for any width up to 2^19 pixels.
    const int64_t d = std::clamp<int64_t>(t - start, -kFarOffset, kFarOffset);
    // With start 0, span 1000 and width 11: t = 250 gives floor(2500 / 1000) = 2, t = 1000 gives
    // the last column 10, and t = -1 gives -1, left of the window.
    const int64_t c = width > 1 && span > 0 ? floorDiv(d * (width - 1), span) : 0;
    // Clamping to half the int range lets callers subtract map.left, as reduce does, without
    // overflow.
    return static_cast<int>(std::clamp<int64_t>(c + left, INT_MIN / 2, INT_MAX / 2));
}

// The inverse of column: for the map above, timeOfColumn(3) = ceil(3000 / 10) = 300, where
// column(300) = 3 and column(299) = 2. In a degenerate map every time falls in column 0.
int64_t ColumnMap::timeOfColumn(int c) const {
    if (width <= 1 || span <= 0)
        return c <= 0 ? INT64_MIN : INT64_MAX;
    return start + ceilDiv(static_cast<int64_t>(c) * span, width - 1);
}

bool ChartSeries::setSamples(std::vector<int64_t> times, std::vector<float> values) {
    if (times.size() != values.size() || !std::is_sorted(times.begin(), times.end()))
        return false;
    times_ = std::move(times);
    values_ = std::move(values);
    rebuildBlocks();
    return true;
}

bool ChartSeries::append(int64_t time, float value) {
    if (!times_.empty() && time < times_.back())
        return false;
    times_.push_back(time);
    values_.push_back(value);
    // The block of the new sample: index 16 opens block 1, whose entries start at -1.
    const size_t block = (times_.size() - 1) / kBlock;
    if (block >= blockLo_.size()) {
        blockLo_.push_back(-1);
        blockHi_.push_back(-1);
    }
    // Only the last block can change: one comparison keeps its extremes.
    if (value == value) {
        const long i = static_cast<long>(times_.size() - 1);
        long &lo = blockLo_[block], &hi = blockHi_[block];
        if (lo < 0 || value < values_[static_cast<size_t>(lo)])
            lo = i;
        if (hi < 0 || value > values_[static_cast<size_t>(hi)])
            hi = i;
    }
    return true;
}

void ChartSeries::removeFirst(size_t n) {
    n = std::min(n, times_.size());
    if (n == 0)
        return;
    times_.erase(times_.begin(), times_.begin() + static_cast<std::ptrdiff_t>(n));
    values_.erase(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(n));
    // Removing part of a block moves every block boundary, so all extremes are recomputed; n = 32
    // instead drops two whole blocks and shifts the rest by 32.
    if (n % kBlock != 0) {
        rebuildBlocks();
        return;
    }
    // Whole blocks go: the others keep their extremes, renumbered.
    const auto drop = static_cast<std::ptrdiff_t>(n / kBlock);
    blockLo_.erase(blockLo_.begin(), blockLo_.begin() + drop);
    blockHi_.erase(blockHi_.begin(), blockHi_.begin() + drop);
    for (size_t k = 0; k < blockLo_.size(); ++k) {
        // lo and hi are set together, so checking lo also covers hi; entries of -1 stay as they
        // are.
        if (blockLo_[k] >= 0) {
            blockLo_[k] -= static_cast<long>(n);
            blockHi_[k] -= static_cast<long>(n);
        }
    }
}

void ChartSeries::clear() {
    times_.clear();
    values_.clear();
    blockLo_.clear();
    blockHi_.clear();
}

void ChartSeries::rebuildBlocks() {
    const size_t blocks = (times_.size() + kBlock - 1) / kBlock;
    blockLo_.assign(blocks, -1);
    blockHi_.assign(blocks, -1);
    for (size_t k = 0; k < blocks; ++k)
        updateBlock(k);
}

void ChartSeries::updateBlock(size_t block) {
    const size_t end = std::min(values_.size(), (block + 1) * kBlock);
    long lo = -1, hi = -1;
    for (size_t i = block * kBlock; i < end; ++i) {
        const float v = values_[i];
        // v != v only for NaN. The strict comparisons that follow keep the earliest index on ties.
        if (v != v)
            continue;
        if (lo < 0 || v < values_[static_cast<size_t>(lo)])
            lo = static_cast<long>(i);
        if (hi < 0 || v > values_[static_cast<size_t>(hi)])
            hi = static_cast<long>(i);
    }
    blockLo_[block] = lo;
    blockHi_[block] = hi;
}

void ChartSeries::extremes(size_t from, size_t to, long *loOut, long *hiOut) const {
    const float *v = values_.data();
    size_t i = from;
    while (i < to && v[i] != v[i])
        ++i;
    if (i >= to) {
        *loOut = *hiOut = -1;
        return;
    }
    // The first finite sample starts both extremes; after it a comparison with a NaN is false and
    // passes the gap over by itself. Strict comparisons in sample order keep the earliest extreme.
    size_t lo = i, hi = i;
    float lov = v[i], hiv = v[i];
    auto scan = [&](size_t a, size_t b) {
        for (size_t k = a; k < b; ++k) {
            const float x = v[k];
            if (x < lov) {
                lov = x;
                lo = k;
            }
            if (x > hiv) {
                hiv = x;
                hi = k;
            }
        }
    };
    // Whole blocks inside the range come from their stored extremes.
    const size_t k0 = (i + kBlock) / kBlock, k1 = to / kBlock;
    if (k0 < k1) {
        scan(i + 1, k0 * kBlock);
        for (size_t k = k0; k < k1; ++k) {
            const long bl = blockLo_[k];
            if (bl < 0)
                continue;
            const long bh = blockHi_[k];
            if (v[bl] < lov) {
                lov = v[bl];
                lo = static_cast<size_t>(bl);
            }
            if (v[bh] > hiv) {
                hiv = v[bh];
                hi = static_cast<size_t>(bh);
            }
        }
        scan(k1 * kBlock, to);
    } else {
        scan(i + 1, to);
    }
    *loOut = static_cast<long>(lo);
    *hiOut = static_cast<long>(hi);
}

SampleRange ChartSeries::rangeBetween(int64_t from, int64_t to) const {
    const auto b = times_.begin();
    const auto first = std::lower_bound(b, times_.end(), from);
    // Searching from first onward, upper_bound makes `to` inclusive.
    const auto last = std::upper_bound(first, times_.end(), to);
    return {static_cast<size_t>(first - b), static_cast<size_t>(last - b)};
}

long ChartSeries::nearestSample(int64_t time) const {
    if (times_.empty())
        return -1;
    const auto it = std::lower_bound(times_.begin(), times_.end(), time);
    const long i = static_cast<long>(it - times_.begin());
    if (it == times_.end())
        return i - 1;
    // On a tie the earlier sample wins: with samples at 100 and 200, time 150 returns the one at
    // 100.
    if (i > 0 && time - times_[static_cast<size_t>(i - 1)] <= *it - time)
        return i - 1;
    return i;
}

bool ChartSeries::valueRange(SampleRange r, double *lo, double *hi) const {
    // Clamping last is enough; a first past the end makes the range empty.
    r.last = std::min(r.last, values_.size());
    if (r.empty())
        return false;
    long l = -1, h = -1;
    extremes(r.first, r.last, &l, &h);
    if (l < 0)
        return false;
    *lo = values_[static_cast<size_t>(l)];
    *hi = values_[static_cast<size_t>(h)];
    return true;
}

void ChartSeries::reduce(const ColumnMap &map, std::vector<ColumnPoint> &out) const {
    reduce(map, out, map.start, map.start + map.span);
}

void ChartSeries::reduce(const ColumnMap &map, std::vector<ColumnPoint> &out, int64_t fromTime,
                         int64_t toTime) const {
    out.clear();
    if (times_.empty() || toTime < fromTime)
        return;
    const SampleRange r = rangeBetween(fromTime, toTime);
    // One extra sample on each side lets the curve run to the window's edges.
    const size_t from = r.first > 0 ? r.first - 1 : 0;
    const size_t to = std::min(r.last + 1, times_.size());
    const int64_t *t = times_.data();
    const float *v = values_.data();
    bool gap = false;
    size_t i = from;
    while (i < to) {
        const int c = map.column(t[i]) - map.left;
        // The samples of column c end where the next column's times begin.
        const int64_t nextTime = map.timeOfColumn(c + 1);
        // j > i always, so the loop advances; [i, j) are the samples of column c.
        const size_t j = gallop(t, i + 1, to, nextTime);
        size_t a = i, b = j;
        // Trimming NaNs at both ends makes the column's first and last samples finite.
        while (a < b && v[a] != v[a])
            ++a;
        while (b > a && v[b - 1] != v[b - 1])
            --b;
        // A column holding only NaNs emits nothing, but the next column breaks before it.
        if (a == b) {
            gap = true;
            i = j;
            continue;
        }
        long lo = -1, hi = -1;
        extremes(a, b, &lo, &hi);
        out.push_back(
            {map.left + c, a, static_cast<size_t>(lo), static_cast<size_t>(hi), b - 1, gap || a != i});
        // A trailing NaN in this column also breaks the line before the next one.
        gap = b != j;
        i = j;
    }
}

} // namespace vl
