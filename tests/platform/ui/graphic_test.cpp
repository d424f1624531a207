#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <malloc.h>

#include "platform/rtl/classregistry.h"
#include "platform/rtl/kernel.h"
#include "platform/rtl/component.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/writer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/jpegimage.h"
#include "platform/ui/keptpictures.h"
#include "platform/ui/metafile.h"
#include "platform/ui/picturebudget.h"
#include "platform/win/clipboard.h"
#include "platform/gdi/bmpfile.h"
#include "platform/gdi/imagecodecs.h"
#include "platform/ui/themes.h"
#include "tests/platform/gdi/full_gdi_table.h"
#include "support/crafted_pictures.h"
#include "support/jpeg_header.h"
#include "support/jpeg_scans.h"
#include "support/photo_files.h"
#include "support/temp_dir.h"

namespace {

TEST(Colors, SystemColoursAndHelpers) {
    EXPECT_FALSE(ThemeServices()->ThemesEnabled());
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(212, 208, 200));
    EXPECT_EQ(ColorToRGB(clWindow), RGB(255, 255, 255));
    EXPECT_EQ(ColorToRGB(clRed), RGB(255, 0, 0));
    EXPECT_EQ(clNone, 0x1FFFFFFF);
    EXPECT_EQ(GetRValue(ColorToRGB(clNavy)), 0);
    EXPECT_EQ(GetBValue(ColorToRGB(clNavy)), 128);
    EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
    EXPECT_EQ(ColorToString(0x123456), "$00123456");
    EXPECT_EQ(StringToColor("clYellow"), clYellow);
    EXPECT_EQ(StringToColor("$FF00000F"), clBtnFace);
}

TEST(Canvas, FontsWithEqualAttributesShareAHandle) {
    TFont a, b;
    a.SetName("宋体");
    b.SetName("宋体");
    a.SetSize(9);
    b.SetHeight(-12);
    EXPECT_EQ(a.Height(), -12);
    EXPECT_EQ(a.Handle(), b.Handle());
    b.SetStyle({fsBold});
    EXPECT_NE(a.Handle(), b.Handle());
    int changes = 0;
    a.SetOnChange([&](TObject*) { ++changes; });
    a.SetColor(clRed);
    a.Assign(&b);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(a.Handle(), b.Handle());
}

// A font or brush asked for while every handle of its kind is in use has
// none; once there is room, one with the same attributes gets a real handle
// instead of the failure kept from before.
TEST(Canvas, AFontOrBrushRefusedWhileItsTableIsFullIsMadeOnceThereIsRoom) {
    const struct {
        const char* what;
        HandleKind kind;
        std::function<HGDIOBJ()> fill;
        std::function<HGDIOBJ(TGraphicsObject&)> handle;
        std::function<std::unique_ptr<TGraphicsObject>()> make;
        DWORD type;
    } kinds[] = {
        {"font", HandleKind::Font, FullGdiTableFiller::SmallFont,
         [](TGraphicsObject& o) { return HGDIOBJ(static_cast<TFont&>(o).Handle()); },
         [] {
             auto font = std::make_unique<TFont>();
             font->SetName("黑体");
             font->SetHeight(-37);
             return std::unique_ptr<TGraphicsObject>(std::move(font));
         },
         OBJ_FONT},
        {"brush", HandleKind::Brush, [] { return HGDIOBJ(CreateSolidBrush(RGB(1, 2, 3))); },
         [](TGraphicsObject& o) { return HGDIOBJ(static_cast<TBrush&>(o).Handle()); },
         [] {
             auto brush = std::make_unique<TBrush>();
             brush->SetColor(TColor(0x123457));
             return std::unique_ptr<TGraphicsObject>(std::move(brush));
         },
         OBJ_BRUSH},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        {
            FullGdiTableFiller full(kind.kind, kind.fill);
            const auto refused = kind.make();
            EXPECT_EQ(kind.handle(*refused), HGDIOBJ(0));
        }
        const auto made = kind.make();
        const HGDIOBJ h = kind.handle(*made);
        EXPECT_NE(h, HGDIOBJ(0));
        EXPECT_EQ(GetObjectType(h), kind.type);
    }
}

TEST(Font, AssigningAcrossResolutionsKeepsThePointSize) {
    TFont screen, printer;
    screen.SetSize(20);
    printer.SetPixelsPerInch(300);
    printer.Assign(&screen);
    EXPECT_EQ(printer.Size(), 20);
    EXPECT_EQ(printer.Height(), -83);
    TFont other;
    other.Assign(&screen);
    EXPECT_EQ(other.Height(), screen.Height());
}

TEST(Canvas, AskingForTheHandleAnnouncesAChange) {
    std::unique_ptr<TBitmap> bitmap(TBitmap::Create());
    bitmap->SetSize(4, 4);
    int changing = 0;
    bitmap->Canvas()->SetOnChanging([&](TObject*) { ++changing; });
    EXPECT_NE(bitmap->Canvas()->Handle(), HDC(0));
    EXPECT_EQ(changing, 1);
}

TEST(Canvas, DrawsOnABitmapWithItsPenBrushAndFont) {
    TBitmap bitmap;
    bitmap.SetSize(60, 40);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(Rect(0, 0, 60, 40));
    canvas->Pen()->SetColor(clRed);
    canvas->MoveTo(0, 5);
    canvas->LineTo(10, 5);
    EXPECT_EQ(canvas->Pixels(3, 5), clRed);
    EXPECT_EQ(canvas->PenPos(), (TPoint{10, 5}));
    canvas->Pen()->SetMode(pmXor);
    canvas->Pen()->SetColor(clWhite);
    canvas->MoveTo(0, 5);
    canvas->LineTo(10, 5);
    EXPECT_EQ(canvas->Pixels(3, 5), TColor(0xFFFF00));  // red xor white
    canvas->Font()->SetName("宋体");
    canvas->Font()->SetHeight(-12);
    EXPECT_EQ(canvas->TextWidth("确实ab"), 36);
    EXPECT_EQ(canvas->TextHeight("a"), 12);
    canvas->Brush()->SetColor(clYellow);
    canvas->TextRect(Rect(20, 20, 30, 32), 20, 20, "abcdef");
    EXPECT_EQ(canvas->Pixels(29, 31), clYellow);
    EXPECT_EQ(canvas->Pixels(30, 20), clWhite);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(clBlue);
    canvas->TextOut(40, 20, "W");
    EXPECT_EQ(canvas->Pixels(40, 20), clWhite);  // transparent background
    EXPECT_EQ(canvas->ClipRect(), Rect(0, 0, 60, 40));
}

// Code that draws on Handle() with the platform's own calls (a label's
// DrawText) finds the canvas's font, pen and brush selected; a changed font
// is selected again without undoing a background mode set on the DC.
TEST(Canvas, HandleHasTheCanvasObjectsSelected) {
    TBitmap bitmap;
    bitmap.SetSize(20, 20);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Font()->SetHeight(-30);
    canvas->Font()->SetColor(clYellow);
    const HDC dc = canvas->Handle();
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), canvas->Font()->Handle());
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), canvas->Pen()->Handle());
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), canvas->Brush()->Handle());
    EXPECT_EQ(GetTextColor(dc), RGB(255, 255, 0));
    SetBkMode(dc, TRANSPARENT);
    canvas->Font()->SetColor(clRed);
    canvas->Font()->SetHeight(-12);
    EXPECT_EQ(GetCurrentObject(canvas->Handle(), OBJ_FONT), canvas->Font()->Handle());
    EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
}

TEST(Canvas, Frame3DDrawsRingsAndShrinks) {
    TBitmap bitmap;
    bitmap.SetSize(10, 10);
    TRect r = Rect(0, 0, 10, 10);
    Frame3D(bitmap.Canvas(), r, clWhite, clGray, 2);
    EXPECT_EQ(r, Rect(2, 2, 8, 8));
    TCanvas* c = bitmap.Canvas();
    EXPECT_EQ(c->Pixels(0, 0), clWhite);
    EXPECT_EQ(c->Pixels(0, 9), clGray);  // the bottom-left corner takes the bottom colour
    EXPECT_EQ(c->Pixels(9, 0), clGray);
    EXPECT_EQ(c->Pixels(9, 9), clGray);
    EXPECT_EQ(c->Pixels(1, 1), clWhite);
    EXPECT_EQ(c->Pixels(8, 8), clGray);
    EXPECT_EQ(c->Pixels(2, 2), clBlack);
}

TEST(Canvas, CopyRectAndDrawTransparent) {
    TBitmap source;
    source.SetSize(4, 4);
    source.Canvas()->Brush()->SetColor(clLime);
    source.Canvas()->FillRect(Rect(0, 0, 4, 4));
    source.Canvas()->SetPixels(1, 1, clRed);
    TBitmap dest;
    dest.SetSize(10, 10);
    dest.Canvas()->Brush()->SetColor(clBlue);
    dest.Canvas()->FillRect(Rect(0, 0, 10, 10));
    dest.Canvas()->CopyRect(Rect(0, 0, 8, 8), source.Canvas(), Rect(0, 0, 4, 4));
    EXPECT_EQ(dest.Canvas()->Pixels(2, 2), clRed);
    EXPECT_EQ(dest.Canvas()->Pixels(3, 3), clRed);
    EXPECT_EQ(dest.Canvas()->Pixels(7, 7), clLime);
    // Transparent: the bottom-left colour (lime) is left out.
    source.SetTransparent(true);
    EXPECT_EQ(source.TransparentColor() & 0xFFFFFF, clLime);
    dest.Canvas()->FillRect(Rect(0, 0, 10, 10));
    dest.Canvas()->Draw(5, 5, &source);
    EXPECT_EQ(dest.Canvas()->Pixels(6, 6), clRed);
    EXPECT_EQ(dest.Canvas()->Pixels(5, 5), clBlue);
    BITMAP mask;
    ASSERT_TRUE(GetObject(source.MaskHandle(), sizeof mask, &mask));
    EXPECT_EQ(mask.bmBitsPixel, 1);
}

