// The in-place editor's keys and typed text: the keys it keeps from the grid,
// deletion in list columns, completion of typed and pasted text from pick
// lists, key lists and lookup datasets, and whole multi-byte characters.
#include "datagrid/DBGridVyn.h"
#include "datagrid/DBGridVynLib.h"
#include "datagrid/PopupDataGridVyn.h"
#include "datagrid/ToolCtrlsVynListbox.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/valuerestorer.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/menus.h"
#include "platform/win/commctrl.h"
#include "platform/win/msgqueue.h"
#include "platform/win/userinput.h"
#include "platform/win/winuser.h"

namespace {

// One character below the space other than Backspace.
bool IsControlKeyText(const AnsiString& text) {
    // ProcessTypedText returns at once for such text, so Tab, Enter, Escape and Ctrl-letter
    // characters reach the edit control unchanged, while Backspace still takes part in list
    // completion.
    return text.size() == 1 && static_cast<unsigned char>(text[0]) < ' ' && text[0] != '\b';
}


// KeyDown uses this to send Delete and Backspace in lookup and key-list columns through the list
// handling below instead of plain text editing.
bool IsListKind(TColumnValueKindVyn kind) { return kind == cvkLookup || kind == cvkKeyList; }

}  // namespace

// Reads the live modifier state because a character message carries no shift argument; GetKeyState
// sets the high bit, making the result negative, while a key is down. Only Shift, Ctrl and Alt are
// reported.
TShiftState TDBGridInplaceEdit::KeyboardShiftState() {
    TShiftState shift;
    if (GetKeyState(VK_SHIFT) < 0) shift.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0) shift.Include(ssCtrl);
    if (GetKeyState(VK_MENU) < 0) shift.Include(ssAlt);
    return shift;
}

// Linear, case-insensitive search that returns the first matching index, or -1 for no match or an
// empty list. With partial set, each entry is first cut to the text's length: entry "Berlin" and
// text "be" compare "Be" with "be" and match. An empty text with partial set matches the first
// entry.
int TDBGridInplaceEdit::LocateInStrings(TStrings* strings, const AnsiString& text, bool partial) {
    for (int i = 0; i < strings->Count(); ++i) {
        const AnsiString& entry = strings->Strings(i);
        if (AnsiCompareText(partial ? entry.substr(0, text.size()) : entry, text) == 0) return i;
    }
    return -1;
}

// const_cast is needed because SelStart and SelLength are not const. The min keeps a selection
// that runs past the end inside the text: "Paris" with SelStart 1 and SelLength 2 gives "P" + "is"
// = "Pis".
AnsiString TDBGridInplaceEdit::TextWithoutSelection() const {
    auto* self = const_cast<TDBGridInplaceEdit*>(this);
    const AnsiString text = EditText();
    const auto start = static_cast<std::size_t>(self->SelStart());
    return text.substr(0, start) + text.substr(std::min(text.size(), start + static_cast<std::size_t>(self->SelLength())));
}

// Does nothing while no data-list control is held.
void TDBGridInplaceEdit::SetListKey(const Variant& key) {
    if (dataList_) dataList_->SetKeyValue(key);
}

// Does nothing while no pick-list control is held.
void TDBGridInplaceEdit::SetPickListIndex(int index) {
    if (pickList_) pickList_->SetItemIndex(index);
}

// Copies the editor text to the grid's edited text. For the data-list style it then searches the
// lookup result field for that whole text, ignoring case, and sets the edited value to the key
// fields of the matching record, or to Null when nothing matches or the column has no list
// dataset. Nothing changes when the column cannot take a value.
void TDBGridInplaceEdit::SyncLookupKeyFromText() {
    TColumnVyn* column = Column();
    if (!column || !column->CanEditValue(true)) return;
    TCustomDBGridVyn* grid = DBGrid();
    grid->SetEditedText(EditText());
    if (editStyle_ != iesDataList) return;
    TDataSet* list = column->ListDataSet();
    TField* field = column->BoundField();
    // A missing list dataset short-circuits Locate, so the value becomes Null.
    const bool found = list && list->Locate(field->LookupResultField(), EditText(), TLocateOptions{loCaseInsensitive});
    grid->SetEditedValue(found ? list->FieldValues(field->LookupKeyFields()) : Null());
}

