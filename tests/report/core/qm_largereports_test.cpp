// The largest reports a shop makes, built, drawn, saved and opened again:
// a list of thousands of pages under a logo, and a page of two phone
// photos, come back page for page as they were built, with the pages
// compressed and without, and are saved without room for the whole file;
// a page of pictures claiming a huge size costs what it shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "build_fixtures.h"
#include "platform/gdi/imagecodecs.h"
#include "platform/ui/graphic.h"
#include "platform/ui/jpegimage.h"
#include "platform/ui/metafile.h"
#include "platform/ui/picturebudget.h"
#include "report/core/qm_band.h"
#include "report/core/qm_pictureview.h"
#include "report/core/qm_zlibex.h"
#include "platform/rtl/streams.h"
#include "support/address_space.h"
#include "support/jpeg_header.h"
#include "support/crafted_pictures.h"
#include "support/photo_files.h"
#include "support/temp_dir.h"
#include "view_fixtures.h"

namespace {

// A 24-bit picture whose pixels vary as a photo's do: each a mix of its
// place and a running noise, so that it deflates no better than a photo.
std::unique_ptr<TBitmap> PhotoLikeBitmap(int width, int height) {
    std::unique_ptr<TBitmap> bitmap(TBitmap::Create());
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(width, height);
    std::uint32_t noise = 2463534242u;
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<std::uint8_t*>(bitmap->ScanLine(y));
        for (int x = 0; x < width; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            row[3 * x] = static_cast<std::uint8_t>(x + (noise & 15));
            row[3 * x + 1] = static_cast<std::uint8_t>(y + (noise >> 8 & 15));
            row[3 * x + 2] = static_cast<std::uint8_t>(x + y + (noise >> 16 & 15));
        }
    }
    return bitmap;
}

// One page's objects as its stream holds them, inflated: their size and a
// digest of their bytes.
struct PageDigest {
    Int64 size;
    std::size_t digest;
    bool operator==(const PageDigest&) const = default;
};

// A grey JPEG of 8 x 8 pixels in several scans (progressive), as a camera
// program writes one.
const std::string kTinyProgressive(
    "\xff\xd8\xff\xe0\x00\x10\x4a\x46\x49\x46\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xdb\x00\x43\x00\x03\x02\x02"
    "\x03\x02\x02\x03\x03\x03\x03\x04\x03\x03\x04\x05\x08\x05\x05\x04\x04\x05\x0a\x07\x07\x06\x08\x0c\x0a\x0c\x0c\x0b"
    "\x0a\x0b\x0b\x0d\x0e\x12\x10\x0d\x0e\x11\x0e\x0b\x0b\x10\x16\x10\x11\x13\x14\x15\x15\x15\x0c\x0f\x17\x18\x16\x14"
    "\x18\x12\x14\x15\x14\xff\xc2\x00\x0b\x08\x00\x08\x00\x08\x01\x01\x11\x00\xff\xc4\x00\x14\x00\x01\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\xff\xda\x00\x08\x01\x01\x00\x00\x00\x01\x1f\xff\xc4\x00\x14\x10"
    "\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\xda\x00\x08\x01\x01\x00\x01\x05\x02\x7f"
    "\xff\xc4\x00\x14\x10\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\xda\x00\x08\x01\x01"
    "\x00\x06\x3f\x02\x7f\xff\xc4\x00\x14\x10\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff"
    "\xda\x00\x08\x01\x01\x00\x01\x3f\x21\x7f\xff\xda\x00\x08\x01\x01\x00\x00\x00\x10\xff\x00\xff\xc4\x00\x14\x10\x01"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\xda\x00\x08\x01\x01\x00\x01\x3f\x10\x7f\xff"
    "\xd9",
    281);

