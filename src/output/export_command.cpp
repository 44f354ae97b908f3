#include "output/export_command.h"

#include "model/text_export.h"
#include "output/print_layout.h"
#include "output/workbook_export.h"

namespace vl {
namespace {

std::string trimmed(const std::string &s) {
    const char *space = " \t\r\n\f\v";
    const size_t first = s.find_first_not_of(space);
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

} // namespace

ExportKind exportKind(const std::string &path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot <= nameStart)
        return ExportKind::None;
    return isWorkbookPath(path) ? ExportKind::Workbook : ExportKind::Text;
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

    bool ok = false;
    switch (exportKind(exportPath)) {
    case ExportKind::None:
        return ExportResult::NoExtension;
    case ExportKind::Workbook: {
        std::string error;
        ok = exportWorkbook(exportPath, *request.params, *request.records, &error, request.summary);
        if (!ok && !error.empty())
            ui.showWarning(error);
        break;
    }
    case ExportKind::Text:
        ok = exportText(exportPath, *request.params, *request.records);
        break;
    }
    if (ok) {
        ui.showInformation(exportSuccessText(exportPath));
        return ExportResult::Exported;
    }
    ui.showWarning(exportFailureText(exportPath));
    return ExportResult::Failed;
}

} // namespace vl
