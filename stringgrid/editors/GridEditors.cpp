// The grid-aware editor controls and their placing over a cell: the key
// protocol that commits or leaves the cell, combo completion and wheel
// steps, and the read-back of each control's value.
#include "stringgrid/editors/GridEditors.h"

#include <algorithm>
#include <functional>

#include "platform/rtl/codepage.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/valuerestorer.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/gridcomposition.h"
#include "platform/ui/typedtext.h"
#include "platform/win/commctrl.h"
#include "platform/win/msgqueue.h"
#include "platform/win/userinput.h"
#include "platform/win/winpaint.h"
#include "stringgrid/BavCharFilter.h"
#include "stringgrid/BavGrid.h"
#include "stringgrid/BavRichEdit.h"
#include "stringgrid/BavUtil.h"

// Every grid editor is constructed with its grid as owner. Any other owner throws EInvalidCast
// instead of yielding null, so grid_ is never null once a constructor has finished.
TBavStringGrid* OwnerGrid(TComponent* owner) {
    auto* grid = dynamic_cast<TBavStringGrid*>(owner);
    if (!grid) throw EInvalidCast("Invalid class typecast");
    return grid;
}

namespace {

// The leading digits (and sign) of a text as an integer; 0 without any.
int LeadingInteger(const AnsiString& text) {
    // Leading spaces are skipped, then one optional sign and the run of digits after it are taken.
    // For example, "  -42kg" starts at index 2, end passes '-' and "42" to index 5, and "-42"
    // gives -42. A text that is all spaces returns 0 at once, and "abc" or a lone "-" leave a
    // substring TryStrToInt refuses, so the result is also 0.
    std::size_t end = text.find_first_not_of(' ');
    if (end == AnsiString::npos) return 0;
    const std::size_t start = end;
    if (text[end] == '-' || text[end] == '+') ++end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    int value = 0;
    return TryStrToInt(text.substr(start, end - start), value) ? value : 0;
}

// A negative GetKeyState value means the high bit is set, so Shift was down when the current
// message was queued.
bool ShiftHeld() { return GetKeyState(VK_SHIFT) < 0; }

// The commit step of the text editors: the text into the cell, validated;
// false (the text back to the cell's, the caret at its end) when refused.
// A control left as it opened changes nothing: the cell keeps its own text.
template <class Editor>
bool CommitText(TBavStringGrid* grid, Editor* editor) {
    // The control is compared with the value kept when it opened. If they match, the method
    // returns true without writing, so the cell keeps its own text and formatting.
    if (!grid->Editors()->Changed(grid->CurrentEditorType())) return true;
    const AnsiString text = editor->Text();
    {
        // The guard returned by EditStep lives only for this block. It spans the store of the text
        // and is gone before validation runs.
        const auto step = grid->EditStep();
        grid->SetCurrentCellText(text);
    }
    const bool valid = grid->ValidateCell(text);
    // An accepted value shows as validated: a handler may have moved the
    // current cell to another record, whose text the control would carry
    // back into its own cell. A refused one reopens on its own cell.
    AnsiString current = grid->ValidatedText();
    // When the text is refused, the grid's current cell text replaces the validated text as the
    // one the control shows.
    if (!valid) grid->GetCurrentCellText(current);
    editor->SetText(current);
    if (!valid) {
        // The caret goes to the end of the restored text, so "12.5" puts it at 4. Callers zero the
        // key on false, so the editor stays open on its cell.
        editor->SetSelStart(int(current.size()));
        editor->Invalidate();
    }
    return valid;
}

}  // namespace

// Tab with goTabs leaves through the grid's Tab navigation; other keys
// leave as the grid's own keys would.
void LeaveCellFromEditor(TBavStringGrid* grid, Word key, TShiftState shift) {
    // For Escape, the baseline is taken again from what the control shows now, so a later Changed
    // check sees no edit.
    if (key == VK_ESCAPE) grid->Editors()->KeepOpenedValue(grid->CurrentEditorType());
    // With goTabs, the editor is hidden before focus returns to the grid, and TabNavigate gets the
    // Shift state read from the keyboard. Without goTabs, Tab goes through EditorKeyNavigate like
    // the other keys.
    if (key == VK_TAB && grid->Options().Contains(goTabs)) {
        grid->HideCellEditor();
        if (grid->CanFocus()) grid->SetFocus();
        grid->TabNavigate(ShiftHeld());
        return;
    }
    grid->EditorKeyNavigate(key, shift);
}

bool ClaimEnter(TMessage& message) {
    // Answering CM_WANTSPECIALKEY for Enter with 1 keeps Enter for the control's own key handling.
    // A true return tells the caller to stop dispatching. Any other message, or any other key, is
    // left untouched and gives false.
    if (message.Msg == CM_WANTSPECIALKEY && message.WParam == VK_RETURN) {
        message.Result = 1;
        return true;
    }
    return false;
}

namespace {

// The item that starts with `prefix`, -1 for none.
int FindPrefix(TStrings* items, const AnsiString& prefix, bool caseSensitive) {
    // An empty prefix matches nothing rather than the first item.
    if (prefix.empty()) return -1;
    // In case-insensitive mode, both sides are upper-cased. compare checks only the item's first
    // wanted.size() characters, and an item shorter than the prefix compares unequal. For example,
    // "ber" becomes "BER", which matches "BERLIN" at index 1 after "APPLE". The first match wins.
    const AnsiString wanted = caseSensitive ? prefix : AnsiUpperCase(prefix);
    for (int i = 0; i < items->Count(); ++i) {
        const AnsiString item = caseSensitive ? items->Strings(i) : AnsiUpperCase(items->Strings(i));
        if (item.compare(0, wanted.size(), wanted) == 0) return i;
    }
    return -1;
}

}  // namespace

// ---- TGridCombo ----------------------------------------------------------------------------------

void PlacePendingCaret(TBavStringGrid* grid, TCustomComboBox* combo) {
    COMBOBOXINFO info;
    // The method returns quietly when there is no window, when the combo info cannot be read, or
    // when the combo has no edit child.
    if (!combo->HandleAllocated() || !GetComboBoxInfo(combo->Handle(), &info) || !info.hwndItem) return;
    // TakePendingCaret gives a negative value when no caret is pending. Otherwise both ends of
    // EM_SETSEL get the same offset, which places a bare caret with no selection.
    const int caret = grid->TakePendingCaret(combo, info.hwndItem);
    if (caret >= 0) SendMessage(info.hwndItem, EM_SETSEL, WPARAM(caret), LPARAM(caret));
}

// Tab, Enter and Escape always go to the grid. Left and Right go to it only in list mode, where
// they move no caret. Page keys, End, Up and Down go to it only outside list mode, so an open or
// list-only combo keeps them for its items. For example, Up in a closed csDropDown goes to the
// grid, while in csDropDownList it stays with the combo.
bool ComboKeyGoesToGrid(Word key, bool listMode) {
    switch (key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE: return true;
    case VK_LEFT:
    case VK_RIGHT: return listMode;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_UP:
    case VK_DOWN: return !listMode;
    default: return false;
    }
}

// The grid's combo is built with a 16-pixel button.
TGridCombo::TGridCombo(TComponent* owner) : TBQGComboBox(owner), grid_(OwnerGrid(owner)) { SetButtonWidth(16); }

