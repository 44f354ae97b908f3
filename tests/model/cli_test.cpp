// The command-line tool's record-file commands, run as a user runs them.
#include "cli_runner.h"
#include "model/list_source.h"
#include "model/text_export.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace vl;

namespace {

using vlt::CliRun;

// Puts TZ=UTC on the tool's command line so every time it prints is in UTC.
CliRun runCli(const std::string &args, const vlt::TempDir &dir) {
    return vlt::runCliWith("TZ=UTC ", VENTROLOG_CLI, args, dir);
}

// Reads a whole file as bytes; a file that cannot be opened yields an empty string, which then
// fails the comparisons.
std::string readAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CliTest : public ::testing::Test {
  protected:
    // Sets UTC in this process too. ExportTextMatchesTheViewsExport formats the same file
    // in-process and must match the tool's UTC output.
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        std::vector<std::vector<uint8_t>> samples;
        // Both values rise by one per sample, so no two rows are alike.
        for (int i = 0; i < 48; ++i)
            samples.push_back(vlt::compact(600 + i, 500 + i));
        // One sample an hour, the last one an hour ago, so --days selects a known part.
        const uint32_t start = static_cast<uint32_t>(std::time(nullptr)) - 48 * 3600;
        // Start is 48 hours back, so with hourly spacing sample k lies at now minus (48 - k)
        // hours, and the last, k = 47, lies an hour ago.
        MeterParam p = vlt::basicParam(48, 1, start);
        p.intervalUnit = 2;
        // Builds a model 1 download holding the samples, then writes it as the record file each
        // test reads.
        buf = vlt::rawTest(1, p, samples);
        record = dir.file("test.QDRec");
        ASSERT_TRUE(writeRecordFile(record, *buf, 1));
    }
    // Holds the record and every output. runCli also points the tool's library and data folders
    // here.
    vlt::TempDir dir;
    std::unique_ptr<DownloadBuffer> buf;
    std::string record;
};

} // namespace

