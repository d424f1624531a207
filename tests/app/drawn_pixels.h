// How much of a tool glyph is drawn: the pixels that are not the fuchsia
// the glyphs leave transparent.
#pragma once

#include "platform/ui/graphic.h"
#include "platform/ui/graphics.h"

inline int DrawnPixels(TBitmap& picture) {
    int drawn = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (ColorToRGB(picture.Canvas()->Pixels(x, y)) != RGB(255, 0, 255)) ++drawn;
    return drawn;
}
