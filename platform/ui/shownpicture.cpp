// A picture file kept as its bytes and decoded as far as it is shown.
#include "platform/ui/shownpicture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "platform/gdi/alphablend.h"
#include "platform/gdi/wingdi.h"
#include "platform/ui/graphic.h"
#include "platform/ui/keptpictures.h"
#include "platform/ui/picturealpha.h"
#include "platform/ui/picturebudget.h"
#include "platform/win/userdraw.h"

namespace {

// A decoded picture's opacity multiplied into its colours, as a blend
// takes them: its clear parts add nothing to what lies under them.
std::unique_ptr<TBitmap> Premultiplied(std::unique_ptr<TBitmap> bitmap) {
    DIBSECTION ds{};
    if (!bitmap || GetObject(bitmap->Handle(), sizeof ds, &ds) != int(sizeof ds) || ds.dsBmih.biBitCount != 32 ||
        !ds.dsBm.bmBits)
        return bitmap;
    auto* pixels = static_cast<std::uint32_t*>(ds.dsBm.bmBits);
    const std::size_t count = std::size_t(ds.dsBm.bmWidth) * std::size_t(ds.dsBm.bmHeight);
    for (std::size_t i = 0; i < count; ++i) pixels[i] = PremultipliedPixel(pixels[i]);
    return bitmap;
}

// What of `rect` the canvas's clip lets show: where a picture drawn at its
// own size shows a corner of itself, only that corner is decoded. A device
// that tells no clip (a recording) shows all of it.
TRect Showing(TCanvas* canvas, const TRect& rect) {
    RECT clip{}, showing{};
    if (GetClipBox(canvas->Handle(), &clip) == ERROR || IsRectEmpty(&clip)) return rect;
    IntersectRect(&showing, &rect, &clip);
    return showing;
}

// The bytes of the picture files shown, one copy for each distinct file:
// a page's objects are read anew from the page's record at each page turn,
// and each reading of a file already held shares that one's bytes (a page
// of screenshots turned to and back held their files once more at each
// turn). A file's bytes go when the last picture of them does.
class SharedFiles {
public:
    // Never destroyed, as the store of kept pictures.
    static SharedFiles& Store() {
        static auto* store = new SharedFiles;
        return *store;
    }
    // The bytes held equal to `bytes` (of `hash`), or `bytes` held from now.
    std::shared_ptr<const std::string> Share(std::string bytes, std::size_t hash) {
        const std::lock_guard lock(mutex_);
        const auto [first, last] = index_.equal_range(hash);
        for (auto at = first; at != last; ++at)
            if (std::shared_ptr<const std::string> held = at->second.lock(); held && *held == bytes) return held;
        // Files let go of leave their entries: they are swept when the
        // entries have doubled since the last sweep, so a sweep's work is
        // paid by the files shared before it.
        if (index_.size() >= 2 * swept_) {
            std::erase_if(index_, [](const auto& entry) { return entry.second.expired(); });
            swept_ = std::max<std::size_t>(index_.size(), 16);
        }
        auto held = std::make_shared<const std::string>(std::move(bytes));
        index_.emplace(hash, held);
        return held;
    }

private:
    std::mutex mutex_;
    std::unordered_multimap<std::size_t, std::weak_ptr<const std::string>> index_;
    std::size_t swept_ = 16;
};

}  // namespace

SIZE DevicePixels(TCanvas* canvas, const TRect& rect) {
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    LPtoDP(canvas->Handle(), corners, 2);
    return SIZE{std::abs(corners[1].x - corners[0].x), std::abs(corners[1].y - corners[0].y)};
}

void DrawPictureFrame(TCanvas* canvas, const TRect& rect) {
    RECT frame{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
               std::max(rect.top, rect.bottom)};
    FrameRect(canvas->Handle(), &frame, HBRUSH(GetStockObject(GRAY_BRUSH)));
    CountPictureDrawnAsFrame();
}

