// The 24-bit BMP writer.
#include "tools/skinpack/BmpWriter.h"

#include <algorithm>

#include "platform/rtl/byteorder.h"

namespace {

}  // namespace

// The rectangle's right and bottom edges are exclusive. It is clipped to the image, so a rectangle
// partly or wholly off the image writes only the pixels inside.
void TArtImage::Fill(const TRect& rect, COLORREF colour) {
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, height); ++y) {
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, width); ++x) At(x, y) = colour;
    }
}

std::vector<Byte> WriteBmp24(const TArtImage& image) {
    constexpr unsigned kHeaders = 14 + 40;
    // Each row is padded to 4 bytes. A width of 5 needs 15 bytes and becomes 16.
    const unsigned rowBytes = (static_cast<unsigned>(image.width) * 3 + 3) / 4 * 4;
    const unsigned dataBytes = rowBytes * static_cast<unsigned>(image.height);
    std::vector<Byte> out;
    out.push_back('B');
    out.push_back('M');
    le::Put32(out, kHeaders + dataBytes);
    le::Put32(out, 0);
    // Pixels follow the 54 header bytes directly, since 24-bit images have no colour table.
    le::Put32(out, kHeaders);
    le::Put32(out, 40);
    le::Put32(out, static_cast<unsigned>(image.width));
    le::Put32(out, static_cast<unsigned>(image.height));
    le::Put16(out, 1);
    le::Put16(out, 24);
    le::Put32(out, 0);  // BI_RGB
    le::Put32(out, dataBytes);
    le::Put32(out, 2835);  // 72 dpi
    le::Put32(out, 2835);
    le::Put32(out, 0);
    le::Put32(out, 0);
    // A positive height means rows are stored bottom-up.
    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < image.width; ++x) {
            const COLORREF c = image.At(x, y);
            out.push_back(GetBValue(c));
            out.push_back(GetGValue(c));
            out.push_back(GetRValue(c));
        }
        // Appends zero padding up to rowBytes, so each row starts on a 4-byte boundary.
        out.resize(rowStart + rowBytes, 0);
    }
    return out;
}
