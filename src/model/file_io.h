#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vl {

// The largest record or study file read: both are far smaller, and a larger one is not
// what it claims to be.
constexpr size_t kInputFileLimit = size_t(16) << 20;

// Opens path for reading; -1 with the reason in error when it is no regular file of at most
// limit bytes: what the name is ("is a folder", "is not a regular file", "is larger than
// 16 MB"), or the system's words when it cannot be opened. A pipe
// would block the open and the reads, a device may never end, so neither is read.
int openInputFile(const std::string &path, size_t limit, std::string &error);
// The whole of such a file; false with the reason in error.
bool readInputFile(const std::string &path, size_t limit, std::string &bytes, std::string &error);

// Why path may not be written as an output, or empty when it may: an existing name that is
// not a regular file (a folder, a device node, a pipe) would be replaced by the rename.
std::string outputTargetError(const std::string &path);

// One output on its way to disk: the bytes go to a fresh, uniquely named file beside the
// target, and only a complete, flushed file is renamed over it. Until commit() succeeds the
// target is untouched, and a failed or abandoned output leaves nothing behind.
class OutputFile {
  public:
    OutputFile() = default;
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;
    ~OutputFile();

    bool open(const std::string &path);
    bool write(const void *data, size_t size);
    // Flushes to disk and renames into place; false, with error() set, when any step failed.
    // A symbolic link under the name is replaced, never followed.
    bool commit();
    // The same, but a file already under the name is never replaced: the output takes the
    // first free name of name-2, name-3, ... (before the extension), which path() then gives.
    bool commitNew();
    const std::string &path() const { return path_; }
    // Removes the temporary file; the target stays as it was.
    void discard();

    bool isOpen() const { return fd_ >= 0; }
    // The temporary file's name, for writers that open files by name themselves (they write
    // to the same file, which commit() then flushes and renames).
    const std::string &tempPath() const { return temp_; }
    // The reason of the first failure, in the system's words.
    const std::string &error() const { return error_; }

  private:
    bool fail(const std::string &what, int err);
    bool flushAndClose();
    void syncFolder();

    std::string path_, temp_, error_;
    int fd_ = -1;
    int liveSlot_ = -1; // where the signal handler finds the temporary
};

// The whole file through an OutputFile; error (when given) gets the reason of a failure.
bool writeFileAtomic(const std::string &path, const void *data, size_t size, std::string *error = nullptr);

// path with "-n" before the file name's last extension: "a/x.QDRec" -> "a/x-2.QDRec".
std::string numberedPath(const std::string &path, int n);

// SIGINT and SIGTERM remove the temporaries of the outputs under way, then end the process as
// they would have. A handler the program installs later (to stop in good order) replaces this.
void removeTemporariesOnSignal();

// Removes the temporaries in folder whose writers are gone (a temporary's name carries the
// pid of its writer, so those of a process killed outright can be found), of outputs whose
// names end in one of extensions (".QDRec"); returns how many.
int removeStaleTemporaries(const std::string &folder, const std::vector<std::string> &extensions);

// A lock on a folder, held while the object lives and released by the system when the
// process ends however it ends. It is taken on the folder itself, so nothing is added to it.
class FolderLock {
  public:
    FolderLock() = default;
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;
    ~FolderLock();

    // False with error() when the folder cannot be opened or locked; inUse() tells that
    // another process holds it.
    bool lock(const std::string &folder);
    bool inUse() const { return inUse_; }
    const std::string &error() const { return error_; }

  private:
    int fd_ = -1;
    bool inUse_ = false;
    std::string error_;
};

} // namespace vl
