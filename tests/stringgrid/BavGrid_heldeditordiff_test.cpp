// Two grids of the same service records run one seeded sequence of the
// application's calls. On the first the clerk types a text into a cell
// (into the open editor, or composed with the input method and committed
// after the call) and holds the editor open across the call; on the second
// the application writes the same text into the same record's cell by code
// first, then makes the same call. The application names its records by
// id and looks their rows up when it calls; half the runs keep the list
// sorted by 故障 in OnCellValidate (on the second grid, after the write,
// at the moment the first grid validated) and after each call of their
// own. In half the runs the application
// refuses some of the texts typed: the second grid is not written then.
// The clerk expects the typed text to reach OnCellValidate once, in its
// own record and column, and the two grids to hold the same records in the
// same places after every step, hidden ones and merged areas included. A
// refused text is the clerk's still once the call is done: it is back in
// the editor over its own cell (the clerk then gives it up with Escape),
// or, its cell gone, the clerk reads that it cannot be stored.
// SERVIORA_HELD_DIFF_SEEDS runs that many seeds of each kind, outside the
// suite, and SERVIORA_HELD_DIFF_SEED the one seed given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "brand_records.h"
#include "platform/win/testseams.h"
#include "platform/win/userinput.h"
#include "stringgrid/BavFilter.h"
#include "stringgrid/BavHeldText.h"
#include "tests/stringgrid/movable_grid.h"

