#include "model/mapping_study.h"

#include <algorithm>
#include <cmath>

namespace vl {

namespace {

// The samples of a series with a time in [from, to], as an index range.
struct Span {
    size_t begin = 0, end = 0;
};

Span windowSpan(const StudySeries &s, int64_t from, int64_t to) {
    const auto b = std::lower_bound(s.times.begin(), s.times.end(), from);
    const auto e = std::upper_bound(b, s.times.end(), to);
    return {static_cast<size_t>(b - s.times.begin()), static_cast<size_t>(e - s.times.begin())};
}

bool outside(double v, const StudyParameters &p) {
    return v < p.low || v > p.high;
}

PositionResult positionFigures(const StudySeries &s, Span w, const StudyParameters &p) {
    PositionResult r;
    double sum = 0, mn = 0, mx = 0;
    bool inRun = false;
    for (size_t i = w.begin; i < w.end; ++i) {
        const double raw = s.values[i];
        if (std::isnan(raw))
            continue; // left out: it neither ends nor extends a run
        const double v = raw + s.offset;
        const int64_t t = s.times[i];
        if (r.count == 0 || v < mn) {
            mn = v;
            r.minTime = t;
        }
        if (r.count == 0 || v > mx) {
            mx = v;
            r.maxTime = t;
        }
        sum += v;
        ++r.count;
        // Beyond both lines of a crossed range counts as below, as in a single test's figures.
        if (v < p.low)
            ++r.samplesBelow;
        else if (v > p.high)
            ++r.samplesAbove;
        const bool out = outside(v, p);
        if (out && !inRun)
            ++r.excursions;
        inRun = out;
    }
    r.timeBelowS = int64_t(r.samplesBelow) * s.intervalS;
    r.timeAboveS = int64_t(r.samplesAbove) * s.intervalS;
    if (r.count == 0)
        return r;
    r.min = mn;
    r.max = mx;
    const double mean = sum / r.count;
    r.mean = mean;
    if (r.count >= 2) {
        double ss = 0;
        for (size_t i = w.begin; i < w.end; ++i)
            if (!std::isnan(s.values[i])) {
                const double d = s.values[i] + s.offset - mean;
                ss += d * d;
            }
        r.stdev = std::sqrt(ss / (r.count - 1));
    }
    if (!s.celsius.empty()) {
        // The offset is in the channel's unit; the MKT works in degC.
        const double offsetC = p.fahrenheit ? s.offset / 1.8 : s.offset;
        std::vector<double> c;
        c.reserve(w.end - w.begin);
        for (size_t i = w.begin; i < w.end && i < s.celsius.size(); ++i)
            if (!std::isnan(s.values[i]))
                c.push_back(s.celsius[i] + offsetC);
        r.mkt = meanKineticTemperature(c, p.mktActivationEnergy);
        if (r.mkt && p.fahrenheit)
            r.mkt = *r.mkt * 1.8 + 32.0;
    }
    return r;
}

// The extreme over positions by value (higher wins when high), a tie to the earlier time,
// then the earlier position.
std::optional<StudySpot> pickSpot(const std::vector<PositionResult> &ps, bool high,
                                  std::optional<double> PositionResult::*value,
                                  int64_t PositionResult::*time) {
    std::optional<StudySpot> best;
    for (size_t i = 0; i < ps.size(); ++i) {
        const std::optional<double> &v = ps[i].*value;
        if (!v)
            continue;
        const int64_t t = time ? ps[i].*time : 0;
        bool better = !best;
        if (best) {
            if (*v != best->value)
                better = high ? *v > best->value : *v < best->value;
            else
                better = t < best->time;
        }
        if (better)
            best = StudySpot{static_cast<int>(i), *v, t};
    }
    return best;
}

// Calls visit(t, spread, repeats) for each grid time t_k = from + k*g (g the largest interval)
// at which every position has a value; repeats > 1 stands for the grid times after every
// position's last sample, which all hold the same spread.
template <class Visit>
void forEachSpread(const std::vector<StudySeries> &members, int64_t from, int64_t to, Visit visit) {
    int64_t g = 1, firstAll = from, lastAll = from;
    for (const StudySeries &s : members) {
        if (s.times.empty())
            return; // that position never has a value
        g = std::max<int64_t>(g, s.intervalS);
        firstAll = std::max(firstAll, s.times.front());
        lastAll = std::max(lastAll, s.times.back());
    }
    const int64_t steps = (to - from) / g;
    // Grid times before every position has a sample are skipped anyway: start at the first
    // one after, so a window far wider than the recordings costs nothing.
    int64_t k = (firstAll - from + g - 1) / g;
    // Per position: the index of the first sample after the current grid time.
    std::vector<size_t> next(members.size(), 0);
    for (; k <= steps; ++k) {
        const int64_t t = from + k * g;
        double lo = 0, hi = 0;
        bool ok = true;
        for (size_t m = 0; m < members.size(); ++m) {
            const StudySeries &s = members[m];
            size_t &i = next[m];
            while (i < s.times.size() && s.times[i] <= t)
                ++i;
            if (i == 0 || std::isnan(s.values[i - 1])) {
                ok = false;
                continue; // keep the other positions' cursors moving
            }
            const double v = s.values[i - 1] + s.offset;
            if (m == 0 || v < lo)
                lo = v;
            if (m == 0 || v > hi)
                hi = v;
        }
        if (t >= lastAll) {
            // Every position holds its last sample from here to `to`: the rest of the grid repeats.
            if (ok)
                visit(t, hi - lo, steps - k + 1);
            return;
        }
        if (ok)
            visit(t, hi - lo, int64_t(1));
    }
}

StudySpread spreadOver(const std::vector<StudySeries> &members, int64_t from, int64_t to) {
    StudySpread out;
    double sum = 0;
    forEachSpread(members, from, to, [&](int64_t t, double spread, int64_t repeats) {
        if (!out.max || spread > *out.max) {
            out.max = spread;
            out.maxTime = t;
        }
        sum += spread * static_cast<double>(repeats);
        out.points += repeats;
    });
    if (out.points > 0)
        out.mean = sum / out.points;
    return out;
}

void eventFigures(const StudySeries &s, const StudyParameters &p, int64_t e, int64_t to,
                  std::optional<int64_t> &leaves, std::optional<int64_t> &returns) {
    size_t i = static_cast<size_t>(std::lower_bound(s.times.begin(), s.times.end(), e) - s.times.begin());
    for (; i < s.times.size() && s.times[i] <= to; ++i)
        if (!std::isnan(s.values[i]) && outside(s.values[i] + s.offset, p))
            break;
    if (i >= s.times.size() || s.times[i] > to)
        return;
    const int64_t out = s.times[i];
    leaves = out - e;
    for (++i; i < s.times.size() && s.times[i] <= to; ++i)
        if (!std::isnan(s.values[i]) && !outside(s.values[i] + s.offset, p)) {
            returns = s.times[i] - out;
            return;
        }
}

} // namespace

StudyOutcome computeStudyResults(const std::vector<StudySeries> &members, const StudyParameters &p) {
    StudyOutcome o;
    if (members.empty()) {
        o.error = "the study has no members";
        return o;
    }
    if (!p.from || !p.to) {
        // The overlap: the latest first sample to the earliest last sample.
        std::optional<int64_t> first, last;
        for (const StudySeries &s : members) {
            if (s.times.empty()) {
                o.error = "the members do not overlap in time: one of them holds no samples";
                return o;
            }
            first = std::max(first.value_or(s.times.front()), s.times.front());
            last = std::min(last.value_or(s.times.back()), s.times.back());
        }
        if (*first > *last) {
            o.error = "the members do not overlap in time: the latest first sample comes after the earliest "
                      "last sample";
            return o;
        }
        o.results.from = p.from.value_or(*first);
        o.results.to = p.to.value_or(*last);
    } else {
        o.results.from = *p.from;
        o.results.to = *p.to;
    }
    StudyResults &r = o.results;
    if (r.from > r.to) {
        o.error = "the window is empty: it ends before it begins";
        return o;
    }

    r.positions.reserve(members.size());
    int counted = 0;
    for (const StudySeries &s : members) {
        r.positions.push_back(positionFigures(s, windowSpan(s, r.from, r.to), p));
        const PositionResult &pr = r.positions.back();
        counted += pr.count;
        if (pr.samplesBelow + pr.samplesAbove > 0)
            r.pass = false;
    }
    if (counted == 0) {
        o.error = "the window holds no sample of any member";
        return o;
    }
    r.hotSpot = pickSpot(r.positions, true, &PositionResult::max, &PositionResult::maxTime);
    r.coldSpot = pickSpot(r.positions, false, &PositionResult::min, &PositionResult::minTime);
    r.warmestMean = pickSpot(r.positions, true, &PositionResult::mean, nullptr);
    r.coldestMean = pickSpot(r.positions, false, &PositionResult::mean, nullptr);
    r.spread = spreadOver(members, r.from, r.to);

    for (const int64_t e : p.events) {
        StudyEventResult er;
        er.time = e;
        er.leavesS.resize(members.size());
        er.returnsS.resize(members.size());
        for (size_t m = 0; m < members.size(); ++m)
            eventFigures(members[m], p, e, r.to, er.leavesS[m], er.returnsS[m]);
        r.events.push_back(std::move(er));
    }
    return o;
}

std::vector<SpreadPoint> studySpreadCurve(const std::vector<StudySeries> &members, int64_t from, int64_t to) {
    std::vector<SpreadPoint> curve;
    int64_t g = 1;
    for (const StudySeries &s : members)
        g = std::max<int64_t>(g, s.intervalS);
    forEachSpread(members, from, to, [&](int64_t t, double spread, int64_t repeats) {
        curve.push_back({t, spread});
        // The constant tail, drawn to the last grid time it stands for.
        if (repeats > 1)
            curve.push_back({t + (repeats - 1) * g, spread});
    });
    return curve;
}

} // namespace vl
