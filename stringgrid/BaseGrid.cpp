// The base grid's life cycle, geometry, painting and focus handling around
// merged areas. The grid draws its own lines inside each cell; the
// platform's line width stays 0.
#include "stringgrid/BaseGrid.h"

#include <algorithm>

#include "platform/win/userdraw.h"
#include "platform/win/userinput.h"
#include "platform/gdi/wingdi.h"
#include "platform/win/winpaint.h"
#include "stringgrid/BavRowTop.h"
#include "stringgrid/BavUtil.h"

TBaseGrid::TBaseGrid(TComponent* owner) : TStringGrid(owner) {
    // The qualified calls reach the platform grid's own setters, not TBaseGrid's: the platform
    // draws no lines of its own and paints no cell content by default, while gridLineWidth_ keeps
    // its 1 for DrawCellLines.
    TCustomGrid::SetGridLineWidth(0);
    TCustomGrid::SetDefaultDrawing(false);
    TGridOptions options = Options();
    // With this platform option the focused cell is drawn with the selection highlight, just like
    // the selected cells.
    options.Include(goDrawFocusSelected);
    SetOptions(options);
}

TBaseGrid::~TBaseGrid() {
    // The recorder is detached first so it keeps no pointer to this grid. The cell objects are
    // freed while the Objects slots still exist.
    if (undoRedo_) undoRedo_->SetGrid(nullptr);
    FreeAllCellObjects();
}

void TBaseGrid::Published(TPublished<TBaseGrid>& p) {
    // Each Default given here matches the field's initializer in the header (gridLineWidth_ 1,
    // gridLineColor_ clSilver, activeRowColor_ clInfoBk, the flags false).
    p.Property("ActiveRowShow", &TBaseGrid::ActiveRowShow, &TBaseGrid::SetActiveRowShow).Default(false);
    p.Property("ActiveRowColor", &TBaseGrid::ActiveRowColor, &TBaseGrid::SetActiveRowColor)
        .TypeName("TColor")
        .Default(clInfoBk);
    p.Property("DefaultDrawing", &TBaseGrid::DefaultDrawing, &TBaseGrid::SetDefaultDrawing).Default(false);
    p.Property("GridLineWidth", &TBaseGrid::GridLineWidth, &TBaseGrid::SetGridLineWidth).Default(1);
    p.Property("GridLineColor", &TBaseGrid::GridLineColor, &TBaseGrid::SetGridLineColor)
        .TypeName("TColor")
        .Default(clSilver);
    p.Property("UndoRedo", &TBaseGrid::UndoRedo, &TBaseGrid::SetUndoRedo);
    p.Property("OnGetDisplText", &TBaseGrid::OnGetDisplText, &TBaseGrid::SetOnGetDisplText)
        .TypeName("TGetDisplTextEvent");
    p.Property("OnGetDisplWideText", &TBaseGrid::OnGetDisplWideText, &TBaseGrid::SetOnGetDisplWideText);
}

// Line width and colour affect every cell, so the whole grid is invalidated rather than single
// cells.
void TBaseGrid::SetGridLineWidth(int v) {
    gridLineWidth_ = v;
    Invalidate();
}

void TBaseGrid::SetGridLineColor(TColor v) {
    gridLineColor_ = v;
    Invalidate();
}

void TBaseGrid::SetActiveRowColor(TColor v) {
    activeRowColor_ = v;
    Invalidate();
}

void TBaseGrid::SetUndoRedo(TBavGridUndoRedo* v) {
    // Setting the same recorder again returns here, so it is not registered twice.
    if (undoRedo_ == v) return;
    if (undoRedo_) undoRedo_->RemoveFreeNotification(this);
    undoRedo_ = v;
    if (undoRedo_) {
        // FreeNotification makes Notification below clear undoRedo_ when the recorder is
        // destroyed. Without that, the destructor would call SetGrid on a freed object.
        undoRedo_->FreeNotification(this);
        undoRedo_->SetGrid(this);
    }
}

void TBaseGrid::Notification(TComponent* component, TOperation operation) {
    TStringGrid::Notification(component, operation);
    if (operation == opRemove && component == undoRedo_) undoRedo_ = nullptr;
}

// ---- Geometry ------------------------------------------------------------------------------

