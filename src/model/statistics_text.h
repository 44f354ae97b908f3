// The texts of the summary statistics: the JSON of the command-line tool, the table that the
// Summary panel, the report and the command line show, and the excursion rows. Numbers are
// written without the locale, so a comma-decimal desktop reads the same as the files.
#pragma once

#include "model/record_table.h"
#include "model/recording_statistics.h"

#include <string>
#include <vector>

namespace vl {

// A value of a float channel at the precision it has (shortestDecimal of the float), so 21.3f
// prints as 21.3 and not 21.299999237. Integral values keep a ".0".
std::string statisticNumber(double value);

// Value text of channel ch in the list's decimals plus extraDecimals (for means and spreads).
std::string channelValueText(double value, int ch, int devType, const RecordingUnits &units,
                             int extraDecimals = 0);
// "H:MM:SS", hours unbounded, for durations.
std::string durationText(int64_t seconds);
// Time of a statistic as the record list writes it.
std::string statisticTimeText(int32_t t);

// {"samples": ..., "channels": [...]}: the command-line tool's --json output, one line.
std::string statisticsJson(const RecordingStatistics &stats);

// A table of texts: a header row and one row per channel or per excursion.
struct TextTable {
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
};
// Channel, Count, Min, Min Time, Max, Max Time, Mean, Stdev, MKT, Low, High, Below, Above, Excursions.
TextTable statisticsTable(const RecordingStatistics &stats, int devType, const RecordingUnits &units);
// Channel, Kind, Start, End, Samples, Duration, Peak; in channel order, each channel's by time.
TextTable excursionTable(const RecordingStatistics &stats, int devType, const RecordingUnits &units);
// The table in aligned columns, one line per row, for a terminal.
std::string alignedText(const TextTable &table);

} // namespace vl
