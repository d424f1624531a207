// The HTML writer: a frameset, a tab strip and one page per sheet that lays
// the cells out as a table, merged areas and pictures as spans, fonts and
// cell formats as numbered style classes shared within the page.
#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/filepaths.h"
#include "platform/rtl/filereplacement.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/replacementfilestream.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "report/ui/qm_buzwriters.h"
#include "report/ui/qm_filekind.h"
#include "report/ui/qm_pagesfolder.h"

namespace {

// A file name as a relative link in an attribute: a browser reads "#" as
// the start of a fragment, "?" of a query and "%" as an escape, so those are
// escaped; "&" and the quote as the attribute needs. No byte of a
// multi-byte character is one of them.
AnsiString LinkTo(const AnsiString& fileName) {
    AnsiString link;
    for (const char c : fileName) {
        switch (c) {
        case '#': link += "%23"; break;
        case '%': link += "%25"; break;
        case '?': link += "%3F"; break;
        case '"': link += "&quot;"; break;
        case '&': link += "&amp;"; break;
        default: link += c;
        }
    }
    return link;
}

const char* const kDoctype = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">";

// Indexed by a border's line style; CellDeclaration clamps the style to 13, the last entry, so
// higher styles draw as the last one.
const char* const kBorderStyles[] = {"none",          ".5pt solid",         "1.0pt solid",           ".5pt dashed",
                                     ".5pt dotted",   "1.5pt solid",        "2.0pt double",          ".5pt hairline",
                                     "1.0pt dashed",  ".5pt dot-dash",      "1.0pt dot-dash",        ".5pt dot-dot-dash",
                                     "1.0pt dot-dot-dash", "1.0pt dot-dash-slanted"};

// Indexed by a picture's border line style, clamped to 8, the last entry, by PictureDeclaration.
const char* const kPictureBorderStyles[] = {".5pt solid",        ".5pt dashed",     ".5pt dotted",
                                            ".5pt dot-dash",     ".5pt dot-dot-dash", "none",
                                            ".5pt solid DarkGray", ".5pt solid MediumGray", ".5 pt solid LightGray"};

// An HTML file built line by line; each line indented and ended as the
// writers' text is.
class Page {
public:
    // The indent is clamped to 0..32 spaces, so a negative or very large value still gives a valid
    // line.
    void Line(const AnsiString& text, int indent = 0) {
        text_ += AnsiString(std::size_t(std::clamp(indent, 0, 32)), ' ') + text + buzCRLF;
    }
    void Open(const char* tag, int indent = 0) { Line(AnsiString("<") + tag + ">", indent); }
    void Close(const char* tag, int indent = 0) { Line(AnsiString("</") + tag + ">", indent); }
    void OpenWithClass(const AnsiString& tag, int classNumber, int indent) {
        // The class is written as "c" plus the number, matching the ".cN" rules that SheetPage
        // emits.
        Line(Format("%s%s class=%s %s", {"<", tag, "c" + IntToStr(classNumber), ">"}), indent);
    }
    // Leaves HEAD open so the caller can add a STYLE block before closing it.
    void Head(const AnsiString& title) {
        Line(kDoctype);
        Open("HTML");
        Open("HEAD");
        // The text is the program's GB18030: said, so that a browser or a
        // spreadsheet program in any locale reads it as such.
        Line("<META http-equiv=\"Content-Type\" content=\"text/html; charset=gb18030\">", 1);
        Open("TITLE", 1);
        Line(HTMLEncode(title), 2);
        Close("TITLE", 1);
    }
    void Save(const AnsiString& fileName) const { SaveBytesToFile(fileName, text_); }
    // Writes the whole buffered text in one call; the stream owns what happens to it afterwards.
    void WriteTo(TStream* stream) const { stream->WriteBuffer(text_.data(), static_cast<Integer>(text_.size())); }

private:
    AnsiString text_;
};

AnsiString FontDeclaration(const TFont& font) {
    const TFontStyles style = font.Style();
    // Underline with strike-out gives "underline line-through ", strike-out alone "line-through ",
    // neither "none".
    AnsiString decoration = "none";
    if (style.Contains(fsUnderline))
        decoration = style.Contains(fsStrikeOut) ? "underline line-through " : "underline";
    else if (style.Contains(fsStrikeOut))
        decoration = "line-through ";
    return Format("font-family : '%s'; font-size : %dpt; font-weight : %s; font-style : %s;  text-decoration : %s ; "
                  "color : %s",
                  {font.Name(), font.Size(), style.Contains(fsBold) ? "bold" : "normal",
                   style.Contains(fsItalic) ? "italic" : "normal", decoration, ColorToHTML(font.Color())});
}

// Builds the border, fill and alignment part of a cell's style; an empty part leaves only spaces,
// which still compare equal in ClassOf.
AnsiString CellDeclaration(const TbuzXLSRange& range) {
    static const char* const sides[] = {"bottom", "left", "right", "top"};
    const TbuzXLSBorders& b = range.Borders;
    AnsiString borders;
    // Borders 2..5 are the cell's four sides, taken in the order of the sides array: bottom, left,
    // right, top.
    const TbuzXLSBorder& first = b[2];
    // One shorthand "border:" is used only when the first side has a line and all four share its
    // style and colour; otherwise each side with a line gets its own rule.
    bool uniform = first.LineStyle != 0;
    for (int i = 3; i <= 5; ++i) uniform = uniform && b[i].LineStyle == first.LineStyle && b[i].Color == first.Color;
    const auto style = [](Byte lineStyle) { return kBorderStyles[std::min<Byte>(lineStyle, 13)]; };
    if (uniform) {
        borders = AnsiString("border:") + style(first.LineStyle) + " " + ColorToHTML(first.Color) + ";";
    } else {
        for (int i = 0; i < 4; ++i) {
            const TbuzXLSBorder& side = b[i + 2];
            // A side with line style 0 gets no rule, so a cell with no lines has empty borders.
            if (side.LineStyle == 0) continue;
            borders += AnsiString("border-") + sides[i] + ": " + style(side.LineStyle) + " " + ColorToHTML(side.Color) + ";";
        }
    }
    const AnsiString background =
        range.FillPattern != fpNone ? "background-color:" + ColorToHTML(range.ForegroundColor) + ";" : AnsiString();
    static const char* const vertical[] = {"text-top", "middle", "text-bottom"};
    const AnsiString valign =
        range.VerticalAlignment < 3 ? AnsiString("vertical-align:") + vertical[range.VerticalAlignment] + ";" : AnsiString();
    AnsiString halign;
    // Only 1, 2, 3 and 5 set an alignment; 0, 4 and anything else leave the browser's default.
    switch (range.HorizontalAlignment) {
    case 1: halign = "text-align:left;"; break;
    case 2: halign = "text-align:center;"; break;
    case 3: halign = "text-align:right;"; break;
    case 5: halign = "text-align:justify;"; break;
    default: break;
    }
    return Format("%s %s %s %s", {borders, background, valign, halign});
}

AnsiString PictureDeclaration(const TbuzImage& image) {
    const auto size = [](int pixels, Integer scale) {
        // A scale is a percentage of the picture's pixel size, so width 200 with ScaleX 50 gives
        // "100px"; scale 0 stretches to "100%" of the cell.
        return scale != 0 ? Format("%dpx", {Integer(pixels * scale / 100)}) : AnsiString("100%");
    };
    return "width:" + size(image.Picture->Width(), image.ScaleX) + ";height:" + size(image.Picture->Height(), image.ScaleY) +
           ";border:" + ColorToHTML(image.BorderColor) + " " + kPictureBorderStyles[std::min<Byte>(image.BorderLineStyle, 8)];
}

// A bitmap as it stands, any other graphic (a PNG too, which is a bitmap
// writing its own kind of file) drawn at its size onto one.
void SavePictureAsBitmap(TPicture& picture, const AnsiString& fileName) {
    TGraphic* graphic = picture.Graphic();
    // The class must match exactly, so a class derived from TBitmap takes the redraw path below.
    if (graphic && graphic->ClassType() == TBitmap::StaticClass()) {
        graphic->SaveToFile(fileName);
        return;
    }
    TBitmap bitmap;
    bitmap.SetSize(picture.Width(), picture.Height());
    // With no graphic the bitmap stays blank at the picture's size and is still saved, so the
    // page's link finds a file.
    if (picture.Graphic()) bitmap.Canvas()->Draw(0, 0, picture.Graphic());
    bitmap.SaveToFile(fileName);
}

// One sheet's page; class numbers start anew on every page.
class SheetPage {
public:
    SheetPage(TbuzXLSWorksheet& sheet, AnsiString fileName) : sheet_(sheet), fileName_(std::move(fileName)) {}

