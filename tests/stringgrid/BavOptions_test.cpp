// The grid's option objects: defaults, copying, the setters with rules of
// their own, the dimension accessors and the kept column widths.
#include "stringgrid/BavOptions.h"

#include <fstream>
#include <iterator>

#include "grid_fixture.h"
#include "stringgrid/BavFilter.h"
#include "stringgrid/BavFooter.h"
#include "stringgrid/BavObj.h"
#include "stringgrid/themes/BavXPVS.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/registrystore.h"
#include "platform/rtl/typinfo.h"
#include "platform/rtl/writer.h"
#include "platform/win/winscroll.h"
#include "platform/win/winpaint.h"
#include "support/temp_dir.h"

namespace {

using OptionsTest = StringGridTest;

// Each property is read by name through the RTTI helpers and checked twice: its live value, and
// the default its property info declares. A constructor value that differs from the declared
// default would make streaming write or skip the property wrongly. Boolean properties appear as 1
// or 0 because they are read as ordinals.
TEST_F(OptionsTest, DefaultsAreTheStreamingDefaults) {
    struct Case {
        TPersistent* object;
        const char* property;
        Int64 value;
    };
    const Case cases[] = {
        {grid->CellNode(), "NodeType", cnXP},
        {grid->CellNode(), "NodeIndent", 12},
        {grid->CellNode(), "TreeColor", clGray},
        {grid->MouseActions(), "AutoSizeColOnDblClick", 1},
        {grid->MouseActions(), "WheelAction", waMoveSelection},
        {grid->Navigation(), "AllowClipboardColGrow", 1},
        {grid->Navigation(), "SkipFixedCells", 1},
        {grid->Navigation(), "AdvanceOnEnter", 0},
        {grid->ColumnSize(), "StretchColumn", -1},
        {grid->ColumnSize(), "Location", clRegistry},
        {grid->SortSettings(), "Full", 1},
        {grid->SortSettings(), "IndexColor", clYellow},
        {grid->ControlLook(), "CheckSize", 15},
        {grid->ControlLook(), "ControlStyle", csWinXP},
        {grid->Bands(), "PrimaryColor", clInfoBk},
        {grid->BackGround(), "Color", clWindow},
        {grid->Balloon(), "ReshowDelay", -1},
        {grid->ShowModified(), "Color", clYellow},
        {grid->ProgressAppearance(), "Steps", 11},
        {grid->ProgressAppearance(), "Level2Color", 0x53A9FF},
        {grid->PrintSettings(), "Borders", pbSingle},
        {grid->HTMLSettings(), "Width", 100},
        {grid->DragDropSettings(), "OleAcceptText", 1},
        {grid->DragScrollOptions()->Delays(), "InitialDelay", 1000},
        {grid->DragScrollOptions()->Margins(), "LeftMargin", 50},
        {grid->Grouping(), "SummaryLineWidth", 2},
    };
    // The ASSERT stops at the first property that has no info or no declared default, because the
    // next line dereferences that default.
    for (const Case& c : cases) {
        EXPECT_EQ(GetOrdProp(c.object, c.property), c.value) << c.object->ClassName() << "." << c.property;
        PPropInfo info = GetPropInfo(c.object, c.property);
        ASSERT_TRUE(info && info->Default().has_value()) << c.property;
        EXPECT_EQ(*info->Default(), c.value) << c.property << " streams as default";
    }
    // These two are checked by value only, outside the table of streamed defaults.
    EXPECT_EQ(grid->PrintSettings()->DateFormat(), "dd/mm/yyyy");
    EXPECT_EQ(grid->PrintSettings()->Orientation(), poPortrait);
}

// Assign copies only the source fields each class lists. The bands case shows PrimaryLength 3 and
// SecondaryLength 2 copied, and their sum appears as a BandPeriod of 5.
TEST_F(OptionsTest, AssignCopiesItsListAndTakesOnlyItsOwnClass) {
    TBands bands(nullptr);
    bands.SetPrimaryLength(3);
    bands.SetSecondaryLength(2);
    bands.SetActive(true);
    grid->Bands()->Assign(&bands);
    EXPECT_EQ(grid->Bands()->BandPeriod(), 5);
    EXPECT_TRUE(grid->Bands()->Active());
    // A TGrouping source is ignored without an exception, so the period stays 5. Print settings
    // instead throw for a foreign class, as shown below.
    grid->Bands()->Assign(grid->Grouping());
    EXPECT_EQ(grid->Bands()->BandPeriod(), 5) << "another class is ignored";

    TCellNode node(nullptr);
    node.SetNodeIndent(20);
    node.ExpandGlyph()->SetSize(3, 3);
    grid->CellNode()->Assign(&node);
    EXPECT_EQ(grid->CellNode()->NodeIndent(), 20);
    EXPECT_EQ(grid->CellNode()->ExpandGlyph()->Width(), 3);
    // The target keeps its own glyph object; only the glyph's size is copied into it.
    EXPECT_NE(grid->CellNode()->ExpandGlyph(), node.ExpandGlyph()) << "glyphs are copied";

    TGrouping grouping;
    grouping.SetSummaryLineWidth(7);
    grouping.SetHeaderColor(clRed);
    grid->Grouping()->Assign(&grouping);
    EXPECT_EQ(grid->Grouping()->HeaderColor(), clRed);
    // HeaderColor is copied but SummaryLineWidth keeps its default of 2, which proves Assign
    // follows a fixed list and does not copy every field.
    EXPECT_EQ(grid->Grouping()->SummaryLineWidth(), 2) << "not in its copy list";

    TMouseActions mouse(nullptr);
    mouse.SetSizeFixedRow(true);
    grid->MouseActions()->Assign(&mouse);
    EXPECT_TRUE(grid->MouseActions()->SizeFixedRow());

    TBalloonSettings balloon;
    int fired = 0;
    // The counter hooks OnEnableChange to show that Assign sets Enable without raising the change
    // event.
    grid->Balloon()->SetOnEnableChange([&](TObject*) { ++fired; });
    balloon.SetEnable(true);
    grid->Balloon()->Assign(&balloon);
    EXPECT_TRUE(grid->Balloon()->Enable());
    EXPECT_EQ(fired, 0) << "a copy announces no change";

    TPrintSettings print;
    print.SetTitleText("t");
    print.TitleLines()->Add("line");
    grid->PrintSettings()->Assign(&print);
    EXPECT_EQ(grid->PrintSettings()->TitleLines()->Count(), 1);
    EXPECT_THROW(grid->PrintSettings()->Assign(grid->Bands()), EInvalidCast);

    TGridProgressAppearance progress;
    progress.SetSteps(5);
    int changes = 0;
    // Unlike the balloon, the progress appearance does announce the copy through OnChange. GE is
    // used because the number of notifications is not fixed.
    grid->ProgressAppearance()->SetOnChange([&](TObject*) { ++changes; });
    grid->ProgressAppearance()->Assign(&progress);
    EXPECT_EQ(grid->ProgressAppearance()->Steps(), 5);
    EXPECT_GE(changes, 1);
}

// With this fixture's grid, SetRow(1) is refused with exactly this message and Row stays 0, while
// SetRow(0) is accepted without throwing.
TEST_F(OptionsTest, SettersWithRulesOfTheirOwn) {
    try {
        grid->SortSettings()->SetRow(1);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Sort row should be smaller than number of fixed rows");
    }
    EXPECT_EQ(grid->SortSettings()->Row(), 0);
    grid->SortSettings()->SetRow(0);

    // Turning on disjunct row selection leaves disjunct column selection on as well.
    grid->MouseActions()->SetDisjunctColSelect(true);
    grid->MouseActions()->SetDisjunctRowSelect(true);
    EXPECT_TRUE(grid->MouseActions()->DisjunctColSelect()) << "at run time the others stay";
}

// At one row, the base class reports no fixed rows while the grid's own FixedRows still answers 1.
// Growing to five rows hands the header row back to the base class.
TEST_F(OptionsTest, FixedRowAlwaysKeepsTheHeader) {
    grid->SetFixedRowAlways(true);
    grid->SetFixedRows(1);
    grid->SetRowCount(1);
    EXPECT_EQ(grid->TBaseGrid::FixedRows(), 0);
    EXPECT_EQ(grid->FixedRows(), 1);
    grid->SetRowCount(5);
    EXPECT_EQ(grid->TBaseGrid::FixedRows(), 1);
}

// A height other than the default changes only the fixed rows: row 0 becomes 30 and row 3 keeps
// 40. Passing DefaultRowHeight instead resets every row to 21. For columns it is the other way
// round: the default width leaves fixed column 0 at 30, while 50 is taken.
TEST_F(OptionsTest, FixedSizes) {
    grid->SetRowHeights(3, 40);
    grid->SetFixedRowHeight(30);
    EXPECT_EQ(grid->RowHeights(0), 30);
    EXPECT_EQ(grid->RowHeights(3), 40) << "only the fixed rows";
    grid->SetFixedRowHeight(grid->DefaultRowHeight());
    EXPECT_EQ(grid->RowHeights(0), 21);
    EXPECT_EQ(grid->RowHeights(3), 21) << "the default resets every row";
    grid->SetColWidths(0, 30);
    grid->SetFixedColWidth(grid->DefaultColWidth());
    EXPECT_EQ(grid->ColWidths(0), 30) << "the default width leaves the fixed columns";
    grid->SetFixedColWidth(50);
    EXPECT_EQ(grid->FixedColWidth(), 50);
}

// The file is read in binary mode, so CR LF pairs survive for the byte-for-byte comparison with
// the golden file. A missing file gives an empty string.
std::string FileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The INI output must match the golden file byte for byte. The file is then rewritten by hand with
// only Col0 and Col2, so column 1 shows that an absent key keeps the current width of 80.
TEST_F(OptionsTest, ColumnWidthsGoToAnIniFileOrTheRegistry) {
    TempDir dir;
    grid->SetColCount(3);
    grid->SetColWidths(0, 64);
    grid->SetColWidths(1, 80);
    grid->SetColWidths(2, 100);
    grid->ColumnSize()->SetKey(dir.file("widths.ini"));
    grid->ColumnSize()->SetSection("Section");
    grid->ColumnSize()->SetLocation(clIniFile);
    grid->SaveColumnSizes();
    EXPECT_EQ(FileBytes(dir.file("widths.ini")), FileBytes(STRINGGRID_GOLDEN_DIR "column_sizes.ini"));

    std::ofstream(dir.file("widths.ini"), std::ios::binary) << "[Section]\r\nCol0=70\r\nCol2=90\r\n";
    grid->LoadColumnSizes();
    EXPECT_EQ(grid->ColWidths(0), 70);
    EXPECT_EQ(grid->ColWidths(1), 80) << "a missing value keeps the width";
    EXPECT_EQ(grid->ColWidths(2), 90);

    // The registry store is redirected to a file in the temporary folder. Save writes 80, the
    // column is then narrowed to 10, and Load must bring 80 back.
    SetRegistryFileName(dir.file("registry.dat"));
    grid->ColumnSize()->SetLocation(clRegistry);
    grid->ColumnSize()->SetKey("Software\\Shop\\Grid");
    grid->SaveColumnSizes();
    grid->SetColWidths(1, 10);
    grid->LoadColumnSizes();
    EXPECT_EQ(grid->ColWidths(1), 80);
    // Clearing the redirection keeps later tests from using a file in a folder the TempDir deletes
    // when this test ends.
    SetRegistryFileName("");
}

// A grid built in code with Save on takes its widths when its window is created. The handle is
// confirmed after Show and message processing, and only then is Col1 expected to be 123.
TEST_F(OptionsTest, AGridMadeInCodeTakesItsSavedWidthsWithItsWindow) {
    TempDir dir;
    std::ofstream(dir.file("widths.ini"), std::ios::binary) << "[Section]\r\nCol1=123\r\n";
    auto* made = new TBavStringGrid(form);
    made->ColumnSize()->SetKey(dir.file("widths.ini"));
    made->ColumnSize()->SetSection("Section");
    made->ColumnSize()->SetLocation(clIniFile);
    made->ColumnSize()->SetSave(true);
    made->SetParent(form);
    form->Show();
    ProcessMessages();
    ASSERT_TRUE(made->HandleAllocated());
    EXPECT_EQ(made->ColWidths(1), 123);
    made->ColumnSize()->SetSave(false);  // the folder goes before the grid
}

// Streamed goAlwaysShowEditor moves to Navigation.AlwaysEdit and leaves Options. The glQuarn look
// gives both the fixed cells and the move button a silver-to-white gradient; the move button is
// asserted to exist before it is dereferenced.
TEST_F(OptionsTest, LoadingTurnsAlwaysShowEditorIntoAlwaysEditAndColoursTheQuarnLook) {
    grid->SetName("Grid");
    ReadComponentFromString("object Grid: TBavStringGrid\n  Options = [goEditing, goAlwaysShowEditor]\n"
                            "  Look = glQuarn\nend\n",
                            grid);
    EXPECT_TRUE(grid->Navigation()->AlwaysEdit());
    EXPECT_FALSE(grid->Options().Contains(goAlwaysShowEditor));
    EXPECT_EQ(grid->FixedGradientFrom(), clSilver);
    EXPECT_EQ(grid->FixedGradientTo(), clWhite);
    ASSERT_TRUE(grid->MoveButton());
    EXPECT_EQ(grid->MoveButton()->GradientFrom(), clSilver);
    EXPECT_EQ(grid->MoveButton()->GradientTo(), clWhite);
}

// Removing the only data row leaves just the header. When the grid grows back, the selection must
// lie inside the new bounds and be visible again.
TEST_F(OptionsTest, GrowingAGridOfOnlyItsHeaderRowBringsTheSelectionBack) {
    grid->SetFixedRowAlways(true);
    grid->SetRowCount(2);
    grid->RemoveRows(1, 1);
    ASSERT_EQ(grid->RowCount(), 1);
    grid->SetRowCount(4);
    const TGridRect selection = grid->Selection();
    EXPECT_LT(selection.Left, grid->ColCount());
    EXPECT_LT(selection.Top, grid->RowCount());
    EXPECT_FALSE(grid->SelectionHidden());
}

// With proportional bars, a bar's page size depends on the row or column count, so each new count
// must change nPage. ProcessMessages first clears any pending paint, so the update rect found
// afterwards comes from SetRowCount(150) alone.
TEST_F(OptionsTest, NewCountsKeepProportionalBarsAndTheFooterUpToDate) {
    grid->SetBounds(0, 0, 400, 250);
    grid->SetScrollProportional(true);
    grid->FloatingFooter()->SetVisible(true);
    form->Show();
    ProcessMessages();
    // SIF_ALL fills every field of the scroll info, but only the page size is compared.
    auto page = [this](int bar) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        GetScrollInfo(grid->Handle(), bar, &info);
        return info.nPage;
    };
    grid->SetRowCount(100);
    const UINT rows100 = page(SB_VERT);
    grid->SetRowCount(200);
    EXPECT_NE(page(SB_VERT), rows100);
    grid->SetColCount(30);
    const UINT cols30 = page(SB_HORZ);
    grid->SetColCount(60);
    EXPECT_NE(page(SB_HORZ), cols30);
    ProcessMessages();
    RECT pending;
    grid->SetRowCount(150);
    EXPECT_TRUE(GetUpdateRect(grid->FooterPanel()->Handle(), &pending, FALSE)) << "the footer repaints";
}

