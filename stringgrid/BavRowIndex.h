#pragma once
// Two ways of counting rows live side by side in the grid: the display row
// is a row of the platform grid as shown (hidden and filtered rows taken
// out), the real row counts every row, hidden ones included. Inside the grid
// they are distinct types, so that one cannot be handed where the other is
// meant; the grid converts between them (RealRowOf, DisplayRowOf) through
// its hidden-row store. Public calls keep their integers and convert once.
#include <vector>

struct TDisplayRow {
    constexpr explicit TDisplayRow(int row) : value(row) {}
    int value;
    friend constexpr bool operator==(TDisplayRow, TDisplayRow) = default;
    friend constexpr auto operator<=>(TDisplayRow, TDisplayRow) = default;
    // A row so many rows after or before, counted the same way.
    friend constexpr TDisplayRow operator+(TDisplayRow row, int rows) { return TDisplayRow(row.value + rows); }
    friend constexpr TDisplayRow operator-(TDisplayRow row, int rows) { return TDisplayRow(row.value - rows); }
};

struct TRealRow {
    constexpr explicit TRealRow(int row) : value(row) {}
    int value;
    friend constexpr bool operator==(TRealRow, TRealRow) = default;
    friend constexpr auto operator<=>(TRealRow, TRealRow) = default;
    // A row so many rows after or before, counted the same way.
    friend constexpr TRealRow operator+(TRealRow row, int rows) { return TRealRow(row.value + rows); }
    friend constexpr TRealRow operator-(TRealRow row, int rows) { return TRealRow(row.value - rows); }
};

// Rows handed in as plain indexes (at a public call), counted as `Row`.
template <typename Row>
std::vector<Row> RowsOf(const std::vector<int>& rows) {
    std::vector<Row> typed;
    typed.reserve(rows.size());
    for (const int row : rows) typed.emplace_back(row);
    return typed;
}

