/*
 * Formats a computed mapping study for output: one JSON document, a set of fields for a summary
 * window, a plain summary text and two tables. Every function pairs results.positions[i] with
 * definition.members[i], and results.events[e] with definition.events[e], by index. Measured
 * values (minima, maxima and timed spots) are written as readings. Computed ones (means,
 * deviations, MKT, spread) are written as computed values, or with one decimal more in text.
 * studySummaryText builds on studySummaryFields, so the two show the same numbers.
 */
#include "model/study_text.h"

#include "model/json_writer.h"
#include "model/text_export.h"
#include "model/utf.h"

#include <algorithm>
#include <cmath>

namespace vl {

namespace {

// Study values are readings plus an offset, kept in doubles: as readings they go through the
// float the logger's value was, so "21.3" stays "21.3".
std::optional<float> asReading(const std::optional<double> &v) {
    // Narrows a present value to float for JsonWriter::reading; an absent value stays absent and
    // is written as null.
    return v ? std::optional<float>(static_cast<float>(*v)) : std::nullopt;
}

// A missing row, column or level becomes JSON null rather than being left out, so every position
// object has the same keys.
JsonWriter &optionalInteger(JsonWriter &j, const std::optional<int64_t> &v) {
    return v ? j.integer(*v) : j.null();
}

JsonWriter &timeJson(JsonWriter &j, const std::optional<int64_t> &t) {
    // Writes the time through isoLocalTime, or null when there is no time.
    return j.optionalString(t ? std::optional<std::string>(isoLocalTime(*t)) : std::nullopt);
}

// Values in the record list's decimals for the channel, and as many more as the offsets
// need; means and spreads one more, as a single test's statistics table writes them.
class ValueFormat {
  public:
    // The extra decimals are computed once per formatter, from every member's offset.
    ValueFormat(const StudyDefinition &d, const LoadedStudy &l) : l_(l), extra_(studyExtraDecimals(d, l)) {}
    std::string value(const std::optional<double> &v) const {
        return v ? channelValueText(*v, l_.channel, l_.devType, l_.units, extra_) : std::string("-");
    }
    // Means, deviations and spreads get one decimal more than single readings.
    std::string derived(const std::optional<double> &v) const {
        return v ? channelValueText(*v, l_.channel, l_.devType, l_.units, extra_ + 1) : std::string("-");
    }

