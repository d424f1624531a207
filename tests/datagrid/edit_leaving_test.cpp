// A cell edit of the list grid over the application's database left by a
// way other than Tab: a title click (sorting in memory or through the
// statement), Enter in an always-shown editor, the paste and cut keys and an
// Edit menu's messages, the record keys with Ctrl, code run from a tool
// button that reads the query again, finds a record under DisableControls,
// replaces the editor's selection or shows the filter row, a new row's cells
// reached by Shift+Tab, and the window or the query freed.
// What the table holds is read by another connection to the file, not
// through the dataset.
#include <functional>

#include "platform/ui/clipbrd.h"
#include "support/other_connection.h"
#include "tests/datagrid/list_grid_fixture.h"

namespace {

class EditLeavingTest;

struct LeavingCase {
    const char* name;
    bool alwaysShown;  // dgAlwaysShowEditor, else the editor opened by F2
    std::function<void(EditLeavingTest&)> edit;
    // The table's 编号 and 型号 afterwards, in 编号 order ("" for a null).
    const char* table;
};

void PrintTo(const LeavingCase& c, std::ostream* out) { *out << c.name; }

// The editor stands over 型号 (X1) of the first record, 0003.
class EditLeavingTest : public ListGridTest, public ::testing::WithParamInterface<LeavingCase> {
public:
    void ClickTitleOf(int column) { ClickTitle(column); }
    void SortThroughSQL() { grid_->SetSortLocal(false); }
    void Refresh() {
        query_->Close();
        query_->Open();
    }
    void FindUnderDisabledControls(const AnsiString& number) {
        query_->DisableControls();
        query_->Locate("编号", Variant(number), {});
        query_->EnableControls();
    }
    // As an Edit menu's Paste, Cut and Delete send them to the focused editor.
    void SendToEditor(UINT message) {
        SendMessage(grid_->InplaceEditor()->Handle(), message, 0, 0);
        ProcessMessages();
    }
    // As code run from a menu puts a text in place of the editor's selection.
    void ReplaceSelection(const AnsiString& text) {
        grid_->InplaceEditor()->SetSelText(text);
        ProcessMessages();
    }
    // The window freed with the grid on it, and the query after it or before.
    void FreeWindow() {
        delete form_;
        form_ = nullptr;
        ProcessMessages();
    }
    void FreeQuery() { query_.reset(); }
    void ShowFilterRow() {
        grid_->STFilter()->SetVisible(true);
        ProcessMessages();
    }

protected:
    void SetUp() override {
        ListGridTest::SetUp();
        grid_->SetOptions(grid_->Options() - TDBGridOptions{dgConfirmDelete});
        if (GetParam().alwaysShown) grid_->SetOptions(grid_->Options() + TDBGridOptions{dgAlwaysShowEditor});
        // The grid takes the focus from the edit beside it, as the user
        // comes back to it, and the cell is chosen.
        edit_->SetFocus();
        grid_->SetFocus();
        ProcessMessages();
        grid_->SelectColumnByIndex(2);
        ProcessMessages();
        if (!GetParam().alwaysShown) Key(VK_F2);
    }

