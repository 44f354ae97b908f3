// The one place a record table becomes series on a series chart: channel i is series i on value
// axis i, with the channel's name, unit, colour (and its colour on paper), read-out digits and
// alarm lines, and axes that hold every sample. The Data View, the printed trend and the test
// report all start from it, so that the screen and paper show the same curves.
#pragma once

#include "controls/chart_theme.h"
#include "model/meter_param.h"
#include "model/record_table.h"

#include <QFont>
#include <QRect>

#include <array>

class QPainter;

namespace vl {

class SeriesChartModel;

// What the chart was given beyond its series: each channel's range at 1x.
struct RecordingChartFill {
    std::array<float, kChannelCount> axisMin{}, axisMax{};
};

// Replaces the model's series and axes with the table's channels and shows the whole test. Only
// the model's channels are visible; the axes are fixed to the 1x ranges, widened to hold every
// sample (a dew point of a dry cold room). A table without rows leaves the series empty.
RecordingChartFill fillRecordingChart(SeriesChartModel &m, const RecordTable &table, const MeterParam &block,
                                      ChartTheme theme);

// Curve colours of the channels on a theme; paper keeps the light theme's.
void applyRecordingTheme(SeriesChartModel &m, ChartTheme theme);

// Every visible curve on a labelled scale. Curves of one unit and one 1x range share a scale;
// up to two scales share one pane (left and right), more get a pane each. With multiPane every
// visible channel has a pane of its own. Panes run top to bottom in channel order.
void arrangeRecordingPanes(SeriesChartModel &m, const RecordingChartFill &fill, bool multiPane);

// Paints the chart on paper (a page, the preview, a PDF) into rect, in the painter's current
// coordinates: the light colours, a white page, a legend of every curve and alarm line under it.
// The font's point size and the pens keep the screen's look at the device's resolution.
void paintChartOnPaper(QPainter &p, const QRect &rect, const SeriesChartModel &m, const QFont &font);

} // namespace vl
