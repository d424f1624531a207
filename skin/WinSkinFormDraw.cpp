// Skin drawing routines. Frames are composed in scratch bitmaps and copied
// to the destination once.
#include "skin/WinSkinFormDraw.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "platform/rtl/programlong.h"
#include "platform/rtl/sysutils.h"

namespace {

int Width(const TRect& r) { return r.right - r.left; }
int Height(const TRect& r) { return r.bottom - r.top; }

std::unique_ptr<TBitmap> ScratchBitmap(int width, int height) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(width, height);
    SetStretchBltMode(bitmap->Canvas()->Handle(), HALFTONE);
    return bitmap;
}

// The monochrome mask of the key pixels of an image.
std::unique_ptr<TBitmap> KeyMask(TBitmap* image, COLORREF keyColour) {
    auto mask = std::make_unique<TBitmap>();
    mask->Assign(image);
    mask->Mask(static_cast<TColor>(keyColour));
    return mask;
}

// Finished cells of the skin's own images, by image, drawing, cell,
// margins and size: the skin's images change only with a new skin, which
// empties the cache, so a cached cell has the pixels a new build would.
using TCellKey = std::tuple<const TBitmap*, int, int, int, int, int, int, int, bool, bool, int, int>;
constexpr std::size_t kMostCachedCells = 4096;

// A cached cell, and whether any of its pixels has the key colour: a cell
// without one is drawn opaque, which gives the same pixels for less.
struct TCachedCell {
    std::unique_ptr<TBitmap> picture;
    bool keyed = true;
};

// Cleared by the skin data's destructor, whenever that runs.
std::map<TCellKey, TCachedCell>& CellCache() {
    static ProgramLong<std::map<TCellKey, TCachedCell>> cache;
    return *cache;
}

bool HasKeyPixels(TBitmap* picture) {
    const int w = picture->Width(), h = picture->Height();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h));
    if (GetDIBits(picture->Canvas()->Handle(), picture->Handle(), 0, UINT(h), pixels.data(), &info, DIB_RGB_COLORS) != h)
        return true;
    // 0x00RRGGBB in memory order blue, green, red.
    const std::uint32_t key = (GetRValue(kSkinKeyColour) << 16) | (GetGValue(kSkinKeyColour) << 8) | GetBValue(kSkinKeyColour);
    return std::any_of(pixels.begin(), pixels.end(), [key](std::uint32_t p) { return (p & 0xFFFFFF) == key; });
}

std::set<const TBitmap*>& CachedImages() {
    static ProgramLong<std::set<const TBitmap*>> images;
    return *images;
}

// The picture Build makes for Key, from the cache when the image is one of
// the skin's own (Transparent: whether it is to be drawn through the key),
// else made into Made. Keyed tells whether a transparent drawing of it must
// go through the key.
TBitmap* CellPicture(const TCellKey& key, bool transparent, const std::function<std::unique_ptr<TBitmap>()>& build,
                     std::unique_ptr<TBitmap>& made, bool& keyed) {
    keyed = true;
    if (!CachedImages().count(std::get<0>(key))) {
        made = build();
        return made.get();
    }
    auto& cache = CellCache();
    auto found = cache.find(key);
    if (found == cache.end()) {
        if (cache.size() >= kMostCachedCells) cache.clear();
        TCachedCell cell{build()};
        cell.keyed = !transparent || HasKeyPixels(cell.picture.get());
        found = cache.emplace(key, std::move(cell)).first;
    }
    keyed = found->second.keyed;
    return found->second.picture.get();
}

// The finished picture onto DC at Rect, transparent or opaque.
void Present(HDC dc, const TRect& rect, TBitmap* picture, bool transparent) {
    if (transparent) {
        DrawTransparent(dc, rect, picture, kSkinKeyColour);
    } else {
        BitBlt(dc, rect.left, rect.top, Width(rect), Height(rect), picture->Canvas()->Handle(), 0, 0, SRCCOPY);
    }
}

// Draws the picture Build makes for Key at Rect, from the cache when the
// image is one of the skin's own.
void DrawCell(HDC dc, const TRect& rect, const TCellKey& key, bool transparent,
              const std::function<std::unique_ptr<TBitmap>()>& build) {
    std::unique_ptr<TBitmap> made;
    bool keyed = true;
    TBitmap* picture = CellPicture(key, transparent, build, made, keyed);
    if (made) {
        Present(dc, rect, picture, transparent);
        return;
    }
    HDC cell = picture->Canvas()->Handle();
    if (transparent && keyed)
        TransparentBlt(dc, rect.left, rect.top, Width(rect), Height(rect), cell, 0, 0, Width(rect), Height(rect),
                       kSkinKeyColour);
    else
        BitBlt(dc, rect.left, rect.top, Width(rect), Height(rect), cell, 0, 0, SRCCOPY);
}

