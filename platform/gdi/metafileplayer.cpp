// The state both metafile players keep while records are played.
#include "platform/gdi/metafileplayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/gdi/bmpfile.h"
#include "platform/gdi/imagecodecs.h"
#include "platform/gdi/picturework.h"
#include "platform/rtl/codepage.h"

namespace metafile {

namespace {

// The most colour table entries copied into the Dib, which is as many as an 8-bit bitmap can
// index.
constexpr std::int64_t kMaxColors = 256;

// Window and viewport extents whose ratio is `ratio`, in integers the DC
// takes without losing the fraction.
std::pair<int, int> Extents(double ratio) {
    // A zero or non-finite ratio is treated as 1, so neither extent can come out zero.
    if (!std::isfinite(ratio) || ratio == 0) ratio = 1;
    double window = 1 << 16;
    // The window starts at 65536 units so the fraction survives rounding. When |ratio| times that
    // would pass 2^30, the window shrinks instead. For example, ratio 2^20 gives window floor(2^30
    // / 2^20) = 1024 and viewport 2^30, while ratio 0.5 gives 65536 and 32768.
    if (std::abs(ratio) * window > double(1 << 30)) window = std::max(1.0, std::floor(double(1 << 30) / std::abs(ratio)));
    long viewport = std::lround(ratio * window);
    // A ratio too small to round, such as 1e-6 giving lround(0.0655) = 0, keeps at least one unit
    // of its sign.
    if (viewport == 0) viewport = ratio < 0 ? -1 : 1;
    return {int(window), int(viewport)};
}

// An extent scaled by a fraction, kept within what the DC takes.
int Scaled(LONG value, int numerator, int denominator) {
    // A zero denominator leaves the extent as it was rather than dividing by it.
    if (denominator == 0) return int(value);
    const double scaled = double(value) * numerator / denominator;
    // Clamped to ±2^30 before the int conversion, the same bound Extents keeps.
    return int(std::clamp(scaled, -double(1 << 30), double(1 << 30)));
}

// A zero denominator divides by 1.
double Ratio(LONG numerator, LONG denominator) { return double(numerator) / (denominator ? denominator : 1); }

// Millimetres of one logical unit of the fixed mapping modes; 0 for the others.
double MillimetresPerUnit(int mode) {
    // Only these five modes have a fixed physical unit. For twips that is 25.4 / 1440 mm, about
    // 0.0176.
    switch (mode) {
        case MM_LOMETRIC: return 0.1;
        case MM_HIMETRIC: return 0.01;
        case MM_LOENGLISH: return 0.254;
        case MM_HIENGLISH: return 0.0254;
        case MM_TWIPS: return 25.4 / 1440;
        default: return 0;
    }
}

// The code points of bytes 0x80..0x9F in the Western code page (0 where
// it has none).
constexpr char16_t kWestern80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t WesternChar(unsigned char byte) {
    // Bytes outside 0x80..0x9F keep their value as the code point. Bytes inside it are looked up
    // in the table, and an empty entry also falls back to the byte itself.
    if (byte < 0x80 || byte > 0x9F) return byte;
    const char16_t c = kWestern80[byte - 0x80];
    return c ? c : byte;
}

// These two charsets are decoded byte by byte through WesternChar. Every other charset goes
// through the code page conversion.
bool WesternCharset(BYTE charset) { return charset == ANSI_CHARSET || charset == SYMBOL_CHARSET; }

}  // namespace

// Checks a header and its rows given apart, and answers a Dib whose header is cut back to
// BITMAPINFOHEADER's size and whose rows are exactly as long as the header says.
std::optional<Dib> ReadDib(std::string_view header, std::string_view bits, std::uint32_t usage) {
    BITMAPINFOHEADER h;
    // Palette-index usage is refused, as is a header shorter than the base structure.
    if (usage != DIB_RGB_COLORS || header.size() < sizeof h) return std::nullopt;
    std::memcpy(&h, header.data(), sizeof h);
    // The header's own size must be at least the base structure and must lie within the bytes
    // given.
    if (h.biSize < sizeof h || h.biSize > header.size()) return std::nullopt;
    static constexpr WORD depths[] = {1, 4, 8, 16, 24, 32};
    // The height may not be the lowest LONG, because its absolute value is taken below and could
    // not be represented.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == LONG(0x80000000) || !BitmapSizeAllowed(h.biWidth, h.biHeight) ||
        std::find(std::begin(depths), std::end(depths), h.biBitCount) == std::end(depths))
        return std::nullopt;
    Dib dib;
    // The colour table or masks follow the header at its declared size, not at the base size.
    std::string_view table = header.substr(h.biSize);
    if (h.biCompression == BI_BITFIELDS) {
        // Bit masks only make sense for 16- and 32-bit pixels.
        if (h.biBitCount != 16 && h.biBitCount != 32) return std::nullopt;
        // A longer header holds the masks itself.
        const std::string_view masks = h.biSize >= sizeof h + 12 ? header.substr(sizeof h, 12) : table.substr(0, 12);
        // Fewer than three DWORD masks in the data refuses the bitmap.
        if (masks.size() < 12) return std::nullopt;
        std::memcpy(dib.info.bmiColors, masks.data(), 12);
    } else if (h.biCompression == BI_RGB) {
        if (h.biBitCount <= 8) {
            // With biClrUsed at 0, a 4-bit bitmap takes 16 entries. A count above the depth's
            // range, such as 300 for 8 bits, is cut to 256.
            const std::int64_t count = h.biClrUsed ? std::min<std::int64_t>(h.biClrUsed, std::int64_t(1) << h.biBitCount)
                                                   : std::int64_t(1) << h.biBitCount;
            // Entries a file leaves out stay black.
            const std::int64_t present = std::min<std::int64_t>({count, kMaxColors, std::int64_t(table.size() / 4)});
            // Copies only the entries the data actually holds, at four bytes each, and no more
            // than kMaxColors.
            std::memcpy(dib.info.bmiColors, table.data(), std::size_t(present) * 4);
            // biClrUsed is rewritten to the full count, so entries left black still belong to the
            // table.
            h.biClrUsed = DWORD(count);
        } else {
            // Above 8 bits no table is kept, so an optional one in the data is dropped.
            h.biClrUsed = 0;
        }
    } else {
        // Any other compression is refused.
        return std::nullopt;
    }
    // The header is stored at its base size because only those bytes were copied.
    h.biSize = sizeof h;
    dib.info.bmiHeader = h;
    const std::int64_t size = DibRowBytes(h.biWidth, h.biBitCount) * std::abs(std::int64_t(h.biHeight));
    // Rows shorter than the header's size refuse the bitmap, and longer ones are cut to it.
    if (size > std::int64_t(bits.size())) return std::nullopt;
    dib.bits = bits.substr(0, std::size_t(size));
    return dib;
}