  private:
    const LoadedStudy &l_;
    int extra_ = 0;
};

// A '-' marks a missing grid coordinate in the table.
std::string optionalInt(const std::optional<int> &v) {
    return v ? std::to_string(*v) : std::string("-");
}

std::string secondsText(const std::optional<int64_t> &s) {
    return s ? durationText(*s) : std::string("-");
}

// A hot or cold spot (timed) holds a reading; a warmest or coldest mean, a computed value.
void spotJson(JsonWriter &j, const StudyDefinition &d, const char *name, const char *valueKey,
              const std::optional<StudySpot> &s, bool timed) {
    j.key(name);
    if (!s) {
        j.null();
        return;
    }
    j.beginObject();
    // s->position is a 0-based member index: position gives that member's label, and member gives
    // the index counted from 1.
    j.key("position").string(d.members[static_cast<size_t>(s->position)].label());
    j.key("member").integer(s->position + 1);
    // A timed spot holds a reading and gets a time key; a mean spot holds a computed value and has
    // no time key.
    if (timed)
        j.key(valueKey).reading(asReading(s->value));
    else
        j.key(valueKey).computed(s->value);
    if (timed)
        timeJson(j.key("time"), s->time);
    j.endObject();
}

} // namespace

// Counts each offset's decimals by multiplying by ten until the value is whole, stopping at four.
// E.g. offsets 0.25 and 1.5 need 2 and 1 decimals; with a list that shows 1 decimal the result is
// 1. Offsets needing no more than the list shows give 0.
int studyExtraDecimals(const StudyDefinition &d, const LoadedStudy &l) {
    int offsetDecimals = 0;
    for (const StudyMember &m : d.members) {
        int k = 0;
        double scaled = m.offset;
        // The 1e-9 tolerance absorbs binary rounding, so 0.1 counts as whole after one
        // multiplication.
        while (k < 4 && std::fabs(scaled - std::round(scaled)) > 1e-9) {
            scaled *= 10;
            ++k;
        }
        offsetDecimals = std::max(offsetDecimals, k);
    }
    const int listDecimals = channelDecimals(l.channel, l.devType, l.units);
    // A negative list decimal count is treated as 0.
    return std::max(0, offsetDecimals - std::max(listDecimals, 0));
}

std::string studyResultsJson(const StudyDefinition &d, const LoadedStudy &l, const StudyResults &r) {
    JsonWriter j;
    j.beginObject();
    j.key("name").string(d.name);
    j.key("channel").string(l.channelName);
    j.key("unit").string(l.unit);
    j.key("low").reading(asReading(d.low));
    j.key("high").reading(asReading(d.high));
    timeJson(j.key("from"), r.from);
    timeJson(j.key("to"), r.to);
    j.key("verdict").string(r.verdict());
    j.key("positions").beginArray();
    for (size_t i = 0; i < r.positions.size(); ++i) {
        const StudyMember &m = d.members[i];
        const PositionResult &p = r.positions[i];
        j.beginObject();
        j.key("position").string(m.label());
        // A member with a hash is written under sha256; one without a hash is written under file,
        // by its file name.
        j.key(m.sha256.empty() ? "file" : "sha256").string(m.sha256.empty() ? m.file : m.sha256);
        optionalInteger(j.key("row"), m.row);
        optionalInteger(j.key("column"), m.column);
        optionalInteger(j.key("level"), m.level);
        j.key("offset").reading(asReading(m.offset));
        j.key("count").integer(p.count);
        j.key("min").reading(asReading(p.min));
        // min_time and max_time are null unless the matching extreme exists.
        timeJson(j.key("min_time"), p.min ? std::optional<int64_t>(p.minTime) : std::nullopt);
        j.key("max").reading(asReading(p.max));
        timeJson(j.key("max_time"), p.max ? std::optional<int64_t>(p.maxTime) : std::nullopt);
        j.key("mean").computed(p.mean);
        j.key("stdev").computed(p.stdev);
        j.key("mkt").computed(p.mkt);
        j.key("time_below_s").integer(p.timeBelowS);
        j.key("time_above_s").integer(p.timeAboveS);
        j.key("excursions").integer(p.excursions);
        j.endObject();
    }
    j.endArray();
    spotJson(j, d, "hot_spot", "max", r.hotSpot, true);
    spotJson(j, d, "cold_spot", "min", r.coldSpot, true);
    spotJson(j, d, "warmest_mean", "mean", r.warmestMean, false);
    spotJson(j, d, "coldest_mean", "mean", r.coldestMean, false);
    j.key("spread").beginObject();
    j.key("max").reading(asReading(r.spread.max));
    timeJson(j.key("max_time"), r.spread.max ? std::optional<int64_t>(r.spread.maxTime) : std::nullopt);
    j.key("mean").computed(r.spread.mean);
    j.endObject();
    j.key("events").beginArray();
    // Each event's leaves and returns lists are indexed by member, so each entry takes its label
    // from d.members.
    for (size_t e = 0; e < r.events.size(); ++e) {
        const StudyEventResult &ev = r.events[e];
        j.beginObject();
        timeJson(j.key("time"), ev.time);
        j.key("label").string(d.events[e].label);
        j.key("positions").beginArray();
        for (size_t i = 0; i < ev.leavesS.size(); ++i) {
            j.beginObject();
            j.key("position").string(d.members[i].label());
            optionalInteger(j.key("leaves_s"), ev.leavesS[i]);
            optionalInteger(j.key("returns_s"), ev.returnsS[i]);
            j.endObject();
        }
        j.endArray();
        j.endObject();
    }
    j.endArray();
    j.endObject();
    return j.text();
}

// Times are narrowed to int32_t for statisticTimeText. Values and spreads use the study's
// decimals, and absent ones become '-'.
StudySummaryFields studySummaryFields(const StudyDefinition &d, const LoadedStudy &l, const StudyResults &r) {
    const ValueFormat f(d, l);
    StudySummaryFields out;
    out.channel = l.channelName;
    out.unit = l.unit;
    out.low = statisticNumber(d.low);
    out.high = statisticNumber(d.high);
    out.from = statisticTimeText(static_cast<int32_t>(r.from));
    out.to = statisticTimeText(static_cast<int32_t>(r.to));
    // A hot or cold spot (timed) holds a reading; a warmest or coldest mean, a computed value.
    const auto spot = [&](const std::optional<StudySpot> &s, bool timed) -> std::optional<StudySpotText> {
        if (!s)
            return std::nullopt;
        StudySpotText t;
        t.position = d.members[static_cast<size_t>(s->position)].label();
        t.value = timed ? f.value(s->value) : f.derived(s->value);
        if (timed)
            t.time = statisticTimeText(static_cast<int32_t>(s->time));
        return t;
    };
    out.hot = spot(r.hotSpot, true);
    out.cold = spot(r.coldSpot, true);
    out.warmest = spot(r.warmestMean, false);
    out.coldest = spot(r.coldestMean, false);
    out.spreadMax = f.derived(r.spread.max);
    // The spread time is set only when there is a maximum, so an empty spreadMaxTime means there
    // is no spread.
    if (r.spread.max)
        out.spreadMaxTime = statisticTimeText(static_cast<int32_t>(r.spread.maxTime));
    out.spreadMean = f.derived(r.spread.mean);
    return out;
}

std::string studySummaryText(const StudyDefinition &d, const LoadedStudy &l, const StudyResults &r) {
    const StudySummaryFields f = studySummaryFields(d, l, r);
    // The unit gets a leading space only when there is one, so a channel without a unit leaves no
    // trailing blank.
    const std::string unit = f.unit.empty() ? std::string() : " " + f.unit;
    const auto spot = [](const std::optional<StudySpotText> &t) {
        if (!t)
            return std::string("-");
        // A spot line reads "label  value", with " at time" only for a timed spot.
        return lineSafeText(t->position) + "  " + t->value +
               (t->time.empty() ? std::string() : " at " + t->time);
    };
    std::string s;
    // Names from the study file stay within their lines.
    s += "Study: " + lineSafeText(d.name) + "\n";
    s += "Channel: " + f.channel + unit + "  Range: " + f.low + " .. " + f.high + unit + "\n";
    s += "Window: " + f.from + " - " + f.to + "\n";
    s += std::string("Verdict: ") + r.verdict() + "\n";
    s += "Hot spot: " + spot(f.hot) + "\n";
    s += "Cold spot: " + spot(f.cold) + "\n";
    s += "Warmest mean: " + spot(f.warmest) + "\n";
    s += "Coldest mean: " + spot(f.coldest) + "\n";
    s += "Spread: max " + f.spreadMax;
    if (!f.spreadMaxTime.empty())
        s += " at " + f.spreadMaxTime;
    s += ", mean " + f.spreadMean + "\n";
    return s;
}

// Each row lists its 16 cells in header order, so a change to the columns must touch both lists. A
// min or max time is '-' when that extreme is missing.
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

// Rows are ordered by event, then by position within it; a missing leave or return time prints
// '-'.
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
