// What the clerk is told when the database cannot be written or reached:
// the cause in words he can act on (a read-only file, a full disk, another
// copy of the program or another program holding the database, the file
// deleted or replaced under the running program), under the
// caption "错误". The data already saved is never at stake; the window keeps
// what was typed. A damaged database is no such trouble: it takes the way
// back of databasecommands.h.
#pragma once

#include <exception>

#include "platform/data/ado.h"

// The message for `e`: the cause's text for the database errors a clerk can
// act on (a stored value that cannot be read names its record), else the
// exception's own message.
AnsiString ClerkMessage(const Exception& e);
// Shows ClerkMessage(e) with the caption "错误" and the error icon.
void ShowDatabaseTrouble(const Exception& e);
// Tells the clerk that a row picked from a list was changed or deleted
// since the list was read (in another window or by another program), so
// the write on it was not done.
void ShowRowChanged();
// A write on a row picked from a list, or an insert, that changed `rows`
// rows: none raises EDatabaseRowChanged, which ClerkMessage tells as
// ShowRowChanged does. (A table may drop an insert silently: a trigger's
// RAISE(IGNORE), a conflict clause's IGNORE.)
void RequireRowWritten(int rows);
// When a start cannot write the database (a read-only file, folder or file
// system), says so once, so the clerk knows before he types anything.
void WarnWhenDatabaseReadOnly(TADOConnection& connection);
// Shows an exception no window caught: database trouble as
// ShowDatabaseTrouble shows it, anything else as the application's default
// handler does.
void HandleApplicationException(TObject* sender, const std::exception_ptr& e);
// The message for a start that finds its database held by another program.
AnsiString DatabaseHeldMessage();
// The message for a start that failed to connect because of `e`.
AnsiString ConnectFailureMessage(const Exception& e);