    // Pictures and ranges must be placed before the head is written, because placing fills
    // styles_, which the STYLE block prints.
    void Write() {
        SizeGrid();
        PlacePictures();
        PlaceRanges();
        // With merged areas a zero-height row -1 is written first; its cells carry only column
        // widths, so spans in later rows cannot change them.
        const int start = hasSpans_ ? -1 : 0;
        page_.Head(sheet_.Name());
        page_.Open("STYLE", 2);
        // Class numbers are vector positions; c0 is the table's own "border-collapse" rule.
        for (std::size_t i = 0; i < styles_.size(); ++i) page_.Line(Format(".c%d { %s } ", {Integer(i), styles_[i]}));
        page_.Close("STYLE", 2);
        page_.Close("HEAD");
        page_.Open("BODY");
        page_.Open("FORM");
        Integer width = 0, height = 0;
        for (int j = 0; j < cols_; ++j) width += sheet_.ColWidthPixels(j);
        for (int i = 0; i < rows_; ++i) height += sheet_.RowHeightPixels(i);
        // The table's size is the sum of all column widths and row heights in pixels.
        page_.OpenWithClass(Format("TABLE style=\"width:%dpx;height:%dpx\"", {width, height}), 0, 0);
        for (int i = start; i < rows_; ++i) {
            page_.Line(Format("%s%s style=\"%s:%dpx\" %s", {"<", "TR", "height", i < 0 ? 0 : sheet_.RowHeightPixels(i), ">"}), 1);
            for (int j = start; j < cols_; ++j) {
                // Column -1 is never written; a start of -1 only adds the sizing row.
                if (j < 0) continue;
                const bool onFirstRow = i == start;
                // A covered cell is skipped because the span on the area's first cell already
                // fills it.
                if (i >= 0 && !Cell(i, j).covered) {
                    WriteCell(i, j, onFirstRow);
                } else if (onFirstRow) {
                    page_.Line(OpeningTag(nullptr, j, true), 2);
                    page_.Close("TD", 2);
                }
            }
            page_.Close("TR", 1);
        }
        page_.Close("TABLE", 1);
        page_.Close("FORM");
        page_.Close("BODY");
        page_.Close("HTML");
        page_.Save(fileName_);
    }

private:
    // One per grid position: the first cell of a picture or range holds its pointer and classes,
    // and every other cell of the area is marked covered.
    struct GridCell {
        TbuzImage* image = nullptr;
        TbuzXLSRange* range = nullptr;
        int fontClass = 0;
        bool covered = false;
        int imageIndex = 0;
        int cellClass = 0;
    };