void TGridCombo::KeyDown(Word& key, TShiftState shift) {
    // List mode means a list-only style or a list that is currently dropped.
    const bool listMode = Style() == csDropDownList || DroppedDown();
    // Alt+Down is left to the combo, even outside list mode.
    const bool handled = ComboKeyGoesToGrid(key, listMode) && !(key == VK_DOWN && shift.Contains(ssAlt));
    if (!handled) {
        // Backspace and Delete switch completion off, so the key-up after them does not complete
        // the shortened text again. KeyUp switches it back on for other keys.
        if (key == VK_BACK || key == VK_DELETE) lookupActive_ = false;
        TBQGComboBox::KeyDown(key, shift);
        return;
    }
    const bool commits = key == VK_TAB || key == VK_RETURN || key == VK_UP || key == VK_DOWN;
    // A refused commit zeroes the key and returns before the base handler, which leaves the editor
    // on its cell.
    if (commits && !CommitText(grid_, this)) {
        key = 0;
        return;
    }
    if (key == VK_TAB && grid_->Options().Contains(goTabs)) {
        LeaveCellFromEditor(grid_, key, shift);
    } else {
        // On Escape, the edit shows the cell's text again, the matching item is selected if there
        // is one, and the opened value is taken from that restored state.
        if (key == VK_ESCAPE) {
            AnsiString current;
            grid_->GetCurrentCellText(current);
            SetText(current);
            const int index = Items()->IndexOf(current);
            if (index >= 0) SetItemIndex(index);
            grid_->Editors()->KeepOpenedValue(grid_->CurrentEditorType());
        }
        if (listMode) {
            // In list mode, the editor is hidden before the grid navigates.
            grid_->HideCellEditor();
            if (key == VK_LEFT || key == VK_RIGHT) {
                grid_->EditorKeyNavigate(key, shift);
                key = 0;
            }
        }
        grid_->EditorKeyNavigate(key, shift);
    }
    // The key is zeroed before the inherited call, so the base sees no key to act on.
    key = 0;
    TBQGComboBox::KeyDown(key, shift);
}

void TGridCombo::KeyPress(char& key) {
    // ItemIndex is sampled around the base handling, which can move the selection for a typed
    // character. Tab and Enter are zeroed first, so they never reach the combo as characters.
    const int before = ItemIndex();
    if (key == '\t' || key == '\r') key = 0;
    TBQGComboBox::KeyPress(key);
    const int after = ItemIndex();
    // The change event gets the real column index and the item's text, or an empty text when the
    // index fell to -1.
    if (after != before && grid_->OnComboChange())
        grid_->OnComboChange()(this, grid_->RealColIndex(grid_->Col()), grid_->Row(), after,
                               after >= 0 ? Items()->Strings(after) : AnsiString());
}

void TGridCombo::KeyUp(Word& key, TShiftState shift) {
    // The key-up of Enter is withheld from the base. Completion is attempted after every key-up
    // and returns early while lookupActive_ is off.
    if (key != VK_RETURN) TBQGComboBox::KeyUp(key, shift);
    if (key != VK_BACK && key != VK_DELETE && key != 0) lookupActive_ = true;
    Complete();
}

void TGridCombo::Complete() {
    // Completion needs the combo's own lookup flag, the grid's Lookup, and an edit field, which
    // csDropDownList lacks.
    if (!lookupActive_ || !grid_->Lookup() || Style() == csDropDownList) return;
    const AnsiString text = Text();
    // The caret is clamped to the text length. The prefix is only the text left of it, so a
    // selected completion tail is not part of it. For example, "Ber|lin" gives the prefix "Ber".
    const int caret = std::min<int>(SelStart(), int(text.size()));
    const AnsiString prefix = text.substr(0, std::size_t(caret));
    const bool caseSensitive = grid_->LookupCaseSensitive();
    int index = FindPrefix(Items(), prefix, caseSensitive);
    TStrings* source = Items();
    // The combo's own items are searched first, then the grid's LookupItems.
    if (index < 0) {
        source = grid_->LookupItems();
        index = FindPrefix(source, prefix, caseSensitive);
    }
    if (index < 0) return;
    const AnsiString item = source->Strings(index);
    // The typed prefix keeps its own case, and only the item's remainder is appended. The result
    // is cut to 255 characters, so "ber" and "Berlin" give "berlin".
    const AnsiString completed = (prefix + item.substr(prefix.size())).substr(0, 255);
    // The item index is set only for a match in the combo's own Items, because an index into
    // LookupItems would point elsewhere.
    if (source == Items()) SetItemIndex(index);
    SetText(completed);
    // The appended tail is left selected, so the next typed character replaces it. With "ber"
    // completed to "berlin", SelStart is 3 and SelLength is 3.
    SetSelStart(int(prefix.size()));
    SetSelLength(int(completed.size() - prefix.size()));
    lookupItemIndex_ = index;
    lookupChanged_ = true;
}

void TGridCombo::Change() {
    TBQGComboBox::Change();
    // OnEditChange gets the grid's Col as it is, while the combo change events pass RealColIndex.
    if (grid_->OnEditChange()) grid_->OnEditChange()(grid_, grid_->Col(), grid_->Row(), Text());
}

void TGridCombo::DoExit() {
    const AnsiString text = Text();
    // With LookupHistory on, a non-empty text that is not yet in the items is added on exit, so
    // completion can offer it later.
    if (grid_->LookupHistory() && !text.empty() && Items()->IndexOf(text) < 0) Items()->Add(text);
    // The grid hides the editor before the inherited exit handling runs.
    grid_->HideCellEditor();
    TBQGComboBox::DoExit();
}

void TGridCombo::WheelStep(bool down) {
    const int index = ItemIndex();
    // The index moves one item and stops at the ends. With no selection (-1), a downward step
    // selects item 0. With three items and item 2 selected, a downward step changes nothing, but
    // both events still fire for item 2.
    if (down && index < Items()->Count() - 1) SetItemIndex(index + 1);
    if (!down && index > 0) SetItemIndex(index - 1);
    const int now = ItemIndex();
    // With no item selected, no event is raised.
    if (now < 0) return;
    const AnsiString item = Items()->Strings(now);
    const int col = grid_->RealColIndex(grid_->Col());
    if (grid_->OnComboChange()) grid_->OnComboChange()(grid_, col, grid_->Row(), now, item);
    if (grid_->OnComboObjectChange())
        grid_->OnComboObjectChange()(grid_, col, grid_->Row(), now, item, Items()->Objects(now));
}

void TGridCombo::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_MOUSEWHEEL:
        // The wheel delta is the signed high word of WParam, and a negative delta means a downward
        // step. The message is answered here and never reaches the combo's own wheel handling.
        WheelStep(short(HIWORD(message.WParam)) < 0);
        message.Result = 0;
        return;
    case WM_GETDLGCODE:
        TBQGComboBox::WndProc(message);
        // Tab is claimed from the dialog manager only when the grid has goTabs.
        if (grid_->Options().Contains(goTabs)) message.Result |= DLGC_WANTTAB;
        return;
    default:
        if (ClaimEnter(message)) return;
        break;
    }
    TBQGComboBox::WndProc(message);
    // After the platform's focus step, which selects the whole text.
    if (message.Msg == WM_SETFOCUS) PlacePendingCaret(grid_, this);
}

