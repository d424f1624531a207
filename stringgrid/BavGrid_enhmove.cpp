// Moving a column or a row by dragging its header: the caption floats under
// the mouse, arrows mark where it will land, the view scrolls at the edges,
// and the release moves the cells with their sizes; the column-order list
// remembers where each column came from.
#include <algorithm>
#include <vector>

#include "platform/rtl/valuerestorer.h"
#include "platform/ui/forms.h"
#include "platform/win/userinput.h"
#include "stringgrid/BavFooter.h"
#include "stringgrid/BavGrid.h"
#include "stringgrid/BavObj.h"

namespace {

// The arrows' directions.
enum { kUp = 0, kDown = 1, kRight = 2, kLeft = 3 };
// Each arrow's shape fits this square.
constexpr int kArrowSize = 11;

// True for both header-drag states. EnhancedMoveStep and EnhancedMoveShowing check it, so any
// other grid state ends the floating caption or leaves it alone.
bool Moving(TGridState state) { return state == gsColMoving || state == gsRowMoving; }

}  // namespace

// Fills the order list with 0, 1, … ColCount()-1, so each entry starts by naming its own column.
// NotifyColumnMoved calls this only while the list is empty, so an order already built is kept.
void TBavStringGrid::InitColumnOrder() {
    columnOrder_->Clear();
    for (int col = 0; col < ColCount(); ++col) columnOrder_->Add(col);
}

// The cells move under an editor left open: its text goes into the cell it
// was typed over first, before that cell moves.
void TBavStringGrid::NotifyColumnMoved(int fromIndex, int toIndex) {
    PostPendingEdit(true);
    // The list is filled lazily: the first move made on an empty list fills it before ColumnMoved
    // reorders it.
    if (columnOrder_->Count() == 0) InitColumnOrder();
    // ValueRestorer keeps the notifying flag true only while ColumnMoved runs, and puts the
    // earlier value back when this scope ends.
    const ValueRestorer notifying(enhancedMove_.notifying, true);
    ColumnMoved(fromIndex, toIndex);
}

void TBavStringGrid::NotifyRowMoved(int fromIndex, int toIndex) {
    PostPendingEdit(true);
    const ValueRestorer notifying(enhancedMove_.notifying, true);
    RowMoved(fromIndex, toIndex);
}

// Reads every width or height into a vector, moves the entry at fromIndex to toIndex, and writes
// back only the span between the two indices. For example, widths 10,20,30,40 moved from 1 to 3
// give 10,30,40,20, so indices 1 to 3 become 30, 40 and 20. Both indices must lie within
// 0..count-1.
void TBavStringGrid::MoveSizes(bool columns, int fromIndex, int toIndex) {
    const int count = columns ? ColCount() : RowCount();
    std::vector<int> sizes;
    for (int i = 0; i < count; ++i) sizes.push_back(columns ? ColWidths(i) : RowHeights(i));
    const int size = sizes[std::size_t(fromIndex)];
    sizes.erase(sizes.begin() + fromIndex);
    sizes.insert(sizes.begin() + toIndex, size);
    for (int i = std::min(fromIndex, toIndex); i <= std::max(fromIndex, toIndex); ++i) {
        if (columns)
            SetColWidths(i, sizes[std::size_t(i)]);
        else
            SetRowHeights(i, sizes[std::size_t(i)]);
    }
}

// True only while the feature is on, the button exists and is visible, a header drag is under way,
// and the screen shows the drag cursor. HideMoveButton resets that cursor, so after it this is
// false.
bool TBavStringGrid::EnhancedMoveShowing() const {
    return enhRowColMove_ && moveButton_ && moveButton_->Visible() && Moving(GridState()) &&
           Screen->Cursor() == crDrag;
}

