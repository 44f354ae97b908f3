// Shared pieces of the fuzz targets: invariant checks that stop the run with a message,
// a reader for the fuzzer's bytes, and a scratch folder for files.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <string_view>
#include <unistd.h>

// An invariant that fails is a finding: abort so libFuzzer saves the input.
#define FUZZ_CHECK(cond)                                                                                     \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::fprintf(stderr, "%s:%d: invariant failed: %s\n", __FILE__, __LINE__, #cond);                \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

namespace vlfuzz {

// Takes bytes from the front of the fuzzer's input; past the end every byte reads as zero,
// so a short input is still a complete (if dull) case.
class Bytes {
  public:
    Bytes(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    uint8_t u8() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint16_t u16() { return static_cast<uint16_t>(u8() | (u8() << 8)); }
    uint32_t u32() { return static_cast<uint32_t>(u16()) | (static_cast<uint32_t>(u16()) << 16); }
    bool flag() { return (u8() & 1) != 0; }
    // Copies n bytes into out, zero-filling what the input lacks.
    void fill(uint8_t *out, size_t n) {
        for (size_t i = 0; i < n; ++i)
            out[i] = u8();
    }
    size_t remaining() const { return pos_ < size_ ? size_ - pos_ : 0; }
    const uint8_t *rest() const { return data_ + (pos_ < size_ ? pos_ : size_); }
    void skipAll() { pos_ = size_; }

  private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

// True when s is well-formed UTF-8 (no overlongs, no surrogates, nothing past U+10FFFF).
inline bool validUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<uint8_t>(s[i]);
        int len;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<size_t>(len) > s.size())
            return false;
        for (int k = 1; k < len; ++k) {
            const auto b = static_cast<uint8_t>(s[i + k]);
            if ((b & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<size_t>(len);
    }
    return true;
}

// True when all n bytes at p are zero. A byte-by-byte loop here would call the fuzzer's
// comparison hook for every byte of a 128 KB buffer.
inline bool allZero(const uint8_t *p, size_t n) {
    static const uint8_t zeros[4096] = {};
    for (size_t done = 0; done < n; done += sizeof zeros)
        if (std::memcmp(p + done, zeros, std::min(sizeof zeros, n - done)) != 0)
            return false;
    return true;
}

inline std::string &scratchDirName() {
    static std::string dir;
    return dir;
}

inline void removeScratchDir() {
    const std::string &dir = scratchDirName();
    if (DIR *d = opendir(dir.c_str())) {
        while (const dirent *e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..")
                unlink((dir + "/" + name).c_str());
        }
        closedir(d);
    }
    rmdir(dir.c_str());
}

// A private folder for the files a target writes, on a memory file system when there is one,
// so the fsync of each record-file write costs nothing. It goes when the process exits.
inline const std::string &scratchDir() {
    static const std::string dir = [] {
        std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string templ = base + "/ventrolog-fuzz-XXXXXX";
        if (!mkdtemp(templ.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        scratchDirName() = templ;
        std::atexit(removeScratchDir);
        return templ;
    }();
    return dir;
}

} // namespace vlfuzz
