#pragma once

#include "model/browse_span.h"
#include "model/recording_statistics.h"

#include <functional>
#include <string>
#include <vector>

// Record-file commands of the command-line tool (info, export, stats). Returns the exit code.
int runFileCommand(const std::vector<std::string> &args);
bool isFileCommand(const std::string &name);

// The record file and the selection options shared by the commands that read a selection.
struct SelectionArgs {
    std::string file, out;
    vl::BrowseRequest request;
    bool json = false;
    double mktActivationEnergy = vl::kDefaultMktActivationEnergy;
};
struct SelectionOptions {
    bool output = false; // -o OUT
    bool json = false;   // --json
    bool mktDh = false;  // --mkt-dh KJ_PER_MOL
};
// Parses args[1..]: FILE, the browse options (--days, --months, --from/--to) and the allowed
// options. Returns 0, or the exit code of usage(message) for the first bad one.
int parseSelectionArgs(const std::vector<std::string> &args, SelectionArgs &sel, SelectionOptions allowed,
                       const std::function<int(const std::string &)> &usage);
