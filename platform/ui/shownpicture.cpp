// A picture file kept as its bytes and decoded as far as it is shown.
#include "platform/ui/shownpicture.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gdi/wingdi.h"
#include "platform/ui/graphic.h"

namespace {

// The device pixels a rectangle of the canvas's logical units covers.
SIZE DevicePixels(TCanvas* canvas, const TRect& rect) {
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    LPtoDP(canvas->Handle(), corners, 2);
    return SIZE{std::abs(corners[1].x - corners[0].x), std::abs(corners[1].y - corners[0].y)};
}

}  // namespace

struct TShownPicture::State {
    std::string bytes;
    SIZE size;
    Decoder decode;
    std::unique_ptr<TBitmap> shown;
};

TShownPicture::TShownPicture(std::string bytes, SIZE size, Decoder decode, std::unique_ptr<TBitmap> decoded)
    : state_(std::make_shared<State>(State{std::move(bytes), size, decode, std::move(decoded)})) {}

const std::string& TShownPicture::Bytes() const {
    static const std::string none;
    return state_ ? state_->bytes : none;
}

SIZE TShownPicture::Size() const { return state_ ? state_->size : SIZE{}; }

std::unique_ptr<TBitmap> TShownPicture::Whole() const {
    return state_ ? state_->decode(state_->bytes, state_->size) : nullptr;
}

TBitmap* TShownPicture::Shown(SIZE pixels) const {
    if (!state_) return nullptr;
    const SIZE wanted{std::clamp<LONG>(pixels.cx, 1, std::max<LONG>(state_->size.cx, 1)),
                      std::clamp<LONG>(pixels.cy, 1, std::max<LONG>(state_->size.cy, 1))};
    const TBitmap* kept = state_->shown.get();
    if (!kept || kept->Width() < wanted.cx || kept->Height() < wanted.cy)
        state_->shown = state_->decode(state_->bytes, wanted);
    return state_->shown.get();
}

void TShownPicture::Draw(TCanvas* canvas, const TRect& rect) const {
    if (TBitmap* shown = Shown(DevicePixels(canvas, rect))) canvas->StretchDraw(rect, shown);
}
