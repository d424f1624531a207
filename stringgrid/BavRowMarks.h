#pragma once
// The marks of the disjunct row selection. They are kept by display row,
// or by real row while RowSelectPersistent is on, so that a row hidden or
// filtered keeps its mark. The store is asked by a row as shown and finds
// where it keeps the mark itself; the public calls (GetRowSelect,
// SetRowSelect) name a mark by that place, its kept index.
#include "stringgrid/BavRowChange.h"
#include "stringgrid/BavRowFlags.h"

class TBavStringGrid;

class TRowMarks {
public:
    explicit TRowMarks(const TBavStringGrid& grid) : grid_(grid) {}
    // Whether the marks are kept by real row now.
    bool ByRealRow() const;
    // Where the mark of a row as shown is kept, and the row as shown of a
    // kept index (where a hidden row would stand).
    int KeptIndex(TDisplayRow row) const;
    TDisplayRow ShownRow(int kept) const;
    bool operator[](TDisplayRow row) const { return Kept(KeptIndex(row)); }
    bool Kept(int kept) const;
    void SetKept(int kept, bool state);
    int Count() const;
    // The kept indexes of the marked rows, ascending.
    std::vector<int> Marked() const;
    void Clear();
    // The grid holds `shown` rows in view and `all` in all: marks past the
    // rows the store counts are nobody's.
    void Truncate(int shown, int all);
    // A load keeps the marks kept by real row at their indexes, those of the
    // hidden rows gone: taken before the hidden rows go, put back after.
    TRowFlags<TRealRow> RealMarks() const;
    void PutRealMarks(TRowFlags<TRealRow> marks);
    // Marks kept by display row follow every row that leaves or enters the
    // view; those kept by real row stay on hidden rows.
    void Follow(const TRowChange& change);

private:
    // A switch of RowSelectPersistent leaves every mark at its index, now
    // read the other way.
    void FollowSetting() const;

    const TBavStringGrid& grid_;
    mutable bool byReal_ = false;
    mutable TRowFlags<TDisplayRow> shown_;
    mutable TRowFlags<TRealRow> real_;
};
