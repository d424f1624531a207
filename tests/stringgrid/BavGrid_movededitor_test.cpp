// An editor left open after Enter belongs to the cell it was opened on. The
// application moving the current cell (FocusCell) and Ctrl+A selecting
// every cell while it stands open write nothing into any other cell: every
// cell but the one typed into keeps its text. Whatever the application
// changes under an open editor (the filter set again, rows or columns
// moved by the platform, the current cell moved by code), the typed text
// goes into the cell it was typed in, through validation, and nowhere else.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "brand_records.h"
#include "grid_fixture.h"
#include "stringgrid/BavFilter.h"
#include "stringgrid/BavUtil.h"
#include "stringgrid/editors/BqgUniEdits.h"
#include "stringgrid/editors/GridEditors.h"
#include "platform/win/testseams.h"
#include "platform/win/userinput.h"

namespace {

using MovedEditorTest = EditingGridTest;

AnsiString Original(int c, int r) {
    return "t" + std::to_string(c) + std::to_string(r);
}

TEST_F(MovedEditorTest, CtrlAAndCodeMovesWriteNoOtherCell) {
    for (const bool alwaysShown : {false, true}) {
        SCOPED_TRACE(alwaysShown ? "editor always shown" : "editor opened by F2");
        TGridOptions options = grid->Options();
        options.Include(goRangeSelect);
        if (alwaysShown) options.Include(goAlwaysShowEditor);
        grid->SetOptions(options);
        grid->SetColCount(3);
        grid->SetRowCount(4);
        for (int r = 1; r < 4; ++r)
            for (int c = 1; c < 3; ++c) grid->SetCells(c, r, Original(c, r));
        grid->FocusCell(1, 1, true);
        grid->SetFocus();
        Key(VK_F2);
        ASSERT_TRUE(grid->EditorActive());
        grid->InplaceEditor()->SetText("typed");
        Key(VK_RETURN);
        grid->FocusCell(2, 2, true);
        Chord(VK_CONTROL, 'A');
        grid->FocusCell(1, 3, true);
        Chord(VK_CONTROL, 'A');
        grid->FocusCell(2, 1, true);
        if (grid->EditorActive()) grid->HideCellEditor();
        for (int r = 1; r < 4; ++r)
            for (int c = 1; c < 3; ++c)
                EXPECT_EQ(grid->Cells(c, r), c == 1 && r == 1 ? AnsiString("typed") : Original(c, r))
                    << "cell " << c << "," << r;
        options.Exclude(goAlwaysShowEditor);
        grid->SetOptions(options);
    }
}

// The platform's own move, as a title dragged ends in.
class TMovableGrid : public TBavStringGrid {
public:
    using TBavStringGrid::TBavStringGrid;
    using TBavStringGrid::MoveColumn;
    using TBavStringGrid::MoveRow;
};

// Where each place's cells come from once the one at `from` moved to `to`.
std::vector<int> MovedOrder(int count, int from, int to) {
    std::vector<int> order;
    for (int i = 0; i < count; ++i) order.push_back(i);
    order.erase(order.begin() + from);
    order.insert(order.begin() + to, from);
    return order;
}

// A row or a column moved while the editor stands open with a text typed:
// by the application, by the platform's move (a derived grid's MoveRow and
// MoveColumn) or by dragging a column's title, then left by Enter or by
// the editor closed by code. The text is in the cell it was typed in,
// wherever that cell now stands, once, and every other cell keeps its own.
TEST_F(MovedEditorTest, ARowOrColumnMovedUnderTheOpenEditorTakesItsTypedTextOnce) {
    enum Road { byCode, byPlatform, byDrag };
    struct Move {
        Road road;
        bool rows;
        int from, to;
        TGridCoord typedAt;
        bool enter;  // left by Enter, or closed by code
    };
    const Move moves[] = {
        {byCode, false, 1, 3, {1, 2}, false},     {byPlatform, false, 1, 3, {1, 2}, false},
        {byDrag, false, 1, 3, {1, 2}, false},     {byPlatform, true, 2, 4, {2, 2}, true},
        {byPlatform, true, 4, 2, {2, 2}, true},   {byPlatform, true, 1, 3, {2, 2}, true},
        {byPlatform, true, 3, 1, {2, 2}, true},   {byPlatform, true, 1, 4, {2, 2}, true},
        {byPlatform, false, 2, 3, {2, 2}, true},  {byPlatform, false, 3, 2, {2, 2}, true},
        {byPlatform, false, 1, 3, {2, 2}, true},  {byPlatform, false, 3, 1, {2, 2}, true},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(std::string(move.road == byDrag ? "title dragged: " : move.road == byCode ? "by code: " : "") +
                     (move.rows ? "row " : "column ") + std::to_string(move.from) + " to " + std::to_string(move.to) +
                     (move.enter ? ", Enter" : ", closed by code"));
        delete grid;
        auto* movable = new TMovableGrid(form);
        grid = movable;
        grid->SetParent(form);
        grid->SetBounds(0, 0, 500, 300);
        grid->SetOptions(grid->Options() + TGridOptions{goEditing, goColMoving});
        grid->SetColCount(4);
        grid->SetRowCount(5);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c) grid->SetCells(c, r, Original(c, r));
        ProcessMessages();
        grid->FocusCell(move.typedAt.X, move.typedAt.Y, true);
        grid->SetFocus();
        Key(VK_F2);
        ASSERT_TRUE(grid->EditorActive());
        grid->InplaceEditor()->SetText("typed");
        if (move.road == byDrag) {
            const TRect from = grid->CellRect(move.from, 0), to = grid->CellRect(move.to, 0);
            const POINT press{(from.left + from.right) / 2, (from.top + from.bottom) / 2};
            const POINT drop{(to.left + to.right) / 2, press.y};
            SimulateMouseMove(grid->Handle(), press);
            SimulateMouseButton(grid->Handle(), press, VK_LBUTTON, true);
            SimulateMouseMove(grid->Handle(), drop);
            SimulateMouseButton(grid->Handle(), drop, VK_LBUTTON, false);
            ProcessMessages();
        } else if (move.road == byCode) {
            grid->NotifyColumnMoved(move.from, move.to);
        } else if (move.rows) {
            movable->MoveRow(move.from, move.to);
        } else {
            movable->MoveColumn(move.from, move.to);
        }
        if (move.enter) Key(VK_RETURN);
        if (grid->EditorActive()) grid->HideCellEditor();
        const std::vector<int> rows = move.rows ? MovedOrder(5, move.from, move.to) : MovedOrder(5, 0, 0);
        const std::vector<int> cols = move.rows ? MovedOrder(4, 0, 0) : MovedOrder(4, move.from, move.to);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c) {
                const int fromC = cols[std::size_t(c)], fromR = rows[std::size_t(r)];
                const bool typed = fromC == move.typedAt.X && fromR == move.typedAt.Y;
                EXPECT_EQ(grid->Cells(c, r), typed ? AnsiString("typed") : Original(fromC, fromR))
                    << "cell " << c << "," << r;
            }
    }
}

