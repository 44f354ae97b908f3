// The test report of a whole record file, as hands-free downloads and the download station
// write it beside the file they saved.
#pragma once

#include "model/recording_statistics.h"

#include <QString>

namespace vl {

// False when the file cannot be read or the PDF not written. Needs a QApplication.
bool writeRecordFileReport(const QString &recordPath, const QString &pdfPath,
                           const StatisticsOptions &options = {});

} // namespace vl
