// The grid's keys: record and column movement with and without extending a
// selection, the record and clipboard operations, Tab, the find-dialog key, and the
// incremental search that typed characters run in columns that cannot be
// edited.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "datagrid/DBGridVyn.h"
#include "datagrid/DBGridVynClipboard.h"
#include "datagrid/DBGridVynFilterEdit.h"
#include "datagrid/DBGridVynDataLink.h"
#include "datagrid/DBGridVynLib.h"
#include "datagrid/DBGridVynSelection.h"
#include "platform/data/dataset.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/clipbrd.h"
#include "platform/win/msgqueue.h"

namespace {

// WMTimerVyn tells this search timer apart from kGridSelectTimer by its identifier.
constexpr UINT_PTR kIncSearchTimer = 2;

// The unsigned cast counts bytes above 127, and so double-byte lead and trail bytes, as printable.
bool Printable(char key) { return static_cast<unsigned char>(key) >= ' '; }

// Whether `shown` begins with `typed` in any letter case.
bool BeginsWith(const AnsiString& shown, const AnsiString& typed) {
    // Comparison goes through AnsiUpperCase. A shown text shorter than the typed one never
    // matches.
    return shown.size() >= typed.size() && AnsiUpperCase(shown.substr(0, typed.size())) == AnsiUpperCase(typed);
}

}  // namespace

// ---- Selection while moving ------------------------------------------------------------------------

void TCustomDBGridVyn::ClearSelection() {
    // Bookmarks are cleared only when both multi-select and dghClearSelection are set. The
    // row-selecting state is always reset. The other selection is reset and repainted only when
    // one exists and dghClearSelection is set.
    if (options_.Contains(dgMultiSelect) && optionsVyn_.Contains(dghClearSelection)) bookmarks_->ClearAll();
    selectingRows_ = false;
    if (selection_->Kind() == gstNon || !optionsVyn_.Contains(dghClearSelection)) return;
    selection_->Reset();
    Invalidate();
    InvalidateEditor();
}

