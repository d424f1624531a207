// The dataset-feature registry, the SQL back ends' statement rewriting and
// the condition writers, over test-only dataset classes.
#include <memory>

#include "datagrid/DBGridVynDataService.h"
#include "datagrid/DbUtilsVyn.h"
#include "datagrid/VynLibADO.h"
#include "platform/data/ado.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/typinfo.h"
#include "platform/rtl/valuerestorer.h"
#include "tests/datagrid/grid_fixture.h"

namespace {

// Datasets whose statement lives in a published "SQL" list.
class TSQLMemoryDataSet : public TMemoryDataSet {
    SERVIORA_CLASS(TSQLMemoryDataSet, TMemoryDataSet)
    SERVIORA_PUBLISHED
public:
    // The list is created with the dataset and owned through unique_ptr, so SQL() returns a usable
    // list from construction until the dataset is destroyed.
    explicit TSQLMemoryDataSet(TComponent* owner) : TMemoryDataSet(owner), sql_(std::make_unique<TStringList>()) {}
    TStrings* SQL() const { return sql_.get(); }
    // Passes v to the owned list's Assign; sql_ keeps pointing at the same list and the caller
    // keeps v.
    void SetSQL(TStrings* v) { sql_->Assign(v); }

private:
    std::unique_ptr<TStringList> sql_;
};

// Registers "SQL" as a published property with getter and setter. The text-property helpers and
// the SQL back end find the statement by this name; WriteDatasetTextProperty relies on it to split
// "SELECT *\nFROM t" into two lines.
void TSQLMemoryDataSet::Published(TPublished<TSQLMemoryDataSet>& p) {
    p.Property("SQL", &TSQLMemoryDataSet::SQL, &TSQLMemoryDataSet::SetSQL);
}

// One class step below TSQLMemoryDataSet, with no features of its own, so a lookup for it must
// walk up one step.
class TChildDataSet : public TSQLMemoryDataSet {
    SERVIORA_CLASS(TChildDataSet, TSQLMemoryDataSet)
public:
    using TSQLMemoryDataSet::TSQLMemoryDataSet;
};

// Two steps below TSQLMemoryDataSet, which gives DatasetClassDistance its value of 2 in the
// registry test.
class TGrandchildDataSet : public TChildDataSet {
    SERVIORA_CLASS(TGrandchildDataSet, TChildDataSet)
public:
    using TChildDataSet::TChildDataSet;
};

// Shares only TMemoryDataSet with the SQL datasets and is never registered, so lookups for it find
// nothing and its distance to TSQLMemoryDataSet is the int maximum.
class TUnrelatedDataSet : public TMemoryDataSet {
    SERVIORA_CLASS(TUnrelatedDataSet, TMemoryDataSet)
public:
    using TMemoryDataSet::TMemoryDataSet;
};

// Feature classes that only say which one was asked.
class TFeaturesA : public TDatasetFeaturesVyn {
    SERVIORA_CLASS(TFeaturesA, TDatasetFeaturesVyn)
public:
    TFeaturesA() = default;
};
class TFeaturesB : public TDatasetFeaturesVyn {
    SERVIORA_CLASS(TFeaturesB, TDatasetFeaturesVyn)
public:
    TFeaturesB() = default;
};

}  // namespace

