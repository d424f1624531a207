// What the Windows-metafile and enhanced-metafile players share: the table
// of objects the records make, the mapping the records set (emulated on top
// of the DC's own when the picture is fitted into a rectangle), saved
// states, the clip a metafile may not leave, text in a font's character
// set, and bitmaps read from the records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/metafileplayback.h"
#include "platform/gdi/wingdi.h"

namespace metafile {

// The mapping a metafile's records set, from its logical units to its own
// device: the mode, origins and extents.
struct Mapping {
    int mode = MM_TEXT;
    POINT windowOrg, viewportOrg;
    SIZE windowExt{1, 1}, viewportExt{1, 1};
};

// The metafile's device in the destination's device pixels: x' = x * sx + dx.
struct Placement {
    double sx = 1, sy = 1, dx = 0, dy = 0;
};

// A bitmap of a record, checked against the bytes it came in: a header
// with its colour table (at most 256 entries) and exactly the bytes its
// rows take, in the record (nothing of them read yet).
struct Dib {
    BITMAPINFO info{};
    std::string_view bits;
};
// `header` holds the BITMAPINFOHEADER and its colour table, `bits` the rows;
// nothing for a bitmap this GDI cannot draw or whose bytes are short.
std::optional<Dib> ReadDib(std::string_view header, std::string_view bits, std::uint32_t usage);
// A header, its colour table and the rows in one block.
std::optional<Dib> ReadPackedDib(std::string_view packed, std::uint32_t usage);

// Text bytes in a font's character set as UTF-16, with one advance per
// UTF-16 unit from the per-byte advances (each character's bytes summed
// onto its first unit) when `byteAdvances` is not empty.
std::u16string DecodeText(std::string_view text, BYTE charset, const std::vector<int>& byteAdvances,
                          std::vector<int>* advances);

class Player {
public:
    enum class MappingKind {
        Direct,     // mapping records go to the DC as they are
        Fitted,     // the window is fitted onto the destination rectangle
        Emulated,   // the records' mapping, then the placement
    };
    // Saves the DC's state; `rect` (logical units of `dc`) is where the
    // picture goes for the fitted and emulated kinds. The bitmaps of the
    // records in `bytes` are found in and kept to `kept` where it is given.
    Player(HDC dc, MappingKind kind, const RECT& rect, std::string_view bytes = {},
           TMetafileBitmaps* kept = nullptr);
    // Restores the DC and frees the objects.
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    HDC Dc() const { return dc_; }

    // The rectangle of the metafile's device that lands on the destination
    // rectangle; the pixels per millimetre of the metafile's device, for
    // the fixed mapping modes.
    void Place(double left, double top, double width, double height);
    void SetDeviceResolution(double pixelsPerMmX, double pixelsPerMmY);
    const Placement& Placed() const { return placement_; }

    // The object table: a metafile numbers its objects itself (enhanced)
    // or takes the lowest free slot (Windows metafile). Slots beyond
    // `capacity` are refused.
    void SetCapacity(std::size_t capacity) { capacity_ = capacity; }
    void Store(std::size_t index, HGDIOBJ object, BYTE charset = DEFAULT_CHARSET);
    void StoreInFreeSlot(HGDIOBJ object, BYTE charset = DEFAULT_CHARSET);
    HGDIOBJ Object(std::size_t index) const;
    void Select(std::size_t index);
    void SelectStock(int stockIndex);
    void Delete(std::size_t index);
    BYTE Charset() const { return state_.charset; }

    // Mapping records.
    void SetMapMode(int mode);
    void SetWindowOrg(int x, int y);
    void SetWindowExt(int cx, int cy);
    void SetViewportOrg(int x, int y);
    void SetViewportExt(int cx, int cy);
    void OffsetWindowOrg(int dx, int dy);
    void OffsetViewportOrg(int dx, int dy);
    void ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
    void ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);

    void Save();
    // A negative level counts back from the latest save; others are ignored.
    void Restore(int level);

    // The clip region: `region` in device units of the metafile (0 with
    // RGN_COPY: no clip of the metafile's own), always within the clip the
    // DC had before playback.
    void SelectClip(HRGN region, int mode);

    // A bitmap drawn into a logical rectangle from a rectangle of its own:
    // read at no more of its pixels than the rectangle covers of the
    // device, as far as the picture budget in force grants (picturework.h;
    // beyond it the bitmap is left out while the other records draw).
    void DrawDib(const Dib& dib, int x, int y, int width, int height, int sx, int sy, int sw, int sh, DWORD rop);
    // A brush of the bitmap's every pixel, as far as the budget grants.
    HBRUSH PatternBrush(const Dib& dib) const;
    // Text at (x, y) in the selected font's character set.
    void DrawText(int x, int y, UINT options, const RECT* rect, std::string_view text,
                  const std::vector<int>& byteAdvances);
    void DrawWideText(int x, int y, UINT options, const RECT* rect, const std::u16string& text,
                      const std::vector<int>& advances);

private:
    struct State {
        Mapping mapping;
        BYTE charset = DEFAULT_CHARSET;
    };
    struct Slot {
        HGDIOBJ object = 0;
        BYTE charset = DEFAULT_CHARSET;
        bool used = false;
    };
    using OriginSetter = BOOL (*)(HDC, int, int, POINT*);
    using ExtentSetter = BOOL (*)(HDC, int, int, SIZE*);
    using ExtentGetter = BOOL (*)(HDC, SIZE*);
    // A mapping record: to the DC itself, or into the emulated mapping.
    void SetOrigin(POINT Mapping::*member, OriginSetter direct, int x, int y);
    void SetExtent(SIZE Mapping::*member, ExtentSetter direct, int cx, int cy);
    void ScaleExtent(SIZE Mapping::*member, ExtentGetter current, ExtentSetter direct, int xNum, int xDenom, int yNum,
                     int yDenom);
    void ApplyMapping();
    bool Emulates() const { return kind_ != MappingKind::Direct; }
    // The bitmap read to `size` as a 32-bit top-down section: kept (by
    // `kept_`, which holds it) or made for this drawing (`*made`, which the
    // caller frees); 0 where the budget does not grant it.
    HBITMAP DrawnDib(const Dib& dib, SIZE size, bool* made);

    HDC dc_;
    MappingKind kind_;
    int savedLevel_;
    HRGN baseClip_ = 0;
    Placement placement_;
    double pixelsPerMmX_ = 96 / 25.4, pixelsPerMmY_ = 96 / 25.4;
    State state_;
    std::vector<State> saved_;
    std::vector<Slot> slots_;
    std::size_t capacity_ = 0;
    std::vector<HGDIOBJ> released_;  // deleted while selected: freed at the end
    std::string_view bytes_;  // the metafile's, where its bitmaps' rows lie
    TMetafileBitmaps* kept_;
};

}  // namespace metafile
