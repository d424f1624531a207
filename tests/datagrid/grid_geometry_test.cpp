// The layout pass on a shown grid: rows with their title, spacer and
// footer rows, row heights fitted to text, frozen and hidden columns, and
// widths shared among auto-fit columns.
#include "platform/data/dataset.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls_scrollbar.h"
#include "platform/win/winscroll.h"
#include "platform/win/winuser.h"
#include "tests/datagrid/grid_fixture.h"

// Fixture for every test below: a shown 500x400 form holding a 400x300 probe grid, so layout runs
// against real client sizes. The grid is created with the form as its owner and is never deleted
// on its own; TearDown frees the form before the base fixture's teardown.
class GridGeometryTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        form_.reset(TForm::Create(nullptr));
        form_->SetBounds(0, 0, 500, 400);
        grid_ = TProbeGrid::Create(form_.get());
        grid_->SetParent(form_.get());
        grid_->SetBounds(0, 0, 400, 300);
        form_->Show();
    }
    void TearDown() override {
        form_.reset();
        GridTest::TearDown();
    }
    // The step from one data row's top to the next: a default row plus one grid line. For example,
    // a row height of 18 with 1-pixel lines gives a pitch of 19.
    int Pitch() const { return grid_->DefaultRowHeight() + grid_->GridLineWidth(); }

    std::unique_ptr<TForm> form_;
    TProbeGrid* grid_ = nullptr;
};

TEST_F(GridGeometryTest, WithoutDataOneEmptyRowAndTheFootersAtTheBottom) {
    grid_->RequestLayout();
    // Even with no data source the grid keeps one empty data row below the title rows.
    EXPECT_EQ(grid_->RowCount(), grid_->TopDataOffset() + 1);
    grid_->SetFooterRowCount(2);
    const int rows = grid_->RowCount();
    // The count grows by three for the two footer rows: the two footers themselves plus a spacer
    // row above them.
    EXPECT_EQ(rows, grid_->TopDataOffset() + 1 + 3);
    // The last footer's bottom edge sits one grid line above the client's bottom, so footers stay
    // at the bottom while the spacer row takes the gap.
    EXPECT_EQ(grid_->CellRect(1, rows - 1).bottom, grid_->ClientHeight() - grid_->GridLineWidth());
}

TEST_F(GridGeometryTest, TheRowsThatFitAreTheLinksBufferAndTheSpacerTakesTheRest) {
    FillPhones(30);
    phones_->Open();
    grid_->SetFooterRowCount(1);
    grid_->SetDataSource(source_.get());
    // The title's share of the height is its own row plus its line; a footer takes one grid line
    // more than a data row.
    const int title = grid_->RowHeights(0) + grid_->GridLineWidth();
    const int footer = Pitch() + grid_->GridLineWidth();
    // This height fits exactly ten data rows and half of another. With a pitch of 19 it leaves 199
    // pixels between title and footer: ten rows and 9 pixels over.
    grid_->SetClientHeight(title + footer + 10 * Pitch() + Pitch() / 2);
    grid_->RequestLayout();
    // The data link buffers only records whose rows fit whole: 10, not 11 for the half row.
    EXPECT_EQ(grid_->DataLink()->RecordCount(), 10);
    EXPECT_EQ(grid_->RowCount(), 10 + grid_->TopDataOffset() + 2);
    // The spacer, second to last and just above the single footer, takes what the ten rows leave.
    // Here that is the half pitch, 9 pixels with a pitch of 19.
    EXPECT_EQ(grid_->RowHeights(grid_->RowCount() - 2), grid_->ClientHeight() - title - footer - 10 * Pitch());
}

TEST_F(GridGeometryTest, RowHeightFittedToWholeTextLines) {
    TFont font;
    font.SetName("宋体");  // lines as high as the em
    font.SetHeight(-13);
    grid_->SetFont(&font);
    grid_->BeginLayout();
    grid_->SetOptions({dgTitles, dgIndicator});  // no row lines: K is 3
    grid_->SetOptionsVyn(grid_->OptionsVyn() + TDBGridVynOptions{dghFitRowHeightToText});
    // The requested 30 is not kept as given: fitting to text rounds the row to whole text lines,
    // as the three checks below read back.
    grid_->SetRowHeight(30);
    grid_->EndLayout();
    EXPECT_EQ(grid_->DefaultRowHeight(), 29);
    EXPECT_EQ(grid_->RowLines(), 2);
    EXPECT_EQ(grid_->RowHeight(), 3);
}

