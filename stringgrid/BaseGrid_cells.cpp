// The base grid's cells: properties in the Objects slot, merged areas, the
// display text and its hooks, clearing, and the change recorder.
#include "stringgrid/BaseGrid.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "stringgrid/BavUtil.h"

// ---- TCellProperties ---------------------------------------------------------------------

TCellProperties::TCellProperties(TBaseGrid* grid, int col, int row)
    : grid_(grid), ownerCol_(col), ownerRow_(row), wordWrap_(grid ? grid->WordWrap() : true) {}

// A properties object for which SpansOthers() holds is counted in the grid's merged-area count.
// Deleting it, for instance through ReplaceCellObject, takes that count back, so the count follows
// the live objects.
TCellProperties::~TCellProperties() {
    if (grid_ && SpansOthers()) grid_->CountMergedAreas(-1);
}

// Only a change of state is counted. Going from not spanning to spanning adds one, and the reverse
// takes one away. A change that keeps the state, such as widening an area that already spans,
// leaves the count as it is. Properties without a grid count nothing.
void TCellProperties::CountArea(bool spannedBefore) {
    const bool spans = SpansOthers();
    if (grid_ && spans != spannedBefore) grid_->CountMergedAreas(spans ? 1 : -1);
}

// Each merge setter reads the span state before the write so that CountArea sees the transition.
// Unlike the look setters, the merge setters do not repaint; MergeCells and SplitCells repaint for
// them.
void TCellProperties::SetCellSpanX(int v) {
    const bool spanned = SpansOthers();
    cellSpanX_ = v;
    CountArea(spanned);
}

void TCellProperties::SetCellSpanY(int v) {
    const bool spanned = SpansOthers();
    cellSpanY_ = v;
    CountArea(spanned);
}

void TCellProperties::SetIsBaseCell(bool v) {
    const bool spanned = SpansOthers();
    isBaseCell_ = v;
    CountArea(spanned);
}

// Properties made without a grid repaint nothing. The temporary look object in GetCellProperties
// relies on this, so that its setters cause no drawing.
void TCellProperties::Repaint() {
    if (grid_) grid_->RepaintCell(ownerCol_, ownerRow_);
}

void TCellProperties::SetBrushColor(TColor v) {
    brushColor_ = v;
    Repaint();
}

void TCellProperties::SetBrushColorTo(TColor v) {
    brushColorTo_ = v;
    Repaint();
}

void TCellProperties::SetVAlignment(TVAlignment v) {
    vAlignment_ = v;
    Repaint();
}

void TCellProperties::SetWordWrap(bool v) {
    wordWrap_ = v;
    Repaint();
}

// A covered cell stores its offset from its base in the span fields. For example, cell (4,2) with
// spans (2,1) gives base (2,1). A span of -1 marks a split cell, which is its own base, and so is
// a base cell.
TGridCoord TCellProperties::GetBaseCell(int col, int row) const {
    if (!isBaseCell_ && cellSpanX_ != -1 && cellSpanY_ != -1) return {col - cellSpanX_, row - cellSpanY_};
    return {col, row};
}

// What a cell-object copy carries of a cell's properties.
void TCellProperties::Published(TPublished<TCellProperties>& p) {
    using C = TCellProperties;
    // GradientDirection, GraphicObject and Control are not listed, so a copy made through this
    // list leaves them out. Assign does copy control_.
    p.Property("BrushStyle", &C::BrushStyle, &C::SetBrushStyle).Default(bsSolid);
    p.Property("BrushColor", &C::BrushColor, &C::SetBrushColor).TypeName("TColor");
    p.Property("BrushColorTo", &C::BrushColorTo, &C::SetBrushColorTo).TypeName("TColor");
    p.Property("FontSize", &C::FontSize, &C::SetFontSize).Default(0);
    p.Property("FontColor", &C::FontColor, &C::SetFontColor).TypeName("TColor");
    p.Property("FontStyle", &C::FontStyle, &C::SetFontStyle);
    p.Property("FontName", &C::FontName, &C::SetFontName);
    p.Property("CellSpanX", &C::CellSpanX, &C::SetCellSpanX);
    p.Property("CellSpanY", &C::CellSpanY, &C::SetCellSpanY);
    p.Property("IsBaseCell", &C::IsBaseCell, &C::SetIsBaseCell);
    p.Property("BorderWidth", &C::BorderWidth, &C::SetBorderWidth).Default(0);
    p.Property("BorderColor", &C::BorderColor, &C::SetBorderColor).TypeName("TColor");
    p.Property("Alignment", &C::Alignment, &C::SetAlignment);
    p.Property("VAlignment", &C::VAlignment, &C::SetVAlignment);
    p.Property("WordWrap", &C::WordWrap, &C::SetWordWrap);
    p.Property("ReadOnly", &C::ReadOnly, &C::SetReadOnly).Default(false);
    p.Property("Editor", &C::Editor, &C::SetEditor);
    p.Property("NodeLevel", &C::NodeLevel, &C::SetNodeLevel).Default(0);
}