struct TShownPicture::State {
    std::size_t hash;  // of the bytes
    std::shared_ptr<const std::string> file;  // shared with every picture of the same bytes
    const std::string& bytes;  // the file's
    SIZE size;
    Decoder decode;
    bool blended;  // drawn over what lies under it by its own opacity
    // What of the picture is kept, as the store of kept pictures gave it:
    // the whole picture, and the part last shown alone (in the picture's
    // pixels) with the pixels it was decoded for.
    std::shared_ptr<TBitmap> shown;
    RECT part{};
    SIZE partPixels{};
    std::shared_ptr<TBitmap> partShown;
    // Decoded beyond what may be kept, held only while it is drawn.
    std::unique_ptr<TBitmap> once;

    KeptPictures::Key KeyOf(const RECT& of) const { return {hash, bytes.size(), of}; }
    // `decoded` kept under `key`, or held to be drawn once where it cannot
    // be kept; what to draw.
    TBitmap* Kept(const KeptPictures::Key& key, std::unique_ptr<TBitmap> decoded, SIZE asked,
                  std::shared_ptr<TBitmap>& into) {
        std::shared_ptr<TBitmap> kept = KeptPictures::Store().Keep(key, decoded, asked);
        if (!kept) {
            once = std::move(decoded);
            return once.get();
        }
        into = std::move(kept);
        return into.get();
    }

    // `decode` where the budget grants the work it `costs` (of the picture
    // whole, `whole`); null where it does not, or the bytes do not decode
    // (the picture then shows as a frame).
    template <class Decode>
    std::unique_ptr<TBitmap> Decoded(std::uint64_t costs, std::uint64_t whole, Decode decode) const {
        try {
            const TPictureDecode road(costs, whole);
            if (!road.Granted()) return nullptr;
            std::unique_ptr<TBitmap> decoded = decode();
            return blended ? Premultiplied(std::move(decoded)) : std::move(decoded);
        } catch (const EInvalidGraphic&) {
        } catch (const EOutOfResources&) {
        }
        return nullptr;
    }
    // The picture decoded whole to cover `pixels`.
    std::unique_ptr<TBitmap> DecodedAt(SIZE pixels) const {
        const std::uint64_t costs = PictureDecodeCost(bytes, size, pixels);
        return Decoded(costs, costs, [&] { return decode(bytes, RECT{}, pixels, true); });
    }
};

TShownPicture::TShownPicture(std::string bytes, SIZE size, Decoder decode) {
    const bool blended = PictureFileHasAlpha(bytes);
    const std::size_t hash = std::hash<std::string_view>{}(bytes);
    std::shared_ptr<const std::string> file = SharedFiles::Store().Share(std::move(bytes), hash);
    const std::string& held = *file;
    state_ = std::make_shared<State>(hash, std::move(file), held, size, decode, blended);
}

const std::string& TShownPicture::Bytes() const {
    static const std::string none;
    return state_ ? state_->bytes : none;
}

SIZE TShownPicture::Size() const { return state_ ? state_->size : SIZE{}; }

std::unique_ptr<TBitmap> TShownPicture::Whole() const {
    if (!state_) return nullptr;
    // Its pixels asked for whole (to draw on, read or convert), not shown:
    // the work is taken from the budget in force, and the picture given
    // whatever that leaves.
    const TPictureDecode road(PictureDecodeCost(state_->bytes, state_->size, state_->size));
    return state_->decode(state_->bytes, RECT{}, state_->size, false);
}

TBitmap* TShownPicture::Shown(SIZE pixels) const {
    if (!state_) return nullptr;
    State& state = *state_;
    state.once.reset();
    const SIZE wanted{std::clamp<LONG>(pixels.cx, 1, std::max<LONG>(state.size.cx, 1)),
                      std::clamp<LONG>(pixels.cy, 1, std::max<LONG>(state.size.cy, 1))};
    const auto covers = [&wanted](const TBitmap* kept) {
        return kept && kept->Width() >= wanted.cx && kept->Height() >= wanted.cy;
    };
    if (covers(state.shown.get())) return state.shown.get();
    const KeptPictures::Key key = state.KeyOf(RECT{});
    if (std::shared_ptr<TBitmap> found = KeptPictures::Store().Find(key).bitmap; found) state.shown = std::move(found);
    if (covers(state.shown.get())) return state.shown.get();
    const TBitmap* kept = state.shown.get();
    // Decoded to cover what was kept as well, so a picture drawn in turn at
    // two shapes (wide, then tall) is not decoded again at each; what is
    // kept is never larger than the picture. Where that is not granted, a
    // quarter of each side is tried where nothing was kept.
    const SIZE asked =
        kept ? SIZE{std::max<LONG>(wanted.cx, kept->Width()), std::max<LONG>(wanted.cy, kept->Height())} : wanted;
    std::unique_ptr<TBitmap> decoded = state.DecodedAt(asked);
    if (!decoded && !kept)
        decoded = state.DecodedAt(SIZE{std::max<LONG>(wanted.cx / 4, 1), std::max<LONG>(wanted.cy / 4, 1)});
    if (decoded) return state.Kept(key, std::move(decoded), asked, state.shown);
    return state.shown.get();
}

