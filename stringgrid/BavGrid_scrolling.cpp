// The string grid's current row and view, its scroll bars (proportional
// thumbs, hints and synchronised scrolling while a thumb is dragged),
// automatic scrolling while something is dragged over it, and what follows
// changes of its size, column widths and row heights.
#include <algorithm>
#include <cmath>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/valuerestorer.h"
#include "platform/ui/extctrls.h"
#include "platform/win/userinput.h"
#include "platform/win/winpaint.h"
#include "platform/win/winscroll.h"
#include "stringgrid/BavFooter.h"
#include "stringgrid/BavGrid.h"
#include "stringgrid/BavHeldCell.h"
#include "stringgrid/BavHintWindow.h"

// ---- Current row, view and current cell ---------------------------------------------------------

void TBavStringGrid::SetRowEx(int row) {
    SetRow(row);
    if (Row() != lastNotifiedRow_ && onRowUpdate_) {
        onRowUpdate_(this, lastNotifiedRow_, Row());
        lastNotifiedRow_ = Row();
    }
}

// Does nothing for a column or row at or past the end. An axis already in view keeps its scroll.
// An axis out of view moves the current cell there and centres it: with 10 rows in view, row 50
// asks for top row 45.
void TBavStringGrid::ScrollCellIntoView(int col, int row) {
    if (col >= ColCount() || row >= RowCount()) return;
    int left = LeftCol(), top = TopRow();
    // SetCol and SetRowEx run only for the axis that was out of view, so a cell already shown on
    // one axis leaves the current cell's position on that axis unchanged.
    if (col < LeftCol() || col >= LeftCol() + VisibleColCount()) {
        SetCol(col);
        left = std::max(col - VisibleColCount() / 2, TBaseGrid::FixedCols());
    }
    if (row < TopRow() || row >= TopRow() + VisibleRowCount()) {
        SetRowEx(row);
        top = std::max(row - VisibleRowCount() / 2, TBaseGrid::FixedRows());
    }
    // Clamped so the view does not run past the last cell. With 52 rows and 10 in view, a top of
    // 45 becomes 43. The fixed count is applied last, so a grid with fewer rows than its view
    // starts right after its fixed rows.
    left = std::min(left, ColCount() - VisibleColCount() + 1);
    top = std::min(top, RowCount() - VisibleRowCount() + 1);
    SetLeftCol(std::max(left, TBaseGrid::FixedCols()));
    SetTopRow(std::max(top, TBaseGrid::FixedRows()));
}

void TBavStringGrid::GetCurrentCellText(AnsiString& text) {
    text = GetShownRawText(RealColIndex(Col()), Row());
}

// The text goes to the cell GetBaseCell gives for the current cell's real column and row, not
// necessarily to the current cell itself.
void TBavStringGrid::SetCurrentCellText(const AnsiString& text) {
    const TGridCoord base = GetBaseCell(RealColIndex(Col()), Row());
    SetCellText(base.X, base.Y, text);
}

void TBavStringGrid::SetCurrentEditText(const AnsiString& text) {
    const TGridCoord base = GetBaseCell(RealColIndex(Col()), Row());
    SetEditText(base.X, base.Y, text);
}

// A separate control's text goes to the cell it loaded its text from,
// wherever rows or columns moved since, never to the current cell alone.
void TBavStringGrid::CommitCellText(int col, int row, const AnsiString& text) {
    const auto step = EditStep();
    // PlaceOfHeldCell turns the cell held when the editor loaded into its present column and row.
    // When it yields false the text is dropped. The edit text is then set by display column and
    // the cell text by real column.
    if (!PlaceOfHeldCell(*this, editorCell_.col, editorCell_.row.value, col, row)) return;
    SetEditText(DisplayColIndex(col), row, text);
    SetCellText(col, row, text);
}

