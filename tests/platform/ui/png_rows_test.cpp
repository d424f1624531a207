// PNG files of every kind drawn smaller than they are, whole or a part of
// them clipped: each pixel shown the mean of those it covers, weighted by
// their opacity, as ImageMagick's scaling by area makes it from the same
// file laid on the same white paper; a black-and-white one's black
// wherever any pixel it covers is (ImageMagick's scaling by area of the
// negative, every pixel not black in it made white).
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/imagecodecs.h"
#include "platform/rtl/streams.h"
#include "platform/ui/graphic.h"
#include "platform/ui/keptpictures.h"
#include "support/command_output.h"
#include "support/crafted_pictures.h"
#include "support/temp_dir.h"

namespace {

constexpr std::uint32_t kWidth = 480, kHeight = 320;

// Sample `x` of row `y` of `depth` bits: a pattern of dots, bands and
// diagonals that no shrinking leaves plain.
unsigned Sample(std::uint32_t x, std::uint32_t y, unsigned depth) {
    const unsigned top = (1u << depth) - 1;
    if ((x / 7 + y / 5) % 3 == 0) return top;
    return (x * 3 + y * 5 + (x * y) / 11) % (top + 1);
}

// Row `y` of `samples` samples a pixel of `depth` bits, each sample's
// pattern moved along (an opacity's, the last, runs from clear to whole
// across the picture, some of it clear).
std::string Row(std::uint32_t y, unsigned depth, unsigned samples) {
    std::string row((kWidth * samples * depth + 7) / 8, '\0');
    for (std::uint32_t x = 0; x < kWidth; ++x)
        for (unsigned s = 0; s < samples; ++s) {
            const bool opacity = samples % 2 == 0 && s == samples - 1;
            const unsigned top = (1u << depth) - 1;
            const unsigned value = opacity ? (x < 60 ? 0 : top * (x % 97) / 96) : Sample(x + 17 * s, y + 11 * s, depth);
            const std::uint32_t at = (x * samples + s) * depth;
            if (depth == 16) {
                row[at / 8] = char(value >> 8);
                row[at / 8 + 1] = char(value & 0xFF);
            } else {
                row[at / 8] = char(std::uint8_t(row[at / 8]) | value << (8 - depth - at % 8));
            }
        }
    return row;
}

struct Kind {
    std::string name;
    std::string file;
};

// Every depth and colour kind, with or without opacity (its own channel,
// or a transparency chunk clearing palette entries or a grey), stored row
// after row and interlaced.
std::vector<Kind> Kinds() {
    std::string palette, opacities;
    for (int i = 0; i < 16; ++i) {
        palette += {char(i * 16), char(255 - i * 13), char(i * i)};
        opacities += char(i * 17);
    }
    const auto png = [](unsigned depth, unsigned colour, bool interlaced) {
        const unsigned samples[] = {1, 0, 3, 1, 2, 0, 4};
        return crafted::PngOf(kWidth, kHeight, depth, colour,
                              [&](std::uint32_t y) { return Row(y, depth, samples[colour]); }, interlaced);
    };
    std::vector<Kind> kinds;
    for (const bool interlaced : {false, true}) {
        kinds.push_back({"black and white", png(1, 0, interlaced)});
        kinds.push_back({"four greys", png(2, 0, interlaced)});
        kinds.push_back({"256 greys", png(8, 0, interlaced)});
        kinds.push_back({"16 colours", crafted::WithPngChunk(png(4, 3, interlaced), "PLTE", palette)});
        kinds.push_back({"colour", png(8, 2, interlaced)});
        kinds.push_back({"colour with opacity", png(8, 6, interlaced)});
        kinds.push_back({"grey with opacity, 16 bits", png(16, 4, interlaced)});
        kinds.push_back({"16 colours, some clear",
                         crafted::WithPngChunk(crafted::WithPngChunk(png(4, 3, interlaced), "tRNS", opacities), "PLTE", palette)});
        kinds.push_back({"256 greys, white clear", crafted::WithPngChunk(png(8, 0, interlaced), "tRNS", std::string("\0\xFF", 2))});
        if (interlaced)
            for (std::size_t i = kinds.size() - 9; i < kinds.size(); ++i) kinds[i].name += ", interlaced";
    }
    return kinds;
}

// The largest difference of a channel between the sheet and ImageMagick's
// picture of the file, of `area` and shown at `shown`, laid on white (a
// black-and-white one black wherever any pixel it covers is).
int MostDifference(TBitmap& sheet, const TempDir& dir, const Kind& kind, const std::string& area, SIZE shown) {
    std::ofstream(dir.file("in.png"), std::ios::binary) << kind.file;
    const bool blackAndWhite = kind.name.starts_with("black and white");
    const std::string theirs = CommandOutput("/usr/bin/convert '" + dir.file("in.png") + "' " + area +
                                             (blackAndWhite ? " -negate" : "") + " -scale " + std::to_string(shown.cx) +
                                             "x" + std::to_string(shown.cy) + "!" +
                                             (blackAndWhite ? " -threshold 0 -negate" : "") +
                                             " -background white -flatten -depth 8 rgb:-");
    EXPECT_EQ(theirs.size(), std::size_t(shown.cx * shown.cy * 3));
    if (theirs.size() != std::size_t(shown.cx * shown.cy * 3)) return 255;
    int most = 0;
    for (int y = 0; y < shown.cy; ++y)
        for (int x = 0; x < shown.cx; ++x) {
            const COLORREF ours = ColorToRGB(sheet.Canvas()->Pixels(x, y));
            const auto* their = reinterpret_cast<const std::uint8_t*>(theirs.data()) + (y * shown.cx + x) * 3;
            for (const int d : {GetRValue(ours) - their[0], GetGValue(ours) - their[1], GetBValue(ours) - their[2]})
                most = std::max(most, std::abs(d));
        }
    return most;
}

// A white sheet of `size` with the file drawn on it over `rect`, and the
// picture's pixels its reader walked.
std::uint64_t Drawn(TBitmap& sheet, const std::string& file, SIZE size, const TRect& rect) {
    ForgetKeptPictures();
    TPngImage png;
    TStringStream bytes(file);
    png.LoadFromStream(&bytes);
    sheet.SetPixelFormat(pf32bit);
    sheet.SetSize(size.cx, size.cy);
    sheet.Canvas()->FillRect(TRect(0, 0, size.cx, size.cy));
    const std::uint64_t before = PicturePixelsDecoded();
    sheet.Canvas()->StretchDraw(rect, &png);
    return PicturePixelsDecoded() - before;
}

// Each kind shrunk by a whole number and by a part of one (a pixel of the
// picture then spread over two shown ones): every shown pixel's channels
// within 1 of ImageMagick's (2 where opacity is laid over the paper), and
// every pixel read once.
TEST(PngRows, AShrunkenPictureOfEveryKindShowsTheMeanOfThePixelsItCovers) {
    ASSERT_NE(CommandOutput("command -v /usr/bin/convert"), "") << "ImageMagick's convert reads the same files";
    TempDir dir;
    for (const Kind& kind : Kinds()) {
        const bool clear = kind.name.find("opacity") != std::string::npos || kind.name.find("clear") != std::string::npos;
        for (const SIZE shown : {SIZE{60, 40}, SIZE{96, 64}, SIZE{71, 53}}) {
            SCOPED_TRACE(kind.name + " at " + std::to_string(shown.cx) + "x" + std::to_string(shown.cy));
            TBitmap sheet;
            const std::uint64_t walked = Drawn(sheet, kind.file, shown, TRect(0, 0, shown.cx, shown.cy));
            EXPECT_EQ(walked, std::uint64_t(kWidth) * kHeight) << "every pixel read once";
            EXPECT_LE(MostDifference(sheet, dir, kind, "", shown), clear ? 2 : 1);
        }
    }
}

// A page drawn larger than the window shows a quarter of a picture (its
// top left or bottom right), shrunk by 2 and by 4: the quarter shows as
// ImageMagick shows it cut out and shrunk, and no row below it is read.
TEST(PngRows, AQuarterShownAloneShowsTheMeanOfThePixelsItCovers) {
    TempDir dir;
    const std::vector<Kind> kinds = Kinds();
    for (const std::size_t pick : {0, 5, 9 + 4}) {
        const Kind& kind = kinds[pick];
        for (const LONG shrunk : {2, 4}) {
            const SIZE shown{LONG(kWidth) / 2 / shrunk, LONG(kHeight) / 2 / shrunk};
            for (const bool topLeft : {true, false}) {
                SCOPED_TRACE(kind.name + " shrunk by " + std::to_string(shrunk) +
                             (topLeft ? ", top left" : ", bottom right"));
                const TRect rect = topLeft ? TRect(0, 0, 2 * shown.cx, 2 * shown.cy)
                                           : TRect(-shown.cx, -shown.cy, shown.cx, shown.cy);
                TBitmap sheet;
                const std::uint64_t walked = Drawn(sheet, kind.file, shown, rect);
                if (topLeft && kind.file[28] == 0) {
                    EXPECT_LE(walked, std::uint64_t(kWidth) * kHeight / 2) << "no row below it";
                }
                const std::string quarter = std::to_string(kWidth / 2) + "x" + std::to_string(kHeight / 2) +
                                            (topLeft ? "+0+0" : "+" + std::to_string(kWidth / 2) + "+" + std::to_string(kHeight / 2));
                EXPECT_LE(MostDifference(sheet, dir, kind, "-crop " + quarter + " +repage", shown),
                          pick == 5 ? 2 : 1);
            }
        }
    }
}

}  // namespace