// A source that is not TCellProperties goes to TPersistent::Assign.
void TCellProperties::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TCellProperties*>(source);
    if (!other) return TPersistent::Assign(source);
    // The span state is taken once before the three merge fields change and counted once after, so
    // the grid's count moves by at most one for the whole copy.
    const bool spanned = SpansOthers();
    isBaseCell_ = other->isBaseCell_;
    cellSpanX_ = other->cellSpanX_;
    cellSpanY_ = other->cellSpanY_;
    CountArea(spanned);
    ownerRow_ = other->ownerRow_;
    ownerCol_ = other->ownerCol_;
    alignment_ = other->alignment_;
    borderColor_ = other->borderColor_;
    borderWidth_ = other->borderWidth_;
    brushColor_ = other->brushColor_;
    brushStyle_ = other->brushStyle_;
    fontColor_ = other->fontColor_;
    fontStyle_ = other->fontStyle_;
    fontName_ = other->fontName_;
    fontSize_ = other->fontSize_;
    readOnly_ = other->readOnly_;
    editor_ = other->editor_;
    vAlignment_ = other->vAlignment_;
    // WordWrap is the only field copied through a setter. The copy therefore repaints once, at the
    // owner cell copied just above, not at this object's old cell.
    SetWordWrap(other->wordWrap_);
    nodeLevel_ = other->nodeLevel_;
    control_ = other->control_;
}

// ---- Properties in the Objects slot --------------------------------------------------------

TCellProperties* TBaseGrid::PropertiesOf(int col, int row) const {
    // Any object in a cell's Objects slot is taken to be a TCellProperties.
    return static_cast<TCellProperties*>(Objects(col, row));
}

// nullptr as well for a covered cell whose base is gone: it has no area.
TCellProperties* TBaseGrid::BasePropertiesOf(int col, int row) const {
    // For a cell that is not covered, this is the cell's own properties when they mark a base, and
    // nullptr when the cell has none.
    const TGridCoord base = GetBaseCell(col, row);
    TCellProperties* properties = PropertiesOf(base.X, base.Y);
    return properties && properties->IsBaseCell() ? properties : nullptr;
}

bool TBaseGrid::HasCellProperties(int col, int row) const { return PropertiesOf(col, row) != nullptr; }

// Properties are made on demand and kept in the Objects slot, so a second call returns the same
// object.
TCellProperties* TBaseGrid::GetCellProperties(int col, int row) {
    if (TCellProperties* properties = PropertiesOf(col, row)) return properties;
    auto* properties = new TCellProperties(this, col, row);
    SetObjects(col, row, properties);
    TFont font;
    TBrush brush;
    TColor colorTo = clNone;
    TAlignment alignment = taLeftJustify;
    TVAlignment vAlignment = vtaTop;
    // These starting values stand wherever an override of GetCellFormat leaves a field untouched.
    // The default GetCellFormat writes the same values.
    bool wordWrap = wordWrap_;
    TCellGradientDirection direction = GradientVertical;
    GetCellFormat(col, row, &font, &brush, colorTo, alignment, vAlignment, wordWrap, direction);
    // The look is put together apart, where no setter repaints the cell,
    // and taken over at once: the cell is repainted once, not per setter.
    // The gradient is not taken over: it is set after.
    TCellProperties look(nullptr, col, row);
    look.SetAlignment(alignment);
    look.SetVAlignment(vAlignment);
    look.SetWordWrap(wordWrap);
    look.SetFontName(font.Name());
    look.SetFontSize(font.Size());
    look.SetFontStyle(font.Style());
    look.SetFontColor(font.Color());
    look.SetBrushColor(brush.Color());
    properties->Assign(&look);
    // Assign does not copy brushColorTo_, so the new object keeps its own starting value.
    // SetBrushColorTo, which repaints, is called only when the format asks for another colour.
    if (properties->BrushColorTo() != colorTo) properties->SetBrushColorTo(colorTo);
    properties->SetGradientDirection(direction);
    return properties;
}

