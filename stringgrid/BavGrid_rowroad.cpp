// The one road of every change of rows, and the stores of per-row state
// it keeps in step: a row operation says which rows go in, go out or change
// places, and moves the platform grid's rows itself; the road splits the
// merged areas the change tears, tells every store of the registry, runs
// the move and merges what is left of the areas again.
#include <algorithm>
#include <climits>
#include <numeric>

#include "stringgrid/BavDataRows.h"
#include "stringgrid/BavGrid.h"
#include "stringgrid/BavHeldText.h"
#include "stringgrid/BavHiddenEntries.h"
#include "stringgrid/BavNamedRows.h"

namespace {

template <typename Row>
std::vector<int> Values(const std::vector<Row>& rows) {
    std::vector<int> values;
    values.reserve(rows.size());
    for (Row row : rows) values.push_back(row.value);
    return values;
}

// How many of the ascending `rows` lie before `row`.
int CountBefore(const std::vector<int>& rows, int row) {
    return int(std::lower_bound(rows.begin(), rows.end(), row) - rows.begin());
}

// Where each row of a reordering goes, looked up by where it stood; a row
// the reordering does not name stays.
class TRowMoves {
public:
    template <typename Row>
    TRowMoves(const std::vector<Row>& from, const std::vector<Row>& to) {
        moves_.reserve(from.size());
        for (std::size_t k = 0; k < from.size(); ++k) moves_.emplace_back(from[k].value, to[k].value);
        std::sort(moves_.begin(), moves_.end());
    }
    int To(int row) const {
        const auto move = std::lower_bound(moves_.begin(), moves_.end(), std::pair(row, INT_MIN));
        return move != moves_.end() && move->first == row ? move->second : row;
    }
    // The first and last rows that stood where rows move.
    int First() const { return moves_.front().first; }
    int Last() const { return moves_.back().first; }

private:
    std::vector<std::pair<int, int>> moves_;
};

// Where the rows put in (ascending, as counted once they are in) were
// put: before the row that stood at rows[k] - k.
std::vector<int> PlacesBefore(const std::vector<int>& rows) {
    std::vector<int> before(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) before[k] = rows[k] - int(k);
    return before;
}

// Where each real row stands after a change of rows in the grid (not of
// the view alone), -1 for a row taken out: for the stores kept by real row
// that look their rows up one by one.
class TRealRowMap {
public:
    explicit TRealRowMap(const TRowChange& change)
        : kind_(change.kind), rows_(Values(change.real)), moves_(change.realFrom, change.realTo) {
        if (kind_ == TRowChangeKind::PutIn) rows_ = PlacesBefore(rows_);
    }
    int To(TRealRow row) const {
        switch (kind_) {
            case TRowChangeKind::PutIn: return row.value + CountBefore(rows_, row.value + 1);
            case TRowChangeKind::TakenOut:
                return std::binary_search(rows_.begin(), rows_.end(), row.value)
                           ? -1
                           : row.value - CountBefore(rows_, row.value);
            case TRowChangeKind::Reordered: return moves_.To(row.value);
        }
        return row.value;
    }

private:
    TRowChangeKind kind_;
    std::vector<int> rows_;
    TRowMoves moves_;
};

}  // namespace

// Node spans are told first: they find hidden headers through the
// hidden-row store, told next, before the marks and flags, so that a row
// leaving the view gets its entry while it is still in view. The stores
// kept by display row follow every change, those kept by real row only
// rows that enter or leave the grid.
const std::vector<TRowStore>& TBavStringGrid::RowStores() {
    static const std::vector<TRowStore> stores = {
        {"node spans", &TBavStringGrid::FollowRowsWithNodes},
        {"hidden rows", &TBavStringGrid::FollowRowsWithHiddenRows},
        {"marks", &TBavStringGrid::FollowRowsWithMarks},
        {"modified flags", &TBavStringGrid::FollowRowsWithModifiedFlags},
        {"cell controls", &TBavStringGrid::FollowRowsWithCellControls},
        {"cell picks", &TBavStringGrid::FollowRowsWithCellPicks},
        {"edited cell", &TBavStringGrid::FollowRowsWithEditedCell},
        {"rows followed through a sort", &TBavStringGrid::FollowRowsThroughSort},
        {"row order", &TBavStringGrid::FollowRowsWithRowOrder},
    };
    return stores;
}

// An editor open on a cell belongs to the record there: its value goes in
// before the rows move, as another record may stand there after.
void TBavStringGrid::ChangeRows(const TRowChange& change, const std::function<void()>& move) {
    PostPendingEdit(true);
    const std::vector<TGridRect> areas = SplitMergesFor(change);
    for (const TRowStore& store : RowStores()) (this->*store.follow)(change);
    if (move) move();
    MergeAreas(areas);
}

