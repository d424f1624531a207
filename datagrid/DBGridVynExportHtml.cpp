// The HTML 3.2 exporter: one table with the columns' widths, alignments,
// fonts and colours.
#include "datagrid/DBGridVynImpExp.h"
#include "datagrid/DBGridVynTitleTree.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/colors.h"

namespace {

// Sentinel checked in HtmlColor: a colour equal to it prints as black, "000000", instead of going
// through ColorToRGB.
constexpr TColor kNoColor = static_cast<TColor>(0x1FFFFFFF);

// The ampersand is replaced first, so the entities added after it are not escaped twice: "a<b"
// becomes "a&lt;b", not "a&amp;lt;b".
AnsiString HtmlEntities(const AnsiString& text) {
    AnsiString result = StringReplace(text, "&", "&amp;", rfReplaceAll);
    result = StringReplace(result, "<", "&lt;", rfReplaceAll);
    result = StringReplace(result, ">", "&gt;", rfReplaceAll);
    return StringReplace(result, "\"", "&quot;", rfReplaceAll);
}

}  // namespace

// taLeftJustify and any other value fall to LEFT.
AnsiString HtmlAlign(TAlignment alignment) {
    switch (alignment) {
        case taRightJustify:
            return "RIGHT";
        case taCenter:
            return "CENTER";
        default:
            return "LEFT";
    }
}

// ColorToRGB first resolves system colours to their RGB value. The result is six upper-case hex
// digits with red first, so red 255, green 128, blue 0 gives "FF8000".
AnsiString HtmlColor(TColor color) {
    if (color == kNoColor) return "000000";
    const COLORREF rgb = ColorToRGB(color);
    return Format("%.2X%.2X%.2X", {int(GetRValue(rgb)), int(GetGValue(rgb)), int(GetBValue(rgb))});
}

// The FONT tag carries name, point size and colour. Each style set on the font opens its tag
// before the text and closes it after, both in the B, I, U, STRIKE order of kStyles.
AnsiString HtmlFontText(TFont* font, const AnsiString& text) {
    static constexpr struct {
        TFontStyle style;
        const char* tag;
    } kStyles[] = {{fsBold, "B"}, {fsItalic, "I"}, {fsUnderline, "U"}, {fsStrikeOut, "STRIKE"}};
    AnsiString result = "<FONT STYLE=\"font-family: " + font->Name() + "; font-size: " + IntToStr(font->Size()) +
                        "pt; color: #" + HtmlColor(font->Color()) + "\">";
    for (const auto& s : kStyles)
        if (font->Style().Contains(s.style)) result += AnsiString("<") + s.tag + ">";
    // An empty text gets a non-breaking space instead of nothing.
    result += text.empty() ? AnsiString("&nbsp") : HtmlEntities(text);
    for (const auto& s : kStyles)
        if (font->Style().Contains(s.style)) result += AnsiString("</") + s.tag + ">";
    return result + "</FONT>";
}

