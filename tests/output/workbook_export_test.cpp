// The workbook export, read back with an independent reader (openpyxl).
#include "fixtures.h"
#include "model/reading_trace.h"
#include "model/recording_statistics.h"
#include "output/workbook_export.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>

using namespace vl;

namespace {

// Dumps every sheet as lines "sheet|row|col|type|value" through Debian's Python.
std::string readBack(const std::string &path) {
    // The script numbers rows and columns from 0. Python's errors are merged into the output, so a
    // failure shows up in the dumped text.
    const std::string cmd = "/usr/bin/python3 -c \"import sys, openpyxl\n"
                            "wb = openpyxl.load_workbook(sys.argv[1])\n"
                            "for ws in wb.worksheets:\n"
                            "  for r, row in enumerate(ws.iter_rows(values_only=True)):\n"
                            "    for c, v in enumerate(row):\n"
                            "      print(ws.title, r, c, type(v).__name__, v, sep='|')\n\" '" +
                            path + "' 2>&1";
    std::string out;
    FILE *p = ::popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        out.append(buf.data(), n);
    ::pclose(p);
    return out;
}

bool contains(const std::string &hay, const std::string &needle) {
    return hay.find(needle) != std::string::npos;
}

// A decoded two-sample recording, its record table and its parameter rows, with TZ pinned to UTC
// so date cells read back the same on every machine.
struct Source {
    std::unique_ptr<RecordingData> test = std::make_unique<RecordingData>();
    RecordTable table;
    std::unique_ptr<ParamList> params;
    explicit Source(int humidity10) {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        MeterParam p = vlt::basicParam(2);
        // A unit flag of 1 gives Fahrenheit headers and values, as checked below.
        p.unitFlags = 1;
        setTestName(p, u"Bob's freezer");
        auto raw = vlt::rawTest(1, p, {vlt::compact(613, 550), vlt::compact(614, humidity10)});
        decodeTest(1, raw->data(), raw->size(), *test);
        table = buildRecordTable(*test, -1, -1);
        const ParamTexts t = formatParamTexts(&p, 1);
        params = std::make_unique<ParamList>(paramRows(&t, 1));
    }
};

} // namespace

