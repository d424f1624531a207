// Pictures, shapes, outline entries and sub-reports: records against
// fixtures written by hand, the kind of picture data by its first bytes,
// OLE object headers, where a picture lands in its object, and a sample
// sheet of the thirteen shapes and four pictures (screenshots/report-shapes.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "build_fixtures.h"
#include "database_fixture.h"
#include "view_fixtures.h"
#include "platform/rtl/streams.h"
#include "platform/ui/metafile.h"
#include "platform/ui/colors.h"
#include "platform/ui/graphic.h"
#include "platform/ui/jpegimage.h"
#include "platform/ui/picturebudget.h"
#include "report/core/qm_pictureview.h"
#include "report/core/qm_shapeview.h"
#include "report/core/qm_structureviews.h"
#include "support/crafted_pictures.h"
#include "support/temp_dir.h"
#include "tests/platform/gdi/metafile_fixture.h"

namespace {

// Gives every record in these tests the same object head, named Object1 with fixed geometry, so
// only the flags differ: 0x6 for the picture records and 0x18000000 for the shape record.
ByteWriter ObjectRecord(std::uint32_t flags) {
    return TemplateObjectRecord("Object1", {0, 0, 52917, 26458, 529, 529}, flags);
}

// Loads a fresh view from the bytes and reports through `end` where the stream stopped. A test can
// then check that the reader took exactly the record, no more and no less. The caller owns the
// returned view.
template <class View>
std::unique_ptr<View> Read(const std::string& bytes, Int64* end = nullptr) {
    std::unique_ptr<View> view(View::Create());
    TStringStream in(bytes);
    view->LoadFromStream(&in);
    if (end) *end = in.Position();
    return view;
}

// Saves the view to a fresh stream and returns its bytes. Comparing them with the bytes read
// checks that a record round-trips byte for byte.
template <class View>
std::string Written(View* view) {
    TStringStream out;
    view->SaveToStream(&out);
    return out.DataString();
}

TEST(QmObjectRecords, PicturesShapesOutlinesAndSubReports) {
    // A picture record of version 1 with an empty picture (kind 0: 5 bytes).
    ByteWriter picture = ObjectRecord(0x6);
    // The picture starts 3 bytes past the head, after the version word and one byte. Its 5 bytes
    // are the kind byte 0 and an int holding its own end, pictureAt + 5. For example, a 100-byte
    // head puts the picture at 103 and stores 108.
    const int pictureAt = static_cast<int>(picture.Bytes().size()) + 3;
    // Only version 1 writes the two bytes after the picture. The version-0 record below lacks them
    // and so reads as other BlobType and PictureFormat values.
    picture.Word(1).Byte(1).Byte(0).Int(pictureAt + 5).Byte(4).Byte(2);
    Int64 end = 0;
    auto view = Read<TQmPictureView>(picture.Bytes(), &end);
    // The end position must reach the record's last byte, so the reader also consumed the two
    // trailing bytes.
    EXPECT_EQ(end, static_cast<Int64>(picture.Bytes().size()));
    EXPECT_EQ(view->PictureSource, qmpsFileName);
    EXPECT_EQ(view->BlobType, qmbtGIF);
    EXPECT_EQ(view->PictureFormat, qmpfAuto);
    EXPECT_EQ(Written(view.get()), picture.Bytes());

    ByteWriter old = ObjectRecord(0x6);
    const int oldPictureAt = static_cast<int>(old.Bytes().size()) + 3;
    // This has the same layout with version 0 and without the trailing bytes, so its end again
    // lies 8 bytes past the head.
    old.Word(0).Byte(0).Byte(0).Int(oldPictureAt + 5);
    auto oldView = Read<TQmPictureView>(old.Bytes(), &end);
    EXPECT_EQ(end, static_cast<Int64>(old.Bytes().size()));
    EXPECT_EQ(oldView->BlobType, qmbtAuto);
    EXPECT_EQ(oldView->PictureFormat, qmpfVelmorth);

    // A shape record under a shape's flags: its bytes decode into the shape, pen and brush checked
    // below, and must be written back unchanged.
    ByteWriter shape = ObjectRecord(0x18000000);
    shape.Word(0).Byte(8).Int(0xFF).Byte(4).Byte(2).Int(3).Int(0xFFFF).Byte(6);
    auto shapeView = Read<TQmShapeView>(shape.Bytes());
    EXPECT_EQ(shapeView->Shape, qmskCircle);
    EXPECT_EQ(shapeView->Pen()->Style(), psDot);
    EXPECT_EQ(shapeView->Brush()->Style(), bsCross);
    EXPECT_EQ(Written(shapeView.get()), shape.Bytes());

    const std::string outline = ByteWriter().Word(0).Str("第一章").Int(3).Int(1).Int(26458).Bytes();
    auto outlineView = Read<TQmOutlineView>(outline);
    // The text joins the fields with \x01 in a different order from the record. The ints 3, 1 and
    // 26458 come out as 3, 100 and 1, so the last stored int is converted before it is shown.
    EXPECT_EQ(outlineView->GetOutlineText(), "第一章\x01" "3\x01" "100\x01" "1");
    EXPECT_EQ(Written(outlineView.get()), outline);

    std::unique_ptr<TQmSubReportView> sub(TQmSubReportView::Create());
    // A new sub-report starts at -1.
    EXPECT_EQ(sub->SubPage, -1);
    const std::string subBytes = Written(sub.get());
    // The save ends with a 0x01 byte and SubPage as two 0xFF bytes, so -1 is stored in 16 bits.
    EXPECT_EQ(subBytes.substr(subBytes.size() - 3), std::string("\x01\xFF\xFF", 3));
    // Reading those 16 bits back gives 65535, not -1, so the default does not survive a round
    // trip.
    EXPECT_EQ(Read<TQmSubReportView>(subBytes)->SubPage, 65535);
}

TEST(QmPictureView, ANewPicturePrintsLikeEveryOtherObject) {
    std::unique_ptr<TQmPictureView> picture(TQmPictureView::Create());
    // The picture flags 0x6 plus the shape record's 0x18000000.
    EXPECT_EQ(picture->Flags, 0x18000006u) << "stretched, ratio kept, printable, framed";
    EXPECT_EQ(picture->TypeCode, 1);
}

// The first bytes of an enhanced metafile's header record of `size` bytes:
// its type, its size, and the signature at offset 40.
std::string EmfHead(std::uint32_t size, const char* signature = " EMF") {
    ByteWriter w;
    w.Int(1).Int(static_cast<std::int32_t>(size)).Raw(std::string(32, '\0')).Raw(signature);
    // The padding makes the string exactly `size` bytes: 4 + 4 + 32 + 4 and then size - 44 zeros.
    // EmfHead(108), for example, adds 64 zeros. `size` must be at least 44.
    return w.Raw(std::string(size - 44, '\0')).Bytes();
}

TEST(QmPictureView, KindsByTheFirstBytes) {
    struct Case {
        std::string data;
        int kind;
    } cases[] = {
        {"BM....", 0},
        {"GIF89a", 0},
        {std::string("\xFF\xD8\xFF\xE0xx\xFF\xD9", 8), 3},
        {std::string("\xFF\xD8\xFF\xE0xxxx", 8), 0},
        {std::string("\x00\x00\x01\x00\x01\x00", 6), 2},
        {std::string("\xD7\xCD\xC6\x9A\x00\x00", 6), 1},
        {EmfHead(108), 1},
        {EmfHead(120), 1},
        {EmfHead(88), 1},
        {EmfHead(108, "EMF "), 0},
        {std::string("\x01\x00\x00\x00\x78\x00\x00\x00", 8), 0},
        {"plain text", 0},
    };
    // Printing the data on a failure names the case that failed.
    for (const Case& c : cases) EXPECT_EQ(RecognizePictureKind(c.data), c.kind) << c.data;
}

// An OLE object header: 20 bytes with the header size h at 2 and the
// object type at 4, the class name at h + 12, the native size before the
// data.
std::string OleObject(std::uint32_t type, const std::string& className, const std::string& native,
                      std::int32_t statedSize) {
    ByteWriter w;
    // The header size word is 20: the 8 bytes written here plus the 12 filler bytes next. That
    // puts the class name at offset 32.
    w.Byte(0x15).Byte(0x1C).Word(20).Int(static_cast<std::int32_t>(type));
    w.Raw(std::string(12, 'h'));
    w.Raw(std::string(12, 'o'));
    w.Raw(className).Byte(0);
    // The stated native size is passed apart from `native`, so a case can make it disagree with
    // the data.
    w.Raw(std::string(8, 'p')).Int(statedSize);
    return w.Raw(native).Bytes();
}

TEST(QmPictureView, OleHeadersAreStrippedWhenTheyFit) {
    const std::string dib = std::string("\x28\x00\x00\x00", 4) + std::string(36, 'd');
    const std::string stripped = StripOleHeader(OleObject(3, "DIB", dib, static_cast<int>(dib.size())));
    // For a static DIB object the result is the DIB behind a 14-byte file header: 40 + 14 = 54
    // bytes.
    ASSERT_EQ(stripped.size(), dib.size() + 14);
    EXPECT_EQ(stripped.substr(0, 2), "BM");
    // Byte 2 starts the file header's total size, here 54.
    EXPECT_EQ(static_cast<unsigned char>(stripped[2]), dib.size() + 14);
    EXPECT_EQ(stripped.substr(14), dib);

    // Type 2 is not static, so the native data is returned without a file header being added.
    EXPECT_EQ(StripOleHeader(OleObject(2, "Paint.Picture", "BMxyz", 5)), "BMxyz") << "not static: no file header";
    const std::string lying = OleObject(3, "DIB", dib, 100000);
    // A stated size past the end of the data leaves the input exactly as given.
    EXPECT_EQ(StripOleHeader(lying), lying) << "a stated size past the data";
    // Cutting to 30 bytes ends the data before the class name at offset 32.
    const std::string cut = lying.substr(0, 30);
    EXPECT_EQ(StripOleHeader(cut), cut) << "a class name past the data";
    // A Windows metafile of 2540 x 1270 hundredths of a millimetre.
    const std::string picture = std::string("\x08\x00\xEC\x09\xF6\x04\x00\x00", 8) + "bits";
    // The metafile comes out recognized as kind 1, and its own bytes stay at the tail.
    const std::string metafile = StripOleHeader(OleObject(3, "METAFILEPICT", picture, static_cast<int>(picture.size())));
    EXPECT_EQ(RecognizePictureKind(metafile), 1);
    EXPECT_EQ(metafile.substr(metafile.size() - 4), "bits");
    // Unlike "BMxyz" above, this native data loses its first eight bytes, so the stripping looks
    // inside the native data too.
    const std::string wrapped = std::string("\x01\x00\x00\x01\x05\x00\x00\x00", 8) + "BMabc";
    EXPECT_EQ(StripOleHeader(OleObject(2, "X", wrapped, static_cast<int>(wrapped.size()))), "BMabc");
}

TEST(QmPictureView, WhereThePictureLands) {
    std::unique_ptr<TQmPictureView> view(TQmPictureView::Create());
    view->SetspBounds(0, 0, 200, 200);
    // Defaults are stretched with ratio kept: 100 x 50 scales to 200 x 100 and sits at the top.
    EXPECT_EQ(view->PictureRect(100, 50), TRect(0, 0, 200, 100));
    view->SetFlag(QmPictureFlag::PictureCenter, true);
    // Centred, the 100-pixel height is placed in the middle of 200: from 50 to 150.
    EXPECT_EQ(view->PictureRect(100, 50), TRect(0, 50, 200, 150));
    view->SetFlag(QmPictureFlag::PictureRatio, false);
    // Centring stays on from before. Without the ratio the picture fills all 200 x 200.
    EXPECT_EQ(view->PictureRect(100, 50), TRect(0, 0, 200, 200));
    view->SetFlag(QmPictureFlag::PictureStretched, false);
    // Not stretched, it keeps its own 100 x 50 size and is centred: left (200 - 100) / 2 = 50, top
    // (200 - 50) / 2 = 75.
    EXPECT_EQ(view->PictureRect(100, 50), TRect(50, 75, 150, 125));
}

// A picture refused by its page's budget (a progressive JPEG claiming
// 8192x8192, more than any real picture costs) is drawn as a frame with its
// name written in it, on the screen and printed alike: the file it is read
// from where it names one, else the object's name. A picture drawn shows no
// name.
TEST(QmPictureView, APictureRefusedByTheBudgetShowsItsNameInItsFrame) {
    TStringStream bytes(crafted::PaddedProgressiveJpeg(8192, 400000));
    std::unique_ptr<TJPEGImage> claiming(TJPEGImage::Create());
    claiming->LoadFromStream(&bytes);
    const std::unique_ptr<TBitmap> drawable = WhiteBitmap(40, 40);
    // The pixels inked within the frame (a 200-pixel square), one letter
    // each, "." for the paper.
    const auto inked = [](TGraphic* graphic, const char* fileName, bool printing) {
        // Each call builds its own view, so a file name set in one call never reaches the next.
        std::unique_ptr<TQmPictureView> view(TQmPictureView::Create());
        view->SetName("ShopLogo");
        if (fileName) {
            view->PictureSource = qmpsFileName;
            view->Memo->SetText(fileName);
        }
        view->Picture()->SetGraphic(graphic);
        view->SetspBounds(10, 10, 300, 200);
        view->IsPrinting = printing;
        const std::unique_ptr<TBitmap> sheet = WhiteBitmap(320, 220);
        {
            // The budget of 1 << 20 (1,048,576) is far below 8192 x 8192 = 67,108,864, so the
            // claiming JPEG is refused. The scope limits the budget to this one Draw.
            const TPictureBudget budget(1 << 20);
            view->Draw(sheet->Canvas());
        }
        std::string ink;
        // The scan starts 2 pixels inside the object's corner at 10 and stops before its bottom
        // line at 209. It covers 196 rows and columns, the size of `blank`.
        for (int y = 12; y < 208; ++y)
            for (int x = 12; x < 208; ++x) ink += sheet->Canvas()->Pixels(x, y) == clWhite ? '.' : 'x';
        return ink;
    };
    const std::string blank(196 * 196, '.');
    for (const bool printing : {false, true}) {
        SCOPED_TRACE(printing ? "printed" : "on the screen");
        const std::string named = inked(claiming.get(), nullptr, printing);
        const std::string filed = inked(claiming.get(), "logo-of-the-shop.jpg", printing);
        EXPECT_NE(named, blank) << "the object's name is written";
        EXPECT_NE(filed, blank) << "the file's name is written";
        // Different ink for the two names shows that the text written depends on which name
        // applies.
        EXPECT_NE(named, filed);
        // A drawn white picture leaves the scanned area blank: no name and no frame lines inside
        // it.
        EXPECT_EQ(inked(drawable.get(), nullptr, printing), blank) << "a white picture drawn";
    }
}

class PictureBlob : public DatabaseTest, public BuildFixture {};

// A data band's picture over a database column holding an enhanced
// metafile (a red ellipse among other things): the report builds, the
// prepared picture is the metafile, and the page drawn shows the ellipse.
TEST_F(PictureBlob, AnEnhancedMetafileInADatabaseFieldBuildsAndDraws) {
    std::string hex;
    // Two hex digits per byte, zero-padded, form the blob literal X'...'.
    for (unsigned char c : SampleEmf()) hex += IntToHex(c, 2);
    Exec("create table pictures(picture blob)");
    Exec("insert into pictures values (X'" + hex + "')");
    const std::unique_ptr<TADOQuery> query = Open("select picture from pictures");
    auto* source = TQmDBDataSet::Create(owner.get());
    source->SetName("Pictures");
    source->SetDataSet(query.get());
    AddBand<TQmBandMasterData>(0, 60)->SetDataSetName("Pictures");
    auto* picture = TQmPictureView::Create();
    picture->SetParentPage(page);
    picture->Left = 0;
    picture->Top = 0;
    picture->Width = Mm(100);
    picture->Height = Mm(50);
    // The memo names the column, so each data row fills the picture from the field.
    picture->Memo->SetText("[Pictures.\"picture\"]");
    ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 1);

