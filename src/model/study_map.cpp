/*
 * Turns a mapping study's members and results into what the map shows, without drawing.
 * layoutStudyMap puts each member that has a row and a column into a grid for its level, and lists
 * the others apart; every level's grid covers the same bounding box. studyWindowValues gives one
 * window statistic per member. StudyInstants gives each member's last sample at a grid instant,
 * and studyValueAt does the same for a single time. StudyColourScale maps a value to a band colour
 * or a point on a five-stop gradient, and readableTextColour picks black or white text for that
 * colour. StudyInstants keeps one cursor per member between valuesAt calls, so it is cheapest when
 * k moves by one.
 */
#include "model/study_map.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace vl {

namespace {

// Marks "no value": a window statistic that is missing, or a time before a member's first sample.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Relative luminance of sRGB, as the contrast rules of the charts use it.
double luminance(MapColour c) {
    // Undoes the sRGB transfer curve for one 8-bit channel, e.g. 128 gives s = 0.502 and about
    // 0.216 in linear light.
    auto lin = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

} // namespace

// Works in three passes: the bounding box of all placed members, then one grid per distinct level
// in ascending order (std::map keeps its keys sorted), then each member into its cell. E.g. rows
// 2..4 and columns 1..3 give 3×3 grids, and row 3, column 2 lands in cell (3-2)*3 + (2-1) = 4.
// With no placed member there are no levels, and every member goes to apart.
StudyMapLayout layoutStudyMap(const std::vector<StudyMember> &members) {
    StudyMapLayout out;
    int minRow = 0, maxRow = 0, minCol = 0, maxCol = 0;
    bool any = false;
    for (const StudyMember &m : members) {
        if (!m.row || !m.column)
            continue;
        // The first placed member seeds the box, and later ones only widen it.
        minRow = any ? std::min(minRow, *m.row) : *m.row;
        maxRow = any ? std::max(maxRow, *m.row) : *m.row;
        minCol = any ? std::min(minCol, *m.column) : *m.column;
        maxCol = any ? std::max(maxCol, *m.column) : *m.column;
        any = true;
    }
    std::map<int, size_t> levelIndex;
    for (const StudyMember &m : members)
        if (m.row && m.column)
            levelIndex.emplace(m.level.value_or(1), 0);
    for (auto &[level, index] : levelIndex) {
        // Records each level's index in levels, so the last pass can find the member's grid.
        index = out.levels.size();
        StudyMapLevel l;
        l.level = level;
        l.firstRow = minRow;
        l.firstColumn = minCol;
        l.rows = maxRow - minRow + 1;
        l.columns = maxCol - minCol + 1;
        l.cells.assign(static_cast<size_t>(l.rows) * static_cast<size_t>(l.columns), -1);
        out.levels.push_back(std::move(l));
    }
    for (size_t i = 0; i < members.size(); ++i) {
        const StudyMember &m = members[i];
        if (!m.row || !m.column) {
            out.apart.push_back(static_cast<int>(i));
            continue;
        }
        StudyMapLevel &l = out.levels[levelIndex[m.level.value_or(1)]];
        int &cell = l.cells[static_cast<size_t>((*m.row - minRow) * l.columns + (*m.column - minCol))];
        // A second member on a taken cell leaves the first one in place and is listed apart.
        if (cell >= 0)
            out.apart.push_back(static_cast<int>(i));
        else
            cell = static_cast<int>(i);
    }
    return out;
}

// Returns exactly one entry per position, in order. AtTime matches none of the branches, so in
// that mode every entry is NaN.
std::vector<double> studyWindowValues(const StudyResults &results, StudyMapMode mode) {
    std::vector<double> out;
    out.reserve(results.positions.size());
    for (const PositionResult &p : results.positions) {
        std::optional<double> v;
        if (mode == StudyMapMode::Min)
            v = p.min;
        else if (mode == StudyMapMode::Mean)
            v = p.mean;
        else if (mode == StudyMapMode::Max)
            v = p.max;
        out.push_back(v.value_or(kNaN));
    }
    return out;
}

double studyValueAt(const StudySeries &s, int64_t t) {
    // upper_bound finds the first sample after t, so the one before it is the last at or before t;
    // times must be ascending. E.g. times {0, 60, 120} and t = 90 give index 1.
    const auto it = std::upper_bound(s.times.begin(), s.times.end(), t);
    if (it == s.times.begin())
        return kNaN;
    return s.values[static_cast<size_t>(it - s.times.begin()) - 1] + s.offset;
}

// The grid step is the largest member interval, never below the initial 1. E.g. from 0 to 600 with
// a 60 s step gives 11 steps, t_0 = 0 through t_10 = 600; a to before from gives none.
StudyInstants::StudyInstants(const std::vector<StudySeries> &members, int64_t from, int64_t to)
    : members_(&members), from_(from), next_(members.size(), 0), values_(members.size(), kNaN) {
    for (const StudySeries &s : members)
        step_ = std::max<int64_t>(step_, s.intervalS);
    steps_ = to >= from ? (to - from) / step_ + 1 : 0;
}

int64_t StudyInstants::stepAtOrBefore(int64_t t) const {
    if (steps_ == 0 || t <= from_)
        return 0;
    // E.g. from 1000, step 60 and ten steps: t = 1130 gives 2, and t = 5000 is clamped to 9.
    return std::min((t - from_) / step_, steps_ - 1);
}

const std::vector<double> &StudyInstants::valuesAt(int64_t k) {
    // A default-constructed object has no members and returns its empty vector.
    if (!members_)
        return values_;
    const int64_t t = timeAt(k);
    for (size_t m = 0; m < members_->size(); ++m) {
        const StudySeries &s = (*members_)[m];
        const std::vector<int64_t> &times = s.times;
        size_t &i = next_[m];
        // A step of the slider moves the cursor by about one sample; a jump bisects.
        if (i < times.size() && times[i] <= t) {
            // Several newer samples are skipped by bisecting the rest of times; a single newer
            // sample costs one increment.
            if (i + 1 < times.size() && times[i + 1] <= t)
                i = static_cast<size_t>(
                    std::upper_bound(times.begin() + static_cast<std::ptrdiff_t>(i) + 1, times.end(), t) -
                    times.begin());
            else
                ++i;
        } else if (i > 0 && times[i - 1] > t) {
            // Mirrors the forward case: the cursor steps back one when only the last counted
            // sample is later than t, and otherwise bisects the samples before the cursor.
            if (i > 1 && times[i - 2] > t)
                i = static_cast<size_t>(
                    std::upper_bound(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(i) - 1, t) -
                    times.begin());
            else
                --i;
        }
        // The cursor now counts the samples at or before t, so the value is the last of them, or
        // NaN when there is none.
        values_[m] = i == 0 ? kNaN : s.values[i - 1] + s.offset;
    }
    return values_;
}

StudyColourScale::Band StudyColourScale::band(double v) const {
    if (std::isnan(v))
        return Band::NoValue;
    if (v < low_)
        return Band::Below;
    if (v > high_)
        return Band::Above;
    return Band::InRange;
}

double StudyColourScale::position(double v) const {
    // The negated comparison also catches high below low and NaN bounds.
    if (!(high_ > low_))
        return 0.5;
    return std::clamp((v - low_) / (high_ - low_), 0.0, 1.0);
}

MapColour StudyColourScale::atPosition(double f) const {
    // Blue, light blue, pale yellow, orange, red: a diverging scale that stays readable for
    // the common colour-vision deficiencies, light in the middle of the range.
    static constexpr MapColour kStops[] = {
        {69, 117, 180}, {145, 191, 219}, {255, 255, 191}, {252, 141, 89}, {215, 48, 39}};
    constexpr int kSegments = static_cast<int>(std::size(kStops)) - 1;
    // A NaN position falls back to the middle of the scale.
    f = std::clamp(std::isnan(f) ? 0.5 : f, 0.0, 1.0);
    const double x = f * kSegments;
    // E.g. f = 0.6 gives x = 2.4, segment 2 and weight 0.4, mixing pale yellow and orange into
    // {254, 209, 150}. f = 1 stays on the last segment with weight 1, which gives the red stop
    // itself.
    const int i = std::min(static_cast<int>(x), kSegments - 1);
    const double w = x - i;
    // The uint8_t operands promote to int, so b - a can be negative without wrapping.
    auto mix = [w](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * w)); };
    const MapColour &a = kStops[i];
    const MapColour &b = kStops[i + 1];
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

MapColour StudyColourScale::colour(double v) const {
    switch (band(v)) {
    case Band::NoValue:
        return kNoValue;
    case Band::Below:
        return kBelow;
    case Band::Above:
        return kAbove;
    case Band::InRange:
        break;
    }
    return atPosition(position(v));
}

MapColour readableTextColour(MapColour background) {
    // Contrast against black is (L + 0.05) / 0.05, against white 1.05 / (L + 0.05); they are
    // equal where L + 0.05 = sqrt(0.0525).
    return luminance(background) + 0.05 > std::sqrt(0.0525) ? MapColour{0, 0, 0} : MapColour{255, 255, 255};
}

} // namespace vl
