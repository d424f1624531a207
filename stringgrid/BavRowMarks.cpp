// The marks of the disjunct row selection, kept by display or by real row.
#include "stringgrid/BavRowMarks.h"

#include "stringgrid/BavGrid.h"

// FollowSetting runs first, so every call that asks how the marks are kept moves them to the other
// list as soon as RowSelectPersistent has changed.
bool TRowMarks::ByRealRow() const {
    FollowSetting();
    return byReal_;
}

// A mark at display index 3 becomes a mark at real index 3: the flags move as they stand,
// unconverted.
void TRowMarks::FollowSetting() const {
    const bool byReal = grid_.MouseActions()->RowSelectPersistent();
    if (byReal == byReal_) return;
    if (byReal)
        real_.TakeOver(shown_);
    else
        shown_.TakeOver(real_);
    byReal_ = byReal;
}

int TRowMarks::KeptIndex(TDisplayRow row) const { return ByRealRow() ? grid_.RealRowOf(row).value : row.value; }

TDisplayRow TRowMarks::ShownRow(int kept) const {
    return ByRealRow() ? grid_.DisplayRowOf(TRealRow(kept)) : TDisplayRow(kept);
}

// An index past the list reads as unmarked.
bool TRowMarks::Kept(int kept) const { return ByRealRow() ? real_[TRealRow(kept)] : shown_[TDisplayRow(kept)]; }

void TRowMarks::SetKept(int kept, bool state) {
    if (ByRealRow())
        real_.Set(TRealRow(kept), state);
    else
        shown_.Set(TDisplayRow(kept), state);
}

int TRowMarks::Count() const { return ByRealRow() ? real_.Count() : shown_.Count(); }

std::vector<int> TRowMarks::Marked() const {
    std::vector<int> kept;
    if (ByRealRow())
        for (const TRealRow row : real_.Flagged()) kept.push_back(row.value);
    else
        for (const TDisplayRow row : shown_.Flagged()) kept.push_back(row.value);
    return kept;
}

void TRowMarks::Clear() {
    shown_.Clear();
    real_.Clear();
}

// The list in use is cut at the row count that matches how it counts rows.
void TRowMarks::Truncate(int shown, int all) {
    if (ByRealRow())
        real_.Truncate(all);
    else
        shown_.Truncate(shown);
}

// When the marks are kept by display row, the load gets an empty list, and PutRealMarks then drops
// what it is given.
TRowFlags<TRealRow> TRowMarks::RealMarks() const {
    if (!ByRealRow()) return {};
    return real_;
}

void TRowMarks::PutRealMarks(TRowFlags<TRealRow> marks) {
    if (ByRealRow()) real_ = std::move(marks);
}

void TRowMarks::Follow(const TRowChange& change) {
    if (ByRealRow()) {
        // Hidden or filtered rows stay in the grid, so their real indexes do not shift.
        if (change.viewOnly) return;
        switch (change.kind) {
            case TRowChangeKind::PutIn: return real_.Insert(change.real);
            case TRowChangeKind::TakenOut: return real_.Erase(change.real);
            case TRowChangeKind::Reordered: return real_.Move(change.realTo, change.realFrom);
        }
    }
    // Kept by display row, every change, view-only ones too, shifts the flags by display index.
    switch (change.kind) {
        case TRowChangeKind::PutIn: return shown_.Insert(change.rows);
        case TRowChangeKind::TakenOut: return shown_.Erase(change.rows);
        case TRowChangeKind::Reordered: return shown_.Move(change.to, change.from);
    }
}
