// The "Edit" class: typing (keys and committed Chinese text), selection,
// the byte limit, clipboard, undo, password edits and the EM_ messages
// that measure and place text.
#include "tests/platform/win/ctl_fixture.h"
#include "platform/rtl/codepage.h"
#include "platform/win/userinput.h"
#include "tests/platform/win/window_fixture.h"
#include "tests/support/temp_dir.h"

class EditTest : public StdControlTest {
protected:
    void SetUp() override {
        StdControlTest::SetUp();
        // The fixture holds a single-line, auto-scrolling 200x20 edit. Its notifications are
        // cleared after the focus messages are dispatched, so tests see only the codes their own
        // actions cause.
        edit = Control("Edit", "", ES_AUTOHSCROLL, 10, 10, 200, 20);
        SetFocus(edit);
        DispatchQueuedMessages();
        notifications.clear();
    }
    // EM_GETSEL fills the byte offsets of the selection's start and end; the fixture's edit is
    // used when no window is passed.
    std::pair<DWORD, DWORD> Selection(HWND window = 0) const {
        DWORD start = 0, end = 0;
        SendMessage(window ? window : edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
        return {start, end};
    }
    HWND edit = 0;
};

// Trace: "ab" is two single-byte characters and 中文 two double-byte ones; each of the four
// characters gives one EN_UPDATE/EN_CHANGE pair, 8 codes in all, and the caret ends at byte
// 2+2*2=6.
TEST_F(EditTest, TypedAndCommittedTextArrivesWithOneChangePerCharacter) {
    SimulateTyping("ab");
    SimulateCommit("中文");
    DispatchQueuedMessages();
    EXPECT_EQ(Text(edit), AnsiString("ab中文"));
    EXPECT_EQ(CodesFrom(edit), (std::vector<UINT>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE,
                                                  EN_UPDATE, EN_CHANGE}));
    EXPECT_EQ(Selection(), std::make_pair(DWORD(6), DWORD(6)));
    // Backspace removes both bytes of 文.
    Key(VK_BACK, "\b");
    EXPECT_EQ(Text(edit), AnsiString("ab中"));
    // A four-byte character is one character too.
    SimulateCommit(Utf8ToAnsi(Utf8(u8"\U00020000")));
    DispatchQueuedMessages();
    // "ab中" is 4 bytes and the new character another 4, making 8.
    EXPECT_EQ(Text(edit).size(), 8u);
    Key(VK_LEFT);
    // Left steps over all four bytes of that character, from 8 to 4.
    EXPECT_EQ(Selection().first, 4u);
}

// Trace over "ab中文cd" (8 bytes): End puts the caret at 8, and three Shift+Left presses pass d (7),
// c (6) and the two bytes of 文 (4), giving 4..8; typing x replaces that range, leaving 5 bytes.
TEST_F(EditTest, ShiftArrowsSelectWholeCharactersAndTypingReplaces) {
    SetWindowText(edit, "ab中文cd");
    Key(VK_END);
    SimulateKey(VK_SHIFT, true);
    Key(VK_LEFT);
    Key(VK_LEFT);
    Key(VK_LEFT);
    SimulateKey(VK_SHIFT, false);
    DispatchQueuedMessages();
    EXPECT_EQ(Selection(), std::make_pair(DWORD(4), DWORD(8)));
    SimulateTyping("x");
    DispatchQueuedMessages();
    EXPECT_EQ(Text(edit), AnsiString("ab中x"));
    // Offsets inside a character move to its start.
    SendMessage(edit, EM_SETSEL, 3, 5);
    // Offset 3 is the second byte of 中 (bytes 2 and 3), so the start moves back to 2.
    EXPECT_EQ(Selection(), std::make_pair(DWORD(2), DWORD(5)));
    SendMessage(edit, EM_SETSEL, 0, -1);
    // -1 as the end selects to the end of the 5-byte text.
    EXPECT_EQ(Selection(), std::make_pair(DWORD(0), DWORD(5)));
}

