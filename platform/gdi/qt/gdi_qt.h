// What the window system's own Qt code (surfaces, the desktop overlay,
// screenshots, cursors) sees of the GDI's objects: the image behind a bitmap
// handle and the region behind a region handle. The objects themselves stay
// private to the device layer.
#pragma once

#include <QImage>
#include <QRegion>
#include <functional>

#include "platform/gdi/wingdi.h"

namespace gdi {

// The pixels of a bitmap (RGB32), or nullptr when the handle is no bitmap.
// A painting put off with PaintBitmapBeforeUse runs first.
QImage* BitmapImage(HBITMAP bitmap);
// Puts off painting a bitmap until its pixels are first used (drawn on,
// copied or read, or asked for with BitmapImage), replacing a painting put
// off before (a new bitmap's black): a bitmap taken only to measure text on
// is never painted.
void PaintBitmapBeforeUse(HBITMAP bitmap, std::function<void(QImage&)> paint);
// The area of a region handle, or nullptr when the handle is no region.
const QRegion* RegionArea(HRGN region);

}  // namespace gdi
