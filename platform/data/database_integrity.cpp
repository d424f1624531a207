// The integrity check run on a raw connection, so both a backup's in-memory
// copy and an opened database file are judged by the same rule.
#include "platform/data/database_integrity.h"

#include <sqlite3.h>

#include <cstring>

bool PassesIntegrityCheck(sqlite3* db) {
    if (HoldsNoPages(db)) return false;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "pragma integrity_check", -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    // A sound file answers exactly one row, "ok"; anything else lists faults.
    bool ok = sqlite3_step(statement) == SQLITE_ROW;
    if (ok) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        ok = text && std::strcmp(text, "ok") == 0 && sqlite3_step(statement) == SQLITE_DONE;
    }
    sqlite3_finalize(statement);
    return ok;
}

bool HoldsNoPages(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    const bool none = sqlite3_prepare_v2(db, "pragma page_count", -1, &statement, nullptr) == SQLITE_OK &&
                      sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int64(statement, 0) == 0;
    sqlite3_finalize(statement);
    return none;
}