// The registry is shared by every test, so registrations made here can still be in place when
// later tests look up these dataset classes.
TEST(DatasetFeaturesRegistry, FindsTheNearestRegisteredAncestor) {
    // The ancestor is registered first. The grandchild lookup below then shows that the nearest
    // registered class wins, not the order of registration.
    RegisterDatasetFeaturesClass(TFeaturesA::StaticClass(), TSQLMemoryDataSet::StaticClass());
    RegisterDatasetFeaturesClass(TFeaturesB::StaticClass(), TGrandchildDataSet::StaticClass());
    // The exact class beats the ancestor registered earlier.
    EXPECT_EQ(FindFeaturesForDatasetClass(TGrandchildDataSet::StaticClass())->ClassType(), TFeaturesB::StaticClass());
    // The child has only the grandparent registered: one step.
    EXPECT_EQ(FindFeaturesForDatasetClass(TChildDataSet::StaticClass())->ClassType(), TFeaturesA::StaticClass());
    // Nothing on TUnrelatedDataSet's chain up to TMemoryDataSet is registered, so the lookup
    // returns null rather than a default object.
    EXPECT_EQ(FindFeaturesForDatasetClass(TUnrelatedDataSet::StaticClass()), nullptr);
    // Counts class steps from the given class up to the named one: grandchild to child is 1, child
    // to TSQLMemoryDataSet is 2. The lower-case name still matches, so names compare without
    // regard to case.
    EXPECT_EQ(DatasetClassDistance(TGrandchildDataSet::StaticClass(), "tsqlmemorydataset"), 2);
    // A name that is not on the class's ancestor chain gives the int maximum as its "not found"
    // distance.
    EXPECT_EQ(DatasetClassDistance(TUnrelatedDataSet::StaticClass(), "TSQLMemoryDataSet"),
              std::numeric_limits<int>::max());

    // Registering again replaces the object in its place.
    TDatasetFeaturesVyn* before = FindFeaturesForDatasetClass(TChildDataSet::StaticClass());
    // Registers B for the class that already holds A. The slot for TSQLMemoryDataSet now holds a
    // new B object instead of A, and that is what the child's lookup reaches.
    RegisterDatasetFeaturesClass(TFeaturesB::StaticClass(), TSQLMemoryDataSet::StaticClass());
    TDatasetFeaturesVyn* after = FindFeaturesForDatasetClass(TChildDataSet::StaticClass());
    EXPECT_NE(after, before);
    EXPECT_EQ(after->ClassType(), TFeaturesB::StaticClass());
    // DatasetClass records the class the object was registered for (TSQLMemoryDataSet), not the
    // child that was looked up.
    EXPECT_EQ(after->DatasetClass, TSQLMemoryDataSet::StaticClass());
}

// The test registers none of the ADO classes itself; the library's own registrations supply these
// mappings.
TEST(DatasetFeaturesRegistry, ServesTheADOFamily) {
    EXPECT_EQ(FindFeaturesForDatasetClass(TADOQuery::StaticClass())->ClassType(),
              TADOSQLDatasetFeaturesVyn::StaticClass());
    EXPECT_EQ(FindFeaturesForDatasetClass(TADODataSet::StaticClass())->ClassType(),
              TADOCommandTextDatasetFeaturesVyn::StaticClass());
    // The static_cast assumes the command-text features derive from TSQLDatasetFeaturesVyn. They
    // read the statement from "CommandText" instead of "SQL", and they use Like in local filters.
    auto* commandText =
        static_cast<TSQLDatasetFeaturesVyn*>(FindFeaturesForDatasetClass(TADODataSet::StaticClass()));
    EXPECT_EQ(commandText->SQLTextProperty, "CommandText");
    EXPECT_TRUE(commandText->LocalFilterLike);
}

// The read and write helpers accept a plain string property or a string-list property, and refuse
// everything else.
TEST(DatasetTextProperty, ReadsAndWritesStringsAndLists) {
    TADODataSet ado(nullptr);
    AnsiString text;
    EXPECT_TRUE(WriteDatasetTextProperty(&ado, "CommandText", "SELECT 1"));
    // The property name is written in lower case here but still found, so lookup by name ignores
    // case.
    EXPECT_TRUE(ReadDatasetTextProperty(&ado, "commandtext", text));
    EXPECT_EQ(text, "SELECT 1");
    TSQLMemoryDataSet list(nullptr);
    // For a list property the text is split at line breaks: "SELECT *\nFROM t" becomes two
    // strings.
    EXPECT_TRUE(WriteDatasetTextProperty(&list, "SQL", "SELECT *\nFROM t"));
    EXPECT_EQ(list.SQL()->Count(), 2);
    // "Name2" is not a property of the dataset, so the read reports failure.
    EXPECT_FALSE(ReadDatasetTextProperty(&list, "Name2", text));
    // "Active" exists but is neither a string nor a list, so both read and write refuse it.
    EXPECT_FALSE(ReadDatasetTextProperty(&list, "Active", text));
    EXPECT_FALSE(WriteDatasetTextProperty(&list, "Active", "x"));
}

