// Drawing the About picture and encoding it as a 16-colour BMP.
#include "tools/aboutpicture/about_picture.h"

#include <array>
#include <cstdint>

#include "platform/rtl/byteorder.h"
#include "tools/form_binary_text.h"

namespace serviora {
namespace {

// Colours in the order a BMP colour table stores them.
struct Bgr {
    // The writer emits these fields itself in blue, green, red order, so the struct's member order
    // does not shape the output.
    std::uint8_t b, g, r;
};

// 0..7: the background from deep blue to teal; then the phone's colours.
constexpr int kGradientShades = 8;
// Indices 8 to 13 follow the eight gradient shades, so a gradient index from PixelAt never
// collides with a phone colour.
enum : std::uint8_t { kBody = 8, kRim = 9, kScreen = 10, kGlare = 11, kGold = 12, kShadow = 13 };
// Sixteen entries, matching the 4-bit pixels and the 16 colours the header declares.
constexpr std::array<Bgr, 16> kPalette = {{
    {96, 40, 24},    {112, 56, 28},  {124, 72, 30},   {134, 88, 32},  {142, 104, 34}, {150, 118, 36},
    {160, 134, 38},  {170, 150, 40}, {245, 245, 245}, {210, 205, 200}, {40, 30, 20},  {150, 110, 60},
    {60, 180, 230},  {60, 24, 16},   {0, 0, 0},       {255, 255, 255},
}};

// A 4 x 4 ordered-dither threshold, so the gradient shows no bands.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Clamps the point into the rectangle shrunk by the radius and measures the distance to that
// clamped point. Along the straight sides the distance is 0. With box 30..90 by 26..158 and radius
// 10, point (31, 27) clamps to (40, 36), giving 81 + 81 = 162 > 100, so it is outside.
bool InRoundedRect(int x, int y, int left, int top, int right, int bottom, int radius) {
    if (x < left || x > right || y < top || y > bottom) return false;
    const int cx = x < left + radius ? left + radius : x > right - radius ? right - radius : x;
    const int cy = y < top + radius ? top + radius : y > bottom - radius ? bottom - radius : y;
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

bool InCircle(int x, int y, int cx, int cy, int radius) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// Tests run from front to back: the phone's rim, screen, slot and button come first, then the
// shadow, the gold line, and finally the gradient.
std::uint8_t PixelAt(int x, int y) {
    if (InRoundedRect(x, y, 30, 26, 90, 158, 10)) {
        if (!InRoundedRect(x, y, 32, 28, 88, 156, 8)) return kRim;
        if (x >= 36 && x <= 84 && y >= 44 && y <= 132) {
            const int diagonal = (x - 36) + (132 - y);
            // The diagonal is 0 at the screen's lower-left and grows to the right and upward, so
            // values 71 to 83 make a slanted glare band.
            return diagonal > 70 && diagonal < 84 ? kGlare : kScreen;
        }
        if (y >= 35 && y <= 37 && x >= 50 && x <= 70) return kRim;
        // Radius 7 is the button's rim and radius 5 its body-coloured centre, which leaves a
        // two-pixel ring.
        if (InCircle(x, y, 60, 145, 7)) return InCircle(x, y, 60, 145, 5) ? kBody : kRim;
        return kBody;
    }
    // Because the phone is tested first, only the part of this box shifted 4 pixels right and down
    // shows as a shadow.
    if (InRoundedRect(x, y, 34, 30, 94, 162, 10)) return kShadow;
    if (y >= 168 && y <= 170 && x >= 16 && x <= 104) return kGold;
    // The row gives 0..127 and the threshold adds 0..15. If the row part is 40, cells with a
    // threshold of 8 or more give a level of 48 or more, which is shade 3, and the rest give shade
    // 2.
    const int level = (y * kGradientShades * 16) / kAboutPictureHeight + kBayer[y & 3][x & 3];
    const int shade = level / 16;
    // On the last rows the level can reach 127 + 15 = 142, which is shade 8, so it is clamped to
    // 7.
    return static_cast<std::uint8_t>(shade < kGradientShades ? shade : kGradientShades - 1);
}


}  // namespace

std::string AboutPictureBmp() {
    // Four bits per pixel, rounded up to whole 32-bit words. A width of 120 gives 15 words, or 60
    // bytes per row.
    constexpr int stride = ((kAboutPictureWidth * 4 + 31) / 32) * 4;
    // 14-byte file header, 40-byte info header and 16 four-byte colour entries: 118 bytes.
    constexpr std::uint32_t pixelOffset = 14 + 40 + 16 * 4;
    constexpr std::uint32_t imageSize = stride * kAboutPictureHeight;
    std::string out;
    out += "BM";
    le::Put32(out, pixelOffset + imageSize);
    le::Put32(out, 0);
    le::Put32(out, pixelOffset);
    le::Put32(out, 40);
    le::Put32(out, kAboutPictureWidth);
    le::Put32(out, kAboutPictureHeight);
    le::Put16(out, 1);   // planes
    le::Put16(out, 4);   // bits per pixel
    le::Put32(out, 0);   // uncompressed
    le::Put32(out, imageSize);
    le::Put32(out, 3780);  // 96 pixels per inch
    le::Put32(out, 3780);
    le::Put32(out, 16);
    le::Put32(out, 0);
    for (const Bgr& c : kPalette) {
        out += static_cast<char>(c.b);
        out += static_cast<char>(c.g);
        out += static_cast<char>(c.r);
        out += '\0';
    }
    // A positive height means bottom-up rows, so the last picture row is written first.
    for (int y = kAboutPictureHeight - 1; y >= 0; --y) {
        std::string row(stride, '\0');
        for (int x = 0; x < kAboutPictureWidth; ++x) {
            const std::uint8_t index = PixelAt(x, y);
            // The even pixel takes the high nibble. The row starts zeroed, so OR-ing each nibble
            // in is enough.
            row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
        }
        out += row;
    }
    return out;
}

std::string AboutPictureData() {
    const std::string className = "TBitmap";
    // One length byte, here 7, then the class name, then the BMP.
    return static_cast<char>(className.size()) + className + AboutPictureBmp();
}

std::string AboutPictureFormText(int indent) { return FormBinaryText("Picture.Data", AboutPictureData(), indent); }

}  // namespace serviora
