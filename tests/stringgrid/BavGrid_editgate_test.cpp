// Every public call that changes the grid's rows, columns, filter, sort,
// grouping or current cell first posts the text typed into the open editor
// into the cell it was typed in, through validation, while that cell still
// stands where it was typed; a call that names rows by place acts on the
// records standing there when it was made. (Every test of the grid also
// fails on a typed text lost by any other road: tests/support/typed_text_watch.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "brand_records.h"
#include "platform/rtl/streams.h"
#include "stringgrid/BavFilter.h"
#include "stringgrid/BavHeldText.h"
#include "tests/stringgrid/movable_grid.h"
#include "stringgrid/BavObj.h"
#include "stringgrid/BavOptions.h"

namespace {


class EditGateTest : public EditingGridTest {
public:
    // A fresh grid of the records, editing.
    void Rebuild() {
        delete grid;
        grid = new TMovable(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 500, 300);
        grid->SetOptions(grid->Options() + TGridOptions{goEditing, goRangeSelect});
        FillBrandRecords(grid, 4);
    }
    // The editor open over (col, row) with `typed` in it.
    void Type(int col, int row, const AnsiString& typed) {
        ProcessMessages();
        grid->FocusCell(col, row, true);
        grid->SetFocus();
        Key(VK_F2);
        ASSERT_TRUE(grid->EditorActive());
        grid->InplaceEditor()->SetText(typed);
    }
    // Each validation as the record's id, the column's title and the value.
    void RecordValidations(std::vector<std::string>& validated) {
        grid->SetOnCellValidate([this, &validated](TObject*, int col, int row, AnsiString& value, bool&) {
            validated.push_back(std::string(grid->Cells(0, row)) + "|" + std::string(grid->Cells(col, 0)) + "|" +
                                std::string(value));
        });
    }
    int RowOf(const std::string& id) {
        for (int r = 0; r < grid->RowCount(); ++r)
            if (grid->Cells(0, r) == id) return r;
        return -1;
    }
    int ColOf(const std::string& title) {
        for (int c = 0; c < grid->ColCount(); ++c)
            if (grid->Cells(c, 0) == title) return c;
        return -1;
    }
    // The display row of the group header of `brand`.
    int Header(const std::string& brand) {
        for (int r = 1; r < grid->RowCount(); ++r)
            if (grid->IsNodeRow(r) && grid->Cells(1, r) == brand) return r;
        return -1;
    }
    int Real(int row) { return grid->RealRowIndex(row); }
    void Grouped() { grid->Group(1); }
    void Folded() {
        Grouped();
        grid->ContractNode(Real(Header("华为")));
    }
    void Condition(const char* condition) {
        TFilterData* data = grid->Filter()->Add();
        data->SetColumn(1);
        data->SetCondition(condition);
    }
    // A file of the records as a CSV, in the test's own runtime directory.
    std::string CsvOfRecords() {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        const auto path =
            std::filesystem::path(runtime ? runtime : std::filesystem::temp_directory_path().c_str()) / "gate.csv";
        std::ofstream(path, std::ios::binary) << "id,品牌,故障,备注\r\nn1,华为,g1,y1\r\n";
        return path.string();
    }
};

struct Mutator {
    const char* name;
    // Brings the grid to a state where the call changes something.
    std::function<void(EditGateTest&, TBavStringGrid*)> setup;
    std::function<void(EditGateTest&, TBavStringGrid*)> call;
};

using G = EditGateTest&;
using B = TBavStringGrid*;
const auto kNone = [](G, B) {};

const Mutator kMutators[] = {
    {"AddRow", kNone, [](G, B g) { g->AddRow(); }},
    {"AppendRow", kNone, [](G, B g) { g->AppendRow(); }},
    {"Assign", kNone,
     [](G, B g) {
         const std::unique_ptr<TBavStringGrid> other(new TBavStringGrid(g->Owner()));
         other->SetColCount(2);
         other->SetRowCount(2);
         other->SetCells(0, 1, "n1");
         g->Assign(other.get());
     }},
    {"AutoDeleteRow", kNone, [](G t, B g) { g->AutoDeleteRow(t.RowOf("id1")); }},
    {"AutoInsertRow", kNone, [](G t, B g) { g->AutoInsertRow(t.RowOf("id1")); }},
    {"ApplyFilter", [](G t, B) { t.Condition("!苹果"); }, [](G, B g) { g->ApplyFilter(); }},
    {"Clear", kNone, [](G, B g) { g->Clear(); }},
    {"ContractAll", [](G t, B) { t.Grouped(); }, [](G, B g) { g->ContractAll(); }},
    {"ContractNode", [](G t, B) { t.Grouped(); }, [](G t, B g) { g->ContractNode(t.Real(t.Header("华为"))); }},
    {"DeleteRealRow", kNone, [](G t, B g) { g->DeleteRealRow(t.Real(t.RowOf("id1"))); }},
    {"DeleteRowList", kNone, [](G t, B g) { g->DeleteRowList({t.RowOf("id1")}); }},
    {"DeleteRowsCore", kNone, [](G t, B g) { g->DeleteRowsCore(t.RowOf("id1"), 1, true); }},
    {"DeleteRowsRaw", kNone, [](G t, B g) { g->DeleteRowsRaw(t.RowOf("id1"), 1); }},
    {"ExpandAll", [](G t, B) { t.Folded(); }, [](G, B g) { g->ExpandAll(); }},
    {"ExpandNode", [](G t, B) { t.Folded(); }, [](G t, B g) { g->ExpandNode(t.Real(t.Header("华为"))); }},
    {"Group", kNone, [](G, B g) { g->Group(1); }},
    {"HideRowList", kNone, [](G t, B g) { g->HideRowList({t.RowOf("id1")}); }},
    {"HideRows", kNone, [](G t, B g) { g->HideRows(t.RowOf("id1"), t.RowOf("id1")); }},
    {"HideSelection", kNone, [](G, B g) { g->HideSelection(); }},
    {"InsertCols", kNone, [](G, B g) { g->InsertCols(1, 1); }},
    {"InsertNodeChildRow", [](G t, B) { t.Grouped(); },
     [](G t, B g) { g->InsertNodeChildRow(t.Real(t.Header("华为") + 1), 0); }},
    {"InsertRealRow", kNone, [](G, B g) { g->InsertRealRow(1); }},
    {"InsertRows", kNone, [](G, B g) { g->InsertRows(1, 1); }},
    {"LoadCSV", kNone, [](G t, B g) { g->LoadCSV(t.CsvOfRecords()); }},
    {"LoadCSVFile", kNone, [](G t, B g) { g->LoadCSVFile(t.CsvOfRecords()); }},
    {"LoadCellsFromStream", kNone,
     [](G, B g) {
         TMemoryStream stream;
         g->SaveCellsToStream(&stream);
         stream.SetPosition(0);
         g->LoadCellsFromStream(&stream);
     }},
    {"MergeCells", kNone, [](G t, B g) { g->MergeCells(1, t.RowOf("id2"), 1, 2); }},
    {"NotifyColumnMoved", kNone, [](G, B g) { g->NotifyColumnMoved(1, 3); }},
    {"NotifyRowMoved", kNone, [](G t, B g) { g->NotifyRowMoved(t.RowOf("id1"), t.RowOf("id3")); }},
    {"QSort", [](G, B g) { g->SortSettings()->SetColumn(3); }, [](G, B g) { g->QSort(); }},
    {"QSortIndexed", [](G, B g) { g->SortIndexes()->AddIndex(3, false); }, [](G, B g) { g->QSortIndexed(); }},
    {"QuickSortByRowOrder",
     [](G, B g) {
         g->SortSettings()->SetColumn(3);
         g->SortSettings()->SetDirection(sdDescending);
         g->QSort();
         g->UnSort();
     },
     [](G, B g) { g->QuickSortByRowOrder(0, 8); }},
    {"QuickSortRows", [](G, B g) { g->SortSettings()->SetDirection(sdDescending); },
     [](G, B g) { g->QuickSortRows(3, 1, 8); }},
    {"QuickSortRowsIndexed", [](G, B g) { g->SortIndexes()->AddIndex(3, false); },
     [](G, B g) { g->QuickSortRowsIndexed(1, 8); }},
    {"RemoveAllNodes", [](G t, B) { t.Folded(); }, [](G, B g) { g->RemoveAllNodes(); }},
    {"RemoveCols", kNone, [](G, B g) { g->RemoveCols(1, 1); }},
    {"RemoveGroupLevel", [](G t, B g) {
         t.Grouped();
         g->SubGroup(2);
     },
     [](G, B g) { g->RemoveGroupLevel(2); }},
    {"RemoveNode", [](G t, B) { t.Folded(); }, [](G t, B g) { g->RemoveNode(t.Real(t.Header("华为"))); }},
    {"RemoveNodeChildRow", [](G t, B) { t.Grouped(); },
     [](G t, B g) { g->RemoveNodeChildRow(t.Real(t.RowOf("id1"))); }},
    {"RemoveRows", kNone, [](G t, B g) { g->RemoveRows(t.RowOf("id1"), 1); }},
    {"RemoveRowsText", kNone, [](G t, B g) { g->RemoveRowsText(t.RowOf("id1"), 1); }},
    {"RemoveSelectedRows",
     [](G t, B g) {
         g->MouseActions()->SetDisjunctRowSelect(true);
         g->SetRowSelect(t.RowOf("id1"), true);
     },
     [](G, B g) { g->RemoveSelectedRows(); }},
    {"RestoreSelection", [](G, B g) { g->HideSelection(); }, [](G, B g) { g->RestoreSelection(); }},
    {"SetColCount", kNone, [](G, B g) { g->SetColCount(5); }},
    {"SetFixedCols", kNone, [](G, B g) { g->SetFixedCols(2); }},
    {"SetFixedRows", kNone, [](G, B g) { g->SetFixedRows(2); }},
    {"SetFilterActive", [](G t, B) { t.Condition("!苹果"); }, [](G, B g) { g->SetFilterActive(true); }},
    {"SetRowCount", kNone, [](G, B g) { g->SetRowCount(12); }},
    {"SetRowEx", kNone, [](G, B g) { g->SetRowEx(5); }},
    {"SetSelectionRect", kNone, [](G, B g) { g->SetSelectionRect({1, 5, 1, 5}); }},
    {"SplitCells", [](G t, B g) { g->MergeCells(1, t.RowOf("id2"), 1, 2); }, [](G t, B g) { g->SplitCells(1, t.RowOf("id2")); }},
    {"SortByHeader", kNone, [](G, B g) { g->SortByHeader(3, false); }},
    {"SortNodeChildren", [](G t, B g) {
         t.Grouped();
         g->SortSettings()->SetColumn(2);
         g->SortSettings()->SetDirection(sdDescending);
     },
     [](G, B g) { g->SortNodeChildren(false); }},
    {"SortNodes", [](G t, B g) {
         t.Grouped();
         g->SortSettings()->SetColumn(2);
         g->SortSettings()->SetDirection(sdDescending);
     },
     [](G, B g) { g->SortNodes(); }},
    {"SortNodesIndexed", [](G t, B g) {
         t.Grouped();
         g->SortIndexes()->AddIndex(2, false);
     },
     [](G, B g) { g->SortNodesIndexed(); }},
    {"SortRangeIndexed", [](G, B g) { g->SortIndexes()->AddIndex(3, false); },
     [](G, B g) { g->SortRangeIndexed(1, 8); }},
    {"SubGroup", [](G t, B) { t.Grouped(); }, [](G, B g) { g->SubGroup(2); }},
    {"SwapRows", kNone, [](G t, B g) { g->SwapRows(t.RowOf("id1"), t.RowOf("id3")); }},
    {"UnGroup", [](G t, B) { t.Grouped(); }, [](G, B g) { g->UnGroup(); }},
    {"UnHideAllRows", [](G t, B g) { g->HideRows(t.RowOf("id1"), t.RowOf("id1")); },
     [](G, B g) { g->UnHideAllRows(); }},
    {"UnHideRows", [](G t, B g) { g->HideRows(t.RowOf("id1"), t.RowOf("id1")); }, [](G, B g) { g->UnHideRows(1, 1); }},
    {"UnSort",
     [](G, B g) {
         g->SortSettings()->SetColumn(3);
         g->SortSettings()->SetDirection(sdDescending);
         g->QSort();
     },
     [](G, B g) { g->UnSort(); }},
    // The platform's calls that move the current cell or the cells.
    {"FocusCell", kNone, [](G, B g) { g->FocusCell(1, 5, true); }},
    {"MoveColRow", kNone, [](G, B g) { g->MoveColRow(1, 5, true, true); }},
    {"SetCol", kNone, [](G, B g) { g->SetCol(3); }},
    {"SetRow", kNone, [](G, B g) { g->SetRow(5); }},
    {"SetSelection", kNone, [](G, B g) { g->SetSelection({1, 5, 3, 6}); }},
    {"MoveColumn", kNone, [](G, B g) { static_cast<TMovable*>(g)->MoveColumn(1, 3); }},
    {"MoveRow", kNone, [](G t, B g) { static_cast<TMovable*>(g)->MoveRow(t.RowOf("id1"), t.RowOf("id3")); }},
};

// The editor open over id2's 故障 with 改过 typed, each call: validation runs
// once, on id2's 故障, before the call moves it, and the text is in id2's
// 故障 afterwards (where id2 is left) and in no other cell.
TEST_F(EditGateTest, EveryListedCallPostsTheTypedTextIntoItsCell) {
    const AnsiString typed = "改过";
    for (const Mutator& m : kMutators) {
        SCOPED_TRACE(m.name);
        Rebuild();
        m.setup(*this, grid);
        std::vector<std::string> validated;
        RecordValidations(validated);
        Type(ColOf("故障"), RowOf("id2"), typed);
        m.call(*this, grid);
        EXPECT_EQ(validated, std::vector<std::string>{"id2|故障|" + std::string(typed)});
        if (grid->EditorActive()) grid->HideCellEditor();
        grid->SetOnCellValidate(nullptr);
        if (grid->GroupColumn() >= 0) grid->UnGroup();
        grid->SetFilterActive(false);
        grid->UnHideAllRows();
        const int fault = ColOf("故障");
        for (int r = 1; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c) {
                if (grid->Cells(c, r) != typed) continue;
                EXPECT_TRUE(c == fault && grid->Cells(0, r) == "id2") << "typed text at " << c << "," << r;
            }
        if (const int row = RowOf("id2"); row >= 0 && fault >= 0) {
            EXPECT_EQ(grid->Cells(fault, row), typed);
        }
    }
}

// The same calls under an application that refuses the typed 改过 over
// id2's 故障: the call goes on and asks the clerk nothing; once it is done
// the editor is open again over id2's 故障 with 改过 in it, and the clerk
// reads so beside it; Enter then stores it there when the application
// takes it. Where id2 or its 故障 went (out of the list, out of view, no
// longer editable) the clerk reads that 改过 cannot be stored. Either way
// 改过 is in no other cell. (The moves of the current cell, and the save
// LoadCellsFromStream starts with, keep the editor where it is.)
TEST_F(EditGateTest, ARefusedTextWaitsForItsCellWhileEveryListedCallGoesOn) {
    const AnsiString typed = "改过";
    const std::set<std::string> moves = {"FocusCell",     "MoveColRow",       "SetCol",
                                         "SetRow",        "SetSelection",     "SetRowEx",
                                         "HideSelection", "RestoreSelection", "SetSelectionRect",
                                         "LoadCellsFromStream"};
    for (const Mutator& m : kMutators) {
        if (moves.count(m.name)) continue;
        SCOPED_TRACE(m.name);
        Rebuild();
        form->Show();
        m.setup(*this, grid);
        grid->SetOnCellValidate([](TObject*, int, int, AnsiString&, bool& valid) { valid = false; });
        Type(ColOf("故障"), RowOf("id2"), typed);
        m.call(*this, grid);
        ProcessMessages();
        // Clear empties every cell, the ids too, and keeps the rows: id2
        // stays in its row.
        const bool cleared = std::string(m.name) == "Clear";
        const int fault = cleared ? 2 : ColOf("故障");
        const int row = cleared ? 2 : RowOf("id2");
        const bool editable = row >= 0 && fault >= 0 && grid->IsEditableCell(fault, row);
        const THintWindow* notice = HeldTextNotice(*grid);
        ASSERT_NE(notice, nullptr);
        const std::string told(notice->Caption());
        EXPECT_NE(told.find("“改过”未被接受"), std::string::npos) << told;
        if (editable) {
            ASSERT_TRUE(grid->EditorActive());
            EXPECT_EQ(grid->Col(), fault);
            EXPECT_EQ(grid->Row(), row);
            EXPECT_EQ(grid->InplaceEditor()->Text(), typed);
            EXPECT_NE(told.find("按 Esc 放弃"), std::string::npos) << told;
            grid->SetOnCellValidate(nullptr);
            Key(VK_RETURN);
            EXPECT_EQ(HeldTextNotice(*grid), nullptr);
        } else {
            EXPECT_NE(told.find("无法保存"), std::string::npos) << told;
            EXPECT_FALSE(grid->EditorActive());
            grid->SetFocus();
            Key(VK_ESCAPE);
            EXPECT_EQ(HeldTextNotice(*grid), nullptr);
        }
        grid->SetOnCellValidate(nullptr);
        if (grid->EditorActive()) grid->HideCellEditor();
        if (grid->GroupColumn() >= 0) grid->UnGroup();
        grid->SetFilterActive(false);
        grid->UnHideAllRows();
        const int faultNow = cleared ? fault : ColOf("故障");
        const int rowNow = cleared ? row : RowOf("id2");
        for (int r = 1; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c) {
                if (grid->Cells(c, r) != typed) continue;
                EXPECT_TRUE(editable && c == faultNow && r == rowNow) << "typed text at " << c << "," << r;
            }
        if (editable) {
            EXPECT_EQ(grid->Cells(faultNow, rowNow), typed);
        }
    }
}

// 改过 typed over id2's 故障, then the application names the current cell
// again (or the cell's row, column or selection) or scrolls it out of view
// and back: the editor still holds 改过, Enter storing it into id2's 故障
// through one validation and Escape giving the cell back f2; or the call
// closed the editor, and 改过 went into id2's 故障 through one validation.
TEST_F(EditGateTest, AMoveThatKeepsTheEditorKeepsTheTypedText) {
    const AnsiString typed = "改过";
    const struct {
        const char* name;
        std::function<void(B, int col, int row)> move;
    } moves[] = {
        {"FocusCell", [](B g, int col, int row) { g->FocusCell(col, row, true); }},
        {"MoveColRow", [](B g, int col, int row) { g->MoveColRow(col, row, true, true); }},
        {"SetRow", [](B g, int, int row) { g->SetRow(row); }},
        {"SetCol", [](B g, int col, int) { g->SetCol(col); }},
        {"SetSelection", [](B g, int col, int row) { g->SetSelection({col, row, col, row}); }},
        {"SetTopRow",
         [](B g, int, int row) {
             g->SetTopRow(row + 20);
             g->SetTopRow(1);
         }},
    };
    for (const auto& move : moves)
        for (const bool escape : {false, true}) {
            SCOPED_TRACE(std::string(move.name) + (escape ? ", Escape" : ", Enter"));
            Rebuild();
            grid->SetRowCount(40);
            form->Show();
            std::vector<std::string> validated;
            RecordValidations(validated);
            const int col = ColOf("故障"), row = RowOf("id2");
            Type(col, row, typed);
            move.move(grid, col, row);
            ProcessMessages();
            const bool kept = grid->InplaceEditor()->Visible();
            if (kept) {
                EXPECT_EQ(grid->InplaceEditor()->Text(), typed);
                Key(escape ? VK_ESCAPE : VK_RETURN);
            }
            if (grid->EditorActive()) grid->HideCellEditor();
            const bool stored = !kept || !escape;
            EXPECT_EQ(validated, stored ? std::vector<std::string>{"id2|故障|" + std::string(typed)}
                                        : std::vector<std::string>{});
            EXPECT_EQ(grid->Cells(col, row), stored ? typed : AnsiString("f2"));
        }
}

// The application keeps its list sorted by 故障 (its OnCellValidate sorts
// again after each edit); the clerk types z4 over id4's 故障 and, the
// editor open, the application acts on id6 by its row ("delete this
// order"): the gate's sort moves id4 to the end and id7 up to id6's row,
// yet the call acts on id6. The typed text stays in id4's 故障.
TEST_F(EditGateTest, ACallActsOnTheRecordItNamedThoughValidationSorts) {
    const struct {
        const char* name;
        std::function<void(G, B, int row)> call;
        std::function<void(G, B)> check;
        std::function<void(G, B)> setup = nullptr;
    } cases[] = {
        {"RemoveRows", [](G, B g, int row) { g->RemoveRows(row, 1); },
         [](G t, B) {
             EXPECT_EQ(t.RowOf("id6"), -1);
             EXPECT_NE(t.RowOf("id7"), -1);
         }},
        {"DeleteRowList", [](G, B g, int row) { g->DeleteRowList({row}); },
         [](G t, B) {
             EXPECT_EQ(t.RowOf("id6"), -1);
             EXPECT_NE(t.RowOf("id7"), -1);
         }},
        {"HideRows", [](G, B g, int row) { g->HideRows(row, row); },
         [](G t, B) {
             EXPECT_EQ(t.RowOf("id6"), -1);
             EXPECT_NE(t.RowOf("id7"), -1);
         }},
        {"MoveRow", [](G, B g, int row) { static_cast<TMovable*>(g)->MoveRow(row, 1); },
         [](G, B g) { EXPECT_EQ(g->Cells(0, 1), "id6"); }},
        {"MergeCells", [](G, B g, int row) { g->MergeCells(1, row, 1, 2); },
         [](G t, B g) {
             EXPECT_EQ(g->GetBaseCell(1, t.RowOf("id7")), (TGridCoord{1, t.RowOf("id6")}));
             EXPECT_FALSE(g->IsMergedCell(1, t.RowOf("id8")));
         }},
        // The 品牌 of id5 and id6 made one area first: split where id6 is.
        {"SplitCells", [](G, B g, int row) { g->SplitCells(1, row); },
         [](G t, B g) {
             EXPECT_FALSE(g->IsMergedCell(1, t.RowOf("id5")));
             EXPECT_FALSE(g->IsMergedCell(1, t.RowOf("id6")));
         },
         [](G t, B g) { g->MergeCells(1, t.RowOf("id5"), 1, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        if (c.setup) c.setup(*this, grid);
        grid->SortSettings()->SetColumn(2);
        grid->SetOnCellValidate([this](TObject*, int, int, AnsiString&, bool&) { grid->QSort(); });
        Type(2, RowOf("id4"), "z4");
        c.call(*this, grid, RowOf("id6"));
        c.check(*this, grid);
        if (grid->EditorActive()) grid->HideCellEditor();
        ASSERT_NE(RowOf("id4"), -1);
        EXPECT_EQ(grid->Cells(2, RowOf("id4")), "z4");
    }
}

// The list kept sorted by 故障, z2 typed over id2's 故障, and a block of
// two lines pasted over the edited cell and the 备注 beside it: the clerk
// aimed it at id2 and id3, as they stood, and there it lands, though the
// typed text sorts id2 to the end before the paste writes.
TEST_F(EditGateTest, APasteOverTheEditedCellLandsOnTheRecordsAimedAt) {
    Rebuild();
    grid->SortSettings()->SetColumn(2);
    grid->SetOnCellValidate([this](TObject*, int, int, AnsiString&, bool&) { grid->QSort(); });
    Type(2, RowOf("id2"), "z2");
    grid->PasteText(2, RowOf("id2"), "p1\tq1\r\np2\tq2\r\n");
    if (grid->EditorActive()) grid->HideCellEditor();
    const auto record = [this](const char* id) {
        const int row = RowOf(id);
        return std::string(grid->Cells(2, row)) + "," + std::string(grid->Cells(3, row));
    };
    EXPECT_EQ(record("id2"), "p1,q1");
    EXPECT_EQ(record("id3"), "p2,q2");
    EXPECT_EQ(record("id4"), "f4,x4");
}

// A range the application sorts by code, f0 typed over id5's 故障: the
// rows compare the typed text, which sorts first, and no other fault is
// written over, whether the rows move or the column is sorted alone.
TEST_F(EditGateTest, ARangeSortedByCodeComparesTheTypedText) {
    const struct {
        const char* name;
        std::function<void(B)> sort;
    } sorts[] = {
        {"QuickSortRows", [](B g) { g->QuickSortRows(2, 1, 8); }},
        {"QuickSortRowsIndexed",
         [](B g) {
             g->SortIndexes()->AddIndex(2, true);
             g->QuickSortRowsIndexed(1, 8);
         }},
    };
    for (const auto& sort : sorts)
        for (const bool singleColumn : {false, true}) {
            SCOPED_TRACE(std::string(sort.name) + (singleColumn ? ", one column" : ""));
            Rebuild();
            // The rows a sort of a range compares against stand after it.
            grid->SetRowCount(12);
            grid->SortSettings()->SetSingleColumn(singleColumn);
            grid->SortSettings()->SetColumn(2);
            std::vector<std::string> validated;
            RecordValidations(validated);
            Type(2, RowOf("id5"), "f0");
            sort.sort(grid);
            if (grid->EditorActive()) grid->HideCellEditor();
            EXPECT_EQ(validated, std::vector<std::string>{"id5|故障|f0"});
            std::vector<std::string> faults;
            for (int r = 1; r <= 8; ++r) faults.emplace_back(grid->Cells(2, r));
            EXPECT_EQ(faults, (std::vector<std::string>{"f0", "f1", "f2", "f3", "f4", "f6", "f7", "f8"}));
            if (!singleColumn) {
                EXPECT_EQ(grid->Cells(0, 1), "id5");
            }
        }
}

// Cells saved while the editor holds a text: what is saved is what the
// cell stores once the text passed validation, the typed text when taken,
// the cell's own when refused; the stream is read as text.
TEST_F(EditGateTest, CellsSavedUnderTheEditorHoldTheValidatedText) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "taken");
        Rebuild();
        std::vector<std::string> validated;
        RecordValidations(validated);
        const auto record = grid->OnCellValidate();
        grid->SetOnCellValidate([record, refused](TObject* sender, int col, int row, AnsiString& value, bool& valid) {
            record(sender, col, row, value, valid);
            valid = !refused;
        });
        Type(2, RowOf("id2"), "坏值");
        TMemoryStream stream;
        grid->SaveCellsToStream(&stream);
        const std::string saved(static_cast<const char*>(stream.Memory()), std::size_t(stream.Size()));
        EXPECT_EQ(validated, std::vector<std::string>{"id2|故障|坏值"});
        EXPECT_EQ(saved.find("坏值") != std::string::npos, !refused) << saved;
        EXPECT_EQ(saved.find(",f2\r\n") != std::string::npos, refused) << saved;
    }
}

}  // namespace