TCellKey SkinCellKey(const TRect& rect, TBitmap* image, const TRect& margins, int index, int frames, bool tile,
                     bool vertical) {
    return TCellKey{image, 0, index, frames, margins.left, margins.top, margins.right, margins.bottom, tile,
                    vertical, Width(rect), Height(rect)};
}

}  // namespace

void SetSkinCellImages(const std::vector<TBitmap*>& images) {
    CellCache().clear();
    CachedImages() = std::set<const TBitmap*>(images.begin(), images.end());
}

TRect SkinCellRect(TBitmap* image, int index, int frames, bool vertical) {
    frames = std::max(frames, 1);
    index = std::clamp(index, 1, frames);
    if (vertical) {
        const int height = image->Height() / frames;
        return TRect{0, (index - 1) * height, image->Width(), index * height};
    }
    const int width = image->Width() / frames;
    return TRect{(index - 1) * width, 0, index * width, image->Height()};
}

TBitmap* SkinWorkBitmap() {
    static const std::unique_ptr<TBitmap> workBitmap = ScratchBitmap(0, 0);
    return workBitmap.get();
}

std::unique_ptr<TBitmap> BuildSkinCell(const TRect& size, TBitmap* image, const TRect& margins, int index,
                                       int frames, bool tile, bool vertical) {
    const TRect cell = SkinCellRect(image, index, frames, vertical);
    const int w = Width(size), h = Height(size);
    const int cx = cell.left, cy = cell.top, cw = Width(cell), ch = Height(cell);
    auto result = ScratchBitmap(w, h);
    // Margins that do not fit the target or the cell are dropped, so the
    // cell is stretched whole rather than cut into overlapping pieces.
    int l = margins.left, t = margins.top, r = margins.right, b = margins.bottom;
    if (w < l + r || cw < l + r) l = r = 0;
    if (h < t + b || ch < t + b) t = b = 0;

    TCanvas* target = result->Canvas();
    TCanvas* source = image->Canvas();
    auto piece = [&](bool wanted, const TRect& to, const TRect& from) {
        if (wanted) target->CopyRect(to, source, from);
    };
    piece(l > 0 && t > 0, {0, 0, l, t}, {cx, cy, cx + l, cy + t});
    piece(l > 0 && b > 0, {0, h - b, l, h}, {cx, cy + ch - b, cx + l, cy + ch});
    piece(r > 0 && t > 0, {w - r, 0, w, t}, {cx + cw - r, cy, cx + cw, cy + t});
    piece(l > 0, {0, t, l, h - b}, {cx, cy + t, cx + l, cy + ch - b});
    piece(t > 0, {l, 0, w - r, t}, {cx + l, cy, cx + cw - r, cy + t});
    const TRect centre{l, t, w - r, h - b};
    const TRect centreSource{cx + l, cy + t, cx + cw - r, cy + ch - b};
    if (tile) {
        TileBitmap(target, centre, image, centreSource);
    } else {
        StretchBlt(target->Handle(), centre.left, centre.top, Width(centre), Height(centre), source->Handle(),
                   centreSource.left, centreSource.top, Width(centreSource), Height(centreSource), SRCCOPY);
    }
    // Drawn last: they cover whatever part of a tile ran past the centre.
    piece(r > 0 && b > 0, {w - r, h - b, w, h}, {cx + cw - r, cy + ch - b, cx + cw, cy + ch});
    piece(r > 0, {w - r, t, w, h - b}, {cx + cw - r, cy + t, cx + cw, cy + ch - b});
    piece(b > 0, {l, h - b, w - r, h}, {cx + l, cy + ch - b, cx + cw - r, cy + ch});
    return result;
}

void DrawSkinCell(HDC dc, const TRect& rect, TBitmap* image, const TRect& margins, int index, int frames,
                  bool transparent, bool tile, bool vertical) {
    if (Width(rect) <= 0 || Height(rect) <= 0) return;
    DrawCell(dc, rect, SkinCellKey(rect, image, margins, index, frames, tile, vertical), transparent,
             [&] { return BuildSkinCell(rect, image, margins, index, frames, tile, vertical); });
}

