// Axis scales as pure functions, shared by the trend chart and the trend fill. A nice step is
// 1, 2, 2.5 or 5 x 10^n. Ticks are start + k * step in double precision (start the first
// multiple of step at or above lo), so a long axis never accumulates rounding; values within a
// millionth of a step of zero are exactly zero, so no label reads "-0" or "1e-17".
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace vl {

// A bad step (tiny against the range) must not turn a tick loop into a hang.
inline constexpr int kMaxAxisTicks = 10000;

// The smallest nice step at or above raw (1 for a raw step that is not a positive number).
inline double niceStep(double raw) {
    if (!(raw > 0) || !std::isfinite(raw))
        return 1.0;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * p >= raw * (1 - 1e-9))
            return m * p;
    return 10 * p;
}

// Ticks from the first multiple of step at or above lo up to hi, both ends inclusive.
inline std::vector<double> axisTicks(double lo, double hi, double step) {
    std::vector<double> ticks;
    if (!(step > 0) || !std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(step) || hi < lo)
        return ticks;
    // A step tiny against the range would ask for millions of ticks: none are made then.
    const double k0 = std::ceil(lo / step - 1e-6);
    if (std::fabs(k0) > 1.0e12 || (hi - lo) / step > kMaxAxisTicks)
        return ticks;
    const double start = k0 * step;
    // Ranges and steps often arrive as floats: 10 x 0.1f lands a hair above 1.0f.
    const double end = hi + step * 1e-6;
    for (int k = 0; k < kMaxAxisTicks; ++k) {
        double v = start + k * step;
        if (v > end)
            break;
        if (std::fabs(v) < step * 1e-6)
            v = 0.0;
        ticks.push_back(v);
    }
    return ticks;
}

// Decimals (0..9) are the fewest that show every multiple of the step exactly: 2.5 needs 1,
// 0.25 needs 2, 5e-8 needs 8.
inline int stepDecimals(double step) {
    if (!(step > 0) || !std::isfinite(step))
        return 0;
    for (int d = 0; d < 9; ++d) {
        const double scaled = step * std::pow(10.0, d);
        if (std::fabs(scaled - std::round(scaled)) < 1e-6 * scaled)
            return d;
    }
    return 9;
}

// The range lo..hi widened outward to multiples of a nice step of about (hi - lo) / divisions.
// A flat or empty range gets one step around its value.
struct NiceRange {
    double lo, hi, step;
};
inline NiceRange niceRange(double lo, double hi, int divisions) {
    if (!std::isfinite(lo) || !std::isfinite(hi) || hi < lo)
        return {0, 1, 0.1};
    double span = hi - lo;
    if (span <= 0)
        span = std::max(std::fabs(hi) * 0.1, 1.0);
    const double step = niceStep(span / std::max(divisions, 1));
    double a = std::floor(lo / step + 1e-9) * step;
    double b = std::ceil(hi / step - 1e-9) * step;
    if (b <= a)
        b = a + step;
    return {a, b, step};
}

} // namespace vl
