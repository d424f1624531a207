// The dataset over a query: cursor, bookmarks, sort, editing through the
// rowid, search, filter, calculated fields, blob streams and the data-link
// notifications.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "database_fixture.h"
#include "platform/data/datasource.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/applicationhandler.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"

namespace {

// Collects a column of the whole dataset in its current order.
std::vector<AnsiString> Column(TDataSet* data, const AnsiString& name) {
    // The saved bookmark lets the loop leave the cursor at Eof and still hand the caller back the
    // row it was on. The sort test checks the current row right after calling this.
    std::vector<AnsiString> values;
    const TBookmarkStr here = data->Bookmark();
    for (data->First(); !data->Eof(); data->Next()) values.push_back(data->FieldByName(name)->AsString());
    // An empty bookmark is not used for the return trip, so in that case the cursor stays at Eof
    // after the loop.
    if (!here.empty()) data->GotoBookmark(here);
    return values;
}

}  // namespace

// Each test starts with the same four orders and an open query over all of 流水记录, in the order the
// rows were inserted.
class QueryTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // Numbers, brands, customers, dates and prices chosen so that each
        // sort gives another order; two rows tie on the brand.
        InsertOrder("0000000001", "I1", "nokia", "张三", "2024-05-03", "300");
        InsertOrder("0000000002", "I2", "Apple", "李四", "2024-05-01", "25");
        InsertOrder("0000000003", "I3", "三星", "王五", "2024-04-30", "1000");
        InsertOrder("0000000004", "I4", "Nokia", "阿明", "2024-05-02", "7.5");
        // Order 0004 gets a null customer. The customer sort puts it first, and Locate matches it
        // with Null().
        Exec("update 流水记录 set 顾客姓名=null where 编号='0000000004'");
        // The query is opened after all inserts, so it reads all four rows.
        query_ = Open("select * from 流水记录");
    }
    // Held by pointer so a test can destroy the query early, as the close-handler and blob-stream
    // tests do.
    std::unique_ptr<TADOQuery> query_;
};

// A form that closes with its query open destroys the query, or the
// connection under it: a close handler that raises then (a report script's,
// say) is shown by the application, and the program goes on.
TEST_F(QueryTest, ACloseHandlerThatRaisesAsTheQueryOrItsConnectionGoesIsShownAndTheProgramGoesOn) {
    int shown = 0;
    // The global handler is saved and put back before the checks, because the counting lambda
    // captures a local by reference.
    const TNotifyEvent saved = ApplicationHandleException;
    ApplicationHandleException = TNotifyEvent([&shown](TObject*) { ++shown; });
    // The same raising handler is used twice: once as AfterClose, once as BeforeClose.
    const auto raising = TDataSetNotifyEvent([](TDataSet* dataSet) { DatabaseError("关闭后出错", dataSet); });
    query_->SetAfterClose(raising);
    // Destroying the open query closes it, so AfterClose raises and the application's handler
    // counts the first exception.
    query_.reset();
    // A second connection owned by this test can be destroyed while a query on it is still alive.
    auto other = std::make_unique<TADOConnection>(nullptr);
    other->SetLoginPrompt(false);
    other->SetConnectionString("Data Source=" + file_);
    other->SetConnected(true);
    // The query lives on the stack, so it outlives the connection reset below.
    TADOQuery query(nullptr);
    query.SetConnection(other.get());
    query.SQL()->Add("select * from 流水记录");
    query.Open();
    query.SetBeforeClose(raising);
    // Freeing the connection closes its query: BeforeClose raises, the handler counts the second
    // exception, and the query still ends inactive.
    other.reset();
    ApplicationHandleException = saved;
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(query.Active());
}

TEST_F(QueryTest, NavigationAndEndFlags) {
    TADOQuery* q = query_.get();
    EXPECT_EQ(q->RecordCount(), 4);
    EXPECT_TRUE(q->Bof());
    EXPECT_FALSE(q->Eof());
    EXPECT_EQ(q->RecNo(), 1);
    EXPECT_TRUE(q->IsSequenced());
    q->Last();
    EXPECT_TRUE(q->Eof());
    EXPECT_EQ(q->RecNo(), 4);
    q->First();
    // MoveBy returns the distance actually moved. From row 1 of 4, asking for 10 moves 3 and stops
    // at Eof.
    EXPECT_EQ(q->MoveBy(10), 3);
    EXPECT_TRUE(q->Eof());
    // From row 4 the full step back is possible, landing on row 2, so both end flags clear.
    EXPECT_EQ(q->MoveBy(-2), -2);
    EXPECT_FALSE(q->Eof());
    EXPECT_FALSE(q->Bof());
    // The first Prior reaches row 1. Only the second, which tries to go before it, sets Bof while
    // RecNo stays at 1.
    q->Prior();
    q->Prior();
    EXPECT_TRUE(q->Bof());
    EXPECT_EQ(q->RecNo(), 1);
    // RecNo counts from 1 in reading order, so 3 is order 0000000003.
    q->SetRecNo(3);
    EXPECT_EQ(q->FieldByName("编号")->AsString(), "0000000003");

    int rows = 0;
    for (q->First(); !q->Eof(); q->Next()) ++rows;
    EXPECT_EQ(rows, 4);

    // The condition is never true, so the result has the columns but no rows.
    auto empty = Open("select * from 流水记录 where 1=0");
    EXPECT_TRUE(empty->Bof());
    EXPECT_TRUE(empty->Eof());
    EXPECT_TRUE(empty->IsEmpty());
    // With no rows, RecNo is 0 and a field reads as an empty string instead of raising.
    EXPECT_EQ(empty->RecNo(), 0);
    EXPECT_EQ(empty->FieldByName("编号")->AsString(), "");
}