struct DepthCase {
    TPixelFormat format;
    int bits;
};

TEST(Bitmap, BmpOfEveryDepthRoundTrips) {
    const TColor colors[] = {clBlack, clWhite, clRed, clBlue, clYellow, clGray};
    for (DepthCase c : {DepthCase{pf1bit, 1}, DepthCase{pf4bit, 4}, DepthCase{pf8bit, 8}, DepthCase{pf24bit, 24},
                        DepthCase{pf32bit, 32}}) {
        TBitmap bitmap;
        bitmap.SetPixelFormat(c.format);
        bitmap.SetSize(7, 3);
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 3; ++y) bitmap.Canvas()->SetPixels(x, y, colors[(x + y) % (c.bits == 1 ? 2 : 6)]);
        TMemoryStream stream;
        bitmap.SaveToStream(&stream);
        std::string bytes(size_t(stream.Size()), '\0');
        stream.SetPosition(0);
        stream.ReadBuffer(bytes.data(), Integer(bytes.size()));
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        EXPECT_EQ(std::uint8_t(bytes[28]), c.bits) << "depth in the header";
        stream.SetPosition(0);
        TBitmap loaded;
        loaded.LoadFromStream(&stream);
        EXPECT_EQ(loaded.PixelFormat(), c.format);
        EXPECT_EQ(loaded.Width(), 7);
        EXPECT_EQ(loaded.Height(), 3);
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 3; ++y)
                ASSERT_EQ(loaded.Canvas()->Pixels(x, y), colors[(x + y) % (c.bits == 1 ? 2 : 6)])
                    << c.bits << " bits at " << x << "," << y;
        TMemoryStream again;
        loaded.SaveToStream(&again);
        EXPECT_EQ(again.Size(), stream.Size());
    }
}

TEST(Bitmap, BmpKeepsTheResolutionItWasReadWith) {
    TBitmap made;
    made.SetPixelFormat(pf24bit);
    made.SetSize(2, 2);
    TMemoryStream stream;
    made.SaveToStream(&stream);
    std::string bytes(size_t(stream.Size()), '\0');
    stream.SetPosition(0);
    stream.ReadBuffer(bytes.data(), Integer(bytes.size()));
    auto perMetre = [](const std::string& b, size_t at) {
        return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8;
    };
    EXPECT_EQ(perMetre(bytes, 38), 3780u) << "96 dpi for a bitmap made here";
    bytes[38] = char(2835 & 0xFF), bytes[39] = char(2835 >> 8);  // 72 dpi across
    TStringStream file(bytes);
    TBitmap loaded;
    loaded.LoadFromStream(&file);
    TStringStream saved;
    loaded.SaveToStream(&saved);
    EXPECT_EQ(perMetre(saved.DataString(), 38), 2835u);
    EXPECT_EQ(perMetre(saved.DataString(), 42), 3780u);
}

// Code holding only an object and a stream reaches a graphic's loading
// through the stream-persistence interface.
TEST(Bitmap, LoadsThroughTheStreamPersistenceInterface) {
    TBitmap made;
    made.SetSize(5, 4);
    TMemoryStream stream;
    made.SaveToStream(&stream);
    stream.SetPosition(0);
    TBitmap loaded;
    TObject* target = &loaded;
    auto* persist = dynamic_cast<IStreamPersist*>(target);
    ASSERT_NE(persist, nullptr);
    persist->LoadFromStream(&stream);
    EXPECT_EQ(loaded.Width(), 5);
    EXPECT_EQ(loaded.Height(), 4);
}

TEST(Bitmap, ScanLinesAreTopDownRowsOfTheDib) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(3, 2);
    auto* row = static_cast<std::uint8_t*>(bitmap.ScanLine(1));
    row[0] = 0xFF;  // blue of the bottom-left pixel
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 1), clBlue);
    bitmap.Canvas()->SetPixels(2, 0, clRed);
    auto* top = static_cast<std::uint8_t*>(bitmap.ScanLine(0));
    EXPECT_EQ(top[8], 0xFF);
    EXPECT_THROW(bitmap.ScanLine(2), EInvalidGraphicOperation);
    bitmap.SetMonochrome(true);
    EXPECT_EQ(bitmap.PixelFormat(), pf1bit);
}

TEST(Jpeg, EncodedAndDecodedKeepsSizeAndNearColours) {
    TBitmap bitmap;
    bitmap.SetSize(48, 32);
    const TColor blocks[] = {clRed, clLime, clBlue, clYellow, TColor(0x336699), clWhite};
    for (int i = 0; i < 6; ++i) {
        bitmap.Canvas()->Brush()->SetColor(blocks[i]);
        bitmap.Canvas()->FillRect(Rect((i % 3) * 16, (i / 3) * 16, (i % 3) * 16 + 16, (i / 3) * 16 + 16));
    }
    TJPEGImage jpeg;
    jpeg.SetCompressionQuality(90);
    jpeg.Assign(&bitmap);
    TMemoryStream stream;
    jpeg.SaveToStream(&stream);
    EXPECT_GT(stream.Size(), 100);
    stream.SetPosition(0);
    TJPEGImage loaded;
    loaded.LoadFromStream(&stream);
    EXPECT_EQ(loaded.Width(), 48);
    EXPECT_EQ(loaded.Height(), 32);
    TBitmap decoded;
    decoded.Assign(&loaded);
    for (int i = 0; i < 6; ++i) {
        COLORREF got = ColorToRGB(decoded.Canvas()->Pixels((i % 3) * 16 + 8, (i / 3) * 16 + 8));
        COLORREF want = ColorToRGB(blocks[i]);
        EXPECT_NEAR(GetRValue(got), GetRValue(want), 12) << i;
        EXPECT_NEAR(GetGValue(got), GetGValue(want), 12) << i;
        EXPECT_NEAR(GetBValue(got), GetBValue(want), 12) << i;
    }
    TJPEGImage low;
    low.Assign(&bitmap);
    low.SetCompressionQuality(10);
    TMemoryStream small;
    low.SaveToStream(&small);
    EXPECT_LT(small.Size(), stream.Size());
    TMemoryStream junk;
    junk.WriteBuffer("not a jpeg", 10);
    junk.SetPosition(0);
    EXPECT_THROW(loaded.LoadFromStream(&junk), EJPEG);
}

