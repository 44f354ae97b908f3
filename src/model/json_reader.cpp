/*
 * Parses one JSON text by recursive descent over a string_view held by a Reader, which keeps the
 * read position and the current line. run() reads one value, then requires that only whitespace
 * follows it. value() dispatches on the first character to object(), array(), string(), number()
 * or a literal, and the containers call value() back for each member with a depth that grows by
 * one per nesting level. Every failure goes through fail(), which keeps the first reason and its
 * line and returns false, so each caller stops at once. JsonValue::find looks a key up in the
 * parsed result.
 */
#include "model/json_reader.h"

#include <charconv>
#include <cmath>

namespace vl {

namespace {

// Nesting levels allowed: the top container is depth 1, so 64 nested brackets are read and a 65th
// is refused before any further recursion.
constexpr int kMaxDepth = 64;

class Reader {
  public:
    explicit Reader(std::string_view text) : s_(text) {}

    JsonParse run() {
        JsonParse out;
        skipSpace();
        if (!value(out.value, 0)) {
            out.error = error_;
            out.errorLine = errorLine_;
            return out;
        }
        // Trailing text is reported, but out.value keeps what was read; ok() is false all the
        // same.
        skipSpace();
        if (pos_ < s_.size()) {
            out.error = "unexpected text after the end of the document";
            out.errorLine = line_;
        }
        return out;
    }

  private:
    // Keeps the first reason and its line and ignores later ones, so the message names the
    // innermost place where reading stopped.
    bool fail(const std::string &why) {
        if (error_.empty()) {
            error_ = why;
            errorLine_ = line_;
        }
        return false;
    }

    // Lines are counted only here. string() refuses a raw newline, and numbers and literals hold
    // none, so every '\n' of a readable document passes through this loop and line_ stays right.
    void skipSpace() {
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c == '\n')
                ++line_;
            else if (c != ' ' && c != '\t' && c != '\r')
                return;
            ++pos_;
        }
    }

    // Consumes word only when it stands whole at pos_; substr clips at the end, so a document
    // ending in "tru" compares unequal and pos_ does not move.
    bool literal(std::string_view word) {
        if (s_.substr(pos_, word.size()) != word)
            return false;
        pos_ += word.size();
        return true;
    }

    // The line is recorded before anything is consumed, so a container's line is that of its
    // opening bracket. Every caller skips whitespace first, so the value starts right at pos_.
    bool value(JsonValue &v, int depth) {
        v.line = line_;
        if (pos_ >= s_.size())
            return fail("the document ends where a value was expected");
        const char c = s_[pos_];
        if (c == '{')
            return object(v, depth + 1);
        if (c == '[')
            return array(v, depth + 1);
        if (c == '"') {
            v.type = JsonValue::Type::String;
            return string(v.text);
        }
        if (c == '-' || (c >= '0' && c <= '9'))
            return number(v);
        if (literal("true")) {
            v.type = JsonValue::Type::Bool;
            v.boolean = true;
            return true;
        }
        if (literal("false")) {
            // boolean keeps its default false.
            v.type = JsonValue::Type::Bool;
            return true;
        }
        // Null is the default type, so nothing needs setting.
        if (literal("null"))
            return true;
        return fail(std::string("unexpected character '") + c + "'");
    }

    // Keys are kept in file order, duplicates included, and find() then takes the last. A comma
    // before '}' fails at the quoted-key check on the next turn.
    bool object(JsonValue &v, int depth) {
        if (depth > kMaxDepth)
            return fail("nested too deeply");
        v.type = JsonValue::Type::Object;
        ++pos_;
        skipSpace();
        if (pos_ < s_.size() && s_[pos_] == '}') {
            ++pos_;
            return true;
        }
        for (;;) {
            skipSpace();
            if (pos_ >= s_.size() || s_[pos_] != '"')
                return fail("expected a quoted key");
            std::string key;
            if (!string(key))
                return false;
            skipSpace();
            if (pos_ >= s_.size() || s_[pos_] != ':')
                return fail("expected ':' after the key \"" + key + "\"");
            ++pos_;
            skipSpace();
            JsonValue item;
            if (!value(item, depth))
                return false;
            v.fields.emplace_back(std::move(key), std::move(item));
            skipSpace();
            if (pos_ < s_.size() && s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < s_.size() && s_[pos_] == '}') {
                ++pos_;
                return true;
            }
            return fail("expected ',' or '}' in an object");
        }
    }

