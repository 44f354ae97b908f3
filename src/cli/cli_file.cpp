/*
 * Runs the record-file commands info, export and stats, and holds option helpers that the logger
 * commands share: takeLibraryOption, recordWrittenCopy and parseSelectionArgs. A command first
 * parses its arguments, with export and stats going through parseSelectionArgs into SelectionArgs.
 * openRecord then loads the file. browseSpan turns the chosen mode into a time span measured from
 * the current clock, and buildRecordTable cuts the record to that span. Export hands the parameter
 * rows, the table and the statistics to the writer picked by the output name; stats prints text or
 * JSON. Usage errors give exit code 2, other failures 1, success 0.
 */
#include "cli/cli_file.h"

#include "cli/cli_usage.h"
#include "model/browse_span.h"
#include "model/file_io.h"
#include "model/list_source.h"
#include "model/model_table.h"
#include "model/record_file.h"
#include "model/recording_statistics.h"
#include "model/statistics_text.h"
#include "model/utf.h"
#include "output/export_formats.h"
#ifdef VENTROLOG_CLI_LIBRARY
#include "cli/cli_library.h"
#include "library/library.h"
#endif

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>

namespace {

// Returns 2 so callers can return usage(...) directly; an empty reason prints only the usage text.
int usage(const std::string &why) {
    if (!why.empty())
        std::cerr << "ventrolog-cli: " << why << "\n";
    std::cerr << kCliUsage;
    return 2;
}

// Unlike the logger commands' parser, strtol here accepts a sign and leading whitespace. The whole
// string must be consumed and the value must fit 32 bits.
bool parseInt(const std::string &s, int &out) {
    if (s.empty())
        return false;
    char *end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool parseNumber(const std::string &s, double &out) {
    // from_chars, not strtod: a comma-decimal locale must not change what the flag means.
    const char *end = s.data() + s.size();
    const auto r = std::from_chars(s.data(), end, out);
    return !s.empty() && r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

// sscanf returns 3 only when nothing follows the day; a trailing character is counted as a fourth
// field and the date is refused. Noon local time with tm_isdst -1 lets mktime pick daylight saving
// itself.
std::optional<int64_t> parseDate(const std::string &s) {
    int y, m, d;
    char tail;
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || m < 1 || m > 12 || d < 1 || d > 31)
        return std::nullopt;
    struct tm tm {};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    const time_t t = std::mktime(&tm);
    // mktime normalises an impossible day into the next month, which changes tm_mday, so day 31 of
    // a 30-day month is refused.
    if (t == -1 || tm.tm_mday != d)
        return std::nullopt;
    return static_cast<int64_t>(t);
}

// openRecord fills both members in one call.
struct LoadedFile {
    vl::DownloadBuffer buffer{};
    vl::RecordingData test;
};

std::unique_ptr<LoadedFile> openRecord(const std::string &path) {
    auto f = std::make_unique<LoadedFile>();
    // A model of 0 marks a failed load; its reason is printed under the path.
    if (const vl::RecordFileRead r = vl::loadRecordFile(path, f->buffer, f->test); r.model == 0) {
        std::cerr << "File:" << path << "\nCan not be opened!\n" << r.error << "\n";
        return nullptr;
    }
    return f;
}

// Exactly "info FILE". Prints one tab-separated name and text per parameter row.
int runInfo(const std::vector<std::string> &args) {
    if (args.size() != 2)
        return usage("info takes one record file");
    const auto f = openRecord(args[1]);
    if (!f)
        return 1;
    const vl::MeterParam p = f->test.param();
    const vl::ParamTexts texts = vl::formatParamTexts(&p, f->test.devType);
    for (const vl::ParamRow &row : vl::paramRows(&texts, f->test.devType))
        std::cout << row.name << '\t' << vl::lineSafeText(row.text) << '\n';
    return 0;
}

} // namespace

// Takes "--library=URL" (substr(10) drops the prefix; an empty URL is accepted) or "--library
// URL", advancing i past the URL. Absent leaves i unchanged so the caller tests other options.
LibraryOption takeLibraryOption(const std::vector<std::string> &args, size_t &i, std::string &url) {
    const std::string &a = args[i];
    if (a.starts_with("--library=")) {
        url = a.substr(10);
        return LibraryOption::Taken;
    }
    if (a != "--library")
        return LibraryOption::Absent;
    if (i + 1 >= args.size())
        return LibraryOption::MissingUrl;
    url = args[++i];
    return LibraryOption::Taken;
}

// Records an export, printout or report in the library; a build without the library records
// nothing.
void recordWrittenCopy(const std::string &libraryUrl, WrittenCopy what, const std::string &recordPath,
                       const std::string &written) {
#ifdef VENTROLOG_CLI_LIBRARY
    // The record names the copy where it lies, whichever folder the command ran in.
    std::error_code ec;
    // If the absolute path cannot be made, the path as given is used.
    const std::filesystem::path whole = std::filesystem::absolute(written, ec);
    const QString where = vl::displayPath(ec ? written : whole.lexically_normal().string());
    // No event kind of its own for a printout: it is an export whose detail says it was printed.
    const QString detail = what == WrittenCopy::PrintList ? QStringLiteral("print (data list): %1").arg(where)
                           : what == WrittenCopy::PrintTrend ? QStringLiteral("print (trend): %1").arg(where)
                                                             : where;
    recordCopyWritten(libraryUrl, what == WrittenCopy::Report ? vl::event::kReport : vl::event::kExport,
                      recordPath, detail);
#else
    (void)libraryUrl, (void)what, (void)recordPath, (void)written;
#endif
}

// args[0] is the command name, so parsing starts at 1. Options not in allowed fall through to
// "unknown option". Returns 0 on success, otherwise whatever usage returns. --days, --months and
// --from/--to exclude one another because each needs the mode to still be All.
int parseSelectionArgs(const std::vector<std::string> &args, SelectionArgs &sel, SelectionOptions allowed,
                       const std::function<int(const std::string &)> &usage) {
    std::optional<int64_t> from, to;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string &a = args[i];
        // Consumes the next argument as the option's value; false if there is none.
        auto value = [&](std::string &v) {
            if (i + 1 >= args.size())
                return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "-o" || a == "--output") {
            if (!allowed.output)
                return usage("unknown option " + a);
            if (!value(sel.out))
                return usage("-o needs a path");
        } else if (a == "--days") {
            // The value is stored before the mode check, so a repeated --days is refused by the
            // mode test.
            if (!value(v) || !parseInt(v, sel.request.forwardDays) ||
                sel.request.forwardDays < vl::kForwardDaysMin ||
                sel.request.forwardDays > vl::kForwardDaysMax)
                return usage("Enter an integer between 1 and 300.");
            if (sel.request.mode != vl::BrowseMode::All)
                return usage("choose one of --days, --months, --from/--to");
            sel.request.mode = vl::BrowseMode::ForwardDays;
        } else if (a == "--months") {
            if (!value(v) || !parseInt(v, sel.request.forwardMonths) ||
                sel.request.forwardMonths < vl::kForwardMonthsMin ||
                sel.request.forwardMonths > vl::kForwardMonthsMax)
                return usage("Enter an integer between 1 and 30.");
            if (sel.request.mode != vl::BrowseMode::All)
                return usage("choose one of --days, --months, --from/--to");
            sel.request.mode = vl::BrowseMode::ForwardMonths;
        } else if (a == "--from" || a == "--to") {
            if (!value(v))
                return usage(a + " needs a date");
            const auto d = parseDate(v);
            if (!d)
                return usage("not a date (YYYY-MM-DD): " + v);
            (a == "--from" ? from : to) = d;
        } else if (const LibraryOption l =
                       allowed.library ? takeLibraryOption(args, i, sel.library) : LibraryOption::Absent;
                   l != LibraryOption::Absent) {
            if (l == LibraryOption::MissingUrl)
                return usage("--library needs a URL");
        } else if (allowed.json && a == "--json") {
            sel.json = true;
        } else if (allowed.mktDh && a == "--mkt-dh") {
            if (!value(v) || !parseNumber(v, sel.mktActivationEnergy) ||
                !vl::validMktActivationEnergy(sel.mktActivationEnergy))
                return usage("--mkt-dh takes an activation energy in kJ/mol between 1 and 1000");
        } else if (!a.empty() && a[0] == '-') {
            return usage("unknown option " + a);
        } else if (sel.file.empty()) {
            sel.file = a;
        } else {
            return usage("more than one record file");
        }
    }
    // --from and --to combine after the loop, so their order on the line is free; both are
    // required, and their order in time is not checked here.
    if (from || to) {
        if (!from || !to)
            return usage("--from and --to go together");
        if (sel.request.mode != vl::BrowseMode::All)
            return usage("choose one of --days, --months, --from/--to");
        sel.request.mode = vl::BrowseMode::DateRange;
        sel.request.fromDate = *from;
        sel.request.toDate = *to;
    }
    return 0;
}