// A JPEG of four inks, as print shops, scanners and layout programs write
// logos (the library's own writer, which marks it as Adobe's, inks stored
// inverted): a red left half and a half-black right half. It loads, and is
// drawn in its colours, small and whole.
TEST(Jpeg, AFourInkPictureShowsItsColours) {
    constexpr int kWidth = 64, kHeight = 32;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(kWidth * 4);
    for (int x = 0; x < kWidth; ++x) {
        // Cyan, magenta, yellow, black, each 255 for no ink.
        const unsigned char red[] = {255, 0, 0, 255}, halfBlack[] = {255, 255, 255, 128};
        std::memcpy(&row[std::size_t(x) * 4], x < kWidth / 2 ? red : halfBlack, 4);
    }
    while (info.next_scanline < info.image_height) {
        unsigned char* rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    TStringStream bytes(std::string(reinterpret_cast<const char*>(buffer), size));
    std::free(buffer);

    TJPEGImage jpeg;
    jpeg.LoadFromStream(&bytes);
    ASSERT_EQ(jpeg.Width(), kWidth);
    for (const int scale : {1, 8}) {
        SCOPED_TRACE(scale);
        TBitmap drawn;
        drawn.SetSize(kWidth / 8 * scale, kHeight / 8 * scale);
        drawn.Canvas()->StretchDraw(Rect(0, 0, drawn.Width(), drawn.Height()), &jpeg);
        const COLORREF left = ColorToRGB(drawn.Canvas()->Pixels(drawn.Width() / 4, drawn.Height() / 2));
        const COLORREF right = ColorToRGB(drawn.Canvas()->Pixels(drawn.Width() * 3 / 4, drawn.Height() / 2));
        EXPECT_NEAR(GetRValue(left), 255, 12);
        EXPECT_NEAR(GetGValue(left), 0, 12);
        EXPECT_NEAR(GetBValue(left), 0, 12);
        for (const int channel : {GetRValue(right), GetGValue(right), GetBValue(right)}) EXPECT_NEAR(channel, 128, 12);
    }
}

// A small grey JPEG, as the encoder writes it.
std::string SmallJpeg() {
    TBitmap bitmap;
    bitmap.SetSize(8, 8);
    TJPEGImage jpeg;
    jpeg.Assign(&bitmap);
    TStringStream bytes;
    jpeg.SaveToStream(&bytes);
    return bytes.DataString();
}

TEST(Jpeg, APictureClaimingAHugeSizeIsRefusedBeforeAnythingIsAllocated) {
    // A small file claiming 43690 x 32769 once wrapped the buffer size;
    // 20000 x 20000 would have taken gigabytes.
    for (const auto& [width, height] : {std::pair{43690, 32769}, {20000, 20000}}) {
        TStringStream stream(WithClaimedJpegSize(SmallJpeg(), width, height));
        TJPEGImage jpeg;
        EXPECT_THROW(jpeg.LoadFromStream(&stream), EOutOfResources) << width << "x" << height;
        EXPECT_TRUE(jpeg.Empty());
    }
    TStringStream same(WithClaimedJpegSize(SmallJpeg(), 8, 8));
    TJPEGImage jpeg;
    jpeg.LoadFromStream(&same);
    EXPECT_EQ(jpeg.Width(), 8);
}

// Photos beyond the largest bitmap as cameras write them (a 108- and a
// 200-megapixel phone's, a long panorama) open with their size and show
// small at an eighth of each side, as any photo does; only a decode at
// their own size is refused, and before anything of it is decoded.
TEST(Jpeg, APhotoBeyondTheLargestBitmapShowsSmallAndIsRefusedOnlyWhole) {
    for (const auto& [width, height] : {std::pair{12000, 9000}, {16320, 12240}, {60000, 1200}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        TStringStream stream(WithClaimedJpegSize(SmallJpeg(), width, height));
        TJPEGImage jpeg;
        ASSERT_NO_THROW(jpeg.LoadFromStream(&stream));
        EXPECT_EQ(jpeg.Width(), width);
        EXPECT_EQ(jpeg.Height(), height);
        TBitmap canvas;
        canvas.SetPixelFormat(pf24bit);
        canvas.SetSize(120, 90);
        canvas.Canvas()->Brush()->SetColor(clWhite);
        canvas.Canvas()->FillRect(Rect(0, 0, 120, 90));
        const std::uint64_t before = PicturePixelsDecoded();
        canvas.Canvas()->StretchDraw(Rect(0, 0, 120, 90), &jpeg);
        const std::uint64_t shown = PicturePixelsDecoded() - before;
        EXPECT_EQ(shown, std::uint64_t((width + 7) / 8) * std::uint64_t((height + 7) / 8));
        EXPECT_EQ(canvas.Canvas()->Pixels(0, 0), clBlack) << "the picture's first block, drawn";
        TBitmap whole;
        EXPECT_THROW(whole.Assign(&jpeg), EOutOfResources);
        EXPECT_EQ(PicturePixelsDecoded() - before, shown);
    }
}

// Files of several scans (progressive, and one scan a colour) claiming
// 4096 x 4096, crafted with every marker before their frame or their first
// scan, bare or followed by a few bytes (a restart or TEM marker carries
// nothing, most others a length): wherever libjpeg reads a picture from
// them, the budget counts no less than libjpeg works through to show it
// 64 pixels wide, and drawn past a small budget the file claiming more
// than one real picture costs decodes nothing.
TEST(PictureFile, EveryMarkerIsWalkedAsTheReaderWalksIt) {
    TBitmap grey;
    grey.SetPixelFormat(pf24bit);
    grey.SetSize(16, 16);
    const SIZE claimed{4096, 4096}, shown{64, 64};
    for (const JpegScans scans : {JpegScans::Progressive, JpegScans::ComponentByComponent}) {
        SCOPED_TRACE(scans == JpegScans::Progressive ? "progressive" : "a scan a colour");
        const std::string file = WithClaimedJpegSize(JpegInScans(&grey, scans), claimed.cx, claimed.cy);
        ASSERT_EQ(JpegPixelsWorked(file, shown.cx, shown.cy), std::uint64_t(claimed.cx) * claimed.cy);
        const std::size_t frame = std::min({file.find("\xFF\xC0"), file.find("\xFF\xC1"), file.find("\xFF\xC2")});
        const std::size_t scan = file.find("\xFF\xDA");
        ASSERT_NE(frame, std::string::npos);
        ASSERT_NE(scan, std::string::npos);
        std::string escaping;
        int read = 0;
        for (const std::size_t at : {std::size_t(2), frame, scan})
            for (unsigned marker = 0x01; marker < 0xFF; ++marker)
                for (const std::string& after : {std::string(), std::string("\x00\x04\x12\x34", 4)}) {
                    std::string crafted = file;
                    crafted.insert(at, "\xFF" + std::string(1, char(marker)) + after);
                    const std::uint64_t worked = JpegPixelsWorked(crafted, shown.cx, shown.cy);
                    read += worked > 0;
                    if (worked > PictureDecodeCost(crafted, claimed, shown))
                        escaping += " " + std::to_string(at) + ":" + std::to_string(marker) + "+" + std::to_string(after.size());
                }
        EXPECT_GT(read, 16) << "files libjpeg reads a picture from";
        EXPECT_EQ(escaping, "") << "(place:marker+bytes after it) counted below what libjpeg works through";
        // Claiming 8192 x 8192, more than any real picture costs, it is
        // refused past the budget whatever stands before its frame.
        for (const char* marker : {"\xFF\xD0", "\xFF\x01"}) {
            std::string crafted = WithClaimedJpegSize(file, 8192, 8192);
            crafted.insert(2, marker, 2);
            TStringStream bytes(crafted);
            TJPEGImage jpeg;
            jpeg.LoadFromStream(&bytes);
            TBitmap canvas;
            canvas.SetSize(shown.cx, shown.cy);
            const TPictureBudget budget(1 << 20);
            const std::uint64_t before = PicturePixelsDecoded();
            canvas.Canvas()->StretchDraw(TRect(0, 0, shown.cx, shown.cy), &jpeg);
            EXPECT_EQ(PicturePixelsDecoded() - before, 0u);
        }
    }
}

// A phone photo (4000x3000, blue on the left, green on the right) saved as
// a JPEG, a PNG and a BMP file.
struct PhotoFile {
    const char* kind;
    std::function<std::unique_ptr<TGraphic>()> make;
    std::uint64_t decodedAt100;  // the least it offers of 100x75 or more
    std::uint64_t decodedAt600;  // the least it offers of 600x450 or more
};

// The photo as a file of the kind `make` gives, written into `bytes`.
void WritePhotoFile(const std::function<std::unique_ptr<TGraphic>()>& make, TBitmap* photo, TMemoryStream& bytes) {
    std::unique_ptr<TGraphic> encoder = make();
    encoder->Assign(photo);
    encoder->SaveToStream(&bytes);
}

// A photo file is decoded at the size it is drawn and kept for the next
// drawing: loading reads only its header; drawn 100 pixels wide it is
// decoded at that size (a JPEG at the eighth of each side that covers it,
// a PNG reading every pixel, whatever size it is read at), drawn 600 wide
// at that size (a JPEG at the quarter that covers it, a PNG whole again),
// once; drawn again at that size or smaller, or its copy drawn, nothing is
// decoded; and what is drawn is the photo.
TEST(PictureFile, APhotoIsDecodedAtTheSizeItIsDrawnAndKeptForTheNextDrawing) {
    const std::unique_ptr<TBitmap> photo = TwoHalvesPhoto(4000, 3000, TColor(0x3366CC), TColor(0x99CC33));
    const std::vector<PhotoFile> files = {
        {"JPEG", [] { return std::unique_ptr<TGraphic>(TJPEGImage::Create()); }, 500u * 375, 1000u * 750},
        {"PNG", [] { return std::unique_ptr<TGraphic>(TPngImage::Create()); }, 4000u * 3000, 4000u * 3000},
        {"BMP", [] { return std::unique_ptr<TGraphic>(TBitmap::Create()); }, 100u * 75, 600u * 450},
    };
    const auto decoded = [](const std::function<void()>& work) {
        const std::uint64_t before = PicturePixelsDecoded();
        work();
        return PicturePixelsDecoded() - before;
    };
    for (const PhotoFile& file : files) {
        SCOPED_TRACE(file.kind);
        TMemoryStream bytes;
        WritePhotoFile(file.make, photo.get(), bytes);
        bytes.SetPosition(0);
        std::unique_ptr<TGraphic> picture = file.make();
        EXPECT_EQ(decoded([&] { picture->LoadFromStream(&bytes); }), 0u);
        EXPECT_EQ(picture->Width(), 4000);
        EXPECT_EQ(picture->Height(), 3000);
        TBitmap canvas;
        canvas.SetSize(600, 450);
        EXPECT_EQ(decoded([&] { canvas.Canvas()->StretchDraw(Rect(0, 0, 100, 75), picture.get()); }), file.decodedAt100);
        EXPECT_EQ(decoded([&] { canvas.Canvas()->StretchDraw(Rect(0, 0, 600, 450), picture.get()); }),
                  file.decodedAt600);
        EXPECT_EQ(decoded([&] { canvas.Canvas()->StretchDraw(Rect(0, 0, 600, 450), picture.get()); }), 0u);
        EXPECT_EQ(decoded([&] { canvas.Canvas()->StretchDraw(Rect(0, 0, 300, 225), picture.get()); }), 0u);
        TPicture copy;
        copy.SetGraphic(picture.get());
        EXPECT_EQ(decoded([&] { canvas.Canvas()->StretchDraw(Rect(0, 0, 600, 450), copy.Graphic()); }), 0u);
        for (const auto& [x, colour] : {std::pair{150, TColor(0x3366CC)}, {450, TColor(0x99CC33)}}) {
            const COLORREF got = ColorToRGB(canvas.Canvas()->Pixels(x, 225)), want = ColorToRGB(colour);
            EXPECT_NEAR(GetRValue(got), GetRValue(want), 12) << x;
            EXPECT_NEAR(GetGValue(got), GetGValue(want), 12) << x;
            EXPECT_NEAR(GetBValue(got), GetBValue(want), 12) << x;
        }
    }
}

// A picture drawn in turn at two shapes (a logo across a wide header and
// down a tall side band) is decoded for those shapes once, however often it
// is drawn: drawn ten times round costs what five times round cost.
TEST(PictureFile, APictureDrawnInTurnAtTwoShapesIsNotDecodedAgain) {
    const std::unique_ptr<TBitmap> photo = TwoHalvesPhoto(400, 300, TColor(0x3366CC), TColor(0x99CC33));
    const struct {
        const char* kind;
        std::function<std::unique_ptr<TGraphic>()> make;
    } files[] = {{"JPEG", [] { return std::unique_ptr<TGraphic>(TJPEGImage::Create()); }},
                 {"PNG", [] { return std::unique_ptr<TGraphic>(TPngImage::Create()); }},
                 {"BMP", [] { return std::unique_ptr<TGraphic>(TBitmap::Create()); }}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.kind);
        TMemoryStream bytes;
        WritePhotoFile(file.make, photo.get(), bytes);
        TBitmap canvas;
        canvas.SetSize(300, 200);
        // Each count from a picture of its own bytes (a byte more after its
        // end for each round): pictures of the same bytes share what is
        // kept of them.
        const auto roundsCost = [&](int rounds) {
            TStringStream own(std::string(static_cast<const char*>(bytes.Memory()), std::size_t(bytes.Size())) +
                              std::string(std::size_t(rounds), '\0'));
            std::unique_ptr<TGraphic> picture = file.make();
            picture->LoadFromStream(&own);
            const std::uint64_t before = PicturePixelsDecoded();
            for (int i = 0; i < rounds; ++i) {
                canvas.Canvas()->StretchDraw(Rect(0, 0, 280, 40), picture.get());
                canvas.Canvas()->StretchDraw(Rect(0, 0, 40, 190), picture.get());
            }
            return PicturePixelsDecoded() - before;
        };
        const std::uint64_t five = roundsCost(5);
        EXPECT_GT(five, 0u);
        EXPECT_EQ(roundsCost(10), five);
    }
}

// A bitmap made in memory (a program's, not read from a file) drawn smaller
// than itself is sampled once at the size drawn, within the budget, and
// drawn from that again, as its copy is; its pixels changed through its
// canvas or its scan lines are sampled anew and show, while the copy keeps
// showing its own. A BMP file with a transparent colour is read at the size
// it is drawn as well (it was read whole), once, and its transparent colour
// (its bottom-left pixel) lets the paper show.
TEST(ProgramBitmap, IsDrawnFromACopyAtTheSizeDrawnKeptUntilItsPixelsChange) {
    const TColor blue(0x3366CC), green(0x99CC33);
    const std::unique_ptr<TBitmap> made = TwoHalvesPhoto(2000, 1500, blue, green);
    TBitmap canvas;
    canvas.SetSize(200, 150);
    const auto drawn = [&canvas](TGraphic* picture) {
        const std::uint64_t before = PicturePixelsDecoded();
        const TPictureBudget budget(kLeastPictureBudget);
        canvas.Canvas()->StretchDraw(Rect(0, 0, 100, 75), picture);
        return PicturePixelsDecoded() - before;
    };
    const auto shows = [&canvas](TColor left, TColor right) {
        return canvas.Canvas()->Pixels(25, 37) == left && canvas.Canvas()->Pixels(75, 37) == right;
    };
    EXPECT_EQ(drawn(made.get()), 100u * 75);
    EXPECT_TRUE(shows(blue, green));
    EXPECT_EQ(drawn(made.get()), 0u);
    TPicture copy;
    copy.SetGraphic(made.get());
    EXPECT_EQ(drawn(copy.Graphic()), 0u);
    made->Canvas()->Brush()->SetColor(clRed);
    made->Canvas()->FillRect(Rect(0, 0, 1000, 1500));
    EXPECT_EQ(drawn(made.get()), 100u * 75);
    EXPECT_TRUE(shows(clRed, green));
    for (int y = 0; y < 1500; ++y) {
        auto* row = static_cast<std::uint8_t*>(made->ScanLine(y));
        for (int x = 1000; x < 2000; ++x) std::memcpy(row + 3 * x, "\xFF\x00\x00", 3);
    }
    EXPECT_EQ(drawn(made.get()), 100u * 75);
    EXPECT_TRUE(shows(clRed, clBlue));
    EXPECT_EQ(drawn(copy.Graphic()), 0u);
    EXPECT_TRUE(shows(blue, green));

    const std::unique_ptr<TBitmap> keyed = TwoHalvesPhoto(2000, 1500, clFuchsia, green);
    const std::unique_ptr<TGraphic> file = ReadBackAs([] { return static_cast<TGraphic*>(TBitmap::Create()); }, keyed.get());
    file->SetTransparent(true);
    canvas.Canvas()->Brush()->SetColor(clWhite);
    canvas.Canvas()->FillRect(Rect(0, 0, 200, 150));
    EXPECT_EQ(drawn(file.get()), 100u * 75);
    EXPECT_TRUE(shows(clWhite, green));
    EXPECT_EQ(drawn(file.get()), 0u);
}

// The memory the process's allocations hold.
std::uint64_t HeldBytes() {
    const struct mallinfo2 info = mallinfo2();
    return std::uint64_t(info.uordblks + info.hblkhd);
}

// What pictures keep decoded for drawing again is held once, as counted
// against their bound: a page of pictures drawn (a JPEG claiming 8192x8192
// decoded at an eighth of each side, a phone photo's BMP and PNG) holds no
// more than their count of kept bytes says (a bitmap of 24 bits held its
// pixels three times over, some 220 MB under a bound of 64 MB).
TEST(PictureFile, WhatPicturesKeepForDrawingAgainIsWhatTheyCount) {
    const std::unique_ptr<TBitmap> photo = TwoHalvesPhoto(512, 512, TColor(0x3366CC), TColor(0x99CC33));
    const struct {
        const char* kind;
        std::function<std::unique_ptr<TGraphic>()> make;
        std::function<void(TMemoryStream&)> write;
        int drawnAt;
    } files[] = {
        {"JPEG", [] { return std::unique_ptr<TGraphic>(TJPEGImage::Create()); },
         [](TMemoryStream& bytes) {
             const std::string claiming = WithClaimedJpegSize(SmallJpeg(), 8192, 8192);
             bytes.WriteBuffer(claiming.data(), Integer(claiming.size()));
         },
         1024},
        {"BMP", [] { return std::unique_ptr<TGraphic>(TBitmap::Create()); },
         [&](TMemoryStream& bytes) { WritePhotoFile([] { return std::unique_ptr<TGraphic>(TBitmap::Create()); }, photo.get(), bytes); },
         512},
        {"PNG", [] { return std::unique_ptr<TGraphic>(TPngImage::Create()); },
         [&](TMemoryStream& bytes) { WritePhotoFile([] { return std::unique_ptr<TGraphic>(TPngImage::Create()); }, photo.get(), bytes); },
         512},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.kind);
        TMemoryStream bytes;
        file.write(bytes);
        std::vector<std::unique_ptr<TGraphic>> pictures;
        // Eight photos, each its own file (a byte more after its end each):
        // pictures of the same bytes share what is kept of them.
        for (int i = 0; i < 8; ++i) {
            TStringStream own(std::string(static_cast<const char*>(bytes.Memory()), std::size_t(bytes.Size())) +
                              std::string(std::size_t(i), '\0'));
            pictures.push_back(file.make());
            pictures.back()->LoadFromStream(&own);
        }
        TBitmap canvas;
        canvas.SetSize(file.drawnAt, file.drawnAt);
        canvas.Canvas()->FillRect(Rect(0, 0, file.drawnAt, file.drawnAt));
        ForgetKeptPictures();
        const std::uint64_t heldBefore = HeldBytes(), keptBefore = KeptPictureBytes();
        for (const auto& picture : pictures) canvas.Canvas()->StretchDraw(Rect(0, 0, file.drawnAt, file.drawnAt), picture.get());
        const std::uint64_t held = HeldBytes() - heldBefore, kept = KeptPictureBytes() - keptBefore;
        EXPECT_GE(kept, 8u * file.drawnAt * file.drawnAt * 3);
        EXPECT_LE(held, kept + kept / 8) << "held " << held << " for " << kept << " counted";
    }
}

