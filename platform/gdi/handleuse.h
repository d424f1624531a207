// How many handles of each GDI kind the program has made: a long session
// must not spend the 24 bits of ids a kind has (handles.h), so what an idle
// window or a repeated action spends is measured here.
#pragma once

#include <cstdint>

#include "platform/gdi/handles.h"

// The handles of `kind` (pens, brushes, fonts, bitmaps, regions, palettes,
// DCs) made since the start; 0 for the other kinds.
std::uint64_t GdiHandlesMade(HandleKind kind);

// Lowers the highest id the handles of `kind` (as above) are given, so that
// a test fills their table with a few objects; 0xFFFFFF gives the full range
// back.
void SetLastGdiIdForTesting(HandleKind kind, std::uint32_t lastId);
