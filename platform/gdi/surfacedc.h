// Device contexts over a fixed surface, for the window system and printing:
// a window DC draws into its top-level window's backing bitmap with an origin
// offset and a visible region. The options describe a printer's device as
// well, whose DC records its pages (qt/gdi_vectorpage.h). Memory DCs come
// from CreateCompatibleDC.
#pragma once

#include <functional>
#include <optional>

#include "platform/gdi/windef.h"

struct SurfaceDCOptions {
    POINT origin;        // where the DC's device (0,0) lies on the surface
    SIZE size;           // the DC's device size (0,0: the rest of the surface)
    HRGN visible = 0;    // copied; in DC device coordinates; 0 = all
    // When set, the visible part lies within this rectangle too (DC device
    // coordinates): a window seen whole needs no region made for it.
    std::optional<RECT> visibleWithin;
    int dpi = 96;
    bool printer = false;
    // A printer's surface is its printable area: the whole paper in device
    // pixels and where the printable area starts on it (0,0: the surface is
    // the whole paper).
    SIZE physicalSize{};
    POINT physicalOffset{};
    // Told once the DC is deleted and its surface no longer selected, so
    // that whoever made the surface frees it with the DC.
    std::function<void()> onDelete;
};

// A DC that draws into `surface` (a bitmap that stays owned by the caller
// and must outlive the DC). Answers 0 for an invalid bitmap.
HDC CreateSurfaceDC(HBITMAP surface, const SurfaceDCOptions& options);
// Makes a surface DC over, as CreateSurfaceDC would make it, under the same
// handle: the window system keeps a few released window DCs to hand out
// again, as the platform keeps its common DCs, so painting from a timer
// spends no handles. FALSE for a memory or printer DC.
BOOL ResetSurfaceDC(HDC dc, HBITMAP surface, const SurfaceDCOptions& options);
// Changes the visible region of a surface DC (0 = all), e.g. when windows
// above it move.
BOOL SetSurfaceDCVisibleRegion(HDC dc, HRGN visible);
