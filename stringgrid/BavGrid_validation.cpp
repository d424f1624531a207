// Around an edit of a string grid cell: the checks when the current cell
// changes, validation of an edited value, the advance to the next cell, the
// typed character, Enter and Esc, and Tab navigation.
#include <functional>
#include <utility>

#include "platform/rtl/formatsettings.h"
#include "platform/rtl/valuerestorer.h"
#include "platform/ui/gridcomposition.h"
#include "platform/ui/typedtext.h"
#include "platform/win/msgqueue.h"
#include "platform/win/userinput.h"
#include "stringgrid/BavFooter.h"
#include "stringgrid/BavGrid.h"
#include "stringgrid/BavHeldCell.h"
#include "stringgrid/BavHeldText.h"
#include "stringgrid/BavUtil.h"
#include "stringgrid/BavSearchFooter.h"
#include "stringgrid/editors/GridEditors.h"
#include "stringgrid/editors/bqgcheck.h"

bool TBavStringGrid::SelectCell(int col, int row) {
    if (selectCellBypass_) return true;
    // What the input method composes belongs to the cell it began in.
    CompleteGridComposition(this);
    bool allow = true;
    if (floatingFooter_->Visible()) {
        const bool fixedLastRow = floatingFooter_->FooterStyle() == fsFixedLastRow;
        if (fixedLastRow && row == RowCount() - 1) return false;
        if (!fixedLastRow) footerPanel_->Invalidate();
        ScrollAboveFooter(col, row, footerPanel_->Height(), fixedLastRow ? RowCount() - 1 : RowCount());
    }
    if (searchFooter_->Visible()) ScrollAboveFooter(col, row, searchPanel_->Height(), RowCount() - 1);
    if (col < 0 || row < 0) return false;
    if (IsCoveredCell(col, row) && !Options().Contains(goRangeSelect)) {
        const TGridCoord base = GetBaseCell(col, row);
        MoveColRow(base.X, base.Y, true, true);
        RepaintCell(base.X, base.Y);
        if (mouseActions_->DirectEdit()) ShowEditor();
        return false;
    }
    // The node column is never the current column. A click, a key or a
    // call that reaches it still reaches its row: the row's first navigable
    // cell becomes current, so that the Delete key and the other keys of a
    // row act on the row the user reached, not on the one current before.
    if (col == 0 && HasNodes() && !Options().Contains(goRowSelect) && FirstNavigableCol() > 0 &&
        FirstNavigableCol() < ColCount()) {
        if (row != Row() || Col() != FirstNavigableCol()) MoveColRow(FirstNavigableCol(), row, true, true);
        return false;
    }
    const int oldCol = Col(), oldRow = Row();
    const TGridRect oldSelection = Selection();
    if (row != oldRow && onRowChanging_) onRowChanging_(this, oldRow, row, allow);
    if (col != oldCol && onColChanging_) onColChanging_(this, oldCol, col, allow);
    if ((row != oldRow || col != oldCol) && !cellChangingMuted_ && onCellChanging_)
        onCellChanging_(this, oldRow, oldCol, row, col, allow);
    if ((col == 0 && HasNodes() && !Options().Contains(goRowSelect)) || !allow) return false;
    const int realCol = RealColIndex(col);
    AnsiString text = GetDisplayText(realCol, row);
    const bool editorFocused = InplaceEditor() && InplaceEditor()->Focused();
    TGridOptions options = Options();
    if (HasCellControl(realCol, row)) {
        bool canEdit = true;
        CanEditCellHook(realCol, row, canEdit);
        editingSwitchedOff_ = false;
        if (!options.Contains(goEditing) && !options.Contains(goRowSelect) && canEdit) {
            optionsChangedByGrid_ = true;
            options.Include(goEditing);
            SetOptions(options);
        }
    } else {
        bool canEdit = options.Contains(goEditing) || editingSwitchedOff_;
        CanEditCellHook(realCol, row, canEdit);
        if (canEdit) {
            editingSwitchedOff_ = false;
            if (!options.Contains(goEditing)) {
                optionsChangedByGrid_ = true;
                if (!editPending_) SaveEditStart(col, row);
                options.Include(goEditing);
                SetOptions(options);
            }
        } else if (options.Contains(goEditing)) {
            editingSwitchedOff_ = true;
            optionsChangedByGrid_ = true;
            options.Exclude(goEditing);
            SetOptions(options);
        }
        if (editPending_ && editorActive_ && !IsInplaceEditorType(currentEditorType_)) {
            HideCellEditor();
            text = GetDisplayText(realCol, row);
        }
    }
    bool result = false;
    // The in-place editor validates its own ways out (Enter, Tab, the
    // arrows); any other move away from the edited cell, a call of the
    // application's among them, validates here. So does a move onto the
    // current cell itself (FocusCell or MoveColRow naming it again, an
    // arrow at the grid's edge): the platform closes the editor after it,
    // and its text would go into the cell unvalidated.
    const bool staysOnEditedCell = col == EditCol() && row == EditRow();
    const bool closesEditor = col == Col() && row == Row() && !options.Contains(goAlwaysShowEditor);
    if (!editPending_ || (editorFocused && staysOnEditedCell && !closesEditor)) {
        bool fixed = false;
        IsFixedCellHook(realCol, row, fixed);
        result = !fixed && TBaseGrid::SelectCell(col, row);
    } else if (IsWideTextCell(RealColIndex(Col()), Row()) && currentEditorType_ >= edUniEdit &&
               currentEditorType_ <= edUniMemo) {
        // Only a wide editor gives a wide text; the in-place editor's text
        // has gone into the cell already, and any other control's into the
        // cell as a plain text.
        result = ValidateCellWide(editorWideText_) && TBaseGrid::SelectCell(col, row);
    } else {
        // The edited cell's own text: the current cell may have been moved
        // by code (a selection set) while the edit stood open.
        result = ValidateCell(GetShownRawText(editCell_.col, EditRow())) && TBaseGrid::SelectCell(col, row);
    }
    RepaintCellChange(oldCol, oldRow, col, row, oldSelection);
    // Only a move that happens is reported: a refused one leaves the row.
    if (result && !ComponentState().Contains(csLoading) && row != lastNotifiedRow_ && onRowUpdate_) {
        const int notified = lastNotifiedRow_;
        lastNotifiedRow_ = row;
        onRowUpdate_(this, notified, row);
    }
    // The start text belongs to the cell held: a refused move keeps the
    // edited cell's own, which Escape gives back to it.
    if (result) editStartText_ = text;
    return result;
}

