// What the trend chart is given for a record table: the value range of each
// channel with its rounding rules, which channels own the two value axes, and the alarm
// lines. Pure arithmetic, so the record browser only hands the results to the chart.
#pragma once

#include "model/record_table.h"

#include <array>
#include <string>
#include <vector>

namespace vl {

enum class AlarmPen { Dot, Dash, DashDotDot };

struct AlarmLines {
    int channel;
    float low, high;
    int lowColor, highColor; // 0xBBGGRR
    AlarmPen lowPen, highPen;
    bool showLow, showHigh;
    // The lines' names in the legend ("Low Alarm(T)").
    std::string lowName, highName;
};

struct TrendFill {
    std::array<float, kChannelCount> axisMin{};
    std::array<float, kChannelCount> axisMax{};
    int leftAxisSeries = 0;
    int rightAxisSeries = 1;
    std::vector<AlarmLines> alarms;
};

// The alarm lines the chart draws for a test of the model, in the units the table shows.
std::vector<AlarmLines> alarmLinesFor(const MeterParam &block, int devType);

// The chart's ranges before any test is shown; channels the fill leaves alone keep them.
std::array<float, kChannelCount> initialAxisMax();

// Computes the fill for a table (at least one row). Every channel of the model gets a range
// computed from the table; channels the model lacks keep previousMin/Max.
TrendFill computeTrendFill(const RecordTable &table, const MeterParam &block,
                           const std::array<float, kChannelCount> &previousMin,
                           const std::array<float, kChannelCount> &previousMax);

// Round up / down to a multiple of s, as the axis rules compute it in 32-bit integers.
int roundUpTo(float x, int s);
int roundDownTo(float x, int s);

} // namespace vl
