// A report over a query whose data band's event closes the query, or the
// connection under it, while the band walks its rows: the walk ends there
// with the rows printed before, where reading the next field opened the
// query again at its first row and the report never ended. A handler of
// the source itself that frees the query or its connection leaves the
// source without one: the build never touches the freed query.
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

// A handler of the source's own events freeing the query or its connection.
struct FreeingCase {
    const char* event;
    const char* parameters;
    const char* freed;
    bool builds;
    std::vector<AnsiString> lines;
};

class SourceHandlerFreesQuery : public SourceClosedInWalk, public ::testing::WithParamInterface<FreeingCase> {};

TEST_P(SourceHandlerFreesQuery, TheBuildGoesOnWithoutTheQuery) {
    const FreeingCase& c = GetParam();
    static_cast<TQmDBDataSet*>(owner->FindComponent("DbSrc"))->SetCloseDataSet(true);
    report->Script()->SetText(AnsiString("unit Report;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\n"
                                         "procedure SourceEvent") +
                              c.parameters + ";\r\nbegin\r\n" + c.freed +
                              ".Free;\r\nend;\r\n\r\nprocedure Main;\r\nbegin\r\nDbSrc." + c.event +
                              " := SourceEvent;\r\nend;\r\n\r\nend.\r\n");
    const bool built = report->BuildPreparedPages();
    EXPECT_EQ(owner->FindComponent(c.freed), nullptr);
    ASSERT_EQ(built, c.builds) << report->ErrorText;
    if (!built) {
        // The source has no query left to open.
        EXPECT_NE(report->ErrorText.find("DbSrc"), AnsiString::npos) << report->ErrorText;
        return;
    }
    ASSERT_EQ(PageCount(), 1);
    EXPECT_EQ(Lines(0), c.lines);
}

const char* const kNotify = "(Sender: TObject)";
const std::vector<AnsiString> kAllRows{"0000000001", "0000000002", "0000000003"};

INSTANTIATE_TEST_SUITE_P(Events, SourceHandlerFreesQuery,
                         ::testing::Values(FreeingCase{"OnClose", kNotify, "Q", true, kAllRows},
                                           FreeingCase{"OnClose", kNotify, "Conn", true, kAllRows},
                                           FreeingCase{"OnNext", kNotify, "Q", true, {"0000000001"}},
                                           FreeingCase{"OnNext", kNotify, "Conn", true, {"0000000001"}},
                                           FreeingCase{"OnFirst", kNotify, "Q", true, {}},
                                           FreeingCase{"OnOpen", kNotify, "Q", false, {}}));

}  // namespace