// A cell that would end under a footer panel scrolls the grid up a row.
void TBavStringGrid::ScrollAboveFooter(int col, int row, int footerHeight, int rowLimit) {
    if (col < 0 || row < 0 || row >= rowLimit) return;
    if (MergedCellRect(col, row).bottom > ClientHeight() - footerHeight + 2) SetTopRow(TopRow() + 1);
}

// The row indicator, the highlighted headers, the active row and the
// selection frame follow the current cell.
void TBavStringGrid::RepaintCellChange(int oldCol, int oldRow, int col, int row, const TGridRect& oldSelection) {
    if (!rowIndicator_->Empty() && TBaseGrid::FixedCols() > 0) RepaintCellPair(0, oldRow, 0, row);
    if (activeCellShow_) {
        RepaintCellPair(oldCol, 0, 0, oldRow);
        RepaintCellPair(col, 0, 0, row);
        if (oldSelection.Left != oldCol && oldSelection.Top != oldRow)
            RepaintCellPair(oldSelection.Left, 0, 0, oldSelection.Top);
    }
    if (ActiveRowShow()) {
        RepaintRow(row);
        RepaintRow(oldSelection.Top);
    }
    if (selectionRectangle_) RepaintRect(Selection());
}

namespace {

// AdvanceOnEnter is off while the validation events run.
class AdvanceOff {
public:
    explicit AdvanceOff(TNavigation* navigation) : navigation_(navigation), saved_(navigation->AdvanceOnEnter()) {
        navigation_->SetAdvanceOnEnter(false);
    }
    ~AdvanceOff() { navigation_->SetAdvanceOnEnter(saved_); }
    AdvanceOff(const AdvanceOff&) = delete;
    AdvanceOff& operator=(const AdvanceOff&) = delete;

private:
    TNavigation* navigation_;
    bool saved_;
};

}  // namespace

