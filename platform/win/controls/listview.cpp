// The "SysListView32" window class. The report view: rows of items with
// sub-item columns under a "SysHeader32" child that holds the columns, in
// the classic look; check boxes (state images 1 and 2), grid lines and
// whole-row selection as extended styles. The icon and small-icon views put
// the items in rows of equal cells (an icon over or beside its label), the
// list view in columns; each scrolls across its rows or columns, with the
// window's own scroll bars shown while the items overflow (not with
// LVS_NOSCROLL). LVM_ messages; LVN_ and NM_ notifications, with
// LVN_ITEMCHANGING refusable.
#include <algorithm>
#include <vector>

#include "platform/win/controls/common.h"

namespace ctl {
namespace {

// Implements a list view control that keeps its items as a vector of Row records, while its
// columns live only in the header child, whose per-column lParam names the sub-item each column
// shows. Handle dispatches window and LVM_ messages, and Paint draws rows in the report view or
// cells in the other views. Every rectangle (row, cell, icon, label, check box) is recomputed on
// each call from the scroll state (top_ and scrollX_ for the report view, origin_ for the others),
// so nothing positional is cached. Item state changes go through SetState, which asks the parent
// first, tells it afterwards and calls Redraw. Redraw refreshes the scroll bars before
// invalidating the window.
constexpr UINT uncheckedImage = INDEXTOSTATEIMAGEMASK(1), checkedImage = INDEXTOSTATEIMAGEMASK(2);
// Side of the check box square in pixels. RowHeight grows to at least checkSize + 3 while check
// boxes are on.
constexpr int checkSize = 13;
// Icon sizes used only for layout. DrawCell draws a page shape of this size; it does not draw from
// the stored image lists.
constexpr int largeIcon = 32, smallIcon = 16;

// One item. texts is indexed by sub-item and always has at least texts[0], the label, because
// InsertItem sizes it to one. state holds the LVIS_ bits plus the state-image index in
// LVIS_STATEIMAGEMASK. image and indent are stored and returned by GetItem, but the drawing code
// here never reads them.
struct Row {
    std::vector<AnsiString> texts;  // by sub-item
    LPARAM data = 0;
    UINT state = 0;
    int image = 0;
    int indent = 0;
};

// Holds one list view window's items, colours, image lists and scroll positions. Handle is the
// message entry point and Paint draws the client area.
class ListView {
public:
    explicit ListView(HWND window) : window_(window) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HDC dc);
    ControlFont& Font() { return font_; }

private:
    // The check is done on a signed value, so -1 and other negative indices are rejected before
    // any size_t cast.
    bool Valid(std::intptr_t index) const { return index >= 0 && std::size_t(index) < rows_.size(); }
    // The view is read from the window style on every call, so a style change takes effect on the
    // next layout without any extra state.
    DWORD View() const { return Style(window_) & LVS_TYPEMASK; }
    bool Report() const { return View() == LVS_REPORT; }
    bool Checkboxes() const { return (exStyle_ & LVS_EX_CHECKBOXES) != 0; }
    // Asks the header each time, so the count always matches the header's items, including after
    // HDM_ changes made directly through LVM_GETHEADER.
    int ColumnCount() const { return int(SendMessage(header_, HDM_GETITEMCOUNT, 0, 0)); }
    // For example, a text height of 13 gives max(17, 16) = 17 with check boxes on, and a text
    // height of 10 gives max(14, 16) = 16.
    int RowHeight() const { return std::max(font_.TextHeight() + 4, Checkboxes() ? checkSize + 3 : 0); }
    // Returns 0 while the header is hidden (any view but report, or LVS_NOCOLUMNHEADER), so rows
    // then start at the top of the client area.
    int HeaderHeight() const;
    // Counts whole rows only, and at least one. For example, client height 200, header 20 and rows
    // of 18 give 180 / 18 = 10.
    int VisibleRows() const;
    // Returns the header item's rectangle shifted left by scrollX_. With no columns, column 0
    // spans the full client width with zero height, so only its left and right edges are
    // meaningful.
    RECT ColumnRect(int column) const;
    RECT RowRect(std::size_t index) const;
    RECT SubItemRect(std::size_t index, int column, int code) const;
    RECT CheckRect(std::size_t index) const;
    // The icon, small-icon and list views: the cell each item takes, how
    // many cells a row (icon views) or a column (list view) holds, and the
    // parts of an item in its cell.
    SIZE CellSize() const;
    // The list view fills columns top to bottom, so it counts cells by client height. The icon
    // views fill rows, so they count by client width. The result is at least 1.
    int CellsPerLine(SIZE cell) const;
    int CellsPerLine() const { return CellsPerLine(CellSize()); }
    // Places items line by line. index / perLine picks the line and index % perLine the place in
    // it, then the result is shifted by origin_.
    RECT CellRect(std::size_t index, SIZE cell) const;
    RECT CellRect(std::size_t index) const { return CellRect(index, CellSize()); }
    RECT IconRect(std::size_t index) const;
    RECT LabelRect(std::size_t index) const;
    int LabelWidth(std::size_t index) const;
    // Moving the focus by arrow key from `focus`.
    std::intptr_t ArrowTarget(std::intptr_t focus, WPARAM key) const;
    // Returns the item under p, or -1. It writes LVHT_ flags to flags and the header position of
    // the column under p to column.
    int HitTest(POINT p, UINT* flags, int* column) const;
    void LayoutHeader();

    bool SetState(std::size_t index, UINT state, UINT mask);
    void SelectOnly(std::intptr_t index);
    void FocusAndSelect(std::intptr_t index, bool extend, bool toggle);
    void EnsureVisible(std::intptr_t index);
    // How wide the report view's columns are together.
    int ColumnsWidth() const;
    // How far the views scroll: the lines of cells (icon views) or their
    // columns (list view) in pixels, and the largest scroll positions.
    int CellsExtent() const;
    // The largest top_ that still fills the page. For example, 25 rows with 10 visible give 15;
    // fewer rows than fit give 0.
    std::intptr_t LastTop() const { return std::max<std::intptr_t>(0, std::intptr_t(rows_.size()) - VisibleRows()); }
    // The unscrolled width of all columns minus the client width, or 0 when they fit.
    int LastScrollX() const { return std::max(0, ColumnsWidth() - int(ClientRect(window_).right)); }
    void ClampScroll();
    void UpdateScrollBars();
    void Scroll(int bar, WPARAM request);
    LRESULT NotifyItem(UINT code, std::intptr_t index, UINT newState = 0, UINT oldState = 0, UINT changed = 0);
    void Redraw() {
        UpdateScrollBars();
        InvalidateRect(window_, nullptr, TRUE);
    }

    LRESULT InsertItem(const LVITEMA& item);
    bool SetItem(const LVITEMA& item);
    void GetItem(LVITEMA& item) const;
    LRESULT InsertColumn(std::intptr_t index, const LVCOLUMNA& column);
    bool ColumnRecord(int index, LVCOLUMNA& column) const;
    bool SetColumn(int index, const LVCOLUMNA& column);
    int AutoWidth(int column, bool useHeader) const;
    void DrawRow(HDC dc, std::size_t index);
    void DrawCell(HDC dc, std::size_t index);

