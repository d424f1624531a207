/*
 * Draws grid cell text, vertical text and images on a canvas, and measures text against a cell.
 * AcquireDrawBitmap and ReleaseDrawBitmap count the users of one shared off-screen bitmap.
 * ComposingBitmap wraps that bitmap, so a drawing path that composes off-screen needs at least one
 * acquire still standing. DrawCellText paints straight onto the canvas when the brush colour is
 * pure and the text does not wrap. Otherwise it, and DrawCellTextVertical when asked for a bitmap,
 * fill the shared bitmap and copy the finished cell back. DrawCellTextVertical draws through a
 * font rotated by CreateRotatedFont and returns the text's length along its direction.
 */
#include "datagrid/DBGridVynDrawing.h"
#include "datagrid/ToolCtrlsVynFaces.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "platform/rtl/codepage.h"
#include "platform/rtl/programlong.h"
#include "platform/win/userdraw.h"
#include "platform/gdi/wingdi.h"

namespace {

// The bitmap exists only while users is above zero; the first acquire creates it and the last
// release frees it.
struct DrawBitmap {
    int users = 0;
    std::unique_ptr<TBitmap> bitmap;
};

// A grid freed by a static destructor still lets go of it.
DrawBitmap& Shared() {
    static ProgramLong<DrawBitmap> shared;
    return *shared;
}

// Tabs are expanded and '&' is drawn as itself; any alignment other than right or centre falls
// back to left.
UINT AlignmentFlags(TAlignment alignment) {
    const UINT base = DT_EXPANDTABS | DT_NOPREFIX;
    switch (alignment) {
    case taRightJustify: return base | DT_RIGHT;
    case taCenter: return base | DT_CENTER;
    default: return base | DT_LEFT;
    }
}

// A pure colour is one the canvas shows without dithering.
bool IsPureColor(TCanvas* canvas) {
    const COLORREF color = ColorToRGB(canvas->Brush()->Color());
    return GetNearestColor(canvas->Handle(), color) == color;
}

// The shared bitmap at least as large as `rect`, its canvas locked while used.
class ComposingBitmap {
public:
    // The bitmap only ever grows: a 120x18 bitmap asked for an 80x20 cell becomes 120x20. Its
    // canvas stays locked until the destructor runs.
    explicit ComposingBitmap(const TRect& rect) : bitmap_(Shared().bitmap.get()) {
        bitmap_->Canvas()->Lock();
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        if (bitmap_->Width() < width) bitmap_->SetWidth(width);
        if (bitmap_->Height() < height) bitmap_->SetHeight(height);
    }
    ~ComposingBitmap() { bitmap_->Canvas()->Unlock(); }
    ComposingBitmap(const ComposingBitmap&) = delete;
    ComposingBitmap& operator=(const ComposingBitmap&) = delete;
    TCanvas* Canvas() const { return bitmap_->Canvas(); }

private:
    TBitmap* bitmap_;
};

}  // namespace

void AcquireDrawBitmap() {
    DrawBitmap& shared = Shared();
    // The post-increment compares the old count, so only the call that moves it from 0 to 1
    // creates the bitmap.
    if (shared.users++ == 0) shared.bitmap = std::make_unique<TBitmap>();
}

void ReleaseDrawBitmap() {
    DrawBitmap& shared = Shared();
    // A release without a matching acquire is ignored, so the count never goes below zero.
    if (shared.users == 0) return;
    if (--shared.users == 0) shared.bitmap.reset();
}

TBitmap* SharedDrawBitmap() { return Shared().bitmap.get(); }

int MeasureTextWidth(TCanvas* canvas, const AnsiString& text) {
    // With DT_CALCRECT and no word break, DrawTextEx widens r to the single line's width and draws
    // nothing.
    RECT r{0, 0, 1, 0};
    AnsiString copy = text;
    DrawTextEx(canvas->Handle(), copy.data(), static_cast<int>(copy.size()), &r, DT_CALCRECT | DT_NOPREFIX, nullptr);
    return r.right - r.left;
}

