// Rectangles, focus rectangles, classic 3-D edges and frame controls, drawn
// with the GDI in the system colours.
#include <algorithm>
#include <array>

#include "platform/win/userdraw.h"

namespace {

// FillRect and friends accept a system colour index + 1 in place of a brush.
HBRUSH ResolveBrush(HBRUSH brush) {
    // Values 1 through COLOR_ENDCOLORS + 1 are taken as a system colour index plus one, so a brush
    // value of 6 gives GetSysColorBrush(5); any other value is used as a real brush.
    if (brush >= 1 && brush <= HBRUSH(COLOR_ENDCOLORS + 1)) return GetSysColorBrush(int(brush) - 1);
    return brush;
}

// Rectangles painted in the order given by one PatBltRects call when the
// batch ends, so a frame or an edge accesses the surface once. The batch
// lives on the stack; one that fills up paints what it holds and goes on.
class RectBatch {
public:
    // PATCOPY is the default; DrawFocusRect passes PATINVERT, so every rectangle in one batch is
    // painted with the same raster operation.
    explicit RectBatch(HDC dc, DWORD rop = PATCOPY) : dc_(dc), rop_(rop) {}
    // Whatever is still held is painted when the batch goes out of scope, so callers control when
    // drawing happens through the scope the batch lives in.
    ~RectBatch() { Paint(); }
    // Copying is deleted so that two destructors never paint the same rectangles; with PATINVERT a
    // second paint would cancel the first.
    RectBatch(const RectBatch&) = delete;
    RectBatch& operator=(const RectBatch&) = delete;
    void Add(int left, int top, int right, int bottom, HBRUSH brush) {
        // A full batch paints its 16 rectangles before taking the new one, which keeps the
        // painting order. The 17th Add paints the first 16 and stores itself at index 0.
        if (count_ == rects_.size()) Paint();
        rects_[count_++] = {{left, top, right, bottom}, brush};
    }
    void AddSysColor(int left, int top, int right, int bottom, int color) {
        Add(left, top, right, bottom, GetSysColorBrush(color));
    }

private:
    void Paint() {
        // An empty batch makes no call. Resetting the count keeps the destructor from painting
        // again after an overflow flush.
        if (count_) PatBltRects(dc_, rects_.data(), int(count_), rop_);
        count_ = 0;
    }

    HDC dc_;
    DWORD rop_;
    // Sixteen entries hold two four-sided rings plus a middle fill (nine rectangles), so a full
    // DrawEdge paints in one call.
    std::array<BrushRect, 16> rects_;
    std::size_t count_ = 0;
};

// Paints a rectangle with a brush through PATCOPY, leaving the DC's own
// brush in place.
void PaintWith(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
    // The brush goes into the rectangle rather than being selected into the DC, so the DC's
    // current brush is never changed.
    const BrushRect one{{left, top, right, bottom}, brush};
    PatBltRects(dc, &one, 1, PATCOPY);
}

void SysColorRect(HDC dc, int left, int top, int right, int bottom, int color) {
    PaintWith(dc, left, top, right, bottom, GetSysColorBrush(color));
}

// One ring of an edge: top and left in one colour, bottom and right in the
// other (the bottom-left and top-right corners take the second colour).
void Ring(RectBatch& batch, RECT& r, UINT flags, int topLeft, int bottomRight) {
    // The top and bottom strips span the full width, and the strips are painted in the order
    // added. The top-right corner is drawn first by the top strip and then overwritten by the
    // right strip, and the bottom-left corner goes the same way with the left and bottom strips.
    if (flags & BF_TOP) batch.AddSysColor(r.left, r.top, r.right, r.top + 1, topLeft);
    if (flags & BF_LEFT) batch.AddSysColor(r.left, r.top, r.left + 1, r.bottom, topLeft);
    if (flags & BF_BOTTOM) batch.AddSysColor(r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
    if (flags & BF_RIGHT) batch.AddSysColor(r.right - 1, r.top, r.right, r.bottom, bottomRight);
    // Only the sides that were drawn move inward, by one pixel each, after their strips were
    // recorded; the next ring therefore lands just inside this one.
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_RIGHT) --r.right;
    if (flags & BF_BOTTOM) --r.bottom;
}

void Ring(HDC dc, RECT& r, UINT flags, int topLeft, int bottomRight) {
    // Each call uses its own batch, so one ring reaches the surface as the call returns, before
    // anything drawn later.
    RectBatch batch(dc);
    Ring(batch, r, flags, topLeft, bottomRight);
}

}  // namespace

