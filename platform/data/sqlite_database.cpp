// SqliteDatabase over SQLite's C API.
#include "platform/data/sqlite_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <iterator>

#include "platform/data/access_sql.h"
#include "platform/data/database_backup.h"
#include "platform/data/database_integrity.h"
#include "platform/data/database_errors.h"
#include "platform/data/db_types.h"
#include "platform/data/text_order.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/sysutils.h"

namespace {

// Other programs may hold the file for a moment (the shop's backups copy it).
int busyTimeoutMs = 5000;

AnsiString AnsiFromUtf8(const char* utf8) { return utf8 ? Utf8ToAnsi(utf8) : AnsiString(); }

// A name as an SQLite identifier (UTF-8, double-quoted).
std::string QuoteIdentifier(const AnsiString& name) {
    std::string out = "\"";
    for (char c : AnsiToUtf8(name)) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// A text as an SQLite string literal (UTF-8, single-quoted).
std::string QuoteText(const AnsiString& text) {
    std::string out = "'";
    for (char c : AnsiToUtf8(text)) {
        if (c == '\'') out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

// The digest of a row's values; every connection is given the function.
const char kDigestFunction[] = "serviora_row_digest";

// FNV-1a over each value's type, length and bytes as SQLite holds them: a
// digest that changes with any value, byte for byte.
void RowDigest(sqlite3_context* context, int count, sqlite3_value** values) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](const void* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            hash ^= static_cast<const unsigned char*>(data)[i];
            hash *= 1099511628211ull;
        }
    };
    for (int i = 0; i < count; ++i) {
        const int type = sqlite3_value_type(values[i]);
        mix(&type, sizeof type);
        if (type == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_value_int64(values[i]);
            mix(&value, sizeof value);
        } else if (type == SQLITE_FLOAT) {
            const double value = sqlite3_value_double(values[i]);
            mix(&value, sizeof value);
        } else if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
            const void* data = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(values[i]))
                                                   : sqlite3_value_blob(values[i]);
            const std::int64_t size = sqlite3_value_bytes(values[i]);
            mix(&size, sizeof size);
            if (data) mix(data, static_cast<std::size_t>(size));
        }
    }
    sqlite3_result_int64(context, static_cast<sqlite3_int64>(hash));
}

// Whether any of the columns holds NULL (UTF-8 SQL).
std::string AnyNull(const std::vector<AnsiString>& columns) {
    std::string sql = "(";
    for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? " or " : "") + QuoteIdentifier(columns[i]) + " is null";
    return sql + ")";
}

// The digest of the columns (UTF-8 SQL).
std::string DigestOf(const std::vector<AnsiString>& columns) {
    std::string sql = std::string(kDigestFunction) + "(";
    for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + QuoteIdentifier(columns[i]);
    return sql + ")";
}

// The digest of the columns not read: for a row whose key holds NULL, of
// every such column of the table.
std::string DigestOf(const DigestColumns& columns) {
    if (columns.nullableKey.empty()) return DigestOf(columns.named);
    return "case when " + AnyNull(columns.nullableKey) + " then " + DigestOf(columns.unnamed) + " else " +
           DigestOf(columns.named) + " end";
}

// The condition that finds a row only as it was read, with one parameter
// for the rowid, one per column read and one for the digest of the
// columns not read that tell the record. "is" lets a null match a null;
// texts compare byte for byte, whatever the column's collation says (a
// case-blind column would pass another program's change of case). The
// values are the cells as SQLite handed them, so a real or a blob compares
// with its own exact value.
std::string KeyCondition(const std::string& rowidName, const RowKey& key) {
    std::string sql = " where " + rowidName + " = ?";
    for (const AnsiString& column : key.columns) sql += " and " + QuoteIdentifier(column) + " is ? collate binary";
    if (!key.digestColumns.empty()) sql += " and " + DigestOf(key.digestColumns) + " = ?";
    return sql;
}

