// Export of a grid to text, CSV, XLS, HTML and RTF.
#include <cstring>
#include <fstream>
#include <iterator>

#include "datagrid/DBGridVynImpExp.h"
#include "datagrid/DBGridVynSelection.h"
#include "platform/data/field.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"
#include "support/command_output.h"
#include "support/libreoffice.h"
#include "support/temp_dir.h"
#include "tests/datagrid/list_grid_fixture.h"

namespace {

// Reads a golden file whole and in binary, so CRLF and non-ASCII bytes compare exactly. The name
// is appended to DATAGRID_GOLDEN_DIR as it is, so that path must end in a separator. A file that
// cannot be opened yields an empty string.
std::string GoldenFile(const char* name) {
    std::ifstream in(std::string(DATAGRID_GOLDEN_DIR) + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The records of a worksheet stream: type and data.
struct XlsRecord {
    int type;
    std::string data;
    // Reads the little-endian 16-bit word at byte `at` of data, so the caller must keep at + 1
    // inside data; bytes 0x09 0x08 give 0x0809.
    int Word(std::size_t at) const {
        return static_cast<unsigned char>(data[at]) | static_cast<unsigned char>(data[at + 1]) << 8;
    }
};
// Splits a BIFF stream into records. Each record has a 4-byte head, a type word then a length
// word, followed by that many data bytes, and the next head starts right after them. A head of 09
// 08 10 00 yields type 0x0809 with 16 data bytes, and the next head is read 20 bytes later. Fewer
// than 4 trailing bytes end the loop.
std::vector<XlsRecord> XlsRecords(const std::string& bytes) {
    std::vector<XlsRecord> records;
    for (std::size_t at = 0; at + 4 <= bytes.size();) {
        // A temporary record over the 4 head bytes only, so Word can read the type at offset 0 and
        // the length at offset 2.
        XlsRecord head{0, bytes.substr(at, 4)};
        const int length = head.Word(2);
        // substr clamps its count, so a length running past the end gives a shorter last record
        // instead of reading beyond bytes.
        records.push_back({head.Word(0), bytes.substr(at + 4, static_cast<std::size_t>(length))});
        at += 4 + static_cast<std::size_t>(length);
    }
    return records;
}

// The records before the sheet's first cell: the globals' BOF, CODEPAGE,
// BOUNDSHEET and EOF, and the sheet's BOF and DIMENSIONS.
constexpr std::size_t kXlsFirstCell = 6;

// The golden grid: three records of an integer, a currency, a yes/no, a
// date, an empty column and texts with a trail byte 0x5C, a double quote,
// "&<>" and "\{}"; titles and one footer row.
class ExportTest : public GridTest {
protected:
    // Builds the grid every golden file was written from. Column order, widths, footer kinds and
    // row texts all feed those bytes, so changing any of them changes every golden comparison.
    void SetUp() override {
        GridTest::SetUp();
        data_ = std::make_unique<TMemoryDataSet>(nullptr);
        data_->AddColumn("数量", ftInteger);
        data_->AddColumn("价格", ftCurrency);
        data_->AddColumn("已返厂", ftBoolean);
        data_->AddColumn("接待日期", ftDate);
        data_->AddColumn("空", ftString, 10);
        data_->AddColumn("备注", ftString, 20);
        // The three rows put a 0x5C trail byte, a double quote, and the characters HTML and RTF
        // must escape into the last column. Null goes into the column named 空, so it exports as an
        // empty column.
        data_->AddRow({7, 1.5, true, "2024-03-07", Null(), "\x81\x5C机"});
        data_->AddRow({12, 20.0, false, "2024-12-31", Null(), "他说\"好\""});
        data_->AddRow({-3, 300.25, true, "2025-01-01", Null(), "&<>\\{}"});
        data_->Open();
        source_->SetDataSet(data_.get());
        grid_ = NewGrid();
        grid_->SetName("DBGridVyn1");
        grid_->SetFooterRowCount(1);
        for (const char* name : {"数量", "价格", "已返厂", "接待日期", "空", "备注"}) {
            TColumnVyn* column = grid_->Columns()->Add();
            column->SetFieldName(name);
            // Each column gets a fixed width of 96; the RTF export turns this into cell right
            // edges 1440 apart, as RtfTablesAndEscapes checks.
            column->SetWidth(96);
        }
        // Column 0 gets static footer text, column 1 the sum of prices and column 3 a count of
        // dates; the other footer cells stay empty.
        grid_->Columns()->Items(0)->Footer()->SetValue("合计数量");
        grid_->Columns()->Items(0)->Footer()->SetValueType(fvtStaticText);
        grid_->Columns()->Items(1)->Footer()->SetValueType(fvtSum);
        grid_->Columns()->Items(3)->Footer()->SetValueType(fvtCount);
        grid_->SetDataSource(source_.get());
    }
    // The grids go before data_ is reset, so no grid is still bound through source_ to a freed
    // dataset; the base TearDown runs last.
    void TearDown() override {
        grids_.clear();
        data_.reset();
        GridTest::TearDown();
    }
    // Exports into a memory stream and returns its bytes. With allRows false only the grid's
    // selection is written, and that is empty unless a test sets one.
    std::string Export(TDBGridVynExportClass exportClass, bool allRows = true) {
        TMemoryStream stream;
        ExportDBGridVynToStream(exportClass, grid_, &stream, allRows);
        return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    }

    std::unique_ptr<TMemoryDataSet> data_;
    TProbeGrid* grid_ = nullptr;
};

}  // namespace

TEST_F(ExportTest, EachFormatWritesItsGoldenFile) {
    const struct {
        TDBGridVynExportClass exportClass;
        const char* file;
    } formats[] = {{TDBGridVynExportAsText::StaticClass(), "export.txt"},
                   {TDBGridVynExportAsCSV::StaticClass(), "export.csv"},
                   {TDBGridVynExportAsHTML::StaticClass(), "export.htm"},
                   {TDBGridVynExportAsRTF::StaticClass(), "export.rtf"},
                   {TDBGridVynExportAsXLS::StaticClass(), "export.xls"}};
    for (const auto& format : formats) {
        SCOPED_TRACE(format.file);
        // A missing golden file comes back empty, so this assert stops an export that writes
        // nothing from matching it.
        const std::string golden = GoldenFile(format.file);
        ASSERT_FALSE(golden.empty());
        EXPECT_EQ(Export(format.exportClass), golden);
    }
}

// Formats skip what they do not read, but cell-parameter events still see
// every cell whole: the text, font and check state, and what they change
// of the text is written.
TEST_F(ExportTest, CellParameterEventsSeeEveryCellAndTheirTextIsWritten) {
    std::vector<std::string> seen;
    // The grid-level handler runs once per data cell: 3 records times 6 columns gives the 18
    // entries, so title and footer cells never reach it. It changes nothing, so the XLS still
    // matches its golden file.
    grid_->SetOnGetCellParams([&](TObject*, TColumnVyn* column, TFont* font, TColor&, TGridDrawState) {
        seen.push_back(column->FieldName() + "/" + std::to_string(font->Size()));
    });
    EXPECT_EQ(Export(TDBGridVynExportAsXLS::StaticClass()), GoldenFile("export.xls"));
    EXPECT_EQ(seen.size(), 3u * 6);
    EXPECT_EQ(seen.front(), "数量/" + std::to_string(grid_->Columns()->Items(0)->Font()->Size()));

    std::vector<std::pair<std::string, TCheckBoxState>> cells;
    // Column 2's handler runs only for its own cells, once per record. It receives the field's
    // display text and check state, and whatever text it leaves is what CSV writes.
    grid_->Columns()->Items(2)->SetOnGetCellParams([&](TObject*, bool, TColCellParamsVyn* params) {
        cells.emplace_back(params->Text, params->CheckboxState);
        params->Text = params->CheckboxState == cbChecked ? "是" : "否";
    });
    const std::string csv = Export(TDBGridVynExportAsCSV::StaticClass());
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0], (std::pair<std::string, TCheckBoxState>{data_->FieldByName("已返厂")->DisplayText(), cbChecked}));
    // CSV quotes every field and separates fields with ";". The first record reads 7, then its
    // price's display text, then the replaced yes text.
    EXPECT_NE(csv.find("\"7\";\"" + data_->FieldByName("价格")->DisplayText() + "\";\"是\";"), std::string::npos);
    EXPECT_NE(csv.find(";\"否\";\"2024-12-31\";"), std::string::npos);
}