// The frame both validations share: nothing happens without a pending
// edit or inside a validation, and whatever happens the remembered cell
// follows the current one.
bool TBavStringGrid::ValidateEdit(const std::function<bool(int col, int row)>& validate) {
    if (!editPending_ || validating_) return true;
    EndHeldTextNotice(*this);
    editPending_ = false;
    validating_ = true;
    struct Finish {
        TBavStringGrid* grid;
        ~Finish() {
            grid->validating_ = false;
            grid->SaveEditStart(grid->Col(), grid->Row());
        }
    } finish{this};
    return validate(editCell_.col, EditRow());
}

// A rejected value sends the focus back to the edited cell, which `restore`
// has given its text again, and opens the editor there once more. A
// separate control taking the focus enters the grid again, which is no move
// away from the cell: validated there, the text read back from the control
// would be refused and the control reopened without end.
void TBavStringGrid::ReopenRejectedEdit(const std::function<void()>& restore) {
    HideEditor();
    restore();
    MoveColRow(EditCol(), EditRow(), true, true);
    validating_ = false;
    editPending_ = true;
    editRefused_ = true;
    {
        const ValueRestorer reopening(selectCellBypass_, true);
        ShowCellEditor();
    }
    if (EditCol() != Col()) InvalidateEditor();
}

bool TBavStringGrid::PostPendingEdit(bool dropRefused) {
    // A composition is typed into the cell it began in before the change.
    CompleteGridComposition(this);
    // The edited cell is followed through the validation, which may move
    // its record, for the text to wait beside should it be refused.
    if (editPending_) FollowCellForHeldText(*this, editCell_.col, editCell_.row);
    const bool refusedBefore = std::exchange(editRefused_, false);
    HideCellEditor();
    const bool refusedHere = editRefused_;
    editRefused_ = refusedBefore || refusedHere;
    const bool refused = editPending_ && editorActive_;
    if (refused && dropRefused) {
        // The call goes on over the cell's own text; what the clerk typed
        // (or the value validation gave) waits beside its cell until the
        // call is done. An editor left open that validation did not refuse
        // closes into its cell, as the editor does.
        if (!refusedHere) StopFollowingUnlessHeld(*this);
        if (refusedHere && !HoldRefusedText(*this, validatedText_))
            ReportTypedTextLost("a refused text waiting for its cell was replaced by another");
        HideEditor();
        // A separate control the refusal opened again closes unread: left
        // open, it would take the refused value or a key into whatever cell
        // the change brings under it.
        if (TWinControl* control = editors_->ControlOf(currentEditorType_)) {
            control->SetEnabled(false);
            control->SetVisible(false);
        }
        editorActive_ = false;
        editPending_ = false;
    } else {
        StopFollowingUnlessHeld(*this);
    }
    return !refused;
}

// A selection set by code, or fixed counts that move the focus, leave the
// edited cell as a move does: through validation, a refused value keeping
// the editor where it is.
bool TBavStringGrid::LeaveEditedCell() {
    if (!PostPendingEdit(false)) return false;
    if (InplaceEditor() && InplaceEditor()->Visible()) HideEditor();
    return true;
}

namespace {

// The accepted value into its cell, and into the base cell of an area that
// covers it; answers what the cell then stores.
AnsiString StoreValidated(TBavStringGrid* grid, int col, int row, const AnsiString& value) {
    grid->SetCellText(col, row, value);
    if (grid->IsCoveredCell(col, row)) {
        const TGridCoord base = grid->GetBaseCell(col, row);
        grid->SetCellText(base.X, base.Y, value);
    }
    return grid->GetRawCellText(col, row);
}

}  // namespace