// While no row is hidden a real row is its display row, looked up for none.
TRowChange TBavStringGrid::RowsPutIn(const std::vector<TDisplayRow>& at) const {
    TRowChange change{TRowChangeKind::PutIn};
    change.rows.reserve(at.size());
    change.real.reserve(at.size());
    const bool anyHidden = hiddenRows_->Count() > 0;
    for (std::size_t k = 0; k < at.size(); ++k) {
        change.rows.push_back(at[k] + int(k));
        change.real.push_back((anyHidden ? RealRowOf(at[k]) : TRealRow(at[k].value)) + int(k));
    }
    return change;
}

TRowChange TBavStringGrid::RowsTakenOut(const std::vector<TDisplayRow>& rows, bool viewOnly) const {
    TRowChange change{TRowChangeKind::TakenOut, viewOnly};
    change.rows = rows;
    change.real.reserve(rows.size());
    const bool anyHidden = hiddenRows_->Count() > 0;
    for (const TDisplayRow row : rows) change.real.push_back(anyHidden ? RealRowOf(row) : TRealRow(row.value));
    return change;
}

// A sort reorders every row of the grid in one change: its lists are made
// once at their size and filled in place, and while no row is hidden a real
// row is its display row, looked up for none.
TRowChange TBavStringGrid::RowsReordered(const std::vector<TDisplayRow>& to,
                                         const std::vector<TDisplayRow>& from) const {
    TRowChange change{TRowChangeKind::Reordered};
    change.to.resize(to.size(), TDisplayRow(0));
    change.from.resize(to.size(), TDisplayRow(0));
    change.realTo.resize(to.size(), TRealRow(0));
    change.realFrom.resize(to.size(), TRealRow(0));
    const bool anyHidden = hiddenRows_->Count() > 0;
    std::size_t moved = 0;
    for (std::size_t k = 0; k < to.size(); ++k) {
        if (to[k] == from[k]) continue;
        change.to[moved] = to[k];
        change.from[moved] = from[k];
        change.realTo[moved] = anyHidden ? RealRowOf(to[k]) : TRealRow(to[k].value);
        change.realFrom[moved] = anyHidden ? RealRowOf(from[k]) : TRealRow(from[k].value);
        ++moved;
    }
    change.to.resize(moved, TDisplayRow(0));
    change.from.resize(moved, TDisplayRow(0));
    change.realTo.resize(moved, TRealRow(0));
    change.realFrom.resize(moved, TRealRow(0));
    return change;
}

// An area an insertion goes through grows by the rows put inside it; an
// area that loses rows keeps those that stay; rows that leave the view or
// come back between others cannot keep an area over several rows. An area
// whose rows a reordering carries one after the other, in their order,
// moves whole with their cells; one whose rows part is split.
std::vector<TGridRect> TBavStringGrid::SplitMergesFor(const TRowChange& change) {
    std::vector<TGridRect> areas;
    if (!HasMergedAreas()) return areas;
    const std::vector<int> rows = Values(change.rows);
    if (change.kind == TRowChangeKind::PutIn && change.viewOnly) {
        SplitMergesOverHiddenRows();
    } else if (change.kind == TRowChangeKind::TakenOut && change.viewOnly) {
        for (int row : rows) SplitVerticalMergesIn(row, row);
    } else if (change.kind == TRowChangeKind::TakenOut) {
        return CutMergesAcrossRows(rows);
    } else if (change.kind == TRowChangeKind::PutIn && !rows.empty()) {
        const std::vector<int> at = PlacesBefore(rows);
        const int top = std::max(0, at.front() - 1), bottom = std::min(at.back(), RowCount() - 1);
        for (TGridRect area : MergedAreasIn({0, top, AllColCount() - 1, bottom})) {
            const int inside = CountBefore(at, area.Bottom + 1) - CountBefore(at, area.Top + 1);
            if (inside == 0) continue;
            SplitCells(area.Left, area.Top);
            area.Top += CountBefore(at, area.Top + 1);
            area.Bottom = area.Top + (area.Bottom - area.Top) + inside;
            areas.push_back(area);
        }
    } else if (change.kind == TRowChangeKind::Reordered && !change.from.empty()) {
        const TRowMoves moves(change.from, change.to);
        for (const TGridRect& area : MergedAreasIn({0, moves.First(), AllColCount() - 1, moves.Last()})) {
            const int top = moves.To(area.Top);
            for (int row = area.Top + 1; row <= area.Bottom; ++row)
                if (moves.To(row) != top + (row - area.Top)) {
                    SplitCells(area.Left, area.Top);
                    break;
                }
        }
    }
    return areas;
}

