// A PNG of grey or palette pixels read row by row into the size shown.
#include "platform/gdi/pngrows.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/imagecodecs.h"

namespace {

std::uint32_t BigEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

constexpr std::size_t kHeaderEnd = 8 + 8 + 13;  // the signature, IHDR's length and kind, its fields

// The file's bytes as libpng reads them.
struct Source {
    const unsigned char* bytes;
    std::size_t size, at;
};

void ReadSource(png_structp png, png_bytep into, png_size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (count > source->size - source->at) png_error(png, "the file ends");
    std::memcpy(into, source->bytes + source->at, count);
    source->at += count;
}

void Quiet(png_structp, png_const_charp) {}

[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// How the picture's pixels spread over those shown along a side, `from`
// pixels shown as `to`: counted in parts of 1/(from x to) of the side, each
// of the picture's covers `to` parts, `first` of them in the shown pixel
// `at` and the rest in the next; each shown one takes `from` parts.
struct Spread {
    int at;
    std::uint32_t first;
};

Spread SpreadOf(int i, int from, int to) {
    const std::int64_t start = std::int64_t(i) * to;
    const int at = int(start / from);
    return {at, std::uint32_t(std::min<std::int64_t>(start + to, std::int64_t(at + 1) * from) - start)};
}

// What the rows are summed into: blue, green and red for each column shown
// (and one past the last, which takes no parts), of the picture's row read
// now, of the shown row it falls in and of the next.
struct Shown {
    int width, height;  // of the picture
    SIZE size;  // shown
    std::vector<Spread> columns;  // of each of the picture's
    std::vector<std::uint64_t> line, current, next;
    std::uint32_t colours[256];  // 0x00RRGGBB of each value
    std::uint32_t* rows;  // of the section
};

// Shown row `y` from its sums, each pixel the mean of the parts it took.
void EndRow(Shown& shown, int y) {
    std::uint32_t* out = shown.rows + std::size_t(y) * std::size_t(shown.size.cx);
    const std::uint64_t parts = std::uint64_t(shown.width) * std::uint64_t(shown.height);
    const auto mean = [parts](std::uint64_t sum) { return std::uint32_t((sum + parts / 2) / parts); };
    for (int x = 0; x < shown.size.cx; ++x) {
        const std::uint64_t* s = &shown.current[std::size_t(x) * 3];
        out[x] = 0xFF000000u | mean(s[2]) << 16 | mean(s[1]) << 8 | mean(s[0]);
    }
}

// Reads the header's chunks and the rows into the section. Nothing here
// owns memory: damage leaves by libpng's long jump.
void SumRows(png_structp png, png_infop info, Shown& shown, unsigned char* row, int bits) {
    png_read_info(png, info);
    // Grey values spread over 0 to 255; palette entries as the file gives
    // them (a value past them black).
    const unsigned top = (1u << bits) - 1;
    for (unsigned v = 0; v < 256; ++v) shown.colours[v] = v <= top ? (v * 255 / top) * 0x010101u : 0;
    png_colorp palette = nullptr;
    int entries = 0;
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE) {
        if (!png_get_PLTE(png, info, &palette, &entries)) png_error(png, "no palette");
        for (int v = 0; v < 256; ++v)
            shown.colours[v] = v < entries ? std::uint32_t(palette[v].red) << 16 | palette[v].green << 8 | palette[v].blue : 0;
    }
    const int perByte = 8 / bits;
    const std::uint32_t across = std::uint32_t(shown.size.cx), down = std::uint32_t(shown.size.cy);
    int shownRow = 0;
    for (int y = 0; y < shown.height; ++y) {
        png_read_row(png, row, nullptr);
        std::fill(shown.line.begin(), shown.line.end(), 0);
        for (int x = 0; x < shown.width; ++x) {
            const unsigned value = bits == 8 ? row[x] : row[x / perByte] >> ((perByte - 1 - x % perByte) * bits) & top;
            const std::uint32_t colour = shown.colours[value];
            const Spread spread = shown.columns[std::size_t(x)];
            std::uint64_t* s = &shown.line[std::size_t(spread.at) * 3];
            for (int c = 0; c < 3; ++c) {
                const std::uint32_t channel = colour >> (8 * c) & 0xFF;
                s[c] += channel * spread.first;
                s[3 + c] += channel * (across - spread.first);
            }
        }
        const Spread spread = SpreadOf(y, shown.height, shown.size.cy);
        if (spread.at != shownRow) {
            EndRow(shown, shownRow);
            std::swap(shown.current, shown.next);
            std::fill(shown.next.begin(), shown.next.end(), 0);
            shownRow = spread.at;
        }
        for (std::size_t i = 0; i < shown.line.size(); ++i) {
            shown.current[i] += shown.line[i] * spread.first;
            shown.next[i] += shown.line[i] * (down - spread.first);
        }
    }
    EndRow(shown, shownRow);
}

// SumRows; false where libpng stopped at damage.
bool SummedRows(png_structp png, png_infop info, Shown& shown, unsigned char* row, int bits) {
    if (setjmp(png_jmpbuf(png))) return false;
    SumRows(png, info, shown, row, bits);
    return true;
}

}  // namespace

