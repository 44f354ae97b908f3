#include "output/pdf_file.h"

#include "model/file_io.h"

#include <QFile>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace vl {
namespace {

// A write that reached the disk only in part (the disk filled up in the middle of it) is
// reported by Qt as a short count, not as an error; QSaveFile would still commit the file.
class CheckedSaveFile : public QSaveFile {
  public:
    using QSaveFile::QSaveFile;
    bool shortWrite = false;

  protected:
    qint64 writeData(const char *data, qint64 len) override {
        const qint64 n = QSaveFile::writeData(data, len);
        if (n != len)
            shortWrite = true;
        return n;
    }
};

} // namespace

bool writePdfFile(const QString &path, const PdfSetup &setup,
                  const std::function<bool(QPagedPaintDevice &)> &job, QString *error) {
    auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // A device node or a folder under the name would be replaced by the rename.
    if (const std::string refused = outputTargetError(QFile::encodeName(path).toStdString());
        !refused.empty())
        return failed(QString::fromStdString(refused));
    // QSaveFile keeps the first failed write and refuses to commit after it; commit flushes to
    // disk before the rename.
    CheckedSaveFile file(path);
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
    if (!painted || file.shortWrite) {
        file.cancelWriting();
        file.commit();
        return failed(painted ? QStringLiteral("the file was written only in part (the disk may be full)")
                              : QStringLiteral("the pages could not be drawn"));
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
