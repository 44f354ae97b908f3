// ventrolog-cli: the logger and record-file commands without the window.
#include "cli_device.h"
#include "cli_file.h"
#ifdef VENTROLOG_CLI_LIBRARY
#include "cli_library.h"
#endif
#ifdef VENTROLOG_CLI_PRINT
#include "cli_print.h"
#endif

#include <iostream>
#include <string>
#include <vector>

namespace {

const char *kUsage =
    "usage: ventrolog-cli COMMAND [ARGS]\n"
    "\n"
    "Record files:\n"
    "  info FILE                         parameter rows of a record file\n"
    "  export FILE -o OUT.txt|.csv|.xlsx  samples and parameters; select with\n"
    "         [--days N | --months M | --from YYYY-MM-DD --to YYYY-MM-DD]\n"
    "  stats FILE [--json] [--mkt-dh KJ_PER_MOL]  summary statistics, MKT and alarm\n"
    "         excursions of the selection (same selection options as export)\n"
    "  print FILE --list|--trend -o OUT.pdf  the data list or the trend as a PDF\n"
    "  report FILE -o OUT.pdf            one-page test report with the verdict\n"
    "\n"
    "Record library (--library URL; see `ventrolog-cli library --help`):\n"
    "  library import DIR | list [--json] [--serial S] [--from D --to D] [--verdict ok|alarm]\n"
    "  library export SHA256|SERIAL... -o DIR | history [--serial S] | verify [DIR]\n"
    "\n"
    "Loggers ([--demo[=MODEL,...]] attaches emulated loggers; try --demo first):\n"
    "  list | status | params | set-time | stop | download -o FILE.QDRec [--yes]\n";

} // namespace

int main(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string command;
#ifdef VENTROLOG_CLI_LIBRARY
    if (!args.empty() && args[0] == "library")
        return runLibraryCommand(args);
#endif
    for (const std::string &a : args) {
        if (a == "-h" || a == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (!a.empty() && a[0] != '-') {
            command = a;
            break;
        }
    }
    if (isFileCommand(command) && !args.empty() && args[0] == command)
        return runFileCommand(args);
#ifdef VENTROLOG_CLI_PRINT
    if (command == "print" && !args.empty() && args[0] == command)
        return runPrintCommand(args);
    if (command == "report" && !args.empty() && args[0] == command)
        return runReportCommand(args);
#endif
    if (isDeviceCommand(command))
        return runDeviceCommand(args);
    std::cerr << kUsage;
    return 2;
}