bool SameName(const AnsiString& a, const AnsiString& b) {
    return sqlite3_stricmp(AnsiToUtf8(a).c_str(), AnsiToUtf8(b).c_str()) == 0;
}

bool NamedIn(const std::vector<AnsiString>& names, const AnsiString& name) {
    return std::any_of(names.begin(), names.end(), [&](const AnsiString& each) { return SameName(each, name); });
}

const char kNotLocatedForUpdating[] =
    "Row cannot be located for updating. Some values may have been changed since it was last read";
const char kNotLocatedForDeleting[] =
    "Row cannot be located for deleting. Some values may have been changed since it was last read";
const char kNotInserted[] = "Row cannot be inserted. The table ignored it (a conflict clause or a trigger)";

// The collation kTextOrderCollation over the UTF-8 texts SQLite hands it.
int CollateInTextOrder(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return CompareInTextOrder({static_cast<const char*>(a), static_cast<std::size_t>(lengthA)},
                              {static_cast<const char*>(b), static_cast<std::size_t>(lengthB)});
}

}  // namespace

// A prepared statement; finalized on every path.
class SqliteDatabase::Statement {
public:
    Statement(const SqliteDatabase& owner, const std::string& utf8, std::size_t* used = nullptr) : owner_(owner) {
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(owner.db_, utf8.c_str(), static_cast<int>(utf8.size()), &stmt_, &tail) != SQLITE_OK)
            owner.Fail();
        if (used) *used = static_cast<std::size_t>(tail - utf8.c_str());
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    bool empty() const { return stmt_ == nullptr; }

    // Answers true while a row is available.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        owner_.Fail();
    }

    // Binds the key's values from `first` on (after the rowid at `first`).
    void BindKey(int first, const RowKey& key) {
        Bind(first, CellValue::Integer(key.rowid));
        for (std::size_t i = 0; i < key.values.size(); ++i) Bind(first + 1 + static_cast<int>(i), key.values[i]);
        if (!key.digestColumns.empty())
            Bind(first + 1 + static_cast<int>(key.values.size()), CellValue::Integer(key.digest));
    }

    void Bind(int index, const CellValue& v) {
        int rc = SQLITE_OK;
        switch (v.type) {
        case CellType::Null: rc = sqlite3_bind_null(stmt_, index); break;
        case CellType::Integer: rc = sqlite3_bind_int64(stmt_, index, v.integer); break;
        case CellType::Real: rc = sqlite3_bind_double(stmt_, index, v.real); break;
        case CellType::Text:
            rc = sqlite3_bind_text(stmt_, index, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT);
            break;
        case CellType::Blob:
            rc = sqlite3_bind_blob(stmt_, index, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        if (rc != SQLITE_OK) owner_.Fail();
    }

    // Appends the current row's first `count` columns to `store`.
    void ReadInto(RowStore& store, int count) const {
        store.BeginRow();
        for (int c = 0; c < count; ++c) {
            switch (sqlite3_column_type(stmt_, c)) {
            case SQLITE_INTEGER: store.AddInteger(sqlite3_column_int64(stmt_, c)); break;
            case SQLITE_FLOAT: store.AddReal(sqlite3_column_double(stmt_, c)); break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c));
                store.AddText(std::string_view(text, sqlite3_column_bytes(stmt_, c)));
                break;
            }
            case SQLITE_BLOB: {
                const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, c));
                store.AddBlob(std::string_view(data, sqlite3_column_bytes(stmt_, c)));
                break;
            }
            default: store.AddNull(); break;
            }
        }
        store.EndRow();
    }

private:
    const SqliteDatabase& owner_;
    sqlite3_stmt* stmt_ = nullptr;
};

void SetDatabaseBusyTimeoutForTesting(int milliseconds) { busyTimeoutMs = milliseconds; }

SqliteDatabase::~SqliteDatabase() { Close(); }

// The error's class follows its cause, so callers can tell the user what to
// do. Failing to create the journal (SQLITE_CANTOPEN on an open database)
// means its folder cannot be written.
void SqliteDatabase::Fail() const { RaiseDatabaseFailure(db_); }

