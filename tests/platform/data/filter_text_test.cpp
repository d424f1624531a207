// An ADO dataset's Filter text while Filtered is set: the recordset filter
// language compared by field type, the rows and the links following, and a
// text that does not read leaving the rows as they were.
#include <gtest/gtest.h>

#include "database_fixture.h"
#include "platform/data/datasource.h"
#include "platform/data/filter_text.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/valuerestorer.h"

namespace {

// Row 4 has its customer name set to null so that IS NULL has something to find. Filtering is
// switched on before any text is given, so each SetFilter takes effect at once.
class FilterTextTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        InsertOrder("0000000001", "I1", "nokia", "张三", "2024-05-03", "300");
        InsertOrder("0000000002", "I2", "Apple", "李四", "2024-05-01", "25");
        InsertOrder("0000000003", "I3", "三星", "O'Neil", "2024-04-30", "1000");
        InsertOrder("0000000004", "I4", "Nokia", "阿明", "2024-05-02", "7.5");
        Exec("update 流水记录 set 顾客姓名=null where 编号='0000000004'");
        query_ = Open("select * from 流水记录");
        query_->SetFiltered(true);
    }
    // The numbers of the rows a filter lets through, in order.
    AnsiString Rows(const AnsiString& filter) {
        query_->SetFilter(filter);
        AnsiString rows;
        for (query_->First(); !query_->Eof(); query_->Next())
            rows += query_->FieldByName("编号")->AsString().substr(9);
        return rows;
    }
    std::unique_ptr<TADOQuery> query_;
};

TEST_F(FilterTextTest, ConditionsCompareByTheFieldsType) {
    // The separators and the date format are fixed for this test and restored afterwards, so the
    // number and date literals read the same on any machine.
    ValueRestorer<char> decimal(DecimalSeparator, '.');
    ValueRestorer<char> dateSeparator(DateSeparator, '-');
    ValueRestorer<AnsiString> dateFormat(ShortDateFormat, "yyyy-mm-dd");
    struct Case {
        const char* filter;
        const char* rows;
    };
    // Rows are listed by number: > 25 lets through 300 and 1000, giving 13. Text equality ignores
    // letter case, so 'NOKIA' finds rows 1 and 4. A doubled quote stands for one quote. Conditions
    // on constants alone take part like any other, so 'a' = 'A' holds and lets every row through.
    for (const Case& c : {Case{"", "1234"},
                          Case{" [价格] > 25", "13"},
                          Case{" [价格] > 7.5 AND [价格] < 1000", "12"},
                          Case{"([价格] < 10 OR [价格] >= 1000)", "34"},
                          Case{" [品牌] = 'NOKIA'", "14"},
                          Case{" [品牌] <> 'nokia'", "23"},
                          Case{" [品牌] Like 'no%'", "14"},
                          Case{" [品牌] Not Like '*a'", "23"},
                          Case{" [顾客姓名] = 'O''Neil'", "3"},
                          Case{" [顾客姓名] IS NULL", "4"},
                          Case{" [顾客姓名] IS NOT NULL", "123"},
                          Case{" NOT ( [品牌] = 'Apple' OR [品牌] = '三星')", "14"},
                          Case{" [接待日期] >= '2024-05-02'", "14"},
                          Case{"价格 <= 25", "24"},
                          Case{"1=1", "1234"},
                          Case{"1=2", ""},
                          Case{" 2 > 1.5 AND [价格] > 25", "13"},
                          Case{"'a' = 'A' OR [价格] > 25", "1234"},
                          Case{"'ab' <> 'ab' OR [价格] > 25", "13"}})
        EXPECT_EQ(Rows(c.filter), c.rows) << c.filter;
}

// Characters whose second bytes are one ASCII letter in either case:
// 亂 81 79 and 乊 81 59, 並 81 4B and 乲 81 6B, 時 95 72 and 昍 95 52,
// 說 D5 66 and 誇 D5 46.
struct LookAlike {
    // Each pair is shared by the filter test and the FilterLike test below.
    const char* character;
    const char* other;
};
constexpr LookAlike kLookAlikes[] = {{"亂", "乊"}, {"並", "乲"}, {"時", "昍"}, {"說", "誇"}};

