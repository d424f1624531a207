// What drawing picture files may cost: the work a drawing (a page of a
// report, say) may spend on its pictures together (TPictureBudget), what
// decoding each costs, and the bytes all pictures may keep decoded for
// drawing again (see TShownPicture).
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/picturework.h"
#include "platform/gdi/windef.h"

// The bytes all pictures keep decoded for drawing again, at most.
inline constexpr std::uint64_t kKeptPictureBytes = std::uint64_t(64) << 20;
// What the pictures keep decoded now (a test's and a benchmark's gauge).
std::uint64_t KeptPictureBytes();
// Counts `bytes` more kept in place of `replaced`; false, counting nothing,
// where that would pass kKeptPictureBytes.
bool KeepPictureBytes(std::uint64_t bytes, std::uint64_t replaced);
// Counts `bytes` kept no longer.
void ReleasePictureBytes(std::uint64_t bytes);

// The work decoding a picture file's `bytes` (of `size`) to cover `pixels`
// costs, its reader's whole work and memory, in 32-bit pixels' worth (four
// bytes walked or held): a JPEG of one scan the fewest eighths of each
// side that cover them, one of several scans (gathered whole first) its
// own size; a PNG what its reader of rows walks (PngRowsWork: each row's
// bytes and pixels, however small it is shown, and an interlaced one's
// pixels held); a BMP the pixels it reads, its own size
// where its rows are run-length encoded (their codes may fill any of it).
std::uint64_t PictureDecodeCost(const std::string& bytes, SIZE size, SIZE pixels);
// The work decoding `part` (in the picture's own pixels) of a picture
// file of `size` to show it at `pixels` costs, as the platform's readers
// of parts read it: a JPEG of one scan at the largest of an eighth, a
// quarter or a half of each side that still gives `pixels` (else whole),
// across its width and down to the part's last row only; a PNG its rows
// down to the part's last; a BMP the pixels of the part it reads; any
// other picture decoded whole at its own size.
std::uint64_t PicturePartDecodeCost(const std::string& bytes, SIZE size, const RECT& part, SIZE pixels);
// The pixels a JPEG's reader works through to cover `pixels`: its whole
// size where it gathers several scans first, else the fewest eighths of
// each side that cover them.
std::uint64_t JpegDecodeCost(SIZE size, SIZE pixels, bool ofScans);
// The fewest eighths of a JPEG of `size` that give at least `shown` pixels
// on each side (all eight when none is enough).
int JpegEighthsToShow(const SIZE& size, const SIZE& shown);

// What a drawing covering `pixels` device pixels may decode: four times
// those, and at least two phone photos of 12 MP read whole.
std::uint64_t PictureBudgetFor(std::uint64_t pixels);
inline constexpr std::uint64_t kLeastPictureBudget = std::uint64_t(1) << 25;
