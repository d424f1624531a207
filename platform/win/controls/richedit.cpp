// The "RichEdit20A" window class: text in several fonts, colours and
// paragraph alignments, edited as the platform's edit edits (byte offsets on
// character boundaries, "\r\n" paragraph breaks, one level of undo), read
// and written as RTF or plain text through EM_STREAMIN/EM_STREAMOUT, and
// rendered into any device context through EM_FORMATRANGE.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/rtl/codepage.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/clipboard.h"
#include "platform/win/controls/common.h"
#include "platform/win/controls/textcore.h"
#include "platform/win/richedit.h"
#include "platform/win/controls/richlayout.h"
#include "platform/win/userdraw.h"
#include "platform/win/userinput.h"

namespace ctl {
namespace {

// Limit used until EM_LIMITTEXT or EM_EXLIMITTEXT sets one, and restored when either is sent with
// both parameters zero.
constexpr std::size_t noLimit = 0x7FFFFFFE;
// The background colour when none was set: the parent decides, as for edits.
constexpr COLORREF kSystemBackground = 0xFFFFFFFF;

// Builds the document's starting format from a font handle. A null handle, or one GetObject cannot
// read, leaves the RichCharFormat as its default constructor makes it.
RichCharFormat FormatOfFont(HFONT font) {
    RichCharFormat format;
    LOGFONTA log{};
    if (!font || !GetObject(font, sizeof log, &log)) return format;
    format.face = log.lfFaceName;
    // Pixels at 96 per inch become half-points at 144 per inch, and a zero height counts as 11
    // pixels. For example, an lfHeight of -16 gives MulDiv(16, 144, 96) = 24 half-points, which is
    // 12 points. The floor of 2 keeps any size at one point or more.
    format.halfPoints = std::max(2, MulDiv(std::abs(int(log.lfHeight ? log.lfHeight : -11)), 144, 96));
    format.bold = log.lfWeight >= FW_BOLD;
    format.italic = log.lfItalic != 0;
    format.underline = log.lfUnderline != 0;
    format.strike = log.lfStrikeOut != 0;
    // DEFAULT_CHARSET leaves the format's own charset as it was.
    if (log.lfCharSet != DEFAULT_CHARSET) format.charset = log.lfCharSet;
    return format;
}

// Fills every CHARFORMATA field this control keeps and names all of them in the mask, so
// GetCharFormat always answers with the same mask.
void ToCharFormat(const RichCharFormat& format, CHARFORMATA& out) {
    out.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_CHARSET;
    out.dwEffects = (format.bold ? CFE_BOLD : 0) | (format.italic ? CFE_ITALIC : 0) |
                    (format.underline ? CFE_UNDERLINE : 0) | (format.strike ? CFE_STRIKEOUT : 0) |
                    (format.autoColor ? CFE_AUTOCOLOR : 0);
    // yHeight is in twips: 20 per point, so 10 per half-point. For example, 24 half-points give
    // 240.
    out.yHeight = format.halfPoints * 10;
    out.crTextColor = format.color;
    out.bCharSet = format.charset;
    // Zeroing the field and copying one byte less than its size keeps the face name terminated
    // when the face is longer than the field.
    std::memset(out.szFaceName, 0, sizeof out.szFaceName);
    std::strncpy(out.szFaceName, format.face.c_str(), sizeof out.szFaceName - 1);
}

// The fields of `change` that its mask names, applied to `format`.
void ApplyCharFormat(const CHARFORMATA& change, RichCharFormat& format) {
    // An effect bit counts only where the mask names it, so a change that names only CFM_BOLD
    // leaves italic and the rest untouched.
    const DWORD mask = change.dwMask, effects = change.dwEffects;
    if (mask & CFM_BOLD) format.bold = effects & CFE_BOLD;
    if (mask & CFM_ITALIC) format.italic = effects & CFE_ITALIC;
    if (mask & CFM_UNDERLINE) format.underline = effects & CFE_UNDERLINE;
    if (mask & CFM_STRIKEOUT) format.strike = effects & CFE_STRIKEOUT;
    // Reverses ToCharFormat's scaling by truncating. For example, 245 twips give 24 half-points,
    // and anything under 20 twips is raised to 2.
    if (mask & CFM_SIZE) format.halfPoints = std::max(2, int(change.yHeight / 10));
    // strnlen bounds the read to the field, so a face name without a terminator is cut at the
    // field's size.
    if (mask & CFM_FACE) format.face = AnsiString(change.szFaceName, strnlen(change.szFaceName, sizeof change.szFaceName));
    if (mask & CFM_CHARSET) format.charset = change.bCharSet;
    if (mask & CFM_COLOR) {
        // CFE_AUTOCOLOR travels with CFM_COLOR. With it, the stored colour is zeroed and painting
        // uses the window-text colour passed to DrawRichLine.
        format.autoColor = (effects & CFE_AUTOCOLOR) != 0;
        format.color = format.autoColor ? 0 : change.crTextColor;
    }
}

// Keeps one window's state: the RichText document, the selection as anchor and caret byte offsets,
// a cached line layout, the scroll position and one undo snapshot. Handle is the entry point.
// Shared editing messages go first to HandleEditingMessage, which, as a friend, reaches the
// private members.
class RichEdit {
public:
    explicit RichEdit(HWND window) : window_(window) {}
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HDC dc);
    ControlFont& Font() { return font_; }

private:
    template <class Control>
    friend bool ctl::HandleEditingMessage(Control&, UINT, WPARAM, LPARAM, LRESULT&);