// The colours of a cell come out as the grid paints it: the grid's handler
// chooses first, the column's handler sees that choice and may change it.
TEST_F(ExportTest, ACellColourFromTheColumnsHandlerIsWrittenAsPainted) {
    // The grid handler paints only column 5 lime. The column handler then receives that colour as
    // params->Background and overrides it with red.
    grid_->SetOnGetCellParams([](TObject*, TColumnVyn* column, TFont*, TColor& background, TGridDrawState) {
        if (column->Index() == 5) background = clLime;
    });
    std::vector<TColor> seen;
    grid_->Columns()->Items(5)->SetOnGetCellParams([&](TObject*, bool, TColCellParamsVyn* params) {
        seen.push_back(params->Background);
        params->Background = clRed;
    });
    const std::string html = Export(TDBGridVynExportAsHTML::StaticClass());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], clLime);
    std::size_t red = 0;
    // `at` steps past each match so no match is counted twice. Three hits mean one red cell per
    // record in column 5, and none in title or footer.
    for (std::size_t at = 0; (at = html.find("BGCOLOR=#FF0000", at)) != std::string::npos; ++at) ++red;
    EXPECT_EQ(red, 3u);
    // No lime is left anywhere, so the column handler's choice is the one written.
    EXPECT_EQ(html.find("BGCOLOR=#00FF00"), std::string::npos);
    const std::string rtf = Export(TDBGridVynExportAsRTF::StaticClass());
    // The RTF export carries the same red into its colour table.
    EXPECT_NE(rtf.find("\\red255\\green0\\blue0;"), std::string::npos);
}

// A long note fits the record a strict reader allows: at most 8,224 bytes
// after each record's head, so ASCII and Chinese notes longer than that go
// where a workbook keeps long texts.
TEST_F(ExportTest, NoWorkbookRecordIsLongerThanAReaderAllows) {
    // The notes are sized around the 8,224-byte limit. A text record spends 9 bytes on row,
    // column, XF, length and flags, which leaves 8,215 bytes. Written one byte per character,
    // 8,215 a's fill that exactly and 8,216 b's go one over. The 4,200 double-byte characters
    // become 8,400 bytes of UTF-16.
    TMemoryDataSet notes(nullptr);
    notes.AddColumn("NOTE", ftString, 40000);
    std::string chinese;
    for (int i = 0; i < 4200; ++i) chinese += "\xC6\xC1";  // 屏
    for (const std::string& note : {std::string(8215, 'a'), std::string(8216, 'b'), std::string(32767, 'c'), chinese})
        notes.AddRow({note});
    notes.Open();
    // notes lives on this test's stack, so the grid is detached at the end before notes is
    // destroyed.
    source_->SetDataSet(&notes);
    // With no columns of its own, the grid exports the dataset's field. With no footer rows, only
    // the title and the four notes are written.
    grid_->Columns()->Clear();
    grid_->SetFooterRowCount(0);
    const std::vector<XlsRecord> records = XlsRecords(Export(TDBGridVynExportAsXLS::StaticClass()));
    // There must be more records than the leading ones plus a few, so the limit is checked on real
    // cell records.
    ASSERT_GT(records.size(), kXlsFirstCell + 4);
    for (const XlsRecord& record : records) EXPECT_LE(record.data.size(), 8224u) << "record " << record.type;
    grid_->SetDataSource(nullptr);
}

