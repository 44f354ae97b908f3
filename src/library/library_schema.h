// The library's tables and their forward migrations. One text serves both engines; the
// few words they spell differently (an automatic key, the append-only guards) are the
// only engine-specific parts, and none of them comes from outside input.
#pragma once

#include <QStringList>

namespace vl {

constexpr int kLibrarySchemaVersion = 3;

// Statements that bring a library from version toVersion - 1 to toVersion, ending with
// the row that records toVersion.
QStringList migrationStatements(int toVersion, bool postgres);

} // namespace vl