TEST_F(OptionsTest, GroupingUnderlinesHeadersAndLinesSummaries) {
    grid->SetColCount(3);
    grid->SetRowCount(5);
    grid->AddNode(1, 2);
    grid->MarkSummaryRow(3);
    grid->Grouping()->SetHeaderUnderline(true);
    grid->Grouping()->SetHeaderLineColor(clRed);
    grid->Grouping()->SetHeaderLineWidth(3);
    grid->Grouping()->SetSummaryLine(true);
    grid->Grouping()->SetSummaryLineColor(clGreen);
    struct Case {
        int col, row;
        TCellBorders borders;
        TColor color;
        int width;
    };
    for (const Case& c : {Case{1, 1, TCellBorders{cbBottom}, clRed, 3}, Case{2, 3, TCellBorders{cbTop}, clGreen, 2},
                          Case{0, 1, TCellBorders{}, clBlack, 1}, Case{1, 2, TCellBorders{}, clBlack, 1}}) {
        TCellBorders borders;
        TPen pen;
        grid->GetCellBorder(c.col, c.row, borders, &pen);
        EXPECT_EQ(borders, c.borders) << c.col << "," << c.row;
        EXPECT_EQ(pen.Color(), c.color) << c.col << "," << c.row;
        EXPECT_EQ(pen.Width(), c.width) << c.col << "," << c.row;
    }
}

