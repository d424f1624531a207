// Nodes: making and removing them, expanding and contracting (nested,
// ExpandOne, span 0), contracting and expanding all, rows inside nodes.
#include <functional>
#include <vector>

#include "grid_fixture.h"

namespace {

// Each test starts from twelve numbered rows. ExpectAllShown relies on what FillNumberedRows
// gives: column 1 of row r holds "r" followed by r, and the row's height is 20 + r.
class NodesTest : public StringGridTest {
protected:
    void SetUp() override {
        StringGridTest::SetUp();
        FillNumberedRows(grid, 12);
    }
    // Turns each displayed row back into its real row number by dropping the leading character of
    // column 1 ("r7" gives 7). Rows hidden under a contracted node then show as gaps in the list.
    // It relies on column 1 of every displayed row holding such a numbered label.
    std::vector<int> Shown() {
        std::vector<int> rows;
        for (int r = 0; r < grid->RowCount(); ++r) rows.push_back(std::stoi(grid->Cells(1, r).substr(1)));
        return rows;
    }
    // Checks rows as well as heights. A contract followed by an expand has to bring back each
    // row's own height of 20 + r, not a default one.
    void ExpectAllShown() {
        ASSERT_EQ(grid->RowCount(), 12);
        for (int r = 0; r < 12; ++r) {
            EXPECT_EQ(grid->Cells(1, r), "r" + std::to_string(r));
            EXPECT_EQ(grid->RowHeights(r), 20 + r) << r;
        }
    }
};

// Node 1 covers rows 1 to 3 and row 1 is its header. Contracting it hides rows 2 and 3 only, so
// ten rows remain shown. Row 2 is the middle row and row 3 the last row, which is why their line
// kinds differ (2 and 1), while the header's is 0.
TEST_F(NodesTest, ANodeCoversItsSpanAndContractsAndExpands) {
    EXPECT_FALSE(grid->HasNodes());
    // Column 0 is set first so the next checks can show that AddNode moves the current column to
    // 1.
    grid->SetCol(0);
    grid->AddNode(1, 3);
    EXPECT_TRUE(grid->HasNodes());
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_TRUE(grid->IsNodeRow(1));
    EXPECT_EQ(grid->GetNodeSpan(1), 3);
    // A row that is not a header has span -1, even when it lies inside a node.
    EXPECT_EQ(grid->GetNodeSpan(2), -1);
    EXPECT_EQ(grid->GetNodeLevel(1), 1);
    EXPECT_EQ(grid->GetNodeIndent(3), grid->CellNode()->NodeIndent());
    EXPECT_EQ(grid->GetNodeIndent(4), 0);
    EXPECT_EQ(grid->GetParentNodeRow(3), 1);
    EXPECT_EQ(grid->GetParentNodeRow(4), -1);
    EXPECT_EQ(grid->GetNodeLineKind(1), 0);
    EXPECT_EQ(grid->GetNodeLineKind(2), 2);
    EXPECT_EQ(grid->GetNodeLineKind(3), 1);
    grid->ContractNode(1);
    EXPECT_TRUE(grid->GetNodeState(1));
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 4, 5, 6, 7, 8, 9, 10, 11}));
    grid->ExpandNode(1);
    EXPECT_FALSE(grid->GetNodeState(1));
    ExpectAllShown();
    // Removing works once; the second call finds no node and returns false.
    EXPECT_TRUE(grid->RemoveNode(1));
    EXPECT_FALSE(grid->HasNodes());
    EXPECT_FALSE(grid->RemoveNode(1));
    // The removed node's header cell still has properties, but their level is back to 0.
    EXPECT_EQ(grid->GetCellProperties(0, 2)->NodeLevel(), 0);
}

// The child covers rows 2 to 4 inside the parent's rows 1 to 6, so its level is 2. Folding the
// child hides rows 3 and 4. Folding the parent then hides rows 2 to 6. Expanding the parent shows
// everything again, and the child comes back expanded as well.
TEST_F(NodesTest, AContractedChildHidesWithItsParentAndReturnsExpanded) {
    grid->AddNode(1, 6);  // rows 1-6
    grid->AddNode(2, 3);  // rows 2-4, inside
    EXPECT_EQ(grid->GetNodeLevel(2), 2);
    EXPECT_EQ(grid->GetParentNodeRow(2), 1);
    grid->ContractNode(2);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 5, 6, 7, 8, 9, 10, 11}));
    grid->ContractNode(1);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 7, 8, 9, 10, 11}));
    grid->ExpandNode(1);
    ExpectAllShown();
    EXPECT_FALSE(grid->GetNodeState(2));
}

// The nodes are 1 to 3 and 4 to 6. Node 4 is never contracted directly: with ExpandOne set,
// expanding node 1 contracts node 4 first, which hides rows 5 and 6.
TEST_F(NodesTest, ExpandOneContractsTheOtherNodesFirst) {
    grid->CellNode()->SetExpandOne(true);
    grid->AddNode(1, 3);
    grid->AddNode(4, 3);
    grid->ContractNode(1);
    grid->ExpandNode(1);
    EXPECT_FALSE(grid->GetNodeState(1));
    EXPECT_TRUE(grid->GetNodeState(4));
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4, 7, 8, 9, 10, 11}));
}

