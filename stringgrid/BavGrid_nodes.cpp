// Nodes: rows folded under a node row whose ctNode graphic in column 0
// holds the span (CellIndex), the contracted flag (CellBoolean) and the
// level key (CellTag); expanding and contracting hide and restore the
// rows they cover. Summary rows carry a ctSummary graphic.
#include <algorithm>

#include "platform/win/winuser.h"
#include "stringgrid/BavGrid.h"

namespace {

// Tells `visit(node, header)` of each node with rows whose header lies
// above real row `from`, shown or hidden, walking up until the top-level
// node around real row `until` (at most `from`) was told: nodes nest, so
// none above it reaches that far.
template <typename Visit>
void WalkNodesUp(TBavStringGrid& grid, TRealRow fixedRows, TRealRow from, TRealRow until, const Visit& visit) {
    for (TRealRow header = from - 1; header >= fixedRows; header = header - 1) {
        const TCellProperties* properties = nullptr;
        if (TStrings* items = grid.GetHiddenRowStrings(header.value))
            properties = items->Count() > 0 ? dynamic_cast<TCellProperties*>(items->Objects(0)) : nullptr;
        else if (const TDisplayRow d = grid.DisplayRowOf(header); grid.HasCellProperties(0, d.value))
            properties = grid.GetCellProperties(0, d.value);
        TCellGraphic* node = properties ? properties->GraphicObject() : nullptr;
        if (!node || node->CellType() != ctNode || node->CellIndex() <= 0) continue;
        visit(node, header);
        if (header < until && until < header + node->CellIndex() && properties->NodeLevel() <= 1) break;
    }
}

}  // namespace

// ---- Queries (display rows) ------------------------------------------------------------------

TCellGraphic* TBavStringGrid::NodeGraphic(TDisplayRow row) const {
    if (row.value < 0 || row.value >= RowCount()) return nullptr;
    TCellGraphic* graphic = GetGraphicObject(0, row.value);
    return graphic && graphic->CellType() == ctNode ? graphic : nullptr;
}

bool TBavStringGrid::HasNodes() { return nodeCount_ > 0; }

int TBavStringGrid::GetNodeIndent(int row) {
    if (!HasNodes() || row < 0 || !HasCellProperties(0, row)) return 0;
    return GetCellProperties(0, row)->NodeLevel() * cellNode_->NodeIndent();
}

bool TBavStringGrid::IsNodeRow(int row) const { return NodeGraphic(TDisplayRow(row)) != nullptr; }

bool TBavStringGrid::IsSummaryRow(int row) const {
    if (row < 0 || row >= RowCount()) return false;
    TCellGraphic* graphic = GetGraphicObject(0, row);
    return graphic && graphic->CellType() == ctSummary;
}

bool TBavStringGrid::IsGroupFrameRow(int row) const { return IsNodeRow(row) || IsSummaryRow(row); }

bool TBavStringGrid::GetNodeState(int row) const {
    TCellGraphic* node = NodeGraphic(TDisplayRow(row));
    return node && node->CellBoolean();
}

int TBavStringGrid::GetNodeLevel(int row) {
    return IsNodeRow(row) ? GetCellProperties(0, row)->NodeLevel() : -1;
}

int TBavStringGrid::GetNodeSpan(int row) const {
    TCellGraphic* node = NodeGraphic(TDisplayRow(row));
    return node ? node->CellIndex() : -1;
}

void TBavStringGrid::AdjustNodeSpan(int row, int delta) {
    if (TCellGraphic* node = NodeGraphic(TDisplayRow(row))) node->SetCellIndex(node->CellIndex() + delta);
}

int TBavStringGrid::RowLevel(TDisplayRow row) {
    return HasCellProperties(0, row.value) ? GetCellProperties(0, row.value)->NodeLevel() : 0;
}

