// The grid's painting: the lines of each region, every cell by its type
// (indicator, title, filter, record, spacer, footer), the colours that
// selection and focus give, 3-D frames and the focus frame.
#include <algorithm>
#include <vector>

#include "datagrid/DBGridVyn.h"
#include "datagrid/DBGridVynDrawing.h"
#include "datagrid/DBGridVynLib.h"
#include "datagrid/DBGridVynSelection.h"
#include "datagrid/DBGridVynStyle.h"
#include "datagrid/ToolCtrlsVynFaces.h"
#include "datagrid/ToolCtrlsVynMemTable.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/gdi/wingdi.h"
#include "platform/rtl/valuerestorer.h"
#include "platform/ui/forms.h"
#include "platform/win/userdraw.h"
#include "platform/win/winpaint.h"
#include "platform/win/winuser.h"

namespace {

int RectWidth(const TRect& r) { return r.right - r.left; }
int RectHeight(const TRect& r) { return r.bottom - r.top; }

// Background that GetFixedCellSelectionColors gives selected indicator cells and selected title
// and filter cells, with white text.
constexpr TColor kDarkGrey = 0x404040;

// A row read from construction to destruction.
class RowRead {
public:
    // Puts the grid on record for reading until the object leaves scope, so the read ends even if
    // drawing throws.
    RowRead(TCustomDBGridVyn* grid, int record) : grid_(grid) { grid_->BeginRowRead(record); }
    ~RowRead() { grid_->EndRowRead(); }

private:
    TCustomDBGridVyn* grid_;
};

}  // namespace

// ---- Cell types ------------------------------------------------------------------------------------

TCellTypeVyn TCustomDBGridVyn::GetCellType(int col, int row) const {
    // Classifies a raw cell. Horz is 0 in the indicator columns and 1 beyond, and Col is the data
    // column. Vert is 0 for title rows, 1 for rows from there to topDataOffset_, 2 for records, 3
    // for the spacer and 4 for footers, with Index counted within each band.
    TCellTypeVyn type;
    type.Horz = col < indicatorOffset_ ? 0 : 1;
    type.Col = col - indicatorOffset_;
    // Example: TitleRowCount 1, topDataOffset_ 2, RowCount 20, footerRowCount_ 2: rows 2 to 16 are
    // records 0 to 14, row 17 is the spacer, and rows 18 and 19 are footers with Index 1 and 2,
    // which is why footer code uses Index - 1. Without footers spacer is -1 and every later row is
    // a record.
    const int footerRows = footerRowCount_ > 0 ? footerRowCount_ + 1 : 0;
    const int spacer = footerRows > 0 ? RowCount() - footerRows : -1;
    if (row < TitleRowCount()) {
        type.Vert = 0;
        type.Index = row;
    } else if (row < topDataOffset_) {
        type.Vert = 1;
        type.Index = row - TitleRowCount();
    } else if (spacer < 0 || row < spacer) {
        type.Vert = 2;
        type.Index = row - topDataOffset_;
    } else if (row == spacer) {
        type.Vert = 3;
        type.Index = 0;
    } else if (row < RowCount()) {
        type.Vert = 4;
        type.Index = row - spacer;
    } else {
        // A row at or past RowCount raises.
        RaiseInvalidGridOperation("Algorithm error in TCustomDBGridVyn.GetCellType");
    }
    return type;
}

// Makes record the data link's active record for reading. Only the outermost call saves the
// previous one, so nested reads restore the real current record at the outermost EndRowRead; with
// memTable_ the table keeps this state itself.
void TCustomDBGridVyn::BeginRowRead(int record) {
    if (memTable_) {
        memTable_->ReadRowEnter(record);
        return;
    }
    if (rowReadDepth_++ == 0) rowReadSaved_ = dataLink_->ActiveRecord();
    dataLink_->SetActiveRecord(record);
}

void TCustomDBGridVyn::EndRowRead() {
    if (memTable_) {
        memTable_->ReadRowLeave();
        return;
    }
    if (--rowReadDepth_ == 0) dataLink_->SetActiveRecord(rowReadSaved_);
}

// During a read the link's active record is the one being read, so the saved record is reported
// instead.
int TCustomDBGridVyn::CurrentRecord() const {
    if (memTable_) return memTable_->CurrentRecordIndex();
    return rowReadDepth_ > 0 ? rowReadSaved_ : dataLink_->ActiveRecord();
}

// ---- Colour rules -----------------------------------------------------------------------------------

bool TCustomDBGridVyn::GridOrEditorFocused() { return IsActiveControl(); }

// True for the current record's cell in the focused column, or for any of its cells in row select.
bool TCustomDBGridVyn::IsCurrentDataCell(int dataCol, int dataRow) const {
    const bool currentRow = dataLink_->Active() && dataRow == CurrentRecord();
    return currentRow && (options_.Contains(dgRowSelect) || DataToRawColumn(dataCol) == Col());
}

// Decides whether a record cell draws as selected; a cell in an explicit selection is selected at
// once. Otherwise dghRowHighlight marks the other cells of the current row when nothing is
// selected. A cell marked that way, or the current row in row select, then shows only with
// dgAlwaysShowSelection or highlightFocus. During an update lock only row select keeps it.
bool TCustomDBGridVyn::DataCellSelected(int dataCol, int dataRow, TGridDrawState& state, bool& highlightFocus) {
    highlightFocus = false;
    if (dataLink_->Active() && selection_->Kind() != gstNon) {
        // The row is read so Bookmark names the record at dataRow.
        RowRead read(this, dataRow);
        if (CellInSelection(DataToRawColumn(dataCol), dataRow + topDataOffset_, dataLink_->DataSet()->Bookmark(),
                            dataCol))
            return true;
    }
    highlightFocus = Focused() && optionsVyn_.Contains(dghHighlightFocus);
    const bool currentRow = dataLink_->Active() && dataRow == CurrentRecord();
    if (optionsVyn_.Contains(dghRowHighlight) && currentRow && selection_->Kind() == gstNon &&
        DataToRawColumn(dataCol) != Col()) {
        highlightFocus = true;
        state.Include(gdSelected);
    }
    bool selected = (state.Contains(gdSelected) || (currentRow && options_.Contains(dgRowSelect))) &&
                    (options_.Contains(dgAlwaysShowSelection) || highlightFocus);
    if (updateLock_ > 0) selected = selected && options_.Contains(dgRowSelect);
    return selected;
}

