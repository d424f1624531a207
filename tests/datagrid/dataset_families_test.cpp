// A list grid over a dataset of each data-access family: a title click
// sorts it and the filter row filters it, through the family's back end
// (statement rewriting, the client dataset's sort index, its Filter).
#include <functional>

#include "datagrid/DBGridVynFilterEdit.h"
#include "datagrid/VynLibCDS.h"
#include "platform/data/bde.h"
#include "platform/data/client_dataset.h"
#include "platform/data/dbx.h"
#include "platform/data/ibx.h"
#include "tests/datagrid/list_grid_fixture.h"

namespace {

// The statement of the grid's columns with a line for SQL filtering and
// one for the order.
const char* const kStatement = "SELECT 编号, 品牌, 型号, 价格 FROM 流水记录 WHERE\r\n"
                               "/*FILTER*/ (1=1)\r\n"
                               "ORDER BY 编号\r\n";

class DatasetFamiliesTest : public ListGridTest {
protected:
    void Show(TDataSet* dataSet) {
        dataSet->Open();
        source_->SetDataSet(dataSet);
        ProcessMessages();
    }
    std::vector<AnsiString> NumbersOf(TDataSet* dataSet) {
        std::vector<AnsiString> numbers;
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
            numbers.push_back(dataSet->FieldByName("编号")->AsString());
        return numbers;
    }
    // Every marker off, and the grid's dataset told so.
    void ClearSortMarkers() {
        for (int i = 0; i < grid_->Columns()->Count(); ++i) Title(i)->SetSortMarker(smNoneVyn);
        DBGridVynDataService()->ApplySorting(grid_);
    }
    void FilterPrice(const char* text) {
        grid_->STFilter()->SetVisible(true);
        ProcessMessages();
        grid_->StartFilterEdit(3);
        ProcessMessages();
        grid_->FilterEditor()->SetText(text);
        Key(VK_RETURN);
    }

    // A dataset of each statement family over kStatement, and the property
    // that holds its statement.
    struct StatementFamily {
        const char* name;
        const char* property;
        std::function<TDataSet*()> make;
    };
    std::vector<StatementFamily> StatementFamilies() {
        return {
            {"TIBQuery", "SQL",
             [&] {
                 auto* q = new TIBQuery(form_);
                 q->SetDatabase(IBDatabase());
                 q->SQL()->SetText(kStatement);
                 return q;
             }},
            {"TIBDataSet", "SelectSQL",
             [&] {
                 auto* q = new TIBDataSet(form_);
                 q->SetDatabase(IBDatabase());
                 q->SelectSQL()->SetText(kStatement);
                 return q;
             }},
            {"TSQLQuery", "SQL",
             [&] {
                 auto* q = new TSQLQuery(form_);
                 q->SetSQLConnection(SQLConnection());
                 q->SQL()->SetText(kStatement);
                 return q;
             }},
            {"TSQLDataSet", "CommandText",
             [&] {
                 auto* q = new TSQLDataSet(form_);
                 q->SetSQLConnection(SQLConnection());
                 q->SetCommandText(kStatement);
                 return q;
             }},
            {"TQuery", "SQL",
             [&] {
                 EngineDatabase();
                 auto* q = new TQuery(form_);
                 q->SetDatabaseName("orders");
                 q->SQL()->SetText(kStatement);
                 return q;
             }},
        };
    }

