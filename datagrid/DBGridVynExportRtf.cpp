// The RTF exporter: one table whose rows carry the columns' widths in
// twips, borders, shading, alignment, fonts and colours. The body is
// written first into a cache, so that the colour and font tables it fills
// can head the document. Text is escaped for RTF readers: the code page is
// declared as 936 and each non-ASCII byte written in hex.
#include <cmath>

#include "datagrid/DBGridVynImpExp.h"
#include "datagrid/DBGridVynSelection.h"
#include "datagrid/DBGridVynTitleTree.h"
#include "platform/gdi/wingdi.h"
#include "platform/win/winpaint.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/colors.h"

namespace {

// One byte as an RTF hex escape with lower-case digits: 0xB0 becomes \'b0.
AnsiString Hex2(unsigned char byte) {
    static const char digits[] = "0123456789abcdef";
    return AnsiString{'\\', '\'', digits[byte >> 4], digits[byte & 15]};
}

AnsiString AlignmentWord(TAlignment alignment) {
    switch (alignment) {
        case taRightJustify:
            return "\\qr";
        case taCenter:
            return "\\qc";
        default:
            return "\\ql";
    }
}

// Borders left out of a cell inside a merged title cell.
constexpr unsigned kNoLeft = 1, kNoTop = 2, kNoRight = 4, kNoBottom = 8;

// The borders of a table cell, each set flag in the order left, top,
// bottom, right.
AnsiString RtfCellBorders(bool left, bool top, bool right, bool bottom) {
    AnsiString result;
    // Each set side gets a single-line border in colour-table entry 0, which SaveToStream seeds
    // with black.
    for (const auto& [set, word] : {std::pair{left, "\\clbrdrl"}, std::pair{top, "\\clbrdrt"},
                                    std::pair{bottom, "\\clbrdrb"}, std::pair{right, "\\clbrdrr"}})
        if (set) result += AnsiString(word) + "\\brdrs\\brdrcf0\r\n";
    return result;
}

// Two-byte codes that mean another character to a reader of code page 936
// than they do here: the euro sign, and characters the national standard
// gave to codes that code page leaves to private use.
bool OutsideCodePage936(unsigned char lead, unsigned char trail) {
    // The two bytes form one 16-bit code: lead 0xA8 and trail 0xBF give 0xA8BF.
    const unsigned code = lead << 8 | trail;
    return code == 0xA2E3 || code == 0xA8BF || (code >= 0xA989 && code <= 0xA995) ||
           (code >= 0xFE50 && code <= 0xFE9F);
}

}  // namespace

AnsiString RtfEscape(const AnsiString& text) {
    AnsiString result;
    // The loop steps by AnsiCharSize, so the bytes of one multi-byte character are always handled
    // together and never split.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t size = AnsiCharSize(text, i);
        const auto first = static_cast<unsigned char>(text[i]);
        if (first == '\r' || first == '\n') {
            // Readers take a bare line break for nothing, running a note's
            // lines together; a paragraph stays inside the table cell.
            if (first == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            result += "\\par ";
        } else if (first == '\t') {
            result += "\\tab ";
        } else if (size == 1 && first < 0x80) {
            // Backslash and braces are RTF control characters: "{x}" becomes "\{x\}".
            if (first == '\\' || first == '{' || first == '}') result += '\\';
            result += text[i];
        } else if (size == 4 || (size == 2 && OutsideCodePage936(first, static_cast<unsigned char>(text[i + 1])))) {
            // No byte form a reader of code page 936 knows.
            for (char16_t unit : AnsiToWide(std::string_view(text).substr(i, size)))
                result += "\\u" + IntToStr(static_cast<std::int16_t>(unit)) + "?";
        } else {
            // Remaining multi-byte characters go out byte by byte as hex, and readers decode them
            // with the code page the head declares.
            for (std::size_t k = i; k < i + size; ++k) result += Hex2(static_cast<unsigned char>(text[k]));
        }
        i += size;
    }
    return result;
}