// An area that loses rows keeps the rows that stay: it is split before the
// rows go and merged again over what is left once the rows below moved up.
// When its base row goes, the base text moves to the first row that stays,
// unless that is a group's header or summary row: only typing renames a
// group, and the frame keeps its own text.
std::vector<TGridRect> TBavStringGrid::CutMergesAcrossRows(const std::vector<int>& rows) {
    std::vector<TGridRect> kept;
    if (!HasMergedAreas()) return kept;
    for (std::size_t start = 0, end = 0; start < rows.size(); start = end) {
        for (end = start + 1; end < rows.size() && rows[end] == rows[end - 1] + 1;) ++end;
        for (const TGridRect& area : MergedAreasIn({0, rows[start], AllColCount() - 1, rows[end - 1]})) {
            const int left = area.Bottom - area.Top + 1 - (CountBefore(rows, area.Bottom + 1) - CountBefore(rows, area.Top));
            SplitCells(area.Left, area.Top);
            if (left <= 0) continue;
            int first = area.Top;
            while (std::binary_search(rows.begin(), rows.end(), first)) ++first;
            if (first != area.Top && IsDataRow(*this, first)) SetCells(area.Left, first, Cells(area.Left, area.Top));
            const int top = first - CountBefore(rows, first);
            kept.push_back({area.Left, top, area.Right, top + left - 1});
        }
    }
    return kept;
}

// ---- The stores ------------------------------------------------------------------------------

void TBavStringGrid::FollowRowsWithMarks(const TRowChange& change) {
    if (mouseActions_->DisjunctRowSelect()) marks_.Follow(change);
}

// A row out of view keeps its flag in its hidden-row entry, which the
// hidden-row store made before.
void TBavStringGrid::FollowRowsWithModifiedFlags(const TRowChange& change) {
    if (!showModified_->Enabled()) return;
    switch (change.kind) {
        case TRowChangeKind::PutIn:
            rowModified_.Insert(change.rows);
            if (!change.viewOnly) return;
            for (std::size_t k = 0; k < change.rows.size(); ++k) {
                const int position = HiddenRowPosition(change.real[k]);
                if (position >= 0 && HiddenRowAt(position)->Modified()) rowModified_.Set(change.rows[k], true);
            }
            return;
        case TRowChangeKind::TakenOut:
            return rowModified_.Erase(change.rows);
        case TRowChangeKind::Reordered:
            return rowModified_.Move(change.to, change.from);
    }
}

// Cell controls keep real rows: hiding and showing rows leaves them where
// they are. A control on a row that goes keeps its cell.
void TBavStringGrid::FollowRowsWithCellControls(const TRowChange& change) {
    if (change.viewOnly || cellControls_->Count() == 0) return;
    const TRealRowMap map(change);
    for (int i = 0; i < cellControls_->Count(); ++i) {
        TControlItem* item = cellControls_->GetItem(i);
        if (const int to = map.To(item->RealRow()); to >= 0) item->MoveTo(TRealRow(to));
    }
}

// The cells picked one by one stay with their records, by real row, also
// while the view hides them; a pick on a row that goes goes with it.
void TBavStringGrid::FollowRowsWithCellPicks(const TRowChange& change) {
    if (change.viewOnly || cellPicks_.empty()) return;
    const TRealRowMap map(change);
    std::erase_if(cellPicks_, [&map](TPickedCell& cell) {
        const int to = map.To(cell.row);
        cell.row = TRealRow(to);
        return to < 0;
    });
}

// The edit's cell, the editor's and the one a refused text waits for stay
// with their record; a record that goes leaves them nobody's.
void TBavStringGrid::FollowRowsWithEditedCell(const TRowChange& change) {
    if (change.viewOnly) return;
    const TRealRowMap map(change);
    for (TEditedCell* cell : {&editCell_, &editorCell_})
        if (cell->row.value >= 0) cell->row = TRealRow(map.To(cell->row));
    // So do the records calls named around the gate of its edit.
    FollowNamedRows(*this, [&map](TRealRow row) { return map.To(row); });
    FollowHeldTextRows(*this, [&map](TRealRow row) { return map.To(row); });
}