bool TBavStringGrid::ValidateCell(const AnsiString& value) {
    return ValidateEdit([&](int col, int row) {
        validatedText_ = value;
        if (value == editOriginalText_) return true;
        AnsiString v = value;
        bool valid = true, inView = true;
        {
            const AdvanceOff advanceOff(navigation_.get());
            if (cellChecker_ && cellChecker_->AutoCorrect()) v = cellChecker_->Correct(col, row, v);
            if (onCellValidate_) onCellValidate_(this, col, row, v, valid);
            // A handler that moved the rows or columns (a sort, a row taken
            // out, the filter) moved the typed text with its record: the
            // value goes where the edited cell now stands, or stays with its
            // record out of view.
            inView = PlaceOfHeldCell(*this, editCell_.col, editCell_.row.value, col, row);
            if (showModified_->Enabled() && TBaseGrid::FixedCols() > 0 && v != editOriginalText_) {
                SetRowModified(Row(), true);
                RepaintCell(0, Row());
            }
            if (cellChecker_ && cellChecker_->AutoMarkError()) v = cellChecker_->MarkError(col, row, v);
            // The value is in its cell before anyone is told of the change:
            // a handler reads the new text, and one that moves the rows (a
            // sort, a row removed) moves the value with its record.
            if (valid && inView) {
                const AnsiString original = std::exchange(editOriginalText_, StoreValidated(this, col, row, v));
                CellChanged(col);
                if (UndoRedo()) UndoRedo()->AddChange(col, row, original, v);
                CellsChanged(TRect(col, row, col, row));
            }
        }
        validatedText_ = v;
        if (!valid) {
            editAccepted_ = false;
            ReopenRejectedEdit([&] {
                if (inView) SetCellText(col, row, v != value ? v : editOriginalText_);
            });
            editOriginalText_ = GetShownRawText(col, row);
        }
        return valid;
    });
}

bool TBavStringGrid::ValidateCellWide(const WideString& value) {
    return ValidateEdit([&](int col, int row) {
        if (value == editOriginalWideText_) return true;
        WideString v = value;
        bool valid = true;
        {
            // As for a plain text: only an accepted value is a change, and
            // it can be undone.
            const AdvanceOff advanceOff(navigation_.get());
            if (onCellValidateWide_) onCellValidateWide_(this, col, row, v, valid);
            if (valid) {
                SetWideCell(col, row, v);
                const WideString original = std::exchange(editOriginalWideText_, GetWideCell(col, row));
                CellChanged(col);
                if (UndoRedo()) UndoRedo()->AddChange(col, row, WideToCellText(original), WideToCellText(v));
                CellsChanged(TRect(col, row, col, row));
            }
        }
        if (!valid) {
            // The cell gets its own text back as it held it (a plain text
            // stays plain, as the application reads it), or the value the
            // handler gave.
            ReopenRejectedEdit([&] {
                if (v != value)
                    SetWideCell(col, row, v);
                else
                    SetCellText(col, row, editOriginalText_);
            });
            editOriginalWideText_ = GetWideCell(col, row);
        }
        validatedText_ = WideToCellText(v);
        return valid;
    });
}

void TBavStringGrid::AppendRow() {
    if (floatingFooter_->Visible()) {
        InsertRows(RowCount() - 1, 1);
        if (floatingFooter_->FooterStyle() == fsFixedLastRow) ClearRows(RowCount() - 2, 1);
    } else {
        InsertRows(RowCount(), 1);
        ClearRows(RowCount() - 1, 1);
    }
}

