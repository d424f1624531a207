// The database errors a user can act on, told apart by their cause. Each
// is an EDatabaseError with SQLite's own message, so a handler of
// EDatabaseError sees them as before.
#pragma once

#include "platform/rtl/exceptions.h"

// The database file, or the folder its journal is written to, cannot be
// written: a read-only file, folder or file system.
SERVIORA_EXCEPTION(EDatabaseReadOnly, EDatabaseError);
// The disk holding the database is full.
SERVIORA_EXCEPTION(EDatabaseFull, EDatabaseError);
// Another connection (another copy of the program, or another program)
// held the database's lock for longer than the busy time.
SERVIORA_EXCEPTION(EDatabaseLocked, EDatabaseError);
