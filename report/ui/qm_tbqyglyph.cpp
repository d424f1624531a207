// Glyph pictures per button state in shared per-size image lists, the
// embossed disabled picture, and the process-wide cache of those lists.
#include "report/ui/qm_tbqyglyph.h"

#include <algorithm>

#include "platform/rtl/programlong.h"
#include "platform/ui/graphics.h"
#include "platform/win/userdraw.h"

namespace {

// Glyphs let go of their cache entries from their destructors, whenever
// those run.
std::unique_ptr<TGlyphCache>& CacheSlot() {
    static ProgramLong<std::unique_ptr<TGlyphCache>> cache;
    return *cache;
}

TGlyphCache& ObtainCache() {
    // The cache is built lazily on the first glyph build. After a glyph's destructor resets the
    // slot, the next build here makes a fresh, empty cache.
    if (!CacheSlot()) CacheSlot() = std::make_unique<TGlyphCache>();
    return *CacheSlot();
}

// Pixels are compared in plain RGB. These constants match only exact pure white, silver and grey
// pixels, not near shades.
constexpr COLORREF White = RGB(255, 255, 255), Silver = RGB(192, 192, 192), Grey = RGB(128, 128, 128);

// ColorToRGB turns system colours such as clBtnFace into concrete RGB values, so comparisons
// against the constants above work for any source pixel.
COLORREF PixelOf(TBitmap* bitmap, int x, int y) { return ColorToRGB(bitmap->Canvas()->Pixels(x, y)); }

// Whether a cell's pixel is see-through: by the mask when there is one,
// else by the strip's transparent colour.
bool IsClear(TBitmap* cell, TBitmap* mask, COLORREF transparent, int x, int y) {
    // In a mask a white pixel means see-through. Without a mask, only pixels exactly equal to the
    // strip's colour key count as clear.
    return mask ? PixelOf(mask, x, y) == White : PixelOf(cell, x, y) == transparent;
}

// A bitmap of that size filled with one colour.
std::unique_ptr<TBitmap> Filled(int width, int height, TColor color) {
    // Returned as a unique_ptr, so the temporary bitmaps used while building pictures are freed
    // when the caller's scope ends.
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(width, height);
    bitmap->Canvas()->Brush()->SetColor(color);
    bitmap->Canvas()->FillRect(TRect{0, 0, width, height});
    return bitmap;
}

}  // namespace

// This gives null when no cache exists. ReleaseGlyphs and the destructor use it instead of
// ObtainCache, so releasing never creates a cache.
TGlyphCache* GlyphCache() { return CacheSlot().get(); }

// ---- glyph lists and their cache ----------------------------------------------------------

TGlyphList::TGlyphList(int width, int height) : TImageList(nullptr) {
    SetWidth(width);
    SetHeight(height);
    // The list is masked, so each Add or Replace stores a mask beside the picture. DrawEx with
    // ILD_TRANSPARENT needs that mask.
    SetMasked(true);
}

int TGlyphList::AllocateSlot() {
    // Released slots are reused before the list grows. For example, with used_ = {true, false,
    // true} the result is slot 1 and no image is added.
    auto free = std::find(used_.begin(), used_.end(), false);
    int slot = static_cast<int>(free - used_.begin());
    if (free == used_.end()) {
        // With no free slot, a black placeholder of the list's size is appended. This only
        // reserves the index; the caller's Replace overwrites it straight away.
        const auto blank = Filled(Width(), Height(), clBlack);
        slot = Add(blank.get(), nullptr);
        // used_ grows to the index Add returned plus one, so used_ stays as long as the list's
        // image count, and each index has a flag.
        used_.resize(std::size_t(slot) + 1, false);
    }
    used_[std::size_t(slot)] = true;
    ++usedCount_;
    return slot;
}

int TGlyphList::AddWithMask(TBitmap* image, TBitmap* mask) {
    const int slot = AllocateSlot();
    // Images are never removed from the list, only overwritten. Removing one would shift the
    // indices that other glyphs hold.
    Replace(slot, image, mask);
    return slot;
}

