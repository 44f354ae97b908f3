// The colour map of a mapping study, without the drawing: where each position sits on its
// level's grid, the value the map shows for it (min, mean or max over the window, or the value
// at one instant of the spread's grid), and the colour of a value. Plain C++, no Qt.
#pragma once

#include "model/mapping_study.h"
#include "model/study_file.h"

#include <cstdint>
#include <vector>

namespace vl {

// One level's grid, row-major: cells[r * columns + c] is a member's index, or -1 for a gap.
// Every level spans the same rows and columns (the smallest to the largest used on any
// level), so a place keeps its spot from one level to the next.
struct StudyMapLevel {
    int level = 1;
    int firstRow = 1, firstColumn = 1; // the study's numbers of cell (0, 0)
    int rows = 0, columns = 0;
    std::vector<int> cells;

    int member(int r, int c) const { return cells[static_cast<size_t>(r * columns + c)]; }
};

struct StudyMapLayout {
    std::vector<StudyMapLevel> levels; // by level, lowest first
    // Members without a grid place (a door, outside), and a member whose place another one
    // took first, in the definition's order: shown beside the grids, never dropped.
    std::vector<int> apart;
};

// A member is placed when it has a row and a column; without a level it is on level 1.
StudyMapLayout layoutStudyMap(const std::vector<StudyMember> &members);

enum class StudyMapMode { Min, Mean, Max, AtTime };

// The members' min, mean or max over the window (AtTime: none), NaN where a member has none.
std::vector<double> studyWindowValues(const StudyResults &results, StudyMapMode mode);

// The value of a member at time t: its last sample at or before t, offset added; NaN when it
// has none yet or that sample is not a number.
double studyValueAt(const StudySeries &series, int64_t t);

// The members' values on the spread's grid t_k = from + k * g, g the largest interval (at
// least 1 s), k = 0 .. steps() - 1, so a slider step is one grid step. Each member keeps a
// cursor: the next or previous step costs a comparison or two, a jump a bisection.
class StudyInstants {
  public:
    StudyInstants() = default;
    // members must outlive this object.
    StudyInstants(const std::vector<StudySeries> &members, int64_t from, int64_t to);

    int64_t gridStep() const { return step_; }
    int64_t steps() const { return steps_; }
    int64_t timeAt(int64_t k) const { return from_ + k * step_; }
    // The grid step at or before t, within 0 .. steps() - 1.
    int64_t stepAtOrBefore(int64_t t) const;
    // The values at grid time k, one per member; valid until the next call.
    const std::vector<double> &valuesAt(int64_t k);

  private:
    const std::vector<StudySeries> *members_ = nullptr;
    int64_t from_ = 0, step_ = 1, steps_ = 0;
    std::vector<size_t> next_; // per member: samples at or before the last time asked
    std::vector<double> values_;
};

// 8-bit sRGB.
struct MapColour {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const MapColour &) const = default;
};

// Value to colour: a continuous scale from blue at low through pale yellow to red at high,
// one dark colour below low, another above high, and grey for "no value". low and high
// themselves are in range, as the study's figures count them.
class StudyColourScale {
  public:
    StudyColourScale(double low, double high) : low_(low), high_(high) {}

    enum class Band { NoValue, Below, InRange, Above };
    Band band(double v) const;
    MapColour colour(double v) const;
    // Where v lies on the continuous part, 0 at low to 1 at high (clamped); 0.5 when low and
    // high are one value.
    double position(double v) const;
    MapColour atPosition(double f) const;

    double low() const { return low_; }
    double high() const { return high_; }

    static constexpr MapColour kBelow{64, 0, 75};  // dark purple
    static constexpr MapColour kAbove{103, 0, 13}; // dark red
    static constexpr MapColour kNoValue{200, 200, 200};

  private:
    double low_, high_;
};

// Black or white, whichever reads better on the colour.
MapColour readableTextColour(MapColour background);

} // namespace vl
