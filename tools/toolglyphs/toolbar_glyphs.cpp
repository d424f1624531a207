// Drawing the tool glyphs and encoding them as image lists and bitmaps store them.
#include "tools/toolglyphs/toolbar_glyphs.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/rtl/byteorder.h"
#include "tools/form_binary_text.h"

namespace serviora {
namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// A square glyph being drawn: unset pixels stay transparent.
class Glyph {
public:
    // Both vectors hold size*size entries in row-major order, index y*size+x; a false entry in
    // set_ is a pixel no drawing call touched, which stays transparent.
    explicit Glyph(int size)
        : size_(size), pixels_(std::size_t(size * size)), set_(std::size_t(size * size), false) {}
    int Size() const { return size_; }
    // Coordinates outside the square are dropped silently, so discs and strokes near an edge can
    // overshoot. A later call overwrites an earlier colour, so the order of calls decides what
    // lies on top.
    void Set(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= size_ || y >= size_) return;
        pixels_[std::size_t(y * size_ + x)] = c;
        set_[std::size_t(y * size_ + x)] = true;
    }
    // Every pixel of [left, right) x [top, bottom) for which `inside` holds.
    void Paint(int left, int top, int right, int bottom, Rgb c, const std::function<bool(int, int)>& inside) {
        // Only the half-open rectangle is visited; `inside` receives absolute glyph coordinates,
        // not offsets within the rectangle.
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (inside(x, y)) Set(x, y, c);
    }
    void Box(int left, int top, int right, int bottom, Rgb c) {
        Paint(left, top, right, bottom, c, [](int, int) { return true; });
    }
    // Each pixel is clamped to the inner rectangle shrunk by radius and kept if it lies within
    // radius of that point. For RoundBox(3,3,17,29,3), pixel (3,3) clamps to (6,6) with distance
    // squared 18 > 9, so it stays unset; (4,4) gives 8 and is set.
    void RoundBox(int left, int top, int right, int bottom, int radius, Rgb c) {
        Paint(left, top, right, bottom, c, [=](int x, int y) {
            const int cx = std::clamp(x, left + radius, right - 1 - radius);
            const int cy = std::clamp(y, top + radius, bottom - 1 - radius);
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
        });
    }
    // Scans the square cx±radius inclusive; radius 0 sets just the centre pixel.
    void Disc(int cx, int cy, int radius, Rgb c) {
        Paint(cx - radius, cy - radius, cx + radius + 1, cy + radius + 1, c,
              [=](int x, int y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; });
    }
    // A line `width` pixels thick from (x0, y0) to (x1, y1).
    void Stroke(int x0, int y0, int x1, int y1, int width, Rgb c) {
        // Samples at twice the longer axis plus one, so consecutive centres are at most half a
        // pixel apart. For (17,16)-(25,16), steps is 17 and x runs 17 + 8*i/17, ending at 25.
        // Width 4 gives discs of radius 2; odd widths truncate, so 3 also gives radius 1.
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) * 2 + 1;
        for (int i = 0; i <= steps; ++i)
            Disc(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, width / 2, c);
    }
    // The triangle through three points, filled.
    void Triangle(int ax, int ay, int bx, int by, int cx, int cy, Rgb c) {
        // Cross product of edge p→q with the point: its sign tells which side of the edge the
        // point lies on.
        auto side = [](int px, int py, int qx, int qy, int x, int y) {
            return (qx - px) * (y - py) - (qy - py) * (x - px);
        };
        // Tests every pixel of the glyph. Accepting all-non-negative or all-non-positive makes
        // either vertex winding work and counts edge pixels as inside.
        Paint(0, 0, size_, size_, c, [=](int x, int y) {
            const int d1 = side(ax, ay, bx, by, x, y), d2 = side(bx, by, cx, cy, x, y), d3 = side(cx, cy, ax, ay, x, y);
            return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
        });
    }

    // No bounds check here; callers loop only over 0..Size()-1.
    Rgb At(int x, int y) const { return pixels_[std::size_t(y * size_ + x)]; }
    bool IsSet(int x, int y) const { return set_[std::size_t(y * size_ + x)]; }

private:
    int size_;
    std::vector<Rgb> pixels_;
    std::vector<bool> set_;
};

constexpr Rgb kCase{60, 64, 72}, kScreen{120, 190, 235}, kKey{200, 205, 210}, kBlue{30, 90, 200},
    kGreen{30, 150, 60}, kRed{210, 40, 30}, kOrange{235, 140, 40}, kPaper{250, 250, 245}, kInk{120, 120, 130},
    kGold{220, 170, 40}, kDarkGold{150, 110, 20}, kWood{150, 95, 50}, kLightWood{180, 125, 70},
    kWhite{255, 255, 255};

// A handset standing at the left of the glyph.
void Phone(Glyph& g) {
    // The handset covers x 3..16, so the glyphs that use it draw their own marks from x 16 or 17
    // rightward.
    g.RoundBox(3, 3, 17, 29, 3, kCase);
    g.Box(5, 7, 15, 20, kScreen);
    g.Box(8, 4, 12, 5, kKey);
    g.Disc(10, 24, 2, kKey);
}

