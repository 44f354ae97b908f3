/*
 * Turns the readings panel's texts into numeric channel readings and keeps them in a
 * fixed-capacity ring of timed entries, which can then be exported as a y axis, CSV text or a
 * table of cell texts. A status first goes through channelReadings, which picks the model's
 * channels and parses their texts. It then goes into ReadingTrace::append, which restarts the
 * trace when the column layout changes and otherwise stores one float per channel in the slot
 * after the newest. times_, breaks_ and values_ share one slot index, and values_ holds
 * channelCount floats per slot. Exports read entries oldest first through time(), value() and
 * valueText().
 */
#include "model/reading_trace.h"
#include "model/model_table.h"

#include "model/file_io.h"
#include "model/text_export.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace vl {
namespace {

// The panel's texts follow the process locale's decimal mark; read either mark.
bool parseReading(const std::string &text, double &value, int &decimals) {
    // The copy turns both marks into '.', so "23,45" and "23.45" both give 23.45 with decimals 2;
    // decimals counts every character after the mark.
    std::string s = text;
    for (char &c : s)
        if (c == ',')
            c = '.';
    const char *b = s.data(), *e = s.data() + s.size();
    const auto r = std::from_chars(b, e, value);
    // from_chars must consume the whole text, so a trailing unit, a space or a leading '+' makes
    // the reading fail, and an empty text never parses.
    if (s.empty() || r.ec != std::errc() || r.ptr != e)
        return false;
    const size_t dot = s.find('.');
    decimals = dot == std::string::npos ? 0 : static_cast<int>(s.size() - dot - 1);
    return true;
}

bool parseLimit(const std::string &text, double &value) {
    int decimals = 0;
    // A limit with an empty text counts as absent; its decimals are not kept.
    return !text.empty() && parseReading(text, value, decimals);
}

} // namespace

// Each model's channels in panel order; any code not listed, 0 included, gives a single
// temperature channel.
std::vector<ReadingChannel> readingChannels(int devType) {
    using C = ReadingChannel;
    switch (devType) {
    case kQD310:
    case kQD315:
    case kQD311:
        return {C::Temperature, C::Humidity};
    case kQD313:
        return {C::Temperature, C::Humidity, C::Pressure};
    case kQD4000:
        return {C::Temperature, C::Humidity, C::Co2};
    case kQD520:
        return {C::Temperature, C::Humidity, C::Hcho};
    case kQD4899:
        return {C::Temperature, C::Humidity, C::Pressure, C::DiffPressure, C::SoundPlain, C::Flow};
    case kQD708:
    case kQD308:
        return {C::Sound};
    default:
        return {C::Temperature};
    }
}

std::vector<ChannelReading> channelReadings(const ReadingTexts &t, int devType) {
    std::vector<ChannelReading> out;
    // Bits 4–5 of unitFlags choose the pressure unit, shared by air and differential pressure;
    // bits 6–7 go to flow and the low nibble to temperature.
    const std::string pressureUnit = pressureUnitWord((t.unitFlags >> 4) & 3, devType);
    for (ReadingChannel ch : readingChannels(devType)) {
        ChannelReading r;
        r.channel = ch;
        const std::string *lowText = nullptr, *highText = nullptr;
        switch (ch) {
        case ReadingChannel::Temperature:
            r.name = "Temp";
            // Only a low nibble of exactly 1 selects Fahrenheit, so 0x35 shows Celsius.
            r.unit = temperatureUnitWord((t.unitFlags & 0x0F) == 1);
            r.text = t.temperatureText;
            lowText = &t.temperatureLowText;
            highText = &t.temperatureHighText;
            break;
        case ReadingChannel::Sound:
            r.name = "Noise";
            r.unit = "dB";
            r.text = t.soundText;
            lowText = &t.soundLowText;
            highText = &t.soundHighText;
            break;
        case ReadingChannel::Humidity:
            r.name = "Humi";
            r.unit = "%RH";
            r.text = t.humidityText;
            lowText = &t.humidityLowText;
            highText = &t.humidityHighText;
            break;
        case ReadingChannel::Co2:
            r.name = "CO2";
            r.unit = "PPM";
            r.text = t.co2Text;
            // CO2 and HCHO carry only an upper limit, and pressure, differential pressure, plain
            // sound and flow carry none, so their lowText/highText stay null and hasLow/hasHigh
            // stay false.
            highText = &t.co2LimitText;
            break;
        case ReadingChannel::Hcho:
            r.name = "HCHO";
            r.unit = "mg/m3";
            r.text = t.hchoText;
            highText = &t.hchoLimitText;
            break;
        case ReadingChannel::Pressure:
            r.name = "AP";
            r.unit = pressureUnit;
            r.text = t.pressureText;
            break;
        case ReadingChannel::DiffPressure:
            r.name = "DiffP";
            r.unit = pressureUnit;
            r.text = t.diffPressureText;
            break;
        case ReadingChannel::SoundPlain:
            r.name = "Noise";
            r.unit = "dB";
            r.text = t.soundText;
            break;
        case ReadingChannel::Flow:
            r.name = "Flow";
            r.unit = flowUnitWord((t.unitFlags >> 6) & 3);
            r.text = t.flowText;
            break;
        }
        // An unreadable text becomes NaN so the entry can still be kept without a number; decimals
        // then keeps its default 0.
        if (!parseReading(r.text, r.value, r.decimals))
            r.value = std::numeric_limits<double>::quiet_NaN();
        r.hasLow = lowText && parseLimit(*lowText, r.low);
        r.hasHigh = highText && parseLimit(*highText, r.high);
        out.push_back(std::move(r));
    }
    return out;
}