// Each server kind gets its own date literal syntax; the kind name matches without regard to case.
TEST(DateToSQLLiteral, WritesEachServerKind) {
    const TDateTime date = EncodeDate(2024, 3, 7);
    // ValueRestorer sets the global separator for this scope and puts the old value back when the
    // test ends; the ShortDateFormat one on the next line does the same.
    ValueRestorer<char> separator(DateSeparator, '-');
    ValueRestorer<AnsiString> format(ShortDateFormat, "yyyy-mm-dd");
    // The Access form is always #mm/dd/yyyy# with slashes, even though the global separator is
    // '-': 7 March 2024 gives #03/07/2024#.
    EXPECT_EQ(DateToSQLLiteral("msaccess", date), "#03/07/2024#");
    // Building the Access literal leaves the global separator as it found it.
    EXPECT_EQ(DateSeparator, '-');
    // Oracle gets TO_DATE, holding the date in the current short format and that format string.
    EXPECT_EQ(DateToSQLLiteral("ORACLE", date), "TO_DATE('2024-03-07','yyyy-mm-dd')");
    // Any other kind falls back to DateTimeToStr in single quotes.
    EXPECT_EQ(DateToSQLLiteral("MSSQL", date), "'" + DateTimeToStr(date) + "'");
}

// A grid over a dataset with a statement: 编号, 价格, 已返厂, 数量, 型号.
class StatementRewriteTest : public GridTest {
protected:
    // Column i of the grid shows field i: 0 编号, 1 价格, 2 已返厂, 3 数量, 4 型号. The statement's ORDER BY
    // positions are these indices plus one. Multi-sort marking lets two columns carry markers at
    // once.
    void SetUp() override {
        GridTest::SetUp();
        data_ = std::make_unique<TSQLMemoryDataSet>(nullptr);
        data_->SetName("Query1");
        for (const char* name : {"编号", "价格", "已返厂", "数量", "型号"}) data_->AddColumn(name, ftString, 10);
        data_->AddRow({"1", "2", "3", "4", "5"});
        data_->Open();
        source_->SetDataSet(data_.get());
        grid_ = NewGrid();
        grid_->SetDataSource(source_.get());
        for (const char* name : {"编号", "价格", "已返厂", "数量", "型号"}) grid_->Columns()->Add()->SetFieldName(name);
        grid_->SetOptionsVyn(grid_->OptionsVyn() + TDBGridVynOptions{dghAutoSortMarking, dghMultiSortMarking});
    }
    // Grids are cleared first, while the dataset they show still exists; the dataset goes next,
    // then the fixture.
    void TearDown() override {
        grids_.clear();
        data_.reset();
        GridTest::TearDown();
    }
    TColumnVyn* Column(int i) { return grid_->Columns()->Items(i); }
    // The statement's lines, each ended by "\n".
    AnsiString Statement() {
        AnsiString text;
        // Every line, including an empty one, gets a trailing "\n". An empty ORDER BY line
        // therefore shows up as "\n\n" at the end.
        for (int i = 0; i < data_->SQL()->Count(); ++i) text += data_->SQL()->Strings(i) + "\n";
        return text;
    }

    std::unique_ptr<TSQLMemoryDataSet> data_;
    TProbeGrid* grid_ = nullptr;
};

