// The loggers of the mapping-study benchmarks: started 37 s apart at one or two minutes, a daily
// swing with a door opening every day, each position a little warmer than the last, a NaN now
// and then; the temperature's degC beside it, so the MKT is part of the work.
#pragma once

#include "model/mapping_study.h"

#include <cmath>
#include <cstdint>

namespace vl::bench {

inline constexpr int64_t kStudyStart = 1782885600;

inline StudySeries studyMemberSeries(int member, int samples) {
    StudySeries s;
    s.intervalS = member % 3 == 0 ? 120 : 60;
    const int64_t start = kStudyStart + 37 * member;
    s.times.reserve(static_cast<size_t>(samples));
    s.values.reserve(static_cast<size_t>(samples));
    s.celsius.reserve(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        const int64_t t = start + int64_t(i) * s.intervalS;
        const double day = std::fmod(double(t), 86400.0) / 86400.0;
        double v = 5.0 + 2.5 * std::sin(day * 6.283) + 0.05 * member;
        if (std::fmod(double(t), 86400.0) < 1200)
            v += 4.0; // the door
        s.times.push_back(t);
        s.values.push_back(i % 4000 == 3999 ? std::nan("") : v);
        s.celsius.push_back(v);
    }
    return s;
}

} // namespace vl::bench
