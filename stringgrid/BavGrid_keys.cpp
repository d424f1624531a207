// The string grid's keyboard: its WM_KEYDOWN handler with the key map over
// the platform's navigation (F2, Enter and Space on cell controls, Home and
// End, nodes, Tab, fixed cells, appending rows, the clipboard keys, Insert,
// Delete, Ctrl+A and the disjunct selections) and the key release.
//
// The grid's own steps run around the platform's WM_KEYDOWN handling, which
// fires OnKeyDown: what runs before it cannot be stopped by a handler that
// takes the key, what runs after it can. So the loop's early offer of a key
// (CN_KEYDOWN) is left to the form's dialog keys alone.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/ui/forms.h"
#include "platform/win/userinput.h"
#include "platform/win/winpaint.h"
#include "stringgrid/BavDataRows.h"
#include "stringgrid/BavFooter.h"
#include "stringgrid/BavGrid.h"
#include "stringgrid/BavUtil.h"
#include "stringgrid/html/BqgHTMLE.h"

namespace {

// Left, Right, Up and Down only.
bool IsArrow(Word key) { return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN; }

// Page Up, Page Down, End, Home and the arrows. These are the keys after which the disjunct marks
// follow the current cell.
bool IsMoveKey(Word key) {
    return key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME || IsArrow(key);
}

}  // namespace

// Handles the message loop's early offer of a key. Only dialog keys reach the parent form, as
// CM_DIALOGKEY. Result is 1 only when the form takes the key; otherwise 0 lets it arrive as
// WM_KEYDOWN.
void TBavStringGrid::KeyOffered(TMessage& message) {
    const Word key = Word(message.WParam);
    TCustomForm* form = IsDialogKey(key) ? GetParentForm() : nullptr;
    message.Result = form && form->Perform(CM_DIALOGKEY, key, LPARAM(message.LParam)) ? 1 : 0;
}

