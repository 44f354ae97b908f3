// ventrolog-cli: the logger and record-file commands without the window.
#include "cli/cli_device.h"
#include "cli/cli_file.h"
#include "cli/cli_study.h"
#ifdef VENTROLOG_CLI_LIBRARY
#include "cli/cli_library.h"
#include "cli/cli_station.h"
#endif
#include "cli/cli_usage.h"
#include "model/file_io.h"
#ifdef VENTROLOG_CLI_PRINT
#include "cli/cli_print.h"
#endif

#include <iostream>
#include <string>
#include <vector>

// library and study are dispatched before the scan for --help, so `library --help` reaches its own
// command instead of this usage text.
int main(int argc, char **argv) {
    // Ctrl+C or a stop while a file is written leaves no hidden temporary beside it.
    vl::removeTemporariesOnSignal();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string command;
#ifdef VENTROLOG_CLI_LIBRARY
    if (!args.empty() && args[0] == "library")
        return runLibraryCommand(args);
#endif
    if (!args.empty() && args[0] == "study")
        return runStudyCommand(args);
    // The command is the first argument that does not start with '-'. A --help or --version before
    // it wins, and one after it is not seen here.
    for (const std::string &a : args) {
        if (a == "-h" || a == "--help") {
            std::cout << kCliUsage;
            return 0;
        }
        if (a == "--version") {
            std::cout << kCliVersion;
            return 0;
        }
        if (!a.empty() && a[0] != '-') {
            command = a;
            break;
        }
    }
    // File, print and report commands must be the first argument: "--yes info F" fails this test
    // and goes on to the device and usage checks.
    if (isFileCommand(command) && !args.empty() && args[0] == command)
        return runFileCommand(args);
#ifdef VENTROLOG_CLI_PRINT
    if (command == "print" && !args.empty() && args[0] == command)
        return runPrintCommand(args);
    if (command == "report" && !args.empty() && args[0] == command)
        return runReportCommand(args);
#endif
#ifdef VENTROLOG_CLI_LIBRARY
    // Station and logger commands may follow options, as in "--demo list", so the whole argument
    // list goes to them.
    if (command == "station")
        return runStationCommand(args);
#endif
    if (isDeviceCommand(command))
        return runDeviceCommand(args);
    // Falls through with exit 2, the same code as other usage errors.
    std::cerr << kCliUsage;
    return 2;
}
