// The study definition file, and the members' series read from record files.
#include "model/study_file.h"

#include "fixtures.h"
#include "model/record_table.h"
#include "model/recording_statistics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace vl;

namespace {

constexpr uint32_t kStart = 1782885600u; // 2026-07-01T06:00:00Z

// Fixture that writes record files into a temporary directory and parses definitions, failing the
// test on any parse error.
class StudyFileTest : public ::testing::Test {
  protected:
    // TZ is set to UTC so times without an offset parse the same on any machine; tzset makes the C
    // library take up the change.
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    // A model-1 record file of hourly samples: degC = (t10 - 400) / 10.
    std::string record(const std::string &name, const std::vector<int> &t10, uint32_t start = kStart,
                       bool fahrenheit = false, int devType = 1) {
        // Model 1 gets one compact sample per value, with 500 as the second argument. Any other
        // model gets the same two fixed bytes per sample.
        std::vector<std::vector<uint8_t>> samples;
        for (const int t : t10)
            samples.push_back(devType == 1 ? vlt::compact(t, 500) : std::vector<uint8_t>{0x10, 0x02});
        // basicParam gets the count, an interval of 1 and the start; intervalUnit 2 makes that the
        // 3600 s step the members' series report.
        MeterParam p = vlt::basicParam(static_cast<int>(t10.size()), 1, start);
        p.intervalUnit = 2;
        p.unitFlags = fahrenheit ? 1 : 0;
        const auto buf = vlt::rawTest(devType, p, samples);
        const std::string path = dir.file(name);
        // Parent directories are created first so that names such as sub/centre.QDRec can be
        // written.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The full path is returned; definitions name the file relative to dir.
        EXPECT_TRUE(writeRecordFile(path, *buf, devType));
        return path;
    }
    StudyDefinition definition(const std::string &json) {
        // On a parse error the test is marked failed, but the definition is still returned so the
        // caller goes on.
        const StudyDefinitionRead r = parseStudyDefinition(json);
        EXPECT_TRUE(r.ok()) << r.error;
        return r.definition;
    }
    vlt::TempDir dir;
};

// A complete definition: one member by file with an offset, one by SHA-256 in upper case, and one
// event. All of its times carry +02:00.
const char *kIssueExample = R"({"name": "Cold room 3, summer", "channel": "Temp", "low": 2.0, "high": 8.0,
 "from": "2026-07-01T08:00:00+02:00", "to": "2026-07-04T08:00:00+02:00",
 "members": [{"file": "door.QDRec", "position": "Door, top", "row": 1, "column": 1, "level": 3, "offset": -0.2},
             {"sha256": "8F434346648F6B96DF89DDA901C5176B10A6D83961DD3C1AC88B59B2DC327AA4",
              "position": "Centre, middle", "row": 2, "column": 2, "level": 2}],
 "events": [{"time": "2026-07-02T10:00:00+02:00", "label": "Door open 10 min"}]})";

TEST_F(StudyFileTest, ReadsTheDefinition) {
    const StudyDefinition d = definition(kIssueExample);
    EXPECT_EQ(d.name, "Cold room 3, summer");
    EXPECT_EQ(d.channel, "Temp");
    EXPECT_EQ(d.low, 2.0);
    EXPECT_EQ(d.high, 8.0);
    // 08:00 at +02:00 is 06:00 UTC, which is kStart; to is three days later.
    EXPECT_EQ(d.from, int64_t(kStart));
    EXPECT_EQ(d.to, int64_t(kStart) + 3 * 86400);
    ASSERT_EQ(d.members.size(), 2u);
    EXPECT_EQ(d.members[0].file, "door.QDRec");
    EXPECT_EQ(d.members[0].position, "Door, top");
    EXPECT_EQ(d.members[0].row, 1);
    EXPECT_EQ(d.members[0].level, 3);
    EXPECT_EQ(d.members[0].offset, -0.2);
    // line records where the member's object begins in the text, which is the third line of the
    // JSON for the first member.
    EXPECT_EQ(d.members[0].line, 3);
    // The hash is stored in lower case.
    EXPECT_EQ(d.members[1].sha256, "8f434346648f6b96df89dda901c5176b10a6d83961dd3c1ac88b59b2dc327aa4");
    // A member without an offset gets 0.
    EXPECT_EQ(d.members[1].offset, 0);
    ASSERT_EQ(d.events.size(), 1u);
    // 10:00 at +02:00 on the next day is kStart plus one day plus two hours.
    EXPECT_EQ(d.events[0].time, int64_t(kStart) + 86400 + 7200);
    EXPECT_EQ(d.events[0].label, "Door open 10 min");

    // Written out and read back, nothing changes.
    const StudyDefinition again = definition(studyDefinitionJson(d));
    EXPECT_EQ(again.name, d.name);
    EXPECT_EQ(again.from, d.from);
    EXPECT_EQ(again.to, d.to);
    ASSERT_EQ(again.members.size(), 2u);
    EXPECT_EQ(again.members[0].offset, -0.2);
    EXPECT_EQ(again.members[0].column, 1);
    EXPECT_EQ(again.members[1].sha256, d.members[1].sha256);
    EXPECT_EQ(again.members[1].row, 2);
    EXPECT_EQ(again.events[0].time, d.events[0].time);
}

