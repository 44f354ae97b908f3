#pragma once

#include <string>
#include <vector>

// `print FILE --list|--trend -o OUT.pdf`: the data list or the trend of a record file as a
// PDF, through the printout of the Data View. Returns the exit code.
int runPrintCommand(const std::vector<std::string> &args);

// `report FILE -o OUT.pdf [selection] [--mkt-dh KJ]`: the test report of a selection as a PDF.
int runReportCommand(const std::vector<std::string> &args);