    HWND window_;
    HWND header_ = 0;
    ControlFont font_;
    std::vector<Row> rows_;
    DWORD exStyle_ = 0;
    std::intptr_t top_ = 0;
    int scrollX_ = 0;
    // Each view uses only one axis: x for the list view, which scrolls across its columns, and y
    // for the icon views, which scroll down their rows.
    POINT origin_{0, 0};  // how far the icon, small-icon and list views are scrolled
    // The anchor for Shift-extended selection, or -1. Inserts and deletes keep it on the same
    // item.
    std::intptr_t mark_ = -1;
    // CLR_INVALID means "use the system colour". textBackground_ is only stored and returned;
    // painting uses transparent text.
    COLORREF background_ = CLR_INVALID, text_ = CLR_INVALID, textBackground_ = CLR_INVALID;
    // Indexed by the LVM_SETIMAGELIST wParam (0 to 2). The handles are only stored and handed
    // back, never drawn or destroyed here.
    HANDLE imageLists_[3] = {};
    // Set by WM_SETFOCUS and WM_KILLFOCUS. It gates the selection highlight (unless
    // LVS_SHOWSELALWAYS) and the focus rectangle.
    bool focused_ = false;
    OwnScrollBar vertical_{SB_VERT}, horizontal_{SB_HORZ};
    // A re-entry guard for UpdateScrollBars. While it is set, WM_SIZE and WM_STYLECHANGED also
    // skip ClampScroll.
    bool updatingBars_ = false;
};

int ListView::HeaderHeight() const {
    // Measures the header's window rectangle, so the height is whatever HDM_LAYOUT last gave it in
    // LayoutHeader.
    if (!IsWindowVisible(header_)) return 0;
    RECT r;
    GetWindowRect(header_, &r);
    return r.bottom - r.top;
}

int ListView::VisibleRows() const {
    const RECT client = ClientRect(window_);
    // The header is subtracted first, so only the area under it holds rows.
    return std::max(1, (int(client.bottom) - HeaderHeight()) / RowHeight());
}

RECT ListView::ColumnRect(int column) const {
    RECT r{};
    // Without columns the whole width serves as column 0, so rows, hit tests and drawing still
    // work with no header items.
    if (column == 0 && ColumnCount() == 0) return {0, 0, ClientRect(window_).right, 0};
    // r stays all zero if the header does not fill it in.
    SendMessage(header_, HDM_GETITEMRECT, WPARAM(column), LPARAM(&r));
    OffsetRect(&r, -scrollX_, 0);
    return r;
}

// Rows above top_ get negative y and rows past the page lie below the client area. For example,
// header 20, row height 17, top_ 5 and index 7 give y = 20 + 2 * 17 = 54.
RECT ListView::RowRect(std::size_t index) const {
    const int y = HeaderHeight() + int(std::intptr_t(index) - top_) * RowHeight();
    int right = 0;
    // The column rectangles are already shifted by scrollX_, so right is the scrolled right edge
    // of the widest extent.
    for (int c = 0; c < ColumnCount(); ++c) right = std::max<int>(right, ColumnRect(c).right);
    if (ColumnCount() == 0) right = ClientRect(window_).right;
    return {-scrollX_, y, right, y + RowHeight()};
}

// Centred vertically in the row and 2 px in from column 0's left edge. For example, with row
// height 17 the box sits (17 - 13) / 2 = 2 px below the row top.
RECT ListView::CheckRect(std::size_t index) const {
    const RECT row = RowRect(index);
    const RECT first = ColumnRect(0);
    const int top = row.top + (RowHeight() - checkSize) / 2;
    return {first.left + 2, top, first.left + 2 + checkSize, top + checkSize};
}

// The icon view uses the system icon spacing for width and icon plus label plus padding for
// height. The other views make every cell as wide as the widest label among all items: a widest
// label of 60 gives 2 + 16 + 2 + 60 + 6 = 86. Each call measures every item.
SIZE ListView::CellSize() const {
    const int textHeight = font_.TextHeight();
    if (View() == LVS_ICON) return {GetSystemMetrics(SM_CXICONSPACING), 2 + largeIcon + 4 + textHeight + 4};
    const MeasuringDC measuring(font_.ForDrawing());
    int widest = 0;
    for (const Row& row : rows_) widest = std::max(widest, TextWidth(measuring.dc(), row.texts[0]));
    return {2 + smallIcon + 2 + widest + 6, std::max(smallIcon, textHeight) + 2};
}

// For example, a list view with client height 100 and cells 18 high holds 5 cells per column.
int ListView::CellsPerLine(SIZE cell) const {
    const RECT client = ClientRect(window_);
    return View() == LVS_LIST ? std::max(1, int(client.bottom / cell.cy)) : std::max(1, int(client.right / cell.cx));
}

RECT ListView::CellRect(std::size_t index, SIZE cell) const {
    const int perLine = CellsPerLine(cell);
    const int line = int(index) / perLine, place = int(index) % perLine;
    const int column = View() == LVS_LIST ? line : place, row = View() == LVS_LIST ? place : line;
    const int x = column * cell.cx - origin_.x, y = row * cell.cy - origin_.y;
    return {x, y, x + cell.cx, y + cell.cy};
}

// In the icon view a 32 px icon is centred across the cell, 2 px below its top. Otherwise a 16 px
// icon is centred vertically, 2 px in from the cell's left.
RECT ListView::IconRect(std::size_t index) const {
    const RECT cell = CellRect(index);
    if (View() == LVS_ICON) {
        const int centre = (cell.left + cell.right) / 2;
        return {centre - largeIcon / 2, cell.top + 2, centre + largeIcon / 2, cell.top + 2 + largeIcon};
    }
    const int top = cell.top + (cell.bottom - cell.top - smallIcon) / 2;
    return {cell.left + 2, top, cell.left + 2 + smallIcon, top + smallIcon};
}

// The label is text width plus 4. In the icon view it is centred under the icon and capped at the
// cell width minus 2: a 100 px label in a 75 px cell is shown 73 px wide. Otherwise it sits right
// of the icon and is clipped at the cell's right edge.
RECT ListView::LabelRect(std::size_t index) const {
    const RECT cell = CellRect(index);
    const RECT icon = IconRect(index);
    const int width = LabelWidth(index) + 4;
    if (View() == LVS_ICON) {
        const int shown = std::min(width, int(cell.right - cell.left) - 2), centre = (cell.left + cell.right) / 2;
        return {centre - shown / 2, icon.bottom + 2, centre - shown / 2 + shown, icon.bottom + 2 + font_.TextHeight() + 2};
    }
    return {icon.right + 2, cell.top, std::min<int>(icon.right + 2 + width, cell.right), cell.bottom};
}

// Creates a fresh measuring DC on each call.
int ListView::LabelWidth(std::size_t index) const {
    return TextWidth(MeasuringDC(font_.ForDrawing()).dc(), rows_[index].texts[0]);
}

// Outside the report view the column is ignored: LVIR_ICON and LVIR_LABEL map to the icon and
// label, and any other code gives their union. In the report view, column 0 with LVIR_BOUNDS is
// the whole row; otherwise it is the column's span, starting after the check box in column 0.
// LVIR_ICON is zero-width there because no icons are drawn in rows.
RECT ListView::SubItemRect(std::size_t index, int column, int code) const {
    if (!Report()) {
        if (code == LVIR_ICON) return IconRect(index);
        if (code == LVIR_LABEL) return LabelRect(index);
        RECT bounds;
        const RECT icon = IconRect(index), label = LabelRect(index);
        UnionRect(&bounds, &icon, &label);
        return bounds;
    }
    const RECT row = RowRect(index);
    if (code == LVIR_BOUNDS && column == 0) return row;
    const RECT c = ColumnRect(column);
    RECT r{c.left, row.top, c.right, row.bottom};
    if (column == 0 && Checkboxes()) r.left = CheckRect(index).right + 2;
    if (code == LVIR_ICON) r.right = r.left;
    return r;
}

int ListView::HitTest(POINT p, UINT* flags, int* column) const {
    *flags = LVHT_NOWHERE;
    *column = 0;
    // Outside the report view, items are tested in index order and the first hit wins, with the
    // icon checked before the label.
    if (!Report()) {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const RECT icon = IconRect(i), label = LabelRect(i);
            if (PtInRect(&icon, p)) *flags = LVHT_ONITEMICON;
            else if (PtInRect(&label, p)) *flags = LVHT_ONITEMLABEL;
            else continue;
            return int(i);
        }
        return -1;
    }
    if (p.y < HeaderHeight()) return -1;
    // For example, p.y 54, header 20, rows of 17 and top_ 5 give 5 + 34 / 17 = 7.
    const std::intptr_t index = top_ + (p.y - HeaderHeight()) / RowHeight();
    if (!Valid(index)) return -1;
    // Tries at least column 0, so a list without columns still reports column 0. If spans overlap,
    // the last matching column wins.
    for (int c = 0; c < std::max(1, ColumnCount()); ++c) {
        const RECT r = ColumnRect(c);
        if (p.x >= r.left && p.x < r.right) *column = c;
    }
    const RECT check = CheckRect(std::size_t(index));
    if (Checkboxes() && p.x >= check.left && p.x < check.right) {
        *flags = LVHT_ONITEMSTATEICON;
    } else {
        const RECT row = RowRect(std::size_t(index));
        const RECT label = SubItemRect(std::size_t(index), 0, LVIR_LABEL);
        // With full-row select anything left of the row's right edge counts. Otherwise only column
        // 0's label area does, so clicks on other sub-items return -1 with LVHT_NOWHERE, though
        // column is already set.
        const bool onLabel = (exStyle_ & LVS_EX_FULLROWSELECT) ? p.x < row.right : (p.x >= label.left && p.x < label.right);
        if (!onLabel) return -1;
        *flags = LVHT_ONITEMLABEL;
    }
    return int(index);
}