// Moves the open list to what the grid now holds: the data list by key, the pick list by an exact
// whole-text match, so a partial text yields -1 and no highlighted item.
void TDBGridInplaceEdit::FollowTextInList() {
    TCustomDBGridVyn* grid = DBGrid();
    if (editStyle_ == iesDataList)
        SetListKey(grid->EditedValue());
    else if (pickList_)
        SetPickListIndex(LocateInStrings(pickList_->Items(), grid->EditedText(), false));
}

// When found, EM_SETSEL anchors at the end of the shown text and puts the caret at the typed
// length, selecting the completed tail so the next character replaces it. Typed "ber" shown as
// "Berlin" gives EM_SETSEL(6, 3), which selects "lin". When not found the caret sits at the end
// with nothing selected.
void TDBGridInplaceEdit::ShowCompletion(const AnsiString& text, std::size_t candidateLength, bool found) {
    SetEditText(text);
    if (found)
        SendMessage(Handle(), EM_SETSEL, text.size(), candidateLength);
    else
        SendMessage(Handle(), EM_SETSEL, text.size(), text.size());
}

// ---- Key-down ----------------------------------------------------------------------------------------

void TDBGridInplaceEdit::PassKeyToGrid(Word& key, TShiftState shift) {
    // Without a grid the key is dropped here.
    if (TCustomDBGridVyn* grid = DBGrid()) grid->KeyDown(key, shift);
}

