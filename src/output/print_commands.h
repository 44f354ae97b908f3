// The Data View's print, direct print and preview commands: ask list or trend, turn the
// printer to portrait for the list and landscape for the trend, then print or preview
// through the renderer.
#pragma once

#include "controls/print_command.h"

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace vl {

class RecordPrinter;

// Called before each rendering of the job (a preview renders again when its page setup
// changes): the owner fills infoLine1, hasChart and footerText there.
using PrintPrepare = std::function<void(RecordPrinter &)>;

// Told the message to show when a job could not be written (a refused file, a full disk).
using PrintFailure = std::function<void(const QString &message)>;

// Runs one command with the application's printer (whose orientation the choice changes and
// keeps). Returns true when something was printed or previewed, false on Cancel or failure.
// A page range chosen in the print dialog applies to that one job.
bool runPrintCommand(PrintCommand command, QWidget *owner, RecordPrinter &renderer, QPrinter &printer,
                     const PrintPrepare &prepare, const PrintFailure &failed = nullptr);

// "File:<path>\nCan not be written!" for a PDF printer, else the printer's name.
QString printFailureText(const QPrinter &printer);

// The orientation a choice prints in; applied to the printer.
void applyPrintOrientation(RecordPrinter &renderer, QPrinter &printer);

} // namespace vl
