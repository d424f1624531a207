// Backups of a database file that hold only committed data, and what a
// file put back in its place must not inherit.
#pragma once

#include "platform/rtl/exceptions.h"
#include "platform/rtl/privatefiles.h"
#include "platform/rtl/types.h"

struct sqlite3;

// Writes the committed state of the database open on `db` (a
// rollback-journal database) to `backupFile` (ANSI name). The pages are read
// from the file the connection has open, whatever became of the name it
// was opened by (deleted, moved, given to another file), in one read
// transaction of that connection, so a transaction that another connection
// has open never shows in the copy; while a commit is being written the
// read waits for it. Inside a transaction of the connection's own, whose
// pages no commit has vouched for yet, nothing is copied. The pages must
// pass the whole integrity check in that same transaction before they are
// copied, so a database damaged inside a page never takes the place of a
// good backup; they stream into the backup, which replaces `backupFile` in
// one step and is its owner's alone (0600) wherever it is written, and
// only into a plain file (never a folder, device or pipe, also through a
// link), and never over the database it copies or a journal of it, whatever
// the name leading there (EBUSY). A database under write-ahead logging has
// the commits in its log moved into its file first; the backup is a database of the rollback
// journal, which needs no log beside it, and a journal that the file it
// replaces left beside it goes with that file (while another program has
// that file open under write-ahead logging nothing is written: ETXTBSY). Raises EDatabaseError when the
// database cannot be read or a transaction of its own is open,
// EDatabaseLocked when another connection keeps commits in the log that the
// file lacks (it reads from the log meanwhile), EDatabaseDamaged when it
// fails the check (in all three cases `backupFile` is left as it was), and
// EBackupNotWritten when the backup cannot be written.
class EBackupNotWritten : public EFCreateError {
    SERVIORA_CLASS(EBackupNotWritten, EFCreateError)
public:
    EBackupNotWritten(const AnsiString& backupFile, int error);
    [[noreturn]] void ThrowCopy() const override { throw *this; }
    // The system's error number (errno) of the failed write.
    int Error() const { return error_; }

private:
    int error_;
};
void BackupDatabase(sqlite3* db, const AnsiString& backupFile);

// Hands every byte of the file the connection `db` has open to `sink`, as
// it lies on the disk and unjudged (a damaged database kept aside as it
// is), read through the connection's own open file whatever became of the
// name it was opened by. False when the file cannot be read or `sink`
// refused a piece. Outside a transaction of the connection's own only: its
// uncommitted pages may lie in the file.
bool ReadDatabaseFile(sqlite3* db, const ByteSink& sink);

// Whether the name `openedAs` the connection `db` opened its file by
// leads now to no file or to another one (deleted, renamed or replaced
// since, or a symbolic link pointed at another file).
bool DatabaseFileHasMoved(sqlite3* db, const AnsiString& openedAs);

// Puts the database of `db` back to the rollback journal when it is under
// write-ahead logging (which another program may have set; it stays in the
// file): the log's commits move into the file and the log and its index
// beside the file go. False when another connection has the database open
// meanwhile, which keeps it in the log.
bool LeaveWriteAheadLog(sqlite3* db);

// For a database file about to be replaced while no connection of this
// process serves it (or none that still keeps a log): a rollback journal
// that a crash left beside it, or a write-ahead log and its index, hold
// pages of the contents being replaced, and the next open would play them
// into the new ones. Removes them, unless another process holds the file or
// the log's index open (HeldElsewhere: nothing removed; its log would come
// back). NotRemoved, errno set, when one is there and cannot be removed
// (EISDIR: a folder bears a journal's name).
enum class LeftoverJournals { Discarded, HeldElsewhere, NotRemoved };
LeftoverJournals DiscardLeftoverJournals(const AnsiString& databaseFile);
