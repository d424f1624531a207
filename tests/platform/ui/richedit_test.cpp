// The rich edit on a form: RTF in and out through Lines, the selection's
// attributes, typing, rendering a range into a bitmap and size requests.
#include "platform/ui/comctrls_richedit.h"

#include "control_fixture.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/streams.h"
#include "platform/ui/colors.h"
#include "platform/ui/graphic.h"

namespace {

// Converts a UTF-8 literal to the ANSI code page, so expected text can be compared with what
// Text() and Strings() return.
AnsiString Ansi(const char8_t* utf8) { return Utf8ToAnsi(Utf8(utf8)); }

const std::string kSample =
    "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 Tahoma;}}{\\colortbl ;\\red255\\green0\\blue0;}"
    "\\pard\\f0\\fs20 ab\\b cd\\b0\\cf1 ef\\cf0\\par\\pard\\qr \\'d6\\'d0\\u20320?\\par}";

class RichEditTest : public ControlTest {
protected:
    // Each call makes its own form and control, so two editors in one test never share text or
    // formatting.
    TRichEdit* NewRichEdit() {
        TForm* form = NewForm(400, 300);
        TRichEdit* edit = TRichEdit::Create(form);
        edit->SetParent(form);
        edit->SetBounds(10, 10, 200, 120);
        return edit;
    }
    // Loading through Lines parses RTF unless PlainText is set, in which case the bytes become the
    // text as they are.
    static void Load(TRichEdit* edit, const std::string& data) {
        TStringStream stream(data);
        edit->Lines()->LoadFromStream(&stream);
    }
    static std::string Save(TRichEdit* edit) {
        TStringStream stream;
        edit->Lines()->SaveToStream(&stream);
        return stream.DataString();
    }
};

// Offsets 2..3 cover "cd" and offset 4 is "e". Position 9 lies past the first paragraph's break,
// inside the right-aligned second paragraph.
TEST_F(RichEditTest, LoadsRtfIntoTextAndAttributes) {
    TRichEdit* edit = NewRichEdit();
    Load(edit, kSample);
    EXPECT_EQ(edit->Text(), "abcdef\r\n" + Ansi(u8"中你"));
    EXPECT_EQ(edit->Lines()->Count(), 2);
    EXPECT_EQ(edit->Lines()->Strings(1), Ansi(u8"中你"));

    edit->SetSelStart(2);
    edit->SetSelLength(2);
    EXPECT_TRUE(edit->SelAttributes()->Style().Contains(fsBold));
    EXPECT_EQ(edit->SelAttributes()->Name(), "Tahoma");
    EXPECT_EQ(edit->SelAttributes()->Size(), 10);
    edit->SetSelStart(4);
    edit->SetSelLength(1);
    EXPECT_FALSE(edit->SelAttributes()->Style().Contains(fsBold));
    EXPECT_EQ(edit->SelAttributes()->Color(), clRed);
    edit->SetSelStart(9);
    EXPECT_EQ(edit->Paragraph()->Alignment(), taRightJustify);
}

// Saving the reloaded copy must give exactly the same bytes, so the RTF writer is expected to be
// stable across a round trip. In plain-text mode, saving emits Text() as it is and loading leaves
// RTF markup unparsed.
TEST_F(RichEditTest, SavedRtfLoadsEqual) {
    TRichEdit* edit = NewRichEdit();
    Load(edit, kSample);
    edit->SetSelStart(0);
    edit->SetSelLength(1);
    edit->SelAttributes()->SetColor(clBlue);
    edit->SelAttributes()->SetSize(14);
    const std::string saved = Save(edit);
    TRichEdit* copy = NewRichEdit();
    Load(copy, saved);
    EXPECT_EQ(copy->Text(), edit->Text());
    EXPECT_EQ(Save(copy), saved);
    copy->SetSelStart(0);
    copy->SetSelLength(1);
    EXPECT_EQ(copy->SelAttributes()->Color(), clBlue);
    EXPECT_EQ(copy->SelAttributes()->Size(), 14);

    copy->SetPlainText(true);
    EXPECT_EQ(Save(copy), copy->Text());
    Load(copy, "{\\rtf1 not parsed}");
    EXPECT_EQ(copy->Text(), "{\\rtf1 not parsed}");
}

// Setting the style with nothing selected changes the insertion format, so typed characters come
// out bold. The Chinese character is sent as its separate ANSI bytes, which the control must join
// into one character. Each typed character moves the caret, hence at least three selection
// changes.
TEST_F(RichEditTest, TypingTakesTheInsertionFormatAndReportsSelection) {
    TRichEdit* edit = NewRichEdit();
    int selectionChanges = 0;
    edit->SetOnSelectionChange([&](TObject*) { ++selectionChanges; });
    TFontStyles bold;
    bold.Include(fsBold);
    edit->SelAttributes()->SetStyle(bold);
    for (char c : std::string("Hi")) SendMessage(edit->Handle(), WM_CHAR, WPARAM(Byte(c)), 0);
    const AnsiString chinese = Ansi(u8"好");
    for (char c : chinese) SendMessage(edit->Handle(), WM_CHAR, WPARAM(Byte(c)), 0);
    EXPECT_EQ(edit->Text(), "Hi" + chinese);
    EXPECT_GE(selectionChanges, 3);
    edit->SelectAll();
    EXPECT_EQ(edit->SelLength(), 4);
    EXPECT_TRUE(edit->SelAttributes()->Style().Contains(fsBold));
    SendMessage(edit->Handle(), WM_CHAR, VK_BACK, 0);
    EXPECT_EQ(edit->Text(), "");
}

// 120 x 60 pixels is 1800 x 900 twips (1440 / 96 = 15 per pixel). With a wParam of 1 the text is
// drawn. The result 3 is the first character that did not fit, so all three W's were drawn, and
// rc.bottom comes back as the height used. The call with 0, 0 releases the control's cached
// formatting state. The bottom-right pixel stays white because one short 20 pt line cannot reach
// it.
TEST_F(RichEditTest, FormatRangeRendersIntoABitmap) {
    TRichEdit* edit = NewRichEdit();
    Load(edit, "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}\\cf1\\b\\fs40 WWW\\par}");
    TBitmap target;
    target.SetSize(120, 60);
    target.Canvas()->Brush()->SetColor(clWhite);
    target.Canvas()->FillRect(Rect(0, 0, 120, 60));
    FORMATRANGE range;
    range.hdc = range.hdcTarget = target.Canvas()->Handle();
    range.rc = Rect(0, 0, 120 * 15, 60 * 15);  // twips at 96 pixels per inch
    range.rcPage = range.rc;
    range.chrg = {0, -1};
    edit->SelectAll();  // a rendered range shows no selection
    EXPECT_EQ(SendMessage(edit->Handle(), EM_FORMATRANGE, 1, LPARAM(&range)), 3);
    EXPECT_GT(range.rc.bottom, 0);
    SendMessage(edit->Handle(), EM_FORMATRANGE, 0, 0);
    int red = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x) red += target.Canvas()->Pixels(x, y) == clRed;
    EXPECT_GT(red, 40);
    EXPECT_EQ(target.Canvas()->Pixels(119, 59), clWhite);
}

