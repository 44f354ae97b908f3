// Fills a trend chart with a whole record table the way the Data View fills it, but with every
// sample in view: the chart that the printed trend and the test report draw.
#pragma once

#include "model/meter_param.h"
#include "model/record_table.h"

#include <cstdint>

namespace vl {

class TrendChart;

void fillWholeRecordingChart(TrendChart &chart, const RecordTable &table, const MeterParam &block);

} // namespace vl