void Reception(Glyph& g) {
    Phone(g);
    g.Disc(24, 12, 4, kOrange);
    g.RoundBox(17, 18, 31, 30, 4, kOrange);
}

void ToFactory(Glyph& g) {
    Phone(g);
    // Shaft first, then a head whose tip at (31,16) points right; FromFactory mirrors this with
    // its tip at (16,16).
    g.Stroke(17, 16, 25, 16, 4, kBlue);
    g.Triangle(24, 9, 31, 16, 24, 23, kBlue);
}

void FromFactory(Glyph& g) {
    Phone(g);
    g.Stroke(22, 16, 30, 16, 4, kGreen);
    g.Triangle(23, 9, 16, 16, 23, 23, kGreen);
}

void Delivery(Glyph& g) {
    Phone(g);
    // Two strokes meeting at (22,24) form a check mark.
    g.Stroke(17, 18, 22, 24, 4, kGreen);
    g.Stroke(22, 24, 30, 10, 4, kGreen);
}

void Report(Glyph& g) {
    g.Box(4, 2, 22, 28, kInk);
    g.Box(5, 3, 21, 27, kPaper);
    // Four two-pixel-high bars at y 7, 11, 15 and 19.
    for (int y = 7; y <= 19; y += 4) g.Box(8, y, 18, y + 2, kInk);
    // The smaller disc overwrites the centre of the larger, leaving a two-pixel ring before the
    // handle stroke.
    g.Disc(21, 20, 6, kBlue);
    g.Disc(21, 20, 4, kScreen);
    g.Stroke(25, 24, 29, 28, 4, kBlue);
}

void Help(Glyph& g) {
    g.Disc(16, 16, 14, kBlue);
    g.Stroke(11, 11, 13, 8, 4, kWhite);
    g.Stroke(13, 8, 19, 8, 4, kWhite);
    g.Stroke(19, 8, 21, 11, 4, kWhite);
    g.Stroke(21, 11, 16, 16, 4, kWhite);
    g.Stroke(16, 16, 16, 19, 4, kWhite);
    g.Disc(16, 24, 2, kWhite);
}

void Leave(Glyph& g) {
    // Only rows above 16 are painted; the band with distance squared in (25,64] around (16,12)
    // forms an arc whose lower ends the gold box from y 14 covers.
    g.Paint(0, 0, g.Size(), 16, kInk, [](int x, int y) {
        const int d = (x - 16) * (x - 16) + (y - 12) * (y - 12);
        return d <= 64 && d > 25;
    });
    g.RoundBox(6, 14, 27, 30, 3, kGold);
    g.Box(8, 16, 25, 17, kDarkGold);
    g.Disc(16, 21, 2, kDarkGold);
    g.Box(15, 22, 18, 27, kDarkGold);
}

void Exit(Glyph& g) {
    g.Box(4, 2, 20, 30, kWood);
    g.Box(7, 5, 17, 27, kLightWood);
    g.Disc(15, 17, 1, kGold);
    g.Stroke(14, 16, 24, 16, 4, kRed);
    g.Triangle(23, 9, 31, 16, 23, 23, kRed);
}

// The small glyphs, 16 x 16: a person, and what is done with one.
void Person(Glyph& g) {
    g.Disc(6, 4, 3, kBlue);
    g.RoundBox(1, 8, 12, 16, 3, kBlue);
    g.Disc(6, 4, 1, kScreen);
}

void NewOperator(Glyph& g) {
    Person(g);
    // Two overlapping green boxes make a plus sign.
    g.Box(11, 7, 14, 16, kGreen);
    g.Box(8, 10, 17, 13, kGreen);
}

void DeleteOperator(Glyph& g) {
    Person(g);
    // Width 2 gives radius-1 discs, so each stroke of the cross is three pixels wide.
    g.Stroke(9, 8, 14, 13, 2, kRed);
    g.Stroke(9, 13, 14, 8, 2, kRed);
}

void SmallExit(Glyph& g) {
    g.Box(1, 0, 10, 16, kWood);
    g.Box(3, 2, 8, 14, kLightWood);
    g.Box(6, 8, 7, 9, kGold);
    g.Box(7, 7, 12, 10, kRed);
    g.Triangle(11, 3, 15, 8, 11, 13, kRed);
}

// A magnifying glass.
void Search(Glyph& g) {
    // A ring with distance squared in (12,25] around (6,6), limited to the top-left 12 x 12.
    g.Paint(0, 0, 12, 12, kCase, [](int x, int y) {
        const int d = (x - 6) * (x - 6) + (y - 6) * (y - 6);
        return d <= 25 && d > 12;
    });
    g.Disc(6, 6, 3, kScreen);
    // Width 3 truncates to radius 1, so the handle reaches (15,15) and leaves the bottom-left
    // pixel (0,15) unset.
    g.Stroke(10, 10, 14, 14, 3, kWood);
}

using Drawing = void (*)(Glyph&);