TEST_F(ExportTest, WithoutTitlesNoFormatWritesATitleRow) {
    // Removes dgTitles from the option set and leaves every other option as it was.
    grid_->SetOptions(grid_->Options() - TDBGridOptions{dgTitles});
    // The first line starts with the first record: 7, a tab, then the first byte of the price's
    // display text.
    EXPECT_EQ(Export(TDBGridVynExportAsText::StaticClass()).substr(0, 3), "7\t\xA3");
    // Title cells are the ones without a background.
    EXPECT_EQ(Export(TDBGridVynExportAsHTML::StaticClass()).find("ALIGN=\"LEFT\"><FONT"), std::string::npos);
    const std::vector<XlsRecord> records = XlsRecords(Export(TDBGridVynExportAsXLS::StaticClass()));
    // With no title row, the sheet's first cell record is the RK of 7 at row 0.
    EXPECT_EQ(records[kXlsFirstCell].type, 0x027E);
    EXPECT_EQ(records[kXlsFirstCell].Word(0), 0);
}

TEST_F(ExportTest, TwoRecordsAsText) {
    auto pairs = std::make_unique<TMemoryDataSet>(nullptr);
    pairs->AddColumn("X", ftString, 5);
    pairs->AddColumn("Y", ftString, 5);
    pairs->AddRow({"a", "b"});
    pairs->AddRow({"c", "d"});
    pairs->Open();
    source_->SetDataSet(pairs.get());
    grid_->Columns()->Clear();
    grid_->SetFooterRowCount(0);
    // Cells are tab-separated and rows CRLF-separated. Nothing follows the last record: no line
    // break and, with no footer rows, no footer.
    EXPECT_EQ(Export(TDBGridVynExportAsText::StaticClass()), "X\tY\r\na\tb\r\nc\td");
    grid_->SetDataSource(nullptr);
}

TEST_F(ExportTest, XlsCellsFillTheSheetRowByRow) {
    const std::vector<XlsRecord> records = XlsRecords(Export(TDBGridVynExportAsXLS::StaticClass()));
    // Six leading records, five rows of six cells each (title, three records, footer), and the
    // closing EOF: 6 + 30 + 1 = 37.
    ASSERT_EQ(records.size(), kXlsFirstCell + 1 + 5 * 6);
    // The workbook's globals: BIFF8, Unicode texts, one sheet starting at
    // its own BOF.
    EXPECT_EQ(records.front().type, 0x0809);
    // BOF's first word, 0x0600, is the BIFF8 version. Its second word is the substream type:
    // 0x0005 for the workbook globals, 0x0010 below for a worksheet.
    EXPECT_EQ(records.front().Word(0), 0x0600);
    EXPECT_EQ(records.front().Word(2), 0x0005);
    EXPECT_EQ(records[1].type, 0x0042);
    // CODEPAGE 1200 marks the texts as UTF-16.
    EXPECT_EQ(records[1].Word(0), 1200);
    EXPECT_EQ(records[2].type, 0x0085);
    // BOUNDSHEET's first word is the offset of the sheet's BOF. The 20, 6, 18 and 4 are the byte
    // lengths, heads included, of the BOF, CODEPAGE, BOUNDSHEET and EOF before it.
    EXPECT_EQ(records[2].Word(0), 20 + 6 + 18 + 4);
    EXPECT_EQ(records[4].type, 0x0809);
    EXPECT_EQ(records[4].Word(2), 0x0010);
    // The sheet's five rows and six columns.
    EXPECT_EQ(records[5].type, 0x0200);
    // DIMENSIONS holds, as 32-bit words, first row 0 and one past the last row, 5. Then come, as
    // 16-bit words, first column 0 and one past the last column, 6, and two reserved zero bytes.
    EXPECT_EQ(records[5].data, std::string("\0\0\0\0\5\0\0\0\0\0\6\0\0\0", 14));
    EXPECT_EQ(records.back().type, 0x000A);
    // Cells come in row-major order: record 17, which is 11 after the first cell, is row 1, column
    // 5.
    for (std::size_t i = kXlsFirstCell; i + 1 < records.size(); ++i) {
        EXPECT_EQ(records[i].Word(0), static_cast<int>((i - kXlsFirstCell) / 6));
        EXPECT_EQ(records[i].Word(2), static_cast<int>((i - kXlsFirstCell) % 6));
    }
    // 7 as RK: 7 * 4 + 2.
    EXPECT_EQ(records[kXlsFirstCell + 6].type, 0x027E);
    // Word(6) is the low half of the 32-bit RK value that follows the row, column and XF words.
    EXPECT_EQ(records[kXlsFirstCell + 6].Word(6), 30);
    // The empty column: BLANK with XF 0x17.
    EXPECT_EQ(records[kXlsFirstCell + 10].type, 0x0201);
    // The first cell + 10 is row 1, column 4, the empty column; Word(4) is its XF index.
    EXPECT_EQ(records[kXlsFirstCell + 10].Word(4), 0x17);
}

TEST_F(ExportTest, XlsIntegersOutsideRkAndBytesFields) {
    auto numbers = std::make_unique<TMemoryDataSet>(nullptr);
    numbers->AddColumn("N", ftInteger);
    numbers->AddColumn("B", ftBytes, 4);
    // RK holds a 30-bit signed integer, so only -(2^29) to 2^29 - 1 fit. The rows alternate a
    // value at that edge with one just past it.
    numbers->AddRow({(1 << 29) - 1, "ab"});
    numbers->AddRow({1 << 29, Null()});
    numbers->AddRow({-(1 << 29), "cd"});
    numbers->AddRow({-(1 << 29) - 1, "ef"});
    numbers->Open();
    source_->SetDataSet(numbers.get());
    grid_->Columns()->Clear();
    grid_->SetFooterRowCount(0);
    grid_->SetOptions(grid_->Options() - TDBGridOptions{dgTitles});
    const std::vector<XlsRecord> records = XlsRecords(Export(TDBGridVynExportAsXLS::StaticClass()));
    ASSERT_EQ(records.size(), kXlsFirstCell + 9);
    // Per row comes the integer as RK or NUMBER, then the bytes column as LABEL, or BLANK for row
    // 1's null. That is 8 cells, plus EOF, giving kXlsFirstCell + 9.
    const int expected[] = {0x027E, 0x0204, 0x0203, 0x0201, 0x027E, 0x0204, 0x0203, 0x0204};
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(records[kXlsFirstCell + i].type, expected[i]) << i;
    double value = 0;
    // NUMBER keeps its IEEE double at offset 6; 536870912 is 2^29, the first value past RK's
    // range.
    std::memcpy(&value, records[kXlsFirstCell + 2].data.data() + 6, sizeof value);
    EXPECT_EQ(value, 536870912.0);
    grid_->SetDataSource(nullptr);
}

