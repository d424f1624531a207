// The workbook server through late-bound calls, as a workbook import makes
// them, on .xls files written with the platform's compound-file writer.
#include "platform/rtl/workbookserver.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/rtl/codepage.h"
#include "platform/rtl/variant.h"
#include "support/biff_stream.h"
#include "support/compound_file.h"
#include "support/temp_dir.h"

namespace {

// Turns UTF-8 literals into ANSI strings, the form in which the server gives back sheet names and
// cell text.
AnsiString Ansi(const char8_t* text) { return Utf8ToAnsi(Utf8(text)); }

class WorkbookServer : public testing::Test {
protected:
    void SetUp() override {
        // The book's two sheets are "首页" with no cells and "数据" with the first shared string at
        // zero-based row 1, column 1 (B2) and numbers at (1,2) and (3,2), which are C2 and C4.
        WriteTestCompoundFile(
            book_, {{"Workbook", BiffWorkbookStream(
                                     {{u"首页", ""},
                                      {u"数据", BiffLabelSst(1, 1, 0) + BiffNumber(1, 2, 1299.5) + BiffNumber(3, 2, -42)}},
                                     BiffSst({u"张三"}) + BiffRecord(0x003D, TestBytes().U16(0).U16(0).U16(100).U16(100)
                                                                               .U16(0).U16(1).U16(0).U16(1).U16(600)))}});
        app_ = DispatchToVariant(CreateOleObject("excel.application"));
    }
    Variant Open(const AnsiString& file) { return OleCall(OleGet(app_, "WorkBooks"), "Open", {Variant(file)}); }
    // Only EOleException is caught; a call that returns gives "no error", so a test's find fails
    // instead of passing.
    static AnsiString ErrorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const EOleException& e) {
            return e.Message();
        }
        return "no error";
    }

    TempDir dir_;
    // dir_ is declared before book_, so the directory exists when book_ is built from it.
    const std::string book_ = dir_.file("book.xls");
    Variant app_;
};

TEST_F(WorkbookServer, AnswersTheMembersOfAnImport) {
    const Variant workbook = Open(book_);
    EXPECT_EQ(OleGet(OleGet(workbook, "Sheets"), "Count"), Variant(2));
    EXPECT_EQ(OleGet(OleGet(workbook, "Sheets", {Variant(1)}), "Name"), Variant(Ansi(u8"首页")));
    const Variant sheet = OleGet(workbook, "ActiveSheet");
    EXPECT_EQ(OleGet(sheet, "Name"), Variant(Ansi(u8"数据")));
    // B2, C2 and C4 hold cells, so the used range spans B2 to C4.
    EXPECT_EQ(OleGet(OleGet(sheet, "UsedRange"), "Address"), Variant("$B$2:$C$4"));
    EXPECT_EQ(OleGet(OleGet(OleGet(workbook, "Sheets", {Variant(1)}), "UsedRange"), "Address"), Variant("$A$1:$A$1"))
        << "an empty sheet uses its first cell";

    const Variant values = OleGet(OleGet(sheet, "Range", {Variant("B2:C4")}), "Value");
    ASSERT_TRUE(VarIsArray(values));
    // The array is indexed from 1, rows first, and holds 3 rows and 2 columns.
    EXPECT_EQ(VarArrayHighBound(values, 1), 3);
    EXPECT_EQ(VarArrayHighBound(values, 2), 2);
    EXPECT_EQ(VarArrayGet(values, {1, 1}), Variant(Ansi(u8"张三")));
    EXPECT_EQ(VarArrayGet(values, {1, 2}), Variant(1299.5));
    EXPECT_EQ(VarArrayGet(values, {3, 2}), Variant(-42.0));
    // B3 has no cell, so it reads as Empty.
    EXPECT_TRUE(VarIsEmpty(VarArrayGet(values, {2, 1})));
    EXPECT_EQ(OleGet(OleGet(sheet, "range", {Variant("$c$2")}), "value"), Variant(1299.5))
        << "one cell answers its value; names and addresses ignore case";

    // SaveChanges goes as a named argument.
    OleCall(workbook, "Close", {}, {{"SaveChanges", Variant(false)}});
    OleCall(app_, "Quit");
}

TEST_F(WorkbookServer, FailuresAreTheServersOwn) {
    EXPECT_NE(ErrorOf([&] { Open(dir_.file("missing.xls")); }).find("missing.xls"), AnsiString::npos);
    const std::string text = dir_.file("text.xls");
    WriteTestCompoundFile(text, {{"Other", "x"}});
    // This is a compound file without a Workbook stream.
    EXPECT_NE(ErrorOf([&] { Open(text); }).find("没有数据流 Workbook"), AnsiString::npos);
    const Variant workbook = Open(book_);
    // Sheets are numbered from 1, and this book has only 2.
    EXPECT_NE(ErrorOf([&] { OleGet(workbook, "Sheets", {Variant(3)}); }).find("没有第 3 个工作表"), AnsiString::npos);
    const std::string newer = dir_.file("newer.xlsx");
    // The file begins with the ZIP local-header signature, and the error must tell the user to
    // save it again as .xls.
    std::ofstream(newer, std::ios::binary) << std::string("PK\x03\x04\x14\0\x06\0", 8) << "[Content_Types].xml";
    const AnsiString told = ErrorOf([&] { Open(newer); });
    EXPECT_NE(told.find("另存为 Excel 97-2003 工作簿 (.xls)"), AnsiString::npos) << told;
    const Variant sheet = OleGet(workbook, "ActiveSheet");
    // By these cases, column IW and row 65537 are out of range, and an address with a dangling
    // colon, three letters or a trailing space is refused.
    for (const char* address : {"", "A", "1", "A0", "IW1", "A65537", "A1:", "AAA1", "B2 "})
        EXPECT_NE(ErrorOf([&] { OleGet(sheet, "Range", {Variant(address)}); }).find("不是单元格区域"), AnsiString::npos)
            << address;
}

}  // namespace