// The eight service records under the editor: id | 品牌 | 故障, the ids
// fixed.
class EditedRecordsTest : public EditingGridTest {
protected:
    void SetUp() override {
        EditingGridTest::SetUp();
        FillBrandRecords(grid, 3);
        ProcessMessages();
    }
    int RowOf(const std::string& id) {
        for (int r = 0; r < grid->RowCount(); ++r)
            if (grid->Cells(0, r) == id) return r;
        ADD_FAILURE() << "no row " << id;
        return -1;
    }
    void SetFilter(int col, const char* condition) {
        grid->Filter()->Clear();
        TFilterData* data = grid->Filter()->Add();
        data->SetColumn(col);
        data->SetCondition(condition);
        grid->SetFilterActive(true);
    }
    // F2 on the record's cell of column `col` as shown, `text` typed.
    void TypeInto(const std::string& id, int col, const AnsiString& text) {
        grid->FocusCell(col, RowOf(id), true);
        grid->SetFocus();
        Key(VK_F2);
        ASSERT_TRUE(grid->EditorActive());
        grid->InplaceEditor()->SetText(text);
    }
    // Ungrouped and unfiltered, every record's brand and fault, id2's fault
    // being `fault2`.
    void ExpectRecords(const AnsiString& fault2) {
        if (grid->EditorActive()) grid->HideCellEditor();
        grid->SetFilterActive(false);
        grid->UnGroup();
        const char* const brands[] = {"华为", "小米", "华为", "小米", "苹果", "小米", "华为", "苹果"};
        for (int r = 1; r <= 8; ++r) {
            const int row = RowOf("id" + std::to_string(r));
            if (row < 0) continue;
            EXPECT_EQ(grid->Cells(1, row), brands[r - 1]) << "id" << r;
            EXPECT_EQ(grid->Cells(2, row), r == 2 ? fault2 : AnsiString("f" + std::to_string(r))) << "id" << r;
        }
    }
};