// A picture drawn at its own size in a box that shows a part of it (a
// photo not stretched in a small report object) shows exactly the pixels it
// shows drawn whole, and costs the part that shows: a JPEG decodes only that
// part, reading its rows down to it and no further, so it shows whole within
// a budget of what those rows hold (the others within one of their whole
// size); any picture drawn again there decodes nothing.
TEST(PictureFile, APictureClippedToAPartOfItDecodesThatPartAndShowsItsOwnPixels) {
    std::unique_ptr<TBitmap> photo(TBitmap::Create());
    photo->SetPixelFormat(pf24bit);
    photo->SetSize(1000, 800);
    for (int y = 0; y < 800; ++y) {
        auto* row = static_cast<std::uint8_t*>(photo->ScanLine(y));
        for (int x = 0; x < 1000; ++x)
            for (int c = 0; c < 3; ++c) row[3 * x + c] = std::uint8_t(x * (c + 1) + y * (3 - c) + (x * y >> 4));
    }
    const struct {
        const char* kind;
        std::function<std::unique_ptr<TGraphic>()> make;
        std::uint64_t mostDecoded, budget;
    } files[] = {{"JPEG", [] { return std::unique_ptr<TGraphic>(TJPEGImage::Create()); }, 200u * 120, 1000u * 160},
                 {"PNG", [] { return std::unique_ptr<TGraphic>(TPngImage::Create()); }, 1000u * 800, 1000u * 800},
                 {"BMP", [] { return std::unique_ptr<TGraphic>(TBitmap::Create()); }, 1000u * 800, 1000u * 800}};
    const TRect box(50, 40, 250, 160);
    for (const auto& file : files) {
        SCOPED_TRACE(file.kind);
        TMemoryStream bytes;
        WritePhotoFile(file.make, photo.get(), bytes);
        const auto loaded = [&] {
            bytes.SetPosition(0);
            std::unique_ptr<TGraphic> picture = file.make();
            picture->LoadFromStream(&bytes);
            return picture;
        };
        TBitmap whole;
        whole.SetSize(1000, 800);
        whole.Canvas()->StretchDraw(TRect(0, 0, 1000, 800), loaded().get());
        const std::unique_ptr<TGraphic> picture = loaded();
        TBitmap shown;
        shown.SetSize(300, 200);
        const auto drawnInBox = [&] {
            const TPictureBudget budget(file.budget);
            const std::uint64_t before = PicturePixelsDecoded();
            HDC dc = shown.Canvas()->Handle();
            const int saved = SaveDC(dc);
            IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
            shown.Canvas()->StretchDraw(TRect(0, 0, 1000, 800), picture.get());
            RestoreDC(dc, saved);
            return PicturePixelsDecoded() - before;
        };
        EXPECT_LE(drawnInBox(), file.mostDecoded);
        EXPECT_EQ(drawnInBox(), 0u);
        int differing = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                differing += shown.Canvas()->Pixels(x, y) != whole.Canvas()->Pixels(x, y);
        EXPECT_EQ(differing, 0);
    }
}