HRGN SkinCellRegion(const TRect& rect, TBitmap* image, const TRect& margins, int index, int frames, bool tile,
                    bool vertical) {
    if (Width(rect) <= 0 || Height(rect) <= 0) return CreateRectRgn(0, 0, 0, 0);
    // Read from the cell the frame's painting draws, not from a copy of it.
    std::unique_ptr<TBitmap> made;
    bool keyed = true;
    TBitmap* picture =
        CellPicture(SkinCellKey(rect, image, margins, index, frames, tile, vertical), false,
                    [&] { return BuildSkinCell(rect, image, margins, index, frames, tile, vertical); }, made, keyed);
    return RegionFromBitmap(picture, rect.left, rect.top, kSkinKeyColour, 1, 1, 1);
}

void LaySkinStrip(TBitmap* target, TBitmap* image, const TRect& margins, int index, int frames, bool vertical) {
    const int w = target->Width(), h = target->Height();
    if (w <= 0 || h <= 0) return;
    const TRect cell = SkinCellRect(image, index, frames, vertical);
    const int l = margins.left, r = margins.right;
    const int middle = Width(cell) - l - r;
    TCanvas* canvas = target->Canvas();
    TCanvas* source = image->Canvas();
    // A bitmap resized since its stretch mode was set has a new DC in the
    // default mode, which would drop rows of the picture instead of
    // averaging them.
    const int mode = SetStretchBltMode(canvas->Handle(), HALFTONE);
    canvas->CopyRect({0, 0, l, h}, source, {cell.left, cell.top, cell.left + l, cell.bottom});
    if (middle > 0 && l < w - r) {
        // The middle is laid once and the strip's tiles copied onto the
        // rest, twice as many at each copy: every tile is drawn alike.
        canvas->CopyRect({l, 0, l + middle, h}, source, {cell.left + l, cell.top, cell.left + l + middle, cell.bottom});
        for (int laid = middle; l + laid < w - r; laid *= 2)
            canvas->CopyRect({l + laid, 0, l + 2 * laid, h}, canvas, {l, 0, l + laid, h});
    } else if (l < w - r) {
        PatBlt(canvas->Handle(), l, 0, w - r - l, h, BLACKNESS);
    }
    canvas->CopyRect({w - r, 0, w, h}, source, {cell.right - r, cell.top, cell.right, cell.bottom});
    SetStretchBltMode(canvas->Handle(), mode);
}

void DrawSkinStrip(TCanvas* canvas, const TRect& rect, TBitmap* image, const TRect& margins, int index, int frames,
                   bool transparent, bool vertical) {
    const int w = Width(rect), h = Height(rect);
    if (w <= 0 || h <= 0) return;
    auto strip = ScratchBitmap(w, h);
    LaySkinStrip(strip.get(), image, margins, index, frames, vertical);
    if (transparent) {
        strip->SetTransparentColor(static_cast<TColor>(kSkinKeyColour));
        strip->SetTransparent(true);
        canvas->Draw(rect.left, rect.top, strip.get());
    } else {
        BitBlt(canvas->Handle(), rect.left, rect.top, w, h, strip->Canvas()->Handle(), 0, 0, SRCCOPY);
    }
}

void DrawSkinFrame(HDC dc, const TRect& rect, TBitmap* image, int index, int frames, bool transparent) {
    if (Width(rect) <= 0 || Height(rect) <= 0) return;
    const TCellKey key{image, 1, index, frames, 0, 0, 0, 0, false, false, Width(rect), Height(rect)};
    DrawCell(dc, rect, key, transparent, [&] {
        auto frame = ScratchBitmap(Width(rect), Height(rect));
        frame->Canvas()->CopyRect({0, 0, Width(rect), Height(rect)}, image->Canvas(),
                                  SkinCellRect(image, index, frames, false));
        return frame;
    });
}

void DrawSkinGlyph(HDC dc, const TRect& rect, TBitmap* image, int index, int frames, bool transparent) {
    if (Width(rect) <= 0 || Height(rect) <= 0) return;
    const TRect cell = SkinCellRect(image, index, frames, false);
    const int cw = Width(cell), ch = Height(cell);
    if (cw <= 0 || ch <= 0) return;
    const int x = rect.left + (Width(rect) - cw) / 2, y = rect.top + (Height(rect) - ch) / 2;
    const TCellKey key{image, 2, index, frames, 0, 0, 0, 0, false, false, cw, ch};
    DrawCell(dc, {x, y, x + cw, y + ch}, key, transparent, [&] {
        auto glyph = ScratchBitmap(cw, ch);
        BitBlt(glyph->Canvas()->Handle(), 0, 0, cw, ch, image->Canvas()->Handle(), cell.left, cell.top, SRCCOPY);
        return glyph;
    });
}

