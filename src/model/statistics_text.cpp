/*
 * Renders RecordingStatistics as text: a JSON object through JsonWriter, and two TextTables, one
 * row per channel and one per excursion, which alignedText pads into columns for a terminal.
 * Values follow the channel's own decimals (channelDecimals), with one extra decimal for computed
 * figures such as mean, spread and MKT. The tables write times in the logger's date form; the JSON
 * writes ISO local times. A missing figure shows "-" in the tables and null in the JSON.
 */
#include "model/statistics_text.h"

#include "model/json_writer.h"
#include "model/record_file.h"
#include "model/text_export.h"
#include "model/texts.h"
#include "model/ui_text.h"
#include "model/utf.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vl {

namespace {

// to_chars never looks at the locale, unlike printf.
std::string fixedText(double v, int decimals) {
    char buf[400];
    // On failure, such as a value whose fixed digits do not fit the buffer, the result is an empty
    // string.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

std::string optionalText(const std::optional<double> &v, int ch, int devType, const RecordingUnits &u,
                         int extra) {
    // An absent figure prints "-".
    return v ? channelValueText(*v, ch, devType, u, extra) : std::string("-");
}

// Width of a cell in terminal columns: code points, which is what "℃" takes.
size_t columns(const std::string &s) {
    size_t n = 0;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace

std::string statisticNumber(double value) {
    // Going through float gives the shortest text of the stored reading, without double noise.
    return shortestDecimal(static_cast<float>(value));
}

std::string channelValueText(double value, int ch, int devType, const RecordingUnits &units,
                             int extraDecimals) {
    // Tested first, since no decimals rule applies to NaN.
    if (std::isnan(value))
        return "nan";
    const int d = channelDecimals(ch, devType, units);
    // For the general-format channel, a computed figure with extra decimals gets that many fixed
    // decimals (a mean as "412.3"); a reading keeps the cell's own "%g" text.
    if (d < 0)
        return extraDecimals > 0 ? fixedText(value, extraDecimals)
                                 : channelCellText(static_cast<float>(value), ch, devType, units);
    // A channel of one decimal writes its mean and spread with two.
    return fixedText(value, d + extraDecimals);
}

std::string durationText(int64_t seconds) {
    const bool negative = seconds < 0;
    // Negated in unsigned arithmetic, so the most negative int64 does not overflow.
    const uint64_t s = negative ? 0 - static_cast<uint64_t>(seconds) : static_cast<uint64_t>(seconds);
    char buf[48];
    // Hours do not wrap into days: 90061 s prints "25:01:01".
    std::snprintf(buf, sizeof buf, "%s%llu:%02u:%02u", negative ? "-" : "",
                  static_cast<unsigned long long>(s / 3600), static_cast<unsigned>(s / 60 % 60),
                  static_cast<unsigned>(s % 60));
    return buf;
}

std::string statisticTimeText(int32_t t) {
    // Always the logger's form, whatever date style the screen uses.
    return formatLocalTime(t, "%m-%d-%y %H:%M:%S");
}

std::string statisticsJson(const RecordingStatistics &s) {
    JsonWriter w;
    auto time = [&w](const std::optional<int32_t> &t) -> JsonWriter & {
        return t ? w.string(isoLocalTime(*t)) : w.null();
    };
    // Extremes, limits and peaks are readings; mean, spread and MKT are computed.
    auto reading = [&w](const std::optional<double> &v) -> JsonWriter & {
        return v ? w.reading(static_cast<float>(*v)) : w.null();
    };
    w.beginObject();
    w.key("samples").integer(s.samples);
    w.key("first");
    time(s.first);
    w.key("last");
    time(s.last);
    w.key("interval_s").integer(s.intervalS);
    // Said before the verdict: a verdict on part of a test is no verdict on the test.
    w.key("incomplete");
    // Null when every declared sample is held.
    if (s.incomplete())
        w.string(incompleteRecordText(s.heldSamples, s.declaredSamples));
    else
        w.null();
    w.key("verdict").string(s.verdict());
    w.key("channels").beginArray();
    for (const ChannelStatistics &c : s.channels) {
        w.beginObject();
        w.key("name").string(c.name);
        w.key("unit").string(c.unit);
        w.key("count").integer(c.count);
        w.key("min");
        reading(c.min);
        w.key("min_time");
        // minTime and maxTime carry no meaning without an extreme, so they become null too.
        time(c.min ? std::optional<int32_t>(c.minTime) : std::nullopt);
        w.key("max");
        reading(c.max);
        w.key("max_time");
        time(c.max ? std::optional<int32_t>(c.maxTime) : std::nullopt);
        w.key("mean").computed(c.mean);
        w.key("stdev").computed(c.stdev);
        w.key("mkt").computed(c.mkt);
        w.key("low_limit");
        reading(c.lowLimit);
        w.key("high_limit");
        reading(c.highLimit);
        w.key("time_below_s").integer(c.timeBelowS);
        w.key("time_above_s").integer(c.timeAboveS);
        w.key("excursions").beginArray();
        for (const Excursion &e : c.excursions) {
            w.beginObject();
            w.key("kind").string(excursionKindText(e.kind));
            w.key("start");
            time(e.start);
            w.key("end");
            time(e.end);
            w.key("samples").integer(e.samples);
            w.key("duration_s").integer(e.durationS);
            w.key("peak");
            reading(e.peak);
            w.endObject();
        }
        w.endArray();
        w.endObject();
    }
    w.endArray();
    w.endObject();
    return w.text();
}

TextTable statisticsTable(const RecordingStatistics &s, int devType, const RecordingUnits &u) {
    TextTable t;
    t.headers = {VL_UI_TEXT("ListHeaders", "Channel"), VL_UI_TEXT("ListHeaders", "Count"),
                 VL_UI_TEXT("ListHeaders", "Min"),     VL_UI_TEXT("ListHeaders", "Min Time"),
                 VL_UI_TEXT("ListHeaders", "Max"),     VL_UI_TEXT("ListHeaders", "Max Time"),
                 VL_UI_TEXT("ListHeaders", "Mean"),    VL_UI_TEXT("ListHeaders", "Stdev"),
                 VL_UI_TEXT("ListHeaders", "MKT"),     VL_UI_TEXT("ListHeaders", "Low"),
                 VL_UI_TEXT("ListHeaders", "High"),    VL_UI_TEXT("ListHeaders", "Below"),
                 VL_UI_TEXT("ListHeaders", "Above"),   VL_UI_TEXT("ListHeaders", "Excursions")};
    for (const ChannelStatistics &c : s.channels) {
        const int ch = c.channel;
        // Cells follow the header order; Below and Above show "-" without a limit rather than a
        // zero time against a line that does not exist.
        t.rows.push_back(
            {c.name + "(" + c.unit + ")", std::to_string(c.count), optionalText(c.min, ch, devType, u, 0),
             c.min ? statisticTimeText(c.minTime) : "-", optionalText(c.max, ch, devType, u, 0),
             c.max ? statisticTimeText(c.maxTime) : "-", optionalText(c.mean, ch, devType, u, 1),
             optionalText(c.stdev, ch, devType, u, 1), optionalText(c.mkt, ch, devType, u, 1),
             optionalText(c.lowLimit, ch, devType, u, 0), optionalText(c.highLimit, ch, devType, u, 0),
             c.lowLimit ? durationText(c.timeBelowS) : "-", c.highLimit ? durationText(c.timeAboveS) : "-",
             std::to_string(c.excursions.size())});
    }
    return t;
}

TextTable excursionTable(const RecordingStatistics &s, int devType, const RecordingUnits &u) {
    TextTable t;
    t.headers = {VL_UI_TEXT("ListHeaders", "Channel"), VL_UI_TEXT("ListHeaders", "Kind"),
                 VL_UI_TEXT("ListHeaders", "Start"),   VL_UI_TEXT("ListHeaders", "End"),
                 VL_UI_TEXT("ListHeaders", "Samples"), VL_UI_TEXT("ListHeaders", "Duration"),
                 VL_UI_TEXT("ListHeaders", "Peak")};
    // Excursions appear channel by channel, in the order channelFigures closed them.
    for (const ChannelStatistics &c : s.channels)
        for (const Excursion &e : c.excursions)
            t.rows.push_back({c.name + "(" + c.unit + ")", excursionKindText(e.kind),
                              statisticTimeText(e.start), statisticTimeText(e.end), std::to_string(e.samples),
                              durationText(e.durationS), channelValueText(e.peak, c.channel, devType, u, 0)});
    return t;
}

std::string alignedText(const TextTable &table) {
    // A cell from outside (a position, a label) stays within its line and column.
    TextTable t = table;
    for (auto &row : t.rows)
        for (std::string &cell : row)
            cell = lineSafeText(cell);
    // Columns follow the header count: cells beyond it are neither measured nor written.
    std::vector<size_t> widths(t.headers.size(), 0);
    auto measure = [&](const std::vector<std::string> &row) {
        for (size_t i = 0; i < row.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], columns(row[i]));
    };
    measure(t.headers);
    for (const auto &row : t.rows)
        measure(row);
    std::string out;
    auto line = [&](const std::vector<std::string> &row) {
        std::string l;
        for (size_t i = 0; i < row.size() && i < widths.size(); ++i) {
            l += row[i];
            // Two spaces between columns and none after the last cell: a 4-column cell in a
            // 7-column-wide column gets 5 spaces.
            if (i + 1 < row.size())
                l.append(widths[i] - columns(row[i]) + 2, ' ');
        }
        out += l + "\n";
    };
    line(t.headers);
    for (const auto &row : t.rows)
        line(row);
    return out;
}

} // namespace vl