// Moves (col, row) to the next cell of the advance; false when the walk
// ends: on a row it added that holds no editable cell, or before adding a
// second column.
bool TBavStringGrid::StepAdvanceCell(int& col, int& row, bool forward, bool& columnAdded) {
    const int spanX = std::max(0, GetCellSpan(col, row).X);
    const int fixedRows = TBaseGrid::FixedRows(), fixedCols = TBaseGrid::FixedCols();
    const int lastDataRow = RowCount() - fixedFooters_ - 1;
    const TAdvanceDirection direction = navigation_->AdvanceDirection();
    if (forward && direction == adLeftRight) {
        if (col + spanX < ColCount() - VisibleFixedRightCols() - 1) {
            col += spanX + 1;
        } else if (row + 1 != RowCount() - fixedFooters_) {
            ++row;
            col = FirstNavigableCol();
        } else if (navigation_->AdvanceInsert()) {
            bool canAdd = true;
            DoCanAddRow(canAdd);
            col = FirstNavigableCol();
            if (canAdd) {
                AppendRow();
                ++row;
                if (onAutoAddRow_) onAutoAddRow_(this, RowCount() - fixedFooters_ - 1);
                bool anyEditable = false;
                for (int c = fixedCols; c < ColCount() && !anyEditable; ++c) anyEditable = IsEditableCell(c, row);
                if (!anyEditable) return false;
            }
        } else {
            row = fixedRows;
            col = FirstNavigableCol();
        }
    } else if (forward) {
        if (row == lastDataRow) {
            if (col + 1 != ColCount() - fixedRightCols_) {
                row = fixedRows;
                ++col;
                if (col >= ColCount()) col = FirstNavigableCol();
            } else if (navigation_->AdvanceInsert()) {
                // A walk that refused every cell of the column it added
                // would only add another.
                if (columnAdded) return false;
                columnAdded = true;
                SetShownColCount(ColCount() + 1);
                col += spanX + 1;
                row = fixedRows;
                if (onAutoInsertCol_) onAutoInsertCol_(this, ColCount() - fixedRightCols_ - 1);
            } else {
                row = fixedRows;
                col = FirstNavigableCol();
            }
            Invalidate();
        } else {
            ++row;
        }
    } else if (direction == adLeftRight) {
        if (col > FirstNavigableCol()) {
            --col;
        } else {
            row = row > fixedRows ? row - 1 : lastDataRow;
            col = ColCount() - fixedRightCols_ - 1;
        }
    } else if (row > fixedRows) {
        --row;
    } else {
        col = col > FirstNavigableCol() ? col - 1 : ColCount() - fixedRightCols_ - 1;
        row = lastDataRow;
    }
    return true;
}

void TBavStringGrid::AdvanceEdit(int col, int row, bool showEditor, bool repeated, bool forward, bool showAlways,
                                 bool forced) {
    if (!navigation_->AdvanceOnEnter() && !forced) return;
    if (mouseActions_->RangeSelectAndEdit() && !Options().Contains(goEditing)) {
        TGridOptions options = Options();
        options.Include(goEditing);
        SetOptions(options);
    }
    if (!repeated) {
        advanceOriginCol_ = col;
        advanceOriginRow_ = row;
    }
    const TGridCoord start{col, row};
    typedChar_ = 0;
    // Refused cells are passed over, one pass over the grid at most: with
    // no editable cell the walk stops where it is.
    const Int64 cells = Int64(ColCount()) * RowCount();
    bool columnAdded = false;
    for (Int64 steps = 0;; ++steps) {
        if (!StepAdvanceCell(col, row, forward, columnAdded)) return;
        bool canEdit = true;
        CanEditCellHook(RealColIndex(col), row, canEdit);
        if (canEdit) break;
        if (steps >= cells) return;
    }
    bool allow = true;
    int newRow = row, newCol = col;
    if (onAutoAdvance_) onAutoAdvance_(this, advanceOriginRow_, advanceOriginCol_, newRow, newCol, allow);
    {
        const ValueRestorer muted(cellChangingMuted_, true);
        if (allow) {
            if (onCellChanging_) onCellChanging_(this, advanceOriginRow_, advanceOriginCol_, newRow, newCol, allow);
            if (allow) {
                SetCol(newCol);
                SetRowEx(newRow);
            } else {
                SelectCell(start.X, start.Y);
            }
        } else {
            SelectCell(start.X, start.Y);
        }
    }
    if (showEditor && IsEditableCell(Col(), Row()) && (showAlways || HasCellControl(RealColIndex(Col()), Row())))
        ShowEditor();
}