TEST_F(StatementRewriteTest, OrderByLine) {
    struct Case {
        const char* statement;
        bool marked;
        const char* expected;
    } cases[] = {
        {"SELECT *\nFROM t\nORDER BY 1\n", true, "SELECT *\nFROM t\nORDER BY 2 COLLATE ANSI_NOCASE, 5 COLLATE ANSI_NOCASE DESC\n"},
        {"SELECT *\norder by 1\n", true, "SELECT *\nORDER BY 2 COLLATE ANSI_NOCASE, 5 COLLATE ANSI_NOCASE DESC\n"},
        {"SELECT *\n ORDER BY 1\n", true, "SELECT *\n ORDER BY 1\nORDER BY 2 COLLATE ANSI_NOCASE, 5 COLLATE ANSI_NOCASE DESC\n"},
        {"SELECT *\nFROM t\n", true, "SELECT *\nFROM t\nORDER BY 2 COLLATE ANSI_NOCASE, 5 COLLATE ANSI_NOCASE DESC\n"},
        {"SELECT *\nORDER BY 1\n", false, "SELECT *\n\n"},
        {"SELECT *\n", false, "SELECT *\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        // Column 1 (价格, position 2) marked down comes out with no suffix, and column 4 (型号,
        // position 5) marked up comes out as DESC. That gives "ORDER BY 2 COLLATE ANSI_NOCASE, 5
        // COLLATE ANSI_NOCASE DESC".
        Column(1)->Title()->SetSortMarker(c.marked ? smDownVyn : smNoneVyn);
        Column(4)->Title()->SetSortMarker(c.marked ? smUpVyn : smNoneVyn);
        // Each case starts from an open dataset. The last argument below is true, and the dataset
        // must be active again afterwards.
        data_->Open();
        data_->SQL()->SetText(c.statement);
        // Only a line that begins with ORDER BY, in any case, is replaced. The indented " ORDER BY
        // 1" is not recognized, so a new line is appended. With no markers, the replaced or
        // appended line is empty.
        RewriteOrderByClause(grid_, data_.get(), false, "SQL", true);
        EXPECT_EQ(Statement(), c.expected);
        EXPECT_TRUE(data_->Active());
    }
    // Column 4 keeps smNoneVyn from the last case, so only 价格 takes part in this sort.
    data_->SQL()->SetText("SELECT *\n");
    Column(1)->Title()->SetSortMarker(smDownVyn);
    // With the third argument true the clause names fields ("价格") instead of positions. With the
    // last argument false the dataset is left closed.
    RewriteOrderByClause(grid_, data_.get(), true, "SQL", false);
    EXPECT_EQ(Statement(), "SELECT *\nORDER BY 价格 COLLATE ANSI_NOCASE\n");
    EXPECT_FALSE(data_->Active());
}

// The exceptions name the features class and the dataset's Name ("Query1"), or the dataset's class
// when the statement property is missing.
TEST_F(StatementRewriteTest, SQLSortingRefusesLocalModeAndNonSQLDatasets) {
    TSQLDatasetFeaturesVyn features;
    // Local sorting cannot be done by rewriting a statement, so the SQL back end raises before it
    // touches the dataset.
    grid_->SetSortLocal(true);
    try {
        features.ApplySorting(grid_, data_.get(), true);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "TSQLDatasetFeaturesVyn can not sort data in dataset \"Query1\" in local mode");
    }
    grid_->SetSortLocal(false);
    // The dataset has no "Statement" property, so it counts as not SQL based.
    features.SQLTextProperty = "Statement";
    try {
        features.ApplySorting(grid_, data_.get(), true);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "TSQLMemoryDataSet is not SQL based dataset");
    }
    // Neither refusal closed the dataset.
    EXPECT_TRUE(data_->Active());
    // A sender that is no grid is ignored.
    features.ApplySorting(data_.get(), data_.get(), true);
}

TEST_F(StatementRewriteTest, FilterMarkerLine) {
    data_->SQL()->SetText("SELECT *\nWHERE a = 1\n");
    RewriteFilterMarkerLine(grid_, nullptr, true, "SQL");
    EXPECT_EQ(Statement(), "SELECT *\nWHERE a = 1\n");

    data_->SQL()->SetText("SELECT * WHERE\n/*filter*/ old\n");
    RewriteFilterMarkerLine(grid_, nullptr, true, "SQL");
    EXPECT_EQ(Statement(), "SELECT * WHERE\n/*FILTER*/ (1=1)\n");

    TSTFilterExpressionVyn& quantity = Column(3)->STFilter()->Expression();
    // Two operators joined by OR become a parenthesized pair: ( 数量 > 1.5 OR 数量 < 5).
    quantity = {fokNumber, fopGreater, 1.5, fopOr, fopLess, 5.0};
    TSTFilterExpressionVyn& model = Column(4)->STFilter()->Expression();
    model = {fokString, fopNotIn, VarArrayOf({"A", "B"})};
    // The comma separator does not reach the SQL text, which keeps "1.5". Compare the local text,
    // where the same value is written "1,5".
    ValueRestorer<char> decimal(DecimalSeparator, ',');
    RewriteFilterMarkerLine(grid_, nullptr, true, "SQL");
    // Each column's condition is joined by AND, and the whole condition is wrapped in one pair of
    // parentheses.
    EXPECT_EQ(Statement(), "SELECT * WHERE\n/*FILTER*/ (( 数量 > 1.5 OR 数量 < 5) AND  型号 NOT IN ('A','B') )\n");
    EXPECT_EQ(DecimalSeparator, ',');
    EXPECT_TRUE(data_->Active());
}

