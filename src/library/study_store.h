// Mapping studies kept in the record library: each study's definition, with every member an
// archived test named by its hash, and one row per member so a test shows which studies use
// it. Creating, changing and reporting a study go into the audit trail.
#pragma once

#include "library/library.h"
#include "model/study_file.h"

#include <QString>

#include <optional>
#include <vector>

namespace vl {

namespace event {
inline const char *const kStudyCreated = "study-created";
inline const char *const kStudyChanged = "study-changed";
inline const char *const kStudyReported = "study-reported";
} // namespace event

struct StoredStudy {
    QString name;
    QString definition;                  // the study file's JSON, members by hash
    qint64 createdAt = 0, changedAt = 0; // ms since 1970 UTC
    QString host, osUser;                // who changed it last
    int members = 0;
};

class StudyStore {
  public:
    explicit StudyStore(Library &library) : library_(library) {}

    // Archives the record files the study names (relative to studyDir) and names them by their
    // hash instead; checks that every hash is archived. False with lastError() naming the member.
    bool archiveMembers(StudyDefinition &definition, const QString &studyDir);

    enum class Saved { Failed, Created, Changed, Unchanged };
    // Stores a study whose members are all hashes, replacing the one of that name.
    Saved save(const StudyDefinition &definition);
    std::vector<StoredStudy> list();
    std::optional<StoredStudy> find(const QString &name);
    // A report of the study was made: the audit trail names it and where the report went.
    bool logReported(const QString &name, const QString &detail);

    QString lastError() const { return error_; }

  private:
    bool fail(const QString &what, const QString &why);

    Library &library_;
    QString error_;
};

// The archived bytes of a test by hash, for loadStudyMembers.
StudyArchiveLookup libraryArchiveLookup(Library &library);

} // namespace vl