// A null is an empty cell; a zero, a false, the date 0 (1899-12-30) and an
// empty text are values the clerk sees, whatever column shows them.
TEST_F(ExportTest, XlsNullsAreEmptyCellsAndZerosFalsesAndEmptyTextsAreValues) {
    // There are two rows per column kind: all nulls, then each kind's zero. Only the integer and
    // float zeros become numeric records; every other kind is written as its display text in a
    // LABEL.
    auto values = std::make_unique<TMemoryDataSet>(nullptr);
    const struct {
        const char* name;
        TFieldType type;
        Variant zero;
        int record;  // of the zero
        std::string text;  // of a label, after its length and flags
    } kinds[] = {{"I", ftInteger, 0, 0x027E, ""},
                 {"F", ftFloat, 0.0, 0x0203, ""},
                 {"B", ftBoolean, false, 0x0204, "False"},
                 {"D", ftDateTime, "1899-12-30T00:00:00", 0x0204, "1899-12-30"},
                 {"T", ftTime, "00:00:00", 0x0204, "0:00:00"},
                 {"S", ftString, "", 0x0204, ""},
                 {"FD", ftDateTime, "1899-12-30T00:00:00", 0x0204, "1899.12.30"}};
    std::vector<Variant> nulls, zeros;
    for (const auto& kind : kinds) {
        // A string column needs a size, and every other kind takes 0.
        values->AddColumn(kind.name, kind.type, kind.type == ftString ? 10 : 0);
        nulls.push_back(Null());
        zeros.push_back(kind.zero);
    }
    values->AddRow(nulls);
    values->AddRow(zeros);
    values->Open();
    source_->SetDataSet(values.get());
    grid_->Columns()->Clear();
    for (const auto& kind : kinds) grid_->Columns()->Add()->SetFieldName(kind.name);
    // Column 6 repeats the date-time zero under its own display format, so it reads 1899.12.30
    // instead of the short date.
    grid_->Columns()->Items(6)->SetDisplayFormat("yyyy.mm.dd");
    grid_->SetFooterRowCount(0);
    grid_->SetOptions(grid_->Options() - TDBGridOptions{dgTitles});
    // The global formats are set so the date and time texts are fixed. They are restored right
    // after the export so later tests see the originals.
    const AnsiString shortDate = ShortDateFormat, longTime = LongTimeFormat;
    ShortDateFormat = "yyyy-mm-dd";
    LongTimeFormat = "h:nn:ss";
    const std::vector<XlsRecord> records = XlsRecords(Export(TDBGridVynExportAsXLS::StaticClass()));
    ShortDateFormat = shortDate;
    LongTimeFormat = longTime;
    const std::size_t columns = std::size(kinds);
    // Two rows of seven cells, each cell one record, then EOF: 6 + 14 + 1 = 21.
    ASSERT_EQ(records.size(), kXlsFirstCell + 2 * columns + 1);
    for (std::size_t i = 0; i < columns; ++i) {
        EXPECT_EQ(records[kXlsFirstCell + i].type, 0x0201) << kinds[i].name;
        const XlsRecord& zero = records[kXlsFirstCell + columns + i];
        EXPECT_EQ(zero.type, kinds[i].record) << kinds[i].name;
        if (zero.type == 0x0204) {
            // A LABEL's text starts after 9 bytes (row, column, XF and length words and a flags
            // byte), so substr(9) is the text alone. For the empty string it is empty.
            EXPECT_EQ(zero.data.substr(9), kinds[i].text) << kinds[i].name;
        }
    }
    grid_->SetDataSource(nullptr);
}

TEST_F(ExportTest, XlsRefusesRowsItCannotNumber) {
    auto many = std::make_unique<TMemoryDataSet>(nullptr);
    many->AddColumn("N", ftInteger);
    // 65,535 records plus the title row use row indices 0 through 65,535, the highest a 16-bit row
    // number holds.
    for (int i = 0; i < 65535; ++i) many->AddRow({i});
    many->Open();
    source_->SetDataSet(many.get());
    grid_->Columns()->Clear();
    grid_->SetFooterRowCount(0);
    // The title and 65,535 records fill rows 0 to 65,535.
    EXPECT_EQ(XlsRecords(Export(TDBGridVynExportAsXLS::StaticClass())).size(), 65536u + kXlsFirstCell + 1);
    // One more record would need row index 65,536.
    many->Close();
    many->AddRow({65535});
    many->Open();
    // Refused before a byte is written.
    TMemoryStream stream;
    // The refusal comes before any writing, so the stream stays at size 0.
    EXPECT_THROW(ExportDBGridVynToStream(TDBGridVynExportAsXLS::StaticClass(), grid_, &stream, true), EWriteError);
    EXPECT_EQ(stream.Size(), 0);
    grid_->SetDataSource(nullptr);
}

TEST_F(ExportTest, FooterTotalsCountTheExportedRecordsAverageAllOfThem) {
    // Column 4 counts its null values and column 5 averages 价格; SumList is activated so these
    // footer values are computed.
    TColumnFooterVyn* count = grid_->Columns()->Items(4)->Footer();
    count->SetValueType(fvtCount);
    TColumnFooterVyn* average = grid_->Columns()->Items(5)->Footer();
    average->SetValueType(fvtAvg);
    average->SetFieldName("价格");
    grid_->SumList()->SetActive(true);
    // Only the second record, priced 20.0, is marked and exported. The sum shows 20.00 and both
    // counts show 1, while the average stays over all three records: (1.5 + 20 + 300.25) / 3 =
    // 107.25.
    data_->First();
    data_->Next();
    grid_->SelectedRows()->SetCurrentRowMarked(true);
    grid_->Selection()->SetKind(gstRecordBookmarks);
    const std::string text = Export(TDBGridVynExportAsText::StaticClass(), false);
    // The footer is the last line, after the final CRLF.
    const std::string footer = text.substr(text.rfind("\r\n") + 2);
    // The count counts the null value of the one record; the average is the
    // grid's own over every record.
    const AnsiString gridAverage = grid_->FooterCellText(0, grid_->Columns()->Items(5));
    EXPECT_EQ(footer, "合计数量\t\xA3\xA4" "20.00\t\t1\t1\t" + gridAverage);
    EXPECT_EQ(gridAverage, "\xA3\xA4" "107.25");
}

