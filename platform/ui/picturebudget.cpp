// The budget of the pictures drawn and kept, and what decoding one costs.
#include "platform/ui/picturebudget.h"

#include <algorithm>
#include <atomic>
#include <string_view>

#include "platform/gdi/bmpfile.h"
#include "platform/gdi/pngrows.h"

namespace {

std::atomic<std::uint64_t> keptBytes{0};

std::uint64_t Area(SIZE size) {
    return std::uint64_t(std::max<LONG>(size.cx, 1)) * std::uint64_t(std::max<LONG>(size.cy, 1));
}

// Whether the JPEG's reader gathers its coefficients whole before a pixel
// shows: a progressive or lossless frame, or a first scan holding fewer of
// the frame's components than all. Its markers are walked as the reader
// walks them: stray and fill bytes between them passed over, as are the
// markers that carry nothing (a restart, TEM), each length checked against
// the bytes; a second start or an end before the first scan gives no
// picture at all.
bool JpegOfScans(std::string_view jpeg) {
    const auto at = [&jpeg](std::size_t i) { return unsigned(static_cast<unsigned char>(jpeg[i])); };
    unsigned components = 0;  // of the frame, once it is read
    for (std::size_t i = 2; i + 2 <= jpeg.size();) {
        const unsigned marker = at(i + 1);
        if (at(i) != 0xFF || marker == 0xFF || marker == 0) {
            ++i;  // a stray or fill byte, or a data byte escaped
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        if (marker == 0xD8 || marker == 0xD9 || i + 4 > jpeg.size()) return false;
        if (marker == 0xDA) return i + 4 < jpeg.size() && at(i + 4) < components;  // the first scan
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (marker != 0xC0 && marker != 0xC1 && marker != 0xC9) return true;
            if (i + 9 < jpeg.size()) components = at(i + 9);
        }
        i += 2 + (std::size_t(at(i + 2)) << 8 | at(i + 3));
    }
    return false;
}

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1A\n", 8);

// A PNG as its reader of rows reads `part` of it (pngrows.h); a header it
// refuses costs the picture's whole size.
std::uint64_t PngDecodeCost(std::string_view png, SIZE size, const RECT& part) {
    const std::uint64_t work = PngRowsWork(png.data(), png.size(), part);
    return work ? work : Area(size);
}

// A BMP reads the pixels it shows; run-length encoded rows their whole
// size (their codes may fill any of it, and go up from the bottom).
bool BmpOfRuns(const std::string& bytes) {
    BITMAPINFOHEADER header{};
    return !ReadBmpHeader(bytes.data(), bytes.size(), &header) || header.biCompression == BI_RLE8 ||
           header.biCompression == BI_RLE4;
}

}  // namespace

std::uint64_t KeptPictureBytes() { return keptBytes.load(); }

bool KeepPictureBytes(std::uint64_t bytes, std::uint64_t replaced) {
    if (keptBytes.fetch_add(bytes) + bytes - replaced > kKeptPictureBytes) {
        keptBytes.fetch_sub(bytes);
        return false;
    }
    keptBytes.fetch_sub(replaced);
    return true;
}

void ReleasePictureBytes(std::uint64_t bytes) { keptBytes.fetch_sub(bytes); }

int JpegEighthsToShow(const SIZE& size, const SIZE& shown) {
    for (int eighths = 1; eighths < 8; ++eighths)
        if ((std::int64_t(size.cx) * eighths + 7) / 8 >= shown.cx && (std::int64_t(size.cy) * eighths + 7) / 8 >= shown.cy)
            return eighths;
    return 8;
}

std::uint64_t JpegDecodeCost(SIZE size, SIZE pixels, bool ofScans) {
    if (ofScans) return Area(size);
    const int eighths = JpegEighthsToShow(size, pixels);
    return Area(SIZE{LONG((std::int64_t(size.cx) * eighths + 7) / 8), LONG((std::int64_t(size.cy) * eighths + 7) / 8)});
}

std::uint64_t PictureDecodeCost(const std::string& bytes, SIZE size, SIZE pixels) {
    const std::string_view file(bytes);
    if (file.starts_with("\xFF\xD8")) return JpegDecodeCost(size, pixels, JpegOfScans(file));
    if (file.starts_with(kPngSignature)) return PngDecodeCost(file, size, RECT{});
    if (file.starts_with("BM") && !BmpOfRuns(bytes))
        return Area(SIZE{std::min(pixels.cx, size.cx), std::min(pixels.cy, size.cy)});
    return Area(size);
}

std::uint64_t PicturePartDecodeCost(const std::string& bytes, SIZE size, const RECT& part, SIZE pixels) {
    const std::string_view file(bytes);
    if (file.starts_with(kPngSignature)) return PngDecodeCost(file, size, part);
    if (file.starts_with("BM") && !BmpOfRuns(bytes))
        return Area(SIZE{std::min(pixels.cx, part.right - part.left), std::min(pixels.cy, part.bottom - part.top)});
    if (!file.starts_with("\xFF\xD8") || JpegOfScans(file)) return PictureDecodeCost(bytes, size, size);
    LONG divisor = 8;
    while (divisor > 1 && ((part.right - part.left) / divisor < pixels.cx || (part.bottom - part.top) / divisor < pixels.cy))
        divisor /= 2;
    const auto scaled = [divisor](LONG side) { return LONG((std::int64_t(side) + divisor - 1) / divisor); };
    return Area(SIZE{scaled(size.cx), scaled(std::min(part.bottom, size.cy))});
}

std::uint64_t PictureBudgetFor(std::uint64_t pixels) { return std::max(kLeastPictureBudget, 4 * pixels); }