// Tests the special keys in a fixed order. The first one that matches handles the key, usually
// zeroes it, and returns; anything left falls to the base editor. Without a grid or column only
// the base handling runs.
void TDBGridInplaceEdit::KeyDown(Word& key, TShiftState shift) {
    TCustomDBGridVyn* grid = DBGrid();
    TColumnVyn* column = Column();
    if (!grid || !column) return TInplaceEdit::KeyDown(key, shift);
    // Masking to the three modifier keys keeps other shift flags, such as mouse buttons, from
    // breaking the equality tests and shortcut matches below.
    const TShiftState modifiers = shift * TShiftState{ssShift, ssCtrl, ssAlt};
    const TShortCut pressed = ShortCut(key, modifiers);
    const bool listKind = IsListKind(column->ValueKind());
    // Serves only as the buffer that receives the WM_CHAR removed from the queue below.
    MSG pending{};

    // Ctrl+Enter clicks the edit button of ellipsis and drop-down columns. The character that
    // Ctrl+Enter queues is removed first so that it never reaches KeyPress.
    if (key == VK_RETURN && modifiers == TShiftState{ssCtrl} && (editStyle_ == iesEllipsis || editStyle_ == iesDropDown)) {
        PeekMessage(&pending, Handle(), WM_CHAR, WM_CHAR, PM_REMOVE);
        grid->EditButtonClick();
        key = 0;
        return;
    }
    // Delete in a list column clears everything when the whole text is selected. A partial delete
    // happens only where the column accepts texts not in its list; otherwise the key is swallowed
    // so the text stays a list entry.
    if (key == VK_DELETE && modifiers.Empty() && listKind && column->CanEditValue(false)) {
        const bool wholeSelected = SelStart() == 0 && static_cast<std::size_t>(SelLength()) == EditText().size();
        if (wholeSelected) {
            ClearListText();
            return;
        }
        if (!column->OnNotInList()) {
            key = 0;
            return;
        }
        DeleteSelectionInList();
        return;
    }
    // When the column refuses texts not in its list, Backspace becomes Left and only moves the
    // caret. Otherwise the selection is removed along with the whole character before the caret,
    // found by AnsiCharStart. With "Rome", the caret at 4 and no selection, previous is 3, giving
    // "Rom" with the caret at 3. The grid value and the list then follow the shorter text.
    if (key == VK_BACK && listKind) {
        if (!column->OnNotInList()) {
            key = VK_LEFT;
        } else {
            AnsiString text = TextWithoutSelection();
            std::size_t start = static_cast<std::size_t>(SelStart());
            if (column->CanEditValue(true) && start > 0) {
                const std::size_t previous = AnsiCharStart(text, start - 1);
                text.erase(previous, start - previous);
                start = previous;
            }
            SetEditText(text);
            SetSelStart(static_cast<int>(start));
            SyncLookupKeyFromText();
            FollowTextInList();
            key = 0;
            return;
        }
    }
    // In a word-wrapped editor Up and Down normally stay with the edit control, which moves
    // between lines because the key is not zeroed. They go on to the grid only when the editor is
    // always shown and the caret is on the first or last line, or the whole text is selected.
    if (wordWrap_ && (key == VK_UP || key == VK_DOWN)) {
        if (!grid->Options().Contains(dgAlwaysShowEditor)) return;
        // EM_LINEFROMCHAR with -1 returns the line that holds the caret.
        const auto caretLine = SendMessage(Handle(), EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0);
        const auto lastLine = SendMessage(Handle(), EM_GETLINECOUNT, 0, 0) - 1;
        const bool wholeSelected = SelStart() == 0 && static_cast<std::size_t>(SelLength()) == EditText().size();
        const bool leaves = wholeSelected || (key == VK_UP ? caretLine == 0 : caretLine >= lastLine);
        if (!leaves) return;
    }
    // With Enter-as-Tab, the queued carriage return is dropped and the key goes to the grid, which
    // moves to the next column.
    if (key == VK_RETURN && modifiers.Empty() && grid->OptionsVyn().Contains(dghEnterAsTab)) {
        PeekMessage(&pending, Handle(), WM_CHAR, WM_CHAR, PM_REMOVE);
        PassKeyToGrid(key, shift);
        key = 0;
        return;
    }
    const TDBGridVynKeySettings& keys = DBGridVynKeySettings();
    // Requiring a nonzero shortcut keeps an unset setting of 0 from matching.
    if (pressed != 0 && pressed == keys.CopyFromAboveShortCut) {
        PassKeyToGrid(key, shift);
        key = 0;
        return;
    }
    // When a search is already running and the find-dialog shortcut is the same key, the search
    // ends and control falls through to the find-dialog test below, which opens the dialog.
    // Otherwise an empty search starts with timeout -1, so no timer ends it.
    if (pressed == keys.IncSearchShortCut && grid->OptionsVyn().Contains(dghIncSearch)) {
        if (grid->IncSearchActive() && grid->OptionsVyn().Contains(dghDialogFind) && keys.FindDialogShortCut == pressed) {
            grid->EndIncSearch();
        } else {
            grid->IncSearch(AnsiString(), -1, 0);
            key = 0;
            return;
        }
    }
    // The key is consumed even when no find-dialog hook is set. The hook receives the editor's
    // selected text.
    if (pressed == keys.FindDialogShortCut && grid->OptionsVyn().Contains(dghDialogFind)) {
        if (const TDBGridVynFindDialogProc& find = DBGridVynFindDialogHook())
            find(grid, SelText(), AnsiString(), grid->FindDialogModal(), TDBGridVynFindColumns{});
        key = 0;
        return;
    }
    // The special row's shortcut writes its text and value as the edited cell and selects all of
    // it. A column that passes CanEditValue(false) but not CanEditValue(true) swallows the key
    // without a change.
    TSpecRowVyn* special = column->DropDownSpecRow();
    if (editStyle_ == iesDataList && special->Visible() && pressed == special->ShortCut() && column->CanEditValue(false)) {
        if (column->CanEditValue(true)) {
            SetEditText(special->CellText(0));
            grid->SetEditedText(EditText());
            grid->SetEditedValue(special->Value());
            SetListKey(special->Value());
            SelectAll();
        }
        key = 0;
        return;
    }
    // Entry i+1 of buttonControls_ holds button i's control, and the loop stops when no control
    // exists for it. The press and then the click are played as a mouse would produce them.
    for (int i = 0; i < column->EditButtons()->Count(); ++i) {
        if (column->EditButtons()->Items(i)->ShortCut() != pressed || pressed == 0) continue;
        if (static_cast<std::size_t>(i + 1) >= buttonControls_.size()) break;
        TEditButtonControlVyn* control = buttonControls_[static_cast<std::size_t>(i) + 1].second;
        bool autoRepeat = false, handled = false;
        ButtonPressed(control, false, autoRepeat, handled);
        ButtonClicked(control);
        key = 0;
        return;
    }
    TInplaceEdit::KeyDown(key, shift);
}

