/*
 * Writes record lists and recording statistics into an .xlsx workbook through libxlsxwriter.
 * writeWorkbook opens an OutputFile and has the library write to its temporary path in
 * constant-memory mode. It adds one worksheet per Sheet plus an optional Summary sheet, and
 * commits the file into place only when every write and workbook_close succeeded. Each library
 * call goes through check, which throws SheetError; one catch ends writing at the first failure,
 * and the workbook is still closed. LibraryStderr captures what the library prints on stderr
 * meanwhile, and that text joins the error message.
 */
#include "output/workbook_export.h"

#include "model/file_io.h"
#include "model/json_writer.h"
#include "model/statistics_text.h"
#include "model/text_export.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <filesystem>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace vl {
namespace {

// Each byte goes through tolower as unsigned char, which avoids undefined behaviour on negative
// char values.
std::string lower(std::string s) {
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A cell text as a number, or nothing when it is not a finite number (a dew point of a
// dry sample prints as not-a-number and must not fail the whole export).
bool parseNumber(std::string_view text, double &value) {
    // strtod needs a NUL-terminated string, which a string_view does not guarantee.
    const std::string s(text);
    if (s.empty())
        return false;
    char *end = nullptr;
    value = std::strtod(s.c_str(), &end);
    // The whole text must be consumed: "12.5" passes, "12.5 °C" fails, and "nan" or "inf" parse
    // but fail the isfinite test.
    return end && *end == '\0' && std::isfinite(value);
}

struct SheetError {
    lxw_error code;
};

void check(lxw_error e) {
    if (e != LXW_NO_ERROR)
        throw SheetError{e};
}

// A time as the spreadsheet's date number: days since 1899-12-30 in local wall-clock time, so
// the cell shows the time the window shows and a chart or a sort can use it.
std::optional<double> sheetTime(int64_t t) {
    // For example, t = 0 at UTC+1 has tm_gmtoff 3600 and gives 25569 + 3600/86400 = 25569.0417,
    // which is 01:00 on the first day. The offset is taken at that instant, so daylight saving
    // follows each time.
    const time_t tt = static_cast<time_t>(t);
    struct tm tm {};
    if (!localtime_r(&tt, &tm))
        return std::nullopt;
    constexpr double kUnixEpochDay = 25569.0;
    return kUnixEpochDay + static_cast<double>(t + tm.tm_gmtoff) / 86400.0;
}

void writeTime(lxw_worksheet *ws, lxw_row_t row, lxw_col_t col, int64_t t, lxw_format *timeFormat) {
    // When localtime_r fails, the cell stays empty.
    if (const std::optional<double> v = sheetTime(t))
        check(worksheet_write_number(ws, row, col, *v, timeFormat));
}

// numeric: every column but textColumn holds numbers; the list's time column holds times.
void writeSheet(lxw_worksheet *ws, const ListSource &list, bool numeric, lxw_format *headerFormat,
                lxw_format *timeFormat, int textColumn = 1) {
    // Headers go in row 0 and data from row 1. In a non-numeric sheet timeColumn is -1, so times
    // are written as the list's text.
    const int cols = list.columnCount();
    const int timeColumn = numeric ? list.timeColumn() : -1;
    for (int c = 0; c < cols; ++c) {
        const std::string header(list.header(c));
        check(worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), header.c_str(), headerFormat));
        // Text and time columns get 22. Any other column is sized to the header's byte length plus
        // 2, at least 10; "Humidity(%RH)" gives 15.
        const bool wide = !numeric || c == textColumn || c == timeColumn;
        check(worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                   wide ? 22.0 : std::max(10.0, header.size() + 2.0), nullptr));
    }
    for (int r = 0; r < list.rowCount(); ++r) {
        const auto row = static_cast<lxw_row_t>(r + 1);
        for (int c = 0; c < cols; ++c) {
            const auto col = static_cast<lxw_col_t>(c);
            if (c == timeColumn) {
                writeTime(ws, row, col, list.rowTime(r), timeFormat);
                continue;
            }
            const std::string_view cell = list.cell(r, c);
            // A numeric cell that does not parse is left blank instead of being written as text.
            if (numeric && c != textColumn) {
                double v;
                if (parseNumber(cell, v))
                    check(worksheet_write_number(ws, row, col, v, nullptr));
            } else if (!cell.empty()) {
                check(worksheet_write_string(ws, row, col, std::string(cell).c_str(), nullptr));
            }
        }
    }
}

