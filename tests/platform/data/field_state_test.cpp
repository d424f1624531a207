// A field's stored and edited values, its constraint texts, a blob field's
// whole-value loading and saving, and a dataset read again from storage.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "database_fixture.h"
#include "platform/data/database_errors.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/reportwhenidle.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"

namespace {

// Each test starts with three rows in 附件 and a query over them ordered by 编号, so the cursor begins
// on row 1: row 1 holds the three blob bytes 00 FF 01, row 2 a null blob, and row 3 the one byte
// 41.
class FieldStateTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        Exec("create table 附件 (编号 integer primary key, 名称 text, 数据 blob)");
        Exec("insert into 附件 values (1, '甲', X'00FF01')");
        Exec("insert into 附件 values (2, '乙', null)");
        Exec("insert into 附件 values (3, '丙', X'41')");
        query_ = Open("select * from 附件 order by 编号");
    }
    std::unique_ptr<TADOQuery> query_;
};

// OldValue keeps the stored record through the edit and only takes the edited text after Post.
// CurValue also still reads the stored text while NewValue carries the edit.
TEST_F(FieldStateTest, OldValueIsTheStoredRecordNewValueTheEdit) {
    TADOQuery* q = query_.get();
    TField* name = q->FieldByName("名称");
    EXPECT_EQ(VarToStr(name->OldValue()), "甲");
    q->Edit();
    name->SetNewValue("丁");
    EXPECT_EQ(VarToStr(name->OldValue()), "甲");
    EXPECT_EQ(VarToStr(name->CurValue()), "甲");
    EXPECT_EQ(VarToStr(name->NewValue()), "丁");
    q->Post();
    EXPECT_EQ(VarToStr(name->OldValue()), "丁");

    // An appended record has no stored counterpart, so OldValue stays null even after the field is
    // given a value.
    q->Append();
    EXPECT_TRUE(VarIsNull(name->OldValue()));
    name->SetAsString("戊");
    EXPECT_TRUE(VarIsNull(name->OldValue()));
    EXPECT_EQ(name->AsString(), "戊") << "reading the old value leaves the edit in place";
    q->Cancel();
}

// HasConstraints must turn on for any one of the three constraint texts by itself. Each text is
// cleared again before the next is tried, and the final check shows that an empty text counts as
// no constraint.
TEST_F(FieldStateTest, ConstraintTextsMakeHasConstraints) {
    TField* name = query_->FieldByName("名称");
    EXPECT_FALSE(name->HasConstraints());
    name->SetConstraintErrorMessage("名称不可为空");
    EXPECT_FALSE(name->HasConstraints()) << "a message alone constrains nothing";
    // A pointer to the setter is used, so the same set, check and clear runs once for each of the
    // three texts.
    for (auto set : {&TField::SetCustomConstraint, &TField::SetImportedConstraint, &TField::SetDefaultExpression}) {
        (name->*set)("x is not null");
        EXPECT_TRUE(name->HasConstraints());
        (name->*set)("");
    }
    EXPECT_FALSE(name->HasConstraints());
}