int FillRect(HDC dc, const RECT* r, HBRUSH brush) {
    // A null rectangle answers 0 and paints nothing; otherwise the answer is always 1.
    if (!r) return 0;
    PaintWith(dc, r->left, r->top, r->right, r->bottom, ResolveBrush(brush));
    return 1;
}

int FrameRect(HDC dc, const RECT* r, HBRUSH brush) {
    // An empty or inverted rectangle answers 0. A rectangle one pixel wide paints the same column
    // twice, which is harmless because PATCOPY is used with a single brush.
    if (!r || r->right <= r->left || r->bottom <= r->top) return 0;
    brush = ResolveBrush(brush);
    RectBatch batch(dc);
    batch.Add(r->left, r->top, r->right, r->top + 1, brush);
    batch.Add(r->left, r->bottom - 1, r->right, r->bottom, brush);
    batch.Add(r->left, r->top, r->left + 1, r->bottom, brush);
    batch.Add(r->right - 1, r->top, r->right, r->bottom, brush);
    return 1;
}

// DSTINVERT uses no brush; the width and height come straight from the rectangle.
BOOL InvertRect(HDC dc, const RECT* r) {
    if (!r) return FALSE;
    return PatBlt(dc, r->left, r->top, r->right - r->left, r->bottom - r->top, DSTINVERT);
}

BOOL DrawFocusRect(HDC dc, const RECT* r) {
    if (!r) return FALSE;
    // A one-pixel checkerboard inverted onto the frame, so drawing it twice
    // restores what was there.
    static const WORD checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    // The rows of the 8x8 one-bit bitmap are WORDs because CreateBitmap needs word-aligned scan
    // lines.
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, checker);
    HBRUSH brush = CreatePatternBrush(pattern);
    // A monochrome pattern brush takes the DC's text and background colours for its two bit
    // values. With black and white, PATINVERT inverts the pixels under one value and leaves the
    // pixels under the other. The old colours are restored afterwards.
    COLORREF text = SetTextColor(dc, RGB(0, 0, 0)), back = SetBkColor(dc, RGB(255, 255, 255));
    {
        // The inner block makes the batch paint before the colours are restored and the brush and
        // bitmap are deleted.
        RectBatch batch(dc, PATINVERT);
        batch.Add(r->left, r->top, r->right, r->top + 1, brush);
        batch.Add(r->left, r->bottom - 1, r->right, r->bottom, brush);
        // The side strips stop one pixel short of the top and bottom, so no corner is inverted
        // twice; a second inversion would cancel the first.
        batch.Add(r->left, r->top + 1, r->left + 1, r->bottom - 1, brush);
        batch.Add(r->right - 1, r->top + 1, r->right, r->bottom - 1, brush);
    }
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    DeleteObject(brush);
    DeleteObject(pattern);
    return TRUE;
}

BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags) {
    if (!rect) return FALSE;
    // The function works on a copy, and the caller's rectangle changes only under BF_ADJUST.
    RECT r = *rect;
    UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
    bool soft = flags & BF_SOFT;
    RectBatch batch(dc);
    // Flat and mono edges draw the outer ring in the frame colour and the inner ring in the fill
    // colour. The inner ring therefore merges with the middle, and only one line is visible.
    if (flags & (BF_FLAT | BF_MONO)) {
        int frame = (flags & BF_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW;
        int fill = (flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE;
        if (outer) Ring(batch, r, flags, frame, frame);
        if (inner) Ring(batch, r, flags, fill, fill);
    } else {
        // If both the raised and sunken bits of a ring are set, raised wins through the else-if. A
        // ring with neither bit is skipped and does not shrink the rectangle.
        if (outer & BDR_RAISEDOUTER)
            Ring(batch, r, flags, soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW);
        else if (outer & BDR_SUNKENOUTER)
            Ring(batch, r, flags, soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
        if (inner & BDR_RAISEDINNER)
            Ring(batch, r, flags, soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        else if (inner & BDR_SUNKENINNER)
            Ring(batch, r, flags, soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    }
    // The middle fills whatever the rings left. For example, rectangle 0,0,10,10 with both rings
    // on all sides fills 2,2,8,8, which BF_ADJUST also hands back.
    if (flags & BF_MIDDLE) batch.AddSysColor(r.left, r.top, r.right, r.bottom, (flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE);
    if (flags & BF_ADJUST) *rect = r;
    return TRUE;
}

namespace {

enum class Arrow { Up, Down, Left, Right };

// A solid triangle centred in the rectangle, as the scroll arrows draw it.
void DrawArrow(HDC dc, const RECT& r, Arrow direction, int color) {
    int w = r.right - r.left, h = r.bottom - r.top;
    // The row count follows the smaller side. A 16x16 rectangle gives (16-4)/3+1 = 5 rows. For
    // tiny sizes, such as a width of 0, the formula gives -4/3+1 = 0, and the max raises it to 1.
    int rows = std::max(1, (std::min(w, h) - 4) / 3 + 1);
    int cx = r.left + w / 2, cy = r.top + h / 2;
    bool vertical = direction == Arrow::Up || direction == Arrow::Down;
    // The rows are centred on the middle. With cy 8 and 5 rows, they occupy y 6 through 10.
    int start = (vertical ? cy : cx) - rows / 2;
    for (int i = 0; i < rows; ++i) {
        // A row is 2*half+1 pixels wide. Up and Left start with a single pixel and end 9 pixels
        // wide for 5 rows; Down and Right run the other way.
        int half = (direction == Arrow::Up || direction == Arrow::Left) ? i : rows - 1 - i;
        if (vertical)
            SysColorRect(dc, cx - half, start + i, cx + half + 1, start + i + 1, color);
        else
            SysColorRect(dc, start + i, cy - half, start + i + 1, cy + half + 1, color);
    }
}

// The check mark of check boxes and menus: seven columns, three pixels
// tall, dipping to the lowest point at the third column.
void DrawCheckMark(HDC dc, int left, int top, int color) {
    static const int tops[7] = {2, 3, 4, 3, 2, 1, 0};
    // Each column is one pixel wide and three tall, starting at its offset from the tops table
    // below `top`.
    for (int i = 0; i < 7; ++i) SysColorRect(dc, left + i, top + tops[i], left + i + 1, top + tops[i] + 3, color);
}

void DrawCheckBox(HDC dc, const RECT& rect, UINT state) {
    int size = std::min(rect.right - rect.left, rect.bottom - rect.top);
    // The box is a square of the shorter side, kept at the left and centred vertically. For
    // example, rect 0,0,13,20 gives size 13 and box 0,3,13,16.
    RECT box{rect.left, rect.top + (rect.bottom - rect.top - size) / 2, rect.left + size, 0};
    box.bottom = box.top + size;
    bool inactive = state & DFCS_INACTIVE;
    // A three-state box that is checked is the mixed state. It is filled with button face, and its
    // check mark is drawn in shadow.
    bool mixed = (state & DFCS_BUTTON3STATE) && (state & DFCS_CHECKED);
    if (state & (DFCS_FLAT | DFCS_MONO)) {
        RECT frame = box;
        Ring(dc, frame, BF_RECT, (state & DFCS_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW,
             (state & DFCS_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW);
        box = frame;
    } else {
        // BF_ADJUST shrinks the box to the inside of the two-pixel sunken edge, which is then
        // filled.
        DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    }
    SysColorRect(dc, box.left, box.top, box.right, box.bottom,
                 (inactive || (state & DFCS_PUSHED) || mixed) ? COLOR_BTNFACE : COLOR_WINDOW);
    if (state & DFCS_CHECKED) {
        int color = inactive || mixed ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT;
        DrawCheckMark(dc, box.left + (box.right - box.left - 7) / 2, box.top + (box.bottom - box.top - 5) / 2, color);
    }
}

void DrawRadio(HDC dc, const RECT& rect, UINT state) {
    int size = std::min(rect.right - rect.left, rect.bottom - rect.top);
    RECT box{rect.left, rect.top, rect.left + size, rect.top + size};
    // The null pen means every ellipse is only a brush fill. Each later, smaller or shifted
    // ellipse covers part of the one before, so the order of the calls makes the rings.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    // Two sunken rings, each a circle with the next one shifted over it:
    // shadow above light outside, dark shadow above the 3-D light inside.
    HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_BTNSHADOW));
    Ellipse(dc, box.left, box.top, box.right + 1, box.bottom + 1);
    SelectObject(dc, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    Ellipse(dc, box.left + 1, box.top + 1, box.right + 1, box.bottom + 1);
    SelectObject(dc, GetSysColorBrush(COLOR_3DDKSHADOW));
    Ellipse(dc, box.left + 1, box.top + 1, box.right, box.bottom);
    SelectObject(dc, GetSysColorBrush(COLOR_3DLIGHT));
    Ellipse(dc, box.left + 2, box.top + 2, box.right, box.bottom);
    SelectObject(dc, GetSysColorBrush((state & (DFCS_INACTIVE | DFCS_PUSHED)) ? COLOR_BTNFACE : COLOR_WINDOW));
    Ellipse(dc, box.left + 2, box.top + 2, box.right - 1, box.bottom - 1);
    if (state & DFCS_CHECKED) {
        SelectObject(dc, GetSysColorBrush((state & DFCS_INACTIVE) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
        // The dot is 5 pixels across, centred at size/2. With size 13, c is 6 and the dot spans 4
        // to 9.
        int c = size / 2;
        Ellipse(dc, box.left + c - 2, box.top + c - 2, box.left + c + 3, box.top + c + 3);
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

// A raised (or pushed) button face; answers the rectangle inside it. A
// pushed push button has a black frame around a shadow frame; other pushed
// buttons (scroll arrows, caption buttons) a flat shadow frame.
RECT ButtonFace(HDC dc, const RECT& rect, UINT state, bool pushButton = false) {
    RECT r = rect;
    // Flat is tested first, so a flat push button never gets the black frame.
    if (state & DFCS_FLAT) {
        DrawEdge(dc, &r, (state & DFCS_PUSHED) ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_MIDDLE | BF_ADJUST | BF_FLAT);
    } else if (pushButton && (state & DFCS_PUSHED)) {
        // Each Ring shrinks r by one pixel, so the face fill starts two pixels inside.
        Ring(dc, r, BF_RECT, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
        Ring(dc, r, BF_RECT, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
        SysColorRect(dc, r.left, r.top, r.right, r.bottom, COLOR_BTNFACE);
    } else if (state & (DFCS_PUSHED | DFCS_CHECKED)) {
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_ADJUST | BF_FLAT);
    } else {
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    }
    // Pushed or checked content moves one pixel right and down so that the glyph looks pressed in.
    if (state & (DFCS_PUSHED | DFCS_CHECKED)) OffsetRect(&r, 1, 1);
    return r;
}

// A glyph in the button text colour, or embossed grey when inactive.
template <class Glyph>
void DrawGlyph(const RECT& r, UINT state, Glyph glyph) {
    // The highlight copy is drawn first, shifted by one pixel, and the shadow glyph is drawn over
    // it; the highlight shows only where the shifted copy sticks out.
    if (state & DFCS_INACTIVE) {
        RECT shifted = r;
        OffsetRect(&shifted, 1, 1);
        glyph(shifted, COLOR_BTNHIGHLIGHT);
        glyph(r, COLOR_BTNSHADOW);
    } else {
        glyph(r, COLOR_BTNTEXT);
    }
}

void DrawCaptionGlyph(HDC dc, const RECT& r, UINT kind, int color) {
    int w = r.right - r.left, h = r.bottom - r.top;
    // The glyph square is at least 4 pixels. A 16x14 rectangle gives s 8, placed 4 pixels from the
    // left and 3 from the top.
    int s = std::max(4, std::min(w, h) - 6);
    int left = r.left + (w - s) / 2, top = r.top + (h - s) / 2;
    switch (kind) {
        case DFCS_CAPTIONCLOSE:
            for (int i = 0; i < s; ++i) {
                // Each row draws a two-pixel segment on each diagonal, making the cross.
                SysColorRect(dc, left + i, top + i, left + i + 2, top + i + 1, color);
                SysColorRect(dc, left + s - 2 - i, top + i, left + s - i, top + i + 1, color);
            }
            break;
        // The minimize glyph is a bar two pixels tall along the bottom.
        case DFCS_CAPTIONMIN: SysColorRect(dc, left + 1, top + s - 2, left + s - 2, top + s, color); break;
        case DFCS_CAPTIONMAX: {
            SysColorRect(dc, left, top, left + s, top + 2, color);
            RECT frame{left, top, left + s, top + s};
            Ring(dc, frame, BF_RECT, color, color);
            break;
        }
        case DFCS_CAPTIONRESTORE: {
            // The back window sits two pixels right and three up. The front window's area is
            // cleared to button face, which hides the back window's lines before the front frame
            // is drawn.
            RECT back{left + 2, top, left + s, top + s - 3};
            SysColorRect(dc, back.left, back.top, back.right, back.top + 2, color);
            Ring(dc, back, BF_RECT, color, color);
            RECT front{left, top + 3, left + s - 2, top + s};
            SysColorRect(dc, front.left, front.top, front.right, front.bottom, COLOR_BTNFACE);
            SysColorRect(dc, front.left, front.top, front.right, front.top + 2, color);
            Ring(dc, front, BF_RECT, color, color);
            break;
        }
        default: {
            RECT text = r;
            // Unknown kinds are drawn as a centred question mark in the glyph colour.
            SetBkMode(dc, TRANSPARENT);
            COLORREF old = SetTextColor(dc, GetSysColor(color));
            DrawText(dc, "?", 1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            SetTextColor(dc, old);
        }
    }
}

void DrawSizeGrip(HDC dc, const RECT& r) {
    int size = std::min(r.right - r.left, r.bottom - r.top);
    // Diagonals start every 4 pixels while 3 more pixels fit. A size of 12 gives d 0, 4 and 8,
    // with lengths 12, 8 and 4.
    for (int d = 0; d + 3 <= size; d += 4) {
        for (int i = 0; i < size - d; ++i) {
            // Each diagonal runs from the upper right toward the lower left. Every highlight pixel
            // gets two shadow pixels below and to the left of it.
            int x = r.right - 1 - i, y = r.bottom - size + d + i;
            SysColorRect(dc, x, y, x + 1, y + 1, COLOR_BTNHIGHLIGHT);
            SysColorRect(dc, x - 1, y + 1, x, y + 2, COLOR_BTNSHADOW);
            SysColorRect(dc, x - 2, y + 2, x - 1, y + 3, COLOR_BTNSHADOW);
        }
    }
}

}  // namespace

BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state) {
    if (!rect) return FALSE;
    // The caller's rectangle is written back only for push buttons with DFCS_ADJUSTRECT.
    const RECT r = *rect;
    switch (type) {
        case DFC_BUTTON: {
            // The push flag is checked first, then the radio flags. Everything else, three-state
            // included, is drawn as a check box.
            if (state & DFCS_BUTTONPUSH) {
                RECT inside = ButtonFace(dc, r, state, true);
                if (state & DFCS_ADJUSTRECT) *rect = inside;
            } else if (state & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) {
                DrawRadio(dc, r, state);
            } else {
                DrawCheckBox(dc, r, state);
            }
            return TRUE;
        }
        case DFC_SCROLL: {
            // The kind lives in the low byte and is compared for equality.
            UINT kind = state & 0xFF;
            if (kind == DFCS_SCROLLSIZEGRIP || kind == DFCS_SCROLLSIZEGRIPRIGHT) {
                SysColorRect(dc, r.left, r.top, r.right, r.bottom, COLOR_BTNFACE);
                DrawSizeGrip(dc, r);
                return TRUE;
            }
            // DFCS_CHECKED is cleared so that a checked scroll button is drawn raised, since
            // ButtonFace would sink it.
            RECT inside = ButtonFace(dc, r, state & ~DFCS_CHECKED);
            // Any kind not listed, DFCS_SCROLLDOWN included, is drawn as a down arrow.
            Arrow arrow = kind == DFCS_SCROLLUP     ? Arrow::Up
                          : kind == DFCS_SCROLLLEFT  ? Arrow::Left
                          : kind == DFCS_SCROLLRIGHT ? Arrow::Right
                                                     : Arrow::Down;
            DrawGlyph(inside, state, [&](const RECT& g, int color) { DrawArrow(dc, g, arrow, color); });
            return TRUE;
        }
        case DFC_CAPTION: {
            RECT inside = ButtonFace(dc, r, state);
            DrawGlyph(inside, state, [&](const RECT& g, int color) { DrawCaptionGlyph(dc, g, state & 0xFF, color); });
            return TRUE;
        }
        case DFC_MENU:
        case DFC_POPUPMENU: {
            // With DFCS_TRANSPARENT the background is left as it was.
            if (!(state & DFCS_TRANSPARENT)) SysColorRect(dc, r.left, r.top, r.right, r.bottom, COLOR_WINDOW);
            UINT kind = state & 0xFF;
            int w = r.right - r.left, h = r.bottom - r.top;
            if (kind == DFCS_MENUCHECK) {
                DrawCheckMark(dc, r.left + (w - 7) / 2, r.top + (h - 5) / 2, COLOR_WINDOWFRAME);
            } else if (kind == DFCS_MENUBULLET) {
                int cx = r.left + w / 2, cy = r.top + h / 2;
                SysColorRect(dc, cx - 2, cy - 1, cx + 2, cy + 1, COLOR_WINDOWFRAME);
                SysColorRect(dc, cx - 1, cy - 2, cx + 1, cy + 2, COLOR_WINDOWFRAME);
            } else {
                DrawArrow(dc, r, kind == DFCS_MENUARROWRIGHT ? Arrow::Left : Arrow::Right, COLOR_WINDOWFRAME);
            }
            return TRUE;
        }
        // Unknown control types draw nothing and answer FALSE.
        default: return FALSE;
    }
}