// A packed DIB is the header, its table or masks, then the rows, in one block. This finds where
// the rows start and hands the two parts to ReadDib.
std::optional<Dib> ReadPackedDib(std::string_view packed, std::uint32_t usage) {
    BITMAPINFOHEADER h;
    if (packed.size() < sizeof h) return std::nullopt;
    std::memcpy(&h, packed.data(), sizeof h);
    if (h.biSize < sizeof h || h.biSize > packed.size()) return std::nullopt;
    std::int64_t table = 0;
    // Masks sit after a base-size header. A longer header already holds them, so no table bytes
    // are counted.
    if (h.biCompression == BI_BITFIELDS && h.biSize < sizeof h + 12)
        table = 12;
    else if (h.biBitCount <= 8)
        table = 4 * (h.biClrUsed ? std::int64_t(h.biClrUsed) : std::int64_t(1) << std::min<WORD>(h.biBitCount, 8));
    else
        table = 4 * std::int64_t(h.biClrUsed);
    const std::int64_t bitsAt = std::int64_t(h.biSize) + table;
    // A table that runs past the data refuses the bitmap.
    if (bitsAt > std::int64_t(packed.size())) return std::nullopt;
    // The header part includes the table, so ReadDib finds the table right after biSize.
    return ReadDib(packed.substr(0, std::size_t(bitsAt)), packed.substr(std::size_t(bitsAt)), usage);
}

