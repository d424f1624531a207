/*
 * Draws and measures short pieces of the grid's HTML-like markup with DrawHTMLText on a 300 x 200
 * white bitmap, then checks the result record (plain text, widths, heights, anchors, controls) and
 * the pixels drawn. Params builds a request aimed at the bitmap's canvas. Draw runs it and, if
 * asked, hands back the boolean return, and Measure sets MeasureOnly so nothing is painted.
 * Expected widths come from Width, which measures in the same canvas font with a style or size
 * applied and then puts the font back, so expectations follow whatever face the platform supplies.
 * AnyPixel and LeftmostNonWhite read pixels over rectangles, and Clear repaints white between
 * draws within one test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "gif_builder.h"
#include "platform/rtl/streams.h"
#include "platform/ui/colors.h"
#include "platform/ui/graphic.h"
#include "platform/ui/graphics.h"
#include "platform/ui/imagelist.h"
#include "stringgrid/html/BqgHTMLE.h"
#include "stringgrid/html/PictureContainer.h"

namespace {

// Markup drawn on a white offscreen bitmap in a plain black font.
class HTMLDraw : public ::testing::Test {
protected:
    // The font is set before each test because every expected width is read back from this same
    // canvas font. Clear must follow so that pixel checks start from all white.
    void SetUp() override {
        bitmap_.SetSize(300, 200);
        canvas()->Font()->SetName("Tahoma");
        canvas()->Font()->SetSize(10);
        canvas()->Font()->SetColor(clBlack);
        Clear();
    }
    TCanvas* canvas() { return bitmap_.Canvas(); }
    void Clear() {
        canvas()->Brush()->SetColor(clWhite);
        canvas()->FillRect(Rect(0, 0, 300, 200));
    }
    // Only Canvas, HTMLText and Rect are set, and every other field keeps the THTMLDrawParams
    // default. Each test then changes the fields it needs one at a time.
    THTMLDrawParams Params(const AnsiString& markup, TRect rect = Rect(0, 0, 300, 200)) {
        THTMLDrawParams params;
        params.Canvas = canvas();
        params.HTMLText = markup;
        params.Rect = rect;
        return params;
    }
    // The result starts as a fresh default record each call. A test that must preset result
    // fields, such as Anchor or ControlID, calls DrawHTMLText directly instead.
    THTMLDrawResult Draw(const THTMLDrawParams& params, bool* hit = nullptr) {
        THTMLDrawResult result;
        bool answer = DrawHTMLText(params, result);
        if (hit) *hit = answer;
        return result;
    }
    // wrap defaults to false, so an overflowing line ends the text rather than breaking onto a new
    // one.
    THTMLDrawResult Measure(const AnsiString& markup, TRect rect = Rect(0, 0, 300, 200), bool wrap = false) {
        THTMLDrawParams params = Params(markup, rect);
        params.MeasureOnly = true;
        params.WordWrap = wrap;
        return Draw(params);
    }
    // The width of text in the canvas font with the given changes.
    int Width(const AnsiString& text, TFontStyles style = {}, int size = 10) {
        // The whole font is copied and assigned back, not just its style and size, so later
        // measurements see the fixture font unchanged.
        TFont saved;
        saved.Assign(canvas()->Font());
        canvas()->Font()->SetStyle(style);
        canvas()->Font()->SetSize(size);
        int width = canvas()->TextWidth(text);
        canvas()->Font()->Assign(&saved);
        return width;
    }
    // This is one line's height: "gh" has both a tall and a descending letter. Tests compare
    // TotalHeight against multiples of it.
    int GH() { return canvas()->TextHeight("gh"); }
    // Scans the rectangle with right and bottom excluded, looking for an exact TColor match.
    bool AnyPixel(TRect area, TColor color) {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (canvas()->Pixels(x, y) == color) return true;
        return false;
    }
    // Scans column by column, so the result is the smallest x holding any non-white pixel. A
    // result of -1 means the area is all white.
    int LeftmostNonWhite(TRect area) {
        for (int x = area.left; x < area.right; ++x)
            for (int y = area.top; y < area.bottom; ++y)
                if (canvas()->Pixels(x, y) != clWhite) return x;
        return -1;
    }

    TBitmap bitmap_;
};

// &lt; and &gt; decode to literal characters, so <B> here is text and not a bold tag, and the
// width equals a plain measurement. <#Sum> loses only its angle brackets.
TEST_F(HTMLDraw, EntitiesShowTheirCharacters) {
    EXPECT_EQ(Measure("a &amp; b").PlainText, "a & b");
    THTMLDrawResult tags = Measure("&lt;B&gt;x");
    EXPECT_EQ(tags.PlainText, "<B>x");
    EXPECT_EQ(tags.MaxLineWidth, Width("<B>x")) << "the text is not bold";
    EXPECT_EQ(Measure("&euro;&copy;").PlainText, "€©") << "signs of the system code page";
    EXPECT_EQ(Measure("<#Sum> total").PlainText, "#Sum total");
}

// Entities are decoded until none is left and field marks lose their
// brackets, however they nest, as the text is read once.
TEST_F(HTMLDraw, EntitiesAndFieldMarksReachTheirLastForm) {
    // Each pair is markup and its expected PlainText. For example, &amp;amp;amp; becomes
    // &amp;amp;, then &amp;, then &. The empty <> vanishes, and an unclosed <#b drops everything
    // after it.
    const std::pair<const char*, const char*> cases[] = {
        {"&amp;amp;amp;", "&"},      {"&amp;quot;x", "\"x"},     {"&&amp;amp;", "&&"},
        {"<#a<#b>c>", "#a#bc"},      {"<#a<>#b>", "#a#b"},        {"<#a> and <#b", "#a and "},
        {"x&amp;lt;y", "x<y"},       {"<#name>: &amp;amp;", "#name: &"},
    };
    // The rectangle is passed explicitly but equals Measure's default.
    for (const auto& [markup, shown] : cases) EXPECT_EQ(Measure(markup, Rect(0, 0, 300, 200)).PlainText, shown) << markup;
}

// <B> opened on the first line still applies after <BR>, so both widths are bold. The break shows
// as a single \r in PlainText, and an empty string still counts as one line.
TEST_F(HTMLDraw, StateCrossesLines) {
    THTMLDrawResult result = Measure("<B>one<BR>two</B>");
    EXPECT_EQ(result.PlainText, "one\rtwo");
    EXPECT_EQ(result.MaxLineWidth, std::max(Width("one", {fsBold}), Width("two", {fsBold})));
    EXPECT_EQ(result.TotalHeight, 2 * GH());
    EXPECT_EQ(Measure("one\r\ntwo").PlainText, "one\rtwo") << "CR LF is one break";
    EXPECT_EQ(Measure("").TotalHeight, GH());
}

TEST_F(HTMLDraw, WrapsAtBlanksAndKeepsNonBreakingSpaces) {
    const int narrow = Width("aaa bbb ") + 2;  // a run's trailing blank counts when it is fitted
    // The narrow width holds two words and their blank but not a third, so four words take exactly
    // two lines.
    THTMLDrawResult wrapped = Measure("aaa bbb ccc ddd", Rect(0, 0, narrow, 200), true);
    EXPECT_EQ(wrapped.TotalHeight, 2 * GH());
    EXPECT_EQ(wrapped.MaxLineWidth, Width("aaa bbb")) << "the trailing blank does not count";

    // &nbsp; glues aaa to bbb, so the pair moves to line two as one unit even though aaa alone
    // would fit after xx. The &nbsp; measures as an ordinary space.
    THTMLDrawResult joined = Measure("xx aaa&nbsp;bbb", Rect(0, 0, Width("xx aaa") + 4, 200), true);
    EXPECT_EQ(joined.TotalHeight, 2 * GH());
    EXPECT_EQ(joined.MaxLineWidth, Width("aaa bbb")) << "the joined words moved together";

    // The rect is narrower than the long word, so the word takes a line of its own. With a and b
    // that makes three lines, and the widest line is wider than the rect.
    THTMLDrawResult longWord = Measure("a verylongwordindeed b", Rect(0, 0, Width("verylong"), 200), true);
    EXPECT_EQ(longWord.TotalHeight, 3 * GH());
    EXPECT_EQ(longWord.MaxLineWidth, Width("verylongwordindeed")) << "a word wider than the line stays whole";
}

TEST_F(HTMLDraw, WithoutWrapAnOverflowEndsTheText) {
    // Without WordWrap the line runs past the rect's width, and PlainText still holds the whole
    // first line. Nothing after <BR> is read, and only one line's height is counted.
    const int narrow = Width("aaaa bbbb");
    THTMLDrawResult result = Measure("aaaa bbbb cccc <B>dd</B><BR>next", Rect(0, 0, narrow, 200));
    EXPECT_EQ(result.PlainText, "aaaa bbbb cccc dd");
    EXPECT_EQ(result.TotalHeight, GH());
}

TEST_F(HTMLDraw, FontSizesAndColours) {
    // SIZE="4" gives 14 points, while an unquoted 9 is taken as 9 points directly. After </FONT>,
    // y returns to the base size of 10.
    EXPECT_EQ(Measure("<FONT SIZE=\"4\">x</FONT>").MaxLineWidth, Width("x", {}, 14));
    EXPECT_EQ(Measure("<FONT SIZE=9>x</FONT>").MaxLineWidth, Width("x", {}, 9));
    EXPECT_EQ(Measure("<FONT SIZE=\"4\">x</FONT>y").MaxLineWidth, Width("x", {}, 14) + Width("y"));

    // Colours are accepted both as #rrggbb and by name. The red check spans only the first WWW
    // plus the one-pixel left margin before the text.
    Draw(Params("<FONT COLOR=\"#ff0000\">WWW</FONT>"));
    EXPECT_TRUE(AnyPixel(Rect(0, 0, 60, GH()), clRed));
    Clear();
    Draw(Params("<FONT COLOR=\"clRed\">WWW</FONT>WWW"));
    const int split = 1 + Width("WWW");
    EXPECT_TRUE(AnyPixel(Rect(0, 0, split, GH()), clRed));
    EXPECT_FALSE(AnyPixel(Rect(split, 0, split + 40, GH()), clRed)) << "</FONT> returns to the base colour";
    EXPECT_EQ(canvas()->Font()->Color(), clBlack) << "the canvas font is restored";
}

TEST_F(HTMLDraw, HighlightPaintsTheHighlightBackground) {
    Draw(Params("<HI>ab</HI> cd"));
    // clHighlight is a system colour value, so it is converted to RGB before being compared with
    // pixels. The second check starts past "ab " plus a few pixels of slack.
    const TColor highlight = TColor(ColorToRGB(clHighlight));
    EXPECT_TRUE(AnyPixel(Rect(1, 0, 1 + Width("ab"), GH()), highlight));
    EXPECT_FALSE(AnyPixel(Rect(3 + Width("ab "), 0, 60, GH()), highlight));
    Clear();
    // Without an opening <HI>, the closing tag has nothing to end and paints no background.
    Draw(Params("ab</HI>cd"));
    EXPECT_FALSE(AnyPixel(Rect(0, 0, 60, GH()), highlight)) << "</HI> alone changes nothing";
}

TEST_F(HTMLDraw, ParagraphAlignmentHoldsUntilChanged) {
    // Line one is xy then right-aligned ab. Line two is cd plus a blank, and line three is ef on
    // the left. ALIGN lasts past </P> and <BR> until another <P ALIGN> sets it.
    Draw(Params("xy<P ALIGN=\"right\">ab</P>cd <BR><P ALIGN=\"left\">ef", Rect(0, 0, 200, 200)));
    const int gh = GH();
    // Right-aligned ink starts within 3 pixels of the 200-pixel edge minus the text width.
    EXPECT_GT(LeftmostNonWhite(Rect(0, 0, 200, gh)), 200 - Width("xyab") - 3) << "<P> does not end the line";
    EXPECT_GT(LeftmostNonWhite(Rect(0, gh, 200, 2 * gh)), 200 - Width("cd") - 3)
        << "still right-aligned; the trailing blank does not shift it";
    // With left alignment restored, the ink starts at or near the one-pixel margin.
    EXPECT_LE(LeftmostNonWhite(Rect(0, 2 * gh, 200, 3 * gh)), 3);
}

TEST_F(HTMLDraw, ListsIndentAndBullet) {
    const AnsiString markup = "<UL><LI>one</LI><LI>two</LI><UL><LI>sub</LI></UL></UL>";
    THTMLDrawResult result = Measure(markup);
    EXPECT_EQ(result.PlainText, "onetwosub");
    EXPECT_EQ(result.TotalHeight, 6 * GH()) << "each <UL> ends its own line, the closing tags make the last";
    Draw(Params(markup));
    const int gh = GH();
    EXPECT_EQ(LeftmostNonWhite(Rect(13, gh, 300, 2 * gh)), 13) << "text 12 pixels right of the line's left";
    EXPECT_LT(LeftmostNonWhite(Rect(0, gh, 13, 2 * gh)), 13) << "a bullet at the line's left";
    // Counts the rows of the bullet column that hold any ink. A small dot touches at most half of
    // the line's rows.
    int inkedRows = 0;
    for (int y = gh; y < 2 * gh; ++y) inkedRows += LeftmostNonWhite(Rect(0, y, 12, y + 1)) >= 0;
    EXPECT_LE(inkedRows, gh / 2) << "the symbol face's bullet, a small dot";
    EXPECT_LE(LeftmostNonWhite(Rect(25, 4 * gh, 300, 5 * gh)), 26) << "text 24 pixels right";
    EXPECT_GE(LeftmostNonWhite(Rect(0, 4 * gh, 25, 5 * gh)), 13) << "the second level's bullet at 12";
}

TEST_F(HTMLDraw, StopsAtTheBottom) {
    const int gh = GH();
    // The rect holds two and a half lines. A line that does not fit whole is neither drawn nor
    // counted, so only a and b and their breaks appear.
    THTMLDrawResult result = Draw(Params("a<BR>b<BR>c<BR>d", Rect(0, 0, 100, 2 * gh + gh / 2)));
    EXPECT_EQ(result.TotalHeight, 2 * gh);
    EXPECT_EQ(result.PlainText, "a\rb\r");
}

TEST_F(HTMLDraw, ImagesFromTheListTakeTheirSize) {
    // Ten identical blue 16 x 16 squares, so indexes 0 to 9 exist and any valid index paints blue.
    TImageList images(nullptr);
    images.SetWidth(16);
    images.SetHeight(16);
    TBitmap square;
    square.SetSize(16, 16);
    square.Canvas()->Brush()->SetColor(clBlue);
    square.Canvas()->FillRect(Rect(0, 0, 16, 16));
    for (int i = 0; i < 10; ++i) images.Add(&square, nullptr);
    // Index 99 is out of range, so the image takes no width. The prefix is matched without regard
    // to case, as idx:3 below shows.
    THTMLDrawParams params = Params("<IMG SRC=\"IDX:99\">");
    params.Images = &images;
    params.MeasureOnly = true;
    EXPECT_EQ(Draw(params).MaxLineWidth, 0);
    params.HTMLText = "<IMG SRC=\"idx:3\">x";
    THTMLDrawResult result = Draw(params);
    EXPECT_EQ(result.MaxLineWidth, 16 + Width("x"));
    EXPECT_EQ(result.TotalHeight, std::max(16, GH()));
    params.MeasureOnly = false;
    Draw(params);
    // (5,5) lies inside the 16 x 16 image near the top-left, and (20,20) lies outside it.
    // ImageScale 2.0 doubles the image to 32 x 32, which then covers (20,20).
    EXPECT_EQ(canvas()->Pixels(5, 5), clBlue);
    EXPECT_EQ(canvas()->Pixels(20, 20), clWhite);
    params.ScaleImages = true;
    params.ImageScale = 2.0;
    Draw(params);
    EXPECT_EQ(canvas()->Pixels(20, 20), clBlue) << "stretched for printing";
}

// SSYS gives 16-pixel system icons and LSYS 32-pixel ones, chosen by file name or by number, and a
// number with no icon gives width 0. The prefix case is ignored, as lsys shows.
TEST_F(HTMLDraw, SystemIconsBySizeNumberOrName) {
    struct Case {
        const char* markup;
        int width;
    };
    const Case cases[] = {
        {"<IMG SRC=\"SSYS:report.txt\">", 16},
        {"<IMG SRC=\"lsys:report.txt\">", 32},
        {"<IMG SRC=\"SSYS:0\">", 16},
        {"<IMG SRC=\"SSYS:99999\">", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Measure(c.markup).MaxLineWidth, c.width) << c.markup;
    Draw(Params("<IMG SRC=\"LSYS:report.txt\">"));
    EXPECT_TRUE(LeftmostNonWhite(Rect(0, 0, 40, 40)) >= 0);
}

TEST_F(HTMLDraw, LinkedPicturesAnswerTheHitTest) {
    // The container item named dot holds a 10 x 10 GIF built in memory. SRC="DOT" finds it
    // whatever the case.
    TPictureContainer container(nullptr);
    TPictureItem* item = container.Items()->Add();
    item->SetName("dot");
    TStringStream gif(GifBuilder(10, 10).Frame(0, 0, 10, 10, 0, false).Done());
    item->Picture()->LoadFromStream(&gif);

    THTMLDrawParams params = Params("ab<A HREF=\"Next.Page\"><IMG SRC=\"DOT\"></A>");
    params.PictureContainer = &container;
    // The point sits 5 pixels into the picture that follows "ab" after the one-pixel margin, so it
    // lands on the linked image.
    const int x = 1 + Width("ab") + 5;
    params.XPos = x;
    params.YPos = 5;
    bool hit = false;
    THTMLDrawResult result = Draw(params, &hit);
    EXPECT_TRUE(hit);
    EXPECT_EQ(result.Anchor, "Next.Page");
    EXPECT_EQ(canvas()->Pixels(x, 5), clRed);

    // With the same point but no <A>, the picture is still under the point but carries no link.
    // The call returns false and Anchor stays empty.
    params.HTMLText = "ab<IMG SRC=\"dot\">";
    result = THTMLDrawResult{};
    result = Draw(params, &hit);
    EXPECT_FALSE(hit);
    EXPECT_EQ(result.Anchor, "");
}

TEST_F(HTMLDraw, AnchorsReportHoverAndCount) {
    THTMLDrawParams params = Params("go <A HREF=\"a1\" TITLE=\"First\">one</A> and <A HREF=\"a2\">two</A>");
    // HitTestOnly finds the link under the point without painting, and XPos lands inside "one".
    // LinkCount counts every anchor, and HoveredLink numbers links from 1.
    params.HitTestOnly = true;
    params.XPos = 1 + Width("go o");
    params.YPos = GH() / 2;
    bool hit = false;
    THTMLDrawResult result = Draw(params, &hit);
    EXPECT_TRUE(hit);
    EXPECT_EQ(result.Anchor, "a1");
    EXPECT_EQ(result.AnchorTitle, "First");
    EXPECT_EQ(result.LinkCount, 2);
    EXPECT_EQ(result.HoveredLink, 1);
    // HoverRect spans exactly the anchor's text, from after "go " to after "go one".
    EXPECT_EQ(result.HoverRect.left, 1 + Width("go "));
    EXPECT_EQ(result.HoverRect.right, 1 + Width("go one"));

    params.XPos = 250;
    // DrawHTMLText is called directly so the preset Anchor reaches it. x = 250 lies past all the
    // text.
    result = THTMLDrawResult{};
    result.Anchor = "kept";
    hit = DrawHTMLText(params, result);
    EXPECT_FALSE(hit);
    EXPECT_EQ(result.Anchor, "kept") << "nothing under the point keeps the caller's anchor";
    EXPECT_EQ(result.HoveredLink, -1);
}

TEST_F(HTMLDraw, LinksTakeTheURLColour) {
    THTMLDrawParams params = Params("<A HREF=\"x\">WWW</A>");
    // Inside <A>, URLColor replaces the font colour. The check covers the first line plus 2 more
    // rows.
    params.URLColor = clGreen;
    Draw(params);
    EXPECT_TRUE(AnyPixel(Rect(0, 0, 60, GH() + 2), clGreen));
}

TEST_F(HTMLDraw, ControlsAreFoundByIdOrPoint) {
    // A CHECK's box comes out 16 x 16 even though its WIDTH is 1, while the EDIT takes its WIDTH
    // of 60.
    const AnsiString markup = "Name <CONTROL TYPE=\"EDIT\" ID=\"e1\" VALUE=\"abc\" WIDTH=\"60\"> "
                              "<CONTROL TYPE=\"CHECK\" ID=\"c1\" VALUE=\"TRUE\" WIDTH=\"1\">";
    THTMLDrawParams params = Params(markup);
    params.HitTestOnly = true;
    // With HitTestOnly and a preset ControlID, the control is looked up by id rather than by
    // point. When found, Anchor is set to "ctrl".
    THTMLDrawResult result;
    result.ControlID = "c1";
    bool hit = DrawHTMLText(params, result);
    EXPECT_TRUE(hit);
    // The check box's left edge is the one-pixel margin, then "Name ", then the edit's 60 pixels,
    // then the blank between the two tags.
    const int checkLeft = 1 + Width("Name ") + 60 + Width(" ");
    EXPECT_EQ(result.ControlRect, Rect(checkLeft, 0, checkLeft + 16, 16));
    EXPECT_EQ(result.ControlType, "CHECK");
    EXPECT_EQ(result.ControlValue, "TRUE");
    EXPECT_EQ(result.Anchor, "ctrl");

    // This is a painting pass with the point 10 pixels into the edit. The control under the point
    // is reported, and its bottom lies 6 pixels below one text line's height.
    params.HitTestOnly = false;
    params.XPos = 1 + Width("Name ") + 10;
    params.YPos = 3;
    result = THTMLDrawResult{};
    hit = DrawHTMLText(params, result);
    EXPECT_TRUE(hit);
    EXPECT_EQ(result.ControlID, "e1");
    EXPECT_EQ(result.ControlRect.right - result.ControlRect.left, 60);
    EXPECT_EQ(result.ControlRect.bottom, GH() + 6);
}

}  // namespace
