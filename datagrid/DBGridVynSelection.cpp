// The grid's selection: which cells each kind holds, how it is extended and
// cleared, and the part of the screen a change repaints.
#include "datagrid/DBGridVynSelection.h"

#include <algorithm>

#include "datagrid/DBGridVyn.h"
#include "datagrid/DBGridVynDataLink.h"
#include "platform/data/dataset.h"
#include "platform/gdi/windef.h"
#include "platform/win/winpaint.h"

// ---- Columns --------------------------------------------------------------------------------------

void TDBGridVynSelectionCols::InsertOrdered(TColumnVyn* column) {
    // Rebuilds the list so it stays sorted by column Index: the new column goes before the first
    // listed one with a greater Index, or at the end if there is none. For example, listed indices
    // 1, 4, 7 and a new 5 give 1, 4, 5, 7.
    std::vector<TColumnVyn*> items;
    for (int i = 0; i < Count(); ++i) items.push_back(Items(i));
    const auto at = std::find_if(items.begin(), items.end(),
                                 [&](TColumnVyn* listed) { return listed->Index() > column->Index(); });
    items.insert(at, column);
    Clear();
    for (TColumnVyn* item : items) Add(item);
}

void TDBGridVynSelectionCols::RemoveAllColumns() {
    // Each listed column is repainted before the list is cleared, because afterwards nothing
    // records which screen columns need redrawing.
    for (int i = 0; i < Count(); ++i) grid_->InvalidateCol(grid_->DataToRawColumn(Items(i)->Index()));
    Clear();
    // Dropping the anchor makes the next ExtendTo start a new extension instead of continuing the
    // old one.
    shiftAnchor_ = nullptr;
}

void TDBGridVynSelectionCols::ResetUnlessColumns() {
    // Any other kind of selection (rows, rectangle, all) is cleared first; an existing column
    // selection is kept.
    if (grid_->Selection()->Kind() != gstColumns) grid_->Selection()->Reset();
}

void TDBGridVynSelectionCols::SettleKind() {
    // The kind follows the list, so an emptied list falls back to gstNon.
    grid_->Selection()->SetKind(Count() > 0 ? gstColumns : gstNon);
}

void TDBGridVynSelectionCols::ToggleColumn(TColumnVyn* column) {
    // Flips one column's membership and makes it both the anchor and the end of any later
    // shift-extension.
    ResetUnlessColumns();
    if (IndexOf(column) >= 0)
        Remove(column);
    else
        InsertOrdered(column);
    grid_->InvalidateCol(grid_->DataToRawColumn(column->Index()));
    shiftAnchor_ = shiftEnd_ = column;
    SettleKind();
    // Forgetting earlier extension steps keeps a later ExtendTo from undoing columns that this
    // toggle or an older extension changed.
    shiftAdded_.Clear();
}

void TDBGridVynSelectionCols::SelectColumn(TColumnVyn* column, bool keepOthers) {
    ResetUnlessColumns();
    if (!keepOthers) RemoveAllColumns();
    if (IndexOf(column) < 0) InsertOrdered(column);
    grid_->InvalidateCol(grid_->DataToRawColumn(column->Index()));
    shiftAnchor_ = shiftEnd_ = column;
    // The column was just ensured to be listed, so gstColumns can be set without checking Count.
    grid_->Selection()->SetKind(gstColumns);
    shiftAdded_.Clear();
}

void TDBGridVynSelectionCols::StepColumn(int index, bool adding) {
    TColumnVyn* column = grid_->Columns()->Items(index);
    // An extension copies the anchor's state: if the anchor is listed, stepped columns are added;
    // if not, they are removed.
    const bool selecting = IndexOf(shiftAnchor_) >= 0;
    const bool listed = IndexOf(column) >= 0;
    if (adding) {
        // Hidden columns are never added, and the anchor itself is never removed by stepping.
        if (selecting && !listed && column->Visible())
            InsertOrdered(column);
        else if (!selecting && listed && column != shiftAnchor_)
            Remove(column);
        else
            return;
        // Recording each changed column lets a later step back undo exactly these changes and
        // nothing else.
        shiftAdded_.Add(column);
    } else {
        // Undoing only touches columns this extension changed; anything else is left alone.
        if (shiftAdded_.IndexOf(column) < 0) return;
        if (selecting && listed && column != shiftAnchor_)
            Remove(column);
        else if (!selecting && !listed && column->Visible())
            InsertOrdered(column);
        else
            return;
        shiftAdded_.Remove(column);
    }
    // Repainting happens only when a column really changed, since every no-change path returns
    // above.
    grid_->InvalidateCol(grid_->DataToRawColumn(index));
}

