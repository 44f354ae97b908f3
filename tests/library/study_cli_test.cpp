// ventrolog-cli study ...: a mapping study's results, and studies stored in the library, as a
// user runs them, on both engines.
#include "cli_runner.h"
#include "library/recording_index.h"
#include "library_fixtures.h"
#include "model/text_export.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fstream>

using namespace vl;
using vlt::Engine;

namespace {

constexpr uint32_t kStart = 1700000000u; // 2023-11-14 22:13:20 UTC

class StudyCli : public vlt::LibraryFixture {
  protected:
    void SetUp() override {
        vlt::LibraryFixture::SetUp();
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    vlt::CliRun run(const std::string &args) {
        return vlt::runCliWith("TZ=UTC ", VENTROLOG_CLI, args + " --library '" + url.toStdString() + "'",
                               dir);
    }
    std::string p(const std::string &name) const { return "'" + dir.file(name) + "'"; }
    void write(const std::string &name, const std::string &text) {
        std::ofstream(dir.file(name), std::ios::binary) << text;
    }
    QJsonObject json(const vlt::CliRun &r) {
        QJsonParseError e;
        const QJsonDocument d = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &e);
        EXPECT_EQ(e.error, QJsonParseError::NoError) << r.out;
        return d.object();
    }
    // Two loggers a minute apart: the door 5.0 .. 5.6 degC from kStart, the centre 7.0 .. 7.6
    // degC from two minutes later; ten samples each.
    void twoLoggers() {
        doorBytes = vlt::writeRecord(path("dat/door.QDRec"),
                                     {.serial = "EM1000", .start = kStart, .firstTenths = 450});
        vlt::writeRecord(path("dat/centre.QDRec"),
                         {.serial = "EM2000", .start = kStart + 120, .firstTenths = 470});
    }
    static std::string study(const std::string &members, const std::string &extra = {}) {
        return "{\"name\": \"Cold room\", \"channel\": \"Temp\", \"low\": 2, \"high\": 8" + extra +
               ",\n \"members\": " + members + "}";
    }
    static constexpr const char *kMembers =
        R"([{"file": "dat/door.QDRec", "position": "Door", "row": 1, "column": 1, "level": 1},
             {"file": "dat/centre.QDRec", "position": "Centre", "row": 2, "column": 2, "level": 1}])";
    QByteArray doorBytes;
};

TEST_P(StudyCli, StatsOfRecordFiles) {
    twoLoggers();
    write("study.json",
          study(kMembers, R"(, "events": [{"time": "2023-11-14T22:16:00Z", "label": "Door open"}])"));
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
    EXPECT_EQ(door[QStringLiteral("count")].toInt(), 8);
    EXPECT_EQ(door[QStringLiteral("min")].toDouble(), 5.0);
    EXPECT_EQ(door[QStringLiteral("min_time")].toString(), QStringLiteral("2023-11-14T22:20:20+00:00"));
    EXPECT_TRUE(door[QStringLiteral("stdev")].isDouble());
    EXPECT_TRUE(door[QStringLiteral("mkt")].isDouble());
    const QJsonObject hot = o[QStringLiteral("hot_spot")].toObject();
    EXPECT_EQ(hot[QStringLiteral("position")].toString(), QStringLiteral("Centre"));
    EXPECT_EQ(hot[QStringLiteral("time")].toString(), QStringLiteral("2023-11-14T22:21:20+00:00"));
    EXPECT_EQ(o[QStringLiteral("cold_spot")].toObject()[QStringLiteral("position")].toString(),
              QStringLiteral("Door"));
    // Numbers are the short decimal the logger measured, not the double 7.599998474121094.
    EXPECT_NE(r.out.find("\"max\": 7.6, \"time\""), std::string::npos) << r.out;
    const QJsonArray events = o[QStringLiteral("events")].toArray();
    ASSERT_EQ(events.size(), 1);
    const QJsonObject atDoor = events[0].toObject()[QStringLiteral("positions")].toArray()[0].toObject();
    EXPECT_TRUE(atDoor[QStringLiteral("leaves_s")].isNull());
    EXPECT_TRUE(atDoor[QStringLiteral("returns_s")].isNull());

    r = run("study stats " + p("study.json"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Verdict: PASS\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Hot spot: Centre  7.6 at 11-14-23 22:21:20\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Position  Row"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Door open"), std::string::npos) << r.out;

    // A tighter range fails, and an offset moves a position.
    write("tight.json", study(R"([{"file": "dat/door.QDRec", "position": "Door", "offset": 3},
                                  {"file": "dat/centre.QDRec", "position": "Centre"}])"));
    r = run("study stats " + p("tight.json") + " --json");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(json(r)[QStringLiteral("verdict")].toString(), QStringLiteral("FAIL"));
    EXPECT_EQ(json(r)[QStringLiteral("hot_spot")].toObject()[QStringLiteral("position")].toString(),
              QStringLiteral("Door"));
}

