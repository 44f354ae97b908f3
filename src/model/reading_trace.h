// The live readings of a connected logger as a trace: one entry per successful status query,
// kept in a ring of the last day at the one-second interval. The channels, units and decimals
// are those of the readings panel, taken from its reading texts so the conversion exists once.
#pragma once

#include "model/list_source.h"
#include "model/meter_status.h"
#include "model/texts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vl {

// The measured channels in the order the readings panel shows them.
enum class ReadingChannel {
    Temperature,
    Sound, // models 7 and 9, with limits
    Humidity,
    Co2,
    Hcho,
    Pressure,
    DiffPressure,
    SoundPlain, // model 6, without limits
    Flow,
};
std::vector<ReadingChannel> readingChannels(int devType);

// One channel of a status as the panel shows it, with the alarm limits in force.
struct ChannelReading {
    ReadingChannel channel = ReadingChannel::Temperature;
    std::string name, unit;
    std::string text; // as drawn on the panel
    double value = 0; // NaN when the text is not a number
    int decimals = 0;
    bool hasLow = false, hasHigh = false;
    double low = 0, high = 0;
};
std::vector<ChannelReading> channelReadings(const ReadingTexts &texts, int devType);
inline std::vector<ChannelReading> channelReadings(const MeterStatus &status, int devType) {
    return channelReadings(formatReadingTexts(status, devType), devType);
}

struct TraceChannel {
    std::string name, unit;
    int decimals = 0;
    bool hasLow = false, hasHigh = false;
    double low = 0, high = 0;
    // Same column: name, unit and decimals (limits may move while the trace runs).
    bool sameColumn(const TraceChannel &o) const {
        return name == o.name && unit == o.unit && decimals == o.decimals;
    }
};

class ReadingTrace {
  public:
    // A day of readings at the one-second interval.
    static constexpr size_t kDayCapacity = 86400;
    // Readings further apart than this are not joined: the polling was paused in between (the
    // longest poll interval is 5 s).
    static constexpr int64_t kGapSeconds = 10;

    explicit ReadingTrace(size_t capacity = kDayCapacity) : capacity_(capacity ? capacity : 1) { clear(); }

    // Starts an empty trace; devType 0 with no channels is the state before any connection.
    void start(int devType, std::vector<TraceChannel> channels);
    void clear() { start(0, {}); }
    // A successful query at time t (seconds since 1970). Another model or changed units start a
    // new trace first; new limits replace the old ones.
    void append(int64_t t, const MeterStatus &status, int devType);
    // The generic form: one value per channel.
    void append(int64_t t, const float *values);
    // A failed query: the next reading is not joined to the last.
    void markGap() { gapPending_ = true; }

    int devType() const { return devType_; }
    const std::vector<TraceChannel> &channels() const { return channels_; }
    int channelCount() const { return static_cast<int>(channels_.size()); }
    size_t size() const { return count_; }
    size_t capacity() const { return capacity_; }
    bool empty() const { return count_ == 0; }
    // Entry i counted from the oldest kept.
    int64_t time(size_t i) const { return times_[slot(i)]; }
    float value(size_t i, int channel) const { return values_[slot(i) * channels_.size() + size_t(channel)]; }
    // A gap lies between entry i - 1 and entry i (a failed query, a pause, or the first entry).
    bool breakBefore(size_t i) const { return breaks_[slot(i)] != 0; }
    // Entries ever appended since start(); grows by one per append, also once the ring is full.
    uint64_t appended() const { return appended_; }
    // Counts start() calls, so a view can tell a new trace from a grown one.
    uint64_t generation() const { return generation_; }
    // A value as the panel writes it, with '.' as the decimal mark.
    std::string valueText(size_t i, int channel) const;

  private:
    size_t slot(size_t i) const { return (head_ + i) % capacity_; }

    size_t capacity_;
    int devType_ = 0;
    std::vector<TraceChannel> channels_;
    std::vector<int64_t> times_;
    std::vector<float> values_;
    std::vector<uint8_t> breaks_;
    size_t head_ = 0, count_ = 0;
    uint64_t appended_ = 0, generation_ = 0;
    bool gapPending_ = false;
};

// A y axis for values lo..hi: a 1-2-5 tick step giving about `ticks` ticks and no finer than
// minStep (a reading's last decimal), and the range with a little room above and below; a flat
// or empty range still gets a span.
struct TraceAxis {
    double yMin = 0, yMax = 1, step = 0.2;
};
TraceAxis traceAxis(double lo, double hi, int ticks = 5, double minStep = 0);

// Locale-independent fixed-point text.
std::string formatDecimal(double value, int decimals);

// The trace as UTF-8 CSV: a header "Time,name(unit),..." and one row per reading with its
// ISO 8601 local time and offset, ended by CR LF.
std::string traceCsv(const ReadingTrace &trace);
std::string traceCsvHeader(const std::vector<TraceChannel> &channels);
std::string traceCsvRow(const ReadingTrace &trace, size_t i);
// Written beside the target and renamed into place.
bool saveTraceCsv(const std::string &path, const ReadingTrace &trace, std::string *error = nullptr);

// The trace as a table of texts (time first) for the workbook writer. A cell stays valid until
// a cell of another row is asked for.
class TraceList : public ListSource {
  public:
    explicit TraceList(const ReadingTrace &trace);
    int columnCount() const override { return static_cast<int>(headers_.size()); }
    std::string_view header(int column) const override { return headers_[size_t(column)]; }
    int rowCount() const override { return static_cast<int>(trace_.size()); }
    std::string_view cell(int row, int column) const override;
    int timeColumn() const override { return 0; }
    int64_t rowTime(int row) const override { return trace_.time(size_t(row)); }

  private:
    const ReadingTrace &trace_;
    std::vector<std::string> headers_;
    mutable int cachedRow_ = -1;
    mutable std::vector<std::string> cells_;
};

} // namespace vl
