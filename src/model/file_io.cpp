#include "model/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vl {

std::string outputTargetError(const std::string &path) {
    if (path.empty())
        return "no file name";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {}; // a new file
    if (S_ISDIR(st.st_mode))
        return "is a folder";
    if (!S_ISREG(st.st_mode))
        return "is not a regular file";
    return {};
}

namespace {

// Read, not set and restored: umask() would change it for a moment under other threads.
mode_t processUmask() {
    if (std::FILE *f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(f);
        if (found)
            return static_cast<mode_t>(mask);
    }
    return 022;
}

} // namespace

OutputFile::~OutputFile() {
    discard();
}

bool OutputFile::fail(const std::string &what, int err) {
    if (error_.empty())
        error_ = what + ": " + std::strerror(err);
    discard();
    return false;
}

bool OutputFile::open(const std::string &path) {
    discard();
    error_.clear();
    path_ = path;
    if (const std::string refused = outputTargetError(path); !refused.empty()) {
        error_ = refused;
        return false;
    }
    // Hidden and unique, in the target's folder so that the rename stays on one filesystem;
    // a user's own "name.part" is never touched.
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string pattern = folder + "." + name + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return fail("cannot create a file", errno);
    // mkstemp makes the file private; an output gets the permissions of any new file.
    ::fchmod(fd, 0666 & ~processUmask());
    fd_ = fd;
    temp_ = pattern;
    return true;
}

bool OutputFile::write(const void *data, size_t size) {
    if (fd_ < 0)
        return false;
    const auto *p = static_cast<const uint8_t *>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail("cannot write", errno);
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool OutputFile::commit() {
    if (fd_ < 0)
        return false;
    if (::fsync(fd_) != 0)
        return fail("cannot write", errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return fail("cannot write", errno);
    // The target may have become something else while the output was written.
    if (const std::string refused = outputTargetError(path_); !refused.empty()) {
        error_ = refused;
        discard();
        return false;
    }
    if (::rename(temp_.c_str(), path_.c_str()) != 0)
        return fail("cannot rename into place", errno);
    temp_.clear();
    // The rename itself reaches the disk with the folder.
    const size_t slash = path_.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void OutputFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

bool writeFileAtomic(const std::string &path, const void *data, size_t size, std::string *error) {
    OutputFile out;
    const bool ok = out.open(path) && out.write(data, size) && out.commit();
    if (!ok && error)
        *error = out.error();
    return ok;
}

} // namespace vl
