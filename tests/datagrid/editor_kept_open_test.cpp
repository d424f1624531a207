// The cell editor of the data-aware grid, over its cell or scrolled
// sideways out of view with it, stays open while the grid changes under it
// (a filter set, a column made wider in code, the grid resized): typing on
// adds to the typed text, and the record's field in the database (read by a
// connection of its own) holds all of it.
#include <functional>
#include <string>

#include "tests/datagrid/list_grid_fixture.h"

namespace {

using EditorKeptOpenTest = ListGridTest;

TEST_F(EditorKeptOpenTest, TypingOnAfterTheGridChangedIsStoredWithTheTypedText) {
    const struct {
        const char* name;
        std::function<void(TADOQuery*, TListGrid*)> change;
    } changes[] = {
        {"a filter set",
         [](TADOQuery* query, TListGrid*) {
             query->SetFilter("价格 > 5");
             query->SetFiltered(true);
         }},
        {"a column made wider",
         [](TADOQuery*, TListGrid* grid) {
             TColumnVyn* price = grid->Columns()->Items(3);
             price->SetWidth(price->Width() + 10);
         }},
        {"the grid resized", [](TADOQuery*, TListGrid* grid) { grid->SetBounds(0, 0, 230, 190); }},
    };
    const auto brands = [this] {
        std::string all;
        for (auto read = db_->Open("SELECT 编号, 品牌 FROM 流水记录 ORDER BY 编号"); !read->Eof(); read->Next())
            all += read->FieldByName("编号")->AsString() + "=" + read->FieldByName("品牌")->AsString() + " ";
        return all;
    };
    for (const bool scrolled : {false, true})
        for (const auto& change : changes) {
            SCOPED_TRACE(std::string(change.name) + (scrolled ? ", the cell scrolled out of view" : ", the cell in view"));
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
            if (scrolled) SendMessage(grid_->Handle(), WM_HSCROLL, SB_RIGHT, 0);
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
