// The pick-up voucher built end to end: the template the reception form
// carries, over one order row of the application's database, drawn the way
// the preview draws its pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "database_fixture.h"
#include "platform/print/pdf_tools.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/forms.h"
#include "platform/ui/graphic.h"
#include "platform/ui/stdctrls_edit.h"
#include "report/core/qm_dataset.h"
#include "report/core/qm_endpages.h"
#include "report/core/qm_memoview.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_customprinter.h"
#include "report/core/qm_printer.h"
#include "support/temp_dir.h"
#include "tools/vouchertemplate/voucher_template.h"

namespace {

// Sets up one order row, binds it through a dataset to a report loaded from the generated voucher
// template, and builds a form named jiedai whose edits hold the texts the template's script reads.
class VoucherBuild : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // Columns left out of the insert stay null, which the test expects to print empty. The
        // price is 0 so that its hidden case is exercised, and the customer's name holds a
        // character beyond the BMP.
        Exec("insert into 流水记录([编号],[串码],[品牌],[型号],[价格],[顾客姓名],[电话],[故障现象],[接待日期],"
             "[接待经手人]) values('0000000007','861234567890123','华为','P30',0,'马𠮷明','13800000000','不开机',"
             "'2016-10-05','0001')");
        query = Open("select * from 流水记录 where 编号='0000000007'");
        source->SetName("QmDBDataSet1");
        source->SetDataSet(query.get());
        report->SetDataset(source);
        // Keeps build failures from raising an error box; each test reports ErrorText instead when
        // BuildPreparedPages fails.
        report->ShowErrorBox = false;
        const std::string bytes = BuildVoucherTemplate();
        TMemoryStream stream;
        stream.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
        // Rewinds after writing, because LoadFromStream reads from the current position and would
        // otherwise start at the end of the stream.
        stream.SetPosition(0);
        report->LoadFromStream(&stream);
        // The reception window holds the voucher's title and footer texts.
        form->SetName("jiedai");
        for (const auto& [name, text] : {std::pair<const char*, const char*>{"Edit5", "某某手机维修中心取机凭证"},
                                         {"Edit6", "凭此单取机，遗失不补。"}}) {
            // Each edit is created with the form as its owner and parent, so the script can find
            // it by name among the form's children.
            TEdit* edit = TEdit::Create(form.get());
            edit->SetName(name);
            edit->SetParent(form.get());
            edit->SetText(text);
        }
    }
    // Returns the text of the named view on a prepared page with trailing CR, LF and \x01
    // stripped, so "华为\r\n" compares as "华为". An absent view gives "<missing>", which an empty
    // cell can never equal.
    AnsiString Cell(TQmReportPage* objects, const AnsiString& name) {
        for (TQmView* view : objects->GetObjects())
            if (view->Name() == name) {
                AnsiString text = view->Memo->Text();
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '\x01'))
                    text.pop_back();
                return text;
            }
        return "<missing>";
    }

    std::unique_ptr<TADOQuery> query;
    std::unique_ptr<TForm> form{TForm::Create(nullptr, 0)};
    std::unique_ptr<TComponent> owner{TComponent::Create(nullptr)};
    // Members initialise in declaration order, so owner exists before report and source pass
    // owner.get() as their owner.
    TQmReport* report = TQmReport::Create(owner.get());
    TQmDBDataSet* source = TQmDBDataSet::Create(owner.get());
};

TEST_F(VoucherBuild, OneOrderRowMakesOnePageInTwoPasses) {
    // Freezes the clock so the build's start time, printed in Memo35, is fixed at 2016-10-05
    // 14:30:00.
    const FrozenClockScope clock(EncodeDate(2016, 10, 5) + EncodeTime(14, 30, 0, 0));
    std::vector<bool> passes;
    // Records FinalPass at each page start. Two entries, false then true, mean a first pass and a
    // final pass that each produced the single page.
    report->OnBeginPage = TQmPageEvent([&](Integer) { passes.push_back(report->FinalPass); });
    ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;
    EXPECT_EQ(passes, (std::vector<bool>{false, true}));
    ASSERT_EQ(report->EndPages()->GetCount(), 1);
    EXPECT_EQ(report->TotalPages, 1);
    TQmEndPage* prepared = report->EndPages()->GetPage(0);
    // Creates the prepared page's view objects so Cell can read their texts.
    prepared->CreateObjects(report, false);
    TQmReportPage* objects = prepared->Page();
    EXPECT_EQ(Cell(objects, "Memo1"), "某某手机维修中心取机凭证") << "the script copied the title";
    EXPECT_EQ(Cell(objects, "Memo31"), "凭此单取机，遗失不补。");
    // The script writes only to the prepared page's copy. The report's own Memo1 still holds the
    // template text with its line ending.
    EXPECT_EQ(report->FindObject("Memo1")->Memo->Text(), "售后专用单据（标题由程序填写）\r\n") << "the template keeps its placeholder";
    EXPECT_EQ(Cell(objects, "Memo12"), "华为");
    EXPECT_EQ(Cell(objects, "Memo9"), "861234567890123");
    EXPECT_EQ(Cell(objects, "Memo17"), "马𠮷明");
    EXPECT_EQ(Cell(objects, "Memo25"), "2016-10-05");
    EXPECT_EQ(Cell(objects, "Memo35"), "2016-10-05 14:30:00") << "the build's start under the fixed clock";
    EXPECT_EQ(Cell(objects, "Memo3"), "") << "a null field prints empty";
    EXPECT_EQ(Cell(objects, "Memo15"), "") << "a price of 0 is hidden";
    EXPECT_EQ(Cell(objects, "Memo33"), "");

    // The page as the preview draws it: A4 at 96 pixels per inch.
    const TQmPageInfo& info = prepared->PageInfo;
    // A4 is 210 mm wide, which at 96 pixels per inch is 210 / 25.4 * 96 ≈ 794 pixels. A width of
    // 700 or less means the page info is wrong.
    ASSERT_GT(info.ScreenWidth, 700);
    std::unique_ptr<TBitmap> sheet(TBitmap::Create());
    // The bitmap covers only the top 520 rows while Draw is given the whole page rectangle, so
    // only that strip of the page lands on it.
    sheet->SetSize(info.ScreenWidth, 520);
    sheet->Canvas()->FillRect(TRect(0, 0, info.ScreenWidth, 520));
    prepared->Draw(report, sheet->Canvas(), TRect(0, 0, info.ScreenWidth, info.ScreenHeight));
    const TQmView* cell = report->FindObject("Memo11");
    // Adds the page margin to Memo11's bounds in screen pixels. Sampling 10 pixels below its top
    // corner lands on the cell's vertical left edge.
    const int left = prepared->GetspMargin(0) + cell->GetspBound(0), top = prepared->GetspMargin(1) + cell->GetspBound(1);
    EXPECT_EQ(sheet->Canvas()->Pixels(left, top + 10), clBlack) << "the table's left frame line";
    std::unique_ptr<TPngImage> png(TPngImage::Create());
    png->Assign(sheet.get());
    png->SaveToFile(ScreenshotDir() + "voucher-page.png");
}

