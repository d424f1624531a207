// A report over a query whose data band's event closes or frees the query,
// or the connection under it, while the band walks its rows: the build
// ends with an error that rows are missing, where reading the next field
// opened the query again at its first row and the report never ended, a
// query closed and opened again started the walk over (rows printed
// twice), and a freed query ended the report as a success with the rows
// printed so far. A handler of the source itself that frees the query or its
// connection once every row is printed leaves the report whole; one that
// fails to close the query at the end of the build is told.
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

// What the clerk is told of a list cut short.
const char* const kRowsMissing = "其后的行没有打印";

class DataBandLosesQuery : public SourceClosedInWalk, public ::testing::WithParamInterface<const char*> {};

TEST_P(DataBandLosesQuery, TheWalkEndsWithAnErrorThatRowsAreMissing) {
    // The second row's event closes; a walk that starts again at the first
    // row is stopped after forty rounds so that it fails, not hangs.
    report->Script()->SetText(AnsiString("unit Report;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\n"
                                         "var Calls: Integer;\r\n\r\n"
                                         "procedure DataBeforePrint(Sender: TObject);\r\nbegin\r\n"
                                         "Calls := Calls + 1;\r\n"
                                         "if (Calls >= 2) and (Calls < 40) then ") +
                              GetParam() + "\r\nend;\r\n\r\nprocedure Main;\r\nbegin\r\nend;\r\n\r\nend.\r\n");
    report->FindObject("Data")->GetEventBindings()->SetVariable("OnBeforePrint", "DataBeforePrint");
    EXPECT_FALSE(report->BuildPreparedPages());
    EXPECT_NE(report->ErrorText.find("DbSrc"), AnsiString::npos) << report->ErrorText;
    EXPECT_NE(report->ErrorText.find(kRowsMissing), AnsiString::npos) << report->ErrorText;
}

INSTANTIATE_TEST_SUITE_P(Ways, DataBandLosesQuery,
                         ::testing::Values("Q.Close;", "Conn.Connected := False;", "Q.Free;", "Conn.Free;",
                                           "Q.Connection := nil;", "Q.Close; Q.Open;",
                                           "Q.Active := False; Q.Active := True;",
                                           "Conn.Connected := False; Conn.Connected := True; Q.Open;"));

TEST_F(SourceClosedInWalk, AnErrorClosingTheQueryAtTheEndOfTheBuildIsTold) {
    static_cast<TQmDBDataSet*>(owner->FindComponent("DbSrc"))->SetCloseDataSet(true);
    report->Script()->SetText("unit Report;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\n"
                              "procedure QueryClosed(DataSet: TDataSet);\r\nbegin\r\n"
                              "raise Exception.Create('备份表已锁定');\r\nend;\r\n\r\n"
                              "procedure Main;\r\nbegin\r\nQ.AfterClose := QueryClosed;\r\nend;\r\n\r\nend.\r\n");
    EXPECT_FALSE(report->BuildPreparedPages());
    EXPECT_NE(report->ErrorText.find("备份表已锁定"), AnsiString::npos) << report->ErrorText;
}

// A handler of the source's own events freeing the query or its connection.
struct FreeingCase {
    const char* event;
    const char* parameters;
    const char* freed;
    bool builds;
    std::vector<AnsiString> lines;
    AnsiString missing;  // what the error says when it does not build
};

class SourceHandlerFreesQuery : public SourceClosedInWalk, public ::testing::WithParamInterface<FreeingCase> {};

TEST_P(SourceHandlerFreesQuery, TheBuildEndsWholeOrToldRowsAreMissing) {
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
        // The source has no query left to open, or lost it in its walk.
        EXPECT_NE(report->ErrorText.find("DbSrc"), AnsiString::npos) << report->ErrorText;
        if (!c.missing.empty()) {
            EXPECT_NE(report->ErrorText.find(c.missing), AnsiString::npos) << report->ErrorText;
        }
        return;
    }
    ASSERT_EQ(PageCount(), 1);
    EXPECT_EQ(Lines(0), c.lines);
}

const char* const kNotify = "(Sender: TObject)";
const std::vector<AnsiString> kAllRows{"0000000001", "0000000002", "0000000003"};

INSTANTIATE_TEST_SUITE_P(Events, SourceHandlerFreesQuery,
                         ::testing::Values(FreeingCase{"OnClose", kNotify, "Q", true, kAllRows, {}},
                                           FreeingCase{"OnClose", kNotify, "Conn", true, kAllRows, {}},
                                           FreeingCase{"OnNext", kNotify, "Q", false, {}, kRowsMissing},
                                           FreeingCase{"OnNext", kNotify, "Conn", false, {}, kRowsMissing},
                                           FreeingCase{"OnFirst", kNotify, "Q", false, {}, kRowsMissing},
                                           FreeingCase{"OnOpen", kNotify, "Q", false, {}, {}}));

}  // namespace
