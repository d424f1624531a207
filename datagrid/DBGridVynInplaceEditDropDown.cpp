// The in-place editor's drop-downs: the pick list, the month calendar and the
// calculator filled, sized, placed and opened under (or over) the cell, the
// keys that reach an open list, and the choice written back on closing.
#include <algorithm>

#include "datagrid/CalculatorVyn.h"
#include "datagrid/DBCtrlsVynMRUDropDown.h"
#include "datagrid/DBGridVyn.h"
#include "datagrid/PopupDataGridVyn.h"
#include "datagrid/ToolCtrlsVynCalendar.h"
#include "datagrid/ToolCtrlsVynListbox.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/gdi/measuringdc.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/commctrl.h"
#include "platform/win/userinput.h"
#include "platform/win/winuser.h"

// ---- Opening ---------------------------------------------------------------------------------------

void TDBGridInplaceEdit::FillPickList(TColumnVyn* column) {
    // Fills the pick list for the column and sizes it; OpenDropDown calls this before the list is
    // placed and shown.
    pickList_->SetColor(Color());
    pickList_->SetFont(Font());
    // Rows as high as the editor's font, or its lines overlap.
    pickList_->SetItemHeight(TPopupListboxVyn::FontLineHeight(pickList_));
    TStrings* items = pickList_->Items();
    TStrings* picks = column->PickList();
    // With a key list, only as many picks as there are keys are shown, so each shown item has a
    // key at the same index (5 picks and 3 keys show 3 items); without keys every pick is shown.
    const int keys = column->KeyList()->Count();
    const int count = keys > 0 ? std::min(keys, picks->Count()) : picks->Count();
    items->Clear();
    for (int i = 0; i < count; ++i) items->AddObject(picks->Strings(i), picks->Objects(i));
    const int rows = static_cast<int>(column->DropDownRows());
    const int itemHeight = pickList_->ItemHeight();
    // At most DropDownRows rows plus 4 pixels: 10 items, 7 rows and 16-pixel items give 7 * 16 + 4
    // = 116.
    pickList_->SetHeight((count < rows ? count : rows) * itemHeight + 4);
    TField* field = column->BoundField();
    int index = -1;
    // A null field leaves no item selected; with keys the text is looked up in the column's full
    // pick list rather than in the shown items.
    if (field && !field->IsNull())
        index = keys > 0 ? picks->IndexOf(EditText()) : items->IndexOf(EditText());
    pickList_->SetItemIndex(index);
    // Starting from the current client width means the list never gets narrower, only wide enough
    // for its longest item plus 4 pixels.
    int widest = pickList_->ClientWidth();
    const MeasuringDC measuring(pickList_->Font()->Handle());
    for (int i = 0; i < count; ++i) {
        const AnsiString& item = items->Strings(i);
        SIZE size{};
        GetTextExtentPoint32(measuring.dc(), item.c_str(), static_cast<int>(item.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    pickList_->SetClientWidth(widest + 4);
}

// Returns false before touching the list when the column has no lookup dataset or no bound field,
// and OpenDropDown then opens nothing.
bool TDBGridInplaceEdit::FillLookupList(TColumnVyn* column) {
    TDataSet* lookup = column->ListDataSet();
    TField* field = column->BoundField();
    if (!lookup || !field) return false;
    dataList_->SetColor(Color());
    dataList_->SetFont(Font());
    dataList_->SetSpecRow(column->DropDownSpecRow());
    const int rows = static_cast<int>(column->DropDownRows());
    // The record count is used only for a sequenced dataset; otherwise 0 stands for unknown and
    // the column's row count is used.
    const int records = lookup->IsSequenced() ? lookup->RecordCount() : 0;
    dataList_->SetShowTitles(column->DropDownShowTitles());
    lookupSource_->SetDataSet(lookup);
    dataList_->SetKeyField(field->LookupKeyFields());
    dataList_->SetListFieldIndex(0);
    dataList_->SetListField(column->LookupDisplayFields());
    // Auto-fit is off while the source and fields are set and is restored from the column's
    // setting at the end.
    dataList_->SetAutoFitColWidths(false);
    dataList_->SetUseMultiTitle(column->DropDownBox()->UseMultiTitle());
    dataList_->SetListSource(lookupSource_.get());
    dataList_->HandleNeeded();
    // Few records shrink the list: 3 records with 7 rows show 3, and 20 records or an unknown
    // count show 7.
    dataList_->SetListRowCount(records > 0 && records < rows ? records : rows);
    // A DropDownWidth of -1 fits the contents, a positive value is used as given, and 0 or another
    // negative value takes the editor's width.
    if (column->DropDownWidth() == -1)
        dataList_->SetClientWidth(dataList_->ContentWidth());
    else
        dataList_->SetWidth(column->DropDownWidth() > 0 ? column->DropDownWidth() : Width());
    // Whatever the setting, the list is never narrower than the editor.
    if (dataList_->Width() < Width()) dataList_->SetWidth(Width());
    dataList_->SetKeyValue(DBGrid()->EditedValue());
    // Cleared on each open and set by the column-moved handler; on closing, CloseDropDown copies
    // the list's column layout back to the column only when this is set.
    listColumnsMoved_ = false;
    dataList_->SetOnColumnMoved([this](TObject* s, int from, int to) { MarkListColumnsMoved(s, from, to); });
    dataList_->SetOnCloseUp([this](TObject* s, bool accept) { DataListCloseUp(s, accept); });
    dataList_->SetAutoFitColWidths(column->DropDownBox()->AutoFitColWidths());
    return true;
}

void TDBGridInplaceEdit::MarkListColumnsMoved(TObject*, int, int) { listColumnsMoved_ = true; }

// Does nothing when a list is already open, no list belongs to the current style, or there is no
// column.
void TDBGridInplaceEdit::OpenDropDown() {
    TColumnVyn* column = Column();
    TCustomDBGridVyn* grid = DBGrid();
    if (listVisible_ || !activeList_ || !column) return;
    // Each list starts at the editor's width; the pick list and the lookup list may widen
    // themselves while they are filled.
    activeList_->SetWidth(Width());
    if (activeList_ == dataList_) {
        if (!FillLookupList(column)) return;
    } else if (activeList_ == calendar_) {
        calendar_->SetColor(Color());
        calendar_->SetFont(Font());
        TDateTime date = Date();
        TField* field = column->BoundField();
        // Text that parses as a date is used as is; empty text gives today; unparsable text falls
        // back to the field's non-null, non-zero value, else today.
        if (!EditText().empty() && !TryStrToDate(EditText(), date))
            date = field && !field->IsNull() && field->AsDateTime() != 0 ? field->AsDateTime() : Date();
        calendar_->SetDate(date);
        calendar_->HandleNeeded();
        calendar_->FitToMinimumSize();
    } else if (activeList_ == calculator_) {
        IPopupEditorVyn* popup = calculator_;
        // Empty text loads 0; anything else is converted from the text as a float.
        popup->LoadValue(EditText().empty() ? Variant(0) : Variant(StrToFloat(EditText())));
        popup->SetFlatKeys(grid->Flat());
        // The caret is hidden and the selection collapsed to its start while the calculator is
        // open; CloseDropDown shows the caret again.
        HideCaret(Handle());
        SendMessage(Handle(), EM_SETSEL, SelStart(), SelStart());
    } else if (activeList_ == pickList_) {
        FillPickList(column);
    }
    activeList_->HandleNeeded();
    // The remembered-values list is closed without accepting, so only one drop-down is shown at a
    // time.
    CloseMRUList(false);
    const TPoint at = PlaceDropDownAtControl(this, activeList_, daLeft);
    ShowDropDownAt(activeList_, at);
    activeList_->SetVisible(true);
    if (activeList_ == pickList_) {
        pickList_->SizeGrip()->SetVisible(column->DropDownSizing());
        pickList_->SetUserResized(false);
    } else if (activeList_ == dataList_) {
        dataList_->SizeGrip()->ShowGrip(column->DropDownSizing());
        // The row count is applied once more now that the list is visible.
        dataList_->SetListRowCount(dataList_->ListRowCount());
        dataList_->SetUserResized(false);
    }
    listVisible_ = true;
    // Kept so that closing without accepting can restore the pick or lookup text.
    textBeforeList_ = grid->EditedText();
    Invalidate();
    ::SetFocus(Handle());
    // The first button is drawn held down while the list is open; CloseDropDown releases it.
    if (!buttonControls_.empty()) buttonControls_[0].second->SetHeldDown(true);
    droppedDown_ = true;
}

// ---- Closing ---------------------------------------------------------------------------------------

void TDBGridInplaceEdit::CloseDropDown(bool accept) {
    Variant key = Null();
    // Focus inside the list or one of its children is moved back to the editor, even when the list
    // is not marked visible.
    if (activeList_ && activeList_->HandleAllocated()) {
        const HWND focus = GetFocus();
        if (focus == activeList_->Handle() || IsChild(activeList_->Handle(), focus)) SetFocus();
    }
    if (!listVisible_) return;
    if (!buttonControls_.empty()) buttonControls_[0].second->SetHeldDown(false);
    // With the lock set, the button is released but the list stays open.
    if (lockCloseList_) return;
    // Any mouse capture is cancelled before the list is hidden.
    if (const HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE, 0, 0);
    TColumnVyn* column = Column();
    AnsiString listText;
    if (activeList_ == dataList_ && column) {
        key = dataList_->KeyValue();
        listText = dataList_->SelectedText();
        // A size the user dragged is stored in the column, so the next open reuses it through
        // DropDownRows and DropDownWidth.
        if (dataList_->UserResized()) {
            column->SetDropDownRows(static_cast<Cardinal>(dataList_->ListRowCount()));
            column->SetDropDownWidth(dataList_->Width());
        }
        if (listColumnsMoved_) column->DropDownSpecRow()->SetCellsText(dataList_->SpecRow()->CellsText());
    } else if (activeList_ == pickList_ && column) {
        const int index = pickList_->ItemIndex();
        // The key is the key-list entry at the selected index when there is one, else the item's
        // text: keys {"A","B"} with index 1 give "B".
        if (index >= 0)
            key = column->KeyList()->Count() > 0 && index < column->KeyList()->Count()
                      ? Variant(column->KeyList()->Strings(index))
                      : Variant(pickList_->Items()->Strings(index));
        if (pickList_->UserResized()) {
            // Integer division: a 116-pixel client with 16-pixel items stores 7 rows.
            column->SetDropDownRows(static_cast<Cardinal>(pickList_->ClientHeight() / pickList_->ItemHeight()));
            column->SetDropDownWidth(pickList_->Width());
        }
    }
    HideDropDown(activeList_);
    droppedDown_ = false;
    listVisible_ = false;
    // After each close the lookup list is detached from its source and dataset; FillLookupList
    // attaches them again.
    if (dataList_) {
        dataList_->SetOnColumnMoved({});
        dataList_->SetAutoFitColWidths(false);
        dataList_->SetListSource(nullptr);
        lookupSource_->SetDataSet(nullptr);
    }
    Invalidate();
    ShowCaret(Handle());
    TCustomDBGridVyn* grid = DBGrid();
    // Closing without accepting restores the earlier text only for the pick and lookup lists; the
    // calendar and calculator leave the text as it is.
    if (!accept) {
        if (activeList_ == pickList_ || activeList_ == dataList_) {
            SetEditText(textBeforeList_);
            grid->SetEditedText(textBeforeList_);
        }
        return;
    }
    WriteListChoice(key, listText);
}

// A choice that cannot be stored leaves the field's own edit text, so no
// later commit writes anything else into the field.
void TDBGridInplaceEdit::WriteLookupChoice(const Variant& key, const AnsiString& listText) {
    TCustomDBGridVyn* grid = DBGrid();
    TColumnVyn* column = Column();
    try {
        // A failed check returns from inside the try, so the editor text is left unchanged and the
        // list text is not shown.
        if (!LookupKeysCanModify() || !grid->StartCellEdit() || !column->CanEditValue(true)) return;
        grid->DataLink()->DataSet()->Edit();
        // The key and text are written only if the data link actually entered editing.
        if (grid->DataLink()->Editing()) {
            grid->DataLink()->MarkModified();
            grid->SetEditedValue(key);
            grid->SetEditedText(listText);
        }
    } catch (...) {
        // On any exception the editor shows the field's current text again, and the exception is
        // passed on.
        SetEditText(column->BoundField()->Text());
        throw;
    }
    SetEditText(listText);
    SelectAll();
}

void TDBGridInplaceEdit::WriteListChoice(const Variant& key, const AnsiString& listText) {
    TCustomDBGridVyn* grid = DBGrid();
    TColumnVyn* column = Column();
    if (!column) return;
    if (activeList_ == dataList_) {
        WriteLookupChoice(key, listText);
    } else if (activeList_ == calendar_) {
        // The date is written both as text and as a date value.
        if (!column->CanEditValue(true) || !grid->StartCellEdit()) return;
        grid->DataLink()->DataSet()->Edit();
        const TDateTime date = calendar_->Date();
        column->WriteValue(DateToStr(date), VarFromDateTime(date), false);
    } else if (activeList_ == calculator_) {
        const Variant value = static_cast<IPopupEditorVyn*>(calculator_)->CurrentValue();
        // A non-numeric result writes nothing; a numeric one changes only the editor text and the
        // grid's edited text, not the field.
        if (!column->CanEditValue(true) || !grid->StartCellEdit() || !VarIsNumeric(value)) return;
        SetEditText(FloatToStr(value.AsDouble()));
        grid->SetEditedText(EditText());
        SelectAll();
    } else if (activeList_ == pickList_) {
        // A null key means no item was selected, so nothing is written.
        if (VarIsNull(key) || !grid->StartCellEdit()) return;
        const int index = pickList_->ItemIndex();
        if (column->KeyList()->Count() > 0) {
            if (index < 0) return;
            // With a key list the editor shows the item's text, while the key was taken from the
            // key list.
            SetEditText(pickList_->Items()->Strings(index));
        } else {
            SetEditText(key.AsString());
        }
        grid->SetEditedText(EditText());
        UpdateImageIndex();
    }
}

// ---- Keys ------------------------------------------------------------------------------------------

void TDBGridInplaceEdit::HandleListKey(Word& key, TShiftState shift) {
    if (key == VK_RETURN || key == VK_ESCAPE) {
        // Alt with Enter or Escape, and the calculator, are left alone here; RouteListKey sends
        // Enter and Escape to the calculator itself.
        if (listVisible_ && !shift.Contains(ssAlt) && activeList_ != calculator_) {
            CloseDropDown(key == VK_RETURN);
            key = 0;
        } else if (!listVisible_ && key == VK_RETURN && shift == TShiftState{ssCtrl}) {
            OpenDropDown();
            key = 0;
        }
    } else if ((key == VK_UP || key == VK_DOWN) && shift.Contains(ssAlt)) {
        // Alt+Up or Alt+Down toggles the list, and closing this way accepts the choice.
        if (listVisible_)
            CloseDropDown(true);
        else
            OpenDropDown();
        key = 0;
    }
}

bool TDBGridInplaceEdit::RouteListKey(TMessage& Message) {
    // The drop-down style counts as a list only when the calculator applies to the column.
    const bool listStyle = editStyle_ == iesPickList || editStyle_ == iesDataList || editStyle_ == iesDateCalendar ||
                           (editStyle_ == iesDropDown && CalculatorApplies());
    // Key messages are offered to the control (as CN_ messages) before the
    // window sees them; a key used here ends there.
    const UINT msg = Message.Msg - CN_BASE;
    // Msg is checked against CN_BASE before the subtracted value is used, since the unsigned
    // subtraction wraps below it.
    if (Message.Msg < CN_BASE || !listStyle || (msg != WM_KEYDOWN && msg != WM_CHAR && msg != WM_SYSKEYDOWN))
        return false;
    Word key = static_cast<Word>(Message.WParam);
    // Character messages carry no modifier flags in their key data, so the keyboard is read
    // instead.
    const TShiftState shift = msg == WM_CHAR ? KeyboardShiftState() : KeyDataToShiftState(Message.LParam);
    if (msg != WM_CHAR) HandleListKey(key, shift);
    Message.WParam = key;
    TColumnVyn* column = Column();
    // A printable character typed in an AutoDropDown column opens the list, and the character
    // still goes on to the editor.
    if (msg == WM_CHAR && key >= 32 && !listVisible_ && column && column->AutoDropDown()) OpenDropDown();
    if (key == 0) Message.Result = 1;
    // A used key ends here with Result 1; with the list closed, unused keys go on to the editor.
    if (!listVisible_ || key == 0) return key == 0;
    if (activeList_ == calculator_) {
        const bool forCalculator =
            msg == WM_CHAR ? (key >= 32 && key <= 126) || key == VK_RETURN || key == VK_ESCAPE
                           : key == VK_RETURN || key == VK_ESCAPE;
        if (!forCalculator) return false;
        // Enter goes as its character (a used key-down makes none): the
        // calculator computes with the first and closes with the next.
        if (msg != WM_CHAR && key == VK_RETURN)
            SendMessage(calculator_->Handle(), WM_CHAR, '\r', 0);
        else
            SendMessage(calculator_->Handle(), msg, Message.WParam, Message.LParam);
        Message.Result = 1;
        return true;
    }
    // With the other lists, characters go on to the editor so that typing still edits the text.
    if (msg == WM_CHAR) return false;
    const bool plain = !shift.Contains(ssShift);
    // Up, Down, Page Up and Page Down without Shift, exactly Ctrl+Home or Ctrl+End, and Left or
    // Right in the calendar move within the list.
    const bool paging = ((key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT) && plain) ||
                        ((key == VK_HOME || key == VK_END) && shift == TShiftState{ssCtrl}) ||
                        (activeList_ == calendar_ && (key == VK_LEFT || key == VK_RIGHT));
    if (!paging) return false;
    // The key goes to the list first, and the editor text then follows the new selection.
    SendMessage(activeList_->Handle(), msg, Message.WParam, Message.LParam);
    if (activeList_ == dataList_) {
        SetEditText(dataList_->SelectedText());
        SelectAll();
    } else if (activeList_ == pickList_ && pickList_->ItemIndex() >= 0) {
        const AnsiString item = pickList_->Items()->Strings(pickList_->ItemIndex());
        // The pick-list text is replaced only when it differs, so an unchanged item keeps the
        // current selection.
        if (item != EditText()) {
            SetEditText(item);
            SelectAll();
        }
    }
    Message.Result = 1;
    return true;
}

void TDBGridInplaceEdit::WndProc(TMessage& Message) {
    if (RouteListKey(Message)) return;
    // The list's window being made sends this editor messages before the
    // list is kept: they go past it, never to a second list made for them.
    if (mruList_ && mruList_->DroppedDown() && mruListBox_ &&
        RouteKeyToMRUList(Message, mruListBox_, [this](bool accept) { CloseMRUList(accept); }))
        return;
    TInplaceEdit::WndProc(Message);
    // Cleared after each message the base class handles, so the flag only holds while a single
    // message is being processed.
    textChangedByUser_ = false;
    // The grid is told when an input-method composition starts in the editor.
    if (Message.Msg == WM_IME_STARTCOMPOSITION)
        if (TCustomDBGridVyn* grid = DBGrid()) grid->CompositionBegins();
}