// The application sets its filter again while the editor holds a typed
// text (a filter box's change: off, cleared, the condition, on), with a
// condition that hides no row or one that hides some, on a plain list and
// on a grouped one, then the user presses Enter.
TEST_F(EditedRecordsTest, AFilterSetAgainKeepsTheTypedTextInItsRecord) {
    const AnsiString typed = "改过𠀀";
    struct Case {
        const char* name;
        bool grouped, filteredBefore;
        const char* condition;
    };
    const Case cases[] = {
        {"plain, a condition hiding no row", false, false, "!不存在"},
        {"plain and filtered, the same condition again", false, true, "!不存在"},
        {"plain, a condition hiding rows", false, false, "!苹果"},
        {"grouped, a condition hiding no row", true, false, "!不存在"},
        {"grouped and filtered, the same condition again", true, true, "!不存在"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetFilterActive(false);
        grid->UnGroup();
        FillBrandRecords(grid, 3);
        // Grouped, the faults stand in the column the brands left.
        const int faults = c.grouped ? 1 : 2;
        if (c.grouped) grid->Group(1);
        if (c.filteredBefore) SetFilter(1, c.condition);
        TypeInto("id2", faults, typed);
        grid->SetFilterActive(false);
        SetFilter(1, c.condition);
        Key(VK_RETURN);
        ExpectRecords(typed);
    }
}

// A value OnCellValidate refuses never gets into the cell, whichever way
// the current cell leaves it: the application's FocusCell, Col, Row or
// Selection; validation runs once and the current cell stays
// on the edited one. An accepted value goes in the same ways, validated
// once.
TEST_F(EditedRecordsTest, EveryMoveAwayValidatesTheTypedText) {
    int validated = 0;
    grid->SetOnCellValidate([&validated](TObject*, int, int, AnsiString& value, bool& valid) {
        ++validated;
        valid = value != "坏值";
    });
    grid->SetOptions(grid->Options() + TGridOptions{goRangeSelect});
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"FocusCell", [this] { grid->FocusCell(2, 4, true); }},
        {"Col", [this] { grid->SetCol(1); }},
        {"Row", [this] { grid->SetRow(5); }},
        {"Selection", [this] { grid->SetSelection({1, 4, 2, 6}); }},
    };
    for (const auto& [road, leave] : roads)
        for (const AnsiString& value : {AnsiString("坏值"), AnsiString("好值")}) {
            SCOPED_TRACE(std::string(road) + " " + std::string(value));
            FillBrandRecords(grid, 3);
            TypeInto("id2", 2, value);
            validated = 0;
            leave();
            EXPECT_EQ(validated, 1);
            if (value == "坏值") {
                EXPECT_EQ(grid->Col(), 2);
                EXPECT_EQ(grid->Row(), 2);
            }
            ExpectRecords(value == "坏值" ? AnsiString("f2") : value);
        }
}

// A refused value, then a move away that the refusal keeps from happening
// (the application's FocusCell, Row, Col or MoveColRow, or the clerk's
// click on another cell), then Escape: the edited cell gets its own text
// back, never the text of the cell the move aimed at.
TEST_F(EditedRecordsTest, EscapeAfterARefusedMoveGivesTheCellItsOwnText) {
    grid->SetOnCellValidate([](TObject*, int, int, AnsiString& value, bool& valid) { valid = value != "坏值"; });
    grid->SetOptions(grid->Options() + TGridOptions{goRangeSelect});
    const auto click = [this](int col, int row) {
        const TRect cell = grid->CellRect(col, row);
        const POINT at{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
        SimulateMouseButton(grid->Handle(), at, VK_LBUTTON, true);
        SimulateMouseButton(grid->Handle(), at, VK_LBUTTON, false);
        ProcessMessages();
    };
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"FocusCell", [this] { grid->FocusCell(2, RowOf("id4"), true); }},
        {"Row", [this] { grid->SetRow(RowOf("id6")); }},
        {"Col", [this] { grid->SetCol(1); }},
        {"MoveColRow", [this] { grid->MoveColRow(1, RowOf("id8"), true, true); }},
        {"a click on another record", [&] { click(1, RowOf("id8")); }},
        {"a click on the same record's brand", [&] { click(1, RowOf("id2")); }},
    };
    for (const auto& [road, leave] : roads) {
        SCOPED_TRACE(road);
        FillBrandRecords(grid, 3);
        TypeInto("id2", 2, "坏值");
        leave();
        ASSERT_EQ(grid->Row(), RowOf("id2"));
        ASSERT_EQ(grid->Col(), 2);
        Key(VK_ESCAPE);
        ExpectRecords("f2");
    }
}

