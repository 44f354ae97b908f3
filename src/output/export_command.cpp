/*
 * Runs the export command: it checks the request, proposes or reuses the view's export path, asks
 * ExportUi for the final name, picks a writer by the name's extension and reports the outcome
 * through ExportUi's messages. The trimmed answer is written back into the view's field before the
 * write, so a rejected or failed export still proposes the same name next time.
 */
#include "output/export_command.h"

#include "output/print_layout.h"

namespace vl {
namespace {

// Strips leading and trailing whitespace; an empty or all-whitespace string gives an empty one.
std::string trimmed(const std::string &s) {
    const char *space = " \t\r\n\f\v";
    const size_t first = s.find_first_not_of(space);
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

} // namespace

const ExportFormat *exportFormatOf(const std::string &path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    // Only a dot inside the last path part counts: run, dir.v/run and .hidden all give null.
    if (dot == std::string::npos || dot <= nameStart)
        return nullptr;
    // A name of no known type has always been exported as text.
    if (const ExportFormat *f = exportFormatFor(path))
        return f;
    // A name such as /data/run.log has an extension but no format of its own, so it gets the txt
    // row.
    for (const ExportFormat &f : exportFormats())
        if (std::string_view(f.extension) == "txt")
            return &f;
    return nullptr;
}

std::string proposedExportPath(const std::string &dataFolder, const std::string &recordPath) {
    return dataFolder + "/" + fileTitle(recordPath) + "." + kExportDefaultExtension;
}

std::string exportSuccessText(const std::string &path) {
    return "File:" + path + "\nSuccessfully Exported.";
}
std::string exportFailureText(const std::string &path) {
    return "File:" + path + "\nExport Failed!";
}

ExportResult runExport(const ExportRequest &request, ExportUi &ui) {
    if (!request.recordLoaded || !request.exportPath || !request.params || !request.records)
        return ExportResult::NotLoaded;
    std::string &exportPath = *request.exportPath;
    if (exportPath.empty())
        exportPath = proposedExportPath(request.dataFolder, request.recordPath);
    const std::optional<std::string> chosen = ui.askSavePath(exportPath);
    if (!chosen)
        return ExportResult::Cancelled;
    exportPath = trimmed(*chosen);

    const ExportFormat *format = exportFormatOf(exportPath);
    if (!format)
        return ExportResult::NoExtension;
    std::string error;
    const bool ok =
        format->write(exportPath, ExportInput{request.params, request.records, request.summary}, &error);
    // The writer's own reason comes first when it has one.
    if (!ok && !error.empty())
        ui.showWarning(error);
    // A failure with a reason shows two warnings: the writer's reason first, then the generic
    // failure text.
    if (ok) {
        ui.showInformation(exportSuccessText(exportPath));
        return ExportResult::Exported;
    }
    ui.showWarning(exportFailureText(exportPath));
    return ExportResult::Failed;
}

} // namespace vl
