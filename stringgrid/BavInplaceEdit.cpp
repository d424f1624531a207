// The string grid's in-place editor: type filters, clipboard events,
// validation on the keys that leave the cell, the cursor walk, lookup
// completion, row growth while typing and the focus steps.
#include "stringgrid/BavInplaceEdit.h"

#include <algorithm>

#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/valuerestorer.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/gridcomposition.h"
#include "platform/ui/typedtext.h"
#include "platform/win/userinput.h"
#include "platform/win/winuser.h"
#include "stringgrid/BavCharFilter.h"
#include "stringgrid/BavGrid.h"
#include "stringgrid/BavUtil.h"

namespace {

// GetKeyState sets the sign bit of its result while the key is down.
bool KeyHeld(int vk) { return GetKeyState(vk) < 0; }

}  // namespace

TBavInplaceEdit::TBavInplaceEdit(TComponent* owner) : TInplaceEdit(owner) {}

TBavStringGrid* TBavInplaceEdit::BavGrid() const { return static_cast<TBavStringGrid*>(Grid()); }

// The style comes from CreateParams, so it only takes effect in a recreated window.
void TBavInplaceEdit::SetVAlign(bool v) {
    if (v == vAlign_) return;
    vAlign_ = v;
    if (HandleAllocated()) RecreateWnd();
}

void TBavInplaceEdit::SetWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    if (HandleAllocated()) RecreateWnd();
}

// wordWrap_ is taken from the owner grid each time a window is made. Dropping ES_AUTOHSCROLL lets
// long lines wrap, and ES_WANTRETURN lets Enter reach the control.
void TBavInplaceEdit::CreateParams(TCreateParams& params) {
    TInplaceEdit::CreateParams(params);
    if (auto* grid = dynamic_cast<TBavStringGrid*>(Owner())) wordWrap_ = grid->WordWrap();
    if (vAlign_) params.Style |= ES_RIGHT;
    if (wordWrap_) params.Style &= ~DWORD(ES_AUTOHSCROLL);
    params.Style |= ES_WANTRETURN;
    autoCompleteAllowed_ = true;
}

void TBavInplaceEdit::CreateWnd() {
    TInplaceEdit::CreateWnd();
    // Read only when the window is created, so a changed MaxEditLength applies to the next window.
    if (auto* grid = dynamic_cast<TBavStringGrid*>(Owner())) lengthLimit_ = grid->MaxEditLength();
}

void TBavInplaceEdit::UpdateContents() {
    TBavStringGrid* grid = BavGrid();
    if (!grid) return;
    SetPasswordChar(grid->CurrentEditorType() == edPassword ? '*' : 0);
    // Typed text leaves the editor stored into its cell through validation,
    // or by Escape; the cell's text loaded over it otherwise loses it.
    const auto holdsTyped = [grid] {
        return grid->editPending_ && grid->editorActive_ && !grid->validating_ &&
               TBavStringGrid::IsInplaceEditorType(grid->currentEditorType_);
    };
    const AnsiString typed = EditText();
    // Measured before the base reload: the editor shows text the clerk typed, different from what
    // was last shown.
    const bool typedBefore = Visible() && holdsTyped() && typed != shownText_;
    TInplaceEdit::UpdateContents();
    if (typedBefore && holdsTyped() && EditText() != typed)
        ReportTypedTextLost("the editor was loaded anew over text typed into it");
    AnsiString stored;
    grid->GetCurrentCellText(stored);
    // Records the cell and its stored text, which StoredTextFor uses to tell untouched text from
    // typed text.
    RememberShown(stored);
    TBrush brush;
    TFont font;
    grid->GetEditorLook(grid->Col(), grid->Row(), &brush, &font);
    SetColor(brush.Color());
    Font()->Assign(&font);
}

// Suppose cell (2,3) was loaded with stored text S while the editor showed T. StoredTextFor(2,3,T)
// gives S, so untouched text is stored unchanged. Other text, or any other cell, gives back the
// text passed.
AnsiString TBavInplaceEdit::StoredTextFor(int col, int row, const AnsiString& text) const {
    const bool asLoaded = loadedCell_ == TGridCoord{col, row} && (showingCellText_ || (Visible() && text == shownText_));
    return asLoaded ? loadedCellText_ : text;
}