// Each item measured in the grid's font, with room for the scroll bar when
// the list scrolls.
void SizeComboDropDown(TCustomComboBox* combo, TCanvas* canvas) {
    // Without a window there is nothing to size.
    if (!combo->HandleAllocated()) return;
    int width = combo->Width();
    TStrings* items = combo->Items();
    // When there are more items than DropDownCount, the list scrolls, and 25 pixels are kept for
    // the scroll bar.
    const bool overflow = items->Count() > combo->DropDownCount();
    for (int i = 0; i < items->Count(); ++i) {
        const int w = canvas->TextWidth(items->Strings(i));
        // The width starts at the combo's own and only grows. For example, with a width of 100 and
        // an overflowing list, a 90-pixel item gives 100 - 25 = 75 < 90, so the width becomes 115.
        // Without overflow, a 97-pixel item gives 95 < 97, so the width becomes 105. Later items
        // are compared against the grown width.
        if (overflow && width - 25 < w) width = w + 25;
        if (!overflow && width - 5 < w) width = w + 8;
    }
    // CB_SETDROPPEDWIDTH takes the width in pixels.
    SendMessage(combo->Handle(), CB_SETDROPPEDWIDTH, WPARAM(width), 0);
}

// ---- TGridSpin -----------------------------------------------------------------------------------

TGridSpin::TGridSpin(TComponent* owner) : TBqgSpinEdit(owner), grid_(OwnerGrid(owner)) {
    // A new spin counts from 0 to 100 in steps of 1 until a grid setting changes that.
    SetMaxValue(100);
    SetMinValue(0);
    SetIncrement(1);
}

void TGridSpin::ReportStep(bool up) {
    const int col = grid_->Col(), row = grid_->Row();
    // Only the event that matches the current spin type is raised, and an unassigned handler is
    // skipped.
    switch (SpinType()) {
    case sptNormal:
        if (grid_->OnSpinClick()) grid_->OnSpinClick()(grid_, col, row, Value(), up);
        break;
    case sptFloat:
        if (grid_->OnFloatSpinClick()) grid_->OnFloatSpinClick()(grid_, col, row, FloatValue(), up);
        break;
    case sptDate:
        if (grid_->OnDateSpinClick()) grid_->OnDateSpinClick()(grid_, col, row, DateValue(), up);
        break;
    case sptTime:
        if (grid_->OnTimeSpinClick()) grid_->OnTimeSpinClick()(grid_, col, row, TimeValue(), up);
        break;
    }
}

void TGridSpin::UpClick() {
    // The base step runs first, so the event reports the value after the step.
    TBqgSpinEdit::UpClick();
    ReportStep(true);
}

void TGridSpin::DownClick() {
    TBqgSpinEdit::DownClick();
    ReportStep(false);
}

void TGridSpin::KeyDown(Word& key, TShiftState shift) {
    // Home and End jump to a limit only in integer and float spins. The step is still reported
    // through OnSpinClick in every spin type, and the base handler still receives the key.
    if (key == VK_HOME || key == VK_END) {
        const bool home = key == VK_HOME;
        if (SpinType() == sptNormal) SetValue(home ? MaxValue() : MinValue());
        if (SpinType() == sptFloat) SetFloatValue(home ? MaxFloatValue() : MinFloatValue());
        if (grid_->OnSpinClick()) grid_->OnSpinClick()(grid_, grid_->Col(), grid_->Row(), Value(), home);
        TBqgSpinEdit::KeyDown(key, shift);
        return;
    }
    // Keys other than Tab, Enter and Escape are left wholly to the spin.
    if (key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE) {
        TBqgSpinEdit::KeyDown(key, shift);
        return;
    }
    // Escape skips the commit step. Tab and Enter go through it, and a refused commit keeps the
    // editor open.
    if (key != VK_ESCAPE && !CommitText(grid_, this)) {
        key = 0;
        return;
    }
    // Esc shows the start text again within the spin's limits, and the cell,
    // which shows what the user types, gets that text back as it was.
    if (key == VK_ESCAPE) {
        SetText(grid_->EditStartText());
        // Reading the value and setting it back runs the start text, just set, through the spin's
        // parsing and limits.
        if (SpinType() == sptNormal) SetValue(Value());
        if (SpinType() == sptFloat) SetFloatValue(FloatValue());
        grid_->RestoreCellText();
    }
    // The editor leaves the cell first. The base handler then gets a zeroed key.
    LeaveCellFromEditor(grid_, key, shift);
    key = 0;
    TBqgSpinEdit::KeyDown(key, shift);
}

void TGridSpin::KeyPress(char& key) {
    // An Enter character never reaches the spin as input.
    if (key == '\r') key = 0;
    TBqgSpinEdit::KeyPress(key);
}

void TGridSpin::Change() {
    TBqgSpinEdit::Change();
    if (grid_->OnEditChange()) grid_->OnEditChange()(grid_, grid_->Col(), grid_->Row(), Text());
}

void TGridSpin::DoExit() {
    grid_->HideCellEditor();
    TBqgSpinEdit::DoExit();
}

void TGridSpin::WndProc(TMessage& message) {
    // CN_CHAR for Enter or Tab is marked handled and not passed on, so the edit never receives
    // them as characters.
    if (message.Msg == CN_CHAR && (message.WParam == '\r' || message.WParam == '\t')) {
        message.Result = 1;
        return;
    }
    if (message.Msg == WM_GETDLGCODE) {
        TBqgSpinEdit::WndProc(message);
        // Tab is claimed only when the grid has goTabs.
        if (grid_->Options().Contains(goTabs)) message.Result |= DLGC_WANTTAB;
        return;
    }
    if (ClaimEnter(message)) return;
    TBqgSpinEdit::WndProc(message);
}

// ---- TGridEditBtn --------------------------------------------------------------------------------

TGridEditBtn::TGridEditBtn(TComponent* owner) : TBqgEditBtn(owner), grid_(OwnerGrid(owner)) {
    SetButtonCaption("...");
    // The ellipsis button hands the current text to the grid's DoEllipsClick, takes what it
    // returns as the new text, and selects all of it.
    SetOnClickBtn([this](TObject*) {
        SetText(grid_->DoEllipsClick(Text()));
        SelectAll();
        Invalidate();
    });
}

// The keys both button edits take for themselves (without Ctrl): the
// commit step for Tab, Enter, Up and Down, `escape` for Esc, then the
// cell is left. False for a key that is not theirs.
template <class Editor, class Escape>
bool ButtonEditKey(TBavStringGrid* grid, Editor* editor, Word& key, TShiftState shift, Escape escape) {
    // A held Ctrl leaves every key to the control. PageUp, PageDown and Escape leave the cell
    // without a commit, while Tab, Enter, Up and Down commit first.
    const bool handled = !shift.Contains(ssCtrl) &&
                         (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == VK_PRIOR ||
                          key == VK_NEXT || key == VK_UP || key == VK_DOWN);
    if (!handled) return false;
    const bool commits = key == VK_TAB || key == VK_RETURN || key == VK_UP || key == VK_DOWN;
    // A true return also covers a refused commit, so the caller skips the base handling while the
    // editor stays on its cell.
    if (commits && !CommitText(grid, editor)) {
        key = 0;
        return true;
    }
    // The editor's own Escape action runs before the cell is left.
    if (key == VK_ESCAPE) escape();
    LeaveCellFromEditor(grid, key, shift);
    key = 0;
    return true;
}

