// Laying out and drawing menu items in the classic style: the menu bar in
// a window's frame and the items of pop-up menus, with checks, radio marks,
// separators, disabled text, submenu arrows, bitmaps and owner drawing.
#include <algorithm>

#include "platform/gdi/measuringdc.h"
#include "platform/win/menu_internal.h"
#include "platform/win/winpaint.h"

namespace ws {
namespace {

// Each side of a pop-up item has a check column: the left one holds the check mark and the right
// one the submenu arrow. The extra 4 pixels are a margin around the system's check-mark size.
int CheckColumn() { return GetSystemMetrics(SM_CXMENUCHECK) + 4; }
// This is the default height of a pop-up text item. It is also the starting height that
// owner-drawn items receive in WM_MEASUREITEM.
int PopupItemHeight() { return GetSystemMetrics(SM_CYMENUCHECK) + 4; }
// separatorHeight is the full height of a separator row. barPadding goes on each side of a bar
// item's content. acceleratorGap is the space between the widest label and the accelerator column.
constexpr int separatorHeight = 9, barPadding = 8, acceleratorGap = 16;

// The item's text before and after the tab (the accelerator).
std::pair<AnsiString, AnsiString> SplitText(const AnsiString& text) {
    // Only the first tab splits the text. For example, "&Open\tCtrl+O" gives "&Open" and "Ctrl+O",
    // and a text with no tab gives an empty accelerator.
    const std::size_t tab = text.find('\t');
    if (tab == AnsiString::npos) return {text, AnsiString()};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

// Measures with DT_CALCRECT on a zero rectangle, so the answer is the single-line width in `font`.
// The caller's previous font is restored, and empty text answers 0 without touching the DC.
int TextWidth(HDC dc, const AnsiString& text, HFONT font) {
    if (text.empty()) return 0;
    const HGDIOBJ old = SelectObject(dc, font);
    RECT r{};
    DrawText(dc, text.c_str(), int(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    SelectObject(dc, old);
    return r.right - r.left;
}

SIZE BitmapSize(HBITMAP bitmap) {
    // HBMMENU_ values are not real bitmaps, so they take the system's menu-button size, one pixel
    // narrower and four pixels shorter.
    if (IsSpecialBitmap(bitmap)) return {GetSystemMetrics(SM_CXMENUSIZE) - 1, GetSystemMetrics(SM_CYMENUSIZE) - 4};
    BITMAP info{};
    // A null handle, or one that GetObject cannot read, measures 0 by 0.
    if (!bitmap || !GetObject(bitmap, sizeof(info), &info)) return {0, 0};
    return {info.bmWidth, info.bmHeight};
}

// The owner receives defaultHeight as the starting itemHeight and may change both fields. Whatever
// it leaves in itemWidth and itemHeight is the answer.
SIZE MeasureOwnerDrawn(HWND owner, const MenuItem& item, int defaultHeight) {
    MEASUREITEMSTRUCT mis;
    mis.CtlType = ODT_MENU;
    mis.itemID = item.id;
    mis.itemHeight = UINT(defaultHeight);
    mis.itemData = item.data;
    SendMessage(owner, WM_MEASUREITEM, 0, LPARAM(&mis));
    return {LONG(mis.itemWidth), LONG(mis.itemHeight)};
}

// Answers the item's width without its accelerator. The accelerator width goes to
// *acceleratorWidth so the layout can line all accelerators up in one column; owner-drawn items
// and separators leave it untouched. Example: with a 13-pixel check metric and a 60-pixel label,
// the width is 17 + 60 + 17 = 94.
SIZE MeasurePopupItem(HDC dc, HWND owner, const MenuItem& item, int* acceleratorWidth) {
    if (item.type & MFT_OWNERDRAW) {
        const SIZE s = MeasureOwnerDrawn(owner, item, PopupItemHeight());
        // Owner-drawn pop-up items still get the check column added to the width the owner
        // reports.
        return {s.cx + CheckColumn(), s.cy};
    }
    if (item.type & MFT_SEPARATOR) return {0, separatorHeight};
    const auto [label, accelerator] = SplitText(item.text);
    // Default items are measured in the bold menu font so the measurement matches the font
    // DrawPopupItem selects for them.
    const HFONT font = (item.state & MFS_DEFAULT) ? MenuFont(true) : MenuFont();
    int width = CheckColumn() + TextWidth(dc, label, font) + CheckColumn();
    int height = PopupItemHeight();
    if (item.bitmap) {
        const SIZE b = BitmapSize(item.bitmap);
        // The bitmap sits between the check column and the label, with a 2-pixel gap. A bitmap
        // taller than the default row makes the row taller.
        width += b.cx + 2;
        height = std::max<int>(height, b.cy + 2);
    }
    *acceleratorWidth = TextWidth(dc, accelerator, font);
    return {width, height};
}

// Every bar item is exactly one menu-bar row high; only the width depends on the content.
SIZE MeasureBarItem(HDC dc, HWND owner, const MenuItem& item) {
    const int height = GetSystemMetrics(SM_CYMENU);
    // The owner measures its content; the bar keeps the same margins around
    // it as around a text item.
    if (item.type & MFT_OWNERDRAW) return {MeasureOwnerDrawn(owner, item, height).cx + 2 * barPadding, height};
    // Bitmap items get one pixel on each side instead of barPadding, matching DrawBarItem drawing
    // them at left + 1.
    if (item.bitmap) return {BitmapSize(item.bitmap).cx + 2, height};
    return {TextWidth(dc, item.text, MenuFont()) + 2 * barPadding, height};
}

// The brush comes from GetSysColorBrush, so it is a shared system brush and is not deleted here.
void FillColor(HDC dc, const RECT& r, int color) { FillRect(dc, &r, GetSysColorBrush(color)); }

// Text in the classic look: raised grey when disabled, the given colour otherwise.
void DrawLabel(HDC dc, const AnsiString& text, RECT r, UINT format, bool disabled, bool selected, int color) {
    if (text.empty()) return;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    if (disabled && !selected) {
        RECT raised = r;
        OffsetRect(&raised, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
        DrawText(dc, text.c_str(), int(text.size()), &raised, format);
        SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
    } else {
        SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : color));
    }
    DrawText(dc, text.c_str(), int(text.size()), &r, format);
    SetBkMode(dc, oldMode);
}

// Copies the whole bitmap at its own size through a temporary memory DC. The bitmap is deselected
// before the DC is deleted.
void DrawBitmapAt(HDC dc, HBITMAP bitmap, int x, int y) {
    const SIZE size = BitmapSize(bitmap);
    const HDC mem = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(dc, x, y, size.cx, size.cy, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

// The images of an MDI menu bar: the child's icon and its caption buttons.
void DrawSpecialBitmap(HDC dc, const MenuItem& item, const RECT& r, bool pressed) {
    if (item.bitmap == HBMMENU_SYSTEM) {
        // For the system image, item.data holds the child window's handle. The small class icon is
        // preferred over the large one, and it is drawn at small-icon size centred in r. Nothing
        // is drawn when the class has neither icon.
        const HWND child = HWND(item.data);
        HICON icon = HICON(GetClassLongPtr(child, GCLP_HICONSM));
        if (!icon) icon = HICON(GetClassLongPtr(child, GCLP_HICON));
        const int size = GetSystemMetrics(SM_CXSMICON);
        if (icon)
            DrawIconEx(dc, r.left + (r.right - r.left - size) / 2, r.top + (r.bottom - r.top - size) / 2, icon, size,
                       size, 0, 0, DI_NORMAL);
        return;
    }
    const SIZE s = BitmapSize(item.bitmap);
    // The caption button is centred in r at the special-bitmap size. Images not matched below draw
    // as a close button, and the _D variants are drawn inactive.
    RECT button = Bounds(r.left + (r.right - r.left - s.cx) / 2, r.top + (r.bottom - r.top - s.cy) / 2, s.cx, s.cy);
    UINT kind = DFCS_CAPTIONCLOSE;
    if (item.bitmap == HBMMENU_MBAR_RESTORE || item.bitmap == HBMMENU_POPUP_RESTORE) kind = DFCS_CAPTIONRESTORE;
    if (item.bitmap == HBMMENU_MBAR_MINIMIZE || item.bitmap == HBMMENU_MBAR_MINIMIZE_D ||
        item.bitmap == HBMMENU_POPUP_MINIMIZE)
        kind = DFCS_CAPTIONMIN;
    if (item.bitmap == HBMMENU_POPUP_MAXIMIZE) kind = DFCS_CAPTIONMAX;
    if (pressed) kind |= DFCS_PUSHED;
    if (item.bitmap == HBMMENU_MBAR_CLOSE_D || item.bitmap == HBMMENU_MBAR_MINIMIZE_D) kind |= DFCS_INACTIVE;
    DrawFrameControl(dc, &button, DFC_CAPTION, kind);
}

// Answers false without drawing for an item that is not owner-drawn, so the caller falls back to
// its own drawing. Otherwise the owner receives WM_DRAWITEM with the laid-out rectangle and the
// menu handle in hwndItem, and the answer is true.
bool SendDrawItem(HDC dc, HWND owner, const Menu& menu, const MenuItem& item, bool selected) {
    if (!(item.type & MFT_OWNERDRAW)) return false;
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_MENU;
    dis.itemID = item.id;
    dis.itemAction = ODA_DRAWENTIRE;
    // A greyed item is reported as both grayed and disabled.
    dis.itemState = (selected ? ODS_SELECTED : 0) | ((item.state & MFS_GRAYED) ? ODS_GRAYED | ODS_DISABLED : 0) |
                    ((item.state & MFS_CHECKED) ? ODS_CHECKED : 0) | ((item.state & MFS_DEFAULT) ? ODS_DEFAULT : 0);
    dis.hwndItem = HWND(menu.handle);
    dis.hDC = dc;
    dis.rcItem = item.rect;
    dis.itemData = item.data;
    SendMessage(owner, WM_DRAWITEM, 0, LPARAM(&dis));
    return true;
}

// Bar items are tried in this order: owner drawing, special MDI images, plain bitmaps, and finally
// text. Only text items get an edge when highlighted.
void DrawBarItem(HDC dc, HWND owner, Menu& menu, const MenuItem& item) {
    const bool selected = item.state & MFS_HILITE;
    if (SendDrawItem(dc, owner, menu, item, selected)) return;
    RECT r = item.rect;
    FillColor(dc, r, COLOR_MENU);
    const Menu* submenu = FindMenu(item.submenu);
    // dropped means the highlighted item's submenu is currently shown in a pop-up window (its
    // shownIn is set). It turns the raised edge into a sunken one and shifts the label by a pixel.
    const bool dropped = selected && submenu && submenu->shownIn;
    if (IsSpecialBitmap(item.bitmap)) {
        DrawSpecialBitmap(dc, item, r, selected);
        return;
    }
    if (item.bitmap) {
        const SIZE s = BitmapSize(item.bitmap);
        DrawBitmapAt(dc, item.bitmap, r.left + 1, r.top + (r.bottom - r.top - s.cy) / 2);
        return;
    }
    if (selected) {
        RECT edge = r;
        DrawEdge(dc, &edge, dropped ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        if (dropped) OffsetRect(&r, 1, 1);
    }
    const HGDIOBJ oldFont = SelectObject(dc, MenuFont());
    // The label is never drawn in the selected style, because a highlighted bar item keeps the
    // menu colour rather than the highlight fill.
    DrawLabel(dc, item.text, r, DT_SINGLELINE | DT_VCENTER | DT_CENTER, item.state & MFS_GRAYED, false, COLOR_MENUTEXT);
    SelectObject(dc, oldFont);
}

void DrawPopupItem(HDC dc, HWND owner, Menu& menu, const MenuItem& item) {
    const RECT& r = item.rect;
    // An owner-drawn separator goes to the owner and is always reported as not selected.
    if ((item.type & MFT_SEPARATOR) && SendDrawItem(dc, owner, menu, item, false)) return;
    if (item.type & MFT_SEPARATOR) {
        FillColor(dc, r, COLOR_MENU);
        // The etched line is two pixels tall, centred vertically and inset one pixel at each end;
        // only its top edge is drawn.
        RECT line = Rect(r.left + 1, r.top + (r.bottom - r.top) / 2 - 1, r.right - 1, r.top + (r.bottom - r.top) / 2 + 1);
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    const bool selected = item.state & MFS_HILITE;
    // The arrow uses the right-hand check column that MeasurePopupItem reserves.
    const RECT arrow = Rect(r.right - CheckColumn(), r.top, r.right, r.bottom);
    if (SendDrawItem(dc, owner, menu, item, selected)) {
        // The owner draws the item, the system still marks one that opens a
        // sub-menu, in the colour the owner left for its text.
        if (item.submenu) DrawMenuGlyph(dc, arrow, DFCS_MENUARROW, GetTextColor(dc));
        return;
    }
    const bool disabled = item.state & MFS_GRAYED;
    FillColor(dc, r, selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    // A selected item's glyphs use the highlight text colour even when the item is disabled.
    const COLORREF glyphColor = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : disabled ? COLOR_GRAYTEXT : COLOR_MENUTEXT);
    const RECT check = Rect(r.left, r.top, r.left + CheckColumn(), r.bottom);
    // A custom check bitmap, checked or unchecked, is drawn whenever one is set. The built-in
    // glyph appears only for a checked item that has no bitmap, so an unchecked item without one
    // shows nothing.
    const HBITMAP mark = (item.state & MFS_CHECKED) ? item.checked : item.unchecked;
    if (mark) {
        const SIZE s = BitmapSize(mark);
        DrawBitmapAt(dc, mark, check.left + (CheckColumn() - s.cx) / 2, check.top + (r.bottom - r.top - s.cy) / 2);
    } else if (item.state & MFS_CHECKED) {
        DrawMenuGlyph(dc, check, (item.type & MFT_RADIOCHECK) ? DFCS_MENUBULLET : DFCS_MENUCHECK, glyphColor);
    }
    int textLeft = check.right;
    if (item.bitmap) {
        const SIZE s = BitmapSize(item.bitmap);
        const RECT box = Bounds(textLeft, r.top + (r.bottom - r.top - s.cy) / 2, s.cx, s.cy);
        if (IsSpecialBitmap(item.bitmap)) DrawSpecialBitmap(dc, item, box, false);
        else DrawBitmapAt(dc, item.bitmap, box.left, box.top);
        // The label starts after the bitmap, with the same 2-pixel gap that the measurement added.
        textLeft += s.cx + 2;
    }
    const auto [label, accelerator] = SplitText(item.text);
    const HGDIOBJ oldFont = SelectObject(dc, (item.state & MFS_DEFAULT) ? MenuFont(true) : MenuFont());
    const int color = selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
    // The label and the accelerator share one rectangle that ends before the arrow column. The
    // label is left-aligned and the accelerator right-aligned within it.
    RECT text = Rect(textLeft, r.top, r.right - CheckColumn(), r.bottom);
    DrawLabel(dc, label, text, DT_SINGLELINE | DT_VCENTER | DT_LEFT, disabled, selected, color);
    DrawLabel(dc, accelerator, text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT, disabled, selected, color);
    SelectObject(dc, oldFont);
    if (item.submenu) DrawMenuGlyph(dc, arrow, DFCS_MENUARROW, glyphColor);
}

}  // namespace

// Draws a check, bullet or arrow glyph in any colour, which DrawFrameControl alone cannot do. An
// empty rectangle draws nothing.
void DrawMenuGlyph(HDC dc, const RECT& rect, UINT glyph, COLORREF color) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return;
    // The frame control draws a black glyph on white; the raster operation
    // puts the brush where it is black and leaves the rest of the item.
    const HDC mem = CreateCompatibleDC(0);
    const HBITMAP mask = CreateBitmap(width, height, 1, 32, nullptr);
    const HGDIOBJ oldMask = SelectObject(mem, mask);
    RECT box = Rect(0, 0, width, height);
    DrawFrameControl(mem, &box, DFC_MENU, glyph);
    const HBRUSH brush = CreateSolidBrush(color);
    const HGDIOBJ oldBrush = SelectObject(dc, brush);
    constexpr DWORD brushWhereBlack = 0x00B8074A;
    BitBlt(dc, rect.left, rect.top, width, height, mem, 0, 0, brushWhereBlack);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    SelectObject(mem, oldMask);
    DeleteObject(mask);
    DeleteDC(mem);
}

// Measures every item first, then gives all items the same width so the highlights span the
// pop-up. The accelerator column is added only when some item has one: a widest item of 94 and a
// widest accelerator of 40 give 94 + 16 + 40 = 150. Items are stacked from y = 0 in client
// coordinates.
SIZE LayoutPopup(HWND owner, Menu& menu) {
    const MeasuringDC measure(MenuFont());
    std::vector<SIZE> sizes;
    int width = 0, accelerators = 0;
    for (const MenuItem& item : menu.items) {
        int accelerator = 0;
        sizes.push_back(MeasurePopupItem(measure.dc(), owner, item, &accelerator));
        width = std::max<int>(width, sizes.back().cx);
        accelerators = std::max(accelerators, accelerator);
    }
    if (accelerators) width += acceleratorGap + accelerators;
    int y = 0;
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        menu.items[i].rect = Rect(0, y, width, y + sizes[i].cy);
        y += sizes[i].cy;
    }
    return {width, y};
}

// Items flow left to right. A new row starts when an item would pass bar.right, unless it is the
// row's first item, so an item wider than the bar still takes a row. A row also starts at a break
// flag. The answer is rows times SM_CYMENU (two rows of 19 give 38), and the item rectangles are
// written for ItemAt and DrawItem.
int LayoutBar(HWND owner, Menu& menu, const RECT& bar) {
    const MeasuringDC measure(MenuFont());
    const int rowHeight = GetSystemMetrics(SM_CYMENU);
    int x = bar.left, y = bar.top;
    // justifyFrom stays SIZE_MAX until a right-justified item appears. After that it is replaced
    // only by such an item in a later row.
    std::size_t rowStart = 0, justifyFrom = SIZE_MAX;
    // Items from the first right-justified one of a row move to its right end.
    auto finishRow = [&](std::size_t end) {
        // Nothing moves when the row has no right-justified item, that is, when justifyFrom is at
        // or past `end` or belongs to an earlier row.
        if (justifyFrom >= end || justifyFrom < rowStart) return;
        // The shift pushes the group so the row's last item ends at bar.right. A negative shift,
        // from a row that already overflows, is clamped to 0.
        const int shift = bar.right - menu.items[end - 1].rect.right;
        for (std::size_t i = justifyFrom; i < end; ++i) OffsetRect(&menu.items[i].rect, std::max(0, shift), 0);
    };
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        MenuItem& item = menu.items[i];
        const SIZE s = MeasureBarItem(measure.dc(), owner, item);
        if ((x + s.cx > bar.right && x > bar.left) || (item.type & (MFT_MENUBREAK | MFT_MENUBARBREAK))) {
            finishRow(i);
            x = bar.left;
            y += rowHeight;
            rowStart = i;
        }
        if ((item.type & MFT_RIGHTJUSTIFY) && (justifyFrom == SIZE_MAX || justifyFrom < rowStart)) justifyFrom = i;
        item.rect = Rect(x, y, x + s.cx, y + rowHeight);
        x += s.cx;
    }
    finishRow(menu.items.size());
    // Only bar.left, bar.top and bar.right are read, so a zero-height bar works. The height is
    // measured from bar.top.
    return y + rowHeight - bar.top;
}

void DrawItem(HDC dc, HWND owner, Menu& menu, int index, bool bar) {
    // Out-of-range indexes are ignored, including the -1 of an empty selection, so callers can
    // pass Selected() results directly.
    if (index < 0 || std::size_t(index) >= menu.items.size()) return;
    MenuItem& item = menu.items[std::size_t(index)];
    if (bar) DrawBarItem(dc, owner, menu, item);
    else DrawPopupItem(dc, owner, menu, item);
}

// Needs the rectangles from the last layout, so the point must be in the same coordinates: window
// coordinates for a bar, client coordinates for a pop-up. The first match wins.
int ItemAt(const Menu& menu, POINT point) {
    for (std::size_t i = 0; i < menu.items.size(); ++i)
        if (PtInRect(&menu.items[i].rect, point)) return int(i);
    return -1;
}

// Lays the bar out at `origin` with the given width and answers the height it needs; the item
// rectangles are stored as a side effect. An unknown menu needs 0.
int MenuBarHeight(HWND window, HMENU menu, POINT origin, int width) {
    Menu* m = FindMenu(menu);
    if (!m) return 0;
    return LayoutBar(window, *m, Rect(origin.x, origin.y, origin.x + width, origin.y));
}

void PaintMenuBar(HDC dc, HWND window, HMENU menu, const RECT& bar) {
    Menu* m = FindMenu(menu);
    if (!m) return;
    // The whole bar is filled first, so the space beside the items has the menu colour. The layout
    // is redone on every paint so the rectangles match the current bar width.
    FillColor(dc, bar, COLOR_MENU);
    LayoutBar(window, *m, bar);
    for (std::size_t i = 0; i < m->items.size(); ++i) DrawItem(dc, window, *m, int(i), true);
}

}  // namespace ws
