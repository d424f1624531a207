// SqliteDatabase: the one place where the data layer meets SQLite.
//
// Everything crossing this edge is converted: SQL text and values go to
// SQLite as UTF-8, messages come back as ANSI; text cells are stored in the
// snapshot as UTF-8 and converted when a field reads them. Failures raise
// EDatabaseError with SQLite's own message, as one of the classes of
// database_errors.h when the cause is one a user can act on.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/row_store.h"
#include "platform/rtl/privatefiles.h"
#include "platform/rtl/types.h"

struct sqlite3;

// Raises the last failure of the connection `db` as the exception of its
// cause (database_errors.h), with SQLite's own message.
[[noreturn]] void RaiseDatabaseFailure(sqlite3* db);

// A result column as the statement describes it.
struct ResultColumn {
    AnsiString name;          // the column's name in the result (alias if any)
    AnsiString declaredType;  // declared type of a table column; "" for an expression
    AnsiString table;         // table it comes from; "" for an expression
    AnsiString origin;        // its name in that table
    bool primaryKey = false;  // part of that table's primary key
    // Tells that table's records apart: a column of its primary key or,
    // where the key is the rowid or there is none, any of its columns.
    bool identifying = false;
};

// The columns a row's digest is taken over, where the statement does not
// read them: the identifying columns and, for a row whose key holds NULL
// (which names nothing: any number of rows may hold it), every column of
// the table, as for a table without a key.
struct DigestColumns {
    std::vector<AnsiString> named;
    std::vector<AnsiString> nullableKey;  // the key's columns that may hold NULL
    std::vector<AnsiString> unnamed;
    bool empty() const { return named.empty() && nullableKey.empty(); }
};

// Rows read by a select, with what is needed to write them back.
struct QueryResult {
    std::vector<ResultColumn> columns;
    RowStore rows;
    // For a plain one-table select of table columns: the table, and each
    // row's rowid (parallel to `rows`). Empty table = read-only result.
    AnsiString table;
    std::vector<std::int64_t> rowids;
    // The columns of the table the statement does not read that tell a
    // record from another given its rowid again, and per row a digest of
    // their values (parallel to `rows`; none when there are none).
    DigestColumns digestColumns;
    std::vector<std::int64_t> digests;
    // Per row, where the table's key may hold NULL (parallel to `rows`;
    // none otherwise): the key holds NULL, which SQLite lets any number of
    // rows hold, so nothing read tells the record from another given its
    // rowid again.
    std::vector<bool> unnamed;
};

// The stored row a write is meant for: its rowid, and every column as it
// was read. Identifiers alone may by then name another row: SQLite hands a
// deleted last row's rowid to the next insert, and with it the value of an
// INTEGER PRIMARY KEY, which is the rowid.
struct RowKey {
    std::int64_t rowid = 0;
    std::vector<AnsiString> columns;
    std::vector<CellValue> values;
    // The columns not read that tell the record, and their digest as read.
    DigestColumns digestColumns;
    std::int64_t digest = 0;
};

// How long a statement waits for another connection's lock (5 s) in the
// connections opened from now on; tests shorten it.
void SetDatabaseBusyTimeoutForTesting(int milliseconds);

class SqliteDatabase {
public:
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens an existing database file (ANSI file name; "\" separators are
    // taken for "/") for reading and
    // writing, never creating one, and reads its schema, so a missing file
    // or one that is not a database fails here. Keeps the rollback journal.
    // The connection belongs to the calling thread (no per-call locking).
    void Open(const AnsiString& fileName);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    // Whether the file could only be opened for reading (a read-only file or
    // file system): every write will fail.
    bool ReadOnly() const;
    // Whether the open file passes SQLite's whole integrity check (see
    // database_integrity.h).
    bool PassesIntegrityCheck() const;
    // Writes the committed state of the open file to `backupFile` as
    // BackupDatabase (database_backup.h) does.
    void BackUp(const AnsiString& backupFile) const;
    // Hands the open file's bytes to `sink` as ReadDatabaseFile
    // (database_backup.h) does.
    bool ReadFile(const ByteSink& sink) const;
    // Whether the name the file was opened by was deleted or given to
    // another file since (a symbolic link pointed at another file too).
    bool HasMoved() const;
    // Takes the database out of write-ahead logging (another program may
    // have put it there) as LeaveWriteAheadLog (database_backup.h) does.
    bool LeaveWriteAheadLog();

    // Runs the statements of `sql` (ANSI, Access dialect); answers the rows
    // changed by the last one.
    int Execute(const AnsiString& sql);
    // Runs a query and reads all of its rows. A plain one-table select is
    // read with the hidden rowid, so its rows can be edited.
    QueryResult Query(const AnsiString& sql);

    // Writes of single rows (cells as the snapshot holds them). An update or
    // delete that finds no row under `key` fails with EDatabaseRowChanged:
    // the row was changed or deleted since it was read. An update answers
    // the row's rowid after it (writing an INTEGER PRIMARY KEY moves it).
    std::int64_t UpdateRow(const AnsiString& table, const RowKey& key, const std::vector<AnsiString>& columns,
                           const std::vector<CellValue>& values);
    std::int64_t InsertRow(const AnsiString& table, const std::vector<AnsiString>& columns,
                           const std::vector<CellValue>& values);
    void DeleteRow(const AnsiString& table, const RowKey& key);
    // Reads one row back by rowid, in the order of `columns` (defaults and
    // conversions the database applied become visible).
    std::vector<CellValue> ReadRow(const AnsiString& table, std::int64_t rowid,
                                   const std::vector<AnsiString>& columns);
    // The digest of a row's `columns` as Query gives it.
    std::int64_t ReadDigest(const AnsiString& table, std::int64_t rowid, const DigestColumns& columns);

    void BeginTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;

private:
    class Statement;
    // The table's identifying columns (see ResultColumn), in its order, and
    // those of its key that SQLite lets hold NULL (none where the whole row
    // identifies), and all of its columns.
    struct Identity {
        std::vector<AnsiString> columns;
        std::vector<AnsiString> everyColumn;
        std::vector<AnsiString> nullableKey;
    };
    // The name the table leaves to its rowid (its own columns may take
    // _rowid_, rowid and oid; nothing when it takes all three) and its
    // identity.
    struct TableShape {
        std::optional<std::string> rowidName;
        Identity identity;
    };
    TableShape Describe(const AnsiString& table) const;
    // The rowid's name for a write, which is refused when the table takes
    // all three.
    std::string WritableRowidName(const AnsiString& table) const;
    [[noreturn]] void Fail() const;
    [[noreturn]] static void Fail(const AnsiString& message);
    void RequireOpen() const;

    sqlite3* db_ = nullptr;
    AnsiString fileName_;  // as Open was given it, a link not followed
};
