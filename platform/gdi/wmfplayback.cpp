// Playing the records of a Windows metafile: 16-bit coordinates, objects
// numbered by the lowest free slot, parameters stored last to first.
#include <string>
#include <vector>

#include "platform/gdi/metafileplayback.h"
#include "platform/gdi/metafilerecord.h"
#include "platform/gdi/metafileplayer.h"

namespace {

using metafile::Player;

// The function numbers found after each record's size. Play switches on them, and any number not
// listed here is skipped without stopping playback.
enum : std::uint16_t {
    META_EOF = 0x0000, META_SAVEDC = 0x001E, META_REALIZEPALETTE = 0x0035, META_CREATEPALETTE = 0x00F7,
    META_SETBKMODE = 0x0102, META_SETMAPMODE = 0x0103, META_SETROP2 = 0x0104, META_SETPOLYFILLMODE = 0x0106,
    META_SETSTRETCHBLTMODE = 0x0107, META_SETTEXTCHAREXTRA = 0x0108, META_RESTOREDC = 0x0127,
    META_SELECTCLIPREGION = 0x012C, META_SELECTOBJECT = 0x012D, META_SETTEXTALIGN = 0x012E,
    META_DIBCREATEPATTERNBRUSH = 0x0142, META_DELETEOBJECT = 0x01F0, META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201, META_SETTEXTCOLOR = 0x0209, META_SETWINDOWORG = 0x020B, META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D, META_SETVIEWPORTEXT = 0x020E, META_OFFSETWINDOWORG = 0x020F,
    META_OFFSETVIEWPORTORG = 0x0211, META_LINETO = 0x0213, META_MOVETO = 0x0214, META_SELECTPALETTE = 0x0234,
    META_CREATEPENINDIRECT = 0x02FA, META_CREATEFONTINDIRECT = 0x02FB, META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324, META_POLYLINE = 0x0325, META_SCALEWINDOWEXT = 0x0410, META_SCALEVIEWPORTEXT = 0x0412,
    META_EXCLUDECLIPRECT = 0x0415, META_INTERSECTCLIPRECT = 0x0416, META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B, META_SETPIXEL = 0x041F, META_TEXTOUT = 0x0521, META_POLYPOLYGON = 0x0538,
    META_ROUNDRECT = 0x061C, META_PATBLT = 0x061D, META_CREATEREGION = 0x06FF, META_ARC = 0x0817,
    META_PIE = 0x081A, META_CHORD = 0x0830, META_DIBBITBLT = 0x0940, META_EXTTEXTOUT = 0x0A32,
    META_DIBSTRETCHBLT = 0x0B41, META_SETDIBTODEV = 0x0D33, META_STRETCHDIB = 0x0F43,
};

// Header length in bytes. PlayRecords requires the header's word at offset 2 to equal this divided
// by two (9), and the first record starts right after it.
constexpr std::size_t kHeaderBytes = 18;

// Reads `count` points as signed 16-bit x then y, 4 bytes per point starting at byte `at`. Callers
// first check with Holds that 4 * count bytes are present. For example, at 2 with count 3 reads
// bytes 2 to 13.
std::vector<POINT> Points(const MetafileRecord& r, std::size_t at, std::size_t count) {
    std::vector<POINT> points(count);
    for (std::size_t i = 0; i < count; ++i) points[i] = POINT{r.S16(at + 4 * i), r.S16(at + 4 * i + 2)};
    return points;
}

// The parameters of one record, after its size and function.
class WmfRecord : public MetafileRecord {
public:
    // `params` excludes the record's 6-byte size and function, so parameter offsets here start at
    // 0.
    WmfRecord(std::string_view params, std::uint16_t function) : MetafileRecord(params), function_(function) {}
    // The n-th 16-bit parameter.
    int P(std::size_t n) const { return S16(2 * n); }
    // Counts whole 16-bit words, so an odd trailing byte is not counted.
    std::size_t Words() const { return Size() / 2; }
    // A record of the bit-block kind carries no bitmap when it holds only
    // the parameters its function's high byte counts.
    bool WithoutBitmap() const { return Words() <= std::size_t(function_ >> 8); }

private:
    // The function number of the record; its high byte is the parameter count WithoutBitmap
    // compares against. For example, META_DIBBITBLT (0x0940) has high byte 9, so a record of that
    // kind with 9 or fewer words is played as a pattern blit.
    std::uint16_t function_;
};

// The fixed fields take 18 bytes: five 16-bit values, then eight single bytes, then the face name.
// A record too short for them still fills a slot with 0, so the numbers of later objects stay the
// same.
void CreateFont(Player& player, const WmfRecord& r) {
    if (!r.Holds(0, 18)) return player.StoreInFreeSlot(0);
    LOGFONTA font;
    font.lfHeight = r.P(0);
    font.lfWidth = r.P(1);
    font.lfEscapement = r.P(2);
    font.lfOrientation = r.P(3);
    font.lfWeight = r.P(4);
    font.lfItalic = r.U8(10);
    font.lfUnderline = r.U8(11);
    font.lfStrikeOut = r.U8(12);
    font.lfCharSet = r.U8(13);
    font.lfOutPrecision = r.U8(14);
    font.lfClipPrecision = r.U8(15);
    font.lfQuality = r.U8(16);
    font.lfPitchAndFamily = r.U8(17);
    // The face name is in the system code page, as the platform names faces.
    const std::string_view face = r.Bytes(18, std::min<std::size_t>(r.Size() - 18, LF_FACESIZE - 1));
    // Size() is at least 18 here, so the length above cannot wrap. Copying stops at the first NUL
    // or after LF_FACESIZE - 1 bytes.
    for (std::size_t i = 0; i < face.size() && face[i]; ++i) font.lfFaceName[i] = face[i];
    player.StoreInFreeSlot(CreateFontIndirect(&font), font.lfCharSet);
}

// The style word comes first, then a 32-bit colour at byte 2 whose top byte is dropped, then the
// hatch at byte 6. Styles other than solid, null and hatched are played as solid.
void CreateBrush(Player& player, const WmfRecord& r) {
    if (!r.Holds(0, 8)) return player.StoreInFreeSlot(0);
    LOGBRUSH brush;
    brush.lbStyle = r.U16(0);
    if (brush.lbStyle != BS_SOLID && brush.lbStyle != BS_NULL && brush.lbStyle != BS_HATCHED) brush.lbStyle = BS_SOLID;
    brush.lbColor = r.U32(2) & 0xFFFFFF;
    brush.lbHatch = r.U16(6);
    player.StoreInFreeSlot(CreateBrushIndirect(&brush));
}

// The style is word 0, the width is word 1 and the colour is at byte 6 with its top byte masked.
// Bytes 4 and 5 are not read.
void CreatePen(Player& player, const WmfRecord& r) {
    if (!r.Holds(0, 10)) return player.StoreInFreeSlot(0);
    player.StoreInFreeSlot(::CreatePen(r.U16(0), r.P(1), r.U32(6) & 0xFFFFFF));
}

// Only BS_DIBPATTERN records are read. The DIB follows a 4-byte prefix whose second word is the
// colour usage handed to ReadPackedDib. Any other style, or a DIB that does not read, stores 0 so
// the slot still advances.
void CreateDibPatternBrush(Player& player, const WmfRecord& r) {
    const auto dib = r.U16(0) == BS_DIBPATTERN ? metafile::ReadPackedDib(r.Bytes(4, r.Size() - 4), r.U16(2))
                                               : std::nullopt;
    player.StoreInFreeSlot(dib ? player.PatternBrush(*dib) : 0);
}

// The layout is a character count, the bytes padded to an even length, then y and x. For example,
// count 5 gives after = 2 + 6 = 8, with y read at byte 8 and x at byte 10.
void TextOut(Player& player, const WmfRecord& r) {
    const int count = r.P(0);
    // Adding 1 and clearing the low bit rounds the count up to even: 5 becomes 6 and 4 stays 4.
    const std::size_t after = 2 + ((std::size_t(count) + 1) & ~std::size_t(1));
    if (count < 0 || !r.Holds(after, 4)) return;
    player.DrawText(r.S16(after + 2), r.S16(after), 0, nullptr, r.Bytes(2, std::size_t(count)), {});
}

// The layout is y, x, count and options, then four rectangle words only when ETO_OPAQUE or
// ETO_CLIPPED is set, then the text padded to even, then optional advances. The caller has checked
// that four words are present.
void ExtTextOut(Player& player, const WmfRecord& r) {
    const int count = r.P(2);
    const UINT options = r.U16(6);
    const bool hasRect = options & (ETO_OPAQUE | ETO_CLIPPED);
    const std::size_t textAt = hasRect ? 16 : 8;
    if (count < 0 || !r.Holds(textAt, std::size_t(count))) return;
    const RECT rect{r.P(4), r.P(5), r.P(6), r.P(7)};
    std::vector<int> advances;
    const std::size_t dxAt = textAt + ((std::size_t(count) + 1) & ~std::size_t(1));
    // Advances are used only when all `count` of them are present; otherwise an empty list is
    // passed. For example, with a rectangle and count 3, the text is at 16, dxAt is 20, and the
    // advances are at 20, 22 and 24.
    if (r.Holds(dxAt, 2 * std::size_t(count)))
        for (int i = 0; i < count; ++i) advances.push_back(r.S16(dxAt + 2 * std::size_t(i)));
    player.DrawText(r.P(1), r.P(0), options, hasRect ? &rect : nullptr, r.Bytes(textAt, std::size_t(count)), advances);
}

// The layout is the polygon count, one point count per polygon, then every point in one run. Both
// lists are checked with Holds before they are read.
void PolyPolygon(Player& player, const WmfRecord& r) {
    const std::size_t polygons = r.U16(0);
    if (!r.Holds(2, 2 * polygons)) return;
    std::vector<int> counts;
    std::size_t total = 0;
    for (std::size_t i = 0; i < polygons; ++i) total += counts.emplace_back(r.U16(2 + 2 * i));
    const std::size_t at = 2 + 2 * polygons;
    if (!r.Holds(at, 4 * total)) return;
    const std::vector<POINT> points = Points(r, at, total);
    ::PolyPolygon(player.Dc(), points.data(), counts.data(), int(polygons));
}

// The bitmap records: a DIB stretched onto the destination, or a pattern
// blit where the record holds no bitmap.
void DibBlt(Player& player, const WmfRecord& r, bool stretch) {
    // The ROP fills words 0 and 1. When stretching, the source height and width follow, then the
    // source y and x, then the destination height, width, y and x, then the packed DIB.
    const DWORD rop = r.U32(0);
    const std::size_t srcAt = 4;
    const int sh = stretch ? r.P(2) : 0, sw = stretch ? r.P(3) : 0;
    const std::size_t shift = stretch ? 2 : 0;  // the source size comes first when stretching
    const int sy = r.P(2 + shift), sx = r.P(3 + shift);
    // With no bitmap, the source fields are ignored and the blit uses the DC's selected brush.
    if (r.WithoutBitmap()) {
        // A reserved word before the destination.
        const int h = r.P(5 + shift), w = r.P(6 + shift), y = r.P(7 + shift), x = r.P(8 + shift);
        PatBlt(player.Dc(), x, y, w, h, rop);
        return;
    }
    const int h = r.P(4 + shift), w = r.P(5 + shift), y = r.P(6 + shift), x = r.P(7 + shift);
    // For example, without stretching the DIB starts at 4 + 12 = 16 (word 8); when stretching it
    // starts at 4 + 16 = 20 (word 10), after the destination x in word 9.
    const std::size_t dibAt = srcAt + 2 * (6 + shift);
    // The min keeps the length from wrapping when the record is shorter than dibAt. These records
    // always read the colours as DIB_RGB_COLORS.
    const auto dib = metafile::ReadPackedDib(r.Bytes(dibAt, r.Size() - std::min(dibAt, r.Size())), DIB_RGB_COLORS);
    // Without stretching, the source size is the destination size.
    if (dib) player.DrawDib(*dib, x, y, w, h, sx, sy, stretch ? sw : w, stretch ? sh : h, rop);
}

// The ROP fills words 0 and 1 and the colour usage is word 2. Words 3 to 6 hold the source height,
// width, y and x, and words 7 to 10 the destination height, width, y and x. The DIB starts at byte
// 22.
void StretchDib(Player& player, const WmfRecord& r) {
    const auto dib = metafile::ReadPackedDib(r.Bytes(22, r.Size() - std::min<std::size_t>(22, r.Size())), r.U16(4));
    if (dib) player.DrawDib(*dib, r.P(10), r.P(9), r.P(8), r.P(7), r.P(6), r.P(5), r.P(4), r.P(3), r.U32(0));
}

// Word 0 is the colour usage, word 1 the scan-line count and word 2 the start scan. Words 3 to 8
// are source y and x, height, width, and destination y and x. The DIB is at byte 18.
void SetDibToDevice(Player& player, const WmfRecord& r) {
    const auto dib = metafile::ReadPackedDib(r.Bytes(18, r.Size() - std::min<std::size_t>(18, r.Size())), r.U16(0));
    // Only a whole bitmap in one record: bands of scan lines are not drawn.
    if (!dib || r.U16(4) != 0 || r.U16(2) < std::abs(dib->info.bmiHeader.biHeight)) return;
    // The source and destination sizes are the same, so nothing is stretched.
    const int h = r.P(5), w = r.P(6);
    player.DrawDib(*dib, r.P(8), r.P(7), w, h, r.P(4), r.P(3), w, h, SRCCOPY);
}

// Plays one record; false at the end of the metafile.
bool Play(Player& player, std::uint16_t function, const WmfRecord& r) {
    const HDC dc = player.Dc();
    // Each case checks the words it reads. A record that is too short is skipped, and playback
    // goes on with the next record.
    const auto needs = [&](std::size_t words) { return r.Words() >= words; };
    // Parameters are stored last to first. For example, LineTo takes x from P(1) and y from P(0),
    // and the four-word cases pass P(3) down to P(0).
    switch (function) {
        case META_EOF: return false;
        case META_SAVEDC: player.Save(); break;
        case META_RESTOREDC: if (needs(1)) player.Restore(r.P(0)); break;
        case META_SETBKMODE: if (needs(1)) SetBkMode(dc, r.P(0)); break;
        case META_SETMAPMODE: if (needs(1)) player.SetMapMode(r.P(0)); break;
        case META_SETROP2: if (needs(1)) SetROP2(dc, r.P(0)); break;
        case META_SETPOLYFILLMODE: if (needs(1)) SetPolyFillMode(dc, r.P(0)); break;
        case META_SETSTRETCHBLTMODE: if (needs(1)) SetStretchBltMode(dc, r.P(0)); break;
        case META_SETTEXTCHAREXTRA: if (needs(1)) SetTextCharacterExtra(dc, r.P(0)); break;
        case META_SETTEXTALIGN: if (needs(1)) SetTextAlign(dc, r.U16(0)); break;
        case META_SETBKCOLOR: if (needs(2)) SetBkColor(dc, r.U32(0) & 0xFFFFFF); break;
        case META_SETTEXTCOLOR: if (needs(2)) SetTextColor(dc, r.U32(0) & 0xFFFFFF); break;
        case META_SETWINDOWORG: if (needs(2)) player.SetWindowOrg(r.P(1), r.P(0)); break;
        case META_SETWINDOWEXT: if (needs(2)) player.SetWindowExt(r.P(1), r.P(0)); break;
        case META_SETVIEWPORTORG: if (needs(2)) player.SetViewportOrg(r.P(1), r.P(0)); break;
        case META_SETVIEWPORTEXT: if (needs(2)) player.SetViewportExt(r.P(1), r.P(0)); break;
        case META_OFFSETWINDOWORG: if (needs(2)) player.OffsetWindowOrg(r.P(1), r.P(0)); break;
        case META_OFFSETVIEWPORTORG: if (needs(2)) player.OffsetViewportOrg(r.P(1), r.P(0)); break;
        case META_SCALEWINDOWEXT: if (needs(4)) player.ScaleWindowExt(r.P(3), r.P(2), r.P(1), r.P(0)); break;
        case META_SCALEVIEWPORTEXT: if (needs(4)) player.ScaleViewportExt(r.P(3), r.P(2), r.P(1), r.P(0)); break;
        case META_LINETO: if (needs(2)) LineTo(dc, r.P(1), r.P(0)); break;
        case META_MOVETO: if (needs(2)) MoveToEx(dc, r.P(1), r.P(0), nullptr); break;
        case META_EXCLUDECLIPRECT: if (needs(4)) ExcludeClipRect(dc, r.P(3), r.P(2), r.P(1), r.P(0)); break;
        case META_INTERSECTCLIPRECT: if (needs(4)) IntersectClipRect(dc, r.P(3), r.P(2), r.P(1), r.P(0)); break;
        case META_SELECTCLIPREGION:
            // Region objects are not kept: the clip goes back to the picture's.
            if (needs(1)) player.SelectClip(0, RGN_COPY);
            break;
        case META_ELLIPSE: if (needs(4)) Ellipse(dc, r.P(3), r.P(2), r.P(1), r.P(0)); break;
        case META_RECTANGLE: if (needs(4)) Rectangle(dc, r.P(3), r.P(2), r.P(1), r.P(0)); break;
        case META_ROUNDRECT: if (needs(6)) RoundRect(dc, r.P(5), r.P(4), r.P(3), r.P(2), r.P(1), r.P(0)); break;
        case META_ARC:
        case META_PIE:
        case META_CHORD: {
            if (!needs(8)) break;
            // All three shapes take the same eight coordinates: the bounding box, then the start
            // and end points.
            const auto shape = function == META_ARC ? &Arc : function == META_PIE ? &Pie : &Chord;
            shape(dc, r.P(7), r.P(6), r.P(5), r.P(4), r.P(3), r.P(2), r.P(1), r.P(0));
            break;
        }
        // The colour fills words 0 and 1, y is word 2 and x is word 3.
        case META_SETPIXEL: if (needs(4)) SetPixelV(dc, r.P(3), r.P(2), r.U32(0) & 0xFFFFFF); break;
        // The ROP fills words 0 and 1, followed by height, width, y and x.
        case META_PATBLT: if (needs(6)) PatBlt(dc, r.P(5), r.P(4), r.P(3), r.P(2), r.U32(0)); break;
        case META_POLYGON:
        case META_POLYLINE: {
            // A negative count is clamped to zero before it is used for the size check.
            const std::size_t count = std::size_t(std::max(r.P(0), 0));
            if (!needs(1) || !r.Holds(2, 4 * count)) break;
            const std::vector<POINT> points = Points(r, 2, count);
            (function == META_POLYGON ? &Polygon : &Polyline)(dc, points.data(), int(count));
            break;
        }
        case META_POLYPOLYGON: PolyPolygon(player, r); break;
        case META_TEXTOUT: TextOut(player, r); break;
        case META_EXTTEXTOUT: if (needs(4)) ExtTextOut(player, r); break;
        // The object index is read unsigned; Player maps it to the slot it was stored in.
        case META_SELECTOBJECT: if (needs(1)) player.Select(r.U16(0)); break;
        case META_DELETEOBJECT: if (needs(1)) player.Delete(r.U16(0)); break;
        case META_CREATEPENINDIRECT: CreatePen(player, r); break;
        case META_CREATEBRUSHINDIRECT: CreateBrush(player, r); break;
        case META_CREATEFONTINDIRECT: CreateFont(player, r); break;
        case META_DIBCREATEPATTERNBRUSH: CreateDibPatternBrush(player, r); break;
        // Kept only so that later objects keep their numbers.
        case META_CREATEPALETTE:
        case META_CREATEPATTERNBRUSH:
        case META_CREATEREGION: player.StoreInFreeSlot(0); break;
        case META_DIBBITBLT: if (needs(8)) DibBlt(player, r, false); break;
        case META_DIBSTRETCHBLT: if (needs(10)) DibBlt(player, r, true); break;
        case META_STRETCHDIB: if (needs(11)) StretchDib(player, r); break;
        case META_SETDIBTODEV: if (needs(9)) SetDibToDevice(player, r); break;
        default: break;
    }
    return true;
}

// Returns true only when META_EOF is reached. Records played before a failure have already drawn.
// The header's word at byte 10 sets the number of object slots before any record creates one.
bool PlayRecords(Player& player, std::string_view bits) {
    const MetafileRecord header(bits);
    if (!header.Holds(0, kHeaderBytes) || header.U16(2) != kHeaderBytes / 2) return false;
    player.SetCapacity(header.U16(10));
    // `at` never passes bits.size(), because each record's size is checked against what remains,
    // so the subtraction cannot wrap. The loop stops when fewer than 6 bytes are left.
    for (std::size_t at = kHeaderBytes; bits.size() - at >= 6;) {
        const MetafileRecord head(bits.substr(at, 6));
        // The size is stored in words. Widening to 64 bits keeps the doubling from overflowing.
        // For example, 3 words means 6 bytes, a record with no parameters; 5 words gives 4 bytes
        // of parameters.
        const std::uint64_t size = std::uint64_t(head.U32(0)) * 2;
        // A size below 6 could not hold the record's own head. A size larger than what remains
        // means the record runs past the end of the bytes.
        if (size < 6 || size > bits.size() - at) return false;
        const std::uint16_t function = head.U16(4);
        // Play answers false only for META_EOF, which ends playback successfully even if bytes
        // follow it.
        if (!Play(player, function, WmfRecord(bits.substr(at + 6, std::size_t(size) - 6), function))) return true;
        at += std::size_t(size);
    }
    // Bytes too few for a record, or no end record.
    return false;
}

}  // namespace

bool PlayWindowsMetafileRecords(HDC dc, std::string_view bits) {
    // Uses the Direct mapping kind with an empty rectangle, and the records set the mapping
    // themselves.
    Player player(dc, Player::MappingKind::Direct, RECT{}, bits);
    return PlayRecords(player, bits);
}

bool PlayPlacedWindowsMetafile(HDC dc, std::string_view bits, const RECT& window, const RECT& rect,
                               TMetafileBitmaps* kept) {
    // Uses the Fitted kind toward `rect`. The window origin and extent are taken from `window`
    // before any record plays, and records may change them afterwards.
    Player player(dc, Player::MappingKind::Fitted, rect, bits, kept);
    player.Place(0, 0, 1, 1);
    player.SetWindowOrg(window.left, window.top);
    player.SetWindowExt(window.right - window.left, window.bottom - window.top);
    return PlayRecords(player, bits);
}