    TIBDatabase* IBDatabase() {
        auto* database = new TIBDatabase(form_);
        database->SetDatabaseName(db_->File());
        return database;
    }
    TSQLConnection* SQLConnection() {
        auto* connection = new TSQLConnection(form_);
        connection->SetDriverName("SQLITE");
        connection->Params()->SetValues("Database", db_->File());
        return connection;
    }
    TDatabase* EngineDatabase() {
        auto* database = new TDatabase(form_);
        database->SetDatabaseName("orders");
        database->SetDriverName("STANDARD");
        database->Params()->SetValues("DATABASE NAME", db_->File());
        return database;
    }
};

TEST_F(DatasetFamiliesTest, ATitleClickSortsAndTheFilterRowFiltersEachStatementFamily) {
    const std::vector<StatementFamily> cases = StatementFamilies();
    // These families sort and filter by running the changed statement.
    grid_->SetSortLocal(false);
    grid_->STFilter()->SetLocal(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDataSet* dataSet = c.make();
        Show(dataSet);
        ClickTitle(1);
        // The order names the field by number, and the dataset reads again.
        AnsiString statement;
        ASSERT_TRUE(ReadDatasetTextProperty(dataSet, c.property, statement));
        EXPECT_NE(statement.find("\r\nORDER BY 2 COLLATE ANSI_NOCASE\r\n"), AnsiString::npos) << statement;
        EXPECT_TRUE(dataSet->Active());
        FilterPrice(">15");
        EXPECT_EQ(NumbersOf(dataSet).size(), 2u);
        FilterPrice("");
        ClearSortMarkers();  // the order of the rows in the table
        EXPECT_EQ(NumbersOf(dataSet), (std::vector<AnsiString>{"0003", "0001", "0002"}));
        source_->SetDataSet(nullptr);
        delete dataSet;
    }
}

// A table has no statement: it filters through its Filter and cannot sort.
TEST_F(DatasetFamiliesTest, ATableFiltersLocallyAndRefusesToSort) {
    EngineDatabase();
    auto* table = new TTable(form_);
    table->SetDatabaseName("orders");
    table->SetTableName("流水记录");
    table->SetFiltered(true);
    Show(table);
    grid_->STFilter()->SetLocal(true);
    FilterPrice(">15");
    EXPECT_EQ(NumbersOf(table), (std::vector<AnsiString>{"0003", "0002"}));
    AnsiString message;
    ReportApplicationErrors([&](const AnsiString& m) { message = m; });
    grid_->SetSortLocal(false);
    ClickTitle(1);
    Application->SetOnException({});
    EXPECT_EQ(message, "TTable is not SQL based dataset");
    source_->SetDataSet(nullptr);
}

// Sorting locally orders the copy by an index over the marked columns;
// without markers no such index is left.
TEST_F(DatasetFamiliesTest, AClientDatasetSortsByItsSortIndexAndFiltersItsCopy) {
    auto* provider = new TDataSetProvider(form_);
    provider->SetName("Provider");
    provider->SetDataSet(query_.get());
    auto* client = new TClientDataSet(form_);
    client->SetProviderName("Provider");
    client->SetFiltered(true);
    Show(client);
    grid_->STFilter()->SetLocal(true);
    SimulateKey(VK_CONTROL, true);
    ClickTitle(1);
    ClickTitle(1);  // 品牌 descending
    ClickTitle(3);
    SimulateKey(VK_CONTROL, false);
    ProcessMessages();
    EXPECT_EQ(client->IndexName(), "SortIndexVyn");
    const TIndexDef* index = client->IndexDefs()->Items(client->IndexDefs()->IndexOf("SortIndexVyn"));
    EXPECT_EQ(index->Fields(), "品牌;价格");
    EXPECT_EQ(index->DescFields(), "品牌");
    EXPECT_EQ(NumbersOf(client), (std::vector<AnsiString>{"0001", "0003", "0002"}));
    FilterPrice(">15");
    EXPECT_EQ(client->Filter(), " [价格] > 15 ");
    EXPECT_EQ(NumbersOf(client), (std::vector<AnsiString>{"0003", "0002"}));
    // A cleared filter row lets every row through.
    AnsiString message;
    ReportApplicationErrors([&](const AnsiString& m) { message = m; });
    FilterPrice("");
    Application->SetOnException({});
    EXPECT_EQ(message, "");
    EXPECT_EQ(client->Filter(), "1=1");
    EXPECT_EQ(NumbersOf(client).size(), 3u);
    ClearSortMarkers();
    EXPECT_EQ(client->IndexName(), "");
    EXPECT_LT(client->IndexDefs()->IndexOf("SortIndexVyn"), 0);
    source_->SetDataSet(nullptr);
}

// Text sorts alike in every family: in memory (the query's Sort) and in a
// statement, whose ORDER BY names the connection's collation of the same
// order. In UTF-8 byte order 三星 would come before 华为, and Bird before apple.
TEST_F(DatasetFamiliesTest, EveryFamilySortsChineseAndLetterCaseInTheOrderOfTheLocalSort) {
    db_->Exec("DELETE FROM 流水记录");
    int number = 0;
    for (const char* brand : {"小米", "Bird", "苹果", "华为", "apple", "三星"})
        db_->Exec("INSERT INTO 流水记录 (编号, 品牌, 价格) VALUES ('000" + IntToStr(++number) + "', '" + brand + "', 1)");
    const std::vector<AnsiString> byBrand = {"0005", "0002", "0004", "0003", "0006", "0001"};
    query_->Close();
    query_->Open();
    ClickTitle(1);
    EXPECT_EQ(Numbers(), byBrand) << "sorted in memory";
    ClearSortMarkers();
    grid_->SetSortLocal(false);
    for (const StatementFamily& family : StatementFamilies()) {
        SCOPED_TRACE(family.name);
        TDataSet* dataSet = family.make();
        Show(dataSet);
        ClickTitle(1);
        EXPECT_EQ(NumbersOf(dataSet), byBrand);
        ClearSortMarkers();
        source_->SetDataSet(nullptr);
        delete dataSet;
    }
}

}  // namespace