// Local conditions put field names in brackets and write numbers with the current decimal
// separator.
TEST_F(StatementRewriteTest, LocalConditions) {
    ValueRestorer<char> decimal(DecimalSeparator, ',');
    struct Case {
        TSTFilterExpressionVyn expression;
        bool likeWords;
        const char* expected;
    } cases[] = {
        {{fokNumber, fopGreater, 1.0, fopOr, fopLess, 5.0}, false, "( [数量] > 1 OR [数量] < 5) "},
        {{fokNumber, fopGreater, 1.5, fopAnd, fopLessOrEqual, 5.0}, false, " [数量] > 1,5 AND [数量] <= 5 "},
        {{fokString, fopIn, VarArrayOf({"a", "b"})}, false, " ([数量] = 'a' OR [数量] = 'b') "},
        {{fokString, fopNotIn, VarArrayOf({"a", "b"})}, false, " NOT ([数量] = 'a' OR [数量] = 'b') "},
        {{fokString, fopEqual, "O'Neil"}, false, " [数量] = 'O''Neil' "},
        {{fokString, fopLike, "ab%"}, true, " [数量] Like 'ab%' "},
        {{fokString, fopNotLike, "ab%"}, false, " [数量] <> 'ab%' "},
        {{fokString, fopNull}, false, " [数量] IS NULL "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Column(3)->STFilter()->Expression() = c.expression;
        // The fourth argument is false and the fifth is each case's likeWords, the only flag that
        // differs between cases.
        EXPECT_EQ(BuildGridFilterText(grid_, LocalConditionText, nullptr, false, c.likeWords), c.expected);
    }
    // Column 3 still holds the IS NULL case from the loop, so two conditions are joined by AND.
    Column(4)->STFilter()->Expression() = {fokString, fopNotEqual, "x"};
    EXPECT_EQ(BuildGridFilterText(grid_, LocalConditionText, nullptr, false, false),
              " [数量] IS NULL AND  [型号] <> 'x' ");
}

TEST_F(StatementRewriteTest, SQLValuesAndOrigins) {
    ValueRestorer<char> separator(DateSeparator, '-');
    const Variant date = VarFromDateTime(EncodeDate(2024, 12, 1));
    // A string value is quoted, with its inner quote doubled.
    EXPECT_EQ(SQLValueText("it's", nullptr, nullptr), "'it''s'");
    // Passing ADODateLiteral as the date writer gives the #mm/dd/yyyy# form: 1 December 2024
    // becomes #12/01/2024#.
    EXPECT_EQ(SQLValueText(date, nullptr, ADODateLiteral), "#12/01/2024#");
    // A local date is VarToStr of the value in quotes.
    EXPECT_EQ(LocalValueText(date, nullptr, nullptr), "'" + VarToStr(date) + "'");
    // A field origin replaces the field name in SQL conditions, giving "t.qty".
    data_->FieldByName("数量")->SetOrigin("t.qty");
    Column(3)->STFilter()->Expression() = {fokNumber, fopEqual, 2.0};
    EXPECT_EQ(BuildColumnFilterText(Column(3), SQLConditionText, nullptr, true, false), " t.qty = 2");
    // The filter's own DataField wins over both the origin and the field name.
    Column(3)->STFilter()->SetDataField("qty2");
    EXPECT_EQ(BuildColumnFilterText(Column(3), SQLConditionText, nullptr, true, false), " qty2 = 2");
    // Without a field, no condition.
    data_->Close();
    EXPECT_EQ(BuildColumnFilterText(Column(3), SQLConditionText, nullptr, true, false), "");
}

TEST_F(StatementRewriteTest, DataServiceAsksItsHandlerOrTheBackEnd) {
    TDBGridVynDataService* service = DBGridVynDataService();
    ASSERT_NE(service, nullptr);
    int asked = 0;
    // The handler counts calls and checks that the grid itself arrives as the sender.
    service->SetOnApplySorting(TNotifyEvent([&](TObject* sender) {
        EXPECT_EQ(sender, grid_);
        ++asked;
    }));
    // Local mode makes the SQL back end raise, so the call can only pass if the handler is used in
    // its place.
    grid_->SetSortLocal(true);  // the SQL back end would raise
    // This replaces whatever the registry holds for TSQLMemoryDataSet, so the back end below is
    // the plain SQL one.
    RegisterDatasetFeaturesClass(TSQLDatasetFeaturesVyn::StaticClass(), TSQLMemoryDataSet::StaticClass());
    service->ApplySorting(grid_);
    EXPECT_EQ(asked, 1);
    // With no handler the service goes to the registered back end, which raises because of local
    // mode.
    service->SetOnApplySorting({});
    EXPECT_THROW(service->ApplySorting(grid_), Exception);
    // A grid with no data source has no dataset to look up, and the call returns without raising.
    grid_->SetDataSource(nullptr);
    service->ApplySorting(grid_);
}