class LargeReports : public testing::Test, public BuildFixture {
protected:
    TQmPictureView* AddPicture(double top, double left, double width, double height, TGraphic* graphic) {
        auto* picture = TQmPictureView::Create();
        picture->SetParentPage(page);
        picture->Top = Mm(top);
        picture->Left = Mm(left);
        picture->Width = Mm(width);
        picture->Height = Mm(height);
        picture->Picture()->SetGraphic(graphic);
        return picture;
    }
    std::vector<PageDigest> Digests() const {
        std::vector<PageDigest> digests;
        for (int i = 0; i < PageCount(); ++i) {
            TQmEndPage* prepared = report->EndPages()->GetPage(i);
            std::unique_ptr<TMemoryStream> objects(TMemoryStream::Create());
            if (prepared->Compressed) DecompressStream(prepared->Stream(), objects.get());
            else objects->LoadFromStream(prepared->Stream());
            const std::string_view bytes(static_cast<const char*>(objects->Memory()),
                                         static_cast<std::size_t>(objects->Size()));
            digests.push_back({objects->Size(), std::hash<std::string_view>()(bytes)});
        }
        return digests;
    }
    static Int64 Total(const std::vector<PageDigest>& digests) {
        Int64 total = 0;
        for (const PageDigest& d : digests) total += d.size;
        return total;
    }
    void SaveAndOpenAgain() {
        report->SavePreparedFile(dir.file("saved.qmp"));
        report->EndPages()->Clear();
        report->LoadPreparedFile(dir.file("saved.qmp"));
    }
    // Draws the page as the preview does, on a bitmap of 400 by 566.
    std::unique_ptr<TBitmap> Drawn(int index) {
        std::unique_ptr<TBitmap> canvas = WhiteBitmap(400, 566);
        report->EndPages()->GetPage(index)->Draw(report, canvas->Canvas(), TRect(0, 0, 400, 566));
        return canvas;
    }
    // A JPEG of a few hundred bytes whose header claims 8192x8192, `own`
    // bytes more after its end making it a file of its own (pictures of
    // the same bytes share what is decoded of them).
    static std::unique_ptr<TJPEGImage> ClaimingHugeSize(int own = 0) {
        const std::unique_ptr<TBitmap> grey = WhiteBitmap(8, 8);
        TJPEGImage jpeg;
        jpeg.Assign(grey.get());
        TStringStream bytes("");
        jpeg.SaveToStream(&bytes);
        TStringStream claimed(WithClaimedJpegSize(bytes.DataString(), 8192, 8192) + std::string(std::size_t(own), '\0'));
        std::unique_ptr<TJPEGImage> picture(TJPEGImage::Create());
        picture->LoadFromStream(&claimed);
        return picture;
    }
    // Four JPEG pictures whose headers claim 8192x8192 (a prepared file of a
    // few kilobytes, as a crafted one is) on one page, in objects of 90 mm by
    // `height`: the file opens and its page draws in a process with 160 MB to
    // spare (one picture decoded whole takes 200 MB), and drawn again decodes
    // nothing again. Exits 0 when the pixels the first drawing decoded are
    // `fitting`.
    void DrawsAPageOfPicturesClaimingAHugeSize(double height, bool stretched,
                                               const std::function<bool(std::uint64_t)>& fitting) {
        CapAddressSpace(160 << 20);
        AddBand<TQmBandReportTitle>(0, 200);
        for (int i = 0; i < 4; ++i)
            AddPicture((height + 5) * i, 0, 90, height, ClaimingHugeSize(i).get())
                ->SetFlag(QmPictureFlag::PictureStretched, stretched);
        if (!report->BuildPreparedPages()) std::_Exit(2);
        SaveAndOpenAgain();
        if (PageCount() != 1 || std::filesystem::file_size(dir.file("saved.qmp")) > 16384) std::_Exit(3);
        const std::uint64_t before = PicturePixelsDecoded();
        Drawn(0);
        const std::uint64_t first = PicturePixelsDecoded() - before;
        Drawn(0);
        const std::uint64_t again = PicturePixelsDecoded() - before - first;
        std::_Exit(fitting(first) && again == 0 ? 0 : 4);
    }
    TempDir dir;
};

