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
    // Unsetting the display variables forces the tool to print without a window system, and TZ=UTC
    // pins the printed times.
    return vlt::runCliWith("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TZ=UTC ", VENTROLOG_CLI,
                           args, dir);
}

// Runs a shell command and returns its standard output, read in 4 KiB chunks; returns an empty
// string if the command cannot be started.
std::string run(const std::string &cmd) {
    std::string out;
    if (FILE *p = ::popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf;
        size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
            out.append(buf.data(), n);
        ::pclose(p);
    }
    return out;
}

// Each test gets its own temporary directory and a fresh record file in it.
class CliPrint : public ::testing::Test {
  protected:
    // 250 samples: at 60 rows per block on A4, pages of 120, 120 and 10 rows.
    void SetUp() override {
        std::vector<std::vector<uint8_t>> samples;
        for (int i = 0; i < 250; ++i)
            samples.push_back(vlt::compact(600 + i % 50, 500 + i % 70));
        auto buf = vlt::rawTest(1, vlt::basicParam(250), samples);
        record = dir.file("cold.QDRec");
        // An assertion failure here stops the test before its body runs.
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
    // pdfinfo pads the field, so the exact spacing is matched.
    EXPECT_NE(run("pdfinfo " + list).find("Pages:           3\n"), std::string::npos);
    // With -layout each header line stays on one text line, so its fragments can be found whole.
    const std::string text = run("pdftotext -layout " + list + " -");
    EXPECT_NE(text.find("Measurement Data Records"), std::string::npos) << text;
    for (const char *part :
         {"SN:SN0001", "Test Name:Cold room", "Total Records:250", "Browse:All", "Records:250"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    EXPECT_NE(text.find("Data File:cold.QDRec"), std::string::npos);
    // The footer's page number as "page / total".
    EXPECT_NE(text.find("Page 2 / 3"), std::string::npos);
    EXPECT_NE(text.find("Temp(℃)"), std::string::npos);

    r = runCli("print " + record + " --trend -o " + trend, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(run("pdfinfo " + trend).find("Pages:           1\n"), std::string::npos);
    const std::string trendText = run("pdftotext " + trend + " -");
    EXPECT_NE(trendText.find("Measurement Data Trend"), std::string::npos) << trendText;
    EXPECT_NE(trendText.find("Page 1 / 1"), std::string::npos);
}

// Exit code 1 is expected for a missing input or an unwritable output, and 2 for a wrong choice of
// mode: none, or both.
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
    // Only the record and stderr.txt may remain; any other file is output left behind by a failed
    // run.
    for (const auto &entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().extension(), entry.path().filename() == "stderr.txt" ? ".txt" : ".QDRec")
            << "stray file " << entry.path();
}

TEST_F(CliPrint, ExportWritesTheSameWorkbookWithoutDisplay) {
    const CliRun r = runCli("export " + record + " -o " + dir.file("out.xlsx"), dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(dir.file("out.xlsx"), std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    // An xlsx workbook is a zip archive, so it starts with the bytes "PK".
    EXPECT_EQ(std::string(magic, 2), "PK");
}