// The key is "%3d%3d%3d", always nine characters, so SaveToStream can cut it at 0, 3 and 6.
// RGB(255,0,16) gives "255  0 16". A repeated colour returns its existing index, and each index
// equals its position in \colortbl.
int TDBGridVynExportAsRTF::RtfColorIndex(TColor color) {
    const COLORREF rgb = ColorToRGB(color);
    const AnsiString key =
        Format("%3d%3d%3d", {int(GetRValue(rgb)), int(GetGValue(rgb)), int(GetBValue(rgb))});
    int index = colorTable_->IndexOf(key);
    if (index < 0) index = colorTable_->Add(key);
    return index;
}

// Font names are indexed the same way. The index is the \f number in the font table written at the
// head.
int TDBGridVynExportAsRTF::RtfFontIndex(const AnsiString& fontName) {
    int index = fontTable_->IndexOf(fontName);
    if (index < 0) index = fontTable_->Add(fontName);
    return index;
}

AnsiString TDBGridVynExportAsRTF::RtfPutText(TFont* font, const AnsiString& text, TColor background) {
    // RTF font sizes are in half-points, so a 10-point font gives \fs20. The space before the text
    // ends the last control word.
    AnsiString result = "\\fs" + IntToStr(font->Size() * 2);
    const TFontStyles style = font->Style();
    if (style.Contains(fsBold)) result += "\\b";
    if (style.Contains(fsItalic)) result += "\\i";
    if (style.Contains(fsStrikeOut)) result += "\\strike";
    if (style.Contains(fsUnderline)) result += "\\ul";
    result += "\\f" + IntToStr(RtfFontIndex(font->Name()));
    result += "\\cf" + IntToStr(RtfColorIndex(font->Color()));
    result += "\\cb" + IntToStr(RtfColorIndex(background));
    return result + " " + RtfEscape(text);
}

void TDBGridVynExportAsRTF::SaveToStream(TStream* stream, bool allRows) {
    // Nothing at all for an empty selection, as every format does.
    if (ExportKind(allRows) == gstNon) return;
    // The body is written to the cache first, so every RtfColorIndex and RtfFontIndex call it
    // makes has filled the tables before the head is built from them.
    bodyCache_ = std::make_unique<TMemoryStream>();
    colorTable_ = std::make_unique<TStringList>();
    fontTable_ = std::make_unique<TStringList>();
    try {
        // Seeds indices 0, 1 and 2 with black, white and clBtnFace in that order. Black must be
        // index 0 because every border refers to \brdrcf0.
        for (TColor color : {TColor(0), TColor(0xFFFFFF), clBtnFace}) RtfColorIndex(color);
        TDBGridVynExport::SaveToStream(bodyCache_.get(), allRows);
        AnsiString head = "{\\rtf0\\ansi\\ansicpg936\r\n{\\colortbl";
        for (int i = 0; i < colorTable_->Count(); ++i) {
            const AnsiString& key = colorTable_->Strings(i);
            // Each three-character part is trimmed, so "  0" becomes "0".
            head += "\\red" + Trim(key.substr(0, 3)) + "\\green" + Trim(key.substr(3, 3)) + "\\blue" +
                    Trim(key.substr(6, 3)) + ";";
        }
        head += "}\r\n{\\fonttbl";
        for (int i = 0; i < fontTable_->Count(); ++i)
            head += "\\f" + IntToStr(i) + "\\fnil\\fcharset134 " + RtfEscape(fontTable_->Strings(i)) + ";";
        head += "}\r\n";
        stream->WriteBuffer(head.data(), static_cast<Integer>(head.size()));
        // Writing left the cache positioned at its end. It is rewound so that CopyFrom copies all
        // of it after the head.
        bodyCache_->SetPosition(0);
        stream->CopyFrom(bodyCache_.get(), bodyCache_->Size());
    } catch (...) {
        bodyCache_.reset();
        colorTable_.reset();
        fontTable_.reset();
        throw;
    }
    bodyCache_.reset();
    colorTable_.reset();
    fontTable_.reset();
}

