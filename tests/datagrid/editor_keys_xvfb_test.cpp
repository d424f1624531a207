// Keys a clerk presses in a cell editor on a real X server, where every key
// that types also comes as a character: the character of a key that moves
// to another cell must not be typed into that cell. The table is read
// through the sqlite3 library.
#include <gtest/gtest.h>

#include "support/other_connection.h"
#include "tests/datagrid/list_grid_fixture.h"
#include "tests/support/real_input.h"
#include "tests/support/real_x.h"

namespace {

class EditorKeysTest : public ControlTest {};

TEST_F(EditorKeysTest, RealWindowTabAndShiftTabAfterTypingTypeNoTabIntoTheNextCell) {
    if (!UnderRealX()) GTEST_SKIP() << "runs under Xvfb only";
    const struct {
        const char* keys;
        int from;  // the column typed into first
        std::vector<std::vector<AnsiString>> expected;  // 编号, 型号, 串码
    } cases[] = {
        {"Tab", 1, {{"0001", "p0", "q1"}, {"0002", "X2", "350000000000002"}}},
        {"shift+Tab", 2, {{"0001", "q1", "p0"}, {"0002", "X2", "350000000000002"}}},
    };
    for (const bool f2 : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.keys) + (f2 ? ", F2 editor" : ", always-shown editor"));
            ServiceOrders db;
            for (int i = 1; i <= 2; ++i)
                db.Exec("INSERT INTO 流水记录 (编号, 型号, 串码) VALUES ('000" + IntToStr(i) + "', 'X" + IntToStr(i) +
                        "', '35000000000000" + IntToStr(i) + "')");
            std::unique_ptr<TADOQuery> query = db.Open("SELECT 编号, 型号, 串码 FROM 流水记录");
            TDataSource source(nullptr);
            source.SetDataSet(query.get());
            TForm* form = NewForm(520, 280);
            auto* grid = Place<TDBGridVyn>(form, 0, 0, 500, 230);
            for (const char* name : {"编号", "型号", "串码"}) {
                TColumnVyn* column = grid->Columns()->Add();
                column->SetFieldName(name);
                column->SetWidth(150);
            }
            if (!f2) grid->SetOptions(grid->Options() + TDBGridOptions{dgAlwaysShowEditor});
            grid->SetDataSource(&source);
            form->Show();
            PumpFor(300);
            const TRect cell = grid->CellRect(grid->DataToRawColumn(c.from), grid->TopDataOffset());
            RealClick(grid->Handle(), POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
            if (f2) RealKeys("F2");
            RealTyping("p0");
            RealKeys(c.keys);
            if (f2) RealKeys("F2");
            RealTyping("q1");
            RealKeys("Down");
            OtherConnection other(db.File());
            EXPECT_EQ(other.Rows("SELECT 编号, 型号, 串码 FROM 流水记录 ORDER BY 编号"), c.expected);
            delete form;
            PumpFor(100);
        }
}

}  // namespace
