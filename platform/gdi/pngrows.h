// PNG files read row by row straight into the size they are shown at, so
// no picture of the file's own size is ever held.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/wingdi.h"

// Whether the data is a PNG whose header ReadPngRows reads: its signature
// and a header of a size a bitmap may have.
bool PngReadByRows(const void* data, std::size_t size);
// The part `part` (in the picture's own pixels; empty for all of it) of
// such a file as a 32-bit top-down DIB section of `pixels` (the part's
// size at most on each side), each pixel the mean of the picture's pixels
// it covers, weighted by their opacity, which is kept in the fourth byte
// (not multiplied into the colours). The rows are inflated one at a time
// down to the part's last and summed into the row shown: a black-and-white
// A4 page scanned at 600 dpi takes a row of its bytes and the pixels
// shown, not the 32-bit picture of 35 million pixels. An interlaced file
// gives its pixels in seven passes over the whole picture: those of the
// part are held until the last pass is read (a grey or palette picture's
// as packed as its file holds them, a bit each for a black-and-white scan;
// any other's at 32 bits), then summed likewise. 0 where the file is damaged (cut short, a chunk's length or
// check wrong) or of another kind.
HBITMAP ReadPngRows(const void* data, std::size_t size, RECT part, SIZE pixels);
// The work ReadPngRows walks for `part`, in 32-bit pixels' worth (four
// bytes inflated or held): the larger of the bytes of the rows it inflates
// and their pixels, and the part's pixels an interlaced file holds; 0
// where the header is not one it reads.
std::uint64_t PngRowsWork(const void* data, std::size_t size, RECT part);
