// BMP and icon-file reading and writing over the GDI's DIB functions.
#include "platform/gdi/bmpfile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/gdi/imagecodecs.h"
#include "platform/rtl/byteorder.h"

namespace {

// A BMP file's header, colour table and rows, checked against its bytes.
struct BmpLayout {
    BITMAPINFO info{};
    bool alpha = false;  // 32-bit pixels whose top byte is their opacity
    const unsigned char* rows = nullptr;  // as stored, bottom-up unless the height is negative
    std::size_t rowBytes = 0;
    // The codes of run-length encoded pixels (checked; `rows` then null).
    const unsigned char* runs = nullptr;
    std::size_t runBytes = 0;
};

// Where run-length encoded pixels are expanded: the bottom-up rows of a
// bitmap of their depth, shown at no more than the picture's size on each
// side; each of the picture's rows (bottom-up) and columns to the one it
// is shown at, -1 where none takes it.
struct RunTarget {
    unsigned char* rows;
    std::size_t rowBytes;
    std::vector<int> rowAt, columnAt;
};

// Expands BI_RLE8 or BI_RLE4 pixels (`bits` 8 or 4) of a picture of
// `width` x `height` into the target's rows, of zeros before: a pixel no
// code reaches keeps the first palette entry, and only the pixels shown
// are written, so a page scanned at 600 dpi shown small never takes its
// whole size. False where a run, literal pixels or a move would leave its
// row or the bitmap, or the bytes end before the bitmap does. Without a
// target the codes are only checked, in time of the bytes they take, not
// of the bitmap they claim.
bool ExpandRunLengths(const unsigned char* p, std::size_t size, int width, int height, int bits,
                      const RunTarget* target) {
    // Whether row `y` takes pixels: a row not shown only moves along.
    const auto shown = [target](int y) { return target && target->rowAt[std::size_t(y)] >= 0; };
    const auto put = [&](int x, int y, unsigned value) {
        const int shownRow = target->rowAt[std::size_t(y)], shownColumn = target->columnAt[std::size_t(x)];
        if (shownColumn < 0) return;
        unsigned char* row = target->rows + std::size_t(shownRow) * target->rowBytes;
        if (bits == 8)
            row[shownColumn] = static_cast<unsigned char>(value);
        else
            row[shownColumn / 2] =
                static_cast<unsigned char>(row[shownColumn / 2] | (shownColumn % 2 ? value : value << 4));
    };
    // The i-th of `count` pixels: a byte each, or alternating nibbles.
    const auto pixel = [bits](const unsigned char* from, unsigned i, bool repeated) -> unsigned {
        if (bits == 8) return repeated ? from[0] : from[i];
        const unsigned byte = repeated ? from[0] : from[i / 2];
        return i % 2 ? byte & 0x0F : byte >> 4;
    };
    std::size_t at = 0;
    int x = 0, y = 0;
    for (;;) {
        if (size - at < 2) return y >= height;  // all rows ended, the end-of-bitmap code left out
        const unsigned count = p[at], code = p[at + 1];
        at += 2;
        if (count > 0) {
            if (y >= height || count > unsigned(width - x)) return false;
            if (!shown(y)) x += int(count);
            else
                for (unsigned i = 0; i < count; ++i) put(x++, y, pixel(p + at - 1, i, true));
        } else if (code == 0) {  // end of line
            x = 0;
            ++y;
        } else if (code == 1) {  // end of bitmap
            return true;
        } else if (code == 2) {  // move right and up
            if (size - at < 2) return false;
            x += p[at];
            y += p[at + 1];
            at += 2;
            if (x > width || y > height) return false;
        } else {  // literal pixels, padded to a 16-bit word
            const std::size_t bytes = bits == 8 ? code : (code + 1) / 2;
            if (y >= height || code > unsigned(width - x) || bytes > size - at) return false;
            if (!shown(y)) x += int(code);
            else
                for (unsigned i = 0; i < code; ++i) put(x++, y, pixel(p + at, i, false));
            at += std::min(bytes + (bytes & 1), size - at);
        }
    }
}

// The layout of the bytes; run-length encoded rows are only checked.
bool ReadLayout(const void* data, std::size_t size, BmpLayout* layout) {
    auto* p = static_cast<const unsigned char*>(data);
    if (!p || size < 26 || p[0] != 'B' || p[1] != 'M') return false;
    std::uint32_t offBits = le::Load<std::uint32_t>(p + 10);
    std::uint32_t headerSize = le::Load<std::uint32_t>(p + 14);
    const unsigned char* h = p + 14;
    BITMAPINFO& info = layout->info;
    BITMAPINFOHEADER& bi = info.bmiHeader;
    std::size_t tableEntry = 4;
    if (headerSize == 12) {
        bi.biWidth = le::Load<std::uint16_t>(h + 4);
        bi.biHeight = std::int16_t(le::Load<std::uint16_t>(h + 6));
        bi.biBitCount = le::Load<std::uint16_t>(h + 10);
        tableEntry = 3;
    } else if (headerSize >= 40 && headerSize <= size - 14) {
        bi.biWidth = std::int32_t(le::Load<std::uint32_t>(h + 4));
        bi.biHeight = std::int32_t(le::Load<std::uint32_t>(h + 8));
        bi.biBitCount = le::Load<std::uint16_t>(h + 14);
        bi.biCompression = le::Load<std::uint32_t>(h + 16);
        bi.biXPelsPerMeter = std::int32_t(le::Load<std::uint32_t>(h + 24));
        bi.biYPelsPerMeter = std::int32_t(le::Load<std::uint32_t>(h + 28));
        bi.biClrUsed = le::Load<std::uint32_t>(h + 32);
    } else {
        return false;
    }
    if (bi.biWidth <= 0 || bi.biHeight == 0 || !BitmapSizeAllowed(bi.biWidth, bi.biHeight)) return false;
    if (bi.biBitCount != 1 && bi.biBitCount != 4 && bi.biBitCount != 8 && bi.biBitCount != 16 &&
        bi.biBitCount != 24 && bi.biBitCount != 32)
        return false;
    const bool runLengths = (bi.biCompression == BI_RLE8 && bi.biBitCount == 8) ||
                            (bi.biCompression == BI_RLE4 && bi.biBitCount == 4);
    if (bi.biCompression != BI_RGB && bi.biCompression != BI_BITFIELDS && !runLengths) return false;
    // Run-length encoded rows go up from the bottom.
    if (runLengths && bi.biHeight < 0) return false;
    std::size_t tableAt = 14 + headerSize;
    if (bi.biCompression == BI_BITFIELDS) {
        // Masks follow a plain info header; later headers hold them inside.
        const std::size_t masks = headerSize == 40 ? tableAt : 14 + 40;
        if (masks + 12 > size) return false;
        std::memcpy(info.bmiColors, p + masks, 12);
        if (headerSize == 40) tableAt += 12;
        // Standard masks with an alpha one: the bytes are those of a plain
        // 32-bit picture, opacity in the fourth.
        const std::uint32_t standard[] = {0xFF0000, 0xFF00, 0xFF};
        layout->alpha = bi.biBitCount == 32 && headerSize >= 56 && headerSize != 64 &&
                        le::Load<std::uint32_t>(h + 52) == 0xFF000000u &&
                        std::memcmp(info.bmiColors, standard, sizeof standard) == 0;
    } else if (bi.biBitCount <= 8) {
        std::size_t count = bi.biClrUsed ? std::min<std::size_t>(bi.biClrUsed, 256) : std::size_t(1) << bi.biBitCount;
        if (tableAt + count * tableEntry > size) return false;
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char* e = p + tableAt + i * tableEntry;
            info.bmiColors[i] = {e[0], e[1], e[2], 0};
        }
        bi.biClrUsed = DWORD(count);
    }
    layout->rowBytes = std::size_t(DibRowBytes(bi.biWidth, bi.biBitCount));
    if (runLengths) {
        if (offBits > size || !ExpandRunLengths(p + offBits, size - offBits, bi.biWidth, bi.biHeight, bi.biBitCount, nullptr))
            return false;
        layout->runs = p + offBits;
        layout->runBytes = size - offBits;
        return true;
    }
    std::size_t imageBytes = layout->rowBytes * std::size_t(std::abs(bi.biHeight));
    if (offBits > size || size - offBits < imageBytes) return false;
    layout->rows = p + offBits;
    return true;
}