// A logo drawn at its own size where only a part of it shows shows that
// part as it shows drawn whole: a PNG's clear parts let what lies under
// them through, and a BMP of a palette keeps its colours (the shop's red,
// which no standard palette holds). The files are written by Python, as
// other programs write them.
TEST(PictureFile, APartOfALogoKeepsItsClearPartsAndItsColours) {
    TempDir dir;
    WriteClearLogoPng(dir.path(), dir.file("logo.png"));
    PythonOutput(dir.file("write-bmp.py"), R"(
import struct, sys
w, h = 40, 20
rows = b''
for y in range(h - 1, -1, -1):
    if 5 <= y < 15:
        rows += bytes([10, 0, 20, 1, 10, 0])
    else:
        rows += bytes([40, 0])
    rows += b'\x00\x00'
rows += b'\x00\x01'
palette = bytes([255, 255, 255, 0, 32, 32, 208, 0])
info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 1, len(rows), 2835, 2835, 2, 0)
start = 14 + len(info) + len(palette)
open(sys.argv[1], 'wb').write(b'BM' + struct.pack('<IHHI', start + len(rows), 0, 0, start) + info + palette + rows)
)", "'" + dir.file("logo.bmp") + "'");
    const struct {
        const char* name;
        TColor corner, middle;  // drawn whole on silver
    } files[] = {{"logo.png", clSilver, TColor(0x0000FF)}, {"logo.bmp", clWhite, TColor(0x2020D0)}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        TPicture picture;
        picture.LoadFromFile(dir.file(file.name));
        const TRect box(5, 3, 30, 15);
        const auto drawn = [&](bool inBox) {
            auto sheet = std::make_unique<TBitmap>();
            sheet->SetSize(60, 40);
            sheet->Canvas()->Brush()->SetColor(clSilver);
            sheet->Canvas()->FillRect(TRect(0, 0, 60, 40));
            HDC dc = sheet->Canvas()->Handle();
            const int saved = SaveDC(dc);
            if (inBox) IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
            sheet->Canvas()->StretchDraw(TRect(0, 0, 40, 20), picture.Graphic());
            RestoreDC(dc, saved);
            return sheet;
        };
        const std::unique_ptr<TBitmap> whole = drawn(false), part = drawn(true);
        ASSERT_EQ(ColorToRGB(whole->Canvas()->Pixels(6, 4)), ColorToRGB(file.corner));
        ASSERT_EQ(ColorToRGB(whole->Canvas()->Pixels(20, 10)), ColorToRGB(file.middle));
        int differing = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                differing += part->Canvas()->Pixels(x, y) != whole->Canvas()->Pixels(x, y);
        EXPECT_EQ(differing, 0);
    }
}

TEST(Bitmap, SizesPastTheLimitFailAsOutOfResources) {
    TBitmap bitmap;
    bitmap.SetSize(10, 20);
    for (const auto& [width, height] : {std::pair{70000, 1}, {1, 70000}, {10000, 10000}}) {
        EXPECT_THROW(bitmap.SetSize(width, height), EOutOfResources) << width << "x" << height;
        EXPECT_EQ(bitmap.Width(), 10);
        EXPECT_EQ(bitmap.Height(), 20);
    }
    BITMAPINFO info{};
    info.bmiHeader.biWidth = 43690;
    info.bmiHeader.biHeight = -32769;
    info.bmiHeader.biBitCount = 24;
    void* bits = &info;
    SetLastError(0);
    EXPECT_EQ(CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, 0, 0), HBITMAP(0));
    EXPECT_EQ(bits, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(CreateBitmap(1 << 16, 1 << 16, 1, 32, nullptr), HBITMAP(0));
    EXPECT_EQ(DibRowBytes(0x7FFFFFFF, 32), std::int64_t(0x7FFFFFFF) * 4) << "no 32-bit wrap";
}

// A BMP file of 4 palette entries (black, red, green, blue) whose pixels
// are run-length encoded: `bits` 8 (BI_RLE8) or 4 (BI_RLE4).
std::string RleBmp(int bits, int width, int height, const std::vector<unsigned char>& pixels) {
    const auto put32 = [](std::string& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += char(v >> (8 * i) & 0xFF);
    };
    std::string out = "BM";
    put32(out, std::uint32_t(14 + 40 + 16 + pixels.size()));
    put32(out, 0);
    put32(out, 14 + 40 + 16);
    put32(out, 40);
    put32(out, std::uint32_t(width));
    put32(out, std::uint32_t(height));
    out += std::string("\x01\0", 2);
    out += char(bits);
    out += '\0';
    put32(out, bits == 8 ? BI_RLE8 : BI_RLE4);
    put32(out, std::uint32_t(pixels.size()));
    for (int i = 0; i < 2; ++i) put32(out, 3780);
    put32(out, 4);
    put32(out, 0);
    out += std::string("\0\0\0\0" "\0\0\xFF\0" "\0\xFF\0\0" "\xFF\0\0\0", 16);
    return out + std::string(pixels.begin(), pixels.end());
}