// Trace under a 5-byte limit: "ab" takes 2 bytes and 中 brings it to 4; 文 would make 6, so it is
// dropped whole, not halved.
TEST_F(EditTest, TheByteLimitNeverCutsACharacter) {
    SendMessage(edit, EM_LIMITTEXT, 5, 0);
    SimulateTyping("ab");
    SimulateCommit("中文");
    DispatchQueuedMessages();
    EXPECT_EQ(Text(edit), AnsiString("ab中"));
    SendMessage(edit, EM_SETSEL, 0, -1);
    // "x文字" replaces everything and is exactly 5 bytes, so it fits.
    SendMessage(edit, EM_REPLACESEL, TRUE, LPARAM("x文字"));
    EXPECT_EQ(Text(edit), AnsiString("x文字"));
    // "y" would make 6 bytes, so it is refused, and the edit's last notification is EN_MAXTEXT.
    SendMessage(edit, EM_REPLACESEL, TRUE, LPARAM("y"));
    EXPECT_EQ(Text(edit), AnsiString("x文字"));
    EXPECT_EQ(CodesFrom(edit).back(), EN_MAXTEXT);
}

TEST_F(EditTest, ClipboardRoundTripAndUndo) {
    SetWindowText(edit, "复制 me");
    // 复制 takes bytes 0 to 3, so 0..4 copies just those two characters.
    SendMessage(edit, EM_SETSEL, 0, 4);
    ControlKey('C', "\x03");
    EXPECT_EQ(PasteTextFromClipboard(0), AnsiString("复制"));
    Key(VK_END);
    ControlKey('V', "\x16");
    EXPECT_EQ(Text(edit), AnsiString("复制 me复制"));
    EXPECT_TRUE(SendMessage(edit, EM_CANUNDO, 0, 0));
    ControlKey('Z', "\x1A");
    EXPECT_EQ(Text(edit), AnsiString("复制 me"));
    // After the undo the text is 7 bytes, and 4..7 covers " me".
    SendMessage(edit, EM_SETSEL, 4, 7);
    SendMessage(edit, WM_CUT, 0, 0);
    EXPECT_EQ(Text(edit), AnsiString("复制"));
    EXPECT_EQ(PasteTextFromClipboard(0), AnsiString(" me"));
    // Unicode text put by another program pastes as ANSI.
    OpenClipboard(0);
    EmptyClipboard();
    const std::u16string wide = u"\u6587";
    // The block holds two 16-bit units, the character and room for a terminator.
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * 2);
    std::copy(wide.begin(), wide.end(), static_cast<char16_t*>(GlobalLock(block)));
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
    SendMessage(edit, WM_PASTE, 0, 0);
    // The CF_UNICODETEXT character arrives converted to ANSI, after 复制 where the cut left the
    // caret.
    EXPECT_EQ(Text(edit), AnsiString("复制文"));
}

// 時 (95 72) and 乊 (81 59) end in the codes of "r" and "Y".
TEST_F(EditTest, CaseStylesFoldLettersButNeverTheBytesOfAChineseCharacter) {
    // Each style gets its own edit. Pasting checks the clipboard path and typing checks the key
    // path, and both must fold letters.
    for (const DWORD style : {DWORD(ES_UPPERCASE), DWORD(ES_LOWERCASE)}) {
        const HWND cased = Control("Edit", "", ES_AUTOHSCROLL | style, 10, 40, 200, 20);
        CopyTextToClipboard(0, "aB時乊");
        SendMessage(cased, WM_PASTE, 0, 0);
        SetFocus(cased);
        SimulateTyping("c");
        DispatchQueuedMessages();
        EXPECT_EQ(Text(cased), AnsiString(style == ES_UPPERCASE ? "AB時乊C" : "ab時乊c"));
    }
}