// Each parameter row prints as its name, a tab and its value on one line.
TEST_F(CliTest, InfoPrintsTheParameterRows) {
    const CliRun r = runCli("info " + record, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Address\t1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Test Name\tCold room\n"), std::string::npos);
    EXPECT_NE(r.out.find("Temperature Alarm\tL:0 H:60 ℃\n"), std::string::npos);
    EXPECT_NE(r.out.find("Test Records\t48\n"), std::string::npos);
}

// The tool's export with no selection must equal, byte for byte, what exportText writes from the
// same file through the library's own load, format and table steps.
TEST_F(CliTest, ExportTextMatchesTheViewsExport) {
    const std::string out = dir.file("out.txt");
    const CliRun r = runCli("export " + record + " -o " + out, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    auto test = std::make_unique<RecordingData>();
    DownloadBuffer b{};
    loadRecordFile(record, b, *test);
    const MeterParam p = test->param();
    const ParamTexts texts = formatParamTexts(&p, 1);
    const RecordTable table = buildRecordTable(*test, -1, -1);
    const std::string expected = dir.file("expected.txt");
    ASSERT_TRUE(exportText(expected, ParamList(paramRows(&texts, 1)), RecordTableList(table)));
    EXPECT_EQ(readAll(out), readAll(expected));
}

// With --days 1, samples 24 to 47 fall after now minus 24 hours. That gives 25 lines with the
// header, or 24 if a second passed and sample 24 dropped out of range.
TEST_F(CliTest, ExportCsvWithBrowseSelection) {
    const std::string out = dir.file("out.csv");
    CliRun r = runCli("export " + record + " -o " + out + " --days 1", dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string csv = readAll(out);
    // rfind from position 0 matches only at the start, so the header with its CRLF ending must be
    // the first line.
    EXPECT_EQ(csv.rfind("Record,Time,Temp(℃),Humi(%RH),DP(℃)\r\n", 0), 0u) << csv;
    // Samples from 24 h ago to now: the last 24 hourly samples, the oldest of them exactly on
    // the bound unless the clock ticked between writing the file and exporting it.
    const auto lines = std::count(csv.begin(), csv.end(), '\n');
    EXPECT_TRUE(lines == 24 || lines == 25) << lines;
    EXPECT_NE(csv.find("T"), std::string::npos);
    // UTC times carry an explicit +00:00 offset and are followed by the next column's comma.
    EXPECT_NE(csv.find("+00:00,"), std::string::npos);

    // A range long before the first sample leaves only the header line.
    r = runCli("export " + record + " -o " + out + " --from 1970-01-01 --to 1970-01-02", dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string none = readAll(out);
    EXPECT_EQ(std::count(none.begin(), none.end(), '\n'), 1) << "header only";
}

// The .xlsx name selects the workbook writer, whose output must begin with the zip signature
// bytes.
TEST_F(CliTest, ExportWorkbook) {
    const std::string out = dir.file("out.xlsx");
    const CliRun r = runCli("export " + record + " -o " + out, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readAll(out).substr(0, 2), "PK") << "a zip container";
}

// Every usage text, whichever command was mistyped, names every command; --version answers.
TEST_F(CliTest, UsageNamesEveryCommandAndVersionAnswers) {
    const struct {
        const char *args;
        int code;
        bool onStdout;
    } cases[] = {{"--help", 0, true}, {"frobnicate", 2, false}, {"info", 2, false}, {"export", 2, false}};
    for (const auto &c : cases) {
        const CliRun r = runCli(c.args, dir);
        EXPECT_EQ(r.exitCode, c.code) << c.args;
        const std::string &text = c.onStdout ? r.out : r.err;
        for (const char *command : {"info", "export", "print", "list", "status", "params", "set-time", "stop",
                                    "download", "--version"})
            EXPECT_NE(text.find(command), std::string::npos) << c.args << " lacks " << command << "\n"
                                                             << text;
    }
    // The version line is compared exactly, trailing newline included.
    const CliRun version = runCli("--version", dir);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "ventrolog-cli 1.0\n");
}

// Exit 1 marks a file that cannot be read or written, exit 2 a bad command line; each case's
// message must appear in stderr.
TEST_F(CliTest, ErrorsExitNonZeroWithTheMessage) {
    const struct {
        std::string args;
        int code;
        std::string err;
    } cases[] = {
        {"info " + dir.file("missing.QDRec"), 1,
         "File:" + dir.file("missing.QDRec") + "\nCan not be opened!\n"},
        {"export " + dir.file("missing.QDRec") + " -o " + dir.file("x.txt"), 1, "Can not be opened!"},
        {"export " + record + " -o " + dir.file("no/folder/x.txt"), 1, "Export Failed!"},
        {"export " + record, 2, "usage:"},
        {"export " + record + " -o x.txt --days 301", 2, "Enter an integer between 1 and 300."},
        {"export " + record + " -o x.txt --from 2015-13-01 --to 2015-01-01", 2, "not a date"},
        {"frobnicate", 2, "usage:"},
        {"info", 2, "usage:"},
        {"export " + record + " -o " + dir.file("out.dat"), 2, "unknown output type"},
        {"export " + record + " -o " + dir.file("out"), 2, "unknown output type"},
    };
    for (const auto &c : cases) {
        const CliRun r = runCli(c.args, dir);
        EXPECT_EQ(r.exitCode, c.code) << c.args;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
    }
    // out.dat was refused for its extension before any output was opened, so no file may exist.
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.dat"))) << "a refused name gets no file";
}

// A pipe under the name used to hold the command until killed, and a device never ended.
TEST_F(CliTest, PipesAndDevicesAreRefusedWithTheReason) {
    const std::string fifo = dir.file("pipe.QDRec");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Both a FIFO and a character device must be refused, with the same three-line message, by
    // every command that opens a record file.
    for (const std::string &input : {fifo, std::string("/dev/zero")}) {
        for (const std::string &args :
             {"info " + input, "stats " + input, "export " + input + " -o " + dir.file("x.csv"),
              "report " + input + " -o " + dir.file("x.pdf"),
              "print " + input + " --list -o " + dir.file("x.pdf")}) {
            const CliRun r = vlt::runCliWith("TZ=UTC timeout 20 ", VENTROLOG_CLI, args, dir);
            EXPECT_EQ(r.exitCode, 1) << args;
            EXPECT_NE(r.err.find("File:" + input + "\nCan not be opened!\nis not a regular file\n"),
                      std::string::npos)
                << args << "\n"
                << r.err;
        }
    }
    // The refusal comes before any output, so neither output file may exist.
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.csv")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.pdf")));
}