void TDBGridVynExportAsHTML::BeginExport() {
    TCustomDBGridVyn* grid = Grid();
    PutLine("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">");
    for (const char* line : {"<HTML>", "<HEAD>"}) PutLine(line);
    // The text is in the system's ANSI code page, which is GB18030 here;
    // other programs read it right only when told.
    PutLine("<META http-equiv=\"Content-Type\" content=\"text/html; charset=gb18030\">");
    PutLine("<TITLE>");
    PutLine(grid->Name());
    for (const char* line : {"</TITLE>", "</HEAD>", "<BODY>"}) PutLine(line);
    const TDBGridOptions options = grid->Options();
    AnsiString border;
    // With neither column nor row lines the table has no border or spacing. Ctl3D gives a 1-pixel
    // border. Otherwise 1 pixel of cell spacing stands in for the lines. CELLPADDING is completed
    // below: 1 for a flat grid, 2 otherwise.
    if (!options.Contains(dgColLines) && !options.Contains(dgRowLines))
        border = "BORDER=0 CELLSPACING=0 CELLPADDING=";
    else if (grid->Ctl3D())
        border = "BORDER=1 CELLSPACING=0 CELLPADDING=";
    else
        border = "BORDER=0 CELLSPACING=1 CELLPADDING=";
    PutLine("<TABLE " + border + (grid->Flat() ? "1" : "2") + " BGCOLOR=#" + HtmlColor(grid->FixedColor()) +
            ">\r\n");
}

void TDBGridVynExportAsHTML::EndExport() {
    for (const char* line : {"</TABLE>", "</BODY>", "</HTML>"}) PutLine(line);
}

void TDBGridVynExportAsHTML::PutCell(int width, TAlignment alignment, TColor background, TFont* font,
                                     const AnsiString& text) {
    // Put leaves the line open and PutLine closes it, so each cell is written as one line.
    Put("  <TD WIDTH=" + IntToStr(width) + " ALIGN=\"" + HtmlAlign(alignment) + "\" BGCOLOR=#" +
        HtmlColor(background) + ">" + HtmlFontText(font, text));
    PutLine("</TD>");
}

void TDBGridVynExportAsHTML::PutTitleLevels(TColumnsVynList* columns, TTitleLevelsVyn& levels) {
    // Levels are written from the highest index down to 0, so level 0 is the row right above the
    // data. A null Entry is a slot covered by another cell's span, and it gets no TD.
    for (int level = levels.LevelCount() - 1; level >= 0; --level) {
        PutLine("<TR>");
        for (int i = 0; i < columns->Count(); ++i) {
            THeadTreeNode* node = levels.Entry(level, i);
            if (!node) continue;
            int colSpan = 1, rowSpan = 1;
            levels.TitleCellSpan(level, i, colSpan, rowSpan);
            // Only level 0 cells carry a WIDTH and use the column's own title font. Higher levels,
            // which may span columns, use the grid's TitleFont.
            AnsiString cell = level > 0 ? AnsiString("  <TD ALIGN=\"CENTER\"")
                                        : "  <TD WIDTH=" + IntToStr(columns->Items(i)->Width()) + " ALIGN=\"CENTER\"";
            if (colSpan > 1) cell += " COLSPAN = \"" + IntToStr(colSpan) + "\"";
            if (rowSpan > 1) cell += " ROWSPAN = \"" + IntToStr(rowSpan) + "\"";
            TFont* font = level > 0 ? Grid()->TitleFont() : columns->Items(i)->Title()->Font();
            Put(cell + ">" + HtmlFontText(font, node->NodeText));
            PutLine("</TD>");
        }
        PutLine("</TR>");
    }
}

void TDBGridVynExportAsHTML::PutTitleRow(TColumnsVynList* columns) {
    // With no columns, no title row is written at all.
    if (columns->Count() == 0) return;
    // A title tree from Build replaces the single caption row entirely.
    if (std::unique_ptr<TTitleLevelsVyn> levels = TTitleLevelsVyn::Build(Grid(), columns))
        return PutTitleLevels(columns, *levels);
    PutLine("<TR>");
    for (int i = 0; i < columns->Count(); ++i) {
        TColumnTitleVyn* title = columns->Items(i)->Title();
        Put("  <TD WIDTH=" + IntToStr(columns->Items(i)->Width()) + " ALIGN=\"" + HtmlAlign(title->Alignment()) +
            "\">" + HtmlFontText(title->Font(), title->Caption()));
        PutLine("</TD>");
    }
    PutLine("</TR>");
}

void TDBGridVynExportAsHTML::PutDataRow(TColumnsVynList* columns) {
    PutLine("<TR>");
    // The base row's cells arrive through PutDataCell between these TR tags.
    TDBGridVynExport::PutDataRow(columns);
    PutLine("</TR>");
}

void TDBGridVynExportAsHTML::PutDataCell(TColumnVyn* column, TColCellParamsVyn* params) {
    PutCell(column->Width(), params->Alignment, params->Background, params->Font, params->Text);
}

void TDBGridVynExportAsHTML::PutFooterRow(TColumnsVynList* columns, int footerRow) {
    PutLine("<TR>");
    TDBGridVynExport::PutFooterRow(columns, footerRow);
    PutLine("</TR>");
}

void TDBGridVynExportAsHTML::PutFooterCell(int, int footerRow, const AnsiString& text, TAlignment, TColor background,
                                           TFont* font, TColumnVyn* column) {
    // Alignment is taken from the column's footer for this row, not from the alignment argument.
    PutCell(column->Width(), column->FooterForRow(footerRow)->Alignment(), background, font, text);
}