// A style, when set, decides alone. Otherwise an unselected cell keeps its colours and false is
// returned. A selected cell takes highlight colours when the grid or its editor is focused, shadow
// with highlight text when it is the current cell shown unfocused, and button face otherwise.
bool TCustomDBGridVyn::GetDataCellColors(int dataCol, int dataRow, TFont* font, TColor& background,
                                          TGridDrawState& state, const AnsiString& text) {
    if (style_) return style_->GetDataCellColors(this, dataCol, dataRow, font, background, state, text);
    bool highlightFocus = false;
    if (!DataCellSelected(dataCol, dataRow, state, highlightFocus)) return false;
    if (GridOrEditorFocused()) {
        background = clHighlight;
        font->SetColor(clHighlightText);
    } else if (IsCurrentDataCell(dataCol, dataRow) &&
               (highlightFocus || options_.Contains(dgAlwaysShowSelection))) {
        background = clBtnShadow;
        font->SetColor(clHighlightText);
    } else {
        background = clBtnFace;
    }
    return true;
}

// Unselected cells keep their colours. Indicator cells other than the spacer, and title and filter
// cells of data columns, turn dark grey with white text before any style is asked, so a style
// cannot change them. Other cells go to the style, or else take highlight when focused and button
// face when not.
bool TCustomDBGridVyn::GetFixedCellSelectionColors(int col, int row, TFont* font, TColor& background, bool selected,
                                                    TGridDrawState state, const TCellTypeVyn& type) {
    if (!selected) return false;
    const bool darkCell = (type.Horz == 0 && type.Vert != 3) || (type.Horz == 1 && type.Vert <= 1);
    if (darkCell) {
        background = kDarkGrey;
        font->SetColor(clWhite);
        return true;
    }
    if (style_) return style_->GetFixedCellSelectionColors(this, col, row, font, background, state);
    if (Focused()) {
        background = clHighlight;
        font->SetColor(clHighlightText);
    } else {
        background = clBtnFace;
    }
    return true;
}

// Select-all covers every cell. Indicator cells count only on record rows, under bookmark
// selection, with their record marked. Title, filter, spacer and footer cells of a data column
// count only under a column selection that holds it. Record cells ask the selection with their
// bookmark.
bool TCustomDBGridVyn::CellInSelection(int col, int row, const TBookmarkStr& bookmark, int dataCol) {
    const TDBGridVynSelectionType kind = selection_->Kind();
    if (kind == gstAll) return true;
    const TCellTypeVyn type = GetCellType(col, row);
    if (type.Horz == 0) return type.Vert == 2 && kind == gstRecordBookmarks && bookmarks_->IndexOfBookmark(bookmark) >= 0;
    if (type.Vert != 2)
        return kind == gstColumns && dataCol < columns_->Count() &&
               selection_->Columns()->IndexOf(columns_->Items(dataCol)) >= 0;
    return selection_->ContainsCell(dataCol, bookmark);
}

// A visible filter bar keeps filter cells flat. dghFixed3D raises fixed indicator, title and
// filter cells but not the spacer; dghFooter3D raises footers; dghData3D raises non-fixed cells
// other than footers. The indicator's spacer cell needs dghFixed3D together with dghData3D or
// dghFrozen3D, and dghFrozen3D raises frozen record cells.
bool TCustomDBGridVyn::CellIs3D(int col, int row, TGridDrawState state, const TRect&) const {
    const TCellTypeVyn type = GetCellType(col, row);
    if (type.Vert == 1 && type.Horz == 1 && stFilter_->Visible()) return false;
    const bool fixed = state.Contains(gdFixed);
    const bool footer = type.Vert == 4;
    const bool spacer = type.Vert == 3;
    if (fixed && optionsVyn_.Contains(dghFixed3D) && !spacer && (type.Horz == 0 || type.Vert < 2)) return true;
    if (optionsVyn_.Contains(dghFooter3D) && footer) return true;
    if (optionsVyn_.Contains(dghData3D) && !fixed && !footer) return true;
    if (optionsVyn_.Contains(dghFixed3D) &&
        (optionsVyn_.Contains(dghData3D) || optionsVyn_.Contains(dghFrozen3D)) && spacer && type.Horz == 0)
        return true;
    return optionsVyn_.Contains(dghFrozen3D) && fixed && type.Horz == 1 && type.Vert == 2;
}

// The row frame shows only in row select, with an active link, focus, no loading and no update
// lock.
bool TCustomDBGridVyn::RowFocusRectVisible() {
    return options_.Contains(dgRowSelect) && dataLink_->Active() && Focused() && !Loading() && updateLock_ == 0;
}

// For a flat, single-bordered grid with Ctl3D, draws a thin sunken edge over the window border.
// GetWindowDC puts the origin at the window's top-left, so the edge spans 0 to the window's size.
void TCustomDBGridVyn::PaintFlatBorder() {
    if (!flat_ || BorderStyle() != bsSingle || !Ctl3D() || !HandleAllocated()) return;
    const HDC dc = GetWindowDC(Handle());
    RECT window{};
    GetWindowRect(Handle(), &window);
    RECT edge{0, 0, window.right - window.left, window.bottom - window.top};
    DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
    ReleaseDC(Handle(), dc);
}

// The default non-client paint runs first, then the flat border is drawn over it.
void TCustomDBGridVyn::WMNCPaint(TMessage& Message) {
    Inherited::Dispatch(Message);
    PaintFlatBorder();
}

// Turns a logical rect into device coordinates while the canvas is mirrored, then switches
// mirroring off so the caller draws unmirrored. The caller must switch it back with
// ChangeGridOrientation(true).
TRect TCustomDBGridVyn::UnmirroredRect(TCanvas* canvas, const TRect& rect) {
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    LPtoDP(canvas->Handle(), corners, 2);
    ChangeGridOrientation(false);
    // Mirrored, the logical right edge is the device's left one.
    return {corners[1].x + 1, corners[0].y, corners[0].x + 1, corners[1].y};
}

void TCustomDBGridVyn::CMSysColorChange(TMessage& Message) {
    Inherited::Dispatch(Message);
    FlushButtonFaceCache();
}

// Mirrored painting draws text unmirrored: the rect is converted, left and right alignment and
// margins swap, and mirroring is restored afterwards even when drawing throws.
void TCustomDBGridVyn::WriteCellText(TCanvas* canvas, TRect rect, int rightMargin, int leftMargin, bool endEllipsis,
                                     bool wordWrap, TTextLayout layout, TAlignment alignment,
                                     const AnsiString& text, int dy, int dx, bool fillRect) {
    if (!mirroredPaint_) {
        DrawCellText(canvas, rect, fillRect, dx, dy, text, alignment, layout, wordWrap, endEllipsis, leftMargin,
                     rightMargin, UseRightToLeftReading());
        return;
    }
    // Text is drawn unmirrored, so it reads the right way round.
    const TRect device = UnmirroredRect(canvas, rect);
    const TAlignment mirrored = alignment == taLeftJustify    ? taRightJustify
                                : alignment == taRightJustify ? taLeftJustify
                                                              : alignment;
    try {
        DrawCellText(canvas, device, fillRect, dx, dy, text, mirrored, layout, wordWrap, endEllipsis, rightMargin,
                     leftMargin, UseRightToLeftReading());
    } catch (...) {
        ChangeGridOrientation(true);
        throw;
    }
    ChangeGridOrientation(true);
}

// Button faces follow the same pattern as text, without an alignment swap.
void TCustomDBGridVyn::PaintButtonMirrored(TCanvas* canvas, TRect rect, TColor parentColor, TButtonFaceStyle style,
                                           int downButton, bool active, bool enabled, TCheckBoxState state) {
    if (!mirroredPaint_) {
        PaintEditButtonFace(canvas->Handle(), rect, parentColor, style, downButton, flat_, active, enabled, state);
        return;
    }
    const TRect device = UnmirroredRect(canvas, rect);
    try {
        PaintEditButtonFace(canvas->Handle(), device, parentColor, style, downButton, flat_, active, enabled, state);
    } catch (...) {
        ChangeGridOrientation(true);
        throw;
    }
    ChangeGridOrientation(true);
}

// ---- Paint ----------------------------------------------------------------------------------------

void TCustomDBGridVyn::DrawRegionLines(const TRect& region, int startCol, int startRow, bool horzLines,
                                       bool vertLines, TColor background, TColor lineColor,
                                       const TGridLayoutInfo& info) {
    // Draws the grid lines of one region with one PolyPolyline per axis. An empty region draws
    // nothing, and an axis whose effective line width is 0 is skipped.
    if (region.left >= region.right || region.top >= region.bottom) return;
    TCanvas* canvas = Canvas();
    const int lineWidth = GridLineWidth();
    const int half = lineWidth / 2;
    auto drawAxis = [&](bool vertical, bool wanted) {
        const TGridAxisLayout& axis = vertical ? info.Horz : info.Vert;
        if (axis.EffectiveLineWidth == 0) return;
        std::vector<POINT> points;
        std::vector<DWORD> counts;
        int at = vertical ? region.left : region.top;
        const int end = vertical ? region.right : region.bottom;
        for (int cell = vertical ? startCol : startRow; cell < axis.GridCellCount && at < end; ++cell) {
            const int extent = axis.Extent(cell);
            if (extent < 0) continue;
            at += extent;
            const int line = at + half;
            if (vertical) {
                points.push_back({line, region.top});
                points.push_back({line, region.bottom});
            } else {
                points.push_back({region.left, line});
                points.push_back({region.right, line});
            }
            counts.push_back(2);
            at += axis.EffectiveLineWidth;
        }
        if (points.empty()) return;
        // Unwanted lines are drawn in the background colour, so the gaps between cells are still
        // covered. Wider lines use a geometric pen with flat caps so they end at the region's
        // edges; 1-pixel lines use a plain pen.
        const TColor color = ColorToRGB(wanted ? lineColor : background);
        LOGBRUSH brush{BS_SOLID, static_cast<COLORREF>(color), 0};
        const HPEN pen = lineWidth > 1 ? ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_SOLID,
                                                      static_cast<DWORD>(lineWidth), &brush, 0, nullptr)
                                       : CreatePen(PS_SOLID, 1, color);
        const HGDIOBJ old = SelectObject(canvas->Handle(), pen);
        PolyPolyline(canvas->Handle(), points.data(), counts.data(), static_cast<DWORD>(counts.size()));
        SelectObject(canvas->Handle(), old);
        DeleteObject(pen);
    };
    drawAxis(true, vertLines);
    drawAxis(false, horzLines);
}

// Draws the cells of one region, starting at (startCol, startRow) with the top-left at (x, y). A
// negative size skips a column or row without moving on; each rect is clipped to the region, and
// cells of zero width or outside the canvas clip are not drawn.
void TCustomDBGridVyn::PaintCellRange(const TRect& region, int startCol, int startRow, int x, int y,
                                      TGridDrawState state, const TGridLayoutInfo& info) {
    const bool active = IsActiveControl();
    const TGridRect selection = TCustomGrid::Selection();
    const bool editorShown = InplaceEditor() && InplaceEditor()->Visible() && TCustomGrid::Options().Contains(goEditing);
    for (int row = startRow, top = y; row < RowCount() && top < region.bottom; ++row) {
        const int height = RowHeights(row);
        if (height < 0) continue;
        for (int col = startCol, left = x; col < ColCount() && left < region.right; ++col) {
            const int width = ColWidths(col);
            if (width < 0) continue;
            TRect rect{left, top, std::min(left + width, region.right), std::min(top + height, region.bottom)};
            left += width + info.Horz.EffectiveLineWidth;
            if (width == 0 || !RectVisible(Canvas()->Handle(), &rect)) continue;
            TGridDrawState cellState = state;
            const bool current = col == Col() && row == Row();
            // The current cell gets gdFocused when the grid is the active control, and cells
            // inside the base selection get gdSelected. The current cell is not drawn while the
            // in-place editor is visible and editing is on.
            if (active && current) cellState.Include(gdFocused);
            if (col >= selection.Left && col <= selection.Right && row >= selection.Top && row <= selection.Bottom)
                cellState.Include(gdSelected);
            if (current && editorShown) continue;
            DrawCell(col, row, rect, cellState);
        }
        top += height + info.Vert.EffectiveLineWidth;
    }
}

void TCustomDBGridVyn::Paint() {
    // Nothing paints while paintSuppressed_ is set. For right-to-left the whole paint runs
    // mirrored and is switched back at the end; mirroredPaint_ tells the text and button helpers
    // to unmirror.
    if (paintSuppressed_) return;
    paintedFocused_ = GridOrEditorFocused();
    TCanvas* canvas = Canvas();
    mirroredPaint_ = UseRightToLeftAlignment();
    if (mirroredPaint_) ChangeGridOrientation(true);
    const TColor lineColor = flat_ ? clGray : clBlack;
    const TGridLayoutInfo info = CalcGridLayoutInfo();
    const TGridOptions gridOptions = TCustomGrid::Options();
    const int fixedW = info.Horz.FixedBoundary;
    const int fixedH = info.Vert.FixedBoundary;
    const int gridW = info.Horz.GridBoundary;
    const int gridH = info.Vert.GridBoundary;
    // Footer lines are drawn only when footers are 3D or have the button-face colour; otherwise
    // footerH is 0 and the data lines run to the grid bottom.
    const bool footerLines = optionsVyn_.Contains(dghFooter3D) || footerColor_ == clBtnFace;
    const int footerH = footerLines ? info.Vert.FooterExtent : 0;
    if (info.Horz.EffectiveLineWidth > 0 || info.Vert.EffectiveLineWidth > 0) {
        // Data lines are grey on a silver grid and silver otherwise, so they differ from the
        // background.
        const TColor gridLineColor = ColorToRGB(Color()) == ColorToRGB(clSilver) ? clGray : clSilver;
        const bool fixedH_ = gridOptions.Contains(goFixedHorzLine);
        const bool fixedV = gridOptions.Contains(goFixedVertLine);
        // Lines go region by region: the fixed corner, the title strip over scrolled columns, and
        // the fixed columns beside scrolled rows. Then come the frozen columns in data colours
        // unless dghFrozen3D, the data area, and the footer band with a 1-pixel line above it.
        DrawRegionLines({0, 0, fixedW, fixedH}, 0, 0, fixedH_, fixedV, FixedColor(), lineColor, info);
        DrawRegionLines({fixedW, 0, gridW, fixedH}, LeftCol(), 0, fixedH_, fixedV, FixedColor(), lineColor, info);
        DrawRegionLines({0, fixedH, fixedW, gridH}, 0, TopRow(), fixedH_, fixedV, FixedColor(), lineColor, info);
        if (info.Horz.FrozenExtent > 0 && !optionsVyn_.Contains(dghFrozen3D))
            DrawRegionLines({fixedW - info.Horz.FrozenExtent, fixedH, fixedW - 1, gridH - footerH},
                            indicatorOffset_, TopRow(), fixedH_, fixedV, Color(), gridLineColor, info);
        DrawRegionLines({fixedW, fixedH, gridW, gridH}, LeftCol(), TopRow(), gridOptions.Contains(goHorzLine),
                        gridOptions.Contains(goVertLine), Color(), gridLineColor, info);
        if (footerLines && footerH > 0) {
            const int footerRow = RowCount() - footerRowCount_;
            DrawRegionLines({fixedW, gridH - footerH, gridW, gridH}, LeftCol(), footerRow,
                            gridOptions.Contains(goHorzLine), gridOptions.Contains(goVertLine), FixedColor(),
                            lineColor, info);
            if (gridOptions.Contains(goHorzLine)) {
                canvas->Pen()->SetColor(lineColor);
                canvas->Pen()->SetWidth(1);
                canvas->MoveTo(0, gridH - footerH - 1);
                canvas->LineTo(gridW, gridH - footerH - 1);
            }
        }
    }
    TGridDrawState fixed;
    fixed.Include(gdFixed);
    // Cells are painted over the lines in the same four regions; fixed regions pass gdFixed.
    PaintCellRange({0, 0, fixedW, fixedH}, 0, 0, 0, 0, fixed, info);
    PaintCellRange({fixedW, 0, gridW, fixedH}, LeftCol(), 0, fixedW, 0, fixed, info);
    PaintCellRange({0, fixedH, fixedW, gridH}, 0, TopRow(), 0, fixedH, fixed, info);
    PaintCellRange({fixedW, fixedH, gridW, gridH}, LeftCol(), TopRow(), fixedW, fixedH, TGridDrawState(), info);
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    // Space to the right of and below the last cell is filled with the grid colour.
    if (gridW < info.Horz.GridExtent) canvas->FillRect({gridW, 0, info.Horz.GridExtent, gridH});
    if (gridH < info.Vert.GridExtent) canvas->FillRect({0, gridH, info.Horz.GridExtent, info.Vert.GridExtent});
    if (RowFocusRectVisible() && (!style_ || style_->ShowFocusFrame())) {
        // The row's frame takes in the frozen columns the layout keeps.
        const int row = Row();
        const int first = FixedCols() > indicatorOffset_ ? indicatorOffset_ : LeftCol();
        // The frame ends at the later of the last fully visible column and the current column.
        const TRect frame = BoxRect(first, row, std::max(info.Horz.LastFullVisibleCell, Col()), row);
        if (frame.right > frame.left) {
            canvas->Font()->SetColor(clWindowText);
            canvas->Brush()->SetColor(clWindow);
            canvas->DrawFocusRect(frame);
        }
    }
    if (mirroredPaint_) ChangeGridOrientation(false);
    mirroredPaint_ = false;
    // Every title node is marked not drawn at the end of each paint, so the next paint starts with
    // none marked.
    if (useMultiTitle_ && options_.Contains(dgTitles))
        THeadTreeNode::ForEachNode(TitleRoot(), [](THeadTreeNode* node) { node->Drawn = false; });
}

// ---- DrawCell -------------------------------------------------------------------------------------

void TCustomDBGridVyn::Draw3DFrame(TRect rect, bool rightEdge, bool leftEdge, bool sunken) {
    // Draws a raised or sunken inner edge around a 3-D cell. Flat grids paint the bottom line, and
    // the right one when asked, in the brush colour, then draw the edge on the top and optionally
    // the left only. Otherwise both edges together give a full frame, or top and bottom pass
    // separately with left and right as asked.
    const HDC dc = Canvas()->Handle();
    const UINT edge = sunken ? BDR_SUNKENINNER : BDR_RAISEDINNER;
    if (flat_) {
        Canvas()->Pen()->SetColor(Canvas()->Brush()->Color());
        Canvas()->Pen()->SetWidth(1);
        Canvas()->MoveTo(rect.left, rect.bottom - 1);
        Canvas()->LineTo(rect.right, rect.bottom - 1);
        if (rightEdge) {
            Canvas()->MoveTo(rect.right - 1, rect.top);
            Canvas()->LineTo(rect.right - 1, rect.bottom);
        }
        DrawEdge(dc, &rect, edge, BF_TOP | (leftEdge ? BF_LEFT : 0u));
        return;
    }
    if (rightEdge && leftEdge) {
        DrawEdge(dc, &rect, edge, BF_RECT);
        return;
    }
    DrawEdge(dc, &rect, edge, BF_TOP | (leftEdge ? BF_LEFT : 0u));
    DrawEdge(dc, &rect, edge, BF_BOTTOM | (rightEdge ? BF_RIGHT : 0u));
}

void TCustomDBGridVyn::DrawCell(int col, int row, TRect rect, TGridDrawState state) {
    // Col and Row are stored before any early return.
    cellParams_->Col = col;
    cellParams_->Row = row;
    if (rect.left >= rect.right) return;
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    // While loading, cells show only the grid colour.
    if (Loading()) {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(rect);
        return;
    }
    const bool is3D = CellIs3D(col, row, state, rect);
    const TCellTypeVyn type = GetCellType(col, row);
    const TRect cell = rect;
    int margin = 2;
    // A 3-D cell draws its contents one pixel inside, with margin 1 instead of 2; the frame goes
    // on the full cell afterwards.
    if (is3D) {
        rect = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
        margin = 1;
    }
    bool highlighted = false;
    TColumnVyn* column = type.Horz == 1 && type.Col < columns_->Count() ? columns_->Items(type.Col) : nullptr;
    // Each kind of cell takes its own path: fixed indicator cells, columns past the column list,
    // titles, filters, inactive data, footers, the spacer and rows past the presented records, and
    // records. Titles and filters start from the title font and colour, the others from the
    // column's.
    if (state.Contains(gdFixed) && type.Horz == 0) {
        DrawIndicatorCell(row, rect, type, margin, highlighted);
    } else if (!column) {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(rect);
    } else {
        const bool aboveData = type.Vert < 2;
        canvas->SetFont(aboveData ? column->Title()->Font() : column->Font());
        canvas->Brush()->SetColor(aboveData ? column->Title()->Color() : column->Color());
        if (type.Vert == 0) {
            DrawTitleCell(column, col, row, rect, margin, highlighted);
        } else if (type.Vert == 1) {
            DrawFilterCell(column, col, row, rect, state, type, highlighted);
        } else if (!dataLink_->Active()) {
            canvas->Brush()->SetColor(Color());
            canvas->FillRect(rect);
        } else if (type.Vert == 4) {
            DrawFooterCell(column, col, row, rect, state, type, highlighted);
        } else if (type.Vert == 3 || type.Index >= PresentedRowCount()) {
            TColor background = canvas->Brush()->Color();
            highlighted = GetFixedCellSelectionColors(col, row, canvas->Font(), background,
                                                      CellInSelection(col, row, TBookmarkStr(), type.Col), state, type);
            canvas->Brush()->SetColor(background);
            canvas->FillRect(rect);
        } else {
            DrawRecordCell(column, col, row, rect, state, margin, is3D);
        }
    }
    // The frame is sunken for highlighted cells and for a title whose button shows pressed.
    if (is3D) Draw3DFrame(cell, true, true, highlighted || (type.Vert == 0 && TitleButtonShownPressed(col)));
    // Under multi-level titles, a column whose leaf has header levels above it gets the header
    // bands drawn from its leaf band, in the title font and fixed colour with selection colours
    // applied.
    if (column && type.Vert == 0 && useMultiTitle_)
        if (THeadTreeNode* leaf = LeafNode(column->Index()); leaf && leaf->ParentNode != TitleRoot()) {
            canvas->SetFont(titleFont_.get());
            TColor background = FixedColor();
            GetFixedCellSelectionColors(col, row, canvas->Font(), background, highlighted, state, type);
            canvas->Brush()->SetColor(background);
            DrawTitleTreeNodes(leaf, {cell.left, cell.bottom - leaf->NodeHeight, cell.right, cell.bottom},
                               column->Title()->EndEllipsis());
        }
}

// Paints an indicator cell. The spacer uses the grid colour when footers show and dghFrozen3D is
// off; with an inactive link only the background is painted.
void TCustomDBGridVyn::DrawIndicatorCell(int row, TRect rect, const TCellTypeVyn& type, int margin,
                                         bool& highlighted) {
    TCanvas* canvas = Canvas();
    const bool spacerInColor = footerRowCount_ > 0 && type.Vert == 3 && !optionsVyn_.Contains(dghFrozen3D);
    TColor background = spacerInColor ? Color() : FixedColor();
    if (!dataLink_->Active()) {
        canvas->Brush()->SetColor(background);
        canvas->FillRect(rect);
        return;
    }
    // A row is selected under select-all, or under multi-select when its record's bookmark is
    // marked; the row is read to get that bookmark.
    bool selected = selection_->Kind() == gstAll;
    const bool inBuffer = type.Vert == 2 && type.Index < PresentedRowCount();
    if (!selected && inBuffer && options_.Contains(dgMultiSelect)) {
        RowRead read(this, type.Index);
        selected = bookmarks_->IndexOfBookmark(dataLink_->DataSet()->Bookmark()) >= 0;
    }
    if (selected)
        highlighted = GetFixedCellSelectionColors(0, row, canvas->Font(), background, true, TGridDrawState(), type);
    canvas->Brush()->SetColor(background);
    canvas->FillRect(rect);
    const bool current = type.Vert == 2 && type.Index == CurrentRecord();
    // Only current or selected rows get an image. In browse the current row takes index 5 when
    // selected and 0 when not, and a selected row that is not current gets none. Edit and insert
    // use their index for either kind of row, and other states use 0.
    if (!current && !selected) return;
    int image = -1;
    switch (dataLink_->DataSet()->State()) {
        case dsBrowse:
            if (current) image = selected ? 5 : 0;
            break;
        case dsEdit:
            image = 1;
            break;
        case dsInsert:
            image = 2;
            break;
        default:
            image = 0;
            break;
    }
    // indicatorRow_ keeps the raw row of the current record.
    if (current) indicatorRow_ = row;
    if (image < 0) return;
    TCustomImageList* images = IndicatorImages();
    // The image sits margin pixels from the right edge, centred vertically: a cell 18 high with
    // 10-pixel images places it 4 below the top.
    images->Draw(canvas, rect.right - images->Width() - margin,
                 rect.top + (RectHeight(rect) - images->Height()) / 2, image);
}

void TCustomDBGridVyn::DrawTitleCell(TColumnVyn* column, int col, int row, TRect rect, int margin,
                                     bool& highlighted) {
    // Paints a title cell: its caption or image, the sort marker glyph and the sort index.
    TCanvas* canvas = Canvas();
    TColumnTitleVyn* title = column->Title();
    // Under multi-level titles the title proper is the leaf's band at the
    // bottom; the header bands above it are painted afterwards.
    THeadTreeNode* leaf = useMultiTitle_ ? LeafNode(column->Index()) : nullptr;
    // The whole cell is filled first, and the leaf's band takes the bottom NodeHeight pixels.
    if (leaf) {
        canvas->FillRect(rect);
        rect.top = std::max(rect.top, rect.bottom - leaf->NodeHeight);
    }
    AnsiString caption = leaf ? leaf->NodeText : title->Caption();
    // A title image replaces the caption.
    const bool withImage = TitleImages() && title->ImageIndex() != -1;
    if (withImage) caption.clear();
    TColor background = canvas->Brush()->Color();
    TSortMarkerVyn marker = title->SortMarker();
    const bool pressed = TitleButtonShownPressed(col);
    // The hook runs again after the title font is set, so its font changes apply to the title
    // font, while the background and marker from this first call carry over.
    if (column->BoundField()) OnGetBtnParams_(this, column, canvas->Font(), background, marker, pressed);
    const bool multiLine = titleHeight_ > 0 || titleLines_ > 0;
    // A held title button shows its contents pushed right and down.
    const int offset = !pressed ? 0 : multiLine || useMultiTitle_ ? 2 : 1;
    TRect textRect = rect;
    int glyphWidth = 0;
    int indexWidth = 0;
    AnsiString indexText;
    // A marker reserves 16 pixels, plus the width of the sort index when more than one column is
    // sort-marked. The index is measured in the index font, and the current font is then restored
    // from a copy.
    if (marker != smNoneVyn) {
        glyphWidth = SortMarkerImages()->Width();
        textRect.right -= 16;
        if (sortMarkedColumns_->Count() > 1) {
            indexText = std::to_string(title->SortIndex());
            TFont* saved = canvas->Font();
            std::unique_ptr<TFont> keep = std::make_unique<TFont>();
            keep->Assign(saved);
            canvas->SetFont(SortIndexFont());
            indexWidth = canvas->TextWidth(indexText);
            canvas->SetFont(keep.get());
            textRect.right -= indexWidth;
        }
        const int imageWidth = withImage ? TitleImages()->Width() : 0;
        // When the text would end left of the title image, the glyph gives back 14 pixels less the
        // index width; if it is still too narrow the index goes too. Example with no image and
        // index width 8: a cell from 100 to 120 ends its text at 96, then 102, keeping the index;
        // one from 100 to 115 ends at 91, then 97, then 107 with no index.
        if (textRect.right < rect.left + imageWidth) {
            glyphWidth = 0;
            textRect.right += 14 - indexWidth;
            if (textRect.right < rect.left + imageWidth) {
                textRect.right += indexWidth + 2;
                indexText.clear();
                indexWidth = 0;
            }
        }
    }
    // Leaf text starts 3 pixels into the band, never below its bottom.
    if (leaf) textRect.top = std::min(rect.top + 3, rect.bottom);
    canvas->SetFont(title->Font());
    if (column->BoundField()) OnGetBtnParams_(this, column, canvas->Font(), background, marker, pressed);
    highlighted = GetFixedCellSelectionColors(col, row, canvas->Font(), background,
                                              CellInSelection(col, row, TBookmarkStr(), column->Index()),
                                              TGridDrawState(), GetCellType(col, row));
    canvas->Brush()->SetColor(background);
    // The space right of the text, kept for the marker, is filled here, since the text call fills
    // only its own rect. The text's right edge is then kept from passing the left.
    if (textRect.right < rect.right) canvas->FillRect({std::max(textRect.right, rect.left), rect.top, rect.right, rect.bottom});
    textRect.right = std::max(textRect.right, rect.left);
    // Vertical leaf titles draw bottom-centred, leaves centre and wrap, and multi-line titles wrap
    // with the title alignment. Single-line titles sit at the top, shifted by the press offset.
    if (leaf && title->Orientation() == tohVertical)
        DrawCellTextVertical(canvas, textRect, true, margin, margin + 2, caption, taCenter, tlBottom, false);
    else if (leaf)
        WriteCellText(canvas, textRect, 0, 0, title->EndEllipsis(), true, tlCenter, taCenter, caption, margin,
                      margin, true);
    else if (multiLine)
        WriteCellText(canvas, textRect, 0, 0, title->EndEllipsis(), true, tlCenter, title->Alignment(), caption,
                      margin, margin, true);
    else
        WriteCellText(canvas, textRect, 0, 0, title->EndEllipsis(), false, tlTop, title->Alignment(), caption,
                      margin + offset, margin + offset, true);
    if (withImage) {
        TRect imageRect = textRect;
        OffsetRect(&imageRect, offset, offset);
        DrawImageClipped(TitleImages(), nullptr, canvas, imageRect, title->ImageIndex(), 0, title->Alignment());
    }
    // A title too narrow for the glyph keeps the index alone.
    TCustomImageList* glyphs = SortMarkerImages();
    // The glyph is centred vertically and sits 2 pixels plus the index width left of the right
    // edge, moved with the press offset.
    const int glyphTop = rect.top + (RectHeight(rect) - glyphs->Height()) / 2 + offset;
    if (glyphWidth > 0)
        glyphs->Draw(canvas, rect.right + offset - glyphWidth - indexWidth - 2, glyphTop,
                     marker == smDownVyn ? 0 : 1);
    if (!indexText.empty()) {
        canvas->SetFont(SortIndexFont());
        if (highlighted) canvas->Font()->SetColor(clWhite);
        canvas->Brush()->SetStyle(bsClear);
        // The index is centred on the glyph's middle, 1 pixel higher, and drawn transparent, in
        // white on a highlighted title.
        const int indexTop = glyphTop + glyphs->Height() / 2 - 1 - canvas->TextHeight(indexText) / 2;
        // Centred in a box of its own width, the index lands at the same
        // distance from the marker edge whether or not the grid is mirrored.
        WriteCellText(canvas, {rect.right + offset - indexWidth - 2, indexTop, rect.right + offset - 2, rect.bottom}, 0,
                      0, false, false, tlTop, taCenter, indexText, 0, 0, false);
        canvas->Brush()->SetStyle(bsSolid);
    }
    // The canvas is left with the grid's title font.
    canvas->SetFont(titleFont_.get());
}

void TCustomDBGridVyn::DrawFooterCell(TColumnVyn* column, int col, int row, TRect rect, TGridDrawState state,
                                      const TCellTypeVyn& type, bool& highlighted) {
    TCanvas* canvas = Canvas();
    // Footer bands count from 1 in GetCellType, so Index - 1 picks the footer line.
    TColumnFooterVyn* footer = column->FooterForRow(type.Index - 1);
    canvas->SetFont(footer->Font());
    TColor background = footer->Color();
    // Default drawing fetches the footer text and passes font, colour, alignment, state and text
    // to GetFooterParams. It then applies selection colours and writes with 2-pixel offsets.
    // OnDrawFooterCell_ fires whether or not default drawing is on.
    if (defaultDrawing_) {
        TAlignment alignment = footer->Alignment();
        AnsiString text = FooterCellText(type.Index - 1, column);
        GetFooterParams(type.Col, type.Index - 1, column, canvas->Font(), background, alignment, state, text);
        highlighted = GetFixedCellSelectionColors(col, row, canvas->Font(), background,
                                                  CellInSelection(col, row, TBookmarkStr(), type.Col), state, type);
        canvas->Brush()->SetColor(background);
        WriteCellText(canvas, rect, 0, 0, footer->EndEllipsis(), footer->WordWrap() && wordWrapAllowed_, tlTop,
                      alignment, text, 2, 2, true);
    }
    OnDrawFooterCell_(this, type.Col, type.Index - 1, column, rect, state);
}

void TCustomDBGridVyn::DrawRecordCell(TColumnVyn* column, int col, int row, TRect rect, TGridDrawState state,
                                      int margin, bool is3D) {
    TCanvas* canvas = Canvas();
    const int dataRow = row - topDataOffset_;
    // The row is read for the whole cell, so fields, bookmarks and hooks see dataRow's record.
    RowRead read(this, dataRow);
    TRect textRect = rect;
    // A tree column keeps its node area at the left, and the text starts after it.
    if (TreeNodeColumn(column)) {
        textRect.left = std::min(rect.left + TreeNodeAreaWidth(), rect.right);
        DrawTreeNodeArea(column->Index(), dataRow, {rect.left, rect.top, textRect.left, rect.bottom}, state);
    }
    // Cell parameters build up in order: the column's defaults, then GetCellParams, then the
    // column's own hook, each starting from the colour the last one left. Selection colours then
    // override them and mark the cell selected.
    column->FillCellParams(cellParams_.get());
    cellParams_->Col = col;
    cellParams_->Row = row;
    cellParams_->State = state;
    cellParams_->Font = canvas->Font();
    cellParams_->Background = canvas->Brush()->Color();
    TColor background = canvas->Brush()->Color();
    GetCellParams(column, canvas->Font(), background, state);
    cellParams_->Background = background;
    column->FireGetCellParams(false, cellParams_.get());
    background = cellParams_->Background;
    if (GetDataCellColors(column->Index(), dataRow, canvas->Font(), background, state, cellParams_->Text))
        state.Include(gdSelected);
    canvas->Brush()->SetColor(background);
    if (column->AlwaysShowEditButton()) DrawColumnEditButtons(column, rect, textRect, is3D);
    if (defaultDrawing_ && textRect.left < textRect.right) {
        const TColumnValueKindVyn kind = column->ValueKind();
        // Checkboxes centre a glyph clipped to the text rect: a 40 by 18 rect with a 13-pixel
        // glyph puts it 13 in and 2 down.
        if (kind == cvkCheckbox) {
            canvas->FillRect(textRect);
            const int w = std::min(CheckGlyphWidth(), RectWidth(textRect));
            const int h = std::min(CheckGlyphHeight(), RectHeight(textRect));
            const int left = textRect.left + (RectWidth(textRect) - w) / 2;
            const int top = textRect.top + (RectHeight(textRect) - h) / 2;
            PaintButtonMirrored(canvas, {left, top, left + w, top + h}, background, bfsCheckBox, 0, false, true,
                                cellParams_->CheckboxState);
        } else if (kind == cvkImageList) {
            canvas->FillRect(textRect);
            DrawImageClipped(column->ImageList(), nullptr, canvas, textRect, cellParams_->ImageIndex, 0, taCenter);
        } else {
            // With both image and text, the image gets a box of its width plus 4, and the text
            // starts 1 pixel past it.
            if (column->ImageList() && column->ShowImageAndText()) {
                const int box = column->ImageList()->Width() + 4;
                const TRect imageRect{textRect.left, textRect.top, std::min(textRect.left + box, textRect.right),
                                      textRect.bottom};
                canvas->FillRect(imageRect);
                DrawImageClipped(column->ImageList(), nullptr, canvas, imageRect, cellParams_->ImageIndex, 0,
                                 taCenter);
                textRect.left = imageRect.right + 1;
            }
            // Flat grids pass a dy one smaller, which DrawIncSearchText repeats so the prefix
            // lines up.
            WriteCellText(canvas, textRect, 0, 0, column->EndEllipsis(), column->WordWrap() && wordWrapAllowed_,
                          tlTop, cellParams_->Alignment, cellParams_->Text, margin - (flat_ ? 1 : 0), margin, true);
        }
    }
    // DrawDataCell runs only with default columns; DrawColumnCell always runs.
    if (!columns_->Customized()) DrawDataCell(rect, column->BoundField(), state);
    DrawColumnCell(rect, column->Index(), column, state);
    // The incremental search prefix is drawn over the selected cell of the active record in the
    // selected column, only when the grid is focused or always shows selection, and never under an
    // update lock.
    if (incSearchActive_ && !incSearchText_.empty() && dataRow == dataLink_->ActiveRecord() &&
        column->Index() == SelectedIndex() && state.Contains(gdSelected) &&
        (Focused() || options_.Contains(dgAlwaysShowSelection)) && updateLock_ == 0)
        DrawIncSearchText(canvas, textRect, cellParams_->Alignment, cellParams_->Text, margin);
    // The cell focus rect is drawn only outside row select, and only when no style hides the
    // frame.
    if (defaultDrawing_ && state.Contains(gdFocused) && Focused() && !options_.Contains(dgRowSelect) &&
        updateLock_ == 0 && (!style_ || style_->ShowFocusFrame()))
        canvas->DrawFocusRect(rect);
}

// Highlights the typed prefix where the cell text begins, in the colours from the key settings.
void TCustomDBGridVyn::DrawIncSearchText(TCanvas* canvas, const TRect& textRect, TAlignment alignment,
                                         const AnsiString& cellText, int margin) {
    const TDBGridVynKeySettings& keys = DBGridVynKeySettings();
    canvas->Brush()->SetColor(keys.IncSearchColor);
    canvas->Font()->SetColor(keys.IncSearchFontColor);
    // The prefix lands where the cell wrote the same letters: the cell text
    // starts where its alignment put it.
    const int fullWidth = canvas->TextWidth(cellText);
    // Example: a centred 40-pixel text in a rect from 100 to 200 starts at 130; right-aligned, it
    // starts at 157.
    const int start = alignment == taLeftJustify    ? textRect.left + margin
                      : alignment == taRightJustify ? textRect.right - fullWidth - 3
                                                    : textRect.left + RectWidth(textRect) / 2 - fullWidth / 2;
    const int top = textRect.top + margin - (flat_ ? 1 : 0);
    // The box is clipped to the text rect, and nothing is drawn when it is empty.
    const TRect box{std::max(start, textRect.left), top,
                    std::min(start + canvas->TextWidth(incSearchText_), textRect.right),
                    std::min(top + canvas->TextHeight(incSearchText_), textRect.bottom)};
    if (box.left < box.right && box.top < box.bottom) canvas->TextRect(box, start, top, incSearchText_);
}
