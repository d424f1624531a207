// A picture file kept as its bytes and decoded as far as it is shown.
#include "platform/ui/shownpicture.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gdi/alphablend.h"
#include "platform/gdi/wingdi.h"
#include "platform/ui/graphic.h"
#include "platform/ui/picturealpha.h"

namespace {

// The device pixels a rectangle of the canvas's logical units covers.
SIZE DevicePixels(TCanvas* canvas, const TRect& rect) {
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    LPtoDP(canvas->Handle(), corners, 2);
    return SIZE{std::abs(corners[1].x - corners[0].x), std::abs(corners[1].y - corners[0].y)};
}

// A decoded picture's opacity multiplied into its colours, as a blend
// takes them: its clear parts add nothing to what lies under them.
std::unique_ptr<TBitmap> Premultiplied(std::unique_ptr<TBitmap> bitmap) {
    DIBSECTION ds{};
    if (!bitmap || GetObject(bitmap->Handle(), sizeof ds, &ds) != int(sizeof ds) || ds.dsBmih.biBitCount != 32 ||
        !ds.dsBm.bmBits)
        return bitmap;
    auto* pixels = static_cast<std::uint32_t*>(ds.dsBm.bmBits);
    const std::size_t count = std::size_t(ds.dsBm.bmWidth) * std::size_t(ds.dsBm.bmHeight);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i], alpha = p >> 24;
        std::uint32_t out = alpha << 24;
        for (int shift : {0, 8, 16}) out |= ((p >> shift & 0xFFu) * alpha + 127) / 255 << shift;
        pixels[i] = out;
    }
    return bitmap;
}

}  // namespace

struct TShownPicture::State {
    std::string bytes;
    SIZE size;
    Decoder decode;
    std::unique_ptr<TBitmap> shown;
    bool blended;  // drawn over what lies under it by its own opacity
};

TShownPicture::TShownPicture(std::string bytes, SIZE size, Decoder decode, std::unique_ptr<TBitmap> decoded) {
    const bool blended = PictureFileHasAlpha(bytes);
    if (blended) decoded = Premultiplied(std::move(decoded));
    state_ = std::make_shared<State>(State{std::move(bytes), size, decode, std::move(decoded), blended});
}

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
    if (!kept || kept->Width() < wanted.cx || kept->Height() < wanted.cy) {
        // Decoded to cover what was kept as well, so a picture drawn in turn
        // at two shapes (wide, then tall) is not decoded again at each; what
        // is kept is never larger than the picture.
        const SIZE covering = kept ? SIZE{std::max<LONG>(wanted.cx, kept->Width()), std::max<LONG>(wanted.cy, kept->Height())}
                                   : wanted;
        std::unique_ptr<TBitmap> decoded = state_->decode(state_->bytes, covering);
        state_->shown = state_->blended ? Premultiplied(std::move(decoded)) : std::move(decoded);
    }
    return state_->shown.get();
}

void TShownPicture::Draw(TCanvas* canvas, const TRect& rect) const {
    TBitmap* shown = Shown(DevicePixels(canvas, rect));
    if (!shown) return;
    // A blend draws no mirror image: a rectangle turned over is copied.
    if (!state_->blended || rect.right < rect.left || rect.bottom < rect.top) {
        canvas->StretchDraw(rect, shown);
        return;
    }
    HDC source = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(source, shown->Handle());
    AlphaBlend(canvas->Handle(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, source, 0, 0,
               shown->Width(), shown->Height(), BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
    SelectObject(source, old);
    DeleteDC(source);
}