// A page of a photo as a JPEG, a PNG and a BMP file, of a scanned page
// (1600x1200 each), an icon and a metafile holding a stamp's bitmap of
// 1600x1600 turned away from and back to, as the preview turns its pages: its objects are made anew from the page's record, and the
// pictures they hold were decoded at that size the time before, so
// turning back decodes none of them again, built or opened again.
TEST_F(LargeReports, TurningBackToAPageDecodesNoneOfItsPicturesAgain) {
    const std::unique_ptr<TBitmap> photo = PhotoLikeBitmap(1600, 1200);
    std::vector<std::unique_ptr<TGraphic>> files;
    files.push_back(ReadBackAs([] { return static_cast<TGraphic*>(TJPEGImage::Create()); }, photo.get()));
    files.push_back(ReadBackAs([] { return static_cast<TGraphic*>(TPngImage::Create()); }, photo.get()));
    files.push_back(ReadBackAs([] { return static_cast<TGraphic*>(TBitmap::Create()); }, photo.get()));
    const auto read = [&files](TGraphic* graphic, const std::string& bytes) {
        TStringStream file(bytes);
        files.emplace_back(graphic)->LoadFromStream(&file);
    };
    read(TPngImage::Create(), crafted::ScannedPagePng(1600, 1200));
    read(TIcon::Create(), crafted::IconHolding(crafted::ScannedPagePng(32, 32)));
    read(TMetafile::Create(), crafted::MetafileDrawingBitmap(1600, crafted::MetafileBitmapRecord::StretchDibits,
                                                             crafted::BlackRows(1600)));
    report->SetCompressLevel(qmzcNone);
    AddBand<TQmBandReportTitle>(0, 200);
    for (std::size_t i = 0; i < files.size(); ++i) AddPicture(0, 33.0 * double(i), 40, 30, files[i].get());
    ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;
    for (const bool opened : {false, true}) {
        SCOPED_TRACE(opened ? "opened again" : "built");
        if (opened) SaveAndOpenAgain();
        TQmEndPage* page = report->EndPages()->GetPage(0);
        const std::unique_ptr<TBitmap> first = Drawn(0);
        page->FreeObjects();
        const std::uint64_t before = PicturePixelsDecoded();
        const std::unique_ptr<TBitmap> back = Drawn(0);
        page->FreeObjects();
        EXPECT_EQ(PicturePixelsDecoded() - before, 0u);
        int differing = 0;
        for (int y = 0; y < 566; y += 3)
            for (int x = 0; x < 400; x += 3) differing += first->Canvas()->Pixels(x, y) != back->Canvas()->Pixels(x, y);
        EXPECT_EQ(differing, 0);
    }
}

// The memory the process's allocations hold.
std::uint64_t HeldBytes() {
    const struct mallinfo2 info = mallinfo2();
    return std::uint64_t(info.uordblks + info.hblkhd);
}

// A screenshot kept as its BMP file (800x600 in 24 bits, 1.4 MB) shown by
// 8, then 16 objects of a page, turned away from and back to three times
// as the preview turns its pages: each turn back reads the page's objects
// anew from its record, and while they show the process holds the file's
// bytes once, however many objects show it (each object held a copy of
// its own, 23 MB for 16), and decodes nothing again.
TEST_F(LargeReports, TurningBackToAPageOfOneScreenshotHoldsItsFileOnce) {
    const std::unique_ptr<TBitmap> shot = PhotoLikeBitmap(800, 600);
    const std::unique_ptr<TGraphic> file = ReadBackAs([] { return static_cast<TGraphic*>(TBitmap::Create()); }, shot.get());
    const std::uint64_t fileBytes = 54 + 800 * 600 * 3;
    report->SetCompressLevel(qmzcNone);
    AddBand<TQmBandReportTitle>(0, 200);
    for (const int objects : {8, 16}) {
        SCOPED_TRACE(std::to_string(objects) + " objects");
        for (int i = 0; i < 8; ++i) AddPicture(12.0 * (objects == 8 ? i : i + 8), 0, 10, 8, file.get());
        ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;
        TQmEndPage* page = report->EndPages()->GetPage(0);
        page->FreeObjects();
        for (int turn = 0; turn < 3; ++turn) {
            const std::uint64_t heldBefore = HeldBytes(), decodedBefore = PicturePixelsDecoded();
            const std::unique_ptr<TBitmap> drawn = Drawn(0);
            const std::uint64_t held = HeldBytes() - heldBefore;
            EXPECT_LT(held, 2 * fileBytes) << "turn " << turn;
            if (turn > 0) {
                EXPECT_EQ(PicturePixelsDecoded() - decodedBefore, 0u) << "turn " << turn;
            }
            page->FreeObjects();
        }
    }
}