// After base handling, a Ctrl release is forwarded to the open data list's window so that the list
// also sees it.
void TDBGridInplaceEdit::KeyUp(Word& key, TShiftState shift) {
    TInplaceEdit::KeyUp(key, shift);
    if (key == VK_CONTROL && editStyle_ == iesDataList && listVisible_ && dataList_ && dataList_->HandleAllocated())
        SendMessage(dataList_->Handle(), WM_KEYUP, key, 0);
}

// ---- Typed characters --------------------------------------------------------------------------------

void TDBGridInplaceEdit::KeyPress(char& key) {
    // Collecting multi-byte characters comes first; it may take the character and zero the key.
    TCustomDBGridVyn* grid = DBGrid();
    CollectDoubleByteKey(key);
    if (key == 0 || !grid) return;
    // Ctrl+Enter in a single-line editor arrives as a line feed and is discarded here, so no line
    // break is typed.
    if (key == '\n' && !wordWrap_ && KeyboardShiftState() == TShiftState{ssCtrl}) {
        key = 0;
        return;
    }
    // Enter writes the cell's text through the grid before the editor closes.
    if (key == '\r') return grid->KeyPress(key);
    TInplaceEdit::KeyPress(key);
}

// The replaying flag is set while this method sends the bytes back as WM_CHAR below. Those
// messages re-enter KeyPress and must not be collected or completed a second time.
void TDBGridInplaceEdit::CollectDoubleByteKey(char& key) {
    if (replayingChars_) return;
    AnsiString text(1, key);
    // The other bytes of a multi-byte character wait as the next WM_CHARs:
    // the character is offered whole and its bytes leave the queue with it.
    // They wait in the grid's queue when the grid handed this editor the
    // first byte: typed on a cell with no editor open, the character went
    // to the grid, whose editor it opened.
    MSG next{};
    if (IsDBCSLeadByte(static_cast<unsigned char>(key)) && HandleAllocated()) {
        TCustomDBGridVyn* grid = DBGrid();
        const auto nextByte = [&] {
            return PeekMessage(&next, Handle(), WM_CHAR, WM_CHAR, PM_REMOVE) ||
                   (grid && grid->HandleAllocated() && PeekMessage(&next, grid->Handle(), WM_CHAR, WM_CHAR, PM_REMOVE));
        };
        // Two bytes, or four when the second is a digit.
        const auto wanted = [&] { return text.size() >= 2 && text[1] >= '0' && text[1] <= '9' ? 4u : 2u; };
        while (text.size() < wanted() && nextByte()) text += static_cast<char>(next.wParam);
    }
    // ProcessTypedText works on a copy. An empty result means the text was taken, either by
    // completion or by being swallowed.
    AnsiString typed = text;
    ProcessTypedText(typed);
    // A single byte that was not taken goes on as the key itself. Text that was taken zeroes the
    // key.
    if (typed.empty() || text.size() == 1) {
        if (typed.empty()) key = 0;
        return;
    }
    lastTypedText_ = text;
    // Not taken: the bytes reach the edit control as typed.
    key = 0;
    // ValueRestorer resets the flag when the scope ends, even if sending throws.
    const ValueRestorer<bool> replaying(replayingChars_, true);
    for (char byte : text) SendMessage(Handle(), WM_CHAR, static_cast<unsigned char>(byte), 0);
}