// OnResizeRequest receives the content's rectangle, so two equal lines must give exactly twice the
// height of one. After EM_SETRECT moves the formatting rectangle to (2, 2), offset 5 is expected
// to start the second line at the left edge, one line below the top.
TEST_F(RichEditTest, ResizeRequestReportsTheContentHeight) {
    TRichEdit* edit = NewRichEdit();
    TRect requested{};
    edit->SetOnResizeRequest([&](TObject*, TRect rect) { requested = rect; });
    Load(edit, "{\\rtf1\\fs20 one\\par}");
    SendMessage(edit->Handle(), EM_REQUESTRESIZE, 0, 0);
    const int oneLine = requested.bottom - requested.top;
    ASSERT_GT(oneLine, 0);
    Load(edit, "{\\rtf1\\fs20 one\\par two\\par}");
    SendMessage(edit->Handle(), EM_REQUESTRESIZE, 0, 0);
    EXPECT_EQ(requested.bottom - requested.top, 2 * oneLine);

    RECT format = Rect(2, 2, 100, 50);
    SendMessage(edit->Handle(), EM_SETRECT, 0, LPARAM(&format));
    POINTL point;
    SendMessage(edit->Handle(), EM_POSFROMCHAR, WPARAM(&point), 5);
    EXPECT_EQ(point.x, 2);
    EXPECT_EQ(point.y, 2 + oneLine);
}