AnsiString TBavInplaceEdit::TypedCellText() const {
    const TBavStringGrid* grid = BavGrid();
    return StoredTextFor(grid->Col(), grid->Row(), EditText());
}

void TBavInplaceEdit::RememberShown(const AnsiString& stored) {
    loadedCell_ = TGridCoord{BavGrid()->Col(), BavGrid()->Row()};
    loadedCellText_ = stored;
    shownText_ = EditText();
}

void TBavInplaceEdit::ShowCellText(const AnsiString& stored) {
    RememberShown(stored);
    // For the call, showingCellText_ is true, so anything reading through StoredTextFor while the
    // text is set treats it as loaded.
    const ValueRestorer showing(showingCellText_, true);
    SetEditText(stored);
    // RememberShown read the text still showing before the set, so the shown text is taken again.
    shownText_ = EditText();
}

// The editor covers the whole merged area of the cell. The grid places it
// before showing it, so a hidden editor is placed too; one given no room
// (its cell out of view) stays so.
void TBavInplaceEdit::BoundsChanged() {
    TBavStringGrid* grid = BavGrid();
    // A zero width or height means the cell had no room in view; the editor is then left so.
    if (grid && Width() > 0 && Height() > 0) {
        TRect r = grid->MergedCellRect(grid->Col(), grid->Row());
        if (grid->UseRightToLeftAlignment()) ++r.left;
        // The one-pixel shrink leaves the grid lines visible.
        SetBounds(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1);
    }
    TInplaceEdit::BoundsChanged();
}

void TBavInplaceEdit::Change() {
    TInplaceEdit::Change();
    TBavStringGrid* grid = BavGrid();
    // Muted while KillFocusMessage reads the cell, so handlers are not told of that read.
    if (grid && !grid->editChangeMuted_ && grid->onEditChange_)
        grid->onEditChange_(grid, grid->Col(), grid->Row(), EditText());
}

void TBavInplaceEdit::WndProc(TMessage& message) {
    TBavStringGrid* grid = BavGrid();
    if (!grid) {
        TInplaceEdit::WndProc(message);
        return;
    }
    switch (message.Msg) {
    // Keys are offered as CN_ messages before KeyDown and KeyPress see them.
    case CN_CHAR: {
        char ch = char(message.WParam);
        // Tab and Esc act on their key-down and never enter the text.
        if (ch == '\t' || ch == 27) {
            message.Result = 1;
            return;
        }
        if (!FilterChar(ch, message.LParam)) {
            message.Result = 1;
            return;
        }
        // FilterChar may have changed the character (case, decimal separator). Casting through
        // unsigned char keeps bytes above 127 from sign-extending into WParam.
        message.WParam = WPARAM(static_cast<unsigned char>(ch));
        break;
    }
    case CN_KEYDOWN:
        // KeyDownMessage sets this again only when an up or down leave passes validation.
        verticalLeaveAccepted_ = false;
        if (!KeyDownMessage(Word(message.WParam))) {
            message.Result = 1;
            return;
        }
        TInplaceEdit::WndProc(message);
        // When the base handling moved the row, a disjunct row selection is reset to just the new
        // row.
        if (verticalLeaveAccepted_ && grid->mouseActions_->DisjunctRowSelect()) {
            grid->ClearRowSelect();
            grid->MarkRow(TDisplayRow(grid->Row()), true);
        }
        return;
    case WM_KEYUP:
        TInplaceEdit::WndProc(message);
        if (HandleAllocated() && SelStart() > 0) {
            // The position of the character before the caret; its coordinates are read as signed
            // shorts, so they can be negative.
            const LRESULT pos = SendMessage(Handle(), EM_POSFROMCHAR, WPARAM(SelStart() - 1), 0);
            grid->EditorKeyUpHook(EditText(), TPoint(short(LOWORD(pos)), short(HIWORD(pos))), SelStart());
        }
        grid->EditorFormulaHook(!EditText().empty() && EditText()[0] == '=');
        return;
    case WM_COPY:
    case WM_CUT: {
        bool allow = true;
        const TClipboardEvent& event = message.Msg == WM_COPY ? grid->onClipboardCopy_ : grid->onClipboardCut_;
        if (event) event(this, allow);
        if (allow) TInplaceEdit::WndProc(message);
        return;
    }
    // The paste is done entirely by PasteMessage, so the base control never pastes unfiltered
    // text.
    case WM_PASTE:
        PasteMessage();
        return;
    case WM_KILLFOCUS:
        KillFocusMessage(HWND(message.WParam));
        TInplaceEdit::WndProc(message);
        return;
    case WM_SETFOCUS:
        TInplaceEdit::WndProc(message);
        SetFocusMessage();
        return;
    case WM_LBUTTONDBLCLK:
        TInplaceEdit::WndProc(message);
        // The handler takes the row before the column.
        if (grid->onDblClickCell_) grid->onDblClickCell_(grid, grid->Row(), grid->Col());
        return;
    default:
        break;
    }
    TInplaceEdit::WndProc(message);
}