void RaiseDatabaseFailure(sqlite3* db) {
    const AnsiString message = AnsiFromUtf8(sqlite3_errmsg(db));
    // SQLite refuses to write a file that lost its name as it refuses a
    // read-only one; the cause is another.
    if (sqlite3_extended_errcode(db) == SQLITE_READONLY_DBMOVED) throw EDatabaseMoved(message);
    switch (sqlite3_errcode(db) & 0xFF) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN: throw EDatabaseReadOnly(message);
    case SQLITE_FULL: throw EDatabaseFull(message);
    case SQLITE_BUSY:
    case SQLITE_LOCKED: throw EDatabaseLocked(message);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: throw EDatabaseDamaged(message);
    default:
        // A file cut to nothing under the connection answers as an empty
        // database: every table is gone ("no such table"), which is damage.
        if (HoldsNoPages(db)) throw EDatabaseDamaged(message);
        throw EDatabaseError(message);
    }
}

void SqliteDatabase::Fail(const AnsiString& message) { throw EDatabaseError(message); }

void SqliteDatabase::RequireOpen() const {
    if (!db_) Fail("Database is not connected");
}

void SqliteDatabase::Open(const AnsiString& fileName) {
    Close();
    sqlite3* db = nullptr;
    // A connection serves the one thread that opened it, so SQLite's own
    // lock around every call (and every cell read) is not needed.
    const int rc =
        sqlite3_open_v2(OsFileName(fileName).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    db_ = db;
    fileName_ = fileName;
    try {
        if (rc != SQLITE_OK) Fail(AnsiFromUtf8(sqlite3_errmsg(db_)));
        sqlite3_busy_timeout(db_, busyTimeoutMs);
        if (sqlite3_create_collation_v2(db_, kTextOrderCollation, SQLITE_UTF8, nullptr, CollateInTextOrder, nullptr) !=
            SQLITE_OK)
            Fail();
        if (sqlite3_create_function_v2(db_, kDigestFunction, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, RowDigest,
                                       nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail();
        // Reading the schema is what finds out that a file is no database;
        // an empty file would pass as an empty database, yet it is none.
        // Run as a plain statement: no rows of it are kept or written back.
        Execute("select count(*) from sqlite_master");
        if (HoldsNoPages(db_)) throw EDatabaseDamaged(AnsiFromUtf8(sqlite3_errstr(SQLITE_NOTADB)));
        Execute("pragma journal_mode=delete");
    } catch (...) {
        Close();
        throw;
    }
}

void SqliteDatabase::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

int SqliteDatabase::Execute(const AnsiString& sql) {
    RequireOpen();
    const std::string utf8 = AnsiToUtf8(TranslateAccessSql(sql));
    std::size_t offset = 0;
    int changes = 0;
    while (offset < utf8.size()) {
        std::size_t used = 0;
        const std::string rest = utf8.substr(offset);
        Statement stmt(*this, rest, &used);
        offset += used == 0 ? rest.size() : used;
        if (stmt.empty()) continue;  // blanks or a comment
        while (stmt.Step()) {
        }
        changes = sqlite3_changes(db_);
    }
    return changes;
}

QueryResult SqliteDatabase::Query(const AnsiString& sql) {
    RequireOpen();
    const AnsiString translated = TranslateAccessSql(sql);
    const std::optional<PlainSelect> plain = AnalysePlainSelect(translated);

    // A plain select is read with the rowid (and the digest of the
    // identifying columns it does not read) behind the written columns, so
    // that "order by <n>" still names the n-th of them; if the table has no
    // rowid (or anything else goes wrong) the statement is read as written.
    std::unique_ptr<Statement> stmt;
    int hidden = 0;
    Identity identity;
    DigestColumns digestColumns;
    const std::optional<TableShape> shape = plain ? std::optional(Describe(plain->table)) : std::nullopt;
    const std::optional<std::string> rowidName = shape ? shape->rowidName : std::nullopt;
    if (rowidName) {
        const auto prepareWith = [&](const std::string& columns) {
            stmt = std::make_unique<Statement>(*this, AnsiToUtf8(translated.substr(0, plain->beforeFrom)) + ", " +
                                                          columns + " " +
                                                          AnsiToUtf8(translated.substr(plain->beforeFrom)));
        };
        try {
            prepareWith(*rowidName);
            identity = shape->identity;
            std::vector<AnsiString> read;
            for (int c = 0; c + 1 < sqlite3_column_count(stmt->get()); ++c)
                if (SameName(AnsiFromUtf8(sqlite3_column_table_name(stmt->get(), c)), plain->table))
                    read.push_back(AnsiFromUtf8(sqlite3_column_origin_name(stmt->get(), c)));
            for (const AnsiString& column : identity.columns)
                if (!NamedIn(read, column)) digestColumns.named.push_back(column);
            digestColumns.nullableKey = identity.nullableKey;
            if (!identity.nullableKey.empty())
                for (const AnsiString& column : identity.everyColumn)
                    if (!NamedIn(read, column)) digestColumns.unnamed.push_back(column);
            std::string columns = *rowidName;
            if (!digestColumns.empty()) columns += ", " + DigestOf(digestColumns);
            if (!identity.nullableKey.empty()) columns += ", " + AnyNull(identity.nullableKey);
            if (columns != *rowidName) prepareWith(columns);
            hidden = 1 + !digestColumns.empty() + !identity.nullableKey.empty();
        } catch (const EDatabaseError&) {
            stmt.reset();  // the plain statement below reports its own error, if any
            digestColumns = {};
            identity = {};
        }
    }
    if (!stmt) stmt = std::make_unique<Statement>(*this, AnsiToUtf8(translated));
    if (stmt->empty()) Fail("Statement is empty");

    sqlite3_stmt* s = stmt->get();
    const int count = sqlite3_column_count(s) - hidden;
    // Nothing runs when the statement gives no rows to read.
    if (count <= 0) Fail(SNoSqlStatement);
    QueryResult result{{}, RowStore(count), {}, {}, {}, {}, {}};
    bool editable = hidden > 0;
    for (int c = 0; c < count; ++c) {
        ResultColumn col;
        col.name = AnsiFromUtf8(sqlite3_column_name(s, c));
        col.declaredType = AnsiFromUtf8(sqlite3_column_decltype(s, c));
        col.table = AnsiFromUtf8(sqlite3_column_table_name(s, c));
        col.origin = AnsiFromUtf8(sqlite3_column_origin_name(s, c));
        // Only columns of the table itself can be written back.
        const bool own = hidden > 0 && !col.origin.empty() && SameName(col.table, plain->table);
        col.identifying = own && NamedIn(identity.columns, col.origin);
        int primaryKey = 0;
        if (!col.origin.empty() &&
            sqlite3_table_column_metadata(db_, sqlite3_column_database_name(s, c), sqlite3_column_table_name(s, c),
                                          sqlite3_column_origin_name(s, c), nullptr, nullptr, nullptr, &primaryKey,
                                          nullptr) == SQLITE_OK)
            col.primaryKey = primaryKey != 0;
        editable = editable && own;
        result.columns.push_back(std::move(col));
    }
    const bool digested = !digestColumns.empty(), keyMayBeNull = !identity.nullableKey.empty();
    while (stmt->Step()) {
        if (hidden > 0) result.rowids.push_back(sqlite3_column_int64(s, count));
        if (digested) result.digests.push_back(sqlite3_column_int64(s, count + 1));
        if (keyMayBeNull) result.unnamed.push_back(sqlite3_column_int(s, count + hidden - 1) != 0);
        stmt->ReadInto(result.rows, count);
    }
    if (editable) {
        result.table = result.columns.empty() ? plain->table : result.columns.front().table;
        result.digestColumns = std::move(digestColumns);
    } else {
        result.rowids.clear();
        result.digests.clear();
        result.unnamed.clear();
    }
    return result;
}

// One read of the table's columns, the hidden ones with them: a table of
// another program's making may give its own columns the rowid's names (a
// write matched on such a column would reach every row sharing its value),
// and the identity is read from its columns that are not hidden.
SqliteDatabase::TableShape SqliteDatabase::Describe(const AnsiString& table) const {
    // The pragma itself, as a statement, is prepared for a fraction of what
    // its table-valued form costs. Its columns: cid, name, type, notnull,
    // dflt_value, pk, hidden, one row per column in the table's order.
    Statement stmt(*this, "pragma table_xinfo(" + QuoteText(table) + ")");
    static constexpr const char* kRowidNames[] = {"_rowid_", "rowid", "oid"};
    bool taken[std::size(kRowidNames)] = {};
    TableShape shape;
    Identity& identity = shape.identity;
    std::vector<std::pair<int, AnsiString>> key;
    AnsiString keyType;
    while (stmt.Step()) {
        const char* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1));
        for (std::size_t i = 0; i < std::size(kRowidNames); ++i)
            taken[i] = taken[i] || sqlite3_stricmp(utf8, kRowidNames[i]) == 0;
        if (sqlite3_column_int(stmt.get(), 6) != 0) continue;
        const AnsiString name = AnsiFromUtf8(utf8);
        identity.columns.push_back(name);
        identity.everyColumn.push_back(name);
        if (const int place = sqlite3_column_int(stmt.get(), 5); place > 0) {
            key.emplace_back(place, name);
            keyType = UpperCase(AnsiFromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 2))));
            if (sqlite3_column_int(stmt.get(), 3) == 0) identity.nullableKey.push_back(name);
        }
    }
    for (std::size_t i = 0; i < std::size(kRowidNames) && !shape.rowidName; ++i)
        if (!taken[i]) shape.rowidName = kRowidNames[i];
    // An INTEGER PRIMARY KEY is the rowid, which SQLite gives again: only
    // the whole row tells its records apart, as in a table without a key.
    if (key.empty() || (key.size() == 1 && keyType == "INTEGER")) {
        identity.nullableKey.clear();
        return shape;
    }
    std::sort(key.begin(), key.end());
    identity.columns.clear();
    for (const auto& [place, name] : key) identity.columns.push_back(name);
    return shape;
}

