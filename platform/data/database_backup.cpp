// Database backups: the served file's pages streamed out under a read lock.
#include "platform/data/database_backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "platform/data/database_errors.h"
#include "platform/data/database_integrity.h"
#include "platform/data/sqlite_database.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/filereplacement.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/privatefiles.h"

namespace {

// Raised by its cause, as every failure of the connection is: another
// program's write holding the file is told as such, not as a failed read.
[[noreturn]] void Fail(sqlite3* db) {
    if (!db) throw EDatabaseError("out of memory");
    RaiseDatabaseFailure(db);
}

void Execute(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(db);
}

// The connection's own open main database file: the one it serves, whatever
// became of its name, and no descriptor of ours, whose closing would drop
// every lock this process holds on the file. Null when it has none.
sqlite3_file* MainFile(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return nullptr;
    return file;
}

// Hands the first `size` bytes of the main database file of `db` to `sink`.
bool ReadPages(sqlite3* db, sqlite3_int64 size, const ByteSink& sink) {
    sqlite3_file* file = MainFile(db);
    if (!file) return false;
    std::string buffer(1 << 16, '\0');
    for (sqlite3_int64 offset = 0; offset < size; offset += sqlite3_int64(buffer.size())) {
        const int count = int(std::min<sqlite3_int64>(sqlite3_int64(buffer.size()), size - offset));
        if (file->pMethods->xRead(file, buffer.data(), count, offset) != SQLITE_OK ||
            !sink(std::string_view(buffer.data(), std::size_t(count))))
            return false;
    }
    return true;
}

// Ends the read transaction a backup began, however the backup ends.
struct ReadTransaction {
    sqlite3* db;
    ~ReadTransaction() { sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr); }
};

sqlite3_int64 Number(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK || sqlite3_step(statement) != SQLITE_ROW) {
        sqlite3_finalize(statement);
        Fail(db);
    }
    const sqlite3_int64 number = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return number;
}

// The bytes of the log the connection reads beside its file (another
// program may have put the database into write-ahead logging, which stays
// in the file); 0 when it has none open.
sqlite3_int64 LogSize(sqlite3* db) {
    sqlite3_file* log = nullptr;
    sqlite3_int64 size = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log || !log->pMethods ||
        log->pMethods->xFileSize(log, &size) != SQLITE_OK)
        return 0;
    return size;
}

// A backup stands alone: its header names the rollback journal, so
// opening it begins no log beside it.
ByteSink WithoutLog(const ByteSink& sink) {
    return [&sink, first = true](std::string_view piece) mutable {
        if (!std::exchange(first, false) || piece.size() < 20) return sink(piece);
        std::string head(piece);
        head[18] = head[19] = 1;
        return sink(head);
    };
}

// Whether `backupFile` leads to the file the connection serves or to one of
// its journals, by name, through a link or as a second name of it: a backup
// written there would take the place of the database it copies.
bool LeadsToServedFile(sqlite3* db, const AnsiString& backupFile) {
    const char* served = sqlite3_db_filename(db, "main");
    if (!served || !*served) return false;
    const std::string target = OsFileName(backupFile);
    struct stat byTarget {};
    const bool exists = ::stat(target.c_str(), &byTarget) == 0;
    std::error_code ignored;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(SaveTarget(target), ignored);
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const std::string name = std::string(served) + suffix;
        struct stat byName {};
        if (exists ? ::stat(name.c_str(), &byName) == 0 && byName.st_dev == byTarget.st_dev &&
                         byName.st_ino == byTarget.st_ino
                   : !resolved.empty() && resolved == std::filesystem::weakly_canonical(name, ignored))
            return true;
    }
    return false;
}