TEST_F(ExportTest, LargeintSumsShowAsIntegers) {
    // 5,000,000,000 does not fit in 32 bits. Its sum with 1, 5,000,000,001, must still be written
    // as an integer, with no decimal point or exponent.
    auto numbers = std::make_unique<TMemoryDataSet>(nullptr);
    numbers->AddColumn("L", ftLargeint);
    numbers->AddRow({Variant(Int64(5000000000))});
    numbers->AddRow({Variant(Int64(1))});
    numbers->Open();
    source_->SetDataSet(numbers.get());
    grid_->Columns()->Clear();
    grid_->SetOptions(grid_->Options() - TDBGridOptions{dgTitles});
    grid_->Columns()->Add()->SetFieldName("L");
    grid_->Columns()->Items(0)->Footer()->SetValueType(fvtSum);
    // With titles off, the CSV holds the two records and then the footer sum, each quoted,
    // CRLF-separated, with nothing after the last.
    EXPECT_EQ(Export(TDBGridVynExportAsCSV::StaticClass()), "\"5000000000\"\r\n\"1\"\r\n\"5000000001\"");
    grid_->SetDataSource(nullptr);
}

TEST_F(ExportTest, HtmlTextColoursAndTableAttributes) {
    TFont font;
    font.SetName("宋体");
    font.SetSize(9);
    font.SetStyle(TFontStyles{fsBold, fsItalic});
    // HtmlFontText escapes &, <, " and >. It writes bold then italic tags inside a FONT whose
    // style carries the family, the size in points and the colour.
    EXPECT_EQ(HtmlFontText(&font, "a&b<\"c\">"),
              "<FONT STYLE=\"font-family: 宋体; font-size: 9pt; color: #000000\"><B><I>a&amp;b&lt;&quot;c&quot;&gt;</B></I>"
              "</FONT>");
    // An empty text is written as &nbsp, so the cell does not come out empty.
    EXPECT_NE(HtmlFontText(&font, "").find("<I>&nbsp</B>"), std::string::npos);
    EXPECT_EQ(HtmlColor(clWhite), "FFFFFF");
    // A TColor with bits set above its low 24 gives 000000.
    EXPECT_EQ(HtmlColor(static_cast<TColor>(0x1FFFFFFF)), "000000");
    // TColor keeps red in its low byte, so 0x0080FF has red FF, green 80 and blue 00.
    EXPECT_EQ(HtmlColor(TColor(0x0080FF)), "FF8000");
    const struct {
        TDBGridOptions lines;
        bool ctl3D, flat;
        const char* table;
    } cases[] = {
        {{dgColLines, dgRowLines}, true, false, "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=2 "},
        {{dgColLines}, false, true, "<TABLE BORDER=0 CELLSPACING=1 CELLPADDING=1 "},
        {{}, true, false, "<TABLE BORDER=0 CELLSPACING=0 CELLPADDING=2 "},
    };
    for (const auto& c : cases) {
        // Each case clears both line options before adding its own, so no case inherits lines from
        // the one before.
        grid_->SetOptions(grid_->Options() - TDBGridOptions{dgColLines, dgRowLines} + c.lines);
        grid_->SetCtl3D(c.ctl3D);
        grid_->SetFlat(c.flat);
        // Column and row lines with 3D give a bordered table. Column lines alone on a flat, non-3D
        // grid give no border with spacing and padding of 1. No lines give no border, no spacing
        // and padding 2.
        EXPECT_NE(Export(TDBGridVynExportAsHTML::StaticClass()).find(c.table), std::string::npos) << c.table;
    }
}

TEST_F(ExportTest, HugeNumbersInAFormattedColumnAreWrittenInTheGeneralFormat) {
    auto amounts = std::make_unique<TMemoryDataSet>(nullptr);
    amounts->AddColumn("金额", ftFloat);
    // Under the display format 0.000, 1e15 still gets three decimals. From 1e18 up, and for -1e20,
    // the exponent form of the general format is written, and neither format may throw.
    const struct {
        double value;
        const char* text;
    } cases[] = {{1e15, "1000000000000000.000"}, {1e18, "1E18"},   {1e20, "1E20"},
                 {1e300, "1E300"},               {-1e20, "-1E20"}, {1.5e19, "1.5E19"}};
    for (const auto& c : cases) amounts->AddRow({c.value});
    amounts->Open();
    source_->SetDataSet(amounts.get());
    grid_->Columns()->Clear();
    grid_->SetFooterRowCount(0);
    grid_->Columns()->Add()->SetFieldName("金额");
    grid_->Columns()->Items(0)->SetDisplayFormat("0.000");
    for (TDBGridVynExportClass format : {TDBGridVynExportAsHTML::StaticClass(), TDBGridVynExportAsRTF::StaticClass()}) {
        std::string written;
        ASSERT_NO_THROW(written = Export(format));
        for (const auto& c : cases) EXPECT_NE(written.find(c.text), std::string::npos) << c.text;
    }
    grid_->SetDataSource(nullptr);
}

