// The painters of cell graphics: check boxes, radio groups, comment marks,
// rotated text and the progress indicators, placed in the cell by the
// graphic's horizontal and vertical placement.
#include <algorithm>
#include <cstdio>

#include "platform/gdi/wingdi.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/userdraw.h"
#include "stringgrid/BavCellPaint.h"
#include "stringgrid/BavObj.h"
#include "stringgrid/BavUtil.h"
#include "stringgrid/themes/BavXPVS.h"

namespace {

// Flips each of the low 24 bits of the colour's RGB value, so black becomes white and white
// becomes black; the progress bar uses it for text that stands out on a bar colour when the cell
// gives no text colours of its own.
TColor Inverted(TColor color) { return TColor(ColorToRGB(color) ^ 0xFFFFFF); }

// The graphic's box in the cell by its placements.
TRect PlaceBox(const TRect& cell, int width, int height, TCellHAlign hAlign, TCellVAlign vAlign,
               TAlignment textAlign, int textWidth) {
    // Every placement starts one pixel in from the top-left, and any case not named in the
    // switches keeps it. Example for haCenter: a cell from 10 to 110 with a 16-wide graphic gives
    // left = 10 + (100 - 16) / 2 = 52.
    const int cellWidth = cell.right - cell.left, cellHeight = cell.bottom - cell.top;
    int left = cell.left + 1;
    switch (hAlign) {
    case haRight:
        left = cell.right - width - 1;
        break;
    case haCenter:
        // A graphic as wide as the cell or wider is not centred, so its left edge stays at
        // cell.left + 1 instead of going left of the cell.
        if (width < cellWidth) left = cell.left + (cellWidth - width) / 2;
        break;
    case haBeforeText:
        // textWidth already carries the caller's 2-pixel pad. Example: a cell from 10 to 110, text
        // 30 wide and a 16-wide graphic give max(11, 110 - 30 - 16) = 64, so the graphic sits just
        // left of the text. The max keeps it inside when the text is too wide.
        if (textAlign == taRightJustify) left = std::max(cell.left + 1, cell.right - textWidth - width);
        if (textAlign == taCenter) left = std::max(cell.left + 1, cell.left + (cellWidth - textWidth - width) / 2);
        break;
    case haAfterText:
        // With left-justified text the graphic starts where the text ends. With right-justified
        // text the text is not counted and the graphic goes to the right edge.
        if (textAlign == taLeftJustify) left = cell.left + textWidth;
        if (textAlign == taRightJustify) left = cell.right - width - 1;
        if (textAlign == taCenter)
            left = std::max(cell.left + 1, cell.left + textWidth + (cellWidth - textWidth - width) / 2);
        break;
    case haFull:
        // A full placement ignores the width it was given and covers the cell edge to edge. vaFull
        // does the same for the height.
        left = cell.left;
        width = cellWidth;
        break;
    default:
        break;
    }
    int top = cell.top + 1;
    switch (vAlign) {
    case vaBottom:
        top = cell.bottom - height - 1;
        break;
    case vaCenter:
        if (height < cellHeight) top = cell.top + (cellHeight - height) / 2;
        break;
    case vaUnderText:
        // Under-text placement puts the graphic flush with the cell bottom, with no 1-pixel
        // margin, unlike vaBottom.
        top = cell.bottom - height;
        break;
    case vaFull:
        top = cell.top;
        height = cellHeight;
        break;
    default:
        break;
    }
    return Rect(left, top, left + width, top + height);
}

}  // namespace

// Every progress painter and the range indicator reads its value through this function, so text
// that is not a number shows as an empty bar instead of raising out of the paint handler.
int TBavStringGrid::CellInteger(int col, int row) {
    // A cell whose text is not a number shows as 0 rather than failing the paint.
    try {
        return GetCellInteger(col, row);
    } catch (const EBavGridError&) {
        return 0;
    }
}

namespace {

// One of four state pictures (checked or not, enabled or not) numbered
// from `first`, transparent by its bottom-left pixel.
void DrawStateBitmap(TCanvas* canvas, const TRect& rect, const char* prefix, int first, bool checked, bool enabled) {
    // Adds 0 or 1 for checked and 0 or 2 for enabled. With first = 1: checked and enabled is 1,
    // unchecked and enabled is 2, checked and disabled is 3, unchecked and disabled is 4. With
    // first = 5 the same order runs from 5 to 8.
    const int index = first + (checked ? 0 : 1) + (enabled ? 0 : 2);
    char name[16];
    // The resource name is the prefix followed by a two-digit number, e.g. prefix plus "01". The
    // 16-byte buffer fits the six-letter prefixes used here.
    std::snprintf(name, sizeof name, "%s%02d", prefix, index);
    TBitmap bitmap;
    // The picture is loaded from the module's resources on every call; it is not cached between
    // paints.
    bitmap.LoadFromResourceName(HInstance, name);
    bitmap.SetTransparent(true);
    canvas->Draw(rect.left, rect.top, &bitmap);
}

// The visual style's check-box and radio-button states.
int CheckState(bool checked, bool enabled) {
    // DrawRadioButton passes these same check-box state values with the BP_RADIOBUTTON part.
    if (checked) return enabled ? CBS_CHECKEDNORMAL : CBS_CHECKEDDISABLED;
    return enabled ? CBS_UNCHECKEDNORMAL : CBS_UNCHECKEDDISABLED;
}

}  // namespace