    bool ReadOnly() const { return (Style(window_) & ES_READONLY) != 0; }
    // Single-line controls always wrap; multiline ones wrap unless ES_AUTOHSCROLL is set.
    bool Wrapping() const { return !(Style(window_) & ES_AUTOHSCROLL) || !(Style(window_) & ES_MULTILINE); }
    bool Multiline() const { return (Style(window_) & ES_MULTILINE) != 0; }
    std::size_t SelStart() const { return std::min(anchor_, caret_); }
    std::size_t SelEnd() const { return std::max(anchor_, caret_); }
    const AnsiString& Text() const { return doc_.Text(); }
    int FormatWidth() const { return int(formatRect_.right - formatRect_.left); }
    int FormatHeight() const { return int(formatRect_.bottom - formatRect_.top); }

    const std::vector<RichLine>& Lines();
    std::size_t LineOf(std::size_t offset);
    std::size_t LineAt(int y);  // the line at `y` of the content, the last below it
    // The line's aligned x inside the formatting rectangle, moved by the horizontal scroll into
    // client coordinates.
    int LineLeft(const RichLine& line) { return RichLineX(line, formatRect_.left, FormatWidth()) - scrollX_; }
    int ContentHeight();
    int ContentWidth();
    POINT PosFromChar(std::size_t offset);
    std::size_t CharFromPos(POINT p);
    std::size_t Snap(std::size_t offset) const;
    std::size_t NextChar(std::size_t offset) const;
    std::size_t PrevChar(std::size_t offset) const;
    void UpdateFormatRect();

    void Select(std::size_t anchor, std::size_t caret);
    void MoveCaret(std::size_t to, bool extend) { Select(extend ? anchor_ : to, to); }
    void PlaceCaret();
    void ScrollCaret();
    void ClampScroll();
    void UpdateScrollBars();
    void Scroll(int bar, WPARAM request);
    void ScrollTo(int x, int y);
    int CaretHeight() { return Lines()[LineOf(caret_)].height; }
    void Changed();
    void Redraw() {
        UpdateScrollBars();
        InvalidateRect(window_, nullptr, TRUE);
    }
    void RequestResize();
    bool Replace(const AnsiString& text, bool undoable);
    void Load(RichText doc, bool selectionOnly);
    void TypeByte(char byte);
    void KeyDown(WPARAM key);
    void Copy();
    void Cut() {
        Copy();
        Clear();
    }
    void Paste();
    void Clear();
    void Undo();

    LRESULT StreamIn(WPARAM format, EDITSTREAM* stream);
    LRESULT StreamOut(WPARAM format, EDITSTREAM* stream);
    LRESULT FormatRange(bool render, FORMATRANGE* range);
    LRESULT SetCharFormat(WPARAM scope, const CHARFORMATA* change);
    LRESULT GetCharFormat(WPARAM scope, CHARFORMATA* out);

    HWND window_;
    ControlFont font_;
    RichText doc_;
    // Font cache for the screen, used by layout, measuring and painting alike.
    std::unique_ptr<RichFonts> fonts_ = std::make_unique<RichFonts>();
    std::unique_ptr<RichFonts> targetFonts_;  // EM_FORMATRANGE's, until released
    // Layout cache. Clearing linesValid_ makes the next Lines() rebuild it, so every change of
    // text, format, font or formatting rectangle must clear the flag.
    std::vector<RichLine> lines_;
    bool linesValid_ = false;
    // The anchor stays put while a selection grows and the caret is the moving end. Select keeps
    // both on character boundaries.
    std::size_t anchor_ = 0, caret_ = 0;
    std::size_t limit_ = noLimit;
    // Format for the next inserted text while insertFormatSet_ is true. Moving the caret,
    // selecting or inserting text ends it.
    RichCharFormat insertFormat_;
    bool insertFormatSet_ = false;  // EM_SETCHARFORMAT on an empty selection
    DWORD eventMask_ = 0;
    bool modified_ = false;
    // Snapshot taken before each undoable Replace. Undo swaps it with the document, so a second
    // Undo puts the change back.
    RichText undoDoc_;
    std::size_t undoAnchor_ = 0, undoCaret_ = 0;
    bool canUndo_ = false;
    RECT formatRect_{};
    // While this is set, UpdateFormatRect leaves formatRect_ as it is instead of following the
    // client rectangle.
    bool customRect_ = false;
    int scrollX_ = 0, scrollY_ = 0;  // pixels of the content scrolled out at the left and the top
    // Made with WS_VSCROLL / WS_HSCROLL: the bars come while the content
    // overflows and go when it fits (hiding a bar takes its style away).
    bool verticalBar_ = false, horizontalBar_ = false;
    // Guards UpdateScrollBars against reentry: showing or hiding a bar resizes the client area,
    // and WM_SIZE comes back through Redraw.
    bool updatingBars_ = false;
    OwnScrollBar vertical_{SB_VERT}, horizontal_{SB_HORZ};
    bool focused_ = false, selecting_ = false, hideSelection_ = false;
    COLORREF background_ = kSystemBackground;
    // Bytes of a double-byte character typed so far, held until GatherTypedByte reports the
    // character whole.
    AnsiString pending_;
};

// ---- Structure and geometry ----------------------------------------------------

const std::vector<RichLine>& RichEdit::Lines() {
    // Lays out the whole document at the formatting width, measured in a DC that holds the
    // control's font. The result lasts until linesValid_ is cleared.
    if (!linesValid_) {
        const MeasuringDC measuring(font_.ForDrawing());
        lines_ = LayoutRichText(measuring.dc(), doc_, 0, doc_.Size(), FormatWidth(), Wrapping(), *fonts_);
        linesValid_ = true;
    }
    return lines_;
}

std::size_t RichEdit::LineOf(std::size_t offset) {
    const auto& lines = Lines();
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i].start > offset) return i - 1;
    return lines.size() - 1;
}

