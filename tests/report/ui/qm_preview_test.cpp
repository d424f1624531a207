// The preview panel over pages prepared by the engine: the layout of rows
// and pages at each zoom, the current page and the scroll positions, links
// clicked on page objects; the preview window found by the engine, its zoom
// combo and keys, with a screenshot of a page in it; the progress window's
// Cancel.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "platform/gdi/graphicsplatform.h"
#include "platform/gdi/imagecodecs.h"
#include "platform/rtl/classregistry.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/registry.h"
#include "platform/rtl/registrystore.h"
#include "platform/rtl/streams.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/jpegimage.h"
#include "platform/ui/keptpictures.h"
#include "platform/ui/metafile.h"
#include "platform/ui/menus.h"
#include "platform/ui/modalresponder.h"
#include "platform/ui/picturebudget.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/stdctrls_buttons.h"
#include "platform/ui/stdctrls_combo.h"
#include "platform/ui/testseams.h"
#include "platform/win/testseams.h"
#include "platform/win/shellapi.h"
#include "platform/win/userinput.h"
#include "platform/win/winuser.h"
#include "report/core/qm_endpages.h"
#include "report/core/qm_memoview.h"
#include "report/core/qm_pictureview.h"
#include "report/core/qm_pages.h"
#include "report/core/qm_printer.h"
#include "report/core/qm_units.h"
#include "report/core/qm_utils.h"
#include "report/ui/qm_ctrls.h"
#include "report/ui/qm_dlgfind.h"
#include "report/ui/qm_e_xls.h"
#include "report/ui/qm_preview.h"
#include "report/ui/qm_previewglyphs.h"
#include "report/ui/qm_previewform.h"
#include "report/ui/qm_progr.h"
#include "script/qm_kpinterpreter_fm.h"
#include "support/ordinary_user.h"
#include "support/saved_names.h"
#include "support/sheet_readers.h"
#include "support/small_filesystem.h"
#include "support/temp_dir.h"
#include "tests/platform/gdi/metafile_fixture.h"
#include "tests/report/core/build_fixtures.h"
#include "tests/report/ui/dialog_answer.h"
#include "tests/support/crafted_pictures.h"

namespace {

// The record of a prepared page's one memo; a click on it calls the
// report script's `clickHandler`, when named.
std::string PageObjects(const std::string& text, const std::string& url, const AnsiString& clickHandler = {}) {
    // Builds one memo as a prepared page holds it and returns the bytes of its record: a leading
    // zero byte, then the memo's own saved stream. Build and the link tests write these bytes
    // straight into an end page's stream, so the page holds this memo alone.
    std::unique_ptr<TQmMemoView> memo(TQmMemoView::Create());
    memo->SetName("Memo1");
    // The click handler is bound only when one is named, so every other page built here carries no
    // script event at all.
    if (!clickHandler.empty()) memo->GetEventBindings()->SetVariable("OnPreviewClick", clickHandler);
    memo->SetspBounds(60, 60, 400, 60);
    memo->SetAllFramesVisible(true);
    memo->Font()->SetSize(24);
    memo->Memo->SetText(text);
    // Memo1 is given the same lines as Memo, so both line lists in the saved record hold the text
    // the tests later search for and read back.
    memo->Memo1->Assign(memo->Memo.get());
    memo->Url = url;
    memo->InPreparedPage = true;
    // The stream starts empty; the byte written first comes before the object's record. It is zero
    // for this memo and one for the picture in WriteLogo.
    TStringStream out("");
    out.WriteBuffer("\0", 1);
    memo->SaveToStream(&out);
    return out.DataString();
}

// A prepared page's record of a picture object holding a metafile logo,
// written on after what `page` holds (a picture's record names where it
// ends in the page).
void WriteLogo(TStream* page, const std::string& metafile, int left) {
    // Appends a picture object to a page's stream that may already hold other records; called
    // twice in a row it leaves two logos one after the other. The metafile bytes are loaded into a
    // TMetafile and handed to the view's picture before the record is saved.
    std::unique_ptr<TQmPictureView> logo(TQmPictureView::Create());
    logo->SetName("Logo1");
    // Each logo is 200 by 100 at the given left edge, so callers space them at least 200 apart to
    // keep the drawings from overlapping.
    logo->SetspBounds(left, 60, 200, 100);
    TMetafile picture;
    TStringStream in(metafile);
    picture.LoadFromStream(&in);
    logo->Picture()->SetGraphic(&picture);
    logo->InPreparedPage = true;
    // The byte one comes before a picture record, where PageObjects writes zero before a memo.
    page->WriteBuffer("\1", 1);
    logo->SaveToStream(page);
}

// A window as shown, kept as a screenshot of the given name, its pixels
// read back.
class SurfaceShot {
public:
    // The window is captured into a bitmap, the same window is saved as a screenshot under
    // ScreenshotDir, and the bitmap's size is read back with GetObject. The bitmap is then
    // selected into the memory DC that dc_ creates in its initialiser (declared after bitmap_, so
    // it exists here), which lets Pixel read it with GetPixel.
    SurfaceShot(HWND window, const std::string& name) : bitmap_(CaptureWindow(window)) {
        SaveWindowScreenshot(window, ScreenshotDir() + name);
        BITMAP info{};
        GetObject(bitmap_, sizeof info, &info);
        width_ = info.bmWidth;
        height_ = info.bmHeight;
        old_ = SelectObject(dc_, bitmap_);
    }
    // The bitmap is first swapped out of the DC for the object it replaced, so neither handle is
    // still selected when the DC and then the bitmap are deleted.
    ~SurfaceShot() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    // Copying is refused because each copy's destructor would delete the same DC and bitmap a
    // second time.
    SurfaceShot(const SurfaceShot&) = delete;
    SurfaceShot& operator=(const SurfaceShot&) = delete;
    // False when the capture returned no bitmap; every test asserts this before it reads a pixel,
    // since Pixel then reads an empty DC.
    bool Taken() const { return bitmap_ != 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Coordinates are relative to the captured window's top-left corner. For a whole window that
    // includes its caption and frame, not only its client area.
    COLORREF Pixel(int x, int y) const { return GetPixel(dc_, x, y); }

private:
    HBITMAP bitmap_;
    HDC dc_ = CreateCompatibleDC(0);
    HGDIOBJ old_ = 0;
    int width_ = 0, height_ = 0;
};

// Each test gets a fresh report, a hidden host form of 1100 by 700 and a preview panel inside it.
// The panel is created with the host as its owner and left to it, which is why it is a raw pointer
// while the report and host are unique_ptrs.
class PreviewPanel : public testing::Test {
protected:
    void SetUp() override {
        // Pages stay uncompressed, so the object records that Build and the tests write into a
        // page's stream are the bytes the panel reads.
        report->SetCompressLevel(qmzcNone);
        host->SetBounds(0, 0, 1100, 700);
        preview = new TQmPreview(host.get());
        preview->SetParent(host.get());
        preview->SetBounds(0, 0, 1100, 700);
        // The drawing surface 1000 pixels wide.
        preview->SetWidth(preview->Width() + 1000 - preview->DrawPanel()->Width());
    }
    // Numbers the pages from 1; Build(2), for example, gives two pages showing "第 1 页" and "第 2
    // 页". Searches and the status text can then tell the pages apart.
    void Build(int count, const std::string& url = "") {
        std::vector<std::string> texts;
        for (int i = 0; i < count; ++i) texts.push_back("第 " + std::to_string(i + 1) + " 页");
        Build(texts, url);
    }
    // One page for each text, which its one memo shows.
    void Build(const std::vector<std::string>& texts, const std::string& url = "") {
        // Every end page is made from the same single report page, so they all share its paper and
        // margins (794 by 1123 screen pixels at 100 %, as the first test asserts).
        report->Pages()->AddReportPage();
        auto* page = static_cast<TQmReportPage*>(report->Pages()->GetPage(0));
        for (const std::string& text : texts) {
            // A background entry with no picture is added before each page. The background test
            // later appends real pictures and points a page's index at the last one.
            report->EndPages()->AddBkPicture(0, 0, -1, -1, nullptr);
            TQmEndPage* built = report->EndPages()->AddPage(page);
            const std::string objects = PageObjects(text, url);
            built->Stream()->WriteBuffer(objects.data(), static_cast<Integer>(objects.size()));
        }
    }
    // The page's rectangle in the layout, not yet scrolled. To reach the pixel shown on the
    // surface, the tests add OffsetX and OffsetY.
    TRect At(int index) const { return report->EndPages()->GetPage(index)->PreviewRect; }
    // A search from the first page, case ignored.
    void FindFromTheStart(const AnsiString& text, bool wholeWords) {
        preview->SetSearchText(text, false, wholeWords);
        preview->SetSearchStart(0);
        preview->FindNext();
    }
    // The drawing surface shown and painted.
    SurfaceShot Shown(const std::string& name) {
        // Showing the host and dispatching its queued messages lets the windows be created and
        // laid out. The synchronous repaint then puts the pages on the surface before it is
        // captured.
        host->Show();
        DispatchQueuedMessages();
        preview->DrawPanel()->Repaint();
        return SurfaceShot(preview->DrawPanel()->Handle(), name);
    }

