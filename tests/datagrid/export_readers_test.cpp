// A list exported as a shop exports it, opened by the programs a shop opens
// it with: the workbook by xlrd, by LibreOffice and by our own workbook
// import; the HTML file by Python's html.parser and by LibreOffice; the CSV
// file by Python's csv. Each compares cell by cell with what the grid shows.
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "datagrid/DBGridVynImpExp.h"
#include "grid_fixture.h"
#include "platform/rtl/biffreader.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/modalresponder.h"
#include "support/file_size_limit.h"
#include "support/libreoffice.h"
#include "support/sheet_readers.h"
#include "support/temp_dir.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

// A log of a phone's IMEI checks as long as a cell may be.
std::string LongNote() {
    std::string note;
    for (int i = 0; note.size() < 32767; ++i) note += "IMEI 86" + std::to_string(1000000000000 + i) + " ok; ";
    note.resize(32767);
    return note;
}

// Rows written apart from the table below: UTF-8 number, customer, note.
struct LongRow {
    std::string number, customer, note;
};
std::vector<LongRow> LongRows() {
    return {{"SH-0004", Utf8(u8"王五"), LongNote()},
            // As many characters as a cell holds, the last ones beyond the
            // BMP in one.
            {"SH-0005", Utf8(u8"赵六"), ChineseNote(32763, u"尾巴完了")},
            {"SH-0006", Utf8(u8"马𠮷明"), ChineseNote(32763, u"马𠮷明")}};
}

// The list of the shop's texts: names beyond the BMP, an emoji, full-width
// punctuation, what a spreadsheet takes for a formula or markup (";" after
// each of & < > and "), a line break, a 15-digit price and notes as long as
// a cell may hold; the last records have no price or count.
class ExportReadersTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        data_ = std::make_unique<TMemoryDataSet>(nullptr);
        data_->AddColumn(Ansi(u8"单据编号"), ftString, 20);
        data_->AddColumn(Ansi(u8"客户"), ftString, 20);
        data_->AddColumn(Ansi(u8"备注"), ftString, 70000);
        data_->AddColumn(Ansi(u8"价格"), ftFloat);
        data_->AddColumn(Ansi(u8"数量"), ftInteger);
        for (const auto& row : kRows)
            data_->AddRow({Ansi(row.number), Ansi(row.customer), Ansi(row.note), row.price, row.count});
        for (const LongRow& row : LongRows())
            data_->AddRow({row.number, Utf8ToAnsi(row.customer), Utf8ToAnsi(row.note), Null(), Null()});
        data_->Open();
        source_->SetDataSet(data_.get());
        grid_ = NewGrid();
        grid_->SetFooterRowCount(1);
        for (const auto& column : kColumns) {
            grid_->Columns()->Add()->SetFieldName(Ansi(column));
        }
        grid_->Columns()->Items(0)->Footer()->SetValue(Ansi(u8"合计数量"));
        grid_->Columns()->Items(0)->Footer()->SetValueType(fvtStaticText);
        grid_->SetDataSource(source_.get());
    }
    void TearDown() override {
        grids_.clear();
        notesSource_.reset();
        notes_.reset();
        data_.reset();
        GridTest::TearDown();
    }
    // A grid of its own over numbers and notes (UTF-8), titled NO and 备注.
    TProbeGrid* NotesGrid(const std::vector<std::pair<std::string, std::string>>& rows) {
        notes_ = std::make_unique<TMemoryDataSet>(nullptr);
        notes_->AddColumn("NO", ftString, 20);
        notes_->AddColumn(Ansi(u8"备注"), ftString, 100000);
        for (const auto& [number, note] : rows) notes_->AddRow({number, Utf8ToAnsi(note)});
        notes_->Open();
        notesSource_ = std::make_unique<TDataSource>(nullptr);
        notesSource_->SetDataSet(notes_.get());
        TProbeGrid* grid = NewGrid();
        for (const AnsiString& name : {AnsiString("NO"), Ansi(u8"备注")}) grid->Columns()->Add()->SetFieldName(name);
        grid->SetDataSource(notesSource_.get());
        return grid;
    }
    static AnsiString Ansi(const char8_t* text) { return Utf8ToAnsi(Utf8(text)); }

    // The rows as written, a line break as `lineBreak`; the numbers are
    // ones the grid shows as a reader writes what the workbook holds.
    static Table Rows(const std::string& lineBreak) {
        Table rows{{}};
        for (const char8_t* column : kColumns) rows[0].push_back(Utf8(column));
        for (std::size_t i = 0; i < std::size(kRows); ++i) {
            std::string note = Utf8(kRows[i].note);
            if (const std::size_t at = note.find("\r\n"); at != std::string::npos) note.replace(at, 2, lineBreak);
            rows.push_back({Utf8(kRows[i].number), Utf8(kRows[i].customer), note, kRows[i].shownPrice,
                            std::to_string(kRows[i].count)});
        }
        for (const LongRow& row : LongRows()) rows.push_back({row.number, row.customer, row.note, "", ""});
        rows.push_back({Utf8(u8"合计数量"), "", "", "", ""});
        return rows;
    }

    static constexpr const char8_t* kColumns[] = {u8"单据编号", u8"客户", u8"备注", u8"价格", u8"数量"};
    struct Row {
        const char8_t *number, *customer, *note;
        double price;
        const char* shownPrice;
        int count;
    };
    static constexpr Row kRows[] = {
        {u8"SH-0001", u8"马𠮷明", u8"屏幕碎了😭（已修好）！", 123456789012345.0, "123456789012345", 1},
        {u8"SH-0002", u8"张𠀀明", u8"=1+1", 1299.5, "1299.5", -42},
        {u8"SH-0003", u8"李四", u8"第一行\r\n第二行", 0.25, "0.25", 7},
        {u8"SH-0007", u8"孙七", u8"客户说\"屏幕花了\";已换屏 a&;b <;c >;d &amp;", 88, "88", 1}};

    std::unique_ptr<TMemoryDataSet> data_;
    TProbeGrid* grid_ = nullptr;
    std::unique_ptr<TMemoryDataSet> notes_;
    std::unique_ptr<TDataSource> notesSource_;
};