POINT RichEdit::PosFromChar(std::size_t offset) {
    const RichLine line = Lines()[LineOf(offset)];
    const MeasuringDC measuring(font_.ForDrawing());
    const std::vector<int> offsets = RichLineOffsets(measuring.dc(), doc_, line, *fonts_);
    // Offset within the line, clamped to [0, length], so an offset in the break bytes maps to the
    // line's end. For a line [10,15), offset 17 gives 5 and offset 12 gives 2.
    const std::size_t inLine = std::min(offset, line.end) - std::min(line.start, offset);
    const int x = LineLeft(line) + offsets[std::min(inLine, offsets.size() - 1)];
    // The y is the line's top, not its baseline; both coordinates are client coordinates.
    return {x, formatRect_.top + line.top - scrollY_};
}

std::size_t RichEdit::CharFromPos(POINT p) {
    // Client y becomes content y before the line is looked up.
    const RichLine line = Lines()[LineAt(p.y - formatRect_.top + scrollY_)];
    const MeasuringDC measuring(font_.ForDrawing());
    const std::vector<int> offsets = RichLineOffsets(measuring.dc(), doc_, line, *fonts_);
    const int left = LineLeft(line);
    std::size_t best = line.start;
    // Walks whole characters; a point left of a character's midpoint falls before it. For a
    // character spanning offsets 20 to 30, a click at left + 24 stays before it and one at left +
    // 25 goes past.
    for (std::size_t i = line.start; i < line.end;) {
        const std::size_t next = i + AnsiCharSize(Text(), i);
        // Indexing by next - line.start holds because RichLineOffsets gives one entry per byte
        // plus one.
        if (p.x < left + (offsets[i - line.start] + offsets[next - line.start]) / 2) break;
        best = next;
        i = next;
    }
    return best;
}

std::size_t RichEdit::LineAt(int y) {
    const auto& lines = Lines();
    std::size_t index = 0;
    while (index + 1 < lines.size() && lines[index + 1].top <= y) ++index;
    return index;
}

int RichEdit::ContentHeight() {
    // Lines() always holds at least one line, since layout emits one even for empty text.
    const RichLine& last = Lines().back();
    return last.top + last.height;
}

// Lines that do not wrap are as wide as the widest, and one pixel more for
// the caret at its end.
int RichEdit::ContentWidth() {
    // A wrapping layout never scrolls sideways, so it reports no width and ClampScroll pins
    // scrollX_ to 0.
    if (Wrapping()) return 0;
    int width = 0;
    for (const RichLine& line : Lines()) width = std::max(width, line.width);
    return width + 1;
}

std::size_t RichEdit::Snap(std::size_t offset) const { return SnapOffset(Text(), offset); }
std::size_t RichEdit::NextChar(std::size_t offset) const { return NextCharOffset(Text(), offset); }
std::size_t RichEdit::PrevChar(std::size_t offset) const { return PrevCharOffset(Text(), offset); }

void RichEdit::UpdateFormatRect() {
    if (!customRect_) formatRect_ = ClientRect(window_);
    // Wrapping depends on FormatWidth, so the layout must be rebuilt after the rectangle changes.
    linesValid_ = false;
}

// ---- Selection, changes and notifications ----------------------------------------

void RichEdit::Select(std::size_t anchor, std::size_t caret) {
    // The old values decide below whether EN_SELCHANGE is due.
    const std::size_t oldStart = SelStart(), oldEnd = SelEnd(), oldCaret = caret_;
    // Snap moves both ends onto character boundaries before anything uses them.
    anchor_ = Snap(anchor);
    caret_ = Snap(caret);
    // A format chosen for typing holds only while the caret stays put.
    if (anchor_ != caret_ || caret_ != oldCaret) insertFormatSet_ = false;
    ScrollCaret();
    Redraw();
    // Notifies only when the covered range changes. Swapping the anchor and caret, or a caret that
    // stays put, sends nothing.
    if ((eventMask_ & ENM_SELCHANGE) && (oldStart != SelStart() || oldEnd != SelEnd())) {
        SELCHANGE change;
        change.chrg = {LONG(SelStart()), LONG(SelEnd())};
        change.seltyp = SelStart() == SelEnd() ? SEL_EMPTY : SEL_TEXT;
        NotifyParent(window_, change.nmhdr, EN_SELCHANGE);
    }
}

// The caret's line comes into view, and its place on a line that does not
// wrap, a quarter of the width beyond the edge it crossed.
void RichEdit::ScrollCaret() {
    // Vertically scrolls the least amount that shows the line: a line above the view goes to its
    // top, a line below it to its bottom.
    const RichLine& line = Lines()[LineOf(caret_)];
    int y = scrollY_;
    if (line.top < y) y = line.top;
    else if (line.top + line.height > y + FormatHeight()) y = line.top + line.height - FormatHeight();
    int x = scrollX_;
    if (!Wrapping()) {
        // Example: left 0, right 400, caret at 450. Then x grows by 450 - 400 + 1 + 100 = 151, and
        // the caret lands at 299.
        const int at = PosFromChar(caret_).x, width = FormatWidth();
        if (at < formatRect_.left) x -= formatRect_.left - at + width / 4;
        else if (at >= formatRect_.right) x += at - formatRect_.right + 1 + width / 4;
    }
    ScrollTo(x, y);
}