bool PngReadByRows(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    if (!p || size < kHeaderEnd || png_sig_cmp(p, 0, 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0) return false;
    const unsigned depth = p[24], colour = p[25], interlace = p[28];
    if ((colour != 0 && colour != 3) || depth > 8 || interlace != 0) return false;
    // A colour made transparent is told by a tRNS chunk before the pixels.
    for (std::size_t at = 8; size - at >= 8;) {
        const std::uint32_t length = BigEndian32(p + at);
        if (std::memcmp(p + at + 4, "tRNS", 4) == 0) return false;
        if (std::memcmp(p + at + 4, "IDAT", 4) == 0 || length > size - at - 8) break;
        at += std::size_t(length) + 12;
    }
    return true;
}

HBITMAP ReadPngRows(const void* data, std::size_t size, SIZE pixels) {
    if (!PngReadByRows(data, size)) return 0;
    const auto* p = static_cast<const unsigned char*>(data);
    const auto width = std::int64_t(BigEndian32(p + 16));
    const auto height = std::int64_t(BigEndian32(p + 20));
    const int bits = p[24];
    if (width <= 0 || height <= 0 || !BitmapSizeAllowed(width, height) || (bits != 1 && bits != 2 && bits != 4 && bits != 8))
        return 0;
    Shown shown{int(width), int(height), SIZE{LONG(std::clamp<std::int64_t>(pixels.cx > 0 ? pixels.cx : width, 1, width)),
                                              LONG(std::clamp<std::int64_t>(pixels.cy > 0 ? pixels.cy : height, 1, height))},
                {}, {}, {}, {}, {}, nullptr};
    shown.columns.resize(std::size_t(width));
    for (int x = 0; x < shown.width; ++x) shown.columns[std::size_t(x)] = SpreadOf(x, shown.width, shown.size.cx);
    shown.line.assign(std::size_t(shown.size.cx + 1) * 3, 0);
    shown.current = shown.next = shown.line;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return 0;
    }
    png_set_user_limits(png, png_uint_32(width), png_uint_32(height));
    Source source{p, size, 0};
    png_set_read_fn(png, &source, ReadSource);
    BITMAPINFO bi{};
    bi.bmiHeader.biWidth = shown.size.cx;
    bi.bmiHeader.biHeight = -shown.size.cy;
    bi.bmiHeader.biBitCount = 32;
    void* bitsOut = nullptr;
    HBITMAP section = CreateDIBSection(0, &bi, DIB_RGB_COLORS, &bitsOut, 0, 0);
    std::vector<unsigned char> row(std::size_t((width * bits + 7) / 8));
    if (section) {
        shown.rows = static_cast<std::uint32_t*>(bitsOut);
        if (SummedRows(png, info, shown, row.data(), bits)) {
            CountPicturePixelsDecoded(std::uint64_t(width) * std::uint64_t(height));
        } else {
            DeleteObject(section);
            section = 0;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return section;
}
