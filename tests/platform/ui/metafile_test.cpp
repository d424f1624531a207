// Metafile pictures: the size read from an enhanced and a placeable header,
// the bytes written back unchanged, anything else refused, and the records
// played when the picture is drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/rtl/streams.h"
#include "platform/gdi/imagecodecs.h"
#include "platform/gdi/picturework.h"
#include "platform/gdi/metafiles.h"
#include "platform/gdi/wingdi.h"
#include "platform/win/clipboard.h"
#include "platform/ui/colors.h"
#include "platform/gdi/wingdi_emf.h"
#include "platform/ui/graphic.h"
#include "platform/ui/metafile.h"
#include "platform/ui/picturebudget.h"
#include "support/crafted_pictures.h"
#include "tests/platform/gdi/metafile_fixture.h"

namespace {

std::string Int32(std::int32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// An enhanced metafile header record whose frame is 5080 x 2540
// hundredths of a millimetre (2 x 1 inches).
std::string EnhancedHeader() {
    std::string h = Int32(1) + Int32(88) + Int32(0) + Int32(0) + Int32(191) + Int32(95);
    h += Int32(0) + Int32(0) + Int32(5080) + Int32(2540) + Int32(0x464D4520);
    return h + std::string(88 - h.size(), '\0');
}

TEST(Metafile, SizeComesFromTheHeaderAndBytesStay) {
    struct Case {
        std::string data;
        int width, height;
        bool enhanced;
    } cases[] = {{EnhancedHeader(), 192, 96, true}, {PlaceableMetafileOf("records", 2540, 5080), 96, 192, false}};
    for (const Case& c : cases) {
        TMetafile metafile;
        TStringStream in(c.data);
        metafile.LoadFromStream(&in);
        EXPECT_EQ(metafile.Width(), c.width);
        EXPECT_EQ(metafile.Height(), c.height);
        EXPECT_EQ(metafile.Enhanced(), c.enhanced);
        TStringStream out;
        metafile.SaveToStream(&out);
        EXPECT_EQ(out.DataString(), c.data);
    }
    TMetafile broken;
    TStringStream junk("not a metafile at all");
    EXPECT_THROW(broken.LoadFromStream(&junk), EInvalidGraphic);
    EXPECT_TRUE(broken.Empty());
}

// A header declaring a frame no bitmap could hold is refused, whichever
// kind of header and however its sides are computed.
// A scanned stamp of 2000 x 2000 pixels (its left half white, its right
// half black) kept in a metafile by each record that draws a bitmap, drawn
// in 100 x 100 pixels as a page draws it: the bitmap is read at the size
// it shows, not its 4 million pixels, and shows both halves; the same
// metafile read anew (a page turned back to) draws it again without
// reading it.
TEST(Metafile, ABitmapItHoldsIsReadAtTheSizeDrawnAndKept) {
    constexpr std::uint32_t kSide = 2000;
    const auto halves = [](std::uint32_t) {
        std::string row((kSide + 31) / 32 * 4, '\0');
        row.replace(0, kSide / 2 / 8, kSide / 2 / 8, '\xFF');
        return row;
    };
    const struct Case {
        const char* record;
        std::string file;
    } cases[] = {
        {"stretched DIB bits", crafted::MetafileDrawingBitmap(kSide, crafted::MetafileBitmapRecord::StretchDibits, halves)},
        {"a stretch blit", crafted::MetafileDrawingBitmap(kSide, crafted::MetafileBitmapRecord::StretchBlt, halves)},
        {"a Windows metafile's stretched DIB", crafted::WindowsMetafileDrawingBitmap(kSide, halves)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        for (const bool turnedBack : {false, true}) {
            TMetafile metafile;
            TStringStream file(c.file);
            metafile.LoadFromStream(&file);
            TBitmap sheet;
            sheet.SetSize(100, 100);
            sheet.Canvas()->Brush()->SetColor(clLime);
            sheet.Canvas()->FillRect(Rect(0, 0, 100, 100));
            const std::uint64_t before = PicturePixelsDecoded();
            {
                const TPictureBudget budget(PictureBudgetFor(100 * 100));
                sheet.Canvas()->StretchDraw(Rect(0, 0, 100, 100), &metafile);
            }
            const std::uint64_t decoded = PicturePixelsDecoded() - before;
            if (turnedBack)
                EXPECT_EQ(decoded, 0u) << "turned back to";
            else
                EXPECT_TRUE(decoded > 0 && decoded <= 100 * 100) << decoded;
            EXPECT_EQ(sheet.Canvas()->Pixels(25, 50), clWhite);
            EXPECT_EQ(sheet.Canvas()->Pixels(75, 50), clBlack);
        }
    }
}

TEST(Metafile, AHeaderDeclaringAnAbsurdSizeIsRefused) {
    const auto int16 = [](int v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; };
    std::string placeable = Int32(std::int32_t(0x9AC6CDD7u)) + int16(0);
    placeable += int16(-32768) + int16(-32768) + int16(32767) + int16(32767) + int16(1);
    placeable += Int32(0) + int16(0) + std::string(18, '\0');
    std::string enhanced = EnhancedHeader();
    enhanced.replace(24, 16, Int32(-2000000000) + Int32(-2000000000) + Int32(2000000000) + Int32(2000000000));
    for (const std::string& data : {placeable, enhanced}) {
        TMetafile metafile;
        TStringStream in(data);
        EXPECT_THROW(metafile.LoadFromStream(&in), EInvalidGraphic);
        EXPECT_TRUE(metafile.Empty());
    }
}

TEST(Metafile, ClipboardFormatsCarryTheBytesAndTheExtent) {
    struct Case {
        std::string data;
        Word format;
    } cases[] = {{EnhancedHeader(), CF_ENHMETAFILE}, {PlaceableMetafileOf("records!", 2540, 5080), CF_METAFILEPICT}};
    for (const Case& c : cases) {
        TMetafile metafile;
        TStringStream in(c.data);
        metafile.LoadFromStream(&in);
        Word format = 0;
        THandle data = 0;
        HPALETTE palette = 7;
        metafile.SaveToClipboardFormat(format, data, palette);
        EXPECT_EQ(format, c.format);
        EXPECT_EQ(palette, HPALETTE(0));
        ASSERT_TRUE(TPicture::SupportsClipboardFormat(format));
        TPicture picture;
        picture.LoadFromClipboardFormat(format, data, 0);
        auto* copy = dynamic_cast<TMetafile*>(picture.Graphic());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Width(), metafile.Width());
        EXPECT_EQ(copy->Height(), metafile.Height());
        TStringStream out;
        copy->SaveToStream(&out);
        EXPECT_EQ(out.DataString(), c.data);
        if (format == CF_ENHMETAFILE) {
            EXPECT_TRUE(DeleteEnhMetaFile(HENHMETAFILE(data)));
            EXPECT_FALSE(DeleteEnhMetaFile(HENHMETAFILE(data)));
        } else {
            auto* block = static_cast<METAFILEPICT*>(GlobalLock(HGLOBAL(data)));
            EXPECT_EQ(block->mm, MM_ANISOTROPIC);
            EXPECT_EQ(block->xExt, metafile.MMWidth());
            EXPECT_TRUE(DeleteMetaFile(block->hMF));
            GlobalUnlock(HGLOBAL(data));
            GlobalFree(HGLOBAL(data));
        }
    }
    TMetafile empty, other;
    Word format = 0;
    THandle data = 0;
    HPALETTE palette = 0;
    EXPECT_THROW(empty.SaveToClipboardFormat(format, data, palette), EInvalidGraphic);
    EXPECT_THROW(other.LoadFromClipboardFormat(CF_ENHMETAFILE, 12345, 0), EInvalidGraphic);
    EXPECT_THROW(other.LoadFromClipboardFormat(CF_TEXT, 0, 0), EInvalidGraphic);
    EXPECT_FALSE(TPicture::SupportsClipboardFormat(CF_TEXT));
}

// Drawn, a metafile plays its records into the rectangle it is given: the
// sample's red ellipse and its bitmap's colours land where the rectangle
// puts them, nothing outside it; an empty one draws nothing.
TEST(Metafile, DrawsItsRecordsIntoTheRectangle) {
    for (const std::string& data : {SampleWmf(), SampleEmf()}) {
        TMetafile metafile;
        TStringStream in(data);
        metafile.LoadFromStream(&in);
        SCOPED_TRACE(metafile.Enhanced() ? "enhanced" : "placeable");
        EXPECT_NEAR(metafile.Width(), 200, 1);
        TBitmap bitmap;
        bitmap.SetSize(300, 200);
        bitmap.Canvas()->FillRect(TRect(0, 0, 300, 200));
        bitmap.Canvas()->StretchDraw(TRect(50, 50, 250, 150), &metafile);
        EXPECT_EQ(bitmap.Canvas()->Pixels(100, 100), clRed) << "the ellipse";
        EXPECT_EQ(bitmap.Canvas()->Pixels(235, 140), clYellow) << "the bitmap's corner";
        EXPECT_EQ(bitmap.Canvas()->Pixels(55, 55), clWhite);
        EXPECT_EQ(bitmap.Canvas()->Pixels(45, 100), clWhite);
    }
    TMetafile empty;
    TBitmap bitmap;
    bitmap.SetSize(20, 20);
    bitmap.Canvas()->FillRect(TRect(0, 0, 20, 20));
    bitmap.Canvas()->StretchDraw(TRect(0, 0, 20, 20), &empty);
    EXPECT_EQ(bitmap.Canvas()->Pixels(10, 10), clWhite);
}

// What a canvas drew comes back when the metafile is drawn: its raster,
// and the recorded metafile plays the same raster (its text records do
// not draw over it).
TEST(Metafile, ACanvasDrawingIsDrawnBack) {
    TMetafile metafile;
    metafile.SetWidth(60);
    metafile.SetHeight(30);
    {
        TMetafileCanvas canvas(&metafile, 0);
        canvas.Brush()->SetColor(clRed);
        canvas.FillRect(TRect(0, 0, 30, 30));
        canvas.Brush()->SetColor(clWhite);
        canvas.TextOut(32, 5, "维修");
    }
    TBitmap played, recorded;
    for (TBitmap* b : {&played, &recorded}) {
        b->SetSize(60, 30);
        b->Canvas()->FillRect(TRect(0, 0, 60, 30));
    }
    played.Canvas()->Draw(0, 0, &metafile);
    const RECT whole{0, 0, 60, 30};
    EXPECT_TRUE(PlayEnhMetaFile(recorded.Canvas()->Handle(), metafile.Handle(), &whole));
    EXPECT_EQ(played.Canvas()->Pixels(10, 10), clRed);
    int differing = 0, text = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            differing += played.Canvas()->Pixels(x, y) != recorded.Canvas()->Pixels(x, y);
            text += x >= 30 && played.Canvas()->Pixels(x, y) == clBlack;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(text, 20);
}

// What a metafile canvas drew is read back from the one raster record: a
// placeable metafile of the canvas's size whose stretch-DIB rows hold it.
TEST(Metafile, ACanvasLeavesItsDrawingAsOneRaster) {
    TMetafile metafile;
    metafile.SetWidth(20);
    metafile.SetHeight(10);
    {
        TMetafileCanvas canvas(&metafile, 0);
        canvas.Brush()->SetColor(clRed);
        canvas.FillRect(TRect(0, 0, 5, 3));
    }
    EXPECT_EQ(metafile.Width(), 20);
    EXPECT_EQ(metafile.Height(), 10);
    EXPECT_FALSE(metafile.Enhanced());
    TMemoryStream stream;
    metafile.SaveToStream(&stream);
    const std::string data(static_cast<const char*>(stream.Memory()), std::size_t(stream.Size()));
    ASSERT_GT(data.size(), 22u + 18 + 20 + 28 + 40);
    EXPECT_EQ(data.substr(0, 4), Int32(std::int32_t(0x9AC6CDD7)));
    const std::size_t stretch = 22 + 18 + 10 + 10;
    EXPECT_EQ(data.substr(stretch + 4, 2), std::string("\x43\x0F", 2));
    const std::size_t pixels = stretch + 28 + 40;
    const std::size_t stride = 20 * 3 + 0;  // 60: already a multiple of four
    const auto pixel = [&](int x, int y) {  // rows bottom-up, blue green red
        const std::size_t at = pixels + std::size_t(9 - y) * stride + std::size_t(x) * 3;
        return data.substr(at, 3);
    };
    EXPECT_EQ(pixel(0, 0), std::string("\0\0\xFF", 3));
    EXPECT_EQ(pixel(4, 2), std::string("\0\0\xFF", 3));
    EXPECT_EQ(pixel(5, 2), std::string("\xFF\xFF\xFF", 3));
    EXPECT_EQ(data.substr(data.size() - 6), std::string("\x03\0\0\0\0\0", 6));  // end record

    TMemoryStream again;
    again.WriteBuffer(data.data(), Integer(data.size()));
    again.SetPosition(0);
    TMetafile loaded;
    loaded.LoadFromStream(&again);
    EXPECT_EQ(loaded.Width(), 20);
    EXPECT_EQ(loaded.Height(), 10);
}

}  // namespace

namespace {

// The header with a description after it: creator, zero, title, two zeros.
std::string EnhancedHeaderDescribed(std::size_t offset, std::uint32_t count) {
    std::string h = EnhancedHeader();
    h.replace(60, 8, Int32(std::int32_t(count)) + Int32(std::int32_t(offset)));
    for (char c : std::string("Maker\0Shop\0\0", 12)) h += std::string{c, '\0'};
    return h;
}

TEST(Metafile, HeaderNamesUnitsAndHandle) {
    TMetafile described;
    TStringStream in(EnhancedHeaderDescribed(88, 12));
    described.LoadFromStream(&in);
    EXPECT_EQ(described.CreatedBy(), "Maker");
    EXPECT_EQ(described.Description(), "Shop");
    EXPECT_EQ(described.Inch(), 0);
    EXPECT_EQ(described.MMWidth(), 5080);
    EXPECT_EQ(described.MMHeight(), 2540);
    // A description said to lie past the data is not read.
    TMetafile lying;
    TStringStream past(EnhancedHeaderDescribed(4000, 12));
    lying.LoadFromStream(&past);
    EXPECT_EQ(lying.CreatedBy(), "");

    TMetafile placeable;
    TStringStream wmf(PlaceableMetafileOf("records", 2540, 5080));
    placeable.LoadFromStream(&wmf);
    EXPECT_GT(placeable.Inch(), 0);
    placeable.SetHandle(77);
    EXPECT_EQ(placeable.ReleaseHandle(), 77u);
    EXPECT_EQ(placeable.Handle(), 0u);
    placeable.Clear();
    EXPECT_TRUE(placeable.Empty());
    EXPECT_EQ(placeable.Inch(), 0);
}

}  // namespace

namespace {

struct TextRecord {
    DWORD type;
    std::u16string text;
    RECTL bounds;
};

int CollectRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, std::intptr_t data) {
    auto* out = reinterpret_cast<std::vector<TextRecord>*>(data);
    TextRecord entry{record->iType, {}, {}};
    if (record->iType == EMR_EXTTEXTOUTW) {
        const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        const auto* chars = reinterpret_cast<const char16_t*>(reinterpret_cast<const char*>(record) + text->emrtext.offString);
        entry.text.assign(chars, text->emrtext.nChars);
        entry.bounds = text->rclBounds;
    }
    out->push_back(entry);
    return 1;
}

}  // namespace

