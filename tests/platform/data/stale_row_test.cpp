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

// The message of a write of the last row (a delete, or 型号 made 改 and
// posted), the edit given up after it.
AnsiString FailureOfWritingLast(TDataSet& query, bool deleting) {
    query.Last();
    const AnsiString failure = FailureOf([&] {
        if (deleting) return query.Delete();
        query.Edit();
        query.FieldByName("型号")->SetAsString("改");
        query.Post();
    });
    query.Cancel();
    return failure;
}

// Whether the message says the row written was changed since it was read.
bool SaysRowChanged(const AnsiString& failure, bool deleting) {
    return StartsWith(failure, deleting ? "Row cannot be located for deleting" : "Row cannot be located for updating");
}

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

            const AnsiString failure = FailureOfWritingLast(*query, deleting);
            EXPECT_TRUE(SaysRowChanged(failure, deleting)) << failure;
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

// A table keyed by INTEGER PRIMARY KEY: the key is the rowid, so a row that
// another program adds after deleting the last one takes both. Only the
// values read tell the rows apart, down to a real's last bit, a blob's byte,
// a letter's case in a case-blind column and a null against an empty text.
TEST_F(DatabaseTest, AStaleRowsWriteOnAnIntegerKeyedTableFailsWhenAnotherRowTookItsId) {
    Exec("create table 机型(id integer primary key, 名称 text collate nocase, 价格 real, 图 blob)");
    const AnsiString read = "(2, '蓝𠮷abc', 0.1 + 0.2, x'00ff')";
    const struct {
        const char* what;
        const char* other;  // another program's statements after the read
    } cases[] = {
        {"another text", "delete from 机型 where id = 2; insert into 机型(名称, 价格, 图) values ('绿', 0.1 + 0.2, x'00ff')"},
        {"the same text in another case",
         "delete from 机型 where id = 2; insert into 机型(名称, 价格, 图) values ('蓝𠮷ABC', 0.1 + 0.2, x'00ff')"},
        {"a real one bit away", "delete from 机型 where id = 2; insert into 机型(名称, 价格, 图) values ('蓝𠮷abc', 0.3, x'00ff')"},
        {"another blob", "delete from 机型 where id = 2; insert into 机型(名称, 价格, 图) values ('蓝𠮷abc', 0.1 + 0.2, x'00fe')"},
        {"a null for the blob", "delete from 机型 where id = 2; insert into 机型(名称, 价格) values ('蓝𠮷abc', 0.1 + 0.2)"},
        {"the same row, another column changed", "update 机型 set 价格 = 5 where id = 2"},
    };
    OtherConnection other(file_);
    for (const char* sql : {"select * from 机型", "select 名称, 价格, 图 from 机型"}) {
        for (const auto& c : cases) {
            for (const bool deleting : {false, true}) {
                SCOPED_TRACE(AnsiString(sql) + " / " + c.what + (deleting ? " / delete" : " / edit"));
                other.Execute("delete from 机型; insert into 机型 values (1, '红', null, null), " + read);
                auto query = Open(sql);
                other.Execute(c.other);
                ASSERT_EQ(other.Rows("select count(*) from 机型 where id = 2"), Rows{{"1"}});
                const Rows before = other.Rows("select id, 名称, quote(价格), quote(图) from 机型 order by 1");

                query->Last();
                const AnsiString failure = FailureOf([&] {
                    if (deleting) return query->Delete();
                    query->Edit();
                    query->FieldByName("名称")->SetAsString("改");
                    query->Post();
                });
                EXPECT_TRUE(SaysRowChanged(failure, deleting)) << failure;
                query->Cancel();
                EXPECT_EQ(other.Rows("select id, 名称, quote(价格), quote(图) from 机型 order by 1"), before);
            }
        }
    }
}