// The candidate is the text before the caret plus the typed text; the selection and anything after
// it are dropped. With "Berlin" and "lin" selected, typing "n" gives "Bern". In the data-list
// branch the text is always cleared, so the edit control never inserts it itself: ShowCompletion
// has already written the result. That includes Backspace, which does nothing here.
void TDBGridInplaceEdit::ProcessTypedText(AnsiString& keyText) {
    if (IsControlKeyText(keyText)) return;
    TCustomDBGridVyn* grid = DBGrid();
    TColumnVyn* column = Column();
    if (!grid || !column) return;
    TField* field = column->BoundField();
    TGridDataLinkVyn* link = grid->DataLink();
    const bool backspace = keyText == "\b";
    const AnsiString candidate = EditText().substr(0, static_cast<std::size_t>(SelStart())) + keyText;
    if (editStyle_ == iesDataList && grid->StartCellEdit() && grid->EditAllowed() && column->ListDataSet()) {
        TDataSet* list = column->ListDataSet();
        if (!backspace) {
            if (list->Locate(field->LookupResultField(), candidate, TLocateOptions{loCaseInsensitive, loPartialKey})) {
                const AnsiString display = list->FieldByName(field->LookupResultField())->Text();
                const Variant key = list->FieldValues(field->LookupKeyFields());
                // Nothing is shown unless the dataset enters edit; the typed character is still
                // swallowed.
                if (link->Edit()) {
                    link->MarkModified();
                    ShowCompletion(display, candidate.size(), true);
                    grid->SetEditedValue(key);
                    grid->SetEditedText(EditText());
                    SetListKey(key);
                }
            } else if (column->OnNotInList() && link->Edit()) {
                link->MarkModified();
                ShowCompletion(candidate, candidate.size(), false);
                grid->SetEditedValue(Null());
                grid->SetEditedText(EditText());
                SetListKey(Null());
            }
        }
        keyText.clear();
        return;
    }
    // For pick lists and key lists a partial match completes from the column's pick list. A key
    // list always swallows the text. A plain pick list lets both unmatched text and Backspace
    // through to the edit control as free typing.
    const bool keyList = column->ValueKind() == cvkKeyList;
    if (!(keyList || editStyle_ == iesPickList) || !grid->StartCellEdit()) return;
    if (backspace) {
        if (keyList) keyText.clear();
        return;
    }
    const int index = LocateInStrings(column->PickList(), candidate, true);
    if (index >= 0) {
        keyText.clear();
        // The completion is shown even when the dataset cannot enter edit; only the modified mark
        // depends on it.
        if (link->Edit()) link->MarkModified();
        ShowCompletion(column->PickList()->Strings(index), candidate.size(), true);
        grid->SetEditedText(EditText());
        SetPickListIndex(index);
    } else if (column->OnNotInList() && keyList && link->Edit()) {
        link->MarkModified();
        ShowCompletion(candidate, candidate.size(), false);
        grid->SetEditedText(EditText());
        SetPickListIndex(-1);
    }
    if (keyList) keyText.clear();
}

// ---- Paste ---------------------------------------------------------------------------------------------

bool TDBGridInplaceEdit::ListBound() const {
    // True for the data-list style or a key-list column, the cases where paste and cut must keep
    // the text tied to a list.
    TColumnVyn* column = const_cast<TDBGridInplaceEdit*>(this)->Column();
    return column && (editStyle_ == iesDataList || column->ValueKind() == cvkKeyList);
}

// For a data list the record enters edit only when the lookup keys can be modified, and then both
// the value and the key become Null. A key list in pick-list style clears only the text, without
// putting the dataset in edit. Any other case changes nothing.
void TDBGridInplaceEdit::ClearListText() {
    TCustomDBGridVyn* grid = DBGrid();
    TColumnVyn* column = Column();
    if (!grid || !column || !column->CanEditValue(true)) return;
    if (editStyle_ == iesDataList && LookupKeysCanModify()) {
        grid->DataLink()->DataSet()->Edit();
        grid->DataLink()->MarkModified();
        grid->SetEditedValue(Null());
        grid->SetEditedText(AnsiString());
        SetEditText(AnsiString());
        SetListKey(Null());
    } else if (editStyle_ == iesPickList && column->ValueKind() == cvkKeyList) {
        SetEditText(AnsiString());
        grid->SetEditedText(AnsiString());
    }
}

// The caret stays at the start of the removed selection. The shortened text is then looked up as a
// whole, so it usually finds no key and the value becomes Null.
void TDBGridInplaceEdit::DeleteSelectionInList() {
    if (!Column()->CanEditValue(true)) return;
    const int start = SelStart();
    SetEditText(TextWithoutSelection());
    SetSelStart(start);
    SyncLookupKeyFromText();
    FollowTextInList();
}

