// The grid's side of cell editing: whether a cell may be edited and shown in
// the editor, the text, mask and limit the editor starts with, and how the
// edited text reaches the field through the column (pick and key lists,
// lookup keys, memos), on exit as well.
#include <utility>

#include "datagrid/DBGridVyn.h"
#include "datagrid/DBGridVynFilterEdit.h"
#include "datagrid/DBGridVynSelection.h"
#include "platform/ui/typedtext.h"
#include "platform/rtl/applicationhandler.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/valuerestorer.h"
#include "platform/win/commctrl.h"
#include "platform/win/winuser.h"

namespace {

bool IsMemoUnder(TField* field, bool drawMemoText) { return drawMemoText && field->DataType() == ftMemo; }

// The key of the pick-list entry `text`, Null when the text is not listed.
Variant KeyOfPickText(TColumnVyn* column, const AnsiString& text) {
    const int index = TDBGridInplaceEdit::LocateInStrings(column->PickList(), text, false);
    if (index < 0 || index >= column->KeyList()->Count()) return Null();
    return Variant(column->KeyList()->Strings(index));
}

// The index of the first column showing the field named so, or -1.
int ColumnOfFieldName(TDBGridColumnsVyn* columns, const AnsiString& fieldName) {
    for (int i = 0; i < columns->Count() && !fieldName.empty(); ++i)
        if (AnsiSameText(columns->Items(i)->FieldName(), fieldName)) return i;
    return -1;
}

}  // namespace

TDBGridInplaceEdit* TCustomDBGridVyn::DBInplaceEditor() const { return dynamic_cast<TDBGridInplaceEdit*>(InplaceEditor()); }

bool TCustomDBGridVyn::AllFieldsCanModify(const AnsiString& fieldNames) const {
    TDataSet* dataSet = dataLink_->DataSet();
    if (!dataSet || fieldNames.empty()) return false;
    const std::vector<TField*> fields = dataSet->GetFieldList(fieldNames);
    if (fields.empty()) return false;
    for (TField* field : fields)
        if (!field->CanModify()) return false;
    return true;
}

bool TCustomDBGridVyn::FieldCanModify(TField* field) const {
    if (field->Lookup()) return AllFieldsCanModify(field->KeyFields());
    return field->CanModify();
}

bool TCustomDBGridVyn::LookupKeyInList(TColumnVyn* column) const {
    TField* field = column->BoundField();
    if (!field || !field->LookupDataSet() || !field->LookupDataSet()->Active() || !field->DataSet()) return false;
    const Variant keys = field->DataSet()->FieldValues(field->KeyFields());
    return !VarIsNull(keys) && field->LookupDataSet()->Locate(field->LookupKeyFields(), keys, TLocateOptions());
}

bool TCustomDBGridVyn::CanEditAcceptKey(char key) {
    TDBGridInplaceEdit* editor = DBInplaceEditor();
    const bool ownDecision = editor && editor->OwnReadOnly();
    // A key typed into the editor is its column's, which a change under a
    // pending edit may have taken from the current place.
    TColumnVyn* column = editColumn_ && dataLink_->EditModified() ? editColumn_
                         : SelectedIndex() >= 0 && SelectedIndex() < columns_->Count() ? columns_->Items(SelectedIndex())
                                                                                        : nullptr;
    TField* field = column ? column->BoundField() : nullptr;
    if (!dataLink_->Active() || !field) return ownDecision && !editor->ReadOnly();
    if (ownDecision && editor->ReadOnly()) return false;
    if (column->KeyList()->Count() > 0) return true;
    return field->IsValidChar(key);
}

bool TCustomDBGridVyn::CanEditModify() {
    const int index = SelectedIndex();
    const bool checkbox = index >= 0 && index < columns_->Count() && columns_->Items(index)->ValueKind() == cvkCheckbox;
    if (checkbox || incSearchActive_) return false;
    return StartCellEdit();
}

bool TCustomDBGridVyn::StartCellEdit() {
    bool result = false;
    TDBGridInplaceEdit* editor = DBInplaceEditor();
    if (editor && editor->OwnReadOnly()) {
        if (editor->ReadOnly()) return false;
        dataLink_->Edit();
        if (dataLink_->Editing()) dataLink_->MarkModified();
        result = true;
    }
    const int index = SelectedIndex();
    if (readOnly_ || !dataLink_->Active() || dataLink_->ReadOnly() || index < 0 || index >= columns_->Count())
        return result;
    TColumnVyn* column = columns_->Items(index);
    TField* field = column->BoundField();
    if (column->ReadOnly() || !field || !FieldCanModify(field)) return result;
    const bool textual = !field->IsBlob() || field->OnSetText().Assigned() || IsMemoUnder(field, drawMemoText_);
    if (!textual || !column->CanEditValue(false)) return result;
    dataLink_->Edit();
    result = dataLink_->Editing();
    if (result) dataLink_->MarkModified();
    return result;
}