void TGridEditBtn::KeyDown(Word& key, TShiftState shift) {
    // OnKeyDown is raised here for non-Ctrl keys before ButtonEditKey can zero the key.
    if (!shift.Contains(ssCtrl) && OnKeyDown()) OnKeyDown()(this, key, shift);
    // Escape puts back the text the edit started with.
    if (!ButtonEditKey(grid_, this, key, shift, [this] { SetText(grid_->EditStartText()); }))
        TBqgEditBtn::KeyDown(key, shift);
}

void TGridEditBtn::KeyPress(char& key) {
    const AnsiString text = Text();
    // Which characters are accepted depends on which grid editor type is using this control. Enter
    // is refused for all of them. The numeric types ask AcceptNumberChar with the current text,
    // caret and selection, and the float type also passes whether Ctrl is down. Any other editor
    // type refuses the character.
    const bool accept = typedCharacter_.Pass(key, [&] {
        switch (grid_->CurrentEditorType()) {
        case edEditBtn: return key != '\r';
        case edNumericEditBtn:
            return key != '\r' && AcceptNumberChar(TNumberChars::Integer, key, text, SelStart(), SelText(), false);
        case edFloatEditBtn:
            return key != '\r' && AcceptNumberChar(TNumberChars::Float, key, text, SelStart(), SelText(),
                                                    GetKeyState(VK_CONTROL) < 0);
        default: return false;
        }
    });
    // A refused character is zeroed before the base handler sees it.
    if (!accept) key = 0;
    TBqgEditBtn::KeyPress(key);
}

// The clipboard events may refuse the paste or change what is pasted.
void TGridEditBtn::Paste() {
    // Nothing is pasted when the clipboard holds no text or when the editor is disabled or
    // read-only.
    if (!Clipboard()->HasFormat(CF_TEXT) || !EditorEnabled() || ReadOnly()) return;
    AnsiString value = Clipboard()->AsText();
    bool allow = true;
    // OnClipboardPaste can veto the paste. OnClipboardBeforePasteCell can rewrite the value or
    // veto it. The surviving value replaces the selection only.
    if (grid_->OnClipboardPaste()) grid_->OnClipboardPaste()(this, allow);
    if (allow && grid_->OnClipboardBeforePasteCell())
        grid_->OnClipboardBeforePasteCell()(this, grid_->Col(), grid_->Row(), value, allow);
    if (allow) SetSelText(value);
}

void TGridEditBtn::Change() {
    TBqgEditBtn::Change();
    if (grid_->OnEditChange()) grid_->OnEditChange()(grid_, grid_->Col(), grid_->Row(), Text());
}

void TGridEditBtn::DoExit() {
    grid_->HideCellEditor();
    TBqgEditBtn::DoExit();
}

void TGridEditBtn::WndProc(TMessage& message) {
    switch (message.Msg) {
    case CN_CHAR:
        // An Enter character is marked handled and never reaches the edit.
        if (message.WParam == '\r') {
            message.Result = 1;
            return;
        }
        break;
    // WM_PASTE is answered by Paste alone, and the inherited procedure never sees it.
    case WM_PASTE: Paste(); return;
    case WM_GETDLGCODE:
        TBqgEditBtn::WndProc(message);
        if (grid_->Options().Contains(goTabs)) message.Result |= DLGC_WANTTAB;
        return;
    default:
        if (ClaimEnter(message)) return;
        break;
    }
    TBqgEditBtn::WndProc(message);
}

// ---- TGridDatePicker -----------------------------------------------------------------------------

TGridDatePicker::TGridDatePicker(TComponent* owner) : TDateTimePicker(owner), grid_(OwnerGrid(owner)) {}

// An unchecked picker, or one without a window, gives an empty text. Otherwise the cell gets the
// picker's window text exactly as displayed.
AnsiString TGridDatePicker::CellText() { return Checked() && HandleAllocated() ? WindowTextOf(Handle()) : AnsiString(); }

void TGridDatePicker::KeyDown(Word& key, TShiftState shift) {
    const bool handled = key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == VK_PRIOR ||
                         key == VK_NEXT || key == VK_END;
    if (!handled) {
        TDateTimePicker::KeyDown(key, shift);
        return;
    }
    // While the calendar is dropped, the handled keys are left alone here and the base handler
    // does not see them either.
    if (DroppedDown()) return;
    // Escape reloads the cell's text into the picker, using Now() when that text does not parse as
    // a time or a date.
    if (key == VK_ESCAPE) {
        AnsiString text;
        grid_->GetCurrentCellText(text);
        TDateTime value = 0;
        if (Kind() == dtkTime)
            SetTime(TryStrToTime(text, value) ? value : Now());
        else
            SetDate(TryStrToDate(text, value) ? value : Now());
    }
    LeaveCellFromEditor(grid_, key, shift);
    key = 0;
}

void TGridDatePicker::DoExit() {
    grid_->HideCellEditor();
    TDateTimePicker::DoExit();
}

// Two frames in the window colour cover the picker's 3D border, so that it
// sits flat in the cell. The platform's picker draws its border with its
// contents, so the frames follow every paint.
void TGridDatePicker::CoverBorder() {
    // The window DC covers the non-client area. The rectangle is shifted to start at 0,0, and each
    // frame is one pixel wide. The brush and the DC are freed on every call.
    const HDC dc = GetWindowDC(Handle());
    RECT r;
    GetWindowRect(Handle(), &r);
    OffsetRect(&r, -r.left, -r.top);
    const HBRUSH brush = CreateSolidBrush(ColorToRGB(clWindow));
    FrameRect(dc, &r, brush);
    InflateRect(&r, -1, -1);
    FrameRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(Handle(), dc);
}

void TGridDatePicker::WndProc(TMessage& message) {
    // The frames are drawn after the base paint for both paint messages, so they cover whatever
    // the picker drew.
    if (message.Msg == WM_NCPAINT || message.Msg == WM_PAINT) {
        TDateTimePicker::WndProc(message);
        CoverBorder();
        return;
    }
    if (message.Msg == WM_GETDLGCODE) {
        TDateTimePicker::WndProc(message);
        if (grid_->Options().Contains(goTabs)) message.Result |= DLGC_WANTTAB;
        return;
    }
    if (ClaimEnter(message)) return;
    TDateTimePicker::WndProc(message);
}

// ---- TGridUnitEditBtn ----------------------------------------------------------------------------

TGridUnitEditBtn::TGridUnitEditBtn(TComponent* owner) : TBqgUnitEditBtn(owner), grid_(OwnerGrid(owner)) {}

void TGridUnitEditBtn::KeyDown(Word& key, TShiftState shift) {
    // Escape clears the unit and then shows the cell's whole text in the edit.
    const bool handled = ButtonEditKey(grid_, this, key, shift, [this] {
        SetUnitID("");
        AnsiString text;
        grid_->GetCurrentCellText(text);
        SetText(text);
    });
    if (!handled) TBqgUnitEditBtn::KeyDown(key, shift);
}

void TGridUnitEditBtn::KeyPress(char& key) {
    // The Enter character is zeroed before the base handler.
    if (key == '\r') key = 0;
    TBqgUnitEditBtn::KeyPress(key);
}

void TGridUnitEditBtn::DoExit() {
    grid_->HideCellEditor();
    TBqgUnitEditBtn::DoExit();
}

// ---- HTML control editors ------------------------------------------------------------------------

