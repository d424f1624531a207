// Damaging one page through plain file writes.
#include "support/damaged_database.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/data/sqlite_database.h"
#include "platform/rtl/filepaths.h"

// Reads the object's root page number and the page size through the program's own database layer.
// That connection lives only in the inner block, which ends before the file is opened for raw
// writes.
void DamageRootPageInPlace(const AnsiString& databaseFile, const AnsiString& name) {
    long page = 0, pageSize = 0;
    {
        SqliteDatabase database;
        database.Open(databaseFile);
        QueryResult root =
            database.Query("select rootpage from sqlite_master where name='" + name + "'");
        ASSERT_EQ(root.rows.RowCount(), 1u) << name;
        page = long(root.rows.Row(0).at(0).integer);
        pageSize = long(database.Query("pragma page_size").rows.Row(0).at(0).integer);
    }
    std::string noise(std::size_t(pageSize), '\0');
    // Makes a fixed byte pattern from each offset, so every run overwrites the page with the same
    // bytes.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = char((i * 2654435761u) >> 13);
    std::FILE* file = std::fopen(OsFileName(databaseFile).c_str(), "r+b");
    ASSERT_TRUE(file);
    // SQLite numbers pages from 1: with 4096-byte pages, page 2 starts at byte 4096.
    std::fseek(file, (page - 1) * pageSize, SEEK_SET);
    std::fwrite(noise.data(), 1, noise.size(), file);
    // The file change counter, a big-endian number at byte 24.
    unsigned char counter[4] = {};
    std::fseek(file, 24, SEEK_SET);
    ASSERT_EQ(std::fread(counter, 1, 4, file), 4u);
    // Adds one to the big-endian counter with carry, stopping at the first byte that does not wrap
    // to zero: 00 00 00 FF becomes 00 00 01 00.
    for (int i = 3; i >= 0 && ++counter[i] == 0; --i) {
    }
    std::fseek(file, 24, SEEK_SET);
    std::fwrite(counter, 1, 4, file);
    std::fclose(file);
}
