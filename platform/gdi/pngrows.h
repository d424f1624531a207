// PNG files of grey or palette pixels (scans, screenshots of few colours)
// read row by row straight into the size they are shown at.
#pragma once

#include <cstddef>

#include "platform/gdi/wingdi.h"

// Whether the file is a PNG that ReadPngRows reads: grey or palette
// pixels of at most 8 bits, not interlaced, no colour made transparent.
bool PngReadByRows(const void* data, std::size_t size);
// The picture of such a file as a 32-bit top-down DIB section of
// `pixels` (its own size at most on each side), each pixel the mean of
// the picture's pixels it covers: the rows are inflated one at a time and
// summed into the row shown, so a black-and-white A4 page scanned at
// 600 dpi takes a row of its bytes and the pixels shown, not the 32-bit
// picture of 35 million pixels. 0 where the file is damaged (cut short,
// a chunk's length or check wrong) or of another kind.
HBITMAP ReadPngRows(const void* data, std::size_t size, SIZE pixels);