// Row 1's three bytes go out to a file and come back into row 2, whose null blob reads as size 0
// and unmodified. The database then holds the same bytes under 编号 2.
TEST_F(FieldStateTest, BlobLoadsAndSavesItsBytesThroughStreamsAndFiles) {
    TADOQuery* q = query_.get();
    auto* data = dynamic_cast<TBlobField*>(q->FieldByName("数据"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->BlobSize(), 3);
    const AnsiString path = dir_.file("blob.bin");
    data->SaveToFile(path);

    q->Next();
    EXPECT_EQ(data->BlobSize(), 0);
    EXPECT_FALSE(data->Modified());
    q->Edit();
    data->LoadFromFile(path);
    EXPECT_TRUE(data->Modified());
    q->Post();
    EXPECT_EQ(Scalar("select hex(数据) from 附件 where 编号=2"), "00FF01");

    TMemoryStream out;
    data->SaveToStream(&out);
    EXPECT_EQ(out.Size(), 3);
    // Loading from a file that does not exist raises, rather than leaving the blob empty.
    EXPECT_THROW(data->LoadFromFile(dir_.file("missing.bin")), Exception);
}

// The row inserted with 编号 0 sorts ahead of the current one. Refresh must therefore keep the
// record by its key and not by its position: 编号 2 stays current although it is now the third row
// of four.
TEST_F(FieldStateTest, RefreshReadsNewRowsAndKeepsTheCurrentRecord) {
    TADOQuery* q = query_.get();
    q->SetRecNo(2);
    Exec("update 附件 set 名称='新' where 编号=2");
    Exec("insert into 附件 values (0, '首', null)");
    int before = 0, after = 0;
    q->SetBeforeRefresh([&](TDataSet*) { ++before; });
    q->SetAfterRefresh([&](TDataSet*) { ++after; });
    q->Refresh();
    EXPECT_EQ(q->RecordCount(), 4);
    EXPECT_EQ(q->FieldByName("编号")->AsInteger(), 2);
    EXPECT_EQ(q->FieldByName("名称")->AsString(), "新");
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);

    // A pending edit is posted first; a vanished record leaves the position.
    q->Edit();
    q->FieldByName("名称")->SetAsString("改");
    // Refresh here has two jobs: post the pending edit to the table, and drop the row deleted
    // outside the query. That leaves three rows, with 编号 2 still current.
    Exec("delete from 附件 where 编号=3");
    q->Refresh();
    EXPECT_EQ(q->State(), dsBrowse);
    EXPECT_EQ(Scalar("select 名称 from 附件 where 编号=2"), "改");
    EXPECT_EQ(q->RecordCount(), 3);
    EXPECT_EQ(q->FieldByName("编号")->AsInteger(), 2);
}

// 标签 is a calculated field filled by OnCalcFields from 名称. With AutoCalcFields on, each assignment
// to 名称 reruns the calculation at once. Once it is off, the label keeps its old text until Resync
// recalculates it.
TEST_F(FieldStateTest, AutoCalcFieldsAndResyncDecideWhenCalculationsRun) {
    auto q = std::make_unique<TADOQuery>(nullptr);
    q->SetConnection(connection_.get());
    q->SQL()->Add("select 名称 from 附件 order by 编号");
    auto* name = new TStringField(q.get());
    name->SetFieldName("名称");
    name->SetDataSet(q.get());
    auto* label = new TStringField(q.get());
    label->SetFieldName("标签");
    label->SetFieldKind(fkCalculated);
    label->SetDataSet(q.get());
    q->SetOnCalcFields([](TDataSet* data) {
        data->FieldByName("标签")->SetAsString("<" + data->FieldByName("名称")->AsString() + ">");
    });
    q->Open();
    EXPECT_TRUE(q->AutoCalcFields());
    EXPECT_EQ(label->AsString(), "<甲>");
    q->Edit();
    name->SetAsString("乙");
    EXPECT_EQ(label->AsString(), "<乙>");
    q->SetAutoCalcFields(false);
    name->SetAsString("丙");
    EXPECT_EQ(label->AsString(), "<乙>");
    // Resync with an empty option set is enough to run the calculation again, giving <丙> from the
    // value set while automatic calculation was off.
    q->Resync({});
    EXPECT_EQ(label->AsString(), "<丙>");
    q->Cancel();
}