// Dotted names reach the nested option objects. PrimaryLength 2 giving a BandPeriod of 3 means the
// streamed grid keeps a SecondaryLength of 1.
TEST_F(OptionsTest, NestedOptionObjectsStreamIn) {
    const std::string description =
        "object Grid: TBavStringGrid\n"
        "  Bands.Active = True\n"
        "  Bands.PrimaryLength = 2\n"
        "  DragScrollOptions.Delays.RepeatDelay = 100\n"
        "  MouseActions.WheelAction = waScroll\n"
        "  SortSettings.Show = True\n"
        "end\n";
    grid->SetName("Grid");
    ReadComponentFromString(description, grid);
    EXPECT_TRUE(grid->Bands()->Active());
    EXPECT_EQ(grid->Bands()->BandPeriod(), 3);
    EXPECT_EQ(grid->DragScrollOptions()->Delays()->RepeatDelay(), 100);
    EXPECT_EQ(grid->MouseActions()->WheelAction(), waScroll);
    EXPECT_TRUE(grid->SortSettings()->Show());
}

// The theme data loads, but with visual styles off ThemesAvailable is false and the colour scheme
// is 0, so a streamed csTheme falls back to csClassic.
TEST_F(OptionsTest, WithoutVisualStylesTheThemedStyleBecomesClassic) {
    EXPECT_TRUE(xpvs::Theme().loaded);
    EXPECT_FALSE(grid->ThemesAvailable()) << "visual styles are off";
    EXPECT_EQ(grid->DetectXPColorScheme(), 0);
    grid->SetName("Grid");
    ReadComponentFromString("object Grid: TBavStringGrid\n  ControlLook.ControlStyle = csTheme\nend\n", grid);
    EXPECT_EQ(grid->ControlLook()->ControlStyle(), csClassic);
}