    std::unique_ptr<TQmReport> report{TQmReport::Create(nullptr)};
    std::unique_ptr<TForm> host{TForm::Create(nullptr, 0)};
    TQmPreview* preview = nullptr;
};

// The numbers are traced for a 794-pixel page on the 1000-pixel surface. Its left edge is (1000 -
// 794) / 2 = 103, and its top is 10. The second page starts 10 below the first's bottom, at 1133 +
// 10 = 1143. The vertical range ends 10 below the last page (2266 + 10 = 2276), and the horizontal
// one 10 right of the pages (897 + 10 = 907).
TEST_F(PreviewPanel, TwoPagesAt100PercentStackCentredInOneColumn) {
    Build(2);
    ASSERT_EQ(report->EndPages()->GetPage(0)->PageInfo.ScreenWidth, 794);
    ASSERT_EQ(report->EndPages()->GetPage(0)->PageInfo.ScreenHeight, 1123);
    preview->Connect(report.get());
    EXPECT_EQ(At(0), (TRect{103, 10, 897, 1133}));
    EXPECT_EQ(At(1), (TRect{103, 1143, 897, 2266}));
    EXPECT_EQ(preview->VertBar()->Max(), 2276);
    EXPECT_EQ(preview->HorzBar()->Max(), 907);
    EXPECT_EQ(preview->StatusText(0), "页 1/2");
    // The scroll box's own window bar is read with the Win32 call, and checked against the
    // preview's VertBar. Its page size must equal the box's client height, or the thumb would not
    // match what is visible.
    SCROLLINFO shown{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(preview->ScrollBox()->Handle(), SB_VERT, &shown);
    EXPECT_EQ(shown.nMax, 2276) << "the box's own bar shows the range";
    EXPECT_EQ(static_cast<int>(shown.nPage), preview->ScrollBox()->ClientHeight());
}

// In each fit mode, the scale comes from the surface size measured just before the zoom. It allows
// 10 pixels at each edge, and with two pages another 10 between them: (W - 30) / (2 * 794). One
// page is (H - 20) / 1123, and page width is (W - 20) / 794.
TEST_F(PreviewPanel, ZoomModesScaleToTheSurface) {
    Build(3);
    preview->Connect(report.get());
    // The surface shrinks or grows as the box's bars come and go with each
    // layout, so its size is read before the layout that uses it.
    const auto W = [this] { return preview->DrawPanel()->Width(); };
    const auto H = [this] { return preview->DrawPanel()->Height(); };
    const int twoPagesWidth = W();
    preview->ZoomTwoPages();
    EXPECT_DOUBLE_EQ(preview->Scale(), (twoPagesWidth - 30) / (2 * 794.0));
    EXPECT_EQ(At(0).left, 10);
    EXPECT_EQ(At(1).top, At(0).top);
    EXPECT_EQ(At(2).left, 10) << "the odd last page starts its own row";
    EXPECT_GT(At(2).top, At(0).bottom);
    const int onePageHeight = H();
    preview->ZoomOnePage();
    EXPECT_DOUBLE_EQ(preview->Scale(), (onePageHeight - 20) / 1123.0);
    EXPECT_EQ(At(1).top, At(0).bottom + 10);
    // Zoom is first set to 150 % and then page width is chosen, so the refresh must recompute from
    // the current surface width. It must not fall back to the 150 % set before it.
    preview->SetZoom(150);
    preview->ZoomPageWidth();
    const int pageWidth = W();
    preview->RefreshPages(false);
    EXPECT_DOUBLE_EQ(preview->Scale(), (pageWidth - 20) / 794.0) << "page width is recomputed, not the saved 150 %";
    // Here the last choice is the explicit 150 %, and reconnecting the report, which lays the
    // pages out again, keeps it.
    preview->SetZoom(150);
    preview->Connect(report.get());
    EXPECT_DOUBLE_EQ(preview->GetZoom(), 150) << "a refresh restores the last explicit zoom";
}

// The rulers are off by default; once turned on and the report reconnected, the surface moves
// right of the left ruler strip. The rulers then span exactly the current page's rectangle at the
// preview's scale.
TEST_F(PreviewPanel, RulersRunAlongTheCurrentPageWhenAskedFor) {
    Build(2);
    preview->Connect(report.get());
    // The ruler's grandparent is the strip that holds it; that strip, not the ruler, is hidden
    // while rulers are off.
    EXPECT_FALSE(preview->HorzRuler()->Parent()->Parent()->Visible());
    preview->Options()->SetRulerVisible(true);
    preview->Options()->SetRulerUnit(qmutMillimeters);
    preview->Connect(report.get());
    host->Show();
    DispatchQueuedMessages();
    EXPECT_EQ(preview->DrawPanel()->Left(), 29) << "beside the left ruler strip";
    EXPECT_EQ(preview->HorzRuler()->TicksPerLabel(), 5) << "millimetres";
    const TRect page = At(0);
    EXPECT_EQ(preview->HorzRuler()->Left(), page.left);
    EXPECT_EQ(preview->HorzRuler()->Width(), page.right - page.left);
    EXPECT_EQ(preview->VertRuler()->Top(), page.top);
    EXPECT_EQ(preview->VertRuler()->Height(), page.bottom - page.top);
    EXPECT_DOUBLE_EQ(preview->HorzRuler()->Scale, preview->Scale());
    host->Repaint();
    EXPECT_TRUE(SaveWindowScreenshot(host->Handle(), ScreenshotDir() + "preview-rulers.png"));
}

// A page's background picture is drawn on the road its objects' pictures
// are: a crafted file claiming more than the page's budget (a PNG of
// 8000 x 8000 in a few kilobytes, a progressive JPEG padded with zeros, a
// run-length BMP, a metafile holding such a bitmap) decodes no more than
// the budget, the file itself drawn as a frame; a real one (an A4 page
// scanned at 600 dpi in black and white, a phone's 12 MP photo) shows.
TEST_F(PreviewPanel, ABackgroundPictureCostsWhatThePagesPicturesMay) {
    // What the file is: crafted, drawn as a frame; crafted, a metafile
    // whose bitmap is left out; real.
    enum class Is { Framed, LeftOut, Scan, Photo };
    // Each case names the picture, makes an empty graphic of its format, and gives the file's
    // bytes and what drawing it should lead to.
    struct Case {
        const char* name;
        TGraphic* (*make)();
        std::string file;
        Is is;
    };
    // Captureless lambdas, so each converts to the plain function pointer that Case::make holds.
    // Each returns its graphic as a TGraphic* so the cases can share one field.
    const auto jpeg = [] { return static_cast<TGraphic*>(TJPEGImage::Create()); };
    const auto png = [] { return static_cast<TGraphic*>(TPngImage::Create()); };
    const auto bmp = [] { return static_cast<TGraphic*>(TBitmap::Create()); };
    const auto emf = [] { return static_cast<TGraphic*>(TMetafile::Create()); };
    const Case cases[] = {
        {"black-and-white PNG claiming 8000x8000", png, crafted::BlackPng(8000), Is::Framed},
        {"padded progressive JPEG claiming 8000x8000", jpeg, crafted::PaddedProgressiveJpeg(8000, 400000), Is::Framed},
        {"run-length BMP claiming 8000x8000", bmp, crafted::RunLengthBmp(8000), Is::Framed},
        {"metafile holding a bitmap of 8000x8000", emf, crafted::MetafileWithBitmap(8000), Is::LeftOut},
        {"A4 page scanned at 600 dpi", png, crafted::ScannedPagePng(4960, 7016), Is::Scan},
        {"phone photo of 12 MP", jpeg, ProgressivePhonePhoto(), Is::Photo},
    };
    Build(1);
    TQmEndPage* page = report->EndPages()->GetPage(0);
    const int width = page->PageInfo.ScreenWidth, height = page->PageInfo.ScreenHeight;
    // The budget scales with the page's own pixel count, width times height at 100 %. Crafted
    // files must decode no more pixels than this.
    const std::uint64_t budget = PictureBudgetFor(std::uint64_t(width) * std::uint64_t(height));
    preview->Connect(report.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStringStream file(c.file);
        const std::unique_ptr<TGraphic> graphic(c.make());
        graphic->LoadFromStream(&file);
        std::unique_ptr<TPicture> picture(TPicture::Create());
        picture->SetGraphic(graphic.get());
        // Each case appends one more background picture and points the page's index at it, so the
        // page draws only this case's picture. The index is a Byte, which six cases stay well
        // inside.
        report->EndPages()->AddBkPicture(0, 0, width, height, picture.get());
        page->BkPictureIndex = Byte(report->EndPages()->BkPictureCount() - 1);
        // Cleared before each paint so the decode and frame counters, read next, measure only this
        // case's drawing.
        ForgetKeptPictures();
        // Both counters are read before the paint; the differences after it give this case's cost.
        const std::uint64_t decoded = PicturePixelsDecoded(), frames = PicturesDrawnAsFrames();
        const SurfaceShot shot = Shown("preview-background.png");
        ASSERT_TRUE(shot.Taken());
        const bool real = c.is == Is::Scan || c.is == Is::Photo;
        // Real pictures are held to kOnePictureWork and crafted ones to the page's budget; either
        // way, an 8000-pixel square claim must not be decoded in full.
        EXPECT_LE(PicturePixelsDecoded() - decoded, real ? kOnePictureWork : budget);
        // Only the crafted raster files are drawn as frames. The metafile case leaves its bitmap
        // out, and the real pictures show their pixels.
        EXPECT_EQ(PicturesDrawnAsFrames() > frames, c.is == Is::Framed) << "drawn as a frame";
        // Along the scan's first line of words (its rows 300 to 380, words
        // from 300 pixels in) and above it; the photo's blue and green
        // halves.
        const TRect at = At(0);
        // Shot coordinates of the page's top-left corner: the layout rectangle moved by the
        // current scroll offsets.
        const int left = at.left + preview->OffsetX(), top = at.top + preview->OffsetY();
        // Takes fractions of the page's shown width and height. For example, 500.0 / 4960 across
        // and 340.0 / 7016 down lands on the scan's pixel (500, 340) at any zoom.
        const auto pixel = [&](double x, double y) {
            return shot.Pixel(left + int(x * (at.right - at.left)), top + int(y * (at.bottom - at.top)));
        };
        if (c.is == Is::Scan) {
            EXPECT_LT(GetRValue(pixel(500.0 / 4960, 340.0 / 7016)), 64) << "a word";
            EXPECT_EQ(pixel(500.0 / 4960, 200.0 / 7016), RGB(255, 255, 255)) << "the paper";
        } else if (c.is == Is::Photo) {
            EXPECT_GT(GetBValue(pixel(0.25, 0.5)), 200);
            EXPECT_GT(GetGValue(pixel(0.75, 0.5)), 200);
        }
    }
}

// A metafile logo shows its drawing in the preview: the sample's red
// ellipse and the colours of its bitmap, for a placeable and an enhanced
// metafile side by side (screenshots/preview-metafile-logo.png).
TEST_F(PreviewPanel, AMetafileLogoShowsItsDrawing) {
    // A single end page is built by hand, not by Build, so it holds only the two logos and no
    // memo.
    report->Pages()->AddReportPage();
    auto* page = static_cast<TQmReportPage*>(report->Pages()->GetPage(0));
    report->EndPages()->AddBkPicture(0, 0, -1, -1, nullptr);
    TQmEndPage* built = report->EndPages()->AddPage(page);
    // The two logos sit 60 and 300 pixels in, 200 wide each, so they span 60 to 260 and 300 to 500
    // and never overlap.
    WriteLogo(built->Stream(), SampleWmf(), 60);
    WriteLogo(built->Stream(), SampleEmf(), 300);
    preview->Connect(report.get());
    const SurfaceShot shot = Shown("preview-metafile-logo.png");
    ASSERT_TRUE(shot.Taken());
    // Two ellipses of 80 pixels across and two bitmaps' yellow quarters of
    // 15 x 10 pixels.
    int red = 0, yellow = 0;
    // Every exact red and yellow pixel in the whole shot is counted, so the checks do not depend
    // on where the logos land after layout and scrolling.
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            red += shot.Pixel(x, y) == RGB(255, 0, 0);
            yellow += shot.Pixel(x, y) == RGB(255, 255, 0);
        }
    // One ellipse 80 pixels across covers about 3.14 * 40 * 40, or some 5000 pixels. The
    // thresholds of 4500 per ellipse and 140 per 15-by-10 quarter (150 pixels) leave room for
    // smoothed edges.
    EXPECT_GT(red, 2 * 4500);
    EXPECT_GE(yellow, 2 * 140);
}

// A page whose objects cannot be read (kept raw, cut short) raises while
// it is drawn: the error is told once, in the clerk's words, the page
// stays blank, and the page beside it is drawn.
TEST_F(PreviewPanel, APageThatCannotBeDrawnIsToldOnce) {
    Build(2);
    // Cut to 40 bytes, the first page's record ends part way through, so reading its objects fails
    // when it is drawn.
    report->EndPages()->GetPage(0)->Stream()->SetSize(40);
    preview->Connect(report.get());
    ResetModalResponder();
    // Three answers are queued though one question is expected. A question repeated on a later
    // paint would then be answered and counted, not left waiting.
    for (int i = 0; i < 3; ++i) PushModalAnswer({IDOK});
    const SurfaceShot shot = Shown("preview-undrawable-page.png");
    // Two more paints after the first: the question count staying at one shows the failure is told
    // once, not at every paint.
    for (int i = 0; i < 2; ++i) preview->DrawPanel()->Repaint();
    ASSERT_EQ(ModalQuestions().size(), 1u);
    EXPECT_EQ(ModalQuestions()[0].kind, "MessageBox");
    EXPECT_EQ(ModalQuestions()[0].text, "第 1 页无法显示：报表文件已损坏，页面内容无法读出。");
    EXPECT_TRUE(report->EndPages()->GetPage(0)->Undrawable);
    EXPECT_FALSE(report->EndPages()->GetPage(1)->Undrawable);
    ResetModalResponder();
}

// A page whose packed objects are damaged is told in the clerk's words,
// naming the page, and so are a save and a print onto a full disk.
TEST_F(PreviewPanel, AFailureIsToldInTheClerksWords) {
    // Compression is switched on before the pages are built, so Compress can pack the first page
    // and its stream holds packed bytes.
    report->SetCompressLevel(qmzcFastest);
    report->EndPages()->TakeCompression();
    Build(2);
    TQmEndPage* first = report->EndPages()->GetPage(0);
    first->Compress();
    ASSERT_TRUE(first->Compressed);
    auto* bytes = static_cast<Byte*>(first->Stream()->Memory());
    // The middle third of the packed bytes has its bits flipped, while the first and last thirds
    // stay as they were, so the page still reads as packed but its body is damaged.
    for (Int64 i = first->Stream()->Size() / 3; i < first->Stream()->Size() * 2 / 3; ++i) bytes[i] ^= 0x5A;
    preview->Connect(report.get());
    ResetModalResponder();
    PushModalAnswer({IDOK});
    const SurfaceShot shot = Shown("preview-damaged-packed-page.png");
    ASSERT_EQ(ModalQuestions().size(), 1u);
    EXPECT_EQ(ModalQuestions()[0].text, "第 1 页无法显示：报表文件已损坏，页面内容无法读出。");
    ResetModalResponder();

    TempDir dir;
    const std::string folder = dir.file("disk");
    ASSERT_TRUE(ForceDirectories(folder));
    // A file system of 64 << 10 = 65536 bytes is mounted on the folder. Where it cannot be mounted
    // the rest of the test is skipped with the reason given.
    SmallFileSystem disk(folder, 64 << 10);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
    // The small disk is filled first, so the save and the prints below meet a full disk and not a
    // slow one.
    disk.Fill("filler");
    report->EndPages()->GetPage(1)->Compress();
    try {
        // The name is given without an extension; the expected message shows the save adds ".qmp".
        preview->SaveToFile(folder + "/凭证", 1);
        ADD_FAILURE() << "a save onto a full disk told as done";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "保存文件“" + folder + "/凭证.qmp”失败：磁盘空间不足，请清理磁盘空间后重试。");
    }
    // The undamaged page printed to a PDF file there, by the print button
    // and by the current page's key.
    report->EndPages()->Delete(0);
    preview->Connect(report.get());
    report->GetPrinter()->FileName = folder + "/凭证.pdf";
    report->SetShowPrintDialog(false);
    // Each print path is run through a member pointer, so the whole-report print and the
    // current-page print meet the same check.
    for (void (TQmPreview::*print)() : {&TQmPreview::Print, &TQmPreview::PrintCurrentPage}) {
        try {
            (preview->*print)();
            ADD_FAILURE() << "a print onto a full disk told as done";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "打印失败：磁盘空间不足，请清理磁盘空间后重试。");
        }
        // After a failed print, no partly written PDF is left on the disk.
        EXPECT_FALSE(FileExists(folder + "/凭证.pdf"));
    }
}