// Copies pixel `from` of a row into pixel `to` of another, `bits` a pixel.
void CopyPixel(const unsigned char* source, int from, unsigned char* dest, int to, int bits) {
    if (bits >= 8) {
        std::memcpy(dest + std::size_t(to) * std::size_t(bits / 8), source + std::size_t(from) * std::size_t(bits / 8),
                    std::size_t(bits / 8));
        return;
    }
    const int perByte = 8 / bits, mask = (1 << bits) - 1;
    const int value = source[from / perByte] >> ((perByte - 1 - from % perByte) * bits) & mask;
    const int shift = (perByte - 1 - to % perByte) * bits;
    dest[to / perByte] = static_cast<unsigned char>((dest[to / perByte] & ~(mask << shift)) | value << shift);
}

// The pixels of a black-and-white picture's side, `from` of them shown as
// `to`: the first of those shown pixel `i` stands for and the one past
// its last (at least one).
std::pair<int, int> SpanOf(int i, int from, int to) {
    const int first = int(std::int64_t(i) * from / to);
    return {first, std::max(first + 1, int(std::int64_t(i + 1) * from / to))};
}

// The part `part` of a black-and-white picture's rows (`row(y)`, top to
// bottom, `width` pixels each) shrunk into those of `shownSize`
// (`shown(i)`): a shown pixel takes the darker of the two colours wherever
// any pixel it stands for has it, as the platform's stretch of such a
// picture keeps black in its default mode (BLACKONWHITE), so a scan's thin
// strokes and rules stay. Each of the part's bytes is read once.
template <class Row, class Shown>
void KeepDarkerPixels(Row row, int width, const RECT& part, Shown shown, SIZE shownSize, const RGBQUAD* colours) {
    const auto brightness = [](const RGBQUAD& c) { return int(c.rgbRed) + c.rgbGreen + c.rgbBlue; };
    const int dark = colours && brightness(colours[1]) < brightness(colours[0]) ? 1 : 0;
    const int across = int(part.right - part.left), down = int(part.bottom - part.top);
    const std::size_t rowBytes = std::size_t(DibRowBytes(width, 1));
    const std::size_t first = std::size_t(part.left) / 8, last = (std::size_t(part.right) + 7) / 8;
    std::vector<unsigned char> merged(rowBytes);
    for (int i = 0; i < shownSize.cy; ++i) {
        const auto [top, bottom] = SpanOf(i, down, shownSize.cy);
        // Where a dark pixel lies in any of the rows, its bit is `dark`.
        const unsigned char* topRow = row(int(part.top) + top);
        std::memcpy(merged.data() + first, topRow + first, last - first);
        for (int y = top + 1; y < bottom; ++y) {
            const unsigned char* from = row(int(part.top) + y);
            for (std::size_t b = first; b < last; ++b) merged[b] = dark ? merged[b] | from[b] : merged[b] & from[b];
        }
        unsigned char* to = shown(i);
        for (int j = 0; j < shownSize.cx; ++j) {
            const auto [left, right] = SpanOf(j, across, shownSize.cx);
            int value = 1 - dark;
            for (int x = int(part.left) + left; x < int(part.left) + right && value != dark; ++x)
                if ((merged[std::size_t(x) / 8] >> (7 - x % 8) & 1) == dark) value = dark;
            const int shift = 7 - j % 8;
            to[j / 8] = static_cast<unsigned char>((to[j / 8] & ~(1 << shift)) | value << shift);
        }
    }
}

}  // namespace