void TDBGridVynSelectionCols::ExtendTo(TColumnVyn* column) {
    ResetUnlessColumns();
    // Without an anchor the column is simply added to the selection and becomes the anchor.
    if (!shiftAnchor_) {
        SelectColumn(column, true);
        shiftAnchor_ = column;
    } else {
        const int a = shiftAnchor_->Index();
        const int e = shiftEnd_ ? shiftEnd_->Index() : a;
        const int c = column->Index();
        // a, e and c are the anchor, current end and target indices. This branch moves the end
        // further away from the anchor. For example, a=2, e=4, c=6 steps 4, 5 and 6 as additions;
        // 4 is already listed, so it stays as it is.
        if (e == a || (e > a && c > e) || (e < a && c < e)) {
            const int step = c < e ? -1 : 1;
            for (int i = e; i != c + step; i += step) StepColumn(i, true);
        } else {
            // Walking back towards the anchor undoes this extension; past
            // the anchor it extends on the other side.
            const int step = c < e ? -1 : 1;
            // For example, with a=2 and e=6: c=3 undoes 6, 5 and 4 and keeps 3. c=0 crosses the
            // anchor, so it undoes 6 down to 3 and then adds 2, 1 and 0.
            const bool crosses = step < 0 ? c < a : c > a;
            const int undoEnd = crosses ? a : c;
            for (int i = e; i != undoEnd; i += step) StepColumn(i, false);
            if (crosses)
                for (int i = a; i != c + step; i += step) StepColumn(i, true);
        }
    }
    // The new end is what the next extension measures from, and the kind is settled again because
    // undoing steps may have emptied the list.
    shiftEnd_ = column;
    SettleKind();
}

void TDBGridVynSelectionCols::Resync() {
    // Only columns still present in the grid's column collection are kept. They are then sorted by
    // their current Index, because reordering columns can break the list's order.
    std::vector<TColumnVyn*> kept;
    TDBGridColumnsVyn* columns = grid_->Columns();
    for (int i = 0; i < Count(); ++i) {
        TColumnVyn* listed = Items(i);
        for (int j = 0; j < columns->Count(); ++j)
            if (columns->Items(j) == listed) kept.push_back(listed);
    }
    std::sort(kept.begin(), kept.end(), [](TColumnVyn* x, TColumnVyn* y) { return x->Index() < y->Index(); });
    Clear();
    for (TColumnVyn* column : kept) Add(column);
}

TGridRect TDBGridVynSelectionCols::ToGridRect() const {
    // The result spans from the lowest to the highest listed index and includes any unlisted
    // columns in between. For example, indices 1 and 5 give raw columns for 1 through 5, over all
    // rows.
    int low = -1;
    int high = -1;
    for (int i = 0; i < Count(); ++i) {
        const int index = Items(i)->Index();
        if (low < 0 || index < low) low = index;
        high = std::max(high, index);
    }
    return {grid_->DataToRawColumn(low), 0, grid_->DataToRawColumn(high), grid_->RowCount()};
}

// ---- Rectangle ------------------------------------------------------------------------------------

void TDBGridVynSelectionRect::ClearRect() {
    // Both corners become unset, and the whole grid is repainted because the old rectangle's
    // extent is not worked out here.
    anchor_ = {};
    end_ = {};
    grid_->Invalidate();
}

bool TDBGridVynSelectionRect::CornersStand() const {
    TDataSet* dataSet = grid_->DataLink()->DataSet();
    // An unset corner counts as standing; a set corner stands only while the dataset still accepts
    // its bookmark.
    const auto stands = [dataSet](const TDBCell& cell) { return !cell.IsSet() || dataSet->BookmarkValid(cell.Row); };
    return stands(anchor_) && stands(end_);
}

bool TDBGridVynSelectionRect::Usable() const {
    TDataSource* source = grid_->DataSource();
    // The rectangle needs a data source with a dataset and an active link, since rows are compared
    // by bookmark.
    return source && source->DataSet() && grid_->DataLink()->Active();
}

void TDBGridVynSelectionRect::RequireUsable(const char* message) const {
    if (!Usable()) RaiseInvalidGridOperation(message);
}