// The row the user reads back holds a four-byte character, a null, an
// inexact real and a blob: written again and again, it is still found, also
// after its INTEGER PRIMARY KEY (its rowid) was changed.
TEST_F(DatabaseTest, AnIntegerKeyedRowIsFoundAgainAfterEveryWriteAndAfterItsKeyChanged) {
    Exec("create table 机型(id integer primary key, 名称 text collate nocase, 价格 real, 图 blob, 备注 text)");
    OtherConnection other(file_);
    other.Execute("insert into 机型 values (1, '王𠮷明', 0.1 + 0.2, x'00ff00', null), (2, '乙', 1, null, null)");
    auto query = Open("select * from 机型");
    const auto write = [&](const char* column, const AnsiString& value) {
        query->Edit();
        query->FieldByName(column)->SetAsString(value);
        query->Post();
    };
    write("备注", "一");
    write("id", "10");
    write("名称", "王𠮷明改");
    write("价格", "2.5");
    write("备注", "二𠀀");
    EXPECT_EQ(other.Rows("select id, 名称, quote(价格), quote(图), 备注 from 机型 order by 1"),
              (Rows{{"2", "乙", "1.0", "NULL", "<null>"}, {"10", "王𠮷明改", "2.5", "X'00FF00'", "二𠀀"}}));

    // Its old id, taken by a new row, does not lead a write there.
    other.Execute("insert into 机型(id, 名称) values (1, '丙')");
    write("备注", "三");
    query->Delete();
    EXPECT_EQ(other.Rows("select id, 名称 from 机型 order by 1"), (Rows{{"1", "丙"}, {"2", "乙"}}));
}

// A table of another program's making with columns of its own named as the
// rowid's names: two rows alike in every column read, told apart only by a
// column the query does not read. An edit or a delete of one reaches that
// row alone, through a name of the rowid the table leaves free; a table that
// takes all three names is read only, and a write is refused with a message.
TEST_F(DatabaseTest, AWriteReachesOneRowWhenTheTableNamesItsOwnColumnsAsTheRowid) {
    const struct {
        std::vector<const char*> columns;  // taken by the table, each holding 7 in both rows
        bool writable;
    } cases[] = {{{"_rowid_"}, true}, {{"rowid"}, true}, {{"_ROWID_", "RowId"}, true}, {{"_rowid_", "rowid", "oid"}, false}};
    OtherConnection other(file_);
    for (const auto& c : cases) {
        for (const bool deleting : {false, true}) {
            AnsiString declared, sevens;
            for (const char* name : c.columns) declared += AnsiString(name) + " integer, ", sevens += "7, ";
            SCOPED_TRACE(declared + (deleting ? "/ delete" : "/ edit"));
            other.Execute("drop table if exists 旧表; create table 旧表(" + declared + "名称 text, 价格 integer); " +
                          "insert into 旧表 values (" + sevens + "'甲', 1), (" + sevens + "'甲', 2)");
            auto query = Open("select 名称 from 旧表");
            const AnsiString failure = FailureOf([&] {
                if (deleting) return query->Delete();
                query->Edit();
                query->FieldByName("名称")->SetAsString("改");
                query->Post();
            });
            const Rows after = other.Rows("select 名称, 价格 from 旧表 order by 价格");
            if (!c.writable) {
                EXPECT_TRUE(StartsWith(failure, "Cannot modify a read-only dataset")) << failure;
                EXPECT_EQ(after, (Rows{{"甲", "1"}, {"甲", "2"}}));
            } else {
                EXPECT_EQ(failure, "");
                EXPECT_EQ(after, deleting ? (Rows{{"甲", "2"}}) : (Rows{{"改", "1"}, {"甲", "2"}}));
            }
        }
    }
}

// The same tables, a new record posted with its own column holding another
// row's rowid: the record is the row just inserted, shown as typed, and its
// next edit reaches that row alone.
TEST_F(DatabaseTest, ANewRowIsItsOwnWhenTheTableNamesItsOwnColumnsAsTheRowid) {
    OtherConnection other(file_);
    for (const char* column : {"_rowid_", "rowid", "oid", "_ROWID_"}) {
        SCOPED_TRACE(column);
        other.Execute(AnsiString("drop table if exists 旧表; create table 旧表(") + column +
                      " integer, 名称 text); insert into 旧表 values (5, '甲'), (6, '乙')");
        auto query = Open(AnsiString("select ") + column + ", 名称 from 旧表");
        query->Append();
        query->FieldByName(column)->SetAsInteger(1);
        query->FieldByName("名称")->SetAsString("新");
        query->Post();
        EXPECT_EQ(query->FieldByName("名称")->AsString(), "新");
        query->Edit();
        query->FieldByName("名称")->SetAsString("新改");
        query->Post();
        EXPECT_EQ(other.Rows(AnsiString("select ") + column + ", 名称 from 旧表 order by " +
                             (AnsiString(column) == "rowid" ? "_rowid_" : "rowid")),
                  (Rows{{"5", "甲"}, {"6", "乙"}, {"1", "新改"}}));
    }
}