// The share of 4x4-pixel blocks whose mean grey differs by more than a
// sixth of the scale between two renderings of one page.
double DifferingBlocks(const Pixmap& pdf, TBitmap* preview) {
    // Compares only the area both images cover. The PDF pixel offset still uses the PDF's own
    // width as its row stride.
    const int width = std::min(pdf.width, preview->Width()), height = std::min(pdf.height, preview->Height());
    int blocks = 0, differing = 0;
    for (int by = 0; by + 4 <= height; by += 4)
        for (int bx = 0; bx + 4 <= width; bx += 4) {
            int printed = 0, shown = 0;
            for (int y = by; y < by + 4; ++y)
                for (int x = bx; x < bx + 4; ++x) {
                    const auto* p = reinterpret_cast<const unsigned char*>(pdf.rgb.data()) + (std::size_t(y) * pdf.width + x) * 3;
                    printed += (p[0] + p[1] + p[2]) / 3;
                    const TColor c = preview->Canvas()->Pixels(x, y);
                    shown += (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
                }
            ++blocks;
            // Each sum holds 16 grey values from 0 to 255. Dividing the difference by 16 gives the
            // mean difference, and 42 is about 255 / 6. Sums of 4080 and 3200 give 880 / 16 = 55,
            // so that block counts as differing.
            differing += std::abs(printed - shown) / 16 > 42;
        }
    // With no whole block the result is 1, so the caller's under-1% check fails.
    return blocks ? double(differing) / blocks : 1;
}

// Printed to PDF the voucher is its text and lines: the texts can be found
// (a customer's name beyond the BMP too), no picture is in it, it is a few
// tens of kilobytes, and it looks like the preview's page at the same
// resolution.
TEST_F(VoucherBuild, PrintedToPdfItIsTextAndLinesAsThePreviewShowsIt) {
    // Fails the test outright when the Poppler tools it shells out to are absent.
    ASSERT_TRUE(PopplerInstalled());
    const FrozenClockScope clock(EncodeDate(2016, 10, 5) + EncodeTime(14, 30, 0, 0));
    ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;
    TempDir dir;
    const std::string file = dir.file("voucher.pdf");
    report->GetPrinter()->FileName = file;
    report->PrintPreparedPages("", 1, 0, false);
    ASSERT_TRUE(FileExists(file));

    // pdftotext writes UTF-8 to stdout with "-". The output is converted before searching for the
    // expected literals.
    const AnsiString text = Utf8ToAnsi(CommandOutput("pdftotext '" + file + "' -"));
    for (const char* expected :
         {"某某手机维修中心取机凭证", "接待日期", "861234567890123", "华为", "马𠮷明", "13800000000", "2016-10-05"})
        EXPECT_NE(text.find(expected), AnsiString::npos) << expected << "\n" << text;
    // An empty image list shows the voucher is drawn as text and vector lines.
    EXPECT_TRUE(ListImages(file).empty());
    // Opening at the end makes tellg return the file size in bytes.
    std::ifstream bytes(file, std::ios::binary | std::ios::ate);
    EXPECT_LT(static_cast<long>(bytes.tellg()), 100000);

    TQmEndPage* prepared = report->EndPages()->GetPage(0);
    const TQmPageInfo& info = prepared->PageInfo;
    std::unique_ptr<TBitmap> sheet(TBitmap::Create());
    // Unlike the first test, this bitmap covers the full page height, so the whole page can be
    // compared.
    sheet->SetSize(info.ScreenWidth, info.ScreenHeight);
    sheet->Canvas()->FillRect(TRect(0, 0, info.ScreenWidth, info.ScreenHeight));
    prepared->Draw(report, sheet->Canvas(), TRect(0, 0, info.ScreenWidth, info.ScreenHeight));
    // Renders the PDF at 96 dpi to match the preview's scale. The size checks allow one pixel for
    // rounding.
    const Pixmap page = RenderFirstPage(file, 96, dir.file("page"));
    ASSERT_NEAR(page.width, info.ScreenWidth, 1);
    ASSERT_NEAR(page.height, info.ScreenHeight, 1);
    // Fewer than 1% of the 4x4 blocks may differ.
    EXPECT_LT(DifferingBlocks(page, sheet.get()), 0.01);
}

}  // namespace
