// A row read by a query, then deleted by another program which books a new
// row that SQLite gives the deleted row's rowid (the tables' keys are text,
// without AUTOINCREMENT): writing the stale row back must fail with the data
// layer's message, never land in the new row.
#include <gtest/gtest.h>

#include "database_fixture.h"
#include "platform/data/database_errors.h"
#include "support/other_connection.h"

namespace {

using Rows = std::vector<std::vector<AnsiString>>;

// The message a failed write raised ("" when it went through).
template <typename Write>
AnsiString FailureOf(Write write) {
    try {
        write();
    } catch (const EDatabaseError& e) {
        return e.Message();
    }
    return "";
}

bool StartsWith(const AnsiString& text, const AnsiString& start) { return text.rfind(start, 0) == 0; }

}  // namespace

TEST_F(DatabaseTest, AStaleRowsEditOrDeleteFailsInsteadOfReachingTheRowThatTookItsRowid) {
    const struct {
        const char* table;
        const char* key;  // the column that tells the rows apart
        const char* sql;
    } cases[] = {
        {"流水记录", "编号", "select * from 流水记录"},          // its primary key is read
        {"流水记录", "编号", "select 型号, 串码 from 流水记录"},  // its primary key is not read
        {"备用机库", "串码", "select * from 备用机库"},          // no primary key
    };
    OtherConnection other(file_);
    for (const auto& c : cases) {
        for (const bool deleting : {false, true}) {
            SCOPED_TRACE(std::string(c.sql) + (deleting ? " / delete" : " / edit"));
            const AnsiString table = c.table, key = c.key;
            other.Execute("delete from " + table + "; insert into " + table + "(" + key + ", 串码, 型号) values" +
                          "('K1', 'K1', 'A'), ('K2', 'K2', 'B')");
            auto query = Open(c.sql);
            other.Execute("delete from " + table + " where " + key + " = 'K2'; insert into " + table + "(" + key +
                          ", 串码, 型号) values ('K9', 'K9', 'C')");
            ASSERT_EQ(other.Rows("select _rowid_ from " + table + " where " + key + " = 'K9'"), Rows{{"2"}});

            query->Last();
            const AnsiString failure = FailureOf([&] {
                if (deleting) return query->Delete();
                query->Edit();
                query->FieldByName("型号")->SetAsString("改");
                query->Post();
            });
            EXPECT_TRUE(StartsWith(failure, deleting ? "Row cannot be located for deleting"
                                                     : "Row cannot be located for updating"))
                << failure;
            query->Cancel();
            EXPECT_EQ(other.Rows("select " + key + ", 型号 from " + table + " order by 1"),
                      (Rows{{"K1", "A"}, {"K9", "C"}}));

            // A row nobody else touched is still written as before.
            query->First();
            query->Edit();
            query->FieldByName("型号")->SetAsString("改");
            query->Post();
            EXPECT_EQ(other.Rows("select " + key + ", 型号 from " + table + " order by 1"),
                      (Rows{{"K1", "改"}, {"K9", "C"}}));
        }
    }
}