// Closes the outer group that the head opens with "{\rtf0".
void TDBGridVynExportAsRTF::EndExport() { Put("}"); }

int TDBGridVynExportAsRTF::PixelsPerInch() const {
    // The grid's window measures as its canvas does; without a window the
    // screen does.
    const HWND window = Grid()->HandleAllocated() ? Grid()->Handle() : 0;
    // GetDC with a null window returns the screen's device context.
    const HDC dc = GetDC(window);
    const int pixelsPerInch = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(window, dc);
    return pixelsPerInch;
}

// Space before and after each cell paragraph, in twips.
AnsiString TDBGridVynExportAsRTF::CellPadding() const { return Grid()->Flat() ? "12" : "24"; }

void TDBGridVynExportAsRTF::PutRowLayout(TColumnsVynList* columns, const std::vector<TColor>& shading,
                                         const std::vector<unsigned>* excluded) {
    Put("\\trowd");
    PutLine("\\trgaph40");
    const double pixelsPerInch = PixelsPerInch();
    int x = 0;
    for (int i = 0; i < columns->Count(); ++i) {
        const unsigned out = excluded ? (*excluded)[static_cast<std::size_t>(i)] : 0;
        Put(RtfCellBorders(!(out & kNoLeft), !(out & kNoTop), !(out & kNoRight), !(out & kNoBottom)));
        // \cellx takes each cell's right edge, so x accumulates pixel widths converted at 1440
        // twips per inch. At 96 ppi, columns of 96 and 48 pixels give edges 1440 and 2160.
        x += static_cast<int>(std::trunc(columns->Items(i)->Width() / pixelsPerInch * 1440));
        // Full-strength shading in the cell's colour. Shading is indexed by column, so a row needs
        // a gathered cell for every column.
        Put("\\clshdng10000\\clcfpat" + IntToStr(RtfColorIndex(shading[static_cast<std::size_t>(i)])));
        PutLine("\\cellx" + IntToStr(x));
    }
    // Opens a group that PutGatheredRow closes after \row.
    PutLine("{\\trrh0");
}

void TDBGridVynExportAsRTF::GatherCell(TColor shading, const AnsiString& head, TFont* font, const AnsiString& text,
                                       TColor background) {
    // The font is copied because the row is written only after all its cells have been gathered.
    auto copy = std::make_unique<TFont>();
    copy->Assign(font);
    // rowShading_ and rowCells_ grow in step, one entry per gathered cell.
    rowShading_.push_back(shading);
    rowCells_.push_back({head, std::move(copy), text, background});
}

AnsiString TDBGridVynExportAsRTF::CellHead(TAlignment alignment) const {
    return "\\pard\\intbl{" + AlignmentWord(alignment) + "\\sb" + CellPadding() + "\\sa" + CellPadding();
}

void TDBGridVynExportAsRTF::PutGatheredRow(TColumnsVynList* columns, const std::vector<unsigned>* excluded) {
    // The layout needs every cell's shading, so it is written before any cell text. Both lists are
    // cleared afterwards for the next row.
    PutRowLayout(columns, rowShading_, excluded);
    for (const GatheredCell& cell : rowCells_) {
        Put(cell.head + RtfPutText(cell.font.get(), cell.text, cell.background));
        PutLine("\\cell}");
    }
    PutLine("\\pard\\intbl\\row}");
    rowShading_.clear();
    rowCells_.clear();
}