// A wide border is four lines with square ends: the frame is a full
// rectangle with sharp outer corners, whatever the pen's own joins.
TEST_F(PreviewPanel, AWideBorderHasSquareCorners) {
    // A solid red pen six pixels wide, at one page zoom, gives a frame thick enough for its
    // corners to show how the line ends meet.
    Build(1);
    preview->Options()->SetDrawBorder(true);
    preview->Options()->BorderPen()->SetColor(clRed);
    preview->Options()->BorderPen()->SetWidth(6);
    preview->Options()->BorderPen()->SetStyle(psSolid);
    preview->Connect(report.get());
    preview->ZoomOnePage();
    const SurfaceShot shot = Shown("preview-wide-border.png");
    ASSERT_TRUE(shot.Taken());
    // The box starts inverted, so the first red pixel sets every side; after the scan it bounds
    // all red pixels in the shot.
    TRect red{10000, 10000, -1, -1};
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x)
            if (shot.Pixel(x, y) == RGB(255, 0, 0))
                red = TRect{std::min<int>(red.left, x), std::min<int>(red.top, y), std::max<int>(red.right, x),
                            std::max<int>(red.bottom, y)};
    // Without this guard an empty or tiny box would pass the corner checks by chance.
    ASSERT_GT(red.right, red.left + 100) << "a frame was drawn";
    // Each corner of the bounding box must itself be red. A rounded or bevelled join would leave
    // that outermost pixel in the surface's colour.
    for (const POINT corner : {POINT{red.left, red.top}, POINT{red.right, red.top}, POINT{red.left, red.bottom},
                               POINT{red.right, red.bottom}})
        EXPECT_EQ(shot.Pixel(corner.x, corner.y), RGB(255, 0, 0)) << corner.x << "," << corner.y;
}

// Pages are numbered from 1 here. Out-of-range numbers are clamped, and scrolling moves the
// current page.
TEST_F(PreviewPanel, TheCurrentPageStaysInRangeAndFollowsScrolling) {
    Build(4);
    preview->Connect(report.get());
    int changes = 0;
    preview->OnPageChanged = [&](TObject*) { ++changes; };
    // The panel starts on page 1 after Connect, so asking for it again changes nothing and raises
    // no event.
    preview->SetCurrentPage(1);
    EXPECT_EQ(changes, 0) << "already on page 1";
    // Page 9 of 4 is clamped to the last page, and the engine's own page number follows.
    preview->SetCurrentPage(9);
    EXPECT_EQ(preview->CurrentPage(), 4);
    EXPECT_EQ(report->EndPages()->CurPageNo, 4);
    EXPECT_GT(changes, 0);
    // Zero is clamped up to the first page.
    preview->SetCurrentPage(0);
    EXPECT_EQ(preview->CurrentPage(), 1);
    preview->SetCurrentPage(2);
    // Going to page 2 scrolls so that its top sits 10 pixels, one gap, below the view's top. The
    // surface offset is then the negated position.
    EXPECT_EQ(preview->VertBar()->Position(), At(1).top - 10);
    EXPECT_EQ(preview->OffsetY(), -(At(1).top - 10));

    preview->SetVertPosition(At(2).top - 11 - 5);
    EXPECT_EQ(preview->CurrentPage(), 2) << "the line under the top lies in the gap";
    // At exactly At(2).top - 10, the position that going to page 3 would give, page 3 is current
    // and the status text follows.
    preview->SetVertPosition(At(2).top - 10);
    EXPECT_EQ(preview->CurrentPage(), 3);
    EXPECT_EQ(preview->StatusText(0), "页 3/4");
}

// Four outline lines at three levels fill the tree. A click on an entry moves the view to its page
// and place.
TEST_F(PreviewPanel, TheOutlineFollowsTheLevelsAndAClickScrollsToItsLine) {
    Build(3);
    preview->Connect(report.get());
    EXPECT_FALSE(preview->Outline()->Visible()) << "no outline lines, no outline";

    // Each line is a text and three numbers split by \x01. The checks below read the fourth number
    // as the level: 配件 ends in 2 and sits at level 2, 结算 ends in 0 and sits at level 0. The second
    // and third numbers place the click, as traced after OutlineClick.
    for (const char* line : {"客户\x01" "0\x01" "0\x01" "0", "手机\x01" "1\x01" "200\x01" "1",
                             "配件\x01" "1\x01" "400\x01" "2", "结算\x01" "2\x01" "100\x01" "0"})
        report->EndPages()->Outline()->Add(line);
    preview->Connect(report.get());
    TTreeView* outline = preview->Outline();
    EXPECT_TRUE(outline->Visible());
    EXPECT_TRUE(preview->Splitter()->Visible());
    // A panel with no saved setting uses an outline 180 pixels wide; the preview window below
    // reads 200 from its setting.
    EXPECT_EQ(outline->Width(), 180);
    TTreeNodes* nodes = outline->Items();
    ASSERT_EQ(nodes->Count(), 4);
    EXPECT_EQ(nodes->Item(2)->Text(), "配件");
    EXPECT_EQ(nodes->Item(2)->Level(), 2);
    EXPECT_EQ(nodes->Item(3)->Level(), 0) << "three levels up from 配件";
    EXPECT_TRUE(nodes->Item(1)->Expanded());

    // At 100 % a page's share of the layout is its own height: the line
    // lands 5 pixels below the top of the view.
    outline->SetSelected(nodes->Item(1));
    preview->OutlineClick();
    // The page's top margin, converted from thousandths of a millimetre to screen pixels at 100 %.
    const int margin = UnitsToScreenPixels(qmutMMThousandths, report->EndPages()->GetPage(1)->Margins[1]);
    EXPECT_EQ(preview->CurrentPage(), 2);
    // Traced for 手机 (second number 1, third 200): page index 1 is page 2. The position is that
    // page's top, minus the 10-pixel gap, plus its top margin, plus 200, plus the 5 pixels the
    // existing comment names.
    EXPECT_EQ(preview->VertBar()->Position(), At(1).top - 10 + margin + 200 + 5);
}

// The wheel is sent as real window messages to the shown surface, so the scrolling goes through
// the panel's message handling.
TEST_F(PreviewPanel, TheWheelScrollsThirtySmallSteps) {
    Build(2);
    preview->Connect(report.get());
    host->Show();
    DispatchQueuedMessages();
    // One notch down, -WHEEL_DELTA, moves 30 pixels; one notch up brings the view back to 0.
    SimulateWheel(preview->DrawPanel()->Handle(), POINT{300, 300}, -WHEEL_DELTA);
    DispatchQueuedMessages();
    EXPECT_EQ(preview->VertBar()->Position(), 30);
    SimulateWheel(preview->DrawPanel()->Handle(), POINT{300, 300}, WHEEL_DELTA);
    DispatchQueuedMessages();
    EXPECT_EQ(preview->VertBar()->Position(), 0);
}