int TBavStringGrid::GetParentNodeRow(int row) {
    if (!HasNodes()) return -1;
    const bool node = IsNodeRow(row);
    const int level = node ? RowLevel(TDisplayRow(row)) : 65535;
    for (int i = row; i >= TBaseGrid::FixedRows(); --i)
        if (IsNodeRow(i) && RowLevel(TDisplayRow(i)) < level && GetNodeSpan(i) > 0 && TDisplayRow(row) < NodeEnd(TDisplayRow(i))) return i;
    return node ? row : -1;
}

int TBavStringGrid::GetNodeLineKind(int row) {
    if (IsNodeRow(row)) return 0;
    if (row < RowCount() - fixedFooters_ - 1 && HasCellProperties(0, row + 1) &&
        GetCellProperties(0, row + 1)->NodeLevel() >= RowLevel(TDisplayRow(row)))
        return 2;
    return 1;
}

bool TBavStringGrid::IsNodeGlyphHit(int row, int x) {
    const int level = RowLevel(TDisplayRow(row)), indent = cellNode_->NodeIndent();
    if (BiDiMode() != bdRightToLeft) return (level - 1) * indent < x && x < level * indent;
    const int scroll = AllRowsInView() ? 0 : GetSystemMetrics(SM_CXVSCROLL);
    return Width() - level * indent - 2 <= x + scroll && x + scroll < Width() - (level - 1) * indent;
}

int TBavStringGrid::EnclosingNodeRow(int nodeRow) {
    const int parent = GetParentNodeRow(nodeRow);
    return parent == nodeRow ? -1 : parent;
}

// The display row after node row `row` where its children end.
// The span counts real rows: rows hidden inside it (a contracted child's,
// the filter's) are not display rows.
TDisplayRow TBavStringGrid::NodeEnd(TDisplayRow row) {
    const int span = GetNodeSpan(row.value);
    if (span > 0) return std::min(TDisplayRow(RowCount()), DisplayRowOf(RealRowOf(row) + span));
    TDisplayRow end = row + 1;
    while (end.value < RowCount() && !IsNodeRow(end.value)) end = end + 1;
    return end;
}

// ---- Making and removing nodes ---------------------------------------------------------------

void TBavStringGrid::AddNode(int realRow, int span) {
    const int row = DisplayRowOf(TRealRow(realRow)).value;
    RemoveCellGraphic(0, row);
    TCellGraphic* node = CreateCellGraphic(0, row);
    node->SetCellType(ctNode);
    node->SetCellAngle(row);
    node->SetCellBoolean(false);
    node->SetCellIndex(span);
    node->SetCellHAlign(haBeforeText);
    node->SetCellVAlign(vaCenter);
    node->SetCellTag(-1);
    for (int r = row, end = span > 0 ? NodeEnd(TDisplayRow(row)).value : row; r < end; ++r) {
        TCellProperties* properties = GetCellProperties(0, r);
        properties->SetNodeLevel(properties->NodeLevel() + 1);
    }
    if (nodeCount_ == 0) RepaintCol(0);
    ++nodeCount_;
    if (Col() == 0 && ColCount() > 1) SetCol(1);
}

// Only a folded node is opened: opening one that is open would, with
// ExpandOne, fold every other node and take their rows out of view.
bool TBavStringGrid::RemoveNode(int realRow) {
    // Opening may fold other nodes, above it too: its row is looked up after.
    if (GetNodeState(DisplayRowOf(TRealRow(realRow)).value)) ExpandNode(realRow);
    const int row = DisplayRowOf(TRealRow(realRow)).value;
    const int span = GetNodeSpan(row);
    if (span < 0) return false;
    for (int r = row, end = span > 0 ? NodeEnd(TDisplayRow(row)).value : row; r < end; ++r) {
        TCellProperties* properties = GetCellProperties(0, r);
        properties->SetNodeLevel(std::max(0, properties->NodeLevel() - 1));
    }
    RemoveCellGraphicOfType(0, row, ctNode);
    if (nodeCount_ > 0) --nodeCount_;
    return true;
}

