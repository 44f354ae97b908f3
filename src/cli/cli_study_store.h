// The study commands' use of the record library: members named by hash, and the studies
// stored there. Built only with the library.
#pragma once

#include "model/study_file.h"

#include <memory>
#include <string>
#include <vector>

class StudyLibrarySession;

// The library as the library commands find it (--library URL, $VENTROLOG_LIBRARY, the
// program's setting, the default file); nullptr with a message when it cannot be opened.
// A command that only reads (existing) refuses a library that does not exist yet.
std::shared_ptr<StudyLibrarySession> openStudyLibrary(const std::string &url, std::string &error,
                                                      bool existing = false);
vl::StudyArchiveLookup studyArchiveLookup(StudyLibrarySession &session);

// The file name an archived test was last seen under on this host, else its serial and test name.
std::string archivedTestName(StudyLibrarySession &session, const std::string &sha256);
// A report of the study went to `written`: the audit trail says so. False with a message.
bool logStudyReported(StudyLibrarySession &session, const std::string &name, const std::string &written,
                      std::string &error);

// "save STUDY.json", "list [--json]", "export NAME -o STUDY.json"; the exit code.
int runStudyStoreCommand(const std::string &command, const std::vector<std::string> &rest,
                         const std::string &url);