// The application merges the runs of equal brands while the clerk's 华为
// stands typed over id2's 小米: the runs are of the brands the cells store,
// so id2 joins id1 and id3 under one 华为 only when validation takes it.
TEST_F(EditedRecordsTest, MergeColumnCellsJoinsOnlyValidatedTexts) {
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "taken" : "refused");
        grid->SetOnCellValidate([taken](TObject*, int, int, AnsiString&, bool& valid) { valid = taken; });
        FillBrandRecords(grid, 3);
        TypeInto("id2", 1, "华为");
        grid->MergeColumnCells(1, true);
        const int id1 = RowOf("id1");
        EXPECT_EQ(grid->GetCellSpan(1, id1).Y, taken ? 2 : 0);
        EXPECT_EQ(grid->Cells(1, RowOf("id2")), taken ? "华为" : "小米");
        grid->SplitColumnCells(1);
    }
}

// The same moves by code while a separate control (a combo, a button
// edit, a spin, the Unicode editors) holds the typed value, the user then
// leaving by a key: the value goes into id2's 故障 through validation, or
// stays out when refused, and never into the cell the move reached.
TEST_F(EditedRecordsTest, AMoveByCodeUnderAnEditorControlWritesNoOtherRecord) {
    grid->SetOptions(grid->Options() + TGridOptions{goRangeSelect, goTabs});
    grid->Editors()->Combo()->Items()->Add("one");
    AnsiString refused;
    grid->SetOnCellValidate([&refused](TObject*, int, int, AnsiString& value, bool& valid) { valid = value != refused; });
    grid->SetOnCellValidateWide([&refused](TObject*, int, int, WideString& value, bool& valid) {
        valid = CellTextToWide(refused) != value;
    });
    const WideString typed = u"王'\U00020BB7明";
    const struct Control {
        TEditorType type;
        AnsiString value;  // as the cell holds it afterwards
        std::function<void(TBavStringGrid*)> type_in;
    } controls[] = {
        {edComboEdit, "改过", [](TBavStringGrid* g) { g->Editors()->Combo()->SetText("改过"); }},
        {edEditBtn, "0086123456789012", [](TBavStringGrid* g) { g->Editors()->EditBtn()->SetText("0086123456789012"); }},
        {edSpinEdit, "42", [](TBavStringGrid* g) { g->Editors()->Spin()->SetValue(42); }},
        {edUniEditBtn, WideToCellText(typed),
         [typed](TBavStringGrid* g) { SetWideText(g->Editors()->ControlOf(edUniEditBtn), typed); }},
    };
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"FocusCell", [this] { grid->FocusCell(2, 4, true); }},
        {"Selection", [this] { grid->SetSelection({1, 5, 2, 6}); }},
        {"MoveColRow", [this] { grid->MoveColRow(1, 5, true, true); }},
    };
    const std::pair<const char*, int> leaves[] = {{"Enter", VK_RETURN}, {"Tab", VK_TAB}, {"Escape", VK_ESCAPE}};
    for (const Control& control : controls)
        for (const auto& [road, move] : roads)
            for (const auto& [leave, key] : leaves)
                for (const bool refuse : {false, true}) {
                    SCOPED_TRACE(std::to_string(int(control.type)) + " " + road + " " + leave + (refuse ? " refused" : ""));
                    grid->SetOnGetEditorType([&control](TObject*, int, int, TEditorType& e) { e = control.type; });
                    refused = refuse ? control.value : AnsiString("-");
                    FillBrandRecords(grid, 3);
                    grid->FocusCell(2, RowOf("id2"), true);
                    grid->SetFocus();
                    Key(VK_F2);
                    ASSERT_TRUE(grid->EditorActive());
                    control.type_in(grid);
                    move();
                    Key(key);
                    if (grid->EditorActive()) grid->HideCellEditor();
                    grid->SetOnGetEditorType(nullptr);
                    // Escape after the move: the move took the value already.
                    const AnsiString fault2 = refuse ? AnsiString("f2") : control.value;
                    for (int r = 1; r <= 8; ++r) {
                        const AnsiString fault = r == 2 ? fault2 : AnsiString("f" + std::to_string(r));
                        EXPECT_EQ(CellTextToWide(grid->Cells(2, RowOf("id" + std::to_string(r)))), CellTextToWide(fault))
                            << "id" << r;
                    }
                }
}