TEST_F(ExportTest, RtfTablesAndEscapes) {
    // A trail byte 0x5C inside a character is hex; a character outside GBK
    // is written in UTF-16 units.
    EXPECT_EQ(RtfEscape("\x81\x5C\\{}a"), "\\'81\\'5c\\\\\\{\\}a");
    EXPECT_EQ(RtfEscape("\x95\x32\x82\x36"), "\\u-10176?\\u-9216?");
    // Column 1's yellow joins the colour table after black, white and the grey.
    grid_->Columns()->Items(1)->SetColor(clYellow);
    // A second font gets index f1 after f0, with its name written through RtfEscape.
    grid_->Columns()->Items(2)->Font()->SetName("宋体");
    const std::string rtf = Export(TDBGridVynExportAsRTF::StaticClass());
    EXPECT_NE(rtf.find("{\\colortbl\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red212\\green208\\blue200;"
                       "\\red255\\green255\\blue0;}"),
              std::string::npos);
    EXPECT_NE(rtf.find("{\\fonttbl\\f0\\fnil\\fcharset134 MS Sans Serif;\\f1\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"),
              std::string::npos);
    // Cell right edges grow by 1440 for each column of width 96: 1440, then 2880.
    EXPECT_NE(rtf.find("\\cellx1440\r\n"), std::string::npos);
    EXPECT_NE(rtf.find("\\cellx2880\r\n"), std::string::npos);
}

TEST_F(ExportTest, AnEmptySelectionWritesNothing) {
    // A new grid has no selection, so with allRows false every format writes nothing at all, not
    // even titles or footer.
    ASSERT_EQ(grid_->Selection()->Kind(), gstNon);
    for (auto exportClass : {TDBGridVynExportAsText::StaticClass(), TDBGridVynExportAsCSV::StaticClass(),
                             TDBGridVynExportAsHTML::StaticClass(), TDBGridVynExportAsRTF::StaticClass(),
                             TDBGridVynExportAsXLS::StaticClass()})
        EXPECT_EQ(Export(exportClass, false), "") << exportClass->ClassName();
    // A rectangle without its corners is no selection either.
    grid_->Selection()->SetKind(gstRectangle);
    EXPECT_EQ(Export(TDBGridVynExportAsRTF::StaticClass(), false), "");
    EXPECT_EQ(Export(TDBGridVynExportAsText::StaticClass(), false), "");
}

TEST_F(ExportTest, SelectedRecordsAreWrittenInTheSelectionsOrder) {
    // The last record is marked before the first. The text still opens with the first record right
    // after the title, and 12, never marked, is absent.
    data_->Last();
    grid_->SelectedRows()->SetCurrentRowMarked(true);
    data_->First();
    grid_->SelectedRows()->SetCurrentRowMarked(true);
    grid_->Selection()->SetKind(gstRecordBookmarks);
    const std::string text = Export(TDBGridVynExportAsText::StaticClass(), false);
    EXPECT_EQ(text.substr(text.find("\r\n") + 2, 3), "7\t\xA3");
    EXPECT_NE(text.find("\r\n-3\t"), std::string::npos);
    EXPECT_EQ(text.find("\r\n12\t"), std::string::npos);
}

TEST_F(ExportTest, ARectangleSelectionWritesItsColumnsOfItsRecordsInEitherDirection) {
    data_->Last();
    // The last record's bookmark is kept to anchor the second rectangle.
    const TBookmarkStr last = data_->Bookmark();
    data_->First();
    // The call with false anchors a corner at column 1 of the first record. The call with true on
    // the next record drags the other corner to column 0, covering columns 0 and 1 of records one
    // and two.
    grid_->Selection()->Rect()->ExtendTo(1, data_->Bookmark(), false);
    data_->Next();
    grid_->Selection()->Rect()->ExtendTo(0, data_->Bookmark(), true);
    ASSERT_EQ(grid_->Selection()->Kind(), gstRectangle);
    const std::string down = Export(TDBGridVynExportAsText::StaticClass(), false);
    EXPECT_EQ(down.substr(0, down.find("\r\n")), "数量\t价格");
    EXPECT_NE(down.find("\r\n7\t"), std::string::npos);
    EXPECT_NE(down.find("\r\n12\t"), std::string::npos);
    EXPECT_EQ(down.find("\r\n-3\t"), std::string::npos);
    EXPECT_EQ(down.find("是"), std::string::npos);  // the yes/no column is outside

    grid_->Selection()->Rect()->ExtendTo(0, last, false);  // anchored on the last record, extended upward
    // Dragging up from the last record to record 2 covers records two and three in column 0 only,
    // so the title row holds just 数量.
    data_->SetRecNo(2);
    grid_->Selection()->Rect()->ExtendTo(0, data_->Bookmark(), true);
    const std::string up = Export(TDBGridVynExportAsText::StaticClass(), false);
    EXPECT_EQ(up.substr(0, up.find("\r\n")), "数量");
    EXPECT_NE(up.find("\r\n12"), std::string::npos);
    EXPECT_NE(up.find("\r\n-3"), std::string::npos);
    EXPECT_EQ(up.find("\r\n7"), std::string::npos);
}

TEST_F(ExportTest, AFileThatCannotBeCreatedRaises) {
    // Creating a file in a missing directory raises an Exception.
    EXPECT_THROW(ExportDBGridVynToFile(TDBGridVynExportAsCSV::StaticClass(), grid_, "/nonexistent/dir/x.csv", true),
                 Exception);
}

using ListExportTest = ListGridTest;

