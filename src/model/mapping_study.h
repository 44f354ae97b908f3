// The results of a mapping study: several loggers of one channel over one window, per
// position and across them. The definitions are fixed, so the window, the report and the
// command-line tool agree to the last digit:
//  - a position's figures use its samples with a time in [from, to], offset added, NaN left out;
//  - below / above are strictly outside low / high; an excursion is a maximal run of counted
//    samples outside [low, high];
//  - hot / cold spot: highest max / lowest min, a tie to the earlier time, then the earlier
//    member; warmest / coldest mean alike (a mean has no time, so the earlier member);
//  - spread on the grid from + k * g (g the largest interval), each position at its last
//    sample at or before the grid time, skipping times where one has none yet or a NaN;
//  - after an event, the first sample outside the range and the first one back inside.
// Plain C++, no Qt.
#pragma once

#include "model/recording_statistics.h"
#include "model/ui_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vl {

// One position's samples of the study's channel, in time order.
struct StudySeries {
    std::vector<int64_t> times; // seconds since 1970
    std::vector<double> values; // in the channel's unit; NaN where not a number
    // The recorded degC behind a temperature channel (the MKT's source, as for a single
    // test); empty for other channels.
    std::vector<double> celsius;
    int32_t intervalS = 0;
    double offset = 0; // calibration correction, in the channel's unit
};

struct StudyParameters {
    double low = 0, high = 0;
    std::optional<int64_t> from, to; // absent: the overlap of all members
    std::vector<int64_t> events;
    bool fahrenheit = false; // the channel's unit, for the MKT of a temperature channel
    double mktActivationEnergy = kDefaultMktActivationEnergy;
};

struct PositionResult {
    int count = 0; // samples that are numbers
    std::optional<double> min, max, mean, stdev, mkt;
    int64_t minTime = 0, maxTime = 0; // first time holding the extreme
    int samplesBelow = 0, samplesAbove = 0;
    int64_t timeBelowS = 0, timeAboveS = 0;
    int excursions = 0;
};

// Which position holds an extreme, and the value and time (none for a mean) it holds there.
struct StudySpot {
    int position = -1;
    double value = 0;
    int64_t time = 0;
};

struct StudySpread {
    int64_t points = 0; // grid times that counted
    std::optional<double> max, mean;
    int64_t maxTime = 0;
};

struct StudyEventResult {
    int64_t time = 0;
    // Per position: seconds from the event to the first sample outside the range, and from
    // there to the first later sample back inside; absent when it does not happen by `to`.
    std::vector<std::optional<int64_t>> leavesS, returnsS;
};

struct StudyResults {
    int64_t from = 0, to = 0;
    std::vector<PositionResult> positions;
    std::optional<StudySpot> hotSpot, coldSpot, warmestMean, coldestMean;
    StudySpread spread;
    bool pass = true;
    std::vector<StudyEventResult> events;

    const char *verdict() const { return pass ? VL_UI_TEXT("Verdict", "PASS") : VL_UI_TEXT("Verdict", "FAIL"); }
};

struct StudyOutcome {
    StudyResults results;
    std::string error; // empty when the results hold
    bool ok() const { return error.empty(); }
};

// The results of the members' series. Fails, saying why, without members, when the members
// have no overlap (and no window was given), or when the window is empty.
StudyOutcome computeStudyResults(const std::vector<StudySeries> &members, const StudyParameters &params);

// The spread at each grid time where every position has a value, as the results count it:
// the curve a chart of the spread draws.
struct SpreadPoint {
    int64_t time = 0;
    double spread = 0;
};
std::vector<SpreadPoint> studySpreadCurve(const std::vector<StudySeries> &members, int64_t from, int64_t to);

} // namespace vl
