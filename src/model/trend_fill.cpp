#include "model/trend_fill.h"

#include "model/model_table.h"
#include "model/nice_scale.h"
#include "model/recording_data.h"

#include <algorithm>
#include <cmath>

namespace vl {

std::array<float, kChannelCount> initialAxisMax() {
    return {100, 100, 100, 1500, 8, 150, 10, 10000};
}

int roundUpTo(float x, int s) {
    return static_cast<int32_t>(x + s - 0.1f) / s * s;
}
int roundDownTo(float x, int s) {
    return static_cast<int32_t>(x - s + 0.1f) / s * s;
}


namespace {

constexpr int rgb(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

// Temperature and humidity axes: multiples of 10, and a floor in steps of 10 down to -50 and
// further where the data goes further (a dew point of a dry cold room).
void commonRange(float &max, float &min) {
    int hi = roundUpTo(max, 10);
    const int lo = roundDownTo(min, 10);
    if (hi - lo <= 10)
        hi = lo + 10;
    max = static_cast<float>(hi);
    if (lo >= 0)
        min = 0;
    else if (lo < -40)
        min = static_cast<float>(lo);
    else if (lo < -30)
        min = -40;
    else if (lo < -20)
        min = -30;
    else if (lo < -10)
        min = -20;
    else
        min = -10;
}

// The limits of a block in the units the table shows.
struct DisplayLimits {
    AlarmLimits t;
    float humLow, humHigh, soundLow, soundHigh, gasLimit;
};
DisplayLimits displayLimits(const MeterParam &p, int model) {
    return {alarmLimitsInDisplayUnit(p),
            p.humidityAlarmLow / 10.0f,
            p.humidityAlarmHigh / 10.0f,
            p.alarmLow / 10.0f,
            p.alarmHigh / 10.0f,
            measuresHcho(model) ? p.gasAlarmLimit() / 100.0f : static_cast<float>(p.gasAlarmLimit())};
}

} // namespace

std::vector<AlarmLines> alarmLinesFor(const MeterParam &p, int model) {
    std::vector<AlarmLines> alarms;
    const DisplayLimits lim = displayLimits(p, model);
    const AlarmLimits t = lim.t;
    const float humLow = lim.humLow, humHigh = lim.humHigh;
    const float soundLow = lim.soundLow, soundHigh = lim.soundHigh;
    const float gasLimit = lim.gasLimit;
    if (isSoundModel(model)) {
        alarms.push_back({5, soundLow, soundHigh, rgb(110, 20, 100), rgb(220, 20, 100), AlarmPen::Dash,
                          AlarmPen::DashDotDot, true, true, "Low Alarm(dB)", "High Alarm(dB)"});
    } else {
        alarms.push_back({0, t.low, t.high, rgb(128, 120, 20), rgb(200, 20, 120), AlarmPen::Dot,
                          AlarmPen::Dot, true, true, "Low Alarm(T)", "High Alarm(T)"});
        if (std::max(channelGroups(model), 1) > 1)
            alarms.push_back({1, humLow, humHigh, rgb(150, 120, 20), rgb(250, 200, 20), AlarmPen::Dash,
                              AlarmPen::DashDotDot, true, true, "Low Alarm(RH)", "High Alarm(RH)"});
    }
    if (isGasModel(model))
        alarms.push_back({7, 0, gasLimit, rgb(220, 120, 100), rgb(220, 120, 100), AlarmPen::Dash,
                          AlarmPen::DashDotDot, false, true, "",
                          measuresHcho(model) ? "HCHO Alarm" : "CO2 Alarm"});
    return alarms;
}

TrendFill computeTrendFill(const RecordTable &table, const MeterParam &p,
                           const std::array<float, kChannelCount> &previousMin,
                           const std::array<float, kChannelCount> &previousMax) {
    TrendFill f;
    const int model = table.devType;
    const int n = table.rowCount();
    const bool sound = isSoundModel(model);

    std::array<float, kChannelCount> mx{}, mn{};
    for (int r = 0; r < n; ++r) {
        const auto &v = table.values[r];
        if (r == 0) {
            mx = mn = v;
            mx[3] = mx[5] = mx[7] = 0;
        }
        for (int ch = 0; ch < kChannelCount; ++ch) {
            mx[ch] = std::max(mx[ch], v[ch]);
            mn[ch] = std::min(mn[ch], v[ch]);
        }
    }

    // Alarm limits in the units the table shows.
    const DisplayLimits lim = displayLimits(p, model);
    const AlarmLimits t = lim.t;
    const float humLow = lim.humLow, humHigh = lim.humHigh;
    const float soundLow = lim.soundLow, soundHigh = lim.soundHigh;
    const float gasLimit = lim.gasLimit;

    f.axisMin = previousMin;
    f.axisMax = previousMax;

    // Temperature, widened by the dew point and the alarm limits.
    mx[0] = std::max(mx[0], mx[2]);
    mn[0] = std::min(mn[0], mn[2]);
    const float temperatureTop = mx[0];
    if (!sound) {
        mx[0] = std::max(mx[0], t.high);
        mn[0] = std::min(mn[0], t.low);
    }
    commonRange(mx[0], mn[0]);
    f.axisMax[0] = mx[0];
    f.axisMin[0] = mn[0];

    mx[1] = std::max(mx[1], humHigh);
    mn[1] = std::min(mn[1], humLow);
    commonRange(mx[1], mn[1]);
    f.axisMax[1] = mx[1];
    f.axisMin[1] = mn[1];

    if (sound) {
        int hi = roundUpTo(std::max(mx[5], soundHigh), 10);
        int lo = roundDownTo(std::min(mn[5], soundLow), 10);
        if (lo < 0)
            lo = 0;
        if (hi - lo < 10)
            hi = lo + 10;
        f.axisMax[5] = static_cast<float>(hi);
        f.axisMin[5] = static_cast<float>(lo);
    }

    {
        // psi and kPa read about 15 and 100: steps of 100 would flatten them to a line.
        const int code = table.units.pressureCode;
        const int s = (code == 2 || code == 3) ? 10 : 100;
        int hi = roundUpTo(mx[3], s);
        const int lo = roundDownTo(mn[3], s);
        if (hi - lo <= s)
            hi = lo + s;
        f.axisMax[3] = static_cast<float>(hi);
        f.axisMin[3] = static_cast<float>(lo);
    }

    if (measuresHcho(model)) {
        const float top = std::max(mx[7], gasLimit);
        int hi = roundUpTo(top * 100, 100);
        const int lo = roundDownTo(mn[7] * 100, 100);
        if (hi - lo <= 100)
            hi = lo + 100;
        f.axisMax[7] = hi / 100.0f;
        f.axisMin[7] = lo / 100.0f;
    } else {
        const float top = measuresCo2(model) ? std::max(mx[7], gasLimit) : mx[7];
        int hi = roundUpTo(top, 100);
        const int lo = roundDownTo(mn[7], 100);
        if (hi - lo <= 100)
            hi = lo + 100;
        f.axisMax[7] = static_cast<float>(hi);
        f.axisMin[7] = static_cast<float>(lo);
    }

    int g = channelGroups(model);
    if (g == 0)
        g = 1;
    const std::vector<int> slots = channelSlots(model);
    if (g == 1) {
        f.leftAxisSeries = f.rightAxisSeries = slots.empty() ? 0 : slots[0];
    } else if (g == 2) {
        f.leftAxisSeries = 0;
        f.rightAxisSeries = 1;
    } else {
        f.leftAxisSeries = 0;
        f.rightAxisSeries = isGasModel(model) ? 7 : 3;
        const float lo = std::min(f.axisMin[0], f.axisMin[1]);
        const float hi = std::max(f.axisMax[0], f.axisMax[1]);
        f.axisMin[0] = f.axisMin[1] = lo;
        f.axisMax[0] = f.axisMax[1] = hi;
    }
    // The cap keeps a far alarm limit from squeezing the curves; it never cuts the data off.
    f.axisMax[0] = table.units.fahrenheit ? std::clamp(f.axisMax[0], 32.0f, 284.0f)
                                          : std::clamp(f.axisMax[0], 0.0f, 140.0f);
    f.axisMax[0] = std::max(f.axisMax[0], static_cast<float>(roundUpTo(temperatureTop, 10)));
    f.axisMax[1] = std::clamp(f.axisMax[1], 0.0f, 100.0f);
    if (g > 2) {
        // Humidity is read against the shared axis, so it keeps the shared range even where
        // that runs past 100 (a °F axis to 110).
        f.axisMin[1] = f.axisMin[0];
        f.axisMax[1] = f.axisMax[0];
    }
    f.axisMax[2] = f.axisMax[0];
    f.axisMin[2] = f.axisMin[0];

    // Channels without a rounding rule of their own (air density, differential pressure, flow,
    // and the sound level of the multi-sensor model) get a nice range around their own data,
    // never one left from an earlier test or borrowed from another channel.
    std::vector<int> dataRanged = {4, 6};
    if (!sound)
        dataRanged.push_back(5);
    if (isMultiChannelModel(model))
        dataRanged.push_back(2);
    for (int ch : dataRanged) {
        if (std::find(slots.begin(), slots.end(), ch) == slots.end())
            continue; // a channel the model lacks keeps the range it was given
        double lo = INFINITY, hi = -INFINITY;
        for (int r = 0; r < n; ++r) {
            const double v = table.values[r][ch];
            if (std::isfinite(v)) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
        if (lo > hi)
            lo = hi = 0;
        // Positive readings start at zero unless that would squeeze them into a sliver.
        if (lo > 0 && lo < (hi - lo) * 2)
            lo = 0;
        const NiceRange nr = niceRange(lo, hi, 5);
        f.axisMin[ch] = static_cast<float>(nr.lo);
        f.axisMax[ch] = static_cast<float>(nr.hi);
    }
    for (int ch = 0; ch < kChannelCount; ++ch)
        if (f.axisMax[ch] - f.axisMin[ch] < 0.005f)
            f.axisMax[ch] = f.axisMin[ch] + 1;

    f.alarms = alarmLinesFor(p, model);
    return f;
}

} // namespace vl
