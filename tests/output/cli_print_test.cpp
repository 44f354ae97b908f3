// ventrolog-cli print and export, run as a user runs them, without any display.
#include "cli_runner.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

using namespace vl;

namespace {

using vlt::CliRun;

// The tool with no display and no platform chosen, as from a plain terminal or a cron job.
CliRun runCli(const std::string &args, const vlt::TempDir &dir) {
    // The prefix unsets DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM and sets TZ=UTC, so the tool
    // starts with no display server and prints its times in UTC, which the time strings these
    // tests look for depend on.
    return vlt::runCliWith("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TZ=UTC ", VENTROLOG_CLI,
                           args, dir);
}

// Runs a shell command and returns all it wrote to standard output; standard error is not captured
// and the exit status is dropped, so a failed tool shows up only as a missing or empty result.
std::string run(const std::string &cmd) {
    std::string out;
    if (FILE *p = ::popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf;
        size_t n;
        // Reads in 4096-byte chunks until fread returns 0, appending only the n bytes actually
        // read so a short last chunk adds no stale buffer bytes.
        while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
            out.append(buf.data(), n);
        ::pclose(p);
    }
    return out;
}

// Every test gets a fresh TempDir holding one record file of 250 samples; tests that need other
// data write their own file into the same folder.
class CliPrint : public ::testing::Test {
  protected:
    // 250 samples: at 60 rows per block on A4, pages of 120, 120 and 10 rows.
    void SetUp() override {
        std::vector<std::vector<uint8_t>> samples;
        // The two readings cycle with periods 50 and 70, so the list and trend get varied values
        // rather than one flat line.
        for (int i = 0; i < 250; ++i)
            samples.push_back(vlt::compact(600 + i % 50, 500 + i % 70));
        auto buf = vlt::rawTest(1, vlt::basicParam(250), samples);
        record = dir.file("cold.QDRec");
        // An ASSERT in SetUp ends the test before its body runs if the record cannot be written;
        // the 1 matches the first argument given to rawTest.
        ASSERT_TRUE(writeRecordFile(record, *buf, 1));
    }
    vlt::TempDir dir;
    std::string record;
};

} // namespace