    // Row-major: row r, column c is at r * cols_ + c, so row and column must lie inside the sized
    // grid.
    GridCell& Cell(int row, int col) { return grid_[std::size_t(row) * std::size_t(cols_) + std::size_t(col)]; }

    void SizeGrid() {
        // Dimensions hold the last used row and column, hence the +1; a picture's Bottom and Right
        // are taken as counts as they stand.
        rows_ = sheet_.Dimensions.Bottom + 1;
        cols_ = sheet_.Dimensions.Right + 1;
        for (int k = 0; k < sheet_.Images.Count(); ++k) {
            rows_ = std::max(rows_, sheet_.Images[k]->Bottom);
            cols_ = std::max(cols_, sheet_.Images[k]->Right);
        }
        // assign resets every cell, so the grid holds nothing from an earlier size.
        grid_.assign(std::size_t(rows_) * std::size_t(cols_), GridCell{});
    }

    // Every cell of the area but its first is covered by it.
    void Cover(int top, int left, int bottom, int right) {
        for (int i = top; i <= bottom; ++i)
            for (int j = left; j <= right; ++j)
                if (i != top || j != left) {
                    // Any covered cell switches the page to the sizing row in Write.
                    Cell(i, j).covered = true;
                    hasSpans_ = true;
                }
    }

    void PlacePictures() {
        // Pictures are saved beside the page as its name plus "_pK.bmp": "dir/Sheet0.htm" gives
        // "dir/Sheet0_p3.bmp" for picture 3.
        const AnsiString base = ChangeFileExt(fileName_, "");
        for (int k = 0; k < sheet_.Images.Count(); ++k) {
            TbuzImage* image = sheet_.Images[k];
            GridCell& first = Cell(image->Top, image->Left);
            first.image = image;
            first.imageIndex = k;
            // With a positive scale the picture covers only its top row or left column; otherwise
            // it covers up to, but not including, Bottom and Right.
            const int bottom = image->ScaleY > 0 ? image->Top : image->Bottom - 1;
            const int right = image->ScaleX > 0 ? image->Left : image->Right - 1;
            Cover(image->Top, image->Left, bottom, right);
            SavePictureAsBitmap(*image->Picture, Format("%s_p%d.bmp", {base, Integer(k)}));
        }
    }