// A scrollable cell is placed from the first cell in view, so only the
// cells between it and the view's start are summed, wherever the view is.
TRect TBaseGrid::CalcCellRect(int col, int row) const {
    // For a scrollable index at or right of `first`, the first loop sums the extents from `first`
    // up to it. For one scrolled out before `first`, only the second loop runs and the position
    // goes negative. Example: one fixed column of width 20, LeftCol 5, all widths 10: col 7 gives
    // 20+20=40, col 3 gives 20-20=0.
    auto start = [](int index, int fixed, int first, int fixedExtent, auto extent) {
        int position = 0;
        if (index < fixed) {
            for (int i = 0; i < index; ++i) position += extent(i);
            return position;
        }
        for (int i = first; i < index; ++i) position += extent(i);
        for (int i = index; i < first; ++i) position -= extent(i);
        return fixedExtent + position;
    };
    const int left = start(col, FixedCols(), LeftCol(), FixedColsWidth(), [this](int i) { return ColWidths(i); });
    const int top = start(row, FixedRows(), TopRow(), FixedRowsHeight(), [this](int i) { return RowHeights(i); });
    // Width and height are always the cell's own, even for a cell outside the view.
    return Rect(left, top, left + ColWidths(col), top + RowHeights(row));
}

// Spans written by hand may reach past the grid: an area ends where the
// grid does.
TRect TBaseGrid::MergedCellRect(int col, int row) const {
    TCellProperties* properties = PropertiesOf(col, row);
    TCellProperties* baseProperties = BasePropertiesOf(col, row);
    if (baseProperties && (baseProperties->CellSpanX() != -1 || baseProperties->CellSpanY() != -1)) {
        const TGridCoord base = GetBaseCell(col, row);
        const TRect first = CalcCellRect(base.X, base.Y);
        // Example: base.X 8, span 4, ColCount 10 gives clamp(12, 8, 9) = 9. The std::max keeps the
        // upper bound from falling below base.X when the grid shrank under the base, which clamp
        // does not allow.
        const TRect last =
            CalcCellRect(std::clamp(base.X + baseProperties->CellSpanX(), base.X, std::max(base.X, ColCount() - 1)),
                         std::clamp(base.Y + baseProperties->CellSpanY(), base.Y, std::max(base.Y, RowCount() - 1)));
        return Rect(first.left, first.top, last.right, last.bottom);
    }
    // A cell holding a control gets its computed place; otherwise the platform's CellRect gives
    // the origin and only the size is set from the column width and row height.
    if (properties && properties->Control()) return CalcCellRect(col, row);
    TRect rect = CellRect(col, row);
    rect.right = rect.left + ColWidths(col);
    rect.bottom = rect.top + RowHeights(row);
    return rect;
}

