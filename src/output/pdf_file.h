// A PDF written the way every output is: into a unique temporary file beside the target,
// renamed into place only when the painter ended and every byte reached the disk.
#pragma once

#include <QPageLayout>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPrinter;

namespace vl {

struct PdfSetup {
    QPageLayout layout;
    int resolution = 300;
    QString title;
    QString creator = QStringLiteral("Ventrolog");
};

// job paints every page and returns the painter's end status. error (when given) gets the
// reason of a failure in the system's words.
bool writePdfFile(const QString &path, const PdfSetup &setup,
                  const std::function<bool(QPagedPaintDevice &)> &job, QString *error = nullptr);

// The page layout and resolution of a printer, for the same pages as a PDF.
PdfSetup pdfSetupOf(const QPrinter &printer);

} // namespace vl
