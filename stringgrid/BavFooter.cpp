// The floating footer panel and its options. The panel paints the grid's
// columns at the grid's scroll position, so a footer row stays in view.
#include "stringgrid/BavFooter.h"

#include "platform/rtl/sysutils.h"
#include "platform/ui/forms.h"
#include "platform/win/userdraw.h"
#include "stringgrid/html/BqgHTMLE.h"

namespace {

// The previews draw the grid's cells with black selection text. The
// grid's own setter repaints the grid and so this panel again, without
// end: the colour is swapped past that repaint.
class BlackSelectionText {
public:
    // Saves the grid's current selection text colour before switching it to black, so the
    // destructor can put back exactly what the application had set.
    explicit BlackSelectionText(TBavStringGrid* grid) : grid_(grid), saved_(grid->SelectionTextColor()) {
        Set(clBlack);
    }
    // Runs when the painter's scope ends, also when drawing throws, so the grid never keeps the
    // black colour after a paint.
    ~BlackSelectionText() { Set(saved_); }
    // A copy would restore the saved colour a second time; copying is deleted so one guard owns
    // one swap.
    BlackSelectionText(const BlackSelectionText&) = delete;
    BlackSelectionText& operator=(const BlackSelectionText&) = delete;

private:
    // SetSelectionTextColor goes through RepaintUnlocked to the grid's Invalidate. With the flag
    // raised, that Invalidate clears it and skips one repaint instead of invalidating the grid and
    // this panel. Under an update lock no Invalidate runs and the flag would stay raised, so it is
    // lowered again here and cannot swallow a later, wanted repaint.
    void Set(TColor color) {
        grid_->SetOptionsChangedByGrid(true);
        grid_->SetSelectionTextColor(color);
        grid_->SetOptionsChangedByGrid(false);
    }
    TBavStringGrid* grid_;
    TColor saved_;
};

}  // namespace

// ---- Panel ------------------------------------------------------------------------------------

TFooterPanel::TFooterPanel(TComponent* owner) : TCustomPanel(owner), grid_(dynamic_cast<TBavStringGrid*>(owner)) {
    // The panel reads the grid through grid_ everywhere, so an owner that is not a TBavStringGrid
    // is refused at once with EInvalidCast.
    if (!grid_) throw EInvalidCast("Invalid class typecast");
    SetAlign(alBottom);
    // The height stays 0 until the window exists and the footer's visibility is known; CreateWnd
    // and TFloatingFooter::SetVisible set it.
    SetHeight(0);
    SetBorderWidth(0);
    SetBevelOuter(bvNone);
}

void TFooterPanel::CreateWnd() {
    TCustomPanel::CreateWnd();
    TFloatingFooter* footer = grid_->FloatingFooter();
    // The grid makes its floating footer after this panel, so the footer can still be null here,
    // and the panel then stays 0 high. A visible footer is one default row high.
    SetHeight(footer && footer->Visible() ? footer->FooterHeight() : 0);
}

// Adds the fixed columns, then the scrolled columns from LeftCol to the last, as the grid shows
// them at its scroll position. Example: one fixed column and ColCount 5, every column 64 wide,
// LeftCol 3: 64 + 64 + 64 = 192. Columns past the panel's edge count too.
int TFooterPanel::PaintedWidth() const {
    int width = 0;
    for (int col = 0; col < grid_->FixedCols(); ++col) width += grid_->ColWidths(col);
    for (int col = grid_->LeftCol(); col < grid_->ColCount(); ++col) width += grid_->ColWidths(col);
    return width;
}

TRect TFooterPanel::FooterRect() const {
    TRect rect = ClientRect();
    const int width = PaintedWidth();
    // Right to left, the footer hugs the right edge: a client width of 400 and a painted width of
    // 192 give left 208 and right 400.
    if (grid_->UseRightToLeftAlignment())
        rect.left = rect.right - width;
    else
        rect.right = width;
    return rect;
}

TRect TFooterPanel::MirrorRect(bool rightToLeft, const TRect& rect) const {
    // Mirrors x across the client width and keeps top and bottom. Example: width 400 turns 0..64
    // into left 400 and right 336, so left and right come out swapped, and callers draw between
    // them as given.
    if (!rightToLeft) return rect;
    const int width = ClientWidth();
    return Rect(width - rect.left, rect.top, width - rect.right, rect.bottom);
}

