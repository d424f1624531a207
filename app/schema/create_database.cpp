// Creation of the application's empty database with SQLite's C API.
#include "app/schema/create_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <system_error>

#include "platform/data/database_integrity.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/privatefiles.h"
#include "schema_text.h"

namespace serviora {

namespace {

// The administrator's row, as the database initialisation re-creates it.
constexpr char8_t kAdministratorRow[] =
    u8"insert into 操作员([操作员],[姓名],[密码]) values('0001','系统管理员','')";
// The operators who could log in and restore: the administrator holds every
// permission, any other one the grant of it.
constexpr char8_t kRestorers[] =
    u8"select count(*) from 操作员 where 操作员 = '0001' or 操作员 in "
    u8"(select bianhao from 权限清单 where quanxianming = '数据库恢复')";

// What SQLite's result code `rc` tells of a failure.
DatabaseSetupError::Cause CauseOf(int rc) {
    switch (rc & 0xFF) {
    case SQLITE_FULL: return DatabaseSetupError::Cause::DiskFull;
    case SQLITE_CORRUPT: return DatabaseSetupError::Cause::Damaged;
    case SQLITE_NOTADB: return DatabaseSetupError::Cause::NotTheApplications;
    default: return DatabaseSetupError::Cause::Other;
    }
}

class Database {
public:
    explicit Database(const std::string& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
        int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            // A failed open still hands back a handle, and a throwing
            // constructor runs no destructor: close it here.
            const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close_v2(db_);
            throw DatabaseSetupError(CauseOf(rc), "cannot create the database: " + why);
        }
    }
    ~Database() { sqlite3_close_v2(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Execute(const std::string& sql) { Run(sql, nullptr, nullptr); }

    // The rows of a query, each column as text (null as empty).
    std::vector<std::vector<std::string>> Rows(const std::string& sql) {
        std::vector<std::vector<std::string>> rows;
        const auto collect = [](void* context, int count, char** values, char**) {
            auto& row = static_cast<std::vector<std::vector<std::string>>*>(context)->emplace_back();
            for (int i = 0; i < count; ++i) row.emplace_back(values[i] ? values[i] : "");
            return 0;
        };
        Run(sql, collect, &rows);
        return rows;
    }

    sqlite3* Handle() const { return db_; }

    // The collating sequence of a table's column ("BINARY" when none is named).
    std::string Collation(const std::string& table, const std::string& column) {
        const char* collation = nullptr;
        if (sqlite3_table_column_metadata(db_, "main", table.c_str(), column.c_str(), nullptr, &collation, nullptr,
                                          nullptr, nullptr) != SQLITE_OK)
            Fail();
        return collation ? collation : "";
    }

private:
    void Run(const std::string& sql, int (*onRow)(void*, int, char**, char**), void* context) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), onRow, context, &error) != SQLITE_OK) {
            std::string message = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            throw DatabaseSetupError(CauseOf(sqlite3_errcode(db_)), "cannot create the database: " + message);
        }
    }

    [[noreturn]] void Fail() const {
        throw DatabaseSetupError(CauseOf(sqlite3_errcode(db_)),
                                 std::string("cannot create the database: ") + sqlite3_errmsg(db_));
    }
    sqlite3* db_ = nullptr;
};

