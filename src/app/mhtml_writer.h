// The writer of the help document: one page and its pictures packed into a MIME HTML
// file, the page quoted-printable and the pictures base64, each named by its
// Content-Location. Plain C++, so the build tool that packs the help needs no Qt.
#pragma once

#include <string>
#include <vector>

namespace vl {

struct MhtmlSource {
    std::string name; // relative to the help folder: "index.html", "images/start.png"
    std::string data;
};

// The whole document; the first source is the page.
std::string packMhtml(const std::vector<MhtmlSource> &sources);

std::string encodeBase64Lines(const std::string &data);     // 76 characters a line, CRLF
std::string encodeQuotedPrintable(const std::string &data); // LF becomes CRLF, CR is dropped

} // namespace vl
