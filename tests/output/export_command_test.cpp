// "&Export...": proposed path, extension rule, messages, the text file's bytes, and failures
// that leave no file behind.
#include "fixtures.h"
#include "model/text_export.h"
#include "model/utf.h"
#include "output/export_command.h"
#include "output/report_list_source.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace vl;
namespace fs = std::filesystem;

namespace {

// Stands in for the dialogs: every proposed path and message is recorded, and answers are handed
// out in queue order, one per save-path question.
struct FakeUi : ExportUi {
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> proposed, infos, warnings;
    std::optional<std::string> askSavePath(const std::string &p) override {
        proposed.push_back(p);
        // An empty queue answers as a cancelled dialog would, so a test with no answers left sees
        // Cancelled.
        if (answers.empty())
            return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    void showInformation(const std::string &t) override { infos.push_back(t); }
    void showWarning(const std::string &t) override { warnings.push_back(t); }
};

// Reads the whole file as raw bytes; a missing file yields an empty string.
std::string bytesOf(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Builds the expected bytes of the UTF-16LE text export, low byte first; for example ℃ (U+2103)
// becomes 0x03 then 0x21.
std::string utf16le(const std::string &utf8) {
    std::string out;
    for (char16_t c : utf8ToUtf16(utf8)) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

// A model-1 test in degrees C with the given samples, its record table and parameter rows.
struct View {
    // exportPath lives in the View, and each request points at it, so the path chosen in one
    // runExport is what the next runExport on the same View proposes.
    std::unique_ptr<RecordingData> test = std::make_unique<RecordingData>();
    RecordTable table;
    std::unique_ptr<ParamList> params;
    std::unique_ptr<RecordTableList> records;
    std::string exportPath;
    explicit View(int samples) {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        MeterParam p = vlt::basicParam(samples);
        std::vector<std::vector<uint8_t>> raw;
        for (int i = 0; i < samples; ++i)
            raw.push_back(vlt::compact(613 + i, 550));
        auto buf = vlt::rawTest(1, p, raw);
        decodeTest(1, buf->data(), buf->size(), *test);
        table = buildRecordTable(*test, -1, -1);
        const ParamTexts t = formatParamTexts(&p, 1);
        params = std::make_unique<ParamList>(paramRows(&t, 1));
        records = std::make_unique<RecordTableList>(table);
    }
    // recordPath lies in a different folder from dataFolder: the proposal joins dataFolder with
    // the record's title, giving "<folder>/Cold room.xlsx".
    ExportRequest request(const std::string &folder) {
        ExportRequest r;
        r.exportPath = &exportPath;
        r.dataFolder = folder;
        r.recordPath = "/somewhere/else/Cold room.QDRec";
        r.recordLoaded = true;
        r.params = params.get();
        r.records = records.get();
        return r;
    }
};

} // namespace

// Matching is case-insensitive, .xls maps to the workbook, any other extension, even "." or
// .xlsxx, falls back to text, and no extension gives none; a dot in a folder name or a name that
// is only ".xlsx" does not count.
TEST(ExportCommand, ExtensionRule) {
    // The format's extension, or none.
    struct Case {
        const char *path;
        const char *format;
    } cases[] = {
        {"/d/run.xlsx", "xlsx"}, {"/d/run.XLSX", "xlsx"}, {"/d/run.xls", "xlsx"}, {"/d/run.XlS", "xlsx"},
        {"/d/run.txt", "txt"},   {"/d/run.csv", "csv"},   {"/d/run.CSV", "csv"},  {"/d/run.xlsxx", "txt"},
        {"/d/run.", "txt"},      {"/d/run", nullptr},     {"/d/.xlsx", nullptr},  {"/d.v2/run", nullptr},
        {"run.xls", "xlsx"},
    };
    for (const Case &c : cases) {
        const ExportFormat *f = exportFormatOf(c.path);
        // A null format is turned into "none" on both sides so the two cases compare as strings.
        EXPECT_EQ(f ? std::string(f->extension) : std::string("none"), c.format ? c.format : "none")
            << c.path;
    }
}

TEST(ExportCommand, ProposesTheRecordTitleFirstThenTheLastPath) {
    vlt::TempDir dir;
    View view(3);
    FakeUi ui;
    ExportRequest req = view.request(dir.path());
    // The first answer has surrounding spaces and a newline that must be trimmed; the second
    // answer cancels.
    ui.answers = {"  " + dir.file("first.txt") + " \n", std::nullopt};
    EXPECT_EQ(runExport(req, ui), ExportResult::Exported);
    // The cancelled second run still asked, and its proposal was the path chosen in the first run.
    EXPECT_EQ(runExport(req, ui), ExportResult::Cancelled);
    ASSERT_EQ(ui.proposed.size(), 2u);
    EXPECT_EQ(ui.proposed[0], dir.path() + "/Cold room.xlsx");
    EXPECT_EQ(ui.proposed[1], dir.file("first.txt")) << "chosen path, white space trimmed";
    EXPECT_EQ(ui.infos,
              std::vector<std::string>{"File:" + dir.file("first.txt") + "\nSuccessfully Exported."});
    EXPECT_TRUE(ui.warnings.empty());
}

TEST(ExportCommand, NameDecidesTheFormat) {
    vlt::TempDir dir;
    View view(3);
    struct Case {
        const char *name;
        bool workbook;
    } cases[] = {{"a.XLS", true}, {"b.xlsx", true}, {"c.txt", false}, {"d.dat", false}};
    for (const Case &c : cases) {
        FakeUi ui;
        ui.answers = {dir.file(c.name)};
        ExportRequest req = view.request(dir.path());
        ASSERT_EQ(runExport(req, ui), ExportResult::Exported) << c.name;
        const std::string bytes = bytesOf(dir.file(c.name));
        ASSERT_GE(bytes.size(), 2u);
        // Workbooks open with the zip "PK" signature and text files with the UTF-16LE byte-order
        // mark FF FE.
        EXPECT_EQ(bytes.substr(0, 2), c.workbook ? std::string("PK") : std::string("\xFF\xFE")) << c.name;
    }
}

TEST(ExportCommand, CsvAsTheCommandLineWritesIt) {
    vlt::TempDir dir;
    View view(2);
    FakeUi ui;
    ui.answers = {dir.file("run.csv")};
    ExportRequest req = view.request(dir.path());
    ASSERT_EQ(runExport(req, ui), ExportResult::Exported);
    // The same writer as `ventrolog-cli export -o run.csv`: UTF-8, ISO times, CR LF.
    EXPECT_EQ(bytesOf(dir.file("run.csv")), recordTableCsv(view.table));
    EXPECT_TRUE(bytesOf(dir.file("run.csv")).starts_with("Record,Time,Temp(℃),Humi(%RH),DP(℃)\r\n"));
    EXPECT_NE(bytesOf(dir.file("run.csv")).find("\r\n1,2015-06-11T05:20:00+00:00,21.3,"), std::string::npos);
}

TEST(ExportCommand, WorkbookOfACelsiusTestReadsBack) {
    vlt::TempDir dir;
    View view(2);
    FakeUi ui;
    ui.answers = {dir.file("run.xlsx")};
    ExportRequest req = view.request(dir.path());
    ASSERT_EQ(runExport(req, ui), ExportResult::Exported);
    // Every cell as "sheet|row|col|type|value", read by an independent reader.
    const std::string cmd = "/usr/bin/python3 -c \"import sys, openpyxl\n"
                            "wb = openpyxl.load_workbook(sys.argv[1])\n"
                            "for ws in wb.worksheets:\n"
                            "  for r, row in enumerate(ws.iter_rows(values_only=True)):\n"
                            "    for c, v in enumerate(row):\n"
                            "      print(ws.title, r, c, type(v).__name__, v, sep='|')\n\" '" +
                            dir.file("run.xlsx") + "' 2>&1";
    std::string dump;
    if (FILE *p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            dump.append(buf, n);
        ::pclose(p);
    }
    // Row 0 holds the titles and row 1 the first sample, so row 2 is record 2 at 05:21:00 with
    // 21.4; time cells must read back as datetime and numbers as int or float.
    for (const char *line :
         {"Data Record|0|2|str|Temp(℃)\n", "Data Record|0|3|str|Humi(%RH)\n", "Data Record|2|0|int|2\n",
          "Data Record|2|1|datetime|2015-06-11 05:21:00\n", "Data Record|2|2|float|21.4\n",
          "Parameters|0|0|str|Record Parameters\n", "Parameters|3|1|str|Cold room\n"})
        EXPECT_NE(dump.find(line), std::string::npos) << line << dump;
}

TEST(ExportCommand, NothingHappensWithoutRecordOrExtension) {
    vlt::TempDir dir;
    View view(3);
    FakeUi ui;
    ExportRequest req = view.request(dir.path());
    // With no record loaded, no dialog is opened at all.
    req.recordLoaded = false;
    EXPECT_EQ(runExport(req, ui), ExportResult::NotLoaded);
    EXPECT_TRUE(ui.proposed.empty()) << "no dialog while no record is loaded";

    req.recordLoaded = true;
    // A name with no extension ends the export with no message and no file written.
    ui.answers = {dir.file("noext")};
    EXPECT_EQ(runExport(req, ui), ExportResult::NoExtension);
    EXPECT_TRUE(ui.infos.empty());
    EXPECT_TRUE(ui.warnings.empty());
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(ExportCommand, TextFileBytesAndRepeatability) {
    vlt::TempDir dir;
    View view(2);
    const std::string path = dir.file("run.txt");
    ASSERT_TRUE(exportText(path, *view.params, *view.records));
    const std::string first = bytesOf(path);
    // Exporting to the same path twice must give identical bytes, proving the file is overwritten.
    ASSERT_TRUE(exportText(path, *view.params, *view.records));
    EXPECT_EQ(bytesOf(path), first) << "the second export replaces the first, it does not append";

    // Expected start: the byte-order mark, each parameter row as "name,value" plus CR LF, then the
    // quoted column titles.
    std::string expected = "\xFF\xFE";
    for (int r = 0; r < view.params->rowCount(); ++r)
        expected += utf16le(std::string(view.params->cell(r, 0)) + "," +
                            std::string(view.params->cell(r, 1)) + "\r\n");
    expected += utf16le("\"Record\",\"Time\",\"Temp(℃)\",\"Humi(%RH)\",");
    EXPECT_EQ(first.substr(0, expected.size()), expected);
    // The text file writes dates as "06-11-15" where the CSV writes 2015-06-11, and data values
    // are unquoted.
    EXPECT_NE(first.find(utf16le("1,06-11-15 05:20:00,21.3,55.0,11.9\r\n")), std::string::npos);
    // CR LF in UTF-16LE is two code units, so four bytes.
    EXPECT_EQ(first.substr(first.size() - 4), utf16le("\r\n"));

    // No selected sample: the parameter lines and the header line only.
    View empty(0);
    // A zero-sample View gives an empty list to export.
    ASSERT_EQ(empty.records->rowCount(), 0);
    ASSERT_TRUE(exportText(path, *empty.params, *empty.records));
    const std::string none = bytesOf(path);
    // The last six bytes are the header's closing quote and CR LF, three UTF-16 units.
    EXPECT_EQ(none.substr(none.size() - 6), utf16le("\"\r\n")) << "ends with the header line";
    EXPECT_EQ(none.find(utf16le("06-11-15")), std::string::npos);
}

TEST(ExportCommand, FailuresShowTheMessageAndLeaveNoFile) {
    vlt::TempDir dir;
    View view(3);
    // Folders taken under the chosen names, so opening them for writing fails for the workbook and
    // text writers.
    fs::create_directory(dir.file("taken.xlsx")); // a folder under the chosen name
    fs::create_directory(dir.file("taken.txt"));
    struct Case {
        std::string path;
    } cases[] = {{dir.file("missing/run.xlsx")},
                 {dir.file("missing/run.txt")},
                 {dir.file("missing/run.csv")},
                 {dir.file("taken.xlsx")},
                 {dir.file("taken.txt")}};
    for (const Case &c : cases) {
        FakeUi ui;
        ui.answers = {c.path};
        ExportRequest req = view.request(dir.path());
        EXPECT_EQ(runExport(req, ui), ExportResult::Failed) << c.path;
        ASSERT_FALSE(ui.warnings.empty());
        EXPECT_EQ(ui.warnings.back(), "File:" + c.path + "\nExport Failed!");
        // The writer's own reason comes first.
        EXPECT_EQ(ui.warnings.size(), 2u) << c.path;
        EXPECT_TRUE(ui.infos.empty());
    }
    EXPECT_FALSE(fs::exists(dir.file("missing")));
    // After every failure only the two blocking folders may remain in the temporary folder.
    for (const auto &entry : fs::directory_iterator(dir.path()))
        EXPECT_TRUE(entry.is_directory()) << "stray file " << entry.path();
}

TEST(ExportCommand, ListControlRowsInTheirShownOrder) {
    // A list sorted on screen: the export and the printout read it as shown.
    struct SortedList {
        // Row 0 reads record 2 and row 1 reads record 1, as if the list were sorted descending on
        // screen.
        int rowCount() const { return 2; }
        int columnCount() const { return 2; }
        QString columnTitle(int c) const { return c ? QStringLiteral("Temp(℃)") : QStringLiteral("Record"); }
        QString itemText(int r, int c) const { return QString::number(c ? 20 + r : 2 - r); }
    } shown;
    const ReportListSource<SortedList> source(shown);
    // The text keeps the row order itemText reports (2 then 1), with quoted titles and CR LF line
    // ends.
    EXPECT_EQ(listText(source, true), u"\"Record\",\"Temp(℃)\"\r\n2,20\r\n1,21\r\n");
}