void ReadingTrace::start(int devType, std::vector<TraceChannel> channels) {
    devType_ = devType;
    channels_ = std::move(channels);
    // The ring grows with its readings up to the capacity: a short session, or one that never
    // gets a reading, does not pay for a whole day.
    times_.clear();
    breaks_.clear();
    values_.clear();
    head_ = count_ = 0;
    appended_ = 0;
    // Every start, clear() included, raises generation_, so indices a view kept from before are
    // stale.
    ++generation_;
    // A gap marked before the restart is dropped; the first entry of the new trace is a break
    // anyway.
    gapPending_ = false;
}

void ReadingTrace::append(int64_t t, const MeterStatus &status, int devType) {
    const std::vector<ChannelReading> readings = channelReadings(status, devType);
    std::vector<TraceChannel> layout;
    std::vector<float> values;
    for (const ChannelReading &r : readings) {
        layout.push_back(TraceChannel{r.name, r.unit, r.decimals, r.hasLow, r.hasHigh, r.low, r.high});
        values.push_back(static_cast<float>(r.value));
    }
    // The trace restarts, losing every kept entry, when the model changes or any column differs in
    // count, name, unit or decimals; otherwise only the limits are taken over from the new layout.
    bool same = devType == devType_ && layout.size() == channels_.size();
    for (size_t i = 0; same && i < layout.size(); ++i)
        same = layout[i].sameColumn(channels_[i]);
    if (!same)
        start(devType, layout);
    else
        channels_ = std::move(layout);
    // values holds one float per reading in layout order, which is now the order of channels_.
    append(t, values.data());
}

// The caller must pass at least channelCount values.
void ReadingTrace::append(int64_t t, const float *values) {
    const size_t n = channels_.size();
    size_t s;
    if (count_ < capacity_) {
        // Not yet full: head_ is 0 and the slots are the entries in order.
        s = count_;
        ++count_;
        times_.push_back(0);
        breaks_.push_back(0);
        // values_ grows to count_ × channelCount floats, so the new slot's values exist before
        // they are written.
        values_.resize(count_ * n);
    } else {
        // Full: the oldest slot takes the new reading.
        s = head_;
        // head_ moves past the overwritten slot and so again marks the oldest entry: with capacity
        // 3 and head_ 0 the reading takes slot 0 and head_ becomes 1.
        head_ = (head_ + 1) % capacity_;
    }
    // The previous slot holds the newest entry: s − 1, or capacity_ − 1 when s is 0 in a full
    // ring. The entry joins only if it is not the first, no failure was marked since, and it comes
    // at most kGapSeconds later: 10 s after the last joins, 11 s breaks.
    const bool joined =
        count_ > 1 && !gapPending_ && t - times_[(s + capacity_ - 1) % capacity_] <= kGapSeconds;
    times_[s] = t;
    breaks_[s] = joined ? 0 : 1;
    for (size_t c = 0; c < n; ++c)
        values_[s * n + c] = values[c];
    gapPending_ = false;
    ++appended_;
}

