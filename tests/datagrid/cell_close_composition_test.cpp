// A composition the clerk has open in a cell's editor when the form closes:
// whichever way the form closes, it is completed into the cell it began in
// and the cell's text is in its field before OnCloseQuery and OnClose read
// the field, there once, nothing completed after the close.
#include <functional>
#include <string>
#include <vector>

#include "tests/datagrid/editable_grid_fixture.h"
#include "tests/platform/ui/close_roads.h"

namespace {

using CellCloseCompositionTest = EditableGridTest;

TEST_F(CellCloseCompositionTest, ACompositionOpenWhenTheFormClosesIsInItsFieldForOnClose) {
    auto* ok = Place<TButton>(form_, 200, 220, 80, 24);
    ok->SetModalResult(mrOk);
    const struct {
        EditColumn column;
        const char* field;
        const char* editor;
    } cells[] = {
        {kNumber, "编号", "the plain editor"},
        {kRemark, "备注", "the editor with buttons"},
        {kState, "状态", "the pick list's editor"},
    };
    const AnsiString texts[] = {"屏幕碎了", "华为Mate60", "改过𠀀"};
    int n = 0;
    for (const CloseRoad& road : kCloseRoads)
        for (const auto& cell : cells) {
            const AnsiString text = texts[n++ % 3];
            SCOPED_TRACE(std::string(cell.editor) + " closed by " + road.name + ": " + text);
            orders_.Cancel();
            orders_.First();
            orders_.Edit();
            Field(cell.field)->SetAsString("");
            orders_.Post();
            grid_->SetSelectedIndex(cell.column);
            std::vector<AnsiString> seen;
            form_->SetOnCloseQuery([&](TObject*, bool&) { seen.push_back(Field(cell.field)->AsString()); });
            form_->SetOnClose([&](TObject*, TCloseAction&) { seen.push_back(Field(cell.field)->AsString()); });
            TypeAndClose(form_, ok, road, [&] {
                grid_->SetFocus();
                SimulateKey(VK_F2, true);
                SimulateKey(VK_F2, false);
                SimulateComposition("pinyin");
                SimulateComposition(text);
            });
            EXPECT_FALSE(form_->Visible());
            ASSERT_EQ(seen.size(), 2u) << "the close handlers did not run";
            for (const AnsiString& value : seen) EXPECT_EQ(value, text) << "a close handler found another value";
            EXPECT_EQ(Field(cell.field)->AsString(), text) << "after the close";
            // Nothing composed is left over for the next case.
            SimulateComposition("");
            ProcessMessages();
        }
}

}  // namespace
