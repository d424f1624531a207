// TShownPicture: a picture kept as its file's bytes and decoded only as far
// as it is shown, for the graphics that read picture files (JPEG, PNG, BMP).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gdi/windef.h"

class TBitmap;
class TCanvas;

// The device pixels a rectangle of the canvas's logical units covers.
SIZE DevicePixels(TCanvas* canvas, const TRect& rect);
// A picture that could not be drawn (refused by the budget, or damaged),
// where it lies: a grey frame, counted (PicturesDrawnAsFrames).
void DrawPictureFrame(TCanvas* canvas, const TRect& rect);

// Drawing decodes the bytes at no more than the device pixels the picture
// covers (its own size at most) and keeps what that gave for the next
// drawing at that size or smaller, so a photo of millions of pixels shown
// small costs what it shows, once. Copies share the bytes and what was
// decoded of them: a copy of a picture drawn once draws without decoding.
// What a page decodes and keeps is bounded together by the page's picture
// budget (picturebudget.h): beyond it a picture is drawn from a smaller
// decode, or as a frame where it lies.
class TShownPicture {
public:
    // `part` of `bytes` (in the picture's own pixels; all of it where
    // empty) decoded to a bitmap of at least `pixels` on each side, or of
    // the part's own size where that is smaller, without the rest of the
    // picture held; raises where the bytes are no picture (or the part
    // cannot be read alone: the whole picture is then drawn). `drawn` asks
    // for a 32-bit top-down section, which the device draws from as it is:
    // any other holds its pixels twice more for drawing (a 24-bit one over
    // three times its bytes), and what is kept for drawing again is counted
    // at the bytes its section holds.
    using Decoder = std::unique_ptr<TBitmap> (*)(const std::string& bytes, const RECT& part, SIZE pixels, bool drawn);

    TShownPicture() = default;
    // A picture of `size` held as `bytes`, nothing of it decoded yet.
    TShownPicture(std::string bytes, SIZE size, Decoder decode);

    bool Empty() const { return !state_; }
    const std::string& Bytes() const;
    SIZE Size() const;
    // The picture at its own size, a bitmap of the caller's.
    std::unique_ptr<TBitmap> Whole() const;
    // What to draw over `pixels` of a device.
    TBitmap* Shown(SIZE pixels) const;
    // Draws the picture into the rectangle (logical units of the canvas).
    void Draw(TCanvas* canvas, const TRect& rect) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};
