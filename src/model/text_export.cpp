/*
 * Writes record lists as text in two forms. listText and bytesOf produce UTF-16LE lines.
 * writeListText appends these to a file, adding a byte-order mark only when it creates the file,
 * and exportText writes parameters and records whole. listCsv produces CSV with quoted fields, and
 * its time column comes from isoLocalTime.
 */
#include "model/text_export.h"

#include "model/file_io.h"
#include "model/utf.h"

#include <cstdio>
#include <ctime>

namespace vl {
namespace {

void appendUtf16(std::u16string &out, std::string_view utf8) {
    out += utf8ToUtf16(utf8);
}

// Writes the low byte first, which is UTF-16LE and matches the FF FE mark below.
std::string bytesOf(const std::u16string &text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

const char kBom[2] = {'\xFF', '\xFE'};

} // namespace

// Headers are quoted and cut to 127 UTF-16 units, while cells stay bare and are cut to 49; every
// line ends in CRLF.
std::u16string listText(const ListSource &list, bool withHeader) {
    std::u16string out;
    const int cols = list.columnCount();
    if (withHeader) {
        for (int c = 0; c < cols; ++c) {
            out += u'"';
            appendUtf16(out, truncateUtf16Units(list.header(c), 127));
            out += (c + 1 < cols) ? u"\"," : u"\"\r\n";
        }
    }
    for (int r = 0; r < list.rowCount(); ++r) {
        for (int c = 0; c < cols; ++c) {
            appendUtf16(out, truncateUtf16Units(list.cell(r, c), 49));
            if (c + 1 < cols)
                out += u',';
        }
        out += u"\r\n";
    }
    return out;
}

// An existing file is appended to without a second byte-order mark; only a newly created file
// starts with one.
bool writeListText(const ListSource &list, const std::string &path, bool withHeader) {
    std::FILE *f = std::fopen(path.c_str(), "r+b");
    if (f) {
        if (std::fseek(f, 0, SEEK_END) != 0) {
            std::fclose(f);
            return false;
        }
    } else {
        f = std::fopen(path.c_str(), "wb");
        if (!f)
            return false;
        if (std::fwrite(kBom, 1, 2, f) != 2) {
            std::fclose(f);
            return false;
        }
    }
    const std::string bytes = bytesOf(listText(list, withHeader));
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file is closed on every path, and a failed close also counts as failure.
    return (std::fclose(f) == 0) && ok;
}

bool exportText(const std::string &path, const ListSource &params, const ListSource &records,
                std::string *error) {
    // Parameters come first without a header, then the records with theirs, in one buffer written
    // atomically.
    std::string bytes(kBom, 2);
    bytes += bytesOf(listText(params, false));
    bytes += bytesOf(listText(records, true));
    return writeFileAtomic(path, bytes.data(), bytes.size(), error);
}

std::string isoLocalTime(int64_t t) {
    const time_t tt = static_cast<time_t>(t);
    struct tm tm {};
    // An empty string means the time could not be converted.
    if (!localtime_r(&tt, &tm))
        return {};
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    // tm_gmtoff is seconds east of UTC: -12600 gives "-03:30", and 19800 gives "+05:30".
    const long off = tm.tm_gmtoff;
    const long a = off < 0 ? -off : off;
    char zone[48];
    std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", off < 0 ? '-' : '+', a / 3600, (a / 60) % 60);
    return std::string(buf) + zone;
}

void appendCsvField(std::string &out, std::string_view field) {
    // A field holding a comma, quote, CR or LF is quoted, with inner quotes doubled, so a"b
    // becomes "a""b".
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(field);
        return;
    }
    out.push_back('"');
    for (char c : field) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

std::string listCsv(const ListSource &list) {
    std::string out;
    const int cols = list.columnCount();
    const int timeColumn = list.timeColumn();
    for (int c = 0; c < cols; ++c) {
        if (c)
            out.push_back(',');
        appendCsvField(out, list.header(c));
    }
    out += "\r\n";
    for (int r = 0; r < list.rowCount(); ++r) {
        for (int c = 0; c < cols; ++c) {
            if (c)
                out.push_back(',');
            // The time column is rebuilt from the row's timestamp, not taken from its cell text.
            if (c == timeColumn)
                appendCsvField(out, isoLocalTime(list.rowTime(r)));
            else
                appendCsvField(out, list.cell(r, c));
        }
        out += "\r\n";
    }
    return out;
}

std::string recordTableCsv(const RecordTable &table) {
    return listCsv(RecordTableList(table));
}

} // namespace vl