void TBavStringGrid::WMKeyDown(TMessage& message) {
    // The modifiers as the keyboard holds them now, not as the message says.
    const TShiftState shift = KeyDataToShiftState(0);
    const bool ctrl = shift.Contains(ssCtrl), shiftHeld = shift.Contains(ssShift), alt = shift.Contains(ssAlt);
    Word key = Word(message.WParam);
    // Captures key by reference, so OnKeyDown hears the key as it stands when fired.
    auto fireKeyDown = [&] {
        if (OnKeyDown()) OnKeyDown()(this, key, shift);
    };
    // Handled: the grid acted; OnKeyDown hears of it and the platform does not.
    auto handled = [&] {
        fireKeyDown();
        message.Result = 0;
    };
    // Swallowed: OnKeyDown hears the key, which then goes nowhere.
    auto swallowed = [&] {
        fireKeyDown();
        message.WParam = 0;
        message.Result = 1;
    };

    // Saved before anything moves. The old frame's corners can then be repainted, and
    // SelectionChangedSince compares against it at the end.
    framedSelection_ = Selection();
    const int leftCol = LeftCol(), keyRow = Row(), realCol = RealColIndex(Col());
    const bool downArrow = key == VK_DOWN;
    std::unique_ptr<TGridUpdateLock> keepLeft;
    // Held across the platform's handling so a vertical move in row-select mode keeps the left
    // column. It is released after SetLeftCol below.
    if ((key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN) && Options().Contains(goRowSelect) &&
        navigation_->KeepHorizScroll())
        keepLeft = std::make_unique<TGridUpdateLock>(this);

    if (key == VK_F2) {
        // In range-select-and-edit mode with editing off, F2 turns editing on and opens the
        // editor. A cell that cannot be edited swallows the key.
        if (mouseActions_->RangeSelectAndEdit() && !Options().Contains(goEditing)) {
            if (!IsEditableCell(Col(), Row())) return swallowed();
            TGridOptions options = Options();
            options.Include(goEditing);
            SetOptions(options);
            ShowCellEditor();
        } else if (Options().Contains(goEditing) && !IsEditableCell(Col(), Row())) {
            return swallowed();
        }
        // A cell of form controls is never edited as text: F2 goes to its
        // first edit control instead.
        const AnsiString text = GetDisplayText(realCol, Row());
        // Result 1 with an early return means neither OnKeyDown nor the platform sees this F2.
        if (GetCellTextKind(text, true) == ctkHTML && HasHTMLControls(text)) {
            message.Result = 1;
            SaveEditStart(Col(), Row());
            FocusNextHTMLControl(Col(), Row(), "");
            return;
        }
    }
    // Returning here means Enter on a cell that cannot be edited never reaches its cell control;
    // Space still can.
    if (key == VK_RETURN && !IsEditableCell(Col(), Row())) return swallowed();
    // No return follows, so the key still goes on to OnKeyDown and the platform.
    if ((key == VK_RETURN || key == VK_SPACE) && HasCellControl(realCol, Row())) ControlCellKey(key);
    // Skipped when the always-kept fixed row is the grid's only row. HomeEndKey answers false to
    // leave the key to the platform.
    if ((key == VK_HOME || key == VK_END) && !(fixedRowAlways_ && RowCount() == 1) &&
        HomeEndKey(key, shiftHeld, keyRow, leftCol))
        return handled();
    // Right expands and Left contracts the node, and the key then moves the cell as usual.
    if ((key == VK_RIGHT || key == VK_LEFT) && IsNodeRow(Row()) && IsMergedCell(Col(), Row())) {
        const TRealRow node = RealRowOf(TDisplayRow(Row()));
        if (key == VK_RIGHT)
            ExpandNode(node.value);
        else
            ContractNode(node.value);
    }
    if (key == VK_TAB && Options().Contains(goTabs)) {
        // Returning without handled() keeps OnKeyDown and the platform out of Tab.
        TabNavigate(shiftHeld);
        return;
    }
    // A jump over fixed cells is handled, and the key is spent for the rest
    // of the message; appending on Down still follows it.
    if (navigation_->SkipFixedCells() && IsArrow(key) && JumpOverFixedCells(key)) {
        // OnKeyDown hears the original key. Zeroing it afterwards skips DefaultHandler and fails
        // every later key test, while downArrow, read earlier, still allows the append.
        handled();
        key = 0;
    }
    if (downArrow && navigation_->AppendOnArrowDown()) AppendOnArrowDown();
    if (selectionRectangle_ && !(Selection() == framedSelection_)) {
        RepaintMergedCorners(framedSelection_);
        framedSelection_ = Selection();
    }

    message.WParam = key;
    // A true from DoKeyDown keeps the platform's default handling from running. The key read back
    // afterwards may have been changed or zeroed by OnKeyDown.
    if (key != 0 && !DoKeyDown(message)) DefaultHandler(message);
    key = Word(message.WParam);
    if (keepLeft) {
        SetLeftCol(leftCol);
        keepLeft.reset();
    }

    // Read after the platform moved the current row, so marks go on the row arrived at.
    const TDisplayRow selectionRow(Row());
    if (navigation_->AllowClipboardShortCuts() && ClipboardKey(key, ctrl, shiftHeld)) return;
    if (key == VK_INSERT && !ctrl && !shiftHeld && !alt && navigation_->AllowInsertRow()) return InsertRowKey();
    if (ctrl && key == 'A' && (Options().Contains(goRowSelect) || Options().Contains(goRangeSelect)))
        return SelectAllKey();
    if (IsMoveKey(key)) DisjunctSelectionMove(ctrl, shiftHeld, selectionRow);
    if (key == VK_SPACE && mouseActions_->DisjunctRowSelect())
        MarkRow(selectionRow, !IsRowMarked(selectionRow));
    if (key == VK_SPACE && mouseActions_->DisjunctColSelect()) SetColSelect(Col(), !GetColSelect(Col()));
    // Needs at least one row besides fixed rows and footers. A delete that did not happen returns
    // before SelectionChangedSince.
    if (key == VK_DELETE && !alt && navigation_->AllowDeleteRow() &&
        RowCount() - TBaseGrid::FixedRows() - fixedFooters_ > 0 && !DeleteRowKey())
        return;
    // Recorded after the platform's handling has run.
    if (key == VK_F2) SaveEditStart(Col(), Row());
    SelectionChangedSince(framedSelection_);
}