// HDM_LAYOUT places the header along the client top. It is then moved left by scrollX_ and widened
// by the same amount, so its right edge stays at the client's right while its items scroll with
// the rows. It is shown only in the report view without LVS_NOCOLUMNHEADER.
void ListView::LayoutHeader() {
    RECT area = ClientRect(window_);
    WINDOWPOS pos;
    HDLAYOUT layout{&area, &pos};
    SendMessage(header_, HDM_LAYOUT, 0, LPARAM(&layout));
    const bool shown = Report() && !(Style(window_) & LVS_NOCOLUMNHEADER);
    SetWindowPos(header_, 0, pos.x - scrollX_, pos.y, pos.cx + scrollX_, pos.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

// Fills the item index, the states and, for a valid index, the item's lParam, then returns the
// parent's answer. For LVN_ITEMCHANGING, a non-zero answer means refusal.
LRESULT ListView::NotifyItem(UINT code, std::intptr_t index, UINT newState, UINT oldState, UINT changed) {
    NMLISTVIEW info;
    info.iItem = int(index);
    info.uNewState = newState;
    info.uOldState = oldState;
    info.uChanged = changed;
    if (Valid(index)) info.lParam = rows_[std::size_t(index)].data;
    return NotifyParent(window_, info.hdr, code);
}

// Changes the state bits in `mask`; the parent hears LVN_ITEMCHANGING
// (and may refuse) and LVN_ITEMCHANGED. Answers whether it changed.
bool ListView::SetState(std::size_t index, UINT state, UINT mask) {
    // wanted keeps the bits outside mask and takes the rest from state. For example, state
    // LVIS_FOCUSED | LVIS_SELECTED with mask LVIS_SELECTED and new state 0 leaves just
    // LVIS_FOCUSED.
    Row& row = rows_[index];
    const UINT wanted = (row.state & ~mask) | (state & mask);
    // An unchanged state sends no notification and reports false, so callers can apply masks to
    // every row cheaply.
    if (wanted == row.state) return false;
    const UINT old = row.state;
    if (NotifyItem(LVN_ITEMCHANGING, std::intptr_t(index), wanted, old, LVIF_STATE)) return false;
    // Only one item keeps the focus. Each other focused item is cleared through SetState itself,
    // so each sends its own changing and changed notifications before this item's.
    if ((wanted & LVIS_FOCUSED) && !(old & LVIS_FOCUSED))
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (i != index && (rows_[i].state & LVIS_FOCUSED)) SetState(i, 0, LVIS_FOCUSED);
    // Under LVS_SINGLESEL, selecting this item first deselects the others the same way.
    if ((wanted & LVIS_SELECTED) && !(old & LVIS_SELECTED) && (Style(window_) & LVS_SINGLESEL))
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (i != index && (rows_[i].state & LVIS_SELECTED)) SetState(i, 0, LVIS_SELECTED);
    // The state is written only after the other items are cleared, so their LVN_ITEMCHANGED
    // notifications come before this item's.
    rows_[index].state = wanted;
    Redraw();
    NotifyItem(LVN_ITEMCHANGED, std::intptr_t(index), wanted, old, LVIF_STATE);
    return true;
}

// Deselects every item but index, leaving focus alone. Passing -1 deselects all items.
void ListView::SelectOnly(std::intptr_t index) {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (std::intptr_t(i) != index && (rows_[i].state & LVIS_SELECTED)) SetState(i, 0, LVIS_SELECTED);
}

// Ctrl toggles this item's selection, focuses it and moves the anchor there. Shift with a valid
// anchor selects the inclusive range from the anchor to index, deselects the rest and leaves the
// anchor in place: anchor 3 and index 6 select 3 to 6. Otherwise index becomes the single
// selection and the new anchor. LVS_SINGLESEL always takes the last branch.
void ListView::FocusAndSelect(std::intptr_t index, bool extend, bool toggle) {
    if (!Valid(index)) return;
    const bool single = (Style(window_) & LVS_SINGLESEL) != 0;
    if (toggle && !single) {
        const UINT selected = rows_[std::size_t(index)].state & LVIS_SELECTED;
        // XOR with LVIS_SELECTED flips the selection bit, and the focus bit is set in the same
        // call.
        SetState(std::size_t(index), LVIS_FOCUSED | (selected ^ LVIS_SELECTED), LVIS_FOCUSED | LVIS_SELECTED);
        mark_ = index;
    } else if (extend && !single && Valid(mark_)) {
        const auto [from, to] = std::minmax(mark_, index);
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const bool inside = std::intptr_t(i) >= from && std::intptr_t(i) <= to;
            SetState(i, inside ? LVIS_SELECTED : 0, LVIS_SELECTED);
        }
        SetState(std::size_t(index), LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
        SelectOnly(index);
        SetState(std::size_t(index), LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
        mark_ = index;
    }
    // Scrolls the item into view last, after all state changes.
    EnsureVisible(index);
}

// The arrow keys step through the cells as they stand: by one along a
// row (icon views) or a column (list view), by a line across.
std::intptr_t ListView::ArrowTarget(std::intptr_t focus, WPARAM key) const {
    // A step across lines moves by a whole line of cells. For example, in an icon view with 4
    // cells per row, Down from item 5 goes to 9 and Right goes to 6. In the list view, Right jumps
    // a whole column.
    const bool across = View() == LVS_LIST ? (key == VK_LEFT || key == VK_RIGHT) : (key == VK_UP || key == VK_DOWN);
    const std::intptr_t step = Report() ? 1 : across ? CellsPerLine() : 1;
    const bool back = key == VK_UP || key == VK_LEFT;
    // In the report view Left and Right do not move the focus. A target outside the items also
    // keeps the focus where it is.
    if (Report() && (key == VK_LEFT || key == VK_RIGHT)) return focus;
    const std::intptr_t to = back ? focus - step : focus + step;
    return Valid(to) ? to : focus;
}

// The list view scrolls only sideways and the icon views only up and down, each by the least
// amount that brings the cell in. The report view moves top_ just enough: with top_ 0, 10 visible
// rows and index 12, top_ becomes 3.
void ListView::EnsureVisible(std::intptr_t index) {
    if (!Valid(index)) return;
    if (!Report()) {
        const RECT client = ClientRect(window_), cell = CellRect(std::size_t(index));
        if (View() == LVS_LIST) {
            // A cell cut off at the near edge is brought flush to it. One past the far edge is
            // shifted by its overflow, but never past its near edge: a cell at 180 to 266 in a 200
            // px client shifts by 66. A cell already at the edge that is wider than the client is
            // not moved.
            if (cell.left < 0) origin_.x += cell.left;
            else if (cell.right > client.right && cell.left > 0) origin_.x += std::min(cell.left, cell.right - client.right);
        } else {
            if (cell.top < 0) origin_.y += cell.top;
            else if (cell.bottom > client.bottom && cell.top > 0) origin_.y += std::min(cell.top, cell.bottom - client.bottom);
        }
        Redraw();
        return;
    }
    if (index < top_) top_ = index;
    else if (index >= top_ + VisibleRows()) top_ = index - VisibleRows() + 1;
    Redraw();
}

// The rightmost column edge plus scrollX_ undoes the scroll shift, giving the unscrolled total
// width, or 0 with no columns.
int ListView::ColumnsWidth() const {
    int right = 0;
    for (int c = 0; c < ColumnCount(); ++c) right = std::max<int>(right, ColumnRect(c).right);
    return ColumnCount() ? right + scrollX_ : 0;
}

// Rounds the number of lines up and multiplies by the cell size across the lines. For example, 12
// items with 5 per line give 3 lines.
int ListView::CellsExtent() const {
    const SIZE cell = CellSize();
    const int perLine = CellsPerLine(cell);
    const int lines = (int(rows_.size()) + perLine - 1) / perLine;
    return lines * (View() == LVS_LIST ? cell.cx : cell.cy);
}

// The report view clamps top_ to [0, LastTop] and scrollX_ to [0, LastScrollX]. The other views
// clamp only their one origin_ axis to [0, extent minus client size].
void ListView::ClampScroll() {
    const RECT client = ClientRect(window_);
    if (Report()) {
        top_ = std::clamp<std::intptr_t>(top_, 0, LastTop());
        scrollX_ = std::clamp(scrollX_, 0, LastScrollX());
        return;
    }
    LONG& at = View() == LVS_LIST ? origin_.x : origin_.y;
    at = std::clamp<LONG>(at, 0, std::max<LONG>(0, CellsExtent() - (View() == LVS_LIST ? client.right : client.bottom)));
}

// The report view keeps a row-based vertical bar (item count, visible rows, top_) and a
// pixel-based horizontal one. The list view keeps only the horizontal bar, and the icon views only
// the vertical one; the unused bar is passed zeros.
void ListView::UpdateScrollBars() {
    // LVS_NOSCROLL leaves both bars untouched. The guard stops nested calls made while the bars
    // are being updated.
    if (updatingBars_ || (Style(window_) & LVS_NOSCROLL)) return;
    updatingBars_ = true;
    // A bar that comes or goes narrows or widens the room of the other:
    // a second pass settles both.
    for (int pass = 0; pass < 2; ++pass) {
        // The client rectangle is re-read on each pass because the first pass may have added or
        // removed a bar.
        const RECT client = ClientRect(window_);
        if (Report()) {
            vertical_.Keep(window_, int(rows_.size()), VisibleRows(), int(top_));
            horizontal_.Keep(window_, ColumnsWidth(), client.right, scrollX_);
        } else if (View() == LVS_LIST) {
            vertical_.Keep(window_, 0, 0, 0);
            horizontal_.Keep(window_, CellsExtent(), client.right, origin_.x);
        } else {
            vertical_.Keep(window_, CellsExtent(), client.bottom, origin_.y);
            horizontal_.Keep(window_, 0, 0, 0);
        }
    }
    updatingBars_ = false;
}

// A request of the window's own bar: by rows (report view), a cell's size
// (other views) or a few pixels (the report view's columns).
void ListView::Scroll(int bar, WPARAM request) {
    const bool vertical = bar == SB_VERT;
    // The report view's line step is 1 row vertically and 8 px horizontally. The other views step
    // by one cell.
    const SIZE cell = Report() ? SIZE{8, 1} : CellSize();
    const int line = vertical ? cell.cy : cell.cx;
    OwnScrollBar& own = vertical ? vertical_ : horizontal_;
    if (Report() && vertical) top_ = own.Requested(window_, request, line, int(top_));
    else if (Report()) scrollX_ = own.Requested(window_, request, line, scrollX_);
    else if (vertical) origin_.y = own.Requested(window_, request, line, origin_.y);
    else origin_.x = own.Requested(window_, request, line, origin_.x);
    ClampScroll();
    LayoutHeader();
    Redraw();
}

// Only sub-item 0 may be inserted and negative indices fail. An index past the end appends: 3
// items and iItem 10 give index 3. Returns the index actually used.
LRESULT ListView::InsertItem(const LVITEMA& item) {
    if (item.iSubItem != 0 || item.iItem < 0) return -1;
    const std::size_t index = std::min<std::size_t>(std::size_t(item.iItem), rows_.size());
    Row row;
    row.texts.resize(1);
    if ((item.mask & LVIF_TEXT) && item.pszText) row.texts[0] = item.pszText;
    if (item.mask & LVIF_PARAM) row.data = item.lParam;
    if (item.mask & LVIF_IMAGE) row.image = item.iImage;
    if (item.mask & LVIF_STATE) row.state = item.state & item.stateMask;
    // With check boxes on, an item inserted without a state image gets the unchecked one, so it
    // always draws and toggles as a check box.
    if (Checkboxes() && !(row.state & LVIS_STATEIMAGEMASK)) row.state |= uncheckedImage;
    rows_.insert(rows_.begin() + std::ptrdiff_t(index), std::move(row));
    // A mark at or after the insertion point moves down so it stays on the same item.
    if (mark_ >= std::intptr_t(index)) ++mark_;
    Redraw();
    NotifyItem(LVN_INSERTITEM, std::intptr_t(index));
    return LRESULT(index);
}

// Text may be set on any non-negative sub-item, growing texts as needed, and a null pszText leaves
// the text alone. The other fields apply only to sub-item 0. The state goes through SetState, so
// the parent may refuse it, yet the call still returns true.
bool ListView::SetItem(const LVITEMA& item) {
    if (!Valid(item.iItem) || item.iSubItem < 0) return false;
    Row& row = rows_[std::size_t(item.iItem)];
    if ((item.mask & LVIF_TEXT) && item.pszText) {
        if (row.texts.size() <= std::size_t(item.iSubItem)) row.texts.resize(std::size_t(item.iSubItem) + 1);
        row.texts[std::size_t(item.iSubItem)] = item.pszText;
    }
    if (item.iSubItem == 0) {
        if (item.mask & LVIF_PARAM) row.data = item.lParam;
        if (item.mask & LVIF_IMAGE) row.image = item.iImage;
        if (item.mask & LVIF_INDENT) row.indent = item.iIndent;
        if (item.mask & LVIF_STATE) SetState(std::size_t(item.iItem), item.state, item.stateMask);
    }
    Redraw();
    return true;
}

// The caller must have checked iItem; the LVM_ handlers do so. A negative sub-item reads as 0 and
// one beyond the stored texts reads as empty. state is masked by stateMask.
void ListView::GetItem(LVITEMA& item) const {
    const Row& row = rows_[std::size_t(item.iItem)];
    if (item.mask & LVIF_TEXT) {
        const std::size_t sub = std::size_t(std::max(0, item.iSubItem));
        CopyItemText(sub < row.texts.size() ? row.texts[sub] : AnsiString(), item.pszText, item.cchTextMax);
    }
    if (item.mask & LVIF_PARAM) item.lParam = row.data;
    if (item.mask & LVIF_IMAGE) item.iImage = row.image;
    if (item.mask & LVIF_INDENT) item.iIndent = row.indent;
    if (item.mask & LVIF_STATE) item.state = row.state & item.stateMask;
}

// Maps the column onto a header item, 50 px wide and left-aligned by default. Its lParam records
// the sub-item whose texts the column shows, defaulting to the insertion position. Returns the
// header's answer, the new index or -1.
LRESULT ListView::InsertColumn(std::intptr_t index, const LVCOLUMNA& column) {
    if (index < 0) return -1;
    index = std::min<std::intptr_t>(index, ColumnCount());
    HDITEMA item;
    item.mask = HDI_FORMAT | HDI_WIDTH | HDI_LPARAM;
    item.fmt = HDF_STRING | ((column.mask & LVCF_FMT) ? (column.fmt & LVCFMT_JUSTIFYMASK) : HDF_LEFT);
    item.cxy = (column.mask & LVCF_WIDTH) ? column.cx : 50;
    item.lParam = (column.mask & LVCF_SUBITEM) ? column.iSubItem : index;
    if ((column.mask & LVCF_TEXT) && column.pszText) {
        item.mask |= HDI_TEXT;
        item.pszText = column.pszText;
    }
    const LRESULT result = SendMessage(header_, HDM_INSERTITEMA, WPARAM(index), LPARAM(&item));
    Redraw();
    return result;
}

// Reads the header item back. The text goes straight into the caller's buffer when LVCF_TEXT is
// set, and the sub-item comes from the item's lParam.
bool ListView::ColumnRecord(int index, LVCOLUMNA& column) const {
    HDITEMA item;
    item.mask = HDI_FORMAT | HDI_WIDTH | HDI_LPARAM | HDI_ORDER | ((column.mask & LVCF_TEXT) ? HDI_TEXT : 0);
    item.pszText = column.pszText;
    item.cchTextMax = column.cchTextMax;
    if (!SendMessage(header_, HDM_GETITEMA, WPARAM(index), LPARAM(&item))) return false;
    if (column.mask & LVCF_FMT) column.fmt = item.fmt & HDF_JUSTIFYMASK;
    if (column.mask & LVCF_WIDTH) column.cx = item.cxy;
    if (column.mask & LVCF_SUBITEM) column.iSubItem = int(item.lParam);
    if (column.mask & LVCF_ORDER) column.iOrder = item.iOrder;
    return true;
}

bool ListView::SetColumn(int index, const LVCOLUMNA& column) {
    HDITEMA item;
    item.fmt = HDF_STRING | (column.fmt & LVCFMT_JUSTIFYMASK);
    item.cxy = column.cx;
    item.lParam = column.iSubItem;
    item.pszText = column.pszText;
    if (column.mask & LVCF_FMT) item.mask |= HDI_FORMAT;
    if (column.mask & LVCF_WIDTH) item.mask |= HDI_WIDTH;
    if (column.mask & LVCF_SUBITEM) item.mask |= HDI_LPARAM;
    if ((column.mask & LVCF_TEXT) && column.pszText) item.mask |= HDI_TEXT;
    const bool done = SendMessage(header_, HDM_SETITEMA, WPARAM(index), LPARAM(&item)) != FALSE;
    Redraw();
    return done;
}

// The width that shows every text of the column (and its heading).
int ListView::AutoWidth(int column, bool useHeader) const {
    const MeasuringDC measuring(font_.ForDrawing());
    const HDC dc = measuring.dc();
    int width = 0;
    for (const Row& row : rows_)
        if (std::size_t(column) < row.texts.size()) width = std::max(width, TextWidth(dc, row.texts[std::size_t(column)]));
    width += 12 + ((column == 0 && Checkboxes()) ? checkSize + 4 : 0);
    if (useHeader) {
        char text[256] = {};
        HDITEMA item;
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessage(header_, HDM_GETITEMA, WPARAM(column), LPARAM(&item));
        width = std::max(width, TextWidth(dc, text) + 12);
    }
    return width;
}

// Draws each column's label area (column 0 starts after the check box) with the text of the
// sub-item named by the header's lParam. The text is inset 4 px, aligned by the header format and
// ended with an ellipsis. The check box and focus rectangle are drawn over the cells afterwards.
void ListView::DrawRow(HDC dc, std::size_t index) {
    const Row& row = rows_[index];
    // Selection shows only while the window has focus, unless LVS_SHOWSELALWAYS is set.
    const bool selected = (row.state & LVIS_SELECTED) && (focused_ || (Style(window_) & LVS_SHOWSELALWAYS));
    const bool fullRow = (exStyle_ & LVS_EX_FULLROWSELECT) != 0;
    const COLORREF normalText = text_ != CLR_INVALID ? text_ : GetSysColor(COLOR_WINDOWTEXT);
    const int columns = std::max(1, ColumnCount());
    for (int c = 0; c < columns; ++c) {
        RECT cell = SubItemRect(index, c, LVIR_LABEL);
        HDITEMA item;
        item.mask = HDI_FORMAT | HDI_LPARAM;
        SendMessage(header_, HDM_GETITEMA, WPARAM(c), LPARAM(&item));
        // With no columns, the single pass draws sub-item 0 across the full width.
        const std::size_t sub = ColumnCount() ? std::size_t(item.lParam) : 0;
        // Only column 0 is highlighted unless full-row select is on.
        const bool highlighted = selected && (fullRow || c == 0);
        if (highlighted) FillRect(dc, &cell, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, !Enabled(window_) ? GetSysColor(COLOR_GRAYTEXT)
                         : highlighted     ? GetSysColor(COLOR_HIGHLIGHTTEXT) : normalText);
        RECT text = cell;
        InflateRect(&text, -4, 0);
        const UINT align = (item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
                           : (item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                                        : DT_LEFT;
        const AnsiString& caption = sub < row.texts.size() ? row.texts[sub] : AnsiString();
        DrawText(dc, caption.c_str(), int(caption.size()), &text,
                 align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if (Checkboxes()) {
        RECT check = CheckRect(index);
        // Only state image 2 draws checked; any other index draws unchecked.
        const bool checked = (row.state & LVIS_STATEIMAGEMASK) == checkedImage;
        DrawFrameControl(dc, &check, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (checked ? DFCS_CHECKED : 0));
    }
    if (focused_ && (row.state & LVIS_FOCUSED)) {
        // The focus rectangle covers the whole row with full-row select, else column 0's label.
        RECT focus = fullRow ? RowRect(index) : SubItemRect(index, 0, LVIR_LABEL);
        DrawFocusRect(dc, &focus);
    }
}

// An item of the icon, small-icon and list views: a plain page for its
// icon (the image lists are the class library's) and the label,
// highlighted when selected.
void ListView::DrawCell(HDC dc, std::size_t index) {
    // The page is inset a sixth of the icon width on each side, with a ruled line every fifth of
    // its height: a 32 px icon gives an inset of 5 and lines every 6 px.
    const Row& row = rows_[index];
    const RECT icon = IconRect(index);
    const int inset = (icon.right - icon.left) / 6, lines = (icon.bottom - icon.top) / 5;
    RECT page{icon.left + inset, icon.top, icon.right - inset, icon.bottom};
    FillRect(dc, &page, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &page, GetSysColorBrush(Enabled(window_) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    // Stops before the bottom margin, so no line touches the frame.
    for (int y = page.top + lines; y < page.bottom - lines / 2 - 1; y += lines) {
        RECT line{page.left + 3, y, page.right - 3, y + 1};
        FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    }
    const bool selected = (row.state & LVIS_SELECTED) && (focused_ || (Style(window_) & LVS_SHOWSELALWAYS));
    RECT label = LabelRect(index);
    if (selected) FillRect(dc, &label, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, !Enabled(window_) ? GetSysColor(COLOR_GRAYTEXT)
                     : selected        ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                     : text_ != CLR_INVALID ? text_ : GetSysColor(COLOR_WINDOWTEXT));
    RECT text = label;
    InflateRect(&text, -2, 0);
    DrawText(dc, row.texts[0].c_str(), int(row.texts[0].size()), &text,
             (View() == LVS_ICON ? DT_CENTER : DT_LEFT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (focused_ && (row.state & LVIS_FOCUSED)) DrawFocusRect(dc, &label);
}

// Fills the background, using a brush made and deleted on each paint when a colour is set. Outside
// the report view it draws every cell that meets the client area. In the report view it draws rows
// from top_ until one starts below the client, then optional grid lines.
void ListView::Paint(HDC dc) {
    const RECT client = ClientRect(window_);
    const HBRUSH brush = background_ != CLR_INVALID ? CreateSolidBrush(background_) : 0;
    FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_WINDOW));
    if (brush) DeleteObject(brush);
    const HGDIOBJ oldFont = SelectObject(dc, font_.ForDrawing());
    SetBkMode(dc, TRANSPARENT);
    const int bottom = client.bottom;
    if (!Report()) {
        const SIZE size = CellSize();
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const RECT cell = CellRect(i, size);
            RECT shown;
            if (IntersectRect(&shown, &cell, &client)) DrawCell(dc, i);
        }
        SelectObject(dc, oldFont);
        return;
    }
    // Starts at top_, not 0, so rows scrolled off the top cost nothing.
    for (std::size_t i = std::size_t(std::max<std::intptr_t>(top_, 0)); i < rows_.size(); ++i) {
        if (RowRect(i).top >= bottom) break;
        DrawRow(dc, i);
    }
    if (exStyle_ & LVS_EX_GRIDLINES) {
        const HGDIOBJ oldPen = SelectObject(dc, CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE)));
        // Horizontal lines run at the bottom pixel of each row slot down the page, even below the
        // last item. Vertical lines run at each column's right edge.
        for (int y = HeaderHeight() + RowHeight() - 1; y < bottom; y += RowHeight()) {
            MoveToEx(dc, 0, y, nullptr);
            LineTo(dc, client.right, y);
        }
        for (int c = 0; c < ColumnCount(); ++c) {
            const int x = ColumnRect(c).right - 1;
            MoveToEx(dc, x, HeaderHeight(), nullptr);
            LineTo(dc, x, bottom);
        }
        // Putting the old pen back returns the one CreatePen made, which is then deleted.
        DeleteObject(SelectObject(dc, oldPen));
    }
    SelectObject(dc, oldFont);
}

LRESULT ListView::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // The header starts hidden (no WS_VISIBLE) until LayoutHeader decides. Returning -1 when
        // it cannot be made makes window creation fail.
        header_ = CreateWindowEx(0, "SysHeader32", "", WS_CHILD | HDS_BUTTONS | HDS_HORZ | HDS_FULLDRAG, 0, 0, 0, 0,
                                 window_, 0, 0, nullptr);
        if (!header_) return -1;
        LayoutHeader();
        return 0;
    // A size or style change can change the page, the view and the header's visibility, so the
    // scroll is clamped and the header re-laid out.
    case WM_SIZE:
    case WM_STYLECHANGED:
        if (!updatingBars_) ClampScroll();
        LayoutHeader();
        Redraw();
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        Scroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, wParam);
        return 0;
    // Forwarded to the header, then LayoutHeader re-measures and re-places it.
    case WM_SETFONT:
        SendMessage(header_, WM_SETFONT, wParam, lParam);
        LayoutHeader();
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ENABLE:
        Redraw();
        return 0;
    // Repaints because the selection highlight and focus rectangle depend on focused_, then tells
    // the parent.
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        focused_ = message == WM_SETFOCUS;
        Redraw();
        NMHDR header;
        NotifyParent(window_, header, focused_ ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    }
    // Only the header's notifications are handled; any other WM_NOTIFY goes to DefWindowProc. A
    // heading click becomes LVN_COLUMNCLICK with iSubItem set to the header position, unless
    // LVS_NOSORTHEADER is set. A header item change repaints the rows. Every header notification
    // is then passed to this window's parent, and its answer is returned.
    case WM_NOTIFY: {
        const auto* info = reinterpret_cast<const NMHEADERA*>(lParam);
        if (!info || info->hdr.hwndFrom != header_) break;
        if (info->hdr.code == HDN_ITEMCLICK && !(Style(window_) & LVS_NOSORTHEADER)) {
            NMLISTVIEW click;
            click.iItem = -1;
            click.iSubItem = info->iItem;
            NotifyParent(window_, click.hdr, LVN_COLUMNCLICK);
        }
        if (info->hdr.code == HDN_ITEMCHANGED) Redraw();
        // The list view's parent hears the header too.
        return SendMessage(GetParent(window_), WM_NOTIFY, wParam, lParam);
    }
    // Takes focus first. A left click or double click on a check box flips it between states 1 and
    // 2. A click on an item focuses and selects it, with Shift and Ctrl as in FocusAndSelect. A
    // plain click on empty space clears the selection but keeps the focus. Then the matching NM_
    // notification is sent.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
        SetFocus(window_);
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        UINT flags = 0;
        int column = 0;
        const int index = HitTest(p, &flags, &column);
        if (flags == LVHT_ONITEMSTATEICON && message != WM_RBUTTONDOWN) {
            const UINT image = rows_[std::size_t(index)].state & LVIS_STATEIMAGEMASK;
            SetState(std::size_t(index), image == checkedImage ? uncheckedImage : checkedImage, LVIS_STATEIMAGEMASK);
        } else if (index >= 0) {
            FocusAndSelect(index, (wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0);
        } else if (!(wParam & (MK_SHIFT | MK_CONTROL))) {
            SelectOnly(-1);
        }
        NMHDR header;
        NotifyParent(window_, header,
                     message == WM_RBUTTONDOWN ? NM_RCLICK : message == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_CLICK);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        // The division truncates, so each whole WHEEL_DELTA is one step and a smaller delta
        // scrolls nothing. In the report view each step is 3 rows: a delta of 240 moves top_ up 6
        // rows.
        const int steps = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        if (!Report()) {
            // A line of cells per step, up to the last line.
            const SIZE cell = CellSize();
            if (View() == LVS_LIST) origin_.x -= steps * cell.cx;
            else origin_.y -= steps * cell.cy;
            ClampScroll();
            Redraw();
            return 0;
        }
        top_ = std::clamp<std::intptr_t>(top_ - steps * 3, 0, LastTop());
        Redraw();
        return 0;
    }
    case WM_KEYDOWN: {
        NMHDR header;
        // The parent hears LVN_KEYDOWN before any key handling. The loop keeps the last focused
        // item as focus.
        NotifyParent(window_, header, LVN_KEYDOWN);
        std::intptr_t focus = -1;
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].state & LVIS_FOCUSED) focus = std::intptr_t(i);
        const std::intptr_t last = std::intptr_t(rows_.size()) - 1;
        std::intptr_t to = focus;
        switch (wParam) {
        case VK_UP:
        case VK_DOWN:
        case VK_LEFT:
        case VK_RIGHT:
            // With no focused item, any arrow goes to item 0. An arrow that cannot move returns
            // without touching the selection.
            if (!Valid(focus)) to = 0;
            else if ((to = ArrowTarget(focus, wParam)) == focus) return 0;
            break;
        case VK_PRIOR: to = focus - VisibleRows(); break;
        case VK_NEXT: to = focus + VisibleRows(); break;
        case VK_HOME: to = 0; break;
        case VK_END: to = last; break;
        case VK_SPACE:
            if (Checkboxes() && Valid(focus)) {
                const UINT image = rows_[std::size_t(focus)].state & LVIS_STATEIMAGEMASK;
                SetState(std::size_t(focus), image == checkedImage ? uncheckedImage : checkedImage,
                         LVIS_STATEIMAGEMASK);
            }
            return 0;
        default: return 0;
        }
        // Page keys move by VisibleRows. The target is clamped into [0, last], and Shift extends
        // from the anchor. An empty list does nothing.
        if (last >= 0) FocusAndSelect(std::clamp<std::intptr_t>(to, 0, last), ShiftDown(), false);
        return 0;
    }
    case LVM_GETHEADER:
        return LRESULT(header_);
    case LVM_GETITEMCOUNT:
        return LRESULT(rows_.size());
    case LVM_INSERTITEMA:
        return lParam ? InsertItem(*reinterpret_cast<const LVITEMA*>(lParam)) : -1;
    case LVM_SETITEMA:
        // A null pointer or a failed SetItem gives 0; success gives 1.
        return lParam && SetItem(*reinterpret_cast<const LVITEMA*>(lParam));
    case LVM_GETITEMA: {
        auto* item = reinterpret_cast<LVITEMA*>(lParam);
        if (!item || !Valid(item->iItem)) return FALSE;
        GetItem(*item);
        return TRUE;
    }
    // The item comes from wParam and only the text is applied, so the struct's iSubItem picks
    // which column's text changes.
    case LVM_SETITEMTEXTA: {
        auto* item = reinterpret_cast<LVITEMA*>(lParam);
        if (!item) return FALSE;
        LVITEMA copy = *item;
        copy.iItem = int(wParam);
        copy.mask = LVIF_TEXT;
        return SetItem(copy);
    }
    // Returns the length of what ended up in the caller's buffer.
    case LVM_GETITEMTEXTA: {
        auto* item = reinterpret_cast<LVITEMA*>(lParam);
        if (!item || !Valid(std::intptr_t(wParam))) return 0;
        LVITEMA copy = *item;
        copy.iItem = int(wParam);
        copy.mask = LVIF_TEXT;
        GetItem(copy);
        return LRESULT(copy.pszText ? std::char_traits<char>::length(copy.pszText) : 0);
    }
    case LVM_DELETEITEM: {
        const auto index = std::intptr_t(wParam);
        if (!Valid(index)) return FALSE;
        // The parent is told before the erase, so NotifyItem can still pass the item's lParam.
        NotifyItem(LVN_DELETEITEM, index);
        rows_.erase(rows_.begin() + index);
        if (mark_ == index) mark_ = -1;
        else if (mark_ > index) --mark_;
        // top_ is kept at most the last row's index. The full page clamp is not applied here.
        top_ = std::min<std::intptr_t>(top_, std::max<std::intptr_t>(0, std::intptr_t(rows_.size()) - 1));
        Redraw();
        return TRUE;
    }
    case LVM_DELETEALLITEMS:
        // A parent answering TRUE needs no LVN_DELETEITEM per item.
        if (!NotifyItem(LVN_DELETEALLITEMS, -1))
            for (std::size_t i = 0; i < rows_.size(); ++i) NotifyItem(LVN_DELETEITEM, std::intptr_t(i));
        rows_.clear();
        top_ = 0;
        mark_ = -1;
        Redraw();
        return TRUE;
    case LVM_SETITEMSTATE: {
        const auto* item = reinterpret_cast<const LVITEMA*>(lParam);
        if (!item) return FALSE;
        // wParam -1 applies the state to every item, each through SetState with its own
        // notifications.
        if (std::intptr_t(wParam) == -1) {
            for (std::size_t i = 0; i < rows_.size(); ++i) SetState(i, item->state, item->stateMask);
            return TRUE;
        }
        if (!Valid(std::intptr_t(wParam))) return FALSE;
        SetState(wParam, item->state, item->stateMask);
        return TRUE;
    }
    case LVM_GETITEMSTATE:
        return Valid(std::intptr_t(wParam)) ? LRESULT(rows_[wParam].state & UINT(lParam)) : 0;
    case LVM_GETNEXTITEM: {
        // Searching starts after wParam, so -1 starts at item 0. Only LVNI_SELECTED and
        // LVNI_FOCUSED are honoured; with neither, the next item matches.
        const UINT flags = LOWORD(lParam);
        for (std::size_t i = std::size_t(std::intptr_t(wParam) + 1); i < rows_.size(); ++i) {
            const UINT wanted = (flags & LVNI_SELECTED ? LVIS_SELECTED : 0) | (flags & LVNI_FOCUSED ? LVIS_FOCUSED : 0);
            if ((rows_[i].state & wanted) == wanted) return LRESULT(i);
        }
        return -1;
    }
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return (r.state & LVIS_SELECTED) != 0; });
    case LVM_GETSELECTIONMARK:
        return mark_;
    // Returns the previous mark. The new one is stored unchecked.
    case LVM_SETSELECTIONMARK: {
        const std::intptr_t previous = mark_;
        mark_ = std::intptr_t(lParam);
        return previous;
    }
    case LVM_INSERTCOLUMNA:
        return lParam ? InsertColumn(std::intptr_t(wParam), *reinterpret_cast<const LVCOLUMNA*>(lParam)) : -1;
    case LVM_SETCOLUMNA:
        return lParam && SetColumn(int(wParam), *reinterpret_cast<const LVCOLUMNA*>(lParam));
    case LVM_GETCOLUMNA:
        return lParam && ColumnRecord(int(wParam), *reinterpret_cast<LVCOLUMNA*>(lParam));
    // Only the header item goes; the rows' texts for that sub-item are kept.
    case LVM_DELETECOLUMN: {
        const LRESULT done = SendMessage(header_, HDM_DELETEITEM, wParam, 0);
        Redraw();
        return done;
    }
    case LVM_GETCOLUMNWIDTH: {
        LVCOLUMNA column;
        column.mask = LVCF_WIDTH;
        return ColumnRecord(int(wParam), column) ? column.cx : 0;
    }
    case LVM_SETCOLUMNWIDTH: {
        LVCOLUMNA column;
        column.mask = LVCF_WIDTH;
        const int width = GET_X_LPARAM(lParam);
        // The LVSCW_ values ask AutoWidth for a size, without or with the heading. Any other value
        // is a width in pixels.
        column.cx = width == LVSCW_AUTOSIZE ? AutoWidth(int(wParam), false)
                    : width == LVSCW_AUTOSIZE_USEHEADER ? AutoWidth(int(wParam), true) : width;
        return SetColumn(int(wParam), column);
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD previous = exStyle_;
        // wParam 0 means every bit may change. Returns the previous extended style.
        const DWORD mask = wParam ? DWORD(wParam) : 0xFFFFFFFF;
        exStyle_ = (exStyle_ & ~mask) | (DWORD(lParam) & mask);
        // Turning check boxes on gives every item lacking a state image the unchecked one.
        if ((exStyle_ & LVS_EX_CHECKBOXES) && !(previous & LVS_EX_CHECKBOXES))
            for (Row& row : rows_)
                if (!(row.state & LVIS_STATEIMAGEMASK)) row.state |= uncheckedImage;
        Redraw();
        return previous;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return exStyle_;
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r || !Valid(std::intptr_t(wParam))) return FALSE;
        // On entry r->left carries the LVIR_ code and, for sub-items, r->top carries the column's
        // header position; both are read before *r is overwritten.
        const int column = message == LVM_GETSUBITEMRECT ? r->top : 0;
        *r = SubItemRect(wParam, column, r->left);
        return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!info) return -1;
        int column = 0;
        // flags and iSubItem are written directly into the caller's struct. The item index, or -1,
        // is also the result.
        info->iItem = HitTest(info->pt, &info->flags, &column);
        if (message == LVM_SUBITEMHITTEST) info->iSubItem = column;
        return info->iItem;
    }
    case LVM_ENSUREVISIBLE:
        EnsureVisible(std::intptr_t(wParam));
        return TRUE;
    case LVM_GETTOPINDEX:
        // Only the report view moves top_, so elsewhere this stays at its last report value.
        return top_;
    case LVM_GETCOUNTPERPAGE:
        return VisibleRows();
    case LVM_SCROLL:
        // wParam is a pixel shift across. lParam is a pixel shift down that is turned into whole
        // rows: 40 px with rows of 17 moves 2 rows, and top_ stays within the item indices.
        scrollX_ = std::max(0, scrollX_ + int(std::intptr_t(wParam)));
        top_ = std::clamp<std::intptr_t>(top_ + lParam / RowHeight(), 0,
                                         std::max<std::intptr_t>(0, std::intptr_t(rows_.size()) - 1));
        LayoutHeader();
        Redraw();
        return TRUE;
    case LVM_REDRAWITEMS:
    case LVM_UPDATE:
        Redraw();
        return TRUE;
    case LVM_SETBKCOLOR: background_ = COLORREF(lParam); Redraw(); return TRUE;
    case LVM_GETBKCOLOR: return background_ != CLR_INVALID ? background_ : GetSysColor(COLOR_WINDOW);
    case LVM_SETTEXTCOLOR: text_ = COLORREF(lParam); Redraw(); return TRUE;
    case LVM_GETTEXTCOLOR: return text_ != CLR_INVALID ? text_ : GetSysColor(COLOR_WINDOWTEXT);
    case LVM_SETTEXTBKCOLOR: textBackground_ = COLORREF(lParam); Redraw(); return TRUE;
    case LVM_GETTEXTBKCOLOR: return textBackground_ != CLR_INVALID ? textBackground_ : GetSysColor(COLOR_WINDOW);
    case LVM_SETIMAGELIST: {
        // Only indices 0 to 2 are accepted. The previous handle is returned and nothing is
        // destroyed.
        if (wParam > 2) return 0;
        const HANDLE previous = imageLists_[wParam];
        imageLists_[wParam] = HANDLE(lParam);
        return LRESULT(previous);
    }
    case LVM_GETIMAGELIST:
        return wParam <= 2 ? LRESULT(imageLists_[wParam]) : 0;
    default:
        break;
    }
    return DefWindowProc(window_, message, wParam, lParam);
}

}  // namespace

// CS_DBLCLKS makes the system send WM_LBUTTONDBLCLK, which Handle turns into NM_DBLCLK.
void RegisterListViewClass() {
    RegisterControlClass("SysListView32", &ControlProcedure<ListView>, CS_DBLCLKS, 0);
}

}  // namespace ctl
