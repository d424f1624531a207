// Disjunct row and column selection by mouse: the press decides whether the
// pick starts anew or a picked row or column is to be dropped, and the
// release takes the range the mouse selected into the picked ones.
#include "platform/win/userinput.h"
#include "stringgrid/BavCellPaint.h"
#include "stringgrid/BavGrid.h"

void TBavStringGrid::DisjunctSelectPress(int col, int row) {
    const bool ctrl = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
    // A value of -1 means nothing is to be dropped on release, so a press that schedules nothing
    // cannot act on the previous press's target.
    deselectRowOnRelease_ = deselectColOnRelease_ = -1;
    if (mouseActions_->DisjunctRowSelect() && row >= TBaseGrid::FixedRows() &&
        !(col == 0 && mouseActions_->HotmailRowSelect())) {
        const int picked = marks_.KeptIndex(TDisplayRow(row));
        plainDrag_ = !ctrl;
        if (!ctrl && !alt) ClearRowSelect();
        // With Ctrl, a picked row is only scheduled for dropping: the release first takes the
        // selected range into the picks, which would pick it again.
        if (ctrl && GetRowSelect(picked)) deselectRowOnRelease_ = picked;
    }
    if (mouseActions_->DisjunctColSelect() && col >= TBaseGrid::FixedCols()) {
        // A press without Ctrl in either mode makes the drag plain.
        plainDrag_ = plainDrag_ || !ctrl;
        if (!ctrl) ClearColSelect();
        if (ctrl && GetColSelect(col)) deselectColOnRelease_ = col;
    }
}

void TBavStringGrid::DisjunctSelectRelease(int x, int y) {
    const TGridCoord cell = MouseCoord(x, y);
    // A release on column 0 of a node row leaves the row picks as they are.
    if (mouseActions_->DisjunctRowSelect() && !(cell.X == 0 && cell.Y >= 0 && IsNodeRow(cell.Y))) {
        SelectionToRowSelect(false);
        // Dropping after the range is taken in leaves a Ctrl-pressed picked row unpicked even when
        // it lies inside the range.
        if (deselectRowOnRelease_ >= 0) SetRowSelect(deselectRowOnRelease_, false);
    }
    if (mouseActions_->DisjunctColSelect()) {
        SelectionToColSelect(false);
        if (deselectColOnRelease_ >= 0) SetColSelect(deselectColOnRelease_, false);
    }
    deselectRowOnRelease_ = deselectColOnRelease_ = -1;
}

void TBavStringGrid::UnpickedCellLook(TCanvas* canvas, CellPaint& cell) {
    // During a plain drag, cells keep the look the selection gives them.
    if (plainDrag_ || !InScrollableArea(cell.col, cell.row)) return;
    if (!(mouseActions_->DisjunctRowSelect() && !IsRowMarked(TDisplayRow(cell.row))) &&
        !(mouseActions_->DisjunctColSelect() && !GetColSelect(cell.col)))
        return;
    // An unpicked cell in an active mode gets the grid's own colours first, so the hook below can
    // still change them.
    canvas->Brush()->SetColor(Color());
    canvas->Font()->SetColor(Font()->Color());
    cell.linkColor = urlColor_;
    GetCellColorHook(cell.realCol, cell.row, canvas->Font(), canvas->Brush(), cell.state);
}
