// A ready mapping study of a demo cold room, recorded by emulated loggers: twelve positions
// on two levels (a grid of two rows, front at the door and back at the evaporator, by three
// columns, the door at the front left and the evaporator at the back right), 2-8 degC, three
// days at a 5 min interval. The top position at the door runs warmest, the top one at the
// evaporator coldest; a door left open for 25 minutes takes the positions nearest to it out
// of the range for a while. Plain C++, no Qt.
#pragma once

#include "model/study_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vl {

inline constexpr const char *kDemoStudyFile = "study.json";

// The study, with its record files named relative to the study file, for recordings that
// end at hostUtc: the window is the three whole days up to the last full hour before.
StudyDefinition demoColdRoomDefinition(uint32_t hostUtc);

struct DemoStudyWritten {
    std::string studyFile;          // the study file's path
    std::vector<std::string> files; // every file written, the study file last
    std::string error;              // empty when written
    bool ok() const { return error.empty(); }
};
// Writes the loggers' record files and the study file into folder (made when missing). Never
// writes over a file: when one of the names is taken it writes nothing and says which.
DemoStudyWritten writeDemoColdRoom(const std::string &folder, uint32_t hostUtc);

} // namespace vl
