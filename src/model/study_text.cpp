#include "model/study_text.h"

#include "model/text_export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vl {

namespace {

// A small writer of one JSON line; the keys are ours, the texts come from the user.
class JsonLine {
  public:
    void open(char c) {
        separate();
        out_ += c;
        first_ = true;
    }
    void close(char c) {
        out_ += c;
        first_ = false;
    }
    void key(const char *k) {
        separate();
        out_ += '"';
        out_ += k;
        out_ += "\": ";
        afterKey_ = true;
    }
    void text(const std::string &s) {
        separate();
        out_ += '"';
        for (const char c : s) {
            const auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += c;
            } else if (u < 0x20) {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\u%04x", u);
                out_ += esc;
            } else {
                out_ += c;
            }
        }
        out_ += '"';
    }
    void raw(const std::string &s) {
        separate();
        out_ += s;
    }
    void number(const std::optional<double> &v) { raw(v ? statisticNumber(*v) : "null"); }
    void integer(const std::optional<int64_t> &v) { raw(v ? std::to_string(*v) : "null"); }
    void time(const std::optional<int64_t> &t) {
        if (t)
            text(isoLocalTime(*t));
        else
            raw("null");
    }
    std::string take() { return std::move(out_); }

  private:
    // A comma before every item but the first of its object or list, and none after a key.
    void separate() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (!first_)
            out_ += ", ";
        first_ = false;
    }
    std::string out_;
    bool first_ = true, afterKey_ = false;
};

// Values in the record list's decimals for the channel, and as many more as the offsets
// need; means and spreads one more, as a single test's statistics table writes them.
class ValueFormat {
  public:
    ValueFormat(const StudyDefinition &d, const LoadedStudy &l) : l_(l) {
        int offsetDecimals = 0;
        for (const StudyMember &m : d.members) {
            int k = 0;
            double scaled = m.offset;
            while (k < 4 && std::fabs(scaled - std::round(scaled)) > 1e-9) {
                scaled *= 10;
                ++k;
            }
            offsetDecimals = std::max(offsetDecimals, k);
        }
        const int listDecimals = channelDecimals(l.channel, l.devType, l.units);
        extra_ = std::max(0, offsetDecimals - std::max(listDecimals, 0));
    }
    std::string value(const std::optional<double> &v) const {
        return v ? channelValueText(*v, l_.channel, l_.devType, l_.units, extra_) : std::string("-");
    }
    std::string derived(const std::optional<double> &v) const {
        return v ? channelValueText(*v, l_.channel, l_.devType, l_.units, extra_ + 1) : std::string("-");
    }

  private:
    const LoadedStudy &l_;
    int extra_ = 0;
};

std::string optionalInt(const std::optional<int> &v) {
    return v ? std::to_string(*v) : std::string("-");
}

std::string secondsText(const std::optional<int64_t> &s) {
    return s ? durationText(*s) : std::string("-");
}

std::string spotText(const StudyDefinition &d, const ValueFormat &f, const std::optional<StudySpot> &s,
                     bool timed) {
    if (!s)
        return "-";
    const std::string &who = d.members[static_cast<size_t>(s->position)].label();
    if (!timed)
        return who + "  " + f.derived(s->value);
    return who + "  " + f.value(s->value) + " at " + statisticTimeText(static_cast<int32_t>(s->time));
}

void spotJson(JsonLine &j, const StudyDefinition &d, const char *name, const char *valueKey,
              const std::optional<StudySpot> &s, bool timed) {
    j.key(name);
    if (!s) {
        j.raw("null");
        return;
    }
    j.open('{');
    j.key("position");
    j.text(d.members[static_cast<size_t>(s->position)].label());
    j.key("member");
    j.raw(std::to_string(s->position + 1));
    j.key(valueKey);
    j.number(s->value);
    if (timed) {
        j.key("time");
        j.time(s->time);
    }
    j.close('}');
}

} // namespace