// Adds a helper that clicks the memo on a page as a user would: a real move and a real click on
// the shown surface.
class PreviewLinks : public PreviewPanel {
protected:
    // Shows the window, moves the mouse onto the text of the page (page 1
    // at first) and clicks it.
    void ClickText(TRect page = {}) {
        // The report is connected and the window shown only on the first click. A second click
        // therefore keeps any scrolling the test did in between.
        if (!preview->Report()) {
            preview->Connect(report.get());
            host->Show();
            DispatchQueuedMessages();
        }
        TQmDrawPanel* surface = preview->DrawPanel();
        // The default, empty rectangle is told apart by its right edge of zero, and means page 1.
        if (page.right == 0) page = At(0);
        // The point is 200 pixels in and 140 down from the page's corner, shifted by the vertical
        // scroll so it hits the same spot on a scrolled page. The mouse moves there first, and
        // only then is the button clicked.
        const POINT point{page.left + 200, page.top + 140 + preview->OffsetY()};
        SimulateMouseMove(surface->Handle(), point);
        DispatchQueuedMessages();
        SimulateClick(surface->Handle(), point);
        DispatchQueuedMessages();
    }
};

// An "@" link followed by a page number jumps there: @12 among 14 pages makes page 12 current, and
// the status bar's second field shows the link.
TEST_F(PreviewLinks, AnAtLinkJumpsToItsPage) {
    Build(14, "@12");
    ClickText();
    EXPECT_EQ(preview->StatusText(1), "@12");
    EXPECT_EQ(preview->CurrentPage(), 12);
}

// Page 1 is rewritten to link "@ab" and the other pages link "#x". Neither moves the view nor asks
// the shell to open anything, which recording the shell's requests lets the test check.
TEST_F(PreviewLinks, HashLinksAndAtLinksWithoutANumberDoNothing) {
    Build(3, "#x");
    report->EndPages()->GetPage(0)->Stream()->Clear();
    const std::string objects = PageObjects("@ab", "@ab");
    report->EndPages()->GetPage(0)->Stream()->WriteBuffer(objects.data(), static_cast<Integer>(objects.size()));
    ClearRecordedShellRequests();
    SetShellRecording(true);
    ClickText();
    EXPECT_EQ(preview->StatusText(1), "@ab");
    EXPECT_EQ(preview->CurrentPage(), 1);
    // Page 2 is scrolled into view before its click; the current page stays 2 afterwards, so "#x"
    // moved nothing.
    preview->SetVertPosition(At(1).top - 10);
    DispatchQueuedMessages();
    ClickText(At(1));
    SetShellRecording(false);
    EXPECT_EQ(preview->StatusText(1), "#x");
    EXPECT_EQ(preview->CurrentPage(), 2);
    EXPECT_TRUE(RecordedShellRequests().empty());
}

// The click handler changes the memo's text and reports it modified, and the link still goes to
// the shell once. The page's recreated objects then hold the new text, with the line break its
// lines end in.
TEST_F(PreviewLinks, AModifiedClickStoresAndRebuildsThePage) {
    Build(2, "http://example.test/");
    ClearRecordedShellRequests();
    SetShellRecording(true);
    bool clicked = false;
    report->OnObjectClick = [&](TQmReportView* view, TMouseButton, TShiftState, bool& modified) {
        // The view handed to the handler is the page's memo, so it is cast to change its text.
        static_cast<TQmMemoView*>(view)->Memo->SetText("改过");
        clicked = modified = true;
    };
    ClickText();
    SetShellRecording(false);
    EXPECT_TRUE(clicked);
    ASSERT_EQ(RecordedShellRequests().size(), 1u);
    EXPECT_EQ(RecordedShellRequests()[0].file, "http://example.test/");
    TQmEndPage* page = report->EndPages()->GetPage(0);
    ASSERT_TRUE(page->Page());
    EXPECT_EQ(static_cast<TQmMemoView*>(page->Page()->GetObjects()[0])->Memo->Text(), "改过\r\n");
}

// The script's click handler tries to free every form captioned 预览窗口, which is the host itself. It
// catches the refusal and writes the message into the memo. The host stays visible and the panel
// keeps paging afterwards.
TEST_F(PreviewLinks, AScriptClickHandlerCannotFreeTheWindowItRunsIn) {
    host->SetCaption("预览窗口");
    report->Script()->SetText(
        "unit Report;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\n"
        "procedure Clicked(Sender: TQmReportView; Button: Integer; Shift: Integer; var Modified: Boolean);\r\n"
        "var i: Integer;\r\nbegin\r\n  try\r\n    for i := Screen.FormCount - 1 downto 0 do\r\n"
        "      if Screen.Forms[i].Caption = '预览窗口' then Screen.Forms[i].Free;\r\n"
        "  except\r\n    on E: Exception do Sender.Memo.Text := E.Message;\r\n  end;\r\nend;\r\n\r\n"
        "procedure Main;\r\nbegin\r\nend;\r\n\r\nend.\r\n");
    // The script is compiled before the pages are built, so the click handler named in the memo's
    // record can be found when the memo is clicked.
    report->Interpreter()->SetPas(report->Script());
    report->Interpreter()->Compile();
    Build(2);
    TQmEndPage* first = report->EndPages()->GetPage(0);
    first->Stream()->Clear();
    const std::string objects = PageObjects("第 1 页", "", "Clicked");
    first->Stream()->WriteBuffer(objects.data(), static_cast<Integer>(objects.size()));
    ClickText();
    ASSERT_TRUE(first->Page());
    // The message is read from the memo the handler wrote it into, in the page's objects as they
    // stand after the click.
    EXPECT_NE(first->Page()->GetObjects()[0]->Memo->Text().find("Cannot free an object"), AnsiString::npos);
    EXPECT_TRUE(host->Visible());
    preview->Next();
    DispatchQueuedMessages();
    EXPECT_EQ(preview->CurrentPage(), 2) << "the window goes on after the click";
}

class PreviewWindow : public testing::Test {
protected:
    // The registry is redirected to a file in this test's temporary folder, so the window's saved
    // settings and placement start empty and stay private to each test. Two pages are built: a
    // receipt with a number and a second page, which the find tests rely on.
    void SetUp() override {
        int argc = 0;
        StartGraphicsPlatform(argc, nullptr);  // the windows draw and measure text
        SetRegistryFileName(dir.file("registry.dat"));
        RegisterReportWindows();
        report->SetCompressLevel(qmzcNone);
        report->ReportInfo[0] = "顾客取机凭证";
        report->Pages()->AddReportPage();
        auto* page = static_cast<TQmReportPage*>(report->Pages()->GetPage(0));
        for (const char* text : {"顾客取机凭证  No. 000123", "第二页"}) {
            report->EndPages()->AddBkPicture(0, 0, -1, -1, nullptr);
            TQmEndPage* built = report->EndPages()->AddPage(page);
            const std::string objects = PageObjects(text, "");
            built->Stream()->WriteBuffer(objects.data(), static_cast<Integer>(objects.size()));
        }
    }
    // The window classes registered in SetUp are unregistered, and the registry file name is
    // cleared so later tests do not write into a folder already removed.
    void TearDown() override {
        UnRegisterClass(TQmPreviewForm::StaticClass());
        UnRegisterClass(TQmProgressForm::StaticClass());
        SetRegistryFileName("");
    }
    // The preview form is found among the report's components. It is null once a modeless window
    // has closed and freed itself.
    TQmPreviewForm* Window() const {
        for (int i = 0; i < report->ComponentCount(); ++i)
            if (auto* form = dynamic_cast<TQmPreviewForm*>(report->Components(i))) return form;
        return nullptr;
    }

    TempDir dir;
    std::unique_ptr<TQmReport> report{TQmReport::Create(nullptr)};
};

TEST_F(PreviewWindow, TheEngineOpensItAndItsZoomComboAndKeysWork) {
    report->SetModalPreview(false);
    report->PreviewPreparedPages();
    TQmPreviewForm* form = Window();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Caption(), "预览 - 顾客取机凭证");
    EXPECT_TRUE(form->Visible());
    form->SetWindowState(wsNormal);
    form->SetBounds(0, 0, 1000, 760);
    DispatchQueuedMessages();
    TQmPreview* preview = form->Preview();
    EXPECT_EQ(preview->GetPageCount(), 2);
    EXPECT_EQ(form->PageEdit()->Text(), "1");

    // A number typed into the zoom box and confirmed with Enter sets the zoom and selects the
    // matching item, 150% at index 1.
    form->ZoomCombo()->SetText("150");
    char enter = '\r';
    form->ZoomCombo()->Perform(WM_CHAR, enter, 0);
    EXPECT_DOUBLE_EQ(preview->GetZoom(), 150);
    EXPECT_EQ(form->ZoomCombo()->ItemIndex(), 1) << "the item \"150%\"";

    // Choosing the item by click keeps 150 %. Enter on the box's text "150%" then fails to read a
    // number and the zoom falls back to 100.
    form->ZoomCombo()->SetItemIndex(1);
    form->ZoomCombo()->Click();
    EXPECT_DOUBLE_EQ(preview->GetZoom(), 150);
    form->ZoomCombo()->Perform(WM_CHAR, enter, 0);
    EXPECT_DOUBLE_EQ(preview->GetZoom(), 100) << "\"150%\" is no number";

    // A page past the end is clamped to the last page. Text that is no number is replaced by the
    // current page's number.
    form->PageEdit()->SetText("9");
    form->PageEdit()->Perform(WM_CHAR, enter, 0);
    EXPECT_EQ(preview->CurrentPage(), 2) << "past the last page";
    form->PageEdit()->SetText("x");
    form->PageEdit()->Perform(WM_CHAR, enter, 0);
    EXPECT_EQ(form->PageEdit()->Text(), "2");
    preview->First();

    // Ctrl+Page Down turns the page; the key is cleared to zero, so it goes no further.
    Word key = VK_NEXT;
    form->FormKeyDown(key, TShiftState{ssCtrl});
    EXPECT_EQ(key, 0);
    EXPECT_EQ(preview->CurrentPage(), 2);
    EXPECT_EQ(form->PageEdit()->Text(), "2");
    key = VK_HOME;
    form->FormKeyDown(key, TShiftState{});
    EXPECT_EQ(key, VK_HOME) << "Home without Ctrl goes on to the focused control";

    // The one-page button switches the mode, selects item 8 in the zoom box, and records the mode
    // as the last zoom. The last zoom is reset afterwards, so later windows start from the
    // default.
    form->OnePageButton()->Click();
    EXPECT_EQ(preview->ZoomMode(), pzOnePage);
    EXPECT_EQ(form->ZoomCombo()->ItemIndex(), 8);
    EXPECT_EQ(LastPreviewZoom().Mode, pzOnePage) << "the next window starts from it";
    LastPreviewZoom() = TQmLastZoom{};
    preview->First();
    DispatchQueuedMessages();
    form->Repaint();
    EXPECT_TRUE(SaveWindowScreenshot(form->Handle(), ScreenshotDir() + "preview.png"));

    // Escape closes a modeless window, which frees itself once its queued messages are dispatched.
    key = VK_ESCAPE;
    form->FormKeyDown(key, TShiftState{});
    DispatchQueuedMessages();
    EXPECT_EQ(Window(), nullptr) << "a modeless window frees itself on close";
}