    // Matching is case-insensitive, so ranges with the same font or format share one class; a new
    // declaration gets the next number.
    int ClassOf(const AnsiString& declaration) {
        const auto same = std::find_if(styles_.begin(), styles_.end(),
                                       [&](const AnsiString& s) { return SameText(s, declaration); });
        if (same != styles_.end()) return int(same - styles_.begin());
        styles_.push_back(declaration);
        return int(styles_.size()) - 1;
    }

    void PlaceRanges() {
        for (int r = 0; r < sheet_.RangeCount(); ++r) {
            TbuzXLSRange* range = sheet_.Ranges(r);
            // A later range starting on the same cell replaces the earlier one's pointer and
            // classes.
            GridCell& first = Cell(range->Top, range->Left);
            first.range = range;
            // Fonts and cell formats share one numbering, so a font and a format can never get the
            // same class.
            first.fontClass = ClassOf(FontDeclaration(range->Font));
            first.cellClass = ClassOf(CellDeclaration(*range));
            Cover(range->Top, range->Left, range->Bottom, range->Right);
        }
    }

    AnsiString OpeningTag(const GridCell* cell, int col, bool onFirstRow) {
        AnsiString tag = "<TD";
        // Widths are written only on the table's first written row, enough to fix every column's
        // width.
        if (onFirstRow) tag += Format(" style=\"%s:%dpx\"", {"width", sheet_.ColWidthPixels(col)});
        const auto span = [&](const char* name, int count) {
            // A span of 1 or less adds no attribute.
            if (count > 1) tag += Format(" %s=%d", {name, Integer(count)});
        };
        if (cell && cell->image) {
            // For a picture the span is Bottom − Top with no +1, so Bottom is past its last row; a
            // range below adds 1 because its Bottom is its last row.
            span("rowspan", cell->image->Bottom - cell->image->Top);
            span("colspan", cell->image->Right - cell->image->Left);
            // A picture cell takes cellClass, which stays 0 unless a range also starts there.
            tag += " CLASS=c" + IntToStr(cell->cellClass);
        }
        if (cell && cell->range) {
            span("rowspan", cell->range->Bottom - cell->range->Top + 1);
            span("colspan", cell->range->Right - cell->range->Left + 1);
            // When both a picture and a range start on the cell, both sets of attributes are added
            // to the same tag.
            tag += " CLASS=c" + IntToStr(cell->cellClass);
        }
        return tag + ">";
    }

    void WriteCell(int row, int col, bool onFirstRow) {
        const GridCell& cell = Cell(row, col);
        page_.Line(OpeningTag(&cell, col, onFirstRow), 2);
        if (cell.image) {
            // Rebuilds the name PlacePictures saved under and keeps only its file part, since the
            // picture lies beside the page.
            const AnsiString file =
                ExtractFileName(Format("%s_p%d.bmp", {ChangeFileExt(fileName_, ""), Integer(cell.imageIndex)}));
            page_.Line("<IMG src=\"" + LinkTo(file) + "\" style=\"" + PictureDeclaration(*cell.image) + "\">", 2);
        }
        if (cell.range)
            page_.Line("<SPAN CLASS=c" + IntToStr(cell.fontClass) + ">" + HTMLEncode(VarToStr(cell.range->Value)) + "</SPAN>", 2);
        page_.Close("TD", 2);
    }

    TbuzXLSWorksheet& sheet_;
    AnsiString fileName_;
    Page page_;
    std::vector<GridCell> grid_;
    int rows_ = 0, cols_ = 0;
    // Starts with class 0, the table's rule, so every ClassOf result is 1 or more.
    std::vector<AnsiString> styles_{"border-collapse:collapse"};
    bool hasSpans_ = false;
};

}  // namespace

