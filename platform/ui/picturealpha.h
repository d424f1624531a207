// Whether a picture file's pixels carry their own opacity, so that what
// lies under its clear parts shows through where it is drawn.
#pragma once

#include <string_view>

class TGraphic;

// A PNG with an alpha channel or a transparency chunk, a BMP of 32-bit
// pixels with an alpha mask, or an icon file.
bool PictureFileHasAlpha(std::string_view bytes);
// A graphic held as such a file: a bitmap of 32 bits a pixel whose saved
// bytes are one.
bool GraphicHasAlpha(TGraphic* graphic);