bool TCustomDBGridVyn::CanEditShow() {
    if (layoutLock_ > 0 || !TCustomGrid::CanEditShow()) return false;
    const int index = SelectedIndex();
    if (index < 0 || index >= columns_->Count()) return false;
    const TColumnValueKindVyn kind = columns_->Items(index)->ValueKind();
    if (kind == cvkImageList || kind == cvkCheckbox) return false;
    if (selection_->Kind() != gstNon && optionsVyn_.Contains(dghClearSelection) && SelectionKindAllowed(gstRectangle))
        return false;
    return !incSearchActive_;
}

int TCustomDBGridVyn::GetEditLimit() {
    const int index = SelectedIndex();
    if (index < 0 || index >= columns_->Count()) return 0;
    TColumnVyn* column = columns_->Items(index);
    if (column->KeyList()->Count() > 0) return 0;
    TField* field = column->BoundField();
    return dynamic_cast<TStringField*>(field) ? field->Size() : 0;
}

AnsiString TCustomDBGridVyn::GetEditMask(int col, int) {
    const int index = RawToDataColumn(col);
    if (!dataLink_->Active() || index < 0 || index >= columns_->Count()) return {};
    TColumnVyn* column = columns_->Items(index);
    AnsiString mask = column->EditMask();
    if (mask.empty() && column->BoundField() && column->KeyList()->Count() == 0) mask = column->BoundField()->EditMask();
    return mask;
}

AnsiString TCustomDBGridVyn::GetEditText(int col, int) {
    // The editor reads a cell again (new fonts, sizes, buttons, the grid
    // shown again, the record or the layout changed) or moves to another
    // one: what was typed into it goes into its own field first, with the
    // key a lookup cell chose for it. A value written under the editor into
    // the edited field itself is what the editor shows.
    if (!showingWrittenValue_) {
        StoreTypedTextTellingRefusal();
        // A text its field refused, or that has no field to go to now,
        // stays in the editor: nothing but its store or Escape ends it.
        if (dataLink_->EditModified()) return editText_;
    }
    AnsiString text;
    const int index = RawToDataColumn(col);
    if (!dataLink_->Active() || index < 0 || index >= columns_->Count()) {
        editValue_ = Null();
        return editText_ = text;
    }
    TColumnVyn* column = columns_->Items(index);
    editValue_ = Null();
    editColumn_ = column;
    TField* field = column->BoundField();
    if (field) {
        text = FieldEditText(column);
        if (field->Lookup() && !field->KeyFields().empty()) {
            editValue_ = field->DataSet()->FieldValues(field->KeyFields());
            TSpecRowVyn* special = column->DropDownSpecRow();
            if (special->Visible() && (special->MatchesKey(editValue_) ||
                                       (special->ShowIfNotInKeyList() && !LookupKeyInList(column)))) {
                editValue_ = special->Value();
                text = special->CellText(0);
            }
        }
    }
    TColCellParamsVyn params;
    params.Text = text;
    params.Font = Canvas()->Font();
    column->FireGetCellParams(true, &params);
    return editText_ = params.Text;
}

AnsiString TCustomDBGridVyn::FieldEditText(TColumnVyn* column) const {
    TField* field = column->BoundField();
    if (!field) return {};
    if (column->KeyList()->Count() > 0) {
        const int at = column->KeyList()->IndexOf(field->Text());
        return at >= 0 && at < column->PickList()->Count() ? column->PickList()->Strings(at) : AnsiString();
    }
    if (IsMemoUnder(field, drawMemoText_)) return AdjustLineBreaks(field->AsString());
    return field->Text();
}

void TCustomDBGridVyn::SetEditText(int, int, const AnsiString& value) { editText_ = value; }