    // The same shape as object(). A trailing comma makes value() meet ']' and fail with
    // "unexpected character".
    bool array(JsonValue &v, int depth) {
        if (depth > kMaxDepth)
            return fail("nested too deeply");
        v.type = JsonValue::Type::Array;
        ++pos_;
        skipSpace();
        if (pos_ < s_.size() && s_[pos_] == ']') {
            ++pos_;
            return true;
        }
        for (;;) {
            skipSpace();
            JsonValue item;
            if (!value(item, depth))
                return false;
            v.items.push_back(std::move(item));
            skipSpace();
            if (pos_ < s_.size() && s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < s_.size() && s_[pos_] == ']') {
                ++pos_;
                return true;
            }
            return fail("expected ',' or ']' in a list");
        }
    }

    // Encodes a code point of at most 0x10FFFF in one to four bytes. For example, 0xE9 gives 0xC3
    // (0xC0 | 0xE9 >> 6) followed by 0xA9 (0x80 | 0x29).
    static void appendUtf8(std::string &out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Reads exactly four hex digits of either case, most significant first, moving pos_ past each
    // one; "00e9" gives 0xE9.
    bool hex4(uint32_t &out) {
        if (pos_ + 4 > s_.size())
            return fail("incomplete \\u escape");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = s_[pos_++];
            out <<= 4;
            if (c >= '0' && c <= '9')
                out |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                out |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                out |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return fail("bad \\u escape");
        }
        return true;
    }

    // Called with pos_ on the opening quote and returns with pos_ past the closing one. Bytes
    // other than escapes are copied as they are, so non-ASCII UTF-8 passes through byte by byte.
    bool string(std::string &out) {
        ++pos_; // the opening quote
        for (;;) {
            if (pos_ >= s_.size())
                return fail("a text is not closed with '\"'");
            const char c = s_[pos_++];
            if (c == '"')
                return true;
            // Bytes below 0x20 may not stand raw in a JSON string; a newline is reported as an
            // unclosed text.
            if (static_cast<unsigned char>(c) < 0x20)
                return fail(c == '\n' ? "a text is not closed with '\"' before the line ends"
                                      : "a control character inside a text");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= s_.size())
                return fail("a text is not closed with '\"'");
            const char e = s_[pos_++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                uint32_t cp;
                if (!hex4(cp))
                    return false;
                if (cp >= 0xD800 && cp < 0xDC00) {
                    uint32_t low;
                    if (!literal("\\u") || !hex4(low) || low < 0xDC00 || low >= 0xE000)
                        return fail("a lone surrogate in a \\u escape");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp < 0xE000) {
                    return fail("a lone surrogate in a \\u escape");
                }
                appendUtf8(out, cp);
                break;
            }
            default:
                return fail(std::string("unknown escape \\") + e);
            }
        }
    }

    bool number(JsonValue &v) {
        // The JSON grammar, checked before from_chars, which would also take "01" or "1.".
        const size_t start = pos_;
        auto digits = [&] {
            const size_t from = pos_;
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9')
                ++pos_;
            return pos_ > from;
        };
        // value() has already checked that pos_ is in range. A leading '0' takes no more digits,
        // so "01" stops after the 0 and the caller then fails on the 1.
        if (s_[pos_] == '-')
            ++pos_;
        if (pos_ < s_.size() && s_[pos_] == '0')
            ++pos_;
        else if (!digits())
            return fail("a malformed number");
        if (pos_ < s_.size() && s_[pos_] == '.') {
            ++pos_;
            if (!digits())
                return fail("a malformed number");
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-'))
                ++pos_;
            if (!digits())
                return fail("a malformed number");
        }
        // from_chars ignores the process locale. It reports an out-of-range value such as 1e999,
        // and the isfinite test refuses any infinity that gets through.
        const auto r = std::from_chars(s_.data() + start, s_.data() + pos_, v.number);
        if (r.ec != std::errc() || !std::isfinite(v.number))
            return fail("a number out of range");
        v.type = JsonValue::Type::Number;
        return true;
    }

    std::string_view s_;
    size_t pos_ = 0;
    int line_ = 1;
    std::string error_;
    int errorLine_ = 0;
};

} // namespace

// A linear scan that keeps the last match, so the later of two equal keys wins. A value that is
// not an object has no fields and gives nullptr.
const JsonValue *JsonValue::find(std::string_view key) const {
    const JsonValue *hit = nullptr;
    for (const auto &f : fields)
        if (f.first == key)
            hit = &f.second;
    return hit;
}

JsonParse parseJson(std::string_view text) {
    return Reader(text).run();
}

} // namespace vl