int TGlyphList::AddWithColor(TBitmap* image, TColor maskColor) {
    const int slot = AllocateSlot();
    ReplaceMasked(slot, image, maskColor);
    return slot;
}

void TGlyphList::Release(int slot) {
    // Indices out of range and slots already free are ignored. Releasing the same slot twice
    // therefore cannot push usedCount_ below the real number of slots in use.
    if (slot < 0 || slot >= static_cast<int>(used_.size()) || !used_[std::size_t(slot)]) return;
    used_[std::size_t(slot)] = false;
    --usedCount_;
}

TGlyphList* TGlyphCache::ListForSize(int width, int height) {
    // Lists are matched by exact width and height. Disabled pictures are one pixel larger in each
    // direction, so they always end up in a different list from the normal pictures of the same
    // glyph.
    for (auto it = lists_.rbegin(); it != lists_.rend(); ++it)
        if ((*it)->Width() == width && (*it)->Height() == height) return it->get();
    lists_.push_back(std::make_unique<TGlyphList>(width, height));
    return lists_.back().get();
}

void TGlyphCache::ReturnList(TGlyphList* list) {
    // A list stays alive while any slot in it is in use. Erasing the unique_ptr destroys the list,
    // so a caller must drop its own pointer right after this call, as ReleaseGlyphs does.
    if (!list || list->UsedCount() > 0) return;
    std::erase_if(lists_, [list](const auto& held) { return held.get() == list; });
}

// ---- a button's glyph ------------------------------------------------------------------------

