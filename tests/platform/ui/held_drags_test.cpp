// The controls' drags given while the program is held (the whole drag read
// at once) end where the same drags read one event at a time end.
#include <functional>
#include <vector>

#include "platform/ui/extctrls_splitter.h"
#include "platform/ui/grids.h"
#include "tests/platform/ui/control_fixture.h"
#include "tests/platform/win/held_drag.h"

namespace {

struct DraggedControl {
    const char* name;
    // Makes the control on `form`; answers the drag's path in the form's
    // client coordinates.
    std::function<std::vector<POINT>(TForm* form)> make;
    // What the drag left: a width or a selection.
    std::function<std::vector<int>(TForm* form)> result;
};

TStringGrid* GridOn(TForm* form, TGridOptions extra) {
    auto* grid = TStringGrid::Create(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 400, 260);
    grid->SetOptions(grid->Options() + extra);
    return grid;
}

TStringGrid* FoundGrid(TForm* form) { return dynamic_cast<TStringGrid*>(form->Controls(0)); }

TEST_F(ControlTest, EveryDragEndsTheSameReadAtOnceAsOneEventAtATime) {
    const DraggedControl controls[] = {
        {"a splitter",
         [](TForm* form) {
             TPanel* outline = Place<TPanel>(form, 0, 0, 100, 50);
             outline->SetAlign(alLeft);
             TSplitter* splitter = TSplitter::Create(form);
             splitter->SetParent(form);
             splitter->SetLeft(150);
             Place<TPanel>(form, 0, 0, 50, 50)->SetAlign(alClient);
             const int x = splitter->Left() + 1;
             return std::vector<POINT>{{x, 20}, {x + 20, 20}, {x + 45, 20}, {x + 70, 20}};
         },
         [](TForm* form) { return std::vector<int>{form->Controls(0)->Width()}; }},
        {"a grid's column border",
         [](TForm* form) {
             const TRect r = GridOn(form, TGridOptions{goColSizing})->CellRect(2, 0);
             return std::vector<POINT>{{r.right, 10}, {r.right + 15, 10}, {r.right + 30, 10}, {r.right + 40, 10}};
         },
         [](TForm* form) { return std::vector<int>{FoundGrid(form)->ColWidths(2)}; }},
        {"a grid's range of cells",
         [](TForm* form) {
             TStringGrid* grid = GridOn(form, TGridOptions{goRangeSelect});
             std::vector<POINT> path;
             for (int cell = 1; cell <= 4; ++cell) {
                 const TRect r = grid->CellRect(cell, cell);
                 path.push_back(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
             }
             return path;
         },
         [](TForm* form) {
             const TGridRect s = FoundGrid(form)->Selection();
             return std::vector<int>{s.Left, s.Top, s.Right, s.Bottom};
         }},
    };
    for (const DraggedControl& control : controls) {
        SCOPED_TRACE(control.name);
        std::vector<std::vector<int>> results;
        std::vector<int> before;
        for (const bool held : {false, true}) {
            SCOPED_TRACE(held ? "given together" : "one event at a time");
            // A form of its own each time: no press pairs with the last one
            // into a double click.
            TForm* form = NewForm(420, 300);
            form->Show();
            std::vector<POINT> path = control.make(form);
            ProcessMessages();
            for (POINT& p : path) ClientToScreen(form->Handle(), &p);
            before = control.result(form);
            GiveDrag(path, held, [] { ProcessMessages(); });
            results.push_back(control.result(form));
            delete form;
            ProcessMessages();
        }
        EXPECT_NE(results[0], before) << "the drag changed it";
        EXPECT_EQ(results[1], results[0]);
    }
}

}  // namespace