void TBavStringGrid::DrawCheckBox(TCanvas* canvas, const TRect& rect, bool checked, bool enabled) {
    // Either option makes the box always look enabled, whatever the edit hook said.
    if (controlLook_->NoDisabledCheckRadioLook() || controlLook_->CheckAlwaysActive()) enabled = true;
    // Every style except the glyph one draws a square of this side from the rect's top-left, so
    // the rect's right and bottom edges are ignored.
    const int size = controlLook_->CheckSize();
    switch (controlLook_->ControlStyle()) {
    case csTheme:
        // Without visual styles a themed box is not drawn at all.
        if (themes_)
            xpvs::DrawPart(Handle(), canvas->Handle(), u"button", BP_CHECKBOX, CheckState(checked, enabled),
                           RECT{rect.left, rect.top, rect.left + size, rect.top + size});
        return;
    case csClassic:
    case csFlat: {
        // DrawFrameControl takes its state as flags: checked, inactive and flat are ORed onto the
        // check-box kind.
        RECT box = {rect.left, rect.top, rect.left + size, rect.top + size};
        UINT state = DFCS_BUTTONCHECK;
        if (checked) state |= DFCS_CHECKED;
        if (!enabled) state |= DFCS_INACTIVE;
        if (controlLook_->ControlStyle() == csFlat) state |= DFCS_FLAT;
        DrawFrameControl(canvas->Handle(), &box, DFC_BUTTON, state);
        return;
    }
    case csVelmorth: {
        // The box gets a face-colour fill, or a shadow-colour fill when disabled, inside a raised
        // frame. When checked, the tick is drawn as a doubled short down stroke and a doubled long
        // up stroke.
        const TRect r = Rect(rect.left, rect.top, rect.left + size, rect.top + size);
        canvas->Brush()->SetColor(enabled ? clBtnFace : clBtnShadow);
        canvas->FillRect(r);
        DrawRaisedFrame(canvas, r, clBtnHighlight, clBtnShadow);
        if (checked) {
            canvas->Pen()->SetColor(enabled ? controlLook_->Color() : clGray);
            // Example with size 15: the short stroke runs from (left + 2, top + 7) down to (left +
            // 2, bottom - 2), and the long stroke then rises from there to (right - 2, top + 2).
            canvas->MoveTo(r.left + 2, r.top + size / 2);
            canvas->LineTo(r.left + 2, r.bottom - 2);
            canvas->MoveTo(r.left + 3, r.top - 1 + size / 2);
            canvas->LineTo(r.left + 3, r.bottom - 3);
            canvas->MoveTo(r.left + 2, r.bottom - 2);
            canvas->LineTo(r.right - 2, r.top + 2);
            canvas->MoveTo(r.left + 3, r.bottom - 2);
            canvas->LineTo(r.right - 1, r.top + 2);
        }
        return;
    }
    case csWinXP:
    case csQuarn:
        // Both styles share one set of pictures: the Quarn look uses numbers 1 to 4 and the XP
        // look numbers 5 to 8.
        DrawStateBitmap(canvas, rect, "BQGCHK", controlLook_->ControlStyle() == csQuarn ? 1 : 5, checked, enabled);
        return;
    case csGlyph: {
        // The glyph is drawn transparent against the canvas's current brush colour. An empty glyph
        // draws nothing.
        TBitmap* glyph = checked ? controlLook_->CheckedGlyph() : controlLook_->UnCheckedGlyph();
        if (!glyph->Empty()) DrawTransparentBitmap(canvas, glyph, canvas->Brush()->Color(), rect);
        return;
    }
    default:
        return;
    }
}

