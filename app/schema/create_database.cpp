// Creation of the application's empty database with SQLite's C API.
#include "app/schema/create_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "schema_text.h"

namespace serviora {

namespace {

// The administrator's row, as the database initialisation re-creates it.
constexpr char8_t kAdministratorRow[] =
    u8"insert into 操作员([操作员],[姓名],[密码]) values('0001','系统管理员','')";

class Database {
public:
    explicit Database(const std::string& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
        int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) Fail(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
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

    // The collating sequence of a table's column ("BINARY" when none is named).
    std::string Collation(const std::string& table, const std::string& column) {
        const char* collation = nullptr;
        if (sqlite3_table_column_metadata(db_, "main", table.c_str(), column.c_str(), nullptr, &collation, nullptr,
                                          nullptr, nullptr) != SQLITE_OK)
            Fail(sqlite3_errmsg(db_));
        return collation ? collation : "";
    }

private:
    void Run(const std::string& sql, int (*onRow)(void*, int, char**, char**), void* context) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), onRow, context, &error) != SQLITE_OK) {
            std::string message = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            Fail(message);
        }
    }

    [[noreturn]] static void Fail(const std::string& message) {
        throw std::runtime_error("cannot create the database: " + message);
    }
    sqlite3* db_ = nullptr;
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

// One line per column and per index of each table, and one per view and
// trigger, sorted; see SchemaStructure.
std::vector<std::string> StructureOf(Database& db) {
    std::vector<std::string> lines;
    for (const auto& object : db.Rows("select type, name from sqlite_master where name not like 'sqlite\\_%' escape '\\'")) {
        const std::string& type = object[0];
        const std::string& table = object[1];
        if (type == "index") continue;  // listed with its table below
        if (type != "table") {
            lines.push_back(type + " " + table);
            continue;
        }
        // cid, name, type, notnull, dflt_value, pk
        for (const auto& c : db.Rows("pragma table_info(" + Quoted(table) + ")"))
            lines.push_back("column " + table + "." + c[1] + " " + Upper(c[2]) + " collate " +
                            Upper(db.Collation(table, c[1])) + " notnull " + c[3] + " default " + Upper(c[4]) +
                            " key " + c[5]);
        // seq, name, unique, origin, partial; then seqno, cid, name, desc, coll, key per column
        for (const auto& index : db.Rows("pragma index_list(" + Quoted(table) + ")")) {
            std::string line = "index " + table + " unique " + index[2] + " origin " + index[3] + " partial " + index[4];
            for (const auto& c : db.Rows("pragma index_xinfo(" + Quoted(index[1]) + ")"))
                if (c[5] == "1") line += " (" + c[2] + " desc " + c[3] + " collate " + Upper(c[4]) + ")";
            lines.push_back(line);
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace

const std::string& ApplicationSchemaSql() {
    static const std::string schema = FromUtf8Literal(kSchemaSql);
    return schema;
}

std::vector<std::string> SchemaStructure(const std::string& path) {
    Database db(path, SQLITE_OPEN_READONLY);
    return StructureOf(db);
}

const std::vector<std::string>& ApplicationSchemaStructure() {
    static const std::vector<std::string> structure = [] {
        Database db(":memory:");
        db.Execute(ApplicationSchemaSql());
        return StructureOf(db);
    }();
    return structure;
}

CreateResult CreateApplicationDatabase(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    if (fs::exists(target)) return CreateResult::AlreadyExists;
    // The database holds customers' and operators' data: a folder made for
    // it and the file are the owner's alone.
    if (target.has_parent_path() && fs::create_directories(target.parent_path()))
        fs::permissions(target.parent_path(), fs::perms::owner_all);

    fs::path temporary = target;
    temporary += ".creating";
    fs::remove(temporary);
    try {
        Database db(temporary.string());
        db.Execute("begin");
        db.Execute(ApplicationSchemaSql());
        db.Execute(FromUtf8Literal(kAdministratorRow));
        db.Execute("commit");
    } catch (...) {
        std::error_code ignored;  // the original failure is the one to report
        fs::remove(temporary, ignored);
        throw;
    }
    fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write);
    fs::rename(temporary, target);
    return CreateResult::Created;
}

}  // namespace serviora