TEST_F(QueryTest, FieldsFollowTheDeclaredTypes) {
    // Each case pairs a column with the field type and field class the query must build for it.
    const struct {
        const char* name;
        TFieldType type;
        TClass cls;
    } cases[] = {
        {"编号", ftString, TStringField::StaticClass()},     {"价格", ftFloat, TFloatField::StaticClass()},
        {"已交付", ftBoolean, TBooleanField::StaticClass()}, {"接待日期", ftDateTime, TDateTimeField::StaticClass()},
    };
    for (const auto& c : cases) {
        TField* field = query_->FieldByName(c.name);
        EXPECT_EQ(field->DataType(), c.type) << c.name;
        EXPECT_EQ(field->ClassType(), c.cls) << c.name;
    }
    // No persistent fields were created before Open, so the fields came from the result's columns.
    EXPECT_TRUE(query_->DefaultFields());
    EXPECT_EQ(query_->FieldDefs()->Count(), 35);
    // FieldNo counts from 1 in column order, and 价格 is the eighth column.
    EXPECT_EQ(query_->FieldByName("价格")->FieldNo(), 8);
    EXPECT_EQ(query_->FieldByName("价格")->Origin(), "流水记录.价格");
    EXPECT_EQ(query_->FindField("不存在"), nullptr);
    // FindField returns nullptr for an unknown name, while FieldByName raises with the message
    // checked below.
    try {
        query_->FieldByName("不存在");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Field '不存在' not found");
    }
    TField* delivered = query_->FieldByName("已交付");
    EXPECT_EQ(delivered->AsString(), "False");
    EXPECT_EQ(VarType(delivered->Value()), varBoolean);
    // The stored date reads back as that day at midnight.
    EXPECT_EQ(query_->FieldByName("接待日期")->AsDateTime(), EncodeDate(2024, 5, 3));
    auto* price = dynamic_cast<TFloatField*>(query_->FieldByName("价格"));
    ASSERT_NE(price, nullptr);
    price->SetDisplayFormat("#,##0.00");
    // DisplayFormat changes only DisplayText, not AsString.
    EXPECT_EQ(price->AsString(), "300") << "AsString ignores the display format";
    EXPECT_EQ(price->DisplayText(), "300.00");
    EXPECT_EQ(price->Alignment(), taRightJustify);

    // Columns of an expression get their type from the value: max of text is a string, count an
    // integer, sum a float.
    auto expression = Open("select max(编号) as 最大编号, count(*) as n, sum(价格) as s from 流水记录");
    EXPECT_EQ(expression->FieldByName("最大编号")->DataType(), ftString);
    EXPECT_EQ(expression->FieldByName("n")->DataType(), ftInteger);
    EXPECT_EQ(expression->FieldByName("s")->DataType(), ftFloat);
    EXPECT_EQ(expression->FieldByName("n")->AsInteger(), 4);
}

TEST_F(QueryTest, FieldNamesInDisplayOrder) {
    // The "old" entry shows that GetFieldNames empties the list before filling it.
    auto names = std::unique_ptr<TStringList>(TStringList::Create());
    names->Add("old");
    auto query = Open("select 品牌, 编号 from 流水记录");
    query->GetFieldNames(names.get());
    EXPECT_EQ(names->Text(), "品牌\r\n编号\r\n");
    // Moving a field changes the order GetFieldNames reports, not only the order of the select.
    query->Fields()->Move(1, 0);
    query->GetFieldNames(names.get());
    EXPECT_EQ(names->Text(), "编号\r\n品牌\r\n");
    TADOQuery unopened(nullptr);
    // An unopened query has no fields, so the list is only cleared.
    unopened.GetFieldNames(names.get());
    EXPECT_EQ(names->Count(), 0);
}

TEST_F(QueryTest, SortOrdersInMemoryKeepsTheCurrentRowAndRestores) {
    TADOQuery* q = query_.get();
    // Captured before any sort, to compare with once the sort is cleared.
    const std::vector<AnsiString> original = Column(q, "编号");
    q->SetRecNo(2);  // order 0000000002

    q->SetSort("品牌");
    // ASCII case folded; Chinese after Latin in code-page order; ties keep
    // the order of reading.
    EXPECT_EQ(Column(q, "品牌"), (std::vector<AnsiString>{"Apple", "nokia", "Nokia", "三星"}));
    // The current row stays on 0002 through the sort. Apple sorts first, so RecNo becomes 1.
    EXPECT_EQ(q->FieldByName("编号")->AsString(), "0000000002");
    EXPECT_EQ(q->RecNo(), 1);

    q->SetSort("价格 DESC");
    // Prices compare as numbers: 1000 comes before 300 here, which text order would reverse.
    EXPECT_EQ(Column(q, "价格"), (std::vector<AnsiString>{"1000", "300", "25", "7.5"}));
    EXPECT_EQ(q->FieldByName("编号")->AsString(), "0000000002");

    // Dates ascending: 04-30 (0003), 05-01 (0002), 05-02 (0004), 05-03 (0001).
    q->SetSort("接待日期");
    EXPECT_EQ(Column(q, "编号"),
              (std::vector<AnsiString>{"0000000003", "0000000002", "0000000004", "0000000001"}));

    q->SetSort("顾客姓名");  // nulls first, then pinyin order
    EXPECT_EQ(Column(q, "顾客姓名"), (std::vector<AnsiString>{"", "李四", "王五", "张三"}));

    // 三星 sorts first, descending. nokia and Nokia tie on brand and are split by number descending
    // (0004, then 0001). Apple comes last.
    q->SetSort("品牌 DESC, 编号 DESC");
    EXPECT_EQ(Column(q, "编号"),
              (std::vector<AnsiString>{"0000000003", "0000000004", "0000000001", "0000000002"}));

    // A sort naming an unknown field raises EDatabaseError.
    EXPECT_THROW(q->SetSort("不存在"), EDatabaseError);
    // An empty sort string brings back the reading order and keeps the current row.
    q->SetSort("");
    EXPECT_EQ(Column(q, "编号"), original);
    EXPECT_EQ(q->FieldByName("编号")->AsString(), "0000000002");
    EXPECT_EQ(q->Sort(), "");
}