AnsiString ShortenTextToWidth(const AnsiString& text, TCanvas* canvas, int maxWidth) {
    // Counted in characters, so a double-byte character is dropped whole.
    std::vector<std::size_t> starts;
    for (std::size_t pos = 0; pos < text.size(); pos += AnsiCharSize(text, pos)) starts.push_back(pos);
    const std::size_t length = starts.size();
    AnsiString result = text;
    // The first pass drops two characters. For "abcdef" (6 characters) the candidates are
    // "abcd...", "abc...", and so on down to "...", and the loop stops once the text fits. If even
    // "..." is too wide, the result is "...". Empty text never enters the loop and comes back
    // empty.
    for (std::size_t dropped = 2; canvas->TextWidth(result) > maxWidth && dropped - 1 <= length; ++dropped) {
        const std::size_t kept = dropped >= length ? 0 : length - dropped;
        result = text.substr(0, kept < length ? starts[kept] : text.size()) + "...";
    }
    return result;
}

void DrawCellText(TCanvas* canvas, TRect rect, bool, int dx, int dy, AnsiString text, TAlignment alignment,
                  TTextLayout layout, bool wordWrap, bool endEllipsis, int leftMargin, int rightMargin,
                  bool rightToLeftReading) {
    // This is the direct path: no composing bitmap, a single clipped TextRect.
    if (IsPureColor(canvas) && !wordWrap) {
        if (endEllipsis) text = ShortenTextToWidth(text, canvas, rect.right - rect.left - dx);
        const bool styled = canvas->Font()->Style().Contains(fsBold) || canvas->Font()->Style().Contains(fsItalic);
        // Bold or italic text that is not left-aligned is measured through DrawTextEx; all other
        // text uses the canvas's TextWidth.
        const int width =
            alignment != taLeftJustify && styled ? MeasureTextWidth(canvas, text) : canvas->TextWidth(text);
        int x = rect.left + dx;
        // Right alignment keeps 3 pixels from the right edge and ignores dx. In a cell from 0 to
        // 100 with 40-pixel text, x is 57.
        if (alignment == taRightJustify)
            x = rect.right - width - 3;
        else if (alignment == taCenter)
            x = rect.left < rect.right ? rect.left + (rect.right - rect.left) / 2 - width / 2 : 0;
        canvas->TextRect(rect, x, rect.top + dy, text);
        return;
    }
    // This is the composing path. The cell is drawn at the bitmap's origin with the canvas's font
    // and a solid brush, then copied back to the cell.
    ComposingBitmap bitmap(rect);
    TCanvas* target = bitmap.Canvas();
    const TRect box{0, 0, rect.right - rect.left, rect.bottom - rect.top};
    target->SetFont(canvas->Font());
    target->SetBrush(canvas->Brush());
    target->Brush()->SetStyle(bsSolid);
    // Transparent background mode lets the text lie over the brush fill that was just painted.
    SetBkMode(target->Handle(), TRANSPARENT);
    target->FillRect(box);
    UINT flags = AlignmentFlags(alignment);
    if (wordWrap) flags |= DT_WORDBREAK;
    if (endEllipsis) flags |= DT_END_ELLIPSIS;
    if (rightToLeftReading) flags |= DT_RTLREADING;
    DRAWTEXTPARAMS params;
    params.iLeftMargin = leftMargin;
    params.iRightMargin = rightMargin;
    RECT textRect{box.left + dx, box.top + dy, box.right - dx, box.bottom - dy};
    int textHeight = 0;
    // Height is measured only for centre or bottom layout, on the canvas, whose font the target
    // was just given.
    if (layout != tlTop) {
        RECT measured = textRect;
        AnsiString copy = text;
        textHeight = DrawTextEx(canvas->Handle(), copy.data(), static_cast<int>(copy.size()), &measured,
                                flags | DT_CALCRECT, &params);
    }
    if (layout == tlCenter)
        textRect.top += (textRect.bottom - textRect.top) / 2 - textHeight / 2;
    else if (layout == tlBottom)
        textRect.top = textRect.bottom - textHeight;
    if (dx > 0) ++textRect.bottom;
    DrawTextEx(target->Handle(), text.data(), static_cast<int>(text.size()), &textRect, flags, &params);
    canvas->CopyRect(rect, target, box);
}

