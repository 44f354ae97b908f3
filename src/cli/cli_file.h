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
    std::string library; // --library URL; empty: the library commands' choice
    vl::BrowseRequest request;
    bool json = false;
    double mktActivationEnergy = vl::kDefaultMktActivationEnergy;
};
struct SelectionOptions {
    bool output = false;  // -o OUT
    bool json = false;    // --json
    bool mktDh = false;   // --mkt-dh KJ_PER_MOL
    bool library = false; // --library URL
};
// Parses args[1..]: FILE, the browse options (--days, --months, --from/--to) and the allowed
// options. Returns 0, or the exit code of usage(message) for the first bad one.
int parseSelectionArgs(const std::vector<std::string> &args, SelectionArgs &sel, SelectionOptions allowed,
                       const std::function<int(const std::string &)> &usage);

// "--library URL" or "--library=URL" at args[i], the library a command records its event in.
enum class LibraryOption { Absent, Taken, MissingUrl };
// Taken: url holds the URL and i is on the last word used.
LibraryOption takeLibraryOption(const std::vector<std::string> &args, size_t &i, std::string &url);

// A copy of a test a command wrote, for the library's record of it.
enum class WrittenCopy { Export, Report, PrintList, PrintTrend };
// Records that `written` holds a copy of the test in recordPath, in the library libraryUrl
// names (empty: $VENTROLOG_LIBRARY, the setting, the default file). A library that cannot
// take it is a warning on stderr, never a failure of the command; a build without the library
// records nothing.
void recordWrittenCopy(const std::string &libraryUrl, WrittenCopy what, const std::string &recordPath,
                       const std::string &written);
