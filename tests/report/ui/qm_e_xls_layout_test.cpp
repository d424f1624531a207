// The spreadsheet filter's layout of engine-prepared pages, checked on the
// workbook it builds: boundaries and their precision, column and row sizes,
// sheets every PagesOfSheet pages, page selections, text, number and fill
// cells, objects covered by later ones; then the file saved at the end.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "export_fixture.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/modalresponder.h"
#include "platform/win/shellapi.h"
#include "report/core/qm_pictureview.h"
#include "report/core/qm_shapeview.h"
#include "report/ui/qm_buzexcel.h"
#include "report/ui/qm_e_xls.h"
#include "support/ordinary_user.h"
#include "support/sheet_readers.h"
#include "support/photo_files.h"
#include "support/small_filesystem.h"
#include "support/temp_dir.h"

namespace {

// Keeps the workbook the filter would save.
class KeepingXLSExport : public TQmXLSExport {
    SERVIORA_CLASS(KeepingXLSExport, TQmXLSExport)
public:
    using TQmXLSExport::TQmXLSExport;
    void OnEndDoc() override {
        TQmXLSExport::OnEndDoc();
        kept = std::move(Workbook);
    }
    std::unique_ptr<TbuzXLSWorkbook> kept;
};

class XLSLayout : public testing::Test, public ExportPages {
protected:
    void SetUp() override {
        filter->SetShowDialog(false);
        filter->SetShowAfterExport(false);
    }
    TbuzXLSWorkbook* Export() {
        report->ExportPreparedPages(filter.get(), dir.file("out.xls"));
        return filter->kept.get();
    }
    void AddMemoPage(const AnsiString& text) {
        std::vector<std::unique_ptr<TQmView>> views;
        views.push_back(Memo("Memo1", text, 10, 20, 100, 30));
        AddPage(std::move(views));
    }
    static double Inches(int pixels) { return double(Round(double(pixels) / GetScreenPixelsPerInch() * 100)) / 100; }
    static int Twips(int pixels) { return int(Round(Inches(pixels) * 1440)); }

