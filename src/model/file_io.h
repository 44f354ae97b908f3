#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vl {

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
    bool commit();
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

    std::string path_, temp_, error_;
    int fd_ = -1;
};

// The whole file through an OutputFile; error (when given) gets the reason of a failure.
bool writeFileAtomic(const std::string &path, const void *data, size_t size, std::string *error = nullptr);

} // namespace vl