// A diamond: the left edges shaded as pressed when checked, a dot of the
// look's colour inside.
void TBavStringGrid::DrawDiamondRadio(TCanvas* canvas, int x, int y, bool checked) {
    // Only the brush colour is restored at the end; the pen keeps the last colour set here.
    const TColor savedBrush = canvas->Brush()->Color();
    // The diamond's corners are at left, top, right and bottom, 2 pixels in from a 16-pixel
    // square, with its centre at (x + 8, y + 8).
    const TPoint outer[] = {{x + 2, y + 8}, {x + 8, y + 2}, {x + 14, y + 8}, {x + 8, y + 14}};
    canvas->Brush()->SetColor(clBtnFace);
    canvas->Pen()->SetColor(clBtnFace);
    canvas->Pen()->SetWidth(1);
    canvas->Polygon(outer, 4);
    // The bottom-to-left-to-top edges are white when unchecked and gray when checked, and the
    // other two edges get the opposite colour. Swapping them makes the checked diamond look
    // pressed.
    canvas->Pen()->SetColor(checked ? clGray : clWhite);
    canvas->MoveTo(outer[3].x, outer[3].y);
    canvas->LineTo(outer[0].x, outer[0].y);
    canvas->LineTo(outer[1].x, outer[1].y);
    canvas->Pen()->SetColor(checked ? clWhite : clGray);
    canvas->LineTo(outer[2].x, outer[2].y);
    canvas->LineTo(outer[3].x, outer[3].y);
    if (checked) {
        // The dot is a smaller diamond, 2 pixels from the same centre to each corner.
        const TPoint inner[] = {{x + 6, y + 8}, {x + 8, y + 6}, {x + 10, y + 8}, {x + 8, y + 10}};
        canvas->Brush()->SetColor(controlLook_->Color());
        canvas->Pen()->SetColor(controlLook_->Color());
        canvas->Polygon(inner, 4);
    }
    canvas->Brush()->SetColor(savedBrush);
}

void TBavStringGrid::DrawRadioButton(TCanvas* canvas, const TRect& box, bool checked, bool enabled) {
    const TGridControlStyle style = controlLook_->ControlStyle();
    switch (style) {
    case csClassic:
    case csFlat: {
        // The flat frame is drawn 2 pixels larger than the configured radio size.
        const int size = controlLook_->RadioSize() + (style == csFlat ? 2 : 0);
        RECT frame = {box.left, box.top, box.left + size, box.top + size};
        UINT state = DFCS_BUTTONRADIO;
        if (checked) state |= DFCS_CHECKED;
        if (!enabled) state |= DFCS_INACTIVE;
        if (style == csFlat) state |= DFCS_FLAT;
        DrawFrameControl(canvas->Handle(), &frame, DFC_BUTTON, state);
        return;
    }
    case csVelmorth:
        // The diamond has no disabled look, so enabled is not passed to it.
        DrawDiamondRadio(canvas, box.left, box.top, checked);
        return;
    case csTheme:
        // The themed button fills the whole given box rather than a square of the radio size.
        if (themes_)
            xpvs::DrawPart(Handle(), canvas->Handle(), u"button", BP_RADIOBUTTON, CheckState(checked, enabled),
                           RECT{box.left, box.top, box.right, box.bottom});
        return;
    case csWinXP:
    case csQuarn:
        // Uses the same numbering as the check boxes: Quarn pictures from 1 and XP pictures from
        // 5.
        DrawStateBitmap(canvas, box, "BQGRAD", style == csQuarn ? 1 : 5, checked, enabled);
        return;
    case csGlyph: {
        TBitmap* glyph = checked ? controlLook_->RadioOnGlyph() : controlLook_->RadioOffGlyph();
        if (!glyph->Empty()) DrawTransparentBitmap(canvas, glyph, canvas->Brush()->Color(), box);
        return;
    }
    }
}