bool TBavInplaceEdit::FilterChar(char& ch, LPARAM keyData) {
    // typedCharacter_ decides through JudgeChar and tracks multibyte characters, which KeyPress
    // checks through Wide().
    return typedCharacter_.Pass(ch, [&] { return JudgeChar(ch, keyData); });
}

bool TBavInplaceEdit::JudgeChar(char& ch, LPARAM keyData) {
    TBavStringGrid* grid = BavGrid();
    const TEditorType type = grid->CurrentEditorType();
    if (grid->ExcelStyleDecimalSeparator() && ch == '.' && (keyData & (1 << 22))) ch = DecimalSeparator;
    // The Ctrl+Enter character is refused unless navigation allows it.
    if (ch == '\n' && KeyHeld(VK_CONTROL) && !grid->Navigation()->AllowCtrlEnter()) return false;
    const AnsiString text = EditText();
    // With a limit of 5 and "abcde" typed with nothing selected, 'x' is refused but backspace
    // passes. With a selection, the typed character replaces it, so it passes.
    if (lengthLimit_ > 0 && int(text.size()) >= lengthLimit_ && SelLength() == 0 && ch != '\b' && ch != 27 &&
        ch != '\r')
        return false;
    switch (type) {
    case edNumeric:
        return AcceptNumberChar(TNumberChars::Integer, ch, text, SelStart(), SelText(), KeyHeld(VK_CONTROL));
    case edPositiveNumeric:
        return AcceptNumberChar(TNumberChars::PositiveInteger, ch, text, SelStart(), SelText(), KeyHeld(VK_CONTROL));
    case edFloat:
        return AcceptNumberChar(TNumberChars::Float, ch, text, SelStart(), SelText(), KeyHeld(VK_CONTROL));
    case edCapital:
    case edUpperCase:
        ch = AnsiUpperCase(AnsiString(1, ch))[0];
        return true;
    case edLowerCase:
        ch = AnsiLowerCase(AnsiString(1, ch))[0];
        return true;
    default:
        return true;
    }
}

// Mixed case is applied to the whole text once the character is in. A
// Chinese character's bytes are typed by the control, which keeps them
// together (and within the length limit) as one character.
void TBavInplaceEdit::KeyPress(char& key) {
    TBavStringGrid* grid = BavGrid();
    // When Enter does not add a line, it validates first. On refusal the editor shows the cell's
    // text and the key is eaten. On acceptance the grid's KeyPress may still eat it.
    if (grid && key == '\r' && !grid->Navigation()->LineFeedOnEnter()) {
        if (!grid->ValidateCell(TypedCellText())) {
            AnsiString current;
            grid->GetCurrentCellText(current);
            ShowCellText(current);
            key = 0;
            return;
        }
        grid->KeyPress(key);
        if (key == 0) return;
    }
    // When Enter adds lines, it skips the base handler for text types. Numeric and password
    // editors still pass it on.
    if (grid && key == '\r' && grid->Navigation()->LineFeedOnEnter() && grid->CurrentEditorType() != edNumeric &&
        grid->CurrentEditorType() != edPositiveNumeric && grid->CurrentEditorType() != edFloat &&
        grid->CurrentEditorType() != edPassword)
        return;
    TInplaceEdit::KeyPress(key);
    if (!grid) return;
    // The character is put in at the caret, replacing any selection, and the whole text is then
    // recased with the caret after it. Multibyte characters are left to the control.
    if (grid->CurrentEditorType() == edMixedCase && key != 0 && static_cast<unsigned char>(key) >= ' ' &&
        !typedCharacter_.Wide()) {
        const int caret = SelStart();
        SetSelText(AnsiString(1, key));
        key = 0;
        SetEditText(ToMixedCase(EditText()));
        SetSelStart(caret + 1);
    }
    const AnsiString text = EditText();
    // A masked text with no space left and the caret at the end sends Enter to the grid, which
    // moves on.
    if (grid->Navigation()->AdvanceAuto() && IsMasked() && text.find(' ') == AnsiString::npos &&
        SelStart() == int(text.size())) {
        char enter = '\r';
        grid->KeyPress(enter);
    }
}

