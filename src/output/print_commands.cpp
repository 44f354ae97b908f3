#include "output/print_commands.h"

#include "output/pdf_file.h"
#include "output/print_choice_dialog.h"
#include "output/record_printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace vl {

void applyPrintOrientation(RecordPrinter &renderer, QPrinter &printer) {
    printer.setPageOrientation(renderer.mode == PrintMode::DataList ? QPageLayout::Portrait
                                                                    : QPageLayout::Landscape);
}

QString printFailureText(const QPrinter &printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return QCoreApplication::translate("PrintCommands", "File:%1\nCan not be written!")
            .arg(QDir::toNativeSeparators(printer.outputFileName()));
    return QCoreApplication::translate("PrintCommands", "Printer:%1\nPrinting failed!")
        .arg(printer.printerName());
}

namespace {

// The print dialog leaves its page range on the printer, where the next preview or print
// would still find it.
void clearPageRange(QPrinter &printer) {
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
}

} // namespace

bool runPrintCommand(PrintCommand command, QWidget *owner, RecordPrinter &renderer, QPrinter &printer,
                     const PrintPrepare &prepare, const PrintFailure &failed) {
    PrintChoiceDialog choose(renderer.mode, command == PrintCommand::Preview, owner);
    if (choose.exec() != QDialog::Accepted)
        return false;
    renderer.mode = choose.choice();
    applyPrintOrientation(renderer, printer);
    clearPageRange(printer);

    auto render = [&](QPrinter *target) {
        if (prepare)
            prepare(renderer);
        return renderer.print(*target);
    };
    // A job that did not reach its printer or file. A PDF goes through the checked writer, so a
    // full disk or a refused name leaves no file and reports the failure.
    auto printed = [&] {
        bool ok;
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
            const int from = printer.fromPage(), to = printer.toPage();
            ok = writePdfFile(printer.outputFileName(), pdfSetupOf(printer), [&](QPagedPaintDevice &device) {
                if (prepare)
                    prepare(renderer);
                return renderer.printJob(device, from, to);
            });
        } else {
            ok = render(&printer);
        }
        if (!ok && failed)
            failed(printFailureText(printer));
        return ok;
    };
    switch (command) {
    case PrintCommand::Preview: {
        QPrintPreviewDialog preview(&printer, owner);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&](QPrinter *target) { render(target); });
        preview.exec();
        return true;
    }
    case PrintCommand::Print: {
        // The page range the dialog offers, for the printer as it stands; the job lays its pages
        // out again for whatever paper the user then picks.
        int pages = 1;
        if (prepare)
            prepare(renderer);
        if (renderer.beginPrinting(printer)) {
            pages = renderer.maxPage();
            renderer.endPrinting();
        }
        QPrintDialog dialog(&printer, owner);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setMinMax(1, pages);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        const bool ok = accepted && printed();
        clearPageRange(printer);
        return ok;
    }
    case PrintCommand::PrintDirect:
        return printed();
    }
    return false;
}

} // namespace vl
