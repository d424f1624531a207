// Damaged picture files of every kind a page holds, drawn on the road every
// picture is drawn by: cut short anywhere, or a length inside them saying
// more than the file holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/imagecodecs.h"
#include "platform/rtl/streams.h"
#include "platform/ui/graphic.h"
#include "platform/ui/jpegimage.h"
#include "platform/ui/keptpictures.h"
#include "platform/ui/metafile.h"
#include "platform/ui/picturebudget.h"
#include "support/crafted_pictures.h"
#include "support/jpeg_scans.h"
#include "support/photo_files.h"
#include "tests/platform/gdi/metafile_fixture.h"

namespace {

// The file with the four bytes at `at` replaced by `value`, as `put`
// writes it.
std::string WithField(std::string file, std::size_t at, std::uint32_t value, void (*put)(std::string&, std::uint32_t)) {
    std::string field;
    put(field, value);
    return file.replace(at, 4, field);
}

// The file as written by a graphic of the kind `make` gives.
std::string Written(TGraphic* (*make)(), TGraphic* picture) {
    const std::unique_ptr<TGraphic> encoder(make());
    encoder->Assign(picture);
    TStringStream bytes("");
    encoder->SaveToStream(&bytes);
    return bytes.DataString();
}

TGraphic* Jpeg() { return TJPEGImage::Create(); }
TGraphic* Png() { return TPngImage::Create(); }
TGraphic* Bmp() { return TBitmap::Create(); }
TGraphic* Icon() { return TIcon::Create(); }
TGraphic* Metafile() { return TMetafile::Create(); }

// Each kind's sound file (red on the left, blue on the right where it is a
// photo), and the same with a length inside it grown past the file's end.
struct Kind {
    const char* name;
    TGraphic* (*make)();
    std::string sound, lengthened;
};

std::vector<Kind> Kinds() {
    const std::unique_ptr<TBitmap> photo = TwoHalvesPhoto(64, 48, clRed, clBlue);
    const std::string jpeg = Written(Jpeg, photo.get()), progressive = JpegInScans(photo.get(), JpegScans::Progressive);
    // The first segment after the start (an application or table one):
    // its length said to be the most there is.
    const auto longSegment = [](std::string file) { return file.replace(4, 2, "\xFF\xFF"); };
    const std::string half(4, '\0'), paper(4, '\xFF');
    const std::string scan = crafted::BlackAndWhitePng(64, 48, [&](std::uint32_t) { return half + paper; });
    const std::string png = Written(Png, photo.get());
    // The first chunk after the header (IDAT, or one before it) said to
    // hold 2 GB.
    const auto longChunk = [](const std::string& file) { return WithField(file, 33, 0x7FFFFFF0u, crafted::Put32BigEndian); };
    const std::string bmp = Written(Bmp, photo.get());
    const std::string rle = crafted::RunLengthBmp(48);
    const std::string icon = crafted::IconHolding(crafted::BlackAndWhitePng(32, 32, [&](std::uint32_t) { return half; }));
    const std::string emf = SampleEmf();
    return {
        {"baseline JPEG", Jpeg, jpeg, longSegment(jpeg)},
        {"progressive JPEG", Jpeg, progressive, longSegment(progressive)},
        {"black-and-white PNG", Png, scan, longChunk(scan)},
        {"colour PNG", Png, png, longChunk(png)},
        // The rows said to start past the file's end.
        {"BMP", Bmp, bmp, WithField(bmp, 10, std::uint32_t(bmp.size()) + 16, crafted::Put32)},
        {"run-length BMP", Bmp, rle, WithField(rle, 10, std::uint32_t(rle.size()) + 16, crafted::Put32)},
        // The image's bytes said to run past the file's end.
        {"icon", Icon, icon, WithField(icon, 14, std::uint32_t(icon.size()), crafted::Put32)},
        // The first record after the header said to run past the file's end.
        {"enhanced metafile", Metafile, emf, [&] {
             const std::uint32_t header = std::uint32_t(std::uint8_t(emf[4])) | std::uint32_t(std::uint8_t(emf[5])) << 8;
             return WithField(emf, header + 4, std::uint32_t(emf.size()), crafted::Put32);
         }()},
    };
}

// A damaged file of every kind, cut at a quarter, half, three quarters
// and before its last byte, or saying a length past its end, drawn 40
// pixels square within a page's budget: it is refused when read (a page's
// picture object then draws as a frame), or drawn as far as it was read,
// or as a frame where it lies; it never raises while drawn, and its sound
// file drawn after it shows.
TEST(DamagedPictures, DrawAsFarAsReadOrAsAFrameAndLeaveTheOthersDrawn) {
    for (const Kind& kind : Kinds()) {
        std::vector<std::pair<std::string, std::string>> damaged;
        for (const int quarters : {1, 2, 3})
            damaged.emplace_back("cut at " + std::to_string(quarters) + "/4", kind.sound.substr(0, kind.sound.size() * quarters / 4));
        damaged.emplace_back("cut before its last byte", kind.sound.substr(0, kind.sound.size() - 1));
        damaged.emplace_back("saying a length past its end", kind.lengthened);
        for (const auto& [how, file] : damaged) {
            SCOPED_TRACE(std::string(kind.name) + " " + how);
            ForgetKeptPictures();
            TBitmap sheet;
            sheet.SetSize(100, 50);
            sheet.Canvas()->FillRect(TRect(0, 0, 100, 50));
            const TPictureBudget budget(PictureBudgetFor(100 * 50));
            const std::unique_ptr<TGraphic> picture(kind.make());
            TStringStream bytes(file);
            try {
                picture->LoadFromStream(&bytes);
            } catch (const EInvalidGraphic&) {
                continue;  // refused as read
            } catch (const EReadError&) {
                continue;
            }
            const std::uint64_t before = PicturesDrawnAsFrames();
            EXPECT_NO_THROW(sheet.Canvas()->StretchDraw(TRect(0, 0, 40, 40), picture.get()));
            int inked = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x) inked += sheet.Canvas()->Pixels(x, y) != clWhite;
            // A metafile plays its records before the damage, which may
            // draw nothing yet.
            if (kind.make != Metafile) {
                EXPECT_TRUE(PicturesDrawnAsFrames() > before || inked > 0) << "drawn as far as read or as a frame";
            }
            const std::unique_ptr<TGraphic> sound(kind.make());
            TStringStream soundBytes(kind.sound);
            sound->LoadFromStream(&soundBytes);
            const std::uint64_t frames = PicturesDrawnAsFrames();
            sheet.Canvas()->StretchDraw(TRect(50, 0, 90, 40), sound.get());
            EXPECT_EQ(PicturesDrawnAsFrames(), frames) << "the sound file drawn after it";
            EXPECT_NE(sheet.Canvas()->Pixels(55, 20), clWhite) << "the sound file drawn after it";
        }
    }
}

}  // namespace
