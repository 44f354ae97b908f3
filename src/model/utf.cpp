/*
 * Converts text between UTF-8, UTF-16 and Latin-1, and checks or escapes UTF-8. decodeUtf8 is the
 * one decoder every reader here uses. It reads one character and returns its byte length. Any bad
 * lead byte, cut-off, overlong, surrogate or out-of-range sequence becomes U+FFFD with length 1,
 * so each loop over it moves forward by at least one byte. appendUtf8 is the one encoder, fed from
 * UTF-16 units or Latin-1 bytes.
 */
#include "model/utf.h"

#include <cstdint>

namespace vl {
namespace {

// Picks 1 to 4 bytes by the code point's range; for example U+00E9 is below 0x800, so it gives
// 0xC3 0xA9.
void appendUtf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Decodes one character at s[i]; returns its length in bytes (at least 1).
size_t decodeUtf8(std::string_view s, size_t i, char32_t &c) {
    const auto b0 = static_cast<uint8_t>(s[i]);
    size_t len = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        c = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        c = 0xFFFD;
        return 1;
    }
    // A sequence that would run past the end yields one replacement, and the byte after the lead
    // is then decoded on its own.
    if (i + len > s.size()) {
        c = 0xFFFD;
        return 1;
    }
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<uint8_t>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            c = 0xFFFD;
            return 1;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects the longer forms of short values: 0xC0 0x80 decodes to cp 0, which is below 0x80 for
    // a two-byte form.
    const bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        c = 0xFFFD;
        return 1;
    }
    c = cp;
    return len;
}

// One character at s[i]: its length, 0 when the byte there starts no valid character.
size_t validLength(std::string_view s, size_t i, char32_t &c) {
    const size_t len = decodeUtf8(s, i, c);
    // A real U+FFFD in the text is three bytes long, so only the one-byte replacement marks an
    // invalid byte.
    return c == 0xFFFD && len == 1 ? 0 : len;
}

void appendHexByte(std::string &out, unsigned char b) {
    static const char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 15];
}

std::string escaped(std::string_view s, bool controls) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t c;
        const size_t len = validLength(s, i, c);
        if (len == 0) {
            appendHexByte(out, static_cast<unsigned char>(s[i]));
            ++i;
            continue;
        }
        // C0 controls, DEL and the C1 range; a C1 character is two bytes in UTF-8, so it comes out
        // as two \xNN escapes.
        if (controls && (c < 0x20 || (c >= 0x7F && c <= 0x9F))) {
            if (c == '\n')
                out += "\\n";
            else if (c == '\t')
                out += "\\t";
            else if (c == '\r')
                out += "\\r";
            else
                for (size_t k = 0; k < len; ++k)
                    appendHexByte(out, static_cast<unsigned char>(s[i + k]));
        } else {
            out.append(s.substr(i, len));
        }
        i += len;
    }
    return out;
}

} // namespace

bool isValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        char32_t c;
        const size_t len = validLength(s, i, c);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

std::string escapeInvalidUtf8(std::string_view s) {
    return escaped(s, false);
}

std::string lineSafeText(std::string_view s) {
    return escaped(s, true);
}

std::string utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // Joins a high surrogate and the low one after it: D83D DE00 gives 0x10000 + (0x3D << 10)
        // + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t c;
        i += decodeUtf8(s, i, c);
        // Splits a code point above the BMP into a pair: 0x1F600 - 0x10000 = 0xF600, giving D83D
        // and DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

size_t utf16Length(std::string_view s) {
    size_t units = 0;
    for (size_t i = 0; i < s.size();) {
        char32_t c;
        i += decodeUtf8(s, i, c);
        // An invalid byte counts as one unit, because utf8ToUtf16 turns it into one U+FFFD.
        units += c >= 0x10000 ? 2 : 1;
    }
    return units;
}

std::string_view truncateUtf16Units(std::string_view s, size_t maxUnits) {
    size_t units = 0;
    size_t i = 0;
    while (i < s.size()) {
        char32_t c;
        const size_t len = decodeUtf8(s, i, c);
        const size_t u = c >= 0x10000 ? 2 : 1;
        // Stops before a character that would pass the limit, so a pair is never split; maxUnits 1
        // on "😀" gives an empty view.
        if (units + u > maxUnits)
            break;
        units += u;
        i += len;
    }
    return s.substr(0, i);
}

std::string latin1ToUtf8(std::string_view s) {
    std::string out;
    // The cast to uint8_t keeps bytes 0x80-0xFF from turning negative, so they map to
    // U+0080-U+00FF.
    for (char ch : s)
        appendUtf8(out, static_cast<uint8_t>(ch));
    return out;
}

} // namespace vl
