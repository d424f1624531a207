// What a text object prints for each band occurrence: its expressions
// expanded (formats, hidden zeros, values holding brackets, quoted
// brackets), a handler's own text, repeated values suppressed or merged into
// one cell, and the prepared records that come out of it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "report/core/qm_memoview.h"
#include "report/core/qm_units.h"
#include "report/core/qm_utils.h"
#include "view_fixtures.h"

namespace {

// Fixture that joins gtest with ReportWithValues; the tests use its `values` map, filled in the
// constructor, and its `report`, which expressions in the memos read from.
class MemoContentTest : public testing::Test, protected ReportWithValues {
protected:
    MemoContentTest() {
        // Keys are upper case while the memos write [Sum] or [ZeroText], and the expected prints
        // show the lookup still matches. ZERO is a number, while ZEROTEXT and ZERODEC are strings,
        // so the hidden-zero cases can tell a numeric 0, the text "0" and the text "0.00" apart.
        // LINES, ENDSLINE and CR hold a CRLF, a trailing CRLF and a lone CR for the line tests.
        values = {{"SUM", 12.5},        {"ZERO", 0},           {"ZEROTEXT", "0"},   {"ZERODEC", "0.00"},
                  {"BR", "[x]"},        {"LINES", "a\r\nb"},   {"ENDSLINE", "a\r\n"}, {"CR", "a\rb"},
                  {"NOTHING", ""}};
    }
    // Builds a memo ready to expand: it is tied to the fixture's report so its expressions reach
    // `values`, given a 120 by 18 screen-pixel box, has its template text put in Memo, and is
    // marked as on a prepared page. The caller owns the result.
    std::unique_ptr<TQmMemoView> NewMemo(const AnsiString& text) {
        std::unique_ptr<TQmMemoView> memo(TQmMemoView::Create());
        memo->ParentReport = report.get();
        memo->SetspBounds(0, 0, 120, 18);
        memo->Memo->SetText(text);
        memo->InPreparedPage = true;
        return memo;
    }
    // The text one band occurrence prints.
    AnsiString Printed(TQmMemoView* memo) {
        // ExpandMemo writes its result into Memo1 and leaves the template in Memo, so Memo1 is
        // what gets read.
        memo->ExpandMemo();
        AnsiString text = memo->Memo1->Text();
        // Text ends each line with CRLF, so one trailing CRLF is cut to compare with the table;
        // "a\r\nb" keeps its inner break.
        if (text.ends_with("\r\n")) text.resize(text.size() - 2);
        return text;
    }
};

// With HideZeros a numeric 0 and the text "0" print as nothing, but "0.00" stays; without the
// flag, 0 prints. A value holding brackets ("[x]") is put in literally and not expanded again. The
// quoted 'a]b' inside brackets prints as a]b. "#N0.00" after the name formats 12.5 as 12.50.
TEST_F(MemoContentTest, ExpressionsBecomeTheirFormattedValues) {
    struct Case {
        const char* memo;
        bool hideZeros;
        const char* expected;
    } cases[] = {
        {"Total: [Sum]", true, "Total: 12.5"},
        {"Total: [Zero]", true, "Total: "},
        {"Total: [Zero]", false, "Total: 0"},
        {"[ZeroText]", true, ""},
        {"[ZeroDec]", true, "0.00"},
        {"[Sum] and [Sum]", true, "12.5 and 12.5"},
        {"a[Br]b", true, "a[x]b"},
        {"x['a]b']y", true, "xa]by"},
        {"[Sum #N0.00]", true, "12.50"},
        {"第[Sum]页", true, "第12.5页"},
    };
    // Each case gets a new memo, so one case's HideZeros setting does not reach the next.
    for (const Case& c : cases) {
        auto memo = NewMemo(c.memo);
        memo->SetFlag(QmFlag::HideZeros, c.hideZeros);
        EXPECT_EQ(Printed(memo.get()), c.expected) << c.memo;
    }
    // With the default flags, printing [Zero] leaves HasValue false, yet the VALUE property read
    // through GetPropValue still gives 0.
    auto zero = NewMemo("[Zero]");
    Printed(zero.get());
    EXPECT_FALSE(zero->HasValue) << "a hidden zero shows no value";
    Variant value;
    zero->GetPropValue(zero.get(), "VALUE", value, {});
    EXPECT_EQ(VarToStr(value), "0");
}

// The copy holds the lines the expanded text reads as: an empty line of
// the memo stays, a value's line breaks make lines, and an expression that
// gives nothing leaves no line.
TEST_F(MemoContentTest, TheCopyHoldsTheLinesOfTheExpandedText) {
    // Lines are read one by one from Memo1, so empty lines count. "<[Lines]>" splits at the
    // value's CRLF into "<a" and "b>". [EndsLine] leaves an empty last line. A lone CR also
    // splits. [Nothing] removes its whole line, while a blank line in the memo stays.
    struct Case {
        const char* memo;
        std::vector<AnsiString> lines;
    } cases[] = {
        {"x\r\n\r\ny", {"x", "", "y"}},
        {"[Lines]", {"a", "b"}},
        {"<[Lines]>\r\nz", {"<a", "b>", "z"}},
        {"[EndsLine]", {"a", ""}},
        {"[Cr]", {"a", "b"}},
        {"[Nothing]\r\nz", {"z"}},
        {"[Sum]", {"12.5"}},
    };
    for (const Case& c : cases) {
        auto memo = NewMemo(c.memo);
        memo->ExpandMemo();
        std::vector<AnsiString> lines;
        for (int i = 0; i < memo->Memo1->Count(); ++i) lines.push_back(memo->Memo1->Strings(i));
        EXPECT_EQ(lines, c.lines) << c.memo;
    }
}

// The before-print handler puts "[新文字]" into Memo, and that text prints without being looked up.
// After the print, Memo holds the template "[Sum]" again.
TEST_F(MemoContentTest, AHandlerThatChangesMemoPrintsItsTextUnexpanded) {
    auto memo = NewMemo("[Sum]");
    memo->SetOnBeforePrint(TNotifyEvent([&](TObject*) { memo->Memo->SetText("[新文字]"); }));
    EXPECT_EQ(Printed(memo.get()), "[新文字]");
    EXPECT_EQ(memo->Memo->Strings(0), "[Sum]") << "the template text comes back";

    // While report->AppendBlanking is set, a memo prints its expressions as nothing unless it has
    // PrintAtAppendBlank. Printing does not clear the report flag.
    auto blank = NewMemo("[Sum]");
    report->AppendBlanking = true;
    EXPECT_EQ(Printed(blank.get()), "") << "blank rows print no values";
    blank->SetFlag(QmFlag::PrintAtAppendBlank, true);
    EXPECT_EQ(Printed(blank.get()), "12.5");
    EXPECT_TRUE(report->AppendBlanking);
}

// One record read back from the printed stream: the expanded text, top and height in internal
// units, and the font name.
struct PreparedCell {
    AnsiString text;
    Integer top, height;
    AnsiString fontName;
};

// Reads from the start until the stream ends. Each record must open with a 0 byte followed by a
// memo for LoadFromStream. A record that reads too many or too few bytes therefore shows up as a
// wrong count or a failed 0-byte check.
std::vector<PreparedCell> ReadCells(TMemoryStream& stream) {
    std::vector<PreparedCell> cells;
    stream.SetPosition(0);
    while (stream.Position() < stream.Size()) {
        EXPECT_EQ(ReadByte(&stream), 0);
        std::unique_ptr<TQmMemoView> memo(TQmMemoView::Create());
        // Set before loading, as on the memos that wrote the records.
        memo->InPreparedPage = true;
        memo->LoadFromStream(&stream);
        AnsiString text = memo->Memo1->Text();
        if (text.ends_with("\r\n")) text.resize(text.size() - 2);
        cells.push_back({text, memo->Top, memo->Height, memo->Font()->Name()});
    }
    return cells;
}

class RepeatedValuesTest : public MemoContentTest {
protected:
    // Prints the rows one below the other (18 pixels each) on a page.
    void PrintRows(TQmMemoView* memo, const std::vector<AnsiString>& rows, int firstRow = 0) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            memo->Memo->SetText(rows[i]);
            memo->SetspBound(1, (firstRow + static_cast<int>(i)) * 18);
            memo->Print(&stream);
        }
    }
    // Shared by every Print in a test and read back by ReadCells.
    TMemoryStream stream;
};