// One prepared statement of a Database.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) Fail();
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* Handle() const { return stmt_; }
    // Whether a row came; false when the statement is done.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail();
        return rc == SQLITE_ROW;
    }
    void Reset() { sqlite3_reset(stmt_); }
    [[noreturn]] void Fail() const {
        throw DatabaseSetupError(CauseOf(sqlite3_errcode(db_)), std::string("cannot copy the rows: ") + sqlite3_errmsg(db_));
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

std::string FromUtf8Literal(const char8_t* text) { return reinterpret_cast<const char*>(text); }

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

std::string Quoted(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

bool IsWordByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The end of the quoted text starting at `sql[at]` (a literal or a quoted
// name; a doubled quote stays inside), or of the comment starting there.
std::size_t EndOfQuoted(const std::string& sql, std::size_t at) {
    const char open = sql[at];
    if (open == '-') {
        const std::size_t end = sql.find('\n', at);
        return end == std::string::npos ? sql.size() : end;
    }
    if (open == '/') {
        const std::size_t end = sql.find("*/", at + 2);
        return end == std::string::npos ? sql.size() : end + 2;
    }
    const char close = open == '[' ? ']' : open;
    for (std::size_t i = at + 1; i < sql.size(); ++i) {
        if (sql[i] != close) continue;
        if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return sql.size();
}

bool StartsQuoted(const std::string& sql, std::size_t i) {
    const char c = sql[i];
    return c == '\'' || c == '"' || c == '`' || c == '[' ||
           (i + 1 < sql.size() && ((c == '-' && sql[i + 1] == '-') || (c == '/' && sql[i + 1] == '*')));
}

// The CHECK clauses of a CREATE TABLE statement, each as its condition with
// blanks run together and letters outside literals upper-cased.
std::vector<std::string> CheckClauses(const std::string& sql) {
    std::vector<std::string> clauses;
    std::size_t i = 0;
    while (i < sql.size()) {
        if (StartsQuoted(sql, i)) {
            i = EndOfQuoted(sql, i);
            continue;
        }
        if (!IsWordByte(sql[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < sql.size() && IsWordByte(sql[i])) ++i;
        if (Upper(sql.substr(start, i - start)) != "CHECK") continue;
        while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
        if (i >= sql.size() || sql[i] != '(') continue;
        std::string clause;
        int depth = 0;
        do {
            if (StartsQuoted(sql, i)) {
                const std::size_t end = EndOfQuoted(sql, i);
                if (sql[i] != '-' && sql[i] != '/') clause += sql.substr(i, end - i);
                i = end;
                continue;
            }
            const char c = sql[i++];
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            if (std::isspace(static_cast<unsigned char>(c))) {
                if (!clause.empty() && clause.back() != ' ') clause += ' ';
            } else {
                clause += c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
            }
        } while (i < sql.size() && depth > 0);
        clauses.push_back(clause);
    }
    return clauses;
}

// One line per column and per index of each table, one per foreign key and
// CHECK clause, and one per view and trigger, sorted; see SchemaStructure.
std::vector<std::string> StructureOf(Database& db) {
    std::vector<std::string> lines;
    for (const auto& object :
         db.Rows("select type, name, sql from sqlite_master")) {
        const std::string& type = object[0];
        const std::string& table = object[1];
        if (type == "index") continue;  // listed with its table below
        if (type != "table") {
            lines.push_back(type + " " + table);
            continue;
        }
        // schema, name, type, ncol, wr, strict: a table without rowid has no
        // row to edit through, and a strict one refuses the dates' type.
        for (const auto& t : db.Rows("pragma table_list(" + Quoted(table) + ")"))
            if (t[0] == "main") lines.push_back("table " + table + " without rowid " + t[4] + " strict " + t[5]);
        // cid, name, type, notnull, dflt_value, pk, hidden: table_info leaves
        // generated columns out, and one of them can refuse every insert.
        for (const auto& c : db.Rows("pragma table_xinfo(" + Quoted(table) + ")"))
            lines.push_back("column " + table + "." + c[1] + " " + Upper(c[2]) + " collate " +
                            Upper(db.Collation(table, c[1])) + " notnull " + c[3] + " default " + Upper(c[4]) +
                            " key " + c[5] + " generated " + c[6]);
        // seq, name, unique, origin, partial; then seqno, cid, name, desc, coll, key per column
        for (const auto& index : db.Rows("pragma index_list(" + Quoted(table) + ")")) {
            std::string line = "index " + table + " unique " + index[2] + " origin " + index[3] + " partial " + index[4];
            for (const auto& c : db.Rows("pragma index_xinfo(" + Quoted(index[1]) + ")"))
                if (c[5] == "1") line += " (" + c[2] + " desc " + c[3] + " collate " + Upper(c[4]) + ")";
            lines.push_back(line);
        }
        // id, seq, table, from, to, on_update, on_delete, match
        for (const auto& key : db.Rows("pragma foreign_key_list(" + Quoted(table) + ")"))
            lines.push_back("foreign key " + table + " " + key[0] + "." + key[1] + " (" + key[3] + ") references " +
                            key[2] + " (" + key[4] + ") on update " + key[5] + " on delete " + key[6] + " match " +
                            key[7]);
        for (const std::string& clause : CheckClauses(object[2])) lines.push_back("check " + table + " " + clause);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The reference: what the schema text creates, and nothing else.
const std::vector<std::string>& ApplicationSchemaStructure() {
    static const std::vector<std::string> structure = [] {
        Database db(":memory:");
        db.Execute(FromUtf8Literal(kSchemaSql));
        return StructureOf(db);
    }();
    return structure;
}

// Copies every row of `table` from `source` into the same table of
// `target`, value by value with its rowid (edits of a table without a key
// go through it), and checks that the counts agree.
void CopyRows(Database& source, Database& target, const std::string& table) {
    std::string names = "rowid", marks = "?";
    for (const auto& column : target.Rows("pragma table_info(" + Quoted(table) + ")")) {
        names += ", " + Quoted(column[1]);
        marks += ", ?";
    }
    Statement read(source.Handle(), "select " + names + " from " + Quoted(table));
    Statement write(target.Handle(), "insert into " + Quoted(table) + " (" + names + ") values (" + marks + ")");
    const int count = sqlite3_column_count(read.Handle());
    if (count != sqlite3_bind_parameter_count(write.Handle())) read.Fail();
    while (read.Step()) {
        for (int i = 0; i < count; ++i)
            if (sqlite3_bind_value(write.Handle(), i + 1, sqlite3_column_value(read.Handle(), i)) != SQLITE_OK)
                write.Fail();
        write.Step();
        write.Reset();
    }
    const std::string counting = "select count(*) from " + Quoted(table);
    if (source.Rows(counting) != target.Rows(counting))
        throw DatabaseSetupError(DatabaseSetupError::Cause::Other, "cannot copy the rows of " + table + ": the counts differ");
}

// Makes the folders of `target` that are missing, each the owner's alone.
void MakeFolderFor(const std::filesystem::path& target) {
    if (target.has_parent_path() && !ForcePrivateDirectories(Utf8ToAnsi(target.parent_path().string())))
        throw DatabaseSetupError(DatabaseSetupError::Cause::Other, "cannot create the folder of " + target.string());
}

// Builds the file `path` afresh: the schema text's tables and indexes, then
// `fill`, in one transaction; on failure no file is left. The database holds
// customers' and operators' data: the file is the owner's alone.
void Build(const std::filesystem::path& path, const std::function<void(Database&)>& fill) {
    namespace fs = std::filesystem;
    // What a build cut short by a crash left goes first: a journal of it
    // would be played back into the new file.
    fs::remove(path);
    fs::remove(path.string() + "-journal");
    // Made the owner's alone before a byte of it is written, so a build cut
    // short (a killed run) leaves no copy others may read.
    if (!WritePrivateFileAtomically(Utf8ToAnsi(path.string()), [](const ByteSink&) { return true; }))
        throw std::system_error(errno, std::generic_category(), "cannot create " + path.string());
    try {
        Database db(path.string());
        // A file that fails is removed whole: it needs no journal.
        db.Execute("pragma journal_mode = off");
        db.Execute("begin");
        db.Execute(FromUtf8Literal(kSchemaSql));
        fill(db);
        db.Execute("commit");
    } catch (...) {
        std::error_code ignored;  // the original failure is the one to report
        fs::remove(path, ignored);
        throw;
    }
}

}  // namespace

CreateResult CreateApplicationDatabase(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    if (fs::exists(target)) return CreateResult::AlreadyExists;
    MakeFolderFor(target);
    fs::path temporary = target;
    temporary += ".creating";
    Build(temporary, [](Database& db) { db.Execute(FromUtf8Literal(kAdministratorRow)); });
    fs::rename(temporary, target);
    return CreateResult::Created;
}

void CopyApplicationDatabase(const std::string& source, const std::string& target) {
    using Cause = DatabaseSetupError::Cause;
    // Looked at through its name, links followed, without opening it. A
    // name that leads nowhere, or cannot be looked at, is SQLite's to refuse.
    // SQLite opens the journal beside the file too, to tell whether a save
    // was cut short: a pipe there would be waited on as well.
    const auto notAFile = [](const std::string& name) {
        using Type = std::filesystem::file_type;
        std::error_code unknown;
        const Type type = std::filesystem::status(name, unknown).type();
        return type != Type::regular && type != Type::not_found && type != Type::none;
    };
    if (notAFile(source)) throw DatabaseSetupError(Cause::NotAFile, "not a regular file: " + source);
    if (notAFile(source + "-journal"))
        throw DatabaseSetupError(Cause::JournalNotAFile, "not a regular file: " + source + "-journal");
    Database from(source, SQLITE_OPEN_READONLY);
    // One read transaction: the rows copied are those of the file judged.
    from.Execute("begin");
    if (StructureOf(from) != ApplicationSchemaStructure())
        throw DatabaseSetupError(Cause::NotTheApplications, "not a database of the application: " + source);
    if (!PassesIntegrityCheck(from.Handle()))
        throw DatabaseSetupError(Cause::Damaged, "the database is damaged: " + source);
    if (from.Rows(FromUtf8Literal(kRestorers)) == std::vector<std::vector<std::string>>{{"0"}})
        throw DatabaseSetupError(Cause::NobodyMayRestore, "no operator may log in and restore: " + source);
    MakeFolderFor(target);
    Build(target, [&](Database& to) {
        for (const auto& table : to.Rows("select name from sqlite_master where type = 'table'"))
            CopyRows(from, to, table[0]);
    });
    from.Execute("commit");
}

}  // namespace serviora