// Paste is dropped entirely while the grid cannot edit or the column cannot take a value. A column
// not bound to a list pastes normally. A list-bound column routes clipboard text through list
// completion and ignores other formats.
void TDBGridInplaceEdit::WMPaste(TMessage& Message) {
    TCustomDBGridVyn* grid = DBGrid();
    TColumnVyn* column = Column();
    if (!grid || !column || !grid->EditAllowed() || !column->CanEditValue(false)) return;
    if (!ListBound()) return Inherited::Dispatch(Message);
    if (Clipboard()->HasFormat(CF_TEXT)) ReplaceSelectionInList(Clipboard()->AsText());
}

// Inserted text exists only for EM_REPLACESEL with a non-null string pointer; the other messages
// that reach here only remove the selection.
void TDBGridInplaceEdit::WMChangeListText(TMessage& Message) {
    if (!ListBound()) return Inherited::Dispatch(Message);
    TCustomDBGridVyn* grid = DBGrid();
    TColumnVyn* column = Column();
    if (!grid || !grid->EditAllowed() || !column->CanEditValue(false)) return;
    const AnsiString inserted =
        Message.Msg == EM_REPLACESEL && Message.LParam ? AnsiString(reinterpret_cast<const char*>(Message.LParam)) : "";
    const AnsiString removed = SelText();
    if (!inserted.empty()) {
        ReplaceSelectionInList(inserted);
        return;
    }
    // Cut and clear delete as the Delete key does: the whole text, or a part
    // only where the column takes texts not in its list.
    if (removed.empty()) return;
    if (removed.size() == EditText().size())
        ClearListText();
    else if (column->OnNotInList())
        DeleteSelectionInList();
    else
        return;
    // The removed text goes to the clipboard only after the deletion has happened. A refused cut
    // returns above and leaves the clipboard unchanged.
    if (Message.Msg == WM_CUT) Clipboard()->SetAsText(removed);
}

// Unlike typing, the text after the selection is kept: "Paris" with "ar" selected and "ol"
// inserted gives "Polis". A match shows the list entry with its completed tail selected. No match
// keeps the candidate only where the column accepts texts not in its list; otherwise nothing
// changes.
void TDBGridInplaceEdit::ReplaceSelectionInList(const AnsiString& inserted) {
    TCustomDBGridVyn* grid = DBGrid();
    TColumnVyn* column = Column();
    const AnsiString text = EditText();
    const auto start = static_cast<std::size_t>(SelStart());
    const AnsiString candidate = text.substr(0, start) + inserted +
                                 text.substr(std::min(text.size(), start + static_cast<std::size_t>(SelLength())));
    TGridDataLinkVyn* link = grid->DataLink();
    AnsiString shown = candidate;
    bool found = false;
    if (editStyle_ == iesDataList) {
        TDataSet* list = column->ListDataSet();
        TField* field = column->BoundField();
        if (!list) return;
        Variant key = Null();
        found = list->Locate(field->LookupResultField(), candidate, TLocateOptions{loCaseInsensitive, loPartialKey});
        if (found) {
            shown = list->FieldByName(field->LookupResultField())->Text();
            key = list->FieldValues(field->LookupKeyFields());
        } else if (!column->OnNotInList()) {
            return;
        }
        if (!link->Edit()) return;
        link->MarkModified();
        ShowCompletion(shown, candidate.size(), found);
        grid->SetEditedValue(key);
        grid->SetEditedText(EditText());
        SetListKey(key);
        return;
    }
    const int index = LocateInStrings(column->PickList(), candidate, true);
    // A pick-list match counts only if the cell edit can start; otherwise it is handled as no
    // match.
    found = index >= 0 && grid->StartCellEdit();
    if (found)
        shown = column->PickList()->Strings(index);
    else if (!column->OnNotInList())
        return;
    if (link->Edit()) link->MarkModified();
    ShowCompletion(shown, candidate.size(), found);
    grid->SetEditedText(EditText());
    SetPickListIndex(found ? index : -1);
}