void DrawSkinBar(HDC dc, const TRect& rect, TBitmap* image, const TRect& margins, int index, int frames,
                 bool vertical) {
    const TRect cell = SkinCellRect(image, index, frames, vertical);
    HDC source = image->Canvas()->Handle();
    const int cw = Width(cell), ch = Height(cell), h = Height(rect);
    auto part = [&](int x, int width, int sourceX, int sourceWidth) {
        StretchBlt(dc, x, rect.top, width, h, source, sourceX, cell.top, sourceWidth, ch, SRCCOPY);
    };
    if (cw > Width(rect)) {
        part(rect.left, Width(rect), cell.left, cw);
        return;
    }
    const int l = margins.left, r = margins.right;
    part(rect.left, l, cell.left, l);
    part(rect.left + l, Width(rect) - l - r, cell.left + l, cw - l - r);
    part(rect.right - r, r, cell.right - r, r);
}

void DrawTransparent(HDC dc, const TRect& rect, TBitmap* image, COLORREF keyColour) {
    const int w = Width(rect), h = Height(rect);
    if (w <= 0 || h <= 0) return;
    HDC source = image->Canvas()->Handle();
    // The key's pixels leave the destination as it was: a copy that skips
    // them gives what copying through the key's mask gives, without the
    // mask.
    if (Win32Platform == VER_PLATFORM_WIN32_NT) {
        TransparentBlt(dc, rect.left, rect.top, w, h, source, 0, 0, w, h, keyColour);
        return;
    }
    // Without TransparentBlt: destination XOR image, cleared outside the
    // key, XOR image again.
    const auto mask = KeyMask(image, keyColour);
    const COLORREF background = SetBkColor(dc, RGB(255, 255, 255));
    const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
    BitBlt(dc, rect.left, rect.top, w, h, source, 0, 0, SRCINVERT);
    BitBlt(dc, rect.left, rect.top, w, h, mask->Canvas()->Handle(), 0, 0, SRCAND);
    BitBlt(dc, rect.left, rect.top, w, h, source, 0, 0, SRCINVERT);
    SetBkColor(dc, background);
    SetTextColor(dc, text);
}

void TileBitmap(TCanvas* canvas, const TRect& rect, TBitmap* image, const TRect& sourceRect) {
    const int tileWidth = Width(sourceRect), tileHeight = Height(sourceRect);
    if (tileWidth <= 0 || tileHeight <= 0) return;
    auto tile = ScratchBitmap(tileWidth, tileHeight);
    BitBlt(tile->Canvas()->Handle(), 0, 0, tileWidth, tileHeight, image->Canvas()->Handle(), sourceRect.left,
           sourceRect.top, SRCCOPY);
    for (int y = rect.top; y < rect.bottom; y += tileHeight) {
        for (int x = rect.left; x < rect.right; x += tileWidth) canvas->Draw(x, y, tile.get());
    }
}

namespace {

// Rectangles gathered into RGNDATA blocks and turned into regions in
// batches, instead of one region per run.
class TRegionBuilder {
public:
    static constexpr DWORD kBatch = 2000;
    static constexpr DWORD kGrowth = 500;

    TRegionBuilder() { rects_.reserve(kGrowth); }

    void Add(const RECT& rect) {
        if (rects_.size() == rects_.capacity()) rects_.reserve(rects_.capacity() + kGrowth);
        rects_.push_back(rect);
        if (rects_.size() == kBatch) Flush();
    }

    HRGN Finish() {
        if (!rects_.empty() || region_ == 0) Flush();
        return region_;
    }

private:
    void Flush() {
        std::vector<Byte> buffer(sizeof(RGNDATAHEADER) + rects_.size() * sizeof(RECT));
        RGNDATAHEADER header;
        header.nCount = static_cast<DWORD>(rects_.size());
        header.nRgnSize = static_cast<DWORD>(rects_.size() * sizeof(RECT));
        header.rcBound = Bounds();
        std::memcpy(buffer.data(), &header, sizeof header);
        std::memcpy(buffer.data() + sizeof header, rects_.data(), header.nRgnSize);
        HRGN batch = ExtCreateRegion(nullptr, static_cast<DWORD>(buffer.size()),
                                     reinterpret_cast<const RGNDATA*>(buffer.data()));
        if (region_ == 0) {
            region_ = batch;
        } else {
            CombineRgn(region_, region_, batch, RGN_OR);
            DeleteObject(batch);
        }
        rects_.clear();
    }