TEST_F(EditTest, PasswordEditsHideTextKeepItFromTheClipboardAndTurnTheInputMethodOff) {
    const HWND password = Control("Edit", "secret", ES_PASSWORD, 10, 40, 200, 20, 101);
    // A password edit reports '*' as its character and disallows the input method.
    EXPECT_EQ(SendMessage(password, EM_GETPASSWORDCHAR, 0, 0), '*');
    EXPECT_FALSE(InputMethodAllowed(password));
    CopyTextToClipboard(0, "before");
    SendMessage(password, EM_SETSEL, 0, -1);
    SendMessage(password, WM_COPY, 0, 0);
    // WM_COPY leaves the clipboard's earlier text in place.
    EXPECT_EQ(PasteTextFromClipboard(0), AnsiString("before"));
    // Punctuation comes from keys, not the input method, so it reaches a
    // password too, shifted or not.
    SetWindowText(password, "");
    SetFocus(password);
    SimulateTyping("p'!\"@2");
    DispatchQueuedMessages();
    EXPECT_EQ(Text(password), AnsiString("p'!\"@2"));
    // A key that types a character no virtual key names (one the keyboard
    // maps for a moment: Chinese, beyond the BMP too) types it as any key.
    SetWindowText(password, "");
    for (const char8_t* typed : {u8"王", u8"\U00020000", u8"x"}) {
        // Virtual key 0 with text given stands for a key naming no virtual key; the text goes in
        // as ANSI.
        SimulateKey(0, true, Utf8ToAnsi(Utf8(typed)));
        SimulateKey(0, false, Utf8ToAnsi(Utf8(typed)));
    }
    DispatchQueuedMessages();
    EXPECT_EQ(Text(password), Utf8ToAnsi(Utf8(u8"王\U00020000x")));
    // Clearing the password character removes ES_PASSWORD and allows the input method again.
    SendMessage(password, EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_TRUE(InputMethodAllowed(password));
    EXPECT_FALSE(GetWindowLongPtr(password, GWL_STYLE) & ES_PASSWORD);
}

TEST_F(EditTest, ReadOnlyAndNumberEditsRefuseTyping) {
    SendMessage(edit, EM_SETREADONLY, TRUE, 0);
    SimulateTyping("a");
    DispatchQueuedMessages();
    EXPECT_EQ(Text(edit), AnsiString());
    SendMessage(edit, EM_SETREADONLY, FALSE, 0);
    // ES_NUMBER is added to the style after creation, and it still filters typing: "1a2" yields
    // "12".
    SetWindowLongPtr(edit, GWL_STYLE, GetWindowLongPtr(edit, GWL_STYLE) | ES_NUMBER);
    SimulateTyping("1a2");
    DispatchQueuedMessages();
    EXPECT_EQ(Text(edit), AnsiString("12"));
}

TEST_F(EditTest, MultiLineMessagesCountLinesInBytes) {
    const HWND memo = Control("Edit", "第一行\r\nsecond\r\n", ES_MULTILINE, 10, 40, 200, 100, 101);
    EXPECT_EQ(SendMessage(memo, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(memo, EM_LINEINDEX, 1, 0), 8);
    EXPECT_EQ(SendMessage(memo, EM_LINELENGTH, 8, 0), 6);
    EXPECT_EQ(SendMessage(memo, EM_LINEFROMCHAR, 9, 0), 1);
    EXPECT_EQ(SendMessage(memo, EM_LINEINDEX, 3, 0), -1);
    const LRESULT pos = SendMessage(memo, EM_POSFROMCHAR, 10, 0);
    const LRESULT back = SendMessage(memo, EM_CHARFROMPOS, 0, LPARAM(pos));
    EXPECT_EQ(LOWORD(back), 10);
    EXPECT_EQ(HIWORD(back), 1);
    EXPECT_GT(GET_Y_LPARAM(pos), 0);
    SetFocus(memo);
    // 14 is 8+6, the end of "second"; Enter inserts \r\n there, before the existing one.
    SendMessage(memo, EM_SETSEL, 14, 14);
    Key(VK_RETURN, "\r");
    EXPECT_EQ(Text(memo), AnsiString("第一行\r\nsecond\r\n\r\n"));
}

TEST_F(EditTest, AMultiLineEditsOwnVerticalBarFollowsAndMovesItsLines) {
    AnsiString text;
    // 50 "line\r\n" rows leave an empty 51st line, so the range's nMax is 50.
    for (int i = 0; i < 50; ++i) text += "line\r\n";
    const HWND memo = Control("Edit", text.c_str(), ES_MULTILINE | WS_VSCROLL, 10, 40, 200, 100, 102);
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(memo, SB_VERT, &info));
    EXPECT_EQ(info.nMax, 50);
    EXPECT_GT(info.nPage, 1u);
    EXPECT_EQ(info.nPos, 0);
    SendMessage(memo, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10), 0);
    EXPECT_EQ(SendMessage(memo, EM_GETFIRSTVISIBLELINE, 0, 0), 10);
    EXPECT_EQ(GetScrollPos(memo, SB_VERT), 10);
    SendMessage(memo, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(SendMessage(memo, EM_GETFIRSTVISIBLELINE, 0, 0), 9);
    SendMessage(memo, WM_VSCROLL, SB_BOTTOM, 0);
    // SB_BOTTOM leaves the last page in view; for example, an nPage of 6 puts the first visible
    // line at 51-6=45.
    EXPECT_EQ(SendMessage(memo, EM_GETFIRSTVISIBLELINE, 0, 0), LRESULT(51 - info.nPage));
    SetWindowText(memo, "short");
    // WS_VSCROLL stays in the style after the text shrinks.
    EXPECT_TRUE(GetWindowLong(memo, GWL_STYLE) & WS_VSCROLL) << "kept, disabled, with nothing to scroll";
}

TEST_F(EditTest, FormattingRectangleAndMargins) {
    // Margins of 5 and 7 narrow the formatting rectangle of the 200-pixel-wide edit to 5..193.
    SendMessage(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(5, 7));
    EXPECT_EQ(SendMessage(edit, EM_GETMARGINS, 0, 0), MAKELONG(5, 7));
    RECT r;
    SendMessage(edit, EM_GETRECT, 0, LPARAM(&r));
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.right, 200 - 7);
    RECT wanted{2, 3, 150, 18};
    // EM_SETRECTNP replaces the margins' rectangle, and the first character is then drawn at its
    // left, x 2.
    SendMessage(edit, EM_SETRECTNP, 0, LPARAM(&wanted));
    SendMessage(edit, EM_GETRECT, 0, LPARAM(&r));
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.right, 150);
    SetWindowText(edit, "x");
    EXPECT_EQ(GET_X_LPARAM(SendMessage(edit, EM_POSFROMCHAR, 0, 0)), 2);
}