// Whether another process holds a lock on any byte of the file `name`:
// a connection has it open under write-ahead logging (it keeps a lock on
// the database file and on the log's index while it is open), or is in a
// transaction on it. Locks of this process do not count. Closing the
// descriptor asked through drops every lock this process holds on the
// file: asked only where no connection of this process holds one (none
// serves the file, or one idle out of the log).
bool LockedByAnotherProcess(const AnsiString& name) {
    const int fd = ::open(OsFileName(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}


// Whether another program has the database file `name` open under
// write-ahead logging (or is in a transaction on it): its log is its own.
bool JournalsHeldElsewhere(const AnsiString& name) {
    const AnsiString index = name + "-shm";
    return FileExists(index) && (LockedByAnotherProcess(index) || LockedByAnotherProcess(name));
}

// Settles the journal beside the database file `name` as any reader of it
// would, before it goes: a rollback journal a viewer left hot (it crashed
// inside a write, whose pages already reached the file) is played back
// into the file, and a write-ahead log's commits move into it as the last
// connection closes. Removed unplayed, the journal would leave the file
// holding that viewer's uncommitted pages should the file stay (a kill
// before its replacement lands). A read-only connection cannot play a
// journal back; no file is created where none is; one that is no database
// is left as it is.
void SettleJournal(const AnsiString& name) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(OsFileName(name).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
        SQLITE_OK)
        sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace

EBackupNotWritten::EBackupNotWritten(const AnsiString& backupFile, int error)
    : EFCreateError("Cannot create file \"%s\"", {backupFile}), error_(error) {}

void BackupDatabase(sqlite3* db, const AnsiString& backupFile) {
    // The file's pages hold this connection's uncommitted writes once its
    // cache spills: nothing here tells them from committed ones.
    if (!sqlite3_get_autocommit(db)) throw EDatabaseError("A backup cannot be made inside a transaction");
    if (LeadsToServedFile(db, backupFile)) throw EBackupNotWritten(backupFile, EBUSY);
    // Under write-ahead logging the latest commits sit in the log, not the
    // file: they are moved into the file first and the log emptied. A
    // program reading meanwhile keeps them there; the check below tells.
    // The read comes first: it is where the connection learns of a log
    // another program began since its last one, which it could not move
    // otherwise.
    Execute(db, "select count(*) from sqlite_master");
    sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // One read transaction of the connection itself, on the file it has
    // open: while it lasts no commit can reach that file, so the pages
    // copied are the committed state the check judged, and they stream
    // through without a copy in memory.
    Execute(db, "begin");
    const ReadTransaction reading{db};
    Execute(db, "select count(*) from sqlite_master");
    // A log still holding pages this transaction reads (written before it
    // began: none can be moved into the file while it lasts) means the file
    // alone lacks them.
    if (LogSize(db) > 0)
        throw EDatabaseInAnotherLog("The database's latest commits are held in its write-ahead log by another connection");
    if (!PassesIntegrityCheck(db)) throw EDatabaseDamaged(Utf8ToAnsi(sqlite3_errstr(SQLITE_CORRUPT)));
    const sqlite3_int64 size = Number(db, "pragma page_count") * Number(db, "pragma page_size");
    // Every reader plays a journal lying beside a database file into it: the
    // ones the file being replaced left (a viewer that opened an older backup
    // and crashed) are played into it and go before the backup takes its
    // place, never after, so no instant (a kill, a power cut) leaves the
    // backup beside them nor the older one without them. One a
    // program still has open is that program's, and the backup waits.
    const AnsiString written = Utf8ToAnsi(SaveTarget(OsFileName(backupFile)));
    if (JournalsHeldElsewhere(written)) throw EBackupNotWritten(backupFile, ETXTBSY);
    // The database keeps its owner's data to itself, and so does its backup
    // wherever it goes.
    if (!WritePrivateFileAtomically(
            backupFile, [&](const ByteSink& sink) { return ReadPages(db, size, WithoutLog(sink)); },
            [&] {
                SettleJournal(written);
                return DiscardLeftoverJournals(written) == LeftoverJournals::Discarded;
            }))
        throw EBackupNotWritten(backupFile, errno);
}

bool ReadDatabaseFile(sqlite3* db, const ByteSink& sink) {
    sqlite3_file* file = MainFile(db);
    sqlite3_int64 size = 0;
    return file && file->pMethods->xFileSize(file, &size) == SQLITE_OK && ReadPages(db, size, sink);
}

bool DatabaseFileHasMoved(sqlite3* db, const AnsiString& openedAs) {
    int moved = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0) return true;
    // SQLite follows a symbolic link once, at the open, and asks only after
    // the file it led to, which is still the one served: a link pointed at
    // another file since is told by the name alone.
    const char* served = sqlite3_db_filename(db, "main");
    struct stat byName {}, byServed {};
    return served && *served &&
           (::stat(OsFileName(openedAs).c_str(), &byName) != 0 || ::stat(served, &byServed) != 0 ||
            byName.st_dev != byServed.st_dev || byName.st_ino != byServed.st_ino);
}

bool LeaveWriteAheadLog(sqlite3* db) {
    // A read first: it is where the connection learns of a log another
    // program began since its last one.
    sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "pragma journal_mode=delete", -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    const auto* mode = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)) : nullptr;
    // Only another connection keeps the log; a file that is no database
    // (damaged, overwritten) has none to leave.
    const bool left = rc == SQLITE_ROW ? !mode || std::string_view(mode) != "wal"
                                       : (rc & 0xFF) != SQLITE_BUSY && (rc & 0xFF) != SQLITE_LOCKED;
    sqlite3_finalize(statement);
    return left;
}

LeftoverJournals DiscardLeftoverJournals(const AnsiString& databaseFile) {
    if (JournalsHeldElsewhere(databaseFile)) return LeftoverJournals::HeldElsewhere;
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const AnsiString journal = databaseFile + suffix;
        // A folder under a journal's name makes every reader fail to open
        // the file beside it; it is someone's folder, never removed here.
        if (DirectoryExists(journal)) {
            errno = EISDIR;
            return LeftoverJournals::NotRemoved;
        }
        if (!FileExists(journal)) continue;
        LandingStep();
        if (!DeleteFile(journal)) return LeftoverJournals::NotRemoved;
    }
    return LeftoverJournals::Discarded;
}
