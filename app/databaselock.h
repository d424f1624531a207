// One program per database, whatever environment each was started in and
// whatever name it reached the database by: the program that serves the
// database holds a lock file beside it, and a lock on the database file
// itself, for its whole run. The files a running program is writing (a
// backup's or a restore's temporary, a settings save) look abandoned to
// any other: only the program that holds the database tidies them, and
// only it replaces the database.
#pragma once

#include "platform/rtl/types.h"

enum class DatabaseLock {
    Held,           // this program holds it
    HeldElsewhere,  // another program (or another copy of this one) holds it
    Unavailable,    // the lock file cannot be made (a read-only folder)
};

// Takes the lock of `databaseFile`: the file's name + ".lock", beside the
// file its name reaches through symbolic links, and a lock on the file
// itself, so a program started on a symbolic or a hard link to a database
// another program serves finds it held. The database's
// folder is made first (its owner's alone) when it is missing, so a start
// without a database folder holds the lock as any other does. A lock this
// program holds stays held, never let go in between, while its file is
// the one at that name; one whose file was replaced since (the database
// folder deleted and made anew by another program, which now holds the new
// file's lock) is let go and the new one taken. Held for the rest of the
// run, or until ReleaseDatabaseLock or a take of another database's lock.
DatabaseLock TakeDatabaseLock(const AnsiString& databaseFile);

void ReleaseDatabaseLock();
