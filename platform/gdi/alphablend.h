// AlphaBlend: a block transfer that lays the source over the destination by
// the source's opacity (a constant one, and each pixel's own where the
// source's fourth byte holds premultiplied alpha).
#pragma once

#include <cstdint>

#include "platform/gdi/wingdi.h"

constexpr BYTE AC_SRC_OVER = 0x00;
constexpr BYTE AC_SRC_ALPHA = 0x01;

struct BLENDFUNCTION {
    BYTE BlendOp;              // AC_SRC_OVER
    BYTE BlendFlags;           // 0
    BYTE SourceConstantAlpha;  // 255 for the source's own opacity alone
    BYTE AlphaFormat;          // AC_SRC_ALPHA where the source pixels carry premultiplied alpha
};

// False for an unknown operation or flags, a negative extent, a DC that is
// not one or a source without pixels.
BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                BLENDFUNCTION blend);

// A pixel whose opacity (its top byte) is not yet in its colours, as a
// blend of the source's own opacity takes it: each colour multiplied by it.
inline std::uint32_t PremultipliedPixel(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    std::uint32_t out = alpha << 24;
    for (const int shift : {0, 8, 16}) out |= ((pixel >> shift & 0xFFu) * alpha + 127) / 255 << shift;
    return out;
}