TEST_F(ListExportTest, EveryFormatWritesTheSortedListWithTitlesAndFooter) {
    // Clicking title 1 sorts the query by 品牌. The expected order, 0002, 0003, 0001, is that sort's
    // order, and each format must keep it between the title and the footer.
    ClickTitle(1);
    ASSERT_EQ(query_->Sort(), "品牌");
    TempDir dir;
    const struct {
        TDBGridVynExportClass exportClass;
        const char* file;
    } formats[] = {{TDBGridVynExportAsText::StaticClass(), "list.txt"},
                   {TDBGridVynExportAsCSV::StaticClass(), "list.csv"},
                   {TDBGridVynExportAsHTML::StaticClass(), "list.htm"},
                   {TDBGridVynExportAsRTF::StaticClass(), "list.rtf"},
                   {TDBGridVynExportAsXLS::StaticClass(), "list.xls"}};
    for (const auto& format : formats) {
        SCOPED_TRACE(format.file);
        const AnsiString file = dir.file(format.file);
        ExportDBGridVynToFile(format.exportClass, grid_, file, true);
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // RTF writes non-ASCII text escaped, XLS as UTF-16.
        const bool rtf = format.exportClass == TDBGridVynExportAsRTF::StaticClass();
        const bool xls = format.exportClass == TDBGridVynExportAsXLS::StaticClass();
        // Gives the bytes a text appears as in each format: raw UTF-16 code units for XLS,
        // RtfEscape output for RTF, and the text itself otherwise.
        auto text = [rtf, xls](const char* s) {
            if (xls) {
                const WideString wide = AnsiToWide(s);
                // Takes wide.size() * 2 bytes straight from the wide buffer, so the byte order
                // matched is the platform's own.
                return AnsiString(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
            }
            return rtf ? RtfEscape(s) : AnsiString(s);
        };
        const std::size_t title = bytes.find(text("品牌")), a = bytes.find("0002"), b = bytes.find("0003"),
                          c = bytes.find("0001"), total = bytes.find(text("合计数量"));
        ASSERT_NE(title, std::string::npos);
        ASSERT_NE(total, std::string::npos);
        EXPECT_LT(title, a);
        EXPECT_LT(a, b);
        EXPECT_LT(b, c);
        EXPECT_LT(c, total);
    }
}

// Python reads the file as a browser or a spreadsheet program does: in the
// character set the file declares. 镕 lies outside GB2312, 𠀀 outside GBK.
TEST_F(ListExportTest, AnHtmlFileDeclaresTheCharacterSetItsChineseIsReadIn) {
    // The model gets one character outside GB2312 and one outside GBK. The query is reopened so
    // the grid shows the update before the export.
    db_->Exec("UPDATE 流水记录 SET 型号 = '镕𠀀' WHERE 编号 = '0001'");
    query_->Close();
    query_->Open();
    TempDir dir;
    const AnsiString file = dir.file("list.htm");
    ExportDBGridVynToFile(TDBGridVynExportAsHTML::StaticClass(), grid_, file, true);
    const std::string program = dir.file("read.py");
    // The script parses the file twice: first as latin-1 only to find the charset its meta tag
    // declares, then again in that charset. It prints the first four cells, which are the titles,
    // and whether the updated model text was found in a cell.
    std::ofstream(program) << "import sys, html.parser\n"
                              "data = open(sys.argv[1], 'rb').read()\n"
                              "class Reader(html.parser.HTMLParser):\n"
                              "    charset, cell = 'latin-1', None\n"
                              "    def __init__(self):\n"
                              "        super().__init__()\n"
                              "        self.cells = []\n"
                              "    def handle_starttag(self, tag, attrs):\n"
                              "        a = dict(attrs)\n"
                              "        if tag == 'meta' and 'charset=' in a.get('content', ''):\n"
                              "            self.charset = a['content'].split('charset=')[1]\n"
                              "        if tag == 'td': self.cell = ''\n"
                              "    def handle_endtag(self, tag):\n"
                              "        if tag == 'td': self.cells.append(self.cell.strip())\n"
                              "    def handle_data(self, text):\n"
                              "        if self.cell is not None: self.cell += text\n"
                              "head = Reader()\n"
                              "head.feed(data.decode('latin-1'))\n"
                              "body = Reader()\n"
                              "body.feed(data.decode(head.charset))\n"
                              "out = ' '.join(body.cells[:4]) + ' ' + str('\\u9555\\U00020000' in body.cells)\n"
                              "sys.stdout.buffer.write(out.encode('utf-8'))\n";
    // 2>&1 brings any decode error's traceback into the compared output, so a wrong charset fails
    // with its message visible.
    EXPECT_EQ(CommandOutput("/usr/bin/python3 '" + program + "' '" + file + "' 2>&1"),
              Utf8(u8"编号 品牌 型号 价格 True"));
}

// LibreOffice's spreadsheet import reads the titles.
TEST_F(ListExportTest, LibreOfficeReadsTheHtmlFilesChineseTitles) {
    ASSERT_TRUE(LibreOfficeInstalled());
    TempDir dir;
    ExportDBGridVynToFile(TDBGridVynExportAsHTML::StaticClass(), grid_, dir.file("list.htm"), true);
    // In the filter options, 44 and 34 are the codes of the comma and the double quote, used as
    // separator and text delimiter; the expected line is UTF-8.
    LibreOfficeConvert(dir.path(), {"list.htm"},
                       "--infilter='HTML (StarCalc)' --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76'");
    std::ifstream in(dir.file("list.csv"), std::ios::binary);
    std::string titles;
    // Only the first CSV line, the titles, is compared.
    std::getline(in, titles);
    EXPECT_EQ(titles, Utf8(u8"编号,品牌,型号,价格"));
}

TEST_F(ExportTest, MultiLevelTitlesMergeTheirCells) {
    grid_->Columns()->Clear();
    grid_->SetFooterRowCount(0);
    // Captions split on "|" into levels: X groups the first three columns and Y the first two of
    // those, while the last two columns have one and two levels.
    const char* captions[][2] = {{"数量", "X|Y|a"}, {"价格", "X|Y|b"}, {"备注", "X|Z|c"}, {"已返厂", "A"}, {"接待日期", "G|Y"}};
    for (auto& c : captions) {
        TColumnVyn* column = grid_->Columns()->Add();
        column->SetFieldName(c[0]);
        column->Title()->SetCaption(c[1]);
        column->SetWidth(96);
    }
    grid_->SetUseMultiTitle(true);
    EXPECT_EQ(Export(TDBGridVynExportAsHTML::StaticClass()), GoldenFile("export-multititle.htm"));
    EXPECT_EQ(Export(TDBGridVynExportAsRTF::StaticClass()), GoldenFile("export-multititle.rtf"));

    // A single-level title as tall as two levels spans both rows.
    for (int i = 0; i < 3; ++i) grid_->Columns()->Delete(0);
    // With only A (one level) and G|Y (two levels) left, A's cell spans both rows with ROWSPAN 2.
    // G sits above Y, and only the second row's cell carries WIDTH.
    const std::string html = Export(TDBGridVynExportAsHTML::StaticClass());
    const std::string font = "<FONT STYLE=\"font-family: MS Sans Serif; font-size: 8pt; color: #000000\">";
    EXPECT_NE(html.find("<TR>\r\n  <TD ALIGN=\"CENTER\" ROWSPAN = \"2\">" + font + "A</FONT></TD>\r\n"
                        "  <TD ALIGN=\"CENTER\">" + font + "G</FONT></TD>\r\n</TR>\r\n<TR>\r\n"
                        "  <TD WIDTH=96 ALIGN=\"CENTER\">" + font + "Y</FONT></TD>\r\n</TR>"),
              std::string::npos);
}

TEST_F(ListExportTest, TheCurrentRecordAndTheVisibleWindowStay) {
    // Adds 30 records numbered 0010 to 0039 (%.4d pads to four digits), so the list is longer than
    // the grid's visible window.
    for (int i = 10; i < 40; ++i) db_->Exec(Format("INSERT INTO 流水记录 (编号) VALUES ('%.4d')", {i}));
    query_->Close();
    query_->Open();
    ProcessMessages();
    // Moving 25 and then back 3 leaves the current record inside the window rather than at its
    // top, which ActiveRecord > 0 confirms.
    query_->MoveBy(25);
    query_->MoveBy(-3);
    ProcessMessages();
    const AnsiString current = query_->FieldByName("编号")->AsString();
    const int activeRecord = grid_->DataLink()->ActiveRecord();
    ASSERT_GT(activeRecord, 0);
    TMemoryStream stream;
    // Exporting all rows walks the whole dataset. Afterwards the same record must be current and
    // sit at the same window row.
    ExportDBGridVynToStream(TDBGridVynExportAsCSV::StaticClass(), grid_, &stream, true);
    EXPECT_GT(stream.Size(), 0);
    EXPECT_EQ(query_->FieldByName("编号")->AsString(), current);
    EXPECT_EQ(grid_->DataLink()->ActiveRecord(), activeRecord);
}

namespace {

// The list exported as a workbook and read by python3-xlrd: the sheet's row
// count, then each row's cells joined by "|", a line per row.
std::string XlrdRows(const AnsiString& file, const TempDir& dir) {
    // Every value is printed with str, so xlrd's numbers come out as floats such as 12.0 and empty
    // cells leave nothing between separators.
    return PythonOutput(dir.file("read-xls.py"),
                        "import sys, xlrd\n"
                        "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                        "out = [str(s.nrows)]\n"
                        "for r in range(s.nrows):\n"
                        "    out.append('|'.join(str(v) for v in s.row_values(r)))\n"
                        "sys.stdout.buffer.write('\\n'.join(out).encode('utf-8'))\n",
                        "'" + AnsiToUtf8(file) + "'");
}

}  // namespace

// Names outside GBK (Ext-A 䶮, Ext-B 𠀀), 〇 and traditional characters, in
// sheets filling the 16,384 rows of older readers by one and the 65,536 of
// the format: another program reads every row and every character.
TEST_F(ListExportTest, XlrdReadsEveryRowAndNameOfTheWorkbook) {
    const char* names[] = {"张𠀀明", "钱䶮", "〇", "龍戶", "马𠮷"};
    // 16,385 is one row past 16,384, and 65,536 is the whole format. rows - 2 records plus the
    // title and footer fill exactly that many rows.
    for (int rows : {16385, 65536}) {
        SCOPED_TRACE(rows);
        db_->Exec("DELETE FROM 流水记录");
        // The title and the footer take two rows.
        db_->Exec(Format("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d) "
                         "INSERT INTO 流水记录 (编号, 品牌, 型号, 价格) "
                         "SELECT printf('%%06d', i), CASE i %% 5 WHEN 0 THEN '张𠀀明' WHEN 1 THEN '钱䶮' "
                         "WHEN 2 THEN '〇' WHEN 3 THEN '龍戶' ELSE '马𠮷' END, 'X', i FROM n",
                         {rows - 2}));
        query_->Close();
        query_->Open();
        TempDir dir;
        const AnsiString file = dir.file("本周历史.xls");
        ExportDBGridVynToFile(TDBGridVynExportAsXLS::StaticClass(), grid_, file, true);
        const std::string read = XlrdRows(file, dir);
        ASSERT_EQ(read.substr(0, read.find('\n')), std::to_string(rows)) << read.substr(0, 2000);
        EXPECT_NE(read.find(Utf8(u8"\n编号|品牌|型号|价格\n")), std::string::npos);
        // Checks the first five records, one per name, and the last record. Each price i comes
        // back as i.0.
        for (int i : {1, 2, 3, 4, 5, rows - 2}) {
            const std::string row = Format("\n%.6d|", {i}) + AnsiToUtf8(names[i % 5]) + "|X|" + std::to_string(i) + ".0\n";
            EXPECT_NE(read.find(row), std::string::npos) << row;
        }
        // The last line is the footer: its static text, rows - 2 in the second cell, then two
        // empty cells.
        EXPECT_EQ(read.substr(read.rfind('\n')), Utf8(u8"\n合计数量|") + std::to_string(rows - 2) + ".0||");
    }
}

// A list the format cannot hold is refused before the file is touched: no
// half file, and the export it would have replaced stays.
TEST_F(ListExportTest, AWorkbookOfTooManyRowsIsRefusedAndTheOldFileStays) {
    // Together with the fixture's own records, and with the title and footer counted, these exceed
    // the 65,536 rows a sheet holds.
    db_->Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 65532) "
              "INSERT INTO 流水记录 (编号) SELECT printf('%06d', i) FROM n");
    query_->Close();
    query_->Open();
    TempDir dir;
    const AnsiString file = dir.file("本周历史.xls"), missing = dir.file("新.xls");
    // A previous export that the refused one would have replaced.
    std::ofstream(file) << "last week";
    try {
        ExportDBGridVynToFile(TDBGridVynExportAsXLS::StaticClass(), grid_, file, true);
        ADD_FAILURE() << "no refusal";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(), "导出数据失败！XLS 工作表最多只能有 65536 行。");
    }
    // A refused export to a new name leaves no file behind, as the final check confirms.
    EXPECT_THROW(ExportDBGridVynToFile(TDBGridVynExportAsXLS::StaticClass(), grid_, missing, true), EWriteError);
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "last week");
    EXPECT_FALSE(std::ifstream(missing).good());
}