void RichEdit::ScrollTo(int x, int y) {
    scrollX_ = x, scrollY_ = y;
    // Clamping runs before the caret is placed, so the caret follows the scroll that actually
    // applies.
    ClampScroll();
    PlaceCaret();
    Redraw();
}

void RichEdit::ClampScroll() {
    // Each scroll ranges from 0 to the content's overflow; content shorter than the rectangle pins
    // it at 0.
    scrollY_ = std::clamp(scrollY_, 0, std::max(0, ContentHeight() - FormatHeight()));
    scrollX_ = std::clamp(scrollX_, 0, std::max(0, ContentWidth() - FormatWidth()));
}

void RichEdit::UpdateScrollBars() {
    if (updatingBars_) return;
    updatingBars_ = true;
    // A bar that comes or goes changes the room of the text and of the
    // other bar: a second pass settles both.
    for (int pass = 0; pass < 2; ++pass) {
        ClampScroll();
        if (verticalBar_) vertical_.Keep(window_, ContentHeight(), FormatHeight(), scrollY_);
        if (horizontalBar_) horizontal_.Keep(window_, ContentWidth(), FormatWidth(), scrollX_);
    }
    updatingBars_ = false;
}

// A request of the window's own bar: by the top line's height, or a few
// pixels sideways.
void RichEdit::Scroll(int bar, WPARAM request) {
    if (bar == SB_VERT) {
        // A line step is the height of the line at the top of the view, at least one pixel.
        const int line = std::max(1, Lines()[LineAt(scrollY_)].height);
        ScrollTo(scrollX_, vertical_.Requested(window_, request, line, scrollY_));
    } else {
        // A sideways step is 8 pixels.
        ScrollTo(horizontal_.Requested(window_, request, 8, scrollX_), scrollY_);
    }
}

void RichEdit::PlaceCaret() {
    // Only a focused control positions the system caret.
    if (!focused_) return;
    const POINT p = PosFromChar(caret_);
    SetCaretPos(p.x, p.y);
}

// Every content change passes through here. It drops the layout, marks the text modified and
// repaints, which relays out through UpdateScrollBars. It then sends EN_CHANGE and
// EN_REQUESTRESIZE only if the event mask asks for them.
void RichEdit::Changed() {
    linesValid_ = false;
    modified_ = true;
    Redraw();
    if (eventMask_ & ENM_CHANGE) NotifyCommand(window_, EN_CHANGE);
    if (eventMask_ & ENM_REQUESTRESIZE) RequestResize();
}

// The rectangle the content needs: the formatting rectangle's width when
// the lines wrap, the widest line's otherwise, and the lines' height.
void RichEdit::RequestResize() {
    const auto& lines = Lines();
    int width = 0;
    // Counts no caret pixel, unlike ContentWidth. When the text wraps, the rectangle's width is
    // used instead.
    for (const RichLine& line : lines) width = std::max(width, line.width);
    REQRESIZE request;
    const int height = lines.back().top + lines.back().height;
    request.rc = Rect(formatRect_.left, formatRect_.top, formatRect_.left + (Wrapping() ? FormatWidth() : width),
                      formatRect_.top + height);
    NotifyParent(window_, request.nmhdr, EN_REQUESTRESIZE);
}

RichCharFormat InsertFormatAt(const RichText& doc, std::size_t offset) {
    // Inserted text takes the format of the byte before the offset, so typing after a bold word
    // stays bold. At offset 0 it takes the first byte's format.
    return doc.FormatAt(offset > 0 ? offset - 1 : 0);
}

bool RichEdit::Replace(const AnsiString& text, bool undoable) {
    const std::size_t start = SelStart(), end = SelEnd();
    // The kept bytes plus the inserted bytes may not exceed limit_, and the cut falls on a
    // character start. For example, with a limit of 10, 8 bytes of text and 2 selected, kept is 6
    // and room is 4, so "abcdef" becomes "abcd".
    const std::size_t kept = Text().size() - (end - start);
    const std::size_t room = limit_ > kept ? limit_ - kept : 0;
    const AnsiString fitting = text.substr(0, AnsiCharStart(text, std::min(room, text.size())));
    // With nothing to insert and nothing to delete, no snapshot is taken, no notice is sent and
    // the result is false.
    if (fitting.empty() && start == end) return false;
    if (undoable) {
        undoDoc_ = doc_;
        undoAnchor_ = anchor_;
        undoCaret_ = caret_;
        canUndo_ = true;
    }
    // Uses the chosen insert format if one is set, else the neighbouring format, else the default
    // for an empty document. Replacing a selection passes start + 1, so the first selected byte's
    // format is used: a selection of [4,9) reads FormatAt(4).
    const RichCharFormat format = insertFormatSet_ ? insertFormat_ : doc_.Size() ? InsertFormatAt(doc_, start == end ? start : start + 1) : doc_.DefaultFormat();
    doc_.Replace(start, end, fitting, format);
    insertFormatSet_ = false;
    Changed();
    // Select comes after Changed, so scrolling uses the new layout; the caret lands after the
    // inserted text.
    Select(start + fitting.size(), start + fitting.size());
    return true;
}