namespace {

// Enter ends a form control's edit and gives the grid the focus; Tab ends
// it and opens the cell's next control, or with AdvanceAuto moves on to the
// next cell.
bool HTMLControlKey(TWinControl* editor, char& key) {
    // Only Enter and Tab are handled, and both are zeroed so the control never inserts them.
    if (key != '\r' && key != '\t') return false;
    const bool tab = key == '\t';
    key = 0;
    TBavStringGrid* grid = OwnerGrid(editor->Owner());
    // The control's id is read before the edit ends, because FocusNextHTMLControl needs it
    // afterwards.
    const AnsiString id = grid->ControlEditID();
    grid->HTMLControlEditExit();
    if (!tab) {
        grid->SetFocus();
    } else if (grid->Navigation()->AdvanceAuto()) {
        grid->SetFocus();
        grid->AdvanceEdit(grid->Col(), grid->Row(), true, false, true, false, true);
    } else {
        grid->FocusNextHTMLControl(grid->Col(), grid->Row(), id);
    }
    return true;
}

// Both form-control editors keep Tab for themselves.
bool ClaimTab(TMessage& message, const std::function<void(TMessage&)>& inherited) {
    // Only WM_GETDLGCODE is taken. The inherited answer is kept, and Tab is added to it.
    if (message.Msg != WM_GETDLGCODE) return false;
    inherited(message);
    message.Result |= DLGC_WANTTAB;
    return true;
}

}  // namespace

TControlEdit::TControlEdit(TComponent* owner) : TMaskEdit(owner) {}

void TControlEdit::DoExit() {
    // The owner is checked on each exit, so a control owned by anything other than a grid throws
    // here.
    OwnerGrid(Owner())->HTMLControlEditExit();
    TMaskEdit::DoExit();
}

void TControlEdit::KeyPress(char& key) {
    if (!HTMLControlKey(this, key)) TMaskEdit::KeyPress(key);
}

void TControlEdit::WndProc(TMessage& message) {
    if (!ClaimTab(message, [this](TMessage& m) { TMaskEdit::WndProc(m); })) TMaskEdit::WndProc(message);
}

TControlCombo::TControlCombo(TComponent* owner) : TBQGComboBox(owner) {}

void TControlCombo::DoExit() {
    OwnerGrid(Owner())->HTMLControlEditExit();
    TBQGComboBox::DoExit();
}

void TControlCombo::KeyPress(char& key) {
    if (!HTMLControlKey(this, key)) TBQGComboBox::KeyPress(key);
}

void TControlCombo::WndProc(TMessage& message) {
    if (!ClaimTab(message, [this](TMessage& m) { TBQGComboBox::WndProc(m); })) TBQGComboBox::WndProc(message);
}

// ---- TGridCheckBox -------------------------------------------------------------------------------

TGridCheckBox::TGridCheckBox(TComponent* owner) : TCheckBox(owner), grid_(OwnerGrid(owner)) {}

void TGridCheckBox::KeyDown(Word& key, TShiftState shift) {
    // Enter, the page keys, End and the arrows close the box and return to the grid. Every other
    // key, Space included, goes to the check box as usual.
    switch (key) {
    case VK_RETURN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: break;
    default: TCheckBox::KeyDown(key, shift); return;
    }
    grid_->HideCellEditor();
    if (grid_->CanFocus()) grid_->SetFocus();
    // Enter moves on only when AdvanceOnEnter is set. Up and Down navigate the grid, while the
    // other keys just close the editor, and none of them reaches the base handler.
    if (key == VK_RETURN && grid_->Navigation()->AdvanceOnEnter())
        grid_->AdvanceEdit(grid_->Col(), grid_->Row(), false, false, true, false, false);
    if (key == VK_UP || key == VK_DOWN) grid_->EditorKeyNavigate(key, shift);
    key = 0;
}

void TGridCheckBox::DoExit() {
    grid_->HideCellEditor();
    TCheckBox::DoExit();
}

// ---- TGridButton ---------------------------------------------------------------------------------

TGridButton::TGridButton(TComponent* owner) : TButton(owner), grid_(OwnerGrid(owner)) {}

void TGridButton::HideButton() {
    // Hiding and disabling come before the grid hides its editor, and focus returns to the grid
    // only if it can take focus.
    SetVisible(false);
    SetEnabled(false);
    grid_->HideCellEditor();
    if (grid_->CanFocus()) grid_->SetFocus();
}

void TGridButton::TakeCaption() {
    // DoEllipsClick turns the current caption into the new one. That caption is then written into
    // the cell while an EditStep guard is held.
    SetCaption(grid_->DoEllipsClick(Caption()));
    const auto step = grid_->EditStep();
    grid_->SetCurrentCellText(Caption());
}

void TGridButton::KeyDown(Word& key, TShiftState shift) {
    const bool arrow = key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
    if (arrow) {
        // The grid gets the key-down while the button is still shown and the key-up after it is
        // hidden. A copy of the key is used so both messages carry the same code.
        const Word sent = key;
        SendMessage(grid_->Handle(), WM_KEYDOWN, sent, 0);
        HideButton();
        SendMessage(grid_->Handle(), WM_KEYUP, sent, 0);
        key = 0;
        return;
    }
    // Escape hides the button, restores the cell text, and then sends the grid its own Escape
    // key-down.
    if (key == VK_ESCAPE) {
        HideButton();
        grid_->RestoreCellText();
        SendMessage(grid_->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
        key = 0;
        return;
    }
    TButton::KeyDown(key, shift);
}

void TGridButton::KeyUp(Word& key, TShiftState shift) {
    // Releasing Space counts as a press of the button.
    if (key == VK_SPACE) {
        TakeCaption();
        if (CanFocus()) SetFocus();
        Invalidate();
    }
    TButton::KeyUp(key, shift);
}

void TGridButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // A left release counts only inside the button's client bounds, so dragging off the button
    // before releasing does nothing.
    if (button == mbLeft && x >= 0 && y >= 0 && x < Width() && y < Height()) TakeCaption();
    TButton::MouseUp(button, shift, x, y);
}

void TGridButton::DoExit() {
    grid_->HideCellEditor();
    TButton::DoExit();
}

void TGridButton::WndProc(TMessage& message) {
    if (message.Msg == WM_GETDLGCODE) {
        TButton::WndProc(message);
        // The arrow keys are claimed so that they arrive in KeyDown instead of moving focus.
        message.Result |= DLGC_WANTARROWS;
        return;
    }
    // Escape is claimed from the form, so KeyDown receives it.
    if (message.Msg == CM_WANTSPECIALKEY && message.WParam == VK_ESCAPE) {
        message.Result = 1;
        return;
    }
    TButton::WndProc(message);
}

// ---- TGridEditors --------------------------------------------------------------------------------