// With suppression, the second "A" is still written, but as an empty cell, so three records come
// back.
TEST_F(RepeatedValuesTest, SuppressedRepeatsPrintEmptyCells) {
    auto memo = NewMemo("");
    memo->RepeatedOptions()->SetSuppressRepeated(true);
    PrintRows(memo.get(), {"A", "A", "B"});
    const auto cells = ReadCells(stream);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].text, "A");
    EXPECT_EQ(cells[1].text, "");
    EXPECT_EQ(cells[2].text, "B");
}

// With merging, the two "A" rows become one record at top 0, two rows high, and "B" starts a
// second record. Setting PageNo to 2 and printing "B" again at row 0 writes a third record, even
// though the value repeats.
TEST_F(RepeatedValuesTest, MergedRepeatsMakeOneTallCellPerPage) {
    auto memo = NewMemo("");
    memo->RepeatedOptions()->SetSuppressRepeated(true);
    memo->RepeatedOptions()->SetMergeRepeated(true);
    report->PageNo = 1;
    PrintRows(memo.get(), {"A", "A", "B"});
    report->PageNo = 2;
    PrintRows(memo.get(), {"B"}, 0);
    const auto cells = ReadCells(stream);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].text, "A");
    EXPECT_EQ(cells[0].top, 0);
    EXPECT_EQ(cells[0].height, 2 * ToInternalUnits(qmutScreenPixels, 18)) << "down to the second row's bottom";
    EXPECT_EQ(cells[1].text, "B");
    EXPECT_EQ(cells[2].text, "B") << "a new page starts a new cell";
}

