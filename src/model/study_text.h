// The texts of a mapping study's results: the command-line tool's JSON, and the tables and
// summary lines it prints. Numbers are written without the locale.
#pragma once

#include "model/mapping_study.h"
#include "model/statistics_text.h"
#include "model/study_file.h"

#include <optional>
#include <string>

namespace vl {

// Decimals a study's values take beyond the record list's for the channel: as many as its
// members' offsets need.
int studyExtraDecimals(const StudyDefinition &definition, const LoadedStudy &loaded);

// One JSON document (one line) with the results' names: positions, hot_spot, cold_spot,
// warmest_mean, coldest_mean, spread, verdict, events. Times as the CSV export writes them,
// null for absent values, numbers as the shortest decimal of their float.
std::string studyResultsJson(const StudyDefinition &definition, const LoadedStudy &loaded,
                             const StudyResults &results);

// The summary's figures as text, for a window to put into its own words: numbers in the
// record list's decimals, times as the CSV export writes them.
struct StudySpotText {
    std::string position, value;
    std::string time; // empty for a mean
};
struct StudySummaryFields {
    std::string channel, unit, low, high, from, to;
    std::optional<StudySpotText> hot, cold, warmest, coldest;
    std::string spreadMax, spreadMaxTime, spreadMean; // spreadMaxTime empty without a spread
};
StudySummaryFields studySummaryFields(const StudyDefinition &definition, const LoadedStudy &loaded,
                                      const StudyResults &results);

// Name, window, verdict, spots and spread, one "Key: value" line each.
std::string studySummaryText(const StudyDefinition &definition, const LoadedStudy &loaded,
                             const StudyResults &results);
// Position, Row, Column, Level, Offset, Count, Min, Min Time, Max, Max Time, Mean, Stdev, MKT,
// Below, Above, Excursions; one row per member.
TextTable studyPositionTable(const StudyDefinition &definition, const LoadedStudy &loaded,
                             const StudyResults &results);
// Event, Time, Position, Leaves, Returns; one row per event and position.
TextTable studyEventTable(const StudyDefinition &definition, const StudyResults &results);

} // namespace vl