void TCustomDBGridVyn::ApplyEditText() {
    // The column typed into went (the columns made anew) with its text
    // refused: the text is its field's, in whichever column shows it now.
    const bool columnWent = !editColumn_ && columnNoted_ && !notedColumn_;
    const int index = editColumn_ ? editColumn_->Index()
                      : columnWent ? ColumnOfFieldName(columns_.get(), notedFieldName_)
                                   : SelectedIndex();
    if (index < 0 || index >= columns_->Count()) {
        if (TypedTextDiffers()) ReportTypedTextLost("text typed into a cell found no column to go to");
        return;
    }
    TColumnVyn* column = columns_->Items(index);
    TField* field = column->BoundField();
    if (!field) return column->WriteValue(editText_, editText_, true);
    const TNotInListEventVyn& notInList = column->OnNotInList();
    switch (column->ValueKind()) {
        case cvkPickList:
            if (notInList && TDBGridInplaceEdit::LocateInStrings(column->PickList(), editText_, false) < 0) {
                bool accept = false;
                notInList(column, editText_, accept);
            }
            return column->WriteValue(editText_, editText_, true);
        case cvkKeyList: {
            editValue_ = KeyOfPickText(column, editText_);
            if (VarIsNull(editValue_) && notInList && !editText_.empty()) {
                bool accept = false;
                notInList(column, editText_, accept);
                if (accept) editValue_ = KeyOfPickText(column, editText_);
            }
            return column->WriteValue(editText_, editValue_, false);
        }
        default: break;
    }
    if (field->Lookup() && !field->KeyFields().empty()) {
        TDataSet* lookup = field->LookupDataSet();
        const TLocateOptions caseless{loCaseInsensitive};
        if (VarIsNull(editValue_) && !editText_.empty() && notInList && lookup &&
            !lookup->Locate(field->LookupResultField(), editText_, caseless)) {
            bool accept = false;
            notInList(column, editText_, accept);
            if (accept && lookup->Locate(field->LookupResultField(), editText_, caseless))
                editValue_ = lookup->FieldValues(field->LookupKeyFields());
        }
        if (AllFieldsCanModify(field->KeyFields())) {
            dataLink_->DataSet()->Edit();
            column->WriteValue(editText_, editValue_, false);
        } else if (TypedTextDiffers()) {
            ReportTypedTextLost("text typed into a looked-up cell whose key fields may not be changed");
        }
        return;
    }
    // An empty cell left empty is no change: writing its empty text would
    // turn the field's null into a value, and posting that would write to
    // (or be refused over) a record the user never changed.
    if (editText_.empty() && field->IsNull()) return;
    column->WriteValue(editText_, editText_, true);
}

void TCustomDBGridVyn::StoreTypedText() {
    // Text whose column went in a batch waits for the batch to end and the
    // column of its field to stand again.
    if (!editColumn_ && columnNoted_ && !notedColumn_ &&
        (columns_->UpdateCount() > 0 || ColumnOfFieldName(columns_.get(), notedFieldName_) < 0))
        return;
    if (dataLink_->Active() && dataLink_->EditModified()) dataLink_->UpdateRecord();
}

void TCustomDBGridVyn::StoreTypedTextTellingRefusal() {
    HandRaisedToApplication([this] { StoreTypedText(); });
}

bool TCustomDBGridVyn::TypedTextDiffers() const {
    TField* field = editColumn_ ? editColumn_->BoundField() : nullptr;
    if (!field || !field->DataSet() || !field->DataSet()->Active()) return !editText_.empty();
    return FieldEditText(editColumn_) != editText_;
}

void TCustomDBGridVyn::BeforeColumnsChange() {
    StoreTypedText();
    const int index = SelectedIndex();
    if (!movingColumn_ && !columnNoted_ && index >= 0 && index < columns_->Count()) {
        columnNoted_ = true;
        notedColumn_ = columns_->Items(index);
        notedFieldName_ = notedColumn_->FieldName();
    }
}

void TCustomDBGridVyn::FollowCurrentColumn() {
    if (!std::exchange(columnNoted_, false)) return;
    TColumnVyn* noted = std::exchange(notedColumn_, nullptr);
    // Columns made anew in a batch are known by their fields.
    const int index = noted ? noted->Index() : ColumnOfFieldName(columns_.get(), notedFieldName_);
    if (index >= 0 && index != SelectedIndex()) SelectColumnByIndex(index);
}

void TCustomDBGridVyn::ColumnGoing(TColumnVyn* column) {
    // A column destroyed outright (the collection cleared in a batch, a
    // layout restored) takes the text typed into it to its field first,
    // while it is whole.
    if (column != editColumn_ || !dataLink_ || !dataLink_->EditModified()) return;
    // The columns made anew (a layout restored) bring the editor back to
    // the one of this field.
    if (!columnNoted_) {
        columnNoted_ = true;
        notedColumn_ = nullptr;
        notedFieldName_ = column->FieldName();
    }
    // A text its field refuses stays pending for the column of its field
    // that the batch makes anew (ApplyEditText finds it by the field).
    StoreTypedTextTellingRefusal();
}

void TCustomDBGridVyn::ColumnLeaving(TColumnVyn* column) {
    if (column == editColumn_) editColumn_ = nullptr;
    if (column == notedColumn_) notedColumn_ = nullptr;
}