// A list of orders under the shop's logo (240x60, in every page's header)
// runs to more than 3,000 pages, whose objects inflate to about 150 MB:
// saved, it opens again with every page's objects as they were built.
TEST_F(LargeReports, AListOfThousandsOfPagesUnderALogoOpensAgainPageForPage) {
    report->SetCompressLevel(qmzcFastest);
    const std::unique_ptr<TBitmap> logo = PhotoLikeBitmap(240, 60);
    AddBand<TQmBandPageHeader>(0, 20);
    AddPicture(0, 0, 64, 16, logo.get());
    AddBand<TQmBandMasterData>(30, 10)->SetDataSetName("Orders");
    AddSource("Orders", Numbered(75000));
    AddText(30, "Order [Orders.\"N\"]", 0, 10);
    ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;
    ASSERT_GT(PageCount(), 3000);
    const std::vector<PageDigest> built = Digests();
    ASSERT_GT(Total(built), Int64(140) << 20);

    SaveAndOpenAgain();
    ASSERT_EQ(PageCount(), static_cast<int>(built.size()));
    const std::vector<PageDigest> opened = Digests();
    int differing = 0;
    for (std::size_t i = 0; i < built.size(); ++i) differing += !(opened[i] == built[i]);
    EXPECT_EQ(differing, 0) << "pages whose objects came back otherwise";
    const std::vector<AnsiString> last = Lines(PageCount() - 1);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back(), "Order 75000");
}

// Two 12-megapixel photos held as bitmaps (72 MB of objects) on one page:
// the page draws right after the build, and its saved file opens again
// and draws the same, whether the report compresses its pages or not.
TEST_F(LargeReports, APageOfTwoTwelveMegapixelPhotosDrawsAndOpensAgain) {
    const std::unique_ptr<TBitmap> photo = PhotoLikeBitmap(4000, 3000);
    AddBand<TQmBandReportTitle>(0, 200);
    AddPicture(0, 0, 90, 68, photo.get());
    AddPicture(100, 0, 90, 68, photo.get());
    for (const TQmCompressionLevel level : {qmzcFastest, qmzcNone}) {
        SCOPED_TRACE(level);
        report->SetCompressLevel(level);
        ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;
        ASSERT_EQ(PageCount(), 1);
        const std::vector<PageDigest> built = Digests();
        ASSERT_GT(Total(built), Int64(72000000));
        const std::unique_ptr<TBitmap> drawn = Drawn(0);
        int photoPixels = 0;
        for (int y = 0; y < 566; y += 4)
            for (int x = 0; x < 400; x += 4) photoPixels += drawn->Canvas()->Pixels(x, y) != clWhite;
        EXPECT_GT(photoPixels, 2000) << "both photos are drawn";

        SaveAndOpenAgain();
        ASSERT_EQ(PageCount(), 1);
        EXPECT_EQ(Digests(), built);
        const std::unique_ptr<TBitmap> again = Drawn(0);
        int differing = 0;
        for (int y = 0; y < 566; y += 4)
            for (int x = 0; x < 400; x += 4) differing += drawn->Canvas()->Pixels(x, y) != again->Canvas()->Pixels(x, y);
        EXPECT_EQ(differing, 0) << "the opened page draws as the built one";
    }
}

