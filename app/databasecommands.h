// The main window's 数据恢复 (restore) and 数据初始化 (initialisation)
// commands: their questions, the work of databasefile.h and the messages.
#pragma once

#include <exception>
#include <functional>

#include "platform/data/ado.h"

// Asks before overwriting, lets the operator choose the backup, restores it
// over the connection's database and, on success, says so and ends the run
// (no closing question, no automatic backup). A file that is no database of
// this schema, or a failed copy, gives the failure message followed by the
// reason (RestoreDatabaseFile's); the run goes on with the old database.
// `chooseBackup` runs the open dialog and answers the chosen name, empty
// when cancelled. When the connection is open on a database that fails the
// integrity check, the file it serves is first kept aside as the way back
// below keeps it, and the clerk told which copy was kept, or why none could
// be; the restore goes on either way.
void RestoreDatabaseCommand(TADOConnection& connection, const std::function<AnsiString()>& chooseBackup);

// The way back for a start whose database cannot serve it (the menu's
// 数据恢复 is then out of reach), after `failure` was met connecting or
// logging in; the connection is closed. A missing file is named and
// RestoreDatabaseCommand runs. A damaged file (it cannot be opened, or a
// table's pages fail), or one that opened yet lacks what the login reads
// (whose statement's message is shown), is first kept beside the database
// under a name no earlier copy holds (database.mdb.damaged, then
// database.mdb.damaged-2, ...; the newest copy serves when it holds the
// same bytes), the clerk is told which, or why none could be kept (a full
// disk by name), and RestoreDatabaseCommand runs. A file that could not
// be opened for want of access (held by another program, read-only) gives
// the start's failure message. The caller ends the run either way.
void UnusableDatabaseCommand(TADOConnection& connection, const Exception& failure,
                             const std::function<AnsiString()>& chooseBackup);

// The way back for a database found damaged while the program runs (a list
// opened, a save, a backup): an open transaction goes without its writes,
// the file the connection serves is kept aside as UnusableDatabaseCommand
// keeps it, read through the connection whatever became of its name (the
// file deleted or replaced since), the connection is closed, the clerk is
// told that the run ends and which copy was kept (or why none was), and
// RestoreDatabaseCommand runs. The caller ends the run either way.
void DamagedDatabaseCommand(TADOConnection& connection, const std::function<AnsiString()>& chooseBackup);

// For a start on the connection just opened, before the login: while the
// database is known damaged (a way back was met and its restore declined
// or failed, and the file is the same damaged one), the clerk is told so,
// the copy kept of it is brought up to date in its place (one damage, one
// copy) and RestoreDatabaseCommand runs. A restore done ends the run;
// declined, the connection is opened again and the start goes on, so the
// shop may go on working on the damaged file. A file found sound again
// ends the damage's note without a word.
void KnownDamageCommand(TADOConnection& connection, const std::function<AnsiString()>& chooseBackup);

// The application's handler of exceptions no window caught, for a run on
// `connection`. A damaged database, met anywhere, takes the way back and
// ends the run: DamagedDatabaseCommand once the main window is `shown`,
// else (the login's own handlers) UnusableDatabaseCommand, which also takes
// any other failure of the database there but want of access (held, read
// only, full). Once the run is ending, what the same damage raises again
// is not told twice. Anything else goes to HandleApplicationException.
void HandleRunException(TADOConnection& connection, bool shown, const std::exception_ptr& e,
                        const std::function<AnsiString()>& chooseBackup);

// Asks, then empties the database and re-creates the administrator on
// `query` (the scratch query ADOall) in one transaction, and says so once
// it is committed. A database error escapes to the application's default
// handler with the database as it was.
void InitialiseDatabaseCommand(TADOQuery& query);
