// The database's lock file, one per program.
#include "app/databaselock.h"

#include "platform/rtl/filelinks.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/kernel.h"
#include "platform/rtl/privatefiles.h"

namespace {

Integer& LockHandle() {
    static Integer handle = -1;
    return handle;
}

}  // namespace

DatabaseLock TakeDatabaseLock(const AnsiString& databaseFile) {
    ForcePrivateDirectories(ExtractFilePath(databaseFile));
    // Every name of one database (a link to another program folder's, say)
    // leads to the one lock beside the file itself.
    const AnsiString lockFile = ResolvedFileName(databaseFile) + ".lock";
    // Let go to be taken again, the lock would be free for a moment.
    if (LockHandle() >= 0 && FileHandleIsAt(LockHandle(), lockFile)) return DatabaseLock::Held;
    ReleaseDatabaseLock();
    LockHandle() = FileCreate(lockFile);
    if (LockHandle() >= 0) return DatabaseLock::Held;
    return GetLastError() == ERROR_SHARING_VIOLATION ? DatabaseLock::HeldElsewhere : DatabaseLock::Unavailable;
}

void ReleaseDatabaseLock() {
    if (LockHandle() >= 0) FileClose(LockHandle());
    LockHandle() = -1;
}
