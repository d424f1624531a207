// Calls that name rows by place act on the records standing there when
// they were called: the gate before them runs the application's validation,
// which may sort, filter, hide or take rows out, and the records named are
// followed through it like any other store of rows.
#include "stringgrid/BavGrid.h"

std::vector<TRealRow> TBavStringGrid::PostKeepingRealRows(std::vector<TRealRow> rows) {
    namedRows_.push_back(&rows);
    struct Forget {
        std::vector<std::vector<TRealRow>*>& named;
        ~Forget() { named.pop_back(); }
    } forget{namedRows_};
    PostPendingEdit(true);
    std::erase_if(rows, [](TRealRow row) { return row.value < 0; });
    return rows;
}

std::vector<int> TBavStringGrid::PostKeepingRows(const std::vector<int>& rows) {
    std::vector<TRealRow> named;
    named.reserve(rows.size());
    for (const int row : rows) named.push_back(row >= 0 && row < RowCount() ? RealRowOf(TDisplayRow(row)) : TRealRow(-1));
    std::vector<int> places;
    for (const TRealRow row : PostKeepingRealRows(std::move(named)))
        if (!IsHiddenRow(row.value)) places.push_back(DisplayRowOf(row).value);
    return places;
}