void TBavStringGrid::RepaintMergedCorners(const TGridRect& rect) {
    if (!HandleAllocated() || rect.Left < 0 || rect.Top < 0) return;
    // The union of the merged rectangles of the two corner cells covers the whole frame.
    const TRect first = MergedCellRect(rect.Left, rect.Top), last = MergedCellRect(rect.Right, rect.Bottom);
    TRect both;
    UnionRect(&both, &first, &last);
    InvalidateRect(Handle(), &both, TRUE);
}

// The control of a merged area is its top-left cell's, worked from any
// cell of the area: a current cell the application put on another of them
// works the area's control, and the events name the area's cell.
void TBavStringGrid::ControlCellKey(Word key) {
    const TGridCoord base = GetBaseCell(RealColIndex(Col()), Row());
    const int col = base.X, row = base.Y;
    // The edit rights come from the options, and then CanEditCellHook may change them.
    bool allowed = Options().Contains(goEditing) || mouseActions_->RangeSelectAndEdit();
    CanEditCellHook(col, row, allowed);
    int radioIndex = 0;
    // Check boxes and radios also work under their always-active flags; buttons work only when
    // editing is allowed.
    if (key == VK_SPACE && IsCheckBoxCell(col, row) && (allowed || controlLook_->CheckAlwaysActive())) {
        ToggleCheckBox(col, row, true);
        if (showModified_->Enabled()) {
            SetRowModified(row, true);
            RepaintCell(0, row);
        }
        bool state = false;
        GetCheckBoxState(col, row, state);
        if (onCheckBoxClick_) onCheckBoxClick_(this, col, row, state);
    } else if (key == VK_SPACE && IsRadioCell(col, row, radioIndex) &&
               (allowed || controlLook_->RadioAlwaysActive())) {
        SelectNextRadio(col, row, true);
        // Asked again to pass the newly selected index to the event.
        IsRadioCell(col, row, radioIndex);
        if (onRadioClick_) onRadioClick_(this, col, row, radioIndex);
    } else if (allowed && IsButtonCell(col, row)) {
        if (onButtonClick_) onButtonClick_(this, col, row);
    }
    // Repaints the current cell, which may differ from the base cell that was worked.
    RepaintCell(Col(), Row());
}

bool TBavStringGrid::HomeEndKey(Word key, bool shift, int keyRow, int leftCol) {
    const int fixedRows = TBaseGrid::FixedRows();
    // With Shift, the full-width rows between the key's row and the new row are selected. In
    // disjunct row mode without Shift, the old marks are cleared first.
    auto selectRows = [&](int from, int to) {
        if (mouseActions_->DisjunctRowSelect() && !shift) {
            ClearRowSelect();
            SelectionToRowSelect(false);
        }
        if (shift) {
            SetSelection(TGridRect(0, std::min(from, to), ColCount() - 1, std::max(from, to)));
            if (mouseActions_->DisjunctRowSelect()) SelectionToRowSelect(false);
        }
    };
    if (navigation_->HomeEndKey() == heFirstLastRow) {
        if (key == VK_HOME) {
            SetRowEx(fixedRows);
            MoveToBaseCell();
            selectRows(keyRow, fixedRows);
        } else {
            const bool footer = floatingFooter_->Visible();
            // With a floating footer and RowCount() = 10 this goes to row 8. Without one and with
            // two fixed footers it goes to 10 - 2 - 1 = 7.
            SetRowEx(footer && RowCount() > 2 ? RowCount() - 2 : RowCount() - fixedFooters_ - 1);
            if (fixedFooters_ > 0 && !footer) SetTopRow(std::max(fixedRows, RowCount() - VisibleRowCount()));
            MoveToBaseCell();
            selectRows(keyRow, Row());
            if (footer) SetTopRow(std::max(fixedRows, RowCount() - VisibleRowCount()));
        }
        if (Options().Contains(goRowSelect) && navigation_->KeepHorizScroll()) {
            // Paint is suppressed while the left column is put back.
            SuppressPaint();
            SetLeftCol(leftCol);
            ResetPaintLock();
        }
        return true;
    }
    // Outside the first/last-row mode only row select moves columns; false leaves the key to the
    // platform.
    if (!Options().Contains(goRowSelect)) return false;
    if (key == VK_HOME) {
        SetCol(FirstNavigableCol());
        SetLeftCol(FirstNavigableCol());
    } else {
        SetCol(ColCount() - 1);
        SetLeftCol(std::max(TBaseGrid::FixedCols(), ColCount() - VisibleColCount()));
    }
    MoveToBaseCell();
    return true;
}