TEST_F(StudyFileTest, MalformedFilesNameTheLine) {
    // Each case puts its fault on a known line of the JSON text, counted from 1. An empty members
    // list, a member with both file and sha256, and a number written 01 are all refused.
    const struct {
        const char *json;
        const char *error;
    } cases[] = {
        {"{\"name\": \"a\",\n \"channel\": \"Temp\"\n \"low\": 2}", "line 3: expected ',' or '}'"},
        {"{\"name\": \"a\", \"channel\": \"Temp\", \"low\": 2, \"high\": 8,\n \"members\": [{\"file\": "
         "\"x\",\n"
         " \"ofset\": 1}]}",
         "line 3: unknown key \"ofset\""},
        {"{\"name\": \"a\", \"channel\": \"Temp\",\n \"low\": \"2\", \"high\": 8}",
         "line 2: \"low\" must be a number"},
        {"{\"name\": \"a\", \"channel\": \"Temp\", \"low\": 2, \"high\": 8}",
         "line 1: the study has no \"members\""},
        {"{\"name\": \"a\", \"channel\": \"Temp\", \"low\": 2, \"high\": 8,\n\"members\": []}",
         "line 2: \"members\" must be a list"},
        {"{\"name\": \"a\", \"channel\": \"Temp\", \"low\": 2, \"high\": 8, \"members\": [\n{\"position\": "
         "\"p\"}]}",
         "line 2: member 1 needs either \"file\" or \"sha256\""},
        {"{\"name\": \"a\", \"channel\": \"Temp\", \"low\": 2, \"high\": 8, \"members\": [\n"
         "{\"file\": \"x\", \"sha256\": \"ab\"}]}",
         "line 2: member 1 needs either"},
        {"{\"name\": \"a\", \"channel\": \"Temp\", \"low\": 2, \"high\": 8, \"members\": [\n{\"sha256\": "
         "\"ab\"}]}",
         "line 2: member 1: \"sha256\" must be 64 hexadecimal digits"},
        {"{\"name\": \"a\", \"channel\": \"Temp\", \"low\": 2, \"high\": 8,\n\"from\": \"2026-07-01 8:00\"}",
         "line 2: \"from\" must be a date and time"},
        {"{\"name\": \"a\", \"channel\": \"Temp\",\n\"low\": 9, \"high\": 8}",
         "line 2: \"low\" lies above \"high\""},
        {"{\"name\": \"a\", \"channel\": \"Temp\", \"low\": 2, \"high\": 8,\n\"from\": "
         "\"2026-07-02T00:00:00Z\",\n"
         "\"to\": \"2026-07-01T00:00:00Z\"}",
         "line 3: the window is empty"},
        {"{\"name\": \"a\", \"channel\": \"Temp\", \"low\": 2, \"high\": 8, \"members\": [{\"file\": \"x\",\n"
         "\"row\": 1.5}]}",
         "line 2: \"row\" must be a whole number"},
        {"{\"name\": \"a\", \"channel\": \"Temp\", \"low\": 2, \"high\": 8, \"members\": [{\"file\": "
         "\"x\"}],\n"
         "\"events\": [{\"label\": \"door\"}]}",
         "line 2: event 1 has no \"time\""},
        {"{\"name\": \"a\"}\n{}", "line 2: unexpected text after the end"},
        {"{\"name\": \"a\n\"}", "line 1: a text is not closed"},
        {"[1, 2,\n 01]", "line 2: "},
        {"", "line 1: the document ends"},
        {"{\"channel\": \"Temp\"}", "line 1: the study has no \"name\""},
    };
    for (const auto &c : cases) {
        const StudyDefinitionRead r = parseStudyDefinition(c.json);
        EXPECT_FALSE(r.ok()) << c.json;
        // rfind from position 0 is a prefix test, so a message may go on past the expected text.
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.json << "\n -> " << r.error;
    }
    // Names, positions and labels go into every table and line: 256 characters at most,
    // counted as characters, and a text of megabytes is refused at its line.
    const auto study = [](const std::string &name, const std::string &position, const std::string &label) {
        return "{\"name\": \"" + name + "\", \"channel\": \"Temp\", \"low\": 2, \"high\": 8,\n" +
               "\"members\": [{\"file\": \"x\",\n\"position\": \"" + position + "\"}],\n" +
               "\"events\": [{\"time\": \"2026-07-01T08:00:00Z\",\n\"label\": \"" + label + "\"}]}";
    };
    // ä takes two bytes in UTF-8, so 256 of them make 512 bytes and still fit the limit counted in
    // characters.
    std::string umlauts;
    for (int i = 0; i < 256; ++i)
        umlauts += "ä";
    // 10 << 20 is 10 MiB, a label far past the limit that must still get the same short message.
    const std::string x256(256, 'x'), x257(257, 'x'), huge(10 << 20, 'x');
    EXPECT_TRUE(parseStudyDefinition(study(x256, umlauts, x256)).ok());
    const struct {
        std::string json;
        const char *error;
    } texts[] = {
        {study(x257, "p", "l"), "line 1: \"name\" is longer than 256 characters"},
        {study("a", umlauts + "ä", "l"), "line 3: \"position\" is longer than 256 characters"},
        {study("a", "p", huge), "line 5: \"label\" is longer than 256 characters"},
    };
    for (const auto &t : texts)
        EXPECT_EQ(parseStudyDefinition(t.json).error, t.error);

    // A hostile nesting is refused, not followed down the stack.
    const StudyDefinitionRead deep = parseStudyDefinition(std::string(100000, '['));
    EXPECT_NE(deep.error.find("nested too deeply"), std::string::npos) << deep.error;
}