// Runs, literal pixels (padded to a word), a move, and the ends of a line
// and of the bitmap, in both depths: the rows read as drawn, a pixel moved
// over keeps the first palette entry; read to be shown at 2 x 2, each
// shown pixel is the one a stretch takes.
TEST(Bitmap, RunLengthEncodedBmpFilesRead) {
    const TColor k = clBlack, r = clRed, g = clLime, b = clBlue;
    const struct {
        const char* name;
        std::string file;
        std::vector<std::vector<TColor>> rows;  // top row first
    } cases[] = {
        {"RLE8",
         RleBmp(8, 4, 3, {4, 1, 0, 0,  0, 3, 2, 3, 2, 0, 1, 3, 0, 0,  0, 2, 2, 0, 2, 2, 0, 1}),
         {{k, k, g, g}, {g, b, g, b}, {r, r, r, r}}},
        {"RLE4", RleBmp(4, 4, 2, {4, 0x12, 0, 0,  0, 4, 0x30, 0x13, 0, 1}), {{b, k, r, b}, {r, g, r, g}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap bitmap;
        TStringStream file(c.file);
        ASSERT_NO_THROW(bitmap.LoadFromStream(&file));
        ASSERT_EQ(bitmap.Height(), int(c.rows.size()));
        ASSERT_EQ(bitmap.Width(), 4);
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(ColorToRGB(bitmap.Canvas()->Pixels(x, y)), ColorToRGB(c.rows[std::size_t(y)][std::size_t(x)]))
                    << x << "," << y;
        TBitmap small;
        small.SetHandle(ReadBmp(c.file.data(), c.file.size(), SIZE{2, 2}));
        ASSERT_EQ(small.Width(), 2);
        ASSERT_EQ(small.Height(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(ColorToRGB(small.Canvas()->Pixels(x, y)),
                          ColorToRGB(c.rows[std::size_t(y * bitmap.Height() / 2)][std::size_t(x * 4 / 2)]))
                    << "shown " << x << "," << y;
    }
}

// A part of a BMP read alone (a corner of a page drawn larger than its
// window), at its own size, uncompressed at 24 and 4 bits a pixel or run-
// length encoded: its pixels are the picture's under it.
TEST(Bitmap, APartOfABmpFileIsReadAlone) {
    const TColor k = clBlack, r = clRed, g = clLime, b = clBlue;
    const std::vector<std::vector<TColor>> rows = {{k, k, g, g}, {g, b, g, b}, {r, r, r, r}};
    TBitmap drawn;
    drawn.SetPixelFormat(pf24bit);
    drawn.SetSize(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) drawn.Canvas()->SetPixels(x, y, rows[std::size_t(y)][std::size_t(x)]);
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"24 bits", WriteBmp(drawn.Handle(), 24)},
        {"4 bits", WriteBmp(drawn.Handle(), 4)},
        {"RLE8", RleBmp(8, 4, 3, {4, 1, 0, 0,  0, 3, 2, 3, 2, 0, 1, 3, 0, 0,  0, 2, 2, 0, 2, 2, 0, 1})},
    };
    for (const auto& c : cases) {
        for (const RECT part : {RECT{1, 1, 3, 3}, RECT{2, 0, 4, 2}, RECT{0, 2, 3, 3}}) {
            SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(part.left) + "," + std::to_string(part.top));
            TBitmap cut;
            cut.SetHandle(ReadBmp(c.file.data(), c.file.size(), SIZE{}, part));
            ASSERT_EQ(cut.Width(), part.right - part.left);
            ASSERT_EQ(cut.Height(), part.bottom - part.top);
            for (int y = 0; y < cut.Height(); ++y)
                for (int x = 0; x < cut.Width(); ++x)
                    EXPECT_EQ(ColorToRGB(cut.Canvas()->Pixels(x, y)),
                              ColorToRGB(rows[std::size_t(part.top + y)][std::size_t(part.left + x)]))
                        << x << "," << y;
        }
    }
}

// Every run, literal and move is held to its row, the bitmap and the
// bytes there are: a file that breaks one is refused whole.
TEST(Bitmap, RunLengthEncodedBmpFilesThatLeaveTheirRowsOrBytesAreRefused) {
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"run past the row", RleBmp(8, 4, 3, {5, 1, 0, 1})},
        {"literal past the row", RleBmp(8, 4, 3, {0, 5, 1, 1, 1, 1, 1, 0, 0, 1})},
        {"literal past the bytes", RleBmp(8, 4, 3, {0, 4, 1, 2})},
        {"move past the row", RleBmp(8, 4, 3, {0, 2, 5, 0, 0, 1})},
        {"move past the bitmap", RleBmp(8, 4, 3, {0, 2, 0, 4, 0, 1})},
        {"move cut short", RleBmp(8, 4, 3, {0, 2, 1})},
        {"run past the last row", RleBmp(8, 4, 3, {0, 0, 0, 0, 0, 0, 1, 1, 0, 1})},
        {"nibble run past the row", RleBmp(4, 4, 2, {5, 0x12, 0, 1})},
        {"cut before the bitmap ends", RleBmp(8, 4, 3, {4, 1, 0, 0})},
        {"top-down", [] {
             std::string file = RleBmp(8, 4, 3, {4, 1, 0, 1});
             file.replace(22, 4, std::string("\xFD\xFF\xFF\xFF", 4));
             return file;
         }()},
        {"eight-bit runs in a four-bit bitmap", [] {
             std::string file = RleBmp(8, 4, 3, {4, 1, 0, 1});
             file[28] = 4;
             return file;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap bitmap;
        TStringStream file(c.file);
        EXPECT_THROW(bitmap.LoadFromStream(&file), EInvalidGraphic);
        EXPECT_EQ(ReadBmp(c.file.data(), c.file.size()), HBITMAP(0));
    }
}

TEST(Bitmap, BmpAndIconHeadersThatWouldReadPastTheFileAreRefused) {
    // A header size of 0xFFFFFFFF once passed a bounds check wrapped in 32 bits.
    const char raw[] = "BM" "\0\0\0\0\0\0\0\0\0\0\0\0" "\xFF\xFF\xFF\xFF" "\x01\0\0\0" "\x01\0\0\0";
    const std::string bmp(raw, sizeof raw - 1);
    ASSERT_EQ(bmp.size(), 26u);
    EXPECT_EQ(ReadBmp(bmp.data(), bmp.size()), HBITMAP(0));
    // An icon whose width makes its row size wrap.
    std::string image(40, '\0');
    const unsigned char header[] = {40, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0x7F, 4, 0, 0, 0, 1, 0, 32, 0};
    image.replace(0, sizeof header, reinterpret_cast<const char*>(header), sizeof header);
    image += std::string(64, '\0');
    std::string ico("\0\0\1\0\1\0", 6);
    const unsigned char entry[] = {0, 0, 0, 0, 1, 0, 32, 0, std::uint8_t(image.size()), 0, 0, 0, 22, 0, 0, 0};
    ico.append(reinterpret_cast<const char*>(entry), sizeof entry);
    ico += image;
    HBITMAP color = 0, mask = 0;
    EXPECT_FALSE(ReadIco(ico.data(), ico.size(), &color, &mask));
    EXPECT_EQ(color, HBITMAP(0));
}

TEST(Picture, SavingReplacesTheFileWhole) {
    TempDir dir;
    const std::string name = dir.file("picture.bmp"), link = dir.file("old.bmp");
    std::ofstream(name, std::ios::binary) << "old contents";
    std::filesystem::create_hard_link(name, link);
    TBitmap bitmap;
    bitmap.SetSize(3, 2);
    bitmap.SaveToFile(name);
    TBitmap loaded;
    loaded.LoadFromFile(name);
    EXPECT_EQ(loaded.Width(), 3);
    std::string old;
    std::getline(std::ifstream(link, std::ios::binary), old);
    EXPECT_EQ(old, "old contents") << "the bitmap was written into the old file";
}

TEST(Picture, LoadsFilesByExtension) {
    TempDir dir;
    TBitmap bitmap;
    bitmap.SetSize(5, 4);
    bitmap.Canvas()->Brush()->SetColor(clRed);
    bitmap.Canvas()->FillRect(Rect(0, 0, 5, 4));
    bitmap.SaveToFile(dir.file("a.bmp"));
    TJPEGImage jpeg;
    jpeg.Assign(&bitmap);
    jpeg.SaveToFile(dir.file("b.JPG"));
    TPngImage png;
    png.Assign(&bitmap);
    png.SaveToFile(dir.file("c.png"));
    ICONINFO info;
    info.hbmColor = bitmap.Handle();
    info.hbmMask = CreateBitmap(5, 4, 1, 1, nullptr);
    TIcon icon;
    icon.SetHandle(CreateIconIndirect(&info));
    DeleteObject(info.hbmMask);
    icon.SaveToFile(dir.file("d.ico"));

    TPicture picture;
    struct Case {
        const char* file;
        TClass cls;
    } cases[] = {{"a.bmp", TBitmap::StaticClass()},
                 {"b.JPG", TJPEGImage::StaticClass()},
                 {"c.png", TPngImage::StaticClass()},
                 {"d.ico", TIcon::StaticClass()}};
    for (const Case& c : cases) {
        picture.LoadFromFile(dir.file(c.file));
        ASSERT_NE(picture.Graphic(), nullptr);
        EXPECT_EQ(picture.Graphic()->ClassType(), c.cls) << c.file;
        EXPECT_EQ(picture.Width(), 5) << c.file;
        EXPECT_EQ(picture.Height(), 4) << c.file;
        TBitmap drawn;
        drawn.SetSize(5, 4);
        drawn.Canvas()->Draw(0, 0, picture.Graphic());
        COLORREF p = ColorToRGB(drawn.Canvas()->Pixels(2, 2));
        EXPECT_GT(GetRValue(p), 240) << c.file;
        EXPECT_LT(GetGValue(p), 16) << c.file;
    }
    std::ofstream(dir.file("e.xyz")) << "x";
    try {
        picture.LoadFromFile(dir.file("e.xyz"));
        FAIL() << "no error";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Unknown picture file extension (.xyz)");
    }
    EXPECT_EQ(picture.Bitmap()->ClassType(), TBitmap::StaticClass());
}

// A component with a picture, as forms hold images.
class TTestImage : public TComponent {
    SERVIORA_CLASS(TTestImage, TComponent)
    SERVIORA_PUBLISHED
public:
    explicit TTestImage(TComponent* owner) : TComponent(owner), picture_(std::make_unique<TPicture>()) {}
    TPicture* Picture() const { return picture_.get(); }
    void SetPicture(TPicture* v) { picture_->Assign(v); }

private:
    std::unique_ptr<TPicture> picture_;
};
void TTestImage::Published(TPublished<TTestImage>& p) { p.Property("Picture", &TTestImage::Picture, &TTestImage::SetPicture); }
SERVIORA_REGISTER_CLASS(TTestImage);

TEST(Picture, RoundTripsThroughAFormDescription) {
    for (TGraphicClass cls : {TBitmap::StaticClass(), TJPEGImage::StaticClass()}) {
        TTestImage image(nullptr);
        image.SetName("Image1");
        TBitmap bitmap;
        bitmap.SetSize(6, 5);
        bitmap.Canvas()->Brush()->SetColor(clNavy);
        bitmap.Canvas()->FillRect(Rect(0, 0, 6, 5));
        std::unique_ptr<TGraphic> graphic(cls->Create());
        graphic->Assign(&bitmap);
        image.Picture()->SetGraphic(graphic.get());
        std::string text = ComponentToText(&image);
        EXPECT_NE(text.find("Picture.Data = {"), std::string::npos) << text;
        std::unique_ptr<TComponent> back(ReadComponentFromString(text, nullptr));
        auto* copy = dynamic_cast<TTestImage*>(back.get());
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy->Picture()->Graphic(), nullptr);
        EXPECT_EQ(copy->Picture()->Graphic()->ClassType(), cls);
        EXPECT_EQ(copy->Picture()->Width(), 6);
        EXPECT_EQ(ComponentToText(copy), text);
    }
}