// A test name or serial from the logger holding control characters cannot start a line of
// its own or move the terminal's cursor.
TEST_F(CliTest, NamesStayWithinTheirLine) {
    // Writes four samples as a normal record file. The test name holds a newline, a tab and an
    // escape sequence, and the serial holds a carriage return.
    MeterParam p = vlt::basicParam(4);
    setTestName(p, u"Cold\nFAKE\t\x1b[2J");
    setSerialNumber(p, "SN\r1");
    const auto b = vlt::rawTest(1, p, std::vector<std::vector<uint8_t>>(4, vlt::compact(600, 500)));
    ASSERT_TRUE(writeRecordFile(dir.file("forged.QDRec"), *b, 1));
    const CliRun r = runCli("info " + dir.file("forged.QDRec"), dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Control characters print as backslash escapes, ESC as \x1B in capital hex, so each value
    // stays on its own row's line.
    EXPECT_NE(r.out.find("\tCold\\nFAKE\\t\\x1B[2J\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\tSN\\r1\n"), std::string::npos) << r.out;
    // No raw ESC byte may reach the terminal, and no line may begin with the injected text.
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(r.out.find("\nFAKE"), std::string::npos);
}

namespace {

// Sixteen samples five minutes apart from 2026-07-01 06:00 UTC, limits 15 and 25 degC: two low
// samples (600 s) and one high run of three (900 s). 26.4 decodes to the float 26.400002.
class CliStatsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Temperatures are tenths above -40 degC. So 540 and 545 read 14.0 and 14.5, below the
        // 15.0 limit stored as 550, and 660, 664 and 655 read 26.0, 26.4 and 25.5, above the 25.0
        // limit stored as 650. 640 reads 24.0 and stays inside.
        const int t10[16] = {600, 610, 540, 545, 600, 620, 660, 664, 655, 640, 600, 610, 620, 630, 600, 600};
        std::vector<std::vector<uint8_t>> samples;
        // Humidity is 500 for every sample, which the JSON reports as a minimum of 50.0.
        for (int v : t10)
            samples.push_back(vlt::compact(v, 500));
        MeterParam p = vlt::basicParam(16, 5, 1782885600u); // 2026-07-01T06:00:00Z
        p.intervalUnit = 1;
        p.alarmLow = 550;
        p.alarmHigh = 650;
        buf = vlt::rawTest(1, p, samples);
        record = dir.file("cold.QDRec");
        ASSERT_TRUE(writeRecordFile(record, *buf, 1));
    }
    vlt::TempDir dir;
    std::unique_ptr<DownloadBuffer> buf;
    std::string record;
};

} // namespace