// Memo's text is set once, so both prints carry "A". Only master->ValueChanged being true at the
// second print makes a second record instead of a merge.
TEST_F(RepeatedValuesTest, AMasterObjectsNewValueStartsANewCell) {
    auto master = NewMemo("");
    auto memo = NewMemo("");
    memo->RepeatedOptions()->SetSuppressRepeated(true);
    memo->RepeatedOptions()->SetMergeRepeated(true);
    memo->MasterMemo = master.get();
    master->ValueChanged = false;
    memo->Memo->SetText("A");
    memo->Print(&stream);
    master->ValueChanged = true;
    memo->SetspBound(1, 18);
    memo->Print(&stream);
    EXPECT_EQ(ReadCells(stream).size(), 2u);
}

// A highlight that changes the font on the second row of a merged run: the
// first cell is rewritten with the font it was written with, so the cell
// written after it stays readable.
TEST_F(RepeatedValuesTest, RewritingAMergedCellKeepsTheRecordsAfterIt) {
    // The highlight font name is longer than the base name, and HIGHLIGHT is read from `values`.
    // Prepare runs before the first Print. "X" from another memo is written between the two "A"
    // prints. The second "A", highlighted, merges into the first, so only two records come back.
    auto memo = NewMemo("");
    memo->Font()->SetName("宋体");
    memo->Highlight()->Font()->SetName("A much longer font name");
    memo->Highlight()->SetCondition("HIGHLIGHT");
    memo->RepeatedOptions()->SetSuppressRepeated(true);
    memo->RepeatedOptions()->SetMergeRepeated(true);
    memo->Prepare();
    auto other = NewMemo("X");
    values["HIGHLIGHT"] = 0;
    memo->Memo->SetText("A");
    memo->Print(&stream);
    other->Print(&stream);
    values["HIGHLIGHT"] = 1;
    memo->Memo->SetText("A");
    memo->SetspBound(1, 18);
    memo->Print(&stream);
    const auto cells = ReadCells(stream);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].fontName, "宋体");
    EXPECT_EQ(cells[0].height, 2 * ToInternalUnits(qmutScreenPixels, 18));
    EXPECT_EQ(cells[1].text, "X");
}

// An invisible memo writes no bytes at all, not even the 0 byte that opens a record.
TEST_F(MemoContentTest, InvisibleObjectsWriteNothing) {
    auto memo = NewMemo("[Sum]");
    memo->Visible = false;
    TMemoryStream stream;
    memo->Print(&stream);
    EXPECT_EQ(stream.Size(), 0);
}

}  // namespace