bool BmpHasAlpha(const void* data, std::size_t size) {
    BmpLayout layout;
    return ReadLayout(data, size, &layout) && layout.alpha;
}

bool ReadBmpHeader(const void* data, std::size_t size, BITMAPINFOHEADER* header) {
    BmpLayout layout;
    if (!ReadLayout(data, size, &layout)) return false;
    *header = layout.info.bmiHeader;
    return true;
}

HBITMAP ReadBmp(const void* data, std::size_t size, SIZE pixels, RECT part) {
    BmpLayout layout;
    if (!ReadLayout(data, size, &layout)) return 0;
    BITMAPINFO info = layout.info;
    BITMAPINFOHEADER& bi = info.bmiHeader;
    const int width = bi.biWidth, height = std::abs(bi.biHeight), bits = bi.biBitCount;
    const RECT whole{0, 0, width, height};
    RECT read = whole;
    if (!IsRectEmpty(&part) && (!IntersectRect(&read, &part, &whole) || IsRectEmpty(&read))) return 0;
    const int readWidth = read.right - read.left, readHeight = read.bottom - read.top;
    const bool sourceTopDown = bi.biHeight < 0;
    const int shownWidth = pixels.cx > 0 ? std::min<int>(pixels.cx, readWidth) : readWidth;
    const int shownHeight = pixels.cy > 0 ? std::min<int>(pixels.cy, readHeight) : readHeight;
    // 32-bit pictures become top-down sections, which the GDI draws on
    // without copying (and which keep the fourth byte).
    if (layout.alpha) bi.biCompression = BI_RGB;
    const bool topDown = sourceTopDown || (bits == 32 && bi.biCompression == BI_RGB);
    bi.biWidth = shownWidth;
    bi.biHeight = topDown ? -shownHeight : shownHeight;
    if (layout.runs) bi.biCompression = BI_RGB;
    void* made = nullptr;
    HBITMAP bitmap = CreateDIBSection(0, &info, DIB_RGB_COLORS, &made, 0, 0);
    if (!bitmap) return 0;
    if (layout.runs) {
        // Each shown row and column the one a stretch of the part takes, as
        // SampleDibRows takes them; both go bottom-up.
        RunTarget target{static_cast<unsigned char*>(made), std::size_t(DibRowBytes(shownWidth, bits)),
                         std::vector<int>(std::size_t(height), -1), std::vector<int>(std::size_t(width), -1)};
        for (int i = 0; i < shownHeight; ++i)
            target.rowAt[std::size_t(height - 1 - read.top - int(std::int64_t(i) * readHeight / shownHeight))] =
                shownHeight - 1 - i;
        for (int j = 0; j < shownWidth; ++j)
            target.columnAt[std::size_t(read.left + std::int64_t(j) * readWidth / shownWidth)] = j;
        if (!ExpandRunLengths(layout.runs, layout.runBytes, width, height, bits, &target)) {
            DeleteObject(bitmap);
            return 0;
        }
    } else {
        SampleDibRows(layout.rows, width, height, sourceTopDown, bits, read, static_cast<unsigned char*>(made),
                      SIZE{shownWidth, shownHeight}, topDown, layout.info.bmiColors);
    }
    CountPicturePixelsDecoded(std::uint64_t(shownWidth) * std::uint64_t(shownHeight));
    return bitmap;
}