void RichEdit::Load(RichText doc, bool selectionOnly) {
    if (!selectionOnly) {
        // A full load adopts the control's default format, resets the selection and scroll, and
        // drops undo. modified_ is cleared after Changed has set it, so loading does not count as
        // an edit.
        doc.SetDefaultFormat(doc_.DefaultFormat());
        doc_ = std::move(doc);
        anchor_ = caret_ = 0;
        canUndo_ = false;
        scrollX_ = scrollY_ = 0;
        Changed();
        modified_ = false;
        return;
    }
    const std::size_t start = SelStart();
    RichText merged = doc_;
    // Deletes the selection, then inserts the loaded text one byte at a time with each byte's own
    // format, which keeps its runs.
    merged.Replace(start, SelEnd(), "", doc_.DefaultFormat());
    for (std::size_t i = 0; i < doc.Size(); ++i) merged.Replace(start + i, start + i, doc.Text().substr(i, 1), doc.FormatAt(i));
    doc_ = std::move(merged);
    // Sets the selection directly, so neither EN_SELCHANGE nor caret scrolling follows.
    anchor_ = caret_ = start + doc.Size();
    Changed();
}

void RichEdit::TypeByte(char byte) {
    // A lead byte, or a character already begun, goes into pending_. Only the whole character is
    // inserted, and a read-only control drops it once it is gathered.
    if (!pending_.empty() || IsDBCSLeadByte(Byte(byte))) {
        if (!GatherTypedByte(pending_, byte)) return;
        const AnsiString whole = std::move(pending_);
        pending_.clear();
        if (!ReadOnly()) Replace(whole, true);
        return;
    }
    // Control bytes other than tab and Enter are ignored here; backspace (0x08), for one, is not
    // handled by this method.
    if (Byte(byte) < 0x20 && byte != '\t' && byte != '\r') return;
    if (ReadOnly() || (byte == '\r' && !Multiline())) return;
    // Enter inserts the paragraph break "\r\n", which layout treats as a hard line end.
    Replace(byte == '\r' ? AnsiString("\r\n") : AnsiString(1, byte), true);
}

void RichEdit::Copy() {
    // Only plain text reaches the clipboard; formats are not copied.
    if (SelStart() != SelEnd()) CopyTextToClipboard(window_, Text().substr(SelStart(), SelEnd() - SelStart()));
}

void RichEdit::Paste() {
    if (!ReadOnly()) Replace(PasteTextFromClipboard(window_), true);
}

void RichEdit::Clear() {
    if (!ReadOnly() && SelStart() != SelEnd()) Replace(AnsiString(), true);
}

void RichEdit::Undo() {
    if (!canUndo_ || ReadOnly()) return;
    // The current selection becomes the next undo selection, so repeated Undo alternates between
    // the two states.
    std::swap(doc_, undoDoc_);
    const std::size_t anchor = anchor_, caret = caret_;
    anchor_ = std::min(undoAnchor_, Text().size());
    caret_ = std::min(undoCaret_, Text().size());
    undoAnchor_ = anchor;
    undoCaret_ = caret;
    Changed();
}

void RichEdit::KeyDown(WPARAM key) {
    const bool shift = ShiftDown(), control = ControlDown();
    // Taken before the switch, for Home and End.
    const std::size_t index = LineOf(caret_);
    const RichLine line = Lines()[index];
    switch (key) {
    case VK_LEFT:
        // With a selection and no Shift, the arrow collapses the selection to its matching end
        // instead of moving.
        if (!shift && SelStart() != SelEnd()) return MoveCaret(SelStart(), false);
        return MoveCaret(PrevChar(caret_), shift);
    case VK_RIGHT:
        if (!shift && SelStart() != SelEnd()) return MoveCaret(SelEnd(), false);
        return MoveCaret(NextChar(caret_), shift);
    case VK_HOME:
        // Ctrl goes to the document's ends. Otherwise the line's start and end are used, and the
        // end excludes break bytes.
        return MoveCaret(control ? 0 : line.start, shift);
    case VK_END:
        return MoveCaret(control ? Text().size() : line.end, shift);
    case VK_UP:
    case VK_DOWN: {
        if ((key == VK_UP && index == 0) || (key == VK_DOWN && index + 1 == Lines().size())) return;
        POINT p = PosFromChar(caret_);
        // Keeps the caret's x and moves y to the neighbouring line's top. CharFromPos then picks
        // the nearest character, so the column follows pixels, not bytes.
        p.y = formatRect_.top - scrollY_ + Lines()[key == VK_UP ? index - 1 : index + 1].top;
        return MoveCaret(CharFromPos(p), shift);
    }
    case VK_DELETE:
        if (ReadOnly()) return;
        if (SelStart() == SelEnd()) {
            if (caret_ >= Text().size()) return;
            // An empty selection is widened to the next character so Clear deletes it, which also
            // makes the deletion undoable.
            anchor_ = NextChar(caret_);
        }
        return Clear();
    default:
        return;
    }
}

// ---- Streams, formats and rendering -----------------------------------------------

LRESULT RichEdit::StreamIn(WPARAM format, EDITSTREAM* stream) {
    // Without a stream or callback, nothing is read and 0 is returned.
    if (!stream || !stream->pfnCallback) return 0;
    std::string data;
    BYTE buffer[4096];
    // Reads 4096-byte blocks until the callback reports an error or no bytes. Its error stays in
    // dwError for the caller.
    for (;;) {
        LONG done = 0;
        stream->dwError = stream->pfnCallback(stream->dwCookie, buffer, sizeof buffer, &done);
        if (stream->dwError || done <= 0) break;
        data.append(reinterpret_cast<const char*>(buffer), std::size_t(done));
    }
    RichText doc;
    // With SF_RTF, data that IsRtf does not recognise is loaded as plain text.
    if ((format & SF_RTF) && IsRtf(data)) {
        doc = ReadRtf(data, doc_.DefaultFormat());
    } else {
        doc = RichText(doc_.DefaultFormat());
        doc.Append(data, doc_.DefaultFormat());
    }
    const std::size_t size = doc.Size();
    Load(std::move(doc), (format & SFF_SELECTION) != 0);
    // Returns the size of the loaded document, not the number of bytes read.
    return LRESULT(size);
}