void TBavStringGrid::TopLeftChanged() {
    // Picture cells for the top-left remembered by the previous call, worked out before the base
    // grid moves anything, so their old place can still be repainted.
    const TGridRect pictureBefore = FixedPictureCells(rememberedLeftCol_, rememberedTopRow_);
    KeepCurrentCellAboveSearchPanel();
    TBaseGrid::TopLeftChanged();
    const TBackGroundDisplay display = backGround_->Display();
    // A selection rectangle, or a gradient background with an end colour set, repaints the whole
    // control, not only the picture cells.
    if (selectionRectangle_ ||
        ((display == bdGradientHorz || display == bdGradientVert) && backGround_->ColorTo() != clNone))
        Invalidate();
    // A Left below zero means there are no picture cells. Otherwise both the old and the new place
    // repaint.
    if (pictureBefore.Left >= 0) {
        RepaintRect(pictureBefore);
        RepaintRect(FixedPictureCells(LeftCol(), TopRow()));
    }
    // A separate editor control stays where the cell was: it is closed.
    if (editorActive_ && currentEditorType_ != edNormal) HideCellEditor();
    UpdateFlatVertScroll();
    UpdateFlatHorzScroll();
    InvalidateFooter();
    UpdateCellControls();
    // Remembered last, as the old picture place for the next call.
    rememberedLeftCol_ = LeftCol();
    rememberedTopRow_ = TopRow();
}