std::u16string DecodeText(std::string_view text, BYTE charset, const std::vector<int>& byteAdvances,
                          std::vector<int>* advances) {
    std::u16string out;
    const bool western = WesternCharset(charset);
    for (std::size_t at = 0; at < text.size();) {
        // Multi-byte code pages take as many bytes as AnsiCharSize reports for the character
        // starting at `at`.
        const std::size_t size = western ? 1 : AnsiCharSize(text, at);
        if (western)
            out += WesternChar(static_cast<unsigned char>(text[at]));
        else
            out += AnsiToWide(text.substr(at, size));
        if (advances && !byteAdvances.empty()) {
            int advance = 0;
            // A character's advance is the sum of its bytes' advances. For example, a two-byte
            // character with 7 and 5 gets 12.
            for (std::size_t i = at; i < at + size && i < byteAdvances.size(); ++i) advance += byteAdvances[i];
            advances->push_back(advance);
            // Resizing keeps one advance per UTF-16 unit. Extra units from one character get 0,
            // and a character that decoded to nothing drops its advance.
            advances->resize(out.size(), 0);
        }
        at += size;
    }
    return out;
}

Player::Player(HDC dc, MappingKind kind, const RECT& rect, std::string_view bytes, TMetafileBitmaps* kept)
    : dc_(dc), kind_(kind), bytes_(bytes), kept_(kept) {
    // The destination rectangle is converted to device units before SaveDC and before the emulated
    // mapping changes the DC.
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    LPtoDP(dc, corners, 2);
    // The level saved here is the one the destructor restores, undoing every later SaveDC and
    // attribute change in one step.
    savedLevel_ = ::SaveDC(dc);
    placement_ = {double(corners[1].x - corners[0].x), double(corners[1].y - corners[0].y), double(corners[0].x),
                  double(corners[0].y)};
    baseClip_ = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn answers 1 only when the DC has a clip. Otherwise no base clip is kept, and
    // SelectClip intersects with nothing.
    if (GetClipRgn(dc, baseClip_) != 1) {
        DeleteObject(baseClip_);
        baseClip_ = 0;
    }
    // When Emulates() is false, the DC's own attributes and mapping are left in place.
    if (!Emulates()) return;
    // A picture starts from the default attributes, whatever the DC had.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, OPAQUE);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    SetROP2(dc, R2_COPYPEN);
    SetPolyFillMode(dc, ALTERNATE);
    MoveToEx(dc, 0, 0, nullptr);
    // Puts the picture's default mapping onto the destination rectangle.
    ApplyMapping();
}

Player::~Player() {
    // The DC is restored before the objects are deleted, so none of them is still selected when
    // freed.
    if (savedLevel_ > 0) ::RestoreDC(dc_, savedLevel_);
    for (const Slot& slot : slots_)
        if (slot.object) DeleteObject(slot.object);
    for (HGDIOBJ object : released_) DeleteObject(object);
    if (baseClip_) DeleteObject(baseClip_);
}

// Composes a device rectangle in the metafile's own units onto the current placement. For example,
// with placement width 200 at dx 10, Place(100, 0, 1000, h) gives sx 0.2 and dx 10 - 100 × 0.2 =
// -10, so x 100 lands at 0 + 10 = 10.
void Player::Place(double left, double top, double width, double height) {
    // The metafile's device rectangle onto the destination's.
    const Placement dest = placement_;
    placement_.sx = dest.sx / (width ? width : 1);
    placement_.sy = dest.sy / (height ? height : 1);
    placement_.dx = dest.dx - left * placement_.sx;
    placement_.dy = dest.dy - top * placement_.sy;
    ApplyMapping();
}

void Player::SetDeviceResolution(double pixelsPerMmX, double pixelsPerMmY) {
    // A non-positive or non-finite resolution keeps the one used before.
    if (pixelsPerMmX > 0 && std::isfinite(pixelsPerMmX)) pixelsPerMmX_ = pixelsPerMmX;
    if (pixelsPerMmY > 0 && std::isfinite(pixelsPerMmY)) pixelsPerMmY_ = pixelsPerMmY;
    ApplyMapping();
}