TraceAxis traceAxis(double lo, double hi, int ticks, double minStep) {
    // A non-finite bound or lo above hi gives the default axis 0..1 with step 0.2.
    if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi)
        return {};
    minStep = std::isfinite(minStep) ? std::max(minStep, 0.0) : 0.0;
    // A flat range is widened by the largest of 5 % of |lo|, twice minStep and 1e-6, so 20..20
    // becomes 19..21.
    if (hi - lo < 1e-9) {
        const double pad = std::max({std::fabs(lo) * 0.05, minStep * 2, 1e-6});
        lo -= pad;
        hi += pad;
    }
    // ticks below 1 count as 1. For 20..23 with 5 ticks, raw is 0.6 and mag 0.1; 0.1, 0.2 and 0.5
    // are all below 0.6, so the step falls through to 10 × mag = 1.
    const double raw = std::max((hi - lo) / std::max(ticks, 1), minStep);
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10 * mag;
    for (double m : {1.0, 2.0, 5.0})
        if (m * mag >= raw * (1 - 1e-9)) {
            step = m * mag;
            break;
        }
    TraceAxis a;
    a.step = step;
    // A little room so the curve never runs along the pane's edge; the ticks fall on whole
    // steps inside whatever range is shown.
    const double room = (hi - lo) * 0.08;
    // For 20..23 the room is 0.24, so the axis spans 19.76 to 23.24.
    a.yMin = lo - room;
    a.yMax = hi + room;
    return a;
}

std::string formatDecimal(double value, int decimals) {
    // NaN, as stored for an unreadable text, and infinities give an empty string, which ends up as
    // an empty CSV or table cell.
    if (!std::isfinite(value))
        return {};
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    // The call fails only when the digits do not fit the 64-byte buffer; that also gives an empty
    // string.
    if (r.ec != std::errc())
        return {};
    return std::string(buf, r.ptr);
}

std::string ReadingTrace::valueText(size_t i, int channel) const {
    // channel indexes channels_ directly and must be below channelCount.
    return formatDecimal(value(i, channel), channels_[size_t(channel)].decimals);
}

std::string traceCsvHeader(const std::vector<TraceChannel> &channels) {
    std::string out = "Time";
    for (const TraceChannel &c : channels) {
        out.push_back(',');
        // Only the name(unit) titles go through appendCsvField; "Time" and the value texts are
        // written as they are.
        appendCsvField(out, c.name + "(" + c.unit + ")");
    }
    out += "\r\n";
    return out;
}

std::string traceCsvRow(const ReadingTrace &trace, size_t i) {
    std::string out = isoLocalTime(trace.time(i));
    for (int c = 0; c < trace.channelCount(); ++c) {
        out.push_back(',');
        // Value texts hold only digits, '-' and '.', never the comma separator.
        out += trace.valueText(i, c);
    }
    out += "\r\n";
    return out;
}

bool saveTraceCsv(const std::string &path, const ReadingTrace &trace, std::string *error) {
    // The whole CSV is built in memory before the write.
    const std::string bytes = traceCsv(trace);
    return writeFileAtomic(path, bytes.data(), bytes.size(), error);
}

// Headers are taken once, at construction; the trace is held by reference and must outlive this
// list.
TraceList::TraceList(const ReadingTrace &trace) : trace_(trace) {
    headers_.push_back("Time");
    for (const TraceChannel &c : trace.channels())
        headers_.push_back(c.name + "(" + c.unit + ")");
}

std::string_view TraceList::cell(int row, int column) const {
    // All cells of a row are formatted together on the first request for that row. cachedRow_
    // starts at -1, so the first call always fills; later calls for the same row return views into
    // cells_.
    if (row != cachedRow_) {
        cells_.clear();
        cells_.push_back(isoLocalTime(trace_.time(size_t(row))));
        for (int c = 0; c < trace_.channelCount(); ++c)
            cells_.push_back(trace_.valueText(size_t(row), c));
        cachedRow_ = row;
    }
    return cells_[size_t(column)];
}

std::string traceCsv(const ReadingTrace &trace) {
    std::string out = traceCsvHeader(trace.channels());
    // Rows run from the oldest kept entry to the newest.
    for (size_t i = 0; i < trace.size(); ++i)
        out += traceCsvRow(trace, i);
    return out;
}

} // namespace vl
