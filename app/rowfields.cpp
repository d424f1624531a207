// The row's columns into the edits, and back to the row.
#include "app/rowfields.h"

#include <algorithm>

#include "platform/data/field.h"

// Each column is read by name and shown as text.
void CopyRowToEdits(TDataSet* row, const std::vector<TEditColumn>& edits) {
    for (const auto& [edit, column] : edits) edit->SetText(row->FieldByName(column)->AsString());
}

bool LocateRowAsShown(TDataSet* rows, const std::vector<TEditColumn>& edits) {
    // A record matches only when every column's text is exactly equal to its edit's text.
    const auto shown = [&](const TEditColumn& e) { return rows->FieldByName(e.second)->AsString() == e.first->Text(); };
    // Scans from the first record and stops at the first match. When nothing matches, the rows are
    // left at Eof.
    for (rows->First(); !rows->Eof(); rows->Next())
        if (std::all_of(edits.begin(), edits.end(), shown)) return true;
    return false;
}
