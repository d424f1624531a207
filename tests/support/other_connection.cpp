/*
 * Opens the database file straight through sqlite3 and runs statements or queries on it. Text is
 * converted between ANSI and UTF-8 both ways. Errors become test failures through EXPECT rather
 * than exceptions.
 */
#include "support/other_connection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/rtl/codepage.h"
#include "platform/rtl/filepaths.h"

OtherConnection::OtherConnection(const AnsiString& fileName) {
    // Without SQLITE_OPEN_CREATE, a missing file fails the test instead of being created empty.
    EXPECT_EQ(sqlite3_open_v2(OsFileName(fileName).c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Waits up to five seconds for a lock held by the dataset's own connection instead of failing
    // at once with SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 5000);
}

OtherConnection::~OtherConnection() { sqlite3_close_v2(db_); }

void OtherConnection::Execute(const AnsiString& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, AnsiToUtf8(sql).c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << " in " << AnsiToUtf8(sql);
    sqlite3_free(error);
}

std::vector<std::vector<AnsiString>> OtherConnection::Rows(const AnsiString& sql) {
    std::vector<std::vector<AnsiString>> rows;
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, AnsiToUtf8(sql).c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    // A failed prepare leaves stmt null, so the loop yields no rows and finalize gets null.
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<AnsiString>& row = rows.emplace_back();
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            row.push_back(text ? Utf8ToAnsi(text) : AnsiString("<null>"));
        }
    }
    sqlite3_finalize(stmt);
    return rows;
}