TEST_F(GridGeometryTest, FrozenAndHiddenColumns) {
    struct Case {
        int frozen;
        std::vector<bool> visible;
        int fixedCols;
    };
    // FixedCols counts the indicator column. In the first case the indicator, the hidden first
    // column and the one visible frozen column make 3.
    const Case cases[] = {
        {1, {false, true, true}, 3},          // a hidden column widens the frozen span
        {1, {true, false, false, true}, 4},   // hidden columns right after it join it
        {0, {false, false, false}, 0},        // all hidden: one less than indicator and frozen columns
        {2, {true, true, true, true}, 3},
    };
    for (const Case& c : cases) {
        grid_->BeginLayout();
        // Each case starts from only its own columns, set inside one layout bracket with the
        // frozen count.
        grid_->Columns()->Clear();
        for (bool visible : c.visible) grid_->Columns()->Add()->SetVisible(visible);
        grid_->SetFrozenCols(c.frozen);
        grid_->EndLayout();
        EXPECT_EQ(grid_->FixedCols(), c.fixedCols) << c.frozen << " frozen of " << c.visible.size();
        // ColCount keeps a grid column for every column, hidden or not, plus one.
        EXPECT_EQ(grid_->ColCount(), static_cast<int>(c.visible.size()) + 1);
    }
}

// Frozen columns leave room beside them for the widest other column: in a
// grid too narrow the last frozen ones scroll with the others, and they
// freeze again once it is wide enough; the clerk's column stays current and
// shows whole all along.
TEST_F(GridGeometryTest, FrozenColumnsLeaveRoomForTheWidestColumnBesideThem) {
    FillPhones(3);
    phones_->Open();
    for (const char* name : {"编号", "价格", "已返厂"}) {
        TColumnVyn* column = grid_->Columns()->Add();
        column->SetFieldName(name);
        // All three columns are 100 wide, so any one of them is the widest.
        column->SetWidth(100);
    }
    grid_->SetWidth(280);
    grid_->SetDataSource(source_.get());
    // The third column, never frozen here, is made current before freezing. Every width in the
    // loop checks that it stays current and shows its full 100 pixels.
    grid_->SetSelectedIndex(2);
    grid_->SetFrozenCols(2);
    ProcessMessages();
    struct Case {
        int width;
        int fixedCols;  // the indicator and two frozen columns take 214 pixels, one 113
    };
    // At 280, two frozen columns (214 pixels) would leave too little room for a 100-pixel column,
    // but one (113) leaves enough: the indicator plus one frozen, 2. At 400 both freeze, 3. At 180
    // even one leaves too little, so only the indicator stays fixed, 1. The widths go back and
    // forth so freezing is seen to return.
    const Case cases[] = {{280, 2}, {400, 3}, {180, 1}, {280, 2}, {400, 3}};
    for (const Case& c : cases) {
        grid_->SetWidth(c.width);
        ProcessMessages();
        EXPECT_EQ(grid_->FixedCols(), c.fixedCols) << c.width;
        EXPECT_EQ(grid_->SelectedIndex(), 2) << c.width;
        const TRect cell = grid_->CellRect(grid_->Col(), grid_->Row());
        EXPECT_EQ(cell.right - cell.left, 100) << c.width;
    }
}

TEST_F(GridGeometryTest, AutoFitSharesTheWidthAndMayReachBeyondTheClient) {
    grid_->BeginLayout();
    for (int base : {100, 50, 50}) {
        TColumnVyn* column = grid_->Columns()->Add();
        column->SetAutoFitBaseWidth(base);
    }
    grid_->SetAutoFitColWidths(true);
    grid_->EndLayout();
    auto widths = [&] {
        int sum = 0;
        for (int i = 0; i < 3; ++i) sum += grid_->Columns()->Items(i)->Width();
        return sum;
    };
    // The client width less the indicator, a line per column and one more.
    const int avail = grid_->ClientWidth() - 11 - 3 - 1;
    EXPECT_EQ(widths(), avail);
    // The bases 100:50:50 give the first column half of the available width; rounding may leave it
    // one pixel off.
    EXPECT_NEAR(grid_->Columns()->Items(0)->Width(), avail / 2, 1);
    // The columns fill the client exactly, so no scroll bar is needed.
    EXPECT_EQ(grid_->ScrollBars(), ssNone);

    // A minimum above the client width makes the columns share 1000 less the same indicator and
    // lines, reaching past the client.
    grid_->SetMinAutoFitWidth(1000);
    EXPECT_EQ(widths(), 1000 - 11 - 3 - 1);
}

TEST_F(GridGeometryTest, ResizingTheLastAutoFitColumnLeavesTheOthersBases) {
    grid_->BeginLayout();
    for (int base : {60, 60}) grid_->Columns()->Add()->SetAutoFitBaseWidth(base);
    grid_->SetAutoFitColWidths(true);
    grid_->EndLayout();
    const int firstBase = grid_->Columns()->Items(0)->AutoFitBaseWidth();
    // Grid column 2 is the second data column, the last auto-fit one; narrowing it must not
    // rewrite the first column's base.
    grid_->SetColWidths(2, grid_->ColWidths(2) - 20);
    EXPECT_EQ(grid_->Columns()->Items(0)->AutoFitBaseWidth(), firstBase);
}