void TBavStringGrid::RemoveAllNodes() {
    for (int row = 0; row < RowCount();) {
        if (!IsNodeRow(row)) {
            ++row;
            continue;
        }
        ExpandNode(RealRowOf(TDisplayRow(row)).value);
        const int span = GetNodeSpan(row);
        for (int r = row; r < std::min(row + span, RowCount()); ++r) GetCellProperties(0, r)->SetNodeLevel(0);
        RemoveCellGraphicOfType(0, row, ctNode);
        if (nodeCount_ > 0) --nodeCount_;
        row += span > 0 ? span : 1;
    }
}

void TBavStringGrid::MarkSummaryRow(int realRow) {
    const int row = DisplayRowOf(TRealRow(realRow)).value;
    RemoveCellGraphic(0, row);
    CreateCellGraphic(0, row)->SetCellType(ctSummary);
}

// ---- Expanding and contracting ---------------------------------------------------------------

void TBavStringGrid::ExpandNode(int realRow) {
    if (cellNode_->ExpandOne()) {
        const int last = RowCount() - 1;
        for (int row = last; row >= TBaseGrid::FixedRows(); --row) {
            if (!IsNodeRow(row) || GetNodeState(row)) continue;
            if (const TRealRow other = RealRowOf(TDisplayRow(row)); other != TRealRow(realRow)) ContractNode(other.value);
        }
    }
    const int row = DisplayRowOf(TRealRow(realRow)).value;
    TCellGraphic* node = NodeGraphic(TDisplayRow(row));
    if (!node || !node->CellBoolean()) return;
    node->SetCellBoolean(false);
    const int next = GetNodeSpan(row) > 0 ? row + 1 : NodeEnd(TDisplayRow(row)).value;
    const int oldRow = Row(), oldTop = TopRow();
    const bool rowSelect = Options().Contains(goRowSelect);
    if (rowSelect) SetOptions(Options() - TGridOptions{goRowSelect});
    {
        TGridUpdateLock lock(this);
        UnHideRows((RealRowOf(TDisplayRow(row)) + 1).value, (RealRowOf(TDisplayRow(next)) - 1).value);
        if (rowSelect) {
            SetOptions(Options() + TGridOptions{goRowSelect});
            SetRowEx(oldRow);
            SetTopRow(oldTop);
        }
    }
    RecalcFooter(-1);
}

void TBavStringGrid::ContractNode(int realRow) {
    HideEditor();
    const int row = DisplayRowOf(TRealRow(realRow)).value;
    TCellGraphic* node = NodeGraphic(TDisplayRow(row));
    if (!node || node->CellBoolean()) return;
    node->SetCellBoolean(true);
    int end = NodeEnd(TDisplayRow(row)).value;
    const int first = row + 1;
    int i = first;
    while (i < end) {
        TCellGraphic* child = NodeGraphic(TDisplayRow(i));
        if (!child || !child->CellBoolean()) {
            ++i;
            continue;
        }
        // A contracted child reappears expanded with its parent.
        child->SetCellBoolean(false);
        const TRealRow below = RealRowOf(TDisplayRow(i + 1));
        for (int c = 0; c < cellControls_->Count(); ++c) {
            TControlItem* item = cellControls_->GetItem(c);
            if (item->Col() == 1 && item->RealRow() == below) item->Control()->SetVisible(false);
        }
        HideRows((RealRowOf(TDisplayRow(row)) + 1).value, RealRowOf(TDisplayRow(i)).value);
        end -= i - first + 1;
        i = first;
    }
    // The fold takes the node's whole span, the filter's rows at either end
    // of it too: they stay folded when the filter is switched off.
    const int span = node->CellIndex();
    if (i > first) {
        const TRealRow header = RealRowOf(TDisplayRow(row));
        HideRows((header + 1).value, (span > 0 ? header + (span - 1) : RealRowOf(TDisplayRow(i)) - 1).value);
    }
    RecalcFooter(-1);
}

std::vector<int> TBavStringGrid::UnHideAllExpanded() {
    const std::vector<int> filtered = UnHideAllListing(true);
    for (int row = TBaseGrid::FixedRows(); row < RowCount(); ++row)
        if (TCellGraphic* node = NodeGraphic(TDisplayRow(row))) node->SetCellBoolean(false);
    return filtered;
}