// A sort that takes the current row away from an end leaves it free to
// move towards that end.
TEST_F(QueryTest, AfterASortTheCurrentRowMovesEitherWay) {
    TADOQuery* q = query_.get();
    const struct {
        bool fromLast;
        const char* sort;
        int step;
        const char* reached;
    } cases[] = {
        {false, "品牌", -1, "0000000002"},  // 0001 (nokia) is second after Apple
        {true, "价格", +1, "0000000002"},   // 0004 (7.5) is first, 25 next
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sort);
        // Each case starts from the reading order, so First sets Bof and Last sets Eof before the
        // sort.
        q->SetSort("");
        c.fromLast ? q->Last() : q->First();
        // The sort moves that row off the end it was at, so both flags must be clear afterwards.
        q->SetSort(c.sort);
        EXPECT_FALSE(q->Bof());
        EXPECT_FALSE(q->Eof());
        // MoveBy returns the full step because a row lies in that direction.
        EXPECT_EQ(q->MoveBy(c.step), c.step);
        EXPECT_EQ(q->FieldByName("编号")->AsString(), c.reached);
    }
}

// A bookmark names a record, not a place: through a refresh after rows
// before it went, after its record was given another place in the order, and
// once its record is gone (even where a new record took its rowid) or the
// dataset was opened again, it names no record at all.
TEST_F(QueryTest, ABookmarkNamesItsRecordThroughARefreshOrNothing) {
    TADOQuery* q = query_.get();
    // Locate puts the cursor on the order, and the bookmark is taken from there. The check inside
    // confirms the order was found.
    const auto bookmarkOf = [&](const char* number) {
        EXPECT_TRUE(q->Locate("编号", Variant(AnsiString(number)), {}));
        return q->Bookmark();
    };
    // BookmarkValid is checked first, so a dead bookmark gives "nothing" instead of the exception
    // GotoBookmark raises.
    const auto named = [&](const TBookmarkStr& bookmark) -> AnsiString {
        if (!q->BookmarkValid(bookmark)) return "nothing";
        q->GotoBookmark(bookmark);
        return q->FieldByName("编号")->AsString();
    };
    const TBookmarkStr second = bookmarkOf("0000000002"), fourth = bookmarkOf("0000000004");
    // The row is deleted outside the query; only Refresh lets the query see the change.
    Exec("delete from 流水记录 where 编号='0000000001'");
    q->Refresh();
    EXPECT_EQ(named(second), "0000000002");
    EXPECT_EQ(named(fourth), "0000000004");
    q->SetSort("价格");
    // In price order 0004 (7.5) comes before 0002 (25), so comparing second with fourth is
    // positive.
    EXPECT_GT(q->CompareBookmarks(second, fourth), 0);  // 7.5 before 25

    // The last row goes and a new order is given its rowid.
    Exec("delete from 流水记录 where 编号='0000000004'");
    InsertOrder("0000000009", "I9", "华为", "赵六", "2024-05-09", "99");
    // The assert makes sure the new order really reuses rowid 4, which this case needs.
    ASSERT_EQ(Scalar("select rowid from 流水记录 where 编号='0000000009'"), "4");
    q->Refresh();
    // The bookmark for 0004 is dead even though rowid 4 now holds a record, so a bookmark does not
    // match on the rowid alone.
    EXPECT_EQ(named(fourth), "nothing");
    EXPECT_THROW(q->GotoBookmark(fourth), EDatabaseError);
    EXPECT_EQ(named(second), "0000000002");

    // After Close and Open, even a bookmark to a record that still exists names nothing.
    q->Close();
    q->Open();
    EXPECT_EQ(named(second), "nothing");
}

TEST_F(QueryTest, BookmarksCompareInTheSortedOrder) {
    TADOQuery* q = query_.get();
    q->First();
    const TBookmarkStr first = q->Bookmark();  // 0000000001, brand nokia
    q->Last();
    const TBookmarkStr last = q->Bookmark();   // 0000000004, brand Nokia
    // In reading order 0001 comes before 0004.
    EXPECT_LT(q->CompareBookmarks(first, last), 0);
    q->SetSort("价格");  // 7.5 (0004), 25, 300 (0001), 1000
    // Under the price sort 0004 is first and 0001 third, so the same pair now compares the other
    // way.
    EXPECT_GT(q->CompareBookmarks(first, last), 0);
    EXPECT_EQ(q->CompareBookmarks(first, first), 0);
    // An empty bookmark compares before any real one.
    EXPECT_LT(q->CompareBookmarks("", first), 0);
    EXPECT_TRUE(q->BookmarkValid(first));
    // Strings that did not come from Bookmark are not valid.
    EXPECT_FALSE(q->BookmarkValid("99"));
    EXPECT_FALSE(q->BookmarkValid("x"));

    q->GotoBookmark(first);
    EXPECT_EQ(q->FieldByName("编号")->AsString(), "0000000001");
    // 0001 is third in price order, so RecNo follows the sorted position.
    EXPECT_EQ(q->RecNo(), 3);
    // Deleting the record makes every bookmark to it invalid.
    q->Delete();
    EXPECT_FALSE(q->BookmarkValid(first));
    EXPECT_THROW(q->GotoBookmark(first), EDatabaseError);
}

