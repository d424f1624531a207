// Filling a dialog's read-only edits from the current row of a list: each
// edit gets the text of one column; and finding that row again.
#pragma once

#include <utility>
#include <vector>

#include "platform/data/dataset.h"
#include "platform/ui/stdctrls_edit.h"

using TEditColumn = std::pair<TCustomEdit*, const char*>;

// Sets each edit's text to its column's value (as text) in `row`'s
// current record.
void CopyRowToEdits(TDataSet* row, const std::vector<TEditColumn>& edits);
// Moves `rows` to the first record, in the current order, whose columns read
// as the edits show; false, at the end, when no record does.
bool LocateRowAsShown(TDataSet* rows, const std::vector<TEditColumn>& edits);