void TBavStringGrid::ExpandAll() {
    HideRowList({}, UnHideAllExpanded());
    RecalcFooter(-1);
}

void TBavStringGrid::ContractAll() {
    {
        TGridUpdateLock lock(this);
        const std::vector<int> filtered = UnHideAllExpanded();
        std::vector<int> rows;
        for (int row = TBaseGrid::FixedRows(); row < RowCount();) {
            TCellGraphic* node = NodeGraphic(TDisplayRow(row));
            if (!node) {
                ++row;
                continue;
            }
            node->SetCellBoolean(true);
            const int span = node->CellIndex();
            const int end = span > 0 ? std::min(row + span, RowCount()) : NodeEnd(TDisplayRow(row)).value;
            for (int r = row + 1; r < end; ++r) rows.push_back(r);
            row = span > 0 ? end : row + 1;
        }
        HideRowList(rows, filtered);
    }
    UpdateCellControls();
    RecalcFooter(-1);
}

// ---- Rows inside nodes -----------------------------------------------------------------------

// The headers are walked by real row: a header hidden by hand keeps its
// rows in view. A row at a header or just after a group's last row,
// behind any rows hidden there, lies outside.
std::vector<TCellGraphic*> TBavStringGrid::NodesAround(int row) {
    const TRealRow real = RealRowOf(TDisplayRow(row));
    std::vector<TCellGraphic*> nodes;
    WalkNodesUp(*this, TRealRow(TBaseGrid::FixedRows()), real, real, [&](TCellGraphic* node, TRealRow header) {
        if (real < header + node->CellIndex()) nodes.push_back(node);
    });
    return nodes;
}

// A node covers the real rows strictly inside its span: rows put in there
// widen it, rows taken out narrow it, wherever its header is (in view,
// hidden by hand or folded into its parent). Only headers above the last
// row changed can hold one, and above the first only the nodes around it:
// a change costs the rows from its group's header on, not the grid's.
void TBavStringGrid::FollowRowsWithNodes(const TRowChange& change) {
    if (change.viewOnly || change.kind == TRowChangeKind::Reordered || !HasNodes() || change.real.empty()) return;
    const bool putIn = change.kind == TRowChangeKind::PutIn;
    // Rows put in are named by the row they went before, as counted before.
    std::vector<TRealRow> places;
    places.reserve(change.real.size());
    for (std::size_t k = 0; k < change.real.size(); ++k) places.push_back(change.real[k] - (putIn ? int(k) : 0));
    WalkNodesUp(*this, TRealRow(TBaseGrid::FixedRows()), places.back(), places.front(),
                [&](TCellGraphic* node, TRealRow header) {
                    const auto first = std::upper_bound(places.begin(), places.end(), header);
                    const auto end = std::lower_bound(first, places.end(), header + node->CellIndex());
                    if (end != first) node->SetCellIndex(node->CellIndex() + (putIn ? 1 : -1) * int(end - first));
                });
}

// The row's nodes open; the insertion widens each node around it.
void TBavStringGrid::InsertNodeChildRow(int realRow, int offset) {
    for (int node = GetParentNodeRow(DisplayRowOf(TRealRow(realRow)).value); node >= 0; node = EnclosingNodeRow(node))
        ExpandNode(RealRowOf(TDisplayRow(node)).value);
    InsertRows((DisplayRowOf(TRealRow(realRow)) + offset).value, 1);
}

// The row's nodes open; each loses the row.
void TBavStringGrid::RemoveNodeChildRow(int realRow) {
    for (int node = GetParentNodeRow(DisplayRowOf(TRealRow(realRow)).value); node >= 0; node = EnclosingNodeRow(node))
        ExpandNode(RealRowOf(TDisplayRow(node)).value);
    DeleteRowsRaw(DisplayRowOf(TRealRow(realRow)).value, 1);
    allocatedRows_ = std::max(0, allocatedRows_ - 1);
}
