/*
 * Keeps a stack of the row lists named by calls in progress, each paired with its grid, so that
 * rows moved while a pending edit is posted can be followed. PostKeepingRealRows pushes its own
 * list, runs PostPendingEdit, and pops the list on the way out, even when the gate raises. It then
 * drops every entry marked -1. While the gate runs, FollowNamedRows rewrites the entries for one
 * grid through the given mapping. The display-row variants convert to real rows on the way in and
 * back to display rows on the way out.
 */
#include "stringgrid/BavNamedRows.h"

#include <utility>

namespace {

// The records named by the calls in progress, innermost last, with the
// grid each call is on.
std::vector<std::pair<const TBavStringGrid*, std::vector<TRealRow>*>>& NamedRows() {
    static std::vector<std::pair<const TBavStringGrid*, std::vector<TRealRow>*>> named;
    return named;
}

}  // namespace

std::vector<TRealRow> PostKeepingRealRows(TBavStringGrid& grid, std::vector<TRealRow> rows) {
    NamedRows().emplace_back(&grid, &rows);
    struct Forget {
        ~Forget() { NamedRows().pop_back(); }
    } forget;
    grid.PostPendingEdit(true);
    std::erase_if(rows, [](TRealRow row) { return row.value < 0; });
    return rows;
}

std::vector<int> PostKeepingRows(TBavStringGrid& grid, const std::vector<int>& rows) {
    std::vector<TRealRow> named;
    named.reserve(rows.size());
    for (const int row : rows)
        named.push_back(row >= 0 && row < grid.RowCount() ? grid.RealRowOf(TDisplayRow(row)) : TRealRow(-1));
    std::vector<int> places;
    for (const TRealRow row : PostKeepingRealRows(grid, std::move(named)))
        if (!grid.IsHiddenRow(row.value)) places.push_back(grid.DisplayRowOf(row).value);
    return places;
}

std::optional<int> PostKeepingRow(TBavStringGrid& grid, int row) {
    if (row < 0 || row >= grid.RowCount()) {
        grid.PostPendingEdit(true);
        return row;
    }
    const std::vector<int> named = PostKeepingRows(grid, {row});
    if (named.empty()) return std::nullopt;
    return named.front();
}

void FollowNamedRows(const TBavStringGrid& grid, const std::function<int(TRealRow)>& to) {
    for (const auto& [named, rows] : NamedRows())
        if (named == &grid)
            for (TRealRow& row : *rows)
                if (row.value >= 0) row = TRealRow(to(row));
}
