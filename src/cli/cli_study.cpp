/*
 * Dispatches the study subcommands and does the shared work of loading a mapping study.
 * runStudyCommand takes --library URL from anywhere in the arguments, then sends the first
 * remaining word to stats, demo, report or the library-store commands, the last two only in builds
 * with printing or the record library. loadCliStudy reads and parses the study file, opens the
 * library only when a member is named by hash, loads the members relative to the study file's
 * folder and computes the results, which runStats prints as text or JSON. Usage errors end with
 * exit code 2, other failures with 1.
 */
#include "cli/cli_study.h"

#include "device/demo_cold_room.h"
#include "model/file_io.h"
#include "model/mapping_study.h"
#include "model/statistics_text.h"
#include "model/study_file.h"
#include "model/study_text.h"
#include "model/utf.h"
#ifdef VENTROLOG_CLI_LIBRARY
#include "cli/cli_study_store.h"
#endif

#include <charconv>
#include <cmath>
#include <ctime>
#include <iostream>

namespace {

// The study commands' own usage text; --help prints it on stdout, usage errors print it on stderr.
const char *kStudyUsage =
    "usage: ventrolog-cli study COMMAND [--library URL]\n"
    "  stats STUDY.json [--json] [--mkt-dh KJ_PER_MOL]  the study's results: per position,\n"
    "                                      hot and cold spots, spread, verdict, events\n"
    "  report STUDY.json -o OUT.pdf [--mkt-dh KJ_PER_MOL]  the study's report as a PDF:\n"
    "                                      results, curves, colour maps, events, members\n"
    "  save STUDY.json                     store the study in the library, archiving its files\n"
    "  list [--json]                       the studies stored in the library\n"
    "  export NAME -o STUDY.json           write a stored study's definition\n"
    "  demo DIR                            write a demo cold room's study and its loggers'\n"
    "                                      record files into DIR, for trying the others on\n"
    "A study file names its members by \"file\" (relative to the study file) or by the\n"
    "\"sha256\" of an archived test; see ventrolog-cli(1).\n";

// An empty reason prints only the usage text, as when study is given no command.
int usage(const std::string &why) {
    if (!why.empty())
        std::cerr << "ventrolog-cli: " << why << "\n";
    std::cerr << kStudyUsage;
    return 2;
}

// Runtime failures give exit code 1, apart from the usage errors' 2.
int fail(const std::string &why) {
    // Names and labels from the study file stay within the message's line.
    std::cerr << "ventrolog-cli: " << vl::lineSafeText(why) << "\n";
    return 1;
}

// Accepts only a whole, finite number: "300" passes, "300kJ" stops early at 'k' and fails, and
// "inf" parses but fails isfinite. from_chars ignores the locale, so '.' is the decimal point.
bool parseNumber(const std::string &s, double &out) {
    const char *end = s.data() + s.size();
    const auto r = std::from_chars(s.data(), end, out);
    return !s.empty() && r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

// Splits on '/' only: "a/b/s.json" gives "a/b", "/s.json" gives "/", and "s.json" gives ".".
std::string folderOf(const std::string &path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

// Lets the study report command share this usage text and exit code.
int studyUsage(const std::string &why) {
    return usage(why);
}

int loadCliStudy(const std::string &file, const std::string &url, double mktActivationEnergy,
                 LoadedCliStudy &out) {
    std::string text, why;
    // The file is read with the input file limit; any reading failure ends here with exit code 1.
    if (!vl::readInputFile(file, vl::kInputFileLimit, text, why))
        return fail("cannot open the study file " + file + ": " + why);
    const vl::StudyDefinitionRead read = vl::parseStudyDefinition(text);
    if (!read.ok())
        return fail(file + ": " + read.error);
    out.definition = read.definition;
    // Members named by "file" are loaded relative to this folder.
    out.folder = folderOf(file);
    const vl::StudyDefinition &d = out.definition;

    vl::StudyArchiveLookup lookup;
#ifdef VENTROLOG_CLI_LIBRARY
    // The first member with a hash opens the library once and ends the search; the session is kept
    // in out so it stays open for the lookup. With no hashed member, no library is opened and the
    // lookup stays default.
    for (const vl::StudyMember &m : d.members)
        if (!m.sha256.empty()) {
            std::string error;
            out.session = openStudyLibrary(url, error, true);
            if (!out.session)
                return fail(error);
            lookup = studyArchiveLookup(*out.session);
            break;
        }
#else
    (void)url;
#endif
    // Loading fails as a whole with one error naming the study file.
    out.loaded = vl::loadStudyMembers(d, out.folder, lookup);
    if (!out.loaded.ok())
        return fail(file + ": " + out.loaded.error);

    // The activation energy reaches the results through the study parameters.
    const vl::StudyOutcome outcome =
        vl::computeStudyResults(out.loaded.series, vl::studyParameters(d, out.loaded, mktActivationEnergy));
    if (!outcome.ok())
        return fail(file + ": " + outcome.error);
    out.results = outcome.results;
    return 0;
}

namespace {

int runStats(const std::vector<std::string> &rest, const std::string &url) {
    std::string file;
    bool json = false;
    // Used when --mkt-dh is not given.
    double mktActivationEnergy = vl::kDefaultMktActivationEnergy;
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string &a = rest[i];
        if (a == "--json") {
            json = true;
        } else if (a == "--mkt-dh") {
            // The value must parse as a number and lie in the valid range; i moves past it only
            // when both hold.
            if (i + 1 >= rest.size() || !parseNumber(rest[i + 1], mktActivationEnergy) ||
                !vl::validMktActivationEnergy(mktActivationEnergy))
                return usage("--mkt-dh takes an activation energy in kJ/mol between 1 and 1000");
            ++i;
        } else if (!a.empty() && a[0] == '-') {
            return usage("unknown option " + a);
        } else if (file.empty()) {
            file = a;
        } else {
            return usage("stats takes one study file");
        }
    }
    if (file.empty())
        return usage("stats needs a study file");
    LoadedCliStudy study;
    if (const int rc = loadCliStudy(file, url, mktActivationEnergy, study))
        return rc;
    const vl::StudyDefinition &d = study.definition;
    const vl::LoadedStudy &loaded = study.loaded;
    // The stored results wrapped in an outcome with no error.
    const vl::StudyOutcome outcome{study.results, {}};

    if (json) {
        std::cout << vl::studyResultsJson(d, loaded, outcome.results) << "\n";
    } else {
        std::cout << vl::studySummaryText(d, loaded, outcome.results) << "\n"
                  << vl::alignedText(vl::studyPositionTable(d, loaded, outcome.results));
        const vl::TextTable events = vl::studyEventTable(d, outcome.results);
        // The Events section appears only when there is at least one event row.
        if (!events.rows.empty())
            std::cout << "\nEvents\n" << vl::alignedText(events);
    }
    // A failed write to stdout gives exit code 1 instead of a silent success.
    if (!std::cout.flush())
        return fail("could not write the results");
    return 0;
}

int runDemo(const std::vector<std::string> &rest) {
    if (rest.empty())
        return usage("demo needs a folder");
    if (rest.size() > 1)
        return usage("demo takes one folder");
    // The folder may not start with '-', so a mistyped option is not taken as a folder name.
    if (!rest[0].empty() && rest[0][0] == '-')
        return usage("unknown option " + rest[0]);
    // The demo's records are timed from the current time.
    const vl::DemoStudyWritten written =
        vl::writeDemoColdRoom(rest[0], static_cast<uint32_t>(std::time(nullptr)));
    if (!written.ok())
        return fail(written.error);
    std::cout << "wrote " << written.studyFile << " and " << written.files.size() - 1 << " record files\n";
    if (!std::cout.flush())
        return fail("could not write the results");
    return 0;
}

} // namespace

int runStudyCommand(const std::vector<std::string> &args) {
    std::vector<std::string> rest;
    std::string url;
    // args[0] is "study"; --library in either form is taken wherever it appears, and every other
    // argument keeps its order in rest.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--library") {
            if (i + 1 >= args.size())
                return usage("--library needs a URL");
            url = args[++i];
        } else if (a.rfind("--library=", 0) == 0) {
            // substr(10) skips exactly "--library=", so "--library=" alone leaves an empty URL.
            url = a.substr(10);
        } else {
            rest.push_back(a);
        }
    }
    if (rest.empty())
        return usage("");
    // Help is recognised only as the first word left after the library option is taken out.
    if (rest[0] == "--help" || rest[0] == "-h") {
        std::cout << kStudyUsage;
        return 0;
    }
    const std::string command = rest[0];
    // The command word is removed so each subcommand sees only its own arguments.
    rest.erase(rest.begin());
    if (command == "stats")
        return runStats(rest, url);
    if (command == "demo")
        return runDemo(rest);
    // Report and the store commands are always recognised, so in a build without them they fail
    // with exit code 1, not a usage error.
    if (command == "report") {
#ifdef VENTROLOG_CLI_PRINT
        return runStudyReport(rest, url);
#else
        return fail("this ventrolog-cli was built without printing");
#endif
    }
    if (command == "save" || command == "list" || command == "export") {
#ifdef VENTROLOG_CLI_LIBRARY
        return runStudyStoreCommand(command, rest, url);
#else
        return fail("this ventrolog-cli was built without the record library");
#endif
    }
    return usage("unknown study command " + command);
}