// The styles beyond the flat one draw 16-pixel buttons, a line of a
// vertical group at least that high, so the click test (RadioClick) finds
// each item where it is drawn.
void TBavStringGrid::DrawRadioGroup(TCanvas* canvas, const TRect& rect, TStrings* items, bool horizontal,
                                    int checkedIndex, const AnsiString& cellText, bool enabled) {
    // A radio cell whose content is not a string list draws nothing.
    if (!items) return;
    if (controlLook_->NoDisabledCheckRadioLook() || controlLook_->RadioAlwaysActive()) enabled = true;
    const TGridControlStyle style = controlLook_->ControlStyle();
    // large holds for every style whose value comes after csFlat in the enum: velmorth, theme, XP,
    // Quarn and glyph.
    const bool large = style > csFlat;
    const int size = large ? 16 : controlLook_->RadioSize();
    const int textHeight = canvas->TextHeight("gh");
    // Example: text 13 pixels high in a large style gives 16-pixel lines, so item 2 starts at
    // rect.top + 32. A small style spaces its lines by the text height alone.
    const int lineHeight = large ? std::max(size, textHeight) : textHeight;
    // The picture styles set their labels a pixel below the button's top,
    // the drawn ones two above it.
    const bool pictures = style == csWinXP || style == csQuarn || style == csGlyph;
    // Vertical labels start after the button: the radio size plus 6 for small styles, 18 for the
    // picture styles and 20 for the other large ones.
    const int verticalLabelLeft = !large ? size + 6 : pictures ? 18 : 20;
    SetBkMode(canvas->Handle(), TRANSPARENT);
    // An index of -1 means the checked item is found from the cell's text, through RadioItemOf.
    const int chosen = checkedIndex == -1 ? RadioItemOf(items, cellText) : checkedIndex;
    // offset holds the summed label widths of the earlier items, so horizontal items follow one
    // another.
    int offset = 0;
    for (int i = 0; i < items->Count(); ++i) {
        const AnsiString text = items->Strings(i);
        const bool checked = i == chosen;
        const int lineTop = rect.top + i * lineHeight;
        int left = rect.left + 2, top = lineTop + 2;
        if (horizontal) {
            // Example: size 16 and a first label 40 wide put item 1 at rect.left + 2 + 16 + 40 =
            // rect.left + 58.
            left += i * size + offset;
            // Horizontal buttons are centred vertically in the cell instead of sitting at their
            // line top.
            top = rect.top + (rect.bottom - rect.top - size) / 2;
        } else if (!large && text.empty()) {
            // A small-style item with no label gets its button centred across the cell.
            left = rect.left + (rect.right - rect.left - size) / 2;
        }
        DrawRadioButton(canvas, Rect(left, top, left + size, top + size), checked, enabled);
        // A button that set the brush leaves it solid: the label goes on the
        // cell's own colour all the same.
        const TBrushStyle brushStyle = canvas->Brush()->Style();
        canvas->Brush()->SetStyle(bsClear);
        if (horizontal) {
            // Each label's width is added after it is drawn, so the next button starts right after
            // this label.
            canvas->TextOut(left + size, pictures ? top + 1 : top - 2, text);
            offset += canvas->TextWidth(text);
        } else {
            canvas->TextOut(rect.left + verticalLabelLeft, pictures ? lineTop + 1 : lineTop, text);
        }
        canvas->Brush()->SetStyle(brushStyle);
    }
}

// A column of a multi-column sort shows its place in the sort order on a
// filled triangle (or the index glyphs) that points its way.
void TBavStringGrid::DrawSortIndexGlyph(TCanvas* canvas, int position, bool descending, int x, int y) {
    // The brush colour fills the fallback triangle; the pen outlines it in black.
    canvas->Brush()->SetColor(sortSettings_->IndexColor());
    canvas->Pen()->SetColor(clBlack);
    canvas->Pen()->SetWidth(1);
    TBitmap* up = sortSettings_->IndexUpGlyph();
    TBitmap* down = sortSettings_->IndexDownGlyph();
    // The drawn triangle is used unless both index glyphs are set.
    if (up->Empty() || down->Empty()) {
        // The descending triangle has its base at y - 5 and its tip at y + 8, so it points down.
        // The ascending one is the reverse.
        const TPoint descendingPoints[] = {{x - 7, y - 5}, {x + 7, y - 5}, {x, y + 8}};
        const TPoint ascendingPoints[] = {{x - 6, y + 8}, {x + 6, y + 8}, {x, y - 4}};
        canvas->Polygon(descending ? descendingPoints : ascendingPoints, 3);
    } else {
        TBitmap* glyph = descending ? up : down;
        const int top = descending ? y - 7 : y - 5;
        DrawTransparentBitmap(canvas, glyph, FixedColor(), Rect(x - 7, top, x - 7 + glyph->Width(), top + glyph->Height()));
    }
    // The font is saved here and restored after the small position number is drawn at size 6.
    TFont saved;
    saved.Assign(canvas->Font());
    canvas->Font()->SetColor(clBlack);
    canvas->Font()->SetSize(6);
    canvas->Brush()->SetStyle(bsClear);
    // Positions count from 0, so the first column of the sort shows "1".
    canvas->TextOut(x - 2, descending ? y - 4 : y - 2, IntToStr(position + 1));
    // The brush style is set back to solid, not to whatever it was before.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Font()->Assign(&saved);
}