TEST_F(PreviewWindow, WithoutTheZoomButtonTheOnePageButtonLeadsTheToolbar) {
    report->SetModalPreview(false);
    // With only the print and exit buttons, the zoom box is hidden and the one-page button moves
    // to the toolbar's left edge.
    report->SetPreviewButtons(TQmPreviewButtons{pbPrint, pbExit});
    report->PreviewPreparedPages();
    TQmPreviewForm* form = Window();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->ZoomCombo()->Visible());
    EXPECT_EQ(form->OnePageButton()->Left(), 0);
    delete form;

    // A report being designed leaves the buttons as they are.
    report->SetComponentState(csDesigning, true);
    report->PreviewPreparedPages();
    form = Window();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->ZoomCombo()->Visible());
    report->SetComponentState(csDesigning, false);
    delete form;
}

TEST_F(PreviewWindow, EscapeEndsAModalPreviewWithOk) {
    // PreviewPreparedPages runs a modal loop here and returns only when the window closes. A
    // one-millisecond timer fires inside that loop and presses Escape. It disables itself first so
    // it fires once.
    TModalResult result = mrNone;
    TTimer timer(nullptr);
    timer.SetInterval(1);
    timer.SetOnTimer([&](TObject*) {
        timer.SetEnabled(false);
        TQmPreviewForm* form = Window();
        Word key = VK_ESCAPE;
        form->FormKeyDown(key, TShiftState{});
        result = form->ModalResult();
    });
    report->PreviewPreparedPages();
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Window(), nullptr) << "the window is freed when it closes";
}

TEST_F(PreviewWindow, TwoPagesAsInitialZoomGivesWayToTheLastZoom) {
    report->SetModalPreview(false);
    report->SetInitialZoom(pzTwoPages);
    // The last zoom, 0.5 scale in default mode, wins over the report's initial two-page zoom:
    // after a refresh the window shows 50 %.
    LastPreviewZoom() = TQmLastZoom{0.5, pzDefault};
    report->PreviewPreparedPages();
    TQmPreviewForm* form = Window();
    ASSERT_TRUE(form);
    form->Preview()->RefreshPages(false);
    EXPECT_EQ(form->Preview()->ZoomMode(), pzDefault);
    EXPECT_DOUBLE_EQ(form->Preview()->GetZoom(), 50);
    LastPreviewZoom() = TQmLastZoom{};
    delete form;
}

TEST_F(PreviewWindow, SettingsAndPlacementAreReadBack) {
    {
        // The settings are written before the window opens, so the first window must read the
        // border and pen colour from them.
        TRegIniFile settings(QmRegRootKey);
        settings.WriteBool("DefaultPreviewForm", "DrawBorder", true);
        settings.WriteInteger("DefaultPreviewForm", "DrawPenColor", clRed);
    }
    report->SetModalPreview(false);
    report->PreviewPreparedPages();
    TQmPreviewForm* form = Window();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->Preview()->Options()->DrawBorder());
    EXPECT_EQ(form->Preview()->Options()->BorderPen()->Color(), clRed);
    form->SetWindowState(wsNormal);
    // The placement set here is a left and top with a width and height. Reading back 700 by 500 at
    // (20, 30) gives the rectangle {20, 30, 720, 530}.
    form->SetBounds(20, 30, 700, 500);
    form->Preview()->Options()->SetDrawBorder(false);
    form->Close();
    DispatchQueuedMessages();
    ASSERT_EQ(Window(), nullptr);

    report->PreviewPreparedPages();
    form = Window();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->Preview()->Options()->DrawBorder());
    EXPECT_EQ(form->WindowState(), wsNormal);
    EXPECT_EQ(form->BoundsRect(), (TRect{20, 30, 720, 530}));
    TRegIniFile settings(QmRegRootKey);
    // Closing the window also saved its outline width, 200, which the outline test's window reads
    // back.
    EXPECT_EQ(settings.ReadInteger("DefaultPreviewForm", "OutlineWidth", 0), 200);
    delete form;
}

TEST_F(PreviewWindow, CtrlAltPPrintsTheCurrentPageAlone) {
    report->SetModalPreview(false);
    report->GetPrinter()->FileName = dir.file("job.pdf");
    std::vector<int> printed;
    // OnProgress receives each page number as it prints. After moving to the last page, Ctrl+Alt+P
    // must report page 2 alone.
    report->OnProgress = [&](Integer n) { printed.push_back(n); };
    report->PreviewPreparedPages();
    TQmPreviewForm* form = Window();
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->PrintButton()->Enabled()) << "the PDF printer is listed";
    form->Preview()->Last();
    Word key = 'P';
    form->FormKeyDown(key, TShiftState{ssCtrl, ssAlt});
    EXPECT_EQ(printed, std::vector<int>{2});
    EXPECT_TRUE(FileExists(dir.file("job.pdf")));
    EXPECT_TRUE(form->Preview()->Ready());
    delete form;
}

// An export filter that names the pages handed to it.
class PageNamingFilter : public TQmExportFilter {
    // An export filter that stores the first line of the first memo on each page handed to it, so
    // a test can count the pages exported and name them.
    SERVIORA_CLASS(PageNamingFilter, TQmExportFilter)
public:
    using TQmExportFilter::TQmExportFilter;
    void OnExportPage(TQmEndPage* page) override {
        pages.push_back(static_cast<TQmMemoView*>(page->Page()->GetObjects()[0])->Memo->Strings(0));
    }
    // Called where the filter's options dialog would show. It notes which file ReplaceAgreedFor
    // names at that moment and returns 1 without showing anything.
    Word ShowModal() override {
        replaceAgreed = ReplaceAgreedFor;
        return 1;
    }
    std::vector<AnsiString> pages;
    AnsiString replaceAgreed;
};

TEST_F(PreviewWindow, SavedFilesLoadBackAndAppendAndFiltersExport) {
    report->SetModalPreview(false);
    report->PreviewPreparedPages();
    TQmPreviewForm* form = Window();
    ASSERT_TRUE(form);
    ResetModalResponder();
    // Ctrl+S is answered with the report file's filter and a name ending in .txt; the file saved
    // is voucher.qmp.
    PushModalAnswer({1, dir.file("voucher.txt")});
    Word key = 'S';
    form->FormKeyDown(key, TShiftState{ssCtrl});
    ASSERT_TRUE(FileExists(dir.file("voucher.qmp"))) << "the extension becomes .qmp";

    // Two names on separate lines open two files at once. The second file's pages are added after
    // the first's, and 2 + 2 gives 4.
    PushModalAnswer({1, dir.file("voucher.qmp") + "\n" + dir.file("voucher.qmp")});
    form->btnOpenClick();
    EXPECT_EQ(form->Preview()->GetPageCount(), 4) << "the second file is appended";
    EXPECT_EQ(form->Caption(), "预览 - 顾客取机凭证");
    EXPECT_EQ(form->Preview()->StatusText(0), "页 1/4");

    PageNamingFilter filter(nullptr);
    // The dialog lists the report file first and then the registered filters, so filter index 2
    // picks this one. The name "pages" is given .txt by it.
    RegisterExportFilter(&filter, "Text (*.txt)", "*.txt");
    PushModalAnswer({2, dir.file("pages")});
    form->btnSaveClick();
    UnregisterExportFilter(&filter);
    EXPECT_EQ(filter.FileName, dir.file("pages.txt"));
    EXPECT_EQ(filter.pages.size(), 4u);
    EXPECT_TRUE(form->Preview()->Ready());
    EXPECT_FALSE(form->SaveToXLSButton()->Visible()) << "no spreadsheet filter is registered";
    ResetModalResponder();
    delete form;
}

// However the clerk types the name of a file that exists (without its
// extension, in other letters, ending in a dot or a blank, with another
// format's extension, with a dot inside), the question is about the file
// that is written: a no keeps it and shows the dialog again, a yes
// replaces it. A report named after the part before the dot stays.
TEST_F(PreviewWindow, ASaveOverAnExistingFileAsksAboutTheFileWritten) {
    report->SetModalPreview(false);
    report->PreviewPreparedPages();
    TQmPreviewForm* form = Window();
    ASSERT_TRUE(form);
    PageNamingFilter filter(nullptr);
    RegisterExportFilter(&filter, "Text (*.txt)", "*.txt");
    // Files named after the part before the dot of "3.15凭证" and "3.15页面" are laid down first; at
    // the end they must still hold their bytes.
    for (const char* other : {"3.qmp", "3.txt"}) SaveBytesToFile(dir.file(other), "三月的");
    struct Case {
        int filterIndex;
        const char* typed;
        const char* written;
    };
    // Each case pairs a filter index with what the clerk types and the file that must be written.
    // Whatever extension or trailing dot or blank is typed, filter 1 writes .qmp and filter 2
    // writes .txt.
    for (const Case& c : {Case{1, "上周凭证", "上周凭证.qmp"}, Case{1, "上周凭证.QMP", "上周凭证.qmp"},
                          Case{1, "上周凭证.", "上周凭证.qmp"}, Case{1, "上周凭证 ", "上周凭证.qmp"},
                          Case{1, "上周凭证.xls", "上周凭证.qmp"}, Case{1, "上周凭证.txt", "上周凭证.qmp"},
                          Case{1, "3.15凭证", "3.15凭证.qmp"}, Case{2, "上周页面", "上周页面.txt"},
                          Case{2, "上周页面.TXT", "上周页面.txt"}, Case{2, "3.15页面", "3.15页面.txt"}}) {
        SCOPED_TRACE(c.typed);
        const AnsiString file = dir.file(c.written);
        SaveBytesToFile(file, "上周的");
        ResetModalResponder();
        // First pass: the save dialog, the replace question answered No, then the dialog shown
        // again and cancelled, which is three questions. The file keeps its bytes.
        PushModalAnswer({c.filterIndex, dir.file(c.typed)});
        PushModalAnswer({IDNO, ""});
        PushModalAnswer({0, ""});  // the dialog again: cancelled
        form->btnSaveClick();
        ASSERT_EQ(ModalQuestions().size(), 3u);
        EXPECT_EQ(ModalQuestions()[1].text, file + " 已存在。\n要替换它吗？");
        std::string kept;
        ASSERT_TRUE(ReadFileBytes(file, kept));
        EXPECT_EQ(kept, "上周的");

        ResetModalResponder();
        // Cleared so the check below reads the name this pass gave the filter, not the one left
        // from the last case.
        filter.FileName.clear();
        PushModalAnswer({c.filterIndex, dir.file(c.typed)});
        PushModalAnswer({IDYES, ""});
        form->btnSaveClick();
        EXPECT_EQ(ModalQuestions().size(), 2u);
        // For the report file, a replace shows as new bytes. For the filter, the name it was
        // handed and the agreement it saw while its options showed are checked, and the agreement
        // must be cleared after the export.
        if (c.filterIndex == 1) {
            ASSERT_TRUE(ReadFileBytes(file, kept));
            EXPECT_NE(kept, "上周的");
        } else {
            EXPECT_EQ(filter.FileName, file);
            EXPECT_EQ(filter.replaceAgreed, file) << "the options dialog would ask again";
            EXPECT_TRUE(filter.ReplaceAgreedFor.empty()) << "a later export would not ask";
        }
        // Several cases write the same file, 上周凭证.qmp, so it is deleted to leave each case's
        // folder holding only what that case lays down.
        DeleteFile(file);
    }
    for (const char* other : {"3.qmp", "3.txt"}) {
        std::string kept;
        ASSERT_TRUE(ReadFileBytes(dir.file(other), kept));
        EXPECT_EQ(kept, "三月的") << other;
    }
    UnregisterExportFilter(&filter);
    ResetModalResponder();
    delete form;
}