// Returns false when the neighbour in the key's direction is not fixed, so the platform moves. It
// returns true even when fixed cells run to the edge and nothing moves. Example: col 3 with
// columns 2 and 1 fixed and FixedCols() = 1 walks to 0, below 1, so the cell stays put.
bool TBavStringGrid::JumpOverFixedCells(Word key) {
    const bool rtl = UseRightToLeftAlignment();
    const int fixedCols = TBaseGrid::FixedCols(), fixedRows = TBaseGrid::FixedRows();
    const int col = Col(), row = Row();
    // In right-to-left layout, Right walks toward lower columns.
    if ((key == VK_LEFT && !rtl) || (key == VK_RIGHT && rtl)) {
        if (col <= fixedCols || !IsFixedCell(col - 1, row)) return false;
        int c = col - 1;
        while (c >= fixedCols && IsFixedCell(c, row)) --c;
        if (c >= fixedCols) SetCol(c);
        return true;
    }
    if (key == VK_LEFT || key == VK_RIGHT) {
        // A rightward walk stops before the fixed right columns.
        const int limit = ColCount() - fixedRightCols_;
        if (col + 1 >= ColCount() || !IsFixedCell(col + 1, row)) return false;
        int c = col + 1;
        while (c < limit && IsFixedCell(c, row)) ++c;
        if (c < limit) SetCol(c);
        return true;
    }
    if (key == VK_UP) {
        if (row <= fixedRows || !IsFixedCell(col, row - 1)) return false;
        int r = row - 1;
        while (r >= fixedRows && IsFixedCell(col, r)) --r;
        if (r >= fixedRows) SetRowEx(r);
        return true;
    }
    // A downward walk stops before the footer rows.
    const int limit = RowCount() - fixedFooters_;
    if (row >= limit || row + 1 >= RowCount() || !IsFixedCell(col, row + 1)) return false;
    int r = row + 1;
    while (r < limit && IsFixedCell(col, r)) ++r;
    if (r < limit) SetRowEx(r);
    return true;
}

void TBavStringGrid::AppendOnArrowDown() {
    const bool footer = floatingFooter_->Visible();
    // True only on the last data row. Example: RowCount() = 10 and no footers gives Row 9; a
    // floating footer makes it Row 8.
    const bool lastDataRow = Row() + 1 == RowCount() - fixedFooters_ || (footer && Row() + 2 == RowCount());
    if (!lastDataRow) return;
    bool canAdd = true;
    DoCanAddRow(canAdd);
    if (!canAdd) return;
    // The new row goes in above the footer: its texts move to the new last row, and the row before
    // it is blanked.
    if (footer) {
        // The footer stays the last row: its texts move down with it.
        std::vector<AnsiString> saved;
        for (int c = 0; c < AllColCount(); ++c) saved.push_back(Cells(c, RowCount() - 1));
        AddRow();
        for (int c = 0; c < AllColCount(); ++c) {
            SetCells(c, RowCount() - 2, "");
            SetObjects(c, RowCount() - 2, nullptr);
            SetCells(c, RowCount() - 1, saved[std::size_t(c)]);
        }
    } else {
        AddRow();
    }
    if (footer || fixedFooters_ > 0) SetRowEx(Row() + 1);
    if (footer) RecalcFooter(-1);
    if (onAutoAddRow_) onAutoAddRow_(this, Row());
}

// Ctrl+X and Shift+Delete cut, Ctrl+V and Shift+Insert paste, and Ctrl+C and Ctrl+Insert copy. The
// chosen event also selects the action. True is answered even when a handler refuses, so WMKeyDown
// stops there.
bool TBavStringGrid::ClipboardKey(Word key, bool ctrl, bool shift) {
    const TClipboardEvent* event = nullptr;
    if (ctrl && key == 'X') event = &onClipboardCut_;
    else if (ctrl && key == 'V') event = &onClipboardPaste_;
    else if (ctrl && (key == VK_INSERT || key == 'C')) event = &onClipboardCopy_;
    else if (shift && key == VK_INSERT) event = &onClipboardPaste_;
    else if (shift && key == VK_DELETE) event = &onClipboardCut_;
    if (!event) return false;
    bool allow = true;
    if (*event) (*event)(this, allow);
    if (!allow) return true;
    if (event == &onClipboardCut_)
        CutSelection();
    else if (event == &onClipboardPaste_)
        PasteFromClipboard();
    else
        CopySelection();
    return true;
}