TCellGraphic* TBaseGrid::GetGraphicObject(int col, int row) const {
    TCellProperties* properties = PropertiesOf(col, row);
    return properties ? properties->GraphicObject() : nullptr;
}

// The cell's stored text is left alone: the cell may only be shown blank,
// and its properties are made without any text written.
void TBaseGrid::SetGraphicObject(int col, int row, TCellGraphic* graphic) {
    // The repaint waits for a parent, since without a window there is nothing to draw.
    GetCellProperties(col, row)->SetGraphicObject(graphic);
    if (Parent()) RepaintCell(col, row);
}

void TBaseGrid::ReplaceCellObject(int col, int row, TObject* object) {
    // The old object is deleted before the slot is overwritten. Deleting properties that span
    // other cells takes their area out of the merged count through the destructor.
    delete Objects(col, row);
    SetObjects(col, row, object);
}

// A blank cell holds nothing to free; writing it would give it storage.
void TBaseGrid::FreeCellObject(int col, int row) {
    if (Objects(col, row)) ReplaceCellObject(col, row, nullptr);
}

void TBaseGrid::FreeCellObjects(int fromCol, int fromRow, int toCol, int toRow) {
    // Both ranges are inclusive. When from is greater than to, nothing is freed.
    for (int row = fromRow; row <= toRow; ++row)
        for (int col = fromCol; col <= toCol; ++col) FreeCellObject(col, row);
}

// A row may hold cells past a lowered column count; past its stored
// columns no cell holds an object.
void TBaseGrid::FreeAllCellObjects() {
    for (int row = 0; row < RowCount(); ++row)
        for (int col = 0, stored = StoredColCount(row); col < stored; ++col) FreeCellObject(col, row);
}

// ---- Merged cells ---------------------------------------------------------------------------

// The areas the rectangle reaches into are split first, each cell keeping
// its text: a cell belongs to one area at most.
void TBaseGrid::MergeCells(int col, int row, int cols, int rows) {
    // A zero or negative size merges nothing and leaves existing areas alone.
    if (cols < 1 || rows < 1) return;
    // The rectangle is inclusive. For example, col 2, row 1, cols 3, rows 2 gives {2,1,4,2}.
    SplitCellsIn({col, row, col + cols - 1, row + rows - 1});
    for (int r = row; r < row + rows; ++r)
        for (int c = col; c < col + cols; ++c) {
            TCellProperties* properties = GetCellProperties(c, r);
            const bool base = c == col && r == row;
            properties->SetIsBaseCell(base);
            // The base holds the size minus one and each covered cell holds its offset from the
            // base. In the 3×2 example, the base (2,1) gets spans (2,1), and cell (4,2) gets
            // (2,1), which GetBaseCell turns back into (4-2,2-1) = (2,1).
            properties->SetCellSpanX(base ? cols - 1 : c - col);
            properties->SetCellSpanY(base ? rows - 1 : r - row);
        }
    // Each cell of the area would invalidate the whole area's rectangle,
    // whose far corner is found by summing the rows down to it.
    RepaintCell(col, row);
}

