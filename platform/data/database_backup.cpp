// Database backups: the file's pages streamed out under a read lock of its own.
#include "platform/data/database_backup.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>

#include "platform/data/database_errors.h"
#include "platform/data/database_integrity.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/privatefiles.h"

namespace {

// How long a backup waits for a writer to finish its commit.
constexpr int kBusyWaitMs = 5000;

struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
};

[[noreturn]] void Fail(sqlite3* db) { throw EDatabaseError(Utf8ToAnsi(db ? sqlite3_errmsg(db) : "out of memory")); }

void Execute(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(db);
}

// Hands the first `size` bytes of the main database file of `db` to `sink`,
// read through the connection's own file: a descriptor of ours closed on
// that file would drop every lock this process holds on it.
bool ReadPages(sqlite3* db, sqlite3_int64 size, const ByteSink& sink) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return false;
    std::string buffer(1 << 16, '\0');
    for (sqlite3_int64 offset = 0; offset < size; offset += sqlite3_int64(buffer.size())) {
        const int count = int(std::min<sqlite3_int64>(sqlite3_int64(buffer.size()), size - offset));
        if (file->pMethods->xRead(file, buffer.data(), count, offset) != SQLITE_OK ||
            !sink(std::string_view(buffer.data(), std::size_t(count))))
            return false;
    }
    return true;
}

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

}  // namespace

void BackupDatabaseFile(const AnsiString& databaseFile, const AnsiString& backupFile) {
    Connection source;
    if (sqlite3_open_v2(OsFileName(databaseFile).c_str(), &source.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        Fail(source.db);
    sqlite3_busy_timeout(source.db, kBusyWaitMs);
    // One read transaction, begun by the first read: while it lasts no commit
    // can reach the file, so the pages copied are the committed state the
    // check judged, and they stream through without a copy in memory.
    Execute(source.db, "begin; select count(*) from sqlite_master");
    if (!PassesIntegrityCheck(source.db)) throw EDatabaseDamaged(Utf8ToAnsi(sqlite3_errstr(SQLITE_CORRUPT)));
    const sqlite3_int64 size = Number(source.db, "pragma page_count") * Number(source.db, "pragma page_size");
    // The database keeps its owner's data to itself, and so does its backup
    // wherever it goes.
    if (!WritePrivateFileAtomically(backupFile, [&](const ByteSink& sink) { return ReadPages(source.db, size, sink); }))
        throw EFCreateError("Cannot create file \"%s\"", {backupFile});
}

bool DiscardLeftoverJournal(const AnsiString& databaseFile) {
    const AnsiString journal = databaseFile + "-journal";
    return !FileExists(journal) || DeleteFile(journal);
}
