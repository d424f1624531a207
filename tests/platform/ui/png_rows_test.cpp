// PNG files of grey or palette pixels drawn smaller than they are: each
// pixel shown the mean of those it covers, as ImageMagick's scaling by
// area makes it from the same file.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/gdi/imagecodecs.h"
#include "platform/rtl/streams.h"
#include "platform/ui/graphic.h"
#include "platform/ui/keptpictures.h"
#include "support/command_output.h"
#include "support/crafted_pictures.h"
#include "support/temp_dir.h"

namespace {

// The PNG with a palette chunk of `colours` (red, green, blue each) after
// its header.
std::string WithPalette(const std::string& png, const std::string& colours) {
    std::string chunk;
    crafted::Put32BigEndian(chunk, std::uint32_t(colours.size()));
    const std::string body = "PLTE" + colours;
    chunk += body;
    crafted::Put32BigEndian(chunk, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    return std::string(png).insert(33, chunk);
}

// Sample `x` of row `y` of `depth` bits: a pattern of dots, bands and
// diagonals that no shrinking leaves plain.
unsigned Sample(std::uint32_t x, std::uint32_t y, unsigned depth) {
    const unsigned top = (1u << depth) - 1;
    if ((x / 7 + y / 5) % 3 == 0) return top;
    return (x * 3 + y * 5 + (x * y) / 11) % (top + 1);
}

template <unsigned Depth>
std::string Rows(std::uint32_t width, std::uint32_t y) {
    std::string row((width * Depth + 7) / 8, '\0');
    for (std::uint32_t x = 0; x < width; ++x) {
        const unsigned shift = 8 - Depth - (x * Depth) % 8;
        row[x * Depth / 8] = char(std::uint8_t(row[x * Depth / 8]) | Sample(x, y, Depth) << shift);
    }
    return row;
}

// Each kind of file the rows are read from, shrunk by a whole number and
// by a part of one (a pixel of the picture then spread over two shown
// ones): every shown pixel's channels within 1 of ImageMagick's mean of
// the area it covers, and every row read once.
TEST(PngRows, AShrunkenScanOrPalettePictureShowsTheMeanOfThePixelsItCovers) {
    ASSERT_NE(CommandOutput("command -v /usr/bin/convert"), "") << "ImageMagick's convert reads the same files";
    std::string palette;
    for (int i = 0; i < 16; ++i) palette += {char(i * 16), char(255 - i * 13), char(i * i)};
    const std::uint32_t width = 480, height = 320;
    const struct {
        const char* kind;
        std::string file;
    } files[] = {
        {"black and white", crafted::PngOf(width, height, 1, 0, [&](std::uint32_t y) { return Rows<1>(width, y); })},
        {"four greys", crafted::PngOf(width, height, 2, 0, [&](std::uint32_t y) { return Rows<2>(width, y); })},
        {"256 greys", crafted::PngOf(width, height, 8, 0, [&](std::uint32_t y) { return Rows<8>(width, y); })},
        {"16 colours", WithPalette(crafted::PngOf(width, height, 4, 3, [&](std::uint32_t y) { return Rows<4>(width, y); }), palette)},
    };
    TempDir dir;
    for (const auto& file : files) {
        for (const SIZE shown : {SIZE{60, 40}, SIZE{96, 64}, SIZE{71, 53}}) {
            SCOPED_TRACE(std::string(file.kind) + " at " + std::to_string(shown.cx) + "x" + std::to_string(shown.cy));
            std::ofstream(dir.file("in.png"), std::ios::binary) << file.file;
            const std::string theirs = CommandOutput("/usr/bin/convert '" + dir.file("in.png") + "' -scale " +
                                                     std::to_string(shown.cx) + "x" + std::to_string(shown.cy) +
                                                     "! -depth 8 rgb:-");
            ASSERT_EQ(theirs.size(), std::size_t(shown.cx * shown.cy * 3));
            ForgetKeptPictures();
            TPngImage png;
            TStringStream bytes(file.file);
            png.LoadFromStream(&bytes);
            TBitmap sheet;
            sheet.SetPixelFormat(pf32bit);
            sheet.SetSize(shown.cx, shown.cy);
            const std::uint64_t before = PicturePixelsDecoded();
            sheet.Canvas()->StretchDraw(TRect(0, 0, shown.cx, shown.cy), &png);
            EXPECT_EQ(PicturePixelsDecoded() - before, std::uint64_t(width) * height) << "every row read once";
            int most = 0;
            for (int y = 0; y < shown.cy; ++y)
                for (int x = 0; x < shown.cx; ++x) {
                    const COLORREF ours = ColorToRGB(sheet.Canvas()->Pixels(x, y));
                    const auto* their = reinterpret_cast<const std::uint8_t*>(theirs.data()) + (y * shown.cx + x) * 3;
                    for (const int d : {GetRValue(ours) - their[0], GetGValue(ours) - their[1], GetBValue(ours) - their[2]})
                        most = std::max(most, std::abs(d));
                }
            EXPECT_LE(most, 1);
        }
    }
}

}  // namespace