// The bars of a rich edit made with both: the vertical one while the lines
// overflow the height, the horizontal one while lines that do not wrap
// overflow the width; a thumb for the share in view; the bars scroll the text
// and the caret brings its line into view.
TEST_F(RichEditTest, ScrollBarsComeWhileTheTextOverflowsAndScrollIt) {
    TRichEdit* edit = NewRichEdit();
    edit->SetScrollBars(ssBoth);
    // Shown and entered, as the user meets it.
    edit->Parent()->Show();
    edit->SetFocus();
    // GetScrollBarInfo needs cbSize set before the call; rgstate[0] describes the bar as a whole.
    auto bar = [&](LONG id) {
        SCROLLBARINFO info;
        info.cbSize = sizeof info;
        EXPECT_TRUE(GetScrollBarInfo(edit->Handle(), id, &info));
        return info;
    };
    auto shown = [&](LONG id) { return !(bar(id).rgstate[0] & STATE_SYSTEM_INVISIBLE); };
    // Gives the client position of a character offset. y goes negative once that character has
    // scrolled above the top.
    auto top = [&](int offset) {
        POINTL p;
        SendMessage(edit->Handle(), EM_POSFROMCHAR, WPARAM(&p), offset);
        return p;
    };
    edit->SetText("one line");
    EXPECT_FALSE(shown(OBJID_VSCROLL)) << "the line fits";
    EXPECT_FALSE(shown(OBJID_HSCROLL));

    AnsiString text;
    // 39 short lines plus one long line that wraps in the 200-pixel control make more than 40
    // display lines, more than 120 pixels can show.
    for (int i = 0; i < 39; ++i) text += "line " + IntToStr(i) + "\r\n";
    text += "and the last line, long enough to wrap within the width";
    edit->SetText(text);
    ASSERT_TRUE(shown(OBJID_VSCROLL));
    EXPECT_FALSE(shown(OBJID_HSCROLL)) << "wrapped lines never overflow the width";
    const int lineHeight = top(int(text.find("line 1"))).y - top(0).y;
    ASSERT_GT(lineHeight, 0);
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(edit->Handle(), SB_VERT, &info));
    // Scroll units are pixels: the page is the client height, and nMax + 1 is the full content
    // height.
    EXPECT_EQ(int(info.nPage), edit->ClientHeight());
    EXPECT_GT(info.nMax + 1, 40 * lineHeight) << "every line counts, the wrapped one twice";
    const SCROLLBARINFO vertical = bar(OBJID_VSCROLL);
    // The track is the bar's length minus its two arrow buttons. The thumb is expected to be track
    // * page / range, within 2 pixels: for example, 80 * 120 / 720 = 13.
    const int track = int(vertical.rcScrollBar.bottom - vertical.rcScrollBar.top) - 2 * vertical.dxyLineButton;
    EXPECT_NEAR(vertical.xyThumbBottom - vertical.xyThumbTop, track * int(info.nPage) / (info.nMax + 1), 2);

    // One page down moves the text up by nPage pixels, so the first character's y becomes -nPage.
    SendMessage(edit->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(top(0).y, -int(info.nPage)) << "a page down";
    SendMessage(edit->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
    // SB_BOTTOM goes to the largest position, the range minus one page, leaving the last line
    // within the client area.
    EXPECT_EQ(GetScrollPos(edit->Handle(), SB_VERT), info.nMax + 1 - int(info.nPage));
    EXPECT_LE(top(int(text.size())).y + lineHeight, edit->ClientHeight()) << "the end in view";
    edit->SetSelStart(0);
    EXPECT_EQ(top(0).y, 0) << "the caret brings its line into view";

    // With wrapping off, the 200-character line overflows the width, while two lines still fit the
    // height.
    edit->SetWordWrap(false);
    edit->SetText(AnsiString(200, 'w') + "\r\nshort");
    ASSERT_TRUE(shown(OBJID_HSCROLL)) << "a line that does not wrap overflows";
    EXPECT_FALSE(shown(OBJID_VSCROLL));
    SendMessage(edit->Handle(), WM_HSCROLL, SB_PAGEDOWN, 0);
    EXPECT_LT(top(0).x, 0) << "scrolled sideways";

    // With no text left, both bars must hide again.
    edit->Clear();
    EXPECT_FALSE(shown(OBJID_VSCROLL)) << "nothing left to scroll";
    EXPECT_FALSE(shown(OBJID_HSCROLL));
}

}  // namespace