// Checks the JSON in fragments, each of which must appear verbatim; text between fragments is not
// checked.
TEST_F(CliStatsTest, JsonHasTheFiguresTimesAndNulls) {
    const CliRun r = runCli("stats " + record + " --json", dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Durations count samples times the interval. The low run starts at 06:10 and ends at 06:15
    // yet lasts 600 s, two samples of 300 s.
    const char *expected[] = {
        R"({"samples": 16, "first": "2026-07-01T06:00:00+00:00", "last": "2026-07-01T07:15:00+00:00", )"
        R"("interval_s": 300, "incomplete": null, "verdict": "ALARM", "channels": [{"name": "Temp", "unit": "℃", "count": 16, )",
        R"("min": 14.0, "min_time": "2026-07-01T06:10:00+00:00", )",
        R"("low_limit": 15.0, "high_limit": 25.0, "time_below_s": 600, "time_above_s": 900, )",
        R"("excursions": [{"kind": "low", "start": "2026-07-01T06:10:00+00:00", "end": )"
        R"("2026-07-01T06:15:00+00:00", "samples": 2, "duration_s": 600, "peak": 14.0}, {"kind": "high", )"
        R"("start": "2026-07-01T06:30:00+00:00", "end": "2026-07-01T06:40:00+00:00", "samples": 3, )"
        R"("duration_s": 900, "peak": 26.4}]}, {"name": "Humi", "unit": "%RH", "count": 16, "min": 50.0, )",
        R"("mkt": null, "low_limit": 20.0, "high_limit": 80.0, )",
        R"({"name": "DP", "unit": "℃", )",
        R"("mkt": null, "low_limit": null, "high_limit": null, "time_below_s": 0, "time_above_s": 0, )"
        R"("excursions": []}]})"
        "\n",
    };
    for (const char *part : expected)
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;

    // Times carry the local offset, as the CSV export writes them.
    const CliRun india =
        vlt::runCliWith("TZ=Asia/Kolkata ", VENTROLOG_CLI, "stats " + record + " --json", dir);
    // Kolkata is five and a half hours ahead, so 06:00 UTC prints as 11:30 with +05:30.
    EXPECT_NE(india.out.find(R"("first": "2026-07-01T11:30:00+05:30")"), std::string::npos) << india.out;

    // A larger dH weighs the warm samples more.
    const CliRun dh = runCli("stats " + record + " --json --mkt-dh 150", dir);
    ASSERT_EQ(dh.exitCode, 0) << dh.err;
    // Takes the number after the first "mkt": key, the temperature channel's, since Humi and DP
    // report null; 7 is that key's length with colon and space.
    auto mkt = [](const std::string &out) { return std::stod(out.substr(out.find("\"mkt\": ") + 7)); };
    // A larger activation energy, here 150, weights the warmest samples more in the mean kinetic
    // temperature, so it must rise.
    EXPECT_GT(mkt(dh.out), mkt(r.out));
}

// A file cut off after 10 of its 16 samples: said before the verdict, in the table and the JSON.
TEST_F(CliStatsTest, ACutFileIsSaidToBeIncompleteBeforeTheVerdict) {
    // Keeps the first 96 bytes, ten 3-byte model 1 samples and two bytes of an eleventh, so only
    // ten whole samples remain.
    std::filesystem::resize_file(record, 96 + 10 * 3 + 2);
    CliRun r = runCli("stats " + record, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // rfind at 0 makes this a starts-with check: the warning must be the first line, ahead of the
    // verdict.
    EXPECT_EQ(r.out.rfind("Warning: this file is incomplete: 10 of 16 samples; the figures judge only those\n", 0),
              0u)
        << r.out;
    EXPECT_NE(r.out.find("Samples: 10"), std::string::npos) << r.out;
    r = runCli("stats " + record + " --json", dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(R"("interval_s": 300, "incomplete": "incomplete: 10 of 16 samples", "verdict": )"),
              std::string::npos)
        << r.out;
}

TEST_F(CliStatsTest, TableSelectionAndErrors) {
    CliRun r = runCli("stats " + record, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Verdict: ALARM"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Temp(℃)"), std::string::npos);
    EXPECT_NE(r.out.find("Excursions\n"), std::string::npos);

    // A range after the last sample selects nothing, so counts are 0 and times and minimums null.
    // With no excursion the verdict is OK.
    r = runCli("stats " + record + " --json --from 2026-07-02 --to 2026-07-03", dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(R"({"samples": 0, "first": null, "last": null, )"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("verdict": "OK")"), std::string::npos);
    EXPECT_NE(r.out.find(R"("min": null, "min_time": null)"), std::string::npos);

    struct Case {
        std::string args;
        int code;
        const char *message;
    } cases[] = {
        {"stats " + record + " --mkt-dh 0", 2, "--mkt-dh"},
        {"stats " + record + " --mkt-dh abc", 2, "--mkt-dh"},
        {"stats " + record + " --mkt-dh", 2, "--mkt-dh"},
        {"stats " + record + " --days 1 --months 1", 2, "choose one"},
        {"stats " + record + " -o x.txt", 2, "unknown option"},
        {"stats " + dir.file("missing.QDRec"), 1, "Can not be opened!"},
        {"stats", 2, "usage:"},
    };
    // Each error must leave stdout empty and name its cause on stderr; a missing file exits 1, and
    // bad options exit 2.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.args);
        const CliRun e = runCli(k.args, dir);
        EXPECT_EQ(e.exitCode, k.code);
        EXPECT_TRUE(e.out.empty()) << e.out;
        EXPECT_NE(e.err.find(k.message), std::string::npos) << e.err;
    }
}
