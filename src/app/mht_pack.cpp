// Build tool: packs the help page and its pictures into one MIME HTML file.
//   mht_pack OUT.mht SOURCE_DIR PAGE.html [PICTURE ...]   (names relative to SOURCE_DIR)
// The page goes quoted-printable, pictures base64, each named by its Content-Location.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

const char *kBoundary = "----=_VentrologHelp_7f3a";
const char *kLocationBase = "file:///ventrolog-help/";

bool readFile(const std::string &path, std::string &out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::string base64(const std::string &data) {
    static const char *alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t line = 0;
    for (size_t i = 0; i < data.size(); i += 3) {
        unsigned n = static_cast<unsigned char>(data[i]) << 16;
        if (i + 1 < data.size())
            n |= static_cast<unsigned char>(data[i + 1]) << 8;
        if (i + 2 < data.size())
            n |= static_cast<unsigned char>(data[i + 2]);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < data.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < data.size() ? alphabet[n & 63] : '=';
        if (++line == 19) { // 76 characters a line
            out += "\r\n";
            line = 0;
        }
    }
    return out + "\r\n";
}

std::string quotedPrintable(const std::string &data) {
    std::string out;
    size_t col = 0;
    auto emit = [&](const std::string &piece) {
        if (col + piece.size() > 75) {
            out += "=\r\n";
            col = 0;
        }
        out += piece;
        col += piece.size();
    };
    for (size_t i = 0; i < data.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        if (c == '\n') {
            out += "\r\n";
            col = 0;
        } else if (c == '\r') {
            continue;
        } else if ((c >= 33 && c <= 126 && c != '=') ||
                   (c == ' ' && i + 1 < data.size() && data[i + 1] != '\n' && data[i + 1] != '\r')) {
            emit(std::string(1, static_cast<char>(c)));
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "=%02X", c);
            emit(buf);
        }
    }
    return out;
}

std::string contentType(const std::string &name) {
    auto ends = [&](const char *ext) {
        std::string e(ext);
        return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    if (ends(".png"))
        return "image/png";
    if (ends(".jpg") || ends(".jpeg"))
        return "image/jpeg";
    if (ends(".css"))
        return "text/css";
    if (ends(".html") || ends(".htm"))
        return "text/html; charset=\"utf-8\"";
    return "application/octet-stream";
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 4) {
        std::cerr << "usage: mht_pack OUT.mht SOURCE_DIR PAGE.html [PICTURE ...]\n";
        return 2;
    }
    const std::string dir = argv[2];
    std::ostringstream mht;
    mht << "From: <Ventrolog build>\r\nSubject: Ventrolog Help\r\nMIME-Version: 1.0\r\n"
        << "Content-Type: multipart/related; boundary=\"" << kBoundary << "\"; type=\"text/html\"\r\n\r\n"
        << "This is a multi-part message in MIME format.\r\n";
    for (int i = 3; i < argc; ++i) {
        std::string name = argv[i];
        std::string data;
        if (!readFile(dir + "/" + name, data)) {
            std::cerr << "mht_pack: cannot read " << dir << "/" << name << "\n";
            return 1;
        }
        bool page = i == 3;
        mht << "\r\n--" << kBoundary << "\r\n"
            << "Content-Type: " << contentType(name) << "\r\n"
            << "Content-Transfer-Encoding: " << (page ? "quoted-printable" : "base64") << "\r\n"
            << "Content-Location: " << kLocationBase << name << "\r\n\r\n"
            << (page ? quotedPrintable(data) : base64(data));
    }
    mht << "\r\n--" << kBoundary << "--\r\n";
    std::string tmp = std::string(argv[1]) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << mht.str();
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