// A button with a glyph and a form-like component with an icon.
class TTestGlyphs : public TComponent {
    SERVIORA_CLASS(TTestGlyphs, TComponent)
    SERVIORA_PUBLISHED
public:
    explicit TTestGlyphs(TComponent* owner)
        : TComponent(owner),
          glyph_(std::make_unique<TBitmap>()),
          icon_(std::make_unique<TIcon>()),
          font_(std::make_unique<TFont>()) {}
    TFont* Font() const { return font_.get(); }
    void SetFont(TFont* v) { font_->Assign(v); }
    TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(TBitmap* v) { glyph_->Assign(v); }
    TIcon* Icon() const { return icon_.get(); }
    void SetIcon(TIcon* v) { icon_->Assign(v); }

private:
    std::unique_ptr<TBitmap> glyph_;
    std::unique_ptr<TIcon> icon_;
    std::unique_ptr<TFont> font_;
};
void TTestGlyphs::Published(TPublished<TTestGlyphs>& p) {
    p.Property("Glyph", &TTestGlyphs::Glyph, &TTestGlyphs::SetGlyph);
    p.Property("Icon", &TTestGlyphs::Icon, &TTestGlyphs::SetIcon);
    p.Property("Font", &TTestGlyphs::Font, &TTestGlyphs::SetFont);
}
SERVIORA_REGISTER_CLASS(TTestGlyphs);

TEST(Picture, GlyphsAndIconsRoundTripThroughAFormDescription) {
    TTestGlyphs glyphs(nullptr);
    glyphs.SetName("SpeedButton1");
    glyphs.Glyph()->SetPixelFormat(pf4bit);
    glyphs.Glyph()->SetSize(3, 2);
    glyphs.Glyph()->Canvas()->SetPixels(1, 1, clRed);
    TBitmap mask;
    mask.SetPixelFormat(pf1bit);
    mask.SetSize(3, 2);
    ICONINFO info;
    info.hbmColor = glyphs.Glyph()->Handle();
    info.hbmMask = mask.Handle();
    glyphs.Icon()->SetHandle(CreateIconIndirect(&info));
    glyphs.Font()->SetName("宋体");
    glyphs.Font()->SetCharset(GB2312_CHARSET);
    glyphs.Font()->SetColor(clBtnText);
    glyphs.Font()->SetSize(9);
    std::string text = ComponentToText(&glyphs);
    EXPECT_NE(text.find("Font.Charset = GB2312_CHARSET"), std::string::npos) << text;
    EXPECT_NE(text.find("Font.Color = clBtnText"), std::string::npos) << text;
    EXPECT_NE(text.find("Font.Height = -12"), std::string::npos) << text;
    EXPECT_EQ(text.find("Font.Size"), std::string::npos) << text;
    EXPECT_NE(text.find("Glyph.Data = {"), std::string::npos) << text;
    EXPECT_NE(text.find("Icon.Data = {"), std::string::npos) << text;
    std::unique_ptr<TComponent> back(ReadComponentFromString(text, nullptr));
    auto* copy = dynamic_cast<TTestGlyphs*>(back.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Glyph()->PixelFormat(), pf4bit);
    EXPECT_EQ(copy->Glyph()->Canvas()->Pixels(1, 1), clRed);
    EXPECT_EQ(copy->Icon()->Width(), 3);
    EXPECT_EQ(copy->Font()->Name(), "宋体");
    EXPECT_EQ(copy->Font()->Size(), 9);
    EXPECT_EQ(ComponentToText(copy), text);
    // An empty glyph writes nothing.
    TTestGlyphs empty(nullptr);
    empty.SetName("Empty");
    EXPECT_EQ(ComponentToText(&empty).find("Data"), std::string::npos);
}

// A PNG of 16 bits a channel, blue and half clear all over, drawn at a
// quarter and at half its size over white paper: the paper shows through
// it as much at each (read at a quarter, a third of its opacity was lost).
TEST(PictureFile, APngOfSixteenBitsAChannelKeepsItsOpacityDrawnSmall) {
    const std::string pixel("\x00\x00\x00\x00\xFF\xFF\x80\x00", 8);
    TStringStream file(crafted::PngOf(64, 64, 16, 6, [&](std::uint32_t) {
        std::string row;
        for (int x = 0; x < 64; ++x) row += pixel;
        return row;
    }));
    TPngImage png;
    png.LoadFromStream(&file);
    for (const int side : {16, 32}) {
        TBitmap paper;
        paper.SetSize(side, side);
        paper.Canvas()->Brush()->SetColor(clWhite);
        paper.Canvas()->FillRect(Rect(0, 0, side, side));
        paper.Canvas()->StretchDraw(Rect(0, 0, side, side), &png);
        const COLORREF got = ColorToRGB(paper.Canvas()->Pixels(side / 2, side / 2));
        EXPECT_NEAR(GetRValue(got), 127, 3) << side;
        EXPECT_NEAR(GetGValue(got), 127, 3) << side;
        EXPECT_EQ(GetBValue(got), 255) << side;
    }
}

// PNG files that make some of their colours clear, drawn at a quarter of
// their size over white paper, show as much of the paper as they let
// through, pixel for pixel: a signature scanned in black and white with
// its paper made clear (a black line every fourth row: a quarter grey
// where drawn small) and a logo of a palette whose one colour is half
// clear. The image library shrank them in their own colours, so the
// signature showed as a black box and the logo's opacity came out all or
// nothing, in dots.
TEST(PictureFile, APngWhoseColoursAreMadeClearKeepsWhatItLetsThroughDrawnSmall) {
    using crafted::WithPngChunk;
    struct Case {
        const char* name;
        std::string file;
        COLORREF shown;
    };
    const Case cases[] = {
        {"signature",
         WithPngChunk(crafted::PngOf(64, 64, 1, 0, [](std::uint32_t y) { return std::string(8, y % 4 ? '\xFF' : '\0'); }),
                      "tRNS", std::string("\0\1", 2)),
         RGB(191, 191, 191)},
        {"logo",
         WithPngChunk(WithPngChunk(crafted::PngOf(64, 64, 8, 3, [](std::uint32_t) { return std::string(64, '\0'); }),
                                   "tRNS", "\x80"),
                      "PLTE", std::string("\0\0\xFF", 3)),
         RGB(127, 127, 255)},
    };
    constexpr int kSide = 16;
    for (const Case& c : cases) {
        TStringStream file(c.file);
        TPngImage png;
        png.LoadFromStream(&file);
        TBitmap paper;
        paper.SetSize(kSide, kSide);
        paper.Canvas()->Brush()->SetColor(clWhite);
        paper.Canvas()->FillRect(Rect(0, 0, kSide, kSide));
        paper.Canvas()->StretchDraw(Rect(0, 0, kSide, kSide), &png);
        int wrong = 0;
        COLORREF first = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const COLORREF got = ColorToRGB(paper.Canvas()->Pixels(x, y));
                const bool near = std::abs(GetRValue(got) - GetRValue(c.shown)) <= 3 &&
                                  std::abs(GetGValue(got) - GetGValue(c.shown)) <= 3 &&
                                  std::abs(GetBValue(got) - GetBValue(c.shown)) <= 3;
                if (!near && wrong++ == 0) first = got;
            }
        EXPECT_EQ(wrong, 0) << c.name << ": the first wrong pixel " << std::hex << first;
    }
}