void TBavStringGrid::UpdateCellControls() {
    const int count = cellControls_->Count();
    if (count == 0) return;
    auto inView = [this](int col, int row) {
        // The bounds are inclusive, so the column or row one past the last counted by
        // VisibleColCount or VisibleRowCount still gets its control. Controls in fixed columns or
        // rows count as in view on that axis whatever the scroll.
        const bool colInView = col >= LeftCol() && col <= LeftCol() + VisibleColCount();
        const bool rowInView = row >= TopRow() && row <= TopRow() + VisibleRowCount();
        return (colInView || col < TBaseGrid::FixedCols()) && (rowInView || row < TBaseGrid::FixedRows());
    };
    for (int i = 0; i < count; ++i) {
        const TControlItem* item = cellControls_->GetItem(i);
        const TDisplayRow row = DisplayRowOf(item->RealRow());
        // A hidden real row maps to a display row whose real row is another one. A round trip that
        // does not come back to the item's own row marks it hidden.
        const bool hiddenRow = RealRowOf(row) != item->RealRow();
        if (hiddenRow || !inView(item->Col(), row.value)) {
            item->Control()->SetVisible(false);
            continue;
        }
        const TRect rect = MergedCellRect(item->Col(), row.value);
        item->Control()->SetBounds(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        item->Control()->SetVisible(true);
    }
    // Sized anew, so each lays itself out again.
    for (int i = 0; i < count; ++i) {
        TControl* control = cellControls_->GetItem(i)->Control();
        if (!control->Visible()) continue;
        control->Invalidate();
        // Widening by one and narrowing back leaves the size unchanged but makes each visible
        // control handle a resize.
        control->SetWidth(control->Width() + 1);
        control->SetWidth(control->Width() - 1);
    }
}

// ---- Proportional scroll bars -----------------------------------------------------------------

namespace {

// The thumb of a bar over `total` pixels of which `inView` show, `before`
// of them scrolled out at the start; false when everything fits.
bool ProportionalScrollInfo(SCROLLINFO& info, int fixed, int total, int before, int extent, bool vertical) {
    // The share of the bar's extent left after the fixed part. Example: extent 400, fixed 30,
    // total 740 gives 0.5. From 0.9999 up everything fits and the bar is left as it is.
    const float ratio = float(extent - fixed) / float(total);
    if (ratio >= 0.9999f) return false;
    // Chosen so the last thumb position, nMax - nPage + 1, is always 127 and the page covers about
    // the ratio of the range. For 0.5: nMax = 127.5 / 0.5 = 255 and nPage = 129.
    info.nMax = int((ratio + 127) / (1 - ratio));
    info.nPage = UINT(info.nMax - 126);
    // Scales the scrolled-out pixels onto 0..128. With before 185, total 740 and extent 400 that
    // is 185 / 340 * 128, so 69. A horizontal bar that fits keeps the position read by
    // GetScrollInfo.
    if (extent < total)
        info.nPos = int(float(before) / float(total - extent) * 128);
    else if (vertical)
        info.nPos = 127;
    info.fMask = SIF_ALL;
    return true;
}

}  // namespace

void TBavStringGrid::SetScrollProportional(bool v) {
    scrollProportional_ = v;
    if (!v && flatScrollActive_ && scrollType_ == ssNormal) {
        // A zeroed SCROLLINFO sent with SIF_PAGE sets each bar's page size back to 0, dropping the
        // proportional thumb.
        DoneFlatScrollBars();
        for (int bar : {SB_HORZ, SB_VERT}) {
            SCROLLINFO info{};
            info.cbSize = sizeof(info);
            info.fMask = SIF_PAGE;
            SetScrollInfo(Handle(), bar, &info, TRUE);
        }
    }
    // When switched off these return at once; when switched on they size the thumbs now.
    UpdateHorzScrollProportional();
    UpdateVertScrollProportional();
}

void TBavStringGrid::UpdateHorzScrollProportional() { UpdateScrollProportional(false); }
void TBavStringGrid::UpdateVertScrollProportional() { UpdateScrollProportional(true); }

void TBavStringGrid::UpdateScrollProportional(bool vertical) {
    if (!scrollProportional_ || zooming_ || !HandleAllocated() || ComponentState().Contains(csLoading) ||
        ComponentState().Contains(csDesigning))
        return;
    const int bar = vertical ? SB_VERT : SB_HORZ;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    // Read first so fields left unset, such as a horizontal position, keep their current values.
    GetScrollInfo(Handle(), bar, &info);
    const int line = GridLineWidth();
    const int count = vertical ? RowCount() : ColCount(), fixedCount = vertical ? TBaseGrid::FixedRows() : TBaseGrid::FixedCols();
    const int first = vertical ? TopRow() : LeftCol();
    // Each sum starts with one grid line and adds each row's or column's extent plus its line.
    // Example: 1-pixel lines, one fixed row of 20, three rows of 18 and top row 2 give fixed 22,
    // total 58 and before 20. `all` adds extents only.
    int fixed = line, total = line, before = line, all = 0;
    for (int i = 0; i < count; ++i) {
        const int extent = vertical ? RowHeights(i) : ColWidths(i);
        all += extent;
        if (i < fixedCount) {
            fixed += extent + line;
            continue;
        }
        total += extent + line;
        if (i < first) before += extent + line;
    }
    if (!ProportionalScrollInfo(info, fixed, total, before, vertical ? Height() : Width(), vertical)) return;
    SetScrollInfo(Handle(), bar, &info, TRUE);
    UpdateFlatScroll(bar);
    // The horizontal bar is hidden when the columns' widths alone, without lines, fit the control,
    // or when ScrollBars has no horizontal bar.
    if (!vertical && (all < Width() || !ScrollStyleHasBar(ScrollBars(), SB_HORZ)))
        ShowScrollBar(Handle(), SB_HORZ, FALSE);
}

// ---- Scroll messages --------------------------------------------------------------------------

void TBavStringGrid::ShowScrollHint(int index, bool vertical) {
    // The onScrollHint_ handler may replace the text. The hint window is created on first use and
    // reused afterwards.
    AnsiString text = AnsiString(vertical ? "Row : " : "Col : ") + IntToStr(index);
    if (onScrollHint_) onScrollHint_(this, index, text);
    if (!scrollHint_) scrollHint_ = new THTMLHintWindow(this);
    scrollHint_->SetColor(hintColor_);
    TRect rect = scrollHint_->CalcHintRect(100, text, nullptr);
    POINT cursor{};
    GetCursorPos(&cursor);
    // Placed in screen coordinates, 10 pixels right of the cursor, with the size CalcHintRect gave
    // for a maximum width of 100.
    rect = Rect(cursor.x + 10, cursor.y, cursor.x + 10 + rect.right, cursor.y + rect.bottom);
    scrollHint_->ActivateHint(rect, text);
}

void TBavStringGrid::ScrollMessage(TMessage& message, bool vertical) {
    const int code = LOWORD(message.WParam), position = HIWORD(message.WParam);
    const bool hints = scrollHints_ == shBoth || scrollHints_ == (vertical ? shVertical : shHorizontal);
    // Maps the 0..127 thumb range onto the first scrollable index. Example: 100 rows, 20 in view,
    // 1 fixed: MulDiv(64, 79, 127) rounds 39.8 to 40, plus 1 gives 41.
    const int index = vertical ? MulDiv(position, RowCount() - VisibleRowCount() - TBaseGrid::FixedRows(), 127) +
                                     TBaseGrid::FixedRows()
                               : MulDiv(position, ColCount() - VisibleColCount() - TBaseGrid::FixedCols(), 127) +
                                     TBaseGrid::FixedCols();
    // The hint closes when scrolling ends and follows the thumb on each track message.
    if (hints && code == SB_ENDSCROLL && scrollHint_) scrollHint_->ReleaseHandle();
    if (hints && code == SB_THUMBTRACK) ShowScrollHint(index, vertical);
    if (!vertical && code == SB_THUMBPOSITION && flatScrollActive_ && ColCount() > 0) {
        // The flat bar's thumb runs over a range shortened by the columns in view.
        const int inView = int(std::nearbyint(VisibleColCount() * 128.0 / ColCount()));
        if (inView != 128) {
            const int scaled = int(std::nearbyint(position * 127.0 / (128 - inView)));
            message.WParam = MAKEWPARAM(code, WORD(scaled));
        }
    }
    // While the thumb is dragged, the view follows at once instead of waiting for the thumb to be
    // released.
    if (scrollSynch_ && code == SB_THUMBTRACK) {
        if (vertical)
            SetTopRow(index);
        else
            SetLeftCol(index);
    }
    const TGridRect pictureBefore = FixedPictureCells(LeftCol(), TopRow());
    TBaseGrid::WndProc(message);
    const TGridRect pictureAfter = FixedPictureCells(LeftCol(), TopRow());
    // Picture cells repaint only when they moved, and never during thumb tracking.
    if (code != SB_THUMBTRACK && pictureBefore.Left >= 0 && pictureBefore != pictureAfter) {
        RepaintRect(pictureBefore);
        RepaintRect(pictureAfter);
    }
    UpdateFlatVertScroll();
    UpdateFlatHorzScroll();
    // Any scroll message closes the editor while the current cell is a check box.
    if (GetCellType(RealColIndex(Col()), Row()) == ctCheckBox) HideEditor();
    if (!vertical && floatingFooter_->Visible()) footerPanel_->Invalidate();
}

// ---- Drag autoscroll ------------------------------------------------------------------------

void TBavStringGrid::StopDragScroll() {
    // Deleting a null timer does nothing, so this may run when no scroll is going.
    delete dragScrollTimer_;
    dragScrollTimer_ = nullptr;
}

void TBavStringGrid::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
    if (!dragScrollOptions_->Active() || state == dsDragLeave) {
        StopDragScroll();
    } else {
        const TDragScrollMargins* margins = dragScrollOptions_->Margins();
        const TDragScrollDirection previous = dragScrollDirection_;
        // Worked out anew on each move. The vertical and horizontal checks are independent, so a
        // corner gives a diagonal scroll.
        dragScrollDirection_ = TDragScrollDirection();
        if (y < margins->TopMargin())
            dragScrollDirection_.Include(dsdUp);
        else if (y > Height() - margins->BottomMargin())
            dragScrollDirection_.Include(dsdDown);
        if (x < margins->LeftMargin())
            dragScrollDirection_.Include(dsdLeft);
        else if (x > Width() - margins->RightMargin())
            dragScrollDirection_.Include(dsdRight);
        if (dragScrollDirection_.Empty()) {
            StopDragScroll();
        } else if (!dragScrollTimer_) {
            dragScrollTimer_ = new TTimer(this);
            dragScrollTimer_->SetInterval(Cardinal(dragScrollOptions_->Delays()->InitialDelay()));
            dragScrollTimer_->SetOnTimer([this](TObject*) { DragScrollStep(); });
        } else if (previous.Empty()) {
            dragScrollTimer_->SetInterval(Cardinal(dragScrollOptions_->Delays()->InitialDelay()));
        }
    }
    // Reached on every path, so acceptance of the drop is still left to the base grid.
    TBaseGrid::DragOver(source, x, y, state, accept);
}