int TDBGridVynSelectionRect::Compare(const TBookmarkStr& a, const TBookmarkStr& b) const {
    // A negative result means a comes before b in dataset order.
    return grid_->DataLink()->DataSet()->CompareBookmarks(a, b);
}

TBookmarkStr TDBGridVynSelectionRect::TopBookmark() const {
    RequireUsable("Error in TDBGridVynSelectionRect.GetTopRow");
    // On equal bookmarks the anchor's row is returned.
    return Compare(anchor_.Row, end_.Row) <= 0 ? anchor_.Row : end_.Row;
}

TBookmarkStr TDBGridVynSelectionRect::BottomBookmark() const {
    RequireUsable("Error in TDBGridVynSelectionRect.GetBottomRow");
    return Compare(anchor_.Row, end_.Row) >= 0 ? anchor_.Row : end_.Row;
}

int TDBGridVynSelectionRect::LeftColumn() const {
    RequireUsable("Error in TDBGridVynSelectionRect.GetLeftCol");
    return std::min(anchor_.Col, end_.Col);
}

int TDBGridVynSelectionRect::RightColumn() const {
    RequireUsable("Error in TDBGridVynSelectionRect.GetRightCol");
    return std::max(anchor_.Col, end_.Col);
}

bool TDBGridVynSelectionRect::ContainsCell(int column, const TBookmarkStr& bookmark) const {
    RequireUsable("Error in function TDBGridVynSelectionRect.CellSelected");
    // A cell is inside when its bookmark lies between the top and bottom rows, inclusive, and its
    // column lies between the left and right columns, inclusive.
    if (Compare(bookmark, TopBookmark()) < 0 || Compare(bookmark, BottomBookmark()) > 0) return false;
    return column >= LeftColumn() && column <= RightColumn();
}

void TDBGridVynSelectionRect::ExtendTo(int column, const TBookmarkStr& bookmark, bool extend) {
    TDBGridVynSelection* selection = grid_->Selection();
    // Switching from another kind clears that selection first, which also repaints it.
    if (selection->Kind() != gstRectangle) selection->Reset();
    const TDBCell oldAnchor = anchor_;
    const TDBCell oldEnd = end_;
    // The anchor is kept only when extending an existing rectangle; otherwise both corners move to
    // the clicked cell.
    if (!anchor_.IsSet() || !extend) anchor_ = {column, bookmark};
    end_ = {column, bookmark};
    // A single cell is not a rectangle. If both corners meet, an existing rectangle kind drops
    // back to gstNon.
    if (anchor_.Col != end_.Col || Compare(anchor_.Row, end_.Row) != 0)
        selection->SetKind(gstRectangle);
    else if (selection->Kind() == gstRectangle)
        selection->SetKind(gstNon);
    if (!grid_->HandleAllocated()) return;
    const auto box = [this](const TDBCell& a, const TDBCell& b) -> RECT {
        // An unset corner gives an empty box, so a first click compares against nothing.
        if (!a.IsSet() || !b.IsSet()) return {0, 0, 0, 0};
        const bool aFirst = Compare(a.Row, b.Row) <= 0;
        return ScreenBox(a.Col, aFirst ? a.Row : b.Row, aFirst ? b.Row : a.Row, b.Col);
    };
    const RECT before = box(oldAnchor, oldEnd);
    const RECT after = box(anchor_, end_);
    const HWND window = grid_->Handle();
    RECT common{};
    // Boxes that do not overlap are repainted separately.
    if (!IntersectRect(&common, &before, &after)) {
        InvalidateRect(window, &before, FALSE);
        InvalidateRect(window, &after, FALSE);
        return;
    }
    RECT whole{};
    UnionRect(&whole, &before, &after);
    // The overlapping boxes repaint only the union outside their common part, split into left,
    // top, right and bottom bands. For example, before (0,0,100,50) and after (0,0,100,80) leave
    // only the bottom band (0,50,100,80); the other three bands are empty and are skipped.
    const RECT bands[] = {{whole.left, whole.top, common.left, whole.bottom},
                          {common.left, whole.top, common.right, common.top},
                          {common.right, whole.top, whole.right, whole.bottom},
                          {common.left, common.bottom, common.right, whole.bottom}};
    for (const RECT& band : bands)
        if (band.right > band.left && band.bottom > band.top) InvalidateRect(window, &band, FALSE);
}