bool TBavInplaceEdit::KeyDownMessage(Word key) {
    TBavStringGrid* grid = BavGrid();
    TNavigation* navigation = grid->Navigation();
    const bool ctrl = KeyHeld(VK_CONTROL), shift = KeyHeld(VK_SHIFT);
    if (key == VK_ESCAPE) {
        // Escape puts back the text from the edit's start and closes the editor; the key still
        // goes on to the base handling.
        ShowCellText(grid->editStartText_);
        grid->HideCellEditor();
    }
    if (key == VK_RETURN && ctrl && !navigation->AllowCtrlEnter()) return false;
    if (key == VK_TAB && grid->Options().Contains(goTabs)) {
        // The text is validated, then the editor is closed and Tab moves either way. On refusal,
        // the cell's text is shown first.
        if (!grid->ValidateCell(TypedCellText())) {
            AnsiString current;
            grid->GetCurrentCellText(current);
            ShowCellText(current);
            PlaceCaretAfterRestore();
        }
        grid->HideCellEditor();
        grid->TabNavigate(shift);
        return false;
    }
    // Up on the first line or down on the last leaves the cell vertically. The typed text is
    // written with validating_ set, then validated.
    if ((key == VK_UP && CaretLine(false) == 0) || (key == VK_DOWN && CaretLine(true) == 0)) {
        grid->validating_ = true;
        grid->SetCurrentCellText(TypedCellText());
        grid->validating_ = false;
        // Taken before ValidateCell, so RestoreAfterReject puts it back whatever the validation
        // left.
        const AnsiString kept = grid->editOriginalText_;
        if (!grid->ValidateCell(TypedCellText())) {
            RestoreAfterReject(kept);
            return false;
        }
        ShowCellText(grid->validatedText_);
        verticalLeaveAccepted_ = true;
    }
    if (key == VK_RETURN && !navigation->LineFeedOnEnter() && !ctrl) {
        const AnsiString kept = grid->editOriginalText_;
        if (!grid->ValidateCell(TypedCellText())) {
            RestoreAfterReject(kept);
            return false;
        }
        // A handler told of the change may have moved the rows, which
        // posted the edit and closed the editor: what now stands at its
        // place is another record's text.
        if (Visible()) {
            AnsiString current;
            grid->GetCurrentCellText(current);
            ShowCellText(current);
        }
    }
    if (key == VK_HOME && !ctrl && !shift) SetSelStart(0);
    if (key == VK_END && !ctrl && !shift) SetSelStart(int(EditText().size()));
    // With line-feed on Enter, Ctrl+Enter types a line break itself, and the key goes no further.
    if (key == VK_RETURN && ctrl && navigation->LineFeedOnEnter()) {
        SetSelText("\r\n");
        return false;
    }
    return true;
}

// 0 when the caret is on the first line (`last` false) or the last line.
int TBavInplaceEdit::CaretLine(bool last) {
    // With no window there are no lines, so the caret counts as on the first and last line.
    if (!HandleAllocated()) return 0;
    const int line = int(SendMessage(Handle(), EM_LINEFROMCHAR, WPARAM(-1), 0));
    if (!last) return line;
    const int lines = int(SendMessage(Handle(), EM_GETLINECOUNT, 0, 0));
    return lines - 1 - line;
}

