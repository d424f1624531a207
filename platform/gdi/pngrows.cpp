// A PNG read row by row into the size shown.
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

// The header's fields, checked as libpng checks them.
struct Header {
    LONG width, height;
    unsigned depth, colour, samples;
    bool interlaced;
};

bool ReadHeader(const void* data, std::size_t size, Header* header) {
    const auto* p = static_cast<const unsigned char*>(data);
    if (!p || size < kHeaderEnd || png_sig_cmp(p, 0, 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0) return false;
    const std::int64_t width = BigEndian32(p + 16), height = BigEndian32(p + 20);
    if (width == 0 || height == 0 || !BitmapSizeAllowed(width, height) || p[28] > 1) return false;
    *header = {LONG(width), LONG(height), p[24], p[25], 0, p[28] == 1};
    const unsigned depth = header->depth;
    const bool packed = depth == 1 || depth == 2 || depth == 4 || depth == 8;
    switch (header->colour) {
    case 0: header->samples = 1; return packed || depth == 16;
    case 3: header->samples = 1; return packed;
    case 2: header->samples = 3; break;
    case 4: header->samples = 2; break;
    case 6: header->samples = 4; break;
    default: return false;
    }
    return depth == 8 || depth == 16;
}

// `part` within the picture; all of it where `part` is empty.
RECT PartOf(const Header& header, const RECT& part) {
    const RECT whole{0, 0, header.width, header.height};
    if (IsRectEmpty(&part)) return whole;
    RECT within{};
    IntersectRect(&within, &part, &whole);
    return within;
}

// The pixels shown of the part: `pixels`, the part's own size at most.
SIZE ShownOf(const RECT& part, SIZE pixels) {
    const LONG across = part.right - part.left, down = part.bottom - part.top;
    return SIZE{pixels.cx > 0 ? std::min(pixels.cx, across) : across, pixels.cy > 0 ? std::min(pixels.cy, down) : down};
}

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

// Rows of `from` pixels (0xAARRGGBB) given one after the other, top down,
// summed into a top-down 32-bit section of `to`: each channel weighted by
// the opacity (a clear pixel's colour adds nothing) and the opacity itself,
// for each column shown (and one past the last, which takes no parts), of
// the row given now, of the shown row it falls in and of the next. A
// picture of two opaque colours (a black-and-white scan) keeps the darker
// one wherever any pixel a shown one stands for has it, as the platform's
// stretch of such a picture keeps black in its default mode, so a scan's
// thin strokes and rules stay.
class Shrink {
public:
    Shrink(SIZE from, SIZE to, std::uint32_t* out)
        : from_(from), to_(to), out_(out), line_(std::size_t(to.cx + 1) * 4), current_(line_.size()), next_(line_.size()),
          darkLine_(std::size_t(to.cx + 1)), darkCurrent_(darkLine_.size()), darkNext_(darkLine_.size()) {
        columns_.reserve(std::size_t(from.cx));
        for (int x = 0; x < from.cx; ++x) columns_.push_back(SpreadOf(x, from.cx, to.cx));
    }
    // The darker of a picture's two colours, kept where any pixel has it.
    void KeepDarker(std::uint32_t colour) {
        keepsDarker_ = true;
        darker_ = colour;
    }
    void Add(const std::uint32_t* row) {
        std::fill(line_.begin(), line_.end(), 0);
        std::fill(darkLine_.begin(), darkLine_.end(), 0);
        const std::uint32_t across = std::uint32_t(to_.cx), down = std::uint32_t(to_.cy);
        for (int x = 0; x < from_.cx; ++x) {
            const std::uint32_t colour = row[x], opacity = colour >> 24;
            if (opacity == 0) continue;
            const Spread spread = columns_[std::size_t(x)];
            if (keepsDarker_ && colour == darker_) {
                darkLine_[std::size_t(spread.at)] = 1;
                darkLine_[std::size_t(spread.at) + 1] |= spread.first < across;
            }
            std::uint64_t* s = &line_[std::size_t(spread.at) * 4];
            for (int c = 0; c < 4; ++c) {
                const std::uint32_t value = c == 3 ? opacity : (colour >> (8 * c) & 0xFF) * opacity;
                s[c] += std::uint64_t(value) * spread.first;
                s[4 + c] += std::uint64_t(value) * (across - spread.first);
            }
        }
        const Spread spread = SpreadOf(added_++, from_.cy, to_.cy);
        if (spread.at != shownRow_) {
            EndRow();
            std::swap(current_, next_);
            std::fill(next_.begin(), next_.end(), 0);
            std::swap(darkCurrent_, darkNext_);
            std::fill(darkNext_.begin(), darkNext_.end(), 0);
            shownRow_ = spread.at;
        }
        for (std::size_t i = 0; i < line_.size(); ++i) {
            current_[i] += line_[i] * spread.first;
            next_[i] += line_[i] * (down - spread.first);
        }
        if (keepsDarker_)
            for (std::size_t i = 0; i < darkLine_.size(); ++i) {
                darkCurrent_[i] |= darkLine_[i];
                darkNext_[i] |= darkLine_[i] & (spread.first < down);
            }
    }
    // The last shown row, once every row is given.
    void End() { EndRow(); }

private:
    // Shown row `shownRow_` from its sums: the mean opacity, and the
    // colours' mean weighted by it.
    void EndRow() {
        std::uint32_t* out = out_ + std::size_t(shownRow_) * std::size_t(to_.cx);
        const std::uint64_t parts = std::uint64_t(from_.cx) * std::uint64_t(from_.cy);
        for (int x = 0; x < to_.cx; ++x) {
            const std::uint64_t* s = &current_[std::size_t(x) * 4];
            const std::uint64_t opacity = s[3];
            if (opacity == 0) {
                out[x] = 0;
                continue;
            }
            const auto mean = [opacity](std::uint64_t sum) { return std::uint32_t((sum + opacity / 2) / opacity); };
            out[x] = keepsDarker_ && darkCurrent_[std::size_t(x)]
                         ? darker_
                         : std::uint32_t((opacity + parts / 2) / parts) << 24 | mean(s[2]) << 16 | mean(s[1]) << 8 | mean(s[0]);
        }
    }
    SIZE from_, to_;
    std::uint32_t* out_;
    std::vector<Spread> columns_;
    std::vector<std::uint64_t> line_, current_, next_;
    std::vector<unsigned char> darkLine_, darkCurrent_, darkNext_;
    bool keepsDarker_ = false;
    std::uint32_t darker_ = 0;
    int added_ = 0, shownRow_ = 0;
};

// How a row libpng gives is read: grey or palette values of at most 8 bits
// as stored, looked up; any other as libpng turns it into 8-bit blue,
// green, red and opacity.
struct Values {
    bool packed;
    unsigned bits;
    std::uint32_t colours[256];  // 0xAARRGGBB of each packed value
};

// The value of pixel `i` of a row as libpng gives it: its packed bits, or
// its four bytes.
std::uint32_t ValueAt(const Values& values, const unsigned char* row, png_uint_32 i) {
    if (!values.packed) {
        const unsigned char* pixel = row + 4 * std::size_t(i);
        return std::uint32_t(pixel[0]) | pixel[1] << 8 | pixel[2] << 16 | std::uint32_t(pixel[3]) << 24;
    }
    if (values.bits == 8) return row[i];
    const unsigned perByte = 8 / values.bits;
    return row[i / perByte] >> ((perByte - 1 - i % perByte) * values.bits) & ((1u << values.bits) - 1);
}

std::uint32_t ColourAt(const Values& values, const unsigned char* row, png_uint_32 i) {
    const std::uint32_t value = ValueAt(values, row, i);
    return values.packed ? values.colours[value] : value;
}

// Sets pixel `i` of a row packed as libpng gives it (of zeros before).
void PutValue(const Values& values, unsigned char* row, png_uint_32 i, std::uint32_t value) {
    if (!values.packed) {
        for (int c = 0; c < 4; ++c) row[4 * std::size_t(i) + std::size_t(c)] = static_cast<unsigned char>(value >> (8 * c));
        return;
    }
    const unsigned perByte = 8 / values.bits;
    row[i / perByte] = static_cast<unsigned char>(row[i / perByte] | value << ((perByte - 1 - i % perByte) * values.bits));
}

// Sets what libpng gives of each row, from the header's chunks read.
void SetValues(png_structp png, png_infop info, Values& values) {
    const int colour = png_get_color_type(png, info);
    values.bits = png_get_bit_depth(png, info);
    values.packed = (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_PALETTE) && values.bits <= 8;
    png_bytep alphas = nullptr;
    int clear = 0;
    png_color_16p key = nullptr;
    const bool keyed = png_get_tRNS(png, info, &alphas, &clear, &key) != 0;
    if (!values.packed) {
        png_set_expand(png);  // a colour made clear by the transparency chunk becomes opacity
        png_set_scale_16(png);
        if (!(colour & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
        png_set_bgr(png);
        if (!(colour & PNG_COLOR_MASK_ALPHA) && !keyed) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        return;
    }
    // Grey values spread over 0 to 255, the one the chunk names clear;
    // palette entries as the file gives them, each with the chunk's opacity
    // (a value past them black).
    const unsigned top = (1u << values.bits) - 1;
    for (unsigned v = 0; v < 256; ++v) {
        const bool cleared = keyed && key && colour == PNG_COLOR_TYPE_GRAY && v == key->gray;
        values.colours[v] = v <= top ? (cleared ? 0u : 0xFF000000u) | (v * 255 / top) * 0x010101u : 0xFF000000u;
    }
    if (colour != PNG_COLOR_TYPE_PALETTE) return;
    png_colorp palette = nullptr;
    int entries = 0;
    if (!png_get_PLTE(png, info, &palette, &entries)) png_error(png, "no palette");
    for (int v = 0; v < entries && v < 256; ++v) {
        const std::uint32_t opacity = keyed && alphas && v < clear ? alphas[v] : 255;
        values.colours[v] = opacity << 24 | std::uint32_t(palette[v].red) << 16 | palette[v].green << 8 | palette[v].blue;
    }
    for (int v = std::max(entries, 0); v < 256; ++v) values.colours[v] = 0xFF000000u;
}

// What one reading holds: the picture's rows as libpng gives them, the
// colours of a row's part, an interlaced picture's part as its passes give
// it (packed as its rows are), and the pixels walked.
struct Reading {
    Header header;
    RECT part;
    Values values;
    std::vector<unsigned char> row, held;
    std::size_t heldRowBytes = 0;
    std::vector<std::uint32_t> colours;
    std::uint64_t walked = 0;
};

// Reads the header's chunks and the rows into the shrink. Nothing here
// owns memory: damage leaves by libpng's long jump.
void ReadRows(png_structp png, png_infop info, Reading& reading, Shrink& shrink) {
    png_read_info(png, info);
    SetValues(png, info, reading.values);
    if (const Values& values = reading.values; values.packed && values.bits == 1) {
        const std::uint32_t a = values.colours[0], b = values.colours[1];
        const auto brightness = [](std::uint32_t c) { return (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF); };
        if (a >> 24 == 0xFF && b >> 24 == 0xFF && a != b) shrink.KeepDarker(brightness(b) < brightness(a) ? b : a);
    }
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) > reading.row.size()) png_error(png, "rows longer than read");
    const RECT& part = reading.part;
    unsigned char* row = reading.row.data();
    std::uint32_t* colours = reading.colours.data();
    if (!reading.header.interlaced) {
        for (LONG y = 0; y < part.bottom; ++y) {
            png_read_row(png, row, nullptr);
            reading.walked += std::uint64_t(reading.header.width);
            if (y < part.top) continue;
            for (LONG x = part.left; x < part.right; ++x)
                colours[x - part.left] = ColourAt(reading.values, row, png_uint_32(x));
            shrink.Add(colours);
        }
        return;
    }
    // Each pass's rows come as rows of its own pixels only: those of the
    // part are held, as packed as the file's, until the last pass.
    const auto width = png_uint_32(reading.header.width), height = png_uint_32(reading.header.height);
    for (int pass = 0; pass < 7; ++pass) {
        const png_uint_32 rows = PNG_PASS_ROWS(height, pass), columns = PNG_PASS_COLS(width, pass);
        if (rows == 0 || columns == 0) continue;
        for (png_uint_32 i = 0; i < rows; ++i) {
            png_read_row(png, row, nullptr);
            reading.walked += columns;
            const LONG y = LONG(PNG_PASS_START_ROW(pass) + (i << PNG_PASS_ROW_SHIFT(pass)));
            if (y < part.top || y >= part.bottom) continue;
            unsigned char* held = reading.held.data() + std::size_t(y - part.top) * reading.heldRowBytes;
            for (png_uint_32 j = 0; j < columns; ++j) {
                const LONG x = LONG(PNG_PASS_START_COL(pass) + (j << PNG_PASS_COL_SHIFT(pass)));
                if (x >= part.left && x < part.right)
                    PutValue(reading.values, held, png_uint_32(x - part.left), ValueAt(reading.values, row, j));
            }
        }
    }
    for (LONG y = 0; y < part.bottom - part.top; ++y) {
        const unsigned char* held = reading.held.data() + std::size_t(y) * reading.heldRowBytes;
        for (LONG x = 0; x < part.right - part.left; ++x) colours[x] = ColourAt(reading.values, held, png_uint_32(x));
        shrink.Add(colours);
    }
}

// ReadRows; false where libpng stopped at damage.
bool RowsRead(png_structp png, png_infop info, Reading& reading, Shrink& shrink) {
    if (setjmp(png_jmpbuf(png))) return false;
    ReadRows(png, info, reading, shrink);
    return true;
}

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

// The bytes a row of `across` pixels of an interlaced part is held in:
// as packed as the file's rows where they are looked up, else four bytes
// each.
std::size_t HeldRowBytes(const Header& header, LONG across) {
    const bool packed = (header.colour == 0 || header.colour == 3) && header.depth <= 8;
    return (std::size_t(across) * (packed ? header.depth : 32) + 7) / 8;
}

}  // namespace