namespace {

// Reads every field of the window's vertical scroll info through the grid's handle.
SCROLLINFO VertInfo(TCustomGrid* grid) {
    SCROLLINFO info{};
    info.fMask = SIF_ALL;
    GetScrollInfo(grid->Handle(), SB_VERT, &info);
    return info;
}

// Whether the window's style has its vertical bar turned on.
bool VertShown(TCustomGrid* grid) { return GetWindowLongPtr(grid->Handle(), GWL_STYLE) & WS_VSCROLL; }

}  // namespace

TEST_F(GridGeometryTest, TheVerticalBarNumbersSequencedRecords) {
    FillPhones(40);
    phones_->Open();
    grid_->SetDataSource(source_.get());
    phones_->SetRecNo(7);
    const SCROLLINFO info = VertInfo(grid_);
    EXPECT_EQ(info.nMin, 1);
    EXPECT_EQ(info.nPos, 7);
    // With nMax at 40 + nPage - 1, the thumb's last position (nMax - nPage + 1) is record 40. A
    // page of 10 gives nMax 49.
    EXPECT_EQ(info.nMax, 40 + static_cast<int>(info.nPage) - 1);
    EXPECT_TRUE(VertShown(grid_));
}

TEST_F(GridGeometryTest, WithoutRecordNumbersTheBarHasThreePositions) {
    FillPhones(40);
    phones_->SetSequenced(false);
    phones_->Open();
    grid_->SetDataSource(source_.get());
    struct Step {
        void (TDataSet::*move)();
        int pos;
    };
    // Each step moves the dataset through a member pointer. The bar then stands at 0 on the first
    // record, 2 after Next from it, and 4 on the last.
    for (const Step& step : {Step{&TDataSet::First, 0}, Step{&TDataSet::Next, 2}, Step{&TDataSet::Last, 4}}) {
        (phones_.get()->*step.move)();
        EXPECT_EQ(VertInfo(grid_).nPos, step.pos);
        EXPECT_EQ(VertInfo(grid_).nMax, 4);
    }
}

TEST_F(GridGeometryTest, VisibleModeDecidesWhetherABarThatCannotScrollShows) {
    FillPhones(2);
    phones_->Open();
    grid_->SetDataSource(source_.get());
    EXPECT_FALSE(VertShown(grid_));  // auto: nothing to scroll
    grid_->VertScrollBar()->SetVisibleMode(sbAlwaysShowVyn);
    EXPECT_TRUE(VertShown(grid_));
    grid_->VertScrollBar()->SetVisibleMode(sbNeverShowVyn);
    EXPECT_FALSE(VertShown(grid_));
    // The 40 new rows reach the grid only once the query is closed and opened again.
    FillPhones(40);
    phones_->Close();
    phones_->Open();
    EXPECT_FALSE(VertShown(grid_));  // never, even with records to scroll
    grid_->VertScrollBar()->SetVisibleMode(sbAutoShowVyn);
    EXPECT_TRUE(VertShown(grid_));
}

