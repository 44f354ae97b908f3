// The spreadsheet export: a real workbook with the sheets "Data Record" (the record list,
// numbers as numbers, times as date cells), "Parameters" (the parameter rows as texts) and, when statistics are
// given, "Summary" (the figures per channel, limits, MKT with its dH and the excursions).
#pragma once

#include "model/list_source.h"
#include "model/reading_trace.h"
#include "model/recording_statistics.h"

#include <string>

namespace vl {

// True when the export path names a workbook: it ends in ".xlsx" or ".xls", any case.
bool isWorkbookPath(const std::string &path);

// Writes the workbook; on failure returns false with a displayable message in error and
// leaves no file under the path (an earlier file of that name stays as it was).
bool exportWorkbook(const std::string &path, const ListSource &params, const ListSource &records,
                    std::string *error = nullptr, const RecordingStatistics *summary = nullptr);

// One sheet of numbers with one text column, under the same rules (the list's time column
// holds date cells).
bool exportSheetWorkbook(const std::string &path, const char *sheetName, const ListSource &rows,
                         int textColumn, std::string *error = nullptr);
// The live readings as the sheet "Readings": the time as date cells, the values as numbers.
inline bool exportTraceWorkbook(const std::string &path, const ReadingTrace &trace,
                                std::string *error = nullptr) {
    return exportSheetWorkbook(path, "Readings", TraceList(trace), 0, error);
}

} // namespace vl