std::string SqliteDatabase::WritableRowidName(const AnsiString& table) const {
    const std::optional<std::string> name = Describe(table).rowidName;
    if (!name) Fail(SDataSetReadOnly);
    return *name;
}

std::int64_t SqliteDatabase::UpdateRow(const AnsiString& table, const RowKey& key,
                                       const std::vector<AnsiString>& columns, const std::vector<CellValue>& values) {
    RequireOpen();
    if (columns.empty()) return key.rowid;
    std::string sql = "update " + QuoteIdentifier(table) + " set ";
    for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + QuoteIdentifier(columns[i]) + " = ?";
    const std::string rowidName = WritableRowidName(table);
    Statement stmt(*this, sql + KeyCondition(rowidName, key) + " returning " + rowidName);
    for (std::size_t i = 0; i < values.size(); ++i) stmt.Bind(static_cast<int>(i + 1), values[i]);
    stmt.BindKey(static_cast<int>(values.size() + 1), key);
    if (!stmt.Step()) throw EDatabaseRowChanged(kNotLocatedForUpdating);
    const std::int64_t rowid = sqlite3_column_int64(stmt.get(), 0);
    while (stmt.Step()) {
    }
    return rowid;
}

std::int64_t SqliteDatabase::InsertRow(const AnsiString& table, const std::vector<AnsiString>& columns,
                                       const std::vector<CellValue>& values) {
    RequireOpen();
    std::string sql = "insert into " + QuoteIdentifier(table);
    if (columns.empty()) {
        sql += " default values";
    } else {
        std::string names, marks;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            names += (i ? ", " : "") + QuoteIdentifier(columns[i]);
            marks += i ? ", ?" : "?";
        }
        sql += " (" + names + ") values (" + marks + ")";
    }
    // The row's own id, never the last one inserted before: a table may
    // ignore the row without an error (OR IGNORE, a trigger's RAISE(IGNORE)),
    // and the dataset would then show and write another row as this one. Nor
    // a column of the table's own that bears a name of the rowid.
    Statement stmt(*this, sql + " returning " + WritableRowidName(table));
    for (std::size_t i = 0; i < values.size(); ++i) stmt.Bind(static_cast<int>(i + 1), values[i]);
    if (!stmt.Step()) throw EDatabaseError(kNotInserted);
    const std::int64_t rowid = sqlite3_column_int64(stmt.get(), 0);
    while (stmt.Step()) {
    }
    return rowid;
}