// Rows are written top to bottom: the workbook streams each sheet in constant memory.
class SummaryWriter {
  public:
    SummaryWriter(lxw_worksheet *ws, lxw_format *bold, lxw_format *timeFormat)
        : ws_(ws), bold_(bold), timeFormat_(timeFormat) {}
    void text(int col, const std::string &s, bool header = false) {
        check(worksheet_write_string(ws_, row_, static_cast<lxw_col_t>(col), s.c_str(),
                                     header ? bold_ : nullptr));
    }
    // A reading (extreme, limit, peak) as the decimal the logger measured.
    void reading(int col, const std::optional<double> &v) {
        // A missing or non-finite value leaves the cell blank.
        if (v && std::isfinite(*v))
            check(worksheet_write_number(ws_, row_, static_cast<lxw_col_t>(col),
                                         readingCellValue(static_cast<float>(*v)), nullptr));
    }
    // A computed figure (mean, spread, MKT, dH) keeps its double.
    void computed(int col, const std::optional<double> &v) {
        if (v && std::isfinite(*v))
            check(worksheet_write_number(ws_, row_, static_cast<lxw_col_t>(col), *v, nullptr));
    }
    void integer(int col, int64_t v) {
        check(
            worksheet_write_number(ws_, row_, static_cast<lxw_col_t>(col), static_cast<double>(v), nullptr));
    }
    void time(int col, const std::optional<int32_t> &t) {
        if (t)
            writeTime(ws_, row_, static_cast<lxw_col_t>(col), *t, timeFormat_);
    }
    void headers(std::initializer_list<const char *> names) {
        int c = 0;
        for (const char *n : names)
            text(c++, n, true);
        next();
    }
    // row_ only moves forward, so no row is revisited.
    void next(int rows = 1) { row_ += static_cast<lxw_row_t>(rows); }

  private:
    lxw_worksheet *ws_;
    lxw_format *bold_;
    lxw_format *timeFormat_;
    lxw_row_t row_ = 0;
};

// The layout is a key/value block, then a blank row, a per-channel table, another blank row, and a
// table of excursions. Columns 4 and 6 hold Min Time and Max Time.
void writeSummary(lxw_worksheet *ws, const RecordingStatistics &s, lxw_format *bold, lxw_format *timeFormat) {
    check(worksheet_set_column(ws, 0, 0, 18.0, nullptr));
    check(worksheet_set_column(ws, 1, 16, 14.0, nullptr));
    check(worksheet_set_column(ws, 4, 4, 26.0, nullptr));
    check(worksheet_set_column(ws, 6, 6, 26.0, nullptr));
    SummaryWriter w(ws, bold, timeFormat);
    w.text(0, "Verdict", true);
    w.text(1, s.verdict());
    w.next();
    w.text(0, "Samples", true);
    w.integer(1, s.samples);
    w.next();
    w.text(0, "First", true);
    w.time(1, s.first);
    w.next();
    w.text(0, "Last", true);
    w.time(1, s.last);
    w.next();
    w.text(0, "Interval (s)", true);
    w.integer(1, s.intervalS);
    w.next();
    w.text(0, "MKT dH (kJ/mol)", true);
    w.computed(1, s.mktActivationEnergy);
    w.next(2);

    w.headers({"Channel", "Unit", "Count", "Min", "Min Time", "Max", "Max Time", "Mean", "Stdev", "MKT",
               "Low Limit", "High Limit", "Time Below (s)", "Time Above (s)", "Excursions"});
    for (const ChannelStatistics &c : s.channels) {
        w.text(0, c.name);
        w.text(1, c.unit);
        w.integer(2, c.count);
        w.reading(3, c.min);
        // A time is written only when the matching extreme exists.
        w.time(4, c.min ? std::optional<int32_t>(c.minTime) : std::nullopt);
        w.reading(5, c.max);
        w.time(6, c.max ? std::optional<int32_t>(c.maxTime) : std::nullopt);
        w.computed(7, c.mean);
        w.computed(8, c.stdev);
        w.computed(9, c.mkt);
        w.reading(10, c.lowLimit);
        w.reading(11, c.highLimit);
        // Time below and time above are written only when that limit exists, so a blank cell means
        // no limit rather than zero seconds.
        if (c.lowLimit)
            w.integer(12, c.timeBelowS);
        if (c.highLimit)
            w.integer(13, c.timeAboveS);
        w.integer(14, static_cast<int64_t>(c.excursions.size()));
        w.next();
    }
    w.next();

    w.headers({"Channel", "Kind", "Start", "End", "Samples", "Duration (s)", "Peak"});
    // Excursions are listed one per row, grouped by channel in statistics order.
    for (const ChannelStatistics &c : s.channels)
        for (const Excursion &e : c.excursions) {
            w.text(0, c.name);
            w.text(1, excursionKindText(e.kind));
            w.time(2, e.start);
            w.time(3, e.end);
            w.integer(4, e.samples);
            w.integer(5, e.durationS);
            w.reading(6, e.peak);
            w.next();
        }
}

} // namespace

