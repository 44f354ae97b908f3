/*
 * Pure functions for the Data View's geometry and tables. Dialog units are scaled by a rounded
 * integer multiply-divide. The pane split is chosen from the two check boxes and the layout mode.
 * The legend is built from fixed slots filtered by the model's channel mask. The zoom helpers turn
 * a zoom-box index into a time span or a value range, and they clamp the index so it never reads
 * past their tables.
 */
#include "browser/browser_layout.h"

#include "model/model_table.h"
#include "model/nice_scale.h"
#include "model/ui_text.h"

#include <algorithm>
#include <cmath>

namespace vl {

namespace {

// MulDiv: rounded to nearest, halves away from zero.
int mulDiv(int v, int num, int den) {
    // The product is taken in 64 bits so v * num cannot overflow int. Adding half the divisor
    // before dividing rounds, and the negative branch mirrors it: 30/4 gives 8 and -30/4 gives -8.
    const long long p = static_cast<long long>(v) * num;
    return static_cast<int>(p >= 0 ? (p + den / 2) / den : -((-p + den / 2) / den));
}

// Red goes in the low byte, matching LegendEntry's 0xBBGGRR colours.
constexpr uint32_t rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r | (g << 8) | (b << 16));
}

} // namespace

int dluX(int x) {
    // Four dialog units span kDluBaseX pixels, e.g. dluX(5) = (30 + 2) / 4 = 8.
    return mulDiv(x, kDluBaseX, 4);
}
int dluY(int y) {
    // Eight dialog units span kDluBaseY pixels, e.g. dluY(3) = (36 + 4) / 8 = 5.
    return mulDiv(y, kDluBaseY, 8);
}

PaneArrangement paneArrangement(bool showList, bool showTrend, int layoutMode) {
    PaneArrangement out;
    out.listsShown = showList;
    out.chartShown = showTrend;
    out.multiPane = showTrend && !showList;
    // Layout mode matters only when both are shown. Every other case, including neither shown,
    // takes the vertical split with the lists side by side.
    if (showList && showTrend && layoutMode == 0) {
        out.panes = Qt::Horizontal;
        out.lists = Qt::Vertical;
    } else {
        out.panes = Qt::Vertical;
        out.lists = Qt::Horizontal;
    }
    return out;
}

int checkPitch(const QRect &first, const QRect &third) {
    const int top1 = first.y(), bottom1 = first.y() + first.height();
    const int bottom3 = third.y() + third.height();
    // This is algebraically half the distance between the bottoms of the first and third box, the
    // spacing of two rows, with the truncating division applied to the combined numerator. Tops 10
    // and 50 at height 12 give (20 + 62 - 66) / 2 + 22 - 10 = 20.
    return (2 * top1 + bottom3 - 3 * bottom1) / 2 + bottom1 - top1;
}

std::vector<LegendEntry> legendEntries(int devType, const ChannelTables &channels) {
    const int mask = channelMask(devType);
    const bool sound = isSoundModel(devType);
    const bool gas = (measuresCo2(devType) && (mask & kChCo2)) || (measuresHcho(devType) && (mask & kChHcho));
    // Slots 0..7 are channels and 8..14 are alarm lines: 8/9 temperature, 10/11 humidity, 12/13
    // sound, 14 gas. Each alarm line is shown together with its channel.
    bool shown[15] = {};
    if (sound) {
        // Sound models show only the sound channel and its two dB alarms, whatever the mask holds.
        shown[5] = shown[12] = shown[13] = true;
    } else {
        shown[0] = shown[8] = shown[9] = (mask & kChTemperature) != 0;
        shown[1] = shown[2] = shown[10] = shown[11] = (mask & kChHumidity) != 0;
        shown[3] = (mask & kChAirPressure) != 0;
        shown[4] = (mask & kChDiffPressure) != 0;
        shown[5] = (mask & kChSound) != 0;
        shown[6] = (mask & kChFlow) != 0;
        shown[7] = shown[14] = gas;
    }
    struct Fixed {
        const char *text;
        uint32_t colour;
        LegendPen pen;
    };
    const Fixed alarms[7] = {
        {VL_UI_TEXT("Legend", "Low Alarm(T)"), rgb(128, 120, 20), LegendPen::Dot},
        {VL_UI_TEXT("Legend", "High Alarm(T)"), rgb(200, 20, 120), LegendPen::Dot},
        {VL_UI_TEXT("Legend", "Low Alarm(RH)"), rgb(150, 120, 20), LegendPen::Dash},
        {VL_UI_TEXT("Legend", "High Alarm(RH)"), rgb(250, 200, 20), LegendPen::DashDotDot},
        {VL_UI_TEXT("Legend", "Low Alarm(dB)"), rgb(110, 20, 100), LegendPen::Dash},
        {VL_UI_TEXT("Legend", "High Alarm(dB)"), rgb(220, 20, 100), LegendPen::DashDotDot},
        {measuresHcho(devType) ? VL_UI_TEXT("Legend", "HCHO Alarm") : VL_UI_TEXT("Legend", "CO2 Alarm"),
         rgb(220, 120, 100), LegendPen::Dash},
    };
    std::vector<LegendEntry> out;
    for (int e = 0; e < 15; ++e) {
        if (!shown[e])
            continue;
        // Alarm slots read alarms at e - 8, so slot 14 takes the seventh entry, the HCHO or CO2
        // alarm.
        if (e < kChannelCount)
            out.push_back({e, channels.names[e], channelColour(e), LegendPen::Solid});
        else
            out.push_back({e, alarms[e - 8].text, alarms[e - 8].colour, alarms[e - 8].pen});
    }
    return out;
}