// A value OnCellValidate refuses, typed into a separate control, then the
// application sorts, filters or puts a row in before the user leaves: the
// refused value is in no cell, id2's 故障 keeps f2, and no control stays
// open over a cell that another record now holds.
TEST_F(EditedRecordsTest, ARefusedValueOfAControlStaysOutWhateverTheApplicationDoes) {
    grid->SetOptions(grid->Options() + TGridOptions{goTabs});
    grid->SetOnCellValidate([](TObject*, int, int, AnsiString& value, bool& valid) { valid = value != "42"; });
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"sorted", [this] {
             grid->SortSettings()->SetColumn(1);
             grid->SortSettings()->SetDirection(sdDescending);
             grid->QSort();
         }},
        {"filtered", [this] { SetFilter(1, "!苹果"); }},
        {"row put in", [this] { grid->InsertRows(1, 1); }},
    };
    const std::pair<const char*, int> leaves[] = {{"Enter", VK_RETURN}, {"Tab", VK_TAB}, {"Escape", VK_ESCAPE}};
    for (const auto& [call, change] : calls)
        for (const auto& [leave, key] : leaves) {
            SCOPED_TRACE(std::string(call) + " " + leave);
            grid->SetFilterActive(false);
            FillBrandRecords(grid, 3);
            grid->SetOnGetEditorType([](TObject*, int, int, TEditorType& e) { e = edSpinEdit; });
            grid->FocusCell(2, RowOf("id2"), true);
            grid->SetFocus();
            Key(VK_F2);
            ASSERT_TRUE(grid->EditorActive());
            grid->Editors()->Spin()->SetValue(42);
            change();
            EXPECT_FALSE(grid->Editors()->Spin()->Visible());
            Key(key);
            if (grid->EditorActive()) grid->HideCellEditor();
            grid->SetOnGetEditorType(nullptr);
            for (int r = 0; r < grid->RowCount(); ++r) EXPECT_NE(grid->Cells(2, r), "42") << "row " << r;
            grid->SetFilterActive(false);
            for (int r = 1; r <= 8; ++r)
                EXPECT_EQ(grid->Cells(2, RowOf("id" + std::to_string(r))), AnsiString("f" + std::to_string(r))) << "id" << r;
        }
}

// The application switches the grid to whole-row selection (a browse
// mode) while the user's text stands in the editor: the text goes into the
// cell it was typed in before the current cell goes to the row's first
// column, and the row's other cells keep theirs, however the user goes on.
TEST_F(EditedRecordsTest, RowSelectSwitchedOnUnderTheEditorKeepsTheTypedTextInItsCell) {
    const AnsiString typed = "王'𠮷明";
    const std::pair<const char*, std::function<void()>> leaves[] = {
        {"Enter", [] { Key(VK_RETURN); }},
        {"Down", [] { Key(VK_DOWN); }},
        {"F2", [] { Key(VK_F2); }},
        {"Escape", [] { Key(VK_ESCAPE); }},
        {"closed by code", [this] { grid->HideCellEditor(); }},
    };
    bool refuse = false;
    grid->SetOnCellValidate([&refuse](TObject*, int, int, AnsiString&, bool& valid) { valid = !refuse; });
    for (const TEditorType type : {edNormal, edComboEdit})
        for (const auto& [leave, run] : leaves) {
          for (const bool refused : {false, true}) {
            SCOPED_TRACE(std::to_string(int(type)) + " " + leave + (refused ? " refused" : ""));
            refuse = refused;
            grid->SetOptions(grid->Options() - TGridOptions{goRowSelect} + TGridOptions{goEditing});
            EditAs(type);
            FillBrandRecords(grid, 3);
            grid->FocusCell(2, RowOf("id2"), true);
            grid->SetFocus();
            Key(VK_F2);
            ASSERT_TRUE(grid->EditorActive());
            if (type == edNormal)
                grid->InplaceEditor()->SetText(typed);
            else
                grid->Editors()->Combo()->SetText(typed);
            grid->SetOptions(grid->Options() + TGridOptions{goRowSelect});
            run();
            grid->SetOnGetEditorType(nullptr);
            refuse = false;
            ExpectRecords(refused ? AnsiString("f2") : typed);
          }
        }
    grid->SetOptions(grid->Options() - TGridOptions{goRowSelect});
}