void TBavStringGrid::KeyPress(char& key) {
    auto fireKeyPress = [this, &key] {
        if (OnKeyPress()) OnKeyPress()(this, key);
    };
    if (key == 27) {
        // Escape also puts away a notice of a text that could not be stored.
        EndHeldTextNotice(*this);
        if (Options().Contains(goEditing) && editPending_) RestoreCellText();
        fireKeyPress();
        return;
    }
    if (key == '\r' && !navigation_->AdvanceOnEnter() && !IsEditableCell(Col(), Row())) {
        fireKeyPress();
        key = 0;
        return;
    }
    if (key == '\r' && (!Focused() || HasCellControl(RealColIndex(Col()), Row()))) {
        const int startCol = RealColIndex(Col());
        const bool fromEditor = !Focused();
        AdvanceEdit(Col(), Row(), editorActive_, false, true, false, false);
        if (HasCellControl(startCol, Row())) {
            fireKeyPress();
            return;
        }
        // The editor that sent Enter closes itself once the grid is done.
        if (fromEditor) return;
    }
    if (!Options().Contains(goEditing) && navigation_->AutoGotoWhenSorted()) IncrementalGoto(key);
    TBaseGrid::KeyPress(key);
}

bool TBavStringGrid::WMChar(TMessage& message) {
    const bool committed = committedBytes_ > 0;
    if (committed) --committedBytes_;
    char ch = char(message.WParam);
    if (navigation_->AllowClipboardShortCuts() && GetKeyState(VK_CONTROL) < 0 && (ch == 3 || ch == 22 || ch == 24))
        return true;
    // Typing into a range-selecting grid that does not edit yet switches
    // editing on and opens the cell's editor as a click into it would.
    if (mouseActions_->RangeSelectAndEdit() && !HasCellControl(RealColIndex(Col()), Row()) &&
        IsEditableCell(Col(), Row()) && ch != '\t' && ch != 27) {
        char offered = ch;
        if (OnKeyPress()) OnKeyPress()(this, offered);
        typedChar_ = ch;
        typedCharCommitted_ = committed;
        TGridOptions options = Options();
        options.Include(goEditing);
        SetOptions(options);
        ScrollCellIntoView(Col(), Row());
        const TRect cell = MergedCellRect(Col(), Row());
        MouseDown(mbLeft, TShiftState(), cell.left + 2, cell.top + 2);
        return false;
    }
    if (excelStyleDecimalSeparator_ && ch == '.' && (message.LParam & (1 << 22))) ch = DecimalSeparator;
    const bool control = HasCellControl(RealColIndex(Col()), Row());
    if (control && !(ch == '\r' && navigation_->AdvanceOnEnter())) ch = 0;
    if (Options().Contains(goEditing) && (ch == '\b' || static_cast<unsigned char>(ch) > 31)) {
        if (OnKeyPress()) OnKeyPress()(this, ch);
        if (control) {
            typedChar_ = ch;
            return true;
        }
        // The second byte of a character whose first byte opened an editor
        // control comes to the grid: it follows the first into the control.
        // The control shown last stays named after it closed; a cell of the
        // in-place editor has its bytes typed there.
        if (ch && editorActive_ && currentEditorControl_ && !IsInplaceEditorType(currentEditorType_) &&
            editors_->TakesTypedChar(currentEditorType_, committed)) {
            editors_->PostChar(currentEditorType_, ch);
            return true;
        }
        typedChar_ = ch;
        typedCharCommitted_ = committed;
        if (ch) ShowEditorChar(ch);
        return true;
    }
    message.WParam = WPARAM(static_cast<unsigned char>(ch));
    return false;
}

// ---- Tab navigation ----------------------------------------------------------------------------

bool TBavStringGrid::CanTabToCell(int col, int row) {
    if (Options().Contains(goEditing)) return IsEditableCell(col, row);
    bool fixed = false;
    IsFixedCellHook(RealColIndex(col), row, fixed);
    return !fixed;
}

int TBavStringGrid::FirstTabCol(int row) {
    for (int col = 0; col < ColCount(); ++col)
        if (CanTabToCell(col, row)) return col;
    return -1;
}

int TBavStringGrid::LastTabCol(int row) {
    for (int col = ColCount() - 1; col >= 0; --col)
        if (CanTabToCell(col, row)) return col;
    return -1;
}

