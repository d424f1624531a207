// The base grid: cell properties, merged areas, display text and its hooks,
// painting each merged area once per paint, and the change recorder.
#include "stringgrid/BaseGrid.h"

#include <string>
#include <vector>

#include "platform/ui/control_fixture.h"
#include "platform/ui/testseams.h"
#include "platform/win/winpaint.h"

namespace {

// Counts how often the text of each cell is drawn.
class CountingGrid : public TBaseGrid {
public:
    using TBaseGrid::TBaseGrid;
    // Draw counts keyed by (col,row). Drawn uses operator[], so a cell never drawn reads 0.
    std::map<std::pair<int, int>, int> drawn;
    int Drawn(int col, int row) { return drawn[{col, row}]; }
    // Incremented by each LastRowChanged call from the grid.
    int lastRowChanges = 0;

protected:
    // Counts before delegating, so the base drawing is unchanged.
    void DrawGridCell(TCanvas* canvas, int col, int row, TRect rect, TGridDrawState state) override {
        ++drawn[{col, row}];
        TBaseGrid::DrawGridCell(canvas, col, row, rect, state);
    }
    void LastRowChanged() override { ++lastRowChanges; }
};

class BaseGridTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        form = NewForm(500, 300);
        grid = new CountingGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 420, 260);
        form->Show();
    }
    TForm* form = nullptr;
    CountingGrid* grid = nullptr;
};

// Setting text alone creates no properties. The cell is its own base, has span 0,0 and is not
// merged, and FindBaseCell returns true for it.
TEST_F(BaseGridTest, UntouchedCellsHaveNoProperties) {
    grid->SetCells(2, 2, "own");
    EXPECT_FALSE(grid->HasCellProperties(2, 2));
    EXPECT_TRUE(grid->IsBaseCell(2, 2));
    EXPECT_EQ(grid->GetCellSpan(2, 2), (TGridCoord{0, 0}));
    EXPECT_EQ(grid->GetDisplayText(2, 2), "own");
    EXPECT_FALSE(grid->IsMergedCell(2, 2));
    int col = -1, row = -1;
    EXPECT_TRUE(grid->FindBaseCell(2, 2, col, row));
}

TEST_F(BaseGridTest, MergedAreasMapToTheirBase) {
    // Covers columns 1..3 and rows 1..2.
    grid->MergeCells(1, 1, 3, 2);
    struct Case {
        int col, row;
        int spanX, spanY;
        bool base;
    };
    // The base stores the area's extra columns and rows, 2,1 for 3x2. Each covered cell stores its
    // offset from the base: 2,1 has 1,0, 1,2 has 0,1 and 3,2 has 2,1.
    const Case cases[] = {{1, 1, 2, 1, true}, {3, 2, 2, 1, false}, {2, 1, 1, 0, false}, {1, 2, 0, 1, false}};
    for (const Case& c : cases) {
        TCellProperties* properties = grid->GetCellProperties(c.col, c.row);
        EXPECT_EQ(properties->CellSpanX(), c.spanX) << c.col << "," << c.row;
        EXPECT_EQ(properties->CellSpanY(), c.spanY);
        EXPECT_EQ(properties->IsBaseCell(), c.base);
        EXPECT_EQ(grid->GetBaseCell(c.col, c.row), (TGridCoord{1, 1}));
        // GetCellSpan reports the whole area's span from any of its cells.
        EXPECT_EQ(grid->GetCellSpan(c.col, c.row), (TGridCoord{2, 1}));
        EXPECT_TRUE(grid->IsMergedCell(c.col, c.row));
        EXPECT_EQ(grid->IsCoveredCell(c.col, c.row), !c.base);
    }
    EXPECT_TRUE(grid->IsMergedHorizontally(3, 2));
    EXPECT_TRUE(grid->IsMergedVertically(3, 2));
    // Text written through a covered cell lands on the base 1,1.
    grid->SetCellText(2, 2, "area");
    EXPECT_EQ(grid->Cells(1, 1), "area");
    EXPECT_EQ(grid->GetDisplayText(3, 1), "area");
    int col = -1, row = -1;
    // FindBaseCell returns false for a covered cell but still writes the base coordinates.
    EXPECT_FALSE(grid->FindBaseCell(3, 2, col, row));
    EXPECT_EQ((TGridCoord{col, row}), (TGridCoord{1, 1}));
    const TRect merged = grid->MergedCellRect(2, 2);
    const TRect first = grid->CalcCellRect(1, 1), last = grid->CalcCellRect(3, 2);
    EXPECT_EQ(merged, Rect(first.left, first.top, last.right, last.bottom));
    // Three columns, each at the default width.
    EXPECT_EQ(grid->MergedCellSize(1, 1).cx, 3 * grid->DefaultColWidth());

    // Splitting from any covered cell splits the whole area. Its cells keep properties, with span
    // -1.
    grid->SplitCells(3, 2);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c) {
            EXPECT_EQ(grid->GetCellProperties(c, r)->CellSpanX(), -1);
            EXPECT_TRUE(grid->IsBaseCell(c, r));
        }
}