void TBavStringGrid::DragScrollStep() {
    if (!dragScrollOptions_->Active()) {
        StopDragScroll();
        return;
    }
    // The first tick came after the initial delay; from here the timer repeats at the repeat
    // delay.
    dragScrollTimer_->SetInterval(Cardinal(dragScrollOptions_->Delays()->RepeatDelay()));
    TDragScrollDirection direction = dragScrollDirection_;
    bool canScroll = true;
    // The handler gets a copy of the direction it may change, and can refuse this step.
    if (onDragScroll_) onDragScroll_(this, TopRow(), LeftCol(), direction, canScroll);
    if (!canScroll) return;
    // One row or column per tick and axis, never past the fixed cells or the last row or column.
    if (direction.Contains(dsdUp) && TopRow() > TBaseGrid::FixedRows()) SetTopRow(TopRow() - 1);
    if (direction.Contains(dsdDown) && VisibleRowCount() + TopRow() < RowCount()) SetTopRow(TopRow() + 1);
    if (direction.Contains(dsdLeft) && LeftCol() > TBaseGrid::FixedCols()) SetLeftCol(LeftCol() - 1);
    if (direction.Contains(dsdRight) && VisibleColCount() + LeftCol() < ColCount()) SetLeftCol(LeftCol() + 1);
}