void TBavStringGrid::InsertRowKey() {
    bool allow = true;
    DoCanInsertRow(Row(), allow);
    if (!allow) return;
    if (navigation_->InsertPosition() == pInsertAfter) {
        // In a grid left with only its always-kept fixed row, the new row goes at Row() and
        // becomes row 1.
        if (fixedRowAlways_ && RowCount() == TBaseGrid::FixedRows()) {
            AutoInsertRow(Row());
            SetRowEx(1);
        } else {
            AutoInsertRow(Row() + 1);
            // Moves only when the inserted row exists below.
            if (Row() + 1 < RowCount()) SetRowEx(Row() + 1);
        }
    } else {
        AutoInsertRow(Row());
    }
    RecalcFooter(-1);
}

void TBavStringGrid::SelectAllKey() {
    // Stops if the pending edit cannot be posted.
    if (!PostPendingEdit(false)) return;
    // Example: with ColCount() = 6, one fixed right column, RowCount() = 12, one fixed row and one
    // fixed footer, this spans columns FirstNavigableCol() to 4 and rows 1 to 10.
    const TGridRect all(FirstNavigableCol(), TBaseGrid::FixedRows(), ColCount() - fixedRightCols_ - 1,
                        RowCount() - fixedFooters_ - 1);
    if (mouseActions_->DisjunctRowSelect())
        for (int r = all.Top; r <= all.Bottom; ++r) MarkRow(TDisplayRow(r), true);
    else
        SelectionHook(all);
    SetSelectionRect(all);
}

// A group's header or summary row is not deleted alone: the group's rows
// would lose their header, and UnGroup the value they share.
bool TBavStringGrid::DeleteRowKey() {
    // A false return ends WMKeyDown without SelectionChangedSince.
    if (!IsDataRow(*this, Row())) return false;
    bool canDelete = true;
    if (onCanDeleteRow_) onCanDeleteRow_(this, Row(), canDelete);
    if (!canDelete) return false;
    AutoDeleteRow(Row());
    // If the current row lands on the floating footer, it steps back one row.
    if (floatingFooter_->Visible() && Row() == RowCount() - 1) SetRowEx(RowCount() - 2);
    SaveEditStart(Col(), Row());
    RecalcFooter(-1);
    return true;
}

void TBavStringGrid::DisjunctSelectionMove(bool ctrl, bool shift, TDisplayRow selectionRow) {
    if (mouseActions_->DisjunctRowSelect()) {
        // A plain move clears the marks and marks the new row. Ctrl keeps the marks and adds the
        // row. Shift turns the platform's range into row marks.
        if (!shift && !ctrl) ClearRowSelect();
        if (shift)
            SelectionToRowSelect(false);
        else
            MarkRow(selectionRow, true);
    }
    // Columns follow the same rules as rows.
    if (mouseActions_->DisjunctColSelect()) {
        if (!shift && !ctrl) ClearColSelect();
        if (shift)
            SelectionToColSelect(false);
        else
            SetColSelect(Col(), true);
    }
}

void TBavStringGrid::KeyUp(Word& key, TShiftState shift) {
    // The typed go-to text is cleared on navigation and row keys. Home is not among them.
    if (key == VK_PRIOR || key == VK_NEXT || key == VK_END || IsArrow(key) || key == VK_INSERT || key == VK_DELETE)
        gotoText_.clear();
    TBaseGrid::KeyUp(key, shift);
    // In always-edit mode, the editor reopens after an arrow or Tab release.
    if (navigation_->AlwaysEdit() && (IsArrow(key) || (key == VK_TAB && Options().Contains(goTabs))))
        ShowCellEditor();
    // Without editing, Space picks the current cell in disjunct cell mode, with Ctrl passed on.
    if (key == VK_SPACE && mouseActions_->DisjunctCellSelect() && !Options().Contains(goEditing))
        PickDisjunctCell(Col(), Row(), shift.Contains(ssCtrl), true);
}