TEST_F(CliPrint, DataListAndTrendAsPdf) {
    const std::string list = dir.file("list.pdf"), trend = dir.file("trend.pdf");
    CliRun r = runCli("print " + record + " --list -o " + list, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // pdfinfo pads "Pages:" with spaces; matching the full padded text up to the newline keeps 3
    // from also matching 30. 250 rows at 120 a page give 120, 120 and 10 rows, so 3 pages.
    EXPECT_NE(run("pdfinfo " + list).find("Pages:           3\n"), std::string::npos);
    const std::string text = run("pdftotext -layout " + list + " -");
    EXPECT_NE(text.find("Measurement Data Records"), std::string::npos) << text;
    for (const char *part :
         {"SN:SN0001", "Test Name:Cold room", "Total Records:250", "Browse:All", "Records:250"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // Only the file name follows "Data File:", not the temporary folder it lies in.
    EXPECT_NE(text.find("Data File:cold.QDRec"), std::string::npos);
    EXPECT_NE(text.find("Page 2 / 3"), std::string::npos);
    EXPECT_NE(text.find("Temp(℃)"), std::string::npos);

    r = runCli("print " + record + " --trend -o " + trend, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The trend fits all 250 samples on a single page.
    EXPECT_NE(run("pdfinfo " + trend).find("Pages:           1\n"), std::string::npos);
    // Without -layout the text comes out in reading order, so the legend entries are found whole.
    const std::string trendText = run("pdftotext " + trend + " -");
    EXPECT_NE(trendText.find("Measurement Data Trend"), std::string::npos) << trendText;
    EXPECT_NE(trendText.find("Page 1 / 1"), std::string::npos);
    // The legend names every curve and every alarm line on the page.
    for (const char *entry : {"Temp(℃)", "Humi(%RH)", "DP(℃)", "Low Alarm(T)", "High Alarm(T)",
                              "Low Alarm(RH)", "High Alarm(RH)"})
        EXPECT_NE(trendText.find(entry), std::string::npos) << entry << "\n" << trendText;
}

// Exit code 1 is expected for a missing input or an unwritable output and 2 for a wrong command
// line (no mode, or both modes); every case must explain itself on standard error.
TEST_F(CliPrint, FailuresLeaveNoFile) {
    struct Case {
        std::string args;
        int exitCode;
    } cases[] = {
        {"print " + dir.file("absent.QDRec") + " --list -o " + dir.file("a.pdf"), 1},
        {"print " + record + " --list -o " + dir.file("missing/b.pdf"), 1},
        {"print " + record + " -o " + dir.file("c.pdf"), 2},
        {"print " + record + " --list --trend -o " + dir.file("d.pdf"), 2},
    };
    for (const Case &c : cases) {
        const CliRun r = runCli(c.args, dir);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.err;
        EXPECT_FALSE(r.err.empty());
    }
    // After all failures the folder may hold only the fixture's .QDRec record and stderr.txt; any
    // other file is output one of the failed runs left behind.
    for (const auto &entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().extension(), entry.path().filename() == "stderr.txt" ? ".txt" : ".QDRec")
            << "stray file " << entry.path();
}

TEST_F(CliPrint, ExportWritesTheSameWorkbookWithoutDisplay) {
    const CliRun r = runCli("export " + record + " -o " + dir.file("out.xlsx"), dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(dir.file("out.xlsx"), std::ios::binary);
    // Zeroed first, so an empty or one-byte file compares unequal instead of leaving unset bytes.
    char magic[2] = {};
    in.read(magic, 2);
    // "PK" is the zip signature every xlsx workbook starts with; only the container is checked
    // here.
    EXPECT_EQ(std::string(magic, 2), "PK");
}

TEST_F(CliPrint, ReportPdfCarriesVerdictMktAndTheFilesDigest) {
    const std::string out = dir.file("report.pdf");
    CliRun r = runCli("report " + record + " -o " + out, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(run("pdfinfo " + out).find("Pages:           1\n"), std::string::npos);
    const std::string text = run("pdftotext -layout " + out + " -");
    // sha256sum prints 64 hex digits before the file name, so the first 64 characters are the
    // digest the report must quote.
    const std::string digest = run("sha256sum " + record).substr(0, 64);
    for (const std::string &part :
         {std::string("Test Report"), std::string("OK"), std::string("Temp(℃)"), std::string("MKT"),
          std::string("ΔH = 83.144 kJ/mol"), std::string("Samples: 250 of 250"),
          std::string("Serial: SN0001"), std::string("cold.QDRec"), "SHA-256: " + digest,
          std::string("Page 1 / 1")})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    // This record gives no ALARM, unlike the hot record below, where it does appear.
    EXPECT_EQ(text.find("ALARM"), std::string::npos);
    // A successful report leaves no "<out>.part" file beside the PDF.
    EXPECT_FALSE(std::filesystem::exists(out + ".part"));
    const std::string plain = run("pdftotext " + out + " -");
    for (const char *entry : {"Temp(℃)", "Humi(%RH)", "DP(℃)", "Low Alarm(T)", "High Alarm(T)",
                              "Low Alarm(RH)", "High Alarm(RH)"})
        EXPECT_NE(plain.find(entry), std::string::npos) << entry << "\n" << plain;
}

TEST_F(CliPrint, ReportOfManyExcursionsRunsOntoFurtherPages) {
    // Every other sample at 65 degC, above the 60 degC line: 125 excursions of one sample.
    std::vector<std::vector<uint8_t>> samples;
    for (int i = 0; i < 250; ++i)
        samples.push_back(vlt::compact(i % 2 ? 1050 : 600, 500));
    auto buf = vlt::rawTest(1, vlt::basicParam(250), samples);
    const std::string hot = dir.file("hot.QDRec"), out = dir.file("hot.pdf");
    ASSERT_TRUE(writeRecordFile(hot, *buf, 1));
    // --mkt-dh 100 replaces the ΔH the report uses, which is why the first page shows 100.0 kJ/mol
    // instead of the 83.144 of the other report.
    CliRun r = runCli("report " + hot + " -o " + out + " --mkt-dh 100", dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string info = run("pdfinfo " + out);
    const size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos);
    // Six is the length of "Pages:"; std::stoi skips the padding spaces and stops at the newline.
    const int pages = std::stoi(info.substr(at + 6));
    EXPECT_GE(pages, 2);
    // -f 1 -l 1 limits the text to the first page, where the verdict and excursion count are
    // printed.
    const std::string first = run("pdftotext -layout -f 1 -l 1 " + out + " -");
    EXPECT_NE(first.find("ALARM"), std::string::npos) << first;
    EXPECT_NE(first.find("125 excursions"), std::string::npos);
    EXPECT_NE(first.find("ΔH = 100.0 kJ/mol"), std::string::npos);
    // The last page, found from the page count, must carry both the page footer and the final
    // excursion.
    const std::string last = run("pdftotext -layout -f " + std::to_string(pages) + " -l " +
                                 std::to_string(pages) + " " + out + " -");
    EXPECT_NE(last.find("Page " + std::to_string(pages) + " / " + std::to_string(pages)), std::string::npos);
    // The last excursion, the 250th sample 249 minutes after the first, is listed.
    EXPECT_NE(last.find("06-11-15 09:29:00"), std::string::npos) << last;

    // A missing -o gives usage 2, a negative ΔH gives 2 naming the option, a missing input gives 1
    // with "Can not be opened!", and an output in an absent folder gives 1 with "Print Failed!".
    struct Case {
        std::string args;
        int code;
        const char *message;
    } cases[] = {
        {"report " + hot, 2, "usage:"},
        {"report " + hot + " -o " + out + " --mkt-dh -5", 2, "--mkt-dh"},
        {"report " + dir.file("none.QDRec") + " -o " + out, 1, "Can not be opened!"},
        {"report " + hot + " -o " + dir.file("no/dir/x.pdf"), 1, "Print Failed!"},
    };
    for (const Case &k : cases) {
        // SCOPED_TRACE adds the arguments to every failure inside this iteration.
        SCOPED_TRACE(k.args);
        const CliRun e = runCli(k.args, dir);
        EXPECT_EQ(e.exitCode, k.code);
        EXPECT_NE(e.err.find(k.message), std::string::npos) << e.err;
    }
    // The failed write must not create the absent folder on its way.
    EXPECT_FALSE(std::filesystem::exists(dir.file("no")));
}