void TShownPicture::Draw(TCanvas* canvas, const TRect& rect) const {
    if (!state_) return;
    State& state = *state_;
    const SIZE own = state.size;
    TRect target = rect;
    TBitmap* shown = nullptr;
    const TRect showing = Showing(canvas, rect);
    const LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width > 0 && height > 0 && !EqualRect(&showing, &rect)) {
        if (IsRectEmpty(&showing)) return;
        // The picture's pixels under what shows, widened to whole pixels,
        // and where they land.
        const auto down = [](LONG at, LONG of, LONG per) { return LONG(std::int64_t(at) * of / per); };
        const auto up = [](LONG at, LONG of, LONG per) { return LONG((std::int64_t(at) * of + per - 1) / per); };
        const RECT part{down(showing.left - rect.left, own.cx, width), down(showing.top - rect.top, own.cy, height),
                        up(showing.right - rect.left, own.cx, width), up(showing.bottom - rect.top, own.cy, height)};
        target = TRect(rect.left + down(part.left, width, own.cx), rect.top + down(part.top, height, own.cy),
                       rect.left + up(part.right, width, own.cx), rect.top + up(part.bottom, height, own.cy));
        const SIZE device = DevicePixels(canvas, target);
        const SIZE pixels{std::clamp<LONG>(device.cx, 1, part.right - part.left),
                          std::clamp<LONG>(device.cy, 1, part.bottom - part.top)};
        const auto kept = [&] {
            return state.partShown && EqualRect(&state.part, &part) && state.partPixels.cx == pixels.cx &&
                   state.partPixels.cy == pixels.cy;
        };
        const KeptPictures::Key key = state.KeyOf(part);
        if (!kept()) {
            KeptPictures::Kept found = KeptPictures::Store().Find(key);
            if (found.bitmap && found.asked.cx == pixels.cx && found.asked.cy == pixels.cy) {
                state.partShown = std::move(found.bitmap);
                state.part = part;
                state.partPixels = pixels;
            }
        }
        state.once.reset();
        if (kept()) {
            shown = state.partShown.get();
        } else if (std::unique_ptr<TBitmap> decoded =
                       state.Decoded(PicturePartDecodeCost(state.bytes, own, part, pixels),
                                     PictureDecodeCost(state.bytes, own, own),
                                     [&] { return state.decode(state.bytes, part, pixels, true); })) {
            shown = state.Kept(key, std::move(decoded), pixels, state.partShown);
            if (shown == state.partShown.get()) {
                state.part = part;
                state.partPixels = pixels;
            }
        }
        // Where the part could not be had, the whole picture is drawn.
    }
    if (!shown) {
        target = rect;
        shown = Shown(DevicePixels(canvas, rect));
    }
    if (!shown) {
        DrawPictureFrame(canvas, target);
        return;
    }
    // Copied from as decoded for the size drawn (not drawn as a bitmap of
    // the program's, which would be sampled and kept once more). A blend
    // draws no mirror image: a rectangle turned over is copied.
    HDC source = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(source, shown->Handle());
    const int across = target.right - target.left, down = target.bottom - target.top;
    if (!state.blended || across < 0 || down < 0)
        StretchBlt(canvas->Handle(), target.left, target.top, across, down, source, 0, 0, shown->Width(),
                   shown->Height(), DWORD(canvas->CopyMode()));
    else
        AlphaBlend(canvas->Handle(), target.left, target.top, across, down, source, 0, 0, shown->Width(),
                   shown->Height(), BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
    SelectObject(source, old);
    DeleteDC(source);
}
