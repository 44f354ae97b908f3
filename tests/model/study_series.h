// A study member's samples for the tests: one value every `interval` seconds from `start`.
#pragma once

#include "model/mapping_study.h"

#include <cstdint>
#include <utility>
#include <vector>

inline vl::StudySeries series(int64_t start, int32_t interval, std::vector<double> values, double offset = 0) {
    vl::StudySeries s;
    s.intervalS = interval;
    s.offset = offset;
    for (size_t i = 0; i < values.size(); ++i)
        s.times.push_back(start + static_cast<int64_t>(i) * interval);
    s.values = std::move(values);
    return s;
}
