// The library's tables and their forward migrations. One text serves both engines; the
// few words they spell differently (an automatic key, the append-only guards) are the
// only engine-specific parts, and none of them comes from outside input.
#pragma once

#include <QStringList>

namespace vl {

constexpr int kLibrarySchemaVersion = 5;

// Statements that bring a library from version toVersion - 1 to toVersion, ending with
// the row that records toVersion.
QStringList migrationStatements(int toVersion, bool postgres);

// From version 4 on: the substring index of the tests' search text (SQLite: an FTS5 table
// with the trigram tokenizer kept in step by triggers; PostgreSQL: a pg_trgm GIN index).
// Optional: where the engine lacks it, or the user may not create the pg_trgm extension,
// searches give the same rows by scanning. Run again on later opens until it succeeds.
QStringList searchIndexStatements(bool postgres);
// The name of the table (SQLite) or index (PostgreSQL) the statements create.
QString searchIndexName(bool postgres);

// The one change archived bytes ever see: a damaged copy replaced, inside one transaction,
// by bytes that match its hash again. The statements that lift the append-only guard of the
// blobs for it, and those that put the guard back.
QStringList liftBlobGuard(bool postgres);
QStringList restoreBlobGuard(bool postgres);

// PostgreSQL: what `library grant` runs to let a role read the library (write false) or read
// and add to it (write true), on the tables there are and, through default privileges, on
// those a later schema version adds. Placeholders, each filled with a quoted identifier:
// %1 the database, %2 the schema, %3 the tables' owner (who runs the migrations), %4 the role.
QStringList accessStatements(bool write);

} // namespace vl
