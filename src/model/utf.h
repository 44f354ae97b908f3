// UTF-8 is the core's text form; the logger's test name and the text export are UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace vl {

// Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view s);
// Invalid sequences become U+FFFD.
std::u16string utf8ToUtf16(std::string_view s);
// Number of UTF-16 code units the text takes.
size_t utf16Length(std::string_view utf8);
// The longest prefix of at most maxUnits UTF-16 code units that does not split a character.
std::string_view truncateUtf16Units(std::string_view utf8, size_t maxUnits);
// One byte per character, bytes 0x80-0xFF as U+0080-U+00FF.
std::string latin1ToUtf8(std::string_view s);

} // namespace vl