namespace Qm_TBQyCtls {

TButtonGlyph::TButtonGlyph() : strip_(std::make_unique<TBitmap>()), mask_(std::make_unique<TBitmap>()) {
    // slots_ has one row per kind: row 0 holds disabled pictures and row 1 the others. Each row is
    // indexed by button state, and -1 means not built yet.
    for (auto& kind : slots_) kind.fill(-1);
}

TButtonGlyph::~TButtonGlyph() {
    // This unhooks the change link from the image list first, so the list does not call back into
    // a glyph being destroyed. The separate ReleaseGlyphs covers the case where images_ was
    // already null and SetImages returned early.
    SetImages(nullptr);
    ReleaseGlyphs();
    // The last glyph to go frees the process-wide cache once no list remains in it.
    if (GlyphCache() && GlyphCache()->Empty()) CacheSlot().reset();
}

void TButtonGlyph::Changed() {
    // Every setting change drops all built pictures. The next Draw rebuilds them lazily from the
    // current strip, mask or image list, and OnChange then lets the owner repaint.
    ReleaseGlyphs();
    OnChange(nullptr);
}

void TButtonGlyph::SetGlyph(TBitmap* strip) {
    strip_->Assign(strip);
    const int w = strip_->Width(), h = strip_->Height();
    // The cell count is guessed from a strip of square cells. A 64×16 strip gives 4 cells. A 40×16
    // strip is not a whole multiple and gives 1. A 96×16 strip would give 6, which is above 5, so
    // it also gives 1.
    numGlyphs_ = h > 0 && w % h == 0 && w / h >= 1 && w / h <= 5 ? w / h : 1;
    // The colour key is the strip's bottom-left pixel. An empty strip keeps the previous key.
    if (!strip_->Empty()) transparentColor_ = strip_->Canvas()->Pixels(0, h - 1);
    Changed();
}

void TButtonGlyph::SetGlyphMask(TBitmap* mask) {
    mask_->Assign(mask);
    Changed();
}

void TButtonGlyph::SetNumGlyphs(int count) {
    numGlyphs_ = std::clamp(count, 1, 5);
    Changed();
}

void TButtonGlyph::SetImages(TCustomImageList* images) {
    // Returning early on the same list avoids registering the link twice and needlessly dropping
    // the built pictures.
    if (images == images_) return;
    // The link must leave the old list's notifications before images_ is switched, or changes to
    // that list would still rebuild this glyph.
    if (images_ && imagesLink_) images_->UnRegisterChanges(imagesLink_.get());
    images_ = images;
    if (images_) {
        if (!imagesLink_) {
            imagesLink_ = std::make_unique<TChangeLink>();
            // The link is created once and reused for later lists. Any change to the watched image
            // list lands in Changed and invalidates the built pictures.
            imagesLink_->SetOnChange([this](TObject*) { Changed(); });
        }
        images_->RegisterChanges(imagesLink_.get());
    }
    Changed();
}

void TButtonGlyph::SetImageIndex(int index) {
    if (index == imageIndex_) return;
    imageIndex_ = index;
    Changed();
}

void TButtonGlyph::SetOldDisabledStyle(bool v) {
    if (v == oldDisabledStyle_) return;
    oldDisabledStyle_ = v;
    Changed();
}

TPoint TButtonGlyph::Size() const {
    // An assigned image list takes precedence over the strip, and its image size is the glyph
    // size.
    if (images_) return TPoint{images_->Width(), images_->Height()};
    if (strip_->Empty()) return TPoint{0, 0};
    // The cell width is the strip width divided by the cell count; for example, 64 / 4 gives 16.
    return TPoint{strip_->Width() / numGlyphs_, strip_->Height()};
}

void TButtonGlyph::ReleaseGlyphs() {
    for (int kind = 0; kind < 2; ++kind) {
        for (int& slot : slots_[std::size_t(kind)]) {
            // Slots are handed back before the list is returned, because ReturnList keeps a list
            // while its used count is above zero.
            if (slot >= 0 && lists_[std::size_t(kind)]) lists_[std::size_t(kind)]->Release(slot);
            slot = -1;
        }
        if (lists_[std::size_t(kind)] && GlyphCache()) GlyphCache()->ReturnList(lists_[std::size_t(kind)]);
        lists_[std::size_t(kind)] = nullptr;
    }
}

// The background is filled with clBtnFace first, so the parts an image list draws transparently
// show as button face. The image-list path ignores cell and always draws imageIndex_. The strip
// path builds a mask only when a separate mask bitmap was given; otherwise mask stays null and
// callers use a colour key.
void TButtonGlyph::SourceCell(int cell, TBitmap* picture, std::unique_ptr<TBitmap>& mask) const {
    const TPoint size = Size();
    const int w = size.x, h = size.y;
    picture->SetSize(w, h);
    picture->Canvas()->Brush()->SetColor(clBtnFace);
    picture->Canvas()->FillRect(TRect{0, 0, w, h});
    mask.reset();
    if (images_) {
        images_->DrawEx(picture->Canvas()->Handle(), 0, 0, imageIndex_, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
        mask = Filled(w, h, clWhite);
        // ILD_MASK draws the image's own mask over white, giving a mask bitmap in the same
        // white-is-clear convention as IsClear expects.
        images_->DrawEx(mask->Canvas()->Handle(), 0, 0, imageIndex_, CLR_NONE, CLR_NONE, ILD_MASK);
        return;
    }
    // This is the source square for the cell. For example, cell 2 of a 16-pixel-wide strip spans x
    // 32 to 48.
    const TRect source{cell * w, 0, cell * w + w, h};
    picture->Canvas()->CopyRect(TRect{0, 0, w, h}, strip_->Canvas(), source);
    if (mask_->Empty()) return;
    mask = Filled(w, h, clWhite);
    mask->Canvas()->CopyRect(TRect{0, 0, w, h}, mask_->Canvas(), source);
}

int TButtonGlyph::BuildNormal(TGlyphList* list, int cell) {
    TBitmap picture;
    std::unique_ptr<TBitmap> mask;
    SourceCell(cell, &picture, mask);
    if (mask) return list->AddWithMask(&picture, mask.get());
    // With no mask, the colour key is this cell's own bottom-left pixel, not transparentColor_.
    // For image-list pictures that pixel holds whatever the draw left there, such as clBtnFace
    // where the image was transparent.
    return list->AddWithColor(&picture, picture.Canvas()->Pixels(0, picture.Height() - 1));
}

// This is used when the strip carries its own disabled cell. It recolours exact white to
// clBtnHighlight and exact grey to clBtnShadow, so the picture follows the system colours. The
// picture is one pixel larger each way to fit the list chosen for disabled pictures; the extra row
// and column stay clear.
int TButtonGlyph::BuildDisabledCell(TGlyphList* list) {
    TBitmap cell;
    std::unique_ptr<TBitmap> mask;
    SourceCell(tbsDisabled, &cell, mask);
    const int w = cell.Width(), h = cell.Height();
    const COLORREF transparent = ColorToRGB(transparentColor_);
    auto picture = Filled(w + 1, h + 1, clBtnFace);
    auto fullMask = Filled(w + 1, h + 1, clWhite);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const COLORREF c = PixelOf(&cell, x, y);
            TColor shown = static_cast<TColor>(c);
            if (c == White) shown = clBtnHighlight;
            if (c == Grey) shown = clBtnShadow;
            picture->Canvas()->SetPixels(x, y, shown);
            // A black mask pixel marks the pixel opaque. Pixels not set here keep the white fill
            // and stay clear.
            if (!IsClear(&cell, mask.get(), transparent, x, y)) fullMask->Canvas()->SetPixels(x, y, clBlack);
        }
    }
    // The mask is made monochrome before being stored, so AddWithMask gets a one-bit mask.
    fullMask->SetMonochrome(true);
    return list->AddWithMask(picture.get(), fullMask.get());
}

