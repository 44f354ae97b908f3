#include "model/statistics_text.h"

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
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

void appendJsonString(std::string &out, const std::string &s) {
    out += '"';
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", u);
            out += esc;
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendKey(std::string &out, const char *key) {
    out += '"';
    out += key;
    out += "\": ";
}

void appendNumber(std::string &out, const std::optional<double> &v) {
    out += v && std::isfinite(*v) ? statisticNumber(*v) : "null";
}

void appendTime(std::string &out, const std::optional<int32_t> &t) {
    if (t)
        appendJsonString(out, isoLocalTime(*t));
    else
        out += "null";
}

std::string optionalText(const std::optional<double> &v, int ch, int devType, const RecordingUnits &u,
                         int extra) {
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
    if (!std::isfinite(value))
        return "null";
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value));
    std::string s(buf, r.ptr);
    if (s.find_first_of(".e") == std::string::npos)
        s += ".0";
    return s;
}

double statisticValue(double value) {
    if (!std::isfinite(value))
        return value;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value));
    double d = value;
    std::from_chars(buf, r.ptr, d);
    return d;
}

std::string channelValueText(double value, int ch, int devType, const RecordingUnits &units,
                             int extraDecimals) {
    if (std::isnan(value))
        return "nan";
    const int d = channelDecimals(ch, devType, units);
    if (d < 0)
        return extraDecimals > 0 ? fixedText(value, extraDecimals)
                                 : channelCellText(static_cast<float>(value), ch, devType, units);
    return fixedText(value, d + extraDecimals);
}

std::string durationText(int64_t seconds) {
    const bool negative = seconds < 0;
    const uint64_t s = negative ? 0 - static_cast<uint64_t>(seconds) : static_cast<uint64_t>(seconds);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%llu:%02u:%02u", negative ? "-" : "",
                  static_cast<unsigned long long>(s / 3600), static_cast<unsigned>(s / 60 % 60),
                  static_cast<unsigned>(s % 60));
    return buf;
}

std::string statisticTimeText(int32_t t) {
    return formatLocalTime(t, "%m-%d-%y %H:%M:%S");
}

std::string statisticsJson(const RecordingStatistics &s) {
    std::string out = "{";
    appendKey(out, "samples");
    out += std::to_string(s.samples);
    out += ", ";
    appendKey(out, "first");
    appendTime(out, s.first);
    out += ", ";
    appendKey(out, "last");
    appendTime(out, s.last);
    out += ", ";
    appendKey(out, "interval_s");
    out += std::to_string(s.intervalS);
    out += ", ";
    appendKey(out, "verdict");
    appendJsonString(out, s.verdict());
    out += ", ";
    appendKey(out, "channels");
    out += "[";
    for (size_t i = 0; i < s.channels.size(); ++i) {
        const ChannelStatistics &c = s.channels[i];
        out += i ? ", {" : "{";
        appendKey(out, "name");
        appendJsonString(out, c.name);
        out += ", ";
        appendKey(out, "unit");
        appendJsonString(out, c.unit);
        out += ", ";
        appendKey(out, "count");
        out += std::to_string(c.count);
        out += ", ";
        appendKey(out, "min");
        appendNumber(out, c.min);
        out += ", ";
        appendKey(out, "min_time");
        appendTime(out, c.min ? std::optional<int32_t>(c.minTime) : std::nullopt);
        out += ", ";
        appendKey(out, "max");
        appendNumber(out, c.max);
        out += ", ";
        appendKey(out, "max_time");
        appendTime(out, c.max ? std::optional<int32_t>(c.maxTime) : std::nullopt);
        out += ", ";
        appendKey(out, "mean");
        appendNumber(out, c.mean);
        out += ", ";
        appendKey(out, "stdev");
        appendNumber(out, c.stdev);
        out += ", ";
        appendKey(out, "mkt");
        appendNumber(out, c.mkt);
        out += ", ";
        appendKey(out, "low_limit");
        appendNumber(out, c.lowLimit);
        out += ", ";
        appendKey(out, "high_limit");
        appendNumber(out, c.highLimit);
        out += ", ";
        appendKey(out, "time_below_s");
        out += std::to_string(c.timeBelowS);
        out += ", ";
        appendKey(out, "time_above_s");
        out += std::to_string(c.timeAboveS);
        out += ", ";
        appendKey(out, "excursions");
        out += "[";
        for (size_t k = 0; k < c.excursions.size(); ++k) {
            const Excursion &e = c.excursions[k];
            out += k ? ", {" : "{";
            appendKey(out, "kind");
            appendJsonString(out, excursionKindText(e.kind));
            out += ", ";
            appendKey(out, "start");
            appendTime(out, e.start);
            out += ", ";
            appendKey(out, "end");
            appendTime(out, e.end);
            out += ", ";
            appendKey(out, "samples");
            out += std::to_string(e.samples);
            out += ", ";
            appendKey(out, "duration_s");
            out += std::to_string(e.durationS);
            out += ", ";
            appendKey(out, "peak");
            appendNumber(out, e.peak);
            out += "}";
        }
        out += "]}";
    }
    out += "]}";
    return out;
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
    for (const ChannelStatistics &c : s.channels)
        for (const Excursion &e : c.excursions)
            t.rows.push_back({c.name + "(" + c.unit + ")", excursionKindText(e.kind),
                              statisticTimeText(e.start), statisticTimeText(e.end), std::to_string(e.samples),
                              durationText(e.durationS), channelValueText(e.peak, c.channel, devType, u, 0)});
    return t;
}

std::string alignedText(const TextTable &t) {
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