// Another program deletes the last row and adds one that SQLite gives its
// rowid, reading the same in every column the statement reads: the last
// row's bookmark names nothing after a refresh, and a delete of the stale
// row fails, whether the statement reads part of a composite key, none of
// the key, or the key is the rowid, and where the key holds NULL (which
// names no record: any number of rows may hold it). A row another program
// changed keeps its bookmark where the values read or not show it to be the
// same record.
TEST_F(DatabaseTest, ARowidGivenAgainNeverCarriesABookmarkOrADeleteToTheNewRecord) {
    Exec("CREATE TABLE 颜色库存 (型号 TEXT, 颜色 TEXT, 数量 INTEGER, PRIMARY KEY (型号, 颜色))");
    Exec("CREATE TABLE 整数单 (编号 INTEGER PRIMARY KEY, 品牌 TEXT, 型号 TEXT)");
    const struct {
        const char* shape;
        const char* table;
        const char* sql;
        const char* rows;       // three rows, the last to be deleted
        const char* newRow;     // takes the last row's rowid
        const char* changeFirst;
        bool firstKept;         // the changed first row is shown to be the same record
    } cases[] = {
        {"part of a composite key read", "颜色库存", "select 型号, 数量 from 颜色库存",
         "insert into 颜色库存 values ('A', '红', 1), ('B', '红', 2), ('C', '红', 3)",
         "insert into 颜色库存 values ('C', '蓝', 3)", "update 颜色库存 set 数量 = 9 where 型号 = 'A'", true},
        {"none of the key read", "流水记录", "select 品牌, 型号, 价格 from 流水记录",
         "insert into 流水记录 (编号, 品牌, 型号, 价格) values ('1', 'p', 'A', 1), ('2', 'p', 'B', 2), ('3', 'p', 'C', 3)",
         "insert into 流水记录 (编号, 品牌, 型号, 价格) values ('9', 'p', 'C', 3)",
         "update 流水记录 set 价格 = 9 where 编号 = '1'", true},
        {"the key is the rowid", "整数单", "select 编号, 品牌 from 整数单",
         "insert into 整数单 values (1, 'p', 'A'), (2, 'p', 'B'), (3, 'p', 'C')",
         "insert into 整数单 (品牌, 型号) values ('p', 'D')", "update 整数单 set 型号 = 'Z' where 编号 = 1", false},
        {"a text key holding NULL", "流水记录", "select 编号, 品牌, 型号, 价格 from 流水记录",
         "insert into 流水记录 (编号, 品牌, 型号, 价格) values ('1', 'p', 'A', 1), ('2', 'p', 'B', 2), (null, 'p', 'C', 3)",
         "insert into 流水记录 (编号, 品牌, 型号, 价格) values (null, 'q', 'D', 4)",
         "update 流水记录 set 价格 = 9 where 编号 = '1'", true},
        {"a composite key with a NULL part, read", "颜色库存", "select 型号, 颜色, 数量 from 颜色库存",
         "insert into 颜色库存 values ('A', '红', 1), ('B', '红', 2), ('C', null, 3)",
         "insert into 颜色库存 values ('C', null, 4)", "update 颜色库存 set 数量 = 9 where 型号 = 'A'", true},
        {"a composite key with a NULL part, not read", "颜色库存", "select 型号, 数量 from 颜色库存",
         "insert into 颜色库存 values ('A', '红', 1), ('B', '红', 2), ('C', null, 3)",
         "insert into 颜色库存 values ('C', null, 4)", "update 颜色库存 set 数量 = 9 where 型号 = 'A'", true},
    };
    OtherConnection other(file_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        other.Execute(c.rows);
        auto query = Open(c.sql), stale = Open(c.sql);
        const AnsiString name = c.table;
        const TBookmarkStr first = query->Bookmark();
        query->Last();
        const TBookmarkStr last = query->Bookmark();
        stale->Last();
        other.Execute("delete from " + name + " where rowid = 3; " + c.newRow + "; " + c.changeFirst);
        ASSERT_EQ(other.Rows("select count(*) from " + name + " where rowid = 3"), Rows{{"1"}});

        query->Refresh();
        EXPECT_FALSE(query->BookmarkValid(last));
        EXPECT_EQ(query->BookmarkValid(first), c.firstKept);

        // Still read as before: the delete is refused, the new record stays.
        EXPECT_TRUE(StartsWith(FailureOf([&] { stale->Delete(); }), "Row cannot be located for deleting"));
        EXPECT_EQ(other.Rows("select count(*) from " + name), Rows{{"3"}});
        other.Execute("delete from " + name);
    }
}

