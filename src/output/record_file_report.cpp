/*
 * Loads a record file, builds its table and statistics from it, and writes the report PDF from all
 * three.
 */
#include "output/record_file_report.h"

#include "model/record_file.h"
#include "model/record_table.h"
#include "output/recording_report.h"

#include <QFile>
#include <QFileInfo>

#include <ctime>
#include <memory>

namespace vl {

bool writeRecordFileReport(const QString &recordPath, const QString &pdfPath,
                           const StatisticsOptions &options) {
    auto buffer = std::make_unique<DownloadBuffer>();
    auto test = std::make_unique<RecordingData>();
    // A load that reports model 0 counts as unreadable, and then no PDF is written.
    if (loadRecordFile(QFile::encodeName(recordPath).toStdString(), *buffer, *test).model == 0)
        return false;
    const RecordTable table = buildRecordTable(*test, -1, -1);
    const RecordingStatistics stats = computeStatistics(*test, table, options);
    // The report gets the file name without its folder, fileSha256 of the record file, an empty
    // third field and the current time in seconds.
    ReportInfo info{QFileInfo(recordPath).fileName(), fileSha256(recordPath), QString(),
                    static_cast<int64_t>(std::time(nullptr))};
    return RecordingReport(*test, table, stats, info).writePdf(pdfPath);
}

} // namespace vl