// A 1x1 merge makes no area, and the merged rectangle is the cell's own.
TEST_F(BaseGridTest, ASingleCellMergeCountsForItsRectangleOnly) {
    grid->MergeCells(2, 2, 1, 1);
    EXPECT_EQ(grid->GetCellSpan(2, 2), (TGridCoord{0, 0}));
    EXPECT_FALSE(grid->IsMergedCell(2, 2));
    EXPECT_EQ(grid->MergedCellRect(2, 2), grid->CalcCellRect(2, 2));
    // Width 0 creates no properties at all.
    grid->MergeCells(1, 1, 0, 3);
    EXPECT_FALSE(grid->HasCellProperties(1, 1)) << "an empty width merges nothing";
}

// The grid knows whether it holds an area however areas come and go:
// merged and split, freed with their cells, set through the properties or
// copied onto other properties.
TEST_F(BaseGridTest, TheGridKnowsWhetherItHoldsMergedAreas) {
    EXPECT_FALSE(grid->HasMergedAreas());
    grid->MergeCells(1, 1, 2, 2);
    grid->MergeCells(4, 1, 1, 3);
    EXPECT_TRUE(grid->HasMergedAreas());
    grid->SplitCells(2, 2);
    EXPECT_TRUE(grid->HasMergedAreas()) << "one of the two is left";
    // Freeing column 4, rows 1..3, removes the remaining area.
    grid->FreeCellObjects(4, 1, 4, 3);
    EXPECT_FALSE(grid->HasMergedAreas());
    grid->MergeCells(2, 2, 1, 1);
    EXPECT_FALSE(grid->HasMergedAreas()) << "a single cell is no area";
    // Spans set by hand on cell 3,3 make it the base of a 1-column, 2-row area.
    TCellProperties* properties = grid->GetCellProperties(3, 3);
    properties->SetCellSpanY(1);
    properties->SetCellSpanX(0);
    EXPECT_TRUE(grid->HasMergedAreas());
    properties->SetIsBaseCell(false);
    EXPECT_FALSE(grid->HasMergedAreas()) << "a covered cell counts through its base";
    grid->MergeCells(1, 4, 2, 1);
    // Assign copies the base flag and span 1,0 from 1,4, so 3,3 becomes a base again and still
    // spans after 1,4 is split.
    properties->Assign(grid->GetCellProperties(1, 4));
    grid->SplitCells(1, 4);
    EXPECT_TRUE(grid->HasMergedAreas()) << "the copy of the base spans still";
    // 1,4 now holds span -1 after its split, so copying it clears the last area.
    grid->GetCellProperties(3, 3)->Assign(grid->GetCellProperties(1, 4));
    EXPECT_FALSE(grid->HasMergedAreas());
    EXPECT_TRUE(grid->MergedAreasIn({0, 0, grid->ColCount() - 1, grid->RowCount() - 1}).empty());
}

// A merge over cells that other areas hold splits those areas whole first:
// no cell is left to two areas, and every cell keeps its text.
TEST_F(BaseGridTest, AMergeOverOtherAreasSplitsThemFirst) {
    // Each case lists the areas made first and then the rectangle merged over them. The second
    // case: the area 1..3 x 1..2 overlaps 2..3 x 2..3 at row 2, so it is split whole. The last
    // case merges an area's own rectangle again.
    const struct {
        std::vector<TGridRect> before;
        TGridRect merged;
    } cases[] = {
        {{{1, 2, 1, 3}}, {0, 3, 1, 3}},
        {{{1, 1, 3, 2}}, {2, 2, 3, 3}},
        {{{1, 1, 2, 2}}, {0, 0, 3, 3}},
        {{{1, 1, 1, 2}, {3, 2, 4, 2}}, {1, 2, 3, 2}},
        {{{2, 1, 3, 1}}, {2, 1, 3, 1}},
    };
    for (const auto& c : cases) {
        // Resets properties between cases. Every cell gets "col:row" text so lost text can be
        // detected.
        grid->FreeAllCellObjects();
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int col = 0; col < grid->ColCount(); ++col)
                grid->SetCells(col, r, std::to_string(col) + ":" + std::to_string(r));
        for (const TGridRect& a : c.before) grid->MergeCells(a.Left, a.Top, a.Right - a.Left + 1, a.Bottom - a.Top + 1);
        const TGridRect& m = c.merged;
        grid->MergeCells(m.Left, m.Top, m.Right - m.Left + 1, m.Bottom - m.Top + 1);
        const std::string what = "merged at " + std::to_string(m.Left) + "," + std::to_string(m.Top);
        EXPECT_EQ(grid->MergedAreasIn({0, 0, grid->ColCount() - 1, grid->RowCount() - 1}), std::vector<TGridRect>{m})
            << what;
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int col = 0; col < grid->ColCount(); ++col)
                EXPECT_EQ(grid->Cells(col, r), std::to_string(col) + ":" + std::to_string(r)) << what;
    }
}

