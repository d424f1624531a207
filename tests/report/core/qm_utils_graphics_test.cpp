// Pictures drawn by the engine: stored resolutions, stretching on screens,
// device-independent and transparent drawing for printers, and the
// device-compatible canvas.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/streams.h"
#include "platform/gdi/imagecodecs.h"
#include "platform/gdi/wingdi.h"
#include "platform/ui/jpegimage.h"
#include "platform/ui/picturebudget.h"
#include "report/core/qm_utils.h"
#include "support/crafted_pictures.h"
#include "support/jpeg_header.h"
#include "support/photo_files.h"

namespace {

std::unique_ptr<TBitmap> NewBitmap(int width, int height, TColor fill) {
    auto bitmap = std::unique_ptr<TBitmap>(TBitmap::Create());
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(width, height);
    bitmap->Canvas()->Brush()->SetColor(fill);
    bitmap->Canvas()->FillRect(TRect{0, 0, width, height});
    return bitmap;
}

// Red on the left, white on the right.
std::unique_ptr<TBitmap> RedAndWhite() {
    auto bitmap = NewBitmap(2, 1, clWhite);
    bitmap->Canvas()->SetPixels(0, 0, clRed);
    return bitmap;
}

TEST(QmGraphicResolution, FromTheBitmapHeaderElse96) {
    int horizontal = 0, vertical = 0;
    auto made = NewBitmap(2, 2, clWhite);  // stored with 3780 pixels per metre
    GetGraphicResolution(made.get(), horizontal, vertical);
    EXPECT_EQ(horizontal, 97);
    EXPECT_EQ(vertical, 97);

    TMemoryStream stream;
    made->SaveToStream(&stream);
    const Integer seventyTwoDpi = 2835;
    stream.SetPosition(38);
    stream.WriteBuffer(&seventyTwoDpi, 4);
    stream.SetPosition(0);
    auto loaded = std::unique_ptr<TBitmap>(TBitmap::Create());
    loaded->LoadFromStream(&stream);
    GetGraphicResolution(loaded.get(), horizontal, vertical);
    EXPECT_EQ(horizontal, 73);
    EXPECT_EQ(vertical, 97);

    auto icon = std::unique_ptr<TIcon>(TIcon::Create());
    GetGraphicResolution(icon.get(), horizontal, vertical);
    EXPECT_EQ(horizontal, 96);
}

TEST(QmDrawGraphic, StretchesOnScreenWhateverTheSwitches) {
    auto picture = RedAndWhite();
    for (bool transparent : {false, true})
        for (bool direct : {false, true}) {
            auto target = NewBitmap(20, 10, clGreen);
            DrawGraphic(target->Canvas(), TRect{0, 0, 20, 10}, picture.get(), transparent, direct, false);
            EXPECT_EQ(target->Canvas()->Pixels(2, 5), clRed);
            EXPECT_EQ(target->Canvas()->Pixels(17, 5), clWhite) << transparent << direct;
        }
}

TEST(QmDrawGraphic, PrintedBitmapsGoThroughIndependentBitsAndWhiteIsTheKey) {
    auto picture = RedAndWhite();
    auto target = NewBitmap(20, 10, clGreen);
    DrawGraphic(target->Canvas(), TRect{0, 0, 20, 10}, picture.get(), false, false, true);
    EXPECT_EQ(target->Canvas()->Pixels(2, 5), clRed);
    EXPECT_EQ(target->Canvas()->Pixels(17, 5), clWhite);

    target = NewBitmap(20, 10, clGreen);
    TQmDeviceCompatibleCanvas::DrawTransparentBitmap(target->Canvas(), TRect{0, 0, 20, 10}, picture.get());
    EXPECT_EQ(target->Canvas()->Pixels(2, 5), clRed);
    EXPECT_EQ(target->Canvas()->Pixels(17, 5), clGreen);
}

// Three pictures held as their files (300 x 200, blue left and green
// right) drawn at their own size within a budget of what two of them take
// decoded, beside a progressive JPEG claiming 8192 x 8192 padded with
// zeros to 400 KB (bytes enough to pass for a photo's), on the screen and
// printed alike: the three are real pictures, the third decoded past the
// budget as it costs no more than one real picture, and each shows its
// halves; the crafted one, which would cost more than any real picture,
// alone shows the paper within its frame, and nothing is decoded of it.
TEST(QmDrawGraphic, PicturesHeldAsFilesDrawPastTheBudgetAndACraftedOneDoesNot) {
    const std::unique_ptr<TBitmap> photo = TwoHalvesPhoto(300, 200, clBlue, clLime);
    const struct {
        const char* kind;
        std::function<TGraphic*()> make;
    } files[] = {{"BMP", [] { return static_cast<TGraphic*>(TBitmap::Create()); }},
                 {"PNG", [] { return static_cast<TGraphic*>(TPngImage::Create()); }},
                 {"JPEG", [] { return static_cast<TGraphic*>(TJPEGImage::Create()); }}};
    const auto near = [](TColor got, TColor want) {
        const COLORREF g = ColorToRGB(got), w = ColorToRGB(want);
        return std::abs(GetRValue(g) - GetRValue(w)) <= 12 && std::abs(GetGValue(g) - GetGValue(w)) <= 12 &&
               std::abs(GetBValue(g) - GetBValue(w)) <= 12;
    };
    TStringStream grey(crafted::PaddedProgressiveJpeg(8192, 400000));
    TJPEGImage claiming;
    claiming.LoadFromStream(&grey);
    constexpr std::uint64_t kOne = 300 * 200;
    for (const bool printing : {false, true})
        for (const auto& file : files) {
            SCOPED_TRACE(std::string(file.kind) + (printing ? " printed" : " on the screen"));
            std::vector<std::unique_ptr<TGraphic>> pictures;
            for (int i = 0; i < 3; ++i) pictures.push_back(ReadBackAs(file.make, photo.get()));
            const auto target = NewBitmap(1280, 220, clWhite);
            const std::uint64_t before = PicturePixelsDecoded();
            {
                const TPictureBudget budget(2 * kOne);
                for (int i = 0; i < 4; ++i)
                    DrawGraphic(target->Canvas(), TRect{10 + 320 * i, 10, 310 + 320 * i, 210},
                                i < 3 ? pictures[std::size_t(i)].get() : &claiming, false, false, printing);
            }
            EXPECT_LE(PicturePixelsDecoded() - before, 3 * kOne);
            for (int i = 0; i < 3; ++i) {
                EXPECT_TRUE(near(target->Canvas()->Pixels(85 + 320 * i, 110), clBlue)) << i;
                EXPECT_TRUE(near(target->Canvas()->Pixels(235 + 320 * i, 110), clLime)) << i;
            }
            EXPECT_EQ(target->Canvas()->Pixels(1120, 110), clWhite);
        }
}

TEST(QmDeviceCompatibleCanvas, StartsWhiteAndCopiesIntoItsReference) {
    auto target = NewBitmap(30, 30, clGreen);
    {
        TQmDeviceCompatibleCanvas canvas(target->Canvas()->Handle(), 0, 10, 20);
        EXPECT_EQ(canvas.Pixels(19, 9), clWhite);
        canvas.Brush()->SetColor(clBlue);
        canvas.FillRect(TRect{0, 0, 5, 5});
        canvas.Draw(TRect{10, 10, 30, 20}, 0, SRCCOPY);
    }
    EXPECT_EQ(target->Canvas()->Pixels(12, 12), clBlue);
    EXPECT_EQ(target->Canvas()->Pixels(25, 15), clWhite);
    EXPECT_EQ(target->Canvas()->Pixels(5, 5), clGreen);
}

}  // namespace