// The editor shows what the cell holds after the refusal (the old text, or
// the value the validation gave), and the next validation compares with the
// text the cell had before the edit.
void TBavInplaceEdit::RestoreAfterReject(const AnsiString& original) {
    AnsiString current;
    BavGrid()->GetCurrentCellText(current);
    ShowCellText(current);
    PlaceCaretAfterRestore();
    Invalidate();
    // Set last, after ShowCellText and the caret placement.
    BavGrid()->editOriginalText_ = original;
}

void TBavInplaceEdit::PlaceCaretAfterRestore() {
    if (BavGrid()->Navigation()->EditSelectAll())
        SelectAll();
    else
        SetSelStart(int(EditText().size()));
}

void TBavInplaceEdit::KeyDown(Word& key, TShiftState shift) {
    TBavStringGrid* grid = BavGrid();
    // CursorWalk compares this at key-up. With the caret at 1, a first Left ends at 0 but started
    // at 1, so it does not walk; the next Left does.
    keyDownSelStart_ = SelStart();
    if (key == VK_BACK || key == VK_DELETE) {
        // Backspace and Delete stop the completion, which would otherwise add back what was just
        // deleted.
        autoCompleteAllowed_ = false;
    } else if (key == VK_RETURN) {
        if (!grid->Navigation()->AllowCtrlEnter()) grid->editPending_ = false;
        if ((shift.Contains(ssShift) || shift.Contains(ssCtrl)) && grid->SizeWhileTyping()->Height() &&
            grid->Multilinecells()) {
            // A line is added for the new break. Fewer lines than the row shows lets the row size
            // itself. Otherwise, with a text height of 16, 3 lines give 3×16+4 = 52.
            const int lines = CountTextLines(EditText() + "\r\n ", true);
            if (lines < grid->RowLineCount(grid->Row()))
                grid->AutoSizeRow(grid->Row(), false);
            else
                grid->SetRowHeights(grid->Row(), lines * grid->Canvas()->TextHeight("gh") + 2 * 2);
            if (grid->onEndRowSize_) grid->onEndRowSize_(grid, grid->Row());
        }
    } else if ((key == VK_UP && CaretLine(false) != 0) || (key == VK_DOWN && CaretLine(true) != 0)) {
        // Moving within the text's lines skips the base handler, so the grid does not change row.
        return;
    } else if ((key == VK_LEFT || key == VK_RIGHT) && grid->Navigation()->CursorWalkEditor() &&
               !shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
        // The walk to the neighbouring cell happens at the key's release,
        // after validation; the caret moves inside the text meanwhile.
        autoCompleteAllowed_ = true;
        return;
    } else {
        autoCompleteAllowed_ = true;
    }
    TInplaceEdit::KeyDown(key, shift);
}

void TBavInplaceEdit::KeyUp(Word& key, TShiftState shift) {
    // A walk that happened ends the key's handling, with no completion or resizing.
    if (CursorWalk(key, shift)) return;
    if (key == VK_LEFT || key == VK_RIGHT) {
        TInplaceEdit::KeyUp(key, shift);
        return;
    }
    TInplaceEdit::KeyUp(key, shift);
    TBavStringGrid* grid = BavGrid();
    AutoComplete();
    if (grid->SizeWhileTyping()->Width()) grid->AutoSizeColumnEx(grid->Col(), false);
    if (grid->SizeWhileTyping()->Height() && grid->WordWrap()) {
        grid->AutoSizeRow(grid->Row(), false);
        if (grid->onEndRowSize_) grid->onEndRowSize_(grid, grid->Row());
    }
}