TEST_F(EditTest, MultiLineEditsWithoutAutoScrollWrapAtTheFormattingRectangle) {
    // Widths in half-width characters of the edit's font, the GUI font (a
    // Chinese character takes two).
    const HDC dc = GetDC(edit);
    // Widths are counted in 'a' widths of the GUI font; a Chinese character takes two.
    const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE one{};
    GetTextExtentPoint32(dc, "a", 1, &one);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    struct Case {
        const char* text;
        int width;
        std::vector<int> starts;
    };
    const Case cases[] = {
        {"hello world again", 10, {0, 6, 12}},
        {"abcdefghijklmn", 10, {0, 10}},
        {"中文中文中文", 9, {0, 8}},
        {"ab中文字", 5, {0, 4}},
        {"abc\r\nhello world", 8, {0, 5, 11}},
        {"a  b", 1, {0, 3}},
    };
    const HWND memo = Control("Edit", "", ES_MULTILINE, 10, 40, 300, 100, 101);
    for (const Case& c : cases) {
        // The text is traced in UTF-8 so that a failure shows it readably.
        SCOPED_TRACE(AnsiToUtf8(c.text));
        RECT format{0, 0, c.width * one.cx, 100};
        SendMessage(memo, EM_SETRECTNP, 0, LPARAM(&format));
        SetWindowText(memo, c.text);
        ASSERT_EQ(SendMessage(memo, EM_GETLINECOUNT, 0, 0), LRESULT(c.starts.size()));
        for (std::size_t line = 0; line < c.starts.size(); ++line) {
            EXPECT_EQ(SendMessage(memo, EM_LINEINDEX, line, 0), c.starts[line]) << line;
            EXPECT_EQ(SendMessage(memo, EM_LINEFROMCHAR, WPARAM(c.starts[line]), 0), LRESULT(line)) << line;
        }
    }
    // With ES_AUTOHSCROLL the line scrolls instead.
    SetWindowLongPtr(memo, GWL_STYLE, GetWindowLongPtr(memo, GWL_STYLE) | ES_AUTOHSCROLL);
    // The last case's "a  b" now sits on one line.
    EXPECT_EQ(SendMessage(memo, EM_GETLINECOUNT, 0, 0), 1);

    // End stays on a wrapped line; Down moves to the next one.
    SetWindowLongPtr(memo, GWL_STYLE, GetWindowLongPtr(memo, GWL_STYLE) & ~ES_AUTOHSCROLL);
    RECT format{0, 0, 10 * one.cx, 100};
    SendMessage(memo, EM_SETRECTNP, 0, LPARAM(&format));
    SetWindowText(memo, "hello world again");
    SetFocus(memo);
    SendMessage(memo, EM_SETSEL, 0, 0);
    Key(VK_END);
    EXPECT_EQ(Selection(memo), std::make_pair(DWORD(5), DWORD(5)));
    Key(VK_DOWN);
    // WPARAM(-1) asks for the caret's line.
    EXPECT_EQ(SendMessage(memo, EM_LINEFROMCHAR, WPARAM(-1), 0), 1);
}