    TempDir dir;
    std::unique_ptr<KeepingXLSExport> filter{KeepingXLSExport::Create(nullptr)};
};

TEST_F(XLSLayout, OneObjectCutsTwoColumnsAndTwoRows) {
    AddMemoPage("单元");
    TbuzXLSWorkbook* book = Export();
    ASSERT_TRUE(book);
    ASSERT_EQ(book->SheetCount(), 1);
    TbuzXLSWorksheet* sheet = book->Sheets(0);
    EXPECT_EQ(sheet->Name(), "Sheet1");
    TbuzXLSCol probe;
    probe.SetWidthInches(Inches(10));
    EXPECT_EQ(sheet->FindCol(0)->Width, probe.Width) << "column 0 reaches the object's left edge";
    probe.SetWidthInches(Inches(111 - 10 - 2));
    EXPECT_EQ(sheet->FindCol(1)->Width, probe.Width) << "a text record reaches one pixel further: 99 pixels";
    TbuzXLSRow row;
    row.SetHeightInches(Inches(20));
    EXPECT_EQ(sheet->FindRow(0)->Height, row.Height);
    row.SetHeightInches(Inches(30));
    EXPECT_EQ(sheet->FindRow(1)->Height, row.Height);
    ASSERT_EQ(sheet->RangeCount(), 1);
    TbuzXLSRange* range = sheet->Ranges(0);
    EXPECT_EQ((std::vector<int>{range->Left, range->Top, range->Right, range->Bottom}), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(range->Value.AsString(), "单元");
}

TEST_F(XLSLayout, EdgesOnePixelApartShareABoundaryOnlyWithPrecisionOne) {
    for (int precision : {1, 0}) {
        SCOPED_TRACE(precision);
        report->EndPages()->Clear();
        std::vector<std::unique_ptr<TQmView>> views;
        views.push_back(Memo("Memo1", "a", 10, 10, 50, 20));
        views.push_back(Memo("Memo2", "b", 11, 40, 50, 20));
        AddPage(std::move(views));
        filter->SetExportPrecision(precision);
        TbuzXLSWorksheet* sheet = Export()->Sheets(0);
        EXPECT_EQ(sheet->Ranges(1)->Left, precision == 1 ? 1 : 2);
        if (precision == 0) {
            EXPECT_EQ(sheet->FindCol(1)->Width, 0) << "-1 pixel is written as 0";
        }
    }
}

TEST_F(XLSLayout, PagesOfSheetTwoPutsFivePagesOnThreeSheetsWithBreaks) {
    for (int i = 0; i < 5; ++i) AddMemoPage(IntToStr(i + 1));
    filter->SetPagesOfSheet(2);
    TbuzXLSWorkbook* book = Export();
    ASSERT_EQ(book->SheetCount(), 3);
    EXPECT_EQ(book->Sheets(2)->Name(), "Sheet3");
    TbuzXLSWorksheet* first = book->Sheets(0);
    ASSERT_EQ(first->RangeCount(), 2);
    EXPECT_EQ(first->Ranges(1)->Top, 3) << "the second page starts below the first page's two rows";
    ASSERT_GE(first->PageBreakCount(), 1);
    EXPECT_EQ(first->PageBreaks(0), 2);
    EXPECT_EQ(book->Sheets(2)->RangeCount(), 1);
    EXPECT_EQ(book->Sheets(2)->Ranges(0)->Value.AsString(), "5");
}

TEST_F(XLSLayout, APageSelectionExportsItsPagesAndABadOneIsAnError) {
    for (int i = 0; i < 6; ++i) AddMemoPage(IntToStr(i + 1));
    filter->SetExportPages("2,4-");
    TbuzXLSWorksheet* sheet = Export()->Sheets(0);
    std::vector<AnsiString> texts;
    for (int i = 0; i < sheet->RangeCount(); ++i) texts.push_back(sheet->Ranges(i)->Value.AsString());
    EXPECT_EQ(texts, (std::vector<AnsiString>{"2", "4", "5", "6"}));

    TStringList pages;
    ParseExportPages(" 1, 3,5-7", 9, 1, &pages);
    EXPECT_EQ(pages.CommaText(), "1,3,5,6,7");
    ParseExportPages("CURPAGE", 9, 4, &pages);
    EXPECT_EQ(pages.CommaText(), "4");
    ParseExportPages("", 9, 4, &pages);
    EXPECT_EQ(pages.Count(), 0);
    for (const char* bad : {"1,,3", "a", "-3"}) EXPECT_THROW(ParseExportPages(bad, 9, 1, &pages), EQmExportError) << bad;
    // A list that is no list, and lists naming none of the six pages: no
    // workbook without sheets.
    for (const char* none : {"1,,3", "99", "7-9"}) {
        filter->SetExportPages(none);
        filter->kept.reset();
        EXPECT_THROW(Export(), EQmExportError) << none;
        EXPECT_FALSE(filter->kept) << none;
    }
}

TEST_F(XLSLayout, TextsNumbersFillsAndCoveredObjects) {
    std::vector<std::unique_ptr<TQmView>> views;
    views.push_back(Shape("Shape1", 0, 0, 300, 100));
    views.push_back(Memo("Memo1", "行一\r\n面积m~2|\r\n", 10, 10, 100, 30));
    auto number = Memo("Memo2", "12.5", 120, 10, 60, 30);
    number->SetFlag(QmFlag::ExportAsNumber, true);
    number->FillColor = clWhite;
    views.push_back(std::move(number));
    auto yellow = Memo("Memo3", "黄", 190, 10, 60, 30);
    yellow->FillColor = clYellow;
    yellow->Frame(qmfsLeft)->SetVisible(true);
    yellow->Frame(qmfsLeft)->SetStyle(psDash);
    static_cast<TQmMemoView*>(yellow.get())->HAlign = qmhRight;
    static_cast<TQmMemoView*>(yellow.get())->VAlign = qmvCenter;
    static_cast<TQmMemoView*>(yellow.get())->RotationType = qmrt270;
    views.push_back(std::move(yellow));
    AddPage(std::move(views));
    TbuzXLSWorksheet* sheet = Export()->Sheets(0);
    EXPECT_EQ(sheet->Images.Count(), 0) << "the rectangle behind the memos is not exported";
    ASSERT_EQ(sheet->RangeCount(), 3);
    TbuzXLSRange* text = sheet->Ranges(0);
    EXPECT_EQ(text->Value.AsString(), "行一\n面积㎡") << "the trailing line break goes";
    EXPECT_TRUE(text->WrapText);
    EXPECT_EQ(text->CellType(), 1);
    TbuzXLSRange* value = sheet->Ranges(1);
    EXPECT_EQ(value->CellType(), 0);
    EXPECT_DOUBLE_EQ(value->Value.AsDouble(), 12.5);
    EXPECT_EQ(value->FillPattern, fpNone) << "white is no fill";
    TbuzXLSRange* filled = sheet->Ranges(2);
    EXPECT_EQ(filled->FillPattern, fpSolid);
    EXPECT_EQ(filled->ForegroundColor, clYellow);
    EXPECT_EQ(filled->Borders[3].LineStyle, 3) << "a dashed left frame";
    EXPECT_EQ(filled->Borders[5].LineStyle, 0);
    EXPECT_EQ(filled->HorizontalAlignment, 3);
    EXPECT_EQ(filled->VerticalAlignment, 1);
    EXPECT_EQ(filled->Rotation, 180) << "turned 270 degrees, a rotated text stays text";
    EXPECT_EQ(text->Rotation, 0);
}

TEST_F(XLSLayout, APictureIsAnchoredAtItsCells) {
    std::vector<std::unique_ptr<TQmView>> views;
    views.push_back(Shape("Shape1", 10, 20, 100, 30));
    AddPage(std::move(views));
    TbuzXLSWorksheet* sheet = Export()->Sheets(0);
    ASSERT_EQ(sheet->Images.Count(), 1);
    TbuzImage* image = sheet->Images[0];
    EXPECT_EQ((std::vector<int>{image->Left, image->Top, image->Right, image->Bottom}), (std::vector<int>{1, 1, 2, 2}));
}

// A photo read from a BMP file (1200x900, blue on its left half, green on
// its right), kept as the file's bytes on the page, goes into the sheet as
// the picture it shows, and into an HTML export as a BMP file that Python,
// reading its rows itself, finds blue left and green right.
TEST_F(XLSLayout, APhotoFromABmpFileGoesInAsItShows) {
    const std::unique_ptr<TBitmap> photo = TwoHalvesPhoto(1200, 900, clBlue, clLime);
    const std::unique_ptr<TGraphic> file =
        ReadBackAs([] { return static_cast<TGraphic*>(TBitmap::Create()); }, photo.get());
    std::unique_ptr<TQmPictureView> view(TQmPictureView::Create());
    view->SetName("Photo1");
    view->SetspBounds(10, 20, 160, 120);
    view->Picture()->SetGraphic(file.get());
    std::vector<std::unique_ptr<TQmView>> views;
    views.push_back(std::move(view));
    AddPage(std::move(views));
    TbuzXLSWorksheet* sheet = Export()->Sheets(0);
    ASSERT_EQ(sheet->Images.Count(), 1);
    TGraphic* shown = sheet->Images[0]->Picture->Graphic();
    ASSERT_TRUE(shown);
    std::unique_ptr<TBitmap> drawn(TBitmap::Create());
    drawn->SetPixelFormat(pf24bit);
    drawn->SetSize(shown->Width(), shown->Height());
    drawn->Canvas()->Draw(0, 0, shown);
    // The sheet's pictures may be JPEGs: near the colours is the colour.
    for (const auto& [x, colour] : {std::pair{drawn->Width() / 4, clBlue}, {drawn->Width() * 3 / 4, clLime}}) {
        const COLORREF got = ColorToRGB(drawn->Canvas()->Pixels(x, drawn->Height() / 2)), want = ColorToRGB(colour);
        EXPECT_NEAR(GetRValue(got), GetRValue(want), 12) << x;
        EXPECT_NEAR(GetGValue(got), GetGValue(want), 12) << x;
        EXPECT_NEAR(GetBValue(got), GetBValue(want), 12) << x;
    }

    const std::unique_ptr<TQmXLSExport> saving(TQmXLSExport::Create(nullptr));
    saving->SetShowDialog(false);
    saving->SetShowAfterExport(false);
    report->ExportPreparedPages(saving.get(), dir.file("out.htm"));
    std::vector<std::string> pictures;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.file("")))
        if (entry.path().extension() == ".bmp") pictures.push_back(entry.path().string());
    ASSERT_EQ(pictures.size(), 1u);
    const std::string read = PythonOutput(dir.file("read-bmp.py"), R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert data[:2] == b'BM'
offset, = struct.unpack_from('<I', data, 10)
width, height, planes, bits = struct.unpack_from('<iiHH', data, 18)
row = (width * bits // 8 + 3) // 4 * 4
y = abs(height) // 2
def colour(x):
    at = offset + y * row + x * bits // 8
    b, g, r = data[at], data[at + 1], data[at + 2]
    return 'blue' if b > 200 and g < 60 and r < 60 else 'green' if g > 200 and b < 60 and r < 60 else 'other'
print(colour(width // 4), colour(width * 3 // 4))
)", "'" + pictures[0] + "'");
    EXPECT_EQ(read, "blue green\n");
}

// An ellipse and a logo clear around its middle (a PNG with an alpha
// channel, written by Python) lie on the white of the paper: Python,
// reading the BMP files of an HTML export itself, finds each picture's
// corner white and its middle in its colour, where the corners came out
// black.
TEST_F(XLSLayout, ShapesAndTheClearPartsOfPicturesLieOnThePaper) {
    const std::string png = dir.file("logo.png");
    WriteClearLogoPng(dir.file(""), png);
    std::unique_ptr<TQmPictureView> logo(TQmPictureView::Create());
    logo->SetName("Logo1");
    logo->SetspBounds(10, 20, 80, 40);
    logo->Picture()->LoadFromFile(png);
    std::unique_ptr<TQmView> ellipse = Shape("Shape1", 120, 20, 80, 40);
    static_cast<TQmShapeView*>(ellipse.get())->Shape = qmskEllipse;
    static_cast<TQmShapeView*>(ellipse.get())->Brush()->SetColor(clRed);
    std::vector<std::unique_ptr<TQmView>> views;
    views.push_back(std::move(logo));
    views.push_back(std::move(ellipse));
    AddPage(std::move(views));

    const std::unique_ptr<TQmXLSExport> saving(TQmXLSExport::Create(nullptr));
    saving->SetShowDialog(false);
    saving->SetShowAfterExport(false);
    report->ExportPreparedPages(saving.get(), dir.file("out.htm"));
    const std::string read = PythonOutput(dir.file("read-bmps.py"), R"(
import glob, struct, sys
def colour(b, g, r):
    return 'white' if min(b, g, r) > 230 else 'red' if r > 200 and g < 60 and b < 60 else 'other'
for name in sorted(glob.glob(sys.argv[1] + '/**/*.bmp', recursive=True)):
    data = open(name, 'rb').read()
    offset, = struct.unpack_from('<I', data, 10)
    width, height, planes, bits = struct.unpack_from('<iiHH', data, 18)
    row = (width * bits // 8 + 3) // 4 * 4
    def at(x, y):
        where = offset + y * row + x * bits // 8
        return colour(data[where], data[where + 1], data[where + 2])
    print(at(1, 1), at(width // 2, abs(height) // 2))
)", "'" + dir.file("") + "'");
    EXPECT_EQ(read, "white red\nwhite red\n");
}

// The filter as it saves: the file type by extension, case aside, the
// shell's "open", and the user's handler back in place whatever happens.
class XLSSave : public testing::Test, public ExportPages {
protected:
    void SetUp() override {
        AddMemoPage();
        filter->SetShowDialog(false);
        filter->OnAfterExport = [this](const AnsiString& name) { afterExport.push_back(name); };
        ClearRecordedShellRequests();
        SetShellRecording(true);
    }
    void TearDown() override { SetShellRecording(false); }
    void AddMemoPage() {
        std::vector<std::unique_ptr<TQmView>> views;
        views.push_back(Memo("Memo1", "凭证", 10, 20, 100, 30));
        AddPage(std::move(views));
    }
    static std::string Head(const AnsiString& file) {
        std::ifstream in(file, std::ios::binary);
        std::string head(4, '\0');
        in.read(head.data(), 4);
        return head;
    }

    TempDir dir;
    std::unique_ptr<TQmXLSExport> filter{TQmXLSExport::Create(nullptr)};
    std::vector<AnsiString> afterExport;
};

TEST_F(XLSSave, TheExtensionChoosesTheWriterAndTheFileIsOpened) {
    report->ExportPreparedPages(filter.get(), dir.file("A.XLS"));
    EXPECT_EQ(Head(dir.file("A.XLS")), std::string("\xD0\xCF\x11\xE0", 4)) << "a BIFF8 compound file";
    report->ExportPreparedPages(filter.get(), dir.file("b.htm"));
    EXPECT_EQ(Head(dir.file("b.htm")).substr(0, 1), "<");
    ASSERT_EQ(RecordedShellRequests().size(), 2u);
    EXPECT_EQ(RecordedShellRequests()[0].operation, "open");
    EXPECT_EQ(RecordedShellRequests()[0].file, dir.file("A.XLS"));
    EXPECT_EQ(afterExport, (std::vector<AnsiString>{dir.file("A.XLS"), dir.file("b.htm")}));
    EXPECT_FALSE(filter->Workbook);
}

TEST_F(XLSSave, APageListNamingNoPageWritesNoFile) {
    filter->SetExportPages("99");
    for (const char* name : {"none.xls", "none.htm"}) {
        EXPECT_THROW(report->ExportPreparedPages(filter.get(), dir.file(name)), EQmExportError) << name;
        EXPECT_FALSE(FileExists(dir.file(name))) << name;
    }
}

TEST_F(XLSSave, AWriterErrorLeavesTheUsersHandlerInPlaceAndNoWorkbook) {
    const AnsiString unwritable = dir.file("missing") + "/x.xls";
    EXPECT_ANY_THROW(report->ExportPreparedPages(filter.get(), unwritable));
    EXPECT_FALSE(filter->Workbook);
    EXPECT_TRUE(afterExport.empty()) << "the user's handler is not called";
    EXPECT_TRUE(RecordedShellRequests().empty());
    report->ExportPreparedPages(filter.get(), dir.file("again.xls"));
    EXPECT_EQ(afterExport, (std::vector<AnsiString>{dir.file("again.xls")})) << "and is called on the next export";
}

// A prepared file whose second page's compressed objects are damaged opens
// (pages stay compressed until drawn), and its export stops at that page:
// the workbook exported before stays byte for byte, as a reader opens it,
// the clerk is told why, and nothing is opened or reported as exported.
// The user's handler is back for the next export, of the sound file.
TEST_F(XLSSave, ADamagedPageEndsTheExportAndLeavesTheOldWorkbook) {
    report->EndPages()->Clear();
    report->SetCompressLevel(qmzcDefault);
    report->EndPages()->TakeCompression();
    for (const char* text : {"第一页", "第二页", "第三页"}) {
        std::vector<std::unique_ptr<TQmView>> views;
        views.push_back(Memo("Memo1", text, 10, 20, 100, 30));
        AddPage(std::move(views));
    }
    const AnsiString xls = dir.file("report.xls");
    report->ExportPreparedPages(filter.get(), xls);
    std::string old;
    ASSERT_TRUE(ReadFileBytes(xls, old));
    const std::string oldTable = XlrdTable(dir.path(), xls);
    for (const char* text : {"第一页", "第二页", "第三页"})
        ASSERT_NE(oldTable.find(AnsiToUtf8(text)), std::string::npos) << oldTable;

    report->SavePreparedFile(dir.file("report.qmp"));
    std::string prepared;
    ASSERT_TRUE(ReadFileBytes(dir.file("report.qmp"), prepared));
    TMemoryStream* second = report->EndPages()->GetPage(1)->Stream();
    ASSERT_TRUE(report->EndPages()->GetPage(1)->Compressed);
    const std::string deflated(static_cast<const char*>(second->Memory()), std::size_t(second->Size()));
    const std::size_t at = prepared.find(deflated);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(prepared.find(deflated, at + 1), std::string::npos);
    for (std::size_t i = deflated.size() / 3; i < deflated.size() * 2 / 3; ++i) prepared[at + i] ^= 0x5A;
    ASSERT_TRUE(WriteFileAtomically(dir.file("damaged.qmp"), prepared));
    report->EndPages()->Clear();
    report->LoadPreparedFile(dir.file("damaged.qmp"));
    ASSERT_EQ(report->EndPages()->GetCount(), 3);
    ClearRecordedShellRequests();
    afterExport.clear();

    try {
        report->ExportPreparedPages(filter.get(), xls);
        ADD_FAILURE() << "a half-built workbook told as exported";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "导出第 2 页时失败，文件“" + xls + "”未改动。原因：报表文件已损坏，页面内容无法读出。");
    }
    std::string after;
    ASSERT_TRUE(ReadFileBytes(xls, after));
    EXPECT_TRUE(after == old) << "the old workbook was written over";
    EXPECT_EQ(XlrdTable(dir.path(), xls), oldTable);
    EXPECT_TRUE(afterExport.empty());
    EXPECT_TRUE(RecordedShellRequests().empty());
    EXPECT_FALSE(filter->Workbook);
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files.insert(entry.path().filename());
    EXPECT_EQ(files, (std::set<std::string>{"damaged.qmp", "read-with-xlrd.py", "report.qmp", "report.xls"}))
        << "no temporary file stays";

    const AnsiString other = dir.file("other.xls");
    report->EndPages()->Clear();
    report->LoadPreparedFile(dir.file("report.qmp"));
    report->ExportPreparedPages(filter.get(), other);
    EXPECT_EQ(XlrdTable(dir.path(), other), oldTable);
    EXPECT_EQ(afterExport, (std::vector<AnsiString>{other}));
}

// The clerk stops an export after its first page (the progress window's
// Cancel): the workbook exported before stays as a reader opens it, the
// clerk is told so, nothing is opened or reported as exported, and the
// next export is whole.
class StoppingXLSExport : public TQmXLSExport {
    SERVIORA_CLASS(StoppingXLSExport, TQmXLSExport)
public:
    using TQmXLSExport::TQmXLSExport;
    void OnEndPage() override {
        TQmXLSExport::OnEndPage();
        if (stop) Report->SetTerminated(true);
    }
    bool stop = false;
};

TEST_F(XLSSave, AStoppedExportLeavesTheOldWorkbook) {
    std::unique_ptr<StoppingXLSExport> stopping(StoppingXLSExport::Create(nullptr));
    stopping->SetShowDialog(false);
    stopping->OnAfterExport = [this](const AnsiString& name) { afterExport.push_back(name); };
    report->EndPages()->Clear();
    const auto addPages = [&](const char* week) {
        report->EndPages()->Clear();
        for (const char* text : {"第一页", "第二页", "第三页"}) {
            std::vector<std::unique_ptr<TQmView>> views;
            views.push_back(Memo("Memo1", AnsiString(week) + text, 10, 20, 100, 30));
            AddPage(std::move(views));
        }
    };
    addPages("上周");
    const AnsiString xls = dir.file("weekly.xls");
    report->ExportPreparedPages(stopping.get(), xls);
    const std::string oldTable = XlrdTable(dir.path(), xls);
    ASSERT_NE(oldTable.find(AnsiToUtf8("上周第三页")), std::string::npos) << oldTable;
    ClearRecordedShellRequests();
    afterExport.clear();

    addPages("本周");
    stopping->stop = true;
    try {
        report->ExportPreparedPages(stopping.get(), xls);
        ADD_FAILURE() << "a stopped export told as done";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "导出已停止，文件“" + xls + "”未改动。");
    }
    EXPECT_EQ(XlrdTable(dir.path(), xls), oldTable);
    EXPECT_TRUE(afterExport.empty());
    EXPECT_TRUE(RecordedShellRequests().empty());
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files.insert(entry.path().filename());
    EXPECT_EQ(files, (std::set<std::string>{"read-with-xlrd.py", "weekly.xls"})) << "no temporary file stays";

    stopping->stop = false;
    report->ExportPreparedPages(stopping.get(), xls);
    const std::string newTable = XlrdTable(dir.path(), xls);
    EXPECT_NE(newTable.find(AnsiToUtf8("本周第三页")), std::string::npos) << newTable;
    EXPECT_EQ(afterExport, (std::vector<AnsiString>{xls}));
}

// A workbook or a set of pages that does not fit on the disk is told in
// the clerk's words, naming the file.
TEST_F(XLSSave, AFullDiskIsToldInTheClerksWords) {
    const std::string folder = dir.file("disk");
    ASSERT_TRUE(ForceDirectories(folder));
    SmallFileSystem disk(folder, 64 << 10);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
    disk.Fill("filler");
    for (const char* name : {"/weekly.xls", "/weekly.htm"}) {
        SCOPED_TRACE(name);
        const AnsiString file = folder + name;
        try {
            report->ExportPreparedPages(filter.get(), file);
            ADD_FAILURE() << "an export onto a full disk told as done";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "导出文件“" + file + "”失败：磁盘空间不足，请清理磁盘空间后重试。");
        }
    }
}

// A workbook over one in a shared folder where the clerk may change files
// but not create them: asked, a yes writes it over the old one in place,
// and a reader opens it. The export runs in a process that is the clerk's
// alone, as the program is, not the superuser's borrowing the clerk's
// rights.
TEST_F(XLSSave, AWorkbookInAFolderThatTakesNoNewFileIsWrittenOverTheOldOne) {
    TempDir shared;
    const AnsiString xls = shared.file("日报.xls");
    SaveBytesToFile(xls, "上周的");
    ASSERT_EQ(chmod(AnsiToUtf8(xls).c_str(), 0666), 0);
    ASSERT_EQ(chmod(shared.path().c_str(), 0555), 0);
    EXPECT_EXIT(
        {
            constexpr uid_t clerk = OrdinaryUser::kNobody;
            if (geteuid() == 0 && (setresgid(clerk, clerk, clerk) != 0 || setresuid(clerk, clerk, clerk) != 0))
                std::_Exit(2);
            ResetModalResponder();
            PushModalAnswer({IDYES, ""});
            PushModalAnswer({IDOK, ""});  // a failure told
            report->ExportPreparedPages(filter.get(), xls);
            const std::vector<ModalQuestion>& asked = ModalQuestions();
            std::_Exit(asked.size() == 1 && asked[0].text.find("中新建文件的权限") != AnsiString::npos ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
    ASSERT_EQ(chmod(shared.path().c_str(), 0755), 0);
    const std::string table = XlrdTable(dir.path(), AnsiToUtf8(xls));
    EXPECT_NE(table.find(AnsiToUtf8("凭证")), std::string::npos) << table;
}

// The HTML set over one in such a folder needs a new folder for its pages,
// which no write in place can give: the clerk, a real other user, is asked
// nothing and told at once why it cannot be written there, and every file
// of the old set stays as it was.
TEST_F(XLSSave, AnHTMLSetInAFolderThatTakesNoNewFileIsRefusedAtOnce) {
    TempDir shared;
    const AnsiString htm = shared.file("周报.htm");
    report->ExportPreparedPages(filter.get(), htm);
    std::map<std::string, std::string> before;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(AnsiToUtf8(shared.path()))) {
        ASSERT_EQ(chmod(entry.path().c_str(), entry.is_directory() ? 0777 : 0666), 0);
        if (!entry.is_directory()) ReadFileBytes(Utf8ToAnsi(entry.path().string()), before[entry.path()]);
    }
    ASSERT_GE(before.size(), 3u) << "a frameset, its header and a sheet";
    ASSERT_EQ(chmod(shared.path().c_str(), 0555), 0);
    const AnsiString told = "导出文件“" + htm + "”失败：没有写入该位置的权限，请换一个文件夹后重试。";
    EXPECT_EXIT(
        {
            constexpr uid_t clerk = OrdinaryUser::kNobody;
            if (geteuid() == 0 && (setresgid(clerk, clerk, clerk) != 0 || setresuid(clerk, clerk, clerk) != 0))
                std::_Exit(2);
            ResetModalResponder();
            PushModalAnswer({IDYES, ""});  // were it asked
            try {
                report->ExportPreparedPages(filter.get(), htm);
                std::_Exit(3);
            } catch (const Exception& e) {
                std::_Exit(ModalQuestions().empty() ? (e.Message() == told ? 0 : 5) : 4);
            }
        },
        testing::ExitedWithCode(0), "");
    ASSERT_EQ(chmod(shared.path().c_str(), 0755), 0);
    std::map<std::string, std::string> after;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(AnsiToUtf8(shared.path())))
        if (!entry.is_directory()) ReadFileBytes(Utf8ToAnsi(entry.path().string()), after[entry.path()]);
    EXPECT_TRUE(after == before) << "the old set changed";
}

}  // namespace