bool TCustomDBGridVyn::SelectCell(int col, int row) {
    // The grid's own layout pass moves the current cell through columns
    // that are not the editor's: only a change from outside is gated.
    if (col != Col() && layoutLock_ == 0) StoreTypedText();
    return TCustomGrid::SelectCell(col, row);
}

bool TCustomDBGridVyn::LeaveEditedCell() {
    // The editor leaves its cell (the application ends the editor mode or
    // sets a selection): what was typed goes into its own field first. A
    // text its field refuses keeps the editor open over its cell, the clerk
    // told why. The grid's own layout pass leaves the text pending for the
    // editor it shows again.
    if (layoutLock_ == 0) {
        StoreTypedTextTellingRefusal();
        if (dataLink_->EditModified()) return false;
    }
    return TCustomGrid::LeaveEditedCell();
}

void TCustomDBGridVyn::DoExit() {
    if (dataLink_->Active()) {
        try {
            TDataSet* dataSet = dataLink_->DataSet();
            if (options_.Contains(dgCancelOnExit) && dataSet->State() == dsInsert && !dataSet->Modified() &&
                !dataLink_->EditModified())
                dataSet->Cancel();
            else
                dataLink_->UpdateRecord();
        } catch (...) {
            SetFocus();
            throw;
        }
    }
    TCustomGrid::DoExit();
}

void TCustomDBGridVyn::RefreshEditor() {
    TDBGridInplaceEdit* editor = DBInplaceEditor();
    if (!editor || !editor->ListVisible()) return InvalidateEditor();
    const bool locked = editor->LockCloseList();
    editor->SetLockCloseList(true);
    try {
        InvalidateEditor();
    } catch (...) {
        editor->SetLockCloseList(locked);
        throw;
    }
    editor->SetLockCloseList(locked);
    RefreshFilterEditor();
}

void TCustomDBGridVyn::WMCommandVyn(TMessage& Message) {
    TCustomGrid::Dispatch(Message);
    const HWND sender = HWND(Message.LParam);
    TDBGridInplaceEdit* editor = DBInplaceEditor();
    if (editor && editor->HandleAllocated() && sender == editor->Handle()) {
        if (HIWORD(Message.WParam) == EN_CHANGE) editor->UserTextChanged();
        return;
    }
    // A typed filter text differing from the stored one shows at once.
    if (filterEditor_ && filterEditor_->HandleAllocated() && sender == filterEditor_->Handle()) {
        if (HIWORD(Message.WParam) == EN_CHANGE && filterColumn_ >= 0 &&
            filterEditor_->Text() != GetColumnFilterText(filterColumn_))
            InvalidateCell(DataToRawColumn(filterColumn_), CalcTopDataOffset() - 1);
    }
}

void TCustomDBGridVyn::PressShowsEditor(const TGridCoord& cell, bool wasCurrent, int x, int y) {
    const int index = RawToDataColumn(cell.X);
    if (index < 0 || index >= columns_->Count()) return;
    TColumnVyn* column = columns_->Items(index);
    const TRect rect = CellRect(cell.X, cell.Y);
    const int band = column->ButtonAreaWidth();
    const bool inBand = band > 0 && (UseRightToLeftAlignment() ? x < rect.left + band : x >= rect.right - band);
    if (options_.Contains(dgAlwaysShowEditor) || (inBand && column->AlwaysShowEditButton()) || wasCurrent)
        ShowEditor();
    TInplaceEdit* editor = InplaceEditor();
    if (!inBand || !editor || !editor->Visible() || !editor->HandleAllocated()) return;
    if (MouseCapture()) SetMouseCapture(false);
    const TPoint at = editor->ScreenToClient(ClientToScreen(TPoint{x, y}));
    SendMessage(editor->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
}

void TCustomDBGridVyn::CopyValueFromAbove() {
    const int index = SelectedIndex();
    const int above = dataLink_->ActiveRecord() - 1;
    if (!dataLink_->Active() || above < 0 || index < 0 || index >= columns_->Count()) return;
    TColumnVyn* column = columns_->Items(index);
    TField* field = column->BoundField();
    if (!field || !column->CanEditValue(false)) return;
    TDataSet* dataSet = dataLink_->DataSet();
    const AnsiString names = field->Lookup() ? field->KeyFields() : field->FieldName();
    const int active = dataLink_->ActiveRecord();
    dataLink_->SetActiveRecord(above);
    Variant value;
    try {
        value = dataSet->FieldValues(names);
    } catch (...) {
        dataLink_->SetActiveRecord(active);
        throw;
    }
    dataLink_->SetActiveRecord(active);
    ClearSelection();
    if (!column->CanEditValue(true)) return;
    dataSet->SetFieldValues(names, value);
    ShowEditor();
    if (TInplaceEdit* editor = InplaceEditor()) editor->SelectAll();
}
