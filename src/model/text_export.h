// The UTF-16 text export: a byte-order mark, the parameter rows, the quoted header line
// of the record list and one line per selected sample, each ended by CR LF.
#pragma once

#include "model/list_source.h"

#include <string>

namespace vl {

// The lines of one list as UTF-16 text: with a header line of quoted column titles (at
// most 127 characters each) when asked, then the rows with cells cut to 49 characters.
std::u16string listText(const ListSource &list, bool withHeader);
// Appends the list's lines to the file; a file that cannot be opened is created with the
// byte-order mark FF FE first.
bool writeListText(const ListSource &list, const std::string &path, bool withHeader);
// The whole export, replacing any file of that name only once it is complete.
bool exportText(const std::string &path, const ListSource &params, const ListSource &records,
                std::string *error = nullptr);

// A list as UTF-8 CSV (RFC 4180): its header line, then its rows, the time column as ISO 8601
// local times with their offset.
std::string listCsv(const ListSource &list);
std::string recordTableCsv(const RecordTable &table);
std::string isoLocalTime(int64_t t);
// One CSV field, quoted only when it holds a comma, a quote or a line break.
void appendCsvField(std::string &out, std::string_view field);

} // namespace vl
