/*
 * Colour arithmetic for the trend charts, on colours packed 0xBBGGRR. The theme, channel and trace
 * tables hand back fixed colours by index, with 0 outside 0..7. contrastRatio and readableOn share
 * the luminance helper, and readableOn steps a colour until contrastRatio reaches 3:1.
 * coloursApart compares two colours in CIELAB, built through the sRGB decoder.
 */
#include "controls/chart_theme.h"

#include <algorithm>
#include <cmath>

namespace vl {

namespace {

// Red goes in the low byte, green in the middle and blue in the high byte, the order every
// function here unpacks.
constexpr uint32_t rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r | (g << 8) | (b << 16));
}

constexpr int kChannels = 8;

// Decodes an 8-bit sRGB channel to linear light in 0..1; the lower branch is the straight segment
// near black.
double linear(int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Relative luminance as the contrast rule defines it.
double luminance(uint32_t bgr) {
    auto lin = [](int c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // Weights linear red, green and blue by their share of brightness: 0x000000 gives 0 and
    // 0xFFFFFF gives 1.
    return 0.2126 * lin(bgr & 0xFF) + 0.7152 * lin((bgr >> 8) & 0xFF) + 0.0722 * lin((bgr >> 16) & 0xFF);
}

struct Lab {
    double l, a, b;
};

// Linear sRGB goes to XYZ, with x and z divided by the white point's, then to L*, a*, b*; f turns
// into a straight line below the 0.008856 cut.
Lab toLab(uint32_t bgr) {
    const double r = linear(bgr & 0xFF), g = linear((bgr >> 8) & 0xFF), b = linear((bgr >> 16) & 0xFF);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

} // namespace

// Light gets a white plot with a grey grid; any other theme value gets the black plot.
ChartColours chartColours(ChartTheme theme) {
    if (theme == ChartTheme::Light)
        return {0xFFFFFF, 0x707070};
    return {0x000000, 0xC0C0C0};
}

uint32_t channelColour(int channel) {
    // The dew point, the sound level and the flow have their own hues: beside the temperature's
    // dark blue and the pressure's green, their old blue, navy and olive read as the same curve.
    static const uint32_t colours[kChannels] = {rgb(25, 28, 150),   rgb(255, 128, 0), rgb(230, 0, 230),
                                                rgb(0, 128, 0),     rgb(0, 255, 0),   rgb(0, 200, 255),
                                                rgb(255, 255, 255), rgb(0, 128, 0)};
    return channel >= 0 && channel < kChannels ? colours[channel] : 0;
}

uint32_t channelColour(int channel, ChartTheme theme) {
    if (theme != ChartTheme::Light)
        return channelColour(channel);
    // Bright green, white and olive vanish on white; each channel keeps a hue of its own.
    static const uint32_t light[kChannels] = {rgb(25, 28, 150), rgb(220, 100, 0), rgb(200, 0, 200),
                                              rgb(0, 128, 0),   rgb(0, 127, 127), rgb(0, 110, 220),
                                              rgb(130, 40, 0),  rgb(0, 110, 30)};
    return channel >= 0 && channel < kChannels ? light[channel] : 0;
}

uint32_t traceColour(int trace) {
    // Red and blue read on both themes; green and grey are lightened on black.
    static const uint32_t colours[kChannels] = {0x0000D0, 0x008000, 0xD00000, 0x0080FF,
                                                0x808000, 0xC000C0, 0x004080, 0x404040};
    return trace >= 0 && trace < kChannels ? colours[trace] : 0;
}

double contrastRatio(uint32_t a, uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 added to both sides keeps black from dividing by zero: white on black gives 1.05 /
    // 0.05 = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

uint32_t readableOn(uint32_t colour, uint32_t background) {
    const bool darkBackground = luminance(background) < 0.18;
    uint32_t c = colour;
    // At most 20 steps, so the result can still fall short of 3:1.
    for (int i = 0; i < 20 && contrastRatio(c, background) < 3.0; ++i) {
        int ch[3] = {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                     static_cast<int>((c >> 16) & 0xFF)};
        for (int &v : ch)
            v = darkBackground ? v + (255 - v) / 4 + 1 : v * 3 / 4;
        c = static_cast<uint32_t>(std::min(ch[0], 255) | (std::min(ch[1], 255) << 8) |
                                  (std::min(ch[2], 255) << 16));
    }
    return c;
}

bool coloursApart(uint32_t a, uint32_t b) {
    const Lab p = toLab(a), q = toLab(b);
    const double dl = p.l - q.l, da = p.a - q.a, db = p.b - q.b;
    if (std::sqrt(dl * dl + da * da + db * db) < 30)
        return false;
    constexpr double kPi = 3.14159265358979323846;
    // Hue is the angle of (a*, b*), and the difference is folded into 0..180 degrees: -170 and 170
    // count as 20 apart.
    double dh = std::fabs(std::atan2(p.b, p.a) - std::atan2(q.b, q.a)) * 180 / kPi;
    dh = std::min(dh, 360 - dh);
    return dh >= 40 || std::fabs(dl) >= 25;
}

} // namespace vl