TEST_F(QueryTest, EditPostAndDeleteWriteThroughTheRowid) {
    TADOQuery* q = query_.get();
    // A select * over one table can be modified, unlike the queries in the read-only test.
    ASSERT_TRUE(q->CanModify());
    q->SetRecNo(2);
    q->Edit();
    EXPECT_EQ(q->State(), dsEdit);
    // The apostrophe checks that a value containing a quote is stored exactly as typed.
    q->FieldByName("顾客姓名")->SetAsString("赵'六");
    EXPECT_TRUE(q->Modified());
    EXPECT_EQ(q->FieldByName("顾客姓名")->AsString(), "赵'六");
    q->Post();
    EXPECT_EQ(q->State(), dsBrowse);
    // Scalar runs a separate statement, so it sees only what Post wrote to the database.
    EXPECT_EQ(Scalar("select 顾客姓名 from 流水记录 where 编号='0000000002'"), "赵'六");

    q->Edit();
    q->FieldByName("顾客姓名")->SetAsString("取消");
    // Cancel drops the unposted value and shows the last posted one again.
    q->Cancel();
    EXPECT_EQ(q->FieldByName("顾客姓名")->AsString(), "赵'六");

    // After Delete the cursor moves to the next row, 0003, and both the dataset and the table drop
    // to three rows.
    q->Delete();
    EXPECT_EQ(q->RecordCount(), 3);
    EXPECT_EQ(q->FieldByName("编号")->AsString(), "0000000003");
    EXPECT_EQ(Count("流水记录"), 3);
    EXPECT_EQ(Open("select * from 流水记录 where 编号='0000000002'")->RecordCount(), 0);

    // Writing outside edit mode is refused.
    EXPECT_THROW(q->FieldByName("顾客姓名")->SetAsString("x"), EDatabaseError);
}

TEST_F(QueryTest, InsertAndAppendPostANewRowWithTheTableDefaults) {
    // 备用机库 has no rows here, as the count of 1 after the first post shows.
    auto spare = Open("select * from 备用机库");
    spare->Append();
    EXPECT_EQ(spare->State(), dsInsert);
    spare->FieldByName("串码")->SetAsString("S9");
    spare->FieldByName("品牌")->SetAsString("诺基亚");
    spare->Post();
    EXPECT_EQ(spare->RecordCount(), 1);
    EXPECT_FALSE(spare->FieldByName("领用")->IsNull()) << "the default is read back";
    EXPECT_FALSE(spare->FieldByName("领用")->AsBoolean());

    // Insert places the new row at the cursor, so after the post it is row 1.
    spare->Insert();
    spare->FieldByName("串码")->SetAsString("S1");
    spare->Post();
    EXPECT_EQ(spare->RecNo(), 1);
    EXPECT_EQ(Count("备用机库"), 2);

    // The posted row can be edited and deleted at once: it has its rowid.
    spare->Edit();
    spare->FieldByName("型号")->SetAsString("N2");
    spare->Post();
    EXPECT_EQ(Scalar("select 型号 from 备用机库 where 串码='S1'"), "N2");
    spare->Delete();
    EXPECT_EQ(Count("备用机库"), 1);

    // A failing insert leaves the dataset editing, with the database's message.
    spare->Append();
    spare->FieldByName("串码")->SetAsString("S9");
    EXPECT_THROW(spare->Post(), EDatabaseError);
    EXPECT_EQ(spare->State(), dsInsert);
    // Cancel drops the failed insert. Only S9 is left, since S1 was deleted above.
    spare->Cancel();
    EXPECT_EQ(spare->RecordCount(), 1);
}

TEST_F(QueryTest, JoinsAndExpressionsAreReadOnly) {
    for (const char* sql : {"select distinct 品牌 from 流水记录", "select max(编号) as 最大编号 from 流水记录",
                            "select a.编号, b.姓名 from 流水记录 a, 操作员 b where a.接待经手人=b.操作员",
                            "select 编号, 价格*2 as 双倍 from 流水记录"}) {
        // Each statement is a distinct, an aggregate, a join or a computed column. None may be
        // edited or deleted.
        auto q = Open(sql);
        EXPECT_FALSE(q->CanModify()) << sql;
        EXPECT_THROW(q->Edit(), EDatabaseError) << sql;
        EXPECT_THROW(q->Delete(), EDatabaseError) << sql;
    }
}

