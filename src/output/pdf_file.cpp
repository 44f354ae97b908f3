/*
 * Writes a PDF through QPdfWriter into an OutputFile while the caller's job paints the pages. The
 * bytes pass through a private QIODevice that forwards them to the file and latches the first
 * failure. The file is committed only when the job succeeded and every write went through;
 * otherwise it is discarded and error gets the reason. pdfSetupOf copies a QPrinter's layout,
 * resolution and document name for this.
 */
#include "output/pdf_file.h"

#include "model/file_io.h"

#include <QFile>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QPrinter>

namespace vl {
namespace {

// The PDF writer's bytes into an OutputFile: the temporary beside the name, renamed onto it,
// so a symbolic link under the name is replaced and never followed. The first failed write
// is kept and fails every later one.
class OutputFileDevice : public QIODevice {
  public:
    explicit OutputFileDevice(OutputFile &file) : file_(file) {}
    bool failed = false;

  protected:
    // Write-only: any read fails.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override {
        if (failed || !file_.write(data, static_cast<size_t>(len))) {
            failed = true;
            return -1;
        }
        return len;
    }

  private:
    OutputFile &file_;
};

} // namespace

bool writePdfFile(const QString &path, const PdfSetup &setup,
                  const std::function<bool(QPagedPaintDevice &)> &job, QString *error) {
    auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    OutputFile file;
    if (!file.open(QFile::encodeName(path).toStdString()))
        return failed(QString::fromLocal8Bit(file.error().c_str()));
    OutputFileDevice device(file);
    device.open(QIODevice::WriteOnly);
    bool painted;
    {
        // The writer lives in this inner scope so it is destroyed before the device is closed and
        // its failure flag is read.
        QPdfWriter writer(&device);
        writer.setResolution(setup.resolution);
        writer.setPageLayout(setup.layout);
        if (!setup.title.isEmpty())
            writer.setTitle(setup.title);
        writer.setCreator(setup.creator);
        painted = job(writer);
    }
    device.close();
    if (!painted || device.failed) {
        // A drawing failure is reported first; a failed write with no file error is taken as a
        // short write.
        const QString why = !painted ? QStringLiteral("the pages could not be drawn")
                            : file.error().empty()
                                ? QStringLiteral("the file was written only in part (the disk may be full)")
                                : QString::fromLocal8Bit(file.error().c_str());
        file.discard();
        return failed(why);
    }
    // Only commit replaces the target name; a failed commit reports the file's error.
    if (!file.commit())
        return failed(QString::fromLocal8Bit(file.error().c_str()));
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
