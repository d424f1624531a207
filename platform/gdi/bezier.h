// Cubic Bézier curves: the first point, then three points (two controls and
// an end) per curve; the To form starts at the current position and moves it
// to the last end. Drawn as lines fine enough for the device, so every kind
// of DC draws them.
#pragma once

#include "platform/gdi/wingdi.h"

BOOL PolyBezier(HDC dc, const POINT* points, DWORD count);
BOOL PolyBezierTo(HDC dc, const POINT* points, DWORD count);