void SampleDibRows(const unsigned char* rows, int width, int height, bool topDown, int bits, const RECT& part,
                   unsigned char* shown, SIZE shownSize, bool shownTopDown, const RGBQUAD* colours) {
    const std::size_t rowBytes = std::size_t(DibRowBytes(width, bits));
    const std::size_t shownRowBytes = std::size_t(DibRowBytes(shownSize.cx, bits));
    const LONG across = part.right - part.left, down = part.bottom - part.top;
    const auto sourceRow = [&](int y) { return rows + std::size_t(topDown ? y : height - 1 - y) * rowBytes; };
    const auto shownRow = [&](int i) { return shown + std::size_t(shownTopDown ? i : shownSize.cy - 1 - i) * shownRowBytes; };
    if (bits == 1 && (shownSize.cx < across || shownSize.cy < down)) {
        KeepDarkerPixels(sourceRow, width, part, shownRow, shownSize, colours);
        return;
    }
    std::vector<int> columns(static_cast<std::size_t>(shownSize.cx));
    for (int j = 0; j < shownSize.cx; ++j) columns[std::size_t(j)] = int(part.left + std::int64_t(j) * across / shownSize.cx);
    for (int i = 0; i < shownSize.cy; ++i) {
        const unsigned char* from = sourceRow(int(part.top + std::int64_t(i) * down / shownSize.cy));
        unsigned char* to = shownRow(i);
        if (shownSize.cx == width) {
            std::memcpy(to, from, rowBytes);
            continue;
        }
        for (int j = 0; j < shownSize.cx; ++j) CopyPixel(from, columns[std::size_t(j)], to, j, bits);
    }
}