// Only the cells that are the area's own are freed of it: a cell without
// properties was never merged, and one that moved in from elsewhere (or
// lies past the grid) belongs to no part of this area. The base goes
// last: until then it tells its own cells from the others.
void TBaseGrid::SplitCells(int col, int row) {
    if (!HasCellProperties(col, row)) return;
    const TGridCoord base = GetBaseCell(col, row);
    // GetBaseCell returns a cell other than the given one only when that cell has properties, and
    // the given cell has them by the check above. So this call never creates properties.
    TCellProperties* baseProperties = GetCellProperties(base.X, base.Y);
    // The spans are clamped at zero, so a base already split (spans -1) visits only itself.
    const int spanX = std::max(0, baseProperties->CellSpanX()), spanY = std::max(0, baseProperties->CellSpanY());
    for (int r = base.Y + spanY; r >= base.Y; --r)
        for (int c = base.X + spanX; c >= base.X; --c) {
            // A cell is skipped when it has no properties, or when it is not the base and its own
            // base is elsewhere.
            if (!HasCellProperties(c, r) || ((c != base.X || r != base.Y) && GetBaseCell(c, r) != base)) continue;
            TCellProperties* properties = GetCellProperties(c, r);
            // A split cell is marked as its own base with spans -1. The properties object stays in
            // the slot, and the merged count drops through SetIsBaseCell and the span setters.
            properties->SetIsBaseCell(true);
            properties->SetCellSpanX(-1);
            properties->SetCellSpanY(-1);
            RepaintCell(c, r);
        }
}

// A covered cell whose base no longer spans it (its base was removed,
// cleared or moved away) is a cell of its own: the merge fields are only
// trusted while both ends agree.
TGridCoord TBaseGrid::GetBaseCell(int col, int row) const {
    // With no merged areas counted, no cell can be covered, so no properties are looked up.
    if (!HasMergedAreas()) return {col, row};
    TCellProperties* properties = PropertiesOf(col, row);
    if (!properties) return {col, row};
    const TGridCoord base = properties->GetBaseCell(col, row);
    // Offsets that point before the first row or column are not trusted.
    if (base == TGridCoord{col, row} || base.X < 0 || base.Y < 0) return {col, row};
    TCellProperties* baseProperties = PropertiesOf(base.X, base.Y);
    // Only the far edge is checked. For covered cell (4,2) with base (2,1) and base spans (2,1),
    // the check reads 2+2>=4 and 1+1>=2, so the cell is covered. Had the base's X span shrunk to
    // 1, 3>=4 fails and the cell stands alone.
    const bool spans = baseProperties && baseProperties->IsBaseCell() &&
                       base.X + baseProperties->CellSpanX() >= col && base.Y + baseProperties->CellSpanY() >= row;
    return spans ? base : TGridCoord{col, row};
}

bool TBaseGrid::FindBaseCell(int col, int row, int& baseCol, int& baseRow) const {
    const TGridCoord base = GetBaseCell(col, row);
    baseCol = base.X;
    baseRow = base.Y;
    // The result is true when the cell is its own base. baseCol and baseRow are filled either way.
    return base == TGridCoord{col, row};
}

bool TBaseGrid::IsBaseCell(int col, int row) const {
    TCellProperties* properties = PropertiesOf(col, row);
    // A cell without properties counts as its own base.
    return !properties || properties->IsBaseCell();
}

// A split cell (spans -1) or a 1×1 base counts as not merged.
bool TBaseGrid::IsMergedCell(int col, int row) const {
    if (IsCoveredCell(col, row)) return true;
    TCellProperties* properties = PropertiesOf(col, row);
    return properties && properties->IsBaseCell() && (properties->CellSpanX() > 0 || properties->CellSpanY() > 0);
}

bool TBaseGrid::IsCoveredCell(int col, int row) const { return GetBaseCell(col, row) != TGridCoord{col, row}; }

// The answer is read from the base's properties, so every cell of an area answers for the whole
// area.
bool TBaseGrid::IsMergedHorizontally(int col, int row) const {
    TCellProperties* base = BasePropertiesOf(col, row);
    return base && base->CellSpanX() > 0;
}

bool TBaseGrid::IsMergedVertically(int col, int row) const {
    TCellProperties* base = BasePropertiesOf(col, row);
    return base && base->CellSpanY() > 0;
}

TGridCoord TBaseGrid::GetCellSpan(int col, int row) const {
    TCellProperties* base = BasePropertiesOf(col, row);
    // Unmerged cells, split cells and cells whose base is gone all give {0,0}.
    if (!base || base->CellSpanX() == -1 || base->CellSpanY() == -1) return {0, 0};
    return {base->CellSpanX(), base->CellSpanY()};
}

