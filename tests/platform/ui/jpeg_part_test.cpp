// A part of a JPEG shown at its own size shows the pixels Qt's image
// reader reads for that part of the file, whatever the file's layout.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QRect>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/rtl/streams.h"
#include "platform/ui/graphic.h"
#include "platform/ui/jpegimage.h"
#include "platform/ui/keptpictures.h"
#include "tests/support/jpeg_scans.h"

namespace {

// A textured picture of an odd size: no two neighbours alike.
std::unique_ptr<TBitmap> TexturedPicture(int width, int height) {
    std::unique_ptr<TBitmap> picture(TBitmap::Create());
    picture->SetPixelFormat(pf24bit);
    picture->SetSize(width, height);
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<std::uint8_t*>(picture->ScanLine(y));
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) row[3 * x + c] = std::uint8_t(x * (c + 2) + y * (4 - c) + (x * y >> 3));
    }
    return picture;
}

// The picture saved by a TJPEGImage (grey where asked).
std::string SavedJpeg(TBitmap* picture, bool grey) {
    TJPEGImage jpeg;
    jpeg.Assign(picture);
    jpeg.SetGrayscale(grey);
    TMemoryStream bytes;
    jpeg.SaveToStream(&bytes);
    return std::string(static_cast<const char*>(bytes.Memory()), std::size_t(bytes.Size()));
}

// `part` of the file as Qt's image reader reads it, in 32-bit pixels.
QImage ReadByQt(const std::string& file, const QRect& part) {
    QByteArray bytes = QByteArray::fromRawData(file.data(), qsizetype(file.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setClipRect(part);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

TEST(JpegPart, APartShownAtItsOwnSizeShowsWhatQtsReaderReadsOfIt) {
    const std::unique_ptr<TBitmap> picture = TexturedPicture(203, 157);
    const struct {
        const char* layout;
        std::string file;
    } files[] = {{"colour", SavedJpeg(picture.get(), false)},
                 {"grey", SavedJpeg(picture.get(), true)},
                 {"progressive", JpegInScans(picture.get(), JpegScans::Progressive)},
                 {"a scan a colour", JpegInScans(picture.get(), JpegScans::ComponentByComponent)}};
    // The picture's pixels within its outer ones (as a sunken edge shows
    // it), an inner part at odd places, a band along its bottom, and a
    // corner at its right edge.
    const QRect parts[] = {QRect(1, 1, 201, 155), QRect(37, 21, 53, 50), QRect(0, 100, 203, 57), QRect(150, 0, 53, 40)};
    for (const auto& [layout, file] : files) {
        for (const QRect& part : parts) {
            SCOPED_TRACE(std::string(layout) + " from " + std::to_string(part.x()) + "," + std::to_string(part.y()));
            TStringStream stream(file);
            TJPEGImage jpeg;
            jpeg.LoadFromStream(&stream);
            ForgetKeptPictures();
            TBitmap shown;
            shown.SetPixelFormat(pf32bit);
            shown.SetSize(203, 157);
            HDC dc = shown.Canvas()->Handle();
            const int saved = SaveDC(dc);
            IntersectClipRect(dc, part.left(), part.top(), part.right() + 1, part.bottom() + 1);
            shown.Canvas()->StretchDraw(TRect(0, 0, 203, 157), &jpeg);
            RestoreDC(dc, saved);
            const QImage expected = ReadByQt(file, part);
            ASSERT_EQ(expected.size(), part.size());
            int differing = 0;
            for (int y = 0; y < part.height(); ++y)
                for (int x = 0; x < part.width(); ++x)
                    differing += ColorToRGB(shown.Canvas()->Pixels(part.x() + x, part.y() + y)) !=
                                 RGB(qRed(expected.pixel(x, y)), qGreen(expected.pixel(x, y)), qBlue(expected.pixel(x, y)));
            EXPECT_EQ(differing, 0);
        }
    }
}

}  // namespace