void TBavStringGrid::EnhancedMoveStep(int x, int y) {
    if (!moveButton_) return;
    if (!enhRowColMove_ || !Moving(GridState())) {
        // A move the application refused on the way leaves nothing behind.
        if (moveButton_->Visible()) CancelEnhancedMove();
        return;
    }
    // No step is taken while the mouse still stands on the press point, or while a fixed column or
    // row is being sized.
    if ((x == mouseDownPoint_.x && y == mouseDownPoint_.y) || fixedColSizing_.active || fixedRowSizing_.active)
        return;
    const bool columns = GridState() == gsColMoving;
    // The first step reads the pressed header: the index being moved, where inside its cell the
    // press fell, and a target that starts on the index itself.
    if (!moveButton_->Visible()) {
        const TGridCoord pressed = MouseCoord(mouseDownPoint_.x, mouseDownPoint_.y);
        const TRect cell = CellRect(pressed.X, pressed.Y);
        enhancedMove_.index = columns ? pressed.X : pressed.Y;
        enhancedMove_.offset = TPoint(mouseDownPoint_.x - cell.left, mouseDownPoint_.y - cell.top);
        enhancedMove_.target = enhancedMove_.index;
    }
    const int index = enhancedMove_.index;
    if (index < 0) return;
    const TGridCoord under = MouseCoord(x, y);
    const int fixedCols = TBaseGrid::FixedCols(), fixedRows = TBaseGrid::FixedRows();
    // The target follows the mouse only over non-fixed columns, or over non-fixed rows inside
    // RowCount. Anywhere else, the last target stays.
    if (columns && under.X >= fixedCols) enhancedMove_.target = under.X;
    if (!columns && under.Y >= fixedRows && under.Y < RowCount()) enhancedMove_.target = under.Y;

    if (columns) {
        // The caption comes from the moved header's text. The button takes the moved column's
        // width and the height of the row under the mouse, with that row clamped to 0 when it is
        // negative.
        moveButton_->SetCaption(GetDisplayText(RealColIndex(index), 0));
        moveButton_->SetWidth(ColWidths(index));
        moveButton_->SetHeight(RowHeights(std::max(0, int(under.Y))));
    } else {
        moveButton_->SetCaption(GetDisplayText(0, index));
        moveButton_->SetHeight(RowHeights(index));
        moveButton_->SetWidth(ColWidths(std::max(0, int(under.X))));
    }
    moveButton_->Invalidate();
    // The button keeps its grip. For a press 5 px into the cell and the mouse at client x 120, its
    // left edge goes to client 115, converted to screen coordinates.
    const TPoint corner = ClientToScreen(TPoint(x - enhancedMove_.offset.x, y - enhancedMove_.offset.y));
    moveButton_->SetLeft(corner.x);
    moveButton_->SetTop(corner.y);
    PlaceMoveArrows();

    if (columns) {
        // At an edge the view scrolls by one column or row per step, and only while there is more
        // to scroll that way.
        if (x < FixedColsWidth() && LeftCol() > fixedCols) SetLeftCol(LeftCol() - 1);
        if (x > Width() && LeftCol() + VisibleColCount() < ColCount()) SetLeftCol(LeftCol() + 1);
    } else {
        if (y < FixedRowsHeight() && TopRow() > fixedRows) SetTopRow(TopRow() - 1);
        if (y > Height() && TopRow() + VisibleRowCount() < RowCount()) SetTopRow(TopRow() + 1);
    }
    Update();

    // These settings are made only when the button first appears. The fixed-cell gradient is used
    // for glQuarn and glXP looks, and clNone otherwise. The focus goes to the parent window.
    if (!moveButton_->Visible()) {
        const bool gradient = look_ == glQuarn || look_ == glXP;
        moveButton_->SetGradientFrom(gradient ? controlLook_->FixedGradientFrom() : clNone);
        moveButton_->SetGradientTo(gradient ? controlLook_->FixedGradientTo() : clNone);
        moveButton_->SetVisible(true);
        if (Parent() && Parent()->HandleAllocated()) ::SetFocus(Parent()->Handle());
    }
    if (!moveButton_->Enabled()) moveButton_->SetEnabled(true);
    Screen->SetCursor(crDrag);
}

// A column's arrows point at its left edge when it lands left of where it
// came from, else at its right edge; a row's at its top or bottom edge.
void TBavStringGrid::PlaceMoveArrows() {
    // Hiding all arrows first clears the arrows of an earlier target when the new one gets none.
    HideMoveArrows();
    const int target = enhancedMove_.target;
    const bool before = target < enhancedMove_.index;
    if (GridState() == gsColMoving) {
        if (target < TBaseGrid::FixedCols() || target < LeftCol() || target >= LeftCol() + VisibleColCount()) return;
        const TRect header = CellRect(target, 0);
        // Each arrow is centred on the landing edge: kArrowSize / 2 = 5 px back from it.
        const int x = (before ? header.left : header.right) - kArrowSize / 2;
        ShowMoveArrow(kUp, x, header.bottom);
        ShowMoveArrow(kDown, x, header.top - 8);
        return;
    }
    // A floating footer kept as the fixed last row is not marked as a landing place.
    const bool footerRow = floatingFooter_->Visible() && floatingFooter_->FooterStyle() == fsFixedLastRow &&
                           target == RowCount() - 1;
    if (target < TBaseGrid::FixedRows() || target < TopRow() || target >= TopRow() + VisibleRowCount() || footerRow)
        return;
    const TRect side = CellRect(0, target);
    const int y = (before ? side.top : side.bottom) - kArrowSize / 2;
    ShowMoveArrow(kRight, side.left - 10, y);
    ShowMoveArrow(kLeft, side.right, y);
}

void TBavStringGrid::ShowMoveArrow(int direction, int x, int y) {
    // Directions index arrows_, and a missing arrow is skipped. Bounds are set in screen
    // coordinates as a kArrowSize square.
    TArrowWindow* arrow = arrows_[direction];
    if (!arrow) return;
    const TPoint screen = ClientToScreen(TPoint(x, y));
    arrow->SetBounds(screen.x, screen.y, kArrowSize, kArrowSize);
    arrow->SetVisible(true);
}

void TBavStringGrid::HideMoveArrows() {
    for (TArrowWindow* arrow : arrows_)
        if (arrow) arrow->SetVisible(false);
}

void TBavStringGrid::HideMoveButton() {
    Screen->SetCursor(crDefault);
    moveButton_->SetEnabled(false);
    moveButton_->SetVisible(false);
    HideMoveArrows();
}

bool TBavStringGrid::EndEnhancedMove() {
    // Returns false when no floating caption is showing, and then nothing is moved.
    if (!EnhancedMoveShowing()) return false;
    HideMoveButton();
    const int from = enhancedMove_.index, to = enhancedMove_.target;
    // Cells move only onto a non-fixed index inside the grid that differs from the start. Either
    // way the drag timer stops and the state returns to normal.
    if (GridState() == gsColMoving && to >= TBaseGrid::FixedCols() && to < ColCount() && to != from)
        NotifyColumnMoved(from, to);
    if (GridState() == gsRowMoving && to >= TBaseGrid::FixedRows() && to < RowCount() && to != from)
        NotifyRowMoved(from, to);
    KillTimer(Handle(), kGridSelectTimer);
    SetGridState(gsNormal);
    Invalidate();
    return true;
}

void TBavStringGrid::CancelEnhancedMove() {
    if (!moveButton_ || !moveButton_->Visible()) return;
    HideMoveButton();
    // Unlike EndEnhancedMove, the timer is killed only when a window handle exists.
    if (HandleAllocated()) KillTimer(Handle(), kGridSelectTimer);
    SetGridState(gsNormal);
}
