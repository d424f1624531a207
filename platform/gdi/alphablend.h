// AlphaBlend: a block transfer that lays the source over the destination by
// the source's opacity (a constant one, and each pixel's own where the
// source's fourth byte holds premultiplied alpha).
#pragma once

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
