// The "ListBox" window class and the "ComboLBox" list a combo box drops
// down: items with text and data, single, multiple and extended selection,
// owner-drawn items of fixed or variable height, several columns, LB_
// messages and LBN_ notifications. A list made with WS_VSCROLL keeps its
// vertical bar's range, page (the rows in view) and position on its items,
// hiding the bar while everything fits. A "ComboLBox" belongs to the combo box
// named in its creation parameter: it follows the mouse while dropped,
// reports the choice to the combo box (LBX_CHOSEN / LBX_CANCELLED) and
// draws owner-drawn items for the combo box's parent.
#include <algorithm>
#include <vector>

#include "platform/rtl/sysutils.h"
#include "platform/win/controls/common.h"

namespace ctl {
namespace {

// One entry of the list. `text` is filled only when the list keeps strings; otherwise the caller's
// value is kept in `data`. `selected` is read only by multiple-selection lists, since a
// single-selection list uses `current_`. `height` is read only under LBS_OWNERDRAWVARIABLE, where
// Measure sets it.
struct Item {
    AnsiString text;
    ULONG_PTR data = 0;
    bool selected = false;
    int height = 0;
};

// Each window of both registered classes is driven by one ListBox through ControlProcedure.
// Messages arrive at Handle, painting at Paint, and every item index is kept relative to `items_`.
class ListBox {
public:
    explicit ListBox(HWND window) : window_(window) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HDC dc);
    ControlFont& Font() { return font_; }

private:
    DWORD StyleBits() const { return Style(window_); }
    // Multiple and extended selection both keep per-item `selected` flags and move `caret_`.
    // Single selection keeps only `current_`.
    bool Multiple() const { return (StyleBits() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    bool OwnerDraw() const { return (StyleBits() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    // A list that is not owner-drawn always keeps text. An owner-drawn one keeps text only with
    // LBS_HASSTRINGS; without it the add and insert value becomes item data, and Find compares
    // data instead of text.
    bool HasStrings() const { return !OwnerDraw() || (StyleBits() & LBS_HASSTRINGS); }
    bool Valid(std::intptr_t index) const { return index >= 0 && std::size_t(index) < items_.size(); }
    int ItemHeightOf(std::size_t index) const {
        return (StyleBits() & LBS_OWNERDRAWVARIABLE) ? items_[index].height : itemHeight_;
    }
    // Whole rows of `itemHeight_` that fit the client height, and never fewer than one. A
    // 100-pixel client with 18-pixel rows gives 5. Variable-height items are also counted with
    // `itemHeight_` here.
    int VisibleRows() const;
    // The top item within reach: a single column stops with its last page full.
    std::intptr_t ClampedTop(std::intptr_t top) const;
    void UpdateScrollBar();
    RECT ItemRect(std::size_t index) const;
    std::intptr_t ItemAt(POINT p, bool* outside = nullptr) const;
    std::intptr_t Find(std::intptr_t start, const char* text, bool exact) const;
    LRESULT Insert(std::intptr_t index, LPARAM value);
    void Measure(std::size_t index);

    void SetCurSel(std::intptr_t index);
    void SelectRange(std::size_t from, std::size_t to, bool select);
    void SetCaret(std::intptr_t index);
    void EnsureVisible(std::intptr_t index);
    void Notify(UINT code);
    void ClickAt(std::intptr_t index, WPARAM keys, bool dragging);
    // A dropped list holds the mouse: a press on its own bar is handed to
    // the bar, and the list takes the mouse back afterwards.
    bool PressOnOwnBar(POINT client);
    void KeyDown(WPARAM key);
    void Redraw() {
        UpdateScrollBar();
        InvalidateRect(window_, nullptr, TRUE);
    }
    void DrawItem(HDC dc, std::size_t index, const RECT& box);

    HWND window_;
    HWND combo_ = 0;  // the combo box a "ComboLBox" belongs to
    ControlFont font_;
    std::vector<Item> items_;
    std::intptr_t current_ = -1;  // the selection of a single-selection list
    std::intptr_t caret_ = -1;
    std::intptr_t anchor_ = -1;
    std::intptr_t top_ = 0;
    int itemHeight_ = 0;
    int columnWidth_ = 0;
    bool focused_ = false;
    bool tracking_ = false;
    bool verticalBar_ = false;  // made with WS_VSCROLL, so the bar comes and goes with the items
};

int ListBox::VisibleRows() const {
    const RECT client = ClientRect(window_);
    return std::max(1, int(client.bottom) / std::max(1, itemHeight_));
}

// Multi-column lists may put any item at the top. A single column stops where the last page is
// full: 10 items with 4 visible rows allow tops 0 to 6. An empty list clamps to 0.
std::intptr_t ListBox::ClampedTop(std::intptr_t top) const {
    const auto count = std::intptr_t(items_.size());
    const std::intptr_t last = (StyleBits() & LBS_MULTICOLUMN) ? count - 1 : count - VisibleRows();
    return std::clamp<std::intptr_t>(top, 0, std::max<std::intptr_t>(0, last));
}

// The range covers every item (0 to count-1), the page is the visible rows and the position is
// `top_`. With LBS_DISABLENOSCROLL the bar is disabled rather than hidden when everything fits.
void ListBox::UpdateScrollBar() {
    if (!verticalBar_) return;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((StyleBits() & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
    info.nMin = 0;
    info.nMax = int(items_.size()) - 1;
    info.nPage = UINT(VisibleRows());
    info.nPos = int(top_);
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
}

// Positions are relative to `top_`, so items before the top get negative coordinates.
RECT ListBox::ItemRect(std::size_t index) const {
    const RECT client = ClientRect(window_);
    if (StyleBits() & LBS_MULTICOLUMN) {
        const int rows = VisibleRows();
        const int relative = int(index) - int(top_);
        // Floor division keeps items before `top_` in columns to the left. With 5 rows, relative
        // 12 gives column 2 and row 2. Relative -1 gives column -1 and row 4.
        const int column = relative >= 0 ? relative / rows : -1 - (-relative - 1) / rows;
        const int row = relative - column * rows;
        const int width = columnWidth_ ? columnWidth_ : client.right;
        return {column * width, row * itemHeight_, (column + 1) * width, (row + 1) * itemHeight_};
    }
    // In a single column, y is the sum of the heights between `top_` and the item, counted
    // backwards for items above the top.
    int y = 0;
    if (std::intptr_t(index) >= top_)
        for (std::intptr_t i = top_; i < std::intptr_t(index); ++i) y += ItemHeightOf(std::size_t(i));
    else
        for (std::intptr_t i = std::intptr_t(index); i < top_; ++i) y -= ItemHeightOf(std::size_t(i));
    return {0, y, client.right, y + ItemHeightOf(index)};
}

// The walk starts at `top_`. In a single column it stops at the first item below the client area;
// in several columns the x range must also hit. `outside` starts as "point not in the client area"
// and becomes true when no item is hit.
std::intptr_t ListBox::ItemAt(POINT p, bool* outside) const {
    const RECT client = ClientRect(window_);
    if (outside) *outside = !PtInRect(&client, p);
    if (items_.empty()) return -1;
    for (std::size_t i = std::size_t(std::max<std::intptr_t>(top_, 0)); i < items_.size(); ++i) {
        const RECT r = ItemRect(i);
        if (r.top >= client.bottom && !(StyleBits() & LBS_MULTICOLUMN)) break;
        if (p.y >= r.top && p.y < r.bottom && ((StyleBits() & LBS_MULTICOLUMN) ? p.x >= r.left && p.x < r.right : true))
            return std::intptr_t(i);
    }
    // Beyond the items: the nearest one, as the platform answers.
    if (outside) *outside = true;
    // Above the list the answer is `top_`. Anywhere else past the items it is the last item.
    return p.y < 0 ? top_ : std::intptr_t(items_.size()) - 1;
}

// Items whose text starts with (or, `exact`, equals) `text`, ignoring
// ASCII case, searching from after `start` and wrapping around.
std::intptr_t ListBox::Find(std::intptr_t start, const char* text, bool exact) const {
    if (items_.empty() || !text) return LB_ERR;
    const AnsiString wanted = text;
    const std::size_t count = items_.size();
    // An invalid start such as -1 begins at item 0. Otherwise the search begins after `start`:
    // with 5 items and start 3 it tries 4, 0, 1, 2, 3.
    const std::size_t first = Valid(start) ? std::size_t(start) + 1 : 0;
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t i = (first + n) % count;
        const AnsiString& candidate = items_[i].text;
        if (!HasStrings()) {
            // Without strings, `text` is taken as a data value and compared with each item's data.
            if (items_[i].data == ULONG_PTR(reinterpret_cast<std::uintptr_t>(text))) return std::intptr_t(i);
            continue;
        }
        // For a prefix match the candidate is cut to the searched length. The size check then
        // rejects candidates shorter than the search text.
        const AnsiString compared = exact ? candidate : candidate.substr(0, wanted.size());
        if (compared.size() == wanted.size() && SameText(compared, wanted)) return std::intptr_t(i);
    }
    return LB_ERR;
}

// Asks the owner for an item's height. The measure request goes to the notification target of the
// combo box for a "ComboLBox", otherwise of the list, with that control's ID. It offers
// `itemHeight_` as the default and keeps whatever height the owner writes back.
void ListBox::Measure(std::size_t index) {
    MEASUREITEMSTRUCT measure;
    measure.CtlType = combo_ ? ODT_COMBOBOX : ODT_LISTBOX;
    const HWND control = combo_ ? combo_ : window_;
    measure.CtlID = UINT(GetDlgCtrlID(control));
    measure.itemID = UINT(index);
    measure.itemHeight = UINT(itemHeight_);
    measure.itemData = items_[index].data;
    SendMessage(NotifyTarget(control), WM_MEASUREITEM, measure.CtlID, LPARAM(&measure));
    items_[index].height = int(measure.itemHeight);
}

// Text is copied from `value`, with null giving an empty string, or `value` is stored as data. An
// invalid index such as -1 or the count appends. The new item's index is returned.
LRESULT ListBox::Insert(std::intptr_t index, LPARAM value) {
    Item item;
    if (HasStrings())
        item.text = value ? reinterpret_cast<const char*>(value) : "";
    else
        item.data = ULONG_PTR(value);
    if (!Valid(index)) index = std::intptr_t(items_.size());
    items_.insert(items_.begin() + index, std::move(item));
    // Indices at or after the new item move up by one, so they still name the same items.
    if (current_ >= index) ++current_;
    if (caret_ >= index) ++caret_;
    if (StyleBits() & LBS_OWNERDRAWVARIABLE) Measure(std::size_t(index));
    Redraw();
    return index;
}

// An invalid index clears the selection to -1. Caret and anchor move with it, so a later
// shift-extend starts from the selected item.
void ListBox::SetCurSel(std::intptr_t index) {
    if (!Valid(index)) index = -1;
    current_ = index;
    caret_ = index;
    anchor_ = index;
    EnsureVisible(index);
    Redraw();
}

// Inclusive range in either order, clipped to the item count.
void ListBox::SelectRange(std::size_t from, std::size_t to, bool select) {
    if (from > to) std::swap(from, to);
    for (std::size_t i = from; i <= to && i < items_.size(); ++i) items_[i].selected = select;
    Redraw();
}

void ListBox::SetCaret(std::intptr_t index) {
    caret_ = index;
    EnsureVisible(index);
    Redraw();
}

// An item above the top becomes the top. Otherwise the top moves forward only until the item is in
// view.
void ListBox::EnsureVisible(std::intptr_t index) {
    if (!Valid(index)) return;
    const RECT client = ClientRect(window_);
    if (index < top_) {
        top_ = index;
        return;
    }
    if (StyleBits() & LBS_MULTICOLUMN) {
        const int width = columnWidth_ ? columnWidth_ : client.right;
        // Several columns scroll a column (VisibleRows items) at a time. With 5 rows, 3 columns,
        // top 0 and index 17, the top moves to 5, where 17 < 5 + 15.
        const int columns = std::max(1, int(client.right) / std::max(1, width));
        while (index >= top_ + columns * VisibleRows()) top_ += VisibleRows();
        return;
    }
    while (top_ < index && ItemRect(std::size_t(index)).bottom > client.bottom) ++top_;
}

// A "ComboLBox" reports every code to its combo box as WM_COMMAND, with ID 0, the code in the high
// word and the list as lParam. A plain list always sends LBN_SELCHANGE, and its other codes only
// with LBS_NOTIFY.
void ListBox::Notify(UINT code) {
    if (combo_) {
        SendMessage(combo_, WM_COMMAND, MAKEWPARAM(0, int(code)), LPARAM(window_));
        return;
    }
    if ((StyleBits() & LBS_NOTIFY) || code == LBN_SELCHANGE) NotifyCommand(window_, code);
}

// A press (or a drag over) `index` with the mouse keys `keys`.
void ListBox::ClickAt(std::intptr_t index, WPARAM keys, bool dragging) {
    if (!Valid(index) || (StyleBits() & LBS_NOSEL)) return;
    if (!Multiple()) {
        // A single-selection click on the already selected item sends no notification.
        if (current_ == index) return;
        SetCurSel(index);
        Notify(LBN_SELCHANGE);
        return;
    }
    // LBS_MULTIPLESEL toggles the pressed item and ignores drags.
    if (StyleBits() & LBS_MULTIPLESEL) {
        if (dragging) return;
        items_[std::size_t(index)].selected = !items_[std::size_t(index)].selected;
    } else if ((keys & MK_SHIFT) || dragging) {
        if (!(keys & MK_CONTROL))
            for (auto& item : items_) item.selected = false;
        SelectRange(std::size_t(std::max<std::intptr_t>(anchor_, 0)), std::size_t(index), true);
    } else if (keys & MK_CONTROL) {
        items_[std::size_t(index)].selected = !items_[std::size_t(index)].selected;
        anchor_ = index;
    } else {
        for (auto& item : items_) item.selected = false;
        items_[std::size_t(index)].selected = true;
        anchor_ = index;
    }
    SetCaret(index);
    Notify(LBN_SELCHANGE);
}

bool ListBox::PressOnOwnBar(POINT client) {
    POINT screen = client;
    ClientToScreen(window_, &screen);
    const LPARAM at = MAKELPARAM(screen.x, screen.y);
    // The hit test wants screen coordinates, so the client point is converted first.
    if (SendMessage(window_, WM_NCHITTEST, 0, at) != HTVSCROLL) return false;
    // The default handling of the bar press may change the capture. Capture is retaken only if the
    // list held it before and is still visible.
    const bool held = GetCapture() == window_;
    SendMessage(window_, WM_NCLBUTTONDOWN, HTVSCROLL, at);
    if (held && IsWindowVisible(window_)) SetCapture(window_);
    return true;
}

void ListBox::KeyDown(WPARAM key) {
    if (items_.empty()) return;
    const std::intptr_t last = std::intptr_t(items_.size()) - 1;
    // Multiple-selection lists move from the caret; single ones move from the selection.
    const std::intptr_t from = Multiple() ? caret_ : current_;
    std::intptr_t to = from;
    switch (key) {
    case VK_UP: to = from - 1; break;
    case VK_DOWN: to = from + 1; break;
    // Page keys move one row less than a page, so one row stays in view. With 5 rows, from 2 page
    // down goes to 6.
    case VK_PRIOR: to = from - VisibleRows() + 1; break;
    case VK_NEXT: to = from + VisibleRows() - 1; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = last; break;
    // Space toggles the caret item as a control-click would.
    case VK_SPACE:
        if (Multiple() && Valid(caret_)) ClickAt(caret_, MK_CONTROL, false);
        return;
    default: return;
    }
    // Clamping also takes a list with no selection (-1) to item 0 on any move key.
    to = std::clamp<std::intptr_t>(to, 0, last);
    if (to == from) return;
    // In LBS_MULTIPLESEL lists, keys move only the caret; the selection changes with space.
    if (Multiple() && (StyleBits() & LBS_MULTIPLESEL)) {
        SetCaret(to);
        return;
    }
    // Otherwise a key move acts as a click, extending the selection from the anchor while shift is
    // down.
    ClickAt(to, ShiftDown() ? MK_SHIFT : 0, false);
}

void ListBox::DrawItem(HDC dc, std::size_t index, const RECT& box) {
    const bool selected = Multiple() ? items_[index].selected : std::intptr_t(index) == current_;
    // A dropped combo list never shows the focus rectangle.
    const bool focus = focused_ && std::intptr_t(index) == caret_ && !combo_;
    if (OwnerDraw()) {
        // Owner-drawn items are drawn by the parent, through the combo box for a "ComboLBox", with
        // selected, focus and disabled states as ODS_ flags.
        ParentDrawItem(combo_ ? combo_ : window_, combo_ ? ODT_COMBOBOX : ODT_LISTBOX, UINT(index),
                       (selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) | (Enabled(window_) ? 0 : ODS_DISABLED),
                       dc, box, items_[index].data);
        return;
    }
    if (selected) FillRect(dc, &box, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, !Enabled(window_) ? GetSysColor(COLOR_GRAYTEXT)
                     : selected        ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                       : GetSysColor(COLOR_WINDOWTEXT));
    SetBkMode(dc, TRANSPARENT);
    RECT text = box;
    // Text is indented 2 pixels from the item's left edge.
    text.left += 2;
    const AnsiString& caption = items_[index].text;
    DrawText(dc, caption.c_str(), int(caption.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EXPANDTABS);
    if (focus) DrawFocusRect(dc, &box);
}

void ListBox::Paint(HDC dc) {
    const RECT client = ClientRect(window_);
    // The background brush comes from the WM_CTLCOLORLISTBOX answer of the combo box or of the
    // list.
    FillRect(dc, &client, ControlBrush(combo_ ? combo_ : window_, dc, WM_CTLCOLORLISTBOX));
    const HGDIOBJ oldFont = SelectObject(dc, font_.ForDrawing());
    for (std::size_t i = std::size_t(std::max<std::intptr_t>(top_, 0)); i < items_.size(); ++i) {
        const RECT box = ItemRect(i);
        // Painting stops at the first item past the right edge. A single column also stops at the
        // first item past the bottom.
        if (box.left >= client.right || (box.top >= client.bottom && !(StyleBits() & LBS_MULTICOLUMN))) break;
        if (box.top >= client.bottom) continue;
        DrawItem(dc, i, box);
        // The owner's draw handler recreated the list: the new window
        // paints itself.
        if (!IsWindow(window_)) return;
    }
    // A focused list with no caret item still shows focus, as a rectangle on the first row.
    if (focused_ && !Valid(caret_) && !combo_) {
        RECT box{0, 0, client.right, itemHeight_};
        DrawFocusRect(dc, &box);
    }
    SelectObject(dc, oldFont);
}

LRESULT ListBox::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // A "ComboLBox" takes its combo box from the creation parameter; a plain list has none and
        // uses `combo_` == 0 throughout.
        if (ClassNameOf(window_) == "ComboLBox" && cs) combo_ = HWND(reinterpret_cast<std::uintptr_t>(cs->lpCreateParams));
        // A list box tells the window it was created in, also after SetParent
        // moves it (a list floating above everything keeps its owner-draw).
        if (cs && cs->hwndParent) SetNotifyTarget(window_, cs->hwndParent);
        // The default row height is the font's text height plus 2 pixels.
        itemHeight_ = font_.TextHeight() + 2;
        // Fixed-height owner-draw asks the owner once with a placeholder item 0, and the answer
        // becomes every row's height. The placeholder is removed before any real item exists.
        if (StyleBits() & LBS_OWNERDRAWFIXED) {
            items_.push_back({});
            Measure(0);
            itemHeight_ = items_[0].height;
            items_.clear();
        }
        // Multi-column lists never manage the vertical bar.
        verticalBar_ = (StyleBits() & WS_VSCROLL) && !(StyleBits() & LBS_MULTICOLUMN);
        UpdateScrollBar();
        return 0;
    }
    case WM_SETFONT:
        // Owner-drawn lists keep their measured height when the font changes.
        if (!OwnerDraw()) itemHeight_ = font_.TextHeight() + 2;
        UpdateScrollBar();
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ENABLE:
    case WM_SIZE:
        Redraw();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        focused_ = message == WM_SETFOCUS;
        Redraw();
        Notify(focused_ ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_MOUSEACTIVATE:
        // A dropped list does not activate on a click, so activation stays where it was.
        return combo_ ? MA_NOACTIVATE : DefWindowProc(window_, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        bool outside = false;
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const std::intptr_t index = ItemAt(p, &outside);
        // In a dropped list a press outside goes to the list's own bar or cancels. A press inside
        // selects the item; the choice is reported when the button is released.
        if (combo_) {
            if (outside && PressOnOwnBar(p)) return 0;
            // A press outside the dropped list ends the choice without one.
            if (outside) SendMessage(combo_, LBX_CANCELLED, 0, 0);
            else ClickAt(index, 0, false);
            return 0;
        }
        // The list takes capture only when FocusForPress agrees, then tracks drags until the
        // button goes up.
        if (!FocusForPress(window_)) return 0;
        SetCapture(window_);
        tracking_ = true;
        // A press below the items changes nothing in a single-selection list. A multiple-selection
        // list applies it to the nearest item.
        if (!outside || Multiple()) ClickAt(index, wParam, false);
        if (message == WM_LBUTTONDBLCLK && !outside) Notify(LBN_DBLCLK);
        return 0;
    }
    case WM_MOUSEMOVE: {
        bool outside = false;
        const std::intptr_t index = ItemAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &outside);
        // A dropped list selects the item under the mouse as it moves.
        if (combo_ && !outside && index != current_) SetCurSel(index);
        // While a button is held, a single list follows the mouse and an extended list extends
        // from the anchor. LBS_MULTIPLESEL lists ignore drags.
        if (tracking_ && !(StyleBits() & LBS_MULTIPLESEL)) ClickAt(index, wParam, Multiple());
        return 0;
    }
    case WM_LBUTTONUP: {
        if (combo_) {
            bool outside = false;
            ItemAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &outside);
            // Releasing inside a dropped list reports `current_` as the choice; a release outside
            // reports nothing.
            if (!outside) SendMessage(combo_, LBX_CHOSEN, WPARAM(current_), 0);
            return 0;
        }
        if (tracking_) {
            tracking_ = false;
            ReleaseCapture();
        }
        return 0;
    }
    // Losing capture ends any drag, so later moves no longer select.
    case WM_CAPTURECHANGED:
        tracking_ = false;
        return 0;
    case WM_VSCROLL: {
        // The requests of a scroll bar beside the list, as for its own bar.
        const std::intptr_t last = ClampedTop(std::intptr_t(items_.size()));
        std::intptr_t top = top_;
        switch (LOWORD(wParam)) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= VisibleRows(); break;
        case SB_PAGEDOWN: top += VisibleRows(); break;
        case SB_THUMBPOSITION:
        // The thumb position arrives in the 16-bit high word.
        case SB_THUMBTRACK: top = HIWORD(wParam); break;
        case SB_TOP: top = 0; break;
        case SB_BOTTOM: top = last; break;
        default: return 0;
        }
        top_ = ClampedTop(top);
        Redraw();
        return 0;
    }
    case WM_MOUSEWHEEL: {
        // Each full notch scrolls three items, and positive deltas scroll up. Deltas smaller than
        // WHEEL_DELTA divide to 0 and do not scroll.
        const int steps = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        top_ = ClampedTop(top_ - steps * 3);
        Redraw();
        return 0;
    }
    case WM_KEYDOWN:
        KeyDown(wParam);
        return 0;
    case WM_CHAR: {
        // A typed character jumps to the next item starting with it.
        if (!HasStrings() || wParam < 0x20) return 0;
        const char text[2] = {char(wParam), 0};
        // The search starts after the current item, so pressing the same key again steps on to the
        // next match.
        const std::intptr_t found = Find(Multiple() ? caret_ : current_, text, false);
        if (found != LB_ERR) ClickAt(found, 0, false);
        return 0;
    }
    case LB_ADDSTRING: {
        std::intptr_t index = -1;
        if ((StyleBits() & LBS_SORT) && HasStrings()) {
            const AnsiString text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            // upper_bound places the new text after any equal texts, comparing without case.
            // Unsorted lists pass -1, which appends.
            index = std::intptr_t(std::upper_bound(items_.begin(), items_.end(), text,
                                                   [](const AnsiString& t, const Item& item) {
                                                       return CompareText(t, item.text) < 0;
                                                   }) -
                                  items_.begin());
        }
        return Insert(index, lParam);
    }
    case LB_INSERTSTRING:
        // An index equal to the count, or -1, appends; only indices past the end fail.
        if (std::intptr_t(wParam) > std::intptr_t(items_.size())) return LB_ERR;
        return Insert(std::intptr_t(wParam), lParam);
    case LB_DELETESTRING: {
        const auto index = std::intptr_t(wParam);
        if (!Valid(index)) return LB_ERR;
        items_.erase(items_.begin() + index);
        // Indices naming the deleted item become -1, and those after it move down by one.
        for (std::intptr_t* at : {&current_, &caret_, &anchor_}) {
            if (*at == index) *at = -1;
            else if (*at > index) --*at;
        }
        top_ = ClampedTop(top_);
        Redraw();
        // The count of remaining items is returned.
        return LRESULT(items_.size());
    }
    case LB_RESETCONTENT:
        items_.clear();
        current_ = caret_ = anchor_ = -1;
        top_ = 0;
        Redraw();
        return 0;
    case LB_GETCOUNT:
        return LRESULT(items_.size());
    case LB_SETCURSEL:
        // Multiple-selection lists refuse this. Passing -1 clears the selection and returns
        // LB_ERR.
        if (Multiple()) return LB_ERR;
        SetCurSel(std::intptr_t(wParam));
        return Valid(std::intptr_t(wParam)) ? LRESULT(wParam) : LB_ERR;
    case LB_GETCURSEL:
        // Multiple-selection lists answer with the caret item.
        return Multiple() ? caret_ : current_;
    case LB_SETSEL: {
        if (!Multiple()) return LB_ERR;
        const auto index = std::intptr_t(lParam);
        // An index of -1 selects or clears every item.
        if (index == -1) {
            if (!items_.empty()) SelectRange(0, items_.size() - 1, wParam != 0);
            return 0;
        }
        if (!Valid(index)) return LB_ERR;
        items_[std::size_t(index)].selected = wParam != 0;
        SetCaret(index);
        return 0;
    }
    case LB_GETSEL: {
        const auto index = std::intptr_t(wParam);
        if (!Valid(index)) return LB_ERR;
        // A single-selection list answers 1 only for the current item.
        return Multiple() ? items_[std::size_t(index)].selected : index == current_;
    }
    case LB_SELITEMRANGE:
        if (!Multiple() || items_.empty()) return LB_ERR;
        // The first index is in the low word and the last in the high word, both clipped to the
        // last item.
        SelectRange(std::min<std::size_t>(LOWORD(lParam), items_.size() - 1),
                    std::min<std::size_t>(HIWORD(lParam), items_.size() - 1), wParam != 0);
        return 0;
    case LB_GETSELCOUNT:
        if (!Multiple()) return LB_ERR;
        return std::count_if(items_.begin(), items_.end(), [](const Item& i) { return i.selected; });
    case LB_GETSELITEMS: {
        if (!Multiple()) return LB_ERR;
        auto* out = reinterpret_cast<int*>(lParam);
        LRESULT n = 0;
        // Writes at most `wParam` selected indices, in ascending order, into the caller's int
        // buffer.
        for (std::size_t i = 0; i < items_.size() && std::size_t(n) < wParam; ++i)
            if (items_[i].selected) out[n++] = int(i);
        return n;
    }
    case LB_GETTEXT: {
        const auto index = std::intptr_t(wParam);
        if (!Valid(index)) return LB_ERR;
        if (!HasStrings()) {
            *reinterpret_cast<ULONG_PTR*>(lParam) = items_[std::size_t(index)].data;
            return sizeof(ULONG_PTR);
        }
        const AnsiString& text = items_[std::size_t(index)].text;
        char* out = reinterpret_cast<char*>(lParam);
        // The text is copied with a terminating zero, so the buffer needs LB_GETTEXTLEN plus one
        // bytes.
        std::copy(text.begin(), text.end(), out);
        out[text.size()] = 0;
        return LRESULT(text.size());
    }
    case LB_GETTEXTLEN:
        if (!Valid(std::intptr_t(wParam))) return LB_ERR;
        return HasStrings() ? LRESULT(items_[wParam].text.size()) : LRESULT(sizeof(ULONG_PTR));
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return Find(std::intptr_t(wParam), reinterpret_cast<const char*>(lParam), message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        const std::intptr_t found = Find(std::intptr_t(wParam), reinterpret_cast<const char*>(lParam), false);
        if (found == LB_ERR) return LB_ERR;
        if (Multiple()) {
            items_[std::size_t(found)].selected = true;
            SetCaret(found);
        } else {
            SetCurSel(found);
        }
        return found;
    }
    case LB_GETTOPINDEX:
        return top_;
    case LB_SETTOPINDEX:
        if (!Valid(std::intptr_t(wParam))) return LB_ERR;
        // The requested top is clamped, so with 10 items and 4 rows, asking for 8 gives 6.
        top_ = ClampedTop(std::intptr_t(wParam));
        Redraw();
        return 0;
    case LB_GETITEMRECT: {
        if (!Valid(std::intptr_t(wParam))) return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(wParam);
        return 1;
    }
    case LB_GETITEMDATA:
        return Valid(std::intptr_t(wParam)) ? LRESULT(items_[wParam].data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!Valid(std::intptr_t(wParam))) return LB_ERR;
        items_[wParam].data = ULONG_PTR(lParam);
        return 0;
    case LB_SETANCHORINDEX:
        // The anchor is stored as given, without a range check.
        anchor_ = std::intptr_t(wParam);
        return 0;
    case LB_GETANCHORINDEX:
        return anchor_;
    case LB_SETCARETINDEX:
        if (!Valid(std::intptr_t(wParam))) return LB_ERR;
        SetCaret(std::intptr_t(wParam));
        return 0;
    case LB_GETCARETINDEX:
        return Multiple() ? caret_ : current_;
    case LB_SETITEMHEIGHT:
        // Heights from 1 to 255 are accepted. A valid index in a variable-height list sets that
        // item; any other request sets the shared height.
        if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return LB_ERR;
        if ((StyleBits() & LBS_OWNERDRAWVARIABLE) && Valid(std::intptr_t(wParam)))
            items_[wParam].height = LOWORD(lParam);
        else
            itemHeight_ = LOWORD(lParam);
        Redraw();
        return 0;
    case LB_GETITEMHEIGHT:
        if ((StyleBits() & LBS_OWNERDRAWVARIABLE) && Valid(std::intptr_t(wParam))) return items_[wParam].height;
        return itemHeight_;
    case LB_SETCOLUMNWIDTH:
        // A width of 0 makes each column as wide as the client area.
        columnWidth_ = int(wParam);
        Redraw();
        return 0;
    case LB_ITEMFROMPOINT: {
        bool outside = false;
        const std::intptr_t index = ItemAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &outside);
        // The item index goes in the low word, and the high word is 1 when the point is outside.
        return MAKELONG(WORD(index), WORD(outside ? 1 : 0));
    }
    default:
        break;
    }
    return DefWindowProc(window_, message, wParam, lParam);
}

}  // namespace

// Both classes share one implementation: CS_DBLCLKS lets the list receive double clicks, and the
// dropped list also gets CS_SAVEBITS.
void RegisterListBoxClasses() {
    RegisterControlClass("ListBox", &ControlProcedure<ListBox>, CS_DBLCLKS, 0);
    RegisterControlClass("ComboLBox", &ControlProcedure<ListBox>, CS_DBLCLKS | CS_SAVEBITS, 0);
}

}  // namespace ctl
