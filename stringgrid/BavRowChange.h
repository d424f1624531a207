#pragma once
// A change of rows as each of the grid's per-row stores hears it. Every row
// operation of the grid tells its change through one road
// (TBavStringGrid::ChangeRows) to every store the registry lists
// (TBavStringGrid::RowStores): a store that is not listed hears of no change
// at all, so none can be kept by some roads and forgotten by others.
#include <vector>

#include "stringgrid/BavRowIndex.h"

class TBavStringGrid;

enum class TRowChangeKind { PutIn, TakenOut, Reordered };

struct TRowChange {
    explicit TRowChange(TRowChangeKind kind, bool viewOnly = false) : kind(kind), viewOnly(viewOnly) {}

    TRowChangeKind kind;
    // Rows that only leave the view or come back into it (hidden, folded,
    // filtered, shown again): they stay in the grid, so what is kept by
    // real row stays where it is.
    bool viewOnly = false;
    // PutIn: where the rows stand once they are in; TakenOut: where they
    // stood. Both ascending, a row named once; `real` names the same rows
    // by real index and, for rows taken out of the grid, also the hidden
    // rows that go with them (they have no display row).
    std::vector<TDisplayRow> rows;
    std::vector<TRealRow> real;
    // Reordered (shown rows only): row to[k] takes what row from[k] held;
    // realTo and realFrom are the same rows by real index.
    std::vector<TDisplayRow> to, from;
    std::vector<TRealRow> realTo, realFrom;
};

// A store of per-row state and the member that keeps it in step with a
// change. The texts, cell objects and heights of shown rows are the
// platform grid's own: the road moves them after the stores heard of the
// change, and merged areas are split and merged again around that move.
struct TRowStore {
    const char* name;
    void (TBavStringGrid::*follow)(const TRowChange& change);
};