// A paper scanned in black and white at 600 dpi, kept as a BMP, drawn at
// a sixth of its size (as the preview shows it at 100 %): its rule one
// pixel high and its stroke one pixel wide still show along their length,
// whichever of its two colours is black. Only every sixth row and column
// was read, so both were lost.
TEST(PictureFile, ABlackAndWhiteBmpScanKeepsItsThinLinesDrawnSmall) {
    constexpr int kSide = 600, kShown = 100, kRule = 301, kStroke = 451;
    for (const bool blackFirst : {true, false}) {
        std::string file = "BM";
        const std::uint32_t rowBytes = (kSide + 31) / 32 * 4, offset = 14 + 40 + 8;
        crafted::Put32(file, offset + rowBytes * kSide);
        crafted::Put32(file, 0);
        crafted::Put32(file, offset);
        for (const std::uint32_t field : {40u, std::uint32_t(kSide), std::uint32_t(kSide)}) crafted::Put32(file, field);
        crafted::Put16(file, 1);
        crafted::Put16(file, 1);
        for (int i = 0; i < 6; ++i) crafted::Put32(file, 0);
        const std::string blackEntry("\0\0\0\0", 4), whiteEntry("\xFF\xFF\xFF\0", 4);
        file += blackFirst ? blackEntry + whiteEntry : whiteEntry + blackEntry;
        const int blackBit = blackFirst ? 0 : 1;
        for (int y = kSide - 1; y >= 0; --y) {
            std::string row(rowBytes, char(blackBit ? 0 : 0xFF));
            for (int x = 0; x < kSide; ++x)
                if (y == kRule || x == kStroke) row[std::size_t(x / 8)] ^= char(0x80 >> (x % 8));
            file += row;
        }
        TStringStream stream(file);
        TBitmap scan;
        scan.LoadFromStream(&stream);
        TBitmap paper;
        paper.SetSize(kShown, kShown);
        paper.Canvas()->StretchDraw(Rect(0, 0, kShown, kShown), &scan);
        int rule = 0, stroke = 0, black = 0;
        for (int i = 0; i < kShown; ++i) {
            rule += paper.Canvas()->Pixels(i, kRule * kShown / kSide) == clBlack;
            stroke += paper.Canvas()->Pixels(kStroke * kShown / kSide, i) == clBlack;
            for (int j = 0; j < kShown; ++j) black += paper.Canvas()->Pixels(i, j) == clBlack;
        }
        EXPECT_EQ(rule, kShown) << "black first: " << blackFirst;
        EXPECT_EQ(stroke, kShown) << "black first: " << blackFirst;
        EXPECT_EQ(black, 2 * kShown - 1) << "black first: " << blackFirst << ": the paper stays white";
    }
}

// The pictures kept for drawing again make room for another only from
// those no drawing shows any more, drawn longest ago, and let go of none
// for nothing: a page's photos still shown while the next page's scan is
// drawn (one that cannot be kept beside them) stay kept, so turning back
// to the page decodes none of them again. The store let go of every
// picture, shown or not, freeing no room, and then kept nothing.
TEST(KeptPictureStore, MakesRoomOnlyFromPicturesNoDrawingShows) {
    ForgetKeptPictures();
    const auto picture = [](int side) {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetPixelFormat(pf32bit);
        bitmap->SetSize(side, side);
        return bitmap;
    };
    const auto key = [](std::size_t n) { return KeptPictures::Key{n, 1000 + n, RECT{}}; };
    const auto kept = [&](std::size_t n) { return bool(KeptPictures::Store().Find(key(n)).bitmap); };
    KeptPictures& store = KeptPictures::Store();
    const int big = int(std::sqrt(double(kKeptPictureBytes) * 0.6 / 4));  // 60 % of the room
    const int small = int(std::sqrt(double(kKeptPictureBytes) * 0.05 / 4));
    auto photo = picture(big), thumbnail = picture(small), scan = picture(big);
    std::shared_ptr<TBitmap> shown = store.Keep(key(1), photo, SIZE{big, big});
    ASSERT_TRUE(shown);
    ASSERT_TRUE(store.Keep(key(2), thumbnail, SIZE{small, small}));  // no drawing holds it
    EXPECT_FALSE(store.Keep(key(3), scan, SIZE{big, big})) << "no room beside the photo shown";
    EXPECT_TRUE(scan) << "left to its drawer";
    EXPECT_TRUE(kept(1)) << "the photo shown";
    EXPECT_TRUE(kept(2)) << "the thumbnail, whose room would not have been enough";
    shown.reset();  // its page turned away from
    EXPECT_TRUE(kept(1)) << "found again on turning back";
    // Now the photo's room is free to take.
    EXPECT_TRUE(store.Keep(key(3), scan, SIZE{big, big}));
    EXPECT_TRUE(kept(3));
    ForgetKeptPictures();
}

TEST(Icon, DrawsThroughItsMask) {
    TBitmap color, mask;
    color.SetSize(4, 4);
    color.Canvas()->Brush()->SetColor(clRed);
    color.Canvas()->FillRect(Rect(0, 0, 4, 4));
    mask.SetMonochrome(true);
    mask.SetSize(4, 4);
    mask.Canvas()->Brush()->SetColor(clBlack);
    mask.Canvas()->FillRect(Rect(0, 0, 4, 4));
    mask.Canvas()->SetPixels(0, 0, clWhite);  // transparent corner
    // The colour image is black where the icon is transparent.
    color.Canvas()->SetPixels(0, 0, clBlack);
    ICONINFO info;
    info.hbmColor = color.Handle();
    info.hbmMask = mask.Handle();
    TIcon icon;
    icon.SetHandle(CreateIconIndirect(&info));
    TBitmap dest;
    dest.SetSize(4, 4);
    dest.Canvas()->Brush()->SetColor(clLime);
    dest.Canvas()->FillRect(Rect(0, 0, 4, 4));
    dest.Canvas()->Draw(0, 0, &icon);
    EXPECT_EQ(dest.Canvas()->Pixels(0, 0), clLime);
    EXPECT_EQ(dest.Canvas()->Pixels(2, 2), clRed);
    TMemoryStream stream;
    icon.SaveToStream(&stream);
    stream.SetPosition(0);
    TIcon loaded;
    loaded.LoadFromStream(&stream);
    EXPECT_EQ(loaded.Width(), 4);
    dest.Canvas()->FillRect(Rect(0, 0, 4, 4));
    dest.Canvas()->Draw(0, 0, &loaded);
    EXPECT_EQ(dest.Canvas()->Pixels(0, 0), clLime);
    EXPECT_EQ(dest.Canvas()->Pixels(3, 3), clRed);
}

// A bitmap or an icon given the handle it already holds keeps it alive:
// the picture still draws.
TEST(Icon, ABitmapOrIconGivenItsOwnHandleKeepsIt) {
    TBitmap color;
    color.SetSize(4, 4);
    color.Canvas()->Brush()->SetColor(clRed);
    color.Canvas()->FillRect(Rect(0, 0, 4, 4));
    TBitmap mask;
    mask.SetMonochrome(true);
    mask.SetSize(4, 4);
    mask.Canvas()->Brush()->SetColor(clBlack);
    mask.Canvas()->FillRect(Rect(0, 0, 4, 4));
    ICONINFO info;
    info.hbmColor = color.Handle();
    info.hbmMask = mask.Handle();
    TIcon icon;
    icon.SetHandle(CreateIconIndirect(&info));
    color.SetHandle(color.Handle());
    icon.SetHandle(icon.Handle());
    EXPECT_EQ(GetObjectType(color.Handle()), DWORD(OBJ_BITMAP));
    ICONINFO kept;
    EXPECT_TRUE(GetIconInfo(icon.Handle(), &kept));
    if (kept.hbmColor) DeleteObject(kept.hbmColor);
    if (kept.hbmMask) DeleteObject(kept.hbmMask);
    for (TGraphic* picture : std::initializer_list<TGraphic*>{&color, &icon}) {
        TBitmap dest;
        dest.SetSize(4, 4);
        dest.Canvas()->Brush()->SetColor(clLime);
        dest.Canvas()->FillRect(Rect(0, 0, 4, 4));
        dest.Canvas()->Draw(0, 0, picture);
        EXPECT_EQ(dest.Canvas()->Pixels(2, 2), clRed);
    }
}

// The clipboard takes a copy of a bitmap; loading copies it back and
// leaves the clipboard's bitmap alone. Other formats and graphics refuse.
TEST(Bitmap, ClipboardFormatCopiesTheBitmap) {
    TBitmap source;
    source.SetSize(5, 4);
    source.Canvas()->SetPixels(1, 1, clRed);
    Word format = 0;
    THandle data = 0;
    HPALETTE palette = 7;
    source.SaveToClipboardFormat(format, data, palette);
    EXPECT_EQ(format, CF_BITMAP);
    EXPECT_NE(data, 0u);
    EXPECT_NE(data, THandle(source.Handle()));
    EXPECT_EQ(palette, 0u);
    TBitmap copy;
    copy.LoadFromClipboardFormat(format, data, palette);
    EXPECT_EQ(copy.Width(), 5);
    EXPECT_EQ(copy.Canvas()->Pixels(1, 1), clRed);
    TPicture picture;
    EXPECT_TRUE(TPicture::SupportsClipboardFormat(CF_BITMAP));
    EXPECT_FALSE(TPicture::SupportsClipboardFormat(CF_TEXT));
    picture.LoadFromClipboardFormat(format, data, palette);
    EXPECT_EQ(picture.Height(), 4);
    DeleteObject(data);
    EXPECT_THROW(picture.LoadFromClipboardFormat(CF_TEXT, 1, 0), EInvalidGraphic);
    TIcon icon;
    EXPECT_THROW(icon.SaveToClipboardFormat(format, data, palette), EInvalidGraphic);
    EXPECT_FALSE(picture.PictureAdapter());
    EXPECT_TRUE(picture.Metafile()->Empty());
}

}  // namespace