std::string WriteBmp(HBITMAP bitmap, int bitCount) {
    DIBSECTION ds{};
    int described = GetObject(bitmap, sizeof ds, &ds);
    if (!described) return {};
    if (bitCount == 0) bitCount = described == int(sizeof ds) ? ds.dsBmih.biBitCount : ds.dsBm.bmBitsPixel;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24) bitCount = 32;
    BITMAPINFO info{};
    info.bmiHeader.biWidth = ds.dsBm.bmWidth;
    info.bmiHeader.biHeight = ds.dsBm.bmHeight;
    info.bmiHeader.biBitCount = WORD(bitCount);
    std::vector<unsigned char> bits(std::size_t(DibRowBytes(ds.dsBm.bmWidth, bitCount)) * std::size_t(ds.dsBm.bmHeight));
    GetDIBits(0, bitmap, 0, UINT(ds.dsBm.bmHeight), bits.data(), &info, DIB_RGB_COLORS);
    std::uint32_t colors = bitCount <= 8 ? (1u << bitCount) : 0;
    std::uint32_t offBits = 14 + 40 + colors * 4;
    std::string out;
    out += "BM";
    le::Put32(out, offBits + std::uint32_t(bits.size()));
    le::Put32(out, 0);
    le::Put32(out, offBits);
    le::Put32(out, 40);
    le::Put32(out, std::uint32_t(info.bmiHeader.biWidth));
    le::Put32(out, std::uint32_t(info.bmiHeader.biHeight));
    le::Put16(out, 1);
    le::Put16(out, std::uint16_t(bitCount));
    le::Put32(out, BI_RGB);
    le::Put32(out, std::uint32_t(bits.size()));
    // The resolution the picture was read with; 96 dpi for one made here.
    const bool stored = described == int(sizeof ds) && ds.dsBmih.biXPelsPerMeter > 0 && ds.dsBmih.biYPelsPerMeter > 0;
    le::Put32(out, stored ? std::uint32_t(ds.dsBmih.biXPelsPerMeter) : 3780);
    le::Put32(out, stored ? std::uint32_t(ds.dsBmih.biYPelsPerMeter) : 3780);
    le::Put32(out, colors);
    le::Put32(out, 0);
    for (std::uint32_t i = 0; i < colors; ++i) {
        const RGBQUAD& q = info.bmiColors[i];
        out += char(q.rgbBlue);
        out += char(q.rgbGreen);
        out += char(q.rgbRed);
        out += char(0);
    }
    out.append(reinterpret_cast<const char*>(bits.data()), bits.size());
    return out;
}

std::string WriteAlphaBmp(HBITMAP bitmap) {
    // The fourth byte lives only in a 32-bit section's own bytes.
    DIBSECTION ds{};
    if (GetObject(bitmap, sizeof ds, &ds) != int(sizeof ds) || ds.dsBmih.biBitCount != 32 || !ds.dsBm.bmBits ||
        ds.dsBmih.biCompression != BI_RGB)
        return WriteBmp(bitmap);
    const BITMAP& bm = ds.dsBm;
    const std::size_t rowBytes = std::size_t(bm.bmWidth) * 4;
    const auto* pixels = static_cast<const char*>(bm.bmBits);
    std::string rows;
    rows.reserve(rowBytes * std::size_t(bm.bmHeight));
    for (int i = 0; i < bm.bmHeight; ++i) {
        const int y = ds.dsBmih.biHeight < 0 ? bm.bmHeight - 1 - i : i;
        rows.append(pixels + std::size_t(y) * rowBytes, rowBytes);
    }
    constexpr std::uint32_t kHeader = 124, kOffBits = 14 + kHeader;
    std::string out;
    out += "BM";
    le::Put32(out, kOffBits + std::uint32_t(rows.size()));
    le::Put32(out, 0);
    le::Put32(out, kOffBits);
    le::Put32(out, kHeader);
    le::Put32(out, std::uint32_t(bm.bmWidth));
    le::Put32(out, std::uint32_t(bm.bmHeight));
    le::Put16(out, 1);
    le::Put16(out, 32);
    le::Put32(out, BI_BITFIELDS);
    le::Put32(out, std::uint32_t(rows.size()));
    le::Put32(out, 3780);
    le::Put32(out, 3780);
    le::Put32(out, 0);
    le::Put32(out, 0);
    for (std::uint32_t mask : {0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u}) le::Put32(out, mask);
    le::Put32(out, 0x73524742);  // 'sRGB'
    out.append(kHeader - 60, '\0');  // end points, gamma, intent, profile
    return out + rows;
}