LRESULT RichEdit::StreamOut(WPARAM format, EDITSTREAM* stream) {
    if (!stream || !stream->pfnCallback) return 0;
    const bool selection = (format & SFF_SELECTION) != 0;
    const std::size_t start = selection ? SelStart() : 0, end = selection ? SelEnd() : Text().size();
    // SF_RTF writes the range as RTF; otherwise the bytes go out as stored, breaks included.
    std::string data = (format & SF_RTF) ? WriteRtf(doc_, start, end) : Text().substr(start, end - start);
    std::size_t written = 0;
    // Writes pieces of at most 4096 bytes and continues after a short write. An error or a zero
    // count stops early, and the bytes written so far are returned.
    while (written < data.size()) {
        LONG done = 0;
        const LONG count = LONG(std::min<std::size_t>(data.size() - written, 4096));
        stream->dwError = stream->pfnCallback(stream->dwCookie, reinterpret_cast<BYTE*>(data.data() + written), count, &done);
        if (stream->dwError || done <= 0) break;
        written += std::size_t(done);
    }
    return LRESULT(written);
}

// Renders (or only measures) a range inside a rectangle given in twips.
LRESULT RichEdit::FormatRange(bool render, FORMATRANGE* range) {
    if (!range) {
        // A null FORMATRANGE releases the target fonts.
        targetFonts_.reset();
        return 0;
    }
    const HDC dc = range->hdc;
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    // Target fonts are made once, at the device's vertical resolution, and reused for later pages
    // until released.
    if (!targetFonts_) targetFonts_ = std::make_unique<RichFonts>(dpiY);
    const RECT twips = range->rc;
    // Twips become device pixels at 1440 per inch; for example, 1440 twips at 300 dpi give 300
    // pixels.
    const int left = MulDiv(twips.left, dpiX, 1440), top = MulDiv(twips.top, dpiY, 1440);
    const int right = MulDiv(twips.right, dpiX, 1440), bottom = MulDiv(twips.bottom, dpiY, 1440);
    const std::size_t from = std::size_t(std::max<LONG>(0, range->chrg.cpMin));
    // A negative cpMax means the end of the text.
    const std::size_t to = range->chrg.cpMax < 0 ? Text().size() : std::size_t(range->chrg.cpMax);
    // Always wraps to the rectangle's width, whatever the control's style.
    const auto lines = LayoutRichText(dc, doc_, from, to, right - left, true, *targetFonts_);
    std::size_t next = from;
    int used = 0;
    const COLORREF windowText = GetSysColor(COLOR_WINDOWTEXT);
    for (const RichLine& line : lines) {
        // Stops at the first line that would cross the bottom. The first line (top 0) is always
        // taken, so each page advances.
        if (line.top + line.height > bottom - top && line.top > 0) break;
        if (render)  // a page shows no selection
            DrawRichLine(dc, doc_, line, RichLineX(line, left, right - left), top + line.top, *targetFonts_, 0, 0,
                         windowText);
        used = line.top + line.height;
        // Where the following page starts.
        next = std::min(line.next, to);
    }
    // Reports the height used back in twips; for example, 300 pixels at 300 dpi give 1440.
    range->rc.bottom = twips.top + MulDiv(used, 1440, dpiY);
    // The first character not placed; it equals `to` when everything fit.
    return LRESULT(next);
}

LRESULT RichEdit::SetCharFormat(WPARAM scope, const CHARFORMATA* change) {
    if (!change) return 0;
    // SCF_ALL wins when both flags are set.
    if (scope & SCF_ALL) {
        doc_.ChangeFormat(0, doc_.Size(), [&](RichCharFormat& f) { ApplyCharFormat(*change, f); });
    } else if (scope & SCF_SELECTION) {
        // With an empty selection, the change goes to insertFormat_. The first time, that format
        // starts from the neighbouring one, so later calls add up. The document is untouched and
        // no EN_CHANGE is sent.
        if (SelStart() == SelEnd()) {
            if (!insertFormatSet_) insertFormat_ = doc_.Size() ? InsertFormatAt(doc_, caret_) : doc_.DefaultFormat();
            ApplyCharFormat(*change, insertFormat_);
            insertFormatSet_ = true;
            return 1;
        }
        doc_.ChangeFormat(SelStart(), SelEnd(), [&](RichCharFormat& f) { ApplyCharFormat(*change, f); });
    } else {
        // Without either flag, only the default format changes and existing text keeps its
        // formats. For an empty document this means a repaint, with no EN_CHANGE and no change to
        // modified_.
        RichCharFormat format = doc_.DefaultFormat();
        ApplyCharFormat(*change, format);
        doc_.SetDefaultFormat(format);
        if (doc_.Size() == 0) {
            linesValid_ = false;
            Redraw();
            return 1;
        }
    }
    Changed();
    return 1;
}

LRESULT RichEdit::GetCharFormat(WPARAM scope, CHARFORMATA* out) {
    if (!out) return 0;
    // Reports the default unless SCF_SELECTION is given and there is text. A non-empty selection
    // reports its first byte's format only.
    RichCharFormat format = doc_.DefaultFormat();
    if (scope & SCF_SELECTION) {
        if (insertFormatSet_)
            format = insertFormat_;
        else if (doc_.Size())
            format = SelStart() == SelEnd() ? InsertFormatAt(doc_, caret_) : doc_.FormatAt(SelStart());
    }
    ToCharFormat(format, *out);
    return LRESULT(out->dwMask);
}