std::vector<TGridRect> TBaseGrid::MergedAreasIn(const TGridRect& cells) const {
    std::vector<TGridRect> areas;
    if (!HasMergedAreas()) return areas;
    // An area is named by its base cell: each is listed once, in the order
    // first met, without searching the list for every covered cell.
    std::unordered_set<std::uint64_t> bases;
    for (int row = cells.Top; row <= cells.Bottom; ++row)
        for (int col = cells.Left; col <= cells.Right; ++col) {
            if (!IsMergedCell(col, row)) continue;
            const TGridCoord base = GetBaseCell(col, row);
            // The base is packed into one key, X in the high 32 bits and Y in the low 32. The cast
            // to uint32 first keeps a negative coordinate from spreading its sign bits over the
            // other half.
            if (!bases.insert(std::uint64_t(std::uint32_t(base.X)) << 32 | std::uint32_t(base.Y)).second) continue;
            const TCellProperties* properties = PropertiesOf(base.X, base.Y);
            // The area listed is the whole area, which may reach beyond the rectangle asked about.
            areas.push_back({base.X, base.Y, base.X + std::max(0, properties->CellSpanX()),
                             base.Y + std::max(0, properties->CellSpanY())});
        }
    return areas;
}

void TBaseGrid::SplitCellsIn(const TGridRect& cells) {
    // The areas are collected before any split. Splitting while scanning would change what
    // GetBaseCell reports for cells still to be scanned.
    for (const TGridRect& area : MergedAreasIn(cells)) SplitCells(area.Left, area.Top);
}

// Columns where either row is not merged vertically are ignored. The rows share merged cells only
// when at least one column has both rows in a vertical area and every such column has them in the
// same area. A single column with different bases makes the answer false.
bool TBaseGrid::RowsShareMergedCells(int rowA, int rowB) const {
    bool shared = false;
    for (int col = 0; col < ColCount(); ++col) {
        if (!IsMergedVertically(col, rowA) || !IsMergedVertically(col, rowB)) continue;
        if (GetBaseCell(col, rowA).Y != GetBaseCell(col, rowB).Y) return false;
        shared = true;
    }
    return shared;
}

// ---- Text --------------------------------------------------------------------------------

AnsiString TBaseGrid::GetShownRawText(int col, int row) const {
    // A covered cell shows its base's stored text, without the display hooks.
    const TGridCoord base = GetBaseCell(col, row);
    return Cells(base.X, base.Y);
}

AnsiString TBaseGrid::GetDisplayText(int col, int row) {
    const TGridCoord base = GetBaseCell(col, row);
    AnsiString text = Cells(base.X, base.Y);
    // Rows at or past dataRowCount_ are shown as stored, with no hooks asked.
    if (base.Y >= dataRowCount_) return text;
    DoGetDisplText(base.X, base.Y, text);
    // The text goes through wide form only when a wide hook is set. The ANSI hook runs first, and
    // the wide hook sees its result.
    if (onGetDisplWideText_) {
        WideString wide = CellTextToWide(text);
        DoGetDisplWideText(base.X, base.Y, wide);
        text = WideToCellText(wide);
    }
    return text;
}

void TBaseGrid::SetCellText(int col, int row, const AnsiString& text) {
    // A cell without properties cannot be covered, so its text goes to the cell itself. A cell
    // with properties writes through to its base, which is repainted when there is a window.
    if (HasCellProperties(col, row)) {
        const TGridCoord base = GetBaseCell(col, row);
        SetCells(base.X, base.Y, text);
        if (Parent()) RepaintCell(base.X, base.Y);
    } else {
        SetCells(col, row, text);
    }
    // The check uses the row passed in, not the base's row.
    if (hideLastRow_ && row == RowCount() - 1) LastRowChanged();
}

void TBaseGrid::ClearCell(int col, int row) {
    // The text is cleared while the properties are still in the slot, so clearing a covered cell
    // clears its base's text. The slot is then set to nullptr.
    SetCellText(col, row, "");
    SetObjects(col, row, nullptr);
}

void TBaseGrid::ClearRow(int row) {
    for (int col = 0; col < ColCount(); ++col) {
        // Here the slot is emptied first, so each text write lands on the cell itself and not on a
        // base.
        SetObjects(col, row, nullptr);
        SetCellText(col, row, "");
    }
}

void TBaseGrid::ClearCol(int col) {
    for (int row = 0; row < RowCount(); ++row) {
        SetObjects(col, row, nullptr);
        SetCellText(col, row, "");
    }
}