namespace {

// An icon file's directory gives each image's sides in a byte (0 meaning
// 256): an image whose own header claims more is no icon, and is refused
// before a row of it is read (a file of a few hundred bytes claiming
// 8000 x 8000 took minutes and gigabytes at every drawing).
constexpr LONG kLargestIconSide = 256;

// An icon-file entry's DIB: its header (of the colour image's height) and
// colour table, where its colour rows start and the bytes of its colour
// rows and of its AND mask's, checked against the entry's bytes.
struct IconDib {
    BITMAPINFO info{};
    std::size_t offset = 0, xorBytes = 0;
};

bool ReadIconDib(const unsigned char* p, std::size_t size, IconDib* dib) {
    if (size < 40) return false;
    std::memcpy(&dib->info.bmiHeader, p, 40);
    BITMAPINFOHEADER& h = dib->info.bmiHeader;
    h.biHeight /= 2;
    h.biSizeImage = 0;
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biSize < 40 || h.biSize > size || h.biWidth > kLargestIconSide ||
        std::abs(h.biHeight) > kLargestIconSide)
        return false;
    std::size_t colors = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : std::size_t(1) << h.biBitCount) : 0;
    dib->offset = h.biSize + colors * 4;
    dib->xorBytes = std::size_t(DibRowBytes(h.biWidth, h.biBitCount)) * std::size_t(std::abs(h.biHeight));
    std::size_t andBytes = std::size_t(DibRowBytes(h.biWidth, 1)) * std::size_t(std::abs(h.biHeight));
    if (colors > 256 || dib->offset + dib->xorBytes + andBytes > size) return false;
    std::memcpy(dib->info.bmiColors, p + h.biSize, colors * 4);
    return true;
}

// The size of a PNG entry's image as its header gives it, within what an
// icon holds.
bool ReadIconPngSize(const unsigned char* p, std::size_t size, SIZE* claimed) {
    return DecodedImageSize(p, size, claimed) && claimed->cx <= kLargestIconSide && claimed->cy <= kLargestIconSide;
}

bool IsPng(const unsigned char* p, std::size_t size) { return size >= 8 && std::memcmp(p, "\x89PNG", 4) == 0; }

// The colour image and mask of one icon-file entry: a PNG, or a DIB of
// double height holding the colour rows and then the AND mask's rows.
bool DecodeIconImage(const unsigned char* p, std::size_t size, HBITMAP* color, HBITMAP* mask) {
    if (IsPng(p, size)) {
        SIZE claimed{};
        if (!ReadIconPngSize(p, size, &claimed)) return false;
        *color = DecodeImage(p, size);
        if (!*color) return false;
        BITMAP bm;
        GetObject(*color, sizeof bm, &bm);
        // Transparent where alpha is low.
        BITMAPINFO maskInfo{};
        maskInfo.bmiHeader.biWidth = bm.bmWidth;
        maskInfo.bmiHeader.biHeight = -bm.bmHeight;
        maskInfo.bmiHeader.biBitCount = 1;
        maskInfo.bmiColors[1] = {255, 255, 255, 0};
        int rowBytes = DibRowBytes(bm.bmWidth, 1);
        std::vector<unsigned char> maskBits(std::size_t(rowBytes) * std::size_t(bm.bmHeight), 0);
        auto* pixels = static_cast<const std::uint32_t*>(bm.bmBits);
        for (int y = 0; y < bm.bmHeight; ++y)
            for (int x = 0; x < bm.bmWidth; ++x)
                if ((pixels[std::size_t(y) * bm.bmWidth + x] >> 24) < 128)
                    maskBits[std::size_t(y) * rowBytes + x / 8] |= std::uint8_t(0x80 >> (x % 8));
        *mask = CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, nullptr);
        SetDIBits(0, *mask, 0, UINT(bm.bmHeight), maskBits.data(), &maskInfo, DIB_RGB_COLORS);
        return true;
    }
    IconDib dib;
    if (!ReadIconDib(p, size, &dib)) return false;
    const BITMAPINFOHEADER& h = dib.info.bmiHeader;
    void* bits = nullptr;
    *color = CreateDIBSection(0, &dib.info, DIB_RGB_COLORS, &bits, 0, 0);
    if (!*color) return false;
    std::memcpy(bits, p + dib.offset, dib.xorBytes);
    BITMAPINFO maskInfo{};
    maskInfo.bmiHeader.biWidth = h.biWidth;
    maskInfo.bmiHeader.biHeight = h.biHeight;
    maskInfo.bmiHeader.biBitCount = 1;
    maskInfo.bmiColors[1] = {255, 255, 255, 0};
    *mask = CreateBitmap(h.biWidth, std::abs(h.biHeight), 1, 1, nullptr);
    SetDIBits(0, *mask, 0, UINT(std::abs(h.biHeight)), p + dib.offset + dib.xorBytes, &maskInfo, DIB_RGB_COLORS);
    CountPicturePixelsDecoded(std::uint64_t(h.biWidth) * std::uint64_t(std::abs(h.biHeight)));
    return true;
}

