// The DIB-based file formats: BMP (read into a DIB section of the same
// depth, written at 1, 4, 8, 16, 24 or 32 bits per pixel, with or without
// opacity) and icon files
// (.ico: colour image and AND mask).
#pragma once

#include <cstddef>
#include <string>

#include "platform/gdi/wingdi.h"

// A DIB section holding the picture (its depth and colour table as stored),
// or 0 when the bytes are not a BMP this reader knows (uncompressed,
// bit-field or run-length encoded pixels, with a core, info, V4 or V5
// header). Given `pixels`, a side longer than that is read at that many
// pixels, each the one a stretch of the picture to that size takes: a
// picture shown small is read small. Given `part` (in the picture's own
// pixels, top down), only that part is read, at no more than `pixels`: a
// corner of a page shown is read without the rest of it.
HBITMAP ReadBmp(const void* data, std::size_t size, SIZE pixels = {}, RECT part = {});
// The rows of `part` (top down; all of it is the whole picture) of an
// uncompressed DIB of `width` x `height` (`bits` a pixel, stored top-down
// or bottom-up) read into the rows of one of `shownSize` of the same
// depth: each pixel the one a stretch of the part to that size takes, so
// only the rows shown are read. A black-and-white one (`colours` its two)
// shrunk keeps its darker colour wherever any pixel a shown one stands for
// has it, as the platform's stretch does in its default mode: a scan's
// thin strokes stay.
void SampleDibRows(const unsigned char* rows, int width, int height, bool topDown, int bits, const RECT& part,
                   unsigned char* shown, SIZE shownSize, bool shownTopDown, const RGBQUAD* colours);
// Whether the picture's pixels carry their own opacity: 32 bits a pixel
// with an alpha mask in the top byte (ReadBmp keeps it in the fourth byte
// of a top-down section, not premultiplied).
bool BmpHasAlpha(const void* data, std::size_t size);
// The picture's header (a core header as an info header), where ReadBmp
// would read the bytes.
bool ReadBmpHeader(const void* data, std::size_t size, BITMAPINFOHEADER* header);
// The whole file: file header, info header, colour table, bottom-up rows.
// A depth of 0 keeps the bitmap's own depth.
std::string WriteBmp(HBITMAP bitmap, int bitCount = 0);
// The bitmap's 32-bit pixels with their fourth byte as opacity (not
// premultiplied), in a file of a V5 header with an alpha mask.
std::string WriteAlphaBmp(HBITMAP bitmap);

// The largest, deepest image of an icon file (DIB or PNG entries): its colour
// bitmap and monochrome AND mask (white = transparent), owned by the caller.
// False when the bytes are not an icon file this reader knows.
bool ReadIco(const void* data, std::size_t size, HBITMAP* color, HBITMAP* mask);
// The size of the image ReadIco reads, from its header alone; false where
// the file or the image's header is refused (an image claiming more than
// an icon holds, 256 a side, among them).
bool ReadIcoSize(const void* data, std::size_t size, SIZE* pixels);
// An icon file of one 32-bit image with its mask.
std::string WriteIco(HBITMAP color, HBITMAP mask);
