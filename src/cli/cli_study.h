#pragma once

#include "model/mapping_study.h"
#include "model/study_file.h"

#include <memory>
#include <string>
#include <vector>

class StudyLibrarySession;

// The mapping-study commands of the command-line tool: "study stats|report|save|list|export|demo".
// args[0] is "study". Returns the exit code.
int runStudyCommand(const std::vector<std::string> &args);

// A study file read, its members loaded (hashes through the library, which stays open) and its
// results worked out.
struct LoadedCliStudy {
    vl::StudyDefinition definition;
    vl::LoadedStudy loaded;
    vl::StudyResults results;
    std::string folder; // the study file's, which its member files are relative to
    std::shared_ptr<StudyLibrarySession> session; // when a member is named by hash
};
// 0, or the exit code after the message on stderr.
int loadCliStudy(const std::string &file, const std::string &url, double mktActivationEnergy,
                 LoadedCliStudy &out);
// The study commands' usage text after a message; the exit code 2.
int studyUsage(const std::string &why);

// "report STUDY.json -o OUT.pdf [--mkt-dh KJ]"; built with printing only.
int runStudyReport(const std::vector<std::string> &rest, const std::string &url);
