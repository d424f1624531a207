// A bitmap taken over (a capture of a window or of the screen) and held in a
// memory DC, for the tests that read its pixels.
#pragma once

#include "platform/gdi/wingdi.h"

class HeldBitmap {
public:
    explicit HeldBitmap(HBITMAP bitmap) : bitmap_(bitmap), dc_(CreateCompatibleDC(0)), old_(SelectObject(dc_, bitmap)) {}
    ~HeldBitmap() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    HeldBitmap(const HeldBitmap&) = delete;
    HeldBitmap& operator=(const HeldBitmap&) = delete;

    bool Held() const { return bitmap_ != 0; }
    COLORREF Pixel(int x, int y) const { return GetPixel(dc_, x, y); }
    // How many pixels of `area` are `color`.
    int Count(const RECT& area, COLORREF color) const {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) n += Pixel(x, y) == color;
        return n;
    }

private:
    HBITMAP bitmap_;
    HDC dc_;
    HGDIOBJ old_;
};
