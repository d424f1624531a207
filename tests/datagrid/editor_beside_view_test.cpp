// The cell editor of the data-aware grid scrolled sideways out of view with
// its cell stays open beside the view while the grid changes under it (a
// filter set, a column made wider, the grid resized) and the cell stays out
// of view: typing on adds to the typed text, and the record's field in the
// database (read by a connection of its own) holds all of it.
#include <functional>
#include <string>

#include "tests/datagrid/list_grid_fixture.h"

namespace {

using EditorBesideViewTest = ListGridTest;

TEST_F(EditorBesideViewTest, TypingOnAfterTheGridChangedIsStoredWithTheTypedText) {
    const struct {
        const char* name;
        std::function<void(TADOQuery*, TListGrid*)> change;
    } changes[] = {
        {"a filter set",
         [](TADOQuery* query, TListGrid*) {
             query->SetFilter("价格 > 5");
             query->SetFiltered(true);
         }},
        {"a column made wider", [](TADOQuery*, TListGrid* grid) { grid->Columns()->Items(3)->SetWidth(90); }},
        {"the grid resized", [](TADOQuery*, TListGrid* grid) { grid->SetBounds(0, 0, 230, 190); }},
    };
    const auto brands = [this] {
        std::string all;
        for (auto read = db_->Open("SELECT 编号, 品牌 FROM 流水记录 ORDER BY 编号"); !read->Eof(); read->Next())
            all += read->FieldByName("编号")->AsString() + "=" + read->FieldByName("品牌")->AsString() + " ";
        return all;
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        query_->SetFiltered(false);
        query_->Close();
        query_->Open();
        grid_->SetBounds(0, 0, 220, 200);
        grid_->SetSelectedIndex(1);
        grid_->SetFocus();
        ProcessMessages();
        ASSERT_EQ(query_->FieldByName("编号")->AsString(), "0003");
        Key(VK_F2);
        Key(VK_END);
        SimulateTyping("新");
        ProcessMessages();
        SendMessage(grid_->Handle(), WM_HSCROLL, SB_RIGHT, 0);
        change.change(query_.get(), grid_);
        ProcessMessages();
        SimulateTyping("x");
        Key(VK_RETURN);
        query_->CheckBrowseMode();
        EXPECT_EQ(brands(), "0001=C牌 0002=A牌 0003=B牌新x ");
        db_->Exec("UPDATE 流水记录 SET 品牌 = 'B牌' WHERE 编号 = '0003'");
    }
}

}  // namespace