std::string studyResultsJson(const StudyDefinition &d, const LoadedStudy &l, const StudyResults &r) {
    JsonLine j;
    j.open('{');
    j.key("name");
    j.text(d.name);
    j.key("channel");
    j.text(l.channelName);
    j.key("unit");
    j.text(l.unit);
    j.key("low");
    j.number(d.low);
    j.key("high");
    j.number(d.high);
    j.key("from");
    j.time(r.from);
    j.key("to");
    j.time(r.to);
    j.key("verdict");
    j.text(r.verdict());
    j.key("positions");
    j.open('[');
    for (size_t i = 0; i < r.positions.size(); ++i) {
        const StudyMember &m = d.members[i];
        const PositionResult &p = r.positions[i];
        j.open('{');
        j.key("position");
        j.text(m.label());
        j.key(m.sha256.empty() ? "file" : "sha256");
        j.text(m.sha256.empty() ? m.file : m.sha256);
        j.key("row");
        j.integer(m.row);
        j.key("column");
        j.integer(m.column);
        j.key("level");
        j.integer(m.level);
        j.key("offset");
        j.number(m.offset);
        j.key("count");
        j.raw(std::to_string(p.count));
        j.key("min");
        j.number(p.min);
        j.key("min_time");
        j.time(p.min ? std::optional<int64_t>(p.minTime) : std::nullopt);
        j.key("max");
        j.number(p.max);
        j.key("max_time");
        j.time(p.max ? std::optional<int64_t>(p.maxTime) : std::nullopt);
        j.key("mean");
        j.number(p.mean);
        j.key("stdev");
        j.number(p.stdev);
        j.key("mkt");
        j.number(p.mkt);
        j.key("time_below_s");
        j.raw(std::to_string(p.timeBelowS));
        j.key("time_above_s");
        j.raw(std::to_string(p.timeAboveS));
        j.key("excursions");
        j.raw(std::to_string(p.excursions));
        j.close('}');
    }
    j.close(']');
    spotJson(j, d, "hot_spot", "max", r.hotSpot, true);
    spotJson(j, d, "cold_spot", "min", r.coldSpot, true);
    spotJson(j, d, "warmest_mean", "mean", r.warmestMean, false);
    spotJson(j, d, "coldest_mean", "mean", r.coldestMean, false);
    j.key("spread");
    j.open('{');
    j.key("max");
    j.number(r.spread.max);
    j.key("max_time");
    j.time(r.spread.max ? std::optional<int64_t>(r.spread.maxTime) : std::nullopt);
    j.key("mean");
    j.number(r.spread.mean);
    j.close('}');
    j.key("events");
    j.open('[');
    for (size_t e = 0; e < r.events.size(); ++e) {
        const StudyEventResult &ev = r.events[e];
        j.open('{');
        j.key("time");
        j.time(ev.time);
        j.key("label");
        j.text(d.events[e].label);
        j.key("positions");
        j.open('[');
        for (size_t i = 0; i < ev.leavesS.size(); ++i) {
            j.open('{');
            j.key("position");
            j.text(d.members[i].label());
            j.key("leaves_s");
            j.integer(ev.leavesS[i]);
            j.key("returns_s");
            j.integer(ev.returnsS[i]);
            j.close('}');
        }
        j.close(']');
        j.close('}');
    }
    j.close(']');
    j.close('}');
    return j.take();
}

std::string studySummaryText(const StudyDefinition &d, const LoadedStudy &l, const StudyResults &r) {
    const std::string unit = l.unit.empty() ? std::string() : " " + l.unit;
    const ValueFormat f(d, l);
    std::string s;
    s += "Study: " + d.name + "\n";
    s += "Channel: " + l.channelName + unit + "  Range: " + statisticNumber(d.low) + " .. " +
         statisticNumber(d.high) + unit + "\n";
    s += "Window: " + statisticTimeText(static_cast<int32_t>(r.from)) + " - " +
         statisticTimeText(static_cast<int32_t>(r.to)) + "\n";
    s += std::string("Verdict: ") + r.verdict() + "\n";
    s += "Hot spot: " + spotText(d, f, r.hotSpot, true) + "\n";
    s += "Cold spot: " + spotText(d, f, r.coldSpot, true) + "\n";
    s += "Warmest mean: " + spotText(d, f, r.warmestMean, false) + "\n";
    s += "Coldest mean: " + spotText(d, f, r.coldestMean, false) + "\n";
    s += "Spread: max " + f.derived(r.spread.max);
    if (r.spread.max)
        s += " at " + statisticTimeText(static_cast<int32_t>(r.spread.maxTime));
    s += ", mean " + f.derived(r.spread.mean) + "\n";
    return s;
}

TextTable studyPositionTable(const StudyDefinition &d, const LoadedStudy &l, const StudyResults &r) {
    const ValueFormat f(d, l);
    TextTable t;
    t.headers = {"Position", "Row",      "Column", "Level", "Offset", "Count", "Min",   "Min Time",
                 "Max",      "Max Time", "Mean",   "Stdev", "MKT",    "Below", "Above", "Excursions"};
    for (size_t i = 0; i < r.positions.size(); ++i) {
        const StudyMember &m = d.members[i];
        const PositionResult &p = r.positions[i];
        t.rows.push_back({m.label(), optionalInt(m.row), optionalInt(m.column), optionalInt(m.level),
                          statisticNumber(m.offset), std::to_string(p.count), f.value(p.min),
                          p.min ? statisticTimeText(static_cast<int32_t>(p.minTime)) : "-", f.value(p.max),
                          p.max ? statisticTimeText(static_cast<int32_t>(p.maxTime)) : "-", f.derived(p.mean),
                          f.derived(p.stdev), f.derived(p.mkt), durationText(p.timeBelowS),
                          durationText(p.timeAboveS), std::to_string(p.excursions)});
    }
    return t;
}

TextTable studyEventTable(const StudyDefinition &d, const StudyResults &r) {
    TextTable t;
    t.headers = {"Event", "Time", "Position", "Leaves", "Returns"};
    for (size_t e = 0; e < r.events.size(); ++e)
        for (size_t i = 0; i < r.events[e].leavesS.size(); ++i)
            t.rows.push_back({d.events[e].label, statisticTimeText(static_cast<int32_t>(r.events[e].time)),
                              d.members[i].label(), secondsText(r.events[e].leavesS[i]),
                              secondsText(r.events[e].returnsS[i])});
    return t;
}

} // namespace vl