// Row mode walks one record per step and marks bookmarks. With toEnd the distance is never counted
// down, so the loop runs until MoveBy reports the end. From anchor row 5, Shift+Down twice marks
// rows 5, 6 and 7. A following Shift+Up starts at 7, which lies after the anchor, so it counts as
// moving back and unmarks row 7 when toggling is off.
void TCustomDBGridVyn::MoveWithSelection(bool select, int distance, bool toEnd, bool rowMode) {
    TDataSet* dataSet = dataLink_->DataSet();
    if (rowMode || options_.Contains(dgRowSelect)) {
        select = select && SelectionKindAllowed(gstRecordBookmarks);
        BeginUpdate();
        // Jumps of more than one record set selectingOverRecords_ for the walk. The old value is
        // restored on both exits, including after an exception.
        const bool wasOverRecords = std::exchange(selectingOverRecords_, toEnd || std::abs(distance) > 1);
        try {
            while (distance != 0) {
                const int direction = distance > 0 ? 1 : -1;
                bool markAfterMove = false;
                const bool marking = options_.Contains(dgMultiSelect) && dataLink_->Active();
                if (marking && !select) {
                    ClearSelection();
                } else if (marking) {
                    const TBookmarkStr current = dataSet->Bookmark();
                    if (!selectingRows_ || current != rowReached_) {
                        selectingRows_ = true;
                        rowAnchor_ = rowReached_ = current;
                        rowAnchorWasSelected_ = bookmarks_->CurrentRowMarked();
                        // When toggling, the anchor takes the opposite of its earlier mark;
                        // otherwise it is simply marked.
                        bookmarks_->SetCurrentRowMarked(!toggleSelection_ || !rowAnchorWasSelected_);
                        markAfterMove = true;
                    } else {
                        const int side = dataSet->CompareBookmarks(current, rowAnchor_);
                        // Moving opposite to the anchor's side is a step back toward it, so the
                        // row being left loses the mark. On the anchor itself side is 0, so every
                        // step counts as moving away.
                        const bool backToAnchor = direction == -(side > 0 ? 1 : side < 0 ? -1 : 0);
                        if (backToAnchor)
                            bookmarks_->SetCurrentRowMarked(toggleSelection_ && rowAnchorWasSelected_);
                        else
                            markAfterMove = true;
                    }
                }
                // MoveBy returns 0 at either end of the dataset, which stops the walk.
                if (dataSet->MoveBy(direction) == 0) break;
                if (markAfterMove) bookmarks_->SetCurrentRowMarked(!toggleSelection_ || !rowAnchorWasSelected_);
                if (marking && select) rowReached_ = dataSet->Bookmark();
                if (!toEnd) distance -= direction;
            }
        } catch (...) {
            selectingOverRecords_ = wasOverRecords;
            EndUpdate();
            throw;
        }
        selectingOverRecords_ = wasOverRecords;
        EndUpdate();
    } else if (select && SelectionKindAllowed(gstRectangle)) {
        BeginUpdate();
        try {
            // The rectangle starts at the current cell when no rectangle selection exists yet.
            if (selection_->Kind() != gstRectangle) selection_->Rect()->ExtendTo(SelectedIndex(), dataSet->Bookmark(), false);
            if (!toEnd)
                dataSet->MoveBy(distance);
            else if (distance == 1)
                dataSet->Last();
            else
                dataSet->First();
            selection_->Rect()->ExtendTo(SelectedIndex(), dataSet->Bookmark(), true);
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
    } else {
        dataSet->MoveBy(distance);
    }
    // Update runs only when no outer BeginUpdate is in force.
    if (updateLock_ == 0) Update();
}

// The target column is clamped to the data columns, and with a direction set, zero-width columns
// are skipped; when none is left, nothing moves. An indicatorOffset_ of 1 turns a target of -3
// into 1.
void TCustomDBGridVyn::MoveToColumn(int col, int direction, bool extend) {
    extend = extend && !options_.Contains(dgRowSelect) && SelectionKindAllowed(gstRectangle);
    TDataSet* dataSet = dataLink_->DataSet();
    if (extend && selection_->Kind() != gstRectangle) {
        selection_->Rect()->ClearRect();
        selection_->Rect()->ExtendTo(SelectedIndex(), dataSet->Bookmark(), false);
    }
    dataLink_->UpdateRecord();
    col = std::clamp(col, indicatorOffset_, ColCount() - 1);
    if (direction != 0) {
        while (col >= indicatorOffset_ && col < ColCount() && ColWidths(col) <= 0) col += direction;
        if (col < indicatorOffset_ || col >= ColCount()) return;
    }
    if (col != Col()) {
        const int before = Col();
        ColExit();
        // An exit handler that changed the column ends the move here.
        if (Col() != before) return;
        if (!options_.Contains(dgAlwaysShowEditor)) HideEditor();
        if (!options_.Contains(dgRowSelect)) MoveColRow(col, Row(), true, true);
        InvalidateEditor();
        const int index = RawToDataColumn(Col());
        const bool plainColumn = index < 0 || index >= columns_->Count() ||
                                 (columns_->Items(index)->ValueKind() != cvkCheckbox &&
                                  columns_->Items(index)->ValueKind() != cvkImageList);
        // Checkbox and image-list columns do not get the editor shown again.
        if (plainColumn && options_.Contains(dgAlwaysShowEditor)) ShowEditor();
        ColEnter();
    }
    if (extend) selection_->Rect()->ExtendTo(SelectedIndex(), dataSet->Bookmark(), true);
    if (incSearchActive_) EndIncSearch();
}

// ---- Key-down ---------------------------------------------------------------------------------------

void TCustomDBGridVyn::KeyDown(Word& key, TShiftState shift) {
    TellingWhenTheRecordIsGone([&] { KeyDownGrid(key, shift); });
}

void TCustomDBGridVyn::KeyDownGrid(Word& key, TShiftState shift) {
    // MoveWithSelection reads this when Shift extends a row selection.
    toggleSelection_ = shift.Contains(ssCtrl) || !optionsVyn_.Contains(dghClearSelection);
    // The handler can consume the key by zeroing it.
    OnKeyDown()(this, key, shift);
    if (key == 0) return;
    if (key == VK_UP && OpenFilterRowFromData(shift)) {
        key = 0;
        return;
    }
    // Left and Right swap under right-to-left layout, so each follows the visible direction.
    if (UseRightToLeftAlignment()) {
        if (key == VK_LEFT)
            key = VK_RIGHT;
        else if (key == VK_RIGHT)
            key = VK_LEFT;
    }
    if (!dataLink_->Active()) return;

    const TDBGridVynKeySettings& keys = DBGridVynKeySettings();
    const TShortCut pressed = ShortCut(key, shift * TShiftState{ssShift, ssCtrl, ssAlt});
    const bool plain = (shift * TShiftState{ssShift, ssCtrl, ssAlt}).Empty();
    if (pressed == keys.CopyFromAboveShortCut) {
        CopyValueFromAbove();
        key = 0;
        return;
    }
    if (pressed == keys.IncSearchShortCut && optionsVyn_.Contains(dghIncSearch)) {
        if (incSearchActive_ && optionsVyn_.Contains(dghDialogFind) && keys.FindDialogShortCut == pressed) {
            EndIncSearch();
            OpenFindDialog();
        } else {
            IncSearch("", -1, 0);
        }
        key = 0;
        return;
    }
    if (pressed == keys.FindDialogShortCut && optionsVyn_.Contains(dghDialogFind)) {
        OpenFindDialog();
        key = 0;
        return;
    }
    // Enter, Escape and F2 end the search but still fall through to normal handling.
    if (incSearchActive_) {
        if (plain && (key == VK_RETURN || key == VK_ESCAPE || key == VK_F2)) {
            EndIncSearch();
        } else if (plain && key == VK_BACK) {
            // The walk from the start is what tells lead bytes from trail bytes. For "a" followed
            // by a lead and a trail byte (size 3), i = 1 is a lead with i + 2 == 3, so cut is 2
            // and both bytes go.
            std::size_t cut = 1;
            // A double-byte character goes whole.
            for (std::size_t i = 0; i < incSearchText_.size(); ++i) {
                const bool lead = IsDBCSLeadByte(static_cast<unsigned char>(incSearchText_[i]));
                if (lead && i + 2 == incSearchText_.size()) cut = 2;
                if (lead) ++i;
            }
            incSearchText_.resize(incSearchText_.size() >= cut ? incSearchText_.size() - cut : 0);
            InvalidateRow(Row());
            RestartIncSearchTimer();
            key = 0;
            return;
        } else if (pressed == keys.NextMatchShortCut || pressed == keys.PriorMatchShortCut) {
            // Mode 1 looks for the next match and mode 2 for the prior one, with the current text.
            IncSearch("", incSearchTimeout_, pressed == keys.NextMatchShortCut ? 1 : 2);
            key = 0;
            return;
        }
    }
    if (shift.Contains(ssCtrl))
        CtrlKeyDown(key, shift);
    else
        PlainKeyDown(key, shift);
}

// Ctrl moves clear the selection unless Shift is held too. Extending also requires multi-select.
void TCustomDBGridVyn::CtrlKeyDown(Word& key, TShiftState shift) {
    TDataSet* dataSet = dataLink_->DataSet();
    const bool extend = shift.Contains(ssShift) && options_.Contains(dgMultiSelect);
    const bool moves = key == VK_PRIOR || key == VK_NEXT || key == VK_HOME || key == VK_END || key == VK_UP ||
                       key == VK_DOWN;
    if (moves && !shift.Contains(ssShift)) ClearSelection();
    switch (key) {
        case VK_PRIOR:
        case VK_UP:
        case VK_NEXT:
        case VK_DOWN: {
            const bool up = key == VK_PRIOR || key == VK_UP;
            // To the first or last row in view: in the in-memory-table mode the
            // rows in view, not the link's buffer, are what the user sees.
            const int distance =
                MemTableMode()
                    ? (up ? TopRow() : std::min(TopRow() + VisibleRowCount(), RowCount()) - 1) - Row()
                    : up ? -dataLink_->ActiveRecord() : dataLink_->BufferCount() - dataLink_->ActiveRecord() - 1;
            if (extend)
                MoveWithSelection(true, distance, false, false);
            else
                dataSet->MoveBy(distance);
            break;
        }
        case VK_HOME:
        case VK_END:
            if (extend)
                MoveWithSelection(true, key == VK_HOME ? -1 : 1, true, false);
            else if (key == VK_HOME)
                dataSet->First();
            else
                dataSet->Last();
            break;
        case VK_LEFT: MoveToColumn(indicatorOffset_, 1, false); break;
        case VK_RIGHT: MoveToColumn(ColCount() - 1, -1, false); break;
        case VK_INSERT:
        case 'C':
            if (CanCopySelection() && editActions_.Contains(geaCopyVyn)) GridCopyAction(this, false);
            break;
        case VK_DELETE:
            // With a selection, Ctrl+Delete deletes the selection. Otherwise it deletes the
            // current or marked records after confirmation.
            if (editActions_.Contains(geaDeleteVyn) && selection_->Kind() != gstNon) {
                if (CanDeleteSelection()) GridDeleteAction(this, false);
            } else if (!readOnly_ && !dataSet->IsEmpty() && dataSet->CanModify() &&
                       allowedOperations_.Contains(alopDeleteVyn)) {
                DeleteWithConfirmation();
            }
            break;
        case 'A':
            if (CanSelectAll() && editActions_.Contains(geaSelectAllVyn)) selection_->MarkAll();
            break;
        case 'V':
            if (incSearchActive_)
                IncSearch(Clipboard()->AsText(), incSearchTimeout_, 0);
            else if (CanPasteFromClipboard() && editActions_.Contains(geaPasteVyn))
                GridPasteAction(this, false);
            break;
        case 'X':
            if (CanCutSelection() && editActions_.Contains(geaCutVyn)) GridCutAction(this, false);
            break;
        // Keys not handled keep their value for later handlers.
        default: return;
    }
    key = 0;
}

void TCustomDBGridVyn::PlainKeyDown(Word& key, TShiftState shift) {
    TDataSet* dataSet = dataLink_->DataSet();
    const bool shifted = shift.Contains(ssShift);
    const bool extend = shifted && options_.Contains(dgMultiSelect);
    const bool rowMode = !SelectionKindAllowed(gstRectangle);
    // A new record still untouched by the user; Up and Down cancel it instead of leaving an empty
    // record behind.
    const bool untouchedInsert =
        dataSet->State() == dsInsert && !dataSet->Modified() && !dataLink_->EditModified();
    switch (key) {
        case VK_TAB:
            // Alt+Tab is left to the system.
            if (shift.Contains(ssAlt)) return;
            MoveByTab(!shifted);
            break;
        case VK_RETURN:
            if (!optionsVyn_.Contains(dghEnterAsTab)) return;
            MoveByTab(!shifted);
            break;
        case VK_ESCAPE: {
            const TGridState state = GridState();
            // Escape during row sizing, column sizing or column moving cancels that action.
            // Otherwise it discards the record's edits and clears the selection.
            if (state == gsRowSizing || state == gsColSizing || state == gsColMoving) {
                SendMessage(Handle(), WM_CANCELMODE, 0, 0);
                break;
            }
            dataLink_->ResetRecord();
            ClearSelection();
            if (!options_.Contains(dgAlwaysShowEditor)) HideEditor();
            break;
        }
        case VK_PRIOR:
        case VK_NEXT: {
            const int distance = key == VK_PRIOR ? -VisibleDataRowCount() : VisibleDataRowCount();
            if (extend) {
                MoveWithSelection(true, distance, false, rowMode);
            } else {
                ClearSelection();
                dataSet->MoveBy(distance);
            }
            break;
        }
        case VK_HOME:
        case VK_END:
            // Home and End move across columns when there is more than one column and no row
            // select. Otherwise they move to the first or last record.
            if (columns_->Count() > 1 && !options_.Contains(dgRowSelect)) {
                if (key == VK_HOME)
                    MoveToColumn(indicatorOffset_, 1, extend);
                else
                    MoveToColumn(ColCount() - 1, -1, extend);
            } else if (extend) {
                MoveWithSelection(true, key == VK_HOME ? -1 : 1, true, false);
            } else {
                ClearSelection();
                if (key == VK_HOME)
                    dataSet->First();
                else
                    dataSet->Last();
            }
            break;
        case VK_LEFT:
        case VK_RIGHT: {
            const int step = key == VK_LEFT ? -1 : 1;
            // Under row select, Left and Right scroll the columns in view instead of moving the
            // current column.
            if (options_.Contains(dgRowSelect)) {
                if (step < 0 && LeftCol() > FixedCols()) SetLeftCol(LeftCol() - 1);
                if (step > 0 && LeftCol() + VisibleColCount() < ColCount()) SetLeftCol(LeftCol() + 1);
            } else {
                if (!extend) ClearSelection();
                MoveToColumn(Col() + step, step, extend);
            }
            break;
        }
        case VK_UP:
            if (untouchedInsert && dataSet->Eof())
                dataSet->Cancel();
            else
                MoveWithSelection(shifted, -1, false, shifted ? rowMode : true);
            break;
        case VK_DOWN:
            if (untouchedInsert) {
                // At the end an untouched new record stays; elsewhere it is cancelled.
                if (!dataSet->Eof()) dataSet->Cancel();
                break;
            }
            MoveWithSelection(shifted, 1, false, shifted ? rowMode : true);
            // Moving Down past the last record appends a new one when editing and appending are
            // allowed.
            if (dataSet->Eof() && dataSet->CanModify() && !readOnly_ && options_.Contains(dgEditing) &&
                allowedOperations_.Contains(alopAppendVyn))
                dataSet->Append();
            break;
        case VK_INSERT:
            if (shifted || !dataSet->CanModify() || readOnly_ || !options_.Contains(dgEditing)) return;
            ClearSelection();
            // Insert inserts when allowed and falls back to appending.
            if (allowedOperations_.Contains(alopInsertVyn))
                dataSet->Insert();
            else if (allowedOperations_.Contains(alopAppendVyn))
                dataSet->Append();
            break;
        case VK_F2: SetEditorMode(true); break;
        case VK_MULTIPLY:
        case VK_ADD:
        case VK_SUBTRACT:
            if (!MemTableMode()) return;
            MTToggleCurrentNode(key == VK_MULTIPLY ? -1 : key == VK_ADD ? 1 : 0);
            break;
        default: return;
    }
    key = 0;
}

// Moving past the last column wraps to the first data column one record down, through the same
// Down handling, which may append a record; moving before the first wraps up. The loop stops at a
// tab-stop column or back at the start. BeginUpdate hides the intermediate steps.
void TCustomDBGridVyn::MoveByTab(bool forward) {
    const int start = Col();
    int col = start;
    ClearSelection();
    BeginUpdate();
    try {
        do {
            col += forward ? 1 : -1;
            if (col >= ColCount()) {
                Word down = VK_DOWN;
                PlainKeyDown(down, {});
                col = indicatorOffset_;
            } else if (col < indicatorOffset_) {
                Word up = VK_UP;
                PlainKeyDown(up, {});
                col = ColCount() - 1;
            }
        } while (col != start && !TabStops(col));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    MoveToColumn(col, 0, false);
}

void TCustomDBGridVyn::DeleteWithConfirmation() {
    if (!ConfirmSelectionDelete(this, gstRecordBookmarks)) return;
    // Marked bookmarks are deleted when any exist; otherwise only the current record is.
    if (bookmarks_->Count() > 0)
        bookmarks_->DeleteMarked();
    else
        dataLink_->DataSet()->Delete();
}

void TCustomDBGridVyn::OpenFindDialog() {
    if (const TDBGridVynFindDialogProc& find = DBGridVynFindDialogHook())
        find(this, "", "", FindDialogModal(), TDBGridVynFindColumns{});
}

bool TCustomDBGridVyn::CanSelectAll() const {
    return dataLink_->Active() && !dataLink_->DataSet()->IsEmpty() && allowedSelections_.Contains(gstAll);
}

bool TCustomDBGridVyn::CanCopySelection() const {
    return dataLink_->Active() && selection_->Kind() != gstNon;
}

bool TCustomDBGridVyn::CanCutSelection() const { return CanCopySelection() && CanDeleteSelection(); }

bool TCustomDBGridVyn::CanPasteFromClipboard() const {
    if (!dataLink_->Active() || readOnly_) return false;
    TDataSet* dataSet = dataLink_->DataSet();
    if (!dataSet->CanModify()) return false;
    // Outside insert state, paste needs update permission. It also needs the grid's own clipboard
    // format or text.
    if (dataSet->State() != dsInsert && !allowedOperations_.Contains(alopUpdateVyn)) return false;
    return Clipboard()->HasFormat(ClipboardFormatVCLDBIF) || Clipboard()->HasFormat(CF_TEXT);
}

bool TCustomDBGridVyn::CanDeleteSelection() const {
    if (!dataLink_->Active() || readOnly_) return false;
    TDataSet* dataSet = dataLink_->DataSet();
    if (dataSet->IsEmpty() || !dataSet->CanModify()) return false;
    // Record selections need delete permission, while rectangle and column selections need only
    // update permission.
    switch (selection_->Kind()) {
        case gstRecordBookmarks:
        case gstAll: return allowedOperations_.Contains(alopDeleteVyn);
        case gstRectangle:
        case gstColumns: return allowedOperations_.Contains(alopUpdateVyn);
        case gstNon: break;
    }
    return false;
}

// ---- Typed characters -------------------------------------------------------------------------------

bool TCustomDBGridVyn::IncSearchApplies() {
    const TInplaceEdit* editor = InplaceEditor();
    const bool editorHidden = !editor || !editor->Visible();
    // Search applies when one is running, when the option is set and the current column is not
    // editable, or when search is preferred and the editor is hidden and not always shown. It
    // never applies while the dataset is editing, inserting or setting a key.
    const bool searching = incSearchActive_ ||
                           (optionsVyn_.Contains(dghIncSearch) && !ColumnEditable(Col())) ||
                           (optionsVyn_.Contains(dghPreferIncSearch) && !options_.Contains(dgAlwaysShowEditor) &&
                            editorHidden);
    if (!searching || !dataLink_->Active()) return false;
    const TDataSetState state = dataLink_->DataSet()->State();
    return state != dsEdit && state != dsInsert && state != dsSetKey;
}

void TCustomDBGridVyn::WMChar(TMessage& Message) {
    const char key = static_cast<char>(Message.WParam);
    if (filterRowEditing_ && (Printable(key) || key == '\b')) {
        // Typing while the grid has the focus goes on in the filter editor.
        ShowFilterEditor(true);
        // The character is posted rather than sent, so it arrives after the filter editor is
        // shown. It is dropped when the editor is not visible.
        if (FilterEditor() && FilterEditor()->HandleAllocated() && IsWindowVisible(FilterEditor()->Handle()))
            PostMessage(FilterEditor()->Handle(), WM_CHAR, Message.WParam, Message.LParam);
        return;
    }
    // DoKeyPress goes to the search without the base grid's WMChar, which would open the editor.
    if ((Printable(key) || key == '\b') && IncSearchApplies())
        DoKeyPress(Message);
    else
        TCustomGrid::WMChar(Message);
}

void TCustomDBGridVyn::WMImeStartComposition(TMessage& Message) {
    TCustomGrid::Dispatch(Message);
    // The editor is shown at once so the composed text goes into it.
    ShowEditorNow();
    CompositionBegins();
}

void TCustomDBGridVyn::CompositionBegins() {
    TInplaceEdit* editor = InplaceEditor();
    if (!filterRowEditing_ && editor && editor->Visible()) CanEditModify();
}

void TCustomDBGridVyn::KeyPress(char& key) {
    // With Enter-as-Tab the carriage return becomes a Tab, so the record-posting test below no
    // longer applies.
    if (key == '\r' && optionsVyn_.Contains(dghEnterAsTab)) key = '\t';
    if (key == '\r' && !options_.Contains(dgAlwaysShowEditor)) dataLink_->UpdateRecord();
    const bool searching = Printable(key) && IncSearchApplies();
    if (searching)
        TWinControl::KeyPress(key);  // OnKeyPress only: the base grid would open its editor
    else
        TCustomGrid::KeyPress(key);
    if (!searching || !Printable(key)) return;
    // A double-byte character searches whole: its trail byte waits as the
    // next WM_CHAR and is taken off the queue with it.
    AnsiString typed(1, key);
    MSG next{};
    // The trail byte is only peeked here and is removed after the search has used it.
    const bool trailWaits = IsDBCSLeadByte(static_cast<unsigned char>(key)) && HandleAllocated() &&
                            PeekMessage(&next, Handle(), 0, 0, PM_NOREMOVE) && next.message == WM_CHAR;
    if (trailWaits) typed += static_cast<char>(next.wParam);
    // A running search keeps its own timeout; a new one takes the configured setting.
    const int timeout = incSearchActive_ ? incSearchTimeout_ : DBGridVynKeySettings().IncSearchTimeout;
    IncSearch(typed, timeout, 0);
    key = 0;
    if (trailWaits) PeekMessage(&next, Handle(), WM_CHAR, WM_CHAR, PM_REMOVE);
}

// ---- Incremental search -----------------------------------------------------------------------------

void TCustomDBGridVyn::IncSearch(const AnsiString& text, int timeout, int mode) {
    if (!dataLink_->Active()) return;
    const int index = SelectedIndex();
    TColumnVyn* column = index >= 0 && index < columns_->Count() ? columns_->Items(index) : nullptr;
    // The candidate joins the text so far with the new text. For next and prior searches the new
    // text is empty, so the same text is searched again.
    AnsiString candidate = incSearchText_ + text;
    bool found = false;
    // A match takes the letters as the record shows them.
    const auto matches = [&] {
        const AnsiString shown = column ? column->CellDisplayText() : AnsiString();
        if (!BeginsWith(shown, candidate)) return false;
        // The stored text takes the record's letter case: typing "ber" on "Berlin" stores "Ber".
        candidate = shown.substr(0, candidate.size());
        return true;
    };
    if (!candidate.empty()) {
        // A fresh character first tests the current record. Otherwise the scan starts at First for
        // mode 0, Next for mode 1 or Prior for mode 2.
        if (mode == 0 && matches()) {
            found = true;
        } else {
            TDataSet* dataSet = dataLink_->DataSet();
            dataSet->DisableControls();
            incSearchMoving_ = true;
            try {
                SaveViewPosition();
                if (mode == 1)
                    dataSet->Next();
                else if (mode == 2)
                    dataSet->Prior();
                else
                    dataSet->First();
                while (mode == 2 ? !dataSet->Bof() : !dataSet->Eof()) {
                    if ((found = matches())) break;
                    dataSet->MoveBy(mode == 2 ? -1 : 1);
                }
                // Without a match the view returns to where it was, and the search text stays the
                // same, so the typed character is dropped.
                if (!found) RestoreViewPosition();
                dataSet->EnableControls();
            } catch (...) {
                dataSet->EnableControls();
                incSearchMoving_ = false;
                throw;
            }
            incSearchMoving_ = false;
        }
    }
    HideEditor();
    // The search becomes active even when nothing matched or the candidate was empty.
    incSearchActive_ = true;
    if (found) incSearchText_ = candidate;
    InvalidateRow(Row());
    incSearchTimeout_ = timeout;
    RestartIncSearchTimer();
}

void TCustomDBGridVyn::EndIncSearch() {
    StopIncSearchTimer();
    incSearchActive_ = false;
    incSearchText_.clear();
    if (HandleAllocated()) InvalidateRow(Row());
    // The editor comes back only for grids that always show it.
    if (EditorAlwaysVisible()) ShowEditorNow();
}

void TCustomDBGridVyn::RestartIncSearchTimer() {
    StopIncSearchTimer();
    // A negative timeout starts no timer, so the search lasts until a key or a move ends it.
    if (incSearchTimeout_ < 0 || !HandleAllocated()) return;
    SetTimer(Handle(), kIncSearchTimer, static_cast<UINT>(incSearchTimeout_));
    incSearchTimerRunning_ = true;
}

void TCustomDBGridVyn::StopIncSearchTimer() {
    if (!incSearchTimerRunning_) return;
    if (HandleAllocated()) KillTimer(Handle(), kIncSearchTimer);
    incSearchTimerRunning_ = false;
}

void TCustomDBGridVyn::WMTimerVyn(TMessage& Message) {
    // The search timer ends the search. The selection timer scrolls while a mouse selection is in
    // progress, and any other timer goes to the base handler.
    if (Message.WParam == kIncSearchTimer)
        EndIncSearch();
    else if (Message.WParam == kGridSelectTimer && (mouseSelectingRows_ || selectingCells_ || MouseGesture() == 2))
        SelectionAutoScroll();
    else
        WMTimer(Message);
}
