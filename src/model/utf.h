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

bool isValidUtf8(std::string_view s);
// Each byte of s that is not part of a UTF-8 character as "\xNN", the form file names are
// shown in; the rest as it stands.
std::string escapeInvalidUtf8(std::string_view s);
// s as text within one line of a terminal or a line-oriented file: besides the bytes that are
// not UTF-8, the control characters are written out ("\n", "\t", "\r", else "\xNN" per byte),
// so that a name from outside can neither start a line of its own nor move the cursor.
std::string lineSafeText(std::string_view s);

} // namespace vl