// right is the footer's painted width; callers pass footerRect.right - footerRect.left. The rest
// of the client takes the grid's colour, so nothing stale stays beside a narrow footer.
void TFooterPanel::FillRest(int right) {
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(grid_->Color());
    canvas->Pen()->SetColor(grid_->Color());
    const TRect client = ClientRect();
    // Right to left, the footer fills the right end, so the unused part runs from 0 to the client
    // width minus the painted width.
    if (grid_->UseRightToLeftAlignment())
        canvas->FillRect(Rect(0, 0, client.right - right, client.bottom));
    else
        canvas->FillRect(Rect(right, 0, client.right, client.bottom));
}

void TFooterPanel::DrawPreviewFrame(const TRect& rect) {
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(grid_->FloatingFooter()->Color());
    canvas->FillRect(rect);
    // Grey bottom and right edges and white top and left edges around the filled rect give a
    // raised frame; the pen goes round once and ends where it began.
    canvas->Pen()->SetColor(TColor(0x808080));
    canvas->MoveTo(rect.left, rect.bottom - 1);
    canvas->LineTo(rect.right - 1, rect.bottom - 1);
    canvas->LineTo(rect.right - 1, rect.top);
    canvas->Pen()->SetColor(clWhite);
    canvas->LineTo(rect.left, rect.top);
    canvas->LineTo(rect.left, rect.bottom - 1);
}

void TFooterPanel::Paint() {
    TFloatingFooter* footer = grid_->FloatingFooter();
    // Without a footer object the panel paints nothing of its own.
    if (!footer) return;
    // The panel takes the grid's BiDi mode on every paint, so it follows a change the grid made
    // after the panel was created.
    SetBiDiMode(grid_->BiDiMode());
    // Each style returns the right edge of what it painted, and the top border line runs only that
    // far; the client width is left only for a style that is none of the three.
    int right = Width();
    switch (footer->FooterStyle()) {
    case fsFixedLastRow:
        right = PaintFixedLastRow();
        break;
    case fsColumnPreview:
        right = PaintColumnPreview();
        break;
    case fsCustomPreview:
        right = PaintCustomPreview();
        break;
    }
    // clNone switches the top border line off.
    if (footer->BorderColor() != clNone) {
        Canvas()->Pen()->SetColor(footer->BorderColor());
        Canvas()->MoveTo(0, 0);
        Canvas()->LineTo(right, 0);
    }
}