TGridEditors::TGridEditors(TBavStringGrid* grid)
    : grid_(grid),
      combo_(new TGridCombo(grid)),
      spin_(new TGridSpin(grid)),
      uniEdit_(new TGridUniEdit(grid)),
      uniMemo_(new TGridUniMemo(grid)),
      uniEditBtn_(new TGridUniEditBtn(grid)),
      uniCombo_(new TGridUniCombo(grid)),
      editBtn_(new TGridEditBtn(grid)),
      datePicker_(new TGridDatePicker(grid)),
      unitEditBtn_(new TGridUnitEditBtn(grid)),
      controlEdit_(new TControlEdit(grid)),
      controlCombo_(new TControlCombo(grid)),
      checkBox_(new TGridCheckBox(grid)),
      button_(new TGridButton(grid)) {
    // Every editor control starts hidden and disabled with the grid as parent. ShowControl enables
    // and shows one at a time through Place.
    for (TWinControl* control : {static_cast<TWinControl*>(combo_), static_cast<TWinControl*>(spin_),
                                 static_cast<TWinControl*>(uniEdit_), static_cast<TWinControl*>(uniMemo_),
                                 static_cast<TWinControl*>(uniEditBtn_), static_cast<TWinControl*>(uniCombo_),
                                 static_cast<TWinControl*>(editBtn_), static_cast<TWinControl*>(datePicker_),
                                 static_cast<TWinControl*>(unitEditBtn_),
                                 static_cast<TWinControl*>(controlEdit_), static_cast<TWinControl*>(controlCombo_),
                                                                                                   static_cast<TWinControl*>(checkBox_), static_cast<TWinControl*>(button_)}) {
        control->SetVisible(false);
        control->SetEnabled(false);
        control->SetParent(grid);
    }
}

TWinControl* TGridEditors::ControlOf(TEditorType type) const {
    // Several editor types share one control, and the rich edit belongs to the grid. An unknown
    // type gives nullptr, and every caller returns early on it.
    switch (type) {
    case edComboEdit:
    case edComboList: return combo_;
    case edSpinEdit:
    case edFloatSpinEdit:
    case edTimeSpinEdit:
    case edDateSpinEdit: return spin_;
    case edEditBtn:
    case edNumericEditBtn:
    case edFloatEditBtn: return editBtn_;
    case edDateEdit:
    case edDateEditUpDown:
    case edTimeEdit: return datePicker_;
    case edUnitEditBtn: return unitEditBtn_;
    case edCheckBox: return checkBox_;
    case edButton: return button_;
    case edUniEdit: return uniEdit_;
    case edUniMemo: return uniMemo_;
    case edUniEditBtn: return uniEditBtn_;
    case edUniComboEdit:
    case edUniComboList: return uniCombo_;
    case edRichEdit: return grid_->EditingRichEdit();
    default: return nullptr;
    }
}

// A plain key only opens the wide combo; what the clerk composed and
// committed there goes into its edit whole, as into every other editor.
bool TGridEditors::TakesTypedChar(TEditorType type, bool committed) {
    // The check box, the button and the list-only wide combo never take a typed character. The
    // wide edit combo takes one only when the character was committed.
    return type != edCheckBox && type != edButton && type != edUniComboList && (committed || type != edUniComboEdit);
}

