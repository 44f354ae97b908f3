// The demo cold room: its files load as a study, and its results show what the demo is for.
#include "device/demo_cold_room.h"
#include "model/mapping_study.h"
#include "model/study_file.h"
#include "model/study_map.h"

#ifdef VENTROLOG_CLI
#include "cli_runner.h"
#else
#include "fixtures.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

using namespace vl;

namespace {

constexpr uint32_t kCollected = 1783152000u + 1800; // 2026-07-04 08:30 UTC

std::string readAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DemoColdRoom, FilesLoadAndResultsHoldWhatTheDemoShows) {
    vlt::TempDir dir;
    const std::string folder = dir.file("room");
    const DemoStudyWritten w = writeDemoColdRoom(folder, kCollected);
    ASSERT_TRUE(w.ok()) << w.error;
    EXPECT_EQ(w.studyFile, folder + "/study.json");
    EXPECT_EQ(w.files.size(), 13u);

    const StudyDefinitionRead read = parseStudyDefinition(readAll(w.studyFile));
    ASSERT_TRUE(read.ok()) << read.error;
    const StudyDefinition &d = read.definition;
    EXPECT_EQ(d.low, 2);
    EXPECT_EQ(d.high, 8);
    ASSERT_TRUE(d.from && d.to);
    EXPECT_EQ(*d.to, 1783152000) << "the last whole hour before the loggers came out";
    EXPECT_EQ(*d.to - *d.from, 3 * 86400);

    // Twelve positions, two levels of two rows by three columns, none apart.
    ASSERT_EQ(d.members.size(), 12u);
    const StudyMapLayout layout = layoutStudyMap(d.members);
    ASSERT_EQ(layout.levels.size(), 2u);
    for (const StudyMapLevel &l : layout.levels) {
        EXPECT_EQ(l.rows, 2);
        EXPECT_EQ(l.columns, 3);
        EXPECT_EQ(std::count(l.cells.begin(), l.cells.end(), -1), 0);
    }
    EXPECT_TRUE(layout.apart.empty());

    const LoadedStudy loaded = loadStudyMembers(d, folder, {});
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    for (const StudySeries &s : loaded.series) {
        EXPECT_EQ(s.intervalS, 300);
        EXPECT_LT(s.times.front(), *d.from) << "every logger recorded the whole window";
        EXPECT_GT(s.times.back(), *d.to);
    }
    const StudyOutcome o = computeStudyResults(loaded.series, studyParameters(d, loaded));
    ASSERT_TRUE(o.ok()) << o.error;
    const StudyResults &r = o.results;
    auto nameOf = [&d](int member) { return d.members[static_cast<size_t>(member)].position; };

    ASSERT_TRUE(r.hotSpot && r.coldSpot && r.warmestMean && r.coldestMean);
    EXPECT_EQ(nameOf(r.hotSpot->position), "High door");
    EXPECT_EQ(nameOf(r.warmestMean->position), "High door");
    EXPECT_EQ(nameOf(r.coldSpot->position), "High evap.");
    EXPECT_EQ(nameOf(r.coldestMean->position), "High evap.");
    EXPECT_GE(r.coldSpot->value, 2.0) << "the cold spot stays in range";
    EXPECT_STREQ(r.verdict(), "FAIL") << "the door took positions out of the range";

    // Only the door leaves the range: the positions nearest to it leave once, soon after it
    // opens, and come back within the hour; every other position stays in all along.
    const std::set<std::string> nearDoor = {"Low door", "High door", "High front"};
    ASSERT_EQ(r.events.size(), 1u);
    const StudyEventResult &e = r.events[0];
    for (size_t m = 0; m < d.members.size(); ++m) {
        const std::string &name = d.members[m].position;
        SCOPED_TRACE(name);
        const PositionResult &p = r.positions[m];
        EXPECT_GE(p.count, 3 * 288) << "every 5 minutes for three days";
        EXPECT_LE(p.count, 3 * 288 + 1);
        EXPECT_EQ(p.samplesBelow, 0);
        if (nearDoor.count(name)) {
            EXPECT_EQ(p.excursions, 1);
            ASSERT_TRUE(e.leavesS[m] && e.returnsS[m]);
            EXPECT_LE(*e.leavesS[m], 25 * 60);
            EXPECT_LE(*e.leavesS[m] + *e.returnsS[m], 3600);
        } else {
            EXPECT_EQ(p.excursions, 0);
            EXPECT_EQ(p.samplesAbove, 0);
            EXPECT_FALSE(e.leavesS[m]);
        }
    }
    // Positions differ as a room does: a spread of a few degrees, not zero and not wild.
    ASSERT_TRUE(r.spread.mean);
    EXPECT_GT(*r.spread.mean, 1.5);
    EXPECT_LT(*r.spread.mean, 4.5);
}

// Written again later in the same hour (another folder, the window's menu after the command
// line), the demo's tests are the same bytes, so a library that holds them takes them as known.
TEST(DemoColdRoom, TheSameHourGivesTheSameTests) {
    vlt::TempDir dir;
    ASSERT_TRUE(writeDemoColdRoom(dir.file("a"), kCollected).ok());
    ASSERT_TRUE(writeDemoColdRoom(dir.file("b"), kCollected + 1500).ok());
    for (const char *name : {"low-door.QDRec", "high-evap.QDRec", "study.json"})
        EXPECT_EQ(readAll(dir.file(std::string("a/") + name)), readAll(dir.file(std::string("b/") + name))) << name;
}

TEST(DemoColdRoom, NeverWritesOverAFile) {
    vlt::TempDir dir;
    const std::string folder = dir.file("room");
    std::filesystem::create_directories(folder);
    { std::ofstream(folder + "/high-door.QDRec") << "mine"; }
    const DemoStudyWritten w = writeDemoColdRoom(folder, kCollected);
    EXPECT_FALSE(w.ok());
    EXPECT_NE(w.error.find("high-door.QDRec already exists"), std::string::npos) << w.error;
    EXPECT_EQ(readAll(folder + "/high-door.QDRec"), "mine");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "nothing else written";

    // A folder that cannot be made is said so.
    const DemoStudyWritten blocked = writeDemoColdRoom(folder + "/high-door.QDRec/sub", kCollected);
    EXPECT_FALSE(blocked.ok());
    EXPECT_NE(blocked.error.find("cannot make the folder"), std::string::npos) << blocked.error;
}

#ifdef VENTROLOG_CLI
TEST(DemoColdRoom, CommandLineWritesAStudyThatStatsReads) {
    vlt::TempDir dir;
    const std::string folder = dir.file("demo room");
    vlt::CliRun r = vlt::runCliWith("", VENTROLOG_CLI, "study demo '" + folder + "'", dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "wrote " + folder + "/study.json and 12 record files\n");
    r = vlt::runCliWith("", VENTROLOG_CLI, "study stats '" + folder + "/study.json'", dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Verdict: FAIL"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("High door"), std::string::npos) << r.out;

    const std::string before = readAll(folder + "/study.json");
    r = vlt::runCliWith("", VENTROLOG_CLI, "study demo '" + folder + "'", dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("already exists"), std::string::npos) << r.err;
    EXPECT_EQ(readAll(folder + "/study.json"), before);

    r = vlt::runCliWith("", VENTROLOG_CLI, "study demo", dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("demo needs a folder"), std::string::npos) << r.err;
}
#endif

} // namespace