void TBavStringGrid::DrawSortGlyph(TCanvas* canvas, int col, int x, int y) {
    // position is -1 when index display is off or this column is not in the sort list. In that
    // case the single-direction glyph is drawn.
    const int position = sortSettings_->IndexShow() ? sortIndexes_->FindIndex(col) : -1;
    if (position >= 0) {
        // Each entry of the sort list keeps its direction as the kDescending bit.
        const bool descending = unsigned(sortIndexes_->GetItem(position)) & TSortIndexList::kDescending;
        DrawSortIndexGlyph(canvas, position, descending, x, y);
        return;
    }
    const bool descending = sortSettings_->Direction() == sdDescending;
    TBitmap* glyph = descending ? sortSettings_->DownGlyph() : sortSettings_->UpGlyph();
    // The bitmaps are used only when both are set. Each one is drawn with its top-left 4 pixels up
    // and left of (x, y).
    if (!sortSettings_->UpGlyph()->Empty() && !sortSettings_->DownGlyph()->Empty()) {
        DrawTransparentBitmap(canvas, glyph, FixedColor(), Rect(x - 4, y - 4, x - 4 + glyph->Width(), y - 4 + glyph->Height()));
        // Leaves the brush on the fixed colour for the painting that follows.
        canvas->Brush()->SetColor(FixedColor());
        return;
    }
    // A raised triangle of side 8: lit on its upper left, shaded below.
    canvas->Pen()->SetWidth(1);
    // The descending triangle has its flat top at y - 4 from x - 4 to x + 4 and its tip at (x, y +
    // 4). The ascending one has its flat base at y + 4 and its tip at y - 4.
    if (descending) {
        canvas->Pen()->SetColor(clWhite);
        canvas->MoveTo(x + 4, y - 4);
        canvas->LineTo(x, y + 4);
        canvas->Pen()->SetColor(clGray);
        canvas->LineTo(x - 4, y - 4);
        canvas->LineTo(x + 4, y - 4);
    } else {
        canvas->Pen()->SetColor(clWhite);
        canvas->MoveTo(x - 4, y + 4);
        canvas->LineTo(x + 4, y + 4);
        canvas->LineTo(x, y - 4);
        canvas->Pen()->SetColor(clGray);
        canvas->LineTo(x - 4, y + 4);
    }
}

void TBavStringGrid::DrawNodeGlyph(TCanvas* canvas, CellPaint& cell) {
    const TRect& r = cell.rect;
    // The row's indent ends where its text starts, and the node glyph takes the last nodeIndent
    // pixels before that.
    const int indent = GetNodeIndent(cell.row), nodeIndent = cellNode_->NodeIndent();
    // The graphic's boolean holds whether the node is contracted.
    const bool contracted = cell.graphic->CellBoolean();
    int left = r.left + indent - nodeIndent;
    // Tree lines are drawn only for rows below the fixed ones, and only when the tree is shown.
    if (cellNode_->ShowTree() && cell.row >= TBaseGrid::FixedRows()) {
        // The tree line runs down the middle of the node's indent slot, 2 pixels to the right of
        // centre.
        const int x = left + nodeIndent / 2 + 2;
        canvas->Pen()->SetColor(cellNode_->TreeColor());
        canvas->Pen()->SetWidth(1);
        const bool next = cell.row + 1 < RowCount();
        const int nextIndent = next ? GetNodeIndent(cell.row + 1) : 0;
        // A line goes down from 6 pixels below the top to the bottom when a next row exists and is
        // indented. It is left out when this node is contracted and the next row is less indented.
        if (next && nextIndent > 0 && !(contracted && nextIndent < indent)) {
            canvas->MoveTo(x, r.top + 6);
            canvas->LineTo(x, r.bottom);
        }
        // A line joins from the cell top to the same point when the row above is indented at least
        // as deep.
        if (cell.row > 0 && GetNodeIndent(cell.row - 1) >= indent) {
            canvas->MoveTo(x, r.top);
            canvas->LineTo(x, r.top + 6);
        }
    }
    // In a fixed column with a raised look other than standard or classic, the glyph moves one
    // pixel right.
    const bool shifted = cell.col < TBaseGrid::FixedCols() && !flat_ && look_ != glStandard && look_ != glClassic;
    if (shifted) ++left;
    const int boxLeft = r.left + indent - nodeIndent / 2 - 4 + (shifted ? 1 : 0);
    TColor back = canvas->Brush()->Color();
    // A clear background is replaced by the grid colour when there are no fixed columns, and by
    // the fixed colour otherwise. This colour is the transparency key for the node pictures.
    if (back == clNone) back = TBaseGrid::FixedCols() == 0 ? Color() : FixedColor();
    const int height = r.bottom - r.top;
    switch (cellNode_->NodeType()) {
    case cnLeaf: {
        // The 16-pixel leaf picture is placed as if 12 pixels high, so it sits 2 pixels lower than
        // exact centring would put it.
        const int top = r.top + (height - 12) / 2;
        DrawTransparentResourceBitmap(canvas, back, Rect(boxLeft, top, boxLeft + 16, top + 16),
                                      contracted ? "BQGLEAFCLOSE" : "BQGLEAFOPEN");
        return;
    }
    case cnXP: {
        // The XP node picture is 9 by 9, set 4 pixels into the box slot.
        const int top = r.top + (height - 10) / 2;
        DrawTransparentResourceBitmap(canvas, back, Rect(boxLeft + 4, top, boxLeft + 13, top + 9),
                                      contracted ? "XPNODEC" : "XPNODEO");
        return;
    }
    case cnGlyph:
        // Without both glyphs, the glyph type falls through to the plain box below.
        if (!cellNode_->ExpandGlyph()->Empty() && !cellNode_->ContractGlyph()->Empty()) {
            TBitmap* glyph = contracted ? cellNode_->ContractGlyph() : cellNode_->ExpandGlyph();
            const int top = r.top + (height - cellNode_->ContractGlyph()->Height()) / 2;
            DrawTransparentBitmap(canvas, glyph, back, Rect(boxLeft, top, boxLeft + glyph->Width(), top + glyph->Height()));
            return;
        }
        break;
    default:
        break;
    }
    // The plain box: raised while contracted and sunken while expanded, or
    // flat with a minus and, contracted, a plus.
    const int x = boxLeft + 4, y = r.top + (height - 8) / 2;
    TRect box = Rect(x, y, x + 8, y + 8);
    const TColor brush = canvas->Brush()->Color();
    canvas->Brush()->SetColor(cellNode_->Color());
    // The flat look outlines a box one pixel larger on each side. Its minus is at y + 3, and the
    // plus's upright is added only when contracted.
    if (cellNode_->NodeType() == cnFlat) {
        canvas->Pen()->SetColor(cellNode_->NodeColor());
        canvas->Rectangle(Rect(x - 1, y - 1, x + 9, y + 9));
        canvas->MoveTo(x + 1, y + 3);
        canvas->LineTo(x + 6, y + 3);
        if (contracted) {
            canvas->MoveTo(x + 3, y + 1);
            canvas->LineTo(x + 3, y + 6);
        }
    } else {
        canvas->FillRect(box);
        DrawEdge(canvas->Handle(), &box, contracted ? EDGE_RAISED : EDGE_SUNKEN, BF_RECT);
    }
    // Restores the caller's brush colour, which the node colour had replaced.
    canvas->Brush()->SetColor(brush);
}