// Up and Down in a memo go from the caret, the end of a selection where it
// was last moved: with no line to go to the caret stays and, without
// Shift, a selection ends at it, as the arrows end one on any other line.
TEST_F(EditTest, UpAndDownEndASelectionEvenWithoutALineToGoTo) {
    const HWND memo = Control("Edit", "", ES_MULTILINE, 10, 40, 120, 100, 101);
    SetWindowText(memo, "l1\r\nl2");
    SetFocus(memo);
    struct Case {
        const char* name;
        DWORD anchor, caret;
        int key;
        bool shift;
        std::pair<DWORD, DWORD> selection;
    };
    const Case cases[] = {
        {"all, Down on the last line", 0, 6, VK_DOWN, false, {6, 6}},
        {"all, Up to the first line", 0, 6, VK_UP, false, {2, 2}},
        {"all from the end, Up on the first line", 6, 0, VK_UP, false, {0, 0}},
        {"all from the end, Down to the last line", 6, 0, VK_DOWN, false, {4, 4}},
        {"all, Shift+Down on the last line", 0, 6, VK_DOWN, true, {0, 6}},
        {"first line, Down to the last line", 0, 2, VK_DOWN, false, {6, 6}},
    };
    for (const Case& c : cases) {
        // EM_SETSEL puts the caret at its second argument, so anchor 6 and caret 0 leave the caret
        // at the start.
        SendMessage(memo, EM_SETSEL, c.anchor, c.caret);
        if (c.shift) SimulateKey(VK_SHIFT, true);
        Key(c.key);
        if (c.shift) SimulateKey(VK_SHIFT, false);
        DispatchQueuedMessages();
        EXPECT_EQ(Selection(memo), c.selection) << c.name;
    }
}

