// A value typed into a cell and validated lands in the record it was typed
// into, also when the application's change handlers move the rows as they
// are told of it (the list sorted again, a row above removed), and every
// other record keeps its texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "grid_fixture.h"

namespace {

class ValidatedRowsTest : public EditingGridTest {
protected:
    // id | 名称 | 备注 over three records: id1 c n1, id2 a n2, id3 b n3.
    void Fill() {
        grid->SetColCount(3);
        grid->SetRowCount(4);
        const char* const names[] = {"c", "a", "b"};
        for (int r = 1; r <= 3; ++r) {
            grid->SetCells(0, r, "id" + std::to_string(r));
            grid->SetCells(1, r, names[r - 1]);
            grid->SetCells(2, r, "n" + std::to_string(r));
        }
    }
    // Every record as "id|名称|备注", in id order.
    std::vector<std::string> Records() {
        std::vector<std::string> records(3);
        for (int r = 1; r < grid->RowCount(); ++r) {
            const std::string id = grid->Cells(0, r);
            if (id.size() == 3) records[std::size_t(id[2] - '1')] = id + "|" + grid->Cells(1, r) + "|" + grid->Cells(2, r);
        }
        return records;
    }
};

// The application's handler moves the rows before the value is in, as its
// validation (the list sorted again, a row above removed), or after, as it
// is told of the change: the value goes into the record it was typed into,
// left by Enter or by Down, and no other record takes it.
TEST_F(ValidatedRowsTest, AValueStaysWithItsRecordWhenAHandlerMovesTheRows) {
    struct Case {
        const char* name;
        int row;  // the record typed into, by its id's number
        std::function<void()> handler;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"the list sorted again by its names", 1,
         [this] {
             grid->SortSettings()->SetColumn(1);
             grid->QSort();
         },
         {"id1|c|新", "id2|a|n2", "id3|b|n3"}},
        {"the row above removed", 2, [this] { grid->RemoveRows(1, 1); }, {"", "id2|a|新", "id3|b|n3"}},
    };
    // Where the handler runs, the first time it is called.
    const std::pair<const char*, std::function<void(const std::function<void()>&)>> handlers[] = {
        {"OnCellsChanged",
         [this](const std::function<void()>& once) { grid->SetOnCellsChanged([once](TObject*, const TRect&) { once(); }); }},
        {"OnCellValidate",
         [this](const std::function<void()>& once) {
             grid->SetOnCellValidate([once](TObject*, int, int, AnsiString&, bool&) { once(); });
         }},
    };
    for (const auto& [where, install] : handlers)
        for (const int key : {VK_RETURN, VK_DOWN})
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(where) + ": " + c.name + (key == VK_DOWN ? ", left by Down" : ", left by Enter"));
                Fill();
                bool ran = false;
                install([&] {
                    if (!std::exchange(ran, true)) c.handler();
                });
                grid->FocusCell(2, c.row, true);
                grid->SetFocus();
                Key(VK_F2);
                ASSERT_TRUE(grid->EditorActive());
                grid->InplaceEditor()->SetText("新");
                Key(key);
                if (grid->EditorActive()) grid->HideCellEditor();
                grid->SetOnCellsChanged({});
                grid->SetOnCellValidate({});
                EXPECT_TRUE(ran);
                EXPECT_EQ(Records(), c.expected);
            }
}

}  // namespace
