#include "output/pdf_file.h"

#include "model/file_io.h"

#include <QFile>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace vl {

bool writePdfFile(const QString &path, const PdfSetup &setup,
                  const std::function<bool(QPagedPaintDevice &)> &job, QString *error) {
    auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // A device node or a folder under the name would be replaced by the rename.
    if (const std::string refused = outputTargetError(QFile::encodeName(path).toStdString()); !refused.empty())
        return failed(QString::fromStdString(refused));
    // QSaveFile keeps the first failed write and refuses to commit after it; commit flushes to
    // disk before the rename.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    bool painted;
    {
        QPdfWriter writer(&file);
        writer.setResolution(setup.resolution);
        writer.setPageLayout(setup.layout);
        if (!setup.title.isEmpty())
            writer.setTitle(setup.title);
        writer.setCreator(setup.creator);
        painted = job(writer);
    }
    if (!painted) {
        file.cancelWriting();
        file.commit();
        return failed(QStringLiteral("the pages could not be drawn"));
    }
    if (!file.commit())
        return failed(file.errorString());
    return true;
}

PdfSetup pdfSetupOf(const QPrinter &printer) {
    PdfSetup s;
    s.layout = printer.pageLayout();
    s.resolution = printer.resolution();
    s.title = printer.docName();
    return s;
}

} // namespace vl