bool TBavInplaceEdit::CursorWalk(Word& key, TShiftState shift) {
    TBavStringGrid* grid = BavGrid();
    const bool plain = !shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
    // The walk needs the option, no modifier and no selection.
    if (!grid->Navigation()->CursorWalkEditor() || !plain || SelLength() != 0) return false;
    const int col = grid->Col(), row = grid->Row();
    TNavigation* navigation = grid->Navigation();
    const TAdvanceDirection direction = navigation->AdvanceDirection();
    if (key == VK_LEFT && keyDownSelStart_ == 0 && SelStart() == 0) {
        key = 0;
        // A neighbour with a cell control is reached only if validation passes; on refusal the key
        // is still used up and the editor stays.
        if (col > grid->FixedCols() && grid->HasCellControl(col - 1, row)) {
            if (grid->ValidateCell(TypedCellText())) {
                grid->HideCellEditor();
                grid->SetCol(col - 1);
            }
            return true;
        }
        if (grid->ValidateCell(TypedCellText())) grid->HideCellEditor();
        // The left-right direction is set just for AdvanceEdit, then put back; the key becomes
        // Enter.
        navigation->SetAdvanceDirection(adLeftRight);
        grid->AdvanceEdit(col, row, false, false, false, true, true);
        navigation->SetAdvanceDirection(direction);
        key = VK_RETURN;
        return true;
    }
    if (key == VK_RIGHT && SelStart() == int(EditText().size())) {
        key = 0;
        // A merged span of 2 extra columns gives a step of 3, past the merged area.
        const int step = 1 + std::max(0, grid->GetCellSpan(col, row).X);
        if (col < grid->ColCount() - grid->FixedRightCols() - 1 && col + step < grid->ColCount() &&
            grid->HasCellControl(col + step, row)) {
            if (grid->ValidateCell(TypedCellText())) {
                grid->HideCellEditor();
                grid->SetCol(col + step);
            }
            return true;
        }
        navigation->SetAdvanceDirection(adLeftRight);
        grid->AdvanceEdit(col, row, true, false, true, true, true);
        navigation->SetAdvanceDirection(direction);
        key = VK_RETURN;
        return true;
    }
    return false;
}

void TBavInplaceEdit::AutoComplete() {
    TBavStringGrid* grid = BavGrid();
    TStrings* items = grid->LookupItems();
    // No completion after Backspace or Delete, with a selection, without lookup, or with an empty
    // list.
    if (!autoCompleteAllowed_ || SelLength() != 0 || !grid->Lookup() || items->Count() == 0) return;
    const AnsiString text = EditText();
    const int caret = SelStart();
    AnsiString typed = text.substr(0, std::size_t(caret));
    if (typed.empty()) return;
    const bool caseSensitive = grid->LookupCaseSensitive();
    if (!caseSensitive) typed = AnsiUpperCase(typed);
    for (int i = 0; i < items->Count(); ++i) {
        const AnsiString item = items->Strings(i);
        const AnsiString compared = caseSensitive ? item : AnsiUpperCase(item);
        // The first item in list order whose start matches the text before the caret is used.
        if (compared.compare(0, typed.size(), typed) != 0) continue;
        // The typed characters keep their case and the rest comes from the item, capped at 255
        // characters. Typed "ab" with item "Abcdef" gives "abcdef" with "cdef" selected, so the
        // next key replaces it.
        const AnsiString completed = (text.substr(0, typed.size()) + item.substr(typed.size())).substr(0, 255);
        SetEditText(completed);
        SetSelStart(int(typed.size()));
        SetSelLength(int(completed.size() - typed.size()));
        return;
    }
}

void TBavInplaceEdit::PasteMessage() {
    TBavStringGrid* grid = BavGrid();
    if (!Clipboard()->HasFormat(CF_TEXT)) return;
    AnsiString value = Clipboard()->AsText();
    bool allow = true;
    if (grid->onClipboardPaste_) grid->onClipboardPaste_(this, allow);
    if (allow && grid->onClipboardBeforePasteCell_)
        grid->onClipboardBeforePasteCell_(this, grid->Col(), grid->Row(), value, allow);
    // A clipboard text longer than the limit is refused before the combined text is even measured.
    if (!allow || (lengthLimit_ >= 1 && int(value.size()) > lengthLimit_)) return;
    const AnsiString text = EditText();
    const int start = SelStart(), length = SelLength();
    AnsiString result = text.substr(0, std::size_t(start)) + value + text.substr(std::size_t(start + length));
    if (lengthLimit_ >= 1 && int(result.size()) > lengthLimit_) return;
    switch (grid->CurrentEditorType()) {
    case edNumeric:
    case edPositiveNumeric:
        // Integer editors take only class 0; float editors take classes 0 and 1. A refused paste
        // leaves the text untouched.
        if (ClassifyNumericText(result) != 0) return;
        break;
    case edFloat:
        if (ClassifyNumericText(result) > 1) return;
        break;
    case edMixedCase: result = ToMixedCase(result); break;
    case edLowerCase: result = AnsiLowerCase(result); break;
    case edUpperCase: result = AnsiUpperCase(result); break;
    default: break;
    }
    SetEditText(result);
    grid->SetCurrentEditText(result);
    // A pasted replacement stays selected; otherwise the caret goes after it.
    if (length > 0) {
        SetSelStart(start);
        SetSelLength(int(value.size()));
    } else {
        SetSelStart(start + int(value.size()));
    }
}