// A value typed into a Unicode editor and refused leaves the cell exactly as
// it was, the text the application reads back included: a plain text stays
// plain, however the user or the application leaves the editor.
TEST_F(EditedRecordsTest, ARefusedWideValueLeavesTheCellsOwnText) {
    grid->SetOptions(grid->Options() + TGridOptions{goTabs});
    grid->SetOnCellValidateWide([](TObject*, int, int, WideString&, bool& valid) { valid = false; });
    const std::pair<const char*, std::function<void()>> leaves[] = {
        {"Enter", [] { Key(VK_RETURN); }},
        {"Tab", [] { Key(VK_TAB); }},
        {"FocusCell", [this] { grid->FocusCell(1, 5, true); }},
        {"sorted", [this] { grid->SortByHeader(1, false); }},
    };
    for (const TEditorType type : {edUniEdit, edUniEditBtn, edUniMemo, edUniComboEdit})
        for (const auto& [leave, run] : leaves) {
            SCOPED_TRACE(std::to_string(int(type)) + " " + leave);
            EditAs(type);
            FillBrandRecords(grid, 3);
            grid->FocusCell(2, RowOf("id2"), true);
            grid->SetFocus();
            Key(VK_F2);
            ASSERT_TRUE(grid->EditorActive());
            SetWideText(grid->Editors()->ControlOf(type), u"王'\U00020BB7明");
            run();
            grid->SetOnGetEditorType(nullptr);
            if (grid->EditorActive()) Key(VK_ESCAPE);
            if (grid->EditorActive()) grid->HideCellEditor();
            ExpectRecords("f2");
        }
}

// The application merges id1's and id2's 故障 into one area after a value
// typed into id2 was refused, the current cell staying on id2 under the
// area. The editor then opened (F2 or a character typed) stands on the
// area's base cell, id1: whatever the user does with it, refused, cancelled
// or split afterwards, no cell ever takes another cell's text.
TEST_F(EditedRecordsTest, AnAreaMergedOverARefusedEditKeepsEveryCellsText) {
    bool refuse = true;
    grid->SetOnCellValidate([&refuse](TObject*, int, int, AnsiString&, bool& valid) { valid = !refuse; });
    struct Case {
        const char* name;
        bool byTyping;
        int leave;
        bool split;
    };
    const Case cases[] = {
        {"F2, Enter", false, VK_RETURN, false},
        {"F2, Escape", false, VK_ESCAPE, false},
        {"typed, Enter", true, VK_RETURN, false},
        {"typed, Escape", true, VK_ESCAPE, false},
        {"F2, Enter, split", false, VK_RETURN, true},
        {"typed, Enter, split", true, VK_RETURN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        refuse = true;
        FillBrandRecords(grid, 3);
        TypeInto("id2", 2, "坏值");
        Key(VK_RETURN);
        grid->MergeCells(2, RowOf("id1"), 1, 2);
        if (c.byTyping)
            Key('K', "k");
        else
            Key(VK_F2);
        Key(c.leave);
        if (c.split) grid->SplitCells(2, RowOf("id1"));
        if (grid->EditorActive()) Key(VK_ESCAPE);
        refuse = false;
        if (!c.split) grid->SplitCells(2, RowOf("id1"));
        ExpectRecords("f2");
    }
}

}  // namespace