    AnsiString Table() {
        OtherConnection other(db_->File());
        AnsiString table;
        for (const auto& row : other.Rows("select 编号, ifnull(型号, '') from 流水记录 order by 编号"))
            table += (table.empty() ? "" : " ") + row[0] + "=" + row[1];
        return table;
    }
};

TEST_P(EditLeavingTest, TheTableHoldsWhatWasTypedInTheRecordItWasTypedOver) {
    ASSERT_TRUE(grid_->InplaceEditor() && grid_->InplaceEditor()->Visible());
    GetParam().edit(*this);
    ProcessMessages();
    EXPECT_EQ(Table(), GetParam().table);
}

// Posting by a move to the next record, as a user goes on.
void Down() { Key(VK_DOWN); }

const LeavingCase kCases[] = {
    {"TitleClickAfterF2", false, [](EditLeavingTest& t) { TypeText("改"), t.ClickTitleOf(0); }, "0001=X3 0002=X2 0003=改"},
    {"TitleClickAlwaysShown", true, [](EditLeavingTest& t) { TypeText("改"), t.ClickTitleOf(0); }, "0001=X3 0002=X2 0003=改"},
    {"EnterAlwaysShown", true, [](EditLeavingTest&) { TypeText("改"), Key(VK_RETURN), Down(); }, "0001=X3 0002=X2 0003=改"},
    {"EnterAfterF2", false, [](EditLeavingTest&) { TypeText("改"), Key(VK_RETURN), Down(); }, "0001=X3 0002=X2 0003=改"},
    {"ShiftInsertAfterF2", false, [](EditLeavingTest&) { Clipboard()->SetAsText("粘贴"), Chord({VK_SHIFT}, VK_INSERT), Down(); },
     "0001=X3 0002=X2 0003=粘贴"},
    {"ShiftInsertAlwaysShown", true, [](EditLeavingTest&) { Clipboard()->SetAsText("粘贴"), Chord({VK_SHIFT}, VK_INSERT), Down(); },
     "0001=X3 0002=X2 0003=粘贴"},
    {"ShiftDeleteAfterF2", false, [](EditLeavingTest&) { Chord({VK_SHIFT}, VK_DELETE), Down(); }, "0001=X3 0002=X2 0003="},
    {"ShiftDeleteAlwaysShown", true, [](EditLeavingTest&) { Chord({VK_SHIFT}, VK_DELETE), Down(); }, "0001=X3 0002=X2 0003="},
    {"CtrlDeleteAfterF2", false, [](EditLeavingTest&) { Chord({VK_CONTROL}, VK_DELETE); }, "0001=X3 0002=X2"},
    {"CtrlDeleteAlwaysShown", true, [](EditLeavingTest&) { Chord({VK_CONTROL}, VK_DELETE); }, "0001=X3 0002=X2"},
    // Ctrl+End goes to the last record (0002), whose text is typed over.
    {"CtrlEndAlwaysShown", true, [](EditLeavingTest&) { Chord({VK_CONTROL}, VK_END), TypeText("改"), Key(VK_UP); },
     "0001=X3 0002=改 0003=X1"},
    {"CtrlHomeAlwaysShown", true, [](EditLeavingTest&) { Down(), Down(), Chord({VK_CONTROL}, VK_HOME), TypeText("改"), Down(); },
     "0001=X3 0002=X2 0003=改"},
    {"SqlTitleClickAfterF2", false, [](EditLeavingTest& t) { t.SortThroughSQL(), TypeText("改"), t.ClickTitleOf(0); },
     "0001=X3 0002=X2 0003=改"},
    {"SqlTitleClickAlwaysShown", true, [](EditLeavingTest& t) { t.SortThroughSQL(), TypeText("改"), t.ClickTitleOf(0); },
     "0001=X3 0002=X2 0003=改"},
    {"RefreshAfterF2", false, [](EditLeavingTest& t) { TypeText("改"), t.Refresh(); }, "0001=X3 0002=X2 0003=改"},
    {"RefreshAlwaysShown", true, [](EditLeavingTest& t) { TypeText("改"), t.Refresh(); }, "0001=X3 0002=X2 0003=改"},
    {"FindAfterF2", false, [](EditLeavingTest& t) { TypeText("改"), t.FindUnderDisabledControls("0002"); },
     "0001=X3 0002=X2 0003=改"},
    {"FindAlwaysShown", true, [](EditLeavingTest& t) { TypeText("改"), t.FindUnderDisabledControls("0002"); },
     "0001=X3 0002=X2 0003=改"},
    {"PasteMessageAfterF2", false,
     [](EditLeavingTest& t) { Clipboard()->SetAsText("粘贴"), t.SendToEditor(WM_PASTE), Down(); }, "0001=X3 0002=X2 0003=粘贴"},
    {"PasteMessageAlwaysShown", true,
     [](EditLeavingTest& t) { Clipboard()->SetAsText("粘贴"), t.SendToEditor(WM_PASTE), Down(); }, "0001=X3 0002=X2 0003=粘贴"},
    {"CutMessageAfterF2", false, [](EditLeavingTest& t) { t.SendToEditor(WM_CUT), Down(); }, "0001=X3 0002=X2 0003="},
    {"ClearMessageAlwaysShown", true, [](EditLeavingTest& t) { t.SendToEditor(WM_CLEAR), Down(); }, "0001=X3 0002=X2 0003="},
    {"ReplacedSelectionAfterF2", false, [](EditLeavingTest& t) { t.ReplaceSelection("替换"), Down(); },
     "0001=X3 0002=X2 0003=替换"},
    {"ReplacedSelectionAlwaysShown", true, [](EditLeavingTest& t) { t.ReplaceSelection("替换"), Down(); },
     "0001=X3 0002=X2 0003=替换"},
    {"WindowFreedAfterF2", false, [](EditLeavingTest& t) { TypeText("改"), t.FreeWindow(), t.FreeQuery(); },
     "0001=X3 0002=X2 0003=改"},
    {"WindowFreedAlwaysShown", true, [](EditLeavingTest& t) { TypeText("改"), t.FreeWindow(), t.FreeQuery(); },
     "0001=X3 0002=X2 0003=改"},
    // A new row's cells reached by Shift+Tab: moving within the grid is no
    // leaving it, so the empty new row stays and takes what is typed.
    {"InsertThenShiftTabAfterF2", false,
     [](EditLeavingTest&) { Key(VK_INSERT), Chord({VK_SHIFT}, VK_TAB), Chord({VK_SHIFT}, VK_TAB), TypeText("0009"), Down(); },
     "0001=X3 0002=X2 0003=X1 0009="},
    // The filter row shown from a menu while the cell is typed over: the
    // text stays over its column.
    {"FilterRowShownAlwaysShown", true, [](EditLeavingTest& t) { TypeText("改"), t.ShowFilterRow(), Down(); },
     "0001=X3 0002=X2 0003=改"},
    {"FilterRowShownAfterF2", false, [](EditLeavingTest& t) { TypeText("改"), t.ShowFilterRow(), Down(); },
     "0001=X3 0002=X2 0003=改"},
    {"QueryFreedFirstAfterF2", false, [](EditLeavingTest& t) { TypeText("改"), t.FreeQuery(); }, "0001=X3 0002=X2 0003=改"},
};

INSTANTIATE_TEST_SUITE_P(Ways, EditLeavingTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Columns wider than the grid: the last is reached by scrolling right.
class ScrolledEditorTest : public ListGridTest {
protected:
    void SetUp() override {
        ListGridTest::SetUp();
        for (int i = 0; i < grid_->Columns()->Count(); ++i) grid_->Columns()->Items(i)->SetWidth(200);
        grid_->SetOptions(grid_->Options() + TDBGridOptions{dgAlwaysShowEditor});
        edit_->SetFocus();
        grid_->SetFocus();
        ProcessMessages();
        grid_->SelectColumnByIndex(3);
        ProcessMessages();
    }
};

// Reading the query again (a refresh, a title click sorting through the
// statement) with the editor over a column scrolled to, or with the view
// scrolled away from it: the dataset opens whole, without an error, and the
// editor shows over the current cell with the focus where the cell shows.
TEST_F(ScrolledEditorTest, AReopenOpensWholeAndShowsTheEditorWhereItsCellShows) {
    ASSERT_GT(grid_->LeftCol(), grid_->FixedCols());
    int opened = 0;
    query_->SetAfterOpen(TDataSetNotifyEvent([&](TDataSet*) { ++opened; }));
    const std::function<void()> reopens[] = {
        [&] { query_->Close(), query_->Open(); },
        [&] { grid_->SetSortLocal(false), SimulateClick(grid_->Handle(), TitlePoint(3)); },
        // The view scrolled back to the first column by the scroll bar, the
        // current cell left out of view.
        [&] { SendMessage(grid_->Handle(), WM_HSCROLL, SB_LEFT, 0), ProcessMessages(), query_->Close(), query_->Open(); },
    };
    for (const auto& reopen : reopens) {
        std::vector<AnsiString> reported;
        ReportApplicationErrors([&](const AnsiString& message) { reported.push_back(message); });
        EXPECT_NO_THROW(reopen());
        ProcessMessages();
        Application->SetOnException({});
        EXPECT_EQ(reported, std::vector<AnsiString>{});
        EXPECT_EQ(grid_->SelectedIndex(), 3);
        // The editor over the current cell where it shows; else the grid
        // keeps the focus.
        TInplaceEdit* editor = grid_->InplaceEditor();
        const TRect cell = grid_->CellRect(grid_->Col(), grid_->Row());
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->Visible(), !IsRectEmpty(&cell));
        if (editor->Visible()) {
            EXPECT_TRUE(editor->Focused());
            EXPECT_EQ(editor->Left(), cell.left);
        } else {
            EXPECT_TRUE(grid_->Focused());
        }
    }
    EXPECT_EQ(opened, 3);
}

}  // namespace