// A blob stream holds the field's bytes, zeros included; a string list
// takes the field as its text, and a target that cannot take a field says so.
TEST_F(QueryTest, BlobFieldsGiveStreamsAndStringLists) {
    // Two blob literals and an integer column. The expected bytes below show the embedded zero in
    // the first.
    auto q = Open("select X'610062' as 数据, X'41420D0A4344' as 备注, 1 as 数");
    std::unique_ptr<TStream> blob(q->CreateBlobStream(q->FieldByName("数据")));
    EXPECT_EQ(blob->Size(), 3);
    char bytes[3] = {};
    // ReadBuffer reads exactly the three bytes that Size reports.
    blob->ReadBuffer(bytes, 3);
    EXPECT_EQ(std::string(bytes, 3), std::string("a\0b", 3));

    std::unique_ptr<TStringList> lines(TStringList::Create());
    // Assigning the field splits its text at the line break, giving two lines with "AB" first.
    lines->Assign(q->FieldByName("备注"));
    EXPECT_EQ(lines->Count(), 2);
    EXPECT_EQ(lines->Strings(0), "AB");
    // An integer field cannot be assigned to a string list, and Assign raises EConvertError.
    EXPECT_THROW(lines->Assign(q->FieldByName("数")), EConvertError);
}

// A writing blob stream puts its bytes into the field of the record being
// edited when it is freed, once however many pieces were written: a post
// stores them, a cancel drops them; bmWrite starts empty, bmReadWrite from
// the value; a reading stream writes nothing.
TEST_F(QueryTest, BlobStreamsWriteTheFieldOfTheRecordBeingEdited) {
    TADOQuery* q = query_.get();
    TField* note = q->FieldByName("接待备注");
    // Reads row 0001 through a fresh query, so only posted values show.
    const auto stored = [&] { return Open("select 接待备注 from 流水记录 where 编号='0000000001'")->Fields()->Fields(0)->AsString(); };
    // A writing stream may be made only while the record is being edited.
    EXPECT_THROW(std::unique_ptr<TStream>(q->CreateBlobStream(note, bmWrite)), EDatabaseError);

    q->Edit();
    {
        // bmWrite starts empty even though the field has a value.
        std::unique_ptr<TStream> blob(q->CreateBlobStream(note, bmWrite));
        EXPECT_EQ(blob->Size(), 0);
        blob->WriteBuffer("glass", 5);
    }
    // The stream was freed at the end of the block, so the field already holds "glass" when Post
    // runs.
    q->Post();
    EXPECT_EQ(stored(), "glass");

    q->Edit();
    {
        std::unique_ptr<TStream> blob(q->CreateBlobStream(note, bmReadWrite));
        EXPECT_EQ(blob->Size(), 5);
        // Seeking to the end makes the writes below append to the value read in.
        blob->Seek(0, soEnd);
        int changes = 0;
        // The counter is hooked up after the stream is made, so it counts only the change made
        // when the stream is freed.
        note->SetOnChange(TFieldNotifyEvent([&](TField*) { ++changes; }));
        for (const char* piece : {" cr", "ack", "ed"}) blob->WriteBuffer(piece, Integer(std::strlen(piece)));
        // Three writes have gone in, but the field keeps its old value until the stream is freed.
        EXPECT_EQ(note->AsString(), "glass");
        blob.reset();
        EXPECT_EQ(changes, 1);
        // The handler is removed because it captures a local that goes out of scope.
        note->SetOnChange(TFieldNotifyEvent());
        EXPECT_EQ(note->AsString(), "glass cracked");
    }
    q->Post();
    EXPECT_EQ(stored(), "glass cracked");

    q->Edit();
    // The temporary stream is freed at the end of this statement, so its byte reaches the field
    // before Cancel drops it.
    std::unique_ptr<TStream>(q->CreateBlobStream(note, bmWrite))->WriteBuffer("x", 1);
    q->Cancel();
    EXPECT_EQ(stored(), "glass cracked");

    // A reading stream is allowed in browse state.
    std::unique_ptr<TStream> reading(q->CreateBlobStream(note, bmRead));
    // Write reports 0 bytes written, and WriteBuffer turns that into EWriteError. The field stays
    // as it was.
    EXPECT_EQ(reading->Write("y", 1), 0);
    EXPECT_THROW(reading->WriteBuffer("y", 1), EWriteError);
    EXPECT_EQ(note->AsString(), "glass cracked");
}

// A script may free the query before a stream it made: the stream then
// keeps what was written to itself, and the record stays as it was stored.
TEST_F(QueryTest, ABlobStreamOutlivesItsQuery) {
    query_->Edit();
    std::unique_ptr<TStream> blob(query_->CreateBlobStream(query_->FieldByName("接待备注"), bmWrite));
    blob->WriteBuffer("lost", 4);
    // The query is destroyed while still editing, and only then is the stream freed.
    query_.reset();
    blob.reset();
    auto q = Open("select 接待备注 from 流水记录 where 编号='0000000001'");
    // The edit was never posted, so the stored note is not the written text.
    EXPECT_NE(q->Fields()->Fields(0)->AsString(), "lost");
}