// The names a clerk types into the preview's save dialog crossed with what
// lies beside the file already, under each filter it offers (the report
// file and the spreadsheet): the name's kind of file becomes the filter's,
// the question before a replace names the file written and comes only when
// it exists, nothing else in the folder changes, a name the system refuses
// fails in Chinese, and xlrd reads the spreadsheet back.
TEST_F(PreviewWindow, EveryNameIsSavedAsTheChosenKindBesideWhatLiesThere) {
    using namespace saved_names;
    report->SetModalPreview(false);
    report->PreviewPreparedPages();
    TQmPreviewForm* form = Window();
    ASSERT_TRUE(form);
    std::unique_ptr<TQmXLSExport> xls(TQmXLSExport::Create(nullptr));
    xls->SetShowDialog(false);
    xls->SetShowAfterExport(false);
    Integer xlsIndex = 0;
    // The export filter list is searched for the spreadsheet filter. Its dialog index is its list
    // position plus 2, because index 1 is the report file: the filter at position 0 is offered as
    // index 2.
    for (int i = 0; i < GetExportFilterCount(); ++i)
        if (GetExportFilterInfo(i)->Filter == xls.get()) xlsIndex = i + 2;
    ASSERT_GT(xlsIndex, 0);
    for (const auto& [filterIndex, extension] : {std::pair<Integer, std::string>{1, "qmp"}, {xlsIndex, "xls"}}) {
        for (const AnsiString& typed : Typed()) {
            for (const Beside beside : kBeside) {
                if (TooLong(typed) && beside != Beside::Nothing) continue;
                SCOPED_TRACE(extension + " " + AnsiToUtf8(typed.substr(0, 24)) + " beside " + std::to_string(int(beside)));
                // The kind of file typed (one to four letters after the
                // last dot) gives way to the filter's.
                const std::size_t dot = typed.rfind('.');
                // A typed kind is a dot followed by one to four letters to the end. "周报.xls" has 4
                // bytes from the dot, so ".xls" gives way to the filter's extension. "3.15凭证" has
                // digits and double-byte characters after its dot, so it is kept whole and becomes
                // "3.15凭证.qmp".
                const bool kind = dot != std::string::npos && typed.size() - dot <= 5 &&
                                  std::all_of(typed.begin() + dot + 1, typed.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
                const AnsiString written = (kind ? typed.substr(0, dot) : typed) + "." + extension;
                TempDir saved;
                const AnsiString folder = saved.path();
                // The written name without its last four bytes, the dot and three letters that
                // both qmp and xls take.
                Lay(beside, folder, typed, written, written.substr(0, written.size() - 4));
                const auto before = Contents(folder);
                ResetModalResponder();
                PushModalAnswer({int(filterIndex), folder + typed});
                const bool asked = beside == Beside::WrittenFile;
                if (asked) PushModalAnswer({IDYES, ""});
                PushModalAnswer({0, ""});  // a dialog shown again is cancelled
                AnsiString failure;
                try {
                    form->btnSaveClick();
                } catch (const Exception& e) {
                    failure = e.Message();
                }
                const std::vector<ModalQuestion> questions = ModalQuestions();
                ResetModalResponder();
                ASSERT_EQ(questions.size(), asked ? 2u : 1u) << (questions.size() > 1 ? questions[1].text : "");
                const AnsiString name = folder + written;
                if (asked) {
                EXPECT_EQ(questions[1].text, name + " 已存在。\n要替换它吗？");
            }
                const auto after = Contents(folder);
                if (TooLong(typed) || beside == Beside::WrittenFolder) {
                    const AnsiString reason = TooLong(typed) ? "文件名太长，请换一个短一些的文件名后重试。"
                                                             : "所选名称是一个文件夹，不是文件，请换一个文件名后重试。";
                    // Only the part from the quoted file name on is matched, so the words that
                    // come before the name do not decide the case.
                    EXPECT_NE(failure.find("“" + name + "”失败：" + reason), AnsiString::npos) << AnsiToUtf8(failure);
                    EXPECT_EQ(Unexpected(before, after, "", ""), "");
                    continue;
                }
                EXPECT_EQ(AnsiToUtf8(failure), "");
                EXPECT_EQ(Unexpected(before, after, written, ""), "");
                if (extension == "xls") {
                    EXPECT_NE(XlrdTable(folder, AnsiToUtf8(folder + written)).find(AnsiToUtf8("顾客取机凭证")),
                              std::string::npos);
                }
            }
        }
    }
    delete form;
}

// A report file saved over one in a shared folder where the clerk may not
// create files: asked, a no keeps it, a yes writes over it in place and the
// pages load back from it.
TEST_F(PreviewWindow, ASaveIntoAFolderThatTakesNoNewFileAsksToWriteOverTheFile) {
    // The shared folder is made read-only and executable (0555), so no new file can be created
    // there. The existing file stays writable by anyone (0666), so it can be written over in
    // place.
    report->SetModalPreview(false);
    report->PreviewPreparedPages();
    TQmPreviewForm* form = Window();
    ASSERT_TRUE(form);
    TempDir shared;
    const AnsiString file = shared.file("上周凭证.qmp");
    SaveBytesToFile(file, "上周的");
    ASSERT_EQ(chmod(AnsiToUtf8(file).c_str(), 0666), 0);
    ASSERT_EQ(chmod(shared.path().c_str(), 0555), 0);
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        // The ordinary user is made inside each pass, so the save runs without the superuser's
        // rights and the user lasts only for that pass.
        const OrdinaryUser clerk;
        ASSERT_TRUE(clerk.Ordinary());
        ResetModalResponder();
        // The dialog, the replace question answered Yes, and then a third question about creating
        // files in the folder, answered in turn No and Yes. With No the old bytes remain; with Yes
        // they are replaced.
        PushModalAnswer({1, file});
        PushModalAnswer({IDYES, ""});  // replace it
        PushModalAnswer({answer, ""});
        form->btnSaveClick();
        ASSERT_EQ(ModalQuestions().size(), 3u);
        EXPECT_NE(ModalQuestions()[2].text.find("中新建文件的权限"), AnsiString::npos);
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(file, bytes));
        EXPECT_EQ(bytes == "上周的", answer == IDNO);
    }
    ResetModalResponder();
    PushModalAnswer({1, file});
    form->btnOpenClick();
    EXPECT_EQ(form->Preview()->GetPageCount(), 2);
    ResetModalResponder();
    // The folder gets its write permission back, so the temporary folder and its file can be
    // removed.
    ASSERT_EQ(chmod(shared.path().c_str(), 0755), 0);
    delete form;
}

// A file with a good header and a damaged body is refused whole: the
// pages shown before stay, with their texts, and so does the page viewed.
TEST_F(PreviewWindow, ADamagedFileLeavesThePagesShownAsTheyWere) {
    report->SetModalPreview(false);
    report->PreviewPreparedPages();
    TQmPreviewForm* form = Window();
    ASSERT_TRUE(form);
    form->Preview()->SetCurrentPage(2);
    // A good file is saved and copied with its last 20 bytes cut off. Its header stays whole and
    // only its body is damaged.
    report->SavePreparedFile(dir.file("good.qmp"));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir.file("good.qmp"), bytes));
    bytes.resize(bytes.size() - 20);
    SaveBytesToFile(dir.file("damaged.qmp"), bytes);
    ResetModalResponder();
    // The good file is opened together with the damaged one, and the whole open is refused. Even
    // the good file's pages are not added, so the count stays 2 and the current page stays 2.
    PushModalAnswer({1, dir.file("good.qmp") + "\n" + dir.file("damaged.qmp")});
    EXPECT_THROW(form->btnOpenClick(), EReadError);
    ASSERT_EQ(form->Preview()->GetPageCount(), 2);
    EXPECT_EQ(form->Preview()->CurrentPage(), 2);
    EXPECT_TRUE(form->Preview()->Ready());
    TQmEndPage* first = report->EndPages()->GetPage(0);
    // The first page's objects are recreated to read its text and freed again, showing its stream
    // was not replaced by the refused load.
    first->CreateObjects(report.get(), false);
    EXPECT_EQ(first->Page()->GetObjects()[0]->Memo->Strings(0), "顾客取机凭证  No. 000123");
    first->FreeObjects();
    ResetModalResponder();
    delete form;
}

// Page counts are traced through. Inserting before page 2 and appending gives 4. Two deletions are
// asked, and No keeps 4, Yes leaves 3. The loop asks twice more, going from 3 to 2 and from 2 to
// 1, so there are 4 questions in all. The last page is not deleted and nothing more is asked.
TEST_F(PreviewPanel, BlankPagesAreAddedAndAPageIsDeletedOnlyAfterYes) {
    int argc = 0;
    StartGraphicsPlatform(argc, nullptr);  // the question box draws its icon with fonts
    Build(2);
    preview->Connect(report.get());
    preview->SetCurrentPage(2);
    preview->InsertPageBefore();
    preview->AppendPage();
    EXPECT_EQ(preview->GetPageCount(), 4);
    // The appended page takes its paper from the page before it.
    EXPECT_EQ(report->EndPages()->GetPage(3)->PaperWidth, report->EndPages()->GetPage(2)->PaperWidth);
    EXPECT_FALSE(preview->CanModifyPages()) << "no designer here";

    ResetModalResponder();
    PushModalAnswer({IDNO});
    preview->DeletePage(0);
    EXPECT_EQ(preview->GetPageCount(), 4);
    PushModalAnswer({IDYES});
    preview->DeletePage(0);
    EXPECT_EQ(preview->GetPageCount(), 3);
    EXPECT_EQ(ModalQuestions().size(), 2u);
    while (preview->GetPageCount() > 1) {
        PushModalAnswer({IDYES});
        preview->DeletePage(0);
    }
    preview->DeletePage(0);
    EXPECT_EQ(preview->GetPageCount(), 1) << "the last page stays, unasked";
    EXPECT_EQ(ModalQuestions().size(), 4u);
    ResetModalResponder();
}

