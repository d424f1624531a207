// A report over a query whose data band's event closes the query, or the
// connection under it, while the band walks its rows: the walk ends there
// with the rows printed before, where reading the next field opened the
// query again at its first row and the report never ended.
#include <gtest/gtest.h>

#include "build_fixtures.h"
#include "database_fixture.h"

namespace {

class SourceClosedInWalk : public DatabaseTest, public BuildFixture {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        for (const char* number : {"0000000001", "0000000002", "0000000003"})
            InsertOrder(number, "I", "诺基亚", "顾客", "2024-05-01");
        auto* connection = new TADOConnection(owner.get());
        connection->SetName("Conn");
        connection->SetLoginPrompt(false);
        connection->SetMode(cmShareDenyNone);
        connection->SetConnectionString(connection_->ConnectionString());
        connection->SetConnected(true);
        query = new TADOQuery(owner.get());
        query->SetName("Q");
        query->SetConnection(connection);
        query->SQL()->Add("select 编号 from 流水记录 order by 编号");
        query->Open();
        auto* source = TQmDBDataSet::Create(owner.get());
        source->SetName("DbSrc");
        source->SetDataSet(query);
        AddBand<TQmBandMasterData>(20, 5, "Data")->SetDataSetName("DbSrc");
        AddText(20, "[DbSrc.\"编号\"]")->SetName("Memo1");
    }
    TADOQuery* query = nullptr;
};

TEST_F(SourceClosedInWalk, TheWalkEndsWithTheRowsPrintedBefore) {
    for (const char* closing : {"Q.Close;", "Conn.Connected := False;"}) {
        SCOPED_TRACE(closing);
        query->Open();
        // The second row's event closes; a walk that starts again at the
        // first row is stopped after forty rounds so that it fails, not hangs.
        report->Script()->SetText(AnsiString("unit Report;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\n"
                                             "var Calls: Integer;\r\n\r\n"
                                             "procedure DataBeforePrint(Sender: TObject);\r\nbegin\r\n"
                                             "Calls := Calls + 1;\r\n"
                                             "if (Calls >= 2) and (Calls < 40) then ") +
                                  closing + "\r\nend;\r\n\r\nprocedure Main;\r\nbegin\r\nend;\r\n\r\nend.\r\n");
        report->FindObject("Data")->GetEventBindings()->SetVariable("OnBeforePrint", "DataBeforePrint");
        ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;
        ASSERT_EQ(PageCount(), 1);
        // The row whose event closed the query shows nothing of it.
        EXPECT_EQ(Lines(0), (std::vector<AnsiString>{"0000000001", ""}));
    }
}

}  // namespace