TEST_F(QueryTest, LocateLookupFilterAndCalculatedFields) {
    TADOQuery* q = query_.get();
    // loCaseInsensitive lets NOKIA match the first row, nokia, in reading order.
    EXPECT_TRUE(q->Locate("品牌", Variant("NOKIA"), {loCaseInsensitive}));
    EXPECT_EQ(q->FieldByName("编号")->AsString(), "0000000001");
    // Several key fields are joined by semicolons and their values passed as an array. Null
    // matches the null customer of 0004, and "Nokia" matches in exact case.
    EXPECT_TRUE(q->Locate("品牌;顾客姓名", VarArrayOf({Variant("Nokia"), Null()}), {}));
    EXPECT_EQ(q->FieldByName("编号")->AsString(), "0000000004");
    // loPartialKey matches a prefix: 王 finds 王五.
    EXPECT_TRUE(q->Locate("顾客姓名", Variant("王"), {loPartialKey}));
    EXPECT_EQ(q->FieldByName("编号")->AsString(), "0000000003");
    // An integer value matches the float price 25.
    EXPECT_TRUE(q->Locate("价格", Variant(25), {}));
    EXPECT_EQ(q->FieldByName("编号")->AsString(), "0000000002");
    EXPECT_FALSE(q->Locate("品牌", Variant("摩托罗拉"), {}));
    EXPECT_EQ(q->FieldByName("编号")->AsString(), "0000000002") << "a failed search leaves the cursor";

    EXPECT_EQ(VarToStr(q->Lookup("编号", Variant("0000000003"), "顾客姓名")), "王五");
    // No match gives Null.
    EXPECT_TRUE(VarIsNull(q->Lookup("编号", Variant("x"), "顾客姓名")));
    EXPECT_EQ(q->FieldByName("编号")->AsString(), "0000000002");

    q->SetOnFilterRecord(TFilterRecordEvent([](TDataSet* data, bool& accept) {
        accept = data->FieldByName("价格")->AsFloat() >= 100;
    }));
    q->SetFiltered(true);
    // Only prices of at least 100 pass: 300 (0001) and 1000 (0003).
    EXPECT_EQ(Column(q, "编号"), (std::vector<AnsiString>{"0000000001", "0000000003"}));
    q->SetFiltered(false);
    // With the filter off all four rows count again.
    EXPECT_EQ(q->RecordCount(), 4);

    // Fields created before Open become the query's fields, so DefaultFields is false.
    auto withCalc = std::make_unique<TADOQuery>(nullptr);
    withCalc->SetConnection(connection_.get());
    withCalc->SQL()->Add("select 编号, 价格, 接待经手人 from 流水记录");
    auto operators = Open("select * from 操作员");
    auto* number = new TStringField(withCalc.get());
    number->SetFieldName("编号");
    number->SetDataSet(withCalc.get());
    auto* price = new TFloatField(withCalc.get());
    price->SetFieldName("价格");
    price->SetDataSet(withCalc.get());
    // A calculated field has no column. OnCalcFields fills it for each record.
    auto* doubled = new TFloatField(withCalc.get());
    doubled->SetFieldName("双倍");
    doubled->SetFieldKind(fkCalculated);
    doubled->SetDataSet(withCalc.get());
    auto* clerk = new TStringField(withCalc.get());
    clerk->SetFieldName("接待经手人");
    clerk->SetDataSet(withCalc.get());
    // The lookup field matches 接待经手人 against 操作员 in the operators query and shows that row's 姓名.
    auto* clerkName = new TStringField(withCalc.get());
    clerkName->SetFieldName("经手人姓名");
    clerkName->SetFieldKind(fkLookup);
    clerkName->SetLookupDataSet(operators.get());
    clerkName->SetKeyFields("接待经手人");
    clerkName->SetLookupKeyFields("操作员");
    clerkName->SetLookupResultField("姓名");
    clerkName->SetDataSet(withCalc.get());
    withCalc->SetOnCalcFields(TDataSetNotifyEvent([](TDataSet* data) {
        data->FieldByName("双倍")->SetAsFloat(data->FieldByName("价格")->AsFloat() * 2);
    }));
    withCalc->Open();
    EXPECT_FALSE(withCalc->DefaultFields());
    // Three data fields, one calculated and one lookup.
    EXPECT_EQ(withCalc->FieldCount(), 5);
    EXPECT_EQ(withCalc->FieldByName("经手人姓名")->AsString(), "系统管理员");
    // The first row's price 300 doubles to 600. The last row's 7.5 gives 15.
    EXPECT_EQ(withCalc->FieldByName("双倍")->AsFloat(), 600);
    withCalc->Last();
    EXPECT_EQ(withCalc->FieldByName("双倍")->AsFloat(), 15);
    withCalc->Edit();
    withCalc->FieldByName("价格")->SetAsFloat(10);
    // Setting the price while editing runs the calculation again with the edited value.
    EXPECT_EQ(withCalc->FieldByName("双倍")->AsFloat(), 20) << "calculated from the edited values";
    withCalc->Cancel();
    EXPECT_EQ(withCalc->FieldByName("双倍")->AsFloat(), 15);
    EXPECT_EQ(VarToStr(withCalc->FieldValues("编号")), "0000000004");
}

namespace {

// Records every notification a link receives.
class RecordingLink : public TDataLink {
public:
    // Kept in arrival order. The test's take() empties it between checks.
    std::vector<AnsiString> events;

protected:
    void ActiveChanged() override { events.push_back(Active() ? "ActiveChanged(on)" : "ActiveChanged(off)"); }
    void DataSetChanged() override { events.push_back("DataSetChanged"); }
    void DataSetScrolled(int distance) override { events.push_back("DataSetScrolled(" + IntToStr(distance) + ")"); }
    // A nil field stands for a change to the whole record.
    void RecordChanged(TField* field) override {
        events.push_back("RecordChanged(" + (field ? field->FieldName() : AnsiString("nil")) + ")");
    }
    void EditingChanged() override { events.push_back(Editing() ? "EditingChanged(on)" : "EditingChanged(off)"); }
    void UpdateData() override { events.push_back("UpdateData"); }
    void CheckBrowseMode() override { events.push_back("CheckBrowseMode"); }
    void LayoutChanged() override { events.push_back("LayoutChanged"); }
};

}  // namespace