// ---- Painting and messages ----------------------------------------------------

void RichEdit::Paint(HDC dc) {
    const RECT client = ClientRect(window_);
    // The system background asks the parent through WM_CTLCOLOREDIT. A chosen colour, or a parent
    // that gives no brush, is painted with a temporary solid brush of background_.
    const HBRUSH brush = background_ == kSystemBackground ? ControlBrush(window_, dc, WM_CTLCOLOREDIT) : 0;
    if (brush) {
        FillRect(dc, &client, brush);
    } else {
        const HBRUSH solid = CreateSolidBrush(background_);
        FillRect(dc, &client, solid);
        DeleteObject(solid);
    }
    const int saved = SaveDC(dc);
    // Drawing is clipped to the formatting rectangle; RestoreDC undoes the clip.
    IntersectClipRect(dc, formatRect_.left, formatRect_.top, formatRect_.right, formatRect_.bottom);
    // The selection shows while focused, or with ES_NOHIDESEL unless EM_HIDESELECTION hid it.
    const bool showSelection = focused_ || (!hideSelection_ && (Style(window_) & ES_NOHIDESEL));
    // Runs with automatic colour draw grey in a disabled control.
    const COLORREF windowText = Enabled(window_) ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
    for (const RichLine& line : Lines()) {
        const int y = formatRect_.top + line.top - scrollY_;
        // Lines are ordered by top, so drawing stops at the first line below and skips those
        // above.
        if (y >= formatRect_.bottom) break;
        if (y + line.height <= formatRect_.top) continue;
        DrawRichLine(dc, doc_, line, LineLeft(line), y, *fonts_,
                     showSelection ? SelStart() : 0, showSelection ? SelEnd() : 0, windowText);
    }
    RestoreDC(dc, saved);
}