TEST_F(PreviewWindow, ThePopupMenuZoomsByTagAndHidesPageEditing) {
    report->SetModalPreview(false);
    report->PreviewPreparedPages();
    TQmPreviewForm* form = Window();
    ASSERT_TRUE(form);
    // The 150 % menu item sets the zoom and checks itself. It selects the matching item in the
    // zoom box and records scale 1.5 as the last zoom.
    form->itmScale150->Click();
    EXPECT_DOUBLE_EQ(form->Preview()->GetZoom(), 150);
    EXPECT_TRUE(form->itmScale150->Checked());
    EXPECT_EQ(form->ZoomCombo()->ItemIndex(), 1);
    EXPECT_EQ(LastPreviewZoom().Scale, 1.5);
    form->itmPageWidth->Click();
    EXPECT_EQ(form->Preview()->ZoomMode(), pzPageWidth);
    // A right click on the pages opens the menu (Escape closes it).
    bool popped = false;
    // The popup event is replaced to note that the menu opened. The form's own popup handler is
    // then called by hand, so the menu's items are still updated.
    form->ProcMenu->SetOnPopup([&](TObject*) {
        popped = true;
        form->ProcMenuPopup();
    });
    // A real right click on the pages opens the menu. A pressed and released Escape must then
    // close the menu alone.
    SimulateClick(form->Preview()->DrawPanel()->Handle(), {50, 50}, VK_RBUTTON);
    SimulateKey(VK_ESCAPE, true);
    SimulateKey(VK_ESCAPE, false);
    DispatchQueuedMessages();
    EXPECT_TRUE(popped);
    EXPECT_TRUE(form->Visible()) << "Escape closed the menu, not the window";
    EXPECT_TRUE(form->itmPageWidth->Checked());
    EXPECT_FALSE(form->itmEditPage->Visible());
    EXPECT_FALSE(form->itmNewPage->Visible());
    EXPECT_EQ(form->itmPrint->Caption(), "打印...");
    EXPECT_EQ(form->itmPageWidth->Caption(), "页宽(&P)");
    LastPreviewZoom() = TQmLastZoom{};
    delete form;
}

TEST_F(PreviewWindow, MaximisedItCoversTheScreenFromItsCorner) {
    report->SetModalPreview(false);
    report->PreviewPreparedPages();
    TQmPreviewForm* form = Window();
    ASSERT_TRUE(form);
    MINMAXINFO info{};
    // The window is asked directly for its maximised size and position: the whole screen, from its
    // top-left corner.
    SendMessage(form->Handle(), WM_GETMINMAXINFO, 0, LPARAM(&info));
    EXPECT_EQ(info.ptMaxSize.x, Screen->Width());
    EXPECT_EQ(info.ptMaxSize.y, Screen->Height());
    EXPECT_EQ(info.ptMaxPosition.x, 0);
    EXPECT_EQ(info.ptMaxPosition.y, 0);
    delete form;
}

TEST_F(PreviewWindow, AClickOnAnOutlineEntryScrollsToIt) {
    // The window's outline has two entries, the second placed on page 2.
    for (const char* line : {"取机凭证\x01" "0\x01" "0\x01" "0", "第二页\x01" "1\x01" "0\x01" "1"})
        report->EndPages()->Outline()->Add(line);
    report->SetModalPreview(false);
    report->PreviewPreparedPages();
    TQmPreviewForm* form = Window();
    ASSERT_TRUE(form);
    form->SetWindowState(wsNormal);
    form->SetBounds(0, 0, 1000, 700);
    DispatchQueuedMessages();
    TQmPreview* preview = form->Preview();
    EXPECT_TRUE(form->OutlineButton()->Visible());
    EXPECT_TRUE(form->OutlineButton()->Down());
    EXPECT_EQ(preview->Outline()->Width(), 200) << "the outline width setting";
    TTreeNode* second = preview->Outline()->Items()->Item(1);
    // On input, TVM_GETITEMRECT expects the item's handle stored in the first bytes of the RECT.
    // TRUE asks for the rectangle of the label text only, so the click lands on the text.
    RECT label{};
    const HTREEITEM item = second->ItemId();
    std::memcpy(static_cast<void*>(&label), &item, sizeof item);
    ASSERT_TRUE(SendMessage(preview->Outline()->Handle(), TVM_GETITEMRECT, TRUE, LPARAM(&label)));
    SimulateClick(preview->Outline()->Handle(), {(label.left + label.right) / 2, (label.top + label.bottom) / 2});
    DispatchQueuedMessages();
    EXPECT_EQ(preview->Outline()->Selected(), second);
    EXPECT_EQ(preview->CurrentPage(), 2);
    SaveWindowScreenshot(form->Handle(), ScreenshotDir() + "preview-outline.png");

    // The button is down while the outline shows, so one click raises it and hides both the
    // outline and its splitter.
    form->OutlineButton()->Click();  // a toggle: the click releases it
    EXPECT_FALSE(preview->Outline()->Visible());
    EXPECT_FALSE(preview->Splitter()->Visible());
    delete form;
}

TEST(PreviewGlyphs, EveryToolbarIndexHasAPictureAndTheUnusedOnesAreEmpty) {
    int argc = 0;
    StartGraphicsPlatform(argc, nullptr);  // the 100 % glyph holds text
    std::unique_ptr<TImageList> images(TImageList::Create(nullptr));
    FillPreviewGlyphs(images.get());
    // 19 glyphs, each compared against its own pixel at (0, 15) over its 16-by-16 area. More than
    // 10 differing pixels counts as drawn, and only indices 0 and 17 must be blank.
    ASSERT_EQ(images->Count(), 19);
    TBitmap sheet;
    // The sheet holds every glyph side by side in 18-pixel cells, each drawn one pixel in, for the
    // saved picture.
    sheet.SetSize(19 * 18, 18);
    for (int i = 0; i < images->Count(); ++i) {
        TBitmap mask;
        images->GetBitmap(i, &mask);
        int drawn = 0;
        const TColor corner = mask.Canvas()->Pixels(0, 15);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) drawn += mask.Canvas()->Pixels(x, y) != corner;
        EXPECT_EQ(drawn > 10, i != 0 && i != 17) << "glyph " << i;
        sheet.Canvas()->Draw(i * 18 + 1, 1, &mask);
    }
    sheet.SaveToFile((ScreenshotDir() + "preview-glyphs.bmp").c_str());
}

TEST(PreviewFind, WholeWordsAreTestedOnTheRightSideOnly) {
    const struct {
        const char* text;
        bool match;
    } cases[] = {{"AB-CD", true}, {"XXAB", true}, {"ABC", false}, {"XAB ", true}, {"ABC AB", true},
                 {"AB\r", true},   {"AB页", true},  {"ABCD", false}, {"", false}};
    // Whole words look only at what follows the hit. "XXAB" matches though letters precede it,
    // while "ABC" and "ABCD" do not. The empty text never matches.
    for (const auto& c : cases) EXPECT_EQ(IsSearchMatch("AB", c.text, true), c.match) << c.text;
}

// Texts whose bytes, read across two characters, spell the searched one:
// 彩北 is B2 CA B1 B1 and holds the bytes of 时 (CA B1), 哈啊 (B9 FE B0 A1)
// those of FE B0, and 𠀀 (95 32 82 36) a 2. The answer is that of a search
// over the texts' characters; every hit is followed by the end or by a
// double-byte character, so whole words change nothing.
TEST(PreviewFind, MatchesAreWholeCharactersAsACharacterSearchFindsThem) {
    const struct {
        const char* search;
        const char* text;
    } cases[] = {{"时", "外壳彩北角磕碰"}, {"时", "彩北时"}, {"时", "时间"},     {"北", "彩北"},
                 {"A", "外A"},             {"啊", "哈啊"},   {"\xFE\xB0", "哈啊"}, {"2", "张𠀀明"},
                 {"AB", "彩北AB"},         {"北A", "彩北A"}, {"界", "世界"}};
    for (const auto& c : cases) {
        // Both strings are converted to wide characters, where a search over characters cannot
        // match bytes split across two of them. Its answer is what both byte-string searches must
        // give, with and without whole words.
        const WideString search = AnsiToWide(c.search), text = AnsiToWide(c.text);
        const bool characters = text.find(search) != WideString::npos;
        SCOPED_TRACE(AnsiToUtf8(c.search) + " in " + AnsiToUtf8(c.text));
        EXPECT_EQ(IsSearchMatch(c.search, c.text, false), characters);
        EXPECT_EQ(IsSearchMatch(c.search, c.text, true), characters);
    }
}

// Page 1's 彩北 holds the bytes of 时, page 2 the character itself.
TEST_F(PreviewPanel, FindLandsOnThePageHoldingTheCharacterNotItsBytes) {
    // Page 1's text holds the bytes of the search across two characters, and only page 2 holds the
    // character. The search must land on page 2 both times.
    Build(std::vector<std::string>{"外壳彩北角磕碰", "开机时间长"});
    preview->Connect(report.get());
    FindFromTheStart("时", false);
    ASSERT_TRUE(preview->Found());
    EXPECT_EQ(preview->CurrentPage(), 2);
    FindFromTheStart("时", true);
    EXPECT_EQ(preview->CurrentPage(), 2) << "as a whole word, followed by a double-byte character";
}

// The second page cannot be read: the search passes it, tells its error
// once and goes on to the hit on the third; the pages stay drawn.
TEST_F(PreviewPanel, FindPassesAPageThatCannotBeDrawn) {
    Build(std::vector<std::string>{"首页", "坏页", "目标"});
    // The second page's stream is cut to 40 bytes, so reading its objects fails when the search
    // reaches it.
    report->EndPages()->GetPage(1)->Stream()->SetSize(40);
    preview->Connect(report.get());
    try {
        FindFromTheStart("目标", false);
        ADD_FAILURE() << "the damaged page is not told";
    } catch (const Exception& e) {
        // The error is raised after the search has gone on past the bad page. By the time it is
        // caught, the hit on page 3 is already current.
        EXPECT_EQ(e.Message(), "第 2 页无法查找，已跳过：报表文件已损坏，页面内容无法读出。");
    }
    EXPECT_TRUE(preview->Ready());
    EXPECT_TRUE(report->EndPages()->GetPage(1)->Undrawable);
    ASSERT_TRUE(preview->Found());
    EXPECT_EQ(preview->CurrentPage(), 3);

    // A second search over the same pages passes the bad page silently, since that page is already
    // marked undrawable.
    preview->SetSearchStart(0);
    EXPECT_NO_THROW(preview->FindNext()) << "told once";
    EXPECT_TRUE(preview->Found());
    EXPECT_EQ(preview->CurrentPage(), 3);

    ResetModalResponder();
    const SurfaceShot shot = Shown("preview-find-past-undrawable.png");
    ASSERT_TRUE(shot.Taken());
    const TRect page = At(2);
    // A point in the middle of page 3, 30 pixels below its top, in shot coordinates; it must be
    // the page's white.
    const int x = (page.left + page.right) / 2 + preview->OffsetX();
    const int y = page.top + preview->OffsetY() + 30;
    EXPECT_EQ(shot.Pixel(x, y), RGB(255, 255, 255)) << "the page is drawn, not the grey of a surface not ready";
    EXPECT_TRUE(ModalQuestions().empty()) << "the surface does not tell it again";
    ResetModalResponder();
}

// Every page holds WX2024 but none WX202 as a word: the pages' lines
// decide it, no page is drawn.
TEST_F(PreviewPanel, FindDrawsOnlyPagesWhoseLinesMayMatch) {
    std::vector<std::string> texts;
    // The pages hold WX20241000 to WX20241019. WX202 is only a prefix and never a whole word, and
    // WX20241007 is on the eighth page.
    for (int i = 0; i < 20; ++i) texts.push_back("WX2024" + std::to_string(1000 + i));
    Build(texts);
    preview->Connect(report.get());
    FindFromTheStart("WX202", true);
    EXPECT_FALSE(preview->Found());
    EXPECT_EQ(preview->PagesDrawnBySearch(), 0);

    FindFromTheStart("WX20241007", true);
    EXPECT_TRUE(preview->Found());
    EXPECT_EQ(preview->CurrentPage(), 8);
    // Of the pages whose lines may match, only the one with the hit needs drawing.
    EXPECT_EQ(preview->PagesDrawnBySearch(), 1);
}