TEST_F(StudyFileTest, IsoTimes) {
    const struct {
        const char *text;
        std::optional<int64_t> t;
    } cases[] = {
        {"2026-07-01T08:00:00+02:00", kStart},
        {"2026-07-01T06:00:00Z", kStart},
        {"2026-07-01 03:30:00-0230", kStart},
        {"2026-07-01T06:00:00.250Z", kStart},
        {"2026-07-01T06:00:00", kStart}, // local time; the test runs in UTC
        {"2024-02-29T00:00:00Z", 1709164800},
        {"2026-02-29T00:00:00Z", std::nullopt},
        {"2026-07-01T24:00:00Z", std::nullopt},
        {"2026-07-01T06:00Z", std::nullopt},
        {"2026-07-01T06:00:00+2", std::nullopt},
        {"2026-07-01T06:00:00Z ", std::nullopt},
        {"1969-12-31T23:59:59Z", std::nullopt},
        {"", std::nullopt},
        // Times the study's own form could not write back: before 1970 UTC, past 9999.
        {"1970-01-01T00:00:00+01:00", std::nullopt},
        {"1970-01-01T00:00:00Z", 0},
        {"9999-12-31T23:00:00-02:00", std::nullopt},
    };
    // For -0230 without a colon, 03:30 plus 2 h 30 min is 06:00 UTC, and the .250 fraction leaves
    // the result at kStart. 2024 is a leap year and 2026 is not; 24:00, a time without seconds, a
    // one-digit offset and trailing text are refused. 1970-01-01T00:00+01:00 is 23:00 UTC the day
    // before, and 9999-12-31T23:00-02:00 is 01:00 UTC in year 10000, so both fall outside the
    // range.
    for (const auto &c : cases)
        EXPECT_EQ(parseIsoTime(c.text), c.t) << c.text;
}