// Folds the picture's current mapping and the placement into one anisotropic mapping on the DC, so
// records draw in their own coordinates.
void Player::ApplyMapping() {
    if (!Emulates()) return;
    const Mapping& m = state_.mapping;
    double sx = 1, sy = 1, ox = m.viewportOrg.x, oy = m.viewportOrg.y;
    // A fitted picture maps its window extent to one unit, which the placement then stretches over
    // the rectangle, and its viewport origin does not move it.
    if (kind_ == MappingKind::Fitted) {
        sx = Ratio(1, m.windowExt.cx);
        sy = Ratio(1, m.windowExt.cy);
        ox = oy = 0;
    } else if (const double unit = MillimetresPerUnit(m.mode)) {
        sx = unit * pixelsPerMmX_;
        // The metric and English modes have y growing upwards, hence the negated scale.
        sy = -unit * pixelsPerMmY_;
    } else if (m.mode == MM_ISOTROPIC || m.mode == MM_ANISOTROPIC) {
        sx = Ratio(m.viewportExt.cx, m.windowExt.cx);
        sy = Ratio(m.viewportExt.cy, m.windowExt.cy);
        // Isotropic mode takes the smaller magnitude on both axes and keeps each sign. For
        // example, sx 2 and sy -0.5 become 0.5 and -0.5.
        if (m.mode == MM_ISOTROPIC) {
            const double scale = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(scale, sx);
            sy = std::copysign(scale, sy);
        }
    }
    // Each axis's total scale becomes an integer window/viewport pair through Extents.
    const auto [windowX, viewportX] = Extents(sx * placement_.sx);
    const auto [windowY, viewportY] = Extents(sy * placement_.sy);
    ::SetMapMode(dc_, MM_ANISOTROPIC);
    ::SetWindowOrgEx(dc_, m.windowOrg.x, m.windowOrg.y, nullptr);
    ::SetWindowExtEx(dc_, windowX, windowY, nullptr);
    ::SetViewportExtEx(dc_, viewportX, viewportY, nullptr);
    ::SetViewportOrgEx(dc_, int(std::lround(ox * placement_.sx + placement_.dx)),
                       int(std::lround(oy * placement_.sy + placement_.dy)), nullptr);
}

void Player::Store(std::size_t index, HGDIOBJ object, BYTE charset) {
    // An index past capacity_, or no object, stores nothing and passes the object to DeleteObject.
    if (index >= capacity_ || !object) {
        DeleteObject(object);
        return;
    }
    if (index >= slots_.size()) slots_.resize(index + 1);
    // Whatever object held the index before is freed, or kept for the end if it is still selected.
    Delete(index);
    slots_[index] = Slot{object, charset, true};
}

void Player::StoreInFreeSlot(HGDIOBJ object, BYTE charset) {
    // A failed creation still takes its slot, as the numbering of later
    // records counts it.
    std::size_t index = 0;
    while (index < slots_.size() && slots_[index].used) ++index;
    // With no free slot below capacity_, the object is deleted and the numbering does not grow.
    if (index >= capacity_) {
        DeleteObject(object);
        return;
    }
    if (index >= slots_.size()) slots_.resize(index + 1);
    slots_[index] = Slot{object, charset, true};
}

// An index past the slots answers 0, which callers treat as nothing to select.
HGDIOBJ Player::Object(std::size_t index) const { return index < slots_.size() ? slots_[index].object : 0; }

void Player::Select(std::size_t index) {
    const HGDIOBJ object = Object(index);
    if (!object) return;
    // A region is made the clip rather than selected.
    if (GetObjectType(object) == OBJ_REGION) {
        ::SelectClipRgn(dc_, HRGN(object));
        return;
    }
    ::SelectObject(dc_, object);
    // Selecting a font records its slot's charset, which DrawText decodes by.
    if (GetObjectType(object) == OBJ_FONT) state_.charset = slots_[index].charset;
}