// Span 0 stretches node 1 up to the row before the next node at 5. Contracting it therefore hides
// rows 2 to 4.
TEST_F(NodesTest, ANodeOfSpanZeroCoversTheRowsUpToTheNextNode) {
    grid->AddNode(1, 0);
    grid->AddNode(5, 2);
    grid->ContractNode(1);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 5, 6, 7, 8, 9, 10, 11}));
    grid->ExpandNode(1);
    ExpectAllShown();
}

// ContractAll folds the nested child as well. Node 1 hides rows 2 to 6 and node 8 (span 2) hides
// row 9, leaving 0, 1, 7, 8, 10, 11.
TEST_F(NodesTest, ContractAllThenExpandAllRestoresRowsAndHeights) {
    grid->AddNode(1, 6);
    grid->AddNode(2, 3);
    grid->AddNode(8, 2);
    grid->ContractAll();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 7, 8, 10, 11}));
    EXPECT_TRUE(grid->GetNodeState(1));
    // GetNodeState takes a displayed row. With rows 2 to 6 hidden, real row 8 stands at display
    // row 3.
    EXPECT_TRUE(grid->GetNodeState(3)) << "display row 3 is the node of real row 8";
    grid->ExpandAll();
    ExpectAllShown();
    // After ExpandAll, displayed and real rows coincide again, so the real rows 1, 2 and 8 can be
    // queried.
    for (int row : {1, 2, 8}) EXPECT_FALSE(grid->GetNodeState(row)) << row;
}

// A node's header row keeps what its first cell holds, also where the
// application shows that cell blank: the node only adds its glyph.
TEST_F(NodesTest, ANodeKeepsTheTextOfACellShownBlank) {
    grid->SetCells(0, 2, "kept");
    grid->SetCellFontColor(0, 2, clRed);
    // The handler blanks column 0 only in what is shown. Cells keeps returning the stored text,
    // which AddNode must not replace with the blank it would display.
    grid->SetOnGetDisplText([](TObject*, int col, int, AnsiString& text) {
        if (col == 0) text.clear();
    });
    grid->AddNode(2, 2);
    EXPECT_TRUE(grid->IsNodeRow(2));
    EXPECT_EQ(grid->Cells(0, 2), "kept");
    // The red font set before the node was made survives on the same cell's properties.
    EXPECT_EQ(grid->GetCellProperties(0, 2)->FontColor(), clRed);
    EXPECT_TRUE(grid->RemoveNode(2));
    EXPECT_EQ(grid->Cells(0, 2), "kept");
}

// A cell without properties yet, whose text the application shows blank,
// keeps its stored text when it takes a node or a graphic; the cell's
// neighbours in the row keep theirs too.
TEST_F(NodesTest, AGraphicKeepsTheStoredTextOfACellShownBlankWithoutProperties) {
    // Here every cell is shown blank. Each case puts an object on a cell in row 2 that has no
    // properties yet, and then checks the stored texts of columns 0 to 2.
    grid->SetOnGetDisplText([](TObject*, int, int, AnsiString& text) { text.clear(); });
    const struct {
        const char* name;
        int col;
        std::function<void()> put;
    } cases[] = {{"a node", 0, [this] { grid->AddNode(2, 2); }},
                 {"a cell graphic", 1, [this] { grid->CreateCellGraphic(1, 2)->SetCellType(ctCheckBox); }},
                 {"a cell graphic on an unstored column", 2, [this] { grid->CreateCellGraphic(2, 2); }}};
    for (const auto& c : cases) {
        // The texts are set again on each pass so that an earlier case cannot leave its result
        // behind.
        grid->SetCells(0, 2, "node text");
        grid->SetCells(1, 2, "r2");
        // This precondition depends on the previous pass's FreeCellObject having dropped the
        // cell's properties. Otherwise the case would not exercise a cell without properties.
        ASSERT_FALSE(grid->HasCellProperties(c.col, 2)) << c.name;
        c.put();
        EXPECT_NE(grid->GetGraphicObject(c.col, 2), nullptr) << c.name;
        EXPECT_EQ(grid->Cells(0, 2), "node text") << c.name;
        EXPECT_EQ(grid->Cells(1, 2), "r2") << c.name;
        EXPECT_EQ(grid->Cells(2, 2), "") << c.name;
        // Only the node case has a node to take off before its graphic is removed.
        if (c.col == 0) {
            EXPECT_TRUE(grid->RemoveNode(2)) << c.name;
        }
        // The texts are checked again after the graphic and the cell object are freed, so they
        // survive the teardown as well as the creation.
        grid->RemoveCellGraphic(c.col, 2);
        grid->FreeCellObject(c.col, 2);
        EXPECT_EQ(grid->Cells(0, 2), "node text") << c.name;
        EXPECT_EQ(grid->Cells(1, 2), "r2") << c.name;
    }
}