// Spans written into a cell's properties by hand may reach past the grid;
// the area is drawn as far as the grid reaches.
TEST_F(BaseGridTest, AnAreaWrittenPastTheGridEndsWhereTheGridDoes) {
    // Spans equal to the column and row counts reach past the grid from 3,2. The rectangle is
    // expected to stop at the last cell.
    TCellProperties* properties = grid->GetCellProperties(3, 2);
    properties->SetCellSpanX(grid->ColCount());
    properties->SetCellSpanY(grid->RowCount());
    const TRect first = grid->CalcCellRect(3, 2);
    const TRect last = grid->CalcCellRect(grid->ColCount() - 1, grid->RowCount() - 1);
    EXPECT_EQ(grid->MergedCellRect(3, 2), Rect(first.left, first.top, last.right, last.bottom));
}

TEST_F(BaseGridTest, RowsShareMergedCells) {
    grid->SetColCount(6);
    grid->SetRowCount(8);
    // Column 1 spans rows 1..3 and column 3 spans rows 2..3.
    grid->MergeCells(1, 1, 1, 3);
    grid->MergeCells(3, 2, 1, 2);
    EXPECT_TRUE(grid->RowsShareMergedCells(1, 2)) << "column 3 holds only row 2 of the two";
    EXPECT_TRUE(grid->RowsShareMergedCells(2, 3));
    EXPECT_FALSE(grid->RowsShareMergedCells(4, 5)) << "no merged cells";
    grid->MergeCells(5, 3, 1, 2);
    // Column 5 has areas on rows 3..4 and 5..6, which touch rows 4 and 5 separately.
    grid->MergeCells(5, 5, 1, 2);
    EXPECT_FALSE(grid->RowsShareMergedCells(4, 5)) << "column 5 holds them in two areas";
}

TEST_F(BaseGridTest, DisplayHooksApplyToDataRowsOnly) {
    grid->SetRowCount(6);
    grid->SetDataRowCount(3);
    int asked = 0;
    // Appends "!" and the row. asked counts how often the narrow hook runs.
    grid->SetOnGetDisplText([&](TObject*, int, int row, AnsiString& value) {
        ++asked;
        value += "!" + std::to_string(row);
    });
    grid->SetCells(1, 2, "a");
    grid->SetCells(1, 4, "b");
    EXPECT_EQ(grid->GetDisplayText(1, 2), "a!2");
    EXPECT_EQ(grid->GetDisplayText(1, 4), "b");
    // Row 4 is not a data row here, so only the row-2 lookup ran the hook.
    EXPECT_EQ(asked, 1);
    grid->SetOnGetDisplWideText([](TObject*, int, int, WideString& value) { value = u"中" + value; });
    const AnsiString wide = grid->GetDisplayText(1, 2);
    // The expected value gives its length, 10, because the literal contains zero bytes.
    EXPECT_EQ(wide, AnsiString("|\\\x4E\x2D\0a\0!\0" "2", 10));
}

TEST_F(BaseGridTest, PropertiesStartFromTheCellFormat) {
    grid->SetColor(clYellow);
    grid->SetWordWrap(false);
    // New properties start from the grid's colour, word wrap and font. They have no gradient end
    // and span -1.
    TCellProperties* properties = grid->GetCellProperties(1, 1);
    EXPECT_EQ(properties->BrushColor(), clYellow);
    EXPECT_EQ(properties->BrushColorTo(), clNone);
    EXPECT_FALSE(properties->WordWrap());
    EXPECT_EQ(properties->FontName(), grid->Font()->Name());
    EXPECT_EQ(properties->CellSpanX(), -1);

    // Properties owned by cell 3,3. After Assign they report owner column 1, taken from the
    // source.
    TCellProperties copy(grid, 3, 3);
    properties->SetBrushColorTo(clRed);
    properties->SetEditor(edCheckBox);
    properties->SetNodeLevel(2);
    copy.Assign(properties);
    EXPECT_EQ(copy.Editor(), edCheckBox);
    EXPECT_EQ(copy.NodeLevel(), 2);
    EXPECT_EQ(copy.OwnerCol(), 1);
    EXPECT_EQ(copy.BrushColorTo(), clNone) << "the gradient is not copied";
}