// The canvas's records: the header, the raster, one text record per line
// drawn (UTF-16 text and its bounds on the device), the end.
TEST(Metafile, ACanvasRecordsItsTextInOrder) {
    TMetafile metafile;
    metafile.SetWidth(200);
    metafile.SetHeight(100);
    {
        TMetafileCanvas canvas(&metafile, 0);
        canvas.TextOut(10, 20, "AB-CD");
        canvas.TextOut(30, 60, "第 2 页");
    }
    std::vector<TextRecord> records;
    ASSERT_TRUE(EnumEnhMetaFile(0, metafile.Handle(), CollectRecord, &records, nullptr));
    // The text records sit in a saved state whose clip is empty.
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(records[0].type, EMR_HEADER);
    EXPECT_EQ(records[1].type, EMR_STRETCHDIBITS);
    EXPECT_EQ(records[2].type, EMR_SAVEDC);
    EXPECT_EQ(records[3].type, EMR_INTERSECTCLIPRECT);
    EXPECT_EQ(records[4].text, u"AB-CD");
    EXPECT_EQ(records[5].text, u"第 2 页");
    EXPECT_EQ(records[6].type, EMR_RESTOREDC);
    EXPECT_EQ(records[7].type, EMR_EOF);
    EXPECT_EQ(records[4].bounds.left, 10);
    EXPECT_EQ(records[4].bounds.top, 20);
    EXPECT_GT(records[4].bounds.right, 10 + 20);
    EXPECT_EQ(records[5].bounds.left, 30);
    // The raster holds the text too.
    TMemoryStream stream;
    metafile.SaveToStream(&stream);
    EXPECT_GT(stream.Size(), 200 * 100 * 3);
}