// The first sheet as our own workbook import reads the file.
std::string OwnImportTable(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const TBiffWorkbook book = ReadBiffWorkbook(std::string(std::istreambuf_iterator<char>(in), {}));
    const TBiffSheet& sheet = book.Sheets.at(0);
    Table rows;
    for (int r = 0; r <= sheet.LastRow; ++r) {
        rows.emplace_back();
        for (int c = 0; c <= sheet.LastCol; ++c) {
            const auto cell = sheet.Cells.find({r, c});
            std::string text;
            if (cell != sheet.Cells.end() && cell->second.VarType() == varDouble) {
                char digits[32];
                text.assign(digits, std::to_chars(digits, digits + sizeof digits, cell->second.AsDouble()).ptr);
            } else if (cell != sheet.Cells.end()) {
                text = AnsiToUtf8(VarToStr(cell->second));
            }
            rows.back().push_back(text);
        }
    }
    return TableText(rows);
}

}  // namespace

TEST_F(ExportReadersTest, EachFileIsReadCellByCellAsItWasWritten) {
    ASSERT_TRUE(LibreOfficeInstalled());
    TempDir dir;
    ExportDBGridVynToFile(TDBGridVynExportAsXLS::StaticClass(), grid_, dir.file("list.xls"), true);
    ExportDBGridVynToFile(TDBGridVynExportAsHTML::StaticClass(), grid_, dir.file("list.htm"), true);
    ExportDBGridVynToFile(TDBGridVynExportAsCSV::StaticClass(), grid_, dir.file("exported.csv"), true);
    LibreOfficeSheets libreOffice(dir.path());
    const std::string xlsRead = libreOffice.Add("list.xls"), htmlRead = libreOffice.Add("list.htm");
    libreOffice.ConvertToCsv();

    const std::string written = TableText(Rows("\n"));
    EXPECT_EQ(FirstDifference(written, XlrdTable(dir.path(), dir.file("list.xls"))), "") << "xlrd";
    EXPECT_EQ(FirstDifference(written, CsvTable(dir.path(), xlsRead, "utf-8")), "") << "LibreOffice";
    EXPECT_EQ(FirstDifference(written, OwnImportTable(dir.file("list.xls"))), "") << "our import";
    EXPECT_EQ(FirstDifference(written, CsvTable(dir.path(), dir.file("exported.csv"), "gb18030", ';')), "") << "csv";
    // A browser shows a line break of the source as a blank.
    const std::string browsed = TableText(Rows(" "));
    EXPECT_EQ(FirstDifference(browsed, HtmlTable(dir.path(), dir.file("list.htm"))), "") << "html.parser";
    EXPECT_EQ(FirstDifference(AsLibreOfficeReadsHtml(browsed),
                              WithoutLibreOfficeHtmlBreaks(CsvTable(dir.path(), htmlRead, "utf-8"))),
              "")
        << "LibreOffice";
}