// This derives a shape from the Up cell, with clear pixels counting as white. The old style keeps
// only pure black pixels. The other style keeps every pixel that is neither white nor silver. The
// shape is drawn twice: highlight shifted one pixel right and down, then shadow at the origin over
// it, which gives the etched look.
int TButtonGlyph::BuildEmbossed(TGlyphList* list) {
    TBitmap cell;
    std::unique_ptr<TBitmap> mask;
    SourceCell(tbsUp, &cell, mask);
    const int w = cell.Width(), h = cell.Height();
    const COLORREF transparent = ColorToRGB(transparentColor_);
    std::vector<bool> shape(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const COLORREF c = IsClear(&cell, mask.get(), transparent, x, y) ? White : PixelOf(&cell, x, y);
            shape[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                oldDisabledStyle_ ? c == RGB(0, 0, 0) : c != White && c != Silver;
        }
    }
    // The extra pixel in width and height leaves room for the shifted highlight copy.
    auto picture = Filled(w + 1, h + 1, clBtnFace);
    for (const auto& [colour, offset] : {std::pair{clBtnHighlight, 1}, std::pair{clBtnShadow, 0}})
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (shape[std::size_t(y) * std::size_t(w) + std::size_t(x)])
                    picture->Canvas()->SetPixels(x + offset, y + offset, colour);
    // clBtnFace, converted to RGB, is the colour key, so the unpainted background becomes
    // transparent when drawn.
    return list->AddWithColor(picture.get(), static_cast<TColor>(ColorToRGB(clBtnFace)));
}

