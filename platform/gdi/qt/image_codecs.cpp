// PNG, icon and JPEG-part decoding and PNG encoding through QImage.
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/gdi/imagecodecs.h"
#include "platform/gdi/picturework.h"
#include "platform/gdi/pngrows.h"
#include "platform/gdi/qt/gdi_internal.h"

namespace {

std::atomic<std::uint64_t> decodedPixels{0};

// The memory the image library may take for one picture, in MB: what the
// largest bitmap there may be takes at 32 bits a pixel. Its own smaller
// default refused real pictures a bitmap holds, a grey or black-and-white
// A4 page scanned at 600 dpi among them (read whole at 32 bits a pixel
// even when shown small), which then showed as empty frames.
constexpr int kReadingLimitMB = int(MaxBitmapPixels * 4 >> 20);

// A reader of the bytes, which it does not copy.
struct ImageReading {
    ImageReading(const void* data, std::size_t size)
        : bytes(QByteArray::fromRawData(static_cast<const char*>(data), qsizetype(size))), buffer(&bytes) {
        if (QImageReader::allocationLimit() < kReadingLimitMB) QImageReader::setAllocationLimit(kReadingLimitMB);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
    }
    QByteArray bytes;
    QBuffer buffer;
    QImageReader reader;
};

}  // namespace

std::uint64_t PicturePixelsDecoded() { return decodedPixels.load(std::memory_order_relaxed); }

void CountPicturePixelsDecoded(std::uint64_t pixels) {
    CheckPictureDecodeOnItsRoad();
    decodedPixels.fetch_add(pixels, std::memory_order_relaxed);
}

bool DecodedImageSize(const void* data, std::size_t size, SIZE* pixels) {
    if (!data) return false;
    ImageReading reading(data, size);
    const QSize own = reading.reader.size();
    if (!reading.reader.canRead() || own.isEmpty()) return false;
    *pixels = SIZE{own.width(), own.height()};
    return true;
}

namespace {

// The image as a 32-bit top-down DIB section, its pixels counted as
// decoded at `decoded`.
HBITMAP SectionOf(QImage image, const QSize& decoded) {
    // 32-bit colour without opacity is stored as 0xffRRGGBB: its bytes are
    // the section's already.
    if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_ARGB32);
    BITMAPINFO info{};
    info.bmiHeader.biWidth = image.width();
    info.bmiHeader.biHeight = -image.height();
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, 0, 0);
    if (!bitmap) return 0;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(static_cast<uchar*>(bits) + size_t(y) * image.width() * 4, image.constScanLine(y), size_t(image.width()) * 4);
    CountPicturePixelsDecoded(std::uint64_t(decoded.width()) * std::uint64_t(decoded.height()));
    return bitmap;
}

}  // namespace

HBITMAP DecodeImage(const void* data, std::size_t size, SIZE pixels) {
    if (!data) return 0;
    const bool scaled = pixels.cx > 0 && pixels.cy > 0;
    // A PNG's rows summed straight into the size shown: the image library
    // would make a black-and-white page of 35 million pixels whole at 32
    // bits a pixel before shrinking it.
    if (scaled && PngReadByRows(data, size)) return ReadPngRows(data, size, RECT{}, pixels);
    ImageReading reading(data, size);
    if (scaled) reading.reader.setScaledSize(QSize(pixels.cx, pixels.cy));
    // Only a JPEG is decoded at a smaller size; any other picture is made
    // whole at its own size and then shrunk.
    const QSize own = reading.reader.size();
    const bool whole = !scaled || reading.reader.format() != "jpeg";
    // The library shrinks a picture in its own pixels: one of 16 bits a
    // channel with an opacity loses part of the opacity where it shrinks
    // more than twice, and one of a colour table (a palette, black and
    // white) keeps to its table, where the opacities the table gives come
    // out all or nothing, in dots (a black-and-white signature whose paper
    // is clear came out a black box). Such a picture is read whole here and
    // shrunk at 8 bits a channel with its opacity in its colours.
    const QImage::Format ownFormat = reading.reader.imageFormat();
    const bool deepOpacity = scaled && ownFormat == QImage::Format_RGBA64;
    const bool tabled = scaled && (ownFormat == QImage::Format_Indexed8 || ownFormat == QImage::Format_Mono ||
                                   ownFormat == QImage::Format_MonoLSB);
    if (deepOpacity || tabled) reading.reader.setScaledSize(QSize());
    QImage image;
    if (!reading.reader.read(&image)) return 0;
    if (deepOpacity || (tabled && image.hasAlphaChannel())) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                    .scaled(pixels.cx, pixels.cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else if (tabled) {
        image = image.scaled(pixels.cx, pixels.cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return SectionOf(image, whole && own.isValid() ? own : image.size());
}

HBITMAP DecodeImageRegion(const void* data, std::size_t size, RECT region, SIZE pixels) {
    if (!data || region.right <= region.left || region.bottom <= region.top || pixels.cx <= 0 || pixels.cy <= 0)
        return 0;
    if (PngReadByRows(data, size)) return ReadPngRows(data, size, region, pixels);
    ImageReading reading(data, size);
    const QSize own = reading.reader.size();
    const QRect clip = QRect(region.left, region.top, region.right - region.left, region.bottom - region.top)
                           .intersected(QRect(QPoint(0, 0), own));
    if (clip.isEmpty()) return 0;
    reading.reader.setClipRect(clip);
    reading.reader.setScaledSize(QSize(std::min<int>(pixels.cx, clip.width()), std::min<int>(pixels.cy, clip.height())));
    // A JPEG reads only the rows down to the part and keeps only the part;
    // any other picture the library reads is read whole and cut.
    const bool cut = reading.reader.format() == "jpeg";
    QImage image;
    if (!reading.reader.read(&image)) return 0;
    return SectionOf(image, cut ? image.size() : own);
}

std::string EncodePng(HBITMAP h) {
    gdi::Bitmap* b = gdi::FindBitmap(h);
    if (!b) return {};
    b->PrepareForUse();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!b->image.save(&buffer, "PNG")) return {};
    return std::string(bytes.constData(), size_t(bytes.size()));
}