TEST_P(StudyCli, SaveListExportAndStatsFromTheLibrary) {
    twoLoggers();
    write("study.json", study(kMembers));
    vlt::CliRun r = run("study save " + p("study.json"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "created Cold room (2 members)\n");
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
    EXPECT_EQ(r.exitCode, 1) << "no such folder";
    r = run("study export 'Cold room' -o " + p("again.json"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(dir.file("again.json"));
    const std::string exported((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(exported.find("\"sha256\": \"" + sha256Hex(doorBytes).toStdString() + "\""), std::string::npos)
        << exported;
    EXPECT_NE(exported.find("\"from\": \"2023-11-14T22:16:00+00:00\""), std::string::npos) << exported;
    EXPECT_EQ(exported.find("door.QDRec"), std::string::npos) << exported;
    QFile::remove(path("dat/door.QDRec"));
    const vlt::CliRun fromLibrary = run("study stats " + p("again.json") + " --json");
    ASSERT_EQ(fromLibrary.exitCode, 0) << fromLibrary.err;
    const QJsonObject o = json(fromLibrary);
    EXPECT_EQ(o[QStringLiteral("from")].toString(), QStringLiteral("2023-11-14T22:16:00+00:00"));
    EXPECT_EQ(o[QStringLiteral("positions")].toArray()[0].toObject()[QStringLiteral("sha256")].toString(),
              sha256Hex(doorBytes));
    EXPECT_EQ(o[QStringLiteral("hot_spot")].toObject()[QStringLiteral("position")].toString(),
              QStringLiteral("Centre"));

    // Created and changed are in the audit trail; an unchanged save adds nothing.
    r = vlt::runCliWith("TZ=UTC ", VENTROLOG_CLI, "library history --library '" + url.toStdString() + "'",
                        dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto count = [&](const std::string &what) {
        size_t n = 0;
        for (size_t at = r.out.find(what); at != std::string::npos; at = r.out.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("study-created"), 1u) << r.out;
    EXPECT_EQ(count("study-changed"), 1u) << r.out;
}

TEST_P(StudyCli, ErrorsSayWhatAndExitOne) {
    twoLoggers();
    {
        MeterParam pf = vlt::basicParam(10, 60, kStart);
        pf.unitFlags = 1; // degF
        std::vector<std::vector<uint8_t>> samples(10, vlt::compact(450, 500));
        const auto buf = vlt::rawTest(1, pf, samples);
        ASSERT_TRUE(writeRecordFile(dir.file("dat/fahrenheit.QDRec"), *buf, 1));
        vlt::writeRecord(path("dat/later.QDRec"), {.serial = "EM3000", .start = kStart + 86400});
    }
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
            if (std::string(command) == "study save ")
                continue;
            EXPECT_TRUE(r.out.empty()) << r.out;
        }
    }
    EXPECT_EQ(run("study list").out.find("x"), std::string::npos) << "nothing was stored";

    vlt::CliRun r = run("study export Nothing -o " + p("n.json"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no study named \"Nothing\""), std::string::npos) << r.err;
    EXPECT_FALSE(QFile::exists(path("n.json")));
    r = run("study stats " + p("nowhere.json"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot open the study file"), std::string::npos) << r.err;
    EXPECT_EQ(run("study frobnicate").exitCode, 2);
    EXPECT_EQ(run("study stats").exitCode, 2);
    EXPECT_EQ(run("study stats " + p("bad.json") + " --mkt-dh 0").exitCode, 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, StudyCli, testing::Values(Engine::Sqlite, Engine::Postgres),
                         vlt::engineName);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
