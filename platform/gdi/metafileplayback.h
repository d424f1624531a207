// Playing metafile records onto a device context through the GDI's public
// calls, so that whatever DC receives them (a bitmap, a window, a printer)
// draws them its own way. Both players stop at the first record whose size
// leaves the data and skip records they do not know or whose fields do not
// fit; what came before a damaged record stays drawn. The DC's state is
// the same afterwards as before, and every object a metafile made is freed.
#pragma once

#include <string_view>

#include "platform/gdi/wingdi.h"

// A Windows metafile (without the placeable header) played as the records
// say: its mapping records change the DC's own mapping.
bool PlayWindowsMetafileRecords(HDC dc, std::string_view bits);
// A Windows metafile drawn so that its window fills `rect` (logical units
// of `dc`), as a placeable metafile fills a picture's rectangle: `window`
// is the window until a record sets one.
bool PlayPlacedWindowsMetafile(HDC dc, std::string_view bits, const RECT& window, const RECT& rect);
// An enhanced metafile whose frame is fitted onto `rect` (logical units of
// `dc`).
bool PlayEnhancedMetafileRecords(HDC dc, std::string_view bytes, const RECT& rect);