void TBavStringGrid::TabOut() {
    if (Parent() && Parent()->HandleAllocated() && navigation_->TabToNextAtEnd())
        PostMessage(Parent()->Handle(), WM_KEYDOWN, VK_TAB, 0);
}

void TBavStringGrid::TabNavigate(bool backward) {
    if (OnKeyDown()) {
        Word key = VK_TAB;
        TShiftState shift;
        if (backward) shift.Include(ssShift);
        OnKeyDown()(this, key, shift);
        if (key != VK_TAB) return;
    }
    const int limit = ColCount() - VisibleFixedRightCols();
    const int fixedRows = TBaseGrid::FixedRows();
    const int lastDataRow = RowCount() - fixedFooters_ - 1;
    // Each step lands on one cell; a grid with no cell to stop on is walked
    // once and then left where the walk ended.
    for (int pass = 0; pass <= ColCount() * RowCount(); ++pass) {
        bool tabbedOut = false;
        if (!backward && navigation_->TabAdvanceDirection() == adTopBottom) {
            const int spanY = std::max(0, GetCellSpan(Col(), Row()).Y);
            if (Row() + spanY + 1 < RowCount() - fixedFooters_) {
                SetRowEx(Row() + spanY + 1);
            } else {
                SetRowEx(fixedRows);
                if (Col() < limit - 1) {
                    SetCol(Col() + 1);
                } else {
                    SetCol(FirstNavigableCol());
                    tabbedOut = true;
                }
            }
        } else if (!backward) {
            const int spanX = std::max(0, GetCellSpan(Col(), Row()).X);
            if (Col() + spanX + 1 < limit) {
                int next = -1;
                for (int c = Col() + spanX + 1; c < limit && next < 0; ++c)
                    if (CanTabToCell(c, Row())) next = c;
                if (next >= 0) {
                    SetCol(next);
                } else if (Row() < lastDataRow) {
                    const ValueRestorer bypass(selectCellBypass_, true);
                    const int first = FirstTabCol(Row() + 1);
                    SetCol(first >= 0 ? first : TBaseGrid::FixedCols());
                    SetRowEx(Row() + 1);
                } else {
                    const ValueRestorer bypass(selectCellBypass_, true);
                    const int first = FirstTabCol(fixedRows);
                    MoveColRow(first >= 0 ? first : TBaseGrid::FixedCols(), fixedRows, true, true);
                    tabbedOut = true;
                }
            } else {
                SetCol(FirstNavigableCol());
                if (Row() < lastDataRow) {
                    SetRowEx(Row() + 1);
                } else {
                    MoveColRow(TBaseGrid::FixedCols(), fixedRows, true, true);
                    tabbedOut = true;
                }
            }
        } else if (navigation_->TabAdvanceDirection() == adTopBottom) {
            if (Row() > fixedRows) {
                SetRowEx(Row() - 1);
            } else {
                SetRowEx(lastDataRow);
                SetCol(Col() > FirstNavigableCol() ? Col() - 1 : limit - 1);
            }
        } else if (Col() > FirstNavigableCol()) {
            int previous = -1;
            for (int c = Col() - 1; c >= TBaseGrid::FixedCols() && previous < 0; --c)
                if (CanTabToCell(c, Row()) && !IsCoveredCell(c, Row())) previous = c;
            if (previous >= 0) {
                SetCol(previous);
            } else {
                const int row = Row() > fixedRows ? Row() - 1 : lastDataRow;
                const int last = LastTabCol(row);
                const TGridCoord base = GetBaseCell(last >= 0 ? last : limit - 1, row);
                MoveColRow(base.X, base.Y, true, true);
            }
        } else {
            int last = limit - 1;
            while (last > TBaseGrid::FixedCols() && !CanTabToCell(last, Row())) --last;
            SetCol(last);
            SetRowEx(Row() > fixedRows ? Row() - 1 : lastDataRow);
        }
        if (tabbedOut) TabOut();
        if (tabbedOut || !Options().Contains(goEditing) || IsEditableCell(Col(), Row())) break;
    }
    if (navigation_->AlwaysEdit() && CanFocus()) SetFocus();
}
