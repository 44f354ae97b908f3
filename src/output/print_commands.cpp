#include "print_commands.h"

#include "print_choice_dialog.h"
#include "record_printer.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace vl {

void applyPrintOrientation(RecordPrinter &renderer, QPrinter &printer) {
    printer.setPageOrientation(renderer.mode == PrintMode::DataList ? QPageLayout::Portrait
                                                                    : QPageLayout::Landscape);
}

bool runPrintCommand(PrintCommand command, QWidget *owner, RecordPrinter &renderer, QPrinter &printer,
                     const PrintPrepare &prepare) {
    PrintChoiceDialog choose(renderer.mode, command == PrintCommand::Preview, owner);
    if (choose.exec() != QDialog::Accepted)
        return false;
    renderer.mode = choose.choice();
    applyPrintOrientation(renderer, printer);

    auto render = [&](QPrinter *target) {
        if (prepare)
            prepare(renderer);
        renderer.print(*target);
    };
    switch (command) {
    case PrintCommand::Preview: {
        QPrintPreviewDialog preview(&printer, owner);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, render);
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
        if (dialog.exec() != QDialog::Accepted)
            return false;
        render(&printer);
        return true;
    }
    case PrintCommand::PrintDirect:
        render(&printer);
        return true;
    }
    return false;
}

} // namespace vl