void TBavStringGrid::DrawCellGraphic(TCanvas* canvas, CellPaint& cell) {
    TCellGraphic* graphic = cell.graphic;
    const TCellType type = graphic->CellType();
    const TRect r = cell.rect;
    // The text width gets 2 pixels of padding; 0 means the cell has no text to place the graphic
    // beside.
    const int textWidth = cell.textWidth > 0 ? cell.textWidth + 2 : 0;
    TCellVAlign vAlign = cell.graphicVAlign;
    // Check-box kinds follow the grid's vertical text alignment instead of the graphic's own
    // placement.
    if (IsCheckBoxType(type)) vAlign = vAlignment_ == vtaCenter ? vaCenter : vAlignment_ == vtaBottom ? vaBottom : vaTop;
    TRect box = PlaceBox(r, cell.graphicWidth, cell.graphicHeight, cell.graphicHAlign, vAlign, cell.hAlign, textWidth);
    bool enabled = true;
    switch (type) {
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox: {
        const int width = cell.graphicWidth;
        // Only a plain check box allows for its own text; the data, virtual and row kinds place
        // the box as if the text were absent.
        const int ownText = type == ctCheckBox ? textWidth : 0;
        int left = r.left + 1;
        // Example for a cell from 0 to 100 with a 15-wide box: centred with no text gives (100 -
        // 15) / 2 = 42. With 30 of text it gives (100 - 30) / 2 - 15 = 20, so box and text centre
        // together.
        if (cell.hAlign == taRightJustify)
            left = r.right - 1 - width - ownText;
        else if (cell.hAlign == taCenter)
            left = ownText > 0 ? r.left + std::max(0, (r.right - r.left - ownText) / 2 - width)
                               : r.left + std::max(0, (r.right - r.left - width) / 2);
        // The horizontal place is clamped to at least one pixel inside the cell. The top and
        // bottom still come from PlaceBox.
        box = Rect(std::max(left, r.left + 1), box.top, std::max(left, r.left + 1) + width, box.bottom);
        // The edit hook may clear enabled, which greys the box.
        CanEditCellHook(cell.realCol, cell.row, enabled);
        bool checked = graphic->CellBoolean();
        // For data-bound and virtual check boxes the state comes from the cell text: the box is
        // checked only when the text equals the column's true text.
        if (type == ctDataCheckBox || type == ctVirtCheckBox) {
            AnsiString trueText;
            GetCheckTrueText(cell.realCol, cell.row, trueText);
            checked = GetDisplayText(cell.col, cell.row) == trueText;
        }
        DrawCheckBox(canvas, box, checked, enabled);
        break;
    }
    case ctBitmap:
        if (auto* bitmap = dynamic_cast<TBitmap*>(graphic->CellContent())) {
            if (graphic->CellTransparent()) {
                // On a selected row the selection colour is the transparency key, so the bitmap
                // blends with the highlight.
                const bool selectedRow = showSelection_ && cell.state.Contains(gdSelected);
                DrawTransparentBitmap(canvas, bitmap, selectedRow ? selectionColor_ : canvas->Brush()->Color(), box);
            } else {
                canvas->Draw(box.left, box.top, bitmap);
            }
        }
        break;
    case ctIcon:
        // The icon is taken from the graphic's extra object, not its content.
        if (auto* icon = dynamic_cast<TIcon*>(graphic->CellExtra())) canvas->Draw(box.left, box.top, icon);
        break;
    case ctImageList:
    case ctDataImage: {
        // A data image whose text is no integer shows nothing.
        int value = 0;
        // An image-list cell shows image CellIndex. A data image adds its text's number: CellIndex
        // 3 with text "2" shows image 5.
        if (!gridImages_ || (type == ctDataImage && !TryStrToInt(GetDisplayText(cell.col, cell.row), value))) break;
        const int index = graphic->CellIndex() + value;
        // An index outside the list is not drawn.
        if (index >= 0 && index < gridImages_->Count()) gridImages_->Draw(canvas, box.left, box.top, index);
        break;
    }
    case ctImages:
        if (auto* indexes = dynamic_cast<TIntList*>(graphic->CellContent()); indexes && gridImages_) {
            // The boolean chooses the layout: true steps the images across by the list's width,
            // false steps them down by its height.
            const bool across = graphic->CellBoolean();
            for (int i = 0; i < indexes->Count(); ++i) {
                const int step = across ? i * gridImages_->Width() : i * gridImages_->Height();
                gridImages_->Draw(canvas, box.left + (across ? step : 0), box.top + (across ? 0 : step),
                                  indexes->GetItem(i));
            }
        }
        break;
    case ctPicture:
        if (auto* picture = dynamic_cast<TPicture*>(graphic->CellContent())) {
            // A non-zero angle here means the picture is stretched to the box.
            if (graphic->CellAngle() != 0)
                canvas->StretchDraw(box, picture->Graphic());
            else
                canvas->Draw(box.left, box.top, picture->Graphic());
        }
        break;
    case ctFilePicture:
        if (auto* picture = dynamic_cast<TFilePicture*>(graphic->CellContent())) picture->Draw(canvas, box);
        break;
    case ctRadio:
        CanEditCellHook(cell.realCol, cell.row, enabled);
        DrawRadioGroup(canvas, r, dynamic_cast<TStrings*>(graphic->CellContent()), graphic->CellBoolean(),
                       graphic->CellIndex(), GetDisplayText(cell.col, cell.row), enabled);
        break;
    case ctNode:
        DrawNodeGlyph(canvas, cell);
        break;
    case ctRotated:
        DrawRotatedText(canvas, r, graphic->CellAngle(), cell.vAlign, cell.hAlign, GetDisplayText(cell.col, cell.row));
        break;
    case ctComment: {
        // The cell's own colour, kept in the angle field, is used unless it is clNone or 0.
        // Otherwise the look's comment colour is used.
        const TColor color = TColor(graphic->CellAngle()) != clNone && graphic->CellAngle() != 0
                                 ? TColor(graphic->CellAngle())
                                 : controlLook_->CommentColor();
        // When the look's comment colour is clNone, no mark is drawn, even for a cell with its own
        // colour.
        if (controlLook_->CommentColor() == clNone) break;
        // The mark is a small triangle in the top-right corner, 5 pixels along each side.
        const TPoint points[] = {{r.right - 7, r.top + 1}, {r.right - 2, r.top + 1}, {r.right - 2, r.top + 6}};
        canvas->Brush()->SetColor(color);
        canvas->Pen()->SetColor(color);
        canvas->Polygon(points, 3);
        break;
    }
    case ctProgress: {
        const TGridControlStyle style = controlLook_->ControlStyle();
        // The themed bar is used only for the XP or theme style, with visual styles present and
        // the XP progress option set. Otherwise the bar is drawn by hand.
        if ((style == csWinXP || style == csTheme) && themes_ && controlLook_->ProgressXP()) {
            DrawThemedProgressBar(Handle(), canvas, r, controlLook_->ProgressMarginX(), controlLook_->ProgressMarginY(),
                               CellInteger(cell.realCol, cell.row));
            break;
        }
        const TColor done = graphic->CellContentColor(), rest = graphic->CellExtraColor();
        const bool ownText = graphic->CellBoolean();
        // When the boolean is set, the text colours come from the index and angle fields.
        // Otherwise each text colour is the inverse of the bar colour it sits on.
        DrawProgressBar(canvas, Rect(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2), done,
                        ownText ? TColor(graphic->CellIndex()) : Inverted(done), rest,
                        ownText ? TColor(graphic->CellAngle()) : Inverted(rest), CellInteger(cell.realCol, cell.row),
                        controlLook_->ProgressMarginX(), controlLook_->ProgressMarginY(), graphic->CellErrFrom(),
                        graphic->CellErrLen(), graphic->CellText(), controlLook_->ProgressBorderColor());
        break;
    }
    case ctButton:
    case ctBitButton: {
        // The box's place in the cell, for the mouse to find it.
        graphic->SetCellValue(double(MAKELONG(WORD(box.left - r.left), WORD(box.top - r.top))));
        bool enabledButton = true;
        // With the disabled look turned off, the button always looks enabled whatever the hook
        // says.
        if (!controlLook_->NoDisabledButtonLook()) CanEditCellHook(cell.realCol, cell.row, enabledButton);
        RECT face = {box.left, box.top, box.right, box.bottom};
        const TColor brush = canvas->Brush()->Color();
        if (themes_ && xpvs::ThemesActive()) {
            // A set boolean means the button is shown pressed.
            const int state = !enabledButton ? PBS_DISABLED : graphic->CellBoolean() ? PBS_PRESSED : PBS_NORMAL;
            xpvs::DrawPart(Handle(), canvas->Handle(), u"button", BP_PUSHBUTTON, state, face);
        } else {
            UINT state = DFCS_BUTTONPUSH;
            if (graphic->CellBoolean()) state |= DFCS_PUSHED;
            if (!enabledButton) state |= DFCS_INACTIVE;
            if (controlLook_->FlatButton()) state |= DFCS_FLAT;
            DrawFrameControl(canvas->Handle(), &face, DFC_BUTTON, state);
        }
        // A pressed button moves its caption one pixel further in, so the caption appears to move
        // with the press.
        const int inset = graphic->CellBoolean() ? 3 : 2;
        TRect caption = Rect(box.left + inset, box.top + inset, box.right - inset, box.bottom - inset);
        auto* bitmap = dynamic_cast<TBitmap*>(graphic->CellContent());
        if (type == ctBitButton && bitmap && !bitmap->Empty()) {
            DrawTransparentBitmap(canvas, bitmap, clBtnFace,
                                  Rect(caption.left, caption.top, caption.left + bitmap->Width(),
                                       caption.top + bitmap->Height()));
            // A bit button's caption starts 2 pixels after its bitmap.
            caption.left += bitmap->Width() + 2;
        }
        SetBkMode(canvas->Handle(), TRANSPARENT);
        canvas->Font()->SetColor(enabledButton ? clBtnText : clGrayText);
        AnsiString text = graphic->CellText();
        DrawText(canvas->Handle(), text.data(), int(text.size()), &caption, DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
        canvas->Brush()->SetColor(brush);
        break;
    }
    case ctProgressPie:
        // The pie is always 20 by 20, with its amount taken from the angle field.
        DrawProgressPie(canvas, Rect(box.left, box.top, box.left + 20, box.top + 20), graphic->CellContentColor(),
                        graphic->CellAngle());
        break;
    case ctRangeIndicator:
        DrawRangeIndicator(canvas,
                           Rect(r.left + controlLook_->ProgressMarginX(), r.top + controlLook_->ProgressMarginY(),
                                r.right - controlLook_->ProgressMarginX(), r.bottom - controlLook_->ProgressMarginY()),
                           CellInteger(cell.realCol, cell.row), graphic->CellIndex(), graphic->CellBoolean(),
                           graphic->CellContentColor(), graphic->CellExtraColor());
        break;
    case ctXPProgress: {
        // An empty span shows an empty bar rather than dividing by it.
        const int span = graphic->CellErrLen() - graphic->CellErrFrom();
        const int percent = span == 0 ? 0 : int(Round(CellInteger(cell.realCol, cell.row) * 100.0 / span));
        const TRect bar = Rect(r.left + controlLook_->ProgressMarginX(), r.top + controlLook_->ProgressMarginY(),
                               r.right - controlLook_->ProgressMarginX() - 1,
                               r.bottom - controlLook_->ProgressMarginY() - 1);
        const TColor brush = canvas->Brush()->Color();
        // The percentage zooms with the cell's text.
        TFont font;
        font.Assign(Font());
        // zoomLevel_ is added to the point size, so the percentage grows and shrinks with the
        // zoom.
        font.SetSize(font.Size() + zoomLevel_);
        font.SetColor(progressAppearance_->CompleteFontColor());
        const TGridProgressAppearance& a = *progressAppearance_;
        const TProgressAppearanceRecord look = {
            a.Level0Color(), a.Level0ColorTo(), a.Level1Color(), a.Level1ColorTo(), a.Level2Color(),
            a.Level2ColorTo(), a.Level3Color(), a.Level3ColorTo(), a.Level1Perc(), a.Level2Perc(),
            a.BorderColor(), a.ShowBorder(), a.Stacked(), a.ShowPercentage(), &font,
            a.CompletionSmooth(), a.ShowGradient(), a.Steps(),
            a.UnCompleteColor() == clNone ? Color() : a.UnCompleteColor(), false};
        DrawProgressAppearanceBar(canvas, bar, percent, look);
        // Restores the brush colour changed by the bar drawing.
        canvas->Brush()->SetColor(brush);
        break;
    }
    default:
        break;
    }
}
