/*
 * Holds the export format table and the name-to-format lookup: each row pairs a lower-case
 * extension and a translatable filter text with a writer. The workbook writer also gets the
 * optional summary, the text writer the params and records, and the CSV writer only the records'
 * CSV, written through an atomic file write.
 */
#include "output/export_formats.h"

#include "model/file_io.h"
#include "model/text_export.h"
#include "model/ui_text.h"
#include "output/workbook_export.h"

#include <cctype>

namespace vl {
namespace {

bool writeWorkbookExport(const std::string &path, const ExportInput &in, std::string *error) {
    return exportWorkbook(path, *in.params, *in.records, error, in.summary);
}

bool writeTextExport(const std::string &path, const ExportInput &in, std::string *error) {
    return exportText(path, *in.params, *in.records, error);
}

bool writeCsvExport(const std::string &path, const ExportInput &in, std::string *error) {
    const std::string csv = listCsv(*in.records);
    return writeFileAtomic(path, csv.data(), csv.size(), error);
}

const ExportFormat kFormats[] = {
    {"xlsx", VL_UI_TEXT("ExportDialogs", "Excel File(*.xlsx)"), writeWorkbookExport},
    {"txt", VL_UI_TEXT("ExportDialogs", "Text File(*.txt)"), writeTextExport},
    {"csv", VL_UI_TEXT("ExportDialogs", "CSV File(*.csv)"), writeCsvExport},
};

} // namespace

std::span<const ExportFormat> exportFormats() {
    return kFormats;
}

std::string exportExtension(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // Only '/' counts as a separator here: a dot before the last slash, as in dir.v/run, gives no
    // extension; the rest is lower-cased, so RUN.TXT gives txt.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot + 1);
    for (char &c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

const ExportFormat *exportFormatFor(const std::string &path) {
    std::string ext = exportExtension(path);
    // xls is folded into xlsx, so run.xls selects the workbook writer.
    if (ext == "xls")
        ext = "xlsx";
    for (const ExportFormat &f : kFormats)
        if (ext == f.extension)
            return &f;
    return nullptr;
}

std::string exportExtensionList() {
    std::string out;
    const size_t n = std::size(kFormats);
    for (size_t i = 0; i < n; ++i) {
        // Items are joined by commas and the last by or: the three rows give ".xlsx, .txt or
        // .csv".
        if (i)
            out += i + 1 == n ? " or " : ", ";
        out += std::string(".") + kFormats[i].extension;
    }
    return out;
}

} // namespace vl