void SqliteDatabase::DeleteRow(const AnsiString& table, const RowKey& key) {
    RequireOpen();
    Statement stmt(*this, "delete from " + QuoteIdentifier(table) + KeyCondition(WritableRowidName(table), key));
    stmt.BindKey(1, key);
    stmt.Step();
    if (sqlite3_changes(db_) == 0) throw EDatabaseRowChanged(kNotLocatedForDeleting);
}

std::vector<CellValue> SqliteDatabase::ReadRow(const AnsiString& table, std::int64_t rowid,
                                               const std::vector<AnsiString>& columns) {
    RequireOpen();
    std::string list;
    for (std::size_t i = 0; i < columns.size(); ++i) list += (i ? ", " : "") + QuoteIdentifier(columns[i]);
    Statement stmt(*this, "select " + list + " from " + QuoteIdentifier(table) + " where " + WritableRowidName(table) +
                              " = ?");
    stmt.Bind(1, CellValue::Integer(rowid));
    RowStore row(static_cast<int>(columns.size()));
    if (!stmt.Step()) Fail("Row cannot be located");
    stmt.ReadInto(row, static_cast<int>(columns.size()));
    return row.Row(0);
}

std::int64_t SqliteDatabase::ReadDigest(const AnsiString& table, std::int64_t rowid,
                                        const DigestColumns& columns) {
    RequireOpen();
    Statement stmt(*this, "select " + DigestOf(columns) + " from " + QuoteIdentifier(table) + " where " +
                              WritableRowidName(table) + " = ?");
    stmt.Bind(1, CellValue::Integer(rowid));
    if (!stmt.Step()) Fail("Row cannot be located");
    return sqlite3_column_int64(stmt.get(), 0);
}

