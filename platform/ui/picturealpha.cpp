// Picture files whose pixels carry their own opacity.
#include "platform/ui/picturealpha.h"

#include <cstdint>

#include "platform/gdi/bmpfile.h"
#include "platform/rtl/streams.h"
#include "platform/ui/graphic.h"

namespace {

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Grey or colour with alpha by the header's colour type, or a transparency
// chunk, which comes before the first image data.
bool PngHasAlpha(std::string_view bytes) {
    constexpr std::size_t kColourType = 8 + 8 + 9;
    if (bytes.size() <= kColourType) return false;
    const unsigned colourType = static_cast<unsigned char>(bytes[kColourType]);
    if (colourType == 4 || colourType == 6) return true;
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        const std::string_view type = bytes.substr(at + 4, 4);
        if (type == "tRNS") return true;
        if (type == "IDAT" || type == "IEND") return false;
        const std::uint64_t next = std::uint64_t(at) + 12 + BigEndian32(bytes, at);
        if (next > bytes.size()) return false;
        at = static_cast<std::size_t>(next);
    }
    return false;
}

}  // namespace

bool PictureFileHasAlpha(std::string_view bytes) {
    if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return PngHasAlpha(bytes);
    // An icon is clear where its mask is.
    if (bytes.starts_with(std::string_view("\0\0\1\0", 4))) return true;
    return bytes.starts_with("BM") && BmpHasAlpha(bytes.data(), bytes.size());
}

bool GraphicHasAlpha(TGraphic* graphic) {
    auto* bitmap = dynamic_cast<TBitmap*>(graphic);
    if (!bitmap || bitmap->Empty() || bitmap->PixelFormat() != pf32bit) return false;
    TStringStream saved;
    bitmap->SaveToStream(&saved);
    return PictureFileHasAlpha(saved.DataString());
}
