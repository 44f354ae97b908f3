// Runs the command-line tool as a user does and collects its exit code and both streams.
#pragma once

#include "fixtures.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace vlt {

struct CliRun {
    int exitCode;
    std::string out, err;
};

// envPrefix comes before the tool on the shell line, e.g. "TZ=UTC " or "env -u DISPLAY ".
// The commands that record what they did record it in a library in dir, never the user's;
// envPrefix or --library may name another.
inline CliRun runCliWith(const std::string &envPrefix, const std::string &tool, const std::string &args,
                         const TempDir &dir) {
    const std::string errFile = dir.file("stderr.txt");
    // Demo loggers go to the demo library in the data folder: that of dir too.
    const std::string cmd = "VENTROLOG_LIBRARY='" + dir.file("cli-library.sqlite") + "' XDG_DATA_HOME='" +
                            dir.file("data") + "' " + envPrefix + tool + " " + args + " 2>" + errFile;
    CliRun r{};
    FILE *p = ::popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    const int status = ::pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    r.err.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

} // namespace vlt