// A text longer than the 32,767 characters a cell holds keeps them, never
// half a character, and the clerk is told which rows lost the rest (the
// title is the sheet's row 1).
TEST_F(ExportReadersTest, ATextLongerThanACellHoldsIsCutWholeAndTheClerkToldItsRows) {
    const std::string tooLong = ChineseNote(40000, u""), endsInAPair = ChineseNote(32766, u"𠮷"),
                      fits = ChineseNote(32767, u"");
    TProbeGrid* grid = NotesGrid({{"A", tooLong}, {"B", fits}, {"C", endsInAPair}});

    TempDir dir;
    ResetModalResponder();
    PushModalAnswer({mrOk});
    ExportDBGridVynToFile(TDBGridVynExportAsXLS::StaticClass(), grid, dir.file("notes.xls"), true);
    ASSERT_EQ(ModalQuestions().size(), 1u);
    EXPECT_NE(ModalQuestions()[0].text.find("第 2、4 行"), AnsiString::npos) << AnsiToUtf8(ModalQuestions()[0].text);
    ResetModalResponder();

    const Table written = {{"NO", Utf8(u8"备注")}, {"A", ChineseNote(32767, u"")}, {"B", fits},
                           {"C", ChineseNote(32766, u"")}};
    EXPECT_EQ(FirstDifference(TableText(written), XlrdTable(dir.path(), dir.file("notes.xls"))), "") << "xlrd";
}

// The RTF table as LibreOffice's spreadsheet reads it: a note's lines stay
// apart, and a character a reader of code page 936 has no bytes for (the
// euro sign, a character beyond the BMP) keeps what it is.
TEST_F(ExportReadersTest, TheRtfTableKeepsANotesLinesAndEveryCharacter) {
    ASSERT_TRUE(LibreOfficeInstalled());
    const Table written = {{"NO", Utf8(u8"备注")},
                           {"A", Utf8(u8"第一行\r\n第二行\n第三行")},
                           {"B", Utf8(u8"欧元价 €120，⿰ 偏旁")},
                           {"C", Utf8(u8"马𠮷明😭 a\\b{c}")}};
    std::vector<std::pair<std::string, std::string>> rows;
    for (std::size_t r = 1; r < written.size(); ++r) rows.emplace_back(written[r][0], written[r][1]);
    TProbeGrid* grid = NotesGrid(rows);

    TempDir dir;
    ExportDBGridVynToFile(TDBGridVynExportAsRTF::StaticClass(), grid, dir.file("notes.rtf"), true);
    LibreOfficeConvert(dir.path(), {"notes.rtf"},
                       "--infilter='Rich Text Format (StarCalc)' "
                       "--convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false'");
    EXPECT_EQ(FirstDifference(TableText(written), CsvTable(dir.path(), dir.file("notes.csv"), "utf-8")), "");
}

// An export over a file the clerk agreed to replace that the disk cannot
// hold (here a file-size limit) fails saying why, and the old file is
// still there as it was.
TEST_F(ExportReadersTest, AnExportTheDiskCannotHoldKeepsTheFileItWasToReplace) {
    TempDir dir;
    for (const char* name : {"list.xls", "list.csv", "list.htm"}) {
        SCOPED_TRACE(name);
        const std::string file = dir.file(name), old = "the list of last week\n";
        std::ofstream(file, std::ios::binary) << old;
        const auto exporter = std::string(name).ends_with("xls")   ? TDBGridVynExportAsXLS::StaticClass()
                              : std::string(name).ends_with("csv") ? TDBGridVynExportAsCSV::StaticClass()
                                                                   : TDBGridVynExportAsHTML::StaticClass();
        AnsiString message;
        {
            const FileSizeLimit fullDisk(4096);
            try {
                ExportDBGridVynToFile(exporter, grid_, file, true);
            } catch (const Exception& e) {
                message = e.Message();
            }
        }
        EXPECT_NE(message.find(SysErrorMessage(EFBIG)), AnsiString::npos) << AnsiToUtf8(message);
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no file left beside";
        std::filesystem::remove(file);
    }
}
