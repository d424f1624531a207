// A new record that the table ignores without an error (a unique column
// with ON CONFLICT IGNORE, a trigger's RAISE(IGNORE), as a database made by
// another program may have): the post is refused and the record keeps what
// was typed, instead of taking the last row inserted before as its own and
// writing the next edit into that row.
#include <gtest/gtest.h>

#include "database_fixture.h"
#include "support/other_connection.h"

namespace {

using Rows = std::vector<std::vector<AnsiString>>;

}  // namespace

TEST_F(DatabaseTest, ARowTheTableIgnoresIsRefusedAndKeptAsTyped) {
    const char* const schemas[] = {
        "create table 新表 (编号 text unique on conflict ignore, 型号 text)",
        "create table 新表 (编号 text, 型号 text); create trigger 不收 before insert on 新表 "
        "when new.型号 = '重复' begin select raise(ignore); end",
    };
    OtherConnection other(file_);
    for (const char* schema : schemas) {
        SCOPED_TRACE(schema);
        other.Execute(AnsiString("drop table if exists 新表; ") + schema);
        other.Execute("insert into 新表 select 'A', 'a' where not exists (select 1 from 新表)");
        auto query = Open("select * from 新表");
        query->Append();
        query->FieldByName("编号")->SetAsString("B");
        query->FieldByName("型号")->SetAsString("b");
        query->Post();

        query->Append();
        query->FieldByName("编号")->SetAsString("A");
        query->FieldByName("型号")->SetAsString("重复");
        EXPECT_THROW(query->Post(), EDatabaseError);
        EXPECT_EQ(query->State(), dsInsert);
        EXPECT_EQ(query->FieldByName("型号")->AsString(), "重复");
        query->Cancel();

        // The row inserted before is its own record still, and only it.
        query->Last();
        ASSERT_EQ(query->FieldByName("编号")->AsString(), "B");
        query->Edit();
        query->FieldByName("型号")->SetAsString("改");
        query->Post();
        EXPECT_EQ(other.Rows("select 编号, 型号 from 新表 order by 1"), (Rows{{"A", "a"}, {"B", "改"}}));
    }
}
