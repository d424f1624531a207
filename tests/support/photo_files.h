// Photos as a shop's pictures come: a picture of two plain halves, and the
// picture read back from a file of one of the kinds phones and scanners
// write (JPEG, PNG, BMP).
#pragma once

#include <functional>
#include <memory>

#include "platform/rtl/streams.h"
#include "platform/ui/graphic.h"

// A 24-bit picture of `width` x `height`, its left half `left` and its
// right half `right`.
inline std::unique_ptr<TBitmap> TwoHalvesPhoto(int width, int height, TColor left, TColor right) {
    std::unique_ptr<TBitmap> photo(TBitmap::Create());
    photo->SetPixelFormat(pf24bit);
    photo->SetSize(width, height);
    photo->Canvas()->Brush()->SetColor(left);
    photo->Canvas()->FillRect(TRect(0, 0, width / 2, height));
    photo->Canvas()->Brush()->SetColor(right);
    photo->Canvas()->FillRect(TRect(width / 2, 0, width, height));
    return photo;
}

// The picture written to a file by a graphic `make` gives, and read back
// from it by another.
inline std::unique_ptr<TGraphic> ReadBackAs(const std::function<TGraphic*()>& make, TGraphic* picture) {
    TStringStream bytes("");
    {
        const std::unique_ptr<TGraphic> encoder(make());
        encoder->Assign(picture);
        encoder->SaveToStream(&bytes);
    }
    bytes.SetPosition(0);
    std::unique_ptr<TGraphic> read(make());
    read->LoadFromStream(&bytes);
    return read;
}
