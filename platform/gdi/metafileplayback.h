// Playing metafile records onto a device context through the GDI's public
// calls, so that whatever DC receives them (a bitmap, a window, a printer)
// draws them its own way. Both players stop at the first record whose size
// leaves the data and skip records they do not know or whose fields do not
// fit; what came before a damaged record stays drawn. The DC's state is
// the same afterwards as before, and every object a metafile made is freed.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/gdi/wingdi.h"

// Where the bitmaps a metafile's records hold are kept between drawings of
// the metafile, each read at the size it was drawn at: found by where its
// rows lie in the metafile's bytes. What it gives or takes is held until
// the playback ends.
class TMetafileBitmaps {
public:
    virtual ~TMetafileBitmaps() = default;
    // The 32-bit top-down section kept of the rows at `at` read to `size`;
    // 0 where none is.
    virtual HBITMAP Find(std::size_t at, SIZE size) = 0;
    // Takes over `bitmap`, the rows at `at` read to `size`.
    virtual void Keep(std::size_t at, SIZE size, HBITMAP bitmap) = 0;
};

// A Windows metafile (without the placeable header) played as the records
// say: its mapping records change the DC's own mapping.
bool PlayWindowsMetafileRecords(HDC dc, std::string_view bits);
// A Windows metafile drawn so that its window fills `rect` (logical units
// of `dc`), as a placeable metafile fills a picture's rectangle: `window`
// is the window until a record sets one.
// The bitmaps its records hold are found in and kept to `kept` where it is
// given.
bool PlayPlacedWindowsMetafile(HDC dc, std::string_view bits, const RECT& window, const RECT& rect,
                               TMetafileBitmaps* kept = nullptr);
// An enhanced metafile whose frame is fitted onto `rect` (logical units of
// `dc`), its bitmaps found in and kept to `kept` where it is given.
bool PlayEnhancedMetafileRecords(HDC dc, std::string_view bytes, const RECT& rect, TMetafileBitmaps* kept = nullptr);
