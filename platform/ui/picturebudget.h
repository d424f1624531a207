// What drawing picture files may cost: the pixels a drawing (a page of a
// report, say) may decode of its pictures together, and the bytes all
// pictures may keep decoded for drawing again (see TShownPicture).
#pragma once

#include <cstdint>
#include <string>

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

// The pixels decoding a picture file's `bytes` (of `size`) to cover
// `pixels` works through, its reader's whole work and memory: a JPEG of
// one scan the fewest eighths of each side that cover them, one of several
// scans (gathered whole first) its own size; a PNG every row of it; a BMP
// the pixels it reads, its own size where its rows are run-length encoded
// (expanded whole first).
std::uint64_t PictureDecodeCost(const std::string& bytes, SIZE size, SIZE pixels);
// The pixels decoding `part` (in the picture's own pixels) of a picture
// file of `size` to show it at `pixels` works through, as the platform's
// reader of parts reads it (DecodeImageRegion): a JPEG of one scan at the
// largest of an eighth, a quarter or a half of each side that still gives
// `pixels` (else whole), across its width and down to the part's last row
// only; any other picture decoded whole at its own size.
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

// The pixels a picture file's bytes warrant decoding, each: a photo or a
// screenshot holds a pixel in a few bytes or less, a flat one a hundred or
// so pixels a byte; a file claiming far more than its bytes hold is made
// to cost.
inline constexpr std::uint64_t kPixelsPerPictureByte = 256;

// While one lives, pictures drawn on its thread decode at most `pixels`
// together (nested, the innermost counts), and beyond that only what their
// own bytes warrant: every real picture is drawn, if need be from a smaller
// decode, and only a file that claims more than its bytes hold shows as a
// frame. Without one, each picture is bounded only by the largest bitmap
// there may be.
class TPictureBudget {
public:
    explicit TPictureBudget(std::uint64_t pixels);
    ~TPictureBudget();
    TPictureBudget(const TPictureBudget&) = delete;
    TPictureBudget& operator=(const TPictureBudget&) = delete;

    // Takes `pixels` from the budget in force; where that would pass it,
    // takes nothing and grants them only where a file of `fileBytes`
    // warrants them (kPixelsPerPictureByte).
    static bool Take(std::uint64_t pixels, std::uint64_t fileBytes);

private:
    std::uint64_t left_;
    TPictureBudget* outer_;
};