namespace {


using B = TBavStringGrid*;

int RowOf(B g, const std::string& id) {
    for (int r = 1; r < g->RowCount(); ++r)
        if (g->Cells(0, r) == id) return r;
    return -1;
}

int ColOf(B g, const std::string& title) {
    for (int c = 0; c < g->ColCount(); ++c)
        if (g->Cells(c, 0) == title) return c;
    return -1;
}

// One step: the record and column typed into, the text, and the records
// and text the call names.
struct TStep {
    std::string target, title, typed, x, y, written;
    bool composed = false, refused = false;
};

struct TCall {
    const char* name;
    std::function<void(B, const TStep&)> run;
};

void WithRow(B g, const std::string& id, const std::function<void(int)>& act) {
    if (const int row = RowOf(g, id); row >= 1) act(row);
}

const TCall kCalls[] = {
    {"RemoveRows", [](B g, const TStep& s) { WithRow(g, s.x, [g](int r) { g->RemoveRows(r, 1); }); }},
    {"DeleteRowList", [](B g, const TStep& s) { WithRow(g, s.x, [g](int r) { g->DeleteRowList({r}); }); }},
    {"HideRows",
     [](B g, const TStep& s) {
         WithRow(g, s.x, [g](int r) { g->HideRows(g->RealRowIndex(r), g->RealRowIndex(r)); });
     }},
    {"UnHideAllRows", [](B g, const TStep&) { g->UnHideAllRows(); }},
    {"MoveRow",
     [](B g, const TStep& s) {
         const int from = RowOf(g, s.x), to = RowOf(g, s.y);
         if (from >= 1 && to >= 1) static_cast<TMovable*>(g)->MoveRow(from, to);
     }},
    {"SwapRows",
     [](B g, const TStep& s) {
         const int row1 = RowOf(g, s.x), row2 = RowOf(g, s.y);
         if (row1 >= 1 && row2 >= 1) g->SwapRows(row1, row2);
     }},
    {"MergeCells",
     [](B g, const TStep& s) {
         WithRow(g, s.x, [g](int r) { g->MergeCells(ColOf(g, "品牌"), r, 1, 2); });
     }},
    {"SplitCells", [](B g, const TStep& s) { WithRow(g, s.x, [g](int r) { g->SplitCells(ColOf(g, "品牌"), r); }); }},
    {"InsertRows",
     [](B g, const TStep& s) {
         WithRow(g, s.x, [g, &s](int r) {
             g->InsertRows(r, 1);
             g->SetCells(0, RowOf(g, s.x) - 1, "n" + s.written);
         });
     }},
    {"ClearRows", [](B g, const TStep& s) { WithRow(g, s.x, [g](int r) { g->ClearRows(r, 1); }); }},
    {"ClearSelectedCells", [](B g, const TStep&) { g->ClearSelectedCells(); }},
    {"PasteText",
     [](B g, const TStep& s) { WithRow(g, s.x, [g, &s](int r) { g->PasteText(ColOf(g, s.title), r, s.written); }); }},
    {"SetCells",
     [](B g, const TStep& s) { WithRow(g, s.x, [g, &s](int r) { g->SetCells(ColOf(g, s.title), r, s.written); }); }},
    {"QSort by 备注",
     [](B g, const TStep&) {
         g->SortSettings()->SetColumn(ColOf(g, "备注"));
         g->QSort();
     }},
    {"filter set", [](B g, const TStep&) {
         g->Filter()->Clear();
         TFilterData* data = g->Filter()->Add();
         data->SetColumn(ColOf(g, "品牌"));
         data->SetCondition("!苹果");
         g->SetFilterActive(true);
     }},
    {"filter off", [](B g, const TStep&) { g->SetFilterActive(false); }},
    {"MoveColumn", [](B g, const TStep&) { static_cast<TMovable*>(g)->MoveColumn(ColOf(g, "备注"), 1); }},
};

enum TMoment { kInCall, kAfterCall, kLeft };

class HeldEditorDiffTest : public EditingGridTest {
protected:
    void SetUp() override {
        EditingGridTest::SetUp();
        delete grid;
        grid = Made(0);
        plain = Made(300);
        grid->SetFocus();
        ProcessMessages();
    }
    // The application's order after each edit and each call of its own:
    // by 故障, then by id.
    static void SortByFault(B g) {
        g->SortIndexes()->Clear();
        g->SortIndexes()->AddIndex(ColOf(g, "故障"), true);
        g->SortIndexes()->AddIndex(0, true);
        g->QSortIndexed();
    }
    B Made(int top) {
        B g = new TMovable(form);
        g->SetParent(form);
        g->SetBounds(0, top, 500, 280);
        g->SetOptions(g->Options() + TGridOptions{goEditing});
        FillBrandRecords(g, 4);
        return g;
    }
    // Every real row's cells, hidden ones included, and the merged areas.
    static std::string Contents(B g) {
        std::string all;
        for (int real = 0; real < g->RowCount() + g->NumHiddenRows(); ++real) {
            TStrings* hidden = g->GetHiddenRowStrings(real);
            const int row = hidden ? -1 : g->DisplayRowIndex(real);
            all += hidden ? "hidden" : "row";
            for (int c = 0; c < g->ColCount(); ++c) {
                all += "|" + std::string(hidden ? (c < hidden->Count() ? hidden->Strings(c) : AnsiString())
                                                : g->Cells(c, row));
                if (!hidden && g->IsMergedCell(c, row)) {
                    const TGridCoord base = g->GetBaseCell(c, row);
                    all += "@" + std::to_string(base.X) + "," + std::to_string(base.Y);
                }
            }
            all += "\n";
        }
        return all;
    }
    // The records in view with a text cell the clerk can type into.
    static std::vector<std::string> Typable(B g, int col) {
        std::vector<std::string> ids;
        for (int r = 1; r < g->RowCount(); ++r)
            if (!g->Cells(0, r).empty() && !g->IsMergedCell(col, r)) ids.emplace_back(g->Cells(0, r));
        return ids;
    }
    static std::vector<std::string> Ids(B g) {
        std::vector<std::string> ids;
        for (int r = 1; r < g->RowCount(); ++r)
            if (!g->Cells(0, r).empty()) ids.emplace_back(g->Cells(0, r));
        return ids;
    }
    // The clerk holds the editor open with the text typed (or being
    // composed) over the target's cell while the application calls; then
    // commits the composition and leaves by Enter.
    void Held(const TStep& step, const TCall& call, bool sorting) {
        const int row = RowOf(grid, step.target), col = ColOf(grid, step.title);
        grid->FocusCell(col, row, true);
        grid->SetFocus();
        ProcessMessages();
        Key(VK_F2);
        ASSERT_TRUE(grid->EditorActive()) << step.target;
        if (step.composed) {
            grid->InplaceEditor()->SetText("");
            SimulateComposition("pinyin");
            ProcessMessages();
            SimulateComposition(step.typed);
            ProcessMessages();
        } else {
            grid->InplaceEditor()->SetText(step.typed);
        }
        moment = kInCall;
        call.run(grid, step);
        moment = kAfterCall;
        if (sorting) SortByFault(grid);
        moment = kLeft;
        ProcessMessages();
        if (CompositionWindow()) SimulateCommit(step.typed);
        ProcessMessages();
        if (step.refused) return GiveUp(step);
        if (grid->EditorActive()) Key(VK_RETURN);
        ProcessMessages();
    }
    // The refused text is in the editor over the target's cell, which the
    // clerk leaves by Escape, or its cell went and the clerk was told.
    void GiveUp(const TStep& step) {
        const int row = RowOf(grid, step.target), col = ColOf(grid, step.title);
        if (!grid->EditorActive()) {
            const THintWindow* notice = HeldTextNotice(*grid);
            ASSERT_TRUE(notice != nullptr) << "the refused text went without a word";
            EXPECT_NE(std::string(notice->Caption()).find("无法保存"), std::string::npos);
            return;
        }
        ASSERT_TRUE(grid->InplaceEditor()->Visible());
        EXPECT_EQ(grid->Col(), col);
        // A record the call cleared lost its id with its cells.
        if (row >= 0) {
            EXPECT_EQ(grid->Row(), row);
        } else {
            EXPECT_EQ(grid->Cells(0, grid->Row()), "");
        }
        EXPECT_EQ(grid->InplaceEditor()->Text(), step.typed);
        Key(VK_ESCAPE);
        ProcessMessages();
        if (grid->EditorActive()) grid->HideCellEditor();
    }
    // The application writes the text by code, as its validation would take
    // it, then calls. Its validation sorts where the held grid validated:
    // before a call that reaches the edited cell's place (one that moves,
    // hides or sorts rows posts the edit first), or inside the sort after a
    // call that left the edit alone (a cell of another record written), or
    // as the clerk leaves. The sorts are the same in number and moment on
    // both grids: which rows part between them decides which merged areas
    // stay, and equal keys may change places in each sort.
    void Written(const TStep& step, const TCall& call, bool sorting, TMoment validatedAt) {
        const int row = RowOf(plain, step.target), col = ColOf(plain, step.title);
        if (!step.refused) plain->SetCells(col, row, step.typed);
        const bool validationSorts = sorting && !step.refused;
        if (validationSorts && validatedAt == kInCall) SortByFault(plain);
        // The current cell is the one typed into, as on the other grid.
        plain->FocusCell(ColOf(plain, step.title), RowOf(plain, step.target), true);
        call.run(plain, step);
        if (validationSorts && validatedAt == kAfterCall) SortByFault(plain);
        if (sorting) SortByFault(plain);
        if (validationSorts && validatedAt == kLeft) SortByFault(plain);
    }
    // Empty when both grids agree after every step.
    std::string Run(unsigned seed, bool sorting, bool refusing, int steps) {
        std::mt19937 random(seed);
        const auto pick = [&random](std::size_t n) { return std::size_t(random() % n); };
        std::vector<std::string> validated;
        TMoment validatedAt = kLeft;
        TStep step;
        grid->SetOnCellValidate([&, sorting](TObject*, int col, int row, AnsiString& value, bool& valid) {
            validated.push_back(std::string(grid->Cells(0, row)) + "|" + std::string(grid->Cells(col, 0)) + "|" +
                                std::string(value));
            validatedAt = moment;
            valid = !step.refused;
            if (sorting && valid) SortByFault(grid);
        });
        const char* const titles[] = {"故障", "备注"};
        for (int i = 0; i < steps; ++i) {
            const TCall& call = kCalls[pick(std::size(kCalls))];
            step = TStep{};
            step.title = titles[pick(2)];
            const std::vector<std::string> typable = Typable(grid, ColOf(grid, step.title));
            const std::vector<std::string> ids = Ids(grid);
            if (typable.empty() || ids.size() < 2) break;
            step.target = typable[pick(typable.size())];
            // The clerk mostly acts near the record typed into.
            step.x = pick(3) == 0 ? step.target : ids[pick(ids.size())];
            step.y = ids[pick(ids.size())];
            step.composed = pick(2) == 0;
            step.refused = refusing && pick(3) == 0;
            step.typed = (step.composed ? "屏幕" : "改") + std::to_string(i);
            step.written = "w" + std::to_string(i);
            const std::string what = "step " + std::to_string(i) + " (" + call.name + ", " + step.title + " of " +
                                     step.target + (step.composed ? ", composed" : "") +
                                     (step.refused ? ", refused" : "") + ", names " + step.x + ")";
            validated.clear();
            Held(step, call, sorting);
            Written(step, call, sorting, validatedAt);
            if (HasFailure()) return what;
            const std::vector<std::string> expected{step.target + "|" + step.title + "|" + step.typed};
            // A call that changes nothing leaves a refused text unposted in
            // the editor, which the clerk gives up unvalidated.
            if (validated != expected && !(step.refused && validated.empty())) {
                std::string seen;
                for (const std::string& v : validated) seen += " [" + v + "]";
                return what + ": validated" + seen;
            }
            if (Contents(grid) != Contents(plain))
                return what + ": the grids differ\nheld:\n" + Contents(grid) + "written:\n" + Contents(plain);
        }
        return "";
    }
    B plain = nullptr;
    // Where the held grid's step stands: in the application's call, in its
    // sort after the call, or past both, the clerk leaving.
    TMoment moment = kLeft;
};

TEST_F(HeldEditorDiffTest, AHeldEditorAgreesWithTheTextWrittenFirst) {
    std::vector<unsigned> seeds;
    const char* count = std::getenv("SERVIORA_HELD_DIFF_SEEDS");
    for (unsigned seed = 1; seed <= (count ? unsigned(std::atoi(count)) : 12u); ++seed) seeds.push_back(seed);
    // A cell of another record written while the edit is held: the held
    // grid validated (and sorted) only in the sort after the call, where
    // the grid written first had sorted before it too and parted a merged
    // area's rows.
    if (!count) seeds.push_back(126);
    if (const char* chosen = std::getenv("SERVIORA_HELD_DIFF_SEED")) seeds = {unsigned(std::atoi(chosen))};
    for (const bool sorting : {false, true})
        for (const bool refusing : {false, true})
            for (const unsigned seed : seeds) {
                SCOPED_TRACE("seed " + std::to_string(seed) + (sorting ? ", validation sorts" : "") +
                             (refusing ? ", validation refuses some" : ""));
                delete grid;
                delete plain;
                grid = Made(0);
                plain = Made(300);
                if (sorting) {
                    SortByFault(grid);
                    SortByFault(plain);
                }
                const std::string error = Run(seed, sorting, refusing, 30);
                ASSERT_EQ(error, "");
            }
}

}  // namespace
