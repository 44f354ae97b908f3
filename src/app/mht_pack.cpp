// Build tool: packs the help page and its pictures into one MIME HTML file.
//   mht_pack OUT.mht SOURCE_DIR PAGE.html [PICTURE ...]   (names relative to SOURCE_DIR)
// The page goes quoted-printable, pictures base64, each named by its Content-Location.
#include "app/mhtml_writer.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool readFile(const std::string &path, std::string &out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 4) {
        std::cerr << "usage: mht_pack OUT.mht SOURCE_DIR PAGE.html [PICTURE ...]\n";
        return 2;
    }
    const std::string dir = argv[2];
    std::vector<vl::MhtmlSource> sources;
    for (int i = 3; i < argc; ++i) {
        vl::MhtmlSource s{argv[i], {}};
        if (!readFile(dir + "/" + s.name, s.data)) {
            std::cerr << "mht_pack: cannot read " << dir << "/" << s.name << "\n";
            return 1;
        }
        sources.push_back(std::move(s));
    }
    std::string tmp = std::string(argv[1]) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << vl::packMhtml(sources);
        if (!out) {
            std::cerr << "mht_pack: cannot write " << tmp << "\n";
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), argv[1]) != 0) {
        std::cerr << "mht_pack: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
