#include "library/library_schema.h"

namespace vl {

namespace {

// Version 1: the archive, its index, the known paths and the audit trail.
const char *const kVersion1[] = {
    "CREATE TABLE schema_versions (version INTEGER NOT NULL PRIMARY KEY, applied_at BIGINT NOT NULL)",
    // The original bytes of every archived record file, named by their SHA-256.
    "CREATE TABLE blobs (sha256 TEXT NOT NULL PRIMARY KEY, size BIGINT NOT NULL, content BYTEA NOT NULL)",
    // The index of each archived test; the summary columns come from the statistics core
    // and stay empty for tests archived without it.
    "CREATE TABLE tests ("
    " sha256 TEXT NOT NULL PRIMARY KEY REFERENCES blobs (sha256),"
    " model INTEGER NOT NULL, model_prefix TEXT NOT NULL, serial TEXT NOT NULL, test_name TEXT NOT NULL,"
    " start_time BIGINT NOT NULL, end_time BIGINT NOT NULL, interval_seconds INTEGER NOT NULL,"
    " samples INTEGER NOT NULL,"
    " alarm_low DOUBLE PRECISION, alarm_high DOUBLE PRECISION,"
    " humidity_alarm_low DOUBLE PRECISION, humidity_alarm_high DOUBLE PRECISION, alarm_unit TEXT,"
    " mkt DOUBLE PRECISION, excursions INTEGER, verdict TEXT,"
    " source TEXT NOT NULL, source_serial TEXT NOT NULL, host TEXT NOT NULL, os_user TEXT NOT NULL,"
    " archived_at BIGINT NOT NULL)",
    "CREATE TABLE channel_summaries ("
    " sha256 TEXT NOT NULL REFERENCES tests (sha256), channel INTEGER NOT NULL,"
    " name TEXT NOT NULL, unit TEXT NOT NULL,"
    " minimum DOUBLE PRECISION, maximum DOUBLE PRECISION, mean DOUBLE PRECISION,"
    " PRIMARY KEY (sha256, channel))",
    // Where each host last saw each archived file.
    "CREATE TABLE paths ("
    " host TEXT NOT NULL, path TEXT NOT NULL, file_name TEXT NOT NULL,"
    " sha256 TEXT NOT NULL REFERENCES tests (sha256), seen_at BIGINT NOT NULL,"
    " PRIMARY KEY (host, path))",
    "CREATE TABLE events ("
    " id @AUTOKEY@, at BIGINT NOT NULL, kind TEXT NOT NULL, serial TEXT NOT NULL, sha256 TEXT,"
    " host TEXT NOT NULL, os_user TEXT NOT NULL, detail TEXT NOT NULL)",
};

// The audit trail and the archived bytes have no update or delete path.
const char *const kAppendOnlySqlite[] = {
    "CREATE TRIGGER events_no_update BEFORE UPDATE ON events"
    " BEGIN SELECT RAISE(ABORT, 'the audit trail is append-only'); END",
    "CREATE TRIGGER events_no_delete BEFORE DELETE ON events"
    " BEGIN SELECT RAISE(ABORT, 'the audit trail is append-only'); END",
    "CREATE TRIGGER blobs_no_update BEFORE UPDATE ON blobs"
    " BEGIN SELECT RAISE(ABORT, 'archived files are append-only'); END",
    "CREATE TRIGGER blobs_no_delete BEFORE DELETE ON blobs"
    " BEGIN SELECT RAISE(ABORT, 'archived files are append-only'); END",
};
const char *const kAppendOnlyPostgres[] = {
    "CREATE FUNCTION ventrolog_append_only() RETURNS trigger LANGUAGE plpgsql AS"
    " $$ BEGIN RAISE EXCEPTION '% is append-only', TG_TABLE_NAME; END $$",
    "CREATE TRIGGER events_append_only BEFORE UPDATE OR DELETE OR TRUNCATE ON events"
    " FOR EACH STATEMENT EXECUTE FUNCTION ventrolog_append_only()",
    "CREATE TRIGGER blobs_append_only BEFORE UPDATE OR DELETE OR TRUNCATE ON blobs"
    " FOR EACH STATEMENT EXECUTE FUNCTION ventrolog_append_only()",
};

// Version 2: indexes for the Library page's searches and the history of a test or logger.
const char *const kVersion2[] = {
    "CREATE INDEX tests_start ON tests (start_time)",
    "CREATE INDEX tests_serial_start ON tests (serial, start_time)",
    "CREATE INDEX tests_verdict_start ON tests (verdict, start_time)",
    "CREATE INDEX events_serial ON events (serial, at)",
    "CREATE INDEX events_sha256 ON events (sha256, at)",
    "CREATE INDEX paths_file_name ON paths (file_name)",
    "CREATE INDEX paths_sha256 ON paths (sha256)",
};

// Version 3: the file size and the serial, test name and model in lower case beside each
// test, so listing and the search box need no join and one LIKE per row. Tests archived
// before get theirs here (SQLite's LOWER folds ASCII only; new rows are folded fully).
const char *const kVersion3[] = {
    "ALTER TABLE tests ADD COLUMN size BIGINT NOT NULL DEFAULT 0",
    "ALTER TABLE tests ADD COLUMN search_text TEXT NOT NULL DEFAULT ''",
    "UPDATE tests SET size = (SELECT b.size FROM blobs b WHERE b.sha256 = tests.sha256),"
    " search_text = LOWER(serial || ' ' || test_name || ' ' || model_prefix)",
};

// Version 4 itself changes no table; it marks where the search index below is made.

// Version 5: mapping studies, their definition as the study file writes it (members by hash)
// and one row per member, so a test's studies are found without reading the definitions.
const char *const kVersion5[] = {
    "CREATE TABLE studies ("
    " name TEXT NOT NULL PRIMARY KEY, definition TEXT NOT NULL,"
    " created_at BIGINT NOT NULL, changed_at BIGINT NOT NULL, host TEXT NOT NULL, os_user TEXT NOT NULL)",
    "CREATE TABLE study_members ("
    " study TEXT NOT NULL REFERENCES studies (name), member_index INTEGER NOT NULL,"
    " sha256 TEXT NOT NULL REFERENCES tests (sha256), position_label TEXT NOT NULL,"
    " grid_row INTEGER, grid_column INTEGER, grid_level INTEGER, value_offset DOUBLE PRECISION NOT NULL,"
    " PRIMARY KEY (study, member_index))",
    "CREATE INDEX study_members_sha256 ON study_members (sha256)",
};

// The search text beside each test's hash, in an FTS5 table of its own rather than one
// reading the tests table's rowids, which a VACUUM may renumber.
const char *const kSearchIndexSqlite[] = {
    "CREATE VIRTUAL TABLE tests_search USING fts5(sha256 UNINDEXED, search_text, tokenize = 'trigram')",
    "INSERT INTO tests_search (sha256, search_text) SELECT sha256, search_text FROM tests",
    "CREATE TRIGGER tests_search_insert AFTER INSERT ON tests"
    " BEGIN INSERT INTO tests_search (sha256, search_text) VALUES (new.sha256, new.search_text); END",
    "CREATE TRIGGER tests_search_update AFTER UPDATE OF search_text ON tests"
    " BEGIN DELETE FROM tests_search WHERE sha256 = old.sha256;"
    " INSERT INTO tests_search (sha256, search_text) VALUES (new.sha256, new.search_text); END",
    "CREATE TRIGGER tests_search_delete AFTER DELETE ON tests"
    " BEGIN DELETE FROM tests_search WHERE sha256 = old.sha256; END",
};
// pg_trgm is a trusted extension: any user who may create objects in the database may add it.
const char *const kSearchIndexPostgres[] = {
    "CREATE EXTENSION IF NOT EXISTS pg_trgm",
    "CREATE INDEX tests_search_trgm ON tests USING gin (search_text gin_trgm_ops)",
};

const char *const kReadAccess[] = {
    "GRANT CONNECT ON DATABASE %1 TO %4",
    "GRANT USAGE ON SCHEMA %2 TO %4",
    "GRANT SELECT ON ALL TABLES IN SCHEMA %2 TO %4",
    "ALTER DEFAULT PRIVILEGES FOR ROLE %3 IN SCHEMA %2 GRANT SELECT ON TABLES TO %4",
};
// What the program writes, and no more: the archived bytes and the audit trail take INSERT
// only, the index and the studies are kept current, a study's members are replaced whole.
// The schema version is the owner's alone, so no writer can make every program refuse the
// library. Tables of later versions get all four rights; one that must stay append-only is
// guarded by a trigger, as blobs and events are, which only its owner can lift.
const char *const kWriteAccess[] = {
    "GRANT INSERT ON %2.blobs, %2.tests, %2.channel_summaries, %2.paths, %2.events, %2.studies,"
    " %2.study_members TO %4",
    "GRANT UPDATE ON %2.tests, %2.paths, %2.studies TO %4",
    "GRANT DELETE ON %2.study_members TO %4",
    "GRANT USAGE ON ALL SEQUENCES IN SCHEMA %2 TO %4",
    "ALTER DEFAULT PRIVILEGES FOR ROLE %3 IN SCHEMA %2 GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO %4",
    "ALTER DEFAULT PRIVILEGES FOR ROLE %3 IN SCHEMA %2 GRANT USAGE ON SEQUENCES TO %4",
};

template <size_t N> void append(QStringList &out, const char *const (&statements)[N]) {
    for (const char *s : statements)
        out << QString::fromLatin1(s);
}

} // namespace

QStringList migrationStatements(int toVersion, bool postgres) {
    QStringList out;
    switch (toVersion) {
    case 1:
        append(out, kVersion1);
        out.replaceInStrings(QStringLiteral("@AUTOKEY@"),
                             postgres ? QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                                      : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"));
        if (postgres)
            append(out, kAppendOnlyPostgres);
        else
            append(out, kAppendOnlySqlite);
        break;
    case 2:
        append(out, kVersion2);
        break;
    case 3:
        append(out, kVersion3);
        break;
    case 4:
        break;
    case 5:
        append(out, kVersion5);
        break;
    default:
        return {};
    }
    return out;
}

QStringList searchIndexStatements(bool postgres) {
    QStringList out;
    if (postgres)
        append(out, kSearchIndexPostgres);
    else
        append(out, kSearchIndexSqlite);
    return out;
}

QStringList liftBlobGuard(bool postgres) {
    if (postgres)
        return {QStringLiteral("ALTER TABLE blobs DISABLE TRIGGER blobs_append_only")};
    return {QStringLiteral("DROP TRIGGER blobs_no_update")};
}

QStringList restoreBlobGuard(bool postgres) {
    if (postgres)
        return {QStringLiteral("ALTER TABLE blobs ENABLE TRIGGER blobs_append_only")};
    return {QString::fromLatin1(kAppendOnlySqlite[2])};
}

QStringList accessStatements(bool write) {
    QStringList out;
    append(out, kReadAccess);
    if (write)
        append(out, kWriteAccess);
    return out;
}

QString searchIndexName(bool postgres) {
    return postgres ? QStringLiteral("tests_search_trgm") : QStringLiteral("tests_search");
}

} // namespace vl
