#include "model/file_io.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vl {

int openInputFile(const std::string &path, size_t limit, std::string &error) {
    // Non-blocking, so that a pipe under the name cannot hold the open until a writer comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        error = std::strerror(errno);
    else if (S_ISDIR(st.st_mode))
        error = "is a folder";
    else if (!S_ISREG(st.st_mode))
        error = "is not a regular file";
    else if (static_cast<unsigned long long>(st.st_size) > limit)
        error = "is larger than " + std::to_string(limit >> 20) + " MB";
    else {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    ::close(fd);
    return -1;
}

bool readInputFile(const std::string &path, size_t limit, std::string &bytes, std::string &error) {
    const int fd = openInputFile(path, limit, error);
    if (fd < 0)
        return false;
    bytes.clear();
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = std::strerror(errno);
            break;
        }
        if (n == 0) {
            ::close(fd);
            return true;
        }
        // The file may grow while it is read.
        if (bytes.size() + static_cast<size_t>(n) > limit) {
            error = "is larger than " + std::to_string(limit >> 20) + " MB";
            break;
        }
        bytes.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    bytes.clear();
    return false;
}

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

// The temporaries of the outputs under way, where a signal handler can read them: a slot is
// claimed (1), filled, then published (2); the handler only unlinks published ones.
constexpr int kLiveSlots = 64;
struct LiveTemporary {
    std::atomic<int> state{0};
    char path[PATH_MAX];
};
LiveTemporary liveTemporaries[kLiveSlots];

int publishTemporary(const std::string &path) {
    if (path.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < kLiveSlots; ++i) {
        int expected = 0;
        if (liveTemporaries[i].state.compare_exchange_strong(expected, 1)) {
            std::memcpy(liveTemporaries[i].path, path.c_str(), path.size() + 1);
            liveTemporaries[i].state.store(2);
            return i;
        }
    }
    return -1;
}

void withdrawTemporary(int &slot) {
    if (slot >= 0)
        liveTemporaries[slot].state.store(0);
    slot = -1;
}

extern "C" void removeTemporariesAndStop(int signal) {
    for (LiveTemporary &t : liveTemporaries)
        if (t.state.load() == 2)
            ::unlink(t.path);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// What mkstemp puts in place of its XXXXXX.
constexpr const char *kTemporaryLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string pidText() {
    return std::to_string(static_cast<long>(::getpid()));
}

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
    std::string pattern = folder + "." + name + "." + pidText() + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return fail("cannot create a file", errno);
    liveSlot_ = publishTemporary(pattern);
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

bool OutputFile::flushAndClose() {
    if (fd_ < 0)
        return false;
    if (::fsync(fd_) != 0)
        return fail("cannot write", errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return fail("cannot write", errno);
    return true;
}

void OutputFile::syncFolder() {
    // The rename itself reaches the disk with the folder.
    const size_t slash = path_.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

bool OutputFile::commit() {
    if (!flushAndClose())
        return false;
    // The target may have become something else while the output was written.
    if (const std::string refused = outputTargetError(path_); !refused.empty()) {
        error_ = refused;
        discard();
        return false;
    }
    if (::rename(temp_.c_str(), path_.c_str()) != 0)
        return fail("cannot rename into place", errno);
    temp_.clear();
    withdrawTemporary(liveSlot_);
    syncFolder();
    return true;
}

bool OutputFile::commitNew() {
    if (!flushAndClose())
        return false;
    const std::string wanted = path_;
    for (int n = 1; n < 10000; ++n) {
        path_ = n == 1 ? wanted : numberedPath(wanted, n);
        // Exclusive: the rename fails on any name in use, even one taken a moment ago by
        // another process. A filesystem without it gets a hard link, which is as exclusive.
        if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) == 0) {
            temp_.clear();
            withdrawTemporary(liveSlot_);
            syncFolder();
            return true;
        }
        int err = errno;
        if (err == EINVAL || err == ENOSYS) {
            if (::link(temp_.c_str(), path_.c_str()) == 0) {
                discard();
                syncFolder();
                return true;
            }
            err = errno;
        }
        if (err != EEXIST) {
            path_ = wanted;
            return fail("cannot rename into place", err);
        }
    }
    path_ = wanted;
    return fail("cannot rename into place", EEXIST);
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
    withdrawTemporary(liveSlot_);
}

bool writeFileAtomic(const std::string &path, const void *data, size_t size, std::string *error) {
    OutputFile out;
    const bool ok = out.open(path) && out.write(data, size) && out.commit();
    if (!ok && error)
        *error = out.error();
    return ok;
}

std::string numberedPath(const std::string &path, int n) {
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.find_last_of('.');
    // A leading dot starts a hidden name, not an extension.
    if (dot == std::string::npos || dot <= nameStart)
        dot = path.size();
    return path.substr(0, dot) + "-" + std::to_string(n) + path.substr(dot);
}

void removeTemporariesOnSignal() {
    struct sigaction sa {};
    sa.sa_handler = removeTemporariesAndStop;
    sigemptyset(&sa.sa_mask);
    for (const int signal : {SIGINT, SIGTERM}) {
        // A signal the parent ignores (a job started in the background) stays ignored.
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &sa, nullptr);
    }
}

int removeStaleTemporaries(const std::string &folder, const std::vector<std::string> &extensions) {
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (const dirent *e = ::readdir(dir)) {
        // ".NAME.PID.XXXXXX", as OutputFile::open names them.
        const std::string name = e->d_name;
        if (name.size() < 11 || name[0] != '.' || name[name.size() - 7] != '.')
            continue;
        const size_t dot = name.rfind('.', name.size() - 8);
        if (dot == std::string::npos || dot < 2 || dot + 1 == name.size() - 7)
            continue;
        const std::string digits = name.substr(dot + 1, name.size() - 7 - dot - 1);
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos ||
            name.find_first_not_of(kTemporaryLetters, name.size() - 6) != std::string::npos)
            continue;
        // Only the outputs asked about: a user's own ".notes.2024.backup" is no temporary.
        const std::string target = name.substr(1, dot - 1);
        bool ours = false;
        for (const std::string &e : extensions)
            ours = ours ||
                   (target.size() > e.size() && target.compare(target.size() - e.size(), e.size(), e) == 0);
        if (!ours)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // Only a writer that is gone: a live one (a window saving into the folder) is at work.
        if (pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_); // the lock goes with the descriptor
}

bool FolderLock::lock(const std::string &folder) {
    error_.clear();
    inUse_ = false;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error_ = std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        inUse_ = errno == EWOULDBLOCK;
        error_ = inUse_ ? "in use" : std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
    return true;
}

} // namespace vl