// A phone's 108-megapixel photo (12000 x 9000; its first block black, as a
// dark corner is), named by its file as a clerk attaches it: the report
// builds, and its page, right after the build and opened again, shows the
// photo.
TEST_F(LargeReports, APhotoOfAHundredMegapixelsNamedByItsFileBuildsAndShows) {
    const std::unique_ptr<TBitmap> dark(TBitmap::Create());
    dark->SetPixelFormat(pf24bit);
    dark->SetSize(8, 8);
    TJPEGImage jpeg;
    jpeg.Assign(dark.get());
    TStringStream bytes("");
    jpeg.SaveToStream(&bytes);
    const std::string file = WithClaimedJpegSize(bytes.DataString(), 12000, 9000);
    TFileStream(dir.file("photo.jpg"), fmCreate).WriteBuffer(file.data(), Integer(file.size()));
    AddBand<TQmBandReportTitle>(0, 100);
    TQmPictureView* photo = AddPicture(0, 0, 90, 68, nullptr);
    photo->PictureSource = qmpsFileName;
    photo->Memo->SetText(dir.file("photo.jpg"));
    ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;
    const auto shows = [&] {
        const std::unique_ptr<TBitmap> drawn = Drawn(0);
        for (int y = 0; y < 566; ++y)
            for (int x = 0; x < 400; ++x)
                if (drawn->Canvas()->Pixels(x, y) == clBlack) return true;
        return false;
    };
    EXPECT_TRUE(shows());
    SaveAndOpenAgain();
    EXPECT_TRUE(shows());
}

// A list under a flat logo (a 400x300 bitmap: 360 KB of objects a page
// that deflate to a few kilobytes) runs to 600 pages: kept packed, each
// holds what it packs to, so the list builds in a process with 96 MB to
// spare, where the pages' objects would take 216 MB.
TEST_F(LargeReports, PagesKeptPackedHoldOnlyWhatTheyPackTo) {
    EXPECT_EXIT(
        {
            CapAddressSpace(96 << 20);
            report->SetCompressLevel(qmzcFastest);
            const std::unique_ptr<TBitmap> logo = WhiteBitmap(400, 300);
            logo->SetPixelFormat(pf24bit);
            logo->Canvas()->Brush()->SetColor(clRed);
            logo->Canvas()->FillRect(TRect(40, 40, 360, 120));
            AddBand<TQmBandPageHeader>(0, 80);
            AddPicture(0, 0, 100, 75, logo.get());
            AddBand<TQmBandMasterData>(90, 10)->SetDataSetName("Orders");
            AddSource("Orders", Numbered(12000));
            AddText(90, "Order [Orders.\"N\"]", 0, 10);
            std::_Exit(!report->BuildPreparedPages() ? 2 : PageCount() < 600 ? 3 : 0);
        },
        testing::ExitedWithCode(0), "");
}

// A report of a photo a page, a thousand and more pages, makes a file past
// 2 GB, where the 32-bit end each page's record holds wraps: the pages
// lying past 2 GB open again as they were saved. The file is written from
// a megabyte short of 2 GB (a hole before it), so that the test holds a
// dozen pages, not 2 GB of them.
TEST_F(LargeReports, PagesSavedPastTwoGigabytesOpenAgain) {
    report->SetCompressLevel(qmzcNone);
    const std::unique_ptr<TBitmap> photo = PhotoLikeBitmap(300, 200);
    AddBand<TQmBandMasterData>(0, 250)->SetDataSetName("Orders");
    AddSource("Orders", Numbered(12));
    AddText(0, "Order [Orders.\"N\"]", 0, 10);
    AddPicture(20, 0, 90, 60, photo.get());
    ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;
    ASSERT_EQ(PageCount(), 12);
    const std::vector<PageDigest> built = Digests();

    const Int64 twoGigabytes = Int64(1) << 31, from = twoGigabytes - (Int64(1) << 20);
    {
        TFileStream file(dir.file("photos.qmp"), fmCreate);
        file.SetPosition(from);
        report->EndPages()->SaveToStream(&file);
        ASSERT_GT(file.Size(), twoGigabytes + (Int64(1) << 20)) << "pages lie past 2 GB";
    }
    report->EndPages()->Clear();
    TFileStream file(dir.file("photos.qmp"), fmOpenRead);
    file.SetPosition(from);
    report->EndPages()->LoadFromStream(&file);
    ASSERT_EQ(PageCount(), 12);
    EXPECT_EQ(Digests(), built);
    EXPECT_EQ(Lines(11).front(), "Order 12");
}