// Immediate: the write lock is taken at the start, waiting the busy time for
// another writer. A deferred transaction that read first could not wait for
// it later (SQLite refuses the upgrade at once to avoid a deadlock).
void SqliteDatabase::BeginTransaction() { Execute("begin immediate"); }

bool SqliteDatabase::ReadOnly() const {
    RequireOpen();
    return sqlite3_db_readonly(db_, "main") == 1;
}
bool SqliteDatabase::PassesIntegrityCheck() const {
    RequireOpen();
    return ::PassesIntegrityCheck(db_);
}

void SqliteDatabase::BackUp(const AnsiString& backupFile) const {
    RequireOpen();
    BackupDatabase(db_, backupFile);
}

bool SqliteDatabase::ReadFile(const ByteSink& sink) const {
    RequireOpen();
    return ReadDatabaseFile(db_, sink);
}

bool SqliteDatabase::HasMoved() const {
    RequireOpen();
    return DatabaseFileHasMoved(db_, fileName_);
}

bool SqliteDatabase::LeaveWriteAheadLog() {
    RequireOpen();
    return ::LeaveWriteAheadLog(db_);
}

void SqliteDatabase::Commit() { Execute("commit"); }
void SqliteDatabase::Rollback() { Execute("rollback"); }

bool SqliteDatabase::InTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }
