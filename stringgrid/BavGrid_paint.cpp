// Painting of the string grid's cells: the colour, font and alignment a cell
// is drawn with, the fixed cells of the looks, the content of every text
// kind, links, the selection rectangle, the borders, the focus rectangle,
// and the window border of the looks.
#include <algorithm>
#include <cmath>

#include "platform/gdi/wingdi.h"
#include "platform/rtl/codepage.h"
#include "platform/ui/graphic.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/userdraw.h"
#include "platform/win/userinput.h"
#include "platform/win/winpaint.h"
#include "stringgrid/BavCellPaint.h"
#include "stringgrid/themes/BavXPVS.h"
#include "stringgrid/BavFooter.h"
#include "stringgrid/BavRichEdit.h"
#include "platform/rtl/streams.h"
#include "platform/win/richedit.h"
#include "stringgrid/BavUtil.h"
#include "stringgrid/html/BqgHTMLE.h"


namespace {

// The height of a header's sort glyph: 8 pixels in from the top or bottom
// or in the middle, by the vertical alignment.
int SortGlyphY(const TRect& r, TVAlignment vAlign) {
    // Worked example: a rectangle from top 10 to bottom 30 gives 18 for vtaTop, 22 for vtaBottom
    // and 20 for any other alignment.
    return vAlign == vtaTop ? r.top + 8 : vAlign == vtaBottom ? r.bottom - 8 : (r.top + r.bottom) / 2;
}

// Maps a cell alignment to DrawText's horizontal flag. Every value other than right-justify and
// centre, including left-justify, yields DT_LEFT.
UINT HorizontalFlags(TAlignment alignment) {
    switch (alignment) {
    case taRightJustify:
        return DT_RIGHT;
    case taCenter:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

// DrawText applies DT_VCENTER and DT_BOTTOM only together with DT_SINGLELINE, so for word-wrapped
// text these flags have no visible effect.
UINT VerticalFlags(TVAlignment alignment) {
    switch (alignment) {
    case vtaCenter:
        return DT_VCENTER;
    case vtaBottom:
        return DT_BOTTOM;
    default:
        return DT_TOP;
    }
}

// Half as bright, channel by channel.
TColor Darker(TColor color) {
    // ColorToRGB first turns system colours such as clBtnFace into real RGB values, so the
    // channels can be halved. Integer division truncates: RGB(201,100,51) becomes RGB(100,50,25).
    const COLORREF rgb = ColorToRGB(color);
    return TColor(RGB(GetRValue(rgb) / 2, GetGValue(rgb) / 2, GetBValue(rgb) / 2));
}

// Uses the canvas's current pen and leaves the pen position at (x2,y2). GDI's LineTo does not
// paint the end pixel.
void Line(TCanvas* canvas, int x1, int y1, int x2, int y2) {
    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
}

}  // namespace

// ---- Colour, font and alignment ---------------------------------------------------------------

void TBavStringGrid::SelectionColors(TBrush* brush, TColor& colorTo, TFont* font) const {
    // GetCellLook calls this in every branch that shows a cell as selected, so the brush, the
    // gradient end and the text colour change together.
    brush->SetColor(selectionColor_);
    colorTo = selectionColorTo_;
    font->SetColor(selectionTextColor_);
}

// True only for cells outside all four fixed bands: fixed left columns, fixed top rows, fixed
// right columns and footer rows. Example: 10 columns with 1 fixed column and 2 fixed right columns
// leaves columns 1 to 7.
bool TBavStringGrid::InScrollableArea(int col, int row) const {
    return col >= TBaseGrid::FixedCols() && col < ColCount() - fixedRightCols_ && row >= TBaseGrid::FixedRows() &&
           row < RowCount() - fixedFooters_;
}

// Wrapper for callers that need only the colours. The alignment and word-wrap results are thrown
// away. Because state is taken by value, changes GetCellLook makes to it do not reach the caller.
void TBavStringGrid::GetCellColor(int col, int row, TGridDrawState state, TBrush* brush, TFont* font,
                                  TColor& colorTo, TCellGradientDirection& direction, bool printing,
                                  bool rangeSelection, bool mapColumn) {
    TAlignment hAlign;
    TVAlignment vAlign;
    bool wordWrap = WordWrap();
    GetCellLook(col, row, state, printing, rangeSelection, mapColumn, brush, colorTo, font, hAlign, vAlign, wordWrap,
                direction);
}

// Builds a cell's look in stages: the font, then cell properties, then default, band and fixed
// colours, then the fixed-cell hook, then the colour hook, then selection overrides, and last word
// wrap and alignment. Later stages overwrite earlier ones. state is in-out: gdSelected and gdFixed
// may be added or removed here.
void TBavStringGrid::GetCellLook(int col, int row, TGridDrawState& state, bool printing, bool rangeSelection,
                                 bool mapColumn, TBrush* brush, TColor& colorTo, TFont* font, TAlignment& hAlign,
                                 TVAlignment& vAlign, bool& wordWrap, TCellGradientDirection& direction) {
    // Counts only the top and left fixed bands. Fixed right columns and footers get the fixed
    // colour further down but keep the normal font here.
    const bool inFixedArea = col < TBaseGrid::FixedCols() || row < TBaseGrid::FixedRows();
    if (printing && !printSettings_->UseDisplayFont())
        font->Assign(inFixedArea ? printSettings_->FixedFont() : printSettings_->Font());
    else
        font->Assign(inFixedArea ? fixedFont_.get() : Font());
    // With mapColumn, properties, hooks and alignment are looked up by the data column. Band,
    // fixed-area and selection checks keep using the display column col.
    const int realCol = mapColumn ? RealColIndex(col) : col;

    // clNone means that no colour has been chosen yet; the fallback block below replaces it.
    brush->SetColor(clNone);
    colorTo = clNone;
    bool controlCell = false;
    if (HasCellProperties(realCol, row)) {
        TCellProperties* properties = GetCellProperties(realCol, row);
        // A cell without a graphic object counts as ctNone.
        const TCellType type = properties->GraphicObject() ? properties->GraphicObject()->CellType() : ctNone;
        // A cell with a non-empty graphic type copies the property brush even when that brush is
        // clNone; the fallback block then handles it.
        if ((type != ctNone && type != ctEmpty) || properties->BrushColor() != clNone)
            brush->SetColor(properties->BrushColor());
        // Control cells always go through the fallback block below, so their property brush colour
        // is replaced by the grid or band colour.
        controlCell = IsControlType(type);
        if (properties->FontColor() != clNone) font->SetColor(properties->FontColor());
        // An empty style set means no override. A non-empty set replaces the whole style instead
        // of adding to it.
        if (!(properties->FontStyle() == TFontStyles())) font->SetStyle(properties->FontStyle());
        // A size of 0 means no override. The same holds for clNone colours and an empty font name.
        if (properties->FontSize() != 0) font->SetSize(properties->FontSize());
        if (!properties->FontName().empty()) font->SetName(properties->FontName());
        // Word wrap, gradient end and gradient direction are taken from the properties whenever a
        // cell has them, with no clNone-style check.
        wordWrap = properties->WordWrap();
        colorTo = properties->BrushColorTo();
        direction = properties->GradientDirection();
    }
    // A selected cell always uses a vertical gradient, whatever its properties say.
    if (state.Contains(gdSelected)) direction = GradientVertical;

    if (brush->Color() == clNone || controlCell) {
        brush->SetColor(Color());
        // Bands apply only to the scrollable area. When printing, they apply only if the band
        // settings allow printing.
        if (bands_->Active() && (!printing || bands_->Print()) && InScrollableArea(col, row)) {
            const int period = bands_->BandPeriod();
            // A period below 1 keeps the plain grid colour and avoids a modulo by zero. Example
            // with 1 fixed row, primary length 2 and period 3: rows 1 and 2 are primary, row 3 is
            // secondary, row 4 is primary again.
            if (period < 1)
                brush->SetColor(Color());
            else
                brush->SetColor((row - TBaseGrid::FixedRows()) % period < bands_->PrimaryLength()
                                    ? bands_->PrimaryColor()
                                    : bands_->SecondaryColor());
        }
        // Cells in any of the four fixed bands get FixedColor, which overrides bands and the grid
        // colour.
        if (inFixedArea || col >= ColCount() - fixedRightCols_ || row >= RowCount() - fixedFooters_)
            brush->SetColor(FixedColor());
    }

    bool fixed = false;
    // The hook can declare any cell fixed. On screen such a cell then takes the fixed colour and
    // font, and gdFixed is added to the state.
    IsFixedCellHook(col, row, fixed);
    if (fixed && !printing) {
        brush->SetColor(FixedColor());
        font->Assign(fixedFont_.get());
        state.Include(gdFixed);
    }
    // The colour hooks run after the defaults but before the selection block, so on screen a
    // selected cell's selection colours replace whatever the hook set. Both hooks receive the data
    // column.
    if (printing)
        DoGetCellPrintColor(realCol, row, font, brush, state);
    else
        GetCellColorHook(realCol, row, font, brush, state);

    // Selection colouring is for the screen only: it needs the range-selection request,
    // showSelection_ on, and a cell the hook has not made fixed.
    if (!printing && rangeSelection && showSelection_ && !fixed) {
        const bool rowMode = mouseActions_->DisjunctRowSelect(), colMode = mouseActions_->DisjunctColSelect();
        // While a plain drag picks anew, the range under the mouse shows
        // selected though it joins the picked rows only at the release.
        const bool platformSelected = state.Contains(gdSelected);
        // A marked row shows as selected in row mode, and a selected column in column mode. During
        // a plain drag the current row or column is left to the platform's own flag, which the
        // third test checks.
        if ((rowMode && (!plainDrag_ || row != Row()) && IsRowMarked(TDisplayRow(row))) ||
            (colMode && !rowMode && (!plainDrag_ || col != Col()) && GetColSelect(col)) ||
            ((rowMode || colMode) && plainDrag_ && platformSelected)) {
            // The state is cut down to gdSelected alone, which drops gdFocused and gdFixed, so
            // later drawing treats the cell as a plain selected cell.
            state = TGridDrawState();
            state.Include(gdSelected);
            SelectionColors(brush, colorTo, font);
        } else if (!rowMode && !colMode && CellInGridRect(Selection(), col, row)) {
            // With neither disjunct mode active, the grid's Selection rectangle decides. Unlike
            // the branch above, the other state flags are kept.
            SelectionColors(brush, colorTo, font);
            state.Include(gdSelected);
        }
    }
    if (!printing && rangeSelection && mouseActions_->DisjunctCellSelect()) {
        // Cells picked one by one get selection colours. The current cell, when not picked, is
        // shown unselected in grid colours even if the platform marked it selected.
        if (IsDisjunctCell(col, row)) {
            SelectionColors(brush, colorTo, font);
            state.Include(gdSelected);
        } else if (col == Col() && row == Row()) {
            state.Exclude(gdSelected);
            brush->SetColor(Color());
            font->SetColor(Font()->Color());
        }
    }
    // The word-wrap hook runs last, so it can override a value taken from cell properties.
    DoGetWordWrap(realCol, row, wordWrap);
    GetCellAlignment(realCol, row, hAlign, vAlign);
}

// ---- The paint pass ---------------------------------------------------------------------------

void TBavStringGrid::BeginUpdate() {
    // On a hidden grid the call returns without touching the counter.
    if (!Visible()) return;
    // Calls nest. When a handle exists, every call sends WM_SETREDRAW FALSE again, which stops the
    // window from repainting until it is re-enabled.
    ++updateCount_;
    if (!HandleAllocated()) return;
    SendMessage(Handle(), WM_SETREDRAW, FALSE, 0);
    SetRedrawHeld(true);
}

void TBavStringGrid::EndUpdate() {
    if (!Visible()) return;
    // The counter never drops below zero, so extra EndUpdate calls do nothing.
    if (updateCount_ > 0) --updateCount_;
    // Only the call that brings the counter back to zero re-enables drawing and repaints.
    if (updateCount_ != 0) return;
    SetRedrawHeld(false);
    if (!HandleAllocated()) return;
    SendMessage(Handle(), WM_SETREDRAW, TRUE, 0);
    // Invalidates the whole client area without erasing it. The look border lies in the non-client
    // area, so it is redrawn separately.
    InvalidateRect(Handle(), nullptr, FALSE);
    DrawLookBorder();
}


void TBavStringGrid::Paint() {
    // The pen style is set to solid before the base class paints the cells.
    Canvas()->Pen()->SetStyle(psSolid);
    TBaseGrid::Paint();
    // While the editor is open, the current (possibly merged) cell is outlined in the grid-line
    // colour. The grid colour is used instead when lines are thinner than 1 or both line options
    // are off, so the outline blends in.
    if (EditorMode()) {
        TCanvas* canvas = Canvas();
        TColor color = GridLineWidth() < 1 ? Color() : GridLineColor();
        if (!Options().Contains(goHorzLine) && !Options().Contains(goVertLine)) color = Color();
        canvas->Pen()->SetColor(color);
        // A clear brush makes Rectangle draw only the outline and leave the editor's area
        // untouched.
        canvas->Brush()->SetStyle(bsClear);
        canvas->Rectangle(MergedCellRect(Col(), Row()));
        canvas->Brush()->SetStyle(bsSolid);
    }
    Canvas()->Pen()->SetColor(clBlack);
    // The background outside the cells is painted only when there is a bitmap or a gradient end
    // colour.
    if (!backGround_->Bitmap()->Empty() || backGround_->ColorTo() != clNone) PaintBackgroundOutsideCells();
}

// When there is no graphic it returns null with drawText true and both sizes 0, and the alignment
// outputs are left unset. Otherwise the size starts from the graphic's own size, and the cell type
// can change it.
TCellGraphic* TBavStringGrid::GetCellGraphicInfo(int col, int row, TCellVAlign& vAlign, TCellHAlign& hAlign,
                                                 bool& drawText, int& height, int& width) {
    TCellGraphic* graphic = GetCellGraphic(col, row);
    height = width = 0;
    drawText = true;
    if (!graphic) return nullptr;
    vAlign = graphic->CellVAlign();
    hAlign = graphic->CellHAlign();
    TSize size = GraphicOwnSize(*graphic);
    switch (graphic->CellType()) {
    case ctPicture:
    case ctFilePicture: {
        // Pictures are sized against the merged cell's size, not the single cell's.
        const TSize cell = MergedCellSize(col, row);
        size = graphic->GetPictureSize(cell.cx, cell.cy);
        break;
    }
    case ctDataImage:
        // A data image hides the text only when the grid has an image list.
        drawText = !gridImages_;
        break;
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
        drawText = false;
        break;
    // These kinds report a zero size and no text, so they take no room next to text when
    // DrawCellContent lays out the text rectangle.
    case ctProgress:
    case ctRangeIndicator:
    case ctXPProgress:
    case ctRadio:
    case ctRotated:
        size = {0, 0};
        drawText = false;
        break;
    default:
        break;
    }
    width = size.cx;
    height = size.cy;
    return graphic;
}

bool TBavStringGrid::SortedHeaderCell(int col, int row) {
    // Needs the sort row, more than two rows in the grid and at least one fixed row. The column
    // must be the primary sort column or listed in sortIndexes_. Fixed columns qualify only when
    // the sort settings allow them.
    return sortSettings_->Show() && row == sortSettings_->Row() && RowCount() > 2 && TBaseGrid::FixedRows() > 0 &&
           (col == sortSettings_->Column() || sortIndexes_->FindIndex(col) >= 0) &&
           (col >= TBaseGrid::FixedCols() || sortSettings_->FixedCols());
}

// Paints one cell in layers: look-specific fixed background, modified marker, row indicator,
// drop-down button, content, borders, fixed-cell edges, flat frame, tree lines, graphic, user draw
// events and focus rectangle. CellPaint carries the look and geometry between these steps.
void TBavStringGrid::DrawGridCell(TCanvas* canvas, int col, int row, TRect rect, TGridDrawState state) {
    SetCtl3D(!flat_);
    CellPaint cell;
    cell.col = col;
    cell.row = row;
    cell.rect = rect;
    cell.realCol = RealColIndex(col);
    cell.wordWrap = WordWrap();
    // GetCellLook writes straight into the canvas brush and font. It may change state, and the
    // changed state is what gets stored and passed on to events.
    GetCellLook(col, row, state, false, false, true, canvas->Brush(), cell.colorTo, canvas->Font(), cell.hAlign,
                cell.vAlign, cell.wordWrap, cell.direction);
    cell.state = state;
    // The fixed flag is asked of the hook again because GetCellLook keeps its own result to
    // itself.
    IsFixedCellHook(col, row, cell.fixed);
    cell.graphic = GetCellGraphicInfo(cell.realCol, row, cell.graphicVAlign, cell.graphicHAlign, cell.drawText,
                                      cell.graphicHeight, cell.graphicWidth);
    // A selected cell that is not focused, with no selection colour set, falls back to the system
    // highlight colour.
    if (state.Contains(gdSelected) && !state.Contains(gdFocused) && selectionColor_ == clNone)
        canvas->Brush()->SetColor(clHighlight);
    // The text zooms with the cells, in the size auto-sizing measures.
    if (zoomLevel_ != 0) canvas->Font()->SetSize(canvas->Font()->Size() + zoomLevel_);
    // These are saved after all look, hook, highlight and zoom changes, so each later restore
    // brings back the cell's final colours rather than the grid defaults.
    cell.savedBrush = canvas->Brush()->Color();
    cell.savedFont = canvas->Font()->Color();
    cell.linkColor = urlColor_;

    if (cell.fixed && (look_ == glQuarn || look_ == glXP) && !flat_) {
        // The active colours mark the fixed cell that heads the current row (last fixed column) or
        // the current column (last fixed row), when activeCellShow_ is on.
        const bool active = activeCellShow_ &&
                            ((TBaseGrid::FixedCols() > 0 && col == TBaseGrid::FixedCols() - 1 && row == Row()) ||
                             (TBaseGrid::FixedRows() > 0 && row == TBaseGrid::FixedRows() - 1 && col == Col()));
        DrawGradient(canvas, active ? activeCellColor_ : fixedGradientFrom_,
                     active ? activeCellColorTo_ : fixedGradientTo_, 32, cell.rect, false);
    }
    if (cell.fixed && look_ == glListView && !flat_) DrawListViewFixedCell(canvas, cell.rect);
    // A modified row gets a 4-pixel strip of the marker colour along the right edge of column 0.
    // The brush is restored right away.
    if (col == 0 && IsRowModified(row) && showModified_->Enabled()) {
        canvas->Brush()->SetColor(showModified_->Color());
        canvas->FillRect(Rect(cell.rect.right - 4, cell.rect.top, cell.rect.right, cell.rect.bottom));
        canvas->Brush()->SetColor(cell.savedBrush);
    }

    int indicatorShift = 0;
    // The row indicator appears only in data column 0 on the current row, and only when there are
    // fixed columns. Example: a 20-pixel cell with a 12-pixel image, centred, puts it at top + 4.
    // The content then starts width + 2 pixels further right.
    if (cell.realCol == 0 && row == Row() && TBaseGrid::FixedCols() > 0 && !rowIndicator_->Empty()) {
        const int height = rowIndicator_->Height();
        const int top = vAlignment_ == vtaTop      ? cell.rect.top
                        : vAlignment_ == vtaBottom ? cell.rect.bottom - height
                                                   : cell.rect.top + (cell.rect.bottom - cell.rect.top - height) / 2;
        rowIndicator_->SetTransparent(true);
        canvas->Draw(cell.rect.left + 2, top, rowIndicator_.get());
        indicatorShift = rowIndicator_->Width() + 2;
        cell.rect.left += indicatorShift;
    }
    // The edge before the drop-down button is kept so that borders and the flat frame span the
    // full cell width.
    const int rightBeforeButton = cell.rect.right;
    // An always-visible combo button takes 16 pixels from the right of the content area.
    if (!cell.fixed && controlLook_->DropDownAlwaysVisible() && HasComboBox(cell.realCol, row)) {
        DrawComboDropButton(canvas, HandleAllocated() ? Handle() : 0, cell.rect, themes_);
        cell.rect.right -= 16;
    }

    // DrawCellContent changes cell.rect (margins, graphic room, mirroring). This copy lets the
    // later steps start again from the rectangle with the indicator and button already taken off.
    const TRect cellRect = cell.rect;
    DrawCellContent(canvas, cell);
    cell.rect = cellRect;
    cell.rect.right = rightBeforeButton;
    canvas->Brush()->SetColor(cell.savedBrush);
    canvas->Font()->SetColor(cell.savedFont);
    // Borders and fixed edges are drawn on the rectangle grown by one pixel on every side.
    cell.rect = Rect(cell.rect.left - 1, cell.rect.top - 1, cell.rect.right + 1, cell.rect.bottom + 1);
    DrawCellBorders(canvas, cell);
    if (cell.fixed && !flat_) DrawFixedLook(canvas, cell);
    // Applies to the last fixedRightCols_ columns in any look other than classic.
    if (flat_ && look_ != glClassic && col >= ColCount() - fixedRightCols_) {
        // A flat grid frames its fixed right columns just outside the cell.
        const TRect& r = cell.rect;
        canvas->Pen()->SetColor(clGray);
        canvas->Pen()->SetWidth(1);
        if (Options().Contains(goFixedHorzLine)) {
            Line(canvas, r.left - 1, r.top - 1, r.right + 1, r.top - 1);
            Line(canvas, r.left - 1, r.bottom + 1, r.right + 1, r.bottom + 1);
        }
        if (Options().Contains(goFixedVertLine)) {
            Line(canvas, r.left - 1, r.top - 1, r.left - 1, r.bottom + 1);
            Line(canvas, r.right + 1, r.top - 1, r.right + 1, r.bottom + 1);
        }
    }
    // Tree lines, the graphic and the user events get the rectangle with the indicator shift
    // undone but with the button's 16 pixels still removed.
    cell.rect = cellRect;
    cell.rect.left -= indicatorShift;
    if (cell.realCol == 0) DrawTreeLines(canvas, cell.rect, row);
    // The graphic is drawn after the content pass, which has filled in cell.textWidth for text and
    // markup cells.
    if (cell.graphic) DrawCellGraphic(canvas, cell);

    // OnDrawCell gets the inner area: 1 pixel in from the left and top, and the grid-line width in
    // from the right and bottom.
    if (OnDrawCell()) {
        const TRect inner = Rect(cell.rect.left + 1, cell.rect.top + 1, cell.rect.right - GridLineWidth(),
                                 cell.rect.bottom - GridLineWidth());
        OnDrawCell()(this, cell.realCol, row, inner, state);
    }
    if (onCustomCellDraw_) onCustomCellDraw_(this, canvas, cell.realCol, row, state, cell.rect, false);

    if (!hideFocusRect_ && !externalPaint_) {
        // For a merged cell, the focus rectangle is drawn only when its base cell is the current
        // cell, the grid has focus and row select is off.
        const TGridCoord base = GetBaseCell(col, row);
        if (base.X == Col() && base.Y == Row() && Focused() && !Options().Contains(goRowSelect)) {
            // Example: a line width of 1 gives grow 0, which trims the rectangle by 1 on the right
            // and bottom. A width of 3 grows it 2 outward on the left and top and 1 on the right
            // and bottom.
            const int grow = GridLineWidth() - 1;
            TRect focus = Rect(cell.rect.left - grow, cell.rect.top - grow, cell.rect.right + grow - 1,
                               cell.rect.bottom + grow - 1);
            // DrawFocusRect XORs the pixels, so the brush and font colours are reset beforehand to
            // keep the result the same every time.
            canvas->Brush()->SetColor(cell.savedBrush);
            canvas->Font()->SetColor(clBlack);
            canvas->DrawFocusRect(focus);
        }
    }
}

// A fixed cell of the list-view look: a header item of the visual style,
// hot under the mouse and pressed while the left button is down there, or a
// button-face box without visual styles.
void TBavStringGrid::DrawListViewFixedCell(TCanvas* canvas, const TRect& rect) {
    if (themes_) {
        // The themed header part is drawn one pixel larger on each side than the cell, so it
        // covers the grid lines.
        const TRect item = Rect(rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1);
        POINT mouse{};
        GetCursorPos(&mouse);
        ::ScreenToClient(Handle(), &mouse);
        // The hot test uses the cell rectangle, not the enlarged item. The cursor is read at paint
        // time, so a repaint alone is enough to update the state.
        const bool hot = PtInRect(&rect, mouse);
        // GetKeyState returns a negative value while the button is down, which gives the pressed
        // state.
        const int state = !hot ? HIS_NORMAL : GetKeyState(VK_LBUTTON) < 0 ? HIS_PRESSED : HIS_HOT;
        // If themed drawing succeeds, a white line is drawn across the item's top and the method
        // returns. Otherwise it falls through to the plain button-face box.
        if (xpvs::DrawPart(Handle(), canvas->Handle(), u"header", HP_HEADERITEM, state, item)) {
            canvas->Pen()->SetColor(clWhite);
            canvas->MoveTo(item.left, item.top);
            canvas->LineTo(item.right, item.top);
            return;
        }
    }
    // The caller's brush colour is restored after the box is drawn.
    const TColor brush = canvas->Brush()->Color();
    canvas->Brush()->SetColor(clBtnFace);
    canvas->Pen()->SetColor(clWhite);
    canvas->Rectangle(rect);
    canvas->Brush()->SetColor(brush);
}

// The header item under the mouse is drawn hot: the cells it leaves and
// enters are repainted.
void TBavStringGrid::TrackHotFixedCell(const TGridCoord& cell) {
    // Tracking matters only for the themed, non-flat list-view look, because only that look draws
    // header items hot.
    if (look_ != glListView || flat_ || !themes_) return;
    // A negative coordinate or a non-fixed cell maps to {-1,-1}, meaning no hot cell.
    const bool fixed = cell.X >= 0 && cell.Y >= 0 && IsFixedCell(cell.X, cell.Y);
    const TGridCoord hot = fixed ? cell : TGridCoord{-1, -1};
    // An unchanged hot cell causes no repaint, so mouse moves inside one header do not flicker.
    if (hot.X == hotFixedCell_.X && hot.Y == hotFixedCell_.Y) return;
    // Both the cell being left and the cell being entered are repainted, so each one's state is
    // re-read from the cursor.
    if (hotFixedCell_.X != -1) RepaintCell(hotFixedCell_.X, hotFixedCell_.Y);
    if (hot.X != -1) RepaintCell(hot.X, hot.Y);
    hotFixedCell_ = hot;
}

void TBavStringGrid::DrawFixedLook(TCanvas* canvas, CellPaint& cell) {
    TRect r = cell.rect;
    const TGridOptions options = Options();
    switch (look_) {
    case glClassic: {
        r = cell.rect;
        // Classic look: a raised inner edge on the left and top and a double raised edge on the
        // right and bottom, then a black line just inside the right and bottom sides. DrawEdge
        // gets a pointer, hence the copy r.
        DrawEdge(canvas->Handle(), &r, BDR_RAISEDINNER, BF_LEFT | BF_TOP);
        DrawEdge(canvas->Handle(), &r, BDR_RAISEDOUTER | BDR_RAISEDINNER, BF_RIGHT | BF_BOTTOM);
        canvas->Pen()->SetColor(clBlack);
        canvas->MoveTo(r.right - 1, r.top);
        canvas->LineTo(r.right - 1, r.bottom - 1);
        canvas->LineTo(r.left - 1, r.bottom - 1);
        break;
    }
    case glQuarn:
    case glXP:
    case glSoft: {
        // These looks draw one pixel higher, then a dark bottom line with white top and left
        // highlights when fixed horizontal lines are on.
        r.bottom -= 1;
        canvas->Pen()->SetWidth(1);
        if (options.Contains(goFixedHorzLine)) {
            // The dark line is FixedColor halved per channel by Darker.
            canvas->Pen()->SetColor(Darker(FixedColor()));
            Line(canvas, r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
            canvas->Pen()->SetColor(clWhite);
            Line(canvas, r.right, r.top + 1, r.left + 1, r.top + 1);
            Line(canvas, r.left + 1, r.top + 1, r.left + 1, r.bottom - 1);
        }
        // The soft look also adds a dark and a white vertical line at the right when fixed
        // vertical lines are on.
        if (look_ == glSoft && options.Contains(goFixedVertLine)) {
            canvas->Pen()->SetColor(Darker(FixedColor()));
            Line(canvas, r.right - 2, r.top, r.right - 2, r.bottom - 1);
            canvas->Pen()->SetColor(clWhite);
            Line(canvas, r.right - 1, r.top, r.right - 1, r.bottom - 1);
        }
        break;
    }
    default:
        break;
    }
}

// ---- Content ----------------------------------------------------------------------------------

void TBavStringGrid::DrawCellContent(TCanvas* canvas, CellPaint& cell) {
    const bool selected = cell.state.Contains(gdSelected);
    const bool focusedCell = cell.state.Contains(gdFocused);
    // Applies to selected non-fixed cells. The focused cell is included only when
    // goDrawFocusSelected is set.
    if (selected && (!focusedCell || Options().Contains(goDrawFocusSelected)) && !cell.fixed) {
        if (showSelection_) {
            // A clNone selection colour keeps the current brush or font colour. linkColor takes
            // the selection text colour even when that is clNone.
            if (selectionColor_ != clNone) canvas->Brush()->SetColor(selectionColor_);
            if (selectionTextColor_ != clNone) canvas->Font()->SetColor(selectionTextColor_);
            cell.linkColor = selectionTextColor_;
        } else if (!Focused() || (cell.graphic && cell.graphic->CellType() == ctCheckBox)) {
            canvas->Brush()->SetColor(cell.savedBrush);
            canvas->Font()->SetColor(cell.savedFont);
            cell.linkColor = urlColor_;
        }
    }
    UnpickedCellLook(canvas, cell);
    // The text is read by display column, but a formula is evaluated by data column. The kind is
    // worked out again because the result can be of another kind.
    AnsiString text = GetFormattedCellText(cell.col, cell.row);
    int kind = GetCellTextKind(text, enableHTML_);
    if (kind == ctkFormula) {
        text = CalcCellValue(cell.realCol, cell.row);
        kind = GetCellTextKind(text, enableHTML_);
    }
    bool password = false;
    // A password cell has every character replaced by passwordChar_, for all text kinds.
    DoIsPasswordCell(cell.realCol, cell.row, password);
    if (password) FillWithChar(text, passwordChar_);

    // The filter glyph takes the rightmost 16 pixels of row 0 in columns that have a filter
    // button.
    if (cell.row == 0 && HasFilterButton(cell.realCol)) {
        const TRect glyph = Rect(cell.rect.right - 16, cell.rect.top, cell.rect.right, cell.rect.bottom);
        DrawTransparentResourceBitmap(canvas, FixedColor(), glyph, "BQGFILT");
    }
    DrawCellBackground(canvas, cell);

    // Draws 2-pixel black lines only on the sides of the cell that lie on the selection's outer
    // edge, so together they frame the whole range.
    if (selectionRectangle_ && !cell.fixed && CellInGridRect(Selection(), cell.col, cell.row)) {
        const TGridRect selection = Selection();
        const TRect& r = cell.rect;
        canvas->Pen()->SetColor(clBlack);
        canvas->Pen()->SetWidth(2);
        // The left and top lines are moved back over the grid line by GridLineWidth() - 1 pixels.
        if (cell.col == selection.Left) Line(canvas, r.left - GridLineWidth() + 1, r.top, r.left - GridLineWidth() + 1, r.bottom);
        if (cell.col == selection.Right) Line(canvas, r.right - 1, r.top, r.right - 1, r.bottom);
        if (cell.row == selection.Top) Line(canvas, r.left, r.top - GridLineWidth() + 1, r.right, r.top - GridLineWidth() + 1);
        if (cell.row == selection.Bottom) Line(canvas, r.left, r.bottom, r.right, r.bottom);
        // The resizer is a 4x4 black square in the bottom-right corner of the range's last cell.
        if (selectionResizer_ && cell.col == selection.Right && cell.row == selection.Bottom) {
            canvas->Brush()->SetColor(clBlack);
            canvas->FillRect(Rect(r.right - 4, r.bottom - 4, r.right, r.bottom));
            canvas->Brush()->SetColor(cell.savedBrush);
        }
        canvas->Pen()->SetWidth(1);
    }
    // Without text, the margins and the graphic's room are never subtracted, so cell.rect keeps
    // its full size.
    if (!cell.drawText) return;

    // r is a reference, so every change below also changes cell.rect. Only the top margin is taken
    // off vertically.
    TRect& r = cell.rect;
    r.left += cellMarginX_;
    r.right -= cellMarginX_;
    r.top += cellMarginY_;
    if (cell.graphic) {
        // A check box is placed by its label's alignment, always before the
        // label, whatever its own placement says: the label starts after it.
        if (cell.graphic->CellType() == ctCheckBox || cell.graphicHAlign == haBeforeText)
            r.left += cell.graphicWidth;
        else if (cell.graphicHAlign == haAfterText)
            r.right -= cell.graphicWidth;
        // A graphic above or below the text takes its height from the top or bottom of the text
        // area.
        if (cell.graphicVAlign == vaAboveText) r.top += cell.graphicHeight;
        if (cell.graphicVAlign == vaUnderText) r.bottom -= cell.graphicHeight;
    }
    // In the tree column, the text is indented by the row's node depth.
    if (cell.realCol == 0 && HasNodes()) r.left += GetNodeIndent(cell.row);

    // A mirrored canvas draws text mirrored: it is drawn left to right into
    // the mirrored rectangle. On a canvas that is not mirrored the cell's
    // own alignment is mirrored instead.
    const bool rightToLeft = UseRightToLeftAlignment();
    // Mirroring applies only when the control is right-to-left and the DC itself has the RTL
    // layout.
    const bool mirror = rightToLeft && (GetLayout(canvas->Handle()) & LAYOUT_RTL);
    DWORD previousLayout = 0;
    if (mirror) {
        const int width = externalPaint_ ? 0 : ClientWidth();
        // During external painting the horizontal margins are undone and the rectangle is not
        // flipped.
        if (externalPaint_) {
            r.left -= cellMarginX_;
            r.right += cellMarginX_;
        } else {
            // Example: ClientWidth 300 and a rectangle from 10 to 90 flip to 210 to 290. The
            // layout is then cleared, so text runs left to right; it is restored at the end.
            r = Rect(width - r.right, r.top, width - r.left, r.bottom);
        }
        previousLayout = SetLayout(canvas->Handle(), 0);
    } else if (rightToLeft) {
        // Left and right swap; centred text stays centred.
        if (cell.hAlign == taLeftJustify)
            cell.hAlign = taRightJustify;
        else if (cell.hAlign == taRightJustify)
            cell.hAlign = taLeftJustify;
    }
    switch (kind) {
    case ctkHTML: {
        // Markup starts one pixel further left. A sorted header keeps 10 pixels at the right for
        // the glyph, which is drawn 2 pixels past the shortened edge.
        r.left -= 1;
        const bool sorted = SortedHeaderCell(cell.realCol, cell.row);
        if (sorted) r.right -= 10;
        THTMLDrawParams params = HTMLDrawParams();
        params.Canvas = canvas;
        params.HTMLText = text;
        params.Rect = r;
        params.WindowHandle = HandleAllocated() ? Handle() : 0;
        params.URLColor = cell.linkColor;
        params.ShadowColor = TColor(0x808080);
        params.WordWrap = cell.wordWrap;
        params.Selected = selected && showSelection_ && !cell.fixed;
        // Blinking markup is shown when blinking is off or during the visible blink phase.
        params.Blink = !enableBlink_ || blinkPhase_;
        if (pressedHTMLButton_ == TGridCoord{cell.col, cell.row}) {
            // The form button under the press is drawn down.
            params.MouseDown = true;
            params.XPos = pressedHTMLPoint_.x;
            params.YPos = pressedHTMLPoint_.y;
        }
        THTMLDrawResult result;
        // A clear brush stops the markup drawing from painting over the cell background.
        canvas->Brush()->SetStyle(bsClear);
        DrawHTMLText(params, result);
        canvas->Brush()->SetStyle(bsSolid);
        if (sorted) DrawSortGlyph(canvas, cell.realCol, r.right + 2, SortGlyphY(r, cell.vAlign));
        // The measured width plus 2 is what the graphic step uses to place itself next to the
        // text.
        cell.textWidth = result.MaxLineWidth + 2;
        // Markup lays itself out from the rectangle's start, whatever the
        // cell's alignment: a box placed beside the text goes where it would
        // beside text aligned there, not over it.
        cell.hAlign = mirror ? taRightJustify : taLeftJustify;
        break;
    }
    case ctkRichText: {
        // The area is filled with the current brush unless the cell shows the system highlight.
        // The pen is set to the brush colour first.
        const bool highlighted = selected && !cell.state.Contains(gdFocused) && selectionColor_ == clNone;
        if (!highlighted) {
            canvas->Pen()->SetColor(canvas->Brush()->Color());
            canvas->FillRect(r);
        }
        canvas->Brush()->SetStyle(bsClear);
        // The rich text shows as selected unless the cell is fixed, or is focused without
        // goDrawFocusSelected.
        DrawRichTextCell(canvas, cell.realCol, cell.row, cell.rect,
                         selected && !cell.fixed && !(cell.state.Contains(gdFocused) &&
                                                      !Options().Contains(goDrawFocusSelected)));
        canvas->Brush()->SetStyle(bsSolid);
        // The font colour is reset to black after drawing; DrawGridCell later restores the saved
        // colour.
        canvas->Font()->SetColor(clBlack);
        break;
    }
    case ctkWide: {
        // The sort glyph sits 3 pixels past a right edge reduced by 10.
        if (SortedHeaderCell(cell.realCol, cell.row)) {
            r.right -= 10;
            DrawSortGlyph(canvas, cell.realCol, r.right + 3, SortGlyphY(r, cell.vAlign));
        }
        const bool highlighted = selected && !cell.state.Contains(gdFocused) && selectionColor_ == clNone;
        if (!highlighted && !cell.fixed) canvas->FillRect(r);
        WideString wide = CellTextToWide(text);
        UINT format = VerticalFlags(cell.vAlign) | HorizontalFlags(cell.hAlign) | DT_NOPREFIX;
        // Wrapped or multi-line text breaks at words. Otherwise it stays on one line and ends in
        // an ellipsis when it does not fit.
        format |= cell.wordWrap || multilinecells_ ? DT_WORDBREAK : DT_SINGLELINE | DT_END_ELLIPSIS;
        // The text is drawn transparently over the background already painted.
        SetBkMode(canvas->Handle(), TRANSPARENT);
        canvas->Brush()->SetStyle(bsClear);
        DrawTextExW(canvas->Handle(), wide.data(), int(wide.size()), &r, format, nullptr);
        canvas->Brush()->SetStyle(bsSolid);
        break;
    }
    default:
        DrawPlainText(canvas, cell, text);
        break;
    }
    if (mirror) SetLayout(canvas->Handle(), previousLayout);
}

void TBavStringGrid::DrawPlainText(TCanvas* canvas, CellPaint& cell, AnsiString text) {
    TRect& r = cell.rect;
    // The rectangle before any sort-glyph room is taken off; the glyph's position is worked out
    // from it.
    const TRect textRect = r;
    const bool sorted = SortedHeaderCell(cell.realCol, cell.row);
    // Centred text on the primary sort column moves 10 pixels right, and row 0 keeps a further 14
    // pixels for the glyph. Left-justified text gives up its right side; all other alignments give
    // up their left side.
    if (sorted && cell.hAlign == taCenter && cell.realCol == sortSettings_->Column()) r.left += 10;
    if (cell.row == 0 && sorted) {
        if (cell.hAlign == taLeftJustify)
            r.right -= 14;
        else
            r.left += 14;
    }
    // A link is any text containing "://" or "mailto:" anywhere, when URL display is on. It is
    // drawn underlined in the link colour.
    const bool link = urlShow_ && (text.find("://") != AnsiString::npos || text.find("mailto:") != AnsiString::npos);
    const TFontStyles styleBefore = canvas->Font()->Style();
    if (link) {
        if (!urlFull_) StripURLPrefix(text);
        TFontStyles style = styleBefore;
        style.Include(fsUnderline);
        canvas->Font()->SetStyle(style);
        canvas->Font()->SetColor(cell.linkColor);
    }
    UINT format = DT_EDITCONTROL;
    // Unwrapped text of at most one line is cut to its first line and drawn single-line, with an
    // ellipsis when enhTextSize_ is on. Wrapped text gets an ellipsis only without multi-line
    // cells.
    if (!cell.wordWrap && CountTextLines(text, multilinecells_) <= 1) {
        AnsiString first;
        CutFirstLine(text, false, first);
        text = first;
        format = DT_SINGLELINE;
        if (enhTextSize_) format |= DT_END_ELLIPSIS;
    } else if (cell.wordWrap && !multilinecells_ && enhTextSize_) {
        format |= DT_END_ELLIPSIS;
    }
    format |= DT_NOPREFIX | DT_EXPANDTABS | HorizontalFlags(cell.hAlign) | VerticalFlags(cell.vAlign);
    if (cell.wordWrap)
        format |= DT_WORDBREAK | DT_EDITCONTROL;
    else if (!multilinecells_)
        format |= DT_SINGLELINE;
    // The filter button's 16 pixels come off the text area here. The glyph itself was drawn
    // earlier in DrawCellContent.
    if (cell.row == 0 && HasFilterButton(cell.realCol)) r.right -= 16;
    SetBkMode(canvas->Handle(), TRANSPARENT);
    // The text is measured only when the cell has a graphic, because only the graphic needs
    // textWidth to place itself.
    if (cell.graphic) {
        TRect measured = r;
        DrawTextEx(canvas->Handle(), text.data(), int(text.size()), &measured, format | DT_CALCRECT, nullptr);
        cell.textWidth = measured.right - measured.left + 2;
    }
    DrawTextEx(canvas->Handle(), text.data(), int(text.size()), &r, format, nullptr);
    int errorStart = 0, errorLength = 0;
    GetCellErrorRange(cell.realCol, cell.row, errorStart, errorLength);
    // The error underline uses the height of "hg" as the line height, so the measure covers
    // ascenders and descenders.
    if (errorLength > 0) DrawErrorUnderline(this, canvas, text, r, canvas->TextHeight("hg"), errorStart, errorLength);
    // Only the style is restored here. The link colour stays until DrawGridCell restores the saved
    // font colour.
    if (link) canvas->Font()->SetStyle(styleBefore);
    if (!sorted) return;
    TRect g = textRect;
    if (cell.row == 0 && HasFilterButton(cell.realCol)) g.right -= 16;
    // The text width is capped at the area width less 16 and floored at 0. Example: 100 pixels
    // wide with 120 pixels of text gives 84; 30 pixels of text gives 30.
    const int offset = std::max(0, std::min(g.right - g.left - 16, canvas->TextWidth(text)));
    const bool graphicBefore = cell.graphic && (cell.graphicHAlign == haLeft || cell.graphicHAlign == haBeforeText);
    // Centred text puts the glyph 8 pixels in. Left-justified text puts it 10 pixels past the text
    // plus any graphic before the text. Right-justified text puts it 10 pixels before the text
    // start.
    int x = g.left + 8;
    if (cell.hAlign == taLeftJustify) x = g.left + offset + (graphicBefore ? cell.graphicWidth : 0) + 10;
    if (cell.hAlign == taRightJustify) x = g.right - offset - 10;
    DrawSortGlyph(canvas, cell.realCol, x, SortGlyphY(g, cell.vAlign));
}

void TBavStringGrid::DrawRichTextCell(TCanvas* canvas, int col, int row, const TRect& rect, bool selected) {
    // The shared rich edit control can render only while it has a parent; without one the cell is
    // left blank.
    TBavRichEdit* rich = measuringRichEdit_;
    if (!rich->Parent()) return;
    TStringStream stream(GetRawCellText(col, row));
    rich->Lines()->LoadFromStream(&stream);
    // Unless selectionRTFKeep_ is set, a selected cell has all its text recoloured to the
    // selection text colour.
    if (selected && !selectionRTFKeep_) {
        rich->SelectAll();
        rich->SelAttributes()->SetColor(selectionTextColor_);
    }
    const HDC dc = canvas->Handle();
    const double dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    // The margins are scaled from 96 DPI to the DC's resolution.
    const double mx = dpiX * cellMarginX_ / 96, my = dpiY * cellMarginY_ / 96;
    FORMATRANGE range;
    range.hdc = range.hdcTarget = dc;
    // EM_FORMATRANGE takes twips, 1440 per inch. Example at 96 DPI: a left edge of 48 pixels
    // becomes 720 twips. The right and bottom are the left and top plus the size less both
    // margins.
    range.rc.left = LONG(std::lround((rect.left + mx) / dpiX * 1440));
    range.rc.top = LONG(std::lround((rect.top + my) / dpiY * 1440));
    range.rc.right = range.rc.left + LONG(std::lround((rect.right - rect.left - 2 * mx) / dpiX * 1440));
    range.rc.bottom = range.rc.top + LONG(std::lround((rect.bottom - rect.top - 2 * my) / dpiY * 1440));
    range.rcPage = range.rc;
    range.chrg.cpMin = 0;
    // cpMin 0 with cpMax -1 renders the whole text. rcPage is set equal to the rendering
    // rectangle.
    range.chrg.cpMax = -1;
    SendMessage(rich->Handle(), EM_FORMATRANGE, TRUE, LPARAM(&range));
    // A second message with a zero lParam frees the control's cached formatting data.
    SendMessage(rich->Handle(), EM_FORMATRANGE, FALSE, 0);
}

// ---- Borders ----------------------------------------------------------------------------------

void TBavStringGrid::DrawCellBorders(TCanvas* canvas, CellPaint& cell) {
    // The pen is saved and restored at the end, so border pens do not leak into later drawing.
    TPen saved;
    saved.Assign(canvas->Pen());
    TCellBorders borders;
    GetCellBorder(cell.realCol, cell.row, borders, canvas->Pen());
    TPen left, top, right, bottom;
    // Each side starts from the pen GetCellBorder set, and the event may change each side
    // separately. Note that the event receives the row before the column.
    for (TPen* side : {&left, &top, &right, &bottom}) side->Assign(canvas->Pen());
    if (onGetCellBorderProp_) onGetCellBorderProp_(this, cell.row, cell.realCol, &left, &top, &right, &bottom);
    auto side = [&](TPen* pen, int x1, int y1, int x2, int y2) {
        canvas->Pen()->Assign(pen);
        Line(canvas, x1, y1, x2, y2);
    };
    if (!borders.Empty()) {
        TRect r = cell.rect;
        // The inset is half the pen width rounded up: 1 for width 1, 2 for width 3. It applies
        // only along axes where grid lines are drawn.
        const int inset = (canvas->Pen()->Width() + 1) / 2;
        if (Options().Contains(goVertLine)) {
            r.left += inset;
            r.right -= inset - 1;
        }
        if (Options().Contains(goHorzLine)) {
            r.top += inset;
            r.bottom -= inset - 1;
        }
        if (borders.Contains(cbLeft)) side(&left, r.left, r.top, r.left, r.bottom);
        if (borders.Contains(cbRight)) side(&right, r.right - 1, r.top, r.right - 1, r.bottom);
        if (borders.Contains(cbTop)) {
            // Without grid lines the top border sits one pixel inside the cell. With grid lines it
            // sits over the line above, GridLineWidth pixels up.
            const int y = GridLineWidth() == 0 ? r.top + 1 : r.top - GridLineWidth();
            side(&top, r.left, y, r.right, y);
        }
        if (borders.Contains(cbBottom)) side(&bottom, r.left, r.bottom - 1, r.right, r.bottom - 1);
    }
    canvas->Pen()->Assign(&saved);
}

// ---- Window border and helpers ------------------------------------------------------------------

void TBavStringGrid::WMNCPaint(TMessage& message) {
    // The default non-client painting runs first, and the look border is then painted over it.
    // During an update, EndUpdate draws the border instead.
    TBaseGrid::WndProc(message);
    if (updateCount_ == 0) DrawLookBorder();
}

void TBavStringGrid::DrawLookBorder() {
    // Only the soft, Quarn, XP and list-view looks get this border, and only with a single border
    // style, not flat and with a window handle.
    if (look_ != glSoft && look_ != glQuarn && look_ != glXP && look_ != glListView) return;
    if (BorderStyle() != bsSingle || flat_ || !HandleAllocated()) return;
    // A window DC reaches the non-client area where the border lies.
    const HDC dc = GetWindowDC(Handle());
    const HBRUSH outer = CreateSolidBrush(themes_ ? RGB(127, 157, 185) : ColorToRGB(clGray));
    // The inner frame is one pixel in. The outermost pixel ring is then painted in the parent's
    // colour, or the grid's own colour without a parent.
    RECT r = {1, 1, Width() - 1, Height() - 1};
    FrameRect(dc, &r, outer);
    DeleteObject(outer);
    const HBRUSH parent = CreateSolidBrush(ColorToRGB(Parent() ? Parent()->Color() : Color()));
    r = {0, 0, Width(), Height()};
    FrameRect(dc, &r, parent);
    DeleteObject(parent);
    ReleaseDC(Handle(), dc);
}

void TBavStringGrid::RepaintCellRange(const TGridRect& range) {
    if (!HandleAllocated()) return;
    // The union of the two corner cells' rectangles works whichever corner comes first. It is
    // invalidated without erasing.
    const TRect first = CellRect(range.Left, range.Top), last = CellRect(range.Right, range.Bottom);
    const TRect r = Rect(std::min(first.left, last.left), std::min(first.top, last.top),
                         std::max(first.right, last.right), std::max(first.bottom, last.bottom));
    InvalidateRect(Handle(), &r, FALSE);
}

int TBavStringGrid::RowLineCount(int row) {
    // Without multi-line cells every row counts as one line. Otherwise the count is the largest
    // line count of any column's display text.
    if (!multilinecells_ || ColCount() < 1) return 1;
    int lines = 1;
    for (int col = 0; col < ColCount(); ++col) lines = std::max(lines, CountTextLines(GetDisplayText(col, row), true));
    return lines;
}

TSize TBavStringGrid::GetCellTextExtent(int col, int row, bool fixedWidth, int fontGrowth) {
    // Measured outside painting too, on a DC of the grid's window (or the
    // screen's before it has one).
    const HWND window = HandleAllocated() ? Handle() : 0;
    // A null window makes GetDC return the screen's DC.
    const HDC dc = GetDC(window);
    TControlCanvas measuring;
    TSize size{0, 0};
    {
        // The scope ends the loan before ReleaseDC, so the canvas never holds a released DC.
        CanvasOnDC lend(&measuring, dc);
        size = MeasureCellText(&measuring, col, row, fixedWidth, fontGrowth);
    }
    ReleaseDC(window, dc);
    return size;
}

// Measures the same way the cell is painted: the font comes from GetCellLook, formulas are
// evaluated, and each kind is measured by its own drawing path. The brush and colours are local
// scratch values. Margins are included, and rotated cells return their bounding box.
TSize TBavStringGrid::MeasureCellText(TCanvas* canvas, int col, int row, bool fixedWidth, int fontGrowth) {
    TGridDrawState state;
    TAlignment hAlign;
    TVAlignment vAlign;
    bool wordWrap = WordWrap();
    TColor colorTo;
    TCellGradientDirection direction = GradientVertical;
    TBrush brush;
    GetCellLook(col, row, state, false, true, true, &brush, colorTo, canvas->Font(), hAlign, vAlign, wordWrap,
                direction);
    // fontGrowth plays the part that zoomLevel_ plays when painting.
    if (fontGrowth != 0) canvas->Font()->SetSize(canvas->Font()->Size() + fontGrowth);
    AnsiString text = GetFormattedCellText(col, row);
    int kind = GetCellTextKind(text, enableHTML_);
    if (kind == ctkFormula) {
        text = CalcCellValue(col, row);
        kind = GetCellTextKind(text, enableHTML_);
    }
    TSize size{0, 0};
    const TRect cellRect = CellRect(col, row);
    if (kind == ctkHTML) {
        THTMLDrawParams params = HTMLDrawParams();
        params.Canvas = canvas;
        params.HTMLText = text;
        // Markup is measured in an area 65535 pixels wide and high, or at the cell's width when
        // fixedWidth is set. Both margins and 2 pixels are added.
        params.Rect = Rect(cellRect.left + cellMarginX_, cellRect.top + cellMarginY_,
                           fixedWidth ? cellRect.right - cellMarginX_ : 65535, 65535);
        params.MeasureOnly = true;
        params.WordWrap = wordWrap;
        THTMLDrawResult result;
        DrawHTMLText(params, result);
        size = {result.MaxLineWidth + 2 * cellMarginX_ + 2, result.TotalHeight + 2 * cellMarginY_ + 2};
    } else if (kind == ctkRichText && measuringRichEdit_->Parent()) {
        TBavRichEdit* rich = measuringRichEdit_;
        TStringStream stream(text);
        rich->Lines()->LoadFromStream(&stream);
        canvas->Font()->Assign(rich->SelAttributes());
        rich->SetBounds(0, 0, cellRect.right - cellRect.left, cellRect.bottom - cellRect.top);
        // Switched on and off, so the control lays its text out anew.
        rich->SetWordWrap(true);
        rich->SetWordWrap(false);
        rich->SetWordWrap(WordWrap());
        // The control is sized to the cell and then asked to report the size its content needs;
        // the margins are added to that.
        SendMessage(rich->Handle(), EM_REQUESTRESIZE, 0, 0);
        size = {rich->RequiredWidth() + 2 * cellMarginX_, rich->RequiredHeight() + 2 * cellMarginY_};
    } else if (kind == ctkWide) {
        WideString wide = CellTextToWide(text);
        // The height comes straight from the calculated rectangle without vertical margins, while
        // the width gets both horizontal margins.
        RECT r = {cellRect.left + cellMarginX_, cellRect.top, cellRect.right - cellMarginX_, cellRect.bottom};
        const UINT lines = wordWrap || multilinecells_ ? DT_WORDBREAK : DT_SINGLELINE;
        DrawTextExW(canvas->Handle(), wide.data(), int(wide.size()), &r, DT_CALCRECT | DT_NOPREFIX | lines, nullptr);
        size = {r.right - r.left + 2 * cellMarginX_, r.bottom - r.top};
    } else if (fixedWidth) {
        // An open Unicode editor shows an empty line after a closing line
        // feed; a letter on it makes that line count.
        const bool uniEditorHere = editorActive_ && col == Col() && row == Row() &&
                                   currentEditorType_ >= edUniEdit && currentEditorType_ <= edUniMemo;
        if (uniEditorHere && !text.empty() && text.back() == '\n') text += 'w';
        // Wraps within the cell width less the margins and 2 pixels on each side.
        RECT r = {cellRect.left + cellMarginX_ + 2, cellRect.top + cellMarginY_ + 2,
                  cellRect.right - cellMarginX_ - 2, cellRect.bottom - cellMarginY_ - 2};
        DrawTextEx(canvas->Handle(), text.data(), int(text.size()), &r,
                   DT_EDITCONTROL | DT_NOPREFIX | DT_CALCRECT | DT_WORDBREAK, nullptr);
        size = {r.right - r.left + 2 * cellMarginX_, r.bottom - r.top + 2 * cellMarginY_};
    } else {
        // Each line is measured by width, and the height is the height of "gh" times the line
        // count. The loop runs at least once. Example: 3 lines at 16 pixels with a vertical margin
        // of 2 give 52.
        if (urlShow_ && !urlFull_ && kind == ctkPlain) StripURLPrefix(text);
        int widest = 0, lines = 0;
        AnsiString rest = text;
        do {
            AnsiString line;
            CutFirstLine(rest, true, line);
            widest = std::max(widest, canvas->TextWidth(line));
            ++lines;
        } while (multilinecells_ && !rest.empty());
        size = {widest + 2 * cellMarginX_, canvas->TextHeight("gh") * lines + 2 * cellMarginY_};
    }
    int angle = 0;
    // The bounding box of the rotated size, plus 12. Example at 90 degrees, 100 wide by 20 high:
    // the width becomes 20 + 12 = 32 and the height 100 + 12 = 112.
    if (IsRotatedCell(col, row, angle)) {
        const double a = angle * M_PI / 180.0;
        const int w = size.cx, h = size.cy;
        size.cx = std::abs(int(w * std::cos(a))) + std::abs(int(h * std::sin(a))) + 12;
        size.cy = std::abs(int(w * std::sin(a))) + std::abs(int(h * std::cos(a))) + 12;
    }
    return size;
}
