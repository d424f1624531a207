// The window system's view of bitmaps and regions (gdi_qt.h).
#include "platform/gdi/qt/gdi_qt.h"

#include "platform/gdi/qt/gdi_internal.h"

namespace gdi {

QImage* BitmapImage(HBITMAP bitmap) {
    Bitmap* b = FindBitmap(bitmap);
    if (!b) return nullptr;
    b->PaintPutOff();
    return &b->image;
}

void PaintBitmapBeforeUse(HBITMAP bitmap, std::function<void(QImage&)> paint) {
    if (Bitmap* b = FindBitmap(bitmap)) b->paintBeforeUse = std::move(paint);
}

const QRegion* RegionArea(HRGN region) {
    const Region* r = FindRegion(region);
    return r ? &r->region : nullptr;
}

}  // namespace gdi
