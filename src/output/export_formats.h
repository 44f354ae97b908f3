// The export formats, one row each: the file extension that selects it, the save dialog's
// filter text and the writer. The window's Export and the command-line tool's export read the
// same table, so both offer the same formats under the same names.
#pragma once

#include "model/list_source.h"
#include "model/recording_statistics.h"

#include <span>
#include <string>

namespace vl {

// What every writer is given; summary is optional (the workbook's "Summary" sheet).
struct ExportInput {
    const ListSource *params = nullptr;
    const ListSource *records = nullptr;
    const RecordingStatistics *summary = nullptr;
};

struct ExportFormat {
    const char *extension; // lower case, without the dot
    const char *filter;    // "Excel File(*.xlsx)": the window shows it translated
    // Writes the whole file or nothing; error (when given) gets a reason the writer knows.
    bool (*write)(const std::string &path, const ExportInput &input, std::string *error);
};

// The formats, the default (the workbook) first.
std::span<const ExportFormat> exportFormats();
// The format a name's extension selects, any case; ".xls" names the workbook too. Null for
// any other name.
const ExportFormat *exportFormatFor(const std::string &path);
// The lower-case extension of the name (after its last dot), or empty.
std::string exportExtension(const std::string &path);
// "txt, csv or xlsx"-style list of the extensions, for messages.
std::string exportExtensionList();

} // namespace vl