// Cancel pressed in Find's progress window (the press waiting in the queue
// that the window processes as it counts the first page) ends the search
// there: the hit on a later page is not reached, the window goes, and the
// next Find searches anew and finds it.
TEST_F(PreviewPanel, FindIsCancelledThroughItsProgressWindow) {
    // A private message is posted before the search starts. The application's message hook catches
    // it when the progress window first processes the queue, and clicks Cancel on every progress
    // window then on screen.
    RegisterClass(TQmProgressForm::StaticClass());
    Build(std::vector<std::string>{"第 1 页", "第 2 页", "外屏碎裂"});
    preview->Connect(report.get());
    constexpr UINT kPress = WM_USER + 132;
    int shown = 0;
    Application->SetOnMessage(TMessageEvent([&](MSG& msg, bool& handled) {
        if (msg.message != kPress) return;
        handled = true;
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (auto* progress = dynamic_cast<TQmProgressForm*>(Screen->Forms(i))) {
                ++shown;
                progress->btnCancel->Click();
            }
    }));
    PostMessage(host->Handle(), kPress, 0, 0);
    FindFromTheStart("外屏", false);
    EXPECT_EQ(shown, 1) << "the progress window was up";
    EXPECT_FALSE(preview->Found());
    EXPECT_NE(preview->CurrentPage(), 3);
    // The cancel ends that search only. The report's terminated flag is clear again, and the next
    // Find runs to the hit on page 3.
    EXPECT_FALSE(report->Terminated()) << "the next search is not cancelled before it starts";
    for (int i = 0; i < Screen->FormCount(); ++i) EXPECT_EQ(dynamic_cast<TQmProgressForm*>(Screen->Forms(i)), nullptr);

    FindFromTheStart("外屏", false);
    EXPECT_TRUE(preview->Found());
    EXPECT_EQ(preview->CurrentPage(), 3);
    // The hook is removed, so later tests' messages are handled as usual.
    Application->SetOnMessage({});
    UnRegisterClass(TQmProgressForm::StaticClass());
}

TEST_F(PreviewPanel, FindNextGoesToTheHitAndThenPastIt) {
    Build(5);
    preview->Connect(report.get());
    preview->SetSearchText("第 3 页", false, false);
    preview->SetSearchStart(0);
    preview->FindNext();
    ASSERT_TRUE(preview->Found());
    EXPECT_EQ(preview->CurrentPage(), 3);
    // The search page is counted from zero while the current page is counted from one, so the hit
    // on page 3 reports search page 2.
    EXPECT_EQ(preview->SearchPage(), 2);
    // The memo's text starts inside its frame at (60, 60), below the margins.
    const TRect& hit = preview->FoundRect();
    EXPECT_GT(hit.left, 60);
    EXPECT_GT(hit.top, 60);
    EXPECT_GT(hit.right - hit.left, 40);
    EXPECT_GT(preview->StartRecord(), 0);
    EXPECT_EQ(preview->VertBar()->Position(), At(2).top - 10);

    // The next search from past the hit finds nothing. The search page runs on to 5, one past the
    // last index of 5 pages, and the view stays where it was.
    preview->FindNext();
    EXPECT_FALSE(preview->Found()) << "one hit only";
    EXPECT_EQ(preview->SearchPage(), 5);
    EXPECT_EQ(preview->CurrentPage(), 3) << "the view stays";

    // As a whole word the text still matches, because the end of the memo's text follows it.
    preview->SetSearchText("第 3 页", false, true);
    preview->SetSearchStart(0);
    preview->FindNext();
    EXPECT_TRUE(preview->Found()) << "followed by the end of the text";
}

TEST_F(PreviewWindow, F3ContinuesAfterTheHitOrStartsOnTheCurrentPage) {
    report->SetModalPreview(false);
    report->PreviewPreparedPages();
    TQmPreviewForm* form = Window();
    ASSERT_TRUE(form);
    TQmPreview* preview = form->Preview();
    Word key = VK_F3;
    form->FormKeyDown(key, TShiftState{});
    // F3 is taken by the window and cleared even when no search has been set up.
    EXPECT_EQ(key, Word(0)) << "F3 is the window's even without a search";

    // "取机" is on page 1 only, "页" on page 2 only: after the hit on page 1
    // F3 goes on past it.
    preview->SetSearchText("页", false, false);
    preview->SetSearchStart(0);
    preview->FindNext();
    EXPECT_EQ(preview->CurrentPage(), 2);
    preview->SetSearchText("No", false, false);
    preview->SetSearchStart(0);
    preview->FindNext();
    ASSERT_TRUE(preview->Found());
    EXPECT_EQ(preview->CurrentPage(), 1);
    // After the hit on page 1, F3 goes on past it. "No" is on page 1 only, so nothing more is
    // found.
    key = VK_F3;
    form->FormKeyDown(key, TShiftState{});
    EXPECT_FALSE(preview->Found());

    // Moved to another page, F3 starts at its top.
    preview->SetCurrentPage(1);
    key = VK_F3;
    form->FormKeyDown(key, TShiftState{});
    EXPECT_TRUE(preview->Found());
    EXPECT_EQ(preview->SearchPage(), 0);
    SaveWindowScreenshot(form->Handle(), ScreenshotDir() + "preview-find.png");

    // Ctrl+F: the find dialog, answered from the first page for "第二页".
    const auto answer = AnswerDialog<TQmPreviewSearchForm>([&](TQmPreviewSearchForm* dialog) {
        // The find dialog opens with the last search text upper-cased and set to search from the
        // first page. It is answered with the second page's text.
        EXPECT_EQ(dialog->edtSearchTxt->Text(), "NO") << "the last search, upper-cased";
        EXPECT_TRUE(dialog->rdbFromFirst->Checked());
        dialog->edtSearchTxt->SetText("第二页");
        dialog->btnOK->Click();
    });
    key = 'F';
    form->FormKeyDown(key, TShiftState{ssCtrl});
    EXPECT_TRUE(preview->Found());
    EXPECT_EQ(preview->CurrentPage(), 2);
    delete form;
}

TEST(ProgressWindow, CancelStopsTheReport) {
    std::unique_ptr<TQmReport> report(TQmReport::Create(nullptr));
    std::unique_ptr<TQmProgressForm> form(TQmProgressForm::Create(nullptr));
    form->SetReport(report.get());
    // Setting the first label leaves the second one empty.
    form->SetFirstLabel("正在打印页:  3");
    EXPECT_EQ(form->Label1->Caption(), "正在打印页:  3");
    EXPECT_EQ(form->Label2->Caption(), "");
    // Cancel marks the report terminated, which the build and print loops read.
    form->btnCancel->Click();
    EXPECT_TRUE(report->Terminated());
}

// The window's 106 pixels are its client's, caption and frame outside
// them: photographed, the Cancel button shows its lower edge, the only way
// to stop a runaway script.
TEST(ProgressWindow, RealWindowShowsTheCancelButtonWhole) {
    std::unique_ptr<TQmProgressForm> form(TQmProgressForm::Create(nullptr));
    form->Show();
    DispatchQueuedMessages();
    RECT client{};
    GetClientRect(form->Handle(), &client);
    // The client area must be exactly 278 by 106. The shot is of the whole window, caption and
    // frame included.
    EXPECT_EQ(client.right, 278);
    EXPECT_EQ(client.bottom, 106);
    RECT window{};
    GetWindowRect(form->Handle(), &window);
    POINT origin{0, 0};
    ClientToScreen(form->Handle(), &origin);
    const SurfaceShot shot(form->Handle(), "progress_window.png");
    ASSERT_TRUE(shot.Taken());
    const TRect button = form->btnCancel->BoundsRect();
    // Button coordinates are client ones, so the client origin's distance from the window's corner
    // is added. The pixel on the button's bottom row must differ from one 4 pixels inside its top.
    // A cut-off button would show the same face colour at both.
    const int x = origin.x - window.left + button.left + 4;
    const int edge = origin.y - window.top + button.bottom - 1;
    const int face = origin.y - window.top + button.top + 4;
    ASSERT_LT(edge, shot.Height());
    EXPECT_NE(shot.Pixel(x, edge), shot.Pixel(x, face));
}

// A report script that empties the build's own progress window while the
// build runs (all its controls at once, or one by one) leaves the build to
// go on stepping it and to end whole; the window goes with the build.
TEST(ProgressWindow, AScriptEmptyingItWhileTheBuildRunsLeavesTheBuildWhole) {
    // 120 numbered rows span several pages. The first row's event finds the progress window by
    // class name and empties it in one of three ways. The build must still reach "Row 120" on its
    // last page.
    RegisterClass(TQmProgressForm::StaticClass());
    for (const char* emptying :
         {"T.DestroyComponents;", "while T.ComponentCount > 0 do T.Components[0].Free;",
          "while T.ControlCount > 0 do T.Controls[0].Free;"}) {
        SCOPED_TRACE(emptying);
        BuildFixture build;
        build.AddBand<TQmBandMasterData>(0, 10)->SetDataSetName("Rows");
        build.AddSource("Rows", Numbered(120));
        build.AddText(0, "Row [Rows.\"N\"]", 0, 10)->SetName("RowText");
        // The first row's text empties the window; every later page steps it.
        build.report->FindObject("RowText")->GetEventBindings()->SetVariable("OnBeforePrint", "RowBefore");
        build.report->Script()->SetText(
            AnsiString("unit Report;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\n"
                       "var emptied: Boolean; i: Integer; T: TForm;\r\n\r\n"
                       "procedure RowBefore(Sender: TObject);\r\nbegin\r\n"
                       "if not emptied then begin emptied := True;\r\n"
                       "for i := Screen.FormCount - 1 downto 0 do\r\n"
                       "if Screen.Forms[i].ClassName = 'TQmProgressForm' then begin T := Screen.Forms[i]; ") +
            emptying + " end;\r\nend;\r\nend;\r\n\r\nprocedure Main;\r\nbegin\r\nend;\r\n\r\nend.\r\n");
        ASSERT_TRUE(build.report->BuildPreparedPages()) << build.report->ErrorText;
        ASSERT_GT(build.PageCount(), 2);
        EXPECT_EQ(build.Lines(build.PageCount() - 1).back(), "Row 120");
        // Messages are processed so that anything freed late is gone. After that, no progress
        // window may remain.
        Application->ProcessMessages();
        for (int i = 0; i < Screen->FormCount(); ++i)
            EXPECT_EQ(dynamic_cast<TQmProgressForm*>(Screen->Forms(i)), nullptr) << "the window goes with the build";
    }
    UnRegisterClass(TQmProgressForm::StaticClass());
}

}  // namespace
