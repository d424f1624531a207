// BIFF8 workbook streams made by hand, record by record: every kind of
// cell value, shared strings split across CONTINUE records, the used
// rectangle and the active sheet, and damaged streams, which raise
// EReadError saying what is wrong.
#include "platform/rtl/biffreader.h"

#include <gtest/gtest.h>

#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "support/biff_stream.h"

namespace {

// Turns a UTF-8 literal into the AnsiString form in which the reader returns sheet names and text,
// so the expectations compare like with like.
AnsiString Ansi(const char8_t* text) { return Utf8ToAnsi(Utf8(text)); }

// Looks a cell up by (row, column). A cell the reader stored nothing for comes back as the one
// static empty Variant, so the returned reference stays valid after the call.
const Variant& CellAt(const TBiffSheet& sheet, int row, int col) {
    static const Variant none;
    const auto it = sheet.Cells.find({row, col});
    return it == sheet.Cells.end() ? none : it->second;
}

TEST(BiffReader, EveryKindOfCellValue) {
    // Per the labels, an RK value's low two bits choose its form: 2 gives the integer held in the
    // upper 30 bits (-42), and 3 also divides it by 100 (12345 gives 123.45). The MULRK covers
    // columns 3 to 4 of row 2 with the integer 7 and the upper half of 2.5's double, whose lower
    // 32 bits are zero.
    const std::string cells =
        BiffLabelSst(0, 0, 1) +
        BiffRecord(0x0204, TestBytes().U16(0).U16(1).U16(15).String16(u"维修单")) +  // LABEL
        BiffNumber(1, 0, 1299.5) +
        BiffRecord(0x027E, TestBytes().U16(1).U16(1).U16(15).U32((std::uint32_t(-42) << 2) | 2)) +  // RK integer
        BiffRecord(0x027E, TestBytes().U16(1).U16(2).U16(15).U32((12345u << 2) | 3)) +               // RK integer / 100
        BiffRecord(0x00BD, TestBytes().U16(2).U16(3).U16(15).U32((7u << 2) | 2).U16(15)
                                .U32(std::uint32_t(std::bit_cast<std::uint64_t>(2.5) >> 32)).U16(4)) +  // MULRK
        BiffRecord(0x0205, TestBytes().U16(3).U16(0).U16(15).U8(1).U8(0)) +      // BOOLERR true
        BiffRecord(0x0205, TestBytes().U16(3).U16(1).U16(15).U8(0x07).U8(1)) +   // BOOLERR #DIV/0!
        BiffRecord(0x0006, TestBytes().U16(4).U16(0).U16(15).F64(3.25).U16(0).U32(0).U16(0)) +
        BiffRecord(0x0006, TestBytes().U16(4).U16(1).U16(15).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U16(0xFFFF)
                                .U16(0).U32(0).U16(0)) +
        BiffRecord(0x0207, TestBytes().String16(u"公式")) +  // the formula's text
        BiffRecord(0x0006, TestBytes().U16(4).U16(2).U16(15).U8(1).U8(0).U8(1).U8(0).U8(0).U8(0).U16(0xFFFF)
                                .U16(0).U32(0).U16(0)) +
        BiffRecord(0x0006, TestBytes().U16(4).U16(3).U16(15).U8(2).U8(0).U8(0x2A).U8(0).U8(0).U8(0).U16(0xFFFF)
                                .U16(0).U32(0).U16(0)) +
        BiffRecord(0x0006, TestBytes().U16(4).U16(4).U16(15).U8(3).U8(0).U8(0).U8(0).U8(0).U8(0).U16(0xFFFF)
                                .U16(0).U32(0).U16(0)) +
        BiffRecord(0x0201, TestBytes().U16(5).U16(5).U16(15));  // BLANK
    // The shared-string table's index 0 is never used. The cell at (0,0) asks for index 1, so it
    // proves that the index is not taken off by one.
    const TBiffWorkbook book =
        ReadBiffWorkbookStream(BiffWorkbookStream({{u"数据", cells}}, BiffSst({u"unused", u"客户 张三"})));
    ASSERT_EQ(book.Sheets.size(), 1u);
    const TBiffSheet& sheet = book.Sheets[0];
    EXPECT_EQ(sheet.Name, Ansi(u8"数据"));
    EXPECT_EQ(CellAt(sheet, 0, 0), Variant(Ansi(u8"客户 张三")));
    EXPECT_EQ(CellAt(sheet, 0, 1), Variant(Ansi(u8"维修单")));
    EXPECT_EQ(CellAt(sheet, 1, 0), Variant(1299.5));
    EXPECT_EQ(CellAt(sheet, 1, 1), Variant(-42.0));
    EXPECT_EQ(CellAt(sheet, 1, 2), Variant(123.45));
    EXPECT_EQ(CellAt(sheet, 2, 3), Variant(7.0));
    EXPECT_EQ(CellAt(sheet, 2, 4), Variant(2.5));
    EXPECT_EQ(CellAt(sheet, 3, 0), Variant(true));
    EXPECT_EQ(CellAt(sheet, 3, 1).VarType(), varError);
    EXPECT_EQ(CellAt(sheet, 4, 0), Variant(3.25));
    // When a result record's last two bytes are 0xFFFF, its first byte picks the kind. Kind 0
    // takes its text from the record that follows it, kind 1 is true, kind 2 is an error and kind
    // 3 is empty text.
    EXPECT_EQ(CellAt(sheet, 4, 1), Variant(Ansi(u8"公式")));
    EXPECT_EQ(CellAt(sheet, 4, 2), Variant(true));
    EXPECT_EQ(CellAt(sheet, 4, 3).VarType(), varError);
    EXPECT_EQ(CellAt(sheet, 4, 4), Variant(AnsiString()));
    EXPECT_TRUE(VarIsEmpty(CellAt(sheet, 5, 5)));
    EXPECT_FALSE(sheet.Empty);
    EXPECT_EQ(sheet.FirstRow, 0);
    EXPECT_EQ(sheet.FirstCol, 0);
    EXPECT_EQ(sheet.LastRow, 5) << "a blank cell counts for the used rectangle";
    EXPECT_EQ(sheet.LastCol, 5);
}

// Excel hands a number whose cell format shows a date or time as a date.
TEST(BiffReader, NumbersInDateFormatsAreDates) {
    // An extended-format record whose only set field is its number-format index. The records'
    // order gives their indexes, so xf(0) is XF 0, xf(14) is XF 1 and xf(166) is XF 5.
    const auto xf = [](unsigned format) { return BiffRecord(0x00E0, TestBytes().U16(0).U16(format).U32(0).U32(0).U32(0).U32(0)); };
    const auto format = [](unsigned index, std::u16string_view text) {
        return BiffRecord(0x041E, TestBytes().U16(index).String16(text));
    };
    const std::string styles = format(164, u"yyyy\"年\"m\"月\"d\"日\"") + format(165, u"[Red]0.00\"d\"\\d") +
                               format(166, u"[mm]:ss") + xf(0) + xf(14) + xf(164) + xf(165) + xf(20) + xf(166);
    const auto number = [](unsigned row, unsigned xfIndex, double value) {
        return BiffRecord(0x0203, TestBytes().U16(row).U16(0).U16(xfIndex).F64(value));
    };
    // XF 0 (format 0) stays a number. XF 1 and XF 4 (formats 14 and 20) come out as dates. XF 2 is
    // the date pattern with quoted text. XF 3 shows d only as quoted or escaped text behind a
    // colour. XF 5 is an elapsed-minutes pattern. No XF 9 exists.
    const std::string cells = number(0, 0, 46000) + number(1, 1, 46000) + number(2, 2, 59) + number(3, 3, 46000) +
                              number(4, 4, 0.5) + number(5, 5, 0.25) + number(6, 9, 46000);
    const TBiffSheet sheet = ReadBiffWorkbookStream(BiffWorkbookStream({{u"S", cells}}, styles)).Sheets.at(0);
    const auto cell = [&](int row) { return CellAt(sheet, row, 0); };
    EXPECT_EQ(cell(0).VarType(), varDouble);
    EXPECT_EQ(cell(1).VarType(), varDate);
    EXPECT_EQ(cell(1).AsDateTime(), 46000);
    EXPECT_EQ(cell(2).AsDateTime(), EncodeDate(1900, 2, 28)) << "serial 59 lies before the day that never was";
    EXPECT_EQ(cell(3).VarType(), varDouble) << "a colour is no date code, nor is quoted or escaped text";
    EXPECT_EQ(cell(4).VarType(), varDate);
    EXPECT_EQ(cell(5).VarType(), varDate);
    EXPECT_EQ(cell(6).VarType(), varDouble) << "a cell format past the list";

    // The record 0x0022 with value 1, placed ahead of the styles, moves serial 0 from the 1900
    // base to 1 January 1904.
    const TBiffSheet from1904 = ReadBiffWorkbookStream(BiffWorkbookStream(
        {{u"S", number(0, 1, 0)}}, BiffRecord(0x0022, TestBytes().U16(1)) + styles)).Sheets.at(0);
    EXPECT_EQ(CellAt(from1904, 0, 0).AsDateTime(), EncodeDate(1904, 1, 1));
}

// The writer may cut a text's characters at a record's end; the rest comes
// in a CONTINUE record that starts with its own option byte, which may
// switch between one and two bytes a character. Rich-text runs and
// phonetic data, which may be cut too, are passed over.
TEST(BiffReader, SharedStringsAcrossContinueRecords) {
    // The first string has length 5 and one byte a character, but only "ab" fits; the CONTINUE's
    // option 1 gives "cde" two bytes each. The second string has one run and four phonetic bytes.
    // Its characters break after 张三, and option 0 gives the x. The phonetic bytes break after
    // "ph", so the last CONTINUE begins with "on" and has no option byte.
    const std::string sst = BiffRecord(0x00FC, TestBytes().U32(4).U32(4)
                                                   .U16(5).U8(0).Narrow(u"ab")  // "abcde", cut after two
                                                   .str()) +
                            BiffRecord(0x003C, TestBytes().U8(1).Wide(u"cde")  // continued as UTF-16
                                                   .U16(3).U8(0x0D).U16(1).U32(4).Wide(u"张三")) +
                            BiffRecord(0x003C, TestBytes().U8(0).Narrow(u"x")  // "张三x", then its run and phonetic
                                                   .U32(0x00010002).Raw("ph").str()) +
                            BiffRecord(0x003C, TestBytes().Raw("on").String16(u"").String16(u"尾").str());
    // The empty string at index 2 and 尾 at index 3 come out right only if every run and phonetic
    // byte before them was passed over whole.
    const TBiffWorkbook book = ReadBiffWorkbookStream(BiffWorkbookStream(
        {{u"S", BiffLabelSst(0, 0, 0) + BiffLabelSst(0, 1, 1) + BiffLabelSst(0, 2, 2) + BiffLabelSst(0, 3, 3)}}, sst));
    const TBiffSheet& sheet = book.Sheets.at(0);
    EXPECT_EQ(CellAt(sheet, 0, 0), Variant(AnsiString("abcde")));
    EXPECT_EQ(CellAt(sheet, 0, 1), Variant(Ansi(u8"张三x")));
    EXPECT_EQ(CellAt(sheet, 0, 2), Variant(AnsiString()));
    EXPECT_EQ(CellAt(sheet, 0, 3), Variant(Ansi(u8"尾")));
}

TEST(BiffReader, SheetsUsedRectangleAndActiveSheet) {
    // Its sixth 16-bit field, 2, is the active sheet index that the test expects.
    const std::string window1 = BiffRecord(0x003D, TestBytes().U16(0).U16(0).U16(100).U16(100).U16(0).U16(2)
                                                       .U16(0).U16(1).U16(600));
    // A chart nested inside the Data sheet has its own BOF and EOF. Its number at (0,0) must not
    // reach the sheet, while the sheet's cell after it must.
    const std::string embeddedChart = BiffBof(0x20) + BiffNumber(0, 0, 99) + BiffEof();
    // Rows 1 to 4 and columns 1 to 3, with each end exclusive, so the sheet starts as rows 1..3
    // and columns 1..2 before its cells widen it.
    const std::string dimensions = BiffRecord(0x0200, TestBytes().U32(1).U32(4).U16(1).U16(3).U16(0));
    const TBiffWorkbook book = ReadBiffWorkbookStream(BiffWorkbookStream(
        {
            {u"Empty", ""},
            {u"Chart", BiffNumber(0, 0, 1), 2},
            {u"Data", dimensions + BiffNumber(2, 2, 1) + embeddedChart + BiffNumber(5, 1, 2)},
        },
        window1));
    ASSERT_EQ(book.Sheets.size(), 3u);
    EXPECT_EQ(book.ActiveSheet, 2);
    EXPECT_TRUE(book.Sheets[0].Empty);
    EXPECT_TRUE(book.Sheets[1].Empty) << "only worksheets have cells";
    const TBiffSheet& data = book.Sheets[2];
    EXPECT_EQ(data.Name, "Data");
    EXPECT_EQ(data.Cells.size(), 2u) << "an embedded chart's records are not the sheet's";
    EXPECT_EQ((std::vector<int>{data.FirstRow, data.FirstCol, data.LastRow, data.LastCol}),
              (std::vector<int>{1, 1, 5, 2}))
        << "the dimensions, grown to the cell past them";
}

// A sheet "S" that two BOUNDSHEET records name, as "A" and as "B".
std::string TwoNamesForOneSheet() {
    const auto boundSheet = [](std::uint32_t offset, char name) {
        return BiffRecord(0x0085, TestBytes().U32(offset).U8(0).U8(0).U8(1).U8(0).Raw(std::string(1, name)));
    };
    // The globals' size: the BOF, both sheet records and the EOF. The offset that both records
    // name is therefore exactly where the worksheet's BOF begins.
    const std::size_t globals = BiffBof(5).size() + 2 * boundSheet(0, 'A').size() + BiffEof().size();
    return BiffBof(5) + boundSheet(std::uint32_t(globals), 'A') + boundSheet(std::uint32_t(globals), 'B') + BiffEof() +
           BiffBof(0x10) + BiffNumber(0, 0, 1) + BiffEof();
}

// The used rectangle comes from the cells; DIMENSIONS may widen it only as
// far as the sheet's records could fill, so a few bytes cannot claim a
// whole sheet.
TEST(BiffReader, DimensionsClaimNoMoreThanTheSheetsBytesHold) {
    // Claims rows 0 to 65536 and columns 0 to 256, the whole sheet, in a few bytes and no cells.
    const std::string wholeSheet = BiffRecord(0x0200, TestBytes().U32(0).U32(65536).U16(0).U16(256).U16(0));
    const TBiffWorkbook book = ReadBiffWorkbookStream(BiffWorkbookStream(
        {{u"Claim", wholeSheet}, {u"ClaimAndCell", wholeSheet + BiffNumber(2, 3, 1)}}, ""));
    EXPECT_TRUE(book.Sheets.at(0).Empty);
    // With one cell present, the claim adds nothing: the rectangle is that cell alone, from (2,3)
    // to (2,3).
    const TBiffSheet& cell = book.Sheets.at(1);
    EXPECT_EQ((std::vector<int>{cell.FirstRow, cell.FirstCol, cell.LastRow, cell.LastCol}),
              (std::vector<int>{2, 3, 2, 3}));
}

TEST(BiffReader, DamagedStreamsRaise) {
    const auto sheet = [](const std::string& records, const std::string& globals = "") {
        return BiffWorkbookStream({{u"S", records}}, globals);
    };
    // A stream that reads cleanly. The two cut cases drop its tail: four bytes lose the closing
    // EOF, and six also reach into the record before it.
    const std::string good = sheet(BiffNumber(0, 0, 1));
    // Each case pairs a damaged stream with a fragment of the expected message. The column case
    // shows columns counted from one, so column 256 is reported as the 257th.
    struct Case {
        const char* what;
        std::string stream;
        const char* message;
    } cases[] = {
        {"empty", "", "不以 BOF 记录开头"},
        {"cut in a record", good.substr(0, good.size() - 6), "超出了所在部分的末尾"},
        {"no EOF", good.substr(0, good.size() - 4), "没有 EOF 记录"},
        {"older format", BiffRecord(0x0809, TestBytes().U16(0x0500).U16(5).U32(0)) + BiffEof(), "BIFF8 格式"},
        {"shared string count past the data",
         sheet("", BiffRecord(0x00FC, TestBytes().U32(100000).U32(100000).String16(u"only one"))),
         "声明 100000 个，只读到 1 个"},
        {"string index past the table", sheet(BiffLabelSst(0, 0, 1), BiffSst({u"a"})), "共享字符串 1 不在 1 个之内"},
        {"column past the sheet", sheet(BiffNumber(0, 256, 1)), "第 257 列"},
        {"text past its record", sheet(BiffRecord(0x0204, TestBytes().U16(0).U16(0).U16(15).U16(50).U8(0).Raw("ab"))),
         "超出了所在的记录"},
        {"password", sheet("", BiffRecord(0x002F, TestBytes().U16(0))), "密码"},
        {"sheet offset past the end",
         BiffBof(5) + BiffRecord(0x0085, TestBytes().U32(1000000).U8(0).U8(0).U8(1).U8(0).Raw("S")) + BiffEof(),
         "超出了数据流的末尾"},
        {"two sheets at one offset", TwoNamesForOneSheet(), "同一偏移"},
    };
    // Every stream must raise EReadError with the case's fragment in its message; a stream that
    // reads through is reported as a failure under its case name.
    for (const Case& c : cases) {
        try {
            ReadBiffWorkbookStream(c.stream);
            ADD_FAILURE() << c.what << " was read";
        } catch (const EReadError& e) {
            EXPECT_NE(e.Message().find(c.message), AnsiString::npos) << c.what << ": " << e.Message();
        }
    }
}

}  // namespace