// A wrapping memo changed in place (typed over, pasted into, lines added at
// its end, undone, set to a text that keeps most of the old) shows the lines
// a memo given its text afresh shows: every line's start and length, the
// line count, and the scroll bar's range.
TEST_F(EditTest, AChangedMemoShowsTheLinesOfItsTextLaidOutAfresh) {
    // The pieces mix lone \n and \r, an empty piece, a four-byte character and a 21-letter run
    // with no space, which must break inside the 120-pixel memo.
    const char* pieces[] = {"a", " ", "中文", "\r\n", "\n", "\r", "word ", "维修记录 line 7 ", "abcdefghijklmnopqrstu",
                            "  ", "\r\n\r\n", "", "串码\U00020000"};
    // Each line is read as its start byte and length, through EM_LINEINDEX and EM_LINELENGTH.
    const auto lines = [](HWND memo) {
        std::vector<std::pair<LRESULT, LRESULT>> shown;
        const LRESULT count = SendMessage(memo, EM_GETLINECOUNT, 0, 0);
        for (LRESULT line = 0; line < count; ++line) {
            const LRESULT start = SendMessage(memo, EM_LINEINDEX, WPARAM(line), 0);
            shown.emplace_back(start, SendMessage(memo, EM_LINELENGTH, WPARAM(start), 0));
        }
        return shown;
    };
    const DWORD style = ES_MULTILINE | WS_VSCROLL;
    const HWND memo = Control("Edit", "", style, 10, 40, 120, 100, 101);
    unsigned seed = 20261214;
    // A linear congruential step from a fixed seed repeats the same 600 changes on every run; the
    // shift drops the low bits before the modulo.
    const auto next = [&](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (int step = 0; step < 600; ++step) {
        const AnsiString text = Text(memo);
        const AnsiString piece = pieces[next(std::size(pieces))];
        // at ranges over 0..size, so inserting at the very end is possible; length is 0..5. The
        // four next() calls happen in a fixed order: piece, at, length, case.
        const std::size_t at = next(unsigned(text.size() + 1)), length = next(6);
        switch (next(6)) {
        case 0:  // a line added at the end, as a program adds one
            SendMessage(memo, EM_SETSEL, text.size(), text.size());
            SendMessage(memo, EM_REPLACESEL, FALSE, LPARAM((piece + "\r\n").c_str()));
            break;
        case 1:
            // Undo reverts the memo's last change, and its result is compared like any other.
            SendMessage(memo, WM_UNDO, 0, 0);
            break;
        case 2: {  // the text set again, changed in its middle
            // std::min keeps the tail's start within the text when at+length passes its end.
            const AnsiString changed = text.substr(0, at) + piece + text.substr(std::min(text.size(), at + length));
            SetWindowText(memo, changed.c_str());
            break;
        }
        default:  // typed or pasted over a selection
            SendMessage(memo, EM_SETSEL, at, at + length);
            SendMessage(memo, EM_REPLACESEL, TRUE, LPARAM(piece.c_str()));
        }
        // A second memo of the same style and size, created from the current text, is the layout
        // to match; it is destroyed at the end of each step.
        const HWND fresh = Control("Edit", Text(memo).c_str(), style, 10, 40, 120, 100, 102);
        ASSERT_EQ(lines(memo), lines(fresh)) << "step " << step << ": " << AnsiToUtf8(Text(memo));
        SCROLLINFO changed{}, afresh{};
        // Only the range is compared; the position can differ, since the changed memo may be
        // scrolled.
        changed.fMask = afresh.fMask = SIF_RANGE;
        GetScrollInfo(memo, SB_VERT, &changed);
        GetScrollInfo(fresh, SB_VERT, &afresh);
        ASSERT_EQ(changed.nMax, afresh.nMax) << "step " << step;
        DestroyWindow(fresh);
    }
    // This check ensures the run grew a text long enough to exercise many lines.
    EXPECT_GT(SendMessage(memo, EM_GETLINECOUNT, 0, 0), 20) << "the sequence grew a text of many lines";
}

// Text sits inside the formatting rectangle, a pixel from the border above,
// and the lines of a multi-line edit are one font height apart: no glyph
// touches the border or the line above it.
TEST_F(EditTest, TextKeepsAPixelFromTheBorderAndLinesAreOneFontHeightApart) {
    // Both edits are made with WS_EX_CLIENTEDGE; the sample texts put tall and descending Latin
    // letters (Q, j, y) beside Chinese characters, so ink reaches both extremes of the line.
    const HWND single = CreateWindowEx(WS_EX_CLIENTEDGE, "Edit", "3569 机身串码Qjy", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                                       10, 40, 200, 21, parent, HANDLE(101), 0, nullptr);
    const HWND memo = CreateWindowEx(WS_EX_CLIENTEDGE, "Edit", "屏幕碎裂，更换总成\r\nQiyj 进水，主板清洗",
                                     WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 70, 200, 60, parent, HANDLE(102), 0,
                                     nullptr);
    const HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
    TEXTMETRIC metrics{};
    // The GUI font's metrics are measured in a DC of their own, for the line spacing checked at
    // the end.
    const HDC dc = GetDC(memo);
    const HGDIOBJ old = SelectObject(dc, font);
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(memo, dc);
    for (HWND window : {single, memo}) SendMessage(window, WM_SETFONT, WPARAM(font), TRUE);
    DispatchQueuedMessages();
    EXPECT_TRUE(SaveWindowScreenshot(parent, ScreenshotDir() + "memo_two_lines.png"));

    for (HWND window : {single, memo}) {
        SCOPED_TRACE(window == memo ? "multi-line" : "single-line");
        RECT format;
        SendMessage(window, EM_GETRECT, 0, LPARAM(&format));
        EXPECT_EQ(format.top, 1);
        const LRESULT first = SendMessage(window, EM_POSFROMCHAR, 0, 0);
        EXPECT_EQ(GET_Y_LPARAM(first), 1);
        // The client's top row, between the border and the text, is blank.
        POINT origin{0, 0};
        // ShownPixel reads in the parent's client coordinates, so the edit's client origin is
        // mapped there; that row must be COLOR_WINDOW at every x.
        ClientToScreen(window, &origin);
        ScreenToClient(parent, &origin);
        RECT client;
        GetClientRect(window, &client);
        for (int x = 0; x < client.right; ++x)
            ASSERT_EQ(ShownPixel(parent, origin.x + x, origin.y), GetSysColor(COLOR_WINDOW)) << "ink at x " << x;
    }
    const int secondLine = int(SendMessage(memo, EM_LINEINDEX, 1, 0));
    // The second line's top is the first line's top, 1, plus one font height; for example, a
    // tmHeight of 13 gives 14.
    EXPECT_EQ(GET_Y_LPARAM(SendMessage(memo, EM_POSFROMCHAR, WPARAM(secondLine), 0)), 1 + metrics.tmHeight);
}