// Every field class's native bytes carry its value back unchanged; the
// record buffer lays the fields out with a flag byte before each.
TEST_F(FieldStateTest, NativeBuffersCarryEachFieldsValue) {
    // One column for each field class in the list below, so every native layout is read from a
    // real row.
    Exec("create table 类型 (编号 integer primary key, 短 integer, 无符号 integer, 实 real, 真 boolean, 文 text, "
         "日 datetime, 时 datetime, 刻 datetime, 大 bigint)");
    Exec("insert into 类型 values (1, -7, 65000, 2.5, 1, '甲乙', '2024-05-03', '1899-12-30 13:45:10', "
         "'2024-05-03 13:45:10', 5000000000)");
    auto q = std::make_unique<TADOQuery>(nullptr);
    q->SetConnection(connection_.get());
    q->SQL()->Add("select * from 类型");
    const auto add = [&](TField* field, const AnsiString& name) {
        field->SetFieldName(name);
        field->SetDataSet(q.get());
        return field;
    };
    // The order of this list is the order of the record buffer, and the offset loop below walks it
    // in the same order.
    std::vector<TField*> fields = {
        add(new TIntegerField(q.get()), "编号"), add(new TSmallintField(q.get()), "短"),
        add(new TWordField(q.get()), "无符号"),  add(new TFloatField(q.get()), "实"),
        add(new TBooleanField(q.get()), "真"),   add(new TStringField(q.get()), "文"),
        add(new TDateField(q.get()), "日"),      add(new TTimeField(q.get()), "时"),
        add(new TDateTimeField(q.get()), "刻"),  add(new TLargeintField(q.get()), "大")};
    // Index 5 is 文. Its size fixes the width of its slot, so the text and its terminating zero fit
    // inside it.
    fields[5]->SetSize(8);
    q->Open();
    int size = 0;
    for (TField* field : fields) {
        // Each field's data begins one byte after its flag byte. 编号 is at offset 1; if it takes 4
        // bytes, the next flag is at 5 and 短 begins at 6.
        EXPECT_EQ(field->Offset(), size + 1) << field->FieldName();
        size += 1 + field->DataSize();
    }
    EXPECT_EQ(q->RecordSize(), size);
    const std::string record = q->ActiveBuffer();
    ASSERT_EQ(record.size(), std::size_t(size));
    // The flag byte before 编号 reads 1, since this row holds a value there.
    EXPECT_EQ(record[0], '\1');
    const std::string text = std::string("甲乙") + '\0';
    EXPECT_EQ(record.substr(fields[5]->Offset(), text.size()), text);

    std::vector<char> copy(size);
    // GetCurrentRecord must copy exactly the bytes that ActiveBuffer exposes.
    EXPECT_TRUE(q->GetCurrentRecord(copy.data()));
    EXPECT_EQ(std::string(copy.data(), copy.size()), record);

    q->Edit();
    // For every class, the value taken out by GetData is cleared and then written back by SetData.
    // Once cleared, GetData reports no data, and after SetData the value reads as it did before.
    for (TField* field : fields) {
        const Variant before = field->AsVariant();
        std::vector<char> bytes(field->DataSize());
        ASSERT_TRUE(field->GetData(bytes.data())) << field->FieldName();
        field->Clear();
        EXPECT_FALSE(field->GetData(bytes.data()));
        field->SetData(bytes.data());
        EXPECT_EQ(VarToStr(field->AsVariant()), VarToStr(before)) << field->FieldName();
    }
    // Passing no buffer to SetData leaves the field null.
    fields[5]->SetData(nullptr);
    EXPECT_TRUE(fields[5]->IsNull());
    q->Cancel();
}

// Validate shows OnValidate the buffer's value and leaves the field's own.
TEST_F(FieldStateTest, ValidateShowsTheCandidateToOnValidate) {
    TField* name = query_->FieldByName("名称");
    AnsiString seen;
    name->SetOnValidate([&](TField* field) {
        seen = field->AsString();
        if (seen == "坏") DatabaseError("不可");
    });
    // The size is set before the buffer is made, so the buffer is DataSize bytes wide and has room
    // for the candidate text and its terminator.
    name->SetSize(20);
    std::vector<char> bytes(name->DataSize(), '\0');
    std::strcpy(bytes.data(), "乙");
    // Validate lets OnValidate read the candidate in the buffer as the field's value. Afterwards
    // the record still shows 甲.
    name->Validate(bytes.data());
    EXPECT_EQ(seen, "乙");
    EXPECT_EQ(name->AsString(), "甲");
    std::strcpy(bytes.data(), "坏");
    // A DatabaseError raised by the handler leaves Validate as EDatabaseError, and the stored
    // value is not touched.
    EXPECT_THROW(name->Validate(bytes.data()), EDatabaseError);
    EXPECT_EQ(name->AsString(), "甲");

    char translated[8] = {};
    // Translate with plain ASCII copies it over as it is and returns the number of characters, 3.
    EXPECT_EQ(query_->Translate("abc", translated, true), 3);
    EXPECT_STREQ(translated, "abc");
}

}  // namespace

