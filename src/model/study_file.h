// A mapping study's definition file (JSON) and the members' series it names:
//   {"name": ..., "channel": "Temp", "low": 2.0, "high": 8.0, "from": ISO 8601, "to": ISO 8601,
//    "members": [{"file": "door.QDRec" | "sha256": "...", "position": ..., "row": 1,
//                 "column": 1, "level": 3, "offset": -0.2}, ...],
//    "events": [{"time": ISO 8601, "label": ...}, ...]}
// A member's file is taken relative to the study file. Plain C++, no Qt.
#pragma once

#include "model/mapping_study.h"
#include "model/record_table.h"
#include "model/recording_data.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

// The longest name, channel, position or event label a study file may hold, in characters,
// and the longest member file name.
constexpr size_t kStudyTextLimit = 256;
constexpr size_t kStudyPathLimit = 4096;

struct StudyMember {
    std::string file;   // as written in the study, relative to the study file; or empty
    std::string sha256; // lower-case hex of an archived test; or empty
    std::string position;
    std::optional<int> row, column, level;
    double offset = 0;
    int line = 0; // where the member starts in the file, for messages

    // The position, else the file or a short hash, so every message can name the member.
    std::string label() const;
};

struct StudyEvent {
    int64_t time = 0;
    std::string label;
};

struct StudyDefinition {
    std::string name;
    std::string channel; // as the record list's header writes it: "Temp", or "Temp(℃)"
    double low = 0, high = 0;
    std::optional<int64_t> from, to;
    std::vector<StudyMember> members;
    std::vector<StudyEvent> events;
};

struct StudyDefinitionRead {
    StudyDefinition definition;
    std::string error; // "line N: what is wrong"; empty when read
    bool ok() const { return error.empty(); }
};
StudyDefinitionRead parseStudyDefinition(std::string_view json);

// The definition as a study file, two-space indented; times in local time with their offset.
std::string studyDefinitionJson(const StudyDefinition &definition);

// "2026-07-01T08:00:00+02:00" (also "Z", "+0200", a space for the T, and fractions of a
// second, which are dropped); without an offset the time is local. Nothing when malformed.
std::optional<int64_t> parseIsoTime(std::string_view text);

// The channel of a test that a study names, found by the record list's name for it ("Temp")
// or its whole header ("Temp(℃)"), any case; channel -1 when the test has none.
struct StudyChannel {
    int channel = -1;
    std::string name, unit;
};
StudyChannel findStudyChannel(const RecordingData &test, std::string_view name);
// The samples of that channel as the record list holds them; the degC behind a temperature.
StudySeries studySeries(const RecordingData &test, int channel, double offset);

// The archived bytes of a test by hash; false with a message when there are none.
using StudyArchiveLookup =
    std::function<bool(const std::string &sha256, std::vector<uint8_t> &bytes, std::string &error)>;

struct LoadedStudy {
    std::vector<StudySeries> series; // one per member, in the definition's order
    std::string channelName, unit;
    // The first member's channel, model and units, which decide how the list writes the values.
    int channel = 0, devType = 0;
    RecordingUnits units;
    bool fahrenheit = false;
    std::string error; // names the member; empty when every member was read
    bool ok() const { return error.empty(); }
};
// Reads every member: files relative to studyDir, hashes through lookup (none: a hash is an
// error that says a library is needed). All members must have the channel in one unit.
LoadedStudy loadStudyMembers(const StudyDefinition &definition, const std::string &studyDir,
                             const StudyArchiveLookup &lookup);
// The parameters of the results: the definition's range, window and events, the loaded
// channel's unit.
StudyParameters studyParameters(const StudyDefinition &definition, const LoadedStudy &loaded,
                                double mktActivationEnergy = kDefaultMktActivationEnergy);
// The member's file as a path to open: absolute as written, else under studyDir.
std::string studyMemberPath(const StudyMember &member, const std::string &studyDir);

} // namespace vl