    RECT Bounds() const {
        if (rects_.empty()) return RECT{0, 0, 0, 0};
        RECT bounds = rects_.front();
        for (const RECT& r : rects_) {
            bounds.left = std::min(bounds.left, r.left);
            bounds.top = std::min(bounds.top, r.top);
            bounds.right = std::max(bounds.right, r.right);
            bounds.bottom = std::max(bounds.bottom, r.bottom);
        }
        return bounds;
    }

    std::vector<RECT> rects_;
    HRGN region_ = 0;
};

}  // namespace

namespace {

// The image's pixels as a 32-bit DIB section holds them, when it does.
bool TrueColourSection(TBitmap* image, DIBSECTION& section) {
    const HBITMAP handle = image->Handle();
    return handle && GetObject(handle, sizeof section, &section) == int(sizeof section) &&
           section.dsBm.bmBitsPixel == 32 && section.dsBm.bmBits && section.dsBm.bmWidth > 0 &&
           section.dsBm.bmHeight > 0 && section.dsBm.bmWidthBytes / 4 >= section.dsBm.bmWidth;
}

}  // namespace

HRGN RegionFromBitmap(TBitmap* image, int offsetX, int offsetY, COLORREF keyColour, int toleranceR, int toleranceG,
                      int toleranceB) {
    const int keyR = GetRValue(keyColour), keyG = GetGValue(keyColour), keyB = GetBValue(keyColour);
    const int highR = MinInt(keyR + toleranceR, 255), highG = MinInt(keyG + toleranceG, 255),
              highB = MinInt(keyB + toleranceB, 255);
    TRegionBuilder builder;
    DIBSECTION section{};
    if (!TrueColourSection(image, section)) {
        image->SetPixelFormat(pf32bit);
        if (!TrueColourSection(image, section)) return builder.Finish();
    }
    // The section's rows are read where they lie, top row first.
    const int width = section.dsBm.bmWidth, height = section.dsBm.bmHeight;
    const bool bottomUp = section.dsBmih.biHeight > 0;
    const std::ptrdiff_t stride = bottomUp ? -std::ptrdiff_t(section.dsBm.bmWidthBytes) : section.dsBm.bmWidthBytes;
    const Byte* top = static_cast<const Byte*>(section.dsBm.bmBits) +
                      (bottomUp ? std::ptrdiff_t(height - 1) * section.dsBm.bmWidthBytes : 0);
    const std::size_t rowBytes = std::size_t(width) * sizeof(RGBQUAD);
    for (int y = 0; y < height;) {
        const Byte* bytes = top + y * stride;
        // The rows below that are alike have the same runs: one band holds them all.
        int end = y + 1;
        while (end < height && std::memcmp(top + end * stride, bytes, rowBytes) == 0) ++end;
        const auto* row = reinterpret_cast<const RGBQUAD*>(bytes);
        auto isKey = [&](int x) {
            const RGBQUAD& p = row[x];
            return p.rgbRed >= keyR && p.rgbRed <= highR && p.rgbGreen >= keyG && p.rgbGreen <= highG &&
                   p.rgbBlue >= keyB && p.rgbBlue <= highB;
        };
        for (int x = 0; x < width; ++x) {
            const int start = x;
            while (x < width && !isKey(x)) ++x;
            if (x > start) builder.Add(RECT{start + offsetX, y + offsetY, x + offsetX, end + offsetY});
        }
        y = end;
    }
    return builder.Finish();
}

void DrawParentImage(TControl* control, HDC dc) {
    TWinControl* parent = control->Parent();
    if (!parent) return;
    const int saved = SaveDC(dc);
    OffsetViewportOrgEx(dc, -control->Left(), -control->Top(), nullptr);
    const TRect client = control->ClientRect();
    IntersectClipRect(dc, client.left + control->Left(), client.top + control->Top(),
                      client.right + control->Left(), client.bottom + control->Top());
    const WPARAM wParam = static_cast<WPARAM>(dc);
    auto paintParent = [parent, wParam] {
        parent->Perform(WM_ERASEBKGND, wParam, 0);
        parent->Perform(WM_PAINT, wParam, 0);
    };
    if (parent->ComponentState().Contains(csDesigning)) {
        try {
            paintParent();
        } catch (const Exception&) {
            // The designer keeps going when a parent cannot paint itself.
        }
    } else {
        paintParent();
    }
    RestoreDC(dc, saved);
}

int MinInt(int a, int b) { return a < b ? a : b; }