TSize TBaseGrid::MergedCellSize(int col, int row) const {
    TCellProperties* properties = BasePropertiesOf(col, row);
    const bool merged = properties && (properties->CellSpanX() != -1 || properties->CellSpanY() != -1);
    // Example: a base cell spanning one extra column of width 10 next to its own of 20 gives width
    // 30.
    const TRect rect = merged ? MergedCellRect(col, row) : CalcCellRect(col, row);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

int TBaseGrid::FixedColsWidth() const {
    int width = 0;
    // This width is the offset of the first scrollable column in CalcCellRect and the clip edge in
    // DrawCell.
    for (int i = 0; i < FixedCols(); ++i) width += ColWidths(i);
    return width;
}

int TBaseGrid::FixedRowsHeight() const {
    int height = 0;
    for (int i = 0; i < FixedRows(); ++i) height += RowHeights(i);
    return height;
}

void TBaseGrid::RepaintCell(int col, int row) {
    // Cell properties repaint at the place they were made, which rows
    // moved since may have left.
    if (!HandleAllocated() || col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return;
    // The hold is compared with the current handle, so a window recreated during a hold repaints
    // normally.
    if (redrawHeldBy_ == Handle()) return;
    if (!AreaInView(col, row)) return;
    const TRect rect = MergedCellRect(col, row);
    // The whole area is invalidated with erase, not just the cell, since the area is painted as
    // one rectangle.
    InvalidateRect(Handle(), &rect, TRUE);
}

bool TBaseGrid::AreaInView(int col, int row) const {
    const TGridCoord base = GetBaseCell(col, row);
    const TCellProperties* properties = BasePropertiesOf(col, row);
    // std::max turns -1 (no area) into a span of 0, so a plain cell is tested as a 1×1 area.
    const int spanX = properties ? std::max(0, properties->CellSpanX()) : 0;
    const int spanY = properties ? std::max(0, properties->CellSpanY()) : 0;
    // An area wholly below or above the scrolling rows in view is told
    // apart before the layout is worked out.
    if (base.Y >= TCustomGrid::FixedRows()) {
        // The area's last row lies above the top row: it has scrolled out upward.
        if (base.Y + spanY < TopRow()) return false;
        const int height = ClientHeight();
        // The first row of the area at or below the top row starts at or past the client's bottom,
        // so the whole area is below the view.
        if (RowTopInClient(*this, std::max(base.Y, TopRow()), height) >= height) return false;
    }
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const auto shows = [](const TGridAxisDrawInfo& axis, int first, int last) {
        // An area shows when it starts in the fixed cells, or when its range overlaps
        // FirstGridCell..LastVisibleCell. Example: columns 3–5 with FirstGridCell 5 and
        // LastVisibleCell 9 overlap at 5.
        return first < axis.FixedCellCount || (last >= axis.FirstGridCell && first <= axis.LastVisibleCell());
    };
    return shows(info.Horz, base.X, base.X + spanX) && shows(info.Vert, base.Y, base.Y + spanY);
}

// ---- Painting ------------------------------------------------------------------------------

void TBaseGrid::Paint() {
    TStringGrid::Paint();
    // The counter is raised after each paint, so every paint runs under a number not yet stamped
    // on any base cell; DrawCell uses it to draw an area once per paint.
    ++paintCycle_;
}

void TBaseGrid::DrawCell(int col, int row, TRect rect, TGridDrawState state) {
    TCanvas* canvas = Canvas();
    // The hidden last row is filled with the control's colour and gets no lines or text.
    if (hideLastRow_ && row == RowCount() - 1) {
        canvas->Brush()->SetColor(Color());
        canvas->Pen()->SetColor(Color());
        canvas->FillRect(rect);
        return;
    }
    if (IsCoveredCell(col, row)) {
        const TGridCoord base = GetBaseCell(col, row);
        TCellProperties* baseProperties = PropertiesOf(base.X, base.Y);
        // The first covered cell reached in a paint draws the whole area through its base and
        // stamps the base's properties with the cycle. Later covered cells of the same area then
        // draw nothing. The rect passed is replaced by MergedCellRect in the recursive call.
        if (baseProperties && baseProperties->PaintCycle() != paintCycle_) {
            baseProperties->SetPaintCycle(paintCycle_);
            DrawCell(base.X, base.Y, rect, state);
        }
        return;
    }
    // Taken before `state` changes, this also counts cells the platform passed as gdFixed.
    const bool fixed = IsFixedCell(col, row) || state.Contains(gdFixed);
    if (IsFixedCell(col, row)) {
        state.Include(gdFixed);
        // Fixed cells never show the selection colours.
        state.Exclude(gdSelected);
    }
    rect = MergedCellRect(col, row);
    // A merged area scrolled under the fixed cells must not paint over them.
    const HDC dc = canvas->Handle();
    const int fixedWidth = FixedColsWidth(), fixedHeight = FixedRowsHeight();
    // A clip is needed only when a scrollable cell's area starts inside the fixed band. Example:
    // fixed width 40 and rect.left 10 clip drawing to x ≥ 40. SaveDC and RestoreDC keep that clip
    // from reaching the next cells.
    const bool clip = (col >= FixedCols() && FixedCols() > 0 && rect.left < fixedWidth) ||
                      (row >= FixedRows() && FixedRows() > 0 && rect.top < fixedHeight);
    const int saved = clip ? SaveDC(dc) : 0;
    if (clip)
        IntersectClipRect(dc, col < FixedCols() ? 0 : fixedWidth, row < FixedRows() ? 0 : fixedHeight, Width(),
                          Height());
    canvas->Pen()->SetWidth(1);
    canvas->Font()->Assign(Font());
    TColor colorTo = clNone;
    TCellGradientDirection direction = GradientVertical;
    GetCellColor(col, row, state, canvas->Brush(), canvas->Font(), colorTo, direction, false, true, true);
    // The pen is set before the active-row colour, so the rectangle's outline keeps the cell's own
    // colour while its fill may take activeRowColor_.
    canvas->Pen()->SetColor(canvas->Brush()->Color());
    if (activeRowShow_ && row == Row() && col != Col()) canvas->Brush()->SetColor(activeRowColor_);
    // Without a second colour the cell is one flat fill; otherwise it gets a 64-step gradient,
    // horizontal only for GradientHorizontal.
    if (colorTo == clNone)
        canvas->Rectangle(rect);
    else
        DrawGradient(canvas, canvas->Brush()->Color(), colorTo, 64, rect, direction == GradientHorizontal);
    // Lines come after the background so they lie on top. The content is then drawn inside them.
    DrawCellLines(col, row, rect, fixed);
    DrawGridCell(canvas, col, row, InsideGridLines(rect, fixed), state);
    if (clip) RestoreDC(dc, saved);
}

TRect TBaseGrid::InsideGridLines(const TRect& rect, bool fixed) const {
    const int shrink = fixed ? 1 : gridLineWidth_;
    // Example: gridLineWidth_ 2 and rect (0,0,50,20) give (2,2,48,18). All four sides shrink,
    // although lines are drawn only at the bottom and right.
    return Rect(rect.left + shrink, rect.top + shrink, rect.right - shrink, rect.bottom - shrink);
}

void TBaseGrid::DrawCellLines(int col, int row, const TRect& rect, bool fixed) {
    TCanvas* canvas = Canvas();
    int w;
    if (fixed) {
        canvas->Pen()->SetColor(clGray);
        canvas->Pen()->SetWidth(1);
        w = 1;
    } else {
        // At width 0 the pen keeps the colour DrawCell gave it, so the one-pixel line GDI still
        // draws matches the cell's outline colour.
        if (gridLineWidth_ > 0) canvas->Pen()->SetColor(gridLineColor_);
        canvas->Pen()->SetWidth(gridLineWidth_);
        // Half the width, rounded up: width 3 gives w 2. The pen centred at bottom-2 then covers
        // bottom-3..bottom-1, inside the cell.
        w = (gridLineWidth_ + 1) / 2;
    }
    const TGridOptions options = Options();
    const TGridCoord base = GetBaseCell(col, row);
    // In a grid with nodes, cells whose area is based in column 0 get no horizontal line.
    if ((base.X != 0 || !HasNodes()) && options.Contains(fixed ? goFixedHorzLine : goHorzLine)) {
        canvas->MoveTo(rect.left - w + 1, rect.bottom - w);
        canvas->LineTo(rect.right - w + 1, rect.bottom - w);
    }
    if (options.Contains(fixed ? goFixedVertLine : goVertLine)) {
        // In right-to-left layout the vertical line sits one pixel further right.
        const int x = UseRightToLeftAlignment() ? rect.right - w + 1 : rect.right - w;
        canvas->MoveTo(x, rect.bottom - w);
        canvas->LineTo(x, rect.top - w);
    }
}

void TBaseGrid::DrawGridCell(TCanvas* canvas, int col, int row, TRect rect, TGridDrawState) {
    const AnsiString text = GetDisplayText(col, row);
    // This is the default content: the display text centred on one line. The state is ignored, and
    // derived grids override the method.
    DrawText(canvas->Handle(), text.data(), int(text.size()), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// ---- Focus around merged areas ---------------------------------------------------------------

bool TBaseGrid::SelectCell(int col, int row) {
    // The old cell's area is invalidated before the move and the new one after it. The new one is
    // repainted even when the platform refuses the move.
    RepaintCell(Col(), Row());
    const bool allowed = TStringGrid::SelectCell(col, row);
    RepaintCell(col, row);
    return allowed;
}

void TBaseGrid::MoveToBaseCell() {
    if (!HasCellProperties(Col(), Row())) return;
    const TGridCoord base = GetBaseCell(Col(), Row());
    if (base == TGridCoord{Col(), Row()}) return;
    // A range drawn with Shift keeps the cell it started from when its end
    // lands on an area; a lone current cell takes its anchor along.
    const TGridRect range = Selection();
    // The selection counts as single when it spans one row and either whole rows are selected or
    // it spans one column.
    const bool single = range.Top == range.Bottom && (Options().Contains(goRowSelect) || range.Left == range.Right);
    FocusCell(base.X, base.Y, single);
}

void TBaseGrid::KeyDown(Word& key, TShiftState shift) {
    if (HasCellProperties(Col(), Row())) {
        const TGridCoord base = GetBaseCell(Col(), Row());
        TCellProperties* b = PropertiesOf(base.X, base.Y);
        const int spanX = b ? std::max(0, b->CellSpanX()) : 0, spanY = b ? std::max(0, b->CellSpanY()) : 0;
        // With Shift the range being drawn keeps the cell it started from.
        const bool keepAnchor = shift.Contains(ssShift);
        // Without Shift the anchor moves with the focus, as `single` does in MoveToBaseCell.
        auto moveTo = [&](int col, int row) { FocusCell(col, row, !keepAnchor); };
        switch (key) {
        case VK_RIGHT:
            if (base.X + spanX >= Col() && Col() < ColCount() - 1 && base.X < ColCount() - 1)
                moveTo(std::min(base.X + spanX, ColCount() - 1), Row());
            break;
        case VK_DOWN:
            if (base.Y + spanY >= Row() && Row() < RowCount() - 1 && base.Y < RowCount() - 1)
                moveTo(Col(), std::min(base.Y + spanY, RowCount() - 1));
            break;
        // From a covered cell the focus first goes to the area's edge, so
        // the platform's step leaves the area towards the left or the top.
        case VK_LEFT:
            if (Col() > base.X && base.X > FixedCols() - 1 && base.X > 0) moveTo(base.X, Row());
            break;
        case VK_UP:
            if (Row() > base.Y && base.Y > FixedRows() - 1 && base.Y > 0) moveTo(Col(), base.Y);
            break;
        default:
            break;
        }
    }
    if (key == VK_NEXT && TopRow() + VisibleRowCount() - FixedRows() == RowCount() - 1 && hideLastRow_ &&
        RowCount() > 1)
        SetRow(RowCount() - 2);
    TStringGrid::KeyDown(key, shift);
    // A modifier held for a click moves nothing: a current cell left on an
    // area's covered part would scroll the view under the mouse.
    if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return;
    // After the platform's move, a current cell that landed on an area's covered part is moved to
    // the base.
    MoveToBaseCell();
}

bool TBaseGrid::DoMouseWheelDown(TShiftState shift, TPoint mousePos) {
    const bool result = TStringGrid::DoMouseWheelDown(shift, mousePos);
    // With the last row hidden, a current row past the view (and not the last one) scrolls the
    // view down by one row.
    if (Row() > TopRow() + VisibleRowCount() && Row() != RowCount() - 1 && hideLastRow_) SetTopRow(TopRow() + 1);
    MoveToBaseCell();
    return result;
}

bool TBaseGrid::DoMouseWheelUp(TShiftState shift, TPoint mousePos) {
    const bool result = TStringGrid::DoMouseWheelUp(shift, mousePos);
    MoveToBaseCell();
    return result;
}

void TBaseGrid::TopLeftChanged() {
    // An area rooted in a fixed column or row but reaching into scrolled cells gets a new
    // rectangle after a scroll, so each such area in view is invalidated again.
    TStringGrid::TopLeftChanged();
    RepaintMergedFixedCols();
    RepaintMergedFixedRows();
}

void TBaseGrid::RepaintMergedFixedCols() {
    // The loop runs to TopRow + VisibleRowCount inclusive, taking in the partly shown row, and is
    // capped at the last row.
    for (int row = TopRow(); row <= std::min(TopRow() + VisibleRowCount(), RowCount() - 1); ++row)
        for (int col = 0; col < FixedCols(); ++col)
            if (IsMergedCell(col, row)) RepaintCell(col, row);
}

void TBaseGrid::RepaintMergedFixedRows() {
    // This is the same loop over the columns in view and the fixed rows.
    for (int col = LeftCol(); col <= std::min(LeftCol() + VisibleColCount(), ColCount() - 1); ++col)
        for (int row = 0; row < FixedRows(); ++row)
            if (IsMergedCell(col, row)) RepaintCell(col, row);
}