int TFooterPanel::PaintFixedLastRow() {
    TCanvas* canvas = Canvas();
    // The grid's last row, which the grid hides in this style, is painted here as fixed cells:
    // first the separator lines of each column, then each cell's colour and content.
    const TRect footerRect = FooterRect();
    const bool rightToLeft = grid_->UseRightToLeftAlignment();
    canvas->Brush()->SetColor(grid_->FloatingFooter()->Color());
    canvas->FillRect(footerRect);
    FillRest(footerRect.right - footerRect.left);

    const TGridOptions options = grid_->Options();
    // The white highlight lines come only with the soft look when it is not flat; the grey line at
    // each column's right edge is drawn in every look while vertical fixed lines are on.
    const bool soft = grid_->Look() == glSoft && !grid_->Flat();
    // The column order matches PaintedWidth, fixed columns first and then those from LeftCol, so x
    // keeps in step with FooterRect.
    std::vector<int> columns;
    for (int col = 0; col < grid_->FixedCols(); ++col) columns.push_back(col);
    for (int col = grid_->LeftCol(); col < grid_->ColCount(); ++col) columns.push_back(col);

    int x = 0;
    const int bottom = footerRect.bottom, top = footerRect.top;
    for (int col : columns) {
        canvas->Pen()->SetColor(clWhite);
        if (options.Contains(goFixedVertLine) && soft) {
            // x is the column's left edge: it starts at 0 and grows by each column's width.
            const TRect r = MirrorRect(rightToLeft, Rect(x, bottom, x, top));
            canvas->MoveTo(r.left, r.top);
            canvas->LineTo(r.right, r.bottom);
        }
        const int next = x + grid_->ColWidths(col);
        if (options.Contains(goFixedHorzLine) && soft) {
            const TRect r = MirrorRect(rightToLeft, Rect(x, top, next - 1, top));
            canvas->MoveTo(r.left, r.top);
            canvas->LineTo(r.right, r.bottom);
        }
        x = next;
        canvas->Pen()->SetColor(TColor(0x808080));
        if (options.Contains(goFixedVertLine)) {
            // The grey line lies on the column's last pixel, x - 1 after x has moved on to the
            // next column's start.
            const TRect r = MirrorRect(rightToLeft, Rect(x - 1, top, x - 1, bottom));
            canvas->MoveTo(r.left, r.top);
            canvas->LineTo(r.right, r.bottom);
        }
    }

    // The grid is told its cells go to an outside canvas for the whole loop and is set back once
    // the loop ends.
    grid_->SetExternalPaint(true);
    const int lastRow = grid_->RowCount() - 1;
    int left = 0;
    TGridDrawState fixedState;
    fixedState.Include(gdFixed);
    for (int col : columns) {
        TRect cell;
        // A merged cell takes its left and right from the merge and its top and bottom from the
        // panel, so left then jumps past the whole merge.
        if (grid_->IsMergedCell(col, lastRow)) {
            const TRect merged = grid_->MergedCellRect(col, lastRow);
            cell = Rect(merged.left, top, merged.right - 1, bottom);
        } else {
            cell = Rect(left, top, left + grid_->ColWidths(col) - 1, bottom);
        }
        // Only scrolled columns take the colour from OnGetCellColor, given the real column index,
        // and from the cell's properties; fixed columns keep the footer colour.
        const bool scrolled = col >= grid_->FixedCols();
        if (scrolled) {
            // clNone stands for no colour set: the cell is filled only when the handler changed
            // it, and a properties colour other than clNone paints over the handler's.
            canvas->Brush()->SetColor(clNone);
            if (grid_->OnGetCellColor())
                grid_->OnGetCellColor()(grid_, lastRow, grid_->RealColIndex(col), fixedState, canvas->Brush(),
                                        canvas->Font());
            if (canvas->Brush()->Color() != clNone) canvas->FillRect(MirrorRect(rightToLeft, cell));
            if (grid_->HasCellProperties(col, lastRow)) {
                const TColor color = grid_->GetCellProperties(col, lastRow)->BrushColor();
                if (color != clNone) {
                    canvas->Brush()->SetColor(color);
                    canvas->FillRect(MirrorRect(rightToLeft, cell));
                }
            }
        }
        // Only the base cell of a merge draws content; covered cells draw none.
        if (grid_->IsBaseCell(col, lastRow)) {
            // For scrolled columns OnFooterPaint draws instead and gets the mirrored rect; fixed
            // columns, and every column when there is no handler, are drawn by the grid with the
            // grid's font in fixed state.
            if (scrolled && onFooterPaint_) {
                onFooterPaint_(this, col, canvas, MirrorRect(rightToLeft, cell));
            } else {
                canvas->Font()->Assign(grid_->Font());
                grid_->DrawGridCell(canvas, col, lastRow, cell, fixedState);
            }
        }
        // The next cell starts one pixel past this one's right edge, since that edge is inclusive
        // (left + width - 1).
        left = cell.right + 1;
    }
    grid_->SetExternalPaint(false);
    return footerRect.right;
}

int TFooterPanel::PaintColumnPreview() {
    TCanvas* canvas = Canvas();
    const TRect footerRect = FooterRect();
    // One column of the current row, the footer's Column, is shown across the whole footer inside
    // the raised frame.
    DrawPreviewFrame(footerRect);
    grid_->SetExternalPaint(true);
    // Selection text is black only while the guard lives, that is until this method returns.
    const BlackSelectionText black(grid_);
    TFloatingFooter* footer = grid_->FloatingFooter();
    // A handler gets the column and the mirrored rect and draws everything itself; otherwise the
    // grid draws the cell with no draw-state flags.
    if (onFooterPaint_)
        onFooterPaint_(this, footer->Column(), canvas, MirrorRect(grid_->UseRightToLeftAlignment(), footerRect));
    else
        grid_->DrawGridCell(canvas, footer->Column(), grid_->Row(), footerRect, TGridDrawState());
    FillRest(footerRect.right - footerRect.left);
    grid_->SetExternalPaint(false);
    return footerRect.right;
}

