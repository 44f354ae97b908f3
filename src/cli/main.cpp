// ventrolog-cli: the logger and record-file commands without the window.
#include "cli_device.h"
#include "cli_file.h"
#ifdef VENTROLOG_CLI_PRINT
#include "cli_print.h"
#endif

#include <iostream>
#include <string>
#include <vector>

namespace {

const char *kUsage = "usage: ventrolog-cli COMMAND [ARGS]\n"
                     "\n"
                     "Record files:\n"
                     "  info FILE                         parameter rows of a record file\n"
                     "  export FILE -o OUT.txt|.csv|.xlsx  samples and parameters; select with\n"
                     "         [--days N | --months M | --from YYYY-MM-DD --to YYYY-MM-DD]\n"
                     "  print FILE --list|--trend -o OUT.pdf  the data list or the trend as a PDF\n"
                     "\n"
                     "Loggers ([--demo[=MODEL,...]] attaches emulated loggers; try --demo first):\n"
                     "  list | status | params | set-time | stop | download -o FILE.QDRec [--yes]\n"
                     "  watch [--interval S] [--count N] [-o FILE.csv]   live readings until Ctrl+C\n";

} // namespace

int main(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string command;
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
#endif
    if (isDeviceCommand(command))
        return runDeviceCommand(args);
    std::cerr << kUsage;
    return 2;
}