TEST(WorkbookExport, SheetsColumnsAndTypes) {
    vlt::TempDir dir;
    Source s(0); // the second sample is dry: its dew point is not a number
    const std::string path = dir.file("out.xlsx");
    std::string error;
    ASSERT_TRUE(exportWorkbook(path, *s.params, RecordTableList(s.table), &error)) << error;
    const std::string dump = readBack(path);
    EXPECT_TRUE(contains(dump, "Data Record|0|0|str|Record\n")) << dump;
    EXPECT_TRUE(contains(dump, "Data Record|0|2|str|Temp(℉)\n"));
    // The record number may be stored as an integer or as a float; either is accepted.
    EXPECT_TRUE(contains(dump, "Data Record|1|0|int|1\n") || contains(dump, "Data Record|1|0|float|1.0\n"));
    // A date cell a spreadsheet can chart and sort, not the text the list shows.
    EXPECT_TRUE(contains(dump, "Data Record|1|1|datetime|2015-06-11 05:20:00\n")) << dump;
    EXPECT_TRUE(contains(dump, "Data Record|2|1|datetime|2015-06-11 05:21:00\n")) << dump;
    // 21.3 degC is 21.3 * 1.8 + 32 = 70.34 degF, shown in the cell as 70.3.
    EXPECT_TRUE(contains(dump, "Data Record|1|2|float|70.3\n"));
    // Column 4 is the dew point; the dry sample's value is not a number, so its cell is written
    // empty.
    EXPECT_TRUE(contains(dump, "Data Record|2|4|NoneType|None\n")) << "not-a-number cell left empty";
    EXPECT_TRUE(contains(dump, "Parameters|0|0|str|Record Parameters\n"));
    EXPECT_TRUE(contains(dump, "Parameters|0|1|str|Content\n"));
    EXPECT_TRUE(contains(dump, "Parameters|3|1|str|Bob's freezer\n")) << "apostrophe kept";
    // A successful export must leave no ".part" file beside the workbook.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

TEST(WorkbookExport, EmptySelectionAndFailures) {
    vlt::TempDir dir;
    Source s(500);
    // This selection yields a table with no rows, as the missing row 1 below confirms.
    const RecordTable empty = buildRecordTable(*s.test, 0, 1);
    // The upper-case .XLS extension is accepted and still yields an xlsx workbook.
    const std::string path = dir.file("empty.XLS");
    ASSERT_TRUE(exportWorkbook(path, *s.params, RecordTableList(empty)));
    // The reader goes by the extension; the content is the same workbook.
    std::filesystem::copy_file(path, dir.file("empty.xlsx"));
    const std::string dump = readBack(dir.file("empty.xlsx"));
    EXPECT_TRUE(contains(dump, "Data Record|0|4|str|DP(℉)\n")) << dump;
    EXPECT_FALSE(contains(dump, "Data Record|1|"));

    std::string error;
    // The export fails, reports an error and creates no directory.
    EXPECT_FALSE(exportWorkbook(dir.file("missing/out.xlsx"), *s.params, RecordTableList(s.table), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

TEST(WorkbookExport, WorkbookPathRule) {
    // The extension is matched regardless of case, and only as the last suffix after a dot.
    for (const char *yes : {"a.xlsx", "A.XLS", "dir.x/b.Xlsx"})
        EXPECT_TRUE(isWorkbookPath(yes)) << yes;
    // A bare "xls" with no dot and the macro format xlsm are both rejected.
    for (const char *no : {"a.txt", "a.xlsm", "xls", "a.csv", "a.xls.txt"})
        EXPECT_FALSE(isWorkbookPath(no)) << no;
}

TEST(WorkbookExport, SummarySheetHoldsNumbersLimitsAndExcursions) {
    vlt::TempDir dir;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    MeterParam p = vlt::basicParam(2);
    p.unitFlags = 1; // degF; the lines at 0 and 60 degC are 32 and 140 degF
    auto test = std::make_unique<RecordingData>();
    // The second sample lies above 60 degC; its 65 degC is 65 * 1.8 + 32 = 149 degF, the peak
    // checked below.
    auto raw = vlt::rawTest(1, p, {vlt::compact(613, 550), vlt::compact(1050, 500)}); // 21.3 and 65 degC
    decodeTest(1, raw->data(), raw->size(), *test);
    const RecordTable table = buildRecordTable(*test, -1, -1);
    const RecordingStatistics stats = computeStatistics(*test, table);
    const ParamTexts t = formatParamTexts(&p, 1);
    const ParamList params(paramRows(&t, 1));
    const std::string path = dir.file("sum.xlsx");
    std::string error;
    // Passing statistics adds the Summary sheet.
    ASSERT_TRUE(exportWorkbook(path, params, RecordTableList(table), &error, &stats)) << error;
    const std::string dump = readBack(path);
    for (const char *line : {
             "Summary|0|1|str|ALARM\n",
             "Summary|1|1|int|2\n",
             "Summary|2|1|datetime|2015-06-11 05:20:00\n",
             "Summary|5|0|str|MKT dH (kJ/mol)\n",
             "Summary|5|1|float|83.144\n",
             "Summary|7|9|str|MKT\n",
             "Summary|8|0|str|Temp\n",
             "Summary|8|1|str|℉\n",
             "Summary|8|2|int|2\n",
             "Summary|8|3|float|70.34\n", // the value, not the cell's rounded 70.3
             "Summary|8|10|int|32\n",
             "Summary|8|11|int|140\n",
             "Summary|8|13|int|60\n",
             "Summary|10|0|str|DP\n",
             "Summary|10|10|NoneType|None\n", // no line, no limit
             "Summary|12|6|str|Peak\n",
             "Summary|13|1|str|high\n",
             "Summary|13|2|datetime|2015-06-11 05:21:00\n",
             "Summary|13|5|int|60\n",
             "Summary|13|6|int|149\n",
         })
        EXPECT_TRUE(contains(dump, line)) << line << dump;
}

// The summary must hold the measured decimals, so the float 15.799999 must appear as 15.8, not
// with its float noise.
TEST(WorkbookExport, SummaryReadingsAreTheDecimalsMeasured) {
    vlt::TempDir dir;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    MeterParam p = vlt::basicParam(2);
    auto test = std::make_unique<RecordingData>();
    // 24.2 and 15.8 degC decode to the floats 24.199997 and 15.799999.
    auto raw = vlt::rawTest(1, p, {vlt::compact(642, 550), vlt::compact(558, 500)});
    decodeTest(1, raw->data(), raw->size(), *test);
    const RecordTable table = buildRecordTable(*test, -1, -1);
    const RecordingStatistics stats = computeStatistics(*test, table);
    const ParamTexts t = formatParamTexts(&p, 1);
    const ParamList params(paramRows(&t, 1));
    const std::string path = dir.file("sum.xlsx");
    // A null error pointer is accepted.
    ASSERT_TRUE(exportWorkbook(path, params, RecordTableList(table), nullptr, &stats));
    const std::string dump = readBack(path);
    EXPECT_TRUE(contains(dump, "Summary|8|3|float|15.8\n")) << dump;
    EXPECT_TRUE(contains(dump, "Summary|8|5|float|24.2\n")) << dump;
}

// The live readings' workbook: times are local wall-clock date cells (the window shows local
// time), the values numbers.
TEST(WorkbookExport, LiveReadingsHoldDateCells) {
    vlt::TempDir dir;
    ::setenv("TZ", "CET-1", 1);
    ::tzset();
    ReadingTrace trace;
    MeterStatus status;
    status.primaryReading = 613; // 21.3 degC
    trace.append(1766020726, status, 0); // 2025-12-18 01:18:46 UTC
    trace.append(1766020727, status, 0);
    const std::string path = dir.file("live.xlsx");
    std::string error;
    ASSERT_TRUE(exportTraceWorkbook(path, trace, &error)) << error;
    const std::string dump = readBack(path);
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_TRUE(contains(dump, "Readings|0|0|str|Time\n")) << dump;
    // The dates are naive wall-clock times written under CET-1, so 01:18:46 UTC reads back as
    // 02:18:46 even with TZ now set to UTC.
    EXPECT_TRUE(contains(dump, "Readings|1|0|datetime|2025-12-18 02:18:46\n")) << dump;
    EXPECT_TRUE(contains(dump, "Readings|2|0|datetime|2025-12-18 02:18:47\n")) << dump;
    // Only the type is checked, so any formatting of the value passes.
    EXPECT_TRUE(contains(dump, "Readings|1|1|float|")) << dump;
}