void Player::SelectStock(int stockIndex) {
    // Indices beyond DC_PEN are ignored.
    if (stockIndex < 0 || stockIndex > DC_PEN) return;
    const HGDIOBJ object = GetStockObject(stockIndex);
    if (!object) return;
    ::SelectObject(dc_, object);
    // A stock font sets DEFAULT_CHARSET, so its text goes through the code page path rather than
    // the Western table.
    if (GetObjectType(object) == OBJ_FONT) state_.charset = DEFAULT_CHARSET;
}

void Player::Delete(std::size_t index) {
    if (index >= slots_.size()) return;
    // The slot is left unused, so StoreInFreeSlot can give its index to a later object.
    const HGDIOBJ object = std::exchange(slots_[index], Slot{}).object;
    if (!object) return;
    // An object still selected, now or in a saved state, stays until the end.
    if (!saved_.empty() || GetCurrentObject(dc_, UINT(GetObjectType(object))) == object)
        released_.push_back(object);
    else
        DeleteObject(object);
}

void Player::SetMapMode(int mode) {
    if (!Emulates()) {
        ::SetMapMode(dc_, mode);
        return;
    }
    // Modes outside MM_TEXT..MM_ANISOTROPIC are ignored.
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return;
    state_.mapping.mode = mode;
    ApplyMapping();
}

void Player::SetOrigin(POINT Mapping::*member, OriginSetter direct, int x, int y) {
    if (!Emulates()) {
        // When not emulating, the DC's own setter gets the record unchanged.
        direct(dc_, x, y, nullptr);
        return;
    }
    state_.mapping.*member = POINT{x, y};
    ApplyMapping();
}

void Player::SetExtent(SIZE Mapping::*member, ExtentSetter direct, int cx, int cy) {
    if (!Emulates()) {
        direct(dc_, cx, cy, nullptr);
        return;
    }
    // Extents count in the two scalable modes, and a fitted picture's
    // window always takes its extent.
    const int mode = state_.mapping.mode;
    const bool counts = mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC ||
                        (kind_ == MappingKind::Fitted && member == &Mapping::windowExt);
    // Zero extents are dropped, as are extents in modes where they have no effect.
    if (cx == 0 || cy == 0 || !counts) return;
    state_.mapping.*member = SIZE{cx, cy};
    ApplyMapping();
}

void Player::ScaleExtent(SIZE Mapping::*member, ExtentGetter current, ExtentSetter direct, int xNum, int xDenom,
                         int yNum, int yDenom) {
    SIZE extent = state_.mapping.*member;
    // When not emulating, the extent to scale is the DC's own rather than the player's state.
    if (!Emulates()) current(dc_, &extent);
    SetExtent(member, direct, Scaled(extent.cx, xNum, xDenom), Scaled(extent.cy, yNum, yDenom));
}

void Player::SetWindowOrg(int x, int y) { SetOrigin(&Mapping::windowOrg, ::SetWindowOrgEx, x, y); }
void Player::SetViewportOrg(int x, int y) { SetOrigin(&Mapping::viewportOrg, ::SetViewportOrgEx, x, y); }
void Player::SetWindowExt(int cx, int cy) { SetExtent(&Mapping::windowExt, ::SetWindowExtEx, cx, cy); }
void Player::SetViewportExt(int cx, int cy) { SetExtent(&Mapping::viewportExt, ::SetViewportExtEx, cx, cy); }

void Player::OffsetWindowOrg(int dx, int dy) {
    POINT origin = state_.mapping.windowOrg;
    // The offset is added to the origin the DC or the player's state holds now.
    if (!Emulates()) GetWindowOrgEx(dc_, &origin);
    SetWindowOrg(origin.x + dx, origin.y + dy);
}

void Player::OffsetViewportOrg(int dx, int dy) {
    POINT origin = state_.mapping.viewportOrg;
    if (!Emulates()) GetViewportOrgEx(dc_, &origin);
    SetViewportOrg(origin.x + dx, origin.y + dy);
}

void Player::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom) {
    ScaleExtent(&Mapping::windowExt, GetWindowExtEx, ::SetWindowExtEx, xNum, xDenom, yNum, yDenom);
}