LRESULT RichEdit::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages the shared handler takes never reach the switch below.
    if (LRESULT result; HandleEditingMessage(*this, message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // Remembers which bars the window was created with; only those come and go with overflow.
        verticalBar_ = cs && (cs->style & WS_VSCROLL);
        horizontalBar_ = cs && (cs->style & WS_HSCROLL);
        doc_ = RichText(FormatOfFont(font_.ForDrawing()));
        // The window's creation text is added as plain text in the default format, without looking
        // for RTF.
        if (cs && cs->lpszName && *cs->lpszName) doc_.Append(cs->lpszName, doc_.DefaultFormat());
        UpdateFormatRect();
        UpdateScrollBars();
        return 0;
    }
    case WM_SIZE:
        UpdateFormatRect();
        Redraw();
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        Scroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, wParam);
        return 0;
    case WM_MOUSEWHEEL: {
        // Three lines a notch, as the system sets it.
        const int steps = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        // A positive delta scrolls up. One 120-unit notch over a 16-pixel top line moves 48
        // pixels, and a delta under 120 moves nothing.
        ScrollTo(scrollX_, scrollY_ - steps * 3 * std::max(1, Lines()[LineAt(scrollY_)].height));
        return 0;
    }
    case WM_SETFONT: {
        // Every character takes the control font's format, so colours, sizes and faces set earlier
        // are lost. Changed is not called, so no EN_CHANGE is sent and modified_ stays.
        const RichCharFormat format = FormatOfFont(font_.ForDrawing());
        doc_.SetDefaultFormat(format);
        doc_.ChangeFormat(0, doc_.Size(), [&](RichCharFormat& f) { f = format; });
        linesValid_ = false;
        UpdateScrollBars();
        return 0;
    }
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        // A null text loads an empty document.
        const std::string_view data = text ? text : "";
        RichText doc(doc_.DefaultFormat());
        // RTF is recognised by its content, with no flag needed.
        if (IsRtf(data))
            doc = ReadRtf(data, doc_.DefaultFormat());
        else
            doc.Append(AnsiString(data), doc_.DefaultFormat());
        Load(std::move(doc), false);
        return TRUE;
    }
    case WM_GETDLGCODE:
        // A multiline control asks for all keys, so Enter reaches it.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | (Multiline() ? DLGC_WANTALLKEYS : 0);
    case WM_KEYDOWN:
        KeyDown(wParam);
        return 0;
    case EM_EXGETSEL:
        if (auto* range = reinterpret_cast<CHARRANGE*>(lParam)) *range = {LONG(SelStart()), LONG(SelEnd())};
        return 0;
    case EM_EXSETSEL:
        // A negative cpMin becomes 0 and a negative cpMax selects to the end. The reply is the
        // selection's end after snapping.
        if (const auto* range = reinterpret_cast<const CHARRANGE*>(lParam))
            Select(std::size_t(std::max<LONG>(0, range->cpMin)),
                   range->cpMax < 0 ? Text().size() : std::size_t(range->cpMax));
        return LRESULT(SelEnd());
    case EM_REPLACESEL:
        // A nonzero wParam makes the replacement undoable.
        Replace(lParam ? reinterpret_cast<const char*>(lParam) : "", wParam != 0);
        return 0;
    case EM_GETSELTEXT: {
        const AnsiString selected = Text().substr(SelStart(), SelEnd() - SelStart());
        // Copies the terminator too; the reply counts bytes without it.
        if (char* out = reinterpret_cast<char*>(lParam)) std::memcpy(out, selected.c_str(), selected.size() + 1);
        return LRESULT(selected.size());
    }
    case EM_LIMITTEXT:
    case EM_EXLIMITTEXT:
        // EM_LIMITTEXT reads wParam and EM_EXLIMITTEXT reads lParam; both zero restores noLimit.
        // The limit applies to later insertions and leaves the current text whole.
        limit_ = lParam || wParam ? std::size_t(message == EM_LIMITTEXT ? wParam : std::uintptr_t(lParam)) : noLimit;
        return 0;
    case EM_HIDESELECTION:
        hideSelection_ = wParam != 0;
        Redraw();
        return 0;
    case EM_SETBKGNDCOLOR: {
        const COLORREF old = background_;
        // A nonzero wParam returns to the system background. The reply is the previous colour,
        // with the system background reported as COLOR_WINDOW.
        background_ = wParam ? kSystemBackground : COLORREF(lParam);
        Redraw();
        return LRESULT(old == kSystemBackground ? GetSysColor(COLOR_WINDOW) : old);
    }
    case EM_SETEVENTMASK: {
        const DWORD old = eventMask_;
        // The mask decides which of EN_CHANGE, EN_SELCHANGE and EN_REQUESTRESIZE are sent.
        eventMask_ = DWORD(lParam);
        return LRESULT(old);
    }
    case EM_GETEVENTMASK:
        return LRESULT(eventMask_);
    case EM_REQUESTRESIZE:
        RequestResize();
        return 0;
    case EM_SETCHARFORMAT:
        return SetCharFormat(wParam, reinterpret_cast<const CHARFORMATA*>(lParam));
    case EM_GETCHARFORMAT:
        return GetCharFormat(wParam, reinterpret_cast<CHARFORMATA*>(lParam));
    case EM_SETPARAFORMAT: {
        const auto* para = reinterpret_cast<const PARAFORMAT*>(lParam);
        // Only alignment is kept; without PFM_ALIGNMENT nothing changes and 0 is returned. Unknown
        // alignment values become left.
        if (!para || !(para->dwMask & PFM_ALIGNMENT)) return 0;
        const RichAlignment alignment = para->wAlignment == PFA_RIGHT    ? RichAlignment::Right
                                        : para->wAlignment == PFA_CENTER ? RichAlignment::Center
                                                                         : RichAlignment::Left;
        // Covers each paragraph the selection touches, including the one holding its end.
        for (std::size_t p = doc_.ParagraphOf(SelStart()); p <= doc_.ParagraphOf(SelEnd()); ++p) doc_.SetAlignment(p, alignment);
        Changed();
        return 1;
    }
    case EM_GETPARAFORMAT: {
        auto* para = reinterpret_cast<PARAFORMAT*>(lParam);
        if (!para) return 0;
        // Reports only the first selected paragraph's alignment.
        const RichAlignment alignment = doc_.Alignment(doc_.ParagraphOf(SelStart()));
        para->dwMask = PFM_ALIGNMENT;
        para->wAlignment = alignment == RichAlignment::Right ? PFA_RIGHT : alignment == RichAlignment::Center ? PFA_CENTER : PFA_LEFT;
        return LRESULT(para->dwMask);
    }
    case EM_STREAMIN:
        return StreamIn(wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_STREAMOUT:
        return StreamOut(wParam, reinterpret_cast<EDITSTREAM*>(lParam));
    case EM_FORMATRANGE:
        return FormatRange(wParam != 0, reinterpret_cast<FORMATRANGE*>(lParam));
    case EM_POSFROMCHAR: {
        // The rich edit's form: a point record in wParam, the index in lParam.
        const std::size_t index = std::size_t(lParam);
        // An index past the text gives -1, and an index inside a double-byte character is snapped
        // first.
        if (index > Text().size()) return -1;
        const POINT p = PosFromChar(Snap(index));
        if (auto* out = reinterpret_cast<POINTL*>(wParam)) {
            *out = {p.x, p.y};
            return 0;
        }
        // Without a point record, the coordinates are packed into the low and high words, cut to
        // 16 bits each.
        return MAKELONG(WORD(p.x), WORD(p.y));
    }
    case EM_CHARFROMPOS: {
        const auto* point = reinterpret_cast<const POINTL*>(lParam);
        return point ? LRESULT(CharFromPos({point->x, point->y})) : 0;
    }
    case EM_GETLINECOUNT:
        return LRESULT(Lines().size());
    case EM_LINEFROMCHAR:
    case EM_EXLINEFROMCHAR:
        // Lines here are display lines, wraps included. EM_EXLINEFROMCHAR takes the index in
        // lParam and EM_LINEFROMCHAR in wParam.
        return LRESULT(LineOf(message == EM_EXLINEFROMCHAR ? std::size_t(lParam) : std::size_t(wParam)));
    case EM_LINEINDEX: {
        // A negative wParam means the caret's line; a line past the last gives -1.
        const std::size_t line = std::intptr_t(wParam) < 0 ? LineOf(caret_) : wParam;
        return line < Lines().size() ? LRESULT(Lines()[line].start) : -1;
    }
    case EM_LINELENGTH: {
        // The index is clamped to the text. The reply is the length of its display line without
        // break bytes.
        const RichLine& line = Lines()[LineOf(std::min<std::size_t>(wParam, Text().size()))];
        return LRESULT(line.end - line.start);
    }
    case EM_SCROLLCARET:
        ScrollCaret();
        return 0;
    default:
        break;
    }
    return DefWindowProc(window_, message, wParam, lParam);
}

}  // namespace

void RegisterRichEditClass() {
    // Registers the class with double clicks and the I-beam cursor; ControlProcedure routes its
    // messages to a RichEdit.
    RegisterControlClass(RICHEDIT_CLASS, &ControlProcedure<RichEdit>, CS_DBLCLKS, 0, IDC_IBEAM);
}

}  // namespace ctl