int TFooterPanel::PaintCustomPreview() {
    TCanvas* canvas = Canvas();
    TRect footerRect = FooterRect();
    DrawPreviewFrame(footerRect);
    const BlackSelectionText black(grid_);
    const AnsiString& templateText = grid_->FloatingFooter()->CustomTemplate();
    // At design time the template is drawn as plain text with its tags unexpanded.
    if (ComponentState().Contains(csDesigning)) {
        AnsiString text = templateText;
        DrawText(canvas->Handle(), text.data(), int(text.size()), &footerRect, 0);
    } else {
        // The grid's images and pictures serve the template as its cells.
        THTMLDrawParams params = grid_->HTMLDrawParams();
        params.Canvas = canvas;
        // The <#n> tags become the current row's texts before the HTML is drawn.
        params.HTMLText = ExpandTemplate(templateText);
        // Two pixels down, so the text clears the frame's top line.
        params.Rect = Rect(footerRect.left, footerRect.top + 2, footerRect.right, footerRect.bottom);
        params.WindowHandle = HandleAllocated() ? Handle() : 0;
        params.URLColor = grid_->URLColor();
        params.ShadowColor = TColor(0x808080);
        THTMLDrawResult result;
        // A clear brush keeps the HTML from painting boxes over the frame's fill; solid comes back
        // before FillRest.
        canvas->Brush()->SetStyle(bsClear);
        DrawHTMLText(params, result);
        canvas->Brush()->SetStyle(bsSolid);
    }
    FillRest(footerRect.right - footerRect.left);
    return footerRect.right;
}

// Widths are added from column 0 whatever the scroll position, and the first column whose right
// edge passes x is returned. Example, widths 64: x 100 gives column 1 (64 <= 100 < 128); an x past
// all columns gives -1.
int TFooterPanel::ColumnAt(int x) const {
    int right = 0;
    for (int col = 0; col < grid_->ColCount(); ++col) {
        right += grid_->ColWidths(col);
        if (x < right) return col;
    }
    return -1;
}

bool TFooterPanel::FooterHint(THintInfo& info) {
    // The hint text comes from the grid's OnGridHint for the last row, the row this panel paints,
    // at the hovered column.
    const int col = ColumnAt(info.CursorPos.x);
    const bool showHint = grid_->FloatingFooter()->ShowHint();
    if (col >= 0 && grid_->OnGridHint()) grid_->OnGridHint()(grid_, grid_->RowCount() - 1, col, info.HintStr);
    // The column is kept only while hints are on; -1 tells MouseMove that no hint is up.
    hoveredColumn_ = showHint ? col : -1;
    return showHint;
}

void TFooterPanel::WndProc(TMessage& message) {
    if (message.Msg == CM_HINTSHOW) {
        // For CM_HINTSHOW a result of 0 lets the hint show and 1 cancels it; the message does not
        // reach the base panel.
        message.Result = FooterHint(*reinterpret_cast<THintInfo*>(message.LParam)) ? 0 : 1;
        return;
    }
    // Leaving the panel forgets the column, so a later move into it does not cancel a hint that is
    // no longer up.
    if (message.Msg == CM_MOUSELEAVE) hoveredColumn_ = -1;
    TCustomPanel::WndProc(message);
}

void TFooterPanel::MouseMove(TShiftState shift, int x, int y) {
    TCustomPanel::MouseMove(shift, x, y);
    const int col = ColumnAt(x);
    // Moving onto another column while a hint is up cancels it, so the platform asks again and
    // FooterHint fills in the new column's text.
    if (grid_->FloatingFooter()->ShowHint() && col != hoveredColumn_ && hoveredColumn_ != -1) {
        Application->CancelHint();
        hoveredColumn_ = col;
    }
}

AnsiString TFooterPanel::ExpandTemplate(const AnsiString& templateText) const {
    AnsiString result, rest = templateText;
    // Each pass copies the text before <# as it is, reads up to the next >, and removes the tag
    // from rest. Example: "Total <#3> items", with the current row's column 3 showing "42", gives
    // "Total 42 items".
    for (std::size_t open = rest.find("<#"); open != AnsiString::npos; open = rest.find("<#")) {
        const std::size_t close = rest.find('>', open);
        // A <# with no closing > ends the scan; it and all after it stay as written.
        if (close == AnsiString::npos) break;
        result += rest.substr(0, open);
        const AnsiString field = rest.substr(open + 2, close - open - 2);
        rest.erase(0, close + 1);
        int col = 0;
        // A field that is not a number, such as <#x>, is dropped and adds no text; a number is
        // used directly as the grid's column index.
        if (TryStrToInt(field, col)) result += grid_->GetDisplayText(col, grid_->Row());
    }
    return result + rest;
}

// ---- Options ----------------------------------------------------------------------------------

TFloatingFooter::TFloatingFooter(TBavStringGrid* grid) : grid_(grid) {}