void Player::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom) {
    ScaleExtent(&Mapping::viewportExt, GetViewportExtEx, ::SetViewportExtEx, xNum, xDenom, yNum, yDenom);
}

// The DC and the player's state are pushed together, so Restore can pop both in step.
void Player::Save() {
    ::SaveDC(dc_);
    saved_.push_back(state_);
}

void Player::Restore(int level) {
    // Only relative levels no deeper than the saved states are played.
    if (level >= 0 || std::size_t(-std::int64_t(level)) > saved_.size()) return;
    ::RestoreDC(dc_, level);
    // For example, with 3 saved states and level -2, this keeps 2, takes the state from the
    // second, and pops it, leaving 1.
    saved_.resize(saved_.size() - std::size_t(-std::int64_t(level)) + 1);
    state_ = saved_.back();
    saved_.pop_back();
}

void Player::SelectClip(HRGN region, int mode) {
    // A failed combine leaves the clip as it was.
    if (::ExtSelectClipRgn(dc_, region, mode) == ERROR) return;
    // The picture's clip is always intersected with the clip the DC had before playback began.
    if (baseClip_) ::ExtSelectClipRgn(dc_, baseClip_, RGN_AND);
}

namespace {

// Multiplying in 64 bits keeps large sides from overflowing.
std::uint64_t PixelsOf(SIZE size) { return std::uint64_t(size.cx) * std::uint64_t(size.cy); }

// A 32-bit top-down section of the bitmap's rows read to `size`.
HBITMAP SampledDib(const Dib& dib, SIZE size) {
    const BITMAPINFOHEADER& own = dib.info.bmiHeader;
    const bool topDown = own.biHeight < 0;
    BITMAPINFO sampled = dib.info;
    sampled.bmiHeader.biWidth = size.cx;
    sampled.bmiHeader.biHeight = topDown ? -size.cy : size.cy;
    sampled.bmiHeader.biSizeImage = 0;
    // The sampled rows keep the source depth, and the palette or masks in `sampled` describe them
    // to SetDIBits.
    std::string rows(std::size_t(DibRowBytes(size.cx, own.biBitCount)) * std::size_t(size.cy), '\0');
    SampleDibRows(reinterpret_cast<const unsigned char*>(dib.bits.data()), own.biWidth, std::abs(own.biHeight), topDown,
                  own.biBitCount, RECT{0, 0, own.biWidth, std::abs(own.biHeight)},
                  reinterpret_cast<unsigned char*>(rows.data()), size, topDown, dib.info.bmiColors);
    BITMAPINFO section{};
    section.bmiHeader.biSize = sizeof section.bmiHeader;
    section.bmiHeader.biWidth = size.cx;
    section.bmiHeader.biHeight = -size.cy;
    section.bmiHeader.biPlanes = 1;
    section.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(0, &section, DIB_RGB_COLORS, &bits, 0, 0);
    // Failure returns 0 before any pixels are counted.
    if (!bitmap) return 0;
    SetDIBits(0, bitmap, 0, UINT(size.cy), rows.data(), &sampled, DIB_RGB_COLORS);
    CountPicturePixelsDecoded(PixelsOf(size));
    return bitmap;
}

// `value` of a side of `own` pixels on one of `shown`.
int ScaledSide(int value, LONG shown, LONG own) {
    // For example, 100 of 400 own pixels on a side shown at 200 becomes 50.
    return shown == own ? value : int(std::lround(double(value) * shown / own));
}

}  // namespace

HBITMAP Player::DrawnDib(const Dib& dib, SIZE size, bool* made) {
    *made = false;
    const char* rows = dib.bits.data();
    // Only rows lying inside the metafile's bytes have an offset to key the kept bitmaps by.
    const bool inBytes = kept_ && rows >= bytes_.data() && rows < bytes_.data() + bytes_.size();
    const std::size_t at = inBytes ? std::size_t(rows - bytes_.data()) : 0;
    if (inBytes)
        if (const HBITMAP found = kept_->Find(at, size)) return found;
    // Nothing is decoded, and nothing drawn, when the decode road is not granted.
    const TPictureDecode road(PixelsOf(size));
    if (!road.Granted()) return 0;
    const HBITMAP bitmap = SampledDib(dib, size);
    if (!bitmap) return 0;
    if (inBytes)
        kept_->Keep(at, size, bitmap);
    else
        *made = true;
    return bitmap;
}

