// The database's lock file, and the lock on the database file itself, one
// each per program.
#include "app/databaselock.h"

#include "platform/rtl/filelinks.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/kernel.h"
#include "platform/rtl/privatefilecreate.h"
#include "platform/rtl/privatefiles.h"
#include "platform/rtl/streams.h"

namespace {

struct Handles {
    Integer lockFile = -1;  // the lock file beside the database
    Integer database = -1;  // the database file, its lock byte held
};

Handles& Held() {
    static Handles handles;
    return handles;
}

// The byte of the database file that stands for the whole database: far
// beyond the bytes the database engine locks for its transactions (at
// 1 GB), so the two never meet.
constexpr Cardinal kLockByteHigh = 0x40000000;

// Locks the file that `databaseFile` leads to now, whatever other names it
// has (a hard link in another program's folder): false when another
// program holds it. A name that leads to no file, or to the file locked
// already, keeps the lock held so far; the lock of a file replaced since
// is let go once the new file's is held. A file this program cannot read
// serves it nothing, and is left to the lock file alone.
bool LockDatabaseFile(const AnsiString& databaseFile) {
    Handles& held = Held();
    if (!FileExists(databaseFile) || (held.database >= 0 && FileHandleIsAt(held.database, databaseFile))) return true;
    // Read only, the handle leaves the file to every reader and writer of
    // this process as it was.
    const Integer handle = FileOpen(databaseFile, fmOpenRead | fmShareDenyNone);
    if (handle < 0) return true;
    if (!LockFile(handle, 0, kLockByteHigh, 1, 0)) {
        const bool elsewhere = GetLastError() == ERROR_LOCK_VIOLATION;
        FileClose(handle);
        return !elsewhere;
    }
    if (held.database >= 0) FileClose(held.database);
    held.database = handle;
    return true;
}

}  // namespace

DatabaseLock TakeDatabaseLock(const AnsiString& databaseFile) {
    ForcePrivateDirectories(ExtractFilePath(databaseFile));
    // Every name of one database (a link to another program folder's, say)
    // leads to the one lock beside the file itself.
    const AnsiString lockFile = ResolvedFileName(databaseFile) + ".lock";
    Handles& held = Held();
    DatabaseLock result = DatabaseLock::Held;
    // Let go to be taken again, the lock would be free for a moment.
    if (held.lockFile < 0 || !FileHandleIsAt(held.lockFile, lockFile)) {
        ReleaseDatabaseLock();
        // Beside a linked database's file, in a folder other users may reach,
        // a lock file they could open would let them hold the lock.
        held.lockFile = FileCreatePrivate(lockFile);
        if (held.lockFile < 0)
            result = GetLastError() == ERROR_SHARING_VIOLATION ? DatabaseLock::HeldElsewhere : DatabaseLock::Unavailable;
    }
    if (result == DatabaseLock::HeldElsewhere || !LockDatabaseFile(databaseFile)) return DatabaseLock::HeldElsewhere;
    return result;
}

void ReleaseDatabaseLock() {
    Handles& held = Held();
    if (held.lockFile >= 0) FileClose(held.lockFile);
    if (held.database >= 0) FileClose(held.database);
    held = Handles{};
}