// The rows a grouping sorts while following rows hidden by hand, and the
// row a header sort keeps current, by display row.
void TBavStringGrid::FollowRowsThroughSort(const TRowChange& change) {
    if (change.kind == TRowChangeKind::Reordered) {
        if (!followedThroughSort_.Empty()) followedThroughSort_.Move(change.to, change.from);
        const auto tracked = std::find(change.from.begin(), change.from.end(), trackedRow_);
        if (tracked != change.from.end()) trackedRow_ = change.to[std::size_t(tracked - change.from.begin())];
    } else if (followedThroughSort_.Empty()) {
        return;
    } else if (change.kind == TRowChangeKind::PutIn) {
        followedThroughSort_.Insert(change.rows);
    } else {
        followedThroughSort_.Erase(change.rows);
    }
}

// The sort's record of where each row stood before the first sort (what
// UnSort puts back) goes with the rows a reordering moves, the sort's own or
// a drag; rows put in, taken out, hidden or shown again end it, and the
// next sort starts it again from the rows as they then stand.
void TBavStringGrid::FollowRowsWithRowOrder(const TRowChange& change) {
    const int count = rowOrder_->Count();
    if (count == 0) return;
    const auto recorded = [count](TDisplayRow row) { return row.value < count; };
    if (change.kind != TRowChangeKind::Reordered || !std::all_of(change.to.begin(), change.to.end(), recorded) ||
        !std::all_of(change.from.begin(), change.from.end(), recorded))
        return rowOrder_->Clear();
    std::vector<int> orders;
    orders.reserve(change.from.size());
    for (const TDisplayRow row : change.from) orders.push_back(rowOrder_->GetItem(row.value));
    for (std::size_t k = 0; k < orders.size(); ++k)
        if (rowOrder_->GetItem(change.to[k].value) != orders[k]) rowOrder_->SetItem(change.to[k].value, orders[k]);
}

// Hidden rows keep real indexes, ascending: rows put in or taken out of
// the grid move those after them; a row leaving the view gets its entry,
// with its texts, objects, height and modified flag (the operation that
// hides it says why), and one coming back is put into the view by the
// operation's move, which then lets its entry go.
void TBavStringGrid::FollowRowsWithHiddenRows(const TRowChange& change) {
    if (change.kind == TRowChangeKind::Reordered) return;
    if (change.viewOnly) {
        if (change.kind == TRowChangeKind::PutIn || change.rows.empty()) return;
        // The new entries go in among the entries after the first of them,
        // in order of real row, in one pass.
        std::vector<std::size_t> order(change.rows.size());
        std::iota(order.begin(), order.end(), std::size_t(0));
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return change.real[a] < change.real[b]; });
        const TRealRow first = change.real[order.front()];
        const std::vector<TGridItem*> after =
            TakeHiddenEntriesFrom(*hiddenRows_, first.value - DisplayRowOf(first).value);
        std::size_t next = 0;
        for (const std::size_t k : order) {
            for (; next < after.size() && after[next]->Idx() < change.real[k].value; ++next)
                after[next]->SetCollection(hiddenRows_.get());
            StoreHiddenRow(static_cast<TGridItem*>(hiddenRows_->Add()), change.real[k], change.rows[k]);
        }
        for (; next < after.size(); ++next) after[next]->SetCollection(hiddenRows_.get());
        return;
    }
    if (hiddenRows_->Count() == 0) return;
    const std::vector<int> real = Values(change.real);
    if (change.kind == TRowChangeKind::PutIn) {
        const std::vector<int> at = PlacesBefore(real);
        for (int i = 0; i < hiddenRows_->Count(); ++i) {
            TGridItem* item = HiddenRowAt(i);
            item->SetIdx(item->Idx() + CountBefore(at, item->Idx()));
        }
        return;
    }
    // Hidden rows taken out of the grid leave the store with their objects.
    for (int i = hiddenRows_->Count() - 1; i >= 0; --i) {
        TGridItem* item = HiddenRowAt(i);
        if (!std::binary_search(real.begin(), real.end(), item->Idx())) continue;
        TStrings* items = item->Items();
        auto* properties = items->Count() > 0 ? dynamic_cast<TCellProperties*>(items->Objects(0)) : nullptr;
        if (properties && properties->GraphicObject() && properties->GraphicObject()->CellType() == ctNode &&
            nodeCount_ > 0)
            --nodeCount_;
        for (int col = 0; col < items->Count(); ++col) FreeStoredCellObject(items, col);
        hiddenRows_->Delete(i);
    }
    for (int i = 0; i < hiddenRows_->Count(); ++i) {
        TGridItem* item = HiddenRowAt(i);
        item->SetIdx(item->Idx() - CountBefore(real, item->Idx()));
    }
}