namespace {

// Needs a record file and -o. The output name picks the format and must be writable before the
// record is loaded; the statistics go to the writer beside the rows.
int runExport(const std::vector<std::string> &args) {
    SelectionArgs sel;
    if (const int rc = parseSelectionArgs(args, sel, {.output = true, .library = true}, usage))
        return rc;
    const std::string &file = sel.file, &out = sel.out;
    const vl::BrowseRequest &request = sel.request;
    if (file.empty() || out.empty())
        return usage("export needs a record file and -o OUT");
    // The name decides the format; any other name would silently get UTF-16 text.
    const vl::ExportFormat *format = vl::exportFormatFor(out);
    if (!format)
        return usage("unknown output type \"" + out + "\": name it " + vl::exportExtensionList());
    // The target is refused before the record file is even opened.
    if (const std::string refused = vl::outputTargetError(out); !refused.empty()) {
        std::cerr << "File:" << out << "\nExport Failed!\n" << refused << "\n";
        return 1;
    }

    const auto f = openRecord(file);
    if (!f)
        return 1;
    // The span is measured from the current time, which forward-day and forward-month modes need.
    const vl::BrowseSpan span = vl::browseSpan(request, static_cast<int64_t>(std::time(nullptr)));
    const vl::RecordTable table = vl::buildRecordTable(f->test, span.start32(), span.end32());
    const vl::MeterParam p = f->test.param();
    const vl::ParamTexts texts = vl::formatParamTexts(&p, f->test.devType);
    const vl::ParamList params(vl::paramRows(&texts, f->test.devType));
    const vl::RecordTableList records(table);
    const vl::RecordingStatistics summary = vl::computeStatistics(f->test, table);
    std::string error;
    if (!format->write(out, vl::ExportInput{&params, &records, &summary}, &error)) {
        std::cerr << "File:" << out << "\nExport Failed!\n";
        if (!error.empty())
            std::cerr << error << "\n";
        return 1;
    }
    // Recorded only after a successful write; sel.library may be empty.
    recordWrittenCopy(sel.library, WrittenCopy::Export, file, out);
    return 0;
}

// Prints the statistics of the selected span, as JSON with --json or as aligned tables; --mkt-dh
// sets the activation energy used.
int runStats(const std::vector<std::string> &args) {
    SelectionArgs sel;
    if (const int rc = parseSelectionArgs(args, sel, {.json = true, .mktDh = true}, usage))
        return rc;
    if (sel.file.empty())
        return usage("stats needs a record file");
    const auto f = openRecord(sel.file);
    if (!f)
        return 1;
    const vl::BrowseSpan span = vl::browseSpan(sel.request, static_cast<int64_t>(std::time(nullptr)));
    const vl::RecordTable table = vl::buildRecordTable(f->test, span.start32(), span.end32());
    const vl::RecordingStatistics stats =
        vl::computeStatistics(f->test, table, vl::StatisticsOptions{sel.mktActivationEnergy});
    if (sel.json) {
        std::cout << vl::statisticsJson(stats) << "\n";
    } else {
        // A file holding fewer samples than declared is still judged, with this warning first.
        if (stats.incomplete())
            std::cout << "Warning: this file is " << vl::incompleteRecordText(stats.heldSamples, stats.declaredSamples)
                      << "; the figures judge only those\n";
        std::cout << "Samples: " << stats.samples;
        if (stats.first)
            std::cout << "  " << vl::statisticTimeText(*stats.first) << " - "
                      << vl::statisticTimeText(*stats.last);
        std::cout << "  Interval: " << vl::durationText(stats.intervalS) << "\n";
        std::cout << "Verdict: " << stats.verdict() << "  (MKT dH "
                  << vl::statisticNumber(stats.mktActivationEnergy) << " kJ/mol)\n\n";
        std::cout << vl::alignedText(vl::statisticsTable(stats, table.devType, table.units));
        const vl::TextTable runs = vl::excursionTable(stats, table.devType, table.units);
        if (!runs.rows.empty())
            std::cout << "\nExcursions\n" << vl::alignedText(runs);
    }
    // A failed write to stdout turns into exit code 1 instead of a silent success.
    if (!std::cout.flush()) {
        std::cerr << "ventrolog-cli: could not write the statistics\n";
        return 1;
    }
    return 0;
}

} // namespace

bool isFileCommand(const std::string &name) {
    return name == "info" || name == "export" || name == "stats";
}

// Dispatches on args[0]; an empty list or unknown name prints the usage and returns 2.
int runFileCommand(const std::vector<std::string> &args) {
    if (args.empty())
        return usage("");
    if (args[0] == "info")
        return runInfo(args);
    if (args[0] == "export")
        return runExport(args);
    if (args[0] == "stats")
        return runStats(args);
    return usage("unknown command " + args[0]);
}
