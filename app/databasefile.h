// The database file as a whole: restoring it from a backup and emptying it
// for a fresh start.
#pragma once

#include "platform/data/ado.h"

// Puts the rows of `backupFile` in place of the connection's database
// file. A new database is first built beside it from the program's own
// schema with the backup's rows (serviora::CopyApplicationDatabase, which
// refuses anything but a sound database of the application's exact
// structure, however its CREATE statements were spelled, with somebody who
// can log in and restore again); only then, with the database's lock taken
// again (TakeDatabaseLock), is the connection closed and that file moved
// over the database, whose leftover journal, write-ahead log and its index
// go first (LeaveWriteAheadLog, DiscardLeftoverJournals); while another
// program has the database open under such a log it is not restored. The reference is the schema built into the
// program, never the database in use, so a good backup restores a live
// database that lost a table. Answers not restored, with the reason in the
// clerk's words, when the backup is no such database, the lock is another
// program's or cannot be made, or a copy fails, and when the backup is no
// regular file (a pipe, a device, a folder, a link to one), which is never
// opened: the database file is then
// untouched and the connection as it was (still closed when it could not be
// opened before).
// After a restore the connection stays closed; the next start opens the
// restored file. The backup is never changed.
struct RestoreResult {
    bool restored = false;
    AnsiString reason;  // why not, when not restored
    explicit operator bool() const { return restored; }
};
RestoreResult RestoreDatabaseFile(TADOConnection& connection, const AnsiString& backupFile);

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