void TFloatingFooter::Published(TPublished<TFloatingFooter>& p) {
    // BorderColor defaults to clNone, which Paint takes as no top line.
    p.Property("BorderColor", &TFloatingFooter::BorderColor, &TFloatingFooter::SetBorderColor)
        .TypeName("TColor")
        .Default(clNone);
    p.Property("CalculateHiddenRows", &TFloatingFooter::CalculateHiddenRows,
               &TFloatingFooter::SetCalculateHiddenRows)
        .Default(false);
    p.Property("Color", &TFloatingFooter::Color, &TFloatingFooter::SetColor).TypeName("TColor").Default(clBtnFace);
    p.Property("Column", &TFloatingFooter::Column, &TFloatingFooter::SetColumn).Default(0);
    p.Property("CustomTemplate", &TFloatingFooter::CustomTemplate, &TFloatingFooter::SetCustomTemplate);
    p.Property("FooterStyle", &TFloatingFooter::FooterStyle, &TFloatingFooter::SetFooterStyle)
        .Default(fsFixedLastRow);
    p.Property("ShowHint", &TFloatingFooter::ShowHint, &TFloatingFooter::SetShowHint).Default(false);
    p.Property("Visible", &TFloatingFooter::Visible, &TFloatingFooter::SetVisible).Default(false);
    p.Property("OnCalcFooter", &TFloatingFooter::OnCalcFooter, &TFloatingFooter::SetOnCalcFooter);
}

// The footer is one default grid row high; SetVisible makes the panel one pixel less than that.
int TFloatingFooter::FooterHeight() const { return grid_->DefaultRowHeight(); }

void TFloatingFooter::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TFloatingFooter*>(source);
    // Anything but a TFloatingFooter is ignored.
    if (!other) return;
    // These fields are copied straight, with no repaint; Visible and ShowHint go through their
    // setters, so the panel, the grid's last row and the hint follow them.
    calculateHiddenRows_ = other->calculateHiddenRows_;
    color_ = other->color_;
    column_ = other->column_;
    customTemplate_ = other->customTemplate_;
    footerStyle_ = other->footerStyle_;
    SetVisible(other->visible_);
    SetShowHint(other->showHint_);
}

void TFloatingFooter::Invalidate() {
    // The grid may not have its panel yet, and then there is nothing to repaint.
    if (TFooterPanel* panel = grid_->FooterPanel()) panel->Invalidate();
}

void TFloatingFooter::SetColor(TColor v) {
    color_ = v;
    Invalidate();
}

void TFloatingFooter::SetColumn(int v) {
    column_ = v;
    Invalidate();
}

void TFloatingFooter::SetCustomTemplate(const AnsiString& v) {
    customTemplate_ = v;
    Invalidate();
}

void TFloatingFooter::SetBorderColor(TColor v) {
    // An unchanged colour skips the repaint.
    if (borderColor_ == v) return;
    borderColor_ = v;
    Invalidate();
}

void TFloatingFooter::SetShowHint(bool v) {
    showHint_ = v;
    // The panel's own ShowHint follows the footer's, so the platform hint on the panel turns on
    // and off with it.
    if (TFooterPanel* panel = grid_->FooterPanel()) panel->SetShowHint(v);
}

void TFloatingFooter::UpdateGrid() {
    // In fsFixedLastRow the panel paints the last row, so the grid hides it and it does not show
    // twice; in any other style, or with the footer hidden, the grid shows it again.
    grid_->SetHideLastRow(visible_ && footerStyle_ == fsFixedLastRow);
    grid_->Invalidate();
}

void TFloatingFooter::SetFooterStyle(TFooterStyle v) {
    footerStyle_ = v;
    // A new style changes both what the grid hides and what the panel paints, so both repaint.
    UpdateGrid();
    Invalidate();
}

void TFloatingFooter::SetVisible(bool v) {
    visible_ = v;
    if (TFooterPanel* panel = grid_->FooterPanel()) {
        // A hidden panel gets height 0, so the grid takes the room back; a shown one is one pixel
        // less than FooterHeight.
        panel->SetHeight(v ? FooterHeight() - 1 : 0);
        panel->SetVisible(v);
    }
    // FixedFooters is 1 only for a visible footer in fsFixedLastRow, and 0 otherwise.
    grid_->SetFixedFooters(v && footerStyle_ == fsFixedLastRow ? 1 : 0);
    UpdateGrid();
}

// ---- The grid's published footer painting ----------------------------------------------------

const TFooterPaintEvent& TBavStringGrid::OnFooterPaint() const { return footerPanel_->OnFooterPaint(); }

// The event is stored on the panel; the grid publishes it and forwards both ways, so footerPanel_
// must exist, which the grid's constructor ensures.
void TBavStringGrid::SetOnFooterPaint(TFooterPaintEvent v) { footerPanel_->SetOnFooterPaint(std::move(v)); }