// What each image index of the main window's toolbar shows; indexes no
// button names stay empty.
const std::array<Drawing, kToolbarGlyphCount> kGlyphs = {
    nullptr, nullptr, Exit, Help, nullptr, Leave, Reception, nullptr, nullptr, nullptr,
    Report,  FromFactory, ToFactory, Delivery};

// The operators window's toolbar, in the order of its buttons.
const std::array<Drawing, kOperatorGlyphCount> kOperatorGlyphs = {NewOperator, DeleteOperator, SmallExit};


// A bottom-up BMP of side x side pixels: 24 bits per pixel, or 1 bit with a
// black-and-white colour table; `row` gives each row's bytes, top first.
std::string Bmp(int side, int bits, const std::function<std::string(int)>& row) {
    // Bytes per row rounded up to a multiple of 4: side 32 at 24 bits gives 96, side 16 at 1 bit
    // gives 4.
    const int stride = ((side * bits + 31) / 32) * 4;
    const std::uint32_t palette = bits == 1 ? 8 : 0;
    // 14-byte file header plus 40-byte info header plus palette is where pixel data starts.
    const std::uint32_t offset = 14 + 40 + palette, size = std::uint32_t(stride * side);
    std::string out = "BM";
    le::Put32(out, offset + size);
    le::Put32(out, 0);
    le::Put32(out, offset);
    // A positive height marks the rows as stored bottom-up.
    for (std::uint32_t v : {40u, std::uint32_t(side), std::uint32_t(side)}) le::Put32(out, v);
    le::Put16(out, 1);
    le::Put16(out, std::uint32_t(bits));
    // No compression, data size, 3780 pixels per metre (about 96 per inch), and palette/4 colours:
    // 2 for 1 bit, else 0.
    for (std::uint32_t v : {0u, size, 3780u, 3780u, palette / 4, 0u}) le::Put32(out, v);
    // Index 0 black, index 1 white, each as blue, green, red, zero.
    if (bits == 1) out += std::string("\0\0\0\0\xFF\xFF\xFF\0", 8);
    for (int y = side - 1; y >= 0; --y) {
        std::string bytes = row(y);
        // Pads each row with zeros to the stride.
        bytes.resize(std::size_t(stride), '\0');
        out += bytes;
    }
    return out;
}

// Unset pixels are fuchsia, the colour a button takes as its glyph's
// transparent one from the bottom-left corner.
std::string Picture(const Glyph& g) {
    return Bmp(g.Size(), 24, [&g](int y) {
        std::string bytes;
        for (int x = 0; x < g.Size(); ++x) {
            // BMP stores each pixel blue first, so channels are written in reverse.
            const Rgb c = g.IsSet(x, y) ? g.At(x, y) : Rgb{255, 0, 255};
            bytes += {char(c.b), char(c.g), char(c.r)};
        }
        return bytes;
    });
}

std::string Mask(const Glyph& g) {
    return Bmp(g.Size(), 1, [&g](int y) {
        // Bits are most-significant first; a set bit selects white where nothing was drawn. Side
        // 16 gives 2 bytes, padded to 4 by Bmp.
        std::string bytes(std::size_t(g.Size() / 8), '\0');
        for (int x = 0; x < g.Size(); ++x)
            if (!g.IsSet(x, y)) bytes[std::size_t(x / 8)] = char(bytes[std::size_t(x / 8)] | (0x80 >> (x % 8)));
        return bytes;
    });
}

template <std::size_t Count>
std::string ImageListData(int size, const std::array<Drawing, Count>& drawings) {
    std::string out;
    // Layout 1, image count, width and height, matching the header's description.
    for (std::uint32_t v : {1u, std::uint32_t(Count), std::uint32_t(size), std::uint32_t(size)})
        le::Put32(out, v);
    for (auto draw : drawings) {
        Glyph glyph(size);
        // A null entry leaves the glyph empty: an all-fuchsia picture and an all-white mask.
        if (draw) draw(glyph);
        for (const std::string& bmp : {Picture(glyph), Mask(glyph)}) {
            le::Put32(out, std::uint32_t(bmp.size()));
            out += bmp;
        }
    }
    return out;
}

}  // namespace

std::string ToolbarGlyphsData() { return ImageListData(kToolbarGlyphSize, kGlyphs); }

std::string OperatorGlyphsData() { return ImageListData(kOperatorGlyphSize, kOperatorGlyphs); }

std::string SearchGlyphData() {
    // Only the picture, without a mask; the button's transparency comes from the fuchsia
    // bottom-left pixel.
    Glyph glyph(kSearchGlyphSize);
    Search(glyph);
    return Picture(glyph);
}

// main passes indent 4 here and 6 for the search glyph.
std::string ToolbarGlyphsFormText(int indent) { return FormBinaryText("Bitmap", ToolbarGlyphsData(), indent); }

std::string OperatorGlyphsFormText(int indent) { return FormBinaryText("Bitmap", OperatorGlyphsData(), indent); }

std::string SearchGlyphFormText(int indent) { return FormBinaryText("Glyph.Data", SearchGlyphData(), indent); }

}  // namespace serviora
