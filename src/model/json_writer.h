// The one JSON writer of everything the command-line tool prints as JSON, and the number
// texts of the files: keys in snake_case, numbers without the locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

// A reading as the shortest decimal that reads back as the same float. The decoding's float
// arithmetic (raw / 10 - 40) leaves a tenth such as 24.2 one or two steps off the float
// nearest to it (24.199997); such a neighbour gives the short decimal too, since the file
// must say what the logger measured. Integral values keep a ".0"; not-finite gives "null".
std::string shortestDecimal(float value);
// A computed value (mean, spread, MKT) as the shortest decimal that reads back as the same
// double.
std::string shortestDecimal(double value);
// The double that reads as shortestDecimal(value), for workbook cells.
double readingCellValue(float value);

// s as a JSON string, quotes included. JSON must be UTF-8, so a byte of s that is not part of
// a UTF-8 character is written as the text "\xNN", as file names are shown.
void appendJsonString(std::string &out, std::string_view s);

// Streams one JSON document. Compact output puts ", " and ": " between items on one line;
// indented output puts each item of an object or array on a line of its own.
class JsonWriter {
  public:
    explicit JsonWriter(bool indented = false) : indented_(indented) {}

    JsonWriter &beginObject();
    JsonWriter &endObject();
    JsonWriter &beginArray();
    JsonWriter &endArray();
    JsonWriter &key(std::string_view name);

    JsonWriter &string(std::string_view utf8);
    JsonWriter &optionalString(const std::optional<std::string> &utf8);
    JsonWriter &integer(int64_t value);
    JsonWriter &reading(const std::optional<float> &value);   // shortestDecimal(float)
    JsonWriter &computed(const std::optional<double> &value); // shortestDecimal(double)
    JsonWriter &boolean(bool value);
    JsonWriter &null();

    // The document so far; complete once every begin has its end.
    const std::string &text() const { return out_; }

  private:
    void beforeValue();
    void newline();
    JsonWriter &raw(std::string_view text);

    std::string out_;
    std::vector<bool> empty_; // per open container: nothing in it yet
    bool afterKey_ = false;
    bool indented_;
};

} // namespace vl
