/*
 * Builds the help MIME HTML message that the reader parses. packMhtml writes fixed top headers
 * naming kBoundary. The first source is encoded as the page in quoted-printable, and every later
 * source in base64. Each part is placed under kLocationBase plus its name, and all line breaks are
 * CRLF.
 */
#include "app/mhtml_writer.h"

#include <cstdio>

namespace vl {

namespace {

// Neither encoding ever writes "=_", since base64 uses "=" only as padding and quoted-printable
// follows "=" with a hex digit or CR. So this boundary cannot occur inside a body.
constexpr const char *kBoundary = "----=_VentrologHelp_7f3a";
// Because the page and pictures share this folder, the reader's find resolves the page's relative
// link images/a.png to the picture part.
constexpr const char *kLocationBase = "file:///ventrolog-help/";

// Chosen by a case-sensitive suffix, so A.PNG gets application/octet-stream. Only HTML gets a
// charset.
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

std::string encodeBase64Lines(const std::string &data) {
    static const char *alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t line = 0;
    // Each 3 bytes become 4 characters. For example, "ab" gives n=0x616200 and "YWI=", with one
    // "=" for the missing byte.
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
        // Nineteen groups of 4 characters make 76 characters a line. The output always ends in
        // CRLF, even for empty data.
        if (++line == 19) { // 76 characters a line
            out += "\r\n";
            line = 0;
        }
    }
    return out + "\r\n";
}

std::string encodeQuotedPrintable(const std::string &data) {
    std::string out;
    size_t col = 0;
    auto emit = [&](const std::string &piece) {
        // A soft "=" break comes before any piece that would pass column 75, so lines stay at 76
        // characters or fewer.
        if (col + piece.size() > 75) {
            out += "=\r\n";
            col = 0;
        }
        out += piece;
        col += piece.size();
    };
    for (size_t i = 0; i < data.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        // LF becomes CRLF and bare CR is dropped.
        if (c == '\n') {
            out += "\r\n";
            col = 0;
        } else if (c == '\r') {
            continue;
        } else if ((c >= 33 && c <= 126 && c != '=') ||
                   (c == ' ' && i + 1 < data.size() && data[i + 1] != '\n' && data[i + 1] != '\r')) {
            // A space is written as is only when a character other than a line break follows it. A
            // space at a line end or at the end of the data goes out as =20, so it survives the
            // decoder.
            emit(std::string(1, static_cast<char>(c)));
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "=%02X", c);
            // The whole "=XX" is one piece, so a soft break never splits an escape.
            emit(buf);
        }
    }
    return out;
}

std::string packMhtml(const std::vector<MhtmlSource> &sources) {
    // The reader starts at the first delimiter, so it skips the preamble line.
    std::string mht =
        std::string("From: <Ventrolog build>\r\nSubject: Ventrolog Help\r\nMIME-Version: 1.0\r\n") +
        "Content-Type: multipart/related; boundary=\"" + kBoundary + "\"; type=\"text/html\"\r\n\r\n" +
        "This is a multi-part message in MIME format.\r\n";
    for (size_t i = 0; i < sources.size(); ++i) {
        const MhtmlSource &s = sources[i];
        // The caller must put the page first. Every source after it is taken as a picture and
        // base64-encoded.
        const bool page = i == 0;
        mht += std::string("\r\n--") + kBoundary + "\r\n" + "Content-Type: " + contentType(s.name) + "\r\n" +
               "Content-Transfer-Encoding: " + (page ? "quoted-printable" : "base64") + "\r\n" +
               "Content-Location: " + kLocationBase + s.name + "\r\n\r\n" +
               (page ? encodeQuotedPrintable(s.data) : encodeBase64Lines(s.data));
    }
    mht += std::string("\r\n--") + kBoundary + "--\r\n";
    return mht;
}

} // namespace vl