// Moves the link's active record through the buffer and leaves it on the match, so callers hold a
// TActiveRecordKeeper. Returns -1 when the bookmark is not buffered.
int TDBGridVynSelectionRect::FindBufferedRow(const TBookmarkStr& bookmark) const {
    TGridDataLinkVyn* link = grid_->DataLink();
    for (int i = 0; i < link->RecordCount(); ++i) {
        link->SetActiveRecord(i);
        if (Compare(link->DataSet()->Bookmark(), bookmark) == 0) return i;
    }
    return -1;
}

namespace {

// Keeps a link's active record over a scan of its buffer.
class TActiveRecordKeeper {
public:
    // The saved record is restored in the destructor, so it also comes back when a comparison
    // throws. Copying is disabled so only one restore happens.
    explicit TActiveRecordKeeper(TGridDataLinkVyn* link) : link_(link), saved_(link->ActiveRecord()) {}
    ~TActiveRecordKeeper() { link_->SetActiveRecord(saved_); }
    TActiveRecordKeeper(const TActiveRecordKeeper&) = delete;
    TActiveRecordKeeper& operator=(const TActiveRecordKeeper&) = delete;

private:
    TGridDataLinkVyn* link_;
    int saved_;
};

}  // namespace

TRect TDBGridVynSelectionRect::ScreenBox(int leftColumn, const TBookmarkStr& top, const TBookmarkStr& bottom,
                                         int rightColumn) const {
    // Corners may come in either order; both columns and rows are put in order first.
    if (leftColumn > rightColumn) std::swap(leftColumn, rightColumn);
    const bool ordered = Compare(top, bottom) <= 0;
    const TBookmarkStr& upper = ordered ? top : bottom;
    const TBookmarkStr& lower = ordered ? bottom : top;
    const int offset = grid_->TopDataOffset();
    if (grid_->MemTableMode()) {
        bool found = false;
        // In mem-table mode, bookmarks map straight to rows, and the found flag is not consulted.
        return grid_->BoxRect(grid_->DataToRawColumn(leftColumn), grid_->MemTableRowOfBookmark(upper, found) + offset,
                              grid_->DataToRawColumn(rightColumn), grid_->MemTableRowOfBookmark(lower, found) + offset);
    }
    TGridDataLinkVyn* link = grid_->DataLink();
    TActiveRecordKeeper keeper(link);
    int topRow = 0;
    link->SetActiveRecord(0);
    // If the upper bookmark comes before the first buffered record, the box is clipped to row 0.
    // If it is at or after that record but not found in the buffer, it lies below the buffer and
    // topRow becomes RecordCount.
    if (Compare(upper, link->DataSet()->Bookmark()) >= 0) {
        topRow = FindBufferedRow(upper);
        if (topRow < 0) topRow = link->RecordCount();
    }
    int bottomRow = grid_->VisibleDataRowCount();
    // The max keeps the index at 0 for an empty buffer. A lower bookmark after the last buffered
    // record clips the box to the last visible data row.
    link->SetActiveRecord(std::max(link->RecordCount() - 1, 0));
    if (Compare(lower, link->DataSet()->Bookmark()) <= 0) bottomRow = FindBufferedRow(lower);
    return grid_->BoxRect(grid_->DataToRawColumn(leftColumn), topRow + offset, grid_->DataToRawColumn(rightColumn),
                          bottomRow + offset);
}

TGridRect TDBGridVynSelectionRect::ToGridRect() const {
    TGridRect result{-1, -1, -1, -1};
    TGridDataLinkVyn* link = grid_->DataLink();
    // All -1 marks "no rectangle", for an inactive link or an unset corner.
    if (!link->Active() || !anchor_.IsSet() || !end_.IsSet()) return result;
    const TBookmarkStr top = TopBookmark();
    const TBookmarkStr bottom = BottomBookmark();
    int first = -1;
    int last = -1;
    if (grid_->MemTableMode()) {
        bool found = false;
        first = grid_->MemTableRowOfBookmark(top, found);
        // A top row beyond the presented rows means nothing is shown.
        if (first >= grid_->PresentedRowCount()) first = -1;
        last = grid_->MemTableRowOfBookmark(bottom, found);
        // When the bottom bookmark is not found, the row before the returned one is taken as the
        // last row.
        if (!found) --last;
        if (last < first) first = last = -1;
    } else {
        TActiveRecordKeeper keeper(link);
        for (int i = 0; i < link->RecordCount(); ++i) {
            link->SetActiveRecord(i);
            const TBookmarkStr here = link->DataSet()->Bookmark();
            // first is the first buffered record at or after the top bookmark, and last is the
            // final one at or before the bottom. For example, if the top falls between records 1
            // and 2 and the bottom equals record 3, the rows are 2 to 3.
            if (first < 0 && Compare(here, top) >= 0) first = i;
            if (Compare(here, bottom) <= 0) last = i;
        }
    }
    if (first < 0 || last < 0) return result;
    const int offset = grid_->TopDataOffset();
    return {grid_->DataToRawColumn(LeftColumn()), first + offset, grid_->DataToRawColumn(RightColumn()),
            last + offset};
}

