// Eight service records under a title row, for the tests that follow rows
// through filters, marks and groupings.
#pragma once

#include <string>

#include "grid_fixture.h"
#include "stringgrid/BavGrid.h"

// Nine rows of `cols` columns (three or four): the titles, then id1..id8
// with their brands in column 1 (the 小米 ones are id2, id4 and id6), their
// faults f1..f8 in column 2 and, in a fourth column, x1..x8.
inline void FillBrandRecords(TBavStringGrid* grid, int cols) {
    grid->SetColCount(cols);
    grid->SetRowCount(9);
    const char* const titles[] = {"id", "品牌", "故障", "备注"};
    for (int c = 0; c < cols; ++c) grid->SetCells(c, 0, titles[c]);
    const char* const brands[] = {"华为", "小米", "华为", "小米", "苹果", "小米", "华为", "苹果"};
    for (int r = 1; r <= 8; ++r) {
        grid->SetCells(0, r, "id" + std::to_string(r));
        grid->SetCells(1, r, brands[r - 1]);
        grid->SetCells(2, r, "f" + std::to_string(r));
        if (cols > 3) grid->SetCells(3, r, "x" + std::to_string(r));
    }
}

// The eight records, three columns, on a shown grid without fixed columns.
class BrandRecordsTest : public BuiltGridTest {
protected:
    void Build() override {
        grid->SetBounds(0, 0, 500, 300);
        grid->SetFixedCols(0);
        FillBrandRecords(grid, 3);
        form->Show();
        ProcessMessages();
    }
};