// The largest, deepest image of an icon file: its bytes, checked against
// the file's.
bool BestIconImage(const unsigned char* p, std::size_t size, const unsigned char** image, std::size_t* length) {
    if (!p || size < 6 || p[0] || p[1] || p[2] != 1 || p[3]) return false;
    int count = p[4] | (p[5] << 8);
    int best = -1, bestArea = -1, bestBits = -1;
    for (int i = 0; i < count && 6 + std::size_t(i + 1) * 16 <= size; ++i) {
        const unsigned char* e = p + 6 + i * 16;
        int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256, bits = e[6] | (e[7] << 8);
        if (w * h > bestArea || (w * h == bestArea && bits > bestBits)) {
            best = i;
            bestArea = w * h;
            bestBits = bits;
        }
    }
    if (best < 0) return false;
    const unsigned char* e = p + 6 + best * 16;
    std::uint32_t entryLength = le::Load<std::uint32_t>(e + 8), offset = le::Load<std::uint32_t>(e + 12);
    if (offset > size || entryLength > size - offset) return false;
    *image = p + offset;
    *length = entryLength;
    return true;
}

}  // namespace

bool ReadIco(const void* data, std::size_t size, HBITMAP* color, HBITMAP* mask) {
    *color = *mask = 0;
    const unsigned char* image = nullptr;
    std::size_t length = 0;
    if (!BestIconImage(static_cast<const unsigned char*>(data), size, &image, &length) ||
        !DecodeIconImage(image, length, color, mask)) {
        if (*color) DeleteObject(*color);
        if (*mask) DeleteObject(*mask);
        *color = *mask = 0;
        return false;
    }
    return true;
}

bool ReadIcoSize(const void* data, std::size_t size, SIZE* pixels) {
    const unsigned char* image = nullptr;
    std::size_t length = 0;
    if (!BestIconImage(static_cast<const unsigned char*>(data), size, &image, &length)) return false;
    if (IsPng(image, length)) return ReadIconPngSize(image, length, pixels);
    IconDib dib;
    if (!ReadIconDib(image, length, &dib)) return false;
    *pixels = SIZE{dib.info.bmiHeader.biWidth, std::abs(dib.info.bmiHeader.biHeight)};
    return true;
}

namespace {

// A bitmap's pixels as bottom-up DIB rows of the given depth.
std::string BottomUpRows(HBITMAP bitmap, int width, int height, int bitCount) {
    BITMAPINFO info{};
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biBitCount = WORD(bitCount);
    std::string rows(std::size_t(DibRowBytes(width, bitCount)) * std::size_t(height), '\0');
    GetDIBits(0, bitmap, 0, UINT(height), rows.data(), &info, DIB_RGB_COLORS);
    return rows;
}

}  // namespace

std::string WriteIco(HBITMAP color, HBITMAP mask) {
    BITMAP bm{};
    if (!GetObject(color, sizeof bm, &bm)) return {};
    int width = bm.bmWidth, height = bm.bmHeight;
    std::string xorBits = BottomUpRows(color, width, height, 32), andBits = BottomUpRows(mask, width, height, 1);
    std::string image;
    le::Put32(image, 40);
    le::Put32(image, std::uint32_t(width));
    le::Put32(image, std::uint32_t(height * 2));
    le::Put16(image, 1);
    le::Put16(image, 32);
    for (int i = 0; i < 6; ++i) le::Put32(image, 0);
    image += xorBits + andBits;
    std::string out;
    le::Put16(out, 0);
    le::Put16(out, 1);
    le::Put16(out, 1);
    out += char(width >= 256 ? 0 : width);
    out += char(height >= 256 ? 0 : height);
    out += '\0';
    out += '\0';
    le::Put16(out, 1);
    le::Put16(out, 32);
    le::Put32(out, std::uint32_t(image.size()));
    le::Put32(out, 22);
    return out + image;
}