// A report of 96 MB of pages (kept raw, as stored) is saved in a process
// with 32 MB to spare: the file is written page by page, never held whole,
// and it opens again page for page.
TEST_F(LargeReports, AReportIsSavedWithoutRoomForTheWholeFile) {
    report->SetCompressLevel(qmzcNone);
    report->EndPages()->TakeCompression();
    report->EndPages()->AddBkPicture(0, 0, -1, -1, nullptr);
    constexpr int kPages = 48, kPageBytes = 2 << 20;
    for (int i = 0; i < kPages; ++i) {
        TQmEndPage* prepared = report->EndPages()->AddPage(page);
        prepared->Stream()->SetSize(kPageBytes);
        auto* bytes = static_cast<std::uint8_t*>(prepared->Stream()->Memory());
        for (int at = 0; at < kPageBytes; ++at) bytes[at] = static_cast<std::uint8_t>(at * 7 + i * 13 + at / 4096);
    }
    const std::vector<PageDigest> built = Digests();
    EXPECT_EXIT(
        {
            CapAddressSpace(32 << 20);
            try {
                report->SavePreparedFile(dir.file("saved.qmp"));
            } catch (const Exception&) {
                std::_Exit(2);
            }
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    report->EndPages()->Clear();
    report->LoadPreparedFile(dir.file("saved.qmp"));
    ASSERT_EQ(PageCount(), kPages);
    EXPECT_EQ(Digests(), built);
}

// A phone photo (4000x3000) on a page, held as a bitmap (a 36 MB bitmap
// record on the page) and as a PNG file (kept as its file): the page draws,
// right after the build and opened again, decoding of the bitmap no more
// pixels than the sheet it is drawn on has, of the PNG, which is read row
// by row, its own 12 million once; drawn again, nothing.
TEST_F(LargeReports, APagesPhotosAreDecodedAtTheSizeTheyAreDrawn) {
    const std::unique_ptr<TBitmap> photo = PhotoLikeBitmap(4000, 3000);
    const std::unique_ptr<TGraphic> png =
        ReadBackAs([] { return static_cast<TGraphic*>(TPngImage::Create()); }, photo.get());
    report->SetCompressLevel(qmzcNone);
    AddBand<TQmBandReportTitle>(0, 200);
    AddPicture(0, 0, 90, 68, photo.get());
    AddPicture(100, 0, 90, 68, png.get());
    ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;
    const auto decodedDrawing = [&] {
        const std::uint64_t before = PicturePixelsDecoded();
        Drawn(0);
        return PicturePixelsDecoded() - before;
    };
    for (const bool opened : {false, true}) {
        SCOPED_TRACE(opened ? "opened again" : "built");
        if (opened) SaveAndOpenAgain();
        EXPECT_LE(decodedDrawing(), 400u * 566 + 4000u * 3000);
        EXPECT_EQ(decodedDrawing(), 0u);
    }
}

// Sixteen phone screenshots (PNG files of 1080 x 2400, lines of dark dots
// on a blue screen: a hundred kilobytes or so each) on a page, 20 x 45 mm
// each: the page holds each as its file, not as the 10 MB bitmap it draws
// (sixteen took 160 MB a page, read whole at each page turn); and saved and
// opened again, though together they cost more than the page's picture
// budget, every one shows on the page.
TEST_F(LargeReports, APageOfScreenshotsHoldsTheirFilesAndShowsThemAll) {
    std::unique_ptr<TBitmap> screen(TBitmap::Create());
    screen->SetPixelFormat(pf24bit);
    screen->SetSize(1080, 2400);
    std::uint32_t noise = 2463534242u;
    for (int y = 0; y < 2400; ++y) {
        auto* row = static_cast<std::uint8_t*>(screen->ScanLine(y));
        for (int x = 0; x < 1080; ++x, row += 3) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const bool dot = y % 40 < 24 && noise % 16 == 0;
            row[0] = dot ? 40 : 255;
            row[1] = row[2] = dot ? 40 : 0;
        }
    }
    const std::unique_ptr<TGraphic> png =
        ReadBackAs([] { return static_cast<TGraphic*>(TPngImage::Create()); }, screen.get());
    TStringStream file("");
    png->SaveToStream(&file);
    const Int64 fileBytes = file.Size();
    report->SetCompressLevel(qmzcNone);
    AddBand<TQmBandReportTitle>(0, 200);
    constexpr int kCount = 16;
    for (int i = 0; i < kCount; ++i) AddPicture(50 * (i / 8), 22 * (i % 8), 20, 45, png.get());
    ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;
    ASSERT_GT(std::uint64_t(kCount) * 1080 * 2400, PictureBudgetFor(400 * 566));
    EXPECT_LT(Total(Digests()), kCount * fileBytes + (64 << 10)) << "files of " << fileBytes << " bytes";
    SaveAndOpenAgain();
    const std::unique_ptr<TBitmap> drawn = Drawn(0);
    TQmEndPage* prepared = report->EndPages()->GetPage(0);
    const double k = 400.0 / prepared->PageInfo.ScreenWidth;
    std::string blank;
    for (int i = 0; i < kCount; ++i) {
        const int left = int((prepared->GetspMargin(0) + Round(FromInternalUnits(Mm(22 * (i % 8)), qmutScreenPixels))) * k);
        const int top = int((prepared->GetspMargin(1) + Round(FromInternalUnits(Mm(50 * (i / 8)), qmutScreenPixels))) * k);
        int blue = 0;
        for (int y = top + 4; y < top + 30; ++y)
            for (int x = left + 4; x < left + 24; ++x) blue += GetBValue(ColorToRGB(drawn->Canvas()->Pixels(x, y))) > 150 &&
                                                              GetRValue(ColorToRGB(drawn->Canvas()->Pixels(x, y))) < 100;
        if (blue < 26 * 20 / 2) blank += " " + std::to_string(i + 1);
    }
    EXPECT_EQ(blank, "") << "screenshots not shown";
}

// Stretched, each picture is decoded at an eighth of each side, the size
// that covers what it shows.
TEST_F(LargeReports, APageOfPicturesClaimingAHugeSizeDrawsWhatItShows) {
    EXPECT_EXIT(DrawsAPageOfPicturesClaimingAHugeSize(45, true, [](std::uint64_t first) { return first == 4u * 1024 * 1024; }),
                testing::ExitedWithCode(0), "");
}

// Two 12-megapixel phone photos from JPEG files (each of a blue and a green
// half) on a page, drawn as the preview draws it and as large as a print
// at 150 dpi: the photos show at their size on the page (some two fifths
// of its width), each half in its own colour, and hardly a pixel of any
// other colour.
TEST_F(LargeReports, APageOfTwoPhonePhotosShowsThemWhole) {
    const TColor blue = TColor(0xCC6633), green = TColor(0x33CC99);
    const std::unique_ptr<TBitmap> photo = TwoHalvesPhoto(4000, 3000, blue, green);
    const std::unique_ptr<TGraphic> jpeg = ReadBackAs([] { return static_cast<TGraphic*>(TJPEGImage::Create()); }, photo.get());
    AddBand<TQmBandReportTitle>(0, 200);
    AddPicture(0, 0, 90, 68, jpeg.get());
    AddPicture(100, 0, 90, 68, jpeg.get());
    ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;
    SaveAndOpenAgain();
    TQmEndPage* prepared = report->EndPages()->GetPage(0);
    const auto near = [](COLORREF got, TColor want) {
        const COLORREF w = ColorToRGB(want);
        return std::abs(int(GetRValue(got)) - int(GetRValue(w))) <= 12 &&
               std::abs(int(GetGValue(got)) - int(GetGValue(w))) <= 12 &&
               std::abs(int(GetBValue(got)) - int(GetBValue(w))) <= 12;
    };
    for (const auto& [width, height] : {std::pair{400, 566}, std::pair{1240, 1754}}) {
        SCOPED_TRACE(width);
        const std::unique_ptr<TBitmap> drawn = WhiteBitmap(width, height);
        prepared->Draw(report, drawn->Canvas(), TRect(0, 0, width, height));
        prepared->FreeObjects();
        double blues = 0, greens = 0, others = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const COLORREF got = ColorToRGB(drawn->Canvas()->Pixels(x, y));
                if (near(got, blue)) ++blues;
                else if (near(got, green)) ++greens;
                else others += got != ColorToRGB(clWhite);
            }
        EXPECT_GT(blues + greens, 0.2 * width * width) << "two photos of two fifths of the page's width";
        EXPECT_NEAR(blues, greens, 0.03 * (blues + greens));
        EXPECT_LT(others, 0.02 * (blues + greens)) << "pixels of neither half";
    }
}