TEST_F(StudyFileTest, MembersReadAsTheRecordListHoldsThem) {
    record("door.QDRec", {450, 460, 470, 480, 490});            // 5.0 .. 9.0 degC from 06:00
    record("sub/centre.QDRec", {440, 440, 440}, kStart + 3600); // 4.0 degC from 07:00
    // The channel is written temp(℃) yet resolves to Temp in ℃, as the checks below expect.
    const StudyDefinition d = definition(R"J({"name": "s", "channel": "temp(℃)", "low": 2, "high": 8,
        "members": [{"file": "door.QDRec", "offset": -0.5}, {"file": "sub/centre.QDRec"}]})J");
    // No archive lookup is passed, and both members are files under dir.
    const LoadedStudy l = loadStudyMembers(d, dir.path(), {});
    ASSERT_TRUE(l.ok()) << l.error;
    EXPECT_EQ(l.channelName, "Temp");
    EXPECT_EQ(l.unit, "℃");
    ASSERT_EQ(l.series.size(), 2u);
    EXPECT_EQ(l.series[0].intervalS, 3600);
    EXPECT_EQ(l.series[0].offset, -0.5);
    // centre starts an hour after door.
    EXPECT_EQ(l.series[1].times.front(), int64_t(kStart) + 3600);

    // Times and values are the record list's.
    auto test = std::make_unique<RecordingData>();
    // The door file is read back the way the record list reads it, so the two can be compared row
    // by row.
    DownloadBuffer b{};
    loadRecordFile(dir.file("door.QDRec"), b, *test);
    const RecordTable table = buildRecordTable(*test, -1, -1);
    ASSERT_EQ(l.series[0].times.size(), static_cast<size_t>(table.rowCount()));
    for (int r = 0; r < table.rowCount(); ++r) {
        EXPECT_EQ(l.series[0].times[r], table.times[r]);
        // Values match the list exactly despite the offset of -0.5, so the series keeps the offset
        // apart rather than applying it to the stored values.
        EXPECT_EQ(l.series[0].values[r], table.values[r][0]);
    }

    // Over the overlap (07:00 .. 09:00) the MKT is the one a single test's statistics give.
    const StudyOutcome o = computeStudyResults(l.series, StudyParameters{2, 8, {}, {}, {}, false});
    ASSERT_TRUE(o.ok()) << o.error;
    EXPECT_EQ(o.results.from, int64_t(kStart) + 3600);
    EXPECT_EQ(o.results.to, int64_t(kStart) + 3 * 3600);
    const RecordingStatistics single =
        computeStatistics(*test, int32_t(kStart + 3600), int32_t(kStart + 3 * 3600));
    ASSERT_TRUE(single.channels[0].mkt);
    // Over 6, 7 and 8 degC the MKT is not linear in the values, so a -0.5 shift moves it by about
    // 0.5 rather than exactly; hence the 0.02 tolerance.
    EXPECT_NEAR(*o.results.positions[0].mkt, *single.channels[0].mkt - 0.5, 0.02) << "offset moves it";
    StudyDefinition plain = d;
    plain.members[0].offset = 0;
    const LoadedStudy l0 = loadStudyMembers(plain, dir.path(), {});
    const StudyOutcome o0 = computeStudyResults(l0.series, StudyParameters{2, 8, {}, {}, {}, false});
    // Without an offset, the study and a single test's statistics over the same window must agree
    // to the last bit.
    EXPECT_EQ(o0.results.positions[0].mkt, single.channels[0].mkt) << "exactly, without an offset";
    EXPECT_EQ(o0.results.positions[0].mean, single.channels[0].mean);
    EXPECT_EQ(o0.results.positions[0].max, single.channels[0].max);
}

TEST_F(StudyFileTest, MembersThatCannotBeReadSaySo) {
    record("c.QDRec", {450, 460});
    record("f.QDRec", {450, 460}, kStart, true);
    // Model 7 samples have no Temp channel, which the noise member's error relies on.
    record("noise.QDRec", {1, 1}, kStart, false, 7);
    {
        // A file that holds no record at all.
        std::FILE *f = std::fopen(dir.file("junk.QDRec").c_str(), "wb");
        std::fputs("not a record", f);
        std::fclose(f);
    }
    // A lookup that fails every hash and fills in the text the last case expects.
    const StudyArchiveLookup none = [](const std::string &sha, std::vector<uint8_t> &, std::string &error) {
        error = "no archived test has the hash " + sha;
        return false;
    };
    // Errors name a member by its position, else its file name, else the first 12 digits of its
    // hash. A ℉ member next to a ℃ one is refused.
    const struct {
        const char *members;
        const char *error;
        bool withLibrary;
    } cases[] = {
        {R"([{"file": "c.QDRec"}, {"file": "gone.QDRec", "position": "Door"}])",
         "member 2 (Door): cannot open ", false},
        {R"([{"file": "junk.QDRec"}])", "member 1 (junk.QDRec): ", false},
        {R"([{"file": "c.QDRec", "position": "A"}, {"file": "f.QDRec", "position": "B"}])",
         "member 2 (B) records Temp in ℉, but member 1 (A) in ℃", false},
        {R"([{"file": "c.QDRec"}, {"file": "noise.QDRec"}])",
         "member 2 (noise.QDRec) has no channel \"Temp\"", false},
        {R"([{"sha256": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}])",
         "member 1 (aaaaaaaaaaaa): a member named by its hash needs the record library", false},
        {R"([{"sha256": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}])",
         "member 1 (aaaaaaaaaaaa): no archived test has the hash aaaa", true},
    };
    for (const auto &c : cases) {
        const StudyDefinition d = definition(std::string(R"({"name": "s", "channel": "Temp", "low": 2,
            "high": 8, "members": )") + c.members +
                                             "}");
        // Without the library an empty StudyArchiveLookup is passed, and a member named by its
        // hash is then refused before any lookup.
        const LoadedStudy l = loadStudyMembers(d, dir.path(), c.withLibrary ? none : StudyArchiveLookup());
        EXPECT_EQ(l.error.rfind(c.error, 0), 0u) << l.error;
    }
}

} // namespace