int legendRows(int devType) {
    switch (devType) {
    case kQD310:
    case kQD315:
    case kQD311:
        return 7;
    case kQD313:
        return 8;
    case kQD4000:
    case kQD520:
        return 9;
    case kQD4899:
        return 11;
    default:
        return 3;
    }
}

const char *const kXZoomEntries[7] = {
    VL_UI_TEXT("BrowserLayout", "Zoom Out 10X"), VL_UI_TEXT("BrowserLayout", "Zoom Out 5X"),
    VL_UI_TEXT("BrowserLayout", "Zoom Out 2X"),  VL_UI_TEXT("BrowserLayout", "Restore(1x)"),
    VL_UI_TEXT("BrowserLayout", "Zoom In 2X"),   VL_UI_TEXT("BrowserLayout", "Zoom In 5X"),
    VL_UI_TEXT("BrowserLayout", "Zoom In 10X")};
const char *const kYZoomEntries[7] = {
    VL_UI_TEXT("BrowserLayout", "Restore(1x)"),  VL_UI_TEXT("BrowserLayout", "Zoom In 1.2X"),
    VL_UI_TEXT("BrowserLayout", "Zoom In 1.5X"), VL_UI_TEXT("BrowserLayout", "Zoom In 2X"),
    VL_UI_TEXT("BrowserLayout", "Zoom In 4X"),   VL_UI_TEXT("BrowserLayout", "Zoom In 8X"),
    VL_UI_TEXT("BrowserLayout", "Zoom In 16X")};

int64_t xZoomSpan(int entry, int64_t wholeSpan) {
    static const double factors[7] = {10, 5, 2, 1, 0.5, 1.0 / 5, 1.0 / 10};
    // Zoom-out factors are capped at 1, so entries 0..3 all show the whole selection.
    const double f = std::min(factors[std::clamp(entry, 0, 6)], 1.0);
    // The span is at least one second: a 5000 ms selection at entry 6 gives 500, which is raised
    // to 1000; an hour at entry 6 gives 360000.
    return std::max<int64_t>(std::llround(static_cast<double>(wholeSpan) * f), 1000);
}

YZoomRange yZoomRange(double axisMin, double axisMax, double dataLo, double dataHi, double factor,
                      int divisions) {
    divisions = std::max(divisions, 1);
    // The test is written as a negation so that a NaN factor also takes the unzoomed axis.
    if (!(factor > 1))
        return {axisMin, axisMax, niceStep((axisMax - axisMin) / divisions)};
    const double span = (axisMax - axisMin) / factor;
    // For example, axis 0..100, factor 2 and data 20..40 give span 50, centre 30 and the range
    // 5..55.
    const double centre = dataLo <= dataHi ? (dataLo + dataHi) / 2 : (axisMin + axisMax) / 2;
    return {centre - span / 2, centre + span / 2, niceStep(span / divisions)};
}

float yZoomFactor(int entry) {
    static const float factors[7] = {1, 1.2f, 1.5f, 2, 4, 8, 16};
    return factors[std::clamp(entry, 0, 6)];
}

} // namespace vl
