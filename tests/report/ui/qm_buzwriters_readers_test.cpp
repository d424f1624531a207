// The report's workbook and HTML pages as the programs a shop opens them
// with read them, cell by cell: xlrd and LibreOffice the workbook, Python's
// html.parser and LibreOffice the sheet's page.
#include <gtest/gtest.h>

#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "report/ui/qm_buzwriters.h"
#include "support/libreoffice.h"
#include "support/sheet_readers.h"
#include "support/temp_dir.h"

namespace {

AnsiString Ansi(const std::string& utf8) { return Utf8ToAnsi(utf8); }

// A table's text form (support/sheet_readers.h) with one cell emptied.
std::string WithoutCell(std::string table, std::size_t row, std::size_t col) {
    std::size_t at = 0;
    for (std::size_t r = 0; r < row; ++r) at = table.find('\n', at) + 1;
    for (std::size_t c = 0; c < col; ++c) at = table.find('\t', at) + 1;
    table.erase(at, table.find_first_of("\t\n", at) - at);
    return table;
}

// A cell as long as a cell may be, of characters of two units and of one,
// so that its shared string runs over several CONTINUE records.
std::string LongNote() {
    std::string note;
    for (int i = 0; i < 32767 / 3; ++i) note += Utf8(u8"𠮷修");
    return note + Utf8(u8"修");
}

// The shop's texts and numbers, then enough names beyond the BMP that their
// shared strings cross CONTINUE records at every place in a character.
class ReportReadersTest : public testing::Test {
protected:
    void SetUp() override {
        TbuzXLSWorksheet* sheet = book_.AddSheet();
        sheet->SetName(Ansi(Utf8(u8"维修记录")));
        for (std::size_t r = 0; r < rows_.size(); ++r)
            for (std::size_t c = 0; c < rows_[r].size(); ++c) {
                TbuzXLSRange* cell = sheet->GetRange(Integer(c), Integer(r), Integer(c), Integer(r));
                if (r > 0 && c == 2)
                    cell->SetValue(std::stod(rows_[r][c]));
                else
                    cell->SetValue(Ansi(rows_[r][c]));
            }
        const auto first = Integer(rows_.size());
        for (int n = 0; n < kNames; ++n) {
            const std::string name = Utf8(u8"张𠀀明") + std::to_string(n) + (n % 2 ? Utf8(u8"马𠮷") : "");
            sheet->GetRange(0, first + n, 0, first + n)->SetValue(Ansi(name));
            rows_.push_back({name, "", ""});
        }
    }

    static constexpr int kNames = 3000;
    TempDir dir_;
    TbuzXLSWorkbook book_;
    std::vector<std::vector<std::string>> rows_{
        {Utf8(u8"客户"), Utf8(u8"备注"), Utf8(u8"价格")},
        {Utf8(u8"马𠮷明"), Utf8(u8"屏幕碎了😭（已修好）！"), "123456789012345"},
        {Utf8(u8"张𠀀明"), "=1+1", "1299.5"},
        {Utf8(u8"李四"), Utf8(u8"第一行\n第二行"), "-42"},
        {Utf8(u8"王五"), LongNote(), "0.25"},
        {Utf8(u8"孙七"), Utf8(u8"客户说\"屏幕花了\";已换屏 a&;b <;c >;d &amp;"), "88"},
        // As many characters as a cell holds, the last ones beyond the BMP
        // in one.
        {Utf8(u8"赵六"), ChineseNote(32763, u"尾巴完了"), "1"},
        {Utf8(u8"马𠮷明"), ChineseNote(32763, u"马𠮷明"), "2"}};
};

TEST_F(ReportReadersTest, TheWorkbookAndTheSheetsPageAreReadCellByCellAsTheyWereWritten) {
    ASSERT_TRUE(LibreOfficeInstalled());
    TbuzExcelWriter().Save(&book_, dir_.file("report.xls"));
    TbuzHTMLWriter().Save(&book_, dir_.file("report.htm"));
    LibreOfficeSheets libreOffice(dir_.path());
    const std::string workbook = libreOffice.Add("report.xls"), page = libreOffice.Add("report_files/Sheet0.htm");
    libreOffice.ConvertToCsv();
    const std::string written = TableText(rows_);
    EXPECT_EQ(FirstDifference(written, XlrdTable(dir_.path(), dir_.file("report.xls"))), "") << "xlrd";
    EXPECT_EQ(FirstDifference(written, CsvTable(dir_.path(), workbook, "utf-8")), "") << "LibreOffice";
    const std::string shown = HtmlTable(dir_.path(), dir_.file("report_files/Sheet0.htm"));
    EXPECT_EQ(FirstDifference(written, shown), "") << "html.parser";
    // LibreOffice's HTML import takes the <BR> of a cell for the start of
    // a row of its own, and breaks the long notes on its own (and loses a
    // character there): those cells are left out.
    std::vector<std::vector<std::string>> broken = rows_;
    const std::size_t lineBreak = rows_[3][1].find('\n');
    broken[3][1].resize(lineBreak);
    broken.insert(broken.begin() + 4, {"", rows_[3][1].substr(lineBreak + 1), ""});
    std::string expected = AsLibreOfficeReadsHtml(TableText(broken)), read = CsvTable(dir_.path(), page, "utf-8");
    for (std::size_t row : {5, 7, 8}) {
        expected = WithoutCell(expected, row, 1);
        read = WithoutCell(read, row, 1);
    }
    EXPECT_EQ(FirstDifference(expected, read), "") << "LibreOffice";
}

}  // namespace
