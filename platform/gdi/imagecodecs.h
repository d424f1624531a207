// Image formats read and written through the platform's image library:
// PNG and icon files (BMP and JPEG have codecs of their own, bmpfile.h and
// jpegimage.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gdi/wingdi.h"

// A 32-bit top-down DIB section holding the first image of the data (PNG,
// ICO, GIF, ...), alpha kept in the fourth byte; 0 when it cannot be read.
// Given `pixels`, the image is given at that size: a JPEG decoded at it,
// a PNG read row by row into it (pngrows.h), any other image made whole at
// its own size and then shrunk.
HBITMAP DecodeImage(const void* data, std::size_t size, SIZE pixels = {});
// The part `region` (the image's own pixels) of the image in the data, read
// at no more than `pixels`; a JPEG decodes only its rows down to the part's
// last one, at the largest of an eighth, a quarter or a half of each side
// that still gives `pixels` of the part (else whole), a PNG's rows down to
// the part's last are summed into it (pngrows.h), any other image is read
// whole and cut. 0 when it cannot be read.
HBITMAP DecodeImageRegion(const void* data, std::size_t size, RECT region, SIZE pixels);
// The size of the first image of the data as its header gives it; false
// when the data is no image the platform reads.
bool DecodedImageSize(const void* data, std::size_t size, SIZE* pixels);
// The bitmap as PNG file bytes (empty on failure).
std::string EncodePng(HBITMAP bitmap);

// The pixels the process has decoded from picture files, counted by every
// reader of them (this one, BMP's, JPEG's, icons' and metafiles' bitmaps)
// as it makes them: a count that grows by a picture's shown size, not its
// own, shows pictures decoded as drawn. Each count is checked to be made
// on the road a drawing's pictures are decoded by (picturework.h).
std::uint64_t PicturePixelsDecoded();
void CountPicturePixelsDecoded(std::uint64_t pixels);