bool TButtonGlyph::Built(TToolbarButtonState state, TGlyphList*& list, int& slot) {
    // States whose index has no cell in the strip fall back to the Up picture. The disabled state
    // is kept, since it can be embossed from the Up cell. For example, with one cell a Down
    // request draws Up.
    if (state != tbsDisabled && state >= numGlyphs_) state = tbsUp;
    const std::size_t s = std::size_t(state);
    // A picture already built in either row is reused, so it is built once per state until Changed
    // clears it.
    for (const int kind : {1, 0}) {
        if (slots_[std::size_t(kind)][s] >= 0) {
            list = lists_[std::size_t(kind)];
            slot = slots_[std::size_t(kind)][s];
            return true;
        }
    }
    // With an index outside the image list, or an empty strip, there is nothing to draw. The
    // result is false, and Draw paints nothing.
    if (images_ ? imageIndex_ < 0 || imageIndex_ >= images_->Count() : strip_->Empty()) return false;
    const TPoint size = Size();
    if (size.x <= 0 || size.y <= 0) return false;
    const bool disabled = state == tbsDisabled;
    TGlyphList*& target = lists_[disabled ? 0 : 1];
    // The list is fetched once per kind. Disabled pictures ask for a list one pixel larger in each
    // direction, to match their built size.
    if (!target) target = ObtainCache().ListForSize(size.x + (disabled ? 1 : 0), size.y + (disabled ? 1 : 0));
    // A disabled picture uses its own strip cell only when a strip with at least two cells is in
    // use. Otherwise it is embossed from the Up cell.
    const int built = !disabled ? BuildNormal(target, state)
                      : numGlyphs_ >= 2 && !images_ ? BuildDisabledCell(target)
                                                    : BuildEmbossed(target);
    slots_[disabled ? 0 : 1][s] = built;
    list = target;
    slot = built;
    return true;
}

void TButtonGlyph::Draw(TCanvas* canvas, TPoint at, TToolbarButtonState state) {
    TGlyphList* list = nullptr;
    int slot = -1;
    // ILD_TRANSPARENT draws through the mask stored with the slot, so clear pixels leave the
    // button face underneath visible.
    if (Built(state, list, slot)) list->DrawEx(canvas->Handle(), at.x, at.y, slot, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
}

}  // namespace Qm_TBQyCtls

// ---- layout ---------------------------------------------------------------------------------

