// The command-line tool's record-file commands, run as a user runs them.
#include "cli_runner.h"
#include "list_source.h"
#include "text_export.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

using namespace vl;

namespace {

using vlt::CliRun;

// Runs the built tool named by VENTROLOG_CLI with the given arguments, passing the "TZ=UTC "
// prefix to runCliWith so the tool reads times in the same zone that SetUp gives this process.
CliRun runCli(const std::string &args, const vlt::TempDir &dir) {
    return vlt::runCliWith("TZ=UTC ", VENTROLOG_CLI, args, dir);
}

// Binary mode keeps every byte, so CRLF line ends and byte-order marks reach the comparison
// unchanged; a file that cannot be opened reads as an empty string.
std::string readAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets a fresh temporary folder holding one record file of 48 hourly samples, the newest
// an hour before SetUp ran.
class CliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        // The two values rise by one from sample to sample, so no two rows of the export are
        // alike.
        std::vector<std::vector<uint8_t>> samples;
        for (int i = 0; i < 48; ++i)
            samples.push_back(vlt::compact(600 + i, 500 + i));
        // One sample an hour, the last one an hour ago, so --days selects a known part.
        const uint32_t start = static_cast<uint32_t>(std::time(nullptr)) - 48 * 3600;
        MeterParam p = vlt::basicParam(48, 1, start);
        // Changes the interval unit from basicParam's default so the samples fall an hour apart,
        // which the --days count below depends on.
        p.intervalUnit = 2;
        buf = vlt::rawTest(1, p, samples);
        record = dir.file("test.QDRec");
        // The ASSERT in SetUp stops the test before its body runs if the record file could not be
        // written.
        ASSERT_TRUE(writeRecordFile(record, *buf, 1));
    }
    vlt::TempDir dir;
    std::unique_ptr<DownloadBuffer> buf;
    std::string record;
};

} // namespace

// info prints one tab-separated name and value per line; the alarm row shows the same "L:0 H:60 ℃"
// text that formatParamTexts gives for basicParam's defaults.
TEST_F(CliTest, InfoPrintsTheParameterRows) {
    const CliRun r = runCli("info " + record, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Address\t1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Test Name\tCold room\n"), std::string::npos);
    EXPECT_NE(r.out.find("Temperature Alarm\tL:0 H:60 ℃\n"), std::string::npos);
    EXPECT_NE(r.out.find("Test Records\t48\n"), std::string::npos);
}

TEST_F(CliTest, ExportTextMatchesTheViewsExport) {
    const std::string out = dir.file("out.txt");
    const CliRun r = runCli("export " + record + " -o " + out, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    auto test = std::make_unique<TestData>();
    DownloadBuffer b{};
    loadRecordFile(record, b, *test);
    const MeterParam p = test->param();
    const ParamTexts texts = formatParamTexts(&p, 1);
    const RecordTable table = buildRecordTable(*test, -1, -1);
    const std::string expected = dir.file("expected.txt");
    ASSERT_TRUE(exportText(expected, ParamList(paramRows(&texts, 1)), RecordTableList(table)));
    EXPECT_EQ(readAll(out), readAll(expected));
}

TEST_F(CliTest, ExportCsvWithBrowseSelection) {
    const std::string out = dir.file("out.csv");
    CliRun r = runCli("export " + record + " -o " + out + " --days 1", dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string csv = readAll(out);
    // rfind with position 0 only matches at the start, so this checks that the file begins with
    // the header.
    EXPECT_EQ(csv.rfind("Record,Time,Temp(℃),Humi(%RH),DP(℃)\r\n", 0), 0u) << csv;
    // Samples from 24 h ago to now: the last 24 hourly samples, the oldest of them exactly on
    // the bound unless the clock ticked between writing the file and exporting it.
    const auto lines = std::count(csv.begin(), csv.end(), '\n');
    // The count includes the header line, so 25 is the header plus 24 samples, and 24 is the
    // header plus 23.
    EXPECT_TRUE(lines == 24 || lines == 25) << lines;
    EXPECT_NE(csv.find("T"), std::string::npos);
    EXPECT_NE(csv.find("+00:00,"), std::string::npos);

    // A range long before every sample still writes the file, but with the header line only.
    r = runCli("export " + record + " -o " + out + " --from 1970-01-01 --to 1970-01-02", dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string none = readAll(out);
    EXPECT_EQ(std::count(none.begin(), none.end(), '\n'), 1) << "header only";
}

TEST_F(CliTest, ExportWorkbook) {
    const std::string out = dir.file("out.xlsx");
    const CliRun r = runCli("export " + record + " -o " + out, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The .xlsx name selects the workbook form, and a workbook is a zip container, which begins
    // with the bytes "PK".
    EXPECT_EQ(readAll(out).substr(0, 2), "PK") << "a zip container";
}

// Every usage text, whichever command was mistyped, names every command; --version answers.
TEST_F(CliTest, UsageNamesEveryCommandAndVersionAnswers) {
    // Each case gives the arguments, the expected exit code, and whether the usage text goes to
    // stdout (--help, code 0) or to stderr (misuse, code 2).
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
    const CliRun version = runCli("--version", dir);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "ventrolog-cli 1.0\n");
}

// Exit code 1 marks a file that cannot be read or written; exit code 2 marks arguments the tool
// refuses before doing any work. Each message must appear somewhere in stderr.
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
    // The .dat name is refused without a file being created, so the output type is checked before
    // the output is opened.
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.dat"))) << "a refused name gets no file";
}