// A prepared file of a few kilobytes whose one page holds 400 pictures,
// each claiming 8192x8192 (an eighth of each side is a million pixels,
// whatever the object covers): drawn as the preview draws it, in a process
// with 256 MB to spare, it decodes no more than the page's budget and the
// pictures keep no more than their bound; drawn again after a page turn
// freed its objects, what was decoded is found again and nothing more is.
TEST_F(LargeReports, APageOfManyPicturesClaimingAHugeSizeStaysWithinItsBudget) {
    EXPECT_EXIT(
        {
            CapAddressSpace(256 << 20);
            AddBand<TQmBandReportTitle>(0, 200);
            const std::unique_ptr<TJPEGImage> claiming = ClaimingHugeSize();
            for (int i = 0; i < 400; ++i) AddPicture(9 * (i / 20), 9 * (i % 20), 8, 8, claiming.get());
            if (!report->BuildPreparedPages()) std::_Exit(2);
            SaveAndOpenAgain();
            if (PageCount() != 1 || std::filesystem::file_size(dir.file("saved.qmp")) > 256 << 10) std::_Exit(3);
            const std::uint64_t budget = PictureBudgetFor(400 * 566);
            for (int turn = 0; turn < 2; ++turn) {
                const std::uint64_t before = PicturePixelsDecoded();
                const std::unique_ptr<TBitmap> drawn = Drawn(0);
                const std::uint64_t decoded = PicturePixelsDecoded() - before;
                if ((turn == 0 ? decoded == 0 : decoded != 0) || decoded > budget) std::_Exit(4);
                if (KeptPictureBytes() > kKeptPictureBytes) std::_Exit(5);
                report->EndPages()->GetPage(0)->FreeObjects();
            }
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// Not stretched, each object shows a corner of its picture at its own size:
// reading a corner costs the rows down to it, so all four fit the page's
// budget together, each decodes no more pixels than its object covers on
// the sheet (not a smaller decode of the 64 million each claims), and the
// page drawn again decodes nothing.
TEST_F(LargeReports, APictureNotStretchedCostsThePartItsObjectShows) {
    EXPECT_EXIT(DrawsAPageOfPicturesClaimingAHugeSize(18, false, [](std::uint64_t first) { return first <= 400u * 566; }),
                testing::ExitedWithCode(0), "");
}

// A progressive JPEG claiming 7500x7500 pixels must be gathered whole
// before a pixel of it shows, more than a page's budget and than one real
// picture costs: the page shows a frame for it and decodes
// nothing, also when a stray byte, a restart or a TEM marker stands before
// its frame, which the reader passes over (such a page took minutes to
// draw).
TEST_F(LargeReports, APageOfAProgressivePictureBeyondItsBudgetDecodesNothing) {
    AddBand<TQmBandReportTitle>(0, 200);
    std::vector<std::unique_ptr<TJPEGImage>> pictures;
    const std::string markers[] = {"", std::string(1, '\0'), "\xFF\xD0", "\xFF\x01"};
    for (const std::string& inserted : markers) {
        std::string bytes = WithClaimedJpegSize(kTinyProgressive, 7500, 7500);
        bytes.insert(2, inserted);
        TStringStream read(bytes);
        pictures.emplace_back(TJPEGImage::Create())->LoadFromStream(&read);
        AddPicture(47 * double(pictures.size() - 1), 0, 45, 45, pictures.back().get());
    }
    ASSERT_TRUE(report->BuildPreparedPages()) << report->ErrorText;
    const std::uint64_t before = PicturePixelsDecoded();
    Drawn(0);
    EXPECT_EQ(PicturePixelsDecoded() - before, 0u);
}

}  // namespace
