// The database's lock file, one per program.
#include "app/databaselock.h"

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
    ReleaseDatabaseLock();
    ForcePrivateDirectories(ExtractFilePath(databaseFile));
    LockHandle() = FileCreate(databaseFile + ".lock");
    if (LockHandle() >= 0) return DatabaseLock::Held;
    return GetLastError() == ERROR_SHARING_VIOLATION ? DatabaseLock::HeldElsewhere : DatabaseLock::Unavailable;
}

void ReleaseDatabaseLock() {
    if (LockHandle() >= 0) FileClose(LockHandle());
    LockHandle() = -1;
}