    TQmEndPage* prepared = report->EndPages()->GetPage(0);
    // The page's objects exist only after CreateObjects. They are released with FreeObjects once
    // the page is drawn.
    prepared->CreateObjects(report, false);
    ASSERT_EQ(prepared->Page()->GetObjects().size(), 1u);
    auto* built = dynamic_cast<TQmPictureView*>(prepared->Page()->GetObjects()[0]);
    ASSERT_TRUE(built);
    EXPECT_TRUE(dynamic_cast<TMetafile*>(built->Picture()->Graphic()));
    auto sheet = WhiteBitmap(794, 1123);
    prepared->Draw(report, sheet->Canvas(), TRect{0, 0, 794, 1123});
    prepared->FreeObjects();
    int red = 0;
    // Only the top-left 500 x 400 pixels are counted, where a picture at the page's origin 100 x
    // 50 mm in size is drawn.
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 500; ++x) red += sheet->Canvas()->Pixels(x, y) == clRed;
    EXPECT_GT(red, 1000) << "the ellipse is drawn";
}

TEST(QmShapeView, ASquareTakesTheShorterSide) {
    // The bitmap is wider than the object, so pixels right of it can show that nothing was drawn
    // there.
    auto bitmap = WhiteBitmap(120, 60);
    std::unique_ptr<TQmShapeView> shape(TQmShapeView::Create());
    shape->Shape = qmskSquare;
    shape->SetspBounds(0, 0, 100, 40);
    shape->Brush()->SetColor(clRed);
    shape->Draw(bitmap->Canvas());
    TCanvas* c = bitmap->Canvas();
    EXPECT_EQ(c->Pixels(20, 20), clRed);
    // A 100 x 40 box gives a 40-pixel square, so its last pixel (39, 39) carries the pen's black.
    EXPECT_EQ(c->Pixels(39, 39), clBlack) << "the square's corner";
    EXPECT_EQ(c->Pixels(60, 20), clWhite) << "nothing right of the square";
}

