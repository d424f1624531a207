/*
 * Loads small pictures from raw bytes through TGPImage, TGDIPPicture, TBavImage and THTMLPicture,
 * then checks the detected formats, the reported sizes and the pixels drawn onto white bitmaps.
 * Sample and SampleBytes make one 5 x 3 lime image with a red corner, encoded as PNG or as the
 * bitmap's own stream. White supplies drawing targets that the caller owns. MetafileBytes records
 * a two-colour picture on a metafile canvas and returns it both as the saved stream and as
 * enhanced-metafile bits.
 */
#include "stringgrid/html/GDIPicture.h"

#include <gtest/gtest.h>

#include "gif_builder.h"
#include "platform/rtl/streams.h"
#include "platform/ui/colors.h"
#include "platform/ui/graphics.h"
#include "platform/gdi/imagecodecs.h"
#include "stringgrid/html/BavGDIP.h"
#include "stringgrid/html/BavImage.h"
#include "stringgrid/html/PictureContainer.h"
#include "platform/gdi/wingdi_emf.h"
#include "platform/ui/metafile.h"

namespace {

// A 5 x 3 picture, green with a red top-left pixel, as PNG and BMP bytes.
TBitmap* Sample() {
    // The bitmap is returned raw, and the caller takes ownership, as SampleBytes does with
    // unique_ptr.
    auto* bitmap = new TBitmap;
    bitmap->SetSize(5, 3);
    bitmap->Canvas()->Brush()->SetColor(clLime);
    bitmap->Canvas()->FillRect(Rect(0, 0, 5, 3));
    bitmap->Canvas()->SetPixels(0, 0, clRed);
    return bitmap;
}

std::string SampleBytes(bool png) {
    std::unique_ptr<TBitmap> bitmap(Sample());
    // PNG bytes come from the image codec on the bitmap handle. Otherwise the bitmap's own stream
    // bytes are used, and the BMP case expects these to be detected as ifBMP.
    if (png) return EncodePng(bitmap->Handle());
    TStringStream stream;
    bitmap->SaveToStream(&stream);
    return stream.DataString();
}

TBitmap* White(int width, int height) {
    auto* target = new TBitmap;
    target->SetSize(width, height);
    target->Canvas()->Brush()->SetColor(clWhite);
    target->Canvas()->FillRect(Rect(0, 0, width, height));
    return target;
}

TEST(GDIPlus, ImageFormatsFromTheHeaderBytes) {
    struct Case {
        std::string bytes;
        TGPImageFormat format;
    };
    // Each case pairs leading bytes with the format TGPImage should report. The hand-written
    // entries are header bytes only, with no image after them.
    const Case cases[] = {
        {SampleBytes(false), ifBMP},
        {SampleBytes(true), ifPNG},
        {GifBuilder(1, 1).Frame(0, 0, 1, 1, 0, false).Done(), ifGIF},
        {std::string("\xFF\xD8\xFF\xE0", 4), ifJPEG},
        {std::string("\xFF\xD8\xFF\xE1\0\0Exif", 10), ifEXIF},
        {std::string("\0\0\x01\0", 4), ifIcon},
        {std::string("II*\0", 4), ifTIFF},
        {std::string("\xD7\xCD\xC6\x9A", 4), ifWMF},
        {"plain text", ifUndefined},
    };
    // On failure, the message prints the case's first four bytes.
    for (const Case& c : cases) EXPECT_EQ(TGPImage(c.bytes).GetFormat(), c.format) << c.bytes.substr(0, 4);

    // Undetected input records UnknownImageFormat and reports a width of zero.
    TGPImage bad("plain text");
    EXPECT_EQ(bad.GetLastStatus(), UnknownImageFormat);
    EXPECT_EQ(bad.GetWidth(), 0u);
    TGPImage good(SampleBytes(true));
    EXPECT_EQ(good.GetLastStatus(), Ok);
    EXPECT_EQ(good.GetWidth(), 5u);
    EXPECT_EQ(good.GetHeight(), 3u);
}

TEST(GDIPPicture, KnowsItsSizeOnlyAfterDrawing) {
    TGDIPPicture picture;
    TStringStream png(SampleBytes(true));
    picture.LoadFromStream(&png);
    EXPECT_FALSE(picture.Empty());
    EXPECT_EQ(picture.Width(), 0);
    std::unique_ptr<TBitmap> target(White(10, 6));
    // Drawing the 5 x 3 PNG into 10 x 6 stretches it two times, so pixel (1,1) still falls in the
    // red corner and (9,5) in the lime.
    target->Canvas()->StretchDraw(Rect(0, 0, 10, 6), &picture);
    EXPECT_EQ(picture.Width(), 5);
    EXPECT_EQ(picture.Height(), 3);
    EXPECT_EQ(target->Canvas()->Pixels(1, 1), clRed) << "stretched twice";
    EXPECT_EQ(target->Canvas()->Pixels(9, 5), clLime);
}

TEST(GDIPPicture, BitmapsDrawAtNaturalSizeWithoutTheirCornerColour) {
    TGDIPPicture picture;
    TStringStream bmp(SampleBytes(false));
    picture.LoadFromStream(&bmp);
    std::unique_ptr<TBitmap> target(White(10, 6));
    // The BMP is drawn at its natural 5 x 3 in the top-left even though the rect is 10 x 6. Its
    // bottom-left colour, lime here, lets the white show through.
    target->Canvas()->StretchDraw(Rect(0, 0, 10, 6), &picture);
    EXPECT_EQ(target->Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(target->Canvas()->Pixels(1, 2), clWhite) << "the bottom-left colour is transparent";
    EXPECT_EQ(target->Canvas()->Pixels(6, 1), clWhite) << "natural size";

    int clears = 0;
    // Assign(nullptr) empties the picture and fires OnClear exactly once.
    picture.SetOnClear([&](TObject*) { ++clears; });
    picture.Assign(nullptr);
    EXPECT_TRUE(picture.Empty());
    EXPECT_EQ(clears, 1);
}

TEST(BavImage, AlwaysDrawsStretched) {
    TBavImage image;
    TStringStream png(SampleBytes(true));
    image.LoadFromStream(&png);
    // Unlike TGDIPPicture, TBavImage reports its width right after loading and fills the whole
    // target rect.
    EXPECT_EQ(image.Width(), 5);
    std::unique_ptr<TBitmap> target(White(10, 6));
    target->Canvas()->StretchDraw(Rect(0, 0, 10, 6), &image);
    EXPECT_EQ(target->Canvas()->Pixels(1, 1), clRed);
    EXPECT_EQ(target->Canvas()->Pixels(9, 5), clLime);

    TBavImage copy, empty;
    // Assigning from a loaded image gives equal Data. Assigning from an empty image afterwards
    // leaves the earlier contents in place.
    copy.Assign(&image);
    EXPECT_EQ(copy.Data(), image.Data());
    copy.Assign(&empty);
    EXPECT_FALSE(copy.Empty()) << "an empty source is not copied";
    TStringStream text("text");
    // Bytes of no known image format raise EInvalidGraphic.
    EXPECT_THROW(copy.LoadFromStream(&text), EInvalidGraphic);
}

// A 48 x 24 picture (a size whose hundredths of a millimetre are whole),
// red with a blue lower half, recorded on the platform's metafile canvas:
// as a placeable Windows metafile and as an enhanced one.
std::vector<std::string> MetafileBytes() {
    // The canvas lives in its own block so that it is gone, and its drawing is in the metafile,
    // before SaveToStream runs.
    TMetafile metafile;
    metafile.SetWidth(48);
    metafile.SetHeight(24);
    {
        TMetafileCanvas canvas(&metafile, 0);
        canvas.Brush()->SetColor(clRed);
        canvas.FillRect(Rect(0, 0, 48, 12));
        canvas.Brush()->SetColor(clBlue);
        canvas.FillRect(Rect(0, 12, 48, 24));
    }
    TStringStream placeable;
    metafile.SaveToStream(&placeable);
    const auto recorded = HENHMETAFILE(metafile.Handle());
    // GetEnhMetaFileBits is called twice: first with a null buffer to learn the byte count, then
    // to fill a string of that size.
    std::string enhanced(GetEnhMetaFileBits(recorded, 0, nullptr), '\0');
    GetEnhMetaFileBits(recorded, UINT(enhanced.size()), reinterpret_cast<BYTE*>(enhanced.data()));
    return {placeable.DataString(), enhanced};
}

// Pictures of both metafile kinds load where raster pictures do: the
// string grid's image (the calendar's background) and the HTML picture.
TEST(BavImage, WindowsAndEnhancedMetafilesLoadAndDraw) {
    const std::vector<std::string> kinds = MetafileBytes();
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(ImageFormatOf(kinds[0]), ifWMF);
    EXPECT_EQ(ImageFormatOf(kinds[1]), ifEMF);
    for (const std::string& bytes : kinds) {
        TBavImage image;
        TStringStream stream(bytes);
        image.LoadFromStream(&stream);
        // On failure, the message prints the detected format's number to show which kind failed.
        ASSERT_FALSE(image.Empty()) << int(ImageFormatOf(bytes));
        EXPECT_EQ(image.Width(), 48);
        EXPECT_EQ(image.Height(), 24);
        std::unique_ptr<TBitmap> target(White(16, 12));
        // At 16 x 12 the picture is drawn at a third of its size: row 2 lies in the red top half
        // and row 10 in the blue bottom half.
        target->Canvas()->StretchDraw(Rect(0, 0, 16, 12), &image);
        EXPECT_EQ(target->Canvas()->Pixels(8, 2), clRed) << int(ImageFormatOf(bytes));
        EXPECT_EQ(target->Canvas()->Pixels(8, 10), clBlue);

        THTMLPicture html;
        TStringStream again(bytes);
        html.LoadFromStream(&again);
        EXPECT_EQ(html.Width(), 48);
        std::unique_ptr<TBitmap> drawn(White(48, 24));
        // THTMLPicture is drawn unscaled at 48 x 24, so rows 4 and 20 fall in the red and blue
        // halves.
        drawn->Canvas()->Draw(0, 0, &html);
        EXPECT_EQ(drawn->Canvas()->Pixels(24, 4), clRed);
        EXPECT_EQ(drawn->Canvas()->Pixels(24, 20), clBlue);
    }
}

}  // namespace
