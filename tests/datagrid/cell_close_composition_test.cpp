// A composition the clerk has open in a cell's editor (or in a data-aware
// edit of the form) when the form closes: whichever way the form closes, it
// is completed into the cell (the edit) it began in and the text is in its
// field before OnCloseQuery and OnClose read the field, there once, nothing
// completed after the close.
#include <functional>
#include <string>
#include <vector>

#include "datagrid/DBCtrlsVynEdit.h"
#include "tests/datagrid/editable_grid_fixture.h"
#include "tests/platform/ui/close_roads.h"

namespace {

using CellCloseCompositionTest = EditableGridTest;

TEST_F(CellCloseCompositionTest, ACompositionOpenWhenTheFormClosesIsInItsFieldForOnClose) {
    auto* ok = Place<TButton>(form_, 200, 220, 80, 24);
    ok->SetModalResult(mrOk);
    auto* remark = Place<TCustomDBEditVyn>(form_, 300, 220, 150, 22);
    remark->SetDataSource(&source_);
    remark->SetDataField("备注");
    const auto cellEditor = [this](EditColumn column) {
        return [this, column] {
            grid_->SetSelectedIndex(column);
            grid_->SetFocus();
            SimulateKey(VK_F2, true);
            SimulateKey(VK_F2, false);
        };
    };
    const struct {
        const char* field;
        const char* editor;
        std::function<void()> open;
    } cells[] = {
        {"编号", "the plain editor", cellEditor(kNumber)},
        {"备注", "the editor with buttons", cellEditor(kRemark)},
        {"状态", "the pick list's editor", cellEditor(kState)},
        {"备注", "the form's data-aware edit", [remark] { remark->SetFocus(); }},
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
            std::vector<AnsiString> seen;
            form_->SetOnCloseQuery([&](TObject*, bool&) { seen.push_back(Field(cell.field)->AsString()); });
            form_->SetOnClose([&](TObject*, TCloseAction&) { seen.push_back(Field(cell.field)->AsString()); });
            TypeAndClose(form_, ok, road, [&] {
                cell.open();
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
