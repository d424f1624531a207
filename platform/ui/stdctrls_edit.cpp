// TCustomEdit and TEdit over the "Edit" window class.
#include "platform/ui/stdctrls_edit.h"

#include <algorithm>
#include <utility>

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/commctrl.h"

// Points the control's window class at the registered platform class of that name, taking its
// window procedure, extra window bytes, cursor and double-click style, so the control's window
// behaves as one of that class. If the class cannot be found, the params are left as the base
// built them.
void CreateSubClass(TCreateParams& params, const char* className) {
    WNDCLASS platform;
    if (!GetClassInfo(0, className, &platform)) return;
    params.WindowClass.lpfnWndProc = platform.lpfnWndProc;
    params.WindowClass.cbWndExtra = platform.cbWndExtra;
    params.WindowClass.hCursor = platform.hCursor;
    params.WindowClass.style |= platform.style & CS_DBLCLKS;
}

// Registers the edit's published properties with their getter and setter; Default gives the value
// each property is declared to have by default.
void TCustomEdit::Published(TPublished<TCustomEdit>& p) {
    p.Property("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect).Default(true);
    p.Property("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle).Default(bsSingle);
    p.Property("CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase).Default(ecNormal);
    p.Property("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection).Default(true);
    p.Property("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0);
    p.Property("PasswordChar", &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar).Default(char(0));
    p.Property("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly);
    p.Property("Text", &TCustomEdit::Text, &TCustomEdit::SetText);
    p.Property("OnChange", &TCustomEdit::OnChange, &TCustomEdit::SetOnChange);
}

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
    // The window selects with the mouse and keeps the capture itself.
    controlStyle_.Exclude(csCaptureMouse);
    // The default size is 121 by 21 pixels, and the edit takes part in tabbing.
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
}

void TCustomEdit::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    CreateSubClass(params, "Edit");
    // ES_NOHIDESEL is added only when HideSelection is off, so the selection stays drawn after the
    // focus leaves. These style bits are read only when the window is created, which is why the
    // matching setters recreate the window.
    params.Style |= ES_AUTOHSCROLL | (hideSelection_ ? 0 : ES_NOHIDESEL) | (readOnly_ ? ES_READONLY : 0);
    if (charCase_ == ecUpperCase) params.Style |= ES_UPPERCASE;
    if (charCase_ == ecLowerCase) params.Style |= ES_LOWERCASE;
    if (borderStyle_ == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomEdit::CreateWnd() {
    // The flag is read before the base creates the window and restored after it, because a new
    // window starts unmodified.
    const bool modified = modified_;
    TWinControl::CreateWnd();
    SendMessage(Handle(), EM_LIMITTEXT, WPARAM(maxLength_), 0);
    if (passwordChar_) SendMessage(Handle(), EM_SETPASSWORDCHAR, WPARAM(Byte(passwordChar_)), 0);
    SendMessage(Handle(), EM_SETMODIFY, modified, 0);
    // Restores the selection kept by DestroyWnd and zeroes the kept values, so a window created
    // later without a DestroyWnd before it starts with the caret at 0.
    SendMessage(Handle(), EM_SETSEL, std::exchange(keptSelStart_, 0), LPARAM(std::exchange(keptSelEnd_, 0)));
}

void TCustomEdit::DestroyWnd() {
    // Only a window destroyed to be recreated keeps its modified flag and selection; the whole
    // component going away keeps nothing.
    if (!ComponentState().Contains(csDestroying)) {
        modified_ = Modified();
        SendMessage(Handle(), EM_GETSEL, WPARAM(&keptSelStart_), LPARAM(&keptSelEnd_));
    }
    TWinControl::DestroyWnd();
}

void TCustomEdit::Recreate() {
    // Without a window there is nothing to rebuild, and the first window created reads the new
    // settings in CreateParams.
    if (HandleAllocated()) Perform(CM_RECREATEWND, 0, 0);
}

// The text lives in the window while there is one.
const AnsiString& TCustomEdit::GetText() const {
    if (!HandleAllocated()) return TWinControl::GetText();
    // The window's text is copied into the mutable shownText_ so a reference can be returned. That
    // reference stays valid only until the next call.
    shownText_ = WindowTextOf(const_cast<TCustomEdit*>(this)->Handle());
    return shownText_;
}

void TCustomEdit::SetMaxLength(Integer v) {
    // A negative length becomes 0. For EM_LIMITTEXT, 0 means the platform's largest limit rather
    // than no text.
    maxLength_ = std::max<Integer>(0, v);
    if (HandleAllocated()) SendMessage(Handle(), EM_LIMITTEXT, WPARAM(maxLength_), 0);
}

void TCustomEdit::SetPasswordChar(char v) {
    passwordChar_ = v;
    // The Byte cast keeps a character above 127 from being sign-extended into WPARAM. Sending 0
    // shows the text plainly again, while CreateWnd sends the character only when it is nonzero.
    if (HandleAllocated()) SendMessage(Handle(), EM_SETPASSWORDCHAR, WPARAM(Byte(v)), 0);
}

void TCustomEdit::SetReadOnly(bool v) {
    readOnly_ = v;
    if (HandleAllocated()) SendMessage(Handle(), EM_SETREADONLY, v, 0);
}

void TCustomEdit::SetCharCase(TEditCharCase v) {
    if (charCase_ == v) return;
    charCase_ = v;
    Recreate();
}

void TCustomEdit::SetHideSelection(bool v) {
    if (hideSelection_ == v) return;
    hideSelection_ = v;
    Recreate();
}

void TCustomEdit::SetBorderStyle(TBorderStyle v) {
    if (borderStyle_ == v) return;
    borderStyle_ = v;
    Recreate();
}

bool TCustomEdit::Modified() const {
    // Without a window, the value is the one kept by DestroyWnd or SetModified.
    if (!HandleAllocated()) return modified_;
    return SendMessage(const_cast<TCustomEdit*>(this)->Handle(), EM_GETMODIFY, 0, 0) != 0;
}

void TCustomEdit::SetModified(bool v) {
    modified_ = v;
    if (HandleAllocated()) SendMessage(Handle(), EM_SETMODIFY, v, 0);
}

Integer TCustomEdit::SelStart() {
    DWORD start = 0, end = 0;
    SendMessage(Handle(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return Integer(start);
}

// Start and end are both set to v, so the selection collapses to a caret at v.
void TCustomEdit::SetSelStart(Integer v) { SendMessage(Handle(), EM_SETSEL, WPARAM(v), LPARAM(v)); }

Integer TCustomEdit::SelLength() {
    DWORD start = 0, end = 0;
    SendMessage(Handle(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
    // For example, a selection from 3 to 7 gives a length of 4.
    return Integer(end - start);
}

void TCustomEdit::SetSelLength(Integer v) {
    DWORD start = 0, end = 0;
    SendMessage(Handle(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
    // Keeps the current start and moves the end to start plus v. A selection from 3 to 7 with v of
    // 2 becomes 3 to 5.
    SendMessage(Handle(), EM_SETSEL, WPARAM(start), LPARAM(Integer(start) + v));
}

Integer TCustomEdit::GetSelTextBuf(char* buffer, Integer bufSize) { return CopyToTextBuf(SelText(), buffer, bufSize); }

AnsiString TCustomEdit::SelText() {
    DWORD start = 0, end = 0;
    SendMessage(Handle(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
    // Cuts the selection out of the window text by its offsets. For the text "hello" with the
    // selection 1 to 3, the result is "el".
    return TCustomEdit::GetText().substr(start, end - start);
}

// TRUE lets the user undo the replacement.
void TCustomEdit::SetSelText(const AnsiString& v) { SendMessage(Handle(), EM_REPLACESEL, TRUE, LPARAM(v.c_str())); }
// A start of 0 and an end of -1 select the whole text.
void TCustomEdit::SelectAll() { SendMessage(Handle(), EM_SETSEL, 0, -1); }
void TCustomEdit::Clear() { SetText(AnsiString()); }
void TCustomEdit::ClearSelection() { SendMessage(Handle(), WM_CLEAR, 0, 0); }
void TCustomEdit::CopyToClipboard() { SendMessage(Handle(), WM_COPY, 0, 0); }
void TCustomEdit::CutToClipboard() { SendMessage(Handle(), WM_CUT, 0, 0); }
void TCustomEdit::PasteFromClipboard() { SendMessage(Handle(), WM_PASTE, 0, 0); }
void TCustomEdit::Undo() { SendMessage(Handle(), WM_UNDO, 0, 0); }
bool TCustomEdit::CanUndo() { return SendMessage(Handle(), EM_CANUNDO, 0, 0) != 0; }
void TCustomEdit::ClearUndo() { SendMessage(Handle(), EM_EMPTYUNDOBUFFER, 0, 0); }

void TCustomEdit::Change() { onChange_(this); }

void TCustomEdit::CNCommand(TMessage& Message) {
    // The EN_CHANGE notification comes back to the edit as CN_COMMAND and raises OnChange. Every
    // other notification is ignored here.
    if (HIWORD(Message.WParam) == EN_CHANGE) Change();
}

// Only a one-line edit selects its text on entry; a memo keeps its caret,
// and so does an edit entered by its own press (the click places it). An
// edit given the focus back while another control is pressed (an exit
// check refusing to let it go) selects its text.
void TCustomEdit::CMEnter(TMessage& Message) {
    // Pressed means the control recorded a left press on itself and the button is still down right
    // now; GetKeyState's high bit makes the value negative.
    const bool pressed = ControlState().Contains(csLButtonDown) && GetKeyState(VK_LBUTTON) < 0;
    // The multiline test reads the live window style, so a memo never selects all on entry.
    if (autoSelect_ && !pressed && !(GetWindowLong(Handle(), GWL_STYLE) & ES_MULTILINE)) SelectAll();
    Inherited::Dispatch(Message);
}

// ---- TCustomMemo --------------------------------------------------------------------

// The memo's Lines. Reads go through a copy of the text and the starts of its
// lines, kept until a message that may change the text reaches the memo; a
// line added, inserted, put or deleted replaces just its own bytes, in the
// window and in the copy, so filling a memo a line at a time costs the lines.
// Whole-list changes and the whole text are read and written in one pass.
class TCustomMemo::MemoLines : public TStrings {
public:
    explicit MemoLines(TCustomMemo* memo) : memo_(memo), watch_(std::make_shared<Watch>()) {
        // Wraps the memo's window procedure. Any message that may change the text marks the copy
        // stale both before and after it is handled. The mark after handling is needed because a
        // read made while the message was running could retake the old text and clear the mark.
        // Watch is shared, so the wrapper holds its own reference to it.
        memo->SetWindowProc([previous = memo->WindowProc(), watch = watch_](TMessage& m) {
            // The exchange clears ownReplace on the first message that arrives, so only the
            // EM_REPLACESEL that Replace sends right away is left out.
            const bool own = std::exchange(watch->ownReplace, false) && m.Msg == EM_REPLACESEL;
            const bool changes = !own && MayChangeText(m.Msg);
            if (changes) watch->stale = true;
            previous(m);
            if (changes) watch->stale = true;
        });
    }

    void AddStrings(const TStrings* strings) override {
        auto lines = Split();
        // Appends to the current lines and writes the whole text back with a single SetText.
        for (int i = 0; i < strings->Count(); ++i) lines.push_back(strings->Strings(i));
        Join(lines);
    }
    void Clear() override { memo_->SetText(AnsiString()); }
    void Delete(int index) override {
        Refresh();
        CheckIndex(index, LineCount() - 1);
        // Removes the line together with its break, up to the next line's start. For "a\r\nb\r\n",
        // with starts {0,3}, Delete(0) replaces bytes [0,3) with nothing.
        Replace(starts_[std::size_t(index)], Next(index), AnsiString());
    }
    // A line added after a last line without a break ends that line first.
    void Insert(int index, const AnsiString& s) override {
        Refresh();
        // An index equal to Count is allowed and appends a line.
        CheckIndex(index, LineCount());
        // Example: "a" with Insert(1,"b") takes the last branch and becomes "a\r\nb\r\n".
        if (index < LineCount()) Replace(starts_[std::size_t(index)], starts_[std::size_t(index)], s + "\r\n");
        else if (text_.empty() || text_.back() == '\n') Replace(text_.size(), text_.size(), s + "\r\n");
        else Replace(text_.size(), text_.size(), "\r\n" + s + "\r\n");
    }

protected:
    AnsiString Get(int index) const override {
        Refresh();
        CheckIndex(index, LineCount() - 1);
        return Line(index);
    }
    int GetCount() const override {
        Refresh();
        return LineCount();
    }
    // Every line is followed by a CRLF, so the text "a" reads back as "a\r\n".
    AnsiString GetTextStr() const override { return Joined(Split()); }
    void SetTextStr(const AnsiString& text) override {
        TStringList lines;
        // The text is parsed into lines first, then written with two whole-text passes: Clear,
        // then AddStrings.
        lines.SetText(text);
        Clear();
        AddStrings(&lines);
    }
    void Put(int index, const AnsiString& s) override {
        Refresh();
        CheckIndex(index, LineCount() - 1);
        // An unchanged line returns early, so the window and its modified flag are left alone.
        if (Line(index) == s) return;
        // A last line put without its break gets one, so an empty one stays a line.
        const std::size_t end = LineEnd(index);
        // Example: in "a\r\nb", Put(1,"c") replaces [3,4) with "c\r\n".
        Replace(starts_[std::size_t(index)], end, end == text_.size() ? s + "\r\n" : s);
    }

private:
    // Whether the text may have changed since the copy was taken; the
    // memo's own replacement of a line keeps the copy in step itself.
    struct Watch {
        bool stale = true;
        bool ownReplace = false;
    };
    static bool MayChangeText(UINT msg) {
        // These messages only read text or change selection, flags, limits or the undo buffer. Any
        // other message, including an unknown one, counts as a possible change.
        switch (msg) {
        case WM_GETTEXT: case WM_GETTEXTLENGTH: case WM_PAINT: case WM_NCHITTEST: case WM_SETCURSOR:
        case WM_MOUSEMOVE: case EM_GETSEL: case EM_SETSEL: case EM_GETMODIFY: case EM_SETMODIFY:
        case EM_CANUNDO: case EM_EMPTYUNDOBUFFER: case EM_LIMITTEXT: case EM_GETLINECOUNT: case EM_LINEINDEX:
        case EM_LINELENGTH: case EM_GETLINE: case EM_LINEFROMCHAR: case EM_SCROLLCARET: case CN_COMMAND:
            return false;
        default:
            return true;
        }
    }
    static void CheckIndex(int index, int last) {
        // last is inclusive: Get, Put and Delete pass Count-1, while Insert passes Count.
        if (index < 0 || index > last) throw EStringListError("List index out of bounds (" + IntToStr(index) + ")");
    }

    // Takes the text again when it may have changed. A final line break ends
    // the last line rather than starting an empty one.
    void Refresh() const {
        // Refresh is const so the const reads can use it; it fills the mutable copy.
        if (!watch_->stale) return;
        text_ = memo_->Text();
        starts_.clear();
        IndexLines(0, text_.size(), starts_);
        watch_->stale = false;
    }
    // The starts of the lines in [from, to) of the copy, `from` a line start.
    void IndexLines(std::size_t from, std::size_t to, std::vector<std::size_t>& starts) const {
        std::size_t start = from;
        // Stepping by AnsiCharSize keeps a '\n' byte inside a multibyte character from being taken
        // as a break. "a\r\nb" gives {0,3}, "a\r\n" gives {0}, and "" gives no lines.
        for (std::size_t i = from; i < to; i += AnsiCharSize(text_, i))
            if (text_[i] == '\n') {
                starts.push_back(start);
                start = i + 1;
            }
        // Text after the last break counts as a line only when it is not empty.
        if (start < to) starts.push_back(start);
    }
    int LineCount() const { return int(starts_.size()); }
    std::size_t Next(int index) const {
        // The last line runs to the end of the copy.
        return std::size_t(index) + 1 < starts_.size() ? starts_[std::size_t(index) + 1] : text_.size();
    }
    // Where line `index` ends before its break.
    std::size_t LineEnd(int index) const {
        const std::size_t next = Next(index), start = starts_[std::size_t(index)];
        // A line with no closing '\n' ends at the next start. Otherwise the '\n' is stripped,
        // along with a '\r' just before it: for "ab\r\n" at 0, next is 4 and the end is 2.
        if (next == start || text_[next - 1] != '\n') return next;
        return next - 1 > start && text_[next - 2] == '\r' ? next - 2 : next - 1;
    }
    AnsiString Line(int index) const {
        const std::size_t start = starts_[std::size_t(index)];
        return text_.substr(start, LineEnd(index) - start);
    }
    std::vector<AnsiString> Split() const {
        Refresh();
        std::vector<AnsiString> lines;
        lines.reserve(starts_.size());
        for (int i = 0; i < LineCount(); ++i) lines.push_back(Line(i));
        return lines;
    }
    static AnsiString Joined(const std::vector<AnsiString>& lines) {
        AnsiString text;
        for (const AnsiString& line : lines) text.append(line).append("\r\n");
        return text;
    }
    void Join(const std::vector<AnsiString>& lines) { memo_->SetText(Joined(lines)); }

    // Replaces bytes [from, to) of the text with `with`: the copy first, so a
    // change handler reading the lines sees the new ones, then the window's
    // selection, keeping the memo's selection, modified flag and limit; a
    // change by code leaves nothing to undo, as setting the text does.
    void Replace(std::size_t from, std::size_t to, const AnsiString& with) {
        // first is the line that holds `from`, meaning the last start at or before it.
        const auto firstStart = std::upper_bound(starts_.begin(), starts_.end(), from);
        const std::size_t first = firstStart == starts_.begin() ? 0 : std::size_t(firstStart - starts_.begin()) - 1;
        // kept is the first line starting after `to`. A line starting exactly at `to` is
        // rescanned, because the new bytes may join onto it.
        const std::size_t kept = std::size_t(std::upper_bound(starts_.begin(), starts_.end(), to) - starts_.begin());
        // When there are no lines at all, first is 0 and the scan starts at 0.
        const std::size_t scanFrom = first < starts_.size() ? starts_[first] : 0;
        // Maps an old offset to a new one. Offsets before `from` stay the same, offsets after `to`
        // shift by the size difference, and offsets inside the range collapse to `from`.
        const auto moved = [&](std::size_t at) { return at <= from ? at : at >= to ? at - (to - from) + with.size() : from; };
        text_.replace(from, to - from, with);
        std::vector<std::size_t> changed;
        IndexLines(scanFrom, kept < starts_.size() ? moved(starts_[kept]) : text_.size(), changed);
        for (std::size_t i = kept; i < starts_.size(); ++i) starts_[i] = moved(starts_[i]);
        // The stale starts of the rescanned lines are swapped for the ones found again. For
        // Delete(0) on "a\r\nb\r\n", the starts go from {0,3} to {0}.
        starts_.erase(starts_.begin() + std::ptrdiff_t(first), starts_.begin() + std::ptrdiff_t(kept));
        starts_.insert(starts_.begin() + std::ptrdiff_t(first), changed.begin(), changed.end());
        if (!memo_->HandleAllocated()) {
            // Without a window, the whole copy becomes the memo's text.
            memo_->SetText(text_);
            return;
        }
        const HWND window = memo_->Handle();
        DWORD selStart = 0, selEnd = 0;
        SendMessage(window, EM_GETSEL, WPARAM(&selStart), LPARAM(&selEnd));
        const bool modified = SendMessage(window, EM_GETMODIFY, 0, 0) != 0;
        // Limit 0 lifts the length limit while the bytes are replaced, so MaxLength cannot cut the
        // replacement short.
        SendMessage(window, EM_LIMITTEXT, 0, 0);
        SendMessage(window, EM_SETSEL, WPARAM(from), LPARAM(to));
        // Set just before the send, so the wrapper does not mark the copy stale. It is cleared
        // after the send in case the message never reached the wrapper.
        watch_->ownReplace = true;
        SendMessage(window, EM_REPLACESEL, FALSE, LPARAM(with.c_str()));
        watch_->ownReplace = false;
        SendMessage(window, EM_LIMITTEXT, WPARAM(memo_->MaxLength()), 0);
        // The old selection goes through the same mapping as the line starts, so it stays on the
        // same text.
        SendMessage(window, EM_SETSEL, WPARAM(moved(selStart)), LPARAM(moved(selEnd)));
        SendMessage(window, EM_SETMODIFY, modified, 0);
        SendMessage(window, EM_EMPTYUNDOBUFFER, 0, 0);
    }

    TCustomMemo* memo_;
    // Shared with the wrapper installed on the memo's window procedure.
    std::shared_ptr<Watch> watch_;
    mutable AnsiString text_;
    // The byte offsets in text_ where each line starts, in ascending order.
    mutable std::vector<std::size_t> starts_;
};

void TCustomMemo::Published(TPublished<TCustomMemo>& p) {
    p.Property("Alignment", &TCustomMemo::Alignment, &TCustomMemo::SetAlignment).Default(taLeftJustify);
    p.Property("Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines);
    p.Property("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars).Default(ssNone);
    p.Property("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns).Default(true);
    p.Property("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs);
    p.Property("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap).Default(true);
}

// Building MemoLines here installs its window-procedure wrapper during construction. The memo's
// default size is 185 by 89.
TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner), lines_(std::make_unique<MemoLines>(this)) {
    SetBounds(0, 0, 185, 89);
}

TCustomMemo::~TCustomMemo() = default;

TStrings* TCustomMemo::Lines() const { return lines_.get(); }
void TCustomMemo::SetLines(TStrings* v) { lines_->Assign(v); }

void TCustomMemo::SetWordWrap(bool v) {
    if (wordWrap_ == v) return;
    wordWrap_ = v;
    // These styles are creation-time styles, so the window is rebuilt only if it already exists.
    // Otherwise the first CreateParams reads them.
    if (HandleAllocated()) Perform(CM_RECREATEWND, 0, 0);
}

void TCustomMemo::SetScrollBars(TScrollStyle v) {
    if (scrollBars_ == v) return;
    scrollBars_ = v;
    if (HandleAllocated()) Perform(CM_RECREATEWND, 0, 0);
}

void TCustomMemo::SetAlignment(TAlignment v) {
    if (alignment_ == v) return;
    alignment_ = v;
    if (HandleAllocated()) Perform(CM_RECREATEWND, 0, 0);
}

void TCustomMemo::CreateParams(TCreateParams& params) {
    TCustomEdit::CreateParams(params);
    // The edit's ES_AUTOHSCROLL is dropped and added back only without word wrap, because with it
    // a multiline edit scrolls sideways instead of wrapping.
    params.Style = (params.Style & ~ES_AUTOHSCROLL) | ES_MULTILINE | ES_AUTOVSCROLL;
    if (!wordWrap_) params.Style |= ES_AUTOHSCROLL;
    if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) params.Style |= WS_VSCROLL;
    if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) params.Style |= WS_HSCROLL;
    if (alignment_ == taRightJustify) params.Style |= ES_RIGHT;
    if (alignment_ == taCenter) params.Style |= ES_CENTER;
}

void TCustomMemo::WMGetDlgCode(TMessage& Message) {
    Inherited::Dispatch(Message);
    // After the default handling, Tab is wanted only when WantTabs is on.
    if (wantTabs_) Message.Result |= DLGC_WANTTAB;
    else Message.Result &= ~DLGC_WANTTAB;
    // Without WantReturns, Enter is left to the form, so it can reach its default button.
    if (!wantReturns_) Message.Result &= ~DLGC_WANTALLKEYS;
}

void TCustomMemo::WMChar(TMessage& Message) {
    // A carriage return or tab the memo does not want is dropped, so it is never inserted into the
    // text.
    if ((Message.WParam == '\r' && !wantReturns_) || (Message.WParam == '\t' && !wantTabs_)) return;
    Inherited::Dispatch(Message);
}