TEST_F(BaseGridTest, EachMergedAreaIsDrawnOncePerPaintThroughItsCoveredCells) {
    grid->MergeCells(1, 1, 3, 2);
    grid->SetCellText(1, 1, "merged");
    grid->HandleNeeded();
    ProcessMessages();
    // Counts are cleared after the first paint, so only the repaint of the whole client area is
    // counted.
    grid->drawn.clear();
    InvalidateRect(grid->Handle(), nullptr, TRUE);
    ProcessMessages();
    // Cell 4,1 lies outside the area and is drawn once, like any plain cell.
    EXPECT_EQ(grid->Drawn(1, 1), 2) << "once through a covered cell, once as itself";
    EXPECT_EQ(grid->Drawn(2, 1), 0);
    EXPECT_EQ(grid->Drawn(3, 2), 0);
    EXPECT_EQ(grid->Drawn(4, 1), 1);
}

TEST_F(BaseGridTest, TheHiddenLastRowPaintsAsBackgroundAndReportsChanges) {
    grid->SetHideLastRow(true);
    // Only the last row's text change reports LastRowChanged. The body row's change leaves the
    // count at 1.
    grid->SetCellText(1, grid->RowCount() - 1, "footer");
    EXPECT_EQ(grid->lastRowChanges, 1);
    grid->SetCellText(1, 1, "body");
    EXPECT_EQ(grid->lastRowChanges, 1);
    grid->HandleNeeded();
    ProcessMessages();
    // The hidden last row is never passed to DrawGridCell.
    EXPECT_EQ(grid->Drawn(1, grid->RowCount() - 1), 0);
}

TEST_F(BaseGridTest, CellRectanglesFollowTheView) {
    grid->SetColCount(20);
    grid->SetRowCount(40);
    // A wider column 3 makes a wrong width sum show up in the scrolled rectangles.
    grid->SetColWidths(3, 100);
    grid->HandleNeeded();
    grid->SetLeftCol(3);
    grid->SetTopRow(10);
    // Fixed cells, scrolled-in cells and mixed fixed/scrolled cells are compared after scrolling
    // to column 3, row 10.
    for (auto [col, row] : {std::pair{0, 0}, {3, 10}, {4, 12}, {0, 11}, {5, 0}})
        EXPECT_EQ(grid->CalcCellRect(col, row), grid->CellRect(col, row)) << col << "," << row;
    const TRect before = grid->CalcCellRect(2, 10);
    // Column 2 is scrolled out, and its rectangle ends exactly where column 3 begins.
    EXPECT_EQ(before.right, grid->CellRect(3, 10).left) << "a cell scrolled out lies left of the view";
}

TEST(BavGridUndoRedo, KeepsAtMostMaxLevelChanges) {
    TBavGridUndoRedo recorder(nullptr);
    // With a limit of 3, the fourth AddChange drops the first change, so item 0 is column 2.
    recorder.SetMaxLevel(3);
    for (int i = 1; i <= 4; ++i) recorder.AddChange(i, 1, "old" + std::to_string(i), "new" + std::to_string(i));
    ASSERT_EQ(recorder.Changes()->Count(), 3);
    EXPECT_EQ(recorder.Changes()->Items(0)->Col(), 2) << "the oldest change went";
    EXPECT_EQ(recorder.Changes()->Items(2)->Value(), "new4");
    EXPECT_EQ(recorder.Changes()->Items(2)->OrigValue(), "old4");
    EXPECT_EQ(recorder.Level(), 3);

    // With no SetMaxLevel call, all five changes are kept.
    TBavGridUndoRedo unbounded(nullptr);
    for (int i = 0; i < 5; ++i) unbounded.AddChange(1, i, "", "x");
    EXPECT_EQ(unbounded.Level(), 5);
}

TEST_F(BaseGridTest, TheRecorderAndTheGridForgetEachOther) {
    // The form owns the recorder, but deleting it directly must clear the grid's pointer.
    auto* recorder = new TBavGridUndoRedo(form);
    grid->SetUndoRedo(recorder);
    EXPECT_EQ(recorder->Grid(), grid);
    delete recorder;
    EXPECT_EQ(grid->UndoRedo(), nullptr);
}

}  // namespace
