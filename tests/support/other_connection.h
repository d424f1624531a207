// Another program's connection to a database file, through the sqlite3
// library itself: it changes the table behind an open dataset's back and
// reads what the dataset stored without going through the data layer.
#pragma once

#include <string>
#include <vector>

#include "platform/rtl/types.h"

struct sqlite3;

class OtherConnection {
public:
    explicit OtherConnection(const AnsiString& fileName);
    ~OtherConnection();
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    // Runs statements (ANSI text, SQLite's own dialect); fails the test on an error.
    void Execute(const AnsiString& sql);
    // Every row of a query, each cell as ANSI text ("<null>" for a null).
    std::vector<std::vector<AnsiString>> Rows(const AnsiString& sql);

private:
    sqlite3* db_ = nullptr;
};