void TDBGridVynExportAsRTF::PutTitleLevels(TColumnsVynList* columns, TTitleLevelsVyn& levels) {
    // Half the title margin in pixels, converted to twips, minus 20, taken as an absolute value. A
    // margin of 8 at 96 ppi gives 4/96*1440 - 20 = 40.
    const int padding = std::abs(static_cast<int>(std::trunc(Grid()->VTitleMargin() / 2.0 / PixelsPerInch() * 1440 - 20)));
    const AnsiString spacing = "\\sb" + IntToStr(padding) + "\\sa" + IntToStr(padding);
    const TColor fixed = Grid()->FixedColor();
    // Per level and column, the borders merged cells leave out.
    std::vector<std::vector<unsigned>> excluded(static_cast<std::size_t>(levels.LevelCount()),
                                                std::vector<unsigned>(static_cast<std::size_t>(columns->Count()), 0));
    // Levels are written top first, like the HTML title. Marks a spanned node places on lower
    // levels are therefore set before those rows are written.
    for (int level = levels.LevelCount() - 1; level >= 0; --level) {
        for (int i = 0; i < columns->Count(); ++i) {
            THeadTreeNode* node = levels.Entry(level, i);
            TColumnTitleVyn* title = columns->Items(i)->Title();
            AnsiString head = "\\pard\\intbl{\\qc";
            if (node) {
                int colSpan = 1, rowSpan = 1;
                levels.TitleCellSpan(level, i, colSpan, rowSpan);
                // Inside a span, cells after the first column lose their left border and cells
                // before the last lose their right. Rows below the node's level lose their top,
                // and rows above the bottom one lose their bottom. With colSpan 2 at column 0,
                // column 0 gets kNoRight and column 1 gets kNoLeft.
                for (int l = level; l > level - rowSpan; --l)
                    for (int c = i; c < i + colSpan; ++c)
                        excluded[static_cast<std::size_t>(l)][static_cast<std::size_t>(c)] |=
                            (c != i ? kNoLeft : 0u) | (c != i + colSpan - 1 ? kNoRight : 0u) |
                            (l != level ? kNoTop : 0u) | (l != level - rowSpan + 1 ? kNoBottom : 0u);
                head += spacing;
            }
            // A null node still gathers an empty cell, so each column keeps its place. Upper
            // levels use FixedColor and the grid's TitleFont; level 0 uses the column title's own
            // colour and font.
            const TColor background = level > 0 ? fixed : title->Color();
            GatherCell(background, head, level > 0 ? Grid()->TitleFont() : title->Font(),
                       node ? node->NodeText : AnsiString(), background);
        }
        PutGatheredRow(columns, &excluded[static_cast<std::size_t>(level)]);
    }
}

void TDBGridVynExportAsRTF::PutTitleRow(TColumnsVynList* columns) {
    if (std::unique_ptr<TTitleLevelsVyn> levels = TTitleLevelsVyn::Build(Grid(), columns))
        return PutTitleLevels(columns, *levels);
    for (int i = 0; i < columns->Count(); ++i) {
        TColumnTitleVyn* title = columns->Items(i)->Title();
        GatherCell(title->Color(), CellHead(title->Alignment()), title->Font(), title->Caption(), title->Color());
    }
    PutGatheredRow(columns);
}

void TDBGridVynExportAsRTF::PutDataRow(TColumnsVynList* columns) {
    // The base row gathers each cell through PutDataCell, and the completed row is then written at
    // once.
    TDBGridVynExport::PutDataRow(columns);
    PutGatheredRow(columns);
}

void TDBGridVynExportAsRTF::PutDataCell(TColumnVyn*, TColCellParamsVyn* params) {
    GatherCell(params->Background, CellHead(params->Alignment), params->Font, params->Text, params->Background);
}

void TDBGridVynExportAsRTF::PutFooterRow(TColumnsVynList* columns, int footerRow) {
    TDBGridVynExport::PutFooterRow(columns, footerRow);
    PutGatheredRow(columns);
}

void TDBGridVynExportAsRTF::PutFooterCell(int, int, const AnsiString& text, TAlignment alignment, TColor background,
                                          TFont* font, TColumnVyn*) {
    // Unlike the HTML footer, the alignment comes from the argument.
    GatherCell(background, CellHead(alignment), font, text, background);
}