// The font is a copy of `font` with escapement and orientation at 900 tenths of a degree, so text
// runs bottom to top. The caller deletes the handle.
HFONT CreateRotatedFont(TFont* font) {
    LOGFONTA logFont{};
    logFont.lfHeight = font->Height();
    logFont.lfWidth = 0;
    logFont.lfEscapement = 900;
    logFont.lfOrientation = 900;
    logFont.lfWeight = font->Style().Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = font->Style().Contains(fsItalic);
    logFont.lfUnderline = font->Style().Contains(fsUnderline);
    logFont.lfStrikeOut = font->Style().Contains(fsStrikeOut);
    logFont.lfCharSet = font->Charset();
    // The request is limited to TrueType faces, since GDI rotates only outline fonts.
    logFont.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    logFont.lfQuality = DEFAULT_QUALITY;
    logFont.lfPitchAndFamily = font->Pitch() == fpVariable ? VARIABLE_PITCH
                               : font->Pitch() == fpFixed  ? FIXED_PITCH
                                                           : DEFAULT_PITCH;
    // "Default" is among the faces the platform's substitution table knows.
    font->Name().copy(logFont.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&logFont);
}

// Returns overhang plus text width. When calcOnly is set it only measures and draws nothing.
int DrawCellTextVertical(TCanvas* canvas, TRect rect, bool useBitmap, int dx, int dy, const AnsiString& text,
                         TAlignment alignment, TTextLayout layout, bool calcOnly) {
    const bool pure = IsPureColor(canvas);
    const int cellTop = rect.top;
    const int cellBottom = rect.bottom;
    std::swap(rect.top, rect.bottom);
    TFont* font = canvas->Font();
    const HFONT rotated = CreateRotatedFont(font);
    // Runs on both the normal and the exception path, so the rotated handle is freed either way.
    auto restore = [&] {
        // The font's own description rebuilds its handle.
        font->SetHeight(font->Height());
        DeleteObject(rotated);
    };
    int extent = 0;
    try {
        const HGDIOBJ previous = SelectObject(canvas->Handle(), rotated);
        TEXTMETRICA metrics{};
        GetTextMetrics(canvas->Handle(), &metrics);
        int overhang = metrics.tmOverhang;
        // For italic TrueType, the overhang follows the glyph slant. With height 20, internal
        // leading 4, slope run 1 and rise 5, it is 16*1/5=3.
        if ((metrics.tmPitchAndFamily & TMPF_TRUETYPE) && metrics.tmItalic) {
            OUTLINETEXTMETRICA outline{};
            if (GetOutlineTextMetrics(canvas->Handle(), sizeof outline, &outline) && outline.otmsCharSlopeRise != 0)
                overhang = (metrics.tmHeight - metrics.tmInternalLeading) * outline.otmsCharSlopeRun /
                           outline.otmsCharSlopeRise;
        }
        SIZE size{};
        GetTextExtentPoint32(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &size);
        extent = overhang + size.cx;
        if (!calcOnly) {
            const int textHeight = metrics.tmHeight;
            // The rotated text is drawn straight onto the canvas when no bitmap is asked for or
            // the brush colour is pure.
            if (!useBitmap || pure) {
                int x = rect.left + dx;
                if (alignment == taRightJustify)
                    x = rect.right - textHeight;
                else if (alignment == taCenter)
                    x = rect.left + (rect.right - rect.left) / 2 - (textHeight + overhang) / 2;
                // Text runs upward, so y is the baseline's start at the bottom. In a cell from 0
                // to 100 with extent 40: bottom layout uses 100-dy, top uses 40, and centre uses
                // 100-50+20=70.
                int y = cellBottom - dy;
                if (layout == tlTop)
                    y = cellTop + extent;
                else if (layout == tlCenter)
                    y = cellBottom - (cellBottom - cellTop) / 2 + extent / 2;
                const RECT clip{rect.left, cellTop, rect.right, cellBottom};
                ExtTextOut(canvas->Handle(), x, y, ETO_CLIPPED | ETO_OPAQUE, &clip, text.c_str(),
                           static_cast<UINT>(text.size()), nullptr);
            } else {
                const TRect cell{rect.left, cellTop, rect.right, cellBottom};
                ComposingBitmap bitmap(cell);
                TCanvas* target = bitmap.Canvas();
                const int width = cell.right - cell.left;
                const int height = cell.bottom - cell.top;
                target->SetBrush(canvas->Brush());
                target->FillRect({0, 0, width, height});
                const HGDIOBJ old = SelectObject(target->Handle(), rotated);
                SetTextColor(target->Handle(), ColorToRGB(font->Color()));
                SetBkMode(target->Handle(), TRANSPARENT);
                RECT textRect{dx, height - 1, width - 1, dy};
                AnsiString copy = text;
                DrawTextEx(target->Handle(), copy.data(), static_cast<int>(copy.size()), &textRect,
                           AlignmentFlags(alignment) | DT_WORDBREAK | DT_NOCLIP, nullptr);
                SelectObject(target->Handle(), old);
                canvas->CopyRect(cell, target, {0, 0, width, height});
            }
        }
        // The previous font goes back into the device context before restore deletes the rotated
        // one, because GDI does not delete an object still selected there.
        SelectObject(canvas->Handle(), previous);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return extent;
}

// A non-null image list is drawn by imageIndex; otherwise the bitmap is drawn. xOffset shifts the
// image in every alignment.
void DrawImageClipped(TCustomImageList* images, TBitmap* bitmap, TCanvas* canvas, const TRect& rect, int imageIndex,
                      int xOffset, TAlignment alignment) {
    const int width = images ? images->Width() : bitmap->Width();
    const int height = images ? images->Height() : bitmap->Height();
    int x = rect.left + xOffset;
    if (alignment == taRightJustify)
        x = rect.right - width + xOffset;
    else if (alignment == taCenter)
        x = (rect.left + rect.right - width) / 2 + xOffset;
    // The image is always centred vertically in the cell.
    const int y = (rect.top + rect.bottom - height) / 2;
    auto draw = [&] {
        if (images)
            images->Draw(canvas, x, y, imageIndex, true);
        else
            canvas->Draw(x, y, bitmap);
    };
    // An image wholly inside the cell is drawn directly. Otherwise drawing is clipped to the cell,
    // so it does not paint over neighbouring cells.
    if (x >= rect.left && y >= rect.top && x + width <= rect.right && y + height <= rect.bottom) {
        draw();
        return;
    }
    SavedClipRegion clip(canvas->Handle());
    IntersectClipRect(canvas->Handle(), rect.left, rect.top, rect.right, rect.bottom);
    draw();
}

bool TextOverflowsCell(TCanvas* canvas, int horzMargin, int vertMargin, const AnsiString& text, bool wordWrap,
                       const TRect& cell, bool rightToLeft, int& textWidth, int& textHeight) {
    // A cell 100 wide with a horizontal margin of 4 leaves 94 pixels. The width never drops below
    // 1, so DT_CALCRECT always has a box.
    const int available = std::max(cell.right - cell.left - horzMargin - 2, 1);
    RECT r{0, 0, available, 0};
    UINT flags = DT_CALCRECT | DT_NOPREFIX;
    if (wordWrap) flags |= DT_WORDBREAK;
    if (rightToLeft) flags |= DT_RTLREADING | DT_RIGHT;
    AnsiString copy = text;
    DrawTextEx(canvas->Handle(), copy.data(), static_cast<int>(copy.size()), &r, flags, nullptr);
    textWidth = r.right - r.left;
    textHeight = r.bottom - r.top;
    // The height check allows one extra pixel: in a 20-pixel cell with a vertical margin of 4,
    // text up to 17 pixels high fits.
    return textWidth > available || textHeight > cell.bottom - cell.top - vertMargin + 1;
}

TColor BrightenColor(TColor color, int factor) {
    const COLORREF c = ColorToRGB(color);
    // Each channel gains value/factor, capped at 255. With factor 4, 200 becomes 250 and 240 would
    // be 300, so it is capped at 255.
    auto channel = [factor](int value) { return static_cast<BYTE>(std::min(value + value / factor, 255)); };
    return static_cast<TColor>(RGB(channel(GetRValue(c)), channel(GetGValue(c)), channel(GetBValue(c))));
}

// Keeps the top-left corner and swaps width and height, so {0,0,100,20} becomes {0,0,20,100}.
TRect SwapRectExtent(const TRect& rect) {
    return {rect.left, rect.top, rect.left + (rect.bottom - rect.top), rect.top + (rect.right - rect.left)};
}