// A stored value that is no date (a hand edit, an older copy) is shown as
// unreadable instead of raising from every paint that shows it; its error,
// which names the record, is kept to be reported once.
TEST_F(FieldStateTest, AValueThatCannotBeReadIsShownAsUnreadableAndReportedOnce) {
    // Month 13 and day 45 make row 1's date unreadable, while row 2 holds a valid date to compare
    // against after Next.
    Exec("create table 记录 (编号 text primary key, 日期 date)");
    Exec("insert into 记录 values ('0000000001', '2026-13-45')");
    Exec("insert into 记录 values ('0000000002', '2026-12-09')");
    const auto q = Open("select * from 记录 order by 编号");
    TField* date = q->FieldByName("日期");
    // The errors already kept are taken away with a handler that drops them, so only the errors
    // raised here are counted.
    TakeErrorsToReport([](const std::exception_ptr&) {});
    for (int repaint = 0; repaint < 3; ++repaint) EXPECT_EQ(date->DisplayText(), UnreadableFieldText);
    EXPECT_THROW(date->AsDateTime(), EFieldUnreadable) << "a read for a value still raises";
    std::vector<std::exception_ptr> kept;
    TakeErrorsToReport([&](const std::exception_ptr& e) { kept.push_back(e); });
    // Three repaints and one direct read all end in a single kept error.
    ASSERT_EQ(kept.size(), 1u) << "the same error is kept once";
    try {
        std::rethrow_exception(kept[0]);
    } catch (const EFieldUnreadable& e) {
        // Record names the key column and its value together, while Text keeps the raw stored
        // string.
        EXPECT_EQ(e.Record(), "编号 0000000001");
        EXPECT_EQ(e.Field(), "日期");
        EXPECT_EQ(e.Text(), "2026-13-45");
        EXPECT_EQ(e.Message(), "'2026-13-45' is not a valid date and time");
    }
    EXPECT_EQ(date->DisplayText(), UnreadableFieldText);
    // After the kept error has been taken, another repaint keeps no new one.
    TakeErrorsToReport([&](const std::exception_ptr& e) { kept.push_back(e); });
    EXPECT_EQ(kept.size(), 1u) << "nor kept again later";
    q->Next();
    EXPECT_EQ(date->DisplayText(), DateToStr(EncodeDate(2026, 12, 9)));
}

// Many records whose values cannot be read, each different: one error per
// opening of the query, counting them all, however many were shown.
TEST_F(FieldStateTest, UnreadableValuesOfManyRecordsAreReportedOncePerOpeningWithTheirCount) {
    // Records 1 to 30 hold dates written with dots in the day-first order, and the test relies on
    // each one being unreadable. Record 31 holds a date that reads.
    Exec("create table 记录 (编号 text primary key, 日期 date)");
    for (int day = 1; day <= 30; ++day)
        Exec("insert into 记录 values ('" + IntToStr(day) + "', '" + IntToStr(day) + ".12.2025')");
    Exec("insert into 记录 values ('31', '2026-12-09')");
    const auto q = Open("select * from 记录");
    TakeErrorsToReport([](const std::exception_ptr&) {});
    const auto showTheFirst = [&](int rows) {
        q->First();
        // Next runs after every row shown, so once n rows are shown the cursor sits on row n+1.
        for (int i = 0; i < rows; ++i, q->Next()) q->FieldByName("日期")->DisplayText();
    };
    const auto kept = [] {
        std::vector<int> records;
        TakeErrorsToReport([&](const std::exception_ptr& e) {
            try {
                std::rethrow_exception(e);
            } catch (const EFieldUnreadable& unreadable) {
                records.push_back(unreadable.Records());
            }
        });
        return records;
    };
    // Although only 19 records are shown, the single error counts all 30 unreadable ones in the
    // query.
    showTheFirst(19);
    EXPECT_EQ(kept(), std::vector<int>{30});
    showTheFirst(31);
    EXPECT_TRUE(kept().empty()) << "the rest of the same opening";
    q->Close();
    q->Open();
    showTheFirst(1);
    EXPECT_EQ(kept(), std::vector<int>{30}) << "a new opening is told again";
    // showTheFirst(1) leaves the cursor on the second row. Still finding it there shows that the
    // count walked the records without moving the cursor.
    EXPECT_EQ(q->RecNo(), 2) << "counting left the cursor where it was";

    // A text handler that fails on other records fails only where they are
    // shown, never in the count made while one record is painted.
    q->Close();
    q->Open();
    // This handler throws only when 编号 is 31. The count made while the current record is painted
    // must stay at 30 and not take up that failure.
    q->FieldByName("日期")->SetOnGetText([&](TField* field, AnsiString& text, bool) {
        if (field->DataSet()->FieldByName("编号")->AsString() == "31") throw EConvertError("handler");
        text = field->AsString();
    });
    EXPECT_EQ(q->FieldByName("日期")->DisplayText(), UnreadableFieldText);
    EXPECT_EQ(kept(), std::vector<int>{30});
}