// The match ignores case, so "DATA.XLSX" passes.
bool isWorkbookPath(const std::string &path) {
    const std::string l = lower(path);
    auto ends = [&](const std::string &suffix) {
        return l.size() >= suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    return ends(".xlsx") || ends(".xls");
}

namespace {

// list is borrowed and must live through the writeWorkbook call.
struct Sheet {
    const char *name;
    const ListSource *list;
    bool numeric;
    int textColumn;
};

// libxlsxwriter prints its own failures ("[ERROR][./src/packager.c:…]: Error creating …") on
// stderr, where they would stand beside our message and in another voice. While it works,
// stderr goes into memory; what it said becomes part of our message.
class LibraryStderr {
  public:
    LibraryStderr() {
        // Flushing first sends earlier buffered output to the real stderr, not into the capture.
        std::fflush(stderr);
        capture_ = ::memfd_create("xlsxwriter-stderr", MFD_CLOEXEC);
        saved_ = capture_ >= 0 ? ::dup(STDERR_FILENO) : -1;
        // If memfd_create, dup or dup2 fails, restore undoes whatever was set up, and stderr stays
        // as it was with nothing captured.
        if (saved_ < 0 || ::dup2(capture_, STDERR_FILENO) < 0)
            restore();
    }
    ~LibraryStderr() { restore(); }

    // What the library said, one line, without its "[ERROR][file:line]: " prefixes.
    std::string said() {
        // restore acts once because it sets saved_ to -1. Later calls and the destructor return or
        // keep the same text.
        restore();
        return said_;
    }

  private:
    void restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
            std::string text;
            char chunk[1024];
            ssize_t n;
            ::lseek(capture_, 0, SEEK_SET);
            // Reading stops once 65536 bytes are held, so at most one more 1024-byte chunk is
            // added.
            while ((n = ::read(capture_, chunk, sizeof chunk)) > 0 && text.size() < 65536)
                text.append(chunk, static_cast<size_t>(n));
            size_t start = 0;
            while (start < text.size()) {
                size_t end = text.find('\n', start);
                if (end == std::string::npos)
                    end = text.size();
                std::string line = text.substr(start, end - start);
                // "[ERROR][./src/packager.c:123]: " or "[ERROR] ": the tags, not the words.
                while (!line.empty() && line[0] == '[' && line.find(']') != std::string::npos)
                    line.erase(0, line.find(']') + 1);
                line.erase(0, std::min(line.find_first_not_of(": "), line.size()));
                if (!line.empty())
                    said_ += (said_.empty() ? "" : "; ") + line;
                start = end + 1;
            }
        }
        if (capture_ >= 0) {
            ::close(capture_);
            capture_ = -1;
        }
    }

    int capture_ = -1, saved_ = -1;
    std::string said_;
};