// Contracting node 5 (span 2) hides row 6, leaving eleven rows shown when Clear is called.
TEST_F(NodesTest, ClearRemovesTheNodes) {
    grid->AddNode(1, 3);
    grid->AddNode(5, 2);
    grid->ContractNode(5);
    grid->Clear();
    EXPECT_FALSE(grid->HasNodes());
    EXPECT_EQ(grid->RowCount(), 12) << "contracted rows come back before clearing";
    for (int r = 0; r < 12; ++r) EXPECT_FALSE(grid->IsNodeRow(r)) << r;
    // The row count comes back to 12, but the cells' text is gone.
    EXPECT_EQ(grid->Cells(1, 0), "");
}

// Two top-level groups, the first with a child, and a row between them:
// a change narrows or widens exactly the nodes whose rows it touches,
// whether the earlier group is open or folded.
TEST_F(NodesTest, RowsPutInOrTakenOutChangeOnlyTheNodesAroundThem) {
    // The spans in each case are read after ExpandAll, so all row numbers are real rows.
    struct Case {
        const char* what;
        bool foldFirst;
        std::function<void(TBavStringGrid*)> change;
        int first, child, second;  // spans of the nodes made at real rows 1, 2 and 8
        int secondAt;              // where the second group's header stands after it
    };
    // Worked examples. Inserting at row 4, inside the child 2 to 4, widens the first node to 7 and
    // the child to 4, and pushes the second header from 8 to 9. Removing rows 4 to 6 takes one row
    // from the child and two more from the first node, giving 3 and 2, and the second header moves
    // to 8 - 3 = 5. With node 1 folded, display rows run 0, 1, 7, 8, 9, so display row 4 is real
    // row 9, inside the second group.
    const std::vector<Case> cases = {
        {"a row put in the child", false, [](TBavStringGrid* g) { g->InsertRows(4, 1); }, 7, 4, 3, 9},
        {"a row put in the second group", false, [](TBavStringGrid* g) { g->InsertRows(9, 1); }, 6, 3, 4, 8},
        {"a row put in between the groups", false, [](TBavStringGrid* g) { g->InsertRows(7, 1); }, 6, 3, 3, 9},
        {"rows taken out of the child and after it", false, [](TBavStringGrid* g) { g->RemoveRows(4, 3); }, 3, 2, 3, 5},
        {"a row taken out of the second group", false, [](TBavStringGrid* g) { g->RemoveRows(9, 1); }, 6, 3, 2, 8},
        {"a row put in the second group, the first folded", true, [](TBavStringGrid* g) { g->InsertRows(4, 1); }, 6, 3, 4, 8},
        {"a row taken out of the second group, the first folded", true, [](TBavStringGrid* g) { g->RemoveRows(4, 1); }, 6, 3, 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rebuilds the nodes and the rows, because the previous case changed the row
        // count and the spans.
        grid->RemoveAllNodes();
        FillNumberedRows(grid, 12);
        grid->AddNode(1, 6);
        grid->AddNode(2, 3);
        grid->AddNode(8, 3);
        if (c.foldFirst) grid->ContractNode(1);
        c.change(grid);
        // Expanding first lets the expected spans be read at real rows, including the second
        // header's new place.
        grid->ExpandAll();
        EXPECT_EQ(grid->GetNodeSpan(1), c.first);
        EXPECT_EQ(grid->GetNodeSpan(2), c.child);
        EXPECT_EQ(grid->GetNodeSpan(c.secondAt), c.second);
    }
}

TEST_F(NodesTest, AChildRowInsertedInANestedNodeWidensEveryEnclosingNode) {
    grid->AddNode(1, 6);
    grid->AddNode(2, 3);
    // Row 10 is hidden so the test can check that hidden rows shift along with the insertion.
    grid->HideRows(10, 10);
    // The new row goes in at row 3, inside the child. Both the child and its parent grow by one,
    // and the new row is empty with level 2.
    grid->InsertNodeChildRow(3, 0);
    EXPECT_EQ(grid->GetNodeSpan(1), 7);
    EXPECT_EQ(grid->GetNodeSpan(2), 4);
    EXPECT_EQ(grid->Cells(1, 3), "");
    EXPECT_EQ(grid->GetCellProperties(0, 3)->NodeLevel(), 2);
    EXPECT_TRUE(grid->IsHiddenRow(11)) << "hidden rows after the insertion move down";
    // Removing the child row undoes it all: the spans shrink back, the hidden row returns to 10,
    // and row 3 again holds "r3".
    grid->RemoveNodeChildRow(3);
    EXPECT_EQ(grid->GetNodeSpan(2), 3);
    EXPECT_EQ(grid->GetNodeSpan(1), 6);
    EXPECT_TRUE(grid->IsHiddenRow(10));
    EXPECT_EQ(grid->Cells(1, 3), "r3");
}

}  // namespace