// ---- Size, widths and heights -------------------------------------------------------------------

void TBavStringGrid::SizeChanged(int oldColCount, int oldRowCount) {
    // Without a parent, or while loading or reading, only the base grid reacts. There is no
    // stretching and no change to the flat bars.
    if (!Parent() || ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) {
        TBaseGrid::SizeChanged(oldColCount, oldRowCount);
        return;
    }
    if (columnSize_->Stretch()) StretchColumn(columnSize_->StretchColumn());
    TBaseGrid::SizeChanged(oldColCount, oldRowCount);
    ShowFlatScrollBarsByFit();
}

void TBavStringGrid::ColWidthsChanged() {
    // Skipped while stretching_ is set.
    if (!stretching_) StretchColumn(columnSize_->StretchColumn());
    TBaseGrid::ColWidthsChanged();
    if (GridState() == gsColSizing) {
        movedOrSized_ = true;
        const int col = SizingIndex();
        if (onEndColumnSize_) onEndColumnSize_(this, col);
        int width = ColWidths(col);
        DoUpdateColumnSize(col, width);
        // The state goes back to normal before the width is set again, so the nested
        // ColWidthsChanged does not run this sizing branch once more.
        if (width != ColWidths(col)) {
            SetGridState(gsNormal);
            SetColWidths(col, width);
        }
    }
    InvalidateFooter();
    UpdateCellControls();
    if (columnSize_->Stretch() && scrollProportional_) UpdateVertScrollProportional();
}

void TBavStringGrid::RowHeightsChanged() {
    TBaseGrid::RowHeightsChanged();
    if (GridState() == gsRowSizing && onEndRowSize_) onEndRowSize_(this, SizingIndex());
    UpdateCellControls();
}

void TBavStringGrid::FormResize(TObject* sender) {
    if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csDestroying)) return;
    if (sizeWithForm_ && ownerForm_) {
        // The grid grows or shrinks by as much as the form did since the widths were last stored.
        // A result of zero or less stores nothing, so that change carries into the next resize.
        const int width = Width() + ownerForm_->Width() - formWidth_;
        const int height = Height() + ownerForm_->Height() - formHeight_;
        if (width > 0 && height > 0) {
            SetBounds(Left(), Top(), width, height);
            formWidth_ = ownerForm_->Width();
            formHeight_ = ownerForm_->Height();
        }
    }
    try {
        // An exception from the form's handler is swallowed, so the stretch below still runs.
        if (formOnResize_) formOnResize_(sender);
    } catch (const Exception&) {
        // The form's own handler failing leaves the grid's resizing whole.
    }
    StretchColumn(columnSize_->StretchColumn());
}

void TBavStringGrid::SizeMessage(TMessage& message) {
    // The base grid handles the message first, so Width() already holds the new size.
    TBaseGrid::WndProc(message);
    bool stretched = false;
    if (columnSize_->Stretch() && ColCount() > 0) {
        const int stretch = columnSize_->StretchColumn() < 0 ? ColCount() - 1 : columnSize_->StretchColumn();
        int others = 0;
        for (int col = 0; col < ColCount(); ++col)
            if (col != stretch) others += ColWidths(col);
        // True when the other columns are narrower together than the control. The flat bar update
        // below is then skipped.
        stretched = others < Width();
        StretchColumn(columnSize_->StretchColumn());
    }
    if (columnSize_->SynchWithGrid() && synchWidth_ > 0 && synchWidth_ != Width()) {
        HideCellEditor();
        // Widths scale with the control. Going from 400 to 600 pixels gives 1.5, so a column of 80
        // becomes 120. On the first size message synchWidth_ is 0 and nothing scales.
        const double factor = double(Width()) / synchWidth_;
        for (int col = 0; col < ColCount(); ++col) SetColWidths(col, int(std::nearbyint(ColWidths(col) * factor)));
    }
    synchWidth_ = Width();
    if (!stretched && !updatingFlatScroll_) {
        // Restores updatingFlatScroll_ when the block ends, so a size message raised from these
        // calls skips this part.
        const ValueRestorer updating(updatingFlatScroll_, true);
        UpdateFlatVertScroll();
        UpdateFlatHorzScroll();
        FlatShowScrollBar(SB_HORZ, VisibleColCount() + TBaseGrid::FixedCols() < ColCount());
        FlatShowScrollBar(SB_VERT, VisibleRowCount() + TBaseGrid::FixedRows() < RowCount());
        // A bar neither setting asks for is not the grid's to show.
        for (const int bar : {SB_HORZ, SB_VERT})
            if (!ScrollStyleHasBar(ScrollBars(), bar) && !ScrollBarAlwaysShown(bar)) ShowScrollBar(Handle(), bar, FALSE);
    }
    InvalidateFooter();
}