TEST_F(FilterTextTest, ATextConditionFindsAChineseCharacterAndNotItsLookAlike) {
    int number = 5;
    for (const LookAlike& pair : kLookAlikes) {
        // The pairs fill rows 5 to 12: each character gets an odd number and its look-alike the
        // even number after it.
        InsertOrder("000000000" + IntToStr(number++), "I", pair.character, "", "2024-05-04", "1");
        InsertOrder("000000000" + IntToStr(number++), "I", pair.other, "", "2024-05-04", "1");
    }
    // The query is opened again so it reads the rows just inserted.
    query_ = Open("select * from 流水记录");
    query_->SetFiltered(true);
    number = 5;
    for (const LookAlike& pair : kLookAlikes) {
        const AnsiString row = IntToStr(number);
        // A Like with no wildcard, one with wildcards on both sides, and a plain equality must
        // each let through only the character's own row.
        EXPECT_EQ(Rows(AnsiString(" [品牌] Like '") + pair.character + "'"), row) << pair.character;
        EXPECT_EQ(Rows(AnsiString(" [品牌] Like '%") + pair.character + "%'"), row) << pair.character;
        EXPECT_EQ(Rows(AnsiString(" [品牌] = '") + pair.character + "'"), row) << pair.character;
        number += 2;
    }
}

TEST_F(FilterTextTest, NumbersFollowTheDecimalSeparator) {
    ValueRestorer<char> decimal(DecimalSeparator, ',');
    // With a comma as the separator, 7,6 reads as seven point six, so only row 4 at 7.5 passes.
    EXPECT_EQ(Rows(" [价格] < 7,6"), "4");
}

TEST_F(FilterTextTest, RecordCountBookmarksAndLinksFollowTheFilter) {
    TDataSource source(nullptr);
    source.SetDataSet(query_.get());
    int changes = 0;
    // Setting the filter text has to tell the linked source, so its data-change count goes above
    // zero.
    source.SetOnDataChange(TDataChangeEvent([&](TObject*, TField*) { ++changes; }));
    query_->SetFilter(" [价格] >= 300");
    EXPECT_EQ(query_->RecordCount(), 2);
    EXPECT_GT(changes, 0);
    const TBookmarkStr first = query_->Bookmark();
    query_->Next();
    query_->GotoBookmark(first);
    EXPECT_EQ(query_->FieldByName("编号")->AsString(), "0000000001");
    query_->SetFiltered(false);
    EXPECT_EQ(query_->RecordCount(), 4);
    // The text is kept and read again when filtering is switched on.
    query_->SetFiltered(true);
    // With only the filter switch turned back on, the kept text applies again and two rows pass.
    EXPECT_EQ(query_->RecordCount(), 2);
}

TEST_F(FilterTextTest, ATextThatDoesNotReadRaisesAndLeavesTheRows) {
    query_->SetFilter(" [价格] > 25");
    // The bad texts cover a missing operand, an unclosed quote, an unknown field, an unquoted
    // word, an unclosed bracket, a stray number, and a number compared with text or with a field.
    // Each one must raise and keep the earlier text and its two rows.
    for (const char* bad : {" [价格] >", " [价格] = 'x", " [没有] = 1", " [品牌] = nokia", "( [价格] > 1", " [价格] > 1 2", "1 = 'x'", "1 = [价格]"}) {
        EXPECT_THROW(query_->SetFilter(bad), EDatabaseError) << bad;
        EXPECT_EQ(query_->Filter(), " [价格] > 25");
        EXPECT_EQ(query_->RecordCount(), 2);
    }
}

// Both % and * match any run of characters, letter case is ignored, and the pattern has to match
// the whole text, so "no" fails on Nokia while "%" matches an empty text.
TEST(FilterLike, WildcardsMatchAnyCharacters) {
    EXPECT_TRUE(FilterLikeMatches("Nokia", "no%"));
    EXPECT_TRUE(FilterLikeMatches("Nokia", "*KIA"));
    EXPECT_TRUE(FilterLikeMatches("诺基亚手机", "%基亚%"));
    EXPECT_TRUE(FilterLikeMatches("", "%"));
    EXPECT_FALSE(FilterLikeMatches("Nokia", "no"));
    EXPECT_FALSE(FilterLikeMatches("Nokia", "%x%"));
}

TEST(FilterLike, AChineseCharacterMatchesOnlyItselfWhateverTheCaseOfItsSecondByte) {
    for (const LookAlike& pair : kLookAlikes) {
        SCOPED_TRACE(pair.character);
        const AnsiString character = pair.character, other = pair.other;
        EXPECT_TRUE(FilterLikeMatches(character, character));
        EXPECT_FALSE(FilterLikeMatches(character, other));
        EXPECT_FALSE(FilterLikeMatches(other, character));
        // ASCII letters still match regardless of case next to the character, while the look-alike
        // stays unmatched even inside wildcards.
        EXPECT_TRUE(FilterLikeMatches("nokia " + character, "NOKIA*" + character));
        EXPECT_FALSE(FilterLikeMatches("nokia " + other, "%" + character + "%"));
    }
}

}  // namespace