void Player::DrawDib(const Dib& dib, int x, int y, int width, int height, int sx, int sy, int sw, int sh, DWORD rop) {
    // A zero-sized source rectangle draws nothing.
    if (sw == 0 || sh == 0) return;
    const LONG ownWidth = dib.info.bmiHeader.biWidth, ownHeight = std::abs(dib.info.bmiHeader.biHeight);
    // The device pixels the rectangle covers: the bitmap is read at no more
    // of its own than a stretch from its source rectangle onto them takes.
    POINT corners[2] = {{x, y}, {x + width, y + height}};
    LPtoDP(dc_, corners, 2);
    const auto side = [](LONG device, int source, LONG own) {
        // For example, 100 device pixels showing 400 source pixels of an 800-pixel side need 100 ×
        // 800 / 400 = 200. The result is clamped between 1 and the bitmap's own side.
        const double needed = std::ceil(double(std::abs(device)) * double(own) / std::abs(double(source)));
        return LONG(std::clamp(needed, 1.0, double(own)));
    };
    const SIZE size{side(corners[1].x - corners[0].x, sw, ownWidth), side(corners[1].y - corners[0].y, sh, ownHeight)};
    bool made = false;
    const HBITMAP bitmap = DrawnDib(dib, size, &made);
    if (!bitmap) return;
    // Source rows of a bottom-up bitmap are counted from its bottom line.
    const int top = dib.info.bmiHeader.biHeight > 0 ? int(ownHeight) - sy - sh : sy;
    const HDC source = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(source, bitmap);
    // The source rectangle is scaled from the bitmap's own pixels to the sampled one's.
    StretchBlt(dc_, x, y, width, height, source, ScaledSide(sx, size.cx, ownWidth), ScaledSide(top, size.cy, ownHeight),
               ScaledSide(sw, size.cx, ownWidth), ScaledSide(sh, size.cy, ownHeight), rop);
    SelectObject(source, old);
    DeleteDC(source);
    // Only a bitmap made for this call is freed, and a kept one stays with `kept_`.
    if (made) DeleteObject(bitmap);
}

HBRUSH Player::PatternBrush(const Dib& dib) const {
    const LONG height = std::abs(dib.info.bmiHeader.biHeight);
    const std::uint64_t pixels = PixelsOf(SIZE{dib.info.bmiHeader.biWidth, height});
    // A pattern is read whole at its own size, so the whole pixel count must be granted.
    const TPictureDecode road(pixels);
    if (!road.Granted()) return 0;
    const HBITMAP bitmap = CreateBitmap(dib.info.bmiHeader.biWidth, height, 1, 32, nullptr);
    if (!bitmap) return 0;
    SetDIBits(0, bitmap, 0, UINT(height), dib.bits.data(), &dib.info, DIB_RGB_COLORS);
    CountPicturePixelsDecoded(pixels);
    const HBRUSH brush = CreatePatternBrush(bitmap);
    // The bitmap is deleted once the brush is made from it.
    DeleteObject(bitmap);
    return brush;
}

void Player::DrawText(int x, int y, UINT options, const RECT* rect, std::string_view text,
                      const std::vector<int>& byteAdvances) {
    std::vector<int> advances;
    const std::u16string wide = DecodeText(text, state_.charset, byteAdvances, &advances);
    DrawWideText(x, y, options, rect, wide, advances);
}

void Player::DrawWideText(int x, int y, UINT options, const RECT* rect, const std::u16string& text,
                          const std::vector<int>& advances) {
    // Advances are passed only when there is one for each UTF-16 unit. Otherwise the font's own
    // spacing is used.
    const bool spaced = !advances.empty() && advances.size() >= text.size();
    ExtTextOutW(dc_, x, y, options, rect, text.data(), UINT(text.size()), spaced ? advances.data() : nullptr);
}

}  // namespace metafile
