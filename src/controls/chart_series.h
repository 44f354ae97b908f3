// One curve of the series chart: its own real times and values, how it is drawn, which value
// axis it belongs to and its alarm lines. Times are milliseconds since the epoch, so series of
// different starts and intervals share one time axis. A NaN value is a gap: the curve breaks
// there.
#pragma once

#include <QColor>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vl {

struct AlarmLine {
    double value = 0;
    QColor colour = Qt::red;
    Qt::PenStyle penStyle = Qt::DashLine;
    // What the legend calls the line ("Temp high alarm").
    QString name;
};

// Half-open index range [first, last) of samples.
struct SampleRange {
    size_t first = 0, last = 0;
    bool empty() const { return last <= first; }
    size_t size() const { return empty() ? 0 : last - first; }
};

// One pixel column's share of a curve: the first, lowest, highest and last sample that fall
// into it, so that drawing costs O(width) and a one-sample spike survives any zoom.
struct ColumnPoint {
    int x = 0;
    size_t first = 0, lo = 0, hi = 0, last = 0;
    // The curve breaks before this column: a gap (NaN) lies between it and the column before.
    bool breakBefore = false;
};

// How times map to pixel columns: column(t) = left + floor((t - start) * (width - 1) / span),
// in integers so that a sample lands on the column of its time exactly.
struct ColumnMap {
    int64_t start = 0, span = 1; // ms
    int left = 0, width = 1;     // pixels
    int column(int64_t t) const;
    // The first time whose column is at or right of c (relative column, 0 = left edge).
    int64_t timeOfColumn(int c) const;
};

class ChartSeries {
  public:
    // Samples of a block share one stored minimum and maximum, so that a window of a day is
    // reduced to pixel columns without visiting every sample.
    static constexpr size_t kBlock = 16;

    QString name, unit;
    // What the legend calls the curve when it is not "name (unit)" (a record's "Temp(℃)", as its
    // list heads the column).
    QString legendText;
    QColor colour = Qt::blue;
    // On paper, when set: a screen on the dark theme prints the light theme's colour.
    QColor paperColour;
    Qt::PenStyle penStyle = Qt::SolidLine;
    int penWidth = 1;
    int axis = 0; // index into the model's value axes
    bool visible = true;
    int decimals = 1; // of the cursor read-out
    // Radius in pixels of a dot on every sample in view (node tags); 0 for none.
    int markerRadius = 0;
    std::vector<AlarmLine> alarms;

    // Replaces the samples. Times must not decrease (the visible range is found by bisection);
    // false, and nothing changed, when they do or the sizes differ.
    bool setSamples(std::vector<int64_t> times, std::vector<float> values);
    // Adds a sample at the end; false, and nothing changed, for a time before the last one.
    bool append(int64_t time, float value);
    // Drops the n oldest samples (a live trend that keeps a day).
    void removeFirst(size_t n);
    void clear();

    size_t size() const { return times_.size(); }
    bool empty() const { return times_.empty(); }
    const std::vector<int64_t> &times() const { return times_; }
    const std::vector<float> &values() const { return values_; }
    int64_t firstTime() const { return times_.front(); }
    int64_t lastTime() const { return times_.back(); }

    // Samples with from <= time <= to.
    SampleRange rangeBetween(int64_t from, int64_t to) const;
    // The sample nearest in time (the earlier one on a tie); -1 for an empty series.
    long nearestSample(int64_t time) const;
    // Lowest and highest finite value in the range; false when it holds none.
    bool valueRange(SampleRange r, double *lo, double *hi) const;
    // Reduces the samples of the window [map.start, map.start + map.span] to columns, in time
    // order. The samples just outside the window are included so that the curve runs to the
    // edges; their columns lie outside [left, left + width).
    void reduce(const ColumnMap &map, std::vector<ColumnPoint> &out) const;
    // The same for the samples from `from` to `to` only (some columns of the window), with
    // their neighbours outside.
    void reduce(const ColumnMap &map, std::vector<ColumnPoint> &out, int64_t from, int64_t to) const;

  private:
    void updateBlock(size_t block);
    void rebuildBlocks();
    // Index of the lowest / highest finite value over [from, to), using whole blocks where it
    // can; -1 when there is none. Earliest index wins on ties.
    void extremes(size_t from, size_t to, long *lo, long *hi) const;

    std::vector<int64_t> times_;
    std::vector<float> values_;
    // Per block: index of its lowest and highest finite value, -1 for a block of gaps only.
    std::vector<long> blockLo_, blockHi_;
};

} // namespace vl
