// A call that names rows by place names the records standing there. The
// gate before it (PostPendingEdit) runs the application's validation,
// which may sort, filter, hide or take rows out: the records named are
// followed through it with the edited cell (FollowRowsWithEditedCell), and
// the call then acts on them where they stand.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "stringgrid/BavGrid.h"

// The gate, then where the records of the display rows `rows` stand, in
// the order named; any that went out of the grid or of view is left out.
std::vector<int> PostKeepingRows(TBavStringGrid& grid, const std::vector<int>& rows);
// The same for one display row: where its record stands, nothing when it
// went; a row outside the grid names no record and is given back as it is.
std::optional<int> PostKeepingRow(TBavStringGrid& grid, int row);
// The same for real rows, hidden ones among them; any that went is left
// out.
std::vector<TRealRow> PostKeepingRealRows(TBavStringGrid& grid, std::vector<TRealRow> rows);
// The records the calls in progress on `grid` named follow a change of
// rows: `to` answers where a real row goes, -1 for one taken out.
void FollowNamedRows(const TBavStringGrid& grid, const std::function<int(TRealRow)>& to);
