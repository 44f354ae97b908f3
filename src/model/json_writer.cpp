/*
 * Turns readings and computed values into short decimal texts that do not depend on the locale,
 * and builds JSON documents by appending to one string. shortestDecimal(float) tries fixed
 * notation with 0 to 9 decimals and takes the first text that parses back within readingNoise of
 * the value. readingCellValue parses that text back, so workbook cells hold the same number the
 * text shows. JsonWriter keeps a stack of per-container flags, so beforeValue() can put the
 * separator before each item, and in indented mode also the newline and indent; key() sets a flag
 * so the value after it gets neither.
 */
#include "model/json_writer.h"

#include "model/utf.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vl {

namespace {

// The float noise a decoded reading can carry: half a step of the largest value its
// arithmetic passes through (a tenth of a raw count up to about 1000), or two steps of the
// reading itself. 0.1 °C is 40.1f - 40 = 0.099998474 after decoding.
double readingNoise(float value) {
    // Worked for 24.2f (24.199997): its own step is 2^-19, so the floor 2^-14 (about 6.1e-5) wins;
    // "24" is 0.2 off and fails, while "24.2" is within the noise and is taken.
    const double ownStep = std::abs(static_cast<double>(std::nextafter(value, INFINITY)) - value);
    return std::max(2.0 * ownStep, std::ldexp(1.0, -14));
}

// Adds ".0" unless the text already has a point, an exponent, or the letter n of "inf" or "nan";
// "24" becomes "24.0".
std::string withPoint(std::string s) {
    if (s.find_first_of(".en") == std::string::npos)
        s += ".0";
    return s;
}

} // namespace

std::string shortestDecimal(float value) {
    if (!std::isfinite(value))
        return "null";
    const double v = value;
    const double noise = readingNoise(value);
    char buf[64];
    // Fixed notation with the fewest decimals that lands within the noise; readings have a
    // few decimals at most, so this ends long before the float's own digits run out.
    for (int decimals = 0; decimals <= 9; ++decimals) {
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
        if (r.ec != std::errc())
            break;
        double back = 0;
        std::from_chars(buf, r.ptr, back);
        if (std::abs(back - v) <= noise) {
            std::string s(buf, r.ptr);
            // The sign is tested after rounding: -0.00004 passes at 0 decimals as "-0", loses its
            // minus, and leaves as "0.0". "-0.5" keeps its sign because of the 5.
            if (s == "-0" || s.rfind("-0.", 0) == 0) {
                // "-0.0" says nothing that "0.0" does not.
                bool zero = true;
                for (const char c : s)
                    zero = zero && (c == '-' || c == '0' || c == '.');
                if (zero)
                    s.erase(0, 1);
            }
            return withPoint(s);
        }
    }
    // Reached only when no fixed form with up to nine decimals lands close enough. The float
    // overload gives the shortest text that reads back as the same float.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return withPoint(std::string(buf, r.ptr));
}

std::string shortestDecimal(double value) {
    if (!std::isfinite(value))
        return "null";
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return withPoint(std::string(buf, r.ptr));
}

// Non-finite values come back unchanged. d starts as the widened float, so it stays that if the
// text cannot be read.
double readingCellValue(float value) {
    if (!std::isfinite(value))
        return value;
    const std::string s = shortestDecimal(value);
    double d = value;
    std::from_chars(s.data(), s.data() + s.size(), d);
    return d;
}

void appendJsonString(std::string &out, std::string_view s) {
    const std::string text = isValidUtf8(s) ? std::string(s) : escapeInvalidUtf8(s);
    out += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", u);
            out += esc;
        } else {
            out += c;
        }
    }
    out += '"';
}

void JsonWriter::newline() {
    out_ += '\n';
    // Four spaces for each open container.
    out_.append(4 * empty_.size(), ' ');
}

// The afterKey_ test comes first, because key() already put the separator for this member. At the
// top level, with no container open, nothing is written.
void JsonWriter::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (empty_.empty())
        return;
    if (!empty_.back())
        out_ += indented_ ? "," : ", ";
    empty_.back() = false;
    if (indented_)
        newline();
}

JsonWriter &JsonWriter::raw(std::string_view text) {
    beforeValue();
    out_ += text;
    return *this;
}

JsonWriter &JsonWriter::beginObject() {
    raw("{");
    empty_.push_back(true);
    return *this;
}

// Each end must match an open begin. The pop comes before newline(), so the closing brace sits at
// the indent of the line that opened the container; an empty container stays "{}".
JsonWriter &JsonWriter::endObject() {
    const bool wasEmpty = empty_.back();
    empty_.pop_back();
    if (indented_ && !wasEmpty)
        newline();
    out_ += '}';
    return *this;
}

JsonWriter &JsonWriter::beginArray() {
    raw("[");
    empty_.push_back(true);
    return *this;
}

JsonWriter &JsonWriter::endArray() {
    const bool wasEmpty = empty_.back();
    empty_.pop_back();
    if (indented_ && !wasEmpty)
        newline();
    out_ += ']';
    return *this;
}

// The name goes through string(), so it gets the comma and newline of a new member, and afterKey_
// then keeps the value on the same line after ": ".
JsonWriter &JsonWriter::key(std::string_view name) {
    string(name);
    out_ += ": ";
    afterKey_ = true;
    return *this;
}

JsonWriter &JsonWriter::string(std::string_view s) {
    beforeValue();
    appendJsonString(out_, s);
    return *this;
}

JsonWriter &JsonWriter::optionalString(const std::optional<std::string> &s) {
    return s ? string(*s) : null();
}

JsonWriter &JsonWriter::integer(int64_t value) {
    return raw(std::to_string(value));
}

JsonWriter &JsonWriter::reading(const std::optional<float> &value) {
    return raw(value ? shortestDecimal(*value) : std::string("null"));
}

JsonWriter &JsonWriter::computed(const std::optional<double> &value) {
    return raw(value ? shortestDecimal(*value) : std::string("null"));
}

JsonWriter &JsonWriter::boolean(bool value) {
    return raw(value ? "true" : "false");
}

JsonWriter &JsonWriter::null() {
    return raw("null");
}

} // namespace vl