// The header strings fill row 0 from column 0, and column 2, beyond the list, stays empty. Filter
// items stream field by field, and TFilterData::Assign copies Condition and Operation from a
// streamed item.
TEST_F(OptionsTest, HeadersFilterAndFooterStreamIn) {
    const std::string description =
        "object Grid: TBavStringGrid\n"
        "  ColumnHeaders.Strings = (\n"
        "    'Model'\n"
        "    'B')\n"
        "  Filter = <\n"
        "    item\n"
        "      Column = 2\n"
        "      Condition = '>5'\n"
        "      CaseSensitive = False\n"
        "      Operation = foAND\n"
        "    end>\n"
        "  FloatingFooter.FooterStyle = fsCustomPreview\n"
        "  FloatingFooter.CustomTemplate = 'total <#2>'\n"
        "  Look = glSoft\n"
        "end\n";
    grid->SetName("Grid");
    ReadComponentFromString(description, grid);
    EXPECT_EQ(grid->Cells(0, 0), "Model");
    EXPECT_EQ(grid->Cells(1, 0), "B");
    EXPECT_EQ(grid->Cells(2, 0), "");
    ASSERT_EQ(grid->Filter()->Count(), 1);
    EXPECT_EQ(grid->Filter()->Items(0)->Column(), 2);
    EXPECT_EQ(grid->Filter()->Items(0)->Condition(), ">5");
    EXPECT_FALSE(grid->Filter()->Items(0)->CaseSensitive());
    EXPECT_EQ(grid->Filter()->Items(0)->Operation(), foAND);
    EXPECT_EQ(grid->FloatingFooter()->FooterStyle(), fsCustomPreview);
    EXPECT_EQ(grid->FloatingFooter()->CustomTemplate(), "total <#2>");
    EXPECT_EQ(grid->Look(), glSoft);

    TFilterData copy(nullptr);
    copy.Assign(grid->Filter()->Items(0));
    EXPECT_EQ(copy.Condition(), ">5");
    EXPECT_EQ(copy.Operation(), foAND);
    EXPECT_NE(grid->ArrowWindow(0), nullptr);
    EXPECT_EQ(grid->ArrowWindow(3)->Direction(), 3);
}

}  // namespace