bool PngReadByRows(const void* data, std::size_t size) {
    Header header{};
    return ReadHeader(data, size, &header);
}

HBITMAP ReadPngRows(const void* data, std::size_t size, RECT part, SIZE pixels) {
    Reading reading{};
    if (!ReadHeader(data, size, &reading.header)) return 0;
    reading.part = PartOf(reading.header, part);
    if (IsRectEmpty(&reading.part)) return 0;
    const SIZE shown = ShownOf(reading.part, pixels);
    // A row of the part's colours; where the picture is interlaced, its
    // part held until the last pass is read.
    const RECT& within = reading.part;
    const SIZE from{within.right - within.left, within.bottom - within.top};
    reading.row.resize(std::size_t(reading.header.width) * 4);
    reading.colours.resize(std::size_t(from.cx));
    if (reading.header.interlaced) {
        reading.heldRowBytes = HeldRowBytes(reading.header, from.cx);
        reading.held.resize(reading.heldRowBytes * std::size_t(from.cy));
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return 0;
    }
    png_set_user_limits(png, png_uint_32(reading.header.width), png_uint_32(reading.header.height));
    Source source{static_cast<const unsigned char*>(data), size, 0};
    png_set_read_fn(png, &source, ReadSource);
    BITMAPINFO bi{};
    bi.bmiHeader.biWidth = shown.cx;
    bi.bmiHeader.biHeight = -shown.cy;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(0, &bi, DIB_RGB_COLORS, &bits, 0, 0);
    if (section) {
        Shrink shrink(from, shown, static_cast<std::uint32_t*>(bits));
        if (RowsRead(png, info, reading, shrink)) {
            shrink.End();
            CountPicturePixelsDecoded(reading.walked);
        } else {
            DeleteObject(section);
            section = 0;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return section;
}

std::uint64_t PngRowsWork(const void* data, std::size_t size, RECT part) {
    Header header{};
    if (!ReadHeader(data, size, &header)) return 0;
    part = PartOf(header, part);
    if (IsRectEmpty(&part)) return 0;
    const std::uint64_t bitsPerPixel = std::uint64_t(header.depth) * header.samples;
    // The bytes of `rows` rows of `columns` pixels each, and the pixels.
    std::uint64_t bytes = 0, walked = 0;
    const auto read = [&](std::uint64_t rows, std::uint64_t columns) {
        bytes += rows * (1 + (columns * bitsPerPixel + 7) / 8);
        walked += rows * columns;
    };
    std::uint64_t held = 0;
    if (!header.interlaced) {
        read(std::uint64_t(part.bottom), std::uint64_t(header.width));
    } else {
        for (int pass = 0; pass < 7; ++pass)
            read(PNG_PASS_ROWS(png_uint_32(header.height), pass), PNG_PASS_COLS(png_uint_32(header.width), pass));
        held = (HeldRowBytes(header, part.right - part.left) * std::uint64_t(part.bottom - part.top) + 3) / 4;
    }
    return std::max((bytes + 3) / 4, walked) + held;
}