// An edit that leaves every value as it was read changes nothing: it writes
// nothing, so another program's change of the row is no reason to refuse
// it, and the other program's values stay.
TEST_F(DatabaseTest, AnEditThatChangesNoValueWritesNothingAndIsNeverRefused) {
    const struct {
        const char* what;
        const char* other;  // another program's statement after the read
        Rows after;         // 串码 and 型号 once the edit is posted
    } cases[] = {
        {"another column changed", "update 流水记录 set 串码 = 'S9'", {{"S9", "A"}}},
        {"the edited column changed", "update 流水记录 set 型号 = 'B'", {{"S1", "B"}}},
    };
    OtherConnection other(file_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        other.Execute("delete from 流水记录; insert into 流水记录(编号, 串码, 型号) values ('K1', 'S1', 'A')");
        auto query = Open("select 编号, 串码, 型号 from 流水记录");
        other.Execute(c.other);
        query->Edit();
        query->FieldByName("型号")->SetAsString("A");
        EXPECT_EQ(FailureOf([&] { query->Post(); }), "");
        query->Cancel();
        EXPECT_EQ(other.Rows("select 串码, 型号 from 流水记录"), c.after);
    }
}

// A row whose key holds NULL names no record, so only all of its values
// tell it: another program deletes it and books a row SQLite gives its
// rowid, alike in every column the statement reads. Where the new row
// differs in a column not read, an edit or a delete of the stale row is
// refused and the new row stays as it was booked. Where it is alike in
// every column of the table nothing stored tells the two apart (SQLite
// keeps no more of a row than its values and its rowid): the write goes to
// it, as it would have gone to the row read.
TEST_F(DatabaseTest, AStaleRowWithANullKeyIsWrittenOnlyWhereEveryColumnOfTheTableIsAsRead) {
    const struct {
        const char* newRow;  // 串码 and 颜色, not read, of the row that takes the rowid
        bool reached;
    } cases[] = {
        {"'S9', '黑'", false},
        {"'S2', null", false},
        {"'s2', '黑'", false},  // a letter's case in a case-blind column
        {"'S2', '黑'", true},
    };
    OtherConnection other(file_);
    for (const auto& c : cases) {
        for (const bool deleting : {false, true}) {
            SCOPED_TRACE(std::string(c.newRow) + (deleting ? " / delete" : " / edit"));
            other.Execute("delete from 流水记录; insert into 流水记录 (编号, 串码, 颜色, 型号) values "
                          "('K1', 'S1', '白', 'A'), (null, 'S2', '黑', 'B')");
            auto query = Open("select 编号, 型号 from 流水记录");
            other.Execute("delete from 流水记录 where rowid = 2; insert into 流水记录 (编号, 串码, 颜色, 型号) values "
                          "(null, " + AnsiString(c.newRow) + ", 'B')");
            ASSERT_EQ(other.Rows("select rowid from 流水记录 where 编号 is null"), Rows{{"2"}});

            const AnsiString failure = FailureOfWritingLast(*query, deleting);
            const Rows untouched{{"K1", "A"}, {"NULL", "B"}};
            if (c.reached) {
                EXPECT_EQ(failure, "");
                EXPECT_EQ(other.Rows("select ifnull(编号, 'NULL'), 型号 from 流水记录 order by rowid"),
                          (deleting ? Rows{{"K1", "A"}} : Rows{{"K1", "A"}, {"NULL", "改"}}));
            } else {
                EXPECT_TRUE(StartsWith(failure, deleting ? "Row cannot be located for deleting"
                                                         : "Row cannot be located for updating"))
                    << failure;
                EXPECT_EQ(other.Rows("select ifnull(编号, 'NULL'), 型号 from 流水记录 order by rowid"), untouched);
            }
        }
    }
}