bool writeWorkbook(const std::string &path, const std::vector<Sheet> &sheets, std::string *error,
                   const RecordingStatistics *summary = nullptr) {
    namespace fs = std::filesystem;
    // The library writes the file by name: the unique temporary file beside the target, which
    // is flushed and renamed into place only when the library reports a complete workbook.
    OutputFile out;
    if (!out.open(path)) {
        if (error)
            *error = out.error();
        return false;
    }
    const fs::path folder = fs::path(path).parent_path();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    // A target without a folder uses ".". tmpdir is a named local because options holds a pointer
    // into its buffer until the function ends.
    std::string tmpdir = folder.empty() ? std::string(".") : folder.string();
    options.tmpdir = tmpdir.data();

    // Capture starts before workbook_new_opt, so messages from creation are included too.
    LibraryStderr library;
    lxw_workbook *wb = workbook_new_opt(out.tempPath().c_str(), &options);
    if (!wb) {
        if (error) {
            const std::string said = library.said();
            *error = "The workbook could not be created." + (said.empty() ? std::string() : " " + said);
        }
        return false;
    }
    lxw_error result = LXW_NO_ERROR;
    // All worksheets are added before any is written. Sheet order follows the vector, with Summary
    // last.
    try {
        lxw_format *bold = workbook_add_format(wb);
        format_set_bold(bold);
        // One date form in every language: the spreadsheet shows it as it is.
        lxw_format *timeFormat = workbook_add_format(wb);
        format_set_num_format(timeFormat, "yyyy-mm-dd hh:mm:ss");
        std::vector<lxw_worksheet *> ws;
        for (const Sheet &s : sheets) {
            ws.push_back(workbook_add_worksheet(wb, s.name));
            if (!ws.back())
                throw SheetError{LXW_ERROR_MEMORY_MALLOC_FAILED};
        }
        for (size_t i = 0; i < sheets.size(); ++i)
            writeSheet(ws[i], *sheets[i].list, sheets[i].numeric, bold, timeFormat, sheets[i].textColumn);
        if (summary) {
            lxw_worksheet *sum = workbook_add_worksheet(wb, "Summary");
            if (!sum)
                throw SheetError{LXW_ERROR_MEMORY_MALLOC_FAILED};
            writeSummary(sum, *summary, bold, timeFormat);
        }
    } catch (const SheetError &e) {
        result = e.code;
    }
    // The workbook is closed even after a failure. Capture is read only afterwards, so messages
    // from the close are included.
    const lxw_error closed = workbook_close(wb);
    const std::string said = library.said();
    // An earlier write error takes precedence over the close result.
    if (result == LXW_NO_ERROR)
        result = closed;
    if (result != LXW_NO_ERROR) {
        if (error)
            *error = std::string(lxw_strerror(result)) + (said.empty() ? std::string() : " (" + said + ")");
        return false;
    }
    // The target is replaced only after the library reported a complete workbook.
    if (!out.commit()) {
        if (error)
            *error = out.error();
        return false;
    }
    return true;
}

} // namespace

// "Data Record" is numeric, with column 1 as text. "Parameters" is all text. Summary follows when
// summary is non-null.
bool exportWorkbook(const std::string &path, const ListSource &params, const ListSource &records,
                    std::string *error, const RecordingStatistics *summary) {
    return writeWorkbook(path, {{"Data Record", &records, true, 1}, {"Parameters", &params, false, 1}}, error,
                         summary);
}

// This writes one numeric sheet; the caller chooses its name and its text column, and no Summary
// is added.
bool exportSheetWorkbook(const std::string &path, const char *sheetName, const ListSource &rows,
                         int textColumn, std::string *error) {
    return writeWorkbook(path, {{sheetName, &rows, true, textColumn}}, error);
}

} // namespace vl