// Drawn straight on the window, between paints. A black pen XORed onto
// the cells would leave them as they are; the line inverts them instead,
// which a second drawing undoes all the same.
void TBavStringGrid::DrawSizingLine(int x1, int y1, int x2, int y2) {
    if (!HandleAllocated()) return;
    // Drawing goes to the window's own DC outside a paint; the inner block ends `lend` and the
    // canvas before ReleaseDC gives it back.
    const HDC dc = GetDC(Handle());
    {
        TControlCanvas canvas;
        const CanvasOnDC lend(&canvas, dc);
        canvas.Pen()->SetColor(clBlack);
        canvas.Pen()->SetStyle(psDot);
        canvas.Pen()->SetMode(pmNotXor);
        canvas.Pen()->SetWidth(1);
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
    }
    ReleaseDC(Handle(), dc);
}

void TBavStringGrid::DrawColSizingLine(int x) {
    const TRect last = CellRect(ColCount() - 1, RowCount() - 1);
    // Runs to whichever is lower, the control's bottom or the last cell's bottom.
    DrawSizingLine(x, 0, x, std::max(Height(), int(last.bottom)));
}

void TBavStringGrid::DrawRowSizingLine(int y) {
    const TRect last = CellRect(ColCount() - 1, RowCount() - 1);
    DrawSizingLine(0, y, std::max(Width(), int(last.right)), y);
}

void TBavStringGrid::CalcSizingState(int x, int y, TGridState& state, int& index, int& sizingPos, int& sizingOfs,
                                     const TGridDrawInfo& info) {
    TBaseGrid::CalcSizingState(x, y, state, index, sizingPos, sizingOfs, info);
    // Probes 6 pixels left of the cursor to find the column whose right edge is being grabbed.
    // Only a grab in the fixed rows asks the handler, and a refusal turns any sizing state back to
    // normal.
    const TGridCoord left = MouseCoord(x - 6, y);
    if (left.Y >= 0 && left.Y < TBaseGrid::FixedRows() && onColumnSize_) {
        bool allow = true;
        onColumnSize_(this, left.X, allow);
        if (!allow) state = gsNormal;
    }
    // The same test upwards finds the row whose bottom edge is grabbed in the fixed columns.
    const TGridCoord above = MouseCoord(x, y - 6);
    if (above.X >= 0 && above.X < TBaseGrid::FixedCols() && onRowSize_) {
        bool allow = true;
        onRowSize_(this, above.Y, allow);
        if (!allow) state = gsNormal;
    }
}

bool TBavStringGrid::IsOnSizingEdge(int x, int y) {
    const TGridCoord cell = MouseCoord(x, y);
    if (cell.X < 0 || cell.Y < 0) return false;
    const TRect r = MergedCellRect(cell.X, cell.Y);
    // Within 4 pixels of an edge of the merged cell. Using <= also counts the first scrollable row
    // or column. When both apply, the column test decides.
    if (cell.Y <= TBaseGrid::FixedRows() && Options().Contains(goColSizing))
        return std::abs(x - r.left) < 4 || std::abs(x - r.right) < 4;
    if (cell.X <= TBaseGrid::FixedCols() && Options().Contains(goRowSizing))
        return std::abs(y - r.top) < 4 || std::abs(y - r.bottom) < 4;
    return false;
}