AnsiString HTMLEncode(const AnsiString& text) {
    AnsiString out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        // "\r\n" gives one <BR> from the '\r'; a '\n' on its own gives its own <BR>.
        case '\n': out += i > 0 && text[i - 1] == '\r' ? "" : "<BR>"; break;
        case '\r': out += "<BR>"; break;
        // A leading space, or one after another space, becomes &nbsp;, so "a  b" becomes "a
        // &nbsp;b" and runs of spaces keep their width.
        case ' ': out += i == 0 || text[i - 1] == ' ' ? "&nbsp;" : " "; break;
        case '"': out += "&quot;"; break;
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

AnsiString ColorToHTML(TColor color) {
    return LowerCase(
        Format("#%.2x%.2x%.2x", {Integer(color & 0xFF), Integer((color >> 8) & 0xFF), Integer((color >> 16) & 0xFF)}));
}

void TbuzHTMLWriter::Save(TbuzXLSWorkbook* workbook, const AnsiString& fileName) {
    // The frameset title and the pages folder's name both come from the name without its kind of
    // file.
    const AnsiString baseName = NameWithoutKindOfFile(fileName);
    // A bare name lies in the current folder, which is there.
    if (const AnsiString folder = ExtractFileDir(fileName); !folder.empty()) ForceDirectories(folder);
    const AnsiString filesDir = PagesFolderOf(fileName, baseName);
    const AnsiString filesDirName = ExtractFileName(filesDir);
    // The pages go into a folder of their own and the frameset into a file
    // beside the old one; the frameset takes its place only once the
    // folder has taken its own, and the old folder comes back should it
    // fail, so a save that fails anywhere (a full disk) leaves an earlier
    // set whole.
    std::unique_ptr<TReplacementFileStream> framesetFile;
    // Gets the new pages folder's path and writes the tab strip, every sheet page and the
    // frameset.
    const auto fill = [&](const AnsiString& pages) {
        Page tabs;
        tabs.Head(baseName);
        tabs.Open("STYLE");
        tabs.Line("<!--", 1);
        tabs.Line("A { text-decoration:none; color:#000000; font-size:9pt; } A:Active { color : #0000E0}");
        tabs.Line("-->");
        tabs.Close("STYLE");
        tabs.Close("HEAD");
        tabs.Line("<BODY topmargin=0 leftmargin=0 bgcolor=\"#808080\">");
        tabs.Line("<TABLE border=0 cellspacing=1 height=100%>");
        tabs.Line("<TR height=10><TD>", 1);
        tabs.Line("<TR>", 1);
        // Each tab links its sheet's page in the same folder and opens it in the frame named
        // "sheet".
        for (int i = 0; i < workbook->SheetCount(); ++i)
            tabs.Line(Format("<td bgcolor=\"#FFFFFF\" nowrap><b><small><small>&nbsp;<A href=\"Sheet%d.htm\" target=sheet>"
                             "<font face=\"Arial\">%s</FONT></A>&nbsp;</small></small></b></td>",
                             {Integer(i), HTMLEncode(workbook->Sheets(i)->Name())}));
        tabs.Close("TR");
        tabs.Close("TABLE");
        tabs.Close("BODY");
        tabs.Close("HTML");
        tabs.Save(pages + "/header.htm");

        for (int i = 0; i < workbook->SheetCount(); ++i)
            SheetPage(*workbook->Sheets(i), pages + "/Sheet" + IntToStr(i) + ".htm").Write();

        Page frameset;
        frameset.Head(baseName);
        frameset.Close("HEAD");
        // The first row, 39 pixels high, holds the tabs; the rest holds the sheet.
        frameset.Line("<FRAMESET rows=\"39,*\" border=0 width=0 frameborder=no framespacing=0>", 1);
        // The frameset lies beside the pages folder, so its links go through the folder's name,
        // escaped for the attribute.
        const AnsiString filesLink = LinkTo(filesDirName);
        frameset.Line(Format("<FRAME name=\"header\" src=\"%s/header.htm\" marginwidth=0 marginheight=0>", {filesLink}), 2);
        frameset.Line(Format("<FRAME name=\"sheet\" src=\"%s/Sheet0.htm\">", {filesLink}), 2);
        frameset.Close("FRAMESET", 1);
        frameset.Close("HTML");
        MarkPagesFolder(pages, fileName);
        // The frameset is only opened and written here; it replaces the old file when Commit is
        // called.
        framesetFile = std::make_unique<TReplacementFileStream>(fileName);
        frameset.WriteTo(framesetFile.get());
    };
    // The commit callback uses framesetFile, which fill sets only as its last steps, so a fill
    // that throws earlier leaves it null.
    const bool replaced = ReplaceFolder(filesDir, fill, [&] { framesetFile->Commit(); });
    // A failed replacement is reported with the pages folder's path and the last system error.
    if (!replaced) throw EFCreateError("Cannot create file \"%s\". %s", {filesDir, SysErrorMessage(errno)});
}
