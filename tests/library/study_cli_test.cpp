// ventrolog-cli study ...: a mapping study's results, and studies stored in the library, as a
// user runs them, on both engines.
#include "cli_runner.h"
#include "library/recording_index.h"
#include "library_fixtures.h"
#include "model/text_export.h"
#include "model/utf.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QFileInfo>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

using namespace vl;
using vlt::Engine;

namespace {

// Start time shared by every logger written here; the other loggers start at fixed offsets from it
// (two minutes, one day), and the expected timestamps are derived from those offsets.
constexpr uint32_t kStart = 1700000000u; // 2023-11-14 22:13:20 UTC

// Fixture that runs the command-line tool against the library of the engine under test. It writes
// study files and recordings into the fixture's folder, and reads the tool's output back as JSON
// or plain text.
class StudyCli : public vlt::LibraryFixture {
  protected:
    // Sets TZ to UTC in the test process too, so times this process formats agree with the times
    // the tool prints under its own TZ=UTC prefix.
    void SetUp() override {
        vlt::LibraryFixture::SetUp();
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    // Each call appends --library with the fixture's URL, so every command uses the same library
    // for the whole test and state carries from one call to the next.
    vlt::CliRun run(const std::string &args) {
        return vlt::runCliWith("TZ=UTC ", VENTROLOG_CLI, args + " --library '" + url.toStdString() + "'",
                               dir);
    }
    // Quotes a path inside the folder for the shell command line built by run.
    std::string p(const std::string &name) const { return "'" + dir.file(name) + "'"; }
    // Binary mode writes the text byte for byte, which matters for the forged file's lone 0xFF
    // byte.
    void write(const std::string &name, const std::string &text) {
        std::ofstream(dir.file(name), std::ios::binary) << text;
    }
    // A parse failure is reported together with the raw output, and an empty object is returned.
    // Later lookups then fail on their own instead of crashing.
    QJsonObject json(const vlt::CliRun &r) {
        QJsonParseError e;
        const QJsonDocument d = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &e);
        EXPECT_EQ(e.error, QJsonParseError::NoError) << r.out;
        return d.object();
    }
    // Two loggers a minute apart: the door 5.0 .. 5.6 degC from kStart, the centre 7.0 .. 7.6
    // degC from two minutes later; ten samples each.
    void twoLoggers() {
        // At one sample a minute, the door covers kStart to kStart+540 (22:13:20..22:22:20) and
        // the centre kStart+120 to kStart+660 (22:15:20..22:24:20). The door's bytes are kept so
        // tests can compare against their SHA-256.
        doorBytes = vlt::writeRecord(path("dat/door.QDRec"),
                                     {.serial = "EM1000", .start = kStart, .firstTenths = 450});
        vlt::writeRecord(path("dat/centre.QDRec"),
                         {.serial = "EM2000", .start = kStart + 120, .firstTenths = 470});
    }
    // Builds a study file with the range 2..8. The text in extra is spliced in before "members",
    // so it must start with a comma.
    static std::string study(const std::string &members, const std::string &extra = {}) {
        return "{\"name\": \"Cold room\", \"channel\": \"Temp\", \"low\": 2, \"high\": 8" + extra +
               ",\n \"members\": " + members + "}";
    }
    // Both members carry grid places (row, column, level); other tests use members with only a
    // file, or a file and a position.
    static constexpr const char *kMembers =
        R"([{"file": "dat/door.QDRec", "position": "Door", "row": 1, "column": 1, "level": 1},
             {"file": "dat/centre.QDRec", "position": "Centre", "row": 2, "column": 2, "level": 1}])";
    // Raw bytes of the door recording, set by twoLoggers and hashed wherever the library names the
    // member by SHA-256.
    QByteArray doorBytes;
};

