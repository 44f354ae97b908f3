// The Data View's print, direct print and preview commands: ask list or trend, turn the
// printer to portrait for the list and landscape for the trend, then print or preview
// through the renderer.
#pragma once

#include <functional>

class QPrinter;
class QWidget;

namespace vl {

class RecordPrinter;

enum class PrintCommand { Print = 57607, PrintDirect = 57608, Preview = 57609 };

// Called before each rendering of the job (a preview renders again when its page setup
// changes): the owner fills infoLine1, hasChart and footerText there.
using PrintPrepare = std::function<void(RecordPrinter &)>;

// Runs one command with the application's printer (whose orientation the choice changes and
// keeps). Returns true when something was printed or previewed, false on Cancel.
bool runPrintCommand(PrintCommand command, QWidget *owner, RecordPrinter &renderer, QPrinter &printer,
                     const PrintPrepare &prepare);

// The orientation a choice prints in; applied to the printer.
void applyPrintOrientation(RecordPrinter &renderer, QPrinter &printer);

} // namespace vl
