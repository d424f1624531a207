// Controls on cells are kept by real row: a fold, hiding or showing rows
// again below rows already hidden touches the control of the rows it moves
// and leaves a control on a row that stays where it is alone.
#include <functional>

#include "grid_fixture.h"
#include "platform/ui/extctrls.h"
#include "stringgrid/BavObj.h"

// A panel that counts how often it was hidden or shown and sent to
// another place than the one it stood at when the count began.
class TWatchedPanel : public TPanel {
    SERVIORA_CLASS(TWatchedPanel, TPanel)
public:
    using TPanel::TPanel;
    void Watch() {
        watchedTop_ = Top();
        visibilityChanges = moves = 0;
    }
    void SetBounds(int left, int top, int width, int height) override {
        if (top != watchedTop_) ++moves;
        TPanel::SetBounds(left, top, width, height);
    }
    int visibilityChanges = 0, moves = 0;

protected:
    void WndProc(TMessage& message) override {
        if (message.Msg == CM_VISIBLECHANGED) ++visibilityChanges;
        TPanel::WndProc(message);
    }

private:
    int watchedTop_ = -1;
};

namespace {

class CellControlRowsTest : public StringGridTest {
protected:
    void SetUp() override {
        StringGridTest::SetUp();
        FillNumberedRows(grid, 12);
        form->Show();
        ProcessMessages();
    }
};

struct RowsAboveCase {
    const char* name;
    int bystanderRow;  // real row of a control that stays in view, in place
    std::function<void(TBavStringGrid*)> before, change;
};

TEST_F(CellControlRowsTest, AControlOnARowThatStaysIsNeitherHiddenNorMovedByRowsChangingBelowHiddenOnes) {
    const RowsAboveCase cases[] = {
        {"hiding rows below a hidden one", 3, [](TBavStringGrid* g) { g->HideRows(1, 1); },
         [](TBavStringGrid* g) { g->HideRows(4, 5); }},
        {"showing them again", 3,
         [](TBavStringGrid* g) {
             g->HideRows(1, 1);
             g->HideRows(4, 5);
         },
         [](TBavStringGrid* g) { g->UnHideRows(4, 5); }},
        {"folding a node over a folded child", 4,
         [](TBavStringGrid* g) {
             g->HideRows(1, 2);
             g->AddNode(4, 5);  // rows 4-8
             g->AddNode(5, 2);  // rows 5-6
             g->ContractNode(5);
         },
         [](TBavStringGrid* g) { g->ContractNode(4); }},
    };
    for (const RowsAboveCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshGrid();
        FillNumberedRows(grid, 12);
        ProcessMessages();
        auto* bystander = new TWatchedPanel(form);
        bystander->SetParent(grid);
        grid->CellControls()->Add(1, c.bystanderRow, bystander);
        c.before(grid);
        grid->UpdateCellControls();
        ASSERT_TRUE(bystander->Visible());
        bystander->Watch();
        c.change(grid);
        EXPECT_EQ(bystander->visibilityChanges, 0);
        EXPECT_EQ(bystander->moves, 0);
        EXPECT_TRUE(bystander->Visible());
        EXPECT_EQ(bystander->Top(), grid->CellRect(1, grid->DisplayRowIndex(c.bystanderRow)).top);
        grid->CellControls()->Clear();
        delete bystander;
    }
}

// The control the change is about: on the first row a hiding takes out of
// view, or the first row shown again, placed on its cell.
TEST_F(CellControlRowsTest, TheControlOfTheFirstRowHiddenOrShownAgainGoesWithIt) {
    auto* panel = new TWatchedPanel(form);
    panel->SetParent(grid);
    grid->CellControls()->Add(1, 4, panel);
    grid->HideRows(1, 1);
    grid->UpdateCellControls();
    ASSERT_TRUE(panel->Visible());
    grid->HideRows(4, 5);
    EXPECT_FALSE(panel->Visible());
    grid->UnHideRows(4, 5);
    EXPECT_TRUE(panel->Visible());
    EXPECT_EQ(panel->Top(), grid->CellRect(1, 3).top);
    EXPECT_EQ(grid->Cells(1, 3), "r4");
}

}  // namespace