// Checks the JSON and text summaries of a study read straight from recording files, then a variant
// whose offset makes it fail.
TEST_P(StudyCli, StatsOfRecordFiles) {
    twoLoggers();
    write("study.json",
          study(kMembers, R"(, "events": [{"time": "2023-11-14T22:16:00Z", "label": "Door open"}])"));
    // With no "from" or "to" in the study, the window is the members' common span.
    vlt::CliRun r = run("study stats " + p("study.json") + " --json");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const QJsonObject o = json(r);
    // The overlap: the centre's first sample to the door's last.
    EXPECT_EQ(o[QStringLiteral("from")].toString(), QStringLiteral("2023-11-14T22:15:20+00:00"));
    EXPECT_EQ(o[QStringLiteral("to")].toString(), QStringLiteral("2023-11-14T22:22:20+00:00"));
    EXPECT_EQ(o[QStringLiteral("verdict")].toString(), QStringLiteral("PASS"));
    EXPECT_EQ(o[QStringLiteral("unit")].toString(), QStringLiteral("℃"));
    const QJsonArray positions = o[QStringLiteral("positions")].toArray();
    ASSERT_EQ(positions.size(), 2);
    const QJsonObject door = positions[0].toObject();
    EXPECT_EQ(door[QStringLiteral("position")].toString(), QStringLiteral("Door"));
    // The door samples inside 22:15:20..22:22:20 are its 3rd to 10th, 8 in all. The smallest, 5.0,
    // is its 8th sample at kStart+420, which is 22:20:20.
    EXPECT_EQ(door[QStringLiteral("count")].toInt(), 8);
    EXPECT_EQ(door[QStringLiteral("min")].toDouble(), 5.0);
    EXPECT_EQ(door[QStringLiteral("min_time")].toString(), QStringLiteral("2023-11-14T22:20:20+00:00"));
    // Figures from the decimals measured, written at full double precision.
    {
        // The door's 3rd to 10th readings. Their sum is 42.3, so the mean is 42.3 / 8 = 5.2875;
        // the deviation uses n-1 = 7.
        const double window[] = {5.2, 5.3, 5.4, 5.5, 5.6, 5.0, 5.1, 5.2};
        double sum = 0, ss = 0;
        for (double v : window)
            sum += v;
        for (double v : window)
            ss += (v - sum / 8) * (v - sum / 8);
        EXPECT_NEAR(door[QStringLiteral("mean")].toDouble(), 5.2875, 1e-12);
        EXPECT_NEAR(door[QStringLiteral("stdev")].toDouble(), std::sqrt(ss / 7), 1e-12) << r.out;
    }
    // Only the type of the mean kinetic temperature is checked here, not its value.
    EXPECT_TRUE(door[QStringLiteral("mkt")].isDouble());
    const QJsonObject hot = o[QStringLiteral("hot_spot")].toObject();
    // The centre's maximum, 7.6, is its 7th sample at kStart+120+360, which is 22:21:20. Above
    // every door value, this makes it the hot spot.
    EXPECT_EQ(hot[QStringLiteral("position")].toString(), QStringLiteral("Centre"));
    EXPECT_EQ(hot[QStringLiteral("time")].toString(), QStringLiteral("2023-11-14T22:21:20+00:00"));
    EXPECT_EQ(o[QStringLiteral("cold_spot")].toObject()[QStringLiteral("position")].toString(),
              QStringLiteral("Door"));
    // Numbers are the short decimal the logger measured, not the double 7.599998474121094.
    EXPECT_NE(r.out.find("\"max\": 7.6, \"time\""), std::string::npos) << r.out;
    const QJsonArray events = o[QStringLiteral("events")].toArray();
    ASSERT_EQ(events.size(), 1);
    // Both times are null here. This is consistent with the door never leaving the 2..8 range
    // inside the window, so there is neither a time it leaves nor one it returns.
    const QJsonObject atDoor = events[0].toObject()[QStringLiteral("positions")].toArray()[0].toObject();
    EXPECT_TRUE(atDoor[QStringLiteral("leaves_s")].isNull());
    EXPECT_TRUE(atDoor[QStringLiteral("returns_s")].isNull());

    r = run("study stats " + p("study.json"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Verdict: PASS\n"), std::string::npos) << r.out;
    // The plain-text report prints dates as month-day-year.
    EXPECT_NE(r.out.find("Hot spot: Centre  7.6 at 11-14-23 22:21:20\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Position  Row"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Door open"), std::string::npos) << r.out;

    // A tighter range fails, and an offset moves a position.
    write("tight.json", study(R"([{"file": "dat/door.QDRec", "position": "Door", "offset": 3},
                                  {"file": "dat/centre.QDRec", "position": "Centre"}])"));
    // Offset 3 lifts the door's window to 8.0..8.6. Its 8.6 passes the high limit of 8 and beats
    // the centre's 7.6, so the verdict is FAIL and the door becomes the hot spot.
    r = run("study stats " + p("tight.json") + " --json");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(json(r)[QStringLiteral("verdict")].toString(), QStringLiteral("FAIL"));
    EXPECT_EQ(json(r)[QStringLiteral("hot_spot")].toObject()[QStringLiteral("position")].toString(),
              QStringLiteral("Door"));
}

// Covers storing a study, the created/unchanged/changed outcomes, listing, exporting by hash, and
// reading the export back after a source file is deleted. It also checks the PDF report and the
// audit trail.
TEST_P(StudyCli, SaveListExportAndStatsFromTheLibrary) {
    twoLoggers();
    write("study.json", study(kMembers));
    vlt::CliRun r = run("study save " + p("study.json"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "created Cold room (2 members)\n");
    // Saving identical content a second time reports "unchanged"; adding a "from" below then
    // reports "changed".
    r = run("study save " + p("study.json"));
    EXPECT_EQ(r.out, "unchanged Cold room (2 members)\n");
    write("study.json", study(kMembers, R"(, "from": "2023-11-14T22:16:00Z")"));
    r = run("study save " + p("study.json"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "changed Cold room (2 members)\n");

    r = run("study list");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Cold room"), std::string::npos) << r.out;
    r = run("study list --json");
    const QJsonArray list = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).array();
    ASSERT_EQ(list.size(), 1) << r.out;
    EXPECT_EQ(list[0].toObject()[QStringLiteral("members")].toInt(), 2);

    // The exported study names its members by hash and reads through the library alone.
    r = run("study export 'Cold room' -o " + p("out/again.json"));
    // The folder "out" was never made, so writing fails with exit 1.
    EXPECT_EQ(r.exitCode, 1) << "no such folder";
    r = run("study export 'Cold room' -o " + p("again.json"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(dir.file("again.json"));
    const std::string exported((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(exported.find("\"sha256\": \"" + sha256Hex(doorBytes).toStdString() + "\""), std::string::npos)
        << exported;
    EXPECT_NE(exported.find("\"from\": \"2023-11-14T22:16:00+00:00\""), std::string::npos) << exported;
    // The file name must not appear, so the stats run after the deletion below can succeed only by
    // looking the member up in the library by its hash.
    EXPECT_EQ(exported.find("door.QDRec"), std::string::npos) << exported;
    QFile::remove(path("dat/door.QDRec"));
    // With door.QDRec gone, this run reads the door through the library. The stored "from" of
    // 22:16:00 becomes the window start.
    const vlt::CliRun fromLibrary = run("study stats " + p("again.json") + " --json");
    ASSERT_EQ(fromLibrary.exitCode, 0) << fromLibrary.err;
    const QJsonObject o = json(fromLibrary);
    EXPECT_EQ(o[QStringLiteral("from")].toString(), QStringLiteral("2023-11-14T22:16:00+00:00"));
    EXPECT_EQ(o[QStringLiteral("positions")].toArray()[0].toObject()[QStringLiteral("sha256")].toString(),
              sha256Hex(doorBytes));
    EXPECT_EQ(o[QStringLiteral("hot_spot")].toObject()[QStringLiteral("position")].toString(),
              QStringLiteral("Centre"));
    // Its report names each member by the file the library saw it as, and by its hash.
    r = run("study report " + p("again.json") + " -o " + p("again.pdf"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The PDF is turned into text with pdftotext so its contents can be searched; "-" sends the
    // text to stdout.
    const vlt::CliRun text = vlt::runCliWith("", "pdftotext", "-layout " + p("again.pdf") + " -", dir);
    EXPECT_NE(text.out.find("door.QDRec"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find(sha256Hex(doorBytes).toStdString()), std::string::npos) << text.out;
    // again.json has no events, so the report prints this sentence in the events section.
    EXPECT_NE(text.out.find("None: the study names no event."), std::string::npos) << text.out;

    // Created and changed are in the audit trail; an unchanged save adds nothing.
    r = vlt::runCliWith("TZ=UTC ", VENTROLOG_CLI, "library history --library '" + url.toStdString() + "'",
                        dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Counts the occurrences of a string in the history output. The search restarts one byte past
    // each match, so overlapping matches are counted too.
    const auto count = [&](const std::string &what) {
        size_t n = 0;
        for (size_t at = r.out.find(what); at != std::string::npos; at = r.out.find(what, at + 1))
            ++n;
        return n;
    };
    // Exactly one each: the first save created the study, the third changed it, and the unchanged
    // second save added no entry.
    EXPECT_EQ(count("study-created"), 1u) << r.out;
    EXPECT_EQ(count("study-changed"), 1u) << r.out;
}

// Each case is fed to both stats and save. Every one must exit 1 and name the file and, where it
// applies, the member by its 1-based index.
TEST_P(StudyCli, ErrorsSayWhatAndExitOne) {
    twoLoggers();
    {
        // A ten-sample recording flagged as degF, which conflicts with the door's degC when both
        // sit in one study.
        MeterParam pf = vlt::basicParam(10, 60, kStart);
        pf.unitFlags = 1; // degF
        std::vector<std::vector<uint8_t>> samples(10, vlt::compact(450, 500));
        const auto buf = vlt::rawTest(1, pf, samples);
        ASSERT_TRUE(writeRecordFile(dir.file("dat/fahrenheit.QDRec"), *buf, 1));
        // Starts one day (86400 s) after the door, so the two share no time.
        vlt::writeRecord(path("dat/later.QDRec"), {.serial = "EM3000", .start = kStart + 86400});
    }
    // A well-formed hash of 64 hex digits that no archived test has; the error message shows its
    // start.
    const std::string hash(64, 'c');
    const struct {
        const char *name;
        std::string text;
        const char *error;
    } cases[] = {
        {"malformed", "{\"name\": \"x\",\n \"channel\": }", "bad.json: line 2: unexpected character '}'"},
        {"missing file",
         study(R"([{"file": "dat/door.QDRec"}, {"file": "gone.QDRec", "position": "Centre"}])"),
         "bad.json: member 2 (Centre): cannot open "},
        {"not in the library", study("[{\"sha256\": \"" + hash + "\", \"position\": \"P\"}]"),
         "bad.json: member 1 (P): no archived test has the hash cccc"},
        {"mixed units", study(R"([{"file": "dat/door.QDRec"}, {"file": "dat/fahrenheit.QDRec"}])"),
         "bad.json: member 2 (dat/fahrenheit.QDRec) records Temp in ℉, but member 1 (dat/door.QDRec) in ℃"},
        {"no overlap", study(R"([{"file": "dat/door.QDRec"}, {"file": "dat/later.QDRec"}])"),
         "bad.json: the members do not overlap in time"},
        {"empty window", study(kMembers, R"(, "from": "2024-01-01T00:00:00Z", "to": "2024-01-02T00:00:00Z")"),
         "bad.json: the window holds no sample of any member"},
        {"unknown channel",
         "{\"name\": \"x\", \"channel\": \"Pressure\", \"low\": 0, \"high\": 1, \"members\": "
         "[{\"file\": \"dat/door.QDRec\"}]}",
         "bad.json: member 1 (dat/door.QDRec) has no channel \"Pressure\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        write("bad.json", c.text);
        for (const char *command : {"study stats ", "study save "}) {
            const vlt::CliRun r = run(command + p("bad.json"));
            EXPECT_EQ(r.exitCode, 1) << command << r.out;
            EXPECT_NE(r.err.find(c.error), std::string::npos) << command << r.err;
            // Stdout is asserted empty only for stats; save is checked just for its exit code and
            // message.
            if (std::string(command) == "study save ")
                continue;
            EXPECT_TRUE(r.out.empty()) << r.out;
        }
    }
    // Two cases name their study "x"; the list must not mention it, since no failing save stored
    // anything.
    EXPECT_EQ(run("study list").out.find("x"), std::string::npos) << "nothing was stored";

    vlt::CliRun r = run("study export Nothing -o " + p("n.json"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no study named \"Nothing\""), std::string::npos) << r.err;
    EXPECT_FALSE(QFile::exists(path("n.json")));
    r = run("study stats " + p("nowhere.json"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot open the study file"), std::string::npos) << r.err;
    // Usage errors exit 2 (an unknown subcommand, a missing study file, an --mkt-dh of 0), apart
    // from the exit 1 of the data errors above.
    EXPECT_EQ(run("study frobnicate").exitCode, 2);
    EXPECT_EQ(run("study stats").exitCode, 2);
    EXPECT_EQ(run("study stats " + p("bad.json") + " --mkt-dh 0").exitCode, 2);
}

// The report of the demo cold room, read back from the PDF: what a reviewer looks for on paper,
// every member's hash, the page numbers, and the report in the library's audit trail.
// A study file from outside: a pipe or a device is refused at once, a text of megabytes at its
// line, and its names reach the terminal and the JSON as text of their own line.
TEST_P(StudyCli, OutsideStudyFilesAreCheckedBeforeTheyAreTrusted) {
    // A named pipe with no writer. Opening it for reading would block, so the tool must refuse it
    // before reading, and the timeout of 20 seconds bounds the run if it does not.
    ASSERT_EQ(::mkfifo(dir.file("pipe.json").c_str(), 0600), 0);
    // /dev/zero never ends, so it is refused for not being a regular file rather than read.
    for (const std::string &file : {dir.file("pipe.json"), std::string("/dev/zero")})
        for (const char *command : {"study stats ", "study save "}) {
            const vlt::CliRun r =
                vlt::runCliWith("TZ=UTC timeout 20 ", VENTROLOG_CLI,
                                command + file + " --library '" + url.toStdString() + "'", dir);
            EXPECT_EQ(r.exitCode, 1) << command << file;
            EXPECT_NE(r.err.find("cannot open the study file " + file + ": is not a regular file"),
                      std::string::npos)
                << r.err;
        }

    twoLoggers();
    // A name of 10 << 20 = 10485760 characters; the error reports the limit of 256 and the line it
    // is on.
    write("long.json", "{\"name\": \"" + std::string(10 << 20, 'x') + "\", \"channel\": \"Temp\"}");
    vlt::CliRun r = run("study stats " + p("long.json"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("long.json: line 1: \"name\" is longer than 256 characters"), std::string::npos)
        << r.err;

    // The name carries a byte 0xFF that is not UTF-8. The position carries a newline and the
    // escape sequence ESC [2J, which clears a terminal screen.
    write("forged.json",
          "{\"name\": \"Cold\xff room\", \"channel\": \"Temp\", \"low\": 2, \"high\": 8,\n"
          " \"members\": [{\"file\": \"dat/door.QDRec\", \"position\": \"Door\\n\\u001b[2JFAKE\"},\n"
          "  {\"file\": \"dat/centre.QDRec\", \"position\": \"Centre\"}]}");
    r = run("study stats " + p("forged.json") + " --json");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The invalid byte turns into the visible text \xFF, so the JSON stays valid UTF-8.
    EXPECT_TRUE(isValidUtf8(r.out)) << r.out;
    const QJsonObject o = json(r);
    EXPECT_EQ(o[QStringLiteral("name")].toString(), QStringLiteral("Cold\\xFF room"));
    // JSON escapes control characters on its own, so the position keeps its real newline and ESC.
    EXPECT_EQ(o[QStringLiteral("positions")].toArray()[0].toObject()[QStringLiteral("position")].toString(),
              QStringLiteral("Door\n\x1b[2JFAKE"));
    r = run("study stats " + p("forged.json"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Study: Cold\\xFF room\n"), std::string::npos) << r.out;
    // In plain text the newline and ESC are printed as \n and \x1B, and no raw ESC byte reaches
    // the terminal.
    EXPECT_NE(r.out.find("Door\\n\\x1B[2JFAKE"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;

    // A failure says why, and a demo that could not be written leaves no folder of its own.
    write("plain.json", study(kMembers));
    ASSERT_EQ(run("study save " + p("plain.json")).exitCode, 0);
    r = run("study export 'Cold room' -o " + p("nowhere/study.json"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("nowhere/study.json: cannot create a file: No such file or directory"),
              std::string::npos)
        << r.err;
    // Folders the system takes, but no file inside them: the name would pass PATH_MAX.
    std::string deep = dir.file("demo");
    // Builds a path of about 4070 characters from parts of at most 200 'd's each. Each part stays
    // a legal name, but any file the demo puts inside pushes the full name past PATH_MAX.
    while (deep.size() < 4070)
        deep += "/" + std::string(std::min<size_t>(200, 4070 - deep.size()), 'd');
    r = run("study demo '" + deep + "'");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("File name too long"), std::string::npos) << r.err;
    // The demo created nested folders before the write failed, and the whole tree under "demo"
    // must be removed again.
    EXPECT_FALSE(QFileInfo::exists(path("demo"))) << "the folders it made are taken back";
}

// Writes the demo study, renders its PDF report and searches the text for the headings, every
// member's position and hash, each event label and the page numbers. It then checks the failure
// paths.
TEST_P(StudyCli, ReportOfTheDemoStudy) {
    vlt::CliRun r = run("study demo " + p("demo"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    QFile studyFile(path("demo/study.json"));
    ASSERT_TRUE(studyFile.open(QIODevice::ReadOnly));
    const QJsonObject study = QJsonDocument::fromJson(studyFile.readAll()).object();

    r = run("study report " + p("demo/study.json") + " -o " + p("report.pdf"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string pdf = dir.file("report.pdf");
    // The tool prints "<pdf>: FAIL, <pages>...", so the output must begin with the path followed
    // by ": FAIL, ".
    EXPECT_EQ(r.out.rfind(pdf + ": FAIL, ", 0), 0u) << r.out;
    // ": FAIL, " is 8 characters long, so the page count starts 8 characters after the path.
    const int pages = std::atoi(r.out.c_str() + pdf.size() + 8);
    ASSERT_GE(pages, 2) << r.out;
    const vlt::CliRun text = vlt::runCliWith("", "pdftotext", "-layout " + p("report.pdf") + " -", dir);
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const std::string &t = text.out;
    for (const std::string &want :
         {std::string("Mapping Study Report"), study[QStringLiteral("name")].toString().toStdString(),
          std::string("FAIL"), std::string("Hot spot:"), std::string("Cold spot:"),
          std::string("Warmest mean:"), std::string("Colour map: maximum over the window"),
          std::string("Spread between the positions"), std::string("Page 1 / " + std::to_string(pages)),
          std::string("Page " + std::to_string(pages) + " / " + std::to_string(pages))})
        EXPECT_NE(t.find(want), std::string::npos) << want << "\nin:\n" << t;
    const QJsonArray members = study[QStringLiteral("members")].toArray();
    // The demo study has 12 members. Each member's file path is relative to the demo folder.
    ASSERT_EQ(members.size(), 12);
    for (const QJsonValue &m : members) {
        const QJsonObject o = m.toObject();
        EXPECT_NE(t.find(o[QStringLiteral("position")].toString().toStdString()), std::string::npos);
        QFile member(path("demo/" + o[QStringLiteral("file")].toString().toStdString()));
        ASSERT_TRUE(member.open(QIODevice::ReadOnly)) << member.fileName().toStdString();
        EXPECT_NE(t.find(sha256Hex(member.readAll()).toStdString()), std::string::npos)
            << "hash of " << member.fileName().toStdString();
    }
    for (const QJsonValue &e : study[QStringLiteral("events")].toArray())
        EXPECT_NE(t.find(e.toObject()[QStringLiteral("label")].toString().toStdString()), std::string::npos);

    r = vlt::runCliWith("TZ=UTC ", VENTROLOG_CLI, "library history --library '" + url.toStdString() + "'",
                        dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Rendering a report adds a study-reported entry that names the PDF written.
    EXPECT_NE(r.out.find("study-reported"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(pdf), std::string::npos) << r.out;

    // A member gone or an output that cannot be written: a message, exit 1, and no PDF.
    QFile::rename(path("demo/" + members[3].toObject()[QStringLiteral("file")].toString().toStdString()),
                  path("gone.QDRec"));
    r = run("study report " + p("demo/study.json") + " -o " + p("gone.pdf"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("study.json: member 4 ("), std::string::npos) << r.err;
    // The failure comes before any output, so no partial PDF is left.
    EXPECT_FALSE(QFile::exists(path("gone.pdf")));
    QFile::rename(path("gone.QDRec"),
                  path("demo/" + members[3].toObject()[QStringLiteral("file")].toString().toStdString()));
    r = run("study report " + p("demo/study.json") + " -o " + p("nowhere/report.pdf"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot write the report"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    // A report without -o is a usage error, exit 2.
    EXPECT_EQ(run("study report " + p("demo/study.json")).exitCode, 2) << "no -o";
}

// Every test runs once per engine, with instances named by vlt::engineName.
INSTANTIATE_TEST_SUITE_P(Engines, StudyCli, testing::Values(Engine::Sqlite, Engine::Postgres),
                         vlt::engineName);

} // namespace

int main(int argc, char **argv) {
    // The application object exists for the whole run, before any test starts.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