TEST_F(QueryTest, DataLinksHearTheDatasetInThePlatformsOrder) {
    TADOQuery* q = query_.get();
    // Closed first so the link hears the open.
    q->Close();
    auto source = std::make_unique<TDataSource>(nullptr);
    source->SetDataSet(q);
    RecordingLink link;
    // A window of two records, so RecordCount below is 2 and ActiveRecord ranges over 0 and 1.
    link.SetBufferCount(2);
    link.SetDataSource(source.get());
    std::vector<AnsiString> sourceEvents;
    source->SetOnStateChange(TNotifyEvent([&](TObject*) { sourceEvents.push_back("StateChange"); }));
    source->SetOnDataChange(TDataChangeEvent([&](TObject*, TField* field) {
        sourceEvents.push_back(field ? "DataChange(" + field->FieldName() + ")" : AnsiString("DataChange"));
    }));

    // Swapping the list out means each check sees only the events since the previous one.
    auto take = [&] {
        std::vector<AnsiString> events;
        events.swap(link.events);
        return events;
    };
    using Events = std::vector<AnsiString>;

    q->Open();
    EXPECT_EQ(take(), (Events{"ActiveChanged(on)"}));
    EXPECT_EQ(sourceEvents, (Events{"StateChange", "DataChange"}));
    EXPECT_EQ(link.RecordCount(), 2);

    q->Next();
    // The first Next moves within the window from slot 0 to slot 1, so the window scrolls by 0.
    EXPECT_EQ(take(), (Events{"CheckBrowseMode", "DataSetScrolled(0)"}));
    EXPECT_EQ(link.ActiveRecord(), 1);
    q->Next();
    // The second Next goes past the window, which scrolls by 1 while the active slot stays at 1.
    EXPECT_EQ(take(), (Events{"CheckBrowseMode", "DataSetScrolled(1)"}));
    EXPECT_EQ(link.ActiveRecord(), 1);

    // The link reads any row of its window by switching the active record.
    const TBookmarkStr current = q->Bookmark();
    // The window now holds rows 2 and 3. Slot 0 shows 0002 and moves the record the dataset reads,
    // not the cursor.
    link.SetActiveRecord(0);
    EXPECT_EQ(q->FieldByName("编号")->AsString(), "0000000002");
    EXPECT_LT(q->CompareBookmarks(q->Bookmark(), current), 0);  // the row read, not the cursor's
    link.SetActiveRecord(1);
    EXPECT_EQ(q->FieldByName("编号")->AsString(), "0000000003");
    // Going back to slot 1 gives the cursor's bookmark again.
    EXPECT_EQ(q->Bookmark(), current);

    q->Edit();
    // Edit asks links to check browse mode, then reports editing and a whole-record change.
    EXPECT_EQ(take(), (Events{"CheckBrowseMode", "EditingChanged(on)", "RecordChanged(nil)"}));
    q->FieldByName("品牌")->SetAsString("LG");
    EXPECT_EQ(take(), (Events{"RecordChanged(品牌)"}));
    q->Post();
    // Post first asks links for their held data (UpdateData), then leaves edit mode and reports
    // the dataset as changed.
    EXPECT_EQ(take(), (Events{"UpdateData", "CheckBrowseMode", "EditingChanged(off)", "DataSetChanged"}));

    q->SetSort("编号 DESC");
    EXPECT_EQ(take(), (Events{"CheckBrowseMode", "DataSetChanged"}));

    q->DisableControls();
    EXPECT_TRUE(q->ControlsDisabled());
    // While controls are disabled, moving sends nothing. EnableControls then sends a single
    // DataSetChanged.
    q->First();
    q->Next();
    EXPECT_TRUE(take().empty());
    q->EnableControls();
    EXPECT_EQ(take(), (Events{"DataSetChanged"}));

    q->Close();
    EXPECT_EQ(take(), (Events{"ActiveChanged(off)"}));
    link.SetDataSource(nullptr);
}

namespace {

// A control's link holding text the user typed and not yet gave the field,
// as an editor does until it is left.
class HoldingLink : public TDataLink {
public:
    AnsiString held;

protected:
    void UpdateData() override {
        // With nothing typed the field is left alone. Otherwise held is emptied as it is written,
        // so a second call adds nothing.
        if (held.empty()) return;
        DataSet()->FieldByName("品牌")->SetAsString(std::exchange(held, AnsiString()));
    }
};

}  // namespace