// The thirteen shapes, then a picture stretched, ratio-kept, centred and
// drawn transparently over a fill.
TEST(QmShapeView, ShapeSampleSheet) {
    // The shapes and pictures get this report as their parent before drawing.
    std::unique_ptr<TQmReport> report(TQmReport::Create(nullptr));
    auto sheet = WhiteBitmap(620, 200);
    for (int i = 0; i < 13; ++i) {
        std::unique_ptr<TQmShapeView> shape(TQmShapeView::Create());
        shape->ParentReport = report.get();
        shape->Shape = TQmShapeType(i);
        // Seven shapes a row, 86 pixels apart. The 13 shapes fill the first row and six places of
        // the second, at y = 56.
        shape->SetspBounds(6 + (i % 7) * 86, 6 + (i / 7) * 50, 80, 40);
        shape->Pen()->SetWidth(2);
        // Alternating pen and brush colours tell neighbouring shapes apart.
        shape->Pen()->SetColor(i % 2 ? clNavy : clMaroon);
        shape->Brush()->SetColor(i % 3 ? clYellow : clAqua);
        shape->Draw(sheet->Canvas());
    }
    // The art is a 40 x 20 bitmap: a blue left square, red over the top right quarter, and white
    // below it. Each fitting shows differently.
    auto art = WhiteBitmap(40, 20);
    art->Canvas()->Brush()->SetColor(clBlue);
    art->Canvas()->FillRect(TRect(0, 0, 20, 20));
    art->Canvas()->Brush()->SetColor(clRed);
    art->Canvas()->FillRect(TRect(20, 0, 40, 10));
    struct Sample {
        Cardinal flags;
        bool transparent;
    } samples[] = {{QmPictureFlag::PictureStretched, false},
                   {QmPictureFlag::PictureStretched | QmPictureFlag::PictureRatio, false},
                   {QmPictureFlag::PictureStretched | QmPictureFlag::PictureRatio | QmPictureFlag::PictureCenter, false},
                   {QmPictureFlag::PictureCenter, true}};
    for (int i = 0; i < 4; ++i) {
        std::unique_ptr<TQmPictureView> picture(TQmPictureView::Create());
        picture->ParentReport = report.get();
        picture->Picture()->SetGraphic(art.get());
        // A new picture has stretched and ratio set, so both are cleared before the sample's own
        // flags are set.
        picture->SetFlag(QmPictureFlag::PictureStretched | QmPictureFlag::PictureRatio, false);
        picture->SetFlag(samples[i].flags, true);
        picture->SetFlag(QmFlag::Transparent, samples[i].transparent);
        // A lime fill shows through wherever the transparent sample lets the background be seen.
        if (samples[i].transparent) picture->FillColor = clLime;
        picture->SetspBounds(6 + i * 120, 110, 110, 80);
        picture->SetAllFramesVisible(true);
        picture->Draw(sheet->Canvas());
    }
    std::unique_ptr<TPngImage> png(TPngImage::Create());
    png->Assign(sheet.get());
    // The sheet is saved as a PNG in the screenshot folder and is looked at, not compared.
    png->SaveToFile(ScreenshotDir() + "report-shapes.png");
}

}  // namespace
