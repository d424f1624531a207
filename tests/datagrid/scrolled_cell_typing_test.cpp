// Typing on a current cell the scroll bars took out of view: the grid
// brings the cell back, opens its editor there, and the text reaches that
// record's own field, whatever the keys (plain characters, an input
// method's commit, F2 and characters after it).
#include <map>

#include "platform/win/msgqueue.h"
#include "tests/datagrid/editable_grid_fixture.h"

namespace {

using ScrolledCellTypingTest = EditableGridTest;

enum class Typing { kKeys, kCommit, kF2ThenKeys };

void TypeInto(Typing typing) {
    switch (typing) {
        case Typing::kKeys: TypeText("ab12"); break;
        case Typing::kCommit:
            SimulateComposition("huawei");
            ProcessMessages();
            SimulateCommit("华为Mate60");
            SimulateComposition("");
            ProcessMessages();
            break;
        case Typing::kF2ThenKeys:
            Key(VK_F2);
            Key(VK_END);
            TypeText("ab12");
            break;
    }
}

TEST_F(ScrolledCellTypingTest, TypedTextReachesTheCurrentRecordScrolledOutOfView) {
    const struct {
        const char* name;
        bool sideways;
        bool down;  // the bar moves the current record with the view
        Typing typing;
        const char* stored;  // 编号 of the record current when typing starts; "+" adds to the old
    } cases[] = {
        {"keys, sideways", true, false, Typing::kKeys, "ab12"},
        {"commit, sideways", true, false, Typing::kCommit, "华为Mate60"},
        {"F2, sideways", true, false, Typing::kF2ThenKeys, "+ab12"},
        {"keys, down", false, true, Typing::kKeys, "ab12"},
        {"commit, down", false, true, Typing::kCommit, "华为Mate60"},
        {"F2, down", false, true, Typing::kF2ThenKeys, "+ab12"},
        {"keys, both", true, true, Typing::kKeys, "ab12"},
        {"commit, both", true, true, Typing::kCommit, "华为Mate60"},
        {"F2, both", true, true, Typing::kF2ThenKeys, "+ab12"},
    };
    grid_->SetBounds(0, 0, 220, 120);
    ProcessMessages();
    // 数量 tells the records apart.
    auto numbers = [this] {
        std::map<int, AnsiString> byId;
        for (orders_.First(); !orders_.Eof(); orders_.Next())
            byId[Field("数量")->AsInteger()] = Field("编号")->AsString();
        return byId;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<int, AnsiString> expected = numbers();
        orders_.First();
        grid_->SetSelectedIndex(kNumber);
        grid_->SetFocus();
        ProcessMessages();
        if (c.sideways) SendMessage(grid_->Handle(), WM_HSCROLL, SB_RIGHT, 0);
        if (c.down) SendMessage(grid_->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
        ProcessMessages();
        AnsiString& stored = expected[Field("数量")->AsInteger()];
        stored = c.stored[0] == '+' ? stored + (c.stored + 1) : AnsiString(c.stored);
        TypeInto(c.typing);
        Key(VK_RETURN);
        orders_.CheckBrowseMode();
        EXPECT_EQ(numbers(), expected);
        SendMessage(grid_->Handle(), WM_HSCROLL, SB_LEFT, 0);
        // The numbers as they were: the next case's F2 has room to add to them.
        for (orders_.First(); !orders_.Eof(); orders_.Next()) {
            orders_.Edit();
            Field("编号")->SetAsString(Format("%.4d", {Field("数量")->AsInteger()}));
            orders_.Post();
        }
    }
}

}  // namespace