TEST_F(GridGeometryTest, AnExternalBarScrollsTheGridAsItsOwnBarWould) {
    grid_->BeginLayout();
    for (int i = 0; i < 12; ++i) grid_->Columns()->Add()->SetWidth(60);
    grid_->EndLayout();
    TScrollBar* bar = TScrollBar::Create(form_.get());
    bar->SetParent(form_.get());
    bar->SetBounds(0, 320, 400, 17);
    grid_->HorzScrollBar()->SetExtScrollBar(bar);
    EXPECT_EQ(grid_->ScrollBars(), ssNone);  // the window's own bar gives way
    // The attached bar takes the grid's fixed scroll range rather than a range counted in columns.
    EXPECT_EQ(bar->Max(), kGridScrollRange);

    const int left = grid_->LeftCol();
    // A line-right scroll sent to the bar moves the grid's left column by one, as its own bar
    // would.
    bar->Perform(CN_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(grid_->LeftCol(), left + 1);
    EXPECT_GT(bar->Position(), 0);  // and the bar follows the grid

    // A second grid cannot take the same bar; the first keeps it.
    TProbeGrid* other = TProbeGrid::Create(form_.get());
    // Attaching the bar to a second grid throws. That grid's ExtScrollBar stays null, and the bar
    // keeps scrolling the first grid.
    try {
        other->HorzScrollBar()->SetExtScrollBar(bar);
        FAIL() << "attached twice";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Possible  already attached to the other control.");  // the bar has no name
    }
    EXPECT_EQ(other->HorzScrollBar()->ExtScrollBar(), nullptr);
    bar->Perform(CN_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(grid_->LeftCol(), left + 2);

    // Detaching gives the bar back its own window procedure. Later scroll messages no longer move
    // the grid, and the grid's own horizontal bar returns.
    grid_->HorzScrollBar()->SetExtScrollBar(nullptr);
    EXPECT_TRUE(bar->WindowProc() == TWndMethod(bar, &TControl::WndProc));
    bar->Perform(CN_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(grid_->LeftCol(), left + 2);
    EXPECT_EQ(grid_->ScrollBars(), ssHorizontal);
}

TEST_F(GridGeometryTest, VisibleAndVisibleMode) {
    TVertDBGridVynScrollBar* bar = grid_->VertScrollBar();
    bar->SetVisibleMode(sbNeverShowVyn);
    EXPECT_FALSE(bar->Visible());
    // Setting Visible on a bar in never-show mode switches it to auto mode, not always-show.
    bar->SetVisible(true);
    EXPECT_EQ(bar->VisibleMode(), sbAutoShowVyn);
}

TEST_F(GridGeometryTest, LayoutInfoAgreesWithTheBaseGridAndMeasuresFrozenAndFooterParts) {
    grid_->BeginLayout();
    for (int width : {50, 70, 90, 110, 130}) grid_->Columns()->Add()->SetWidth(width);
    grid_->SetFrozenCols(1);
    grid_->SetFooterRowCount(2);
    grid_->EndLayout();
    const TGridLayoutInfo layout = grid_->CalcGridLayoutInfo();
    TGridDrawInfo base;
    grid_->CalcDrawInfo(base);
    // In both directions the grid's own layout must agree with the base grid's draw info on both
    // boundaries and on the last fully visible cell.
    for (const auto& [ours, theirs] : {std::pair{&layout.Horz, &base.Horz}, std::pair{&layout.Vert, &base.Vert}}) {
        EXPECT_EQ(ours->FixedBoundary, theirs->FixedBoundary);
        EXPECT_EQ(ours->GridBoundary, theirs->GridBoundary);
        EXPECT_EQ(ours->LastFullVisibleCell, theirs->LastFullVisibleCell);
    }
    // The one frozen column's 50 pixels plus its line; the indicator is not part of the frozen
    // extent.
    EXPECT_EQ(layout.Horz.FrozenExtent, 50 + 1);
    const TGridLayoutInfo fixed = grid_->CalcFixedLayoutInfo();
    EXPECT_EQ(fixed.Horz.FixedBoundary, layout.Horz.FixedBoundary);
    EXPECT_EQ(fixed.Vert.FixedBoundary, layout.Vert.FixedBoundary);
    EXPECT_EQ(fixed.Horz.FrozenExtent, 50 + 1);
    // Two footer rows, each one pitch high.
    EXPECT_EQ(layout.Vert.FooterExtent, 2 * Pitch());
    const TGridCoord max = grid_->CalcMaxTopLeftCell();
    // A left column far past the five columns is clamped to CalcMaxTopLeftCell's X.
    grid_->SetLeftCol(100);  // the base grid clamps to the same last position
    EXPECT_EQ(grid_->LeftCol(), max.X);
}

TEST_F(GridGeometryTest, ResizingUnderResizeWholeRightPartRescalesTheColumnsToTheRight) {
    grid_->BeginLayout();
    for (int base : {60, 60, 120}) grid_->Columns()->Add()->SetAutoFitBaseWidth(base);
    grid_->SetAutoFitColWidths(true);
    grid_->SetOptionsVyn(grid_->OptionsVyn() + TDBGridVynOptions{dghResizeWholeRightPart});
    grid_->EndLayout();
    const int total = grid_->ColWidths(1) + grid_->ColWidths(2) + grid_->ColWidths(3);
    const int third = grid_->ColWidths(3);
    // Widening the first column by 40 takes the room from the columns to its right, so the total
    // stays the client width.
    grid_->SetColWidths(1, grid_->ColWidths(1) + 40);
    EXPECT_NEAR(grid_->ColWidths(1) + grid_->ColWidths(2) + grid_->ColWidths(3), total, 1);  // still the client width
    EXPECT_LT(grid_->ColWidths(3), third);  // the columns to the right gave the room
    // The bases 60:120 keep the third column about twice the second; the 4-pixel tolerance allows
    // for the last column taking the rounding.
    EXPECT_NEAR(grid_->ColWidths(3), 2 * grid_->ColWidths(2), 4);  // in proportion, the last taking the rounding
}
