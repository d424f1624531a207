// The main window's 数据恢复 (restore) and 数据初始化 (initialisation)
// commands: their questions, the work of databasefile.h and the messages.
#pragma once

#include <functional>

#include "platform/data/ado.h"

// Asks before overwriting, lets the operator choose the backup, restores it
// over the connection's database and, on success, says so and ends the run
// (no closing question, no automatic backup). A file that is no database of
// this schema, or a failed copy, gives the failure message; the run goes on
// with the old database. `chooseBackup` runs the open dialog and answers
// the chosen name, empty when cancelled.
void RestoreDatabaseCommand(TADOConnection& connection, const std::function<AnsiString()>& chooseBackup);

// The way back for a start whose database cannot serve it (the menu's
// 数据恢复 is then out of reach), after `failure` was met connecting or
// logging in; the connection is closed. A missing file is named and
// RestoreDatabaseCommand runs. A damaged file (it cannot be opened, or a
// table's pages fail), or one that opened yet lacks what the login reads
// (whose statement's message is shown), is first kept beside the database
// under a name no earlier copy holds (database.mdb.damaged, then
// database.mdb.damaged-2, ...), the clerk is told which, and
// RestoreDatabaseCommand runs. When no copy can be kept, the clerk is told
// why (a full disk by name) and nothing is offered. A file that could not
// be opened for want of access (held by another program, read-only) gives
// the start's failure message. The caller ends the run either way.
void UnusableDatabaseCommand(TADOConnection& connection, const Exception& failure,
                             const std::function<AnsiString()>& chooseBackup);

// Asks, then empties the database and re-creates the administrator on
// `query` (the scratch query ADOall) in one transaction, and says so once
// it is committed. A database error escapes to the application's default
// handler with the database as it was.
void InitialiseDatabaseCommand(TADOQuery& query);