void TBavInplaceEdit::KillFocusMessage(HWND receiving) {
    TBavStringGrid* grid = BavGrid();
    if (grid->ComponentState().Contains(csDestroying) || ComponentState().Contains(csDestroying)) return;
    // Ended by its form, the editor still holding the keyboard gives it to
    // the grid as it hides: that is the same leaving, done once.
    if (leaving_) return;
    // leaving_ stays set until the function returns, so a nested call from hiding the editor
    // returns at the check above.
    const ValueRestorer leaving(leaving_, true);
    // What is composed in the editor is typed there before the text is
    // validated, as a composition is completed when the focus moves.
    CompleteComposition(this);
    grid->typedChar_ = 0;
    TStrings* items = grid->LookupItems();
    // With lookup history, the text left is added to the items once.
    if (grid->LookupHistory() && items->IndexOf(EditText()) < 0) items->Add(EditText());
    grid->EditorFormulaHook(false);
    TCustomForm* form = ::GetParentForm(grid);
    const bool formActive = form && form->HandleAllocated() && GetActiveWindow() == form->Handle();
    AnsiString text;
    if (formActive) {
        // Focus going to the grid skips the validation and closing here.
        if (receiving != grid->Handle()) {
            if (grid->ValidateCell(TypedCellText()) && Visible()) {
                grid->GetCurrentCellText(text);
                ShowCellText(text);
            }
            grid->HideCellEditor();
            grid->editPending_ = false;
            grid->editorActive_ = false;
            grid->SelectCell(grid->Col(), grid->Row());
        }
        // Muted while reading, so handlers are not told of this read.
        grid->editChangeMuted_ = true;
        grid->GetCurrentCellText(text);
        grid->editChangeMuted_ = false;
        grid->EditorKeyUpHook(text, TPoint(-1, -1), -1);
    } else {
        // With the form inactive, the editor is hidden without validating.
        grid->HideCellEditor();
        grid->EditorKeyUpHook(EditText(), TPoint(-1, -1), -1);
    }
    grid->DoEditingDone();
}

// Left while it still holds the keyboard, the editor is left by its form
// closing or hiding: it ends as when the focus leaves the grid, the text
// validated into its cell before the form's handlers read it.
void TBavInplaceEdit::DoExit() {
    // Passing 0 as the receiving window is never the grid's handle, so an active form validates
    // and closes the editor.
    if (HandleAllocated() && GetFocus() == Handle() && Visible()) KillFocusMessage(0);
    TInplaceEdit::DoExit();
}

void TBavInplaceEdit::SetFocusMessage() {
    TBavStringGrid* grid = BavGrid();
    grid->editChangeMuted_ = false;
    // A masked editor selects its first character unless a caret position is pending.
    if (IsMasked() && !grid->CaretPositionPending() && grid->Navigation()->ImproveMaskSel()) {
        SetSelStart(0);
        SetSelLength(1);
        return;
    }
    if (!grid->Navigation()->EditSelectAll()) SetSelStart(int(EditText().size()));
    // A caret position the grid kept for this editor, when it is 0 or more, replaces the one set
    // above.
    const int caret = grid->TakePendingCaret(this, Handle());
    if (caret >= 0) {
        SetSelStart(caret);
        SetSelLength(0);
    }
}
