// Colours of the trend charts: the two plot themes, the curve colour of each record channel
// and of each live trace, and the colour arithmetic that keeps curves readable and apart. Kept
// free of widgets so that the rules are checked on their own.
#pragma once

#include <cstdint>

namespace vl {

// Chart themes: the dark plot the logger software always had, and a light one (white plot,
// dark grid, curve colours that keep their contrast on white) that printing uses too.
enum class ChartTheme { Dark = 0, Light = 1 };
struct ChartColours {
    uint32_t plot, grid; // 0xBBGGRR
};
ChartColours chartColours(ChartTheme theme);

// Curve colour (0xBBGGRR) of a record channel 0..7 on the dark theme, and on a theme.
uint32_t channelColour(int channel);
uint32_t channelColour(int channel, ChartTheme theme);
// Curve colour of the live trend's trace i (0..7), before it is made readable on the plot.
uint32_t traceColour(int trace);

// Contrast ratio of two colours (1..21), by the relative luminance of sRGB.
double contrastRatio(uint32_t a, uint32_t b);
// The colour, darkened (or lightened on a dark background) until it reads on the background
// with a contrast of at least 3:1.
uint32_t readableOn(uint32_t colour, uint32_t background);
// Whether two curve colours tell apart at a glance: far enough in CIELAB, and in hue or in
// lightness (two blues of nearly the same hue and lightness read as one curve).
bool coloursApart(uint32_t a, uint32_t b);

} // namespace vl