namespace {

// A combo box with an edit takes characters in its edit; a control whose
// children are buttons or a list (a button edit, a spin edit) takes them
// itself: given to its button, the character that opened it would be lost.
HWND TypingWindowOf(HWND control) {
    // The first child window whose class is "Edit" receives the typing. If there is none, the
    // control itself does.
    for (HWND child = GetWindow(control, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (ClassNameOf(child) == "Edit") return child;
    return control;
}

}  // namespace

void TGridEditors::PostChar(TEditorType type, char ch) {
    TWinControl* control = ControlOf(type);
    if (!control || !control->HandleAllocated()) return;
    // The cast through unsigned char keeps bytes above 127 from sign-extending, so a char holding
    // -23 is posted as 233.
    PostMessage(TypingWindowOf(control->Handle()), WM_CHAR, WPARAM(static_cast<unsigned char>(ch)), 0);
}

void TGridEditors::TakeTypedInput(TEditorType type) {
    TWinControl* control = ControlOf(type);
    if (!control || !control->HandleAllocated()) return;
    const HWND target = TypingWindowOf(control->Handle());
    // The composition is finished first. Every WM_CHAR already queued for the target is then
    // dispatched at once, so it lands before whatever the caller does next.
    CompleteComposition(target);
    MSG msg;
    while (PeekMessage(&msg, target, WM_CHAR, WM_CHAR, PM_REMOVE)) DispatchMessage(&msg);
}

void TGridEditors::TypeOver(TEditorType type, char ch) {
    TWinControl* control = ControlOf(type);
    if (!control || !control->HandleAllocated()) return;
    const HWND target = TypingWindowOf(control->Handle());
    // Selecting 0 to -1 selects all of the text, so the posted character replaces it.
    if (grid_->Navigation()->EditSelectAll()) SendMessage(target, EM_SETSEL, 0, -1);
    PostMessage(target, WM_CHAR, WPARAM(static_cast<unsigned char>(ch)), 0);
}

void TGridEditors::Place(TWinControl* control, const TGridEditorPlace& place, bool coloured) {
    // The font is assigned before the window is recreated, so the new window is built with it.
    if (place.font) control->Font()->Assign(place.font);
    control->RecreateWnd();
    control->SetBounds(place.rect.left, place.rect.top, place.width, place.height);
    control->SetVisible(true);
    control->SetEnabled(true);
    // The colour is applied only when the caller asks for it. The check box and the button keep
    // their own colour.
    if (coloured) control->SetColor(place.color);
    control->BringToFront();
    if (control->CanFocus()) control->SetFocus();
}

// The soft looks show the combos flat with an etched button. Flat changes
// the 3D look, which makes the window anew, so it is set before the show.
void TGridEditors::SetComboFlat(TFlatComboLook* look) {
    const TGridLook gridLook = grid_->Look();
    // Exactly four grid looks count as flat, and the same flag sets both flat and etched.
    const bool flat = gridLook == glSoft || gridLook == glQuarn || gridLook == glXP || gridLook == glListView;
    look->SetFlat(flat);
    look->SetEtched(flat);
}

// The list is as wide as its items or as the combo's own drop width.
void TGridEditors::SetComboDropWidth(TCustomComboBox* combo, TFlatComboLook* look) {
    // With AutoComboDropSize, the list is measured in the grid canvas's font. Otherwise the look's
    // DropWidth is assigned back to itself.
    if (grid_->Navigation()->AutoComboDropSize())
        SizeComboDropDown(combo, grid_->Canvas());
    else
        look->SetDropWidth(look->DropWidth());
}

TControl* TGridEditors::Show(TEditorType type, int realCol, int row, const TGridEditorPlace& place,
                             const AnsiString& text) {
    // The baseline is taken after the control is shown and loaded, so Changed compares against the
    // control's own rendering of the text.
    TControl* control = ShowControl(type, realCol, row, place, text);
    KeepOpenedValue(type);
    return control;
}

bool TGridEditors::Changed(TEditorType type) {
    AnsiString text;
    WideString wide;
    // A type whose value cannot be read is treated as unchanged.
    return Value(type, true, text, wide) && text != openedValue_;
}

void TGridEditors::KeepOpenedValue(TEditorType type) {
    WideString wide;
    // The baseline is cleared first, so a type that yields no value leaves it empty.
    openedValue_.clear();
    Value(type, true, openedValue_, wide);
}

TControl* TGridEditors::ShowControl(TEditorType type, int realCol, int row, const TGridEditorPlace& place,
                                    const AnsiString& text) {
    switch (type) {
    case edComboEdit:
    case edComboList: {
        // The style follows the editor type. The combo starts at the cell's corner with zero size
        // and a closed list, and its text is loaded before the flat look and placement.
        combo_->SetStyle(type == edComboEdit ? csDropDown : csDropDownList);
        combo_->SetBounds(place.rect.left, place.rect.top, 0, 0);
        combo_->SetEnabled(true);
        combo_->SetDroppedDown(false);
        combo_->SetText(text);
        SetComboFlat(combo_);
        // The pending-caret flag is read before Place, because Place gives the combo focus.
        const bool caretPending = grid_->CaretPositionPending();
        Place(combo_, place, true);
        // The platform's combo box is as high as its selection field and
        // sizes its list by DropDownCount itself. The field fills the cell,
        // with the edit or the chosen item, for a zoomed font too.
        SendMessage(combo_->Handle(), CB_SETITEMHEIGHT, WPARAM(-1), place.height - 6);
        combo_->SetBounds(place.rect.left, place.rect.top, place.width, place.height);
        if (type == edComboEdit) {
            combo_->SetText(text);
            combo_->SetSelStart(0);
            // The combo took the focus, and the caret, while it was placed:
            // a press that opened it puts the caret under the mouse over the
            // text as the cell showed it; otherwise the whole text is selected.
            grid_->SetCaretPositionPending(caretPending);
            PlacePendingCaret(grid_, combo_);
            // The whole text is selected unless a pending caret was placed here. A pending caret
            // that was not consumed also falls back to selecting everything.
            if (!caretPending || grid_->CaretPositionPending()) combo_->SetSelLength(int(text.size()));
        }
        SetComboDropWidth(combo_, combo_);
        // The item is matched against the cell's display text. In list style, a display text that
        // is not in the list selects item 0.
        int index = combo_->Items()->IndexOf(grid_->GetDisplayText(realCol, row));
        const bool unknown = type == edComboList && index < 0;
        if (type == edComboList) combo_->SetItemIndex(unknown ? 0 : index);
        combo_->SetDroppedDown(grid_->MouseActions()->DirectComboDrop());
        // When item 0 was forced in, the change events report it as if it had been chosen.
        if (unknown && combo_->Items()->Count() > 0) {
            const AnsiString item = combo_->Items()->Strings(0);
            if (grid_->OnComboChange()) grid_->OnComboChange()(grid_, realCol, row, 0, item);
            if (grid_->OnComboObjectChange())
                grid_->OnComboObjectChange()(grid_, realCol, row, 0, item, combo_->Items()->Objects(0));
        }
        return combo_;
    }
    case edSpinEdit:
    case edFloatSpinEdit:
    case edTimeSpinEdit:
    case edDateSpinEdit: {
        // The spin is placed before it is loaded, and it takes the grid's decimal-separator
        // setting before loading.
        Place(spin_, place, true);
        spin_->SetExcelStyleDecimalSeparator(grid_->ExcelStyleDecimalSeparator());
        Load(type, realCol, row, text);
        return spin_;
    }
    case edEditBtn:
    case edNumericEditBtn:
    case edFloatEditBtn:
        // The length limit is set before the text is loaded. The whole text is selected after
        // placing.
        editBtn_->SetMaxLength(grid_->MaxEditLength());
        Load(type, realCol, row, text);
        Place(editBtn_, place, true);
        editBtn_->SelectAll();
        return editBtn_;
    case edDateEdit:
    case edDateEditUpDown:
    case edTimeEdit: {
        Load(type, realCol, row, text);
        // A date picker grows to the cell's height but never shrinks below its own.
        TGridEditorPlace tall = place;
        // For example, an 18-pixel cell and a 21-pixel picker give a height of 21. The time edit
        // keeps the cell's height.
        if (type != edTimeEdit) tall.height = std::max(place.height, datePicker_->Height());
        Place(datePicker_, tall, true);
        // The posted F4 is handled after the picker is shown, and it opens its calendar.
        if (type != edTimeEdit && grid_->MouseActions()->DirectDateDrop())
            PostMessage(datePicker_->Handle(), WM_KEYDOWN, VK_F4, 0);
        return datePicker_;
    }
    case edUnitEditBtn:
        unitEditBtn_->SetMaxLength(grid_->MaxEditLength());
        Load(type, realCol, row, text);
        Place(unitEditBtn_, place, true);
        return unitEditBtn_;
    case edUniEdit:
    case edUniMemo:
    case edUniEditBtn: {
        auto* edit = static_cast<TCustomEdit*>(ControlOf(type));
        Load(type, realCol, row, text);
        Place(edit, place, true);
        // Without EditSelectAll, the caret goes to the end, so "abc" puts it at 3.
        if (!grid_->Navigation()->EditSelectAll()) edit->SetSelStart(int(edit->Text().size()));
        return edit;
    }
    case edUniComboEdit:
    case edUniComboList: {
        uniCombo_->SetStyle(type == edUniComboEdit ? csDropDown : csDropDownList);
        SetComboFlat(uniCombo_);
        // The wide combo is placed before it is loaded, unlike the ANSI combo.
        Place(uniCombo_, place, true);
        Load(type, realCol, row, text);
        SetComboDropWidth(uniCombo_, uniCombo_);
        uniCombo_->SetDroppedDown(grid_->MouseActions()->DirectComboDrop());
        return uniCombo_;
    }
    case edRichEdit: {
        TBavRichEdit* rich = grid_->EditingRichEdit();
        rich->SetParent(grid_);
        rich->SetBorderStyle(bsNone);
        rich->SetHideSelection(false);
        // The rich text carries its own fonts, and keeps any it is given.
        TGridEditorPlace unfonted = place;
        unfonted.font = nullptr;
        Place(rich, unfonted, true);
        Load(type, realCol, row, text);
        if (grid_->Navigation()->EditSelectAll()) rich->SelectAll();
        // The formatting rectangle is inset 2 pixels inside the control. For example, a 100 by 20
        // cell gives (2,2,98,18).
        TRect format(2, 2, place.rect.right - place.rect.left - 2, place.rect.bottom - place.rect.top - 2);
        SendMessage(rich->Handle(), EM_SETRECT, 0, LPARAM(&format));
        return rich;
    }
    case edCheckBox:
        Load(type, realCol, row, text);
        // Each show starts unchecked, and the text appears only as the caption.
        checkBox_->SetChecked(false);
        Place(checkBox_, place, false);
        return checkBox_;
    case edButton: {
        // The button extends one pixel left and up and is two pixels larger. For example, a cell
        // at 10,5 of 60 by 20 puts the button at 9,4 with a size of 62 by 22.
        const TGridEditorPlace larger{TRect(place.rect.left - 1, place.rect.top - 1, place.rect.right, place.rect.bottom),
                                      place.width + 2, place.height + 2, place.color, place.font};
        Load(type, realCol, row, text);
        Place(button_, larger, false);
        return button_;
    }
    default: return nullptr;
    }
}

void TGridEditors::Reload(TEditorType type, int realCol, int row, const AnsiString& text) {
    TWinControl* control = ControlOf(type);
    // A hidden control has nothing shown to reload.
    if (!control || !control->Visible()) return;
    // Typed text leaves a control stored into its cell through validation,
    // or by Escape; the cell's text loaded over it otherwise loses it.
    if (Changed(type)) ReportTypedTextLost("an editor control was loaded anew over text typed into it");
    Load(type, realCol, row, text);
    // The reloaded text becomes the new baseline, and an edit gets its whole text selected.
    KeepOpenedValue(type);
    if (auto* edit = dynamic_cast<TCustomEdit*>(control)) edit->SelectAll();
}

void TGridEditors::Retype(TEditorType type, int realCol, int row, const AnsiString& text) {
    TWinControl* control = ControlOf(type);
    if (!control || !control->Visible()) return;
    // A wide control loads the cell's own wide text: the text typed is
    // given to it as typed.
    const ValueRestorer loading(loading_, true);
    switch (type) {
    case edUniEdit:
    case edUniMemo:
    case edUniEditBtn: SetWideText(control, CellTextToWide(text)); break;
    case edUniComboEdit:
    case edUniComboList: uniCombo_->SetText(CellTextToWide(text)); break;
    default: Load(type, realCol, row, text);
    }
}

void TGridEditors::Load(TEditorType type, int realCol, int row, const AnsiString& text) {
    // loading_ is true for the whole load and is restored on every return path.
    const ValueRestorer loading(loading_, true);
    switch (type) {
    case edComboEdit:
    case edComboList:
        combo_->SetText(text);
        if (type == edComboList)
            combo_->SetItemIndex(std::max(combo_->Items()->IndexOf(grid_->GetDisplayText(realCol, row)), 0));
        break;
    case edSpinEdit:
        spin_->SetSpinType(sptNormal);
        // Only the leading integer counts, so "15 pcs" loads 15.
        spin_->SetValue(LeadingInteger(text));
        break;
    case edFloatSpinEdit: {
        spin_->SetSpinType(sptFloat);
        double value = 0;
        // The text is normalised before parsing, and an unparsable text leaves 0.
        TryStrToFloat(NormalizeNumberText(text), value);
        spin_->SetFloatValue(value);
        break;
    }
    case edTimeSpinEdit:
        spin_->SetSpinType(sptTime);
        // The time spin reads the cell directly rather than the text passed in.
        spin_->SetText(grid_->Cells(realCol, row));
        break;
    case edDateSpinEdit: {
        TDateTime date = 0;
        // An unparsable date loads Now().
        spin_->SetDateValue(TryStrToDate(text, date) ? date : Now());
        spin_->SetSpinType(sptDate);
        break;
    }
    case edEditBtn:
    case edNumericEditBtn:
    case edFloatEditBtn: editBtn_->SetText(text); break;
    case edDateEdit:
    case edDateEditUpDown:
    case edTimeEdit: {
        TDateTime value = 0;
        if (type == edTimeEdit) {
            datePicker_->SetKind(dtkTime);
            datePicker_->SetTime(TryStrToTime(text, value) ? value : Now());
        } else {
            datePicker_->SetKind(dtkDate);
            datePicker_->SetDate(TryStrToDate(text, value) ? value : Now());
            datePicker_->SetDateMode(type == edDateEditUpDown ? dmUpDown : dmComboBox);
        }
        break;
    }
    case edUnitEditBtn: {
        // Digits and number signs are the value, every other character the
        // unit: a Chinese character goes whole, the digits a four-byte one
        // carries with it.
        AnsiString value, unit;
        // Each step advances by one code-page character. A single-byte digit, comma, minus or dot
        // goes to the value, and anything else goes to the unit. For example, "12.5kg" gives
        // "12.5" and "kg", while "-3 m" gives "-3" and " m", since the space belongs to the unit.
        for (std::size_t at = 0, size = 0; at < text.size(); at += size) {
            size = AnsiCharSize(text, at);
            const char ch = text[at];
            const bool number = size == 1 && ((ch >= '0' && ch <= '9') || ch == ',' || ch == '-' || ch == '.');
            (number ? value : unit).append(text, at, size);
        }
        unitEditBtn_->SetText(value);
        unitEditBtn_->SetUnitID(unit);
        break;
    }
    case edUniEdit:
    case edUniMemo:
    case edUniEditBtn: SetWideText(ControlOf(type), grid_->EditWideText(realCol, row)); break;
    case edUniComboEdit:
    case edUniComboList: {
        const WideString cell = grid_->EditWideText(realCol, row);
        uniCombo_->SetText(cell);
        const int index = uniCombo_->WideItems()->IndexOf(cell);
        // An edit-style combo with no matching item keeps its text as loaded. The list style falls
        // back to item 0.
        if (index >= 0 || type == edUniComboList) uniCombo_->SetItemIndex(std::max(index, 0));
        break;
    }
    case edRichEdit: {
        // Loading must not grow the row: only typing does.
        TBavRichEdit* rich = grid_->EditingRichEdit();
        // The load runs between Lock and Unlock.
        rich->Lock();
        grid_->LoadCellRichText(realCol, row, rich);
        rich->Unlock();
        break;
    }
    case edCheckBox: checkBox_->SetCaption(text); break;
    case edButton: button_->SetCaption(text); break;
    default: break;
    }
}

bool TGridEditors::ReadBack(TEditorType type, bool active, AnsiString& text) {
    TWinControl* control = ControlOf(type);
    if (!control) return false;
    WideString wide;
    // changed needs both a readable value and a difference from the baseline.
    const bool changed = Value(type, active, text, wide) && text != openedValue_;
    // The wide event fires only for a changed wide editor. The wide text is handed over for every
    // wide editor, and then the control is disabled and hidden whatever the result.
    if (changed && IsWideEditor(control) && grid_->OnSetEditWideText())
        grid_->OnSetEditWideText()(grid_, grid_->RealColIndex(grid_->Col()), grid_->Row(), wide);
    if (IsWideEditor(control)) HandOverWideText(grid_, wide);
    control->SetEnabled(false);
    control->SetVisible(false);
    return changed;
}

bool TGridEditors::IsWideEditor(const TWinControl* control) const {
    return control == uniEdit_ || control == uniMemo_ || control == uniEditBtn_ || control == uniCombo_;
}

bool TGridEditors::Value(TEditorType type, bool active, AnsiString& text, WideString& wide) {
    TWinControl* control = ControlOf(type);
    if (!control) return false;
    // The ANSI combo and the button edit give a value only while active. The other controls below
    // give one regardless, and the check box, the button and the form-control editors give none.
    bool takes = (control == combo_ || control == editBtn_) && active;
    if (takes) text = control == combo_ ? combo_->Text() : editBtn_->Text();
    if (control == unitEditBtn_) {
        takes = true;
        text = unitEditBtn_->Text() + unitEditBtn_->UnitID();
    }
    if (control == datePicker_) {
        takes = true;
        text = datePicker_->CellText();
    }
    if (IsWideEditor(control)) {
        takes = true;
        wide = GetWideText(control);
        // A wide editor's cell text is derived from its wide text, which is also returned.
        text = WideToCellText(wide);
    }
    if (control == grid_->EditingRichEdit()) {
        takes = true;
        grid_->RichEditToText(grid_->EditingRichEdit(), text);
    }
    if (control == spin_) {
        takes = true;
        switch (type) {
        // The integer and date spins are read back through their typed values. The time spin keeps
        // its displayed text.
        case edSpinEdit: text = IntToStr(spin_->Value()); break;
        // As the grid writes floats into cells (SetCellFloat).
        case edFloatSpinEdit: text = Format(grid_->FloatFormat(), {spin_->FloatValue()}); break;
        case edDateSpinEdit: text = DateToStr(spin_->DateValue()); break;
        default: text = spin_->Text(); break;
        }
    }
    return takes;
}