// ---- The selection --------------------------------------------------------------------------------

TDBGridVynSelection::TDBGridVynSelection(TCustomDBGridVyn* grid)
    : grid_(grid),
      columns_(std::make_unique<TDBGridVynSelectionCols>(grid)),
      rect_(std::make_unique<TDBGridVynSelectionRect>(grid)) {}

TDBGridVynSelection::~TDBGridVynSelection() = default;

void TDBGridVynSelection::SetKind(TDBGridVynSelectionType kind) {
    // The editor is invalidated only on a real change of kind.
    if (kind == kind_) return;
    kind_ = kind;
    grid_->InvalidateEditor();
}

bool TDBGridVynSelection::ContainsCell(int column, const TBookmarkStr& bookmark) const {
    switch (kind_) {
        case gstRecordBookmarks: return grid_->SelectedRows()->IndexOfBookmark(bookmark) >= 0;
        // Negative columns are excluded here for rectangle and column kinds, but not for record
        // bookmarks.
        case gstRectangle: return column >= 0 && rect_->ContainsCell(column, bookmark);
        case gstColumns:
            return column >= 0 && column < grid_->Columns()->Count() &&
                   columns_->IndexOf(grid_->Columns()->Items(column)) >= 0;
        case gstAll: return true;
        case gstNon: break;
    }
    return false;
}

TGridRect TDBGridVynSelection::ToGridRect() const {
    switch (kind_) {
        case gstRecordBookmarks: return grid_->SelectedRows()->MarkedRowsRect();
        case gstRectangle: return rect_->ToGridRect();
        case gstColumns: return columns_->ToGridRect();
        case gstAll: return {0, 0, grid_->ColCount(), grid_->RowCount()};
        case gstNon: break;
    }
    return {-1, -1, -1, -1};
}

// finish runs whether or not clearing throws. The kind therefore always ends as gstNon, and the
// editor is reshown when that option is on, before any exception is rethrown.
void TDBGridVynSelection::Reset() {
    auto finish = [this] {
        kind_ = gstNon;
        if (grid_->Options().Contains(dgAlwaysShowEditor) && grid_->EditorAlwaysVisible()) grid_->ShowEditorNow();
    };
    try {
        switch (kind_) {
        case gstRecordBookmarks: grid_->SelectedRows()->ClearAll(); break;
        case gstRectangle: rect_->ClearRect(); break;
        case gstColumns: columns_->RemoveAllColumns(); break;
        case gstAll: grid_->Invalidate(); break;
        case gstNon: break;
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TDBGridVynSelection::MarkAll() {
    if (kind_ == gstAll) return;
    // Clearing the previous kind repaints its cells before the whole grid is marked.
    if (kind_ != gstNon) Reset();
    kind_ = gstAll;
    grid_->Invalidate();
}

void TDBGridVynSelection::DropIfEmpty() {
    // Only row-bookmark and column selections can empty out under the selection; a rectangle or
    // "all" is never dropped here.
    const bool empty = (kind_ == gstRecordBookmarks && grid_->SelectedRows()->Count() == 0) ||
                       (kind_ == gstColumns && columns_->Count() == 0);
    if (!empty) return;
    kind_ = gstNon;
    grid_->Invalidate();
}

void TDBGridVynSelection::DataLinkActiveChanged(bool active) {
    // The row list learns the link state before Reset, which may clear that list.
    grid_->SelectedRows()->SetLinkActive(active);
    Reset();
}

void TDBGridVynSelection::FollowRecords() {
    // Nothing changes while every set corner's bookmark is still valid.
    if (!grid_->DataLink()->Active() || rect_->CornersStand()) return;
    // Reset clears an active rectangle. Corners left over while the kind is something else are
    // cleared directly.
    if (kind_ == gstRectangle) Reset();
    else rect_->ClearRect();
}