// Every road that reads the dataset again or moves it, in code and under
// DisableControls as a tool button's code runs, posts what a control holds
// first; a post that fails raises and the edit stays.
TEST_F(QueryTest, AClosedRefreshedOrMovedDatasetPostsWhatItsControlsHold) {
    TADOQuery* q = query_.get();
    auto source = std::make_unique<TDataSource>(nullptr);
    source->SetDataSet(q);
    HoldingLink link;
    link.SetDataSource(source.get());
    // Reads the stored brand of 0001, the row each road edits.
    const auto brand = [&] { return Scalar("select 品牌 from 流水记录 where 编号='0000000001'"); };
    const struct {
        const char* road;
        std::function<void()> run;
    } roads[] = {
        {"Close", [&] { q->Close(), q->Open(); }},
        {"Refresh", [&] { q->Refresh(); }},
        {"Locate under DisableControls",
         [&] { q->DisableControls(), q->Locate("编号", Variant("0000000003"), {}), q->EnableControls(); }},
        {"Next under DisableControls", [&] { q->DisableControls(), q->Next(), q->EnableControls(); }},
    };
    // A fresh number each road, so a value left by an earlier road cannot pass the check.
    int typed = 0;
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        q->First();
        q->Edit();
        // The text sits only in the link. It reaches the database only if the road makes the
        // dataset call UpdateData and post.
        link.held = "牌" + IntToStr(++typed);
        road.run();
        EXPECT_EQ(brand(), "牌" + IntToStr(typed));
        EXPECT_EQ(q->State(), dsBrowse);
    }
    // A post the dataset refuses leaves it open and editing, the text in the field.
    q->First();
    // BeforePost raises, so every post from here on is refused.
    q->SetBeforePost(TDataSetNotifyEvent([](TDataSet*) { throw EDatabaseError("refused"); }));
    q->Edit();
    link.held = "不存";
    // Close raises the refusal and leaves the query open.
    EXPECT_THROW(q->Close(), EDatabaseError);
    EXPECT_TRUE(q->Active());
    EXPECT_EQ(q->State(), dsEdit);
    // UpdateData ran, so the text is in the field even though the post failed. The stored brand is
    // still the last road's.
    EXPECT_EQ(q->FieldByName("品牌")->AsString(), "不存");
    EXPECT_EQ(brand(), "牌" + IntToStr(typed));
    // Cancel ends the edit, so the Close after it has nothing to post.
    q->Cancel();
    q->Close();
    EXPECT_FALSE(q->Active());
    link.SetDataSource(nullptr);
}

TEST_F(QueryTest, DatasetEventsCanBeReadReplacedAndChained) {
    TADOQuery* q = query_.get();
    std::vector<AnsiString> calls;
    q->SetAfterScroll(TDataSetNotifyEvent([&](TDataSet*) { calls.push_back("first"); }));
    // The getter returns the current handler. It is captured by value so the new handler can call
    // it first.
    const TDataSetNotifyEvent previous = q->AfterScroll();
    q->SetAfterScroll(TDataSetNotifyEvent([&, previous](TDataSet* data) {
        previous(data);
        calls.push_back("second");
    }));
    // One scroll runs the chain once: the old handler, then the new one.
    q->Next();
    EXPECT_EQ(calls, (std::vector<AnsiString>{"first", "second"}));

    std::vector<AnsiString> order;
    q->SetBeforePost(TDataSetNotifyEvent([&](TDataSet*) { order.push_back("BeforePost"); }));
    q->SetAfterPost(TDataSetNotifyEvent([&](TDataSet*) { order.push_back("AfterPost"); }));
    q->SetBeforeEdit(TDataSetNotifyEvent([&](TDataSet*) { order.push_back("BeforeEdit"); }));
    q->SetAfterEdit(TDataSetNotifyEvent([&](TDataSet*) { order.push_back("AfterEdit"); }));
    q->Edit();
    q->FieldByName("电话")->SetAsString("1");
    q->Post();
    // Before and after events come in pairs around Edit and Post.
    EXPECT_EQ(order, (std::vector<AnsiString>{"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"}));
}

TEST_F(QueryTest, PublishedPropertiesServeLookUpsByName) {
    EXPECT_EQ(query_->ClassName(), "TADOQuery");
    EXPECT_TRUE(query_->InheritsFrom(TCustomADODataSet::StaticClass()));
    EXPECT_TRUE(IsPublishedProp(query_.get(), "SQL"));
    EXPECT_TRUE(IsPublishedProp(query_.get(), "Connection"));
    EXPECT_FALSE(IsPublishedProp(query_.get(), "CommandText"));
    auto* sql = dynamic_cast<TStrings*>(GetObjectProp(query_.get(), "SQL"));
    ASSERT_NE(sql, nullptr);
    // The published SQL list holds the fixture's statement followed by CRLF.
    EXPECT_EQ(sql->Text(), "select * from 流水记录\r\n");

    auto source = std::make_unique<TDataSource>(nullptr);
    // Setting the published DataSet property by name has the same effect as the setter.
    SetObjectProp(source.get(), "DataSet", query_.get());
    EXPECT_EQ(source->DataSet(), query_.get());
    EXPECT_EQ(GetObjectProp(source.get(), "DataSet"), query_.get());
    EXPECT_TRUE(IsPublishedProp(TADODataSet::StaticClass(), "CommandText"));
    // An enumerated property reads back as its name.
    EXPECT_EQ(GetEnumProp(query_->FieldByName("价格"), "Alignment"), "taRightJustify");
}

TEST(DataEnumerations, KeepThePlatformsOrdinalsAndNames) {
    // These ordinals are pinned to fixed numbers. The last two checks map between names and values
    // in both directions.
    EXPECT_EQ(ftBoolean, 5);
    EXPECT_EQ(ftDateTime, 11);
    EXPECT_EQ(ftMemo, 16);
    EXPECT_EQ(ftWideString, 24);
    EXPECT_EQ(ftFMTBcd, 37);
    EXPECT_EQ(dsInsert, 3);
    EXPECT_EQ(dsCalcFields, 5);
    EXPECT_EQ(dsOpening, 12);
    EXPECT_EQ(deDisabledStateChange, 14);
    EXPECT_EQ(GetEnumName(EnumTypeInfo(ftBoolean), ftBoolean), "ftBoolean");
    EXPECT_EQ(GetEnumValue(EnumTypeInfo(dsBrowse), "dsSetKey"), dsSetKey);
}
