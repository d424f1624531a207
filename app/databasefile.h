// The database file as a whole: restoring it from a backup and emptying it
// for a fresh start.
#pragma once

#include "platform/data/ado.h"

// Whether `fileName` is a database of the application: an SQLite file
// whose structure is exactly the one the application's schema creates (its
// five tables, rowid tables and not strict, with their columns and types,
// no generated column, and their indexes; no other table, no view, no
// trigger), however its CREATE statements were spelled, which passes
// SQLite's whole integrity check. The reference is the schema built into
// the program, never the database in use, so a good backup restores a live
// database that lost a table. Anything else (text,
// pictures, other databases, damaged files) answers false. The file's
// contents are never changed.
bool IsDatabaseLike(const AnsiString& fileName);

// Puts `backupFile` in place of the connection's database file. The backup
// is first copied beside the database and that copy is checked with
// IsDatabaseLike, so the file checked is the file installed; only then is
// the connection closed and the copy moved over the database, whose
// leftover journal goes first (DiscardLeftoverJournal). Answers false
// when the backup is no such database or a copy fails: the database file is
// then untouched and the connection as it was (still closed when it could
// not be opened before). After a restore the
// connection stays closed; the next start opens the restored file.
bool RestoreDatabaseFile(TADOConnection& connection, const AnsiString& backupFile);

// Deletes what a restore or a save cut short by a crash left beside the
// database file: the staged copy and temporary files. For the start of a
// run, before the database is opened.
void RemoveAbandonedRestoreFiles(const AnsiString& databaseFile);

// Empties the five tables and re-creates the administrator "0001"
// ("系统管理员", no password), each statement run on `query` as its whole
// text and the query closed after it, all in one transaction on the
// query's connection: a failure part way leaves the database as it was
// (never without an operator) and propagates.
void InitialiseDatabase(TADOQuery& query);
