// "&Export...": the proposed path, the save dialog, the extension rule and the messages,
// around the writers of the export table. Plain C++; the dialogs come through ExportUi so the
// Data View supplies Qt's and tests supply their own.
#pragma once

#include "model/list_source.h"
#include "model/recording_statistics.h"
#include "output/export_formats.h"

#include <optional>
#include <string>

namespace vl {

inline constexpr const char *kExportDefaultExtension = "xlsx";

class ExportUi {
  public:
    virtual ~ExportUi() = default;
    // The save dialog with the proposed path; nothing on Cancel. Asks before overwriting.
    virtual std::optional<std::string> askSavePath(const std::string &proposed) = 0;
    virtual void showInformation(const std::string &text) = 0;
    virtual void showWarning(const std::string &text) = 0;
};

// A file name without an extension (no dot, or only a leading one) gets nothing; a name of
// the export table gets its format ("xls" the workbook); every other name the text file.
const ExportFormat *exportFormatOf(const std::string &path);

// "%s/%s.%s" with the data folder, the title of the record file and "xlsx".
std::string proposedExportPath(const std::string &dataFolder, const std::string &recordPath);

// "File:%s\nSuccessfully Exported." and "File:%s\nExport Failed!"
std::string exportSuccessText(const std::string &path);
std::string exportFailureText(const std::string &path);

// What the Data View hands the command.
struct ExportRequest {
    std::string *exportPath = nullptr; // the view's field: proposed when empty, kept afterwards
    std::string dataFolder;
    std::string recordPath;
    bool recordLoaded = false;
    const ListSource *params = nullptr;
    const ListSource *records = nullptr;
    const RecordingStatistics *summary = nullptr; // the workbook's "Summary" sheet when set
};

enum class ExportResult { NotLoaded, Cancelled, NoExtension, Exported, Failed };

ExportResult runExport(const ExportRequest &request, ExportUi &ui);

} // namespace vl