TGlyphLayout ComputeLayout(TCanvas* canvas, const TGlyphLayoutInput& in) {
    // c is the client size. Positions are computed from 0 and moved into client coordinates at the
    // end.
    const TPoint c{in.Client.right - in.Client.left, in.Client.bottom - in.Client.top};
    const TPoint g = in.GlyphSize;
    const bool hasGlyph = g.x != 0 && g.y != 0;
    // When present, the drop arrow takes ArrowWidth across and 3 pixels in height.
    const TPoint a = in.DropArrow ? TPoint{in.ArrowWidth, 3} : TPoint{0, 0};
    TButtonLayout layout = in.Layout;
    bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    // With no glyph, a top or bottom layout is handled as glyph-left. The automatic margin then
    // centres the text across the client.
    if (!hasGlyph && !horizontal) {
        layout = blGlyphLeft;
        horizontal = true;
    }
    int margin = in.Margin, spacing = in.Spacing;
    TGlyphLayout out;
    TRect& text = out.TextBounds;
    TPoint t{0, 0};
    if (!in.Caption.empty()) {
        text = TRect{0, 0, c.x, 0};
        if (horizontal) text.right -= a.x;
        if (in.WordWrap) {
            const bool besideGlyph = horizontal && hasGlyph;
            // For word wrap, the room taken by a glyph beside the text is subtracted. For example:
            // client 100, glyph 16, spacing 4 and margin 4 leave 100 − 20 − 8 = 72 for the text.
            if (besideGlyph) text.right -= g.x + (spacing == -1 ? 4 : spacing);
            const int m = !besideGlyph ? 4 : margin != -1 ? margin : spacing != -1 ? spacing : 4;
            text.right -= 2 * m;
        }
        // DT_CALCRECT only measures. It sets text to the size the caption needs, and t keeps that
        // size.
        DrawText(canvas->Handle(), in.Caption.c_str(), -1, &text,
                 DT_CALCRECT | (in.WordWrap ? DT_WORDBREAK : 0));
        t = TPoint{text.right - text.left, text.bottom - text.top};
    }
    TPoint textPos{0, 0};
    TPoint& glyphPos = out.GlyphPos;
    TPoint& arrowPos = out.ArrowPos;
    if (horizontal) {
        // Items are centred across the layout direction, rounding up. For example, (23 − 16 + 1) /
        // 2 places a 16-pixel glyph at 4 in a client 23 high.
        glyphPos.y = (c.y - g.y + 1) / 2;
        textPos.y = (c.y - t.y + 1) / 2;
    } else {
        // In a vertical layout the arrow sits right of the glyph, so the glyph and arrow are
        // centred together.
        glyphPos.x = (c.x - g.x - a.x + 1) / 2;
        textPos.x = (c.x - t.x + 1) / 2;
        arrowPos.x = hasGlyph ? glyphPos.x + g.x : textPos.x + t.x;
    }
    // With no caption or no glyph there is nothing to separate, so the gap is dropped.
    if (t.x == 0 || !hasGlyph) spacing = 0;
    const auto along = [horizontal](TPoint p) { return horizontal ? p.x : p.y; };
    // When both are automatic, the free space is split in three: the margin, the gap, and the rest
    // after the last item. For example: c.x 100, glyph 16, text 40, no arrow gives (100 − 56) / 3
    // = 14.
    if (margin == -1 && spacing == -1) {
        const TPoint total{g.x + t.x + a.x, g.y + t.y};
        margin = spacing = (along(c) - along(total)) / 3;
    } else if (margin == -1) {
        const TPoint total{g.x + spacing + t.x + a.x, g.y + spacing + t.y};
        margin = (along(c) - along(total) + 1) / 2;
    } else if (spacing == -1) {
        const TPoint total{c.x - (margin + g.x + a.x), c.y - (margin + g.y)};
        spacing = (along(total) - along(t)) / 2;
    }
    switch (layout) {
        case blGlyphLeft:
            glyphPos.x = margin;
            textPos.x = glyphPos.x + g.x + spacing;
            arrowPos.x = textPos.x + t.x;
            break;
        case blGlyphRight:
            // For a glyph on the right, the layout runs from the right edge inward: first the
            // arrow, then the glyph, then the text before them.
            arrowPos.x = c.x - margin - a.x;
            glyphPos.x = arrowPos.x - g.x;
            textPos.x = glyphPos.x - spacing - t.x;
            break;
        case blGlyphTop:
            glyphPos.y = margin;
            textPos.y = glyphPos.y + g.y + spacing;
            break;
        case blGlyphBottom:
            glyphPos.y = c.y - margin - g.y;
            textPos.y = glyphPos.y - spacing - t.y;
            break;
    }
    // The arrow is vertically centred on the glyph when there is one, otherwise on the text.
    arrowPos.x += 1;
    arrowPos.y = hasGlyph ? glyphPos.y + (g.y - a.y) / 2 : textPos.y + (t.y - a.y) / 2;
    // Results move into client coordinates plus the caller's Offset. The measured text rectangle,
    // still based at 0, moves by that shift plus textPos.
    const TPoint shift{in.Client.left + in.Offset.x, in.Client.top + in.Offset.y};
    glyphPos = TPoint{glyphPos.x + shift.x, glyphPos.y + shift.y};
    arrowPos = TPoint{arrowPos.x + shift.x, arrowPos.y + shift.y};
    OffsetRect(&text, shift.x + textPos.x, shift.y + textPos.y);
    return out;
}

void DrawDropArrow(TCanvas* canvas, int x, int y, int width, bool enabled) {
    // The triangle spans 5 pixels across and 3 down, with its left edge two pixels left of the
    // centre of the given width.
    const int cx = x + width / 2;
    const auto triangle = [canvas](int left, int top, TColor colour) {
        canvas->Pen()->SetColor(colour);
        canvas->Brush()->SetColor(colour);
        canvas->Brush()->SetStyle(bsSolid);
        const TPoint points[] = {{left, top}, {left + 4, top}, {left + 2, top + 2}};
        canvas->Polygon(points, 3);
    };
    // A disabled arrow gets a highlight copy one pixel right and down, drawn first so the shadow
    // triangle lies over it.
    if (!enabled) triangle(cx - 1, y + 1, clBtnHighlight);
    triangle(cx - 2, y, enabled ? canvas->Font()->Color() : clBtnShadow);
}