// ---- Hooks -------------------------------------------------------------------------------

bool TBaseGrid::IsFixedCell(int, int) { return false; }
// These defaults describe a grid without nodes: no indent, no nodes, display columns equal to real
// columns, no fixed cells and no colour change.
int TBaseGrid::GetNodeIndent(int) { return 0; }
bool TBaseGrid::HasNodes() { return false; }
void TBaseGrid::LastRowChanged() {}
int TBaseGrid::DisplayColOf(int realCol) { return realCol; }
void TBaseGrid::GetCellColor(int, int, TGridDrawState, TBrush*, TFont*, TColor&, TCellGradientDirection&, bool, bool,
                             bool) {}

void TBaseGrid::DoGetDisplText(int col, int row, AnsiString& value) {
    // The event fires only when assigned, and it may rewrite value in place.
    if (onGetDisplText_) onGetDisplText_(this, col, row, value);
}

void TBaseGrid::DoGetDisplWideText(int col, int row, WideString& value) {
    if (onGetDisplWideText_) onGetDisplWideText_(this, col, row, value);
}

void TBaseGrid::GetCellFormat(int, int, TFont* font, TBrush* brush, TColor& colorTo, TAlignment& alignment,
                              TVAlignment& vAlignment, bool& wordWrap, TCellGradientDirection& direction) {
    // The default format is the grid's own font and colour with no gradient end colour, the same
    // values GetCellProperties starts from.
    font->Assign(Font());
    brush->SetColor(Color());
    colorTo = clNone;
    alignment = taLeftJustify;
    vAlignment = vtaTop;
    wordWrap = wordWrap_;
    direction = GradientVertical;
}

// ---- TBavGridUndoRedo --------------------------------------------------------------------

TBavGridUndoRedo::TBavGridUndoRedo(TComponent* owner)
    : TComponent(owner), changes_(std::make_unique<TUndoRedoCollection>()) {}

TBavGridUndoRedo::~TBavGridUndoRedo() {
    // Unhooks this recorder from the grid, so the grid keeps no pointer to a freed recorder.
    if (grid_) grid_->SetUndoRedo(nullptr);
}

void TBavGridUndoRedo::Published(TPublished<TBavGridUndoRedo>& p) {
    p.Property("MaxLevel", &TBavGridUndoRedo::MaxLevel, &TBavGridUndoRedo::SetMaxLevel).Default(0);
}

void TUndoRedoItem::Published(TPublished<TUndoRedoItem>& p) {
    p.Property("Row", &TUndoRedoItem::Row, &TUndoRedoItem::SetRow).Default(0);
    p.Property("Col", &TUndoRedoItem::Col, &TUndoRedoItem::SetCol).Default(0);
    p.Property("Value", &TUndoRedoItem::Value, &TUndoRedoItem::SetValue);
    p.Property("OrigValue", &TUndoRedoItem::OrigValue, &TUndoRedoItem::SetOrigValue);
}

void TBavGridUndoRedo::SetGrid(TBaseGrid* grid) {
    // Setting the same grid again does nothing. Otherwise the free notification moves to the new
    // grid, so that grid's destruction clears grid_ through Notification.
    if (grid_ == grid) return;
    if (grid_) grid_->RemoveFreeNotification(this);
    grid_ = grid;
    if (grid_) grid_->FreeNotification(this);
}

void TBavGridUndoRedo::AddChange(int col, int row, const AnsiString& origValue, const AnsiString& value) {
    // A maxLevel_ of 0 or less keeps every change. Otherwise the oldest is dropped once the list
    // is full: with maxLevel_ 3 and three items, the first goes and the list ends at three again.
    if (maxLevel_ > 0 && changes_->Count() >= maxLevel_) changes_->Delete(0);
    auto* item = static_cast<TUndoRedoItem*>(changes_->Add());
    item->SetCol(col);
    item->SetRow(row);
    item->SetValue(value);
    item->SetOrigValue(origValue);
    // level_ points just past the newest change, which is the list's length.
    level_ = changes_->Count();
}

void TBavGridUndoRedo::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Keeps grid_ from pointing at a grid being freed.
    if (operation == opRemove && component == grid_) grid_ = nullptr;
}
